// Every way out, finished: each signal whose default ends the program gives the terminal back
// and ends with the signal's status; the shell's prompt then comes on a fresh line below what
// the program drew; the command line and a terminal that cannot show the screen are answered
// on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "e2e/pass_stages.h"
#include "support/vterm_session.h"
#include "terminal/terminal.h"

namespace e2e {
namespace {

using support::SameModes;
using support::SessionOptions;

constexpr size_t ArcLists = 3;
constexpr size_t FirstPicture = 5;

bool RowBlank(const VtermSession& term, int row) {
  for (int column = 1; column <= 80; ++column) {
    const support::CellColours colours = term.Colours(column, row);
    if (term.Glyph(column, row) != U' ' || (colours.background != -1 && colours.background != 0))
      return false;
  }
  return true;
}

// The cursor stands at the start of an empty row with nothing drawn below it, right under the
// last row drawn.
void ExpectFreshLineBelowTheScreen(const VtermSession& term) {
  EXPECT_EQ(term.CursorColumn(), 1);
  for (int row = term.CursorRow(); row <= 25; ++row)
    EXPECT_TRUE(RowBlank(term, row)) << "row " << row << "\n" << term.Text();
  if (term.CursorRow() > 1) {
    EXPECT_FALSE(RowBlank(term, term.CursorRow() - 1)) << term.Text();
  }
}

class EndingSignal : public testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);  // the core-dumping signals would leave core files
  }
};

// At a kitty picture, the cursor hidden and our image shown: every such signal gives the modes,
// the cursor and the text screen back.
TEST_P(EndingSignal, AtAPictureGivesTheTerminalBackAndEndsWithTheSignalsStatus) {
  const int sig = GetParam();
  auto term = SessionAtStage(FirstPicture, {{"MINPATH_PICTURE", "kitty"}});
  ASSERT_NE(term, nullptr);
  EXPECT_FALSE(term->CursorVisible());
  term->Signal(sig);
  EXPECT_EQ(term->WaitExit(), 128 + sig);
  EXPECT_TRUE(SameModes(term->Modes(), term->ModesBefore()));
  EXPECT_EQ(term->FileFlags() & O_NONBLOCK, 0);  // the shell's reads block again
  EXPECT_TRUE(term->CursorVisible());
  EXPECT_TRUE(Shows(*term, app::DrawPrompt.lines[1])) << term->Text();
  ExpectFreshLineBelowTheScreen(*term);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                         SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL,
                                         SIGPWR, SIGSTKFLT, SIGTRAP, SIGSYS, SIGSEGV, SIGABRT,
                                         SIGFPE, SIGBUS, SIGILL),
                         [](const testing::TestParamInfo<int>& sig) {
                           return std::string(sigabbrev_np(sig.param));
                         });

// In the middle of the arc lists (the whole screen grey, so the prompt comes below its last row);
// Ctrl+C writes "^C" after the digit being typed.
TEST(WaysOut, PromptComesOnAFreshLineBelowTheLastRowUsed) {
  for (int sig : {0, SIGTERM}) {
    SCOPED_TRACE(sig == 0 ? "Ctrl+C" : "SIGTERM");
    auto term = SessionAtStage(ArcLists);
    ASSERT_NE(term, nullptr);
    if (sig == 0)
      term->Send("\x03");
    else
      term->Signal(sig);
    EXPECT_EQ(term->WaitExit(), sig == 0 ? 255 : 128 + sig);
    if (sig == 0) {
      EXPECT_TRUE(Shows(*term, "3^C")) << term->Text();
    }
    ExpectFreshLineBelowTheScreen(*term);
  }
}

// While the window is too small the user sees a message instead of the dialogue: Enter typed then
// does not open the menu, but Ctrl+C still ends the program.
TEST(WaysOut, KeysTypedWhileTheWindowIsTooSmallAreDropped) {
  VtermSession term;
  ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
  term.Resize(20, 60);
  ASSERT_TRUE(term.WaitForText(terminal::TooSmallMessage));
  term.Send("\r");
  ASSERT_TRUE(term.WaitUntil([&] { return term.Asleep(); }));  // the Enter read and dropped
  term.Resize(25, 80);
  ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
  Settle(term);
  EXPECT_TRUE(Shows(term, app::StartMenu.lines[1])) << term.Text();
  term.Resize(20, 60);
  ASSERT_TRUE(term.WaitForText(terminal::TooSmallMessage));
  term.Send("\x03");
  EXPECT_EQ(term.WaitExit(), 255);
}

// A window that opens too small (58 x 15): the message says how to leave, on one row; a key is
// dropped, Esc ends the program as at a menu, the message kept and the prompt on the next line.
TEST(WaysOut, EscAtTheTooSmallMessageLeavesAsAtAMenu) {
  VtermSession term({}, 15, 58);
  ASSERT_TRUE(term.WaitForText(terminal::TooSmallMessage));
  term.Send("x");
  ASSERT_TRUE(term.WaitUntil([&] { return term.Asleep(); }));
  EXPECT_TRUE(term.Running()) << "a key other than Esc is dropped";
  term.Send("\x1b");
  EXPECT_EQ(term.WaitExit(), 0);
  EXPECT_TRUE(SameModes(term.Modes(), term.ModesBefore()));
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_TRUE(Shows(term, terminal::TooSmallMessage)) << term.Text();
  EXPECT_EQ(term.CursorColumn(), 1);
  EXPECT_EQ(term.CursorRow(), 2);
}

struct Command {
  std::string arguments;
  int exitCode = 0;
  std::string errorLine;  // what standard error says, in part
};

void PrintTo(const Command& command, std::ostream* out) { *out << command.arguments; }

class CommandLine : public testing::TestWithParam<Command> {};

TEST_P(CommandLine, AnswersWithTheExitCodeAndOneLine) {
  // A file of this test's own: the cases may run at the same time.
  const std::string errors =
      std::string(MINPATH_TEST_OUTPUT) + "/command-line-errors-" + std::to_string(getpid());
  const std::string command = "mkdir -p " MINPATH_TEST_OUTPUT "; " MINPATH_BINARY " " +
                              GetParam().arguments + " </dev/null 2>" + errors;
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), GetParam().exitCode);
  std::ifstream file(errors);
  std::string first, second;
  std::getline(file, first);
  EXPECT_NE(first.find(GetParam().errorLine), std::string::npos) << first;
  EXPECT_FALSE(std::getline(file, second)) << second;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    testing::Values(Command{"--colour", 2, "«--colour»; список параметров: minpath --help"},
                    Command{"-x --help", 2, "«-x»"}, Command{"--help >/dev/full", 1, ""},
                    Command{"--version >/dev/full", 1, ""}));

TEST(WaysOut, TerminalThatCannotShowTheScreenIsToldSo) {
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(term);
    VtermSession session({}, 25, 80, {{"TERM", term}}, MINPATH_BINARY, {.captureErrors = true});
    EXPECT_EQ(session.WaitExit(), 1);
    EXPECT_NE(session.ErrorOutput().find("этот терминал не может показать экран"),
              std::string::npos)
        << session.ErrorOutput();
    EXPECT_TRUE(SameModes(session.Modes(), session.ModesBefore()));
  }
}

}  // namespace
}  // namespace e2e
