#include "presentation/kitty.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "presentation/png.h"

namespace presentation {
namespace {

constexpr size_t ChunkCharacters = 4096;  // the most a chunk may carry; a multiple of 4

// The level and strategy that encode a picture of lines on a ground fastest and smallest: runs
// only, which deflate finds at once.
constexpr int Level = 1;

std::string Base64(const std::vector<uint8_t>& data) {
  static constexpr char Digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (size_t i = 0; i < data.size(); i += 3) {
    // At the end one or two bytes may be left: missing ones count as zero bits, and their digits
    // become '='. The single byte 0x4D gives "TQ==".
    const size_t left = data.size() - i;
    const uint32_t group = static_cast<uint32_t>(data[i]) << 16 |
                           (left > 1 ? data[i + 1] << 8 : 0) | (left > 2 ? data[i + 2] : 0);
    out += Digits[group >> 18 & 63];
    out += Digits[group >> 12 & 63];
    out += left > 1 ? Digits[group >> 6 & 63] : '=';
    out += left > 2 ? Digits[group & 63] : '=';
  }
  return out;
}

std::string IdKey(int id) { return "i=" + std::to_string(id); }

// The keys that place the image at the cursor into its cell box, the cursor left where it is.
std::string PlacementKeys(const KittyPlacement& placement) {
  return IdKey(placement.id) + ",c=" + std::to_string(placement.columns) +
         ",r=" + std::to_string(placement.rows) + ",C=1,q=1";
}

}  // namespace

std::string EncodeKitty(const PixelView& image, const KittyPlacement& placement) {
  const std::vector<uint8_t> png = EncodePng(image, Level, Z_RLE);
  if (png.empty()) return {};
  const std::string payload = Base64(png);
  std::string out;
  for (size_t at = 0; at < payload.size() || at == 0; at += ChunkCharacters) {
    // 5000 characters go as 4096 with m=1, then 904 with m=0, which ends the transmission.
    const bool last = at + ChunkCharacters >= payload.size();
    out += "\x1b_G";
    if (at == 0) out += "a=T,f=100," + PlacementKeys(placement) + ',';
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, ChunkCharacters);
    out += "\x1b\\";
  }
  return out;
}

std::string KittyPlaceAgain(const KittyPlacement& placement) {
  return "\x1b_Ga=p," + PlacementKeys(placement) + "\x1b\\";
}

std::string KittyQuery(int id) { return "\x1b_G" + IdKey(id) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"; }

// q=2 silences errors too, so deleting an image the terminal lacks brings no answer that
// KittyRefused would take for a refusal.
std::string KittyDelete(int id) { return "\x1b_Ga=d,d=I," + IdKey(id) + ",q=2\x1b\\"; }

std::string KittyUnplace(int id) { return "\x1b_Ga=d,d=i," + IdKey(id) + ",q=2\x1b\\"; }

std::optional<std::string_view> KittyAnswer(std::string_view text, int id) {
  if (!text.starts_with('G')) return std::nullopt;
  std::string_view keys = text.substr(1);
  const size_t semicolon = keys.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const std::string_view message = keys.substr(semicolon + 1);
  keys = keys.substr(0, semicolon);
  const std::string ours = IdKey(id);
  for (size_t start = 0; start <= keys.size();) {
    const size_t comma = std::min(keys.find(',', start), keys.size());
    if (keys.substr(start, comma - start) == ours) return message;
    start = comma + 1;
  }
  return std::nullopt;
}

bool KittyRefused(std::string_view text, int id) {
  const std::optional<std::string_view> answer = KittyAnswer(text, id);
  return answer && *answer != "OK";
}

}  // namespace presentation
