// ReadKey, the line editor and the number reader, driven by a scripted keyboard.
#include "console/line_input.h"

#include <gtest/gtest.h>

#include "console/colours.h"
#include "console/halt.h"
#include "console/keys.h"
#include "support/screen_text.h"
#include "support/scripted_keyboard.h"

namespace console {
namespace {

using support::ScriptedKeyboard;
namespace key = support::key;

using key::CtrlA, key::CtrlD, key::CtrlF, key::CtrlS;

class LineInput : public testing::Test {
 protected:
  // Text of one screen row, counted on the whole screen and not in the window. Trailing blanks are
  // left out, so an empty row gives "".
  std::string Row(int row) const { return support::RowTexts(screen, row, row)[0]; }

  // The exit code of the Halt that `action` ends with, or -1.
  template <typename Action>
  int HaltCode(Action action) {
    try {
      action();
    } catch (const Halt& halt) {
      return halt.exitCode;
    }
    return -1;
  }

  Screen screen;
  ScriptedKeyboard keys;
  // Declared after screen and keys because members are built in order and the console is
  // constructed from both.
  Console console{screen, keys};
};

// An extended key takes two calls: the first returns 0, the second its scan code. The x between
// the two special keys shows that the pending code is given out before another key is taken.
TEST_F(LineInput, ReadKeyGivesTheScanCodeOfAnExtendedKeyNext) {
  keys.Press({key::F1, {'x', 0}, key::Up});
  EXPECT_EQ(ReadKey(console), 0);
  EXPECT_EQ(ReadKey(console), F1);
  EXPECT_EQ(keys.Taken(), 1u);  // returned at once, without a key
  EXPECT_EQ(ReadKey(console), 'x');
  EXPECT_EQ(ReadKey(console), 0);
  EXPECT_EQ(ReadKey(console), Up);
  EXPECT_EQ(Row(1), "");  // nothing is shown
}

// Ctrl+C leaves by a Halt exception, both from ReadKey and from the middle of a line in Read.
// Before that, ^C is shown at the cursor and the cursor goes to the start of the next row, which
// is why the second half is checked on row 2.
TEST_F(LineInput, CtrlCStopsWithExitCode255) {
  screen.Write("ab");
  keys.Press(key::CtrlC);
  EXPECT_EQ(HaltCode([&] { ReadKey(console); }), 255);
  EXPECT_EQ(Row(1), "ab^C");
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);

  keys.Type("12\x03");
  EXPECT_EQ(HaltCode([&] { Read(console); }), 255);
  EXPECT_EQ(Row(2), "12^C");
  EXPECT_EQ(screen.CursorRow(), 3);
}

struct EditCase {
  const char* name;
  std::vector<Key> keys;
  long long value;
  std::string echo;  // the row the line was typed on, after Enter
};

// Takes the parameter through WithParamInterface because LineInput already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class LineEditing : public LineInput, public testing::WithParamInterface<EditCase> {};

// Joins typed text and special keys into one script. The left side is taken by value, so it can be
// extended and returned without changing the caller's vector.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<Key> T(std::string_view typed) { return support::Typed(typed); }

TEST_P(LineEditing, KeysEditTheLine) {
  for (Key k : GetParam().keys) keys.Press(k);
  EXPECT_EQ(Read(console), GetParam().value);
  EXPECT_EQ(Row(1), GetParam().echo);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);
  // All keys must be used up: the read ends at Enter, not before it or after it.
  EXPECT_EQ(keys.Remaining(), 0u);
}

// Ctrl+S deletes one character as Backspace does: 124 becomes 12, and a 5 makes 125. Esc and
// Ctrl+A clear the whole line, echo included. In the last case the read stops at the blank, so the
// letter after it is echoed but does not spoil the 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    testing::Values(EditCase{"Backspace", T("124\b\b3\r"), 13, "13"},
                    EditCase{"CtrlS", T("124") + std::vector<Key>{CtrlS} + T("5\r"), 125, "125"},
                    EditCase{"BackspaceOnAnEmptyLine", T("\b\b7\r"), 7, "7"},
                    EditCase{"Esc",
                             T("99 8\x1b"
                               "5\r"),
                             5, "5"},
                    EditCase{"CtrlA", T("99") + std::vector<Key>{CtrlA} + T("6\r"), 6, "6"},
                    EditCase{"ExtendedKeysDoNothing",
                             T("1") + std::vector<Key>{key::Left, key::Del, key::F10} + T("2\r"),
                             12, "12"},
                    EditCase{"OtherControlKeysDoNothing", T("1\t\x02\x0e\x1a\n"), 1, "1"},
                    EditCase{"Cyrillic", T("4 д\r"), 4, "4 д"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LineInput, CtrlDAndCtrlFCopyFromThePreviousLine) {
  const struct {
    std::vector<Key> keys;
    long long value;
  } lines[] = {
      {T("12345\r"), 12345},
      {std::vector<Key>{CtrlD, CtrlD} + T("\r"), 12},
      {std::vector<Key>{CtrlF} + T("\r"), 12},  // the previous line is now "12"
      {T("98765\r"), 98765},
      {T("4") + std::vector<Key>{CtrlF} + T("\r"), 48765},
      {T("1") + std::vector<Key>{CtrlD, CtrlF} + T("\r"), 18765},
      {T("123456") + std::vector<Key>{CtrlD, CtrlF} + T("\r"), 123456},
  };
  for (const auto& line : lines) {
    for (Key k : line.keys) keys.Press(k);
    EXPECT_EQ(ReadLn(console), line.value);
  }
}

TEST_F(LineInput, ALineHoldsAtMost126Characters) {
  std::string line;
  // 63 pairs of "1 " make exactly 126 characters, so the line is full when the 9s arrive. Enter is
  // still accepted.
  for (int i = 0; i < 63; ++i) line += "1 ";
  keys.Type(line + "9 9\r");
  for (int i = 0; i < 63; ++i) ASSERT_EQ(Read(console), 1) << i;
  keys.Type("4\r");
  EXPECT_EQ(Read(console), 4);  // the 9s were never added
  const std::string echoed = line.substr(0, 126);
  EXPECT_EQ(support::RowText(screen, 1), echoed.substr(0, 80));
  // The 126 characters fill row 1 with 80 and put 46 on row 2; column 47 is included to show that
  // it stayed blank.
  EXPECT_EQ(support::RowText(screen, 2, 1, 47), echoed.substr(80) + " ");  // no 9 echoed
}

TEST_F(LineInput, EchoIsAtTheCursorInTheCurrentColours) {
  screen.Window(16, 9, 63, 13);
  screen.TextBackground(Green);
  screen.TextColor(Black);
  screen.ClrScr();
  // Window positions count from its corner at (16, 9), so (42, 3) is screen column 57, row 11,
  // where the echo is looked for below.
  screen.GotoXY(42, 3);
  keys.Type("-37\r");
  EXPECT_EQ(Read(console), -37);
  EXPECT_EQ(support::RowText(screen, 11, 57, 60), "-37 ");
  EXPECT_EQ(support::ColoursIn(screen, 57, 11, 59, 11),
            (std::set<support::Colours>{{Black, Green}}));
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 4);
}

TEST_F(LineInput, EmptyLinesMoveDownAndTheReadGoesOnWaiting) {
  screen.Window(1, 1, 20, 3);
  screen.WriteLn("top");
  // The window has three rows and typing starts on the second. The first Enter moves to row 3 and
  // the next two scroll, which pushes "top" out. The 5 is typed on row 3, and its own Enter
  // scrolls it to row 2.
  keys.Type("\r   \r\r5\r");
  EXPECT_EQ(Read(console), 5);
  EXPECT_EQ(support::RowTexts(screen, 1, 3, 1, 20), (std::vector<std::string>{"", "5", ""}));
  EXPECT_EQ(screen.WhereY(), 3);
}

// Read takes one number and keeps what follows it in the line for the next read; ReadLn takes one
// and discards the remainder. Keys are asked for only when the kept line has no number left.
TEST_F(LineInput, ReadKeepsTheRestOfTheLineAndReadLnDropsIt) {
  keys.Type("3 7\r");
  EXPECT_EQ(Read(console), 3);
  keys.Type("x");
  EXPECT_EQ(ReadKey(console), 'x');  // a key read leaves the kept line alone
  EXPECT_EQ(Read(console), 7);
  EXPECT_EQ(keys.Remaining(), 0u);

  keys.Type("3 7\r");  // the line end after 7 was kept: this is a new line
  EXPECT_EQ(ReadLn(console), 3);
  keys.Type("9\r");
  EXPECT_EQ(Read(console), 9);

  keys.Type("0 4 8\r");
  EXPECT_EQ(Read(console), 0);
  const size_t taken = keys.Taken();
  EXPECT_EQ(ReadLn(console), 4);
  EXPECT_EQ(keys.Taken(), taken);  // no key was waited for
  keys.Type("6\r");
  EXPECT_EQ(Read(console), 6);  // the 8 was dropped
}

TEST_F(LineInput, ABadTokenIsReportedAndDropsTheRestOfItsLine) {
  keys.Type("3 x 4\r");
  EXPECT_EQ(Read(console), 3);
  // No key is typed before this read, so the x comes from the kept line. The 4 behind it is
  // dropped with it, which is why the next read sees the new line.
  EXPECT_EQ(Read(console), std::nullopt);
  keys.Type("12a 5\r");
  EXPECT_EQ(Read(console), std::nullopt);
  keys.Type(std::string(33, '1') + " 5\r");
  EXPECT_EQ(Read(console), std::nullopt);
  keys.Type("8\r");
  EXPECT_EQ(Read(console), 8);
  EXPECT_EQ(keys.Remaining(), 0u);
}

// A token is an optional sign, then decimal digits or $ with hex digits, and must fit 32 bits.
// Decimals are held to the signed range, but hex may use all 32 bits and wraps, so $FFFFFFFF is
// -1. The sign goes before the $, never after it. Length counts too: 31 zeros and a 7 make 32
// characters and pass, one more zero fails although the value is still 7.
TEST_F(LineInput, NumberGrammar) {
  const struct {
    std::string token;
    std::optional<long long> value;
  } cases[] = {
      {"0", 0},
      {"+5", 5},
      {"-5", -5},
      {"007", 7},
      {"65537", 65537},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648LL},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"+2147483648", std::nullopt},
      {"$10", 16},
      {"$ff", 255},
      {"$FfFf", 65535},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", -2147483648LL},
      {"$FFFFFFFF", -1},
      {"-$10", -16},
      {"+$A", 10},
      {"$100000000", std::nullopt},
      {"$", std::nullopt},
      {"-$", std::nullopt},
      {"$-5", std::nullopt},
      {"$g", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"--5", std::nullopt},
      {"+-5", std::nullopt},
      {"12a", std::nullopt},
      {"a", std::nullopt},
      {"1.5", std::nullopt},
      {"1-2", std::nullopt},
      {"д", std::nullopt},
      {std::string(40, '9'), std::nullopt},
      {std::string(31, '0') + "7", 7},
      {std::string(32, '0') + "7", std::nullopt},
  };
  for (const auto& c : cases) {
    // The leading blanks must be skipped, and ReadLn lets every case start on a line of its own.
    keys.Type("  " + c.token + "\r");
    EXPECT_EQ(ReadLn(console), c.value) << c.token;
  }
}

// The pending half of an extended key belongs to ReadKey alone: the editor neither takes it as
// input nor clears it. An extended key pressed during editing is consumed with both its codes.
TEST_F(LineInput, TheEditorTakesWholeKeys) {
  keys.Press(key::F1);
  EXPECT_EQ(ReadKey(console), 0);
  keys.Type("5\r");
  EXPECT_EQ(Read(console), 5);
  EXPECT_EQ(ReadKey(console), F1);  // kept for the next ReadKey, not typed into the line

  keys.Type("1").Press(key::Up).Type("\rz");
  EXPECT_EQ(Read(console), 1);
  EXPECT_EQ(ReadKey(console), 'z');  // no scan code of Up left behind
}

TEST_F(LineInput, AnEndedScriptThrows) {
  // There is no Enter, so Read asks for a key that the script doesn't have. The exception makes a
  // wrong script end its test instead of waiting forever.
  keys.Type("12");
  EXPECT_THROW(Read(console), support::ScriptEnded);
}

}  // namespace
}  // namespace console
