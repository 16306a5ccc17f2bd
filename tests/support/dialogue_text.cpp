#include "support/dialogue_text.h"

#include "support/screen_text.h"

namespace support {

std::string QuestionText(const app::Question& question) {
  // Columns count from 1, so an answer at column 20 has 19 characters before it.
  return FirstCharacters(question.box.lines[1], question.answerColumn - 1);
}

std::string Answered(const app::Question& question, std::string_view answer) {
  return Overwritten(question.box.lines[1], question.answerColumn, answer);
}

std::string ArcRow(std::string_view head, std::string_view lengthText, const ArcRowLayout& layout) {
  return Overwritten(Overwritten(layout.empty, layout.headColumn, head), layout.lengthColumn,
                     lengthText);
}

std::string LengthAnswered(uint16_t tail, uint16_t head, std::string_view length) {
  return app::LengthPrompt(tail, head) + std::string(length);
}

}  // namespace support
