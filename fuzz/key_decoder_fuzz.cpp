// The key decoder on arbitrary terminal bytes with whole control strings and reports mixed in,
// cut into reads anywhere, with or without the pause passing between reads.
//
// The input's first byte picks the character set (UTF-8, or an 8-bit set that reads C1 bytes).
// Then come records: a header byte (bits 0-5 a length, bit 6 "a control string", bit 7 "the
// pause passes after it") and that many bytes. A plain record is one read of its bytes as they
// are. A control-string record is made into a whole control string or report (OSC, DCS, APC, PM,
// SOS, a CSI report, a mouse report; 7-bit or C1 form; its text the record's bytes repeated up to
// a few kilobytes), of a form the program reads or of another, and fed in two reads cut at a
// place its bytes choose.
//
// Checked: every key is one a PC keyboard gives; every reply is of bounded length; the decoder
// never holds more than its bound; after a whole string it is reading keys
// again; the keys are exactly those of the same input without its control strings (so no byte
// of one ever became a key) and each readable one gave one reply; and without pauses the events
// do not depend on where the reads were cut.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "terminal/charset.h"
#include "terminal/key_decoder.h"

namespace {

using terminal::KeyDecoder;
using terminal::TerminalEvent;

struct Record {
  std::string bytes;
  bool controlString = false;
  bool readable = false;  // gives a reply
  size_t cut = 0;         // a control string is fed in two reads, cut here
  bool pauseAfter = false;
};

// The text of a string: any byte but the controls that end or cut it.
std::string StringText(std::string_view raw, bool utf8, size_t length) {
  std::string text;
  for (size_t i = 0; i < length && !raw.empty(); ++i) {
    auto byte = static_cast<uint8_t>(raw[i % raw.size()]);
    if (byte < 0x20 || byte == 0x7f) byte = static_cast<uint8_t>(byte | 0x40);
    if (byte == 0x7f) byte = '~';
    if (!utf8 && byte >= 0x80 && byte < 0xa0) byte = static_cast<uint8_t>(byte + 0x20);
    // C2 and 0x80..0x9f would be a C1 control (ST, or an introducer that cuts the string)
    if (utf8 && byte >= 0x80 && byte < 0xa0 && !text.empty() && text.back() == '\xc2')
      byte = static_cast<uint8_t>(byte + 0x20);
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

// A whole control string or report made from a record's bytes.
Record ControlString(std::string_view raw, bool utf8) {
  const auto choice = static_cast<uint8_t>(raw.empty() ? 0 : raw[0]);
  const bool eightBit = (choice & 0x80) != 0;
  // In UTF-8 a C1 control is also its character U+0080..U+009F, inside a string too.
  const bool encoded = utf8 && (raw.size() < 3 || (raw[2] & 1) != 0);
  const size_t length = raw.size() * raw.size() * 2;  // up to some 8 KB
  Record record;
  record.controlString = true;
  record.cut = raw.size() < 2 ? 0 : static_cast<uint8_t>(raw[1]) * 37u;
  const std::string st = !eightBit ? "\x1b\\" : utf8 ? "\xc2\x9c" : "\x9c";
  auto introduce = [eightBit, encoded](char letter, char c1Byte) {
    if (!eightBit) return std::string("\x1b") + letter;
    return encoded ? std::string("\xc2") + c1Byte : std::string(1, c1Byte);
  };
  // A string of a form read (the cursor's colour, the cursor's style, whose end must be kept,
  // the graphics answer) or of another.
  const bool read = (choice & 0x20) != 0;
  const std::string text = StringText(raw, utf8, length);
  switch (choice % 8) {
    case 0:
    case 1:
      record.bytes = introduce(']', '\x9d') + (read ? "12;" : "0;") + text;
      record.bytes += choice % 8 == 0 ? st : "\a";
      record.readable = read;
      break;
    case 2:
      record.bytes = introduce('P', '\x90') +
                     (read ? "1$r" + StringText(raw, utf8, 64) + " q" : "0q" + text) + st;
      record.readable = read;
      break;
    case 3:
      record.bytes = introduce('_', '\x9f') + (read ? "G" : "H") + text + st;
      record.readable = read;
      break;
    case 4: record.bytes = introduce('^', '\x9e') + text + st; break;
    case 5: record.bytes = introduce('X', '\x98') + text + st; break;
    case 6: {  // a report with a private marker: its parameters, then a final byte
      const char marker = "?><="[choice / 8 % 4];
      std::string parameters;
      for (char byte : raw.substr(std::min<size_t>(raw.size(), 2)))
        parameters.push_back(static_cast<char>(0x30 + static_cast<uint8_t>(byte) % 12));
      const char final = "cSAt~Mqc"[choice / 32 % 8];
      record.bytes = introduce('[', '\x9b') + marker + parameters + final;
      // the device and the graphics attributes; '<' is an SGR mouse report
      record.readable = marker == '?' && (final == 'c' || final == 'S');
      break;
    }
    default:  // an X10 mouse report: three bytes of any value
      record.bytes = introduce('[', '\x9b') + "M";
      for (size_t i = 0; i < 3; ++i) record.bytes.push_back(i + 1 < raw.size() ? raw[i + 1] : ' ');
      break;
  }
  record.cut %= record.bytes.size() + 1;
  return record;
}

std::vector<Record> Records(const uint8_t* data, size_t size, bool utf8) {
  std::vector<Record> records;
  for (size_t i = 0; i < size;) {
    const uint8_t header = data[i++];
    const size_t length = std::min<size_t>(header & 0x3f, size - i);
    const std::string_view raw(reinterpret_cast<const char*>(data + i), length);
    Record record = (header & 0x40) != 0 ? ControlString(raw, utf8) : Record{std::string(raw)};
    record.pauseAfter = (header & 0x80) != 0;
    records.push_back(std::move(record));
    i += length;
  }
  return records;
}

// The scan codes of keys.h, and 3 for Ctrl+@ (NUL) as the PC gives it.
bool KnownScan(uint8_t scan) {
  using namespace console;
  for (uint8_t known : {uint8_t{3}, uint8_t{ShiftTab}, uint8_t{Home}, uint8_t{Up}, uint8_t{PgUp},
                        uint8_t{Left}, uint8_t{Right}, uint8_t{End}, uint8_t{Down}, uint8_t{PgDn},
                        uint8_t{Ins}, uint8_t{Del}, uint8_t{F11}, uint8_t{F12}})
    if (scan == known) return true;
  return scan >= F1 && scan <= F10;
}

void Check(const TerminalEvent& event) {
  if (event.kind == TerminalEvent::Kind::Key) {
    const bool valid = event.key.code != 0 ? event.key.scan == 0 : KnownScan(event.key.scan);
    if (!valid) std::abort();
    return;
  }
  const terminal::Reply& reply = event.reply;
  if (reply.parameters.size() + reply.intermediates.size() + reply.text.size() >
      KeyDecoder::MaxReply)
    std::abort();
}

struct Run {
  std::vector<TerminalEvent> events;
  bool paused = false;  // a pause gave something up
};

void Drain(KeyDecoder& decoder, Run& run, bool timedOut) {
  for (TerminalEvent event; decoder.Next(event, timedOut);) {
    Check(event);
    run.events.push_back(event);
  }
  if (decoder.HeldBytes() > KeyDecoder::MaxReply + 4) std::abort();
}

void Feed(KeyDecoder& decoder, Run& run, std::string_view bytes) {
  decoder.Feed(bytes);
  Drain(decoder, run, false);
}

// The pause passes: what is unfinished is given up.
void Settle(KeyDecoder& decoder, Run& run) {
  if (!decoder.Incomplete()) return;
  run.paused = true;
  Drain(decoder, run, true);
  if (decoder.Incomplete()) std::abort();
}

// Feeds the records, or only the plain ones; before each control string the pause passes, so
// that the string begins where keys are read in both.
Run Decode(const std::vector<Record>& records, const terminal::Charset& charset, bool withStrings,
           size_t& readableReplies) {
  KeyDecoder decoder(charset);
  Run run;
  readableReplies = 0;
  for (const Record& record : records) {
    if (record.controlString) {
      Settle(decoder, run);
      if (!withStrings) continue;
      Feed(decoder, run, std::string_view(record.bytes).substr(0, record.cut));
      Feed(decoder, run, std::string_view(record.bytes).substr(record.cut));
      if (decoder.Incomplete()) std::abort();  // swallowed whole, keys are read again
      readableReplies += record.readable ? 1 : 0;
    } else {
      Feed(decoder, run, record.bytes);
    }
    if (record.pauseAfter) Settle(decoder, run);
  }
  Drain(decoder, run, true);  // the program's last pause: what can end does end
  return run;
}

std::vector<console::Key> Keys(const Run& run) {
  std::vector<console::Key> keys;
  for (const TerminalEvent& event : run.events)
    if (event.kind == TerminalEvent::Kind::Key) keys.push_back(event.key);
  return keys;
}

size_t Replies(const Run& run) { return run.events.size() - Keys(run).size(); }

bool Same(const std::vector<TerminalEvent>& a, const std::vector<TerminalEvent>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].key != b[i].key || a[i].reply != b[i].reply) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const terminal::Charset latin1 = terminal::CharsetNamed("ISO-8859-1");
  const terminal::Charset& charset = (data[0] & 1) != 0 ? latin1 : terminal::Utf8Charset();
  const std::vector<Record> records = Records(data + 1, size - 1, charset.utf8);

  size_t readable = 0, none = 0;
  const Run mixed = Decode(records, charset, true, readable);
  const Run plain = Decode(records, charset, false, none);
  if (Keys(mixed) != Keys(plain) || Replies(mixed) != Replies(plain) + readable) std::abort();

  if (!mixed.paused) {  // no pause: the same events from all bytes in one read
    std::string whole;
    for (const Record& record : records) whole += record.bytes;
    KeyDecoder once(charset);
    Run all;
    Feed(once, all, whole);
    Drain(once, all, true);
    if (!Same(mixed.events, all.events)) std::abort();
  }
  return 0;
}
