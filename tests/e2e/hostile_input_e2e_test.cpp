// Terminals that send more than keys, or send them slowly: replies and keys split after their
// ESC, long and unknown replies, C1 and mouse bytes, replies that trickle in or are cut short.
// None of it may be typed as keys, end the program, or eat the keys typed after it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "console/key_decoder.h"

#include "e2e/pass_stages.h"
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

// Sends the pieces with their pauses; false when a loaded machine stretched a pause between two
// pieces to `pauseMs` (the program's lone-Esc pause) or more: the bytes were then rightly read as
// other keys, and the case has to be run again.
bool SendPieces(VtermSession& term, const std::vector<Piece>& pieces,
                int pauseMs = console::DefaultEscDelayMs) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last{};
  bool inTime = true;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0 && Clock::now() - last >= std::chrono::milliseconds(pauseMs)) inTime = false;
    term.Send(pieces[i].bytes);
    last = Clock::now();
    term.Pump(pieces[i].pauseMs);
  }
  return inTime;
}

// Runs `attempt` until its pieces went out in time, three times at most: the last run checks
// whatever came.
void InTime(const std::function<bool(bool lastRun)>& attempt) {
  for (int run = 1; !attempt(run == 3); ++run) {
  }
}

// What the vertex count prompt shows typed behind it.
std::string Typed(const VtermSession& term) {
  for (int row = 1; row <= 25; ++row) {
    std::string text = term.Row(row);
    const size_t at = text.find("графе : ");
    if (at == std::string::npos) continue;
    text = text.substr(at + std::string("графе : ").size());
    text = text.substr(0, text.find("║"));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  return "(no prompt)";
}

// A split pauses 30 ms: well inside the lone-Esc pause of 100 ms.
const std::vector<InputCase> InputCases = {
    {.name = "reply split after its ESC", .pieces = {{"\x1b", 30}, {"[?64;1;2;6;9;15c", 0}}},
    {.name = "arrow split after its ESC", .pieces = {{"\x1b", 30}, {"[A", 0}}, .key = true},
    {.name = "graphics answer split", .pieces = {{"\x1b_Gi=31;", 30}, {"OK\x1b\\", 0}}},
    {.name = "6 KB reply", .pieces = {{"\x1b]52;c;" + std::string(6000, 'A') + "\x1b\\", 0}}},
    {.name = "6 KB graphics answer",
     .pieces = {{"\x1b_Gi=31;" + std::string(6000, 'E') + "\x1b\\", 0}}},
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

// At the vertex count prompt: a digit, the terminal's bytes, another digit. The line holds the
// two digits and nothing else (an Esc would have cleared it, stray bytes would show).
TEST_P(HostileInput, LeavesOnlyTheTypedDigits) {
  InTime([&](bool lastRun) {
    VtermSession term;
    EXPECT_TRUE(term.WaitForText("ENTER - Вход"));
    term.Send("\r5");
    EXPECT_TRUE(term.WaitUntil([&] { return Typed(term) == "5"; }));
    if (!SendPieces(term, GetParam().pieces) && !lastRun) return false;
    term.Send("7");
    EXPECT_TRUE(term.WaitUntil([&] { return Typed(term) == "57"; })) << Typed(term);
    EXPECT_TRUE(Settle(term));
    EXPECT_EQ(Typed(term), "57");
    term.Send("\x03");
    EXPECT_EQ(term.WaitExit(), 255);
    return true;
  });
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
  InTime([&](bool lastRun) {
    VtermSession term;
    EXPECT_TRUE(term.WaitForText("ENTER - Вход"));
    if (!SendPieces(term, GetParam().pieces) && !lastRun) return false;
    EXPECT_TRUE(Settle(term));
    const bool key = GetParam().key;
    EXPECT_TRUE(term.Running());
    EXPECT_EQ(Shows(term, "Введите количество вершин"), key);
    EXPECT_EQ(Shows(term, "ENTER - Вход"), !key);
    term.Send("\x03");
    EXPECT_EQ(term.WaitExit(), 255);
    return true;
  });
}

// ESCDELAY as curses programs read it: a long one keeps an arrow split by more than the default
// pause an arrow (which does nothing at a prompt; taken as Esc it would clear the line).
TEST(HostileInput, EscDelayFromTheEnvironment) {
  InTime([&](bool lastRun) {
    VtermSession term({}, 25, 80, {{"ESCDELAY", "400"}});
    EXPECT_TRUE(term.WaitForText("ENTER - Вход"));
    term.Send("\r5");
    EXPECT_TRUE(term.WaitUntil([&] { return Typed(term) == "5"; }));
    if (!SendPieces(term, {{"\x1b", 200}, {"[A", 0}}, 400) && !lastRun) return false;
    term.Send("7");
    EXPECT_TRUE(term.WaitUntil([&] { return Typed(term) == "57"; })) << Typed(term);
    term.Send("\x03");
    EXPECT_EQ(term.WaitExit(), 255);
    return true;
  });
}

}  // namespace
}  // namespace e2e
