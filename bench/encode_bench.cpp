// The pixel protocols' encoding of the complete graph on 10 vertices: time and bytes sent, with
// the raw framebuffer (24-bit RGB, 921,600 bytes; 1,228,800 in base64) as the yardstick.
#include <benchmark/benchmark.h>

#include "picture/draw_graph.h"
#include "presentation/kitty.h"
#include "presentation/pixel_presenter.h"
#include "presentation/pixel_protocol.h"
#include "presentation/png.h"
#include "presentation/sixel.h"
#include "tests/support/graph_builder.h"

namespace {

picture::Graphics CompleteGraphPicture() {
  const auto arcs = support::CompleteArcs(10, [](unsigned, unsigned) { return 1u; });
  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, 10, support::BuildModel(10, arcs, 1, 10).Adjacency);
  return graphics;
}

void Report(benchmark::State& state, size_t bytes) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["of_raw_rgb_%"] =
      100.0 * static_cast<double>(bytes) / (picture::Width * picture::Height * 3);
}

void BM_EncodeKitty(benchmark::State& state) {
  const picture::Graphics graphics = CompleteGraphPicture();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = presentation::EncodeKitty(presentation::ViewOf(graphics),
                                                      {presentation::KittyImageId, 70, 25});
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, bytes);
}
BENCHMARK(BM_EncodeKitty)->Unit(benchmark::kMillisecond);

void BM_EncodeSixel(benchmark::State& state) {
  const picture::Graphics graphics = CompleteGraphPicture();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = presentation::EncodeSixel(presentation::ViewOf(graphics));
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, bytes);
}
BENCHMARK(BM_EncodeSixel)->Unit(benchmark::kMillisecond);

// The whole frame as written: for sixels, scaled in our code to the window (80 x 25 cells of
// 10 x 20 pixels: 640 x 480 as it is; 200 x 60: 1000 x 750).
void BM_PixelFrame(benchmark::State& state) {
  const picture::Graphics graphics = CompleteGraphPicture();
  const presentation::PixelProtocol* protocol =
      presentation::PixelProtocols[static_cast<size_t>(state.range(0))];
  const console::TerminalSize window{static_cast<int>(state.range(1)),
                                     static_cast<int>(state.range(2)), 0, 0};
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = presentation::PixelFrame(graphics, window, {protocol, 10, 20});
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, bytes);
}
BENCHMARK(BM_PixelFrame)
    ->ArgNames({"protocol", "columns",
                "rows"})  // the protocol's place in PixelProtocols: 0 kitty, 1 sixel
    ->Args({1, 80, 25})
    ->Args({1, 200, 60})
    ->Args({0, 200, 60})
    ->Unit(benchmark::kMillisecond);

// The PNG file of a kept picture (and a kitty image in PNG) at zlib level 1, 6 and 9.
void BM_EncodePng(benchmark::State& state) {
  const picture::Graphics graphics = CompleteGraphPicture();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> out =
        presentation::EncodePng(presentation::ViewOf(graphics), static_cast<int>(state.range(0)));
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, bytes);
}
BENCHMARK(BM_EncodePng)->ArgName("level")->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
