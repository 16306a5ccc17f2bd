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

// A row of the arc lists' window: `head` typed in it and, behind the head, `lengthText`
// (a length prompt with what was typed, or the note of a full table).
std::string ArcRow(std::string_view head, std::string_view lengthText = {});

// The length prompt of the arc tail -> head with `length` typed behind it.
std::string LengthAnswered(uint16_t tail, uint16_t head, std::string_view length);

}  // namespace support
