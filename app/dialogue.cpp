// The graph entry dialogue. Every stage starts from a cleared screen, draws its box in a window
// of its own (black text) and meets a number out of range, or text that is not a number, by
// asking again without a message.
#include "app/dialogue.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/main_loop.h"

namespace app {
namespace {

using console::Console;
using console::Screen;

enum class Rest { Kept, Dropped };  // what happens to the rest of the typed line after a number

// A number read at a prompt, if it is one and lies in lo..hi.
std::optional<uint16_t> ReadInRange(Console& console, Rest rest, long long lo, long long hi) {
  const std::optional<long long> value =
      rest == Rest::Kept ? console::Read(console) : console::ReadLn(console);
  if (!value || *value < lo || *value > hi) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

void WriteLines(Screen& screen, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) screen.WriteLn(line);
}

// A question box: drawn afresh, the answer typed at `column` of its middle row, until the answer
// is a number in 1..hi.
uint16_t AskInBox(Console& console, std::initializer_list<std::string_view> lines, int column,
                  Rest rest, uint16_t hi) {
  for (;;) {
    console.screen.ClrScr();
    console.screen.GotoXY(1, 2);
    WriteLines(console.screen, lines);
    console.screen.GotoXY(column, 3);
    if (const std::optional<uint16_t> answer = ReadInRange(console, rest, 1, hi)) return *answer;
  }
}

// The arc lists' window columns: the head is typed from HeadColumn, the length prompt begins at
// LengthColumn, the length cell ends at LengthCellEnd and the row's right border follows it.
constexpr int HeadColumn = 6;
constexpr int LengthColumn = 15;
constexpr int LengthCellEnd = 54;
constexpr std::string_view EmptyRow = " │        │                                           │";
constexpr std::string_view TableFull = "Не более 90 дуг: дуга не принята";

void WriteListHeader(Screen& screen, uint16_t tail) {
  screen.WriteLn(" ┌────────────────────────────────────────────────────┐");
  screen.Write(" │Вводите номера которые достижимы из ");
  screen.Write(tail, 3);
  screen.WriteLn("-ой вершины :│");
  screen.WriteLn(" ├────────┬───────────────────────────────────────────┤");
}

std::string LengthPrompt(uint16_t tail, uint16_t head) {
  return "Введите длину дуги (" + std::to_string(tail) + "," + std::to_string(head) + ") : ";
}

// Writes the prompt again on its row and erases what was typed behind it: the rest of the
// length cell and the row's border as the empty row left them, and the rows the echo reached
// down to the cursor's row. The cursor then waits behind the prompt.
void AskLengthAgain(Screen& screen, std::string_view prompt, int row) {
  const int rowsBelow = screen.WhereY() - 1 - row;
  const int width = screen.WindowRight() - screen.WindowLeft() + 1;
  screen.GotoXY(LengthColumn, row);
  screen.Write(prompt);
  const int answerColumn = screen.WhereX();
  screen.Write(std::string_view{}, LengthCellEnd - answerColumn + 1);
  // Writing the last column wraps the cursor onto the next row, which is above the cursor's.
  screen.Write("│ ");
  if (rowsBelow > 0) screen.Write(std::string_view{}, rowsBelow * width);
  screen.GotoXY(answerColumn, row);
}

// The length of an accepted arc, typed behind its prompt in the row's length cell. A refused
// line is erased and the prompt asked again on its row, which moved up as often as the
// line's echo and Enter scrolled the window.
uint16_t AskArcLength(Console& console, uint16_t tail, uint16_t head) {
  Screen& screen = console.screen;
  const std::string prompt = LengthPrompt(tail, head);
  screen.GotoXY(LengthColumn, screen.WhereY() - 1);
  screen.Write(prompt);
  for (;;) {
    const int row = screen.WhereY();
    const int scrolls = screen.Scrolls();
    if (const std::optional<uint16_t> length = ReadInRange(console, Rest::Kept, 0, 65535))
      return *length;
    // A number taken from the rest of a line echoes nothing: the cursor still waits behind the
    // prompt. A typed line ends with its Enter at the first column.
    if (screen.WhereX() != 1) continue;
    AskLengthAgain(screen, prompt, std::max(1, row - (screen.Scrolls() - scrolls)));
  }
}

// One row per number: a head accepted gets its length on the same row; a refused head is
// written over by the next empty row; 0 ends the list.
void EnterArcList(Console& console, graph::Model& model, uint16_t tail) {
  Screen& screen = console.screen;
  screen.ClrScr();
  WriteListHeader(screen, tail);
  model.FirstArc[tail] = model.NextArc;
  for (;;) {
    screen.WriteLn(EmptyRow);
    screen.GotoXY(HeadColumn, screen.WhereY() - 1);
    const std::optional<uint16_t> head = ReadInRange(console, Rest::Kept, 0, model.VertexCount);
    if (!head || *head == 0 || *head == tail) {
      screen.GotoXY(1, screen.WhereY() - 1);
      if (head == 0) return;
      continue;
    }
    if (model.NextArc > graph::MaxArcs) {  // the table is full: the row keeps the head and says so
      screen.GotoXY(LengthColumn, screen.WhereY() - 1);
      screen.WriteLn(TableFull);
      continue;
    }
    model.Adjacency[tail].Include(*head);
    model.Arcs[model.NextArc].Target = *head;
    model.Arcs[model.NextArc].Length = AskArcLength(console, tail, *head);
    ++model.NextArc;
  }
}

// A stage's start: a cleared screen, then the box's window with black text on `background`.
void OpenStage(Screen& screen, int x1, int y1, int x2, int y2, int background) {
  ResetScreen(screen);
  screen.Window(x1, y1, x2, y2);
  screen.TextBackground(background);
  screen.TextColor(0);
}

}  // namespace

void AskVertexCount(Console& console, graph::Model& model) {
  OpenStage(console.screen, 16, 9, 63, 13, 2);
  model.VertexCount = AskInBox(console,
                               {" ╔════════════════════════════════════════════╗",
                                " ║Введите количество вершин в ор.графе :      ║",
                                " ╚════════════════════════════════════════════╝"},
                               42, Rest::Kept, graph::MaxVertices);
  model.NextArc = 1;
}

void ShowArcHelp(Console& console) {
  Screen& screen = console.screen;
  ResetScreen(screen);
  screen.Window(10, 9, 70, 14);
  screen.TextBackground(14);
  screen.ClrScr();
  screen.TextColor(0);
  screen.GotoXY(1, 2);
  WriteLines(screen, {" ╔═════════════════════════════════════════════════════════╗",
                      " ║ Вводите номера вершин которые достижимы из j-ой вершины ║",
                      " ║          заканчивая перечень вводом нуля                ║",
                      " ╚═════════════════════════════════════════════════════════╝"});
  console::ReadKey(console);
}

void EnterArcLists(Console& console, graph::Model& model) {
  OpenStage(console.screen, 13, 1, 68, 25, 15);
  for (int i = 1; i <= model.VertexCount; ++i) model.Adjacency[i].Clear();
  for (uint16_t i = 1; i <= model.VertexCount; ++i) EnterArcList(console, model, i);
  model.FirstArc[model.VertexCount + 1] = model.NextArc;
}

void AskPathEnds(Console& console, graph::Model& model) {
  OpenStage(console.screen, 18, 9, 62, 13, 15);
  constexpr std::string_view top = " ╔═════════════════════════════════════════╗";
  constexpr std::string_view bottom = " ╚═════════════════════════════════════════╝";
  model.StartVertex =
      AskInBox(console, {top, " ║ Введите начальную вершину пути :        ║", bottom}, 38,
               Rest::Dropped, model.VertexCount);
  model.EndVertex = AskInBox(console, {top, " ║  Введите конечную вершину пути :        ║", bottom},
                             38, Rest::Dropped, model.VertexCount);
}

}  // namespace app
