#include "presentation/png.h"

#include <zlib.h>

#include <array>
#include <span>
#include <string_view>

namespace presentation {
namespace {

constexpr std::array<uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t Paletted = 3;  // the colour type: indexes into PLTE

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  out.insert(out.end(), {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                         static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

// Length, type, data and the CRC of type and data.
void AppendChunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  AppendBigEndian(out, static_cast<uint32_t>(crc));
}

// Each row: filter type 0, then two pixels a byte, the left one in the high half.
std::vector<uint8_t> PackRows(const PixelView& image) {
  const size_t width = static_cast<size_t>(image.width);
  const size_t rowBytes = (width + 1) / 2 + 1;
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(image.height));
  for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
    uint8_t* row = &rows[y * rowBytes + 1];
    for (size_t x = 0; x < width; ++x) {
      const int index = image.pixels[y * width + x] & 15;
      row[x / 2] = static_cast<uint8_t>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
    }
  }
  return rows;
}

// The zlib stream of the data, all of it in one call; empty when zlib fails (with a valid level
// and strategy, only for want of memory).
std::vector<uint8_t> Deflate(std::vector<uint8_t>& data, int level, int strategy) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, MAX_WBITS, 8, strategy) != Z_OK) return {};
  std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = data.data();
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return {};
  return packed;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PixelView& image, int level, int strategy) {
  constexpr uint8_t BitDepth = 4;
  std::vector<uint8_t> header;
  AppendBigEndian(header, static_cast<uint32_t>(image.width));
  AppendBigEndian(header, static_cast<uint32_t>(image.height));
  // Deflate, adaptive filters, no interlace.
  header.insert(header.end(), {BitDepth, Paletted, 0, 0, 0});

  std::vector<uint8_t> palette;
  for (const picture::Rgb& colour : image.palette) {
    palette.insert(palette.end(), {colour.r, colour.g, colour.b});
  }

  std::vector<uint8_t> png(Signature.begin(), Signature.end());
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "PLTE", palette);
  std::vector<uint8_t> rows = PackRows(image);
  const std::vector<uint8_t> deflated = Deflate(rows, level, strategy);
  if (deflated.empty()) return {};
  AppendChunk(png, "IDAT", deflated);
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace presentation
