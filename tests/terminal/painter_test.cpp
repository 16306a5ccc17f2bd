// The painter's bytes replayed into a terminal emulator (libvterm, in this process): after every
// frame the terminal shows exactly the screen model, cursor included; and a frame costs only
// what changed.
#include "terminal/painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <random>

#include "console/colours.h"
#include "console/cp866.h"
#include "support/erases.h"
#include "support/vterm_screen.h"
#include "terminal/sequences.h"

namespace {

using console::Cell;
using console::Columns;
using console::Rows;
using console::Screen;
using terminal::Painter;

using support::VtermScreen;

// Every cell exactly as the model has it: glyph and both colours (a blank's too), and the cursor.
void ExpectShows(const VtermScreen& terminal, const Screen& screen, const std::string& when) {
  int wrong = 0;
  for (int row = 1; row <= Rows && wrong < 3; ++row) {
    for (int column = 1; column <= Columns && wrong < 3; ++column) {
      const Cell& cell = screen.At(column, row);
      const char32_t glyph = console::GlyphOf(cell.glyph);
      const support::CellColours shown = terminal.Colours(column, row);
      const char32_t shownGlyph = terminal.Glyph(column, row);
      if (shownGlyph == glyph && shown.foreground == console::AnsiOf[cell.foreground] &&
          shown.background == console::AnsiOf[cell.background])
        continue;
      ++wrong;
      ADD_FAILURE() << when << ": cell " << column << "," << row << " shows U+" << std::hex
                    << uint32_t{shownGlyph} << " on " << std::dec << shown.background << " in "
                    << shown.foreground << ", the model has U+" << std::hex << uint32_t{glyph}
                    << std::dec << " on " << int{cell.background} << " in " << int{cell.foreground};
    }
  }
  EXPECT_EQ(terminal.CursorColumn(), screen.CursorColumn()) << when;
  EXPECT_EQ(terminal.CursorRow(), screen.CursorRow()) << when;
  EXPECT_TRUE(terminal.CursorVisible()) << when;
}

// A window larger than the screen.
constexpr int WindowRows = Rows + 5, WindowColumns = Columns + 20;

// Every cell of the larger window outside the 80 x 25 screen blank in the terminal's own colours.
void ExpectOutsideUntouched(const VtermScreen& terminal, const std::string& when) {
  for (int row = 1; row <= WindowRows; ++row) {
    for (int column = row > Rows ? 1 : Columns + 1; column <= WindowColumns; ++column) {
      if (terminal.Untouched(column, row)) continue;
      ADD_FAILURE() << when << ": cell " << column << "," << row << " outside the screen shows U+"
                    << std::hex << uint32_t{terminal.Glyph(column, row)} << std::dec;
      return;
    }
  }
}

// A window of its own colours, cleared, its lines from the window's second row.
void Box(Screen& screen, int x1, int y1, int x2, int y2, int foreground, int background,
         std::initializer_list<std::string_view> lines = {}) {
  screen.Window(x1, y1, x2, y2);
  screen.TextColor(foreground);
  screen.TextBackground(background);
  screen.ClrScr();
  screen.GotoXY(1, 2);
  for (std::string_view line : lines) screen.WriteLn(line);
}

struct Step {
  const char* name;
  std::function<void(Screen&)> change;
};

// Frames as the program makes them, one after another through one painter.
const std::vector<Step> Steps = {
    {"start menu",
     [](Screen& s) {
       Box(s, 1, 1, 80, 25, 7, 0);
       Box(s, 21, 8, 59, 13, 0, 7,
           {" ╔═══════════════════════════════════╗", " ║     Поиск минимального пути в     ║"});
       Box(s, 24, 19, 56, 23, 0, 14, {" ┌───────────┐    ┌────────────┐"});
     }},
    {"prompt",
     [](Screen& s) {
       Box(s, 1, 1, 80, 25, 7, 0);
       Box(s, 16, 9, 63, 13, 15, 2);
       s.GotoXY(2, 3);
       s.Write("Количество вершин (1..10): ");
     }},
    {"a digit", [](Screen& s) { s.Write("1"); }},
    {"another digit", [](Screen& s) { s.Write("0"); }},
    {"backspace",
     [](Screen& s) {
       s.WriteByte(8);
       s.Write(" ");
       s.WriteByte(8);
     }},
    {"enter and a bell",
     [](Screen& s) {
       s.WriteLn();
       s.WriteByte(7);
     }},
    {"lines scroll the window",
     [](Screen& s) {
       Box(s, 5, 3, 70, 8, 14, 1);
       for (int line = 0; line < 12; ++line) s.WriteLn(" строка " + std::to_string(line) + " ────");
     }},
    {"the last cell of a row",
     [](Screen& s) {
       s.Window(1, 1, 80, 25);
       s.TextColor(12);
       s.TextBackground(4);
       s.GotoXY(78, 20);
       s.Write("xyz►■");
     }},
    {"bright colours on every background",
     [](Screen& s) {
       s.Window(1, 14, 80, 21);
       for (int colour = 0; colour < 16; ++colour) {
         s.TextColor(colour);
         s.TextBackground(15 - colour);
         s.Write("цвет ");
       }
     }},
    {"all cleared in blue", [](Screen& s) { Box(s, 1, 1, 80, 25, 7, 1); }},
    {"gaps of unchanged cells",
     [](Screen& s) {
       s.TextColor(15);
       for (int column = 1; column < 80; column += 3) {
         s.GotoXY(column, 5);
         s.Write("a");
       }
       s.GotoXY(10, 6);
       s.Write("b");
       s.GotoXY(60, 6);
       s.Write("c");
     }},
};

TEST(Painter, TheTerminalShowsTheModelAfterEveryFrame) {
  VtermScreen terminal(Rows, Columns);
  Painter painter;
  Screen screen;
  int bells = 0;
  for (const Step& step : Steps) {
    step.change(screen);
    terminal.Write(painter.Paint(screen));
    ExpectShows(terminal, screen, step.name);
    bells += step.name == std::string_view("enter and a bell") ? 1 : 0;
    EXPECT_EQ(terminal.Bells(), bells) << step.name;
    EXPECT_EQ(painter.Paint(screen), "") << step.name << ": nothing changed since";
  }
}

// In a window larger than the screen, on a terminal that erases in the current colours, every
// frame leaves the cells outside the screen as the terminal keeps them, in either colour mode,
// the first one and those after the terminal was written over.
class LargerWindow : public testing::TestWithParam<console::ColourMode> {};

TEST_P(LargerWindow, TheCellsOutsideTheScreenKeepTheTerminalsColours) {
  VtermScreen terminal(WindowRows, WindowColumns);
  Painter painter(terminal::Utf8Charset(), {.colours = GetParam()});
  Screen screen;
  for (const Step& step : Steps) {
    step.change(screen);
    terminal.Write(painter.Paint(screen));
    ExpectOutsideUntouched(terminal, step.name);
  }
  terminal.Write("\x1b[0;35;42m\x1b[2J");  // a picture over the whole window
  painter.Invalidate();
  terminal.Write(painter.Paint(screen));
  ExpectOutsideUntouched(terminal, "after a picture");
  if (GetParam() == console::ColourMode::Indexed) ExpectShows(terminal, screen, "after a picture");
}

INSTANTIATE_TEST_SUITE_P(Painter, LargerWindow,
                         testing::Values(console::ColourMode::Indexed, console::ColourMode::Exact),
                         [](const testing::TestParamInfo<console::ColourMode>& param) {
                           return param.param == console::ColourMode::Exact ? "Exact" : "Indexed";
                         });

struct EraseCase {
  const char* name;
  bool erasesInColour;  // the terminal has bce
  bool erases;          // frames erase blanks in their colours
};

class Erases : public testing::TestWithParam<EraseCase> {};

// Without bce an erase would show the terminal's default background: every blank is written as a
// space in its colours. With it, runs of blanks are erased. Either way the terminal shows the
// model after every frame.
TEST_P(Erases, BlanksAreErasedOnlyWhereTheTerminalErasesInColour) {
  const EraseCase& c = GetParam();
  VtermScreen terminal(Rows, Columns);
  Painter painter(terminal::Utf8Charset(), {.erasesInColour = c.erasesInColour});
  Screen screen;
  int erases = 0;
  for (const Step& step : Steps) {
    step.change(screen);
    const std::string frame = painter.Paint(screen);
    erases += support::ColouredErases(frame);
    terminal.Write(frame);
    ExpectShows(terminal, screen, step.name);
  }
  EXPECT_EQ(erases > 0, c.erases) << erases << " erases";
}

INSTANTIATE_TEST_SUITE_P(Painter, Erases,
                         testing::Values(EraseCase{"Bce", true, true},
                                         EraseCase{"NoBce", false, false}),
                         [](const testing::TestParamInfo<EraseCase>& param) {
                           return param.param.name;
                         });

// Random windows, colours, moves and text, and now and then someone else writing to the terminal
// (a picture) and the painter told its content is unknown.
TEST(Painter, RandomFramesAndForeignWritesEndAtTheModel) {
  std::mt19937 random(866);
  auto pick = [&random](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  VtermScreen terminal(Rows, Columns);
  Painter painter;
  Screen screen;
  for (int frame = 0; frame < 300; ++frame) {
    for (int change = pick(1, 6); change > 0; --change) {
      switch (pick(0, 5)) {
        case 0: {
          const int x1 = pick(1, 80), y1 = pick(1, 25);
          screen.Window(x1, y1, pick(x1, 80), pick(y1, 25));
          break;
        }
        case 1: screen.TextColor(pick(0, 15)), screen.TextBackground(pick(0, 7)); break;
        case 2: screen.ClrScr(); break;
        case 3: screen.GotoXY(pick(1, 80), pick(1, 25)); break;
        default:
          for (int n = pick(1, 90); n > 0; --n)
            screen.WriteByte(static_cast<uint8_t>(pick(0, 255)));
      }
    }
    if (pick(0, 40) == 0) {
      terminal.Write("\x1b[0;35;42m\x1b[2J\x1b[5;5Hpicture\x1b[?25l");
      painter.Invalidate();
    }
    terminal.Write(painter.Paint(screen));
    ExpectShows(terminal, screen, "frame " + std::to_string(frame));
    if (testing::Test::HasFailure()) return;
  }
}

TEST(Painter, AnEchoIsTheCharacterAlone) {
  Screen screen;
  Painter painter;
  Box(screen, 16, 9, 63, 13, 0, 2);
  screen.GotoXY(42, 3);
  painter.Paint(screen);
  screen.Write("7");
  EXPECT_EQ(painter.Paint(screen), "7");
  screen.Write("Д");
  EXPECT_EQ(painter.Paint(screen), "Д");
  screen.GotoXY(1, 1);  // a move alone: neither hidden nor shown again
  EXPECT_EQ(painter.Paint(screen), "\x1b[9;16H");
}

// A blank screen costs the clear and an erase a row; boxes of blanks cost erasures, not blanks.
TEST(Painter, BlanksAreErasedNotWritten) {
  Screen screen;
  Painter painter;
  const std::string blank = painter.Paint(screen);
  EXPECT_TRUE(blank.find(terminal::seq::ClearScreen) != std::string::npos) << blank;
  EXPECT_LT(blank.size(), 10u * Rows) << testing::PrintToString(blank);
  Box(screen, 11, 5, 70, 20, 0, 3);
  const std::string box = painter.Paint(screen);
  EXPECT_LT(box.size(), 16u * 12u) << testing::PrintToString(box);
}

// Where the terminal takes a cursor colour, the cursor is given its cell's text colour whenever
// that changes, and only then; elsewhere it is never given one.
TEST(Painter, TheCursorTakesTheTextColourOfItsCell) {
  const auto colourOf = [](std::string_view rgb) {
    return std::string(terminal::seq::CursorColour) + std::string(rgb) +
           std::string(terminal::seq::St);
  };
  const auto count = [](const std::string& frame, const std::string& part) {
    size_t n = 0;
    for (size_t at = frame.find(part); at != std::string::npos; at = frame.find(part, at + 1)) ++n;
    return n;
  };
  VtermScreen terminal(Rows, Columns);
  Screen screen;
  Painter painter(terminal::Utf8Charset(), {.colourCursor = true});
  Painter plain;
  Box(screen, 1, 1, 80, 25, console::LightGray, console::Black);
  Box(screen, 13, 1, 68, 25, console::Black, console::LightGray);
  screen.GotoXY(30, 3);
  const std::string box = painter.Paint(screen);
  terminal.Write(box);
  ExpectShows(terminal, screen, "a box with the cursor in it");
  EXPECT_EQ(count(box, colourOf("rgb:00/00/00")), 1u) << testing::PrintToString(box);
  EXPECT_EQ(count(plain.Paint(screen), std::string(terminal::seq::CursorColour)), 0u);

  screen.Write("7");
  EXPECT_EQ(painter.Paint(screen), "7") << "the same colour is not given again";
  screen.Window(1, 1, 80, 25);
  screen.GotoXY(2, 2);
  const std::string out = painter.Paint(screen);
  EXPECT_EQ(count(out, colourOf("rgb:aa/aa/aa")), 1u) << testing::PrintToString(out);
  painter.Invalidate();
  EXPECT_EQ(count(painter.Paint(screen), colourOf("rgb:aa/aa/aa")), 1u)
      << "a terminal of unknown state";
}

// Backspace at the end of a typed line: back, a blank, back; no hiding of the cursor.
TEST(Painter, BackspaceAtTheEndOfALineIsThreeBytes) {
  Screen screen;
  Painter painter;
  Box(screen, 16, 9, 63, 13, 0, 2);
  screen.GotoXY(42, 3);
  screen.Write("12");
  painter.Paint(screen);
  screen.WriteBytes("\b \b");
  EXPECT_EQ(painter.Paint(screen), "\b \b");
}

// A stage that clears the screen for its box costs no more than the first frame of that screen,
// its rows erased within the screen; the terminal shows it.
TEST(Painter, AStageChangeCostsNoMoreThanItsFirstFrame) {
  VtermScreen terminal(Rows, Columns);
  Painter painter;
  Screen screen;
  Box(screen, 1, 1, 80, 25, 7, 1);
  for (int row = 1; row <= Rows; ++row) {
    screen.GotoXY(1, row);
    screen.Write(" строка " + std::to_string(row) + " ════════════════════════════════════");
  }
  terminal.Write(painter.Paint(screen));
  Box(screen, 1, 1, 80, 25, 7, 0);
  Box(screen, 16, 9, 63, 13, 0, 2, {" ╔══════════════════════════════════════════╗"});
  const std::string stage = painter.Paint(screen);
  terminal.Write(stage);
  ExpectShows(terminal, screen, "the next stage");
  Screen fresh = screen;
  EXPECT_LE(stage.size(), Painter().Paint(fresh).size()) << testing::PrintToString(stage);
  EXPECT_EQ(stage.find("\x1b[K"), std::string::npos) << "an erase beyond the screen";
  RecordProperty("bytes", static_cast<int>(stage.size()));
}

}  // namespace
