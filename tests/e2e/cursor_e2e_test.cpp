// The text screen's cursor behind libvterm: an underline in its cell's text colour while the
// program runs, the terminal's own shape and colour again once it has ended; the Linux console is
// left its own underline and colour.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <string>

#include "app/main_loop.h"
#include "support/vterm_session.h"
#include "terminal/sequences.h"

namespace {

using support::VtermSession;

struct Way {
  const char* name;
  std::map<std::string, std::string> environment;
  int shapeWhileRunning;
  void (*leave)(VtermSession&);
  int exitCode;
};

TEST(Cursor, AnUnderlineInItsCellsColourWhileTheProgramRunsAndTheTerminalsOwnAfter) {
  const Way ways[] = {
      {.name = "Esc",
       .environment = {},
       .shapeWhileRunning = VTERM_PROP_CURSORSHAPE_UNDERLINE,
       .leave = [](VtermSession& term) { term.Send("\x1b"); },
       .exitCode = 0},
      {.name = "Ctrl+C",
       .environment = {},
       .shapeWhileRunning = VTERM_PROP_CURSORSHAPE_UNDERLINE,
       .leave = [](VtermSession& term) { term.Send("\x03"); },
       .exitCode = 255},
      {.name = "SIGTERM",
       .environment = {},
       .shapeWhileRunning = VTERM_PROP_CURSORSHAPE_UNDERLINE,
       .leave = [](VtermSession& term) { term.Signal(SIGTERM); },
       .exitCode = 128 + SIGTERM},
      {.name = "Linux console",
       .environment = {{"TERM", "linux"}},
       .shapeWhileRunning = VTERM_PROP_CURSORSHAPE_BLOCK,
       .leave = [](VtermSession& term) { term.Send("\x1b"); },
       .exitCode = 0},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    VtermSession term({}, 25, 80, way.environment);
    ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
    EXPECT_EQ(term.CursorShape(), way.shapeWhileRunning);
    EXPECT_TRUE(term.CursorBlinks());
    way.leave(term);
    EXPECT_EQ(term.WaitExit(), way.exitCode);
    term.Pump(50);
    EXPECT_EQ(term.CursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    EXPECT_TRUE(term.CursorVisible());
    // Colours are not told by libvterm: the bytes show them, the terminal's own given back last.
    const std::string& bytes = term.Received();
    const size_t set = bytes.rfind(terminal::seq::CursorColour);
    const size_t givenBack = bytes.rfind(terminal::seq::TerminalCursorColour);
    if (way.shapeWhileRunning == VTERM_PROP_CURSORSHAPE_UNDERLINE) {
      EXPECT_NE(set, std::string::npos);
      EXPECT_TRUE(givenBack != std::string::npos && givenBack > set);
    } else {
      EXPECT_EQ(set, std::string::npos);
      EXPECT_EQ(givenBack, std::string::npos);
    }
  }
}

}  // namespace
