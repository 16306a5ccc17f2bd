// The search report: a box in light magenta on black with the path found and its length, or
// with the message that the end vertex cannot be reached; the path's arcs go into Adjacency so
// that the picture after the report shows the path alone. A box spans screen columns 16 to 65.
#include "graph/report.h"

#include <string>
#include <string_view>

#include "graph/search.h"

namespace graph {
namespace {

// Every box line begins with 15 blanks.
constexpr std::string_view TopLine =
    "               ╒═══════════════ Результат поиска : ═════════════╕";
constexpr std::string_view MiddleLine =
    "               │                                                │";
constexpr std::string_view BottomLine =
    "               └────────────────────────────────────────────────┘";

}  // namespace

// A blank, a black square, a right-pointing pointer and a blank, as screen bytes.
const std::string_view Separator = "\x20\xfe\x10\x20";

// The boxes are written on the whole screen, cleared in the colour the text had before.
const console::Box PathBox{.window = console::WholeScreen,
                           .foreground = console::LightMagenta,
                           .background = console::Black,
                           .lines = {TopLine, MiddleLine, MiddleLine, MiddleLine, BottomLine},
                           .firstRow = 3};
const console::Box NoPathBox{.window = console::WholeScreen,
                             .foreground = console::LightMagenta,
                             .background = console::Black,
                             .lines = {TopLine, MiddleLine, BottomLine},
                             .firstRow = 10};

std::string PathHeadline(uint16_t start, uint16_t end, uint32_t length) {
  return "Найден путь из вершины " + std::to_string(start) + " в " + std::to_string(end) +
         " длины " + std::to_string(length) + " :";
}

std::string NoPathLine(uint16_t start, uint16_t end) {
  return "Вершина " + std::to_string(end) + " недостижима из вершины " + std::to_string(start);
}

namespace {

void ReportNoPath(console::Screen& screen, const Model& model) {
  screen.GotoXY(22, 11);
  screen.WriteLn(NoPathLine(model.StartVertex, model.EndVertex));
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
  screen.GotoXY(19, 4);
  screen.WriteLn(PathHeadline(model.StartVertex, model.EndVertex, model.MinLength));
  const unsigned m = WritePath(screen, model);
  for (unsigned k = 1; k < m; ++k) {
    model.Adjacency[model.BestPath[k]].Include(model.BestPath[k + 1]);
  }
}

}  // namespace

void FindMinPath(console::Screen& screen, Model& model) {
  SearchMinPath(model);
  ReportSearch(screen, model);
}

void ReportSearch(console::Screen& screen, Model& model) {
  const bool found = model.BestPath[1] != 0;
  const console::Box& box = found ? PathBox : NoPathBox;
  console::ResetScreen(screen);
  screen.TextColor(box.foreground);
  console::WriteBoxLines(screen, box);
  if (found) {
    ReportPath(screen, model);
  } else {
    ReportNoPath(screen, model);
  }
}

}  // namespace graph
