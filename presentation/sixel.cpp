#include "presentation/sixel.h"

#include <algorithm>
#include <array>

namespace presentation {
namespace {

constexpr int BandRows = 6;
constexpr int MinimumRepeat = 4;  // "!4x" is no longer than "xxxx"

int Percent(uint8_t level) { return (level * 100 + 127) / 255; }

void AppendColours(std::string& out, const PixelView& image) {
  std::array<bool, 16> used{};
  for (uint8_t index : image.pixels) used[index & 15] = true;
  for (size_t i = 0; i < used.size(); ++i) {
    if (!used[i]) continue;
    const picture::Rgb& rgb = image.palette[i];
    out += '#' + std::to_string(i) + ";2;" + std::to_string(Percent(rgb.r)) + ';' +
           std::to_string(Percent(rgb.g)) + ';' + std::to_string(Percent(rgb.b));
  }
}

void AppendRun(std::string& out, char sixel, int count) {
  if (count >= MinimumRepeat) {
    out += '!' + std::to_string(count) + sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

// One colour's pass over a band after the left margin: a sixel per column, the margin one run
// with the empty columns that begin the pass, trailing empty columns left out.
void AppendPass(std::string& out, const uint8_t* bits, int width, int left) {
  int end = width;
  while (end > 0 && bits[end - 1] == 0) --end;
  int x = 0;
  while (x < end && bits[x] == 0) ++x;
  if (left + x > 0) AppendRun(out, '?', left + x);
  while (x < end) {
    int run = 1;
    while (x + run < end && bits[x + run] == bits[x]) ++run;
    AppendRun(out, static_cast<char>(0x3f + bits[x]), run);
    x += run;
  }
}

// The band's most frequent colour first, as one run over the whole band, then every other colour
// in it painted over that: a sixel leaves the pixels of its zero bits as they are. `top` is the
// image row of the band's first row, above the image within the top margin.
void AppendBand(std::string& out, const PixelView& image, int top, int left,
                std::vector<uint8_t>& bits) {
  const auto width = static_cast<size_t>(image.width);
  const int first = std::max(top, 0), end = std::min(top + BandRows, image.height);
  if (first >= end) return;
  std::fill(bits.begin(), bits.end(), uint8_t{0});
  std::array<int, 16> count{};
  int rows = 0;
  for (int y = first; y < end; ++y) {
    const uint8_t bit = static_cast<uint8_t>(1 << (y - top));
    rows |= bit;
    const uint8_t* pixel = image.pixels.data() + static_cast<size_t>(y) * width;
    for (size_t x = 0; x < width; ++x) {
      const uint8_t index = pixel[x] & 15;
      bits[index * width + x] |= bit;
      ++count[index];
    }
  }
  const auto ground =
      static_cast<size_t>(std::max_element(count.begin(), count.end()) - count.begin());
  out += '#' + std::to_string(ground);
  if (left > 0) AppendRun(out, '?', left);
  AppendRun(out, static_cast<char>(0x3f + rows), image.width);
  for (size_t index = 0; index < count.size(); ++index) {
    if (index == ground || count[index] == 0) continue;
    out += "$#" + std::to_string(index);
    AppendPass(out, bits.data() + index * width, image.width, left);
  }
}

}  // namespace

std::string EncodeSixel(const PixelView& image, SixelMargin margin) {
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(margin.left + image.width) + ';' +
                    std::to_string(margin.top + image.height);
  AppendColours(out, image);
  std::vector<uint8_t> bits(16 * static_cast<size_t>(image.width));
  for (int top = 0; top < margin.top + image.height; top += BandRows) {
    if (top > 0) out += '-';
    AppendBand(out, image, top - margin.top, margin.left, bits);
  }
  out += "\x1b\\";
  return out;
}

}  // namespace presentation
