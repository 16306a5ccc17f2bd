// The dialogue's texts as a screen shows them with answers typed, made from the program's own.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "app/dialogue.h"

namespace support {

// The question's middle line up to the column where its answer is typed: what stands on the
// screen whatever is typed.
std::string QuestionText(const app::Question& question);

// The question's middle line with `answer` typed.
std::string Answered(const app::Question& question, std::string_view answer);

// Where an arc lists' row has its cells: the empty row, the column of the head and of the text
// behind it; the program's own by default.
struct ArcRowLayout {
  std::string_view empty = app::EmptyRow;
  int headColumn = app::HeadColumn;
  int lengthColumn = app::LengthColumn;
};

// A row of the arc lists' window: `head` typed in it and, behind the head, `lengthText`
// (a length prompt with what was typed, or the note of a full table).
std::string ArcRow(std::string_view head, std::string_view lengthText = {},
                   const ArcRowLayout& layout = {});

// The length prompt of the arc tail -> head with `length` typed behind it.
std::string LengthAnswered(uint16_t tail, uint16_t head, std::string_view length);

}  // namespace support
