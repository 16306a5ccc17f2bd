// The real program in a bare pseudo-terminal that answers nothing: how soon it answers a key, and
// what it costs to answer. Each figure is timed by the benchmark itself (manual time):
// - Enter at the picture prompt, two seconds after the start, to the first byte of the picture;
// - Esc at the start menu, two seconds after the start, to the program's end;
// - a resize under a 1920 x 1440 kitty picture of the complete graph that leaves its size in pixels
// as it was, and a
//   stop and continue: the bytes written and the time to the last of them;
// - a window dragged over a sixel picture while the terminal reads 1 MB a second: how late the
//   final picture comes;
// - a megabyte of "2 7" lines pasted at the arc lists: the program's CPU time (getrusage).
// MINPATH_BINARY=path measures another build of the program with the same cases.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <string>

#include "app/dialogue.h"
#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "bench/pty_program.h"

namespace {

using bench::Clock;
using bench::PtyProgram;
using bench::WindowSize;

// From the start menu to the picture prompt of a graph of two vertices and one arc.
constexpr char TwoVertexGraph[] = "\r2\r 2 7 0\r0\r";
constexpr int SettleMs = 2000;

// From the start menu to the picture prompt of the complete graph on 10 vertices.
std::string CompleteGraph() {
  std::string keys = "\r10\r ";
  for (int tail = 1; tail <= 10; ++tail) {
    for (int head = 1; head <= 10; ++head)
      if (head != tail) keys += std::to_string(head) + " " + std::to_string(tail + head) + " ";
    keys += "0\r";
  }
  return keys;
}  // the start menu stands this long before the key

double Seconds(Clock::time_point from, Clock::time_point to) {
  return bench::MsBetween(from, to) / 1000;
}

bool Reached(benchmark::State& state, bool reached, const char* what) {
  if (!reached) state.SkipWithError(what);
  return reached;
}

void SilentEnterToPicture(benchmark::State& state) {
  for (auto _ : state) {
    PtyProgram program;
    if (!Reached(state, program.WaitFor(app::StartMenu.lines[1]), "no start menu")) return;
    program.Pump(SettleMs);
    program.Send(TwoVertexGraph);
    if (!Reached(state, program.WaitFor(app::DrawPrompt.lines[1]) && program.WaitIdle(),
                 "no picture prompt"))
      return;
    const size_t mark = program.Output().size();
    const Clock::time_point enter = program.Send("\r");
    // Any byte beyond the mark: the picture's first.
    if (!Reached(state, program.WaitFor("", mark + 1, 5000), "no picture")) return;
    state.SetIterationTime(Seconds(enter, program.ReadAt(mark)));
  }
}
BENCHMARK(SilentEnterToPicture)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void SilentEscToExit(benchmark::State& state) {
  for (auto _ : state) {
    PtyProgram program;
    if (!Reached(state, program.WaitFor(app::StartMenu.lines[1]), "no start menu")) return;
    program.Pump(SettleMs);
    const Clock::time_point esc = program.Send("\x1b");
    program.WaitExit();
    state.SetIterationTime(Seconds(esc, program.Ended()));
  }
}
BENCHMARK(SilentEscToExit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// 120 x 40 cells of 16 x 36 pixels: the picture fills the window at 1920 x 1440; 130 columns
// leave it the same size.
constexpr WindowSize KittyWindow{40, 120, 1920, 1440};
constexpr WindowSize WiderKittyWindow{40, 130, 2080, 1440};
constexpr int QuietMs = 300;

// The complete graph typed and its picture shown, until the terminal has heard nothing for a
// while; `start` is the bytes the picture begins with.
bool ShowCompleteGraph(benchmark::State& state, PtyProgram& program, const char* start) {
  if (!Reached(state, program.WaitFor(app::StartMenu.lines[1]), "no start menu")) return false;
  program.Send(CompleteGraph());
  if (!Reached(state, program.WaitFor(app::DrawPrompt.lines[1]) && program.WaitIdle(),
               "no picture prompt"))
    return false;
  const size_t mark = program.Output().size();
  program.Send("\r");
  if (!Reached(state, program.WaitFor(start, mark), "no picture")) return false;
  program.WaitQuiet(QuietMs);
  return true;
}

struct Redrawn {
  size_t bytes = 0;
  double ms = 0;
  bool transmitted = false;  // the image was sent again
};

template <typename Disturb>
Redrawn RedrawAfter(PtyProgram& program, Disturb disturb) {
  const size_t mark = program.Output().size();
  const Clock::time_point start = Clock::now();
  disturb();
  program.WaitQuiet(QuietMs);
  const std::string written = program.Output().substr(mark);
  return {written.size(), written.empty() ? 0 : bench::MsBetween(start, program.LastRead()),
          written.find("a=T") != std::string::npos};
}

// state.range(0): 0 a resize to a wider window and back, 1 a stop and continue.
void KittyRedraw(benchmark::State& state) {
  Redrawn total;
  int redraws = 0;
  for (auto _ : state) {
    PtyProgram program(KittyWindow, {{"MINPATH_PICTURE", "kitty"}});
    if (!ShowCompleteGraph(state, program, "a=T")) return;
    double ms = 0;
    for (int step = 0; step < 2; ++step) {
      const Redrawn redrawn = RedrawAfter(program, [&] {
        if (state.range(0) == 1)
          program.Signal(step == 0 ? SIGTSTP : SIGCONT);
        else
          program.Resize(step == 0 ? WiderKittyWindow : KittyWindow);
      });
      total.bytes += redrawn.bytes;
      total.transmitted = total.transmitted || redrawn.transmitted;
      ms += redrawn.ms;
      ++redraws;
    }
    state.SetIterationTime(ms / 2000);
  }
  state.counters["bytes_per_redraw"] = static_cast<double>(total.bytes) / redraws;
  state.counters["transmitted"] = total.transmitted ? 1 : 0;
}
BENCHMARK(KittyRedraw)
    ->ArgName("stop")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A window dragged for a second (a resize every 10 ms) under a sixel picture of the complete
// graph, the terminal reading 1 MB a second: the time from the drag's end to the last byte of the
// final picture.
void SixelDrag(benchmark::State& state) {
  for (auto _ : state) {
    PtyProgram program({25, 80, 800, 500}, {{"MINPATH_PICTURE", "sixel"}});
    if (!ShowCompleteGraph(state, program, "\x1bP")) return;
    program.SetReadRate(1 << 20);
    for (int step = 0; step < 100; ++step) {
      const int columns = 80 + step % 40;
      program.Resize({25 + step % 15, columns, columns * 10, (25 + step % 15) * 20});
      program.Pump(10);
    }
    const Clock::time_point dragEnd = Clock::now();
    program.WaitQuiet(QuietMs, 60000);
    state.SetIterationTime(Seconds(dragEnd, program.LastRead()));
  }
}
BENCHMARK(SixelDrag)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The CPU time of the whole run, start and the way to the arc lists included (a few ms).
void ArcPaste(benchmark::State& state) {
  std::string paste;
  while (paste.size() < (size_t{1} << 20)) paste += "2 7\r";
  for (auto _ : state) {
    PtyProgram program;
    if (!Reached(state, program.WaitFor(app::StartMenu.lines[1]), "no start menu")) return;
    program.Send("\r2\r ");
    if (!Reached(state, program.WaitFor(app::ArcListTitle(1)) && program.WaitIdle(),
                 "no arc lists"))
      return;
    program.Send(paste);
    if (!Reached(state, program.WaitIdle(), "the paste was not taken")) return;
    program.Send("\x03");
    const rusage usage = program.WaitExit();
    const auto seconds = [](timeval t) {
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    state.SetIterationTime(seconds(usage.ru_utime) + seconds(usage.ru_stime));
  }
  state.counters["pasted_bytes"] = static_cast<double>(paste.size());
}
BENCHMARK(ArcPaste)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
