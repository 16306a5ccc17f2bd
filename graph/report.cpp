// The search report: a box in light magenta on black with the path found and its length, or
// with the message that the end vertex cannot be reached; the path's arcs go into Adjacency so
// that the picture after the report shows the path alone. Every box line is written after 15
// blanks, so a box spans screen columns 16 to 65.
#include "graph/report.h"

#include <string_view>

#include "graph/search.h"

namespace graph {
namespace {

constexpr std::string_view Margin = "               ";
constexpr std::string_view TopLine = "╒═══════════════ Результат поиска : ═════════════╕";
constexpr std::string_view MiddleLine = "│                                                │";
constexpr std::string_view BottomLine = "└────────────────────────────────────────────────┘";
// A blank, a black square, a right-pointing pointer and a blank, as screen bytes.
constexpr std::string_view Separator = "\x20\xfe\x10\x20";

// The box from screen row `top`, with `middles` middle lines.
void WriteBox(console::Screen& screen, int top, int middles) {
  screen.GotoXY(1, top);
  screen.Write(Margin);
  screen.WriteLn(TopLine);
  for (int i = 0; i < middles; ++i) {
    screen.Write(Margin);
    screen.WriteLn(MiddleLine);
  }
  screen.Write(Margin);
  screen.WriteLn(BottomLine);
}

void ReportNoPath(console::Screen& screen, const Model& model) {
  WriteBox(screen, 10, 1);
  screen.GotoXY(22, 11);
  screen.Write("Вершина ");
  screen.Write(model.EndVertex);
  screen.Write(" недостижима из вершины ");
  screen.Write(model.StartVertex);
  screen.WriteLn();
}

// Writes the path row and returns the number of vertices on the path.
unsigned WritePath(console::Screen& screen, const Model& model) {
  screen.GotoXY(19, 5);
  unsigned m = 1;
  for (;; ++m) {
    screen.Write(model.BestPath[m]);
    if (model.BestPath[m] == model.EndVertex) return m;
    screen.WriteBytes(Separator);
  }
}

void ReportPath(console::Screen& screen, Model& model) {
  WriteBox(screen, 3, 3);
  screen.GotoXY(19, 4);
  screen.Write("Найден путь из вершины ");
  screen.Write(model.StartVertex);
  screen.Write(" в ");
  screen.Write(model.EndVertex);
  screen.Write(" длины ");
  screen.Write(model.MinLength);
  screen.WriteLn(" :");
  const unsigned m = WritePath(screen, model);
  for (unsigned k = 1; k < m; ++k) {
    model.Adjacency[model.BestPath[k]].Include(model.BestPath[k + 1]);
  }
}

}  // namespace

void FindMinPath(console::Screen& screen, Model& model) {
  screen.Window(1, 1, console::Columns, console::Rows);
  screen.TextBackground(0);
  screen.ClrScr();
  screen.TextColor(13);
  SearchMinPath(model);
  ReportSearch(screen, model);
}

void ReportSearch(console::Screen& screen, Model& model) {
  if (model.BestPath[1] == 0) {
    ReportNoPath(screen, model);
  } else {
    ReportPath(screen, model);
  }
}

}  // namespace graph
