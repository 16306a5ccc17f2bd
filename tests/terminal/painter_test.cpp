// The painter's bytes replayed into a terminal emulator (libvterm, in this process): after every
// frame the terminal shows exactly the screen model, cursor included; and a frame costs only
// what changed.
#include "terminal/painter.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <functional>
#include <initializer_list>
#include <random>

#include "console/colours.h"
#include "console/cp866.h"
#include "support/erases.h"
#include "terminal/sequences.h"

namespace {

using console::Cell;
using console::Columns;
using console::Rows;
using console::Screen;
using terminal::Painter;

// A terminal that takes the painter's bytes: 80 x 25, or a larger window.
class Emulator {
 public:
  explicit Emulator(int rows = Rows, int columns = Columns)
      : vt_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<Emulator*>(user)->cursorVisible = value->boolean;
      return 1;
    };
    callbacks_.bell = [](void* user) {
      ++static_cast<Emulator*>(user)->bells;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }

  void Write(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // Every cell exactly as the model has it: glyph and both colours (a blank's too).
  void ExpectShows(const Screen& screen, const std::string& when) const {
    int wrong = 0;
    for (int row = 1; row <= Rows && wrong < 3; ++row) {
      for (int column = 1; column <= Columns && wrong < 3; ++column) {
        const Cell& cell = screen.At(column, row);
        VTermScreenCell shown;
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &shown);
        const char32_t glyph = console::GlyphOf(cell.glyph);
        const char32_t shownGlyph = shown.chars[0] == 0 ? U' ' : shown.chars[0];
        const bool same = shownGlyph == glyph &&
                          Indexed(shown.bg) == console::AnsiOf[cell.background] &&
                          Indexed(shown.fg) == console::AnsiOf[cell.foreground];
        if (!same) {
          ++wrong;
          ADD_FAILURE() << when << ": cell " << column << "," << row << " shows U+" << std::hex
                        << uint32_t{shownGlyph} << " on " << std::dec << Indexed(shown.bg) << " in "
                        << Indexed(shown.fg) << ", the model has U+" << std::hex << uint32_t{glyph}
                        << std::dec << " on " << int{cell.background} << " in "
                        << int{cell.foreground};
        }
      }
    }
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
    EXPECT_EQ(cursor.col + 1, screen.CursorColumn()) << when;
    EXPECT_EQ(cursor.row + 1, screen.CursorRow()) << when;
    EXPECT_TRUE(cursorVisible) << when;
  }

  // Every cell outside the 80 x 25 screen blank in the terminal's own colours.
  void ExpectOutsideUntouched(const std::string& when) const {
    for (int row = 1; row <= rows_; ++row) {
      for (int column = row > Rows ? 1 : Columns + 1; column <= columns_; ++column) {
        VTermScreenCell shown;
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &shown);
        if (shown.chars[0] == 0 && VTERM_COLOR_IS_DEFAULT_BG(&shown.bg)) continue;
        ADD_FAILURE() << when << ": cell " << column << "," << row << " outside the screen shows U+"
                      << std::hex << uint32_t{shown.chars[0]} << std::dec << " on "
                      << (VTERM_COLOR_IS_DEFAULT_BG(&shown.bg) ? "the default" : "a colour");
        return;
      }
    }
  }

  bool cursorVisible = true;
  int bells = 0;

 private:
  static int Indexed(const VTermColor& colour) {
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
  }

  VTerm* vt_;
  int rows_, columns_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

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
  Emulator terminal;
  Painter painter;
  Screen screen;
  int bells = 0;
  for (const Step& step : Steps) {
    step.change(screen);
    terminal.Write(painter.Paint(screen));
    terminal.ExpectShows(screen, step.name);
    bells += step.name == std::string_view("enter and a bell") ? 1 : 0;
    EXPECT_EQ(terminal.bells, bells) << step.name;
    EXPECT_EQ(painter.Paint(screen), "") << step.name << ": nothing changed since";
  }
}

// In a window larger than the screen, on a terminal that erases in the current colours, every
// frame leaves the cells outside the screen as the terminal keeps them, in either colour mode,
// the first one and those after the terminal was written over.
class LargerWindow : public testing::TestWithParam<console::ColourMode> {};

TEST_P(LargerWindow, TheCellsOutsideTheScreenKeepTheTerminalsColours) {
  Emulator terminal(Rows + 5, Columns + 20);
  Painter painter(terminal::Utf8Charset(), {.colours = GetParam()});
  Screen screen;
  for (const Step& step : Steps) {
    step.change(screen);
    terminal.Write(painter.Paint(screen));
    terminal.ExpectOutsideUntouched(step.name);
  }
  terminal.Write("\x1b[0;35;42m\x1b[2J");  // a picture over the whole window
  painter.Invalidate();
  terminal.Write(painter.Paint(screen));
  terminal.ExpectOutsideUntouched("after a picture");
  if (GetParam() == console::ColourMode::Indexed) terminal.ExpectShows(screen, "after a picture");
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
  Emulator terminal;
  Painter painter(terminal::Utf8Charset(), {.erasesInColour = c.erasesInColour});
  Screen screen;
  int erases = 0;
  for (const Step& step : Steps) {
    step.change(screen);
    const std::string frame = painter.Paint(screen);
    erases += support::ColouredErases(frame);
    terminal.Write(frame);
    terminal.ExpectShows(screen, step.name);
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
  Emulator terminal;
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
    terminal.ExpectShows(screen, "frame " + std::to_string(frame));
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
  Emulator terminal;
  Screen screen;
  Painter painter(terminal::Utf8Charset(), {.colourCursor = true});
  Painter plain;
  Box(screen, 1, 1, 80, 25, console::LightGray, console::Black);
  Box(screen, 13, 1, 68, 25, console::Black, console::LightGray);
  screen.GotoXY(30, 3);
  const std::string box = painter.Paint(screen);
  terminal.Write(box);
  terminal.ExpectShows(screen, "a box with the cursor in it");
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
  Emulator terminal;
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
  terminal.ExpectShows(screen, "the next stage");
  Screen fresh = screen;
  EXPECT_LE(stage.size(), Painter().Paint(fresh).size()) << testing::PrintToString(stage);
  EXPECT_EQ(stage.find("\x1b[K"), std::string::npos) << "an erase beyond the screen";
  RecordProperty("bytes", static_cast<int>(stage.size()));
}

}  // namespace
