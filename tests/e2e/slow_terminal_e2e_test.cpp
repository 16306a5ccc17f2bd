// Terminals that do not keep up: one that stops reading, one at 9600 baud, a paste of a
// megabyte. Whatever the terminal does, Ctrl+C and signals end the program at once and the
// terminal is given back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "app/picture_prompt.h"
#include "e2e/pass_stages.h"
#include "support/vterm_session.h"

namespace e2e {
namespace {

using support::SameModes;
using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

constexpr size_t FirstPicturePrompt = 4;
constexpr size_t FirstPicture = 5;

struct Ending {
  std::string name;
  int signal = 0;  // 0: Ctrl+C typed
  int exitCode = 0;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

void End(VtermSession& term, const Ending& ending) {
  if (ending.signal == 0)
    term.Send("\x03");
  else
    term.Signal(ending.signal);
}

class StalledTerminal : public testing::TestWithParam<Ending> {};

// The terminal stops reading while the character picture is drawn again and again (the window
// resized): the program's writes find no room, yet the ending is seen and acted on at once.
TEST_P(StalledTerminal, EndsWithinASecondAndGivesTheModesBack) {
  auto term = SessionAtStage(FirstPicture, {{"MINPATH_PICTURE", "cells"}});
  ASSERT_NE(term, nullptr);
  term->SetReadRate(-1);
  for (int i = 0; i < 40; ++i) {
    term->ClaimSize(i % 2 == 0 ? 26 : 25, i % 2 == 0 ? 81 : 80, 0, 0);
    term->Pump(5);
  }
  term->Pump(200);
  const Clock::time_point start = Clock::now();
  End(*term, GetParam());
  EXPECT_EQ(term->WaitExit(3000), GetParam().exitCode);
  EXPECT_LE(MsSince(start), 1000);
  std::printf("stalled terminal, %s: ended in %ld ms\n", GetParam().name.c_str(), MsSince(start));
  EXPECT_TRUE(SameModes(term->Modes(), term->ModesBefore()));
  EXPECT_EQ(term->FileFlags() & O_NONBLOCK, 0);
  term->SetReadRate(0);
  term->Pump(200);
  EXPECT_TRUE(term->CursorVisible());
  EXPECT_EQ(term->ErrorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, StalledTerminal,
    testing::Values(Ending{"CtrlC", 0, 255}, Ending{"SIGTERM", SIGTERM, 128 + SIGTERM},
                    Ending{"SIGINT", SIGINT, 128 + SIGINT}, Ending{"SIGHUP", SIGHUP, 128 + SIGHUP}),
    [](const testing::TestParamInfo<Ending>& ending) { return ending.param.name; });

// At 9600 baud the complete graph's sixel takes seconds to go out; Ctrl+C in the middle of it ends
// the program at once, and what the terminal shows afterwards is the text screen under the picture
// with the cursor.
TEST(SlowTerminal, CtrlCDuringASixelEndsWithinASecondWithTheTerminalGivenBack) {
  auto term = SessionAtStage(FirstPicturePrompt, {{"MINPATH_PICTURE", "sixel"}});
  ASSERT_NE(term, nullptr);
  term->SetReadRate(960);
  term->Send("\r");
  // Well into the sixel: its start and a few hundred bytes of it read.
  ASSERT_TRUE(
      term->WaitUntil([&] { return term->Received().find("\x1bP") != std::string::npos; }, 10000));
  term->Pump(300);
  const Clock::time_point start = Clock::now();
  term->Send("\x03");
  EXPECT_EQ(term->WaitExit(3000), 255);
  EXPECT_LE(MsSince(start), 1000);
  std::printf("9600 baud, Ctrl+C during the sixel: ended in %ld ms\n", MsSince(start));
  EXPECT_TRUE(SameModes(term->Modes(), term->ModesBefore()));
  const size_t readBefore = term->Received().size();
  term->SetReadRate(0);
  term->Pump(300);
  const std::string after = term->Received().substr(readBefore);
  // The sixel's string is ended before the text screen comes.
  const size_t terminator = after.find("\x1b\\"), text = after.find("ENTER");
  EXPECT_LT(terminator, text);
  std::printf(
      "after the end the terminal read %zu bytes, %zu of them before the string terminator\n",
      after.size(), terminator);
  EXPECT_TRUE(term->CursorVisible());
  EXPECT_TRUE(Shows(*term, "^C")) << term->Text();
  EXPECT_TRUE(Shows(*term, app::DrawPrompt.lines[1])) << term->Text();
}

// A megabyte pasted at the vertex count's prompt: the line editor takes what fits and the rest
// is read and dropped quickly; a Ctrl+C behind it still ends the program at once.
TEST(SlowTerminal, MegabytePasteThenCtrlC) {
  auto term = SessionAtStage(1, {});
  ASSERT_NE(term, nullptr);
  const long cpuBefore = ReadStat(term->Pid()).cpuTicks;
  term->Send(std::string(1 << 20, '7'));
  const long cpuTicks = ReadStat(term->Pid()).cpuTicks - cpuBefore;
  const Clock::time_point start = Clock::now();
  term->Send("\x03");
  EXPECT_EQ(term->WaitExit(3000), 255);
  EXPECT_LE(MsSince(start), 1000);
  EXPECT_TRUE(Sanitized || cpuTicks < 100)
      << cpuTicks << " clock ticks of CPU for the paste";  // a tick is 10 ms
  std::printf("paste: %ld ms of CPU, Ctrl+C after it ended the program in %ld ms\n", cpuTicks * 10,
              MsSince(start));
  EXPECT_TRUE(Shows(*term, "^C")) << term->Text();
}

}  // namespace
}  // namespace e2e
