// Picture detection on scripted terminal replies: the decision, and the reading of the replies
// up to the device attributes with the keys typed meanwhile kept for the dialogue.
#include "presentation/detect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "presentation/kitty.h"
#include "support/scripted_platform.h"
#include "support/scripted_terminal.h"
#include "terminal/terminal.h"

namespace presentation {
namespace {

using console::Key;
using terminal::Reply;
using terminal::TerminalEvent;

// The answers to the kitty query, about its image.
const std::string KittyQueryImage = "i=" + std::to_string(KittyQueryId);
const std::string KittyOk = "\x1b_G" + KittyQueryImage + ";OK\x1b\\";
const std::string Vt340Attributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
const std::string XtermAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

// The replies that the terminal's bytes give, read by the real key decoder.
std::vector<Reply> RepliesTo(const std::vector<std::string>& bytes) {
  terminal::KeyDecoder decoder;
  std::vector<Reply> replies;
  for (const std::string& reply : bytes) {
    decoder.Feed(reply);
    for (TerminalEvent event; decoder.Next(event);) replies.push_back(event.reply);
  }
  return replies;
}

struct DecideCase {
  const char* what;
  std::vector<std::string> replies;  // as the terminal sends them
  Surroundings surroundings;
  Detected expected;
};

class Decision : public testing::TestWithParam<DecideCase> {};

TEST_P(Decision, FromTheReplies) {
  const DecideCase& c = GetParam();
  EXPECT_EQ(Decide(RepliesTo(c.replies), c.surroundings), c.expected);
}

const terminal::TerminalSize Window80x25{80, 25, 0, 0};
constexpr Detected Cells{};
// The character picture in cells of a known size.
constexpr Detected CellsOf(int width, int height) { return {nullptr, width, height}; }

void PrintTo(const DecideCase& c, std::ostream* out) { *out << c.what; }
std::string NameOf(const testing::TestParamInfo<DecideCase>& info) { return info.param.what; }

INSTANTIATE_TEST_SUITE_P(
    Terminals, Decision,
    testing::Values(
        DecideCase{.what = "Kitty",
                   .replies = {KittyOk, "\x1b[6;23;11t", "\x1b[4;575;880t", "\x1b[?62;c"},
                   .surroundings = {.size = {80, 25, 880, 575}},
                   .expected = {&Kitty, 11, 23}},
        DecideCase{.what = "XtermVt340WithWindowOps",
                   .replies = {"\x1b[6;20;10t", "\x1b[4;500;800t", Vt340Attributes},
                   .surroundings = {.size = {80, 25, 804, 504}},
                   .expected = {&Sixel, 10, 20}},
        DecideCase{.what = "XtermVt340GraphicsReport",
                   .replies = {"\x1b[?2;0;800;500S", Vt340Attributes},
                   .surroundings = {.size = {80, 25, 804, 504}},
                   .expected = {&Sixel, 10, 20, 800, 500}},
        DecideCase{.what = "XtermGraphicsReportOfAnError",
                   .replies = {"\x1b[?2;3;0S", Vt340Attributes},
                   .surroundings = {.size = {80, 25, 804, 504}},
                   .expected = {&Sixel, 10, 20}},
        DecideCase{.what = "XtermVt340WindowSizeInTheTty",
                   .replies = {Vt340Attributes},
                   .surroundings = {.size = {80, 25, 804, 504}},
                   .expected = {&Sixel, 10, 20}},
        DecideCase{.what = "WindowReportOverTheCells",
                   .replies = {"\x1b[4;500;800t", "\x1b[?63;4c"},
                   .surroundings = {.size = Window80x25},
                   .expected = {&Sixel, 10, 20}},
        DecideCase{.what = "SixelWithoutAnyPixelSize",
                   .replies = {Vt340Attributes},
                   .surroundings = {.size = Window80x25},
                   .expected = Cells},
        DecideCase{.what = "XtermWithoutSixel",
                   .replies = {"\x1b[6;20;10t", XtermAttributes},
                   .surroundings = {.size = Window80x25},
                   .expected = CellsOf(10, 20)},
        DecideCase{.what = "OnlyTheAttributes",
                   .replies = {"\x1b[?1;2c"},
                   .surroundings = {.size = Window80x25},
                   .expected = Cells},
        DecideCase{.what = "NothingAnswered",
                   .replies = {},
                   .surroundings = {.size = {80, 25, 800, 500}},
                   .expected = CellsOf(10, 20)},
        DecideCase{.what = "KittyErrorIsNoKitty",
                   .replies = {"\x1b_G" + KittyQueryImage + ";EINVAL:bad\x1b\\", "\x1b[6;20;10t",
                               "\x1b[?62;c"},
                   .surroundings = {.size = Window80x25},
                   .expected = CellsOf(10, 20)},
        DecideCase{.what = "InsideTmux",
                   .replies = {KittyOk, "\x1b[6;23;11t", "\x1b[?62;c"},
                   .surroundings = {.multiplexed = true, .size = Window80x25},
                   .expected = Cells},
        DecideCase{.what = "ChosenCells",
                   .replies = {KittyOk, "\x1b[6;23;11t", "\x1b[?62;c"},
                   .surroundings = {.choice = "cells", .size = Window80x25},
                   .expected = CellsOf(11, 23)},
        DecideCase{.what = "ChosenSixelInKitty",
                   .replies = {KittyOk, "\x1b[6;23;11t", "\x1b[?62;c"},
                   .surroundings = {.choice = "sixel", .size = Window80x25},
                   .expected = {&Sixel, 11, 23}},
        DecideCase{.what = "ChosenKittyInTmuxWithNoSize",
                   .replies = {"\x1b[?1;2c"},
                   .surroundings = {.choice = "kitty", .multiplexed = true, .size = Window80x25},
                   .expected = {&Kitty, 10, 20}},
        DecideCase{
            .what = "KittyAnswerAboutAnotherImage",
            .replies = {"\x1b_G" + KittyQueryImage + "0;OK\x1b\\", "\x1b[6;23;11t", "\x1b[?62;c"},
            .surroundings = {.size = Window80x25},
            .expected = CellsOf(11, 23)},
        DecideCase{.what = "OnePixelCellsAreUnknown",
                   .replies = {Vt340Attributes},
                   .surroundings = {.size = {80, 25, 80, 25}},
                   .expected = Cells},
        DecideCase{.what = "ChosenSixelWithOnePixelCells",
                   .replies = {},
                   .surroundings = {.choice = "sixel", .size = {80, 25, 80, 25}},
                   .expected = {&Sixel, 10, 20}},
        DecideCase{.what = "HugeCellReportGivesWayToTheTtySize",
                   .replies = {"\x1b[6;999999;999999t", Vt340Attributes},
                   .surroundings = {.size = {80, 25, 804, 504}},
                   .expected = {&Sixel, 10, 20}},
        DecideCase{.what = "HugeWindowReport",
                   .replies = {"\x1b[4;999999;999999t", Vt340Attributes},
                   .surroundings = {.size = Window80x25},
                   .expected = Cells},
        DecideCase{.what = "UnknownChoiceIsIgnored",
                   .replies = {Vt340Attributes, "\x1b[6;20;10t"},
                   .surroundings = {.choice = "png", .size = Window80x25},
                   .expected = {&Sixel, 10, 20}}),
    NameOf);

TEST(Detection, AsksOnlyWhenTheAnswerMatters) {
  EXPECT_TRUE(NeedsQuery({.size = Window80x25}));
  EXPECT_FALSE(NeedsQuery({.multiplexed = true, .size = Window80x25}));
  EXPECT_FALSE(NeedsQuery({.choice = "cells", .size = Window80x25}));
  EXPECT_TRUE(NeedsQuery({.choice = "sixel", .multiplexed = true, .size = Window80x25}));
}

// GNU screen would keep the graphics query as the window's title: under it nothing is asked, even
// when TERM names another terminal or a protocol is chosen by name.
TEST(Detection, AsksNothingInsideScreen) {
  const char* term = std::getenv("TERM");
  const std::string saved = term != nullptr ? term : "";
  const struct {
    const char* term;
    const char* sty;
  } screens[] = {{"xterm-256color", "1234.pts-0.host"}, {"screen.xterm-256color", nullptr}};
  for (const auto& screen : screens) {
    setenv("TERM", screen.term, 1);
    if (screen.sty != nullptr) setenv("STY", screen.sty, 1);
    Surroundings surroundings = SurroundingsOf(Window80x25);
    EXPECT_TRUE(surroundings.screen && surroundings.multiplexed) << screen.term;
    EXPECT_FALSE(NeedsQuery(surroundings)) << screen.term;
    surroundings.choice = "kitty";
    EXPECT_FALSE(NeedsQuery(surroundings)) << screen.term;
    unsetenv("STY");
  }
  setenv("TERM", "tmux-256color", 1);
  EXPECT_FALSE(SurroundingsOf(Window80x25).screen);
  setenv("TERM", saved.c_str(), 1);
}

TEST(Detection, ATerminalKnownByNameOrARemoteOneIsGivenLongerToAnswer) {
  EXPECT_EQ(DetectionBudget({.size = Window80x25}), DetectionBudgetMs);
  EXPECT_EQ(DetectionBudget({.size = Window80x25, .pixelTerminalNamed = true}),
            NamedTerminalBudgetMs);
  EXPECT_EQ(DetectionBudget({.size = Window80x25, .remote = true}), NamedTerminalBudgetMs);
  for (const char* remote : {"SSH_CONNECTION", "SSH_TTY"}) {
    setenv(remote, "1", 1);
    EXPECT_TRUE(SurroundingsOf(Window80x25).remote) << remote;
    unsetenv(remote);
  }
  setenv("KITTY_WINDOW_ID", "1", 1);
  EXPECT_TRUE(SurroundingsOf(Window80x25).pixelTerminalNamed);
  unsetenv("KITTY_WINDOW_ID");
  const char* term = std::getenv("TERM");
  const std::string saved = term != nullptr ? term : "";
  setenv("TERM", "xterm-256color", 1);
  EXPECT_FALSE(SurroundingsOf(Window80x25).pixelTerminalNamed);
  setenv("TERM", "xterm-kitty", 1);
  EXPECT_TRUE(SurroundingsOf(Window80x25).pixelTerminalNamed);
  setenv("TERM", saved.c_str(), 1);
}

using support::ScriptedTerminal;

// The answers detection reads from `terminal` within `budgetMs`.
Answers Read(ScriptedTerminal& terminal, int budgetMs = DetectionBudgetMs) {
  return ReadAnswers(
      [&](TerminalEvent& event, int timeoutMs) { return terminal.NextEvent(event, timeoutMs); },
      [&] { return terminal.NowMs(); }, budgetMs);
}

TEST(Detection, RepliesSplitAcrossReadsAreJoined) {
  ScriptedTerminal terminal(
      {"\x1b_Gi=31;O", "K\x1b\\\x1b[6;2", "3;11t\x1b[4;575;8", "80t\x1b[?6", "2;c"});
  const Answers answers = Read(terminal);
  EXPECT_EQ(answers.replies,
            RepliesTo({KittyOk, "\x1b[6;23;11t", "\x1b[4;575;880t", "\x1b[?62;c"}));
  EXPECT_TRUE(answers.keys.empty());
  EXPECT_EQ(Decide(answers.replies, {.size = Window80x25}), (Detected{&Kitty, 11, 23}));
}

TEST(Detection, KeysTypedMeanwhileAreKeptAndWhatFollowsTheAttributesIsLeft) {
  ScriptedTerminal terminal({"\x1b[6;20;10t", "5", "\x1b[A" + Vt340Attributes + "7", "\r"});
  const Answers answers = Read(terminal);
  EXPECT_EQ(answers.keys, (std::vector<Key>{{'5', 0}, {0, 72}}));
  EXPECT_EQ(answers.replies, RepliesTo({"\x1b[6;20;10t", Vt340Attributes}));
  TerminalEvent event;
  ASSERT_TRUE(terminal.NextEvent(event, 0));
  EXPECT_EQ(event.key, (Key{'7', 0}));
  EXPECT_EQ(terminal.reads, std::deque<std::string>{"\r"});
}

TEST(Detection, SilenceEndsTheWaitAtTheBudget) {
  ScriptedTerminal terminal;
  const Answers answers = Read(terminal, DetectionBudgetMs);
  EXPECT_TRUE(answers.replies.empty());
  EXPECT_EQ(terminal.timeouts, std::vector<int>{DetectionBudgetMs});
  EXPECT_EQ(terminal.nowMs, DetectionBudgetMs);
}

// A reply every 5 ms and never the attributes: each wait is for what the budget has left, and
// after it only a bounded number of replies that have arrived already are taken.
TEST(Detection, ATerminalThatNeverAnswersTheAttributesStopsAtTheBudget) {
  int64_t nowMs = 0;
  std::vector<int> timeouts;
  const Reply cell = RepliesTo({"\x1b[6;20;10t"})[0];
  const Answers answers = ReadAnswers(
      [&](TerminalEvent& event, int timeoutMs) {
        timeouts.push_back(timeoutMs);
        event = {TerminalEvent::Kind::Reply, {}, cell};
        nowMs += 5;
        return true;
      },
      [&nowMs] { return nowMs; }, 30);
  ASSERT_GT(timeouts.size(), 6u);
  EXPECT_LT(timeouts.size(), 1000u);
  EXPECT_EQ(std::vector<int>(timeouts.begin(), timeouts.begin() + 6),
            (std::vector<int>{30, 25, 20, 15, 10, 5}));
  EXPECT_TRUE(std::all_of(timeouts.begin() + 6, timeouts.end(), [](int ms) { return ms == 0; }));
  EXPECT_EQ(answers.replies.size(), timeouts.size());
}

TEST(Detection, AfterTheBudgetOnlyWhatHasArrivedIsTaken) {
  ScriptedTerminal terminal({KittyOk, "\x1b[6;20;10t"});
  const Answers answers = Read(terminal, 0);
  EXPECT_EQ(answers.replies, RepliesTo({KittyOk, "\x1b[6;20;10t"}));
  EXPECT_EQ(terminal.timeouts, (std::vector<int>{0, 0, 0}));
}

// The real terminal on a scripted platform whose clock moves only while the program waits; the
// environment of a plain local terminal, or of a remote one.
class AskedTerminal : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"TERM", "TMUX", "STY", "SSH_CONNECTION", "SSH_TTY", "KITTY_WINDOW_ID",
                             "MINPATH_PICTURE", "ESCDELAY"}) {
      const char* value = std::getenv(name);
      saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(name);
    }
    setenv("TERM", "xterm-256color", 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

  // Waits at a key prompt for `ms` while nothing is typed.
  void WaitAtPrompt(terminal::Terminal& terminal, int ms) {
    TerminalEvent event;
    EXPECT_FALSE(terminal.NextEvent(event, ms));
  }

  support::ScriptedPlatform platform;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// A terminal that answers nothing: the budget runs from the questions, so a first picture two
// seconds later waits for nothing.
TEST_F(AskedTerminal, TheBudgetRunsFromTheQuestions) {
  terminal::Terminal terminal(platform);
  Detection detection(terminal);
  ASSERT_NE(platform.written.find(DetectionQuery()), std::string::npos);
  WaitAtPrompt(terminal, 2000);
  const int64_t atPicture = platform.nowMs;
  EXPECT_EQ(detection.Decide().protocol, nullptr) << "the character picture";
  EXPECT_EQ(platform.nowMs, atPicture) << "the first picture waited for the answers";
}

// Esc at the start menu of a silent terminal, before the first picture: the Esc key once the
// answers are no longer due.
TEST_F(AskedTerminal, EscAfterTheBudgetIsTheEscKey) {
  terminal::Terminal terminal(platform);
  Detection detection(terminal);
  WaitAtPrompt(terminal, 2000);
  platform.Type("\x1b");
  TerminalEvent event;
  const int64_t atEsc = platform.nowMs;
  ASSERT_TRUE(terminal.NextEvent(event, -1));
  EXPECT_EQ(event.key, (Key{27, 0}));
  EXPECT_EQ(platform.nowMs - atEsc, terminal::DefaultEscDelayMs);
}

// While a remote terminal's answers are due, an ESC whose rest comes 300 ms later (a slow link)
// still begins a reply; what the budget left is all the first picture waits for.
TEST_F(AskedTerminal, WhileTheAnswersAreDueAnEscMayBeginOne) {
  setenv("SSH_TTY", "/dev/pts/9", 1);
  terminal::Terminal terminal(platform);
  Detection detection(terminal);
  platform.Type("\x1b");
  platform.Then([this] {
    platform.nowMs += 300;
    platform.Type(KittyOk.substr(1));
  });
  TerminalEvent event;
  ASSERT_TRUE(terminal.NextEvent(event, 400));
  EXPECT_EQ(event.kind, TerminalEvent::Kind::Reply);
  WaitAtPrompt(terminal, 100);
  const int64_t atPicture = platform.nowMs, left = NamedTerminalBudgetMs - atPicture;
  EXPECT_EQ(detection.Decide().protocol, &Kitty);
  EXPECT_EQ(platform.nowMs - atPicture, left);
}

}  // namespace
}  // namespace presentation
