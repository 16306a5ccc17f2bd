// The pixel protocols' encoding of the complete graph on 10 vertices, drawn at the size it is
// shown at: time and bytes sent at 640 x 480, at the 4:3 fit of xterm's picture area with its
// 6 x 13 font (80 x 24 cells above the last row: 480 x 312, fit 416 x 312) and at 1920 x 1440.
// The raw framebuffer (24-bit RGB, 921,600 bytes at 640 x 480) is the yardstick.
#include <benchmark/benchmark.h>

#include "picture/draw_graph.h"
#include "picture/raster.h"
#include "presentation/kitty.h"
#include "presentation/pixel_presenter.h"
#include "presentation/pixel_protocol.h"
#include "presentation/png.h"
#include "presentation/sixel.h"
#include "tests/support/graph_builder.h"

namespace {

picture::Graphics CompleteGraphPicture() {
  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, 10, support::CompleteAdjacency(10));
  return graphics;
}

void Report(benchmark::State& state, size_t bytes, int width, int height) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["of_raw_rgb_%"] = 100.0 * static_cast<double>(bytes) / (width * height * 3);
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"width", "height"})
      ->Args({640, 480})
      ->Args({416, 312})
      ->Args({1920, 1440})
      ->Unit(benchmark::kMillisecond);
}

// The display list drawn at the size, as every pixel frame begins.
void BM_Rasterise(benchmark::State& state) {
  const picture::Graphics graphics = CompleteGraphPicture();
  const auto width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  for (auto _ : state) {
    const std::vector<uint8_t> pixels = picture::Rasterise(graphics.calls, width, height);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_Rasterise)->Apply(Sizes);

// One encoder on the picture drawn at the size.
template <std::string (*Encode)(const presentation::PixelView&)>
void BM_Encode(benchmark::State& state) {
  const picture::Graphics graphics = CompleteGraphPicture();
  const auto width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const std::vector<uint8_t> pixels = picture::Rasterise(graphics.calls, width, height);
  const presentation::PixelView view{width, height, pixels, picture::ShownPalette(graphics)};
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = Encode(view);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, bytes, width, height);
}

std::string Kitty(const presentation::PixelView& view) {
  return presentation::EncodeKitty(view, {presentation::KittyImageId, 80, 25});
}
BENCHMARK(BM_Encode<Kitty>)->Name("BM_EncodeKitty")->Apply(Sizes);
std::string Sixel(const presentation::PixelView& view) { return presentation::EncodeSixel(view); }
BENCHMARK(BM_Encode<Sixel>)->Name("BM_EncodeSixel")->Apply(Sizes);

// The whole frame as written, drawing included, in a window of 80 x 25 cells of 8 x 20 pixels
// (640 x 480 for kitty, 640 x 480 above the last row for sixel, also where the largest sixel image
// is the window's 640 x 500), of 81 x 25 cells (sixel: 640 x 480 after a margin of 4 pixels) and
// of 200 x 60 cells.
void BM_PixelFrame(benchmark::State& state) {
  const picture::Graphics graphics = CompleteGraphPicture();
  const presentation::PixelProtocol* protocol =
      presentation::PixelProtocols[static_cast<size_t>(state.range(0))];
  const terminal::TerminalSize window{static_cast<int>(state.range(1)),
                                      static_cast<int>(state.range(2)), 0, 0};
  const presentation::Detected terminal{protocol, 8, 20, static_cast<int>(state.range(3)),
                                        static_cast<int>(state.range(4))};
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = presentation::PixelFrame(graphics, window, terminal);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
// protocol: 0 kitty, 1 sixel (PixelProtocols); the largest sixel image, 0 x 0 where not told
BENCHMARK(BM_PixelFrame)
    ->ArgNames({"protocol", "columns", "rows", "largest_width", "largest_height"})
    ->Args({0, 80, 24, 0, 0})
    ->Args({1, 80, 25, 0, 0})
    ->Args({1, 80, 25, 640, 500})
    ->Args({1, 81, 25, 0, 0})
    ->Args({0, 200, 60, 0, 0})
    ->Args({1, 200, 60, 0, 0})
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
  Report(state, bytes, picture::Width, picture::Height);
}
BENCHMARK(BM_EncodePng)->ArgName("level")->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
