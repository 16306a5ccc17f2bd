#include "terminal/terminal.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "console/halt.h"
#include "console/keys.h"
#include "terminal/environment.h"
#include "terminal/painter.h"
#include "terminal/sequences.h"

namespace terminal {

using namespace console;  // the text screen: its cells, keys and colours
namespace {

// The lowest row with anything on it: a glyph or a colour other than black.
int LowestUsedRow(const Screen& screen) {
  for (int row = Rows; row >= 1; --row)
    for (int column = 1; column <= Columns; ++column) {
      const Cell& cell = screen.At(column, row);
      if ((cell.glyph != ' ' && cell.glyph != 0) || cell.background != 0) return row;
    }
  return 0;
}

// The cursor to the start of the row below the last one used, for the shell's prompt.
std::string BelowTheScreen(const Screen& screen) {
  const int row = LowestUsedRow(screen) + 1;
  std::string out;
  AppendCup(out, 1, std::min(row, Rows));
  if (row > Rows) out += "\r\n";
  return out;
}

// Writes what the terminal takes before `deadlineMs` (on the platform's clock), signals or not.
void WriteBefore(Platform& platform, std::string_view bytes, int64_t deadlineMs) {
  while (!bytes.empty()) {
    const long n = platform.Write(bytes);
    if (n < 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
    const int64_t left = deadlineMs - platform.NowMs();
    if (left <= 0) return;
    if (n == 0) platform.Wait(true, static_cast<int>(std::min<int64_t>(left, 20)));
  }
}

// The style a DECRQSS answer reports ("n SP q"), set again; none where it is not one.
std::optional<std::string> StyleSetAgain(const Reply& reply) {
  const std::string_view text = reply.text;
  const size_t end = text.find(' ');
  const std::string_view style = text.substr(0, end);
  const bool number =
      !style.empty() && style.size() <= 2 &&
      std::all_of(style.begin(), style.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!number || text.substr(end) != " q") return std::nullopt;
  return std::string(seq::Csi) + std::string(style) + " q";
}

// True for black written as rgb:0/0/0 (of any number of digits) or #000...: what a terminal whose
// cursor takes the text's colour reports (alacritty), which set again would hide the cursor on a
// dark background. The terminal's own colour is given back instead, as where nothing is told.
bool IsBlack(std::string_view colour) {
  for (const std::string_view prefix : {"rgb:", "#"}) {
    if (!colour.starts_with(prefix)) continue;
    const std::string_view digits = colour.substr(prefix.size());
    return !digits.empty() &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '/'; });
  }
  return false;
}

// The colour an OSC 12 answer reports ("12;colour"), set again; none where it is not written
// as colours are (letters, digits, / : # . and ,), as nothing else the terminal sent is written
// back, or where it is black.
std::optional<std::string> ColourSetAgain(const Reply& reply) {
  const std::string_view text = reply.text;
  const std::string_view colour = text.substr(text.find(';') + 1);
  const auto inColour = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("/:#.,").find(c) != std::string_view::npos;
  };
  if (colour.empty() || !std::all_of(colour.begin(), colour.end(), inColour) || IsBlack(colour))
    return std::nullopt;
  return std::string(seq::CursorColour) + std::string(colour) + std::string(seq::St);
}

}  // namespace

// The Linux console knows no cursor shapes nor colours (it would show part of the sequences) and
// has an underline already.
bool StylesCursor() {
  const char* term = std::getenv("TERM");
  return term == nullptr || !std::string_view(term).starts_with("linux");
}

// What every way out writes (a leave, a stop, and a fault through the emergency bytes): a control
// string that may have been cut ended, the last frame, the user's cursor given back (after the
// frame, which may set the cursor's colour), what pictures add (a kitty image to delete), the
// colours reset and the cursor shown, on a fresh line below the screen when there is one.
std::string Terminal::WayOutBytes(const WayOut& way) const {
  std::string out(way.cut ? seq::St : "");
  out += way.frame;
  out += cursorStyleWayOut_;
  out += cursorColourWayOut_;
  out += way.stopping ? pictureStopWayOut_ : pictureWayOut_;
  out += seq::ResetColours;
  // The shell's row in the terminal's own colours, so that its cursor shows on it (a black
  // cursor of a black-on-white terminal would stand on the screen's black).
  if (way.below != nullptr) out += BelowTheScreen(*way.below) + std::string(seq::EraseRowEnd);
  out += seq::ShowCursor;
  return out;
}

Terminal::Terminal(Platform& platform)
    : platform_(platform),
      typed_(LocaleCharset()),
      decoder_(KeyCharset(LocaleCharset()), EscDelayFromEnvironment()),
      utf8_(LocaleCharset().utf8),
      colours_(ColourModeOfEnvironment()),
      painter_(LocaleCharset(),
               {.colours = colours_,
                .colourCursor = StylesCursor(),
                .erasesInColour = ErasesInColour(std::getenv, platform.TerminfoFlag("bce"))}) {
  // The text screen's cursor is an underline in its cell's text colour while the program runs,
  // the user's own shape and colour after.
  if (StylesCursor()) {
    cursorShape_ = seq::UnderlineCursor;
    cursorStyleWayOut_ = seq::TerminalCursor;
    cursorColourWayOut_ = seq::TerminalCursorColour;
  }
  platform_.InstallSignalHandlers();
  platform_.SetEmergencyBytes(WayOutBytes({}));
  platform_.EnterRawMode(true);
  UpdateSize();
}

Terminal::~Terminal() { platform_.LeaveRawMode(LeaveDrainMs); }

bool Terminal::Write(std::string_view bytes) {
  if (failed_) return false;
  queue_.Add(bytes);
  Flush();
  while (!failed_ && queue_.Full()) Pump(-1);
  return !failed_;
}

// Writes what the terminal takes now.
void Terminal::Flush() {
  while (!queue_.Unsent().empty()) {
    const long n = platform_.Write(queue_.Unsent());
    if (n < 0) failed_ = true;
    if (n <= 0) break;
    queue_.Taken(static_cast<size_t>(n));
  }
  if (failed_) queue_.Drop();
}

// One wait for input, room to write or a signal; writes the queue and reads input into the
// decoder. True when input was read.
bool Terminal::Pump(int timeoutMs) {
  const Readiness ready = platform_.Wait(!queue_.Unsent().empty(), timeoutMs);
  if (ready.signal) ActOnSignals();
  if (ready.output) Flush();
  if (!ready.input) return false;
  char bytes[4096];
  const long n = platform_.Read(bytes, sizeof bytes);
  if (n < 0) throw Halt{1, std::string(GoneMessage)};
  decoder_.Feed(typed_.Convert(std::string_view(bytes, static_cast<size_t>(n))));
  return n > 0;
}

void Terminal::ActOnSignals() {
  const Signals came = platform_.TakeSignals();
  if (came.hungUp) throw Halt{1, std::string(GoneMessage)};
  if (came.ending != 0) throw Halt{128 + came.ending, {}, came.ending};
  if (came.stopRequested) Stop();
  if (came.resumed) Resume();
  if (came.stopRequested || came.resumed || came.resized) redrawDue_ = true;
}

// Stops with the terminal given back (what is queued is drawn again after the resume anyway).
void Terminal::Stop() {
  platform_.DropUnsentOutput();
  queue_.Drop();
  WriteBefore(platform_, WayOutBytes({.stopping = true}), platform_.NowMs() + LeaveWriteMs);
  platform_.LeaveRawMode(LeaveDrainMs);
  platform_.Suspend();
  Resume();
}

// Raw mode again after a stop; the text screen's cursor is shaped again with the next frame.
void Terminal::Resume() {
  platform_.EnterRawMode(false);
  cursorShaped_ = false;
}

void Terminal::UpdateSize() {
  const TerminalSize window = platform_.QueryWindowSize();
  size_.columns = std::clamp(window.columns, 0, MaxColumns);
  size_.rows = std::clamp(window.rows, 0, MaxRows);
  size_.pixelWidth = std::clamp(window.pixelWidth, 0, MaxPixels);
  size_.pixelHeight = std::clamp(window.pixelHeight, 0, MaxPixels);
  size_.density = window.density > 0 ? std::min(window.density, MaxDensity) : 0;
}

bool Terminal::TooSmall() const {
  // A terminal that reports no size at all is taken at its word of being large enough.
  return size_.columns > 0 && size_.rows > 0 && (size_.columns < Columns || size_.rows < Rows);
}

void Terminal::Present(Screen& screen) {
  last_ = &screen;
  if (TooSmall()) {
    if (!tooSmallShown_) {
      std::string message(seq::ResetColours);
      message += seq::ClearScreen;
      message += utf8_ ? TooSmallMessage : TooSmallAsciiMessage;
      Write(message);
      tooSmallShown_ = true;
      painter_.Invalidate();
    }
    return;
  }
  tooSmallShown_ = false;
  if (overlay_) return;
  std::string frame = painter_.Paint(screen);
  if (frame.empty()) return;
  if (!cursorShaped_) Write(cursorShape_);
  cursorShaped_ = true;
  Write(frame);
  platform_.SetEmergencyBytes(WayOutBytes({.below = &screen}));
}

void Terminal::Redraw() {
  painter_.Invalidate();
  tooSmallShown_ = false;
  if (!TooSmall() && overlay_) {
    DrawOverlay();
    return;
  }
  if (last_ != nullptr) Present(*last_);
}

bool Terminal::ShowOverlay(std::function<bool()> draw) {
  overlay_ = std::move(draw);
  if (TooSmall() || DrawOverlay()) return true;
  HideOverlay();
  return false;
}

// Draws the picture over the window. The one drawn before it is superseded: what the terminal has
// not taken of it yet is dropped (a resize storm queues no outdated pictures), and a control
// string cut short is ended.
bool Terminal::DrawOverlay() {
  queue_.BeginPicture();
  const bool drawn = overlay_();
  queue_.EndPicture();
  return drawn;
}

// The picture's buffers are gone by now; what the allocator keeps of them is given back.
void Terminal::HideOverlay() {
  overlay_ = nullptr;
  painter_.Invalidate();
  platform_.GiveMemoryBack();
}

void Terminal::Leave(Screen& screen, bool cut) {
  const int64_t deadlineMs = platform_.NowMs() + LeaveWriteMs;
  if (cut) {
    // The kernel's flush can take bytes that no count showed as unsent (a pseudo-terminal's own
    // buffer): a control string may have been cut whatever was left in the queue, and cells may
    // be missing. The terminator is harmless outside a string.
    platform_.DropUnsentOutput();
    queue_.Drop();
    painter_.Invalidate();
  }
  if (overlay_) HideOverlay();  // a picture shown at the end gives way to the text screen
  // In a window too small for the screen its message stays, the shell's prompt on the next line.
  const bool small = TooSmall();
  const std::string frame = small ? std::string("\r\n") : painter_.Paint(screen);
  WriteBefore(platform_,
              std::string(queue_.Unsent()) +
                  WayOutBytes({.cut = cut, .frame = frame, .below = small ? nullptr : &screen}),
              deadlineMs);
  queue_.Drop();
  platform_.LeaveRawMode(LeaveDrainMs);
}

// Waits up to `timeoutMs` for input, writing the queue and acting on signals meanwhile; a resize
// or a resume redraws the screen here. True when input was read.
bool Terminal::ReadInput(int timeoutMs) {
  const int64_t deadlineMs = platform_.NowMs() + std::max(timeoutMs, 0);
  for (;;) {
    const bool read = Pump(timeoutMs);
    if (redrawDue_) {
      redrawDue_ = false;
      UpdateSize();
      Redraw();
    }
    if (read) return true;
    if (timeoutMs < 0) continue;
    timeoutMs = static_cast<int>(deadlineMs - platform_.NowMs());
    if (timeoutMs <= 0) return false;
  }
}

bool Terminal::NextEvent(TerminalEvent& event, int timeoutMs) {
  if (!pendingKeys_.empty()) {
    event = {TerminalEvent::Kind::Key, pendingKeys_.front(), {}};
    pendingKeys_.pop_front();
    return true;
  }
  if (!DecodeEvent(event, timeoutMs)) return false;
  if (event.kind != TerminalEvent::Kind::Reply) return true;
  TakeCursorReport(event.reply);
  if (replyListener_) replyListener_(event.reply);
  return true;
}

// The user's cursor as the terminal told it, asked at start-up before the text screen shaped it:
// given back on every way out instead of the terminal's own.
void Terminal::TakeCursorReport(const Reply& reply) {
  if (!StylesCursor()) return;
  std::optional<std::string> back;
  if (reply.kind == ReplyKind::CursorStyle && (back = StyleSetAgain(reply)))
    cursorStyleWayOut_ = *back;
  if (reply.kind == ReplyKind::CursorColour && (back = ColourSetAgain(reply)))
    cursorColourWayOut_ = *back;
  if (back) platform_.SetEmergencyBytes(WayOutBytes({.below = last_}));
}

bool Terminal::DecodeEvent(TerminalEvent& event, int timeoutMs) {
  for (;;) {
    if (decoder_.Next(event)) return true;
    // A sequence begun and not ended within its pause is given up (a lone ESC is the Esc key).
    if (decoder_.Incomplete()) {
      if (ReadInput(decoder_.PauseMs(AnswersDueMs()))) continue;
      if (decoder_.Next(event, true)) return true;
    }
    if (!ReadInput(timeoutMs)) return false;
  }
}

void Terminal::PushBackKey(Key key) { pendingKeys_.push_back(key); }

void Terminal::ExpectAnswers(int ms) {
  answersDueMs_ = platform_.NowMs() + ms;
  decoder_.ExpectReply(ms > 0);
}

int Terminal::AnswersDueMs() {
  if (!decoder_.ReplyExpected()) return 0;
  const int64_t left = answersDueMs_ - platform_.NowMs();
  if (left > 0) return static_cast<int>(left);
  decoder_.ExpectReply(false);  // too late: an ESC from now on is the Esc key after ESCDELAY
  return 0;
}

void Terminal::ListenToReplies(std::function<void(const Reply&)> listener) {
  replyListener_ = std::move(listener);
}

void Terminal::ResetAlsoWith(std::string_view bytes, std::string_view onStop) {
  pictureWayOut_ += bytes;
  pictureStopWayOut_ += onStop;
  platform_.SetEmergencyBytes(WayOutBytes({}));
}

Key TerminalKeyboard::NextKey() {
  TerminalEvent event;
  for (;;) {
    if (!terminal_.NextEvent(event, 0)) {
      terminal_.Present(screen_);
      if (!terminal_.NextEvent(event)) continue;
    }
    if (event.kind != TerminalEvent::Kind::Key) continue;
    if (terminal_.TooSmall()) {
      if (event.key.code == Esc) throw Halt{};  // the way out the message names
      // The user cannot see what another key would answer.
      if (event.key.code != CtrlC) continue;
    }
    return event.key;
  }
}

}  // namespace terminal
