// Terminal bytes to PC keys, one byte at a time: a state for each kind of sequence being read,
// and the bounded start of it where its content matters (a key's parameters, a reply's text).
#include "terminal/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "console/cp866.h"
#include "console/keys.h"

namespace terminal {

using namespace console;  // the text screen: its cells, keys and colours
namespace {

constexpr uint8_t EscByte = 0x1b;

constexpr Key Extended(uint8_t scan) { return Key{0, scan}; }
constexpr Key FunctionKey(int n) {
  return Extended(static_cast<uint8_t>(n <= 10 ? F1 + n - 1 : F11 + n - 11));
}

bool Printable(uint8_t byte) { return byte >= 0x20 && byte <= 0x7e; }
bool Final(uint8_t byte) { return byte >= 0x40 && byte <= 0x7e; }
bool Parameter(uint8_t byte) { return byte >= 0x30 && byte <= 0x3f; }
bool Intermediate(uint8_t byte) { return byte >= 0x20 && byte <= 0x2f; }
// The private markers < = > ? that begin the parameters of a report rather than of a key.
bool Marker(char byte) { return byte >= 0x3c && byte <= 0x3f; }

// A byte on its own: a character key; both Backspace bytes give 8, CR and LF (keypad Enter
// under tmux) give 13, NUL (Ctrl+@) the PC's 0 and 3.
Key ByteKey(uint8_t byte) {
  switch (byte) {
    case 0x7f:
    case Backspace: return Key{Backspace, 0};
    case LineFeed:
    case Enter: return Key{Enter, 0};
    case 0x00: return Extended(3);
    default: return Key{byte, 0};
  }
}

// The keys of a final byte: CSI and SS3 (ESC O, application mode) share most of them.
struct FinalKey {
  char final;
  Key key;
  bool csi;  // ESC [ and the final byte, the parameters (modifiers) ignored
  bool ss3;  // ESC O and the final byte
};
constexpr FinalKey FinalKeys[] = {
    {'A', Extended(Up), true, true},        {'B', Extended(Down), true, true},
    {'C', Extended(Right), true, true},     {'D', Extended(Left), true, true},
    {'H', Extended(Home), true, true},      {'F', Extended(End), true, true},
    {'P', FunctionKey(1), true, true},      {'Q', FunctionKey(2), true, true},
    {'R', FunctionKey(3), true, true},      {'S', FunctionKey(4), true, true},
    {'Z', Extended(ShiftTab), true, false}, {'M', Key{Enter, 0}, false, true},  // keypad Enter
};

// The keys of ESC [ n ~ by their first parameter n: xterm's, tmux's and rxvt's (7 and 8).
struct TildeKey {
  int number;
  Key key;
};
constexpr TildeKey TildeKeys[] = {
    {1, Extended(Home)},  {2, Extended(Ins)},    {3, Extended(Del)},    {4, Extended(End)},
    {5, Extended(PgUp)},  {6, Extended(PgDn)},   {7, Extended(Home)},   {8, Extended(End)},
    {11, FunctionKey(1)}, {12, FunctionKey(2)},  {13, FunctionKey(3)},  {14, FunctionKey(4)},
    {15, FunctionKey(5)}, {17, FunctionKey(6)},  {18, FunctionKey(7)},  {19, FunctionKey(8)},
    {20, FunctionKey(9)}, {21, FunctionKey(10)}, {23, FunctionKey(11)}, {24, FunctionKey(12)},
};

std::optional<Key> FinalByteKey(char final, bool csi) {
  for (const FinalKey& entry : FinalKeys)
    if (entry.final == final && (csi ? entry.csi : entry.ss3)) return entry.key;
  return std::nullopt;
}

// A CSI key by its final byte, or for '~' by its first parameter.
std::optional<Key> CsiKey(std::string_view parameters, char final) {
  if (final != '~') return FinalByteKey(final, true);
  int number = 0;
  for (size_t i = 0;
       i < parameters.size() && parameters[i] >= '0' && parameters[i] <= '9' && number < 1000;
       ++i) {
    number = number * 10 + (parameters[i] - '0');
  }
  for (const TildeKey& entry : TildeKeys)
    if (entry.number == number) return entry.key;
  return std::nullopt;
}

// A sequence cut to MaxReply bytes keeps only its whole parameters.
std::string WholeParameters(std::string kept) {
  const size_t lastSeparator = kept.rfind(';');
  if (lastSeparator != std::string::npos && lastSeparator > 0) kept.resize(lastSeparator);
  return kept;
}

// A control function's parameters (after a private marker), intermediates and final byte at the
// start of `body`, what follows them its text; none where they are out of that order.
std::optional<Reply> TakenApart(std::string_view body) {
  Reply reply;
  size_t at = 0;
  if (!body.empty() && Marker(body[0])) reply.marker = body[at++];
  const auto run = [&body, &at](bool (*inside)(uint8_t)) {
    const size_t from = at;
    while (at < body.size() && inside(static_cast<uint8_t>(body[at]))) ++at;
    return std::string(body.substr(from, at - from));
  };
  reply.parameters = run(Parameter);
  reply.intermediates = run(Intermediate);
  if (at == body.size() || !Final(static_cast<uint8_t>(body[at]))) return std::nullopt;
  reply.final = body[at++];
  reply.text = body.substr(at);
  return reply;
}

std::optional<ReplyKind> KindOf(Introducer introducer, const Reply& reply) {
  for (const ReplyForm& form : ReplyForms) {
    if (form.introducer == introducer && form.marker == reply.marker &&
        form.intermediates == reply.intermediates && form.final == reply.final &&
        reply.text.starts_with(form.textStart) && reply.text.ends_with(form.textEnd))
      return form.kind;
  }
  return std::nullopt;
}

}  // namespace

std::vector<int> Reply::Numbers() const {
  std::vector<int> numbers{0};
  for (char byte : parameters) {
    if (byte == ';') {
      numbers.push_back(0);
    } else if (byte >= '0' && byte <= '9' && numbers.back() < 100000) {
      numbers.back() = numbers.back() * 10 + (byte - '0');
    } else {
      return {};
    }
  }
  return numbers;
}

int EscDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr) return DefaultEscDelayMs;
  const std::string_view value(text);
  int ms = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
  if (error != std::errc() || end != value.data() + value.size() || ms < 0)
    return DefaultEscDelayMs;
  return ms < 10000 ? ms : 10000;
}

void KeyDecoder::Feed(std::string_view bytes) {
  for (char byte : bytes) Step(static_cast<uint8_t>(byte));
}

bool KeyDecoder::Next(TerminalEvent& event, bool timedOut) {
  if (events_.empty() && timedOut && Incomplete()) Abandon();
  if (events_.empty()) return false;
  event = std::move(events_.front());
  events_.pop_front();
  return true;
}

int KeyDecoder::PauseMs(int answersDueMs) const {
  const bool report = state_ == State::Mouse || state_ == State::String ||
                      state_ == State::StringEscape ||
                      (state_ == State::Csi && !kept_.empty() && Marker(kept_[0]));
  if (report) return ReplyPauseMs;
  return replyExpected_ ? std::max(escDelayMs_, answersDueMs) : escDelayMs_;
}

void KeyDecoder::Step(uint8_t byte) {
  switch (state_) {
    case State::Ground: return Ground(byte);
    case State::Escape: return AfterEscape(byte);
    case State::Csi:
    case State::Ss3: return InSequence(byte);
    case State::LinuxFunction:
      Finish();
      if (byte >= 'A' && byte <= 'E') return EmitKey(FunctionKey(byte - 'A' + 1));
      if (!Printable(byte)) Ground(byte);
      return;
    case State::Mouse:
      if (--mouseBytes_ == 0) Finish();
      return;
    case State::String: return InString(byte);
    case State::StringEscape:
      if (byte == '\\') return EndString();
      Finish();  // an ESC that is not the terminator begins a new sequence
      Ground(EscByte);
      return AfterEscape(byte);
    case State::Utf8: return InCharacter(byte);
  }
}

void KeyDecoder::Ground(uint8_t byte) {
  if (byte == EscByte) {
    state_ = State::Escape;
  } else if (byte < 0x80) {
    EmitKey(ByteKey(byte));
  } else if (ReadsC1(byte)) {
    BeginC1(byte);
  } else if (charset_->utf8) {
    InCharacter(byte);
  } else if (const uint8_t key = charset_->keyOfByte[byte - 0x80]; key != 0) {
    EmitKey(Key{key, 0});
  }
}

// Bytes 0x80..0x9f are C1 controls in an 8-bit set without letters there, and in UTF-8 where a
// character would begin (there they cannot begin one).
bool KeyDecoder::ReadsC1(uint8_t byte) const {
  return byte >= 0x80 && byte < 0xa0 && (charset_->utf8 || charset_->c1Controls);
}

// A C1 control: the 8-bit form of ESC and a letter.
void KeyDecoder::BeginC1(uint8_t byte) {
  switch (byte) {
    case 0x9b: Begin(State::Csi); break;
    case 0x8f: Begin(State::Ss3); break;
    case 0x9d: BeginString(Introducer::Osc); break;
    case 0x90: BeginString(Introducer::Dcs); break;
    case 0x9f: BeginString(Introducer::Apc); break;
    case 0x9e: BeginString(Introducer::Pm); break;
    case 0x98: BeginString(Introducer::Sos); break;
    default: Finish(); break;  // another C1 control, or a stray string terminator
  }
}

void KeyDecoder::AfterEscape(uint8_t byte) {
  switch (byte) {
    case '[': return Begin(State::Csi);
    case 'O': return Begin(State::Ss3);
    case ']': return BeginString(Introducer::Osc);
    case 'P': return BeginString(Introducer::Dcs);
    case '_': return BeginString(Introducer::Apc);
    case '^': return BeginString(Introducer::Pm);
    case 'X': return BeginString(Introducer::Sos);
    case Tab: Finish(); return EmitKey(Extended(ShiftTab));  // the Linux console's Shift+Tab
    default: break;
  }
  // The program has no Alt keys: Esc typed just before another key is both keys.
  Finish();
  EmitKey(Key{Esc, 0});
  Ground(byte);
}

// Inside CSI or SS3: parameters up to the final byte. Any other byte cuts the sequence short and
// is read afresh: a key typed into a report that never ended still reaches the program.
void KeyDecoder::InSequence(uint8_t byte) {
  if (Parameter(byte) || Intermediate(byte)) return Keep(byte);
  if (!Final(byte)) {
    Finish();
    return Ground(byte);
  }
  if (state_ == State::Ss3) {
    Finish();
    if (const std::optional<Key> key = FinalByteKey(static_cast<char>(byte), false)) EmitKey(*key);
    return;
  }
  if (kept_.empty() && byte == 'M') {  // an X10 mouse report: three bytes of any value follow
    Finish();
    state_ = State::Mouse;
    mouseBytes_ = 3;
    return;
  }
  if (kept_.empty() && byte == '[') {  // ESC [ [ A .. E: F1..F5 of the Linux console
    Finish();
    state_ = State::LinuxFunction;
    return;
  }
  EndCsi(static_cast<char>(byte));
}

// A CSI ended: a reply of a form the program reads, else a key; a sequence with a private marker
// or intermediates is never a key (an SGR mouse report, a report nobody asked for).
void KeyDecoder::EndCsi(char final) {
  if (overflow_ && lostIntermediate_) return Finish();
  std::string body = overflow_ ? WholeParameters(kept_) : kept_;
  Finish();
  std::optional<Reply> reply = TakenApart(body + final);
  if (!reply || EmitReply(Introducer::Csi, *reply)) return;
  if (reply->marker != 0 || !reply->intermediates.empty()) return;
  if (const std::optional<Key> key = CsiKey(reply->parameters, final)) EmitKey(*key);
}

void KeyDecoder::BeginString(Introducer introducer) {
  Begin(State::String);
  string_ = introducer;
}

// A control string: ended by ST (ESC \, or 0x9c in an 8-bit set, C2 9C in UTF-8), an OSC also
// by BEL. A control byte ends the string cut short and is read afresh.
void KeyDecoder::InString(uint8_t byte) {
  if (byte == EscByte) {
    state_ = State::StringEscape;
    return;
  }
  // In UTF-8 the string's text may hold any character, and a C1 control is its character
  // U+0080..U+009F: C2 and one byte more, held back until that byte tells which.
  if (afterC2_) {
    afterC2_ = false;
    if (byte >= 0x80 && byte < 0xa0) return byte == 0x9c ? EndString() : BeginC1(byte);
    Keep(0xc2);
  }
  if (charset_->utf8 && byte == 0xc2) {
    afterC2_ = true;
    return;
  }
  const bool c1 = !charset_->utf8 && ReadsC1(byte);
  if ((byte == 0x07 && string_ == Introducer::Osc) || (c1 && byte == 0x9c)) return EndString();
  if (byte < 0x20 || byte == 0x7f || c1) {
    Finish();
    return Ground(byte);
  }
  Keep(byte);
}

// A DCS has parameters up to a final byte before its text; the other strings are all text.
void KeyDecoder::EndString() {
  std::optional<Reply> reply =
      string_ == Introducer::Dcs ? TakenApart(kept_) : Reply{.text = kept_};
  Finish();
  if (reply) EmitReply(string_, std::move(*reply));
}

// A UTF-8 character byte by byte: its code page 866 byte if it has one in the upper half (the
// glyphs of the control bytes would read as control keys, so those are dropped like any other).
// A malformed start is dropped and the bytes after it are read afresh.
void KeyDecoder::InCharacter(uint8_t byte) {
  character_.push_back(static_cast<char>(byte));
  const Utf8Char next = DecodeUtf8(character_);
  if (next.status == Utf8Char::Status::Incomplete) {
    state_ = State::Utf8;
    return;
  }
  const std::string rest = character_.substr(next.length);
  Finish();
  if (next.status == Utf8Char::Status::Ok && next.character < 0xa0)  // U+0080..U+009F: C1
    return BeginC1(static_cast<uint8_t>(next.character));
  if (next.status == Utf8Char::Status::Ok) {
    const std::optional<uint8_t> code = Cp866Of(next.character);
    if (code && *code >= 0x80) EmitKey(Key{*code, 0});
  }
  for (char after : rest) Step(static_cast<uint8_t>(after));
}

void KeyDecoder::Begin(State state) {
  Finish();
  state_ = state;
}

// The input stopped inside a sequence: it is given up; an ESC last of all (alone, or after a
// string cut short) was the Esc key.
void KeyDecoder::Abandon() {
  const bool loneEsc = state_ == State::Escape || state_ == State::StringEscape;
  Finish();
  if (loneEsc) EmitKey(Key{Esc, 0});
}

void KeyDecoder::Keep(uint8_t byte) {
  if (kept_.size() < MaxReply) {
    kept_.push_back(static_cast<char>(byte));
    return;
  }
  overflow_ = true;
  lostIntermediate_ = lostIntermediate_ || Intermediate(byte);
}

void KeyDecoder::Finish() {
  state_ = State::Ground;
  kept_.clear();
  overflow_ = false;
  lostIntermediate_ = false;
  character_.clear();
  afterC2_ = false;
}

void KeyDecoder::EmitKey(Key key) { events_.push_back({TerminalEvent::Kind::Key, key, {}}); }

bool KeyDecoder::EmitReply(Introducer introducer, Reply reply) {
  const std::optional<ReplyKind> kind = KindOf(introducer, reply);
  if (!kind) return false;
  reply.kind = *kind;
  if (*kind == ReplyKind::DeviceAttributes) replyExpected_ = false;  // the last answer
  events_.push_back({TerminalEvent::Kind::Reply, {}, std::move(reply)});
  return true;
}

}  // namespace terminal
