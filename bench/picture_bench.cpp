// The graph picture: drawing and rasterising the complete graph on 10 vertices, its character
// rendering at two window sizes, and the terminal frame of that rendering.
#include <benchmark/benchmark.h>

#include "picture/draw_graph.h"
#include "presentation/cell_picture.h"
#include "presentation/cell_presenter.h"
#include "tests/support/graph_builder.h"

namespace {

// Every arc gets length 1 and the query runs from vertex 1 to 10, but only the model's adjacency
// is returned, because drawing takes no lengths or query.
graph::Adjacencies CompleteGraph() {
  const auto arcs = support::CompleteArcs(10, [](unsigned, unsigned) { return 1u; });
  return support::BuildModel(10, arcs, 1, 10).Adjacency;
}

// One Graphics serves every pass, so its construction stays outside the timed loop. The counter is
// read once afterwards, from what the last pass left in calls.
void BM_DrawCompleteGraph(benchmark::State& state) {
  const graph::Adjacencies sets = CompleteGraph();
  picture::Graphics graphics;
  for (auto _ : state) {
    picture::DrawGraphPicture(graphics, 10, sets);
    benchmark::DoNotOptimize(graphics.pixels.data());
  }
  state.counters["calls"] = static_cast<double>(graphics.calls.size());
}
BENCHMARK(BM_DrawCompleteGraph);

// The graph is drawn once before the loop, so only the conversion to characters is timed. The
// arguments are columns, then rows: {80, 25} is a window 80 wide and 25 high.
void BM_RenderCells(benchmark::State& state) {
  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, 10, CompleteGraph());
  const auto columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        presentation::RenderCells(graphics, columns, rows, presentation::CellGlyphs::Braille));
  }
}
BENCHMARK(BM_RenderCells)->Args({80, 25})->Args({200, 60});

// Drawing and cell rendering both finish before timing starts, which leaves only the building of
// the frame string to measure. The byte counter is the size of the last frame.
void BM_CellFrame(benchmark::State& state) {
  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, 10, CompleteGraph());
  const presentation::CellPicture cells = presentation::RenderCells(
      graphics, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
      presentation::CellGlyphs::Braille);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string frame = presentation::CellFrame(cells, terminal::Utf8Charset());
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CellFrame)->Args({80, 25})->Args({200, 60});

}  // namespace
