// The graph entry dialogue. Every stage starts from a cleared screen, draws its box in a window
// of its own (black text) and meets a number out of range, or text that is not a number, by
// asking again without a message.
#include "app/dialogue.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace app {

using console::Black, console::Green, console::White, console::Yellow;
using console::Console;
using console::Screen;

// clang-format off
const Question VertexCountQuestion{
    .box = {.window = {16, 9, 63, 13}, .foreground = Black, .background = Green,
            .lines = {" ╔════════════════════════════════════════════╗",
                      " ║Введите количество вершин в ор.графе :      ║",
                      " ╚════════════════════════════════════════════╝"}},
    .answerColumn = 42};
const console::Box ArcHelp{
    .window = {10, 9, 70, 14}, .foreground = Black, .background = Yellow,
    .lines = {" ╔═════════════════════════════════════════════════════════╗",
              " ║ Вводите номера вершин которые достижимы из j-ой вершины ║",
              " ║          заканчивая перечень вводом нуля                ║",
              " ╚═════════════════════════════════════════════════════════╝"}};
// The arc lists' window: each list starts from its cleared window, its header from row 1.
const console::Box ArcLists{
    .window = {13, 1, 68, 25}, .foreground = Black, .background = White, .lines = {},
    .firstRow = 1};
const std::string_view ArcListTop = " ┌────────────────────────────────────────────────────┐";
const std::string_view ArcListRule = " ├────────┬───────────────────────────────────────────┤";
const std::string_view EmptyRow = " │        │                                           │";
const std::string_view TableFull = "Не более 90 дуг: дуга не принята";

namespace {
// The two path ends' questions share their box but for the middle line.
Question PathEndQuestion(std::string_view middle) {
  return {.box = {.window = {18, 9, 62, 13}, .foreground = Black, .background = White,
                  .lines = {" ╔═════════════════════════════════════════╗",
                            middle,
                            " ╚═════════════════════════════════════════╝"}},
          .answerColumn = 38};
}
}  // namespace

const Question StartVertexQuestion = PathEndQuestion(" ║ Введите начальную вершину пути :        ║");
const Question EndVertexQuestion = PathEndQuestion(" ║  Введите конечную вершину пути :        ║");
// clang-format on

// The vertex's number stands right-aligned in three columns.
std::string ArcListTitle(uint16_t tail) {
  std::string number = std::to_string(tail);
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  return " │Вводите номера которые достижимы из " + number + "-ой вершины :│";
}

std::string LengthPrompt(uint16_t tail, uint16_t head) {
  return "Введите длину дуги (" + std::to_string(tail) + "," + std::to_string(head) + ") : ";
}

namespace {

enum class Rest { Kept, Dropped };  // what happens to the rest of the typed line after a number

// A number read at a prompt, if it is one and lies in lo..hi.
std::optional<uint16_t> ReadInRange(Console& console, Rest rest, long long lo, long long hi) {
  const std::optional<long long> value =
      rest == Rest::Kept ? console::Read(console) : console::ReadLn(console);
  if (!value || *value < lo || *value > hi) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

// A question box: drawn afresh, the answer typed in its middle row, until the answer is a
// number in 1..hi.
uint16_t Ask(Console& console, const Question& question, Rest rest, uint16_t hi) {
  for (;;) {
    console::ShowBox(console.screen, question.box);
    console.screen.GotoXY(question.answerColumn, 3);
    if (const std::optional<uint16_t> answer = ReadInRange(console, rest, 1, hi)) return *answer;
  }
}

// The arc lists' window columns: the length cell ends at LengthCellEnd and the row's right border
// follows it.
constexpr int LengthCellEnd = 54;
// Written for every row, as often as a paste brings rows: converted to screen bytes once.
const console::ConstantText EmptyRowText(EmptyRow);
const console::ConstantText TableFullText(TableFull);

void WriteListHeader(Screen& screen, uint16_t tail) {
  screen.WriteLn(ArcListTop);
  screen.WriteLn(ArcListTitle(tail));
  screen.WriteLn(ArcListRule);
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
    if (const std::optional<uint16_t> length =
            ReadInRange(console, Rest::Kept, 0, graph::MaxLength))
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
  console::ShowBox(screen, ArcLists);
  WriteListHeader(screen, tail);
  model.FirstArc[tail] = model.NextArc;
  for (;;) {
    screen.WriteLn(EmptyRowText);
    screen.GotoXY(HeadColumn, screen.WhereY() - 1);
    const std::optional<uint16_t> head = ReadInRange(console, Rest::Kept, 0, model.VertexCount);
    if (!head || *head == 0 || *head == tail) {
      screen.GotoXY(1, screen.WhereY() - 1);
      if (head == 0) return;
      continue;
    }
    if (model.NextArc > graph::MaxArcs) {  // the table is full: the row keeps the head and says so
      screen.GotoXY(LengthColumn, screen.WhereY() - 1);
      screen.WriteLn(TableFullText);
      continue;
    }
    model.Adjacency[tail].Include(*head);
    model.Arcs[model.NextArc].Target = *head;
    model.Arcs[model.NextArc].Length = AskArcLength(console, tail, *head);
    ++model.NextArc;
  }
}

}  // namespace

void AskVertexCount(Console& console, graph::Model& model) {
  console::ResetScreen(console.screen);
  model.VertexCount = Ask(console, VertexCountQuestion, Rest::Kept, graph::MaxVertices);
  model.NextArc = 1;
}

void ShowArcHelp(Console& console) {
  console::ResetScreen(console.screen);
  console::ShowBox(console.screen, ArcHelp);
  console::ReadKey(console);
}

void EnterArcLists(Console& console, graph::Model& model) {
  console::ResetScreen(console.screen);
  for (int i = 1; i <= model.VertexCount; ++i) model.Adjacency[i].Clear();
  for (uint16_t i = 1; i <= model.VertexCount; ++i) EnterArcList(console, model, i);
  model.FirstArc[model.VertexCount + 1] = model.NextArc;
}

void AskPathEnds(Console& console, graph::Model& model) {
  console::ResetScreen(console.screen);
  model.StartVertex = Ask(console, StartVertexQuestion, Rest::Dropped, model.VertexCount);
  model.EndVertex = Ask(console, EndVertexQuestion, Rest::Dropped, model.VertexCount);
}

}  // namespace app
