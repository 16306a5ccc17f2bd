/*
 * Drives the program through its opening dialogue with a fixed graph, either through a
 * VtermSession or as a list of key names. Each stage waits for a text of the next screen before it
 * sends anything more, and a failed wait is returned at once, so the failure names the screen that
 * did not come. TypeScriptedGraph continues where OpenArcLists ends.
 */
#include "support/scripted_graph.h"

#include "app/dialogue.h"
#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "picture/draw_graph.h"
#include "support/dialogue_text.h"

namespace support {

std::vector<std::string> ScriptedFirstListRows() {
  return {std::string(app::ArcListTop),           app::ArcListTitle(1),
          std::string(app::ArcListRule),          ArcRow("2", LengthAnswered(1, 2, "5")),
          ArcRow("3", LengthAnswered(1, 3, "7")), std::string(app::EmptyRow)};
}

testing::AssertionResult OpenArcLists(VtermSession& term) {
  if (auto shown = term.WaitForText(app::StartMenu.lines[1]); !shown) return shown;
  term.Send("\r");
  if (auto shown = term.WaitForText(QuestionText(app::VertexCountQuestion)); !shown) return shown;
  TypeLine(term, ScriptedVertexCount);
  if (auto shown = term.WaitForText(app::ArcHelp.lines[2]); !shown) return shown;
  term.Send(" ");
  return term.WaitForText(app::ArcListTitle(1));
}

void TypeLine(VtermSession& term, const std::string& line) {
  term.Send(line + "\r");
  // Pumping also feeds the program's output to the terminal model, so the screen is up to date for
  // the next check.
  term.Pump(60);
}

void TypeLines(VtermSession& term, std::span<const std::string> lines) {
  for (const std::string& line : lines) TypeLine(term, line);
}

testing::AssertionResult TypeScriptedGraph(VtermSession& term) {
  if (auto open = OpenArcLists(term); !open) return open;
  TypeLines(term, ScriptedArcLines);
  return term.WaitForText(app::DrawPrompt.lines[1]);
}

std::pair<int, int> FindLabel(const VtermSession& term, char32_t digit, int columns, int rows) {
  const CellColours onDisc = AnsiColours(picture::LabelColour, picture::DiscColour);
  // Both glyph and colours must match, because the same digit in other colours is not a vertex
  // label. The scan goes row by row and the first match wins.
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column)
      if (term.Glyph(column, row) == digit && term.Colours(column, row) == onDisc)
        return {column, row};
  return {0, 0};
}

std::vector<std::string> XKeysToTheFirstPicture() {
  std::vector<std::string> keys = {"Return"};
  const auto type = [&](const std::string& line) {
    for (char digit : line) keys.emplace_back(1, digit);
    keys.emplace_back("Return");
  };
  // With the 16 one-digit answers of the arc lists this makes 37 keys: the first Return, two for
  // the count, the space, 32 for the arcs and the last Return.
  type(ScriptedVertexCount);
  keys.emplace_back("space");
  for (const std::string& line : ScriptedArcLines) type(line);
  keys.emplace_back("Return");
  return keys;
}

}  // namespace support
