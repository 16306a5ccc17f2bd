// Terminal bytes to PC keys. The buffer is decoded one step at a time: a step is a key, a
// reply, bytes to drop, or the wait for more bytes when the buffer ends inside a sequence.
#include "console/key_decoder.h"

#include <optional>

#include "console/cp866.h"

namespace console {
namespace {

constexpr char EscByte = '\x1b';
constexpr size_t MaxSequence = 4096;  // a longer sequence is garbage: it is dropped

// PC scan codes of the keys without a character code.
enum Scan : uint8_t {
  ShiftTab = 15,
  F1 = 59,
  Home = 71,
  Up = 72,
  PgUp = 73,
  Left = 75,
  Right = 77,
  End = 79,
  Down = 80,
  PgDn = 81,
  Ins = 82,
  Del = 83,
  F11 = 133,
  F12 = 134,
};

constexpr Key Extended(uint8_t scan) { return Key{0, scan}; }
constexpr Key FunctionKey(int n) {
  return Extended(static_cast<uint8_t>(n <= 10 ? F1 + n - 1 : F11 + n - 11));
}

struct Step {
  enum class Kind { Event, Drop, Wait };
  Kind kind = Kind::Drop;
  size_t length = 0;
  TerminalEvent event{};
};

Step KeyStep(Key key, size_t length) {
  return {Step::Kind::Event, length, {TerminalEvent::Kind::Key, key, {}}};
}
Step DropStep(size_t length) { return {Step::Kind::Drop, length, {}}; }
Step WaitStep() { return {Step::Kind::Wait, 0, {}}; }
Step ReplyStep(std::string_view in, size_t length) {
  return {Step::Kind::Event,
          length,
          {TerminalEvent::Kind::Reply, {}, std::string(in.substr(0, length))}};
}
Step KeyOrDrop(std::optional<Key> key, size_t length) {
  return key ? KeyStep(*key, length) : DropStep(length);
}

// The end of the buffer inside a sequence: wait for the rest, unless no more is coming or the
// sequence is already too long to be real.
Step CutOff(size_t length, bool timedOut) {
  return timedOut || length >= MaxSequence ? DropStep(length) : WaitStep();
}

bool Printable(char byte) { return byte >= 0x20 && byte <= 0x7e; }

// A byte on its own: a character key; both Backspace bytes give 8, CR and LF (keypad Enter
// under tmux) give 13, NUL (Ctrl+@) the PC's 0 and 3.
Key ByteKey(uint8_t byte) {
  switch (byte) {
    case 0x7f:
    case 0x08: return Key{8, 0};
    case 0x0a:
    case 0x0d: return Key{13, 0};
    case 0x00: return Extended(3);
    default: return Key{byte, 0};
  }
}

// A UTF-8 character: its code page 866 byte if it has one in the upper half (the glyphs of
// the control bytes would read as control keys, so those are dropped like any other).
Step CharacterStep(std::string_view in, bool timedOut) {
  const Utf8Char next = DecodeUtf8(in);
  if (next.status == Utf8Char::Status::Incomplete) return CutOff(in.size(), timedOut);
  if (next.status == Utf8Char::Status::Malformed) return DropStep(next.length);
  const std::optional<uint8_t> byte = Cp866Of(next.character);
  if (byte && *byte >= 0x80) return KeyStep(Key{*byte, 0}, next.length);
  return DropStep(next.length);
}

// CSI keys by final byte and first parameter; the modifier parameter is ignored.
std::optional<Key> CsiKey(std::string_view parameters, char final) {
  int number = 0;
  for (size_t i = 0;
       i < parameters.size() && parameters[i] >= '0' && parameters[i] <= '9' && number < 1000;
       ++i) {
    number = number * 10 + (parameters[i] - '0');
  }
  switch (final) {
    case 'A': return Extended(Up);
    case 'B': return Extended(Down);
    case 'C': return Extended(Right);
    case 'D': return Extended(Left);
    case 'H': return Extended(Home);
    case 'F': return Extended(End);
    case 'Z': return Extended(ShiftTab);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return FunctionKey(final - 'P' + 1);
    case '~': break;
    default: return std::nullopt;
  }
  switch (number) {
    case 1:
    case 7: return Extended(Home);
    case 2: return Extended(Ins);
    case 3: return Extended(Del);
    case 4:
    case 8: return Extended(End);
    case 5: return Extended(PgUp);
    case 6: return Extended(PgDn);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return FunctionKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return FunctionKey(number - 11);
    case 23:
    case 24: return FunctionKey(number - 12);
    default: return std::nullopt;
  }
}

// ESC O and one byte: the cursor keys of application mode, F1..F4, keypad Enter.
std::optional<Key> Ss3Key(char final) {
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'F': return CsiKey({}, final);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return FunctionKey(final - 'P' + 1);
    case 'M': return Key{13, 0};
    default: return std::nullopt;
  }
}

// ESC [ [ A .. ESC [ [ E: F1..F5 of the Linux console.
Step LinuxFunctionStep(std::string_view in, bool timedOut) {
  if (in.size() == 3) return CutOff(3, timedOut);
  if (!Printable(in[3])) return DropStep(3);
  const bool known = in[3] >= 'A' && in[3] <= 'E';
  return KeyOrDrop(known ? std::optional<Key>(FunctionKey(in[3] - 'A' + 1)) : std::nullopt, 4);
}

// ESC [ parameters final. A private marker (? > < =) or the final 't' makes it a terminal
// reply (device attributes, graphics attributes, window reports); a reply that has begun is
// not cut by the Esc pause. A control byte inside drops what came before it.
Step CsiStep(std::string_view in, bool timedOut) {
  if (in.size() > 2 && in[2] == '[') return LinuxFunctionStep(in, timedOut);
  const bool reply =
      in.size() > 2 && (in[2] == '?' || in[2] == '>' || in[2] == '<' || in[2] == '=');
  size_t i = 2;
  for (; i < in.size() && i < MaxSequence; ++i) {
    const char byte = in[i];
    if (!Printable(byte)) return DropStep(i);
    if (byte >= 0x40) {
      if (reply || byte == 't') return ReplyStep(in, i + 1);
      return KeyOrDrop(CsiKey(in.substr(2, i - 2), byte), i + 1);
    }
  }
  return CutOff(i, timedOut && !reply);
}

// ESC _ ... ESC \ and ESC P ... ESC \: answers such as the graphics protocol's. Their
// content is printable; a control byte (Enter, Ctrl+C) ends the string as garbage.
Step StringStep(std::string_view in, bool timedOut) {
  size_t i = 2;
  for (; i < in.size() && i < MaxSequence; ++i) {
    const char byte = in[i];
    if (byte == EscByte) {
      // An ESC alone after the pause is the Esc key, not the string's end.
      if (i + 1 == in.size()) return timedOut ? DropStep(i) : WaitStep();
      return in[i + 1] == '\\' ? ReplyStep(in, i + 2) : DropStep(i);
    }
    if (!Printable(byte) && static_cast<unsigned char>(byte) < 0x80) return DropStep(i);
  }
  return CutOff(i, false);
}

Step EscapeStep(std::string_view in, bool timedOut) {
  if (in.size() == 1) return timedOut ? KeyStep(Key{27, 0}, 1) : WaitStep();
  const char next = in[1];
  switch (next) {
    case '[': return CsiStep(in, timedOut);
    case 'O':
      if (in.size() == 2) return CutOff(2, timedOut);
      return Printable(in[2]) ? KeyOrDrop(Ss3Key(in[2]), 3) : DropStep(2);
    case '_':
    case 'P': return StringStep(in, timedOut);
    case '\t': return KeyStep(Extended(ShiftTab), 2);  // the Linux console's Shift+Tab
    default: break;
  }
  if (Printable(next)) return DropStep(2);         // Alt and a character key
  if (static_cast<unsigned char>(next) >= 0x80) {  // Alt and a UTF-8 character
    const Step character = CharacterStep(in.substr(1), timedOut);
    return character.kind == Step::Kind::Wait ? character : DropStep(1 + character.length);
  }
  return KeyStep(Key{27, 0}, 1);  // Esc, then the control byte on its own
}

Step Decode(std::string_view in, bool timedOut) {
  const auto first = static_cast<unsigned char>(in[0]);
  if (first == 0x1b) return EscapeStep(in, timedOut);
  if (first < 0x80) return KeyStep(ByteKey(first), 1);
  return CharacterStep(in, timedOut);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) { buffer_.append(bytes); }

bool KeyDecoder::Next(TerminalEvent& event, bool escapeTimedOut) {
  while (!buffer_.empty()) {
    Step step = Decode(buffer_, escapeTimedOut);
    if (step.kind == Step::Kind::Wait) return false;
    buffer_.erase(0, step.length);
    if (step.kind == Step::Kind::Event) {
      event = std::move(step.event);
      return true;
    }
  }
  return false;
}

bool KeyDecoder::Incomplete() const {
  return !buffer_.empty() && Decode(buffer_, false).kind == Step::Kind::Wait;
}

}  // namespace console
