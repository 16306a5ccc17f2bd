// The terminal bytes for a full screen and for one typed digit.
#include <benchmark/benchmark.h>

#include "console/painter.h"

namespace {

void FillBoxes(console::Screen& screen) {
  for (int row = 1; row <= console::Rows; ++row) {
    screen.Window(1, row, console::Columns, row);
    screen.TextBackground(row % 8);
    screen.TextColor(15 - row % 16);
    screen.ClrScr();
    for (int column = 1; column < console::Columns; ++column) screen.Write("═");
  }
}

void FullScreen(benchmark::State& state) {
  console::Screen screen;
  FillBoxes(screen);
  size_t bytes = 0;
  for (auto _ : state) {
    console::Painter painter;
    std::string frame = painter.Paint(screen);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(FullScreen);

void TypedDigit(benchmark::State& state) {
  console::Screen screen;
  FillBoxes(screen);
  console::Painter painter;
  painter.Paint(screen);
  size_t bytes = 0;
  for (auto _ : state) {
    screen.GotoXY(10, 1);
    screen.Write("7");
    std::string frame = painter.Paint(screen);
    screen.GotoXY(10, 1);
    screen.Write("═");
    bytes = frame.size();
    benchmark::DoNotOptimize(painter.Paint(screen));
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(TypedDigit);

}  // namespace
