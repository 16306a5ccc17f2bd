// The real binary in a pseudo-terminal behind libvterm: the start screen, the ways out, and
// the terminal given back as it was found.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "console/colours.h"
#include "e2e/pass_stages.h"
#include "support/box_matcher.h"
#include "support/vterm_session.h"
#include "terminal/terminal.h"

namespace {

using support::CellColours;
using support::VtermSession;

// The start screen; after the way out (`shellRow`) the row below the menu is the shell's, in the
// terminal's own colours.
void ExpectStartScreen(const VtermSession& term, int shellRow = 0) {
  const support::Box title = support::AsShown(app::Title);
  const support::Box menu = support::AsShown(app::StartMenu);
  EXPECT_TRUE(support::ShowsBox(term, title));
  EXPECT_TRUE(support::ShowsBox(term, menu));
  std::vector<support::Box> shown{title, menu};
  if (shellRow != 0) {
    shown.push_back(
        {.x1 = 1, .y1 = shellRow, .x2 = 80, .y2 = shellRow, .background = 0, .lines = {}});
    EXPECT_EQ(term.Colours(1, shellRow), CellColours{});
    EXPECT_EQ(term.Colours(80, shellRow), CellColours{});
  }
  EXPECT_TRUE(support::BlankOutside(term, shown)) << term.Text();
  const CellColours lightGreyOnBlack = support::AnsiColours(console::LightGray, console::Black);
  EXPECT_EQ(term.Colours(1, 1), lightGreyOnBlack);
  EXPECT_EQ(term.Colours(80, 25), lightGreyOnBlack);
}

TEST(Spine, StartScreenThenEscEndsWithTheMenuStillShown) {
  VtermSession term;
  ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
  ASSERT_TRUE(e2e::Settle(term));
  ExpectStartScreen(term);
  EXPECT_TRUE(term.CursorVisible());
  term.Send("\x1b");
  EXPECT_EQ(term.WaitExit(), 0);
  // The shell's prompt comes on a fresh line below the menu.
  ExpectStartScreen(term, 24);
  EXPECT_TRUE(support::SameModes(term.Modes(), term.ModesBefore()));
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.CursorRow(), 24);
  EXPECT_EQ(term.CursorColumn(), 1);
}

TEST(Spine, CtrlCWritesCaretCAndEndsWith255) {
  VtermSession term;
  ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
  term.Send("\x03");
  EXPECT_EQ(term.WaitExit(), 255);
  EXPECT_NE(term.Text().find("^C"), std::string::npos) << term.Text();
  EXPECT_TRUE(support::SameModes(term.Modes(), term.ModesBefore()));
  EXPECT_TRUE(term.CursorVisible());
}

TEST(Spine, EndingSignalsGiveTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    VtermSession term;
    ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
    term.Signal(sig);
    EXPECT_EQ(term.WaitExit(), 128 + sig) << "signal " << sig;
    EXPECT_TRUE(support::SameModes(term.Modes(), term.ModesBefore())) << "signal " << sig;
    EXPECT_TRUE(term.CursorVisible());
  }
}

TEST(Spine, TooSmallWindowWaitsAndRedrawsWhenLargeEnough) {
  VtermSession term({}, 20, 70);
  ASSERT_TRUE(term.WaitForText(terminal::TooSmallMessage));
  term.Resize(30, 100);
  ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
  ASSERT_TRUE(e2e::Settle(term));
  ExpectStartScreen(term);  // in a larger window the screen stands at the top left
  EXPECT_EQ(term.Text().find(terminal::TooSmallMessage), std::string::npos);
  term.Send("\x1b");
  EXPECT_EQ(term.WaitExit(), 0);
}

std::string RunCaptured(const std::string& arguments, int& status) {
  // A file of this process's own: other test processes run the program at the same time.
  std::string out =
      std::string(MINPATH_TEST_OUTPUT) + "/captured-" + std::to_string(getpid()) + ".txt";
  std::string command =
      "mkdir -p " MINPATH_TEST_OUTPUT "; " MINPATH_BINARY " " + arguments + " >" + out + " 2>&1";
  status = std::system(command.c_str());
  std::ifstream file(out);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Spine, CommandLine) {
  int status = 0;
  EXPECT_NE(RunCaptured("--help </dev/null", status).find("--version"), std::string::npos);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(RunCaptured("--version </dev/null", status), "minpath " MINPATH_VERSION "\n");
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(RunCaptured("</dev/null", status), "minpath: запустите программу в терминале\n");
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
