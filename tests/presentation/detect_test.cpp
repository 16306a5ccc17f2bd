// Picture detection on scripted terminal replies: the decision, and the reading of the replies
// up to the device attributes with the keys typed meanwhile kept for the dialogue.
#include "presentation/detect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture/draw_graph.h"
#include "presentation/cell_picture.h"
#include "presentation/chooser.h"
#include "presentation/kitty.h"
#include "support/graph_builder.h"
#include "support/scripted_platform.h"
#include "support/scripted_terminal.h"
#include "terminal/sequences.h"
#include "terminal/terminal.h"

namespace presentation {
namespace {

using console::Key;
namespace seq = terminal::seq;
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

// The two zeros are the window's size in pixels, so with this window a cell size can come only
// from the replies.
const terminal::TerminalSize Window80x25{80, 25, 0, 0};
// No protocol and no cell size: the character picture with nothing known about the shape of the
// cells.
constexpr Detected Cells{};
// The character picture in cells of a known size.
constexpr Detected CellsOf(int width, int height) { return {nullptr, width, height}; }

// GoogleTest finds this overload by the argument's type and prints the case's name in failure
// messages instead of the bytes of the struct.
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

// Inside a multiplexer, or with "cells" chosen, the picture is made of characters whatever the
// terminal says. A protocol chosen by name does ask, even in a multiplexer, because the replies
// can still supply the cell size.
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
  // The value is copied because the setenv calls below may invalidate the pointer that getenv
  // returned.
  const std::string saved = term != nullptr ? term : "";
  const struct {
    const char* term;
    const char* sty;
  } screens[] = {{"xterm-256color", "1234.pts-0.host"}, {"screen.xterm-256color", nullptr}};
  // Each row gives a single sign of screen: the first only STY, under a TERM that names another
  // terminal, the second only the start of TERM.
  for (const auto& screen : screens) {
    setenv("TERM", screen.term, 1);
    if (screen.sty != nullptr) setenv("STY", screen.sty, 1);
    Surroundings surroundings = SurroundingsOf(Window80x25);
    EXPECT_TRUE(surroundings.screen && surroundings.multiplexed) << screen.term;
    EXPECT_FALSE(NeedsQuery(surroundings)) << screen.term;
    surroundings.choice = "kitty";
    // This differs from other multiplexers, where a chosen protocol still asks its questions.
    EXPECT_FALSE(NeedsQuery(surroundings)) << screen.term;
    // STY has to go before the next round, which must recognise screen by TERM alone, and before
    // the tmux check after the loop, which expects no screen at all.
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
  // Each variable is set on its own and removed again, so that either one is shown to be enough to
  // mark the terminal as remote.
  for (const char* remote : {"SSH_CONNECTION", "SSH_TTY"}) {
    setenv(remote, "1", 1);
    EXPECT_TRUE(SurroundingsOf(Window80x25).remote) << remote;
    unsetenv(remote);
  }
  setenv("KITTY_WINDOW_ID", "1", 1);
  EXPECT_TRUE(SurroundingsOf(Window80x25).pixelTerminalNamed);
  // Removed before the TERM checks: while it is set the terminal counts as known by name, and the
  // check that plain xterm-256color is not would fail.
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
  ScriptedTerminal terminal({"\x1b_G" + KittyQueryImage + ";O", "K\x1b\\\x1b[6;2",
                             "3;11t\x1b[4;575;8", "80t\x1b[?6", "2;c"});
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
      // An unset variable is stored as nullopt, apart from one set to an empty string, so that
      // TearDown can remove the former and restore the latter.
      saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(name);
    }
    setenv("TERM", "xterm-256color", 1);
  }
  // Runs after a failed ASSERT in a test as well, and covers each name on the list above, so a
  // variable that a test body sets, such as SSH_TTY, needs no cleanup of its own there.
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
    // Moves the platform's clock on by the wait, and fails the test if a key or a reply turns up
    // meanwhile.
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
  // The questions must be out as soon as the Detection is built, well before Decide is called,
  // since the answers are meant to arrive while the user is still at a prompt.
  ASSERT_NE(platform.written.find(DetectionQuery()), std::string::npos);
  WaitAtPrompt(terminal, 2000);
  const int64_t atPicture = platform.nowMs;
  EXPECT_EQ(detection.Decide().protocol, nullptr) << "the character picture";
  // The clock moves only during waits, so an unchanged time proves that Decide didn't wait at all.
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
  // A lone ESC could begin a longer key sequence, so the terminal holds it for the usual delay
  // before it reports key 27. An exact comparison is possible because the scripted clock has no
  // jitter.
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

// The user's cursor, asked with the start-up questions before the text screen shapes its own, is
// given back as the terminal told it on every way out (the fault handler's bytes too); what it did
// not tell, or told in a form that cannot be written back, is the terminal's own as before. The
// stop gives the user's back too, and the resume the text screen's.
struct CursorCase {
  const char* what;
  std::string told;  // the terminal's answers, before its device attributes
  std::string style;
  std::string colour;
};

const std::string TerminalsStyle(seq::TerminalCursor);
const std::string TerminalsColour(seq::TerminalCursorColour);

const CursorCase CursorCases[] = {
    {"a steady block and a red cursor", "\x1bP1$r2 q\x1b\\\x1b]12;rgb:ffff/0000/0000\x1b\\",
     "\x1b[2 q", "\x1b]12;rgb:ffff/0000/0000\x1b\\"},
    {"a colour ended by BEL", "\x1b]12;rgb:00/80/ff\a", TerminalsStyle,
     "\x1b]12;rgb:00/80/ff\x1b\\"},
    {"a blinking bar in C1 controls",
     "\xc2\x90"
     "1$r5 q\xc2\x9c",
     "\x1b[5 q", TerminalsColour},
    {"nothing told", "", TerminalsStyle, TerminalsColour},
    {"a request refused", "\x1bP0$r\x1b\\", TerminalsStyle, TerminalsColour},
    {"a style that is no number", "\x1bP1$r2;1 q\x1b\\", TerminalsStyle, TerminalsColour},
    {"a colour with more than a colour", "\x1b]12;rgb:ff/00/00 $(x)\x1b\\", TerminalsStyle,
     TerminalsColour},
    // What a terminal whose cursor takes the text's colour tells: set again, it would hide the
    // cursor on a dark background.
    {"black", "\x1b]12;rgb:0000/0000/0000\x1b\\", TerminalsStyle, TerminalsColour},
    {"black in two digits and in #", "\x1b]12;rgb:00/00/00\x1b\\\x1b]12;#000\x1b\\", TerminalsStyle,
     TerminalsColour},
    {"a dark grey, which is no black", "\x1b]12;rgb:0101/0000/0000\x1b\\", TerminalsStyle,
     "\x1b]12;rgb:0101/0000/0000\x1b\\"},
};

TEST_F(AskedTerminal, TheUsersCursorIsGivenBackAsTheTerminalToldIt) {
  for (const CursorCase& c : CursorCases) {
    for (bool cut : {false, true}) {  // the end of the program, and Ctrl+C or a signal
      SCOPED_TRACE(std::string(c.what) + (cut ? ", cut short" : ""));
      platform = {};
      console::Screen screen;
      terminal::Terminal terminal(platform);
      Detection detection(terminal);
      terminal.Present(screen);
      const std::string& written = platform.written;
      EXPECT_LT(written.find(seq::AskCursor), written.find(seq::UnderlineCursor))
          << "the user's cursor is asked before the text screen's is set";
      platform.Type(c.told + Vt340Attributes);
      TerminalEvent event;
      while (terminal.NextEvent(event, 10)) continue;  // the dialogue reads on
      const std::string wayOut = c.style + c.colour + std::string(seq::ResetColours);
      EXPECT_NE(platform.emergencyBytes.find(wayOut), std::string::npos) << "a fault's";
      const size_t beforeStop = written.size();
      platform.Raise({.stopRequested = true});
      EXPECT_FALSE(terminal.NextEvent(event, 10));
      EXPECT_NE(written.find(wayOut, beforeStop), std::string::npos) << "a stop's";
      const size_t beforeLeave = written.size();
      terminal.Leave(screen, cut);
      EXPECT_NE(written.find(wayOut, beforeLeave), std::string::npos) << "the end's";
    }
  }
}

// A sixel terminal whose largest image is its window, as xterm's: at 80 x 24 of 6 x 13 cells it
// tells 480 x 312, grown to 160 x 50 of 8 x 16 it tells 1280 x 800.
struct SixelTerminal {
  static constexpr terminal::TerminalSize Small{80, 24, 480, 312}, Grown{160, 50, 1280, 800};

  // Started in `window`, whose size it answers the start-up questions with.
  explicit SixelTerminal(const terminal::TerminalSize& window) {
    platform.window = window;
    terminal.emplace(platform);
    pictures = ChoosePresenter(*terminal);
    platform.Type(Answers());
    ReadOn();
  }
  std::string Answers() const {
    return "\x1b[?2;0;" + std::to_string(platform.window.pixelWidth) + ";" +
           std::to_string(platform.window.pixelHeight) + "S" + Vt340Attributes;
  }
  // The next wait finds the answers to what was asked meanwhile, at the window's size then.
  void AnswerWhenAsked() {
    platform.Then([this] { platform.Type(Answers()); });
  }
  // The dialogue reads on.
  void ReadOn() {
    TerminalEvent event;
    while (terminal->NextEvent(event, 10)) continue;
  }
  // The last sixel image written, from its raster attributes on.
  std::string LastSixel() const {
    const size_t start = platform.written.rfind("\x1bP0;1;0q");
    if (start == std::string::npos) return "";
    return platform.written.substr(start, platform.written.find("\x1b\\", start) - start);
  }

  support::ScriptedPlatform platform;
  std::optional<terminal::Terminal> terminal;
  std::unique_ptr<picture::Presenter> pictures;
};

picture::Graphics GraphPicture() {
  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, 4, support::CompleteAdjacency(4));
  return graphics;
}

// The picture of a terminal of the grown size from the start.
std::string ShownAtTheGrownSize(const picture::Graphics& graphics) {
  SixelTerminal grown(SixelTerminal::Grown);
  EXPECT_TRUE(grown.pictures->Show(graphics));
  return grown.LastSixel();
}

// Grown before the first picture, or while a picture is shown: the largest image is asked again
// and the picture drawn as one drawn at the grown size from the start.
TEST_F(AskedTerminal, ASixelWindowGrownBeforeTheFirstPicture) {
  const picture::Graphics graphics = GraphPicture();
  SixelTerminal sixel(SixelTerminal::Small);
  sixel.platform.Resize(SixelTerminal::Grown);
  sixel.ReadOn();
  sixel.AnswerWhenAsked();
  ASSERT_TRUE(sixel.pictures->Show(graphics));
  EXPECT_EQ(sixel.LastSixel(), ShownAtTheGrownSize(graphics));
}

TEST_F(AskedTerminal, ASixelWindowGrownWhileThePictureIsShown) {
  const picture::Graphics graphics = GraphPicture();
  SixelTerminal sixel({80, 25, 480, 325});
  ASSERT_TRUE(sixel.pictures->Show(graphics));
  const std::string before = sixel.LastSixel();
  sixel.platform.Resize(SixelTerminal::Grown);
  sixel.AnswerWhenAsked();
  sixel.ReadOn();
  EXPECT_NE(sixel.LastSixel(), before);
  EXPECT_EQ(sixel.LastSixel(), ShownAtTheGrownSize(graphics));
}

// alacritty tells its window in pixels at 88 x 28 cells of 9 x 21; the student maximises the
// window to 213 x 51 cells before the first picture: the cell is the one the answer gave, and the
// character picture keeps the 640 x 480 picture's 4:3 on the screen.
TEST_F(AskedTerminal, AWindowGrownBeforeThePictureKeepsTheCellTheAnswersGave) {
  platform.window = {88, 28, 792, 588};
  terminal::Terminal terminal(platform);
  Detection detection(terminal);
  platform.Type("\x1b[4;588;792t\x1b[?6c");
  platform.Then([this] { platform.Resize({213, 51, 1917, 1071}); });
  for (TerminalEvent event; terminal.NextEvent(event, 100);) {
  }
  ASSERT_EQ(terminal.Size().columns, 213);
  const Detected detected = detection.Decide();
  EXPECT_EQ(detected, (Detected{nullptr, 9, 21}));

  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, 4, {});
  const CellPicture picture = RenderCells(graphics, 213, 51, CellGlyphs::Braille,
                                          CellAspect(detected.cellWidth, detected.cellHeight));
  const double shape = picture.width * 9.0 / (picture.height * 21.0);
  EXPECT_NEAR(shape, 4.0 / 3, 0.05 * 4 / 3) << picture.width << " x " << picture.height;
}

}  // namespace
}  // namespace presentation
