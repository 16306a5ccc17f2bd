// What the program costs while it runs: thousands of random keys leave it working, its memory
// flat and the terminal as it was; pixel pictures hold no memory once they are gone; waiting for a
// key takes no CPU and no wake-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "app/main_loop.h"
#include "e2e/pass_stages.h"
#include "graph/report.h"
#include "support/dialogue_text.h"
#include "support/vterm_session.h"

namespace e2e {
namespace {

using support::SameModes;

// How much the resident size may grow after the first pass. Under AddressSanitizer it grows
// anyway (freed memory is held back to catch late uses) and LeakSanitizer checks for leaks at
// the end instead: there the bound only catches a runaway.
#if defined(__SANITIZE_ADDRESS__)
constexpr long MemoryMarginKb = 64 * 1024;
#else
constexpr long MemoryMarginKb = 512;
#endif

// Cursor and function keys as xterm sends them, a modifier and Shift+Tab among them.
const std::vector<std::string> KeysWithoutCode = {
    "\x1b[A",   "\x1b[B",   "\x1b[C",   "\x1b[D", "\x1b[H",    "\x1b[F",   "\x1b[5~",  "\x1b[6~",
    "\x1b[2~",  "\x1b[3~",  "\x1bOP",   "\x1bOQ", "\x1bOR",    "\x1bOS",   "\x1b[15~", "\x1b[17~",
    "\x1b[21~", "\x1b[23~", "\x1b[24~", "\x1b[Z", "\x1b[1;5A", "\x1b[3;2~"};

// One key of the soak: digits, blanks and Enter most (so that passes get through), editing keys,
// keys without a character code, Ctrl letters other than Ctrl+C, signs, letters, Cyrillic.
std::string RandomKey(std::mt19937& random) {
  const auto pick = random() % 100;
  if (pick < 12) return "0";
  if (pick < 35) return std::string(1, static_cast<char>('1' + random() % 9));
  if (pick < 50) return " ";
  if (pick < 63) return "\r";
  if (pick < 68) return "\x7f";
  if (pick < 80) return KeysWithoutCode[random() % KeysWithoutCode.size()];
  if (pick < 92) {
    char ctrl = static_cast<char>(1 + random() % 26);
    return std::string(1, ctrl == 3 ? '\x04' : ctrl);
  }
  static const std::vector<std::string> others = {"$", "-", "+", "x", "F", "д", "Ж", "ё", "~", "€"};
  return others[random() % others.size()];
}

// The program reads a line now: a number prompt or the arc lists, with no picture over them.
bool ReadingALine(const VtermSession& term) {
  for (const app::Question* question :
       {&app::VertexCountQuestion, &app::StartVertexQuestion, &app::EndVertexQuestion})
    if (Shows(term, support::QuestionText(*question))) return true;
  for (uint16_t tail = 1; tail <= graph::MaxVertices; ++tail)
    if (Shows(term, app::ArcListTitle(tail))) return true;
  return false;
}

long Rss(const VtermSession& term) { return StatusNumber(term.Pid(), "VmRSS"); }

TEST(Soak, ThousandsOfRandomKeysThenCtrlC) {
  VtermSession term({}, 25, 80, {}, MINPATH_BINARY, {.captureErrors = true});
  ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
  std::mt19937 random(1965);
  // At least this many keys, and more until the resident size was taken often enough after the
  // first pass: how many keys a pass takes depends on how they fall into the program's reads,
  // and that depends on the machine's load.
  constexpr int Keys = 4000, MostKeys = 4 * Keys;
  constexpr long SamplesAfterThePass = 8;
  // The top line of the search report, without the blanks before it, which it writes over blanks.
  const std::string_view top = graph::PathBox.lines[0];
  const std::string reportTitle(top.substr(top.find_first_not_of(' ')));
  int sent = 0, bursts = 0, escapes = 0, reports = 0;  // reports the program wrote
  size_t reportsFrom = 0;    // where the next report is looked for in what the program wrote
  std::vector<long> rss;     // VmRSS in kB, now and then
  long afterFirstPass = -1;  // the first of them taken after a search report was written
  const auto enoughSamples = [&] {
    return afterFirstPass >= 0 && afterFirstPass + SamplesAfterThePass < long(rss.size());
  };
  for (int group = 0; sent < Keys || (!enoughSamples() && sent < MostKeys); ++group) {
    if (group % 40 == 39) {
      // Esc only while a number is typed: at a menu it would end the run.
      Settle(term, 50);
      if (ReadingALine(term)) {
        term.Send(std::string(1, static_cast<char>('1' + random() % 9)) + "\x1b");
        term.Pump(150);  // the Esc stands alone: longer than the lone-Esc pause
        sent += 2;
        ++escapes;
      }
    } else if (random() % 10 < 3) {
      std::string burst;  // pasted at once
      for (auto n = 5 + random() % 36; n > 0; --n, ++sent) burst += RandomKey(random);
      term.Send(burst);
      ++bursts;
    } else {
      term.Send(RandomKey(random));
      ++sent;
    }
    term.Pump(1);
    const std::string& output = term.Received();
    for (size_t at; (at = output.find(reportTitle, reportsFrom)) != std::string::npos; ++reports)
      reportsFrom = at + reportTitle.size();
    reportsFrom =
        std::max(reportsFrom, output.size() - std::min(output.size(), reportTitle.size()));
    if (reports > 0 && afterFirstPass < 0) afterFirstPass = static_cast<long>(rss.size());
    if (group % 25 == 0) rss.push_back(Rss(term));
  }
  ASSERT_TRUE(Settle(term));
  rss.push_back(Rss(term));
  term.Send("\x03");
  EXPECT_EQ(term.WaitExit(), 255);
  EXPECT_TRUE(SameModes(term.Modes(), term.ModesBefore()));
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.ErrorOutput(), "");  // a sanitizer's report would stand here

  // Flat: once a whole pass with its pictures has run, the resident size grows by little.
  ASSERT_GE(afterFirstPass, 0) << "no pass got through";
  ASSERT_TRUE(enoughSamples()) << "the first pass came too late: after " << afterFirstPass << " of "
                               << rss.size() << " samples";
  const long warm = rss[afterFirstPass];
  const long most = *std::max_element(rss.begin() + afterFirstPass, rss.end());
  EXPECT_LE(most - warm, MemoryMarginKb)
      << "VmRSS " << warm << " kB after the first pass, up to " << most << " kB";
  std::printf(
      "soak: %d keys (%d bursts, %d Esc while typing), %d search reports, VmRSS %ld kB after the "
      "first pass, at most %ld kB\n",
      sent, bursts, escapes, reports, warm, most);
}

// The resident size at the continue menu after `passes` passes whose pictures are of `kind` (as
// MINPATH_PICTURE names it), in a window of 1920 x 1200 pixels.
long RssAfterPasses(const char* kind, int passes) {
  VtermSession term({}, 25, 80, {{"MINPATH_PICTURE", kind}});
  term.ClaimSize(25, 80, 1920, 1200);
  const size_t last = PassStages().size() - 1;
  if (!ReachStages(term, last)) return -1;
  for (int pass = 2; pass <= passes; ++pass)
    if (!ReachStages(term, last, 1)) return -1;
  return Rss(term);
}

// The buffers of a picture in pixels (the raster, the encoded image, the queued bytes) are large;
// once the picture is gone the program is no larger than with pictures in characters.
TEST(Soak, PixelPicturesHoldNoMemoryOnceGone) {
  if (Sanitized) GTEST_SKIP() << "the sanitizers hold freed memory back";
  constexpr int Passes = 3;
  const long cells = RssAfterPasses("cells", Passes);
  const long kitty = RssAfterPasses("kitty", Passes);
  ASSERT_GT(cells, 0);
  ASSERT_GT(kitty, 0);
  EXPECT_LE(kitty, cells + cells / 10) << "VmRSS after " << Passes << " passes: " << kitty
                                       << " kB with kitty pictures, " << cells << " kB with cells";
}

// Waits for a second at each kind of wait and counts what the program did meanwhile.
struct Idle {
  std::string name;
  size_t stage = 0;     // the pass stage where it waits
  std::string extra{};  // sent there first: the start of a sequence whose rest never comes
};

void PrintTo(const Idle& idle, std::ostream* out) { *out << idle.name; }

class Waiting : public testing::TestWithParam<Idle> {};

TEST_P(Waiting, TakesNoCpuAndNoWakeUps) {
  VtermSession term;
  for (size_t i = 0; i <= GetParam().stage; ++i) ASSERT_TRUE(Reach(term, PassStages()[i]));
  term.Send(GetParam().extra);
  ASSERT_TRUE(Settle(term));
  const ProcessStat before = ReadStat(term.Pid());
  const long wakeUpsBefore = StatusNumber(term.Pid(), "voluntary_ctxt_switches");
  term.Pump(1000);
  const ProcessStat after = ReadStat(term.Pid());
  const long wakeUps = StatusNumber(term.Pid(), "voluntary_ctxt_switches") - wakeUpsBefore;
  EXPECT_EQ(after.state, 'S');
  EXPECT_LE(after.cpuTicks - before.cpuTicks, 1);  // a clock tick at most
  EXPECT_LE(wakeUps, 1) << "the program woke " << wakeUps << " times in a second of waiting";
}

INSTANTIATE_TEST_SUITE_P(
    Stages, Waiting,
    testing::Values(Idle{.name = "StartMenu", .stage = 0}, Idle{.name = "LineRead", .stage = 1},
                    Idle{.name = "Picture", .stage = 5},
                    Idle{.name = "ReplyCutShort", .stage = 1, .extra = "\x1b[?1;2"},
                    Idle{.name = "KeyCutShort", .stage = 1, .extra = "\x1b[1;5"}),
    [](const testing::TestParamInfo<Idle>& idle) { return idle.param.name; });

}  // namespace
}  // namespace e2e
