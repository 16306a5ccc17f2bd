// The line editor and the number reader on arbitrary keys, in an arbitrary window.
// Input: four bytes give the window (a reversed one is ignored, as the screen does), two the
// cursor in it and one the colours; the next byte n (taken as 1..8) and n bytes give the reads
// (Read, ReadLn or ReadKey, by value mod 3), done round and round; the rest are the keys.
//
// Checked while the reader waits for each key: the cursor stands inside the window and the kept
// line has at most 126 characters; after each read also that no cell outside the window has
// changed. A read that had to wait for keys ends on Enter, with the cursor at the window's first
// column; the program stops only on Ctrl+C and then with exit code 255. Numbers lie within 32 bits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "console/halt.h"
#include "console/keys.h"
#include "console/line_input.h"
#include "console/screen.h"
#include "fuzz_keyboard.h"

namespace {

using console::Screen;

struct Setup {
  std::vector<uint8_t> reads;
  size_t keysFrom = 0;  // where the keys begin in the input
};

bool Inside(const Screen& screen, int column, int row) {
  return column >= screen.WindowLeft() && column <= screen.WindowRight() &&
         row >= screen.WindowTop() && row <= screen.WindowBottom();
}

// While waiting for a key: the cursor in the window, the window as set, the kept line in bounds.
void CheckWaiting(const Screen& screen, const Screen& before, const console::InputLine& line) {
  if (!Inside(screen, screen.CursorColumn(), screen.CursorRow())) std::abort();
  if (line.text.size() > 126 || line.position > line.text.size()) std::abort();
  if (screen.WindowLeft() != before.WindowLeft() || screen.WindowTop() != before.WindowTop() ||
      screen.WindowRight() != before.WindowRight() ||
      screen.WindowBottom() != before.WindowBottom())
    std::abort();
}

// After a read, also: every cell outside the window as it was.
void CheckScreen(const Screen& screen, const Screen& before, const console::InputLine& line) {
  CheckWaiting(screen, before, line);
  for (int row = 1; row <= console::Rows; ++row) {
    for (int column = 1; column <= console::Columns; ++column) {
      if (!Inside(screen, column, row) && !(screen.At(column, row) == before.At(column, row)))
        std::abort();
    }
  }
}

// The window, the cursor and the colours from the input's first bytes; then the reads.
Setup Prepare(Screen& screen, const uint8_t* data, size_t size) {
  Setup setup;
  if (size < 8) return {{}, size};
  screen.Window(data[0] % 80 + 1, data[1] % 25 + 1, data[2] % 80 + 1, data[3] % 25 + 1);
  screen.GotoXY(data[4] % 80 + 1, data[5] % 25 + 1);
  screen.TextColor(data[6] & 15);
  screen.TextBackground(data[6] >> 4);
  const size_t count = std::min<size_t>(data[7] % 8 + 1, size - 8);
  setup.reads.assign(data + 8, data + 8 + count);
  setup.keysFrom = 8 + count;
  return setup;
}

void CheckNumber(const std::optional<long long>& value) {
  if (value && (*value < INT32_MIN || *value > INT32_MAX)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Screen screen;
  const Setup setup = Prepare(screen, data, size);
  if (setup.reads.empty()) return 0;
  const Screen before = screen;
  fuzz::FuzzKeyboard keyboard(data + setup.keysFrom, size - setup.keysFrom);
  console::Console console{screen, keyboard};
  keyboard.beforeKey = [&] { CheckWaiting(screen, before, console.line); };
  try {
    for (size_t i = 0;; i = (i + 1) % setup.reads.size()) {
      const size_t takenBefore = keyboard.taken;
      const int kind = setup.reads[i] % 3;
      if (kind == 0) CheckNumber(console::Read(console));
      if (kind == 1) CheckNumber(console::ReadLn(console));
      if (kind == 2) console::ReadKey(console);
      CheckScreen(screen, before, console.line);
      const bool waited = kind != 2 && keyboard.taken != takenBefore;
      const bool endedOnEnter = keyboard.last.code == console::Enter;
      if (waited && (!endedOnEnter || screen.CursorColumn() != screen.WindowLeft())) std::abort();
    }
  } catch (const fuzz::OutOfKeys&) {
  } catch (const console::Halt& halt) {
    if (halt.exitCode != 255 || keyboard.last.code != console::CtrlC) std::abort();
    CheckScreen(screen, before, console.line);
  }
  return 0;
}
