#include "support/scripted_graph.h"

namespace support {
namespace {

testing::AssertionResult Await(VtermSession& term, const std::string& text) {
  if (term.WaitForText(text)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << term.Text();
}

}  // namespace

testing::AssertionResult OpenArcLists(VtermSession& term) {
  if (auto shown = Await(term, "ENTER - Вход"); !shown) return shown;
  term.Send("\r");
  if (auto shown = Await(term, "Введите количество вершин в ор.графе :"); !shown) return shown;
  TypeLine(term, ScriptedVertexCount);
  if (auto shown = Await(term, "заканчивая перечень вводом нуля"); !shown) return shown;
  term.Send(" ");
  return Await(term, "достижимы из   1-ой вершины :");
}

void TypeLine(VtermSession& term, const std::string& line) {
  term.Send(line + "\r");
  term.Pump(60);
}

void TypeLines(VtermSession& term, std::span<const std::string> lines) {
  for (const std::string& line : lines) TypeLine(term, line);
}

testing::AssertionResult TypeScriptedGraph(VtermSession& term) {
  if (auto open = OpenArcLists(term); !open) return open;
  TypeLines(term, ScriptedArcLines);
  return Await(term, "ENTER - Изобразить");
}

std::pair<int, int> FindLabel(const VtermSession& term, char32_t digit, int columns, int rows) {
  const CellColours redOnWhite = AnsiColours(console::Red, console::White);
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column)
      if (term.Glyph(column, row) == digit && term.Colours(column, row) == redOnWhite)
        return {column, row};
  return {0, 0};
}

std::vector<std::string> XKeysToTheFirstPicture() {
  std::vector<std::string> keys = {"Return"};
  const auto type = [&](const std::string& line) {
    for (char digit : line) keys.emplace_back(1, digit);
    keys.emplace_back("Return");
  };
  type(ScriptedVertexCount);
  keys.emplace_back("space");
  for (const std::string& line : ScriptedArcLines) type(line);
  keys.emplace_back("Return");
  return keys;
}

}  // namespace support
