#include "support/vterm_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "console/cp866.h"
#include "support/process.h"

namespace support {
namespace {

void ToPty(const char* bytes, size_t n, void* user) {
  int fd = *static_cast<int*>(user);
  while (n > 0) {
    ssize_t w = write(fd, bytes, n);
    if (w <= 0) return;
    bytes += w;
    n -= static_cast<size_t>(w);
  }
}

int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // an RGB colour: a 24-bit one, where COLORTERM declares them
}

}  // namespace

VtermSession::VtermSession(std::vector<std::string> args, int rows, int columns,
                           const std::map<std::string, std::string>& environment,
                           std::string program, SessionOptions options)
    : rows_(rows), columns_(columns), options_(options) {
  winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
  // No other session's child may keep this terminal open: it would not close when this one goes.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  if (options.captureErrors) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) throw std::runtime_error("tmpfile");
    errors_ = fcntl(fileno(file), F_DUPFD_CLOEXEC, 3);
    std::fclose(file);
  }
  tcgetattr(slave_, &modesBefore_);
  child_ = fork();
  if (child_ == 0) {
    if (options.asJob) {
      setpgid(0, 0);
    } else {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
    }
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(options.captureErrors ? errors_ : slave_, 2);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv(
        "COLORTERM");  // libvterm is asked for the 16 indexed colours unless a test says otherwise
    unsetenv("MINPATH_COLORS");
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{program.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, OnReply, this);
  screen_ = vterm_obtain_screen(vt_);
  static VTermScreenCallbacks callbacks{};
  callbacks.movecursor = OnMoveCursor;
  callbacks.settermprop = OnTermProp;
  callbacks.bell = OnBell;
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

VtermSession::~VtermSession() {
  if (Running()) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  vterm_free(vt_);
  close(master_);
  close(slave_);
  close(errors_);
}

int VtermSession::OnMoveCursor(VTermPos pos, VTermPos, int visible, void* user) {
  auto* self = static_cast<VtermSession*>(user);
  self->cursorColumn_ = pos.col + 1;
  self->cursorRow_ = pos.row + 1;
  self->cursorVisible_ = visible != 0;
  return 1;
}

int VtermSession::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<VtermSession*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
  if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = value->number;
  if (prop == VTERM_PROP_CURSORBLINK) self->cursorBlinks_ = value->boolean != 0;
  return 1;
}

int VtermSession::OnBell(void* user) {
  ++static_cast<VtermSession*>(user)->bells_;
  return 1;
}

void VtermSession::OnReply(const char* bytes, size_t n, void* user) {
  auto* self = static_cast<VtermSession*>(user);
  const SessionOptions& options = self->options_;
  if (options.silent) return;
  if (options.replyDelayMs == 0 && options.replyByteGapMs == 0)
    return ToPty(bytes, n, &self->master_);
  if (self->replies_.empty())
    self->replyDue_ =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.replyDelayMs);
  self->replies_.append(bytes, n);
}

void VtermSession::DeliverReplies() {
  while (!replies_.empty() && std::chrono::steady_clock::now() >= replyDue_) {
    const size_t n = options_.replyByteGapMs > 0 ? 1 : replies_.size();
    ToPty(replies_.data(), n, &master_);
    replies_.erase(0, n);
    replyDue_ += std::chrono::milliseconds(options_.replyByteGapMs);
  }
}

void VtermSession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EAGAIN && Running()) {
      Pump(1);
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

void VtermSession::Pump(int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() < 0) return;
    DeliverReplies();
    const int slice = static_cast<int>(std::min<long>(left.count(), replies_.empty() ? 20 : 1));
    if (readRate_ < 0) {
      if (!Running()) return;
      poll(nullptr, 0, slice);
      continue;
    }
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, slice) > 0) {
      char buffer[65536];
      // At a set rate, 10 ms worth of bytes and then a pause of 10 ms times as many.
      const size_t wanted =
          readRate_ > 0 ? static_cast<size_t>(std::max(readRate_ / 100, 1)) : sizeof buffer;
      ssize_t n = read(master_, buffer, std::min(wanted, sizeof buffer));
      if (n > 0) {
        vterm_input_write(vt_, buffer, static_cast<size_t>(n));
        received_.append(buffer, static_cast<size_t>(n));
      }
      if (readRate_ > 0) poll(nullptr, 0, 10);
    } else if (!Running()) {
      return;
    }
  }
}

testing::AssertionResult VtermSession::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t seen = received_.size();
  Clock::time_point stillSince = Clock::now();
  while (!done()) {
    const Clock::time_point now = Clock::now();
    if (received_.size() != seen || !Asleep()) {
      seen = received_.size();
      stillSince = now;
    } else if (now - stillSince >= std::chrono::milliseconds(StillMs)) {
      return testing::AssertionFailure()
             << "the screen stood still for " << StillMs << " ms, the program waiting:\n"
             << Text();
    }
    if (now > until) {
      return testing::AssertionFailure()
             << "not within " << timeoutMs << " ms, the screen still changing:\n"
             << Text();
    }
    Pump(10);
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult VtermSession::WaitForText(std::string_view text, int timeoutMs) {
  testing::AssertionResult shown =
      WaitUntil([&] { return Text().find(text) != std::string::npos; }, timeoutMs);
  if (!shown)
    return testing::AssertionFailure()
           << "no \"" << text << "\" on the screen: " << shown.message();
  return shown;
}

char32_t VtermSession::Glyph(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.chars[0] == 0 ? U' ' : cell.chars[0];
}

CellColours VtermSession::Colours(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return {ColourIndex(cell.fg, true), ColourIndex(cell.bg, false)};
}

std::string VtermSession::Row(int row) const { return Row(row, 1, columns_); }

std::string VtermSession::Row(int row, int x1, int x2) const {
  std::string out;
  for (int column = x1; column <= x2; ++column) console::AppendUtf8(out, Glyph(column, row));
  return out;
}

std::string VtermSession::Text() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) out += Row(row) + '\n';
  return out;
}

void VtermSession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ioctl(master_, TIOCSWINSZ, &ws);
}

void VtermSession::ClaimSize(int rows, int columns, int pixelWidth, int pixelHeight) {
  winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
             static_cast<unsigned short>(pixelWidth), static_cast<unsigned short>(pixelHeight)};
  ioctl(master_, TIOCSWINSZ, &ws);
}

void VtermSession::Signal(int sig) { kill(child_, sig); }

void VtermSession::Output(std::string_view bytes) { ToPty(bytes.data(), bytes.size(), &slave_); }

void VtermSession::DiscardInput() { tcflush(slave_, TCIFLUSH); }

void VtermSession::CloseTerminal() {
  close(master_);
  close(slave_);
  master_ = slave_ = -1;
}

std::string VtermSession::ErrorOutput() const {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    ssize_t n = pread(errors_, buffer, sizeof buffer, at);
    if (n <= 0) return text;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

bool VtermSession::Running() {
  if (exited_) return false;
  if (waitpid(child_, &status_, WNOHANG) == child_) exited_ = true;
  return !exited_;
}

bool VtermSession::Asleep() {
  if (!Running()) return true;
  pollfd fd{master_, POLLIN, 0};
  if (readRate_ >= 0 && poll(&fd, 1, 0) > 0) return false;
  int typed = 0;
  if (ioctl(slave_, FIONREAD, &typed) == 0 && typed > 0) return false;
  return ReadStat(child_).state == 'S';
}

int VtermSession::WaitExit(int timeoutMs) {
  if (!WaitUntil([&] { return !Running(); }, timeoutMs)) return -1;
  Pump(50);
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return -1;
}

termios VtermSession::Modes() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

int VtermSession::FileFlags() const { return fcntl(slave_, F_GETFL); }

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace support
