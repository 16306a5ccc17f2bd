#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/halt.h"
#include "console/painter.h"
#include "console/sequences.h"

namespace console {
namespace {

// ---- Giving the terminal back: state kept where a signal handler can reach it ----

termios savedModes{};
bool modesSaved = false;
int wakeRead = -1, wakeWrite = -1;  // self-pipe: signal handlers poke it, the input loop reads it
// Written on every way out: the colours reset, the cursor shown, and what pictures add.
char resetBytes[128] = {};
size_t resetLength = 0;
char enterBytes[16] = "";  // written each time raw mode is entered
size_t enterLength = 0;

volatile sig_atomic_t inRawMode = 0;  // so that the destructor and atexit give the terminal back once

void RestoreModes() {
  if (!modesSaved || !inRawMode) return;
  inRawMode = 0;
  ssize_t ignored = write(STDOUT_FILENO, resetBytes, resetLength);
  (void)ignored;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
}

// `when`: TCSAFLUSH at the start (keys typed before it are stale); TCSADRAIN on a resume, so
// that keys typed before the stop and not yet read are not lost.
void EnterRaw(int when) {
  termios raw = savedModes;
  cfmakeraw(&raw);
  raw.c_oflag |= OPOST | ONLCR;  // error lines written after a crash still start on column 1
  // A read never blocks: the input poll() saw may be gone by then (read by the shell while the
  // program was stopped), and a blocked read would be deaf to resizes and resumes.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, when, &raw);
  inRawMode = 1;
  ssize_t ignored = write(STDOUT_FILENO, enterBytes, enterLength);
  (void)ignored;
}

void Wake(char why) {
  if (wakeWrite < 0) return;
  ssize_t ignored = write(wakeWrite, &why, 1);
  (void)ignored;
}

void OnEndingSignal(int sig) {
  RestoreModes();
  signal(sig, SIG_DFL);
  raise(sig);
}

constexpr char GoneMessage[] = "minpath: терминал закрыт";

// SIGHUP comes from a `kill` as well as from the terminal closing; only a terminal still there
// can be given back. A closed one reports a hang-up on standard input: the program then ends as
// when a read finds the terminal gone.
void OnHangUp(int sig) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (poll(&in, 1, 0) == 1 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    ssize_t ignored = write(STDERR_FILENO, GoneMessage, sizeof GoneMessage - 1);
    ignored = write(STDERR_FILENO, "\r\n", 2);
    (void)ignored;
    _exit(1);
  }
  OnEndingSignal(sig);
}

void OnResize(int) { Wake('w'); }

// Suspend with the terminal restored; on resume raw mode again and a full redraw.
void OnStop(int) {
  int saved = errno;
  RestoreModes();
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  struct sigaction again {};
  again.sa_handler = OnStop;
  again.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &again, nullptr);
  EnterRaw(TCSADRAIN);
  Wake('c');
  errno = saved;
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

void InstallHandlers() {
  for (int sig : {SIGTERM, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
    Handle(sig, OnEndingSignal);
  Handle(SIGHUP, OnHangUp);
  Handle(SIGWINCH, OnResize);
  Handle(SIGTSTP, OnStop);
  signal(SIGPIPE, SIG_IGN);
}

void OpenWakePipe() {
  int fds[2];
  if (pipe(fds) != 0) return;
  for (int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  wakeRead = fds[0];
  wakeWrite = fds[1];
}

constexpr std::string_view TooSmallMessage = "Увеличьте окно терминала до 80 × 25";

// The Linux console knows no cursor shapes (it would show part of the sequence) and has an
// underline already.
bool ShapesCursor() {
  const char* term = std::getenv("TERM");
  return term == nullptr || !std::string_view(term).starts_with("linux");
}

}  // namespace

bool Terminal::Usable() {
  const char* term = std::getenv("TERM");
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && term != nullptr && *term != '\0' &&
         std::strcmp(term, "dumb") != 0;
}

Terminal::Terminal()
    : decoder_(LocaleCharset(), EscDelayFromEnvironment()),
      utf8_(LocaleCharset().utf8),
      colours_(ColourModeOfEnvironment()),
      painter_(LocaleCharset(), colours_) {
  ResetAlsoWith(seq::ResetColours);
  ResetAlsoWith(seq::ShowCursor);
  // The text screen's cursor is an underline while the program runs, the user's own shape after.
  if (ShapesCursor()) {
    enterLength = seq::UnderlineCursor.copy(enterBytes, sizeof enterBytes);
    ResetAlsoWith(seq::TerminalCursor);
  }
  if (tcgetattr(STDIN_FILENO, &savedModes) == 0) modesSaved = true;
  OpenWakePipe();
  InstallHandlers();
  std::atexit(RestoreModes);
  EnterRaw(TCSAFLUSH);
  UpdateSize();
}

Terminal::~Terminal() { RestoreModes(); }

bool Terminal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void Terminal::UpdateSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
    size_.columns = ws.ws_col;
    size_.rows = ws.ws_row;
    size_.pixelWidth = ws.ws_xpixel;
    size_.pixelHeight = ws.ws_ypixel;
  }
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
      message += seq::Home;
      message += utf8_ ? TooSmallMessage : std::string_view("Window too small: 80 x 25 needed");
      Write(message);
      tooSmallShown_ = true;
      painter_.Invalidate();
    }
    return;
  }
  tooSmallShown_ = false;
  if (overlay_) return;
  std::string frame = painter_.Paint(screen);
  if (!frame.empty()) Write(frame);
}

void Terminal::Redraw() {
  painter_.Invalidate();
  tooSmallShown_ = false;
  if (!TooSmall() && overlay_) {
    overlay_();
    return;
  }
  if (last_ != nullptr) Present(*last_);
}

bool Terminal::ShowOverlay(std::function<bool()> draw) {
  overlay_ = std::move(draw);
  if (TooSmall() || overlay_()) return true;
  HideOverlay();
  return false;
}

void Terminal::HideOverlay() {
  overlay_ = nullptr;
  painter_.Invalidate();
}

void Terminal::LeaveBelow(int row) {
  std::string out(seq::ResetColours);
  if (row > Rows) {
    AppendCup(out, 1, Rows);
    out += "\r\n";
  } else {
    AppendCup(out, 1, row);
  }
  Write(out);
}

// Waits for input or a wake-up; resizes and resumes are handled here. False on a timeout.
bool Terminal::ReadInput(int timeoutMs) {
  for (;;) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    int ready = poll(fds, wakeRead >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return false;
    if (wakeRead >= 0 && (fds[1].revents & POLLIN) != 0) {
      char why[64];
      while (read(wakeRead, why, sizeof why) > 0) {
      }
      UpdateSize();
      Redraw();
    }
    if (fds[0].revents != 0) {
      char bytes[4096];
      ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n == 0 && (fds[0].revents & (POLLHUP | POLLERR)) == 0) continue;  // the input went elsewhere
      if (n <= 0) throw Halt{1, GoneMessage};
      decoder_.Feed(std::string_view(bytes, static_cast<size_t>(n)));
      return true;
    }
  }
}

bool Terminal::NextEvent(TerminalEvent& event, int timeoutMs) {
  if (!pendingKeys_.empty()) {
    event = {TerminalEvent::Kind::Key, pendingKeys_.front(), {}};
    pendingKeys_.pop_front();
    return true;
  }
  if (!DecodeEvent(event, timeoutMs)) return false;
  if (event.kind == TerminalEvent::Kind::Reply && replyListener_) replyListener_(event.reply);
  return true;
}

bool Terminal::DecodeEvent(TerminalEvent& event, int timeoutMs) {
  for (;;) {
    if (decoder_.Next(event)) return true;
    // A sequence begun and not ended within its pause is given up (a lone ESC is the Esc key).
    if (decoder_.Incomplete()) {
      if (ReadInput(decoder_.PauseMs())) continue;
      if (decoder_.Next(event, true)) return true;
    }
    if (!ReadInput(timeoutMs)) return false;
  }
}

void Terminal::PushBackKey(Key key) { pendingKeys_.push_back(key); }

void Terminal::ListenToReplies(std::function<void(std::string_view)> listener) {
  replyListener_ = std::move(listener);
}

void Terminal::ResetAlsoWith(std::string_view bytes) {
  if (resetLength + bytes.size() >= sizeof resetBytes) return;
  bytes.copy(resetBytes + resetLength, bytes.size());
  resetLength += bytes.size();
}

Key TerminalKeyboard::NextKey() {
  TerminalEvent event;
  for (;;) {
    terminal_.Present(screen_);
    if (terminal_.NextEvent(event) && event.kind == TerminalEvent::Kind::Key) return event.key;
  }
}

}  // namespace console
