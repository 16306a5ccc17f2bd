#include "support/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/process.h"

namespace support {
namespace {

winsize WinsizeOf(PtyWindow window) {
  return {static_cast<unsigned short>(window.rows), static_cast<unsigned short>(window.columns),
          static_cast<unsigned short>(window.pixelWidth),
          static_cast<unsigned short>(window.pixelHeight)};
}

// The variables that change what the program finds out about its terminal.
constexpr const char* Detected[] = {
    "LC_ALL", "COLORTERM",      "MINPATH_COLORS", "MINPATH_PICTURE", "MINPATH_SAVE", "TMUX",
    "STY",    "SSH_CONNECTION", "SSH_TTY",        "KITTY_WINDOW_ID", "ESCDELAY"};

}  // namespace

PtyProcess::PtyProcess(const std::string& program, const std::vector<std::string>& args,
                       PtyWindow window, const std::map<std::string, std::string>& environment,
                       PtyOptions options) {
  winsize ws = WinsizeOf(window);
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
  if (child_ < 0) throw std::runtime_error("fork");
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
    for (const char* name : Detected) unsetenv(name);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProcess::~PtyProcess() {
  if (Running()) Kill();
  Close();
  if (errors_ >= 0) close(errors_);
}

long PtyProcess::Type(std::string_view bytes) { return write(master_, bytes.data(), bytes.size()); }

long PtyProcess::Read(char* buffer, size_t size, int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return 0;
  const ssize_t n = read(master_, buffer, size);
  return n > 0 ? n : 0;
}

bool PtyProcess::Readable() {
  pollfd fd{master_, POLLIN, 0};
  return poll(&fd, 1, 0) > 0;
}

void PtyProcess::Output(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(slave_, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void PtyProcess::SetWindow(PtyWindow window) {
  winsize ws = WinsizeOf(window);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyProcess::Signal(int sig) { kill(child_, sig); }

bool PtyProcess::Sleeping() {
  if (!Running()) return false;
  int typed = 0;
  if (ioctl(slave_, FIONREAD, &typed) == 0 && typed > 0) return false;
  return ReadStat(child_).state == 'S';
}

void PtyProcess::DiscardInput() { tcflush(slave_, TCIFLUSH); }

void PtyProcess::Close() {
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  master_ = slave_ = -1;
}

bool PtyProcess::Running() {
  if (!exited_ && wait4(child_, &status_, WNOHANG, &usage_) == child_) exited_ = true;
  return !exited_;
}

void PtyProcess::Kill() {
  if (exited_) return;
  kill(child_, SIGKILL);
  wait4(child_, &status_, 0, &usage_);
  exited_ = true;
}

std::string PtyProcess::ErrorOutput() const {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = pread(errors_, buffer, sizeof buffer, at);
    if (n <= 0) return text;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

}  // namespace support
