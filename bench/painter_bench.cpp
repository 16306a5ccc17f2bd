// The terminal bytes the painter sends for the program's own screens: the first screen (title and
// start menu), a full redraw of it (after a resize), the echo of a digit typed at the first
// number prompt and its Backspace, the change from the start menu to that prompt; and a screen of
// coloured box lines in every cell as the heaviest frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "graph/model.h"
#include "picture/presenter.h"
#include "terminal/painter.h"

namespace {

// The screen as the program leaves it at each of its first key waits.
class RecordingKeyboard : public console::Keyboard {
 public:
  struct Done {};
  RecordingKeyboard(console::Screen& screen, std::vector<console::Key> keys)
      : screen_(screen), keys_(std::move(keys)) {}
  console::Key NextKey() override {
    waits.push_back(screen_);
    if (waits.size() > keys_.size()) throw Done{};
    return keys_[waits.size() - 1];
  }
  std::vector<console::Screen> waits;

 private:
  console::Screen& screen_;
  std::vector<console::Key> keys_;
};

class NoPictures : public picture::Presenter {
 public:
  bool Show(const picture::Graphics&) override { return false; }
  void Close() override {}
};

// [0] the start menu, [1] the vertex count prompt, [2] the same with a digit typed, [3] the
// digit taken back with Backspace.
std::vector<console::Screen> ProgramScreens() {
  console::Screen screen;
  RecordingKeyboard keyboard(screen, {{13, 0}, {'7', 0}, {8, 0}});
  console::Console console{screen, keyboard};
  NoPictures pictures;
  graph::Model model;
  try {
    app::RunProgram(console, pictures, model);
  } catch (const RecordingKeyboard::Done&) {
  }
  return keyboard.waits;
}

// Times `frame` and reports the bytes it makes.
void CountBytes(benchmark::State& state, const std::function<std::string()>& frame) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = frame();
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

std::string FirstFrame(console::Screen& screen) {
  terminal::Painter painter;
  return painter.Paint(screen);
}

void FirstScreen(benchmark::State& state) {
  console::Screen screen = ProgramScreens()[0];
  CountBytes(state, [&] { return FirstFrame(screen); });
}
BENCHMARK(FirstScreen);

void FullRedraw(benchmark::State& state) {
  console::Screen screen = ProgramScreens()[0];
  terminal::Painter painter;
  painter.Paint(screen);
  CountBytes(state, [&] {
    painter.Invalidate();
    return painter.Paint(screen);
  });
}
BENCHMARK(FullRedraw);

// One step of the dialogue: screen `from` painted, then the bytes that bring it to screen `to`.
void Step(benchmark::State& state, size_t from, size_t to) {
  std::vector<console::Screen> screens = ProgramScreens();
  terminal::Painter painter;
  CountBytes(state, [&] {
    painter.Paint(screens[from]);
    return painter.Paint(screens[to]);
  });
}
BENCHMARK_CAPTURE(Step, TypedDigit, 1, 2);
BENCHMARK_CAPTURE(Step, Backspace, 2, 3);
// From the start menu to the vertex count prompt: the screen cleared for the question's box.
BENCHMARK_CAPTURE(Step, StageChange, 0, 1);

void BoxLinesEverywhere(benchmark::State& state) {
  console::Screen screen;
  for (int row = 1; row <= console::Rows; ++row) {
    screen.Window(1, row, console::Columns, row);
    screen.TextBackground(row % 8);
    screen.TextColor(15 - row % 16);
    screen.ClrScr();
    for (int column = 1; column < console::Columns; ++column) screen.Write("═");
  }
  CountBytes(state, [&] { return FirstFrame(screen); });
}
BENCHMARK(BoxLinesEverywhere);

}  // namespace
