// Terminal bytes to PC keys. One parser for all that a terminal sends: keys (characters and
// escape sequences of xterm, tmux and the Linux console), and the control sequences and strings
// of ECMA-48 (CSI, OSC, DCS, APC, PM, SOS; also as C1 controls: bytes in an 8-bit set, their
// characters U+0080..U+009F in UTF-8) and mouse reports. Those are swallowed whole whatever their
// length and never become keys; each is taken apart by its syntax, and those of a form the
// program reads (terminal/replies.h) come out as replies. The parser keeps only a bounded prefix
// of a sequence. There are no Alt keys: an ESC that starts no sequence is the Esc key, and
// the byte after it a key of its own.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "terminal/charset.h"
#include "terminal/replies.h"

namespace terminal {

struct TerminalEvent {
  enum class Kind { Key, Reply };
  Kind kind = Kind::Key;
  console::Key key{};
  // A longer reply keeps its first MaxReply bytes: whole parameters, the start of a text.
  Reply reply;
};

// How long a lone Esc is told from the start of a sequence by default: long enough for the rest
// of a key's sequence to come over a remote link.
inline constexpr int DefaultEscDelayMs = 100;
// How long the rest of a terminal's report is waited for once it has begun: a reply may come in
// pieces over a slow link.
inline constexpr int ReplyPauseMs = 500;

// The lone-Esc pause: ESCDELAY in milliseconds as curses programs read it, else the default.
int EscDelayFromEnvironment();

class KeyDecoder {
 public:
  static constexpr size_t MaxReply = 256;

  // `charset` (the terminal's, for typed characters and C1 bytes) outlives the decoder.
  explicit KeyDecoder(const Charset& charset = Utf8Charset(), int escDelayMs = DefaultEscDelayMs)
      : charset_(&charset), escDelayMs_(escDelayMs) {}

  void Feed(std::string_view bytes);

  // The next complete event. When the input ends inside a sequence, `timedOut` says that nothing
  // more came within PauseMs(): the sequence is given up (a lone ESC is then the Esc key) and
  // what follows is read afresh.
  bool Next(TerminalEvent& event, bool timedOut = false);

  // True while the input ends inside a sequence (a lone ESC, a partial sequence or character).
  bool Incomplete() const { return state_ != State::Ground; }

  // How long to wait for the rest of an incomplete sequence before calling Next with `timedOut`:
  // the lone-Esc pause where it may be a key, longer for a report; while a reply is expected, a
  // sequence that may be a key waits as long as the answers are still due (`answersDueMs`) if
  // that is longer.
  int PauseMs(int answersDueMs = 0) const;

  // The terminal has been asked and its answers are due: an ESC may start a reply. The device
  // attributes reply, the last answer, ends the expectation.
  void ExpectReply(bool expected) { replyExpected_ = expected; }
  bool ReplyExpected() const { return replyExpected_; }

  // Bytes kept of the sequence being read: never more than MaxReply and a character's four.
  size_t HeldBytes() const { return kept_.size() + character_.size(); }

 private:
  enum class State { Ground, Escape, Csi, LinuxFunction, Ss3, Mouse, String, StringEscape, Utf8 };

  void Step(uint8_t byte);
  void Ground(uint8_t byte);
  void AfterEscape(uint8_t byte);
  void InSequence(uint8_t byte);
  void InString(uint8_t byte);
  void InCharacter(uint8_t byte);
  bool ReadsC1(uint8_t byte) const;
  void BeginC1(uint8_t byte);
  void Begin(State state);
  void BeginString(Introducer introducer);
  void EndCsi(char final);
  void EndString();
  void Abandon();
  void Keep(uint8_t byte);
  void Finish();  // back to reading keys, nothing kept
  void EmitKey(console::Key key);
  bool EmitReply(Introducer introducer, Reply reply);  // false: no reply of that form is read

  const Charset* charset_;
  int escDelayMs_;
  bool replyExpected_ = false;
  State state_ = State::Ground;
  Introducer string_ = Introducer::Osc;
  std::string kept_;               // the sequence so far after its introducer, up to MaxReply bytes
  bool overflow_ = false;          // bytes beyond MaxReply were skipped
  bool lostIntermediate_ = false;  // an intermediate byte among them: a CSI's form is unknown
  int mouseBytes_ = 0;             // bytes of an X10 mouse report still to come
  std::string character_;          // the bytes of a UTF-8 character read so far
  bool afterC2_ = false;           // the string's last byte was C2 (UTF-8), not yet kept
  std::deque<TerminalEvent> events_;
};

}  // namespace terminal
