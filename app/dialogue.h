// The graph entry dialogue: vertex count, help box, arc lists, path ends.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "console/box.h"
#include "console/line_input.h"
#include "graph/model.h"

namespace app {

void AskVertexCount(console::Console& console, graph::Model& model);
void ShowArcHelp(console::Console& console);
void EnterArcLists(console::Console& console, graph::Model& model);
void AskPathEnds(console::Console& console, graph::Model& model);

// What the dialogue shows, for the tests that look for it on a screen.

// A question: its box, and the column of the box's middle row where the answer is typed.
struct Question {
  console::Box box;
  int answerColumn = 0;
};
extern const Question VertexCountQuestion;
extern const console::Box ArcHelp;
extern const Question StartVertexQuestion;
extern const Question EndVertexQuestion;

// The arc lists' window, and the rows written in it from its first row: the header's top, its
// title naming the vertex, its rule; one empty row for each number typed (the head from window
// column HeadColumn, the length prompt from LengthColumn); the note that a 91st arc is not taken,
// from LengthColumn.
extern const console::Box ArcLists;
inline constexpr int HeadColumn = 6;
inline constexpr int LengthColumn = 15;
extern const std::string_view ArcListTop;
std::string ArcListTitle(uint16_t tail);
extern const std::string_view ArcListRule;
extern const std::string_view EmptyRow;
std::string LengthPrompt(uint16_t tail, uint16_t head);
extern const std::string_view TableFull;

}  // namespace app
