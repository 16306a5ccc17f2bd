// The key decoder on arbitrary terminal bytes, cut into reads anywhere, with or without the
// lone-Esc pause between reads. The input is a list of reads: a header byte (bits 0-5 the
// read's length, bit 7 "the pause passes after it") and then that many bytes.
//
// Checked: every key is one a PC keyboard gives (a character code, or 0 and a known scan code);
// every reply is a whole escape sequence; and without pauses the keys and replies do not
// depend on where the reads were cut.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace {

using console::KeyDecoder;
using console::TerminalEvent;

struct Read {
  std::string_view bytes;
  bool pauseAfter = false;
};

std::vector<Read> Reads(const uint8_t* data, size_t size) {
  std::vector<Read> reads;
  for (size_t i = 0; i < size;) {
    const uint8_t header = data[i++];
    const size_t length = std::min<size_t>(header & 0x3f, size - i);
    reads.push_back({{reinterpret_cast<const char*>(data + i), length}, (header & 0x80) != 0});
    i += length;
  }
  return reads;
}

bool KnownScan(uint8_t scan) {
  switch (scan) {
    case 3:                                         // Ctrl+@ (NUL)
    case 15:                                        // Shift+Tab
    case 71: case 72: case 73: case 75: case 77:    // Home Up PgUp Left Right
    case 79: case 80: case 81: case 82: case 83:    // End Down PgDn Ins Del
    case 133: case 134:                             // F11 F12
      return true;
    default:
      return scan >= 59 && scan <= 68;              // F1..F10
  }
}

void Check(const TerminalEvent& event) {
  if (event.kind == TerminalEvent::Kind::Key) {
    const bool valid = event.key.code != 0 ? event.key.scan == 0 : KnownScan(event.key.scan);
    if (!valid) std::abort();
    return;
  }
  if (event.reply.size() < 3 || event.reply[0] != '\x1b') std::abort();
}

// Takes every complete event; `timedOut` as after a lone-Esc pause with nothing more read.
void Drain(KeyDecoder& decoder, std::vector<TerminalEvent>& events, bool timedOut) {
  for (TerminalEvent event; decoder.Next(event, timedOut);) {
    Check(event);
    events.push_back(event);
  }
}

bool Same(const std::vector<TerminalEvent>& a, const std::vector<TerminalEvent>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].key != b[i].key || a[i].reply != b[i].reply) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<Read> reads = Reads(data, size);
  KeyDecoder cut;
  std::vector<TerminalEvent> events;
  std::string whole;
  bool paused = false;
  for (const Read& read : reads) {
    cut.Feed(read.bytes);
    whole += read.bytes;
    Drain(cut, events, false);
    if (read.pauseAfter && cut.Incomplete()) {
      paused = true;
      TerminalEvent event;
      if (cut.Next(event, true)) {
        Check(event);
        events.push_back(event);
      }
      Drain(cut, events, false);
    }
  }
  if (!paused) {
    KeyDecoder once;
    once.Feed(whole);
    std::vector<TerminalEvent> expected;
    Drain(once, expected, false);
    if (!Same(events, expected)) std::abort();
  }
  Drain(cut, events, true);  // the program's last pause: what can end does end
  return 0;
}
