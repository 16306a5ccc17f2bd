// How a colour pair is written in each colour mode.
#include "console/colours.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/painter.h"

namespace console {
namespace {

// PC colours carry blue in bit 0 and red in bit 2, terminal indexes the reverse. So 6 (green and
// red) becomes index 3, written 43 as a background, and 12 (red plus bright) becomes 91. In exact
// mode 6 is brown, 170;85;0, with the green halved. Each sequence starts with 0, which resets
// earlier attributes.
TEST(AppendSgr, WritesThePcColoursExactlyOrAsTheTerminalsIndexes) {
  struct Case {
    int foreground;
    int background;
    ColourMode mode;
    const char* sgr;
  };
  const Case cases[] = {
      {.foreground = 0,
       .background = 6,
       .mode = ColourMode::Exact,
       .sgr = "\x1b[0;38;2;0;0;0;48;2;170;85;0m"},
      {.foreground = 7,
       .background = 1,
       .mode = ColourMode::Exact,
       .sgr = "\x1b[0;38;2;170;170;170;48;2;0;0;170m"},
      {.foreground = 14,
       .background = 15,
       .mode = ColourMode::Exact,
       .sgr = "\x1b[0;38;2;255;255;85;48;2;255;255;255m"},
      {.foreground = 0, .background = 6, .mode = ColourMode::Indexed, .sgr = "\x1b[0;30;43m"},
      {.foreground = 12, .background = 15, .mode = ColourMode::Indexed, .sgr = "\x1b[0;91;107m"},
  };
  for (const Case& c : cases) {
    std::string out;
    terminal::AppendSgr(out, c.foreground, c.background, c.mode);
    EXPECT_EQ(out, c.sgr) << c.foreground << " on " << c.background;
  }
}

// The whole screen black on brown: every colour the frame sets is a 24-bit one.
TEST(Painter, PaintsTheScreenInTheColourModeItWasGiven) {
  Screen screen;
  screen.TextColor(0);
  screen.TextBackground(6);
  screen.ClrScr();
  screen.Write("x");
  const std::string frame =
      terminal::Painter(terminal::Utf8Charset(), {.colours = ColourMode::Exact}).Paint(screen);
  EXPECT_NE(frame.find("38;2;0;0;0;48;2;170;85;0m"), std::string::npos) << frame;
  EXPECT_EQ(frame.find(";43m"), std::string::npos) << frame;
  EXPECT_EQ(frame.find(";30"), std::string::npos) << frame;
}

}  // namespace
}  // namespace console
