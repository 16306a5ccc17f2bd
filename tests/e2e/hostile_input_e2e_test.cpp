// Terminals that send more than keys, or send them slowly: replies and keys split after their
// ESC, long and unknown replies, C1 and mouse bytes, replies that trickle in or are cut short.
// None of it may be typed as keys, end the program, or eat the keys typed after it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "app/main_loop.h"
#include "e2e/pass_stages.h"
#include "presentation/kitty.h"
#include "support/dialogue_text.h"
#include "support/screen_text.h"
#include "support/vterm_session.h"

namespace e2e {
namespace {

struct Piece {
  std::string bytes;
  int pauseMs = 0;  // after it
};

std::vector<Piece> Trickle(std::string_view bytes, int everyMs) {
  std::vector<Piece> pieces;
  for (char byte : bytes) pieces.push_back({.bytes = std::string(1, byte), .pauseMs = everyMs});
  return pieces;
}

struct InputCase {
  const char* name;
  std::vector<Piece> pieces;
  bool key = false;  // a key for the program: at the start menu it starts a pass
};

void SendPieces(VtermSession& term, const std::vector<Piece>& pieces) {
  for (const Piece& piece : pieces) {
    term.Send(piece.bytes);
    term.Pump(piece.pauseMs);
  }
}

// What the vertex count prompt shows typed behind it, up to the box's border.
std::string Typed(const VtermSession& term) {
  const app::Question& question = app::VertexCountQuestion;
  const std::string prompt = support::QuestionText(question);
  const int field = support::CharacterCount(question.box.lines[1]) - question.answerColumn;
  for (int row = 1; row <= 25; ++row) {
    std::string text = term.Row(row);
    const size_t at = text.find(prompt);
    if (at == std::string::npos) continue;
    text = support::FirstCharacters(text.substr(at + prompt.size()), field);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  return "(no prompt)";
}

// The start of a kitty answer about the start-up query's image.
const std::string KittyQueryAnswer = "\x1b_Gi=" + std::to_string(presentation::KittyQueryId) + ";";

// A split pauses 30 ms, within the lone-Esc pause.
const std::vector<InputCase> InputCases = {
    {.name = "reply split after its ESC", .pieces = {{"\x1b", 30}, {"[?64;1;2;6;9;15c", 0}}},
    {.name = "arrow split after its ESC", .pieces = {{"\x1b", 30}, {"[A", 0}}, .key = true},
    {.name = "graphics answer split", .pieces = {{KittyQueryAnswer, 30}, {"OK\x1b\\", 0}}},
    {.name = "6 KB reply", .pieces = {{"\x1b]52;c;" + std::string(6000, 'A') + "\x1b\\", 0}}},
    {.name = "6 KB graphics answer",
     .pieces = {{KittyQueryAnswer + std::string(6000, 'E') + "\x1b\\", 0}}},
    {.name = "OSC reply",
     .pieces = {{"\x1b]11;rgb:1111/2222/3333\a\x1b]10;rgb:ffff/ffff/ffff\x1b\\", 0}}},
    {.name = "C1 and mouse bytes",
     .pieces = {{"\xc2\x9b?1;2c\x9b?62;c\x9d"
                 "0;x\x1b\\\x1b[M !!\x1b[M#\xff\xff\x1b[<0;10;5M\x1b[<0;10;5m",
                 0}}},
    {.name = "trickling reply", .pieces = Trickle("\x1b[?62;4;22c\x1b[6;20;10t", 20)},
    {.name = "reply cut short", .pieces = {{"\x1b[?1;2", 800}}},
    {.name = "string cut short", .pieces = {{"\x1bP1$r", 800}}},
};

void PrintTo(const InputCase& input, std::ostream* out) { *out << input.name; }

class HostileInput : public testing::TestWithParam<InputCase> {};

// The program with a lone-Esc pause of a second: on a loaded machine the pseudo-terminal may hand
// a byte over more than a hundred milliseconds after it was written, and a split of 30 ms would
// then rightly be two keys at the default pause of 100 ms.
const std::map<std::string, std::string> LongEscPause = {{"ESCDELAY", "1000"}};

// At the vertex count prompt: a digit, the terminal's bytes, another digit. The line holds the
// two digits and nothing else (an Esc would have cleared it, stray bytes would show).
TEST_P(HostileInput, LeavesOnlyTheTypedDigits) {
  VtermSession term({}, 25, 80, LongEscPause);
  ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
  term.Send("\r5");
  ASSERT_TRUE(term.WaitUntil([&] { return Typed(term) == "5"; }));
  SendPieces(term, GetParam().pieces);
  term.Send("7");
  EXPECT_TRUE(term.WaitUntil([&] { return Typed(term) == "57"; })) << Typed(term);
  EXPECT_TRUE(Settle(term));
  EXPECT_EQ(Typed(term), "57");
  term.Send("\x03");
  EXPECT_EQ(term.WaitExit(), 255);
}

INSTANTIATE_TEST_SUITE_P(Terminals, HostileInput, testing::ValuesIn(InputCases),
                         [](const testing::TestParamInfo<InputCase>& param) {
                           std::string name;
                           for (char c : std::string_view(param.param.name))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// At the start menu Esc ends the program and any other key starts a pass: the terminal's bytes
// are neither, and leave the menu standing (an arrow split after its ESC is a key and starts it).
TEST_P(HostileInput, LeaveTheStartMenuStanding) {
  VtermSession term({}, 25, 80, LongEscPause);
  ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
  SendPieces(term, GetParam().pieces);
  EXPECT_TRUE(Settle(term));
  const bool key = GetParam().key;
  EXPECT_TRUE(term.Running());
  EXPECT_EQ(Shows(term, support::QuestionText(app::VertexCountQuestion)), key);
  EXPECT_EQ(Shows(term, app::StartMenu.lines[1]), !key);
  term.Send("\x03");
  EXPECT_EQ(term.WaitExit(), 255);
}

// ESCDELAY as curses programs read it: a long one keeps an arrow split by more than the default
// pause an arrow (which does nothing at a prompt; taken as Esc it would clear the line).
TEST(HostileInput, EscDelayFromTheEnvironment) {
  VtermSession term({}, 25, 80, {{"ESCDELAY", "400"}});
  ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
  term.Send("\r5");
  ASSERT_TRUE(term.WaitUntil([&] { return Typed(term) == "5"; }));
  SendPieces(term, {{"\x1b", 200}, {"[A", 0}});
  term.Send("7");
  EXPECT_TRUE(term.WaitUntil([&] { return Typed(term) == "57"; })) << Typed(term);
  term.Send("\x03");
  EXPECT_EQ(term.WaitExit(), 255);
}

}  // namespace
}  // namespace e2e
