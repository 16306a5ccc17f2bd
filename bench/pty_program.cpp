/*
 * Runs the program as a child on a pseudo-terminal and plays the terminal's part from a single
 * thread. All output comes in through ReadSome, which appends it to output_ and notes its offset
 * and time in reads_. Nothing reads in the background, so output waits in the terminal until a
 * sending or waiting method is called. Once exited_ is set the child has been reaped, and the
 * destructor leaves its process id alone.
 */
#include "bench/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

winsize WinsizeOf(WindowSize size) {
  return {static_cast<unsigned short>(size.rows), static_cast<unsigned short>(size.columns),
          static_cast<unsigned short>(size.pixelWidth),
          static_cast<unsigned short>(size.pixelHeight)};
}

// An empty environment variable counts as unset, and the path compiled in as the macro is used.
std::string Binary() {
  const char* chosen = std::getenv("MINPATH_BINARY");
  return chosen != nullptr && *chosen != '\0' ? chosen : MINPATH_BINARY;
}

int SlaveOf(int master) {
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) throw std::runtime_error("pty slave");
  return slave;
}

}  // namespace

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

PtyProgram::PtyProgram(WindowSize size, const std::map<std::string, std::string>& environment) {
  winsize ws = WinsizeOf(size);
  const std::string program = Binary();
  child_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (child_ < 0) throw std::runtime_error("forkpty");
  if (child_ == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    // Variables inherited from the caller's shell would make runs differ. They go before the
    // caller's map is applied, so the map can set any of them again.
    for (const char* name : {"LC_ALL", "COLORTERM", "MINPATH_COLORS", "MINPATH_PICTURE", "TMUX",
                             "STY", "SSH_CONNECTION", "SSH_TTY", "KITTY_WINDOW_ID", "ESCDELAY"})
      unsetenv(name);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Send relies on this: a full input queue must give EAGAIN, not block while output waits to be
  // read.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  if (!exited_) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  close(master_);
}

bool PtyProgram::ReadSome(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  // At 1 << 20 bytes a second one read takes at most 10485 bytes, and the pause below makes that
  // 10 ms worth.
  const size_t wanted =
      readRate_ > 0 ? std::min(sizeof buffer, static_cast<size_t>(readRate_ / 100)) : sizeof buffer;
  const ssize_t n = read(master_, buffer, wanted);
  if (n <= 0) return false;
  if (readRate_ > 0) poll(nullptr, 0, 10);
  lastRead_ = Clock::now();
  // The key is the offset before the append. As n is positive here, keys strictly increase and no
  // entry is lost.
  reads_.emplace(output_.size(), lastRead_);
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

Clock::time_point PtyProgram::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    // A program blocked on writing its output reads no input, so output is drained here while
    // waiting for room.
    pollfd fds{master_, POLLIN | POLLOUT, 0};
    poll(&fds, 1, 10);
    if ((fds.revents & POLLIN) != 0) ReadSome(0);
  }
  return Clock::now();
}

void PtyProgram::Pump(int ms) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
  for (Clock::time_point now = Clock::now(); now < until; now = Clock::now())
    ReadSome(static_cast<int>(MsBetween(now, until)) + 1);
}

bool PtyProgram::WaitFor(std::string_view text, size_t from, int timeoutMs) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Each search restarts at from, so text split between two reads is still found. Empty text
  // matches once the output is at least from bytes long.
  while (output_.find(text, from) == std::string::npos) {
    if (Clock::now() > until) return false;
    ReadSome(10);
  }
  return true;
}

void PtyProgram::WaitQuiet(int quietMs, int timeoutMs) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < until && ReadSome(quietMs)) {
  }
}

bool PtyProgram::Idle() {
  // Asked on the slave side, FIONREAD counts the typed bytes the program has yet to read.
  const int slave = SlaveOf(master_);
  int typed = 0;
  ioctl(slave, FIONREAD, &typed);
  close(slave);
  if (typed > 0) return false;
  std::ifstream file("/proc/" + std::to_string(child_) + "/stat");
  std::string line;
  std::getline(file, line);
  // The process name stands in parentheses and may itself contain ")" or spaces, so the state
  // letter is looked for after the last one. An unreadable file leaves the line empty and gives
  // false.
  const size_t close = line.rfind(')');
  return close != std::string::npos && line.compare(close + 1, 2, " S") == 0;
}

bool PtyProgram::WaitIdle(int timeoutMs) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Idle twice in a row, some time apart: a program between two reads may look asleep once.
  for (int idle = 0; idle < 2;) {
    if (Clock::now() > until) return false;
    Pump(20);
    idle = Idle() ? idle + 1 : 0;
  }
  return true;
}

void PtyProgram::Resize(WindowSize size) {
  winsize ws = WinsizeOf(size);
  // When the size changes, the kernel sends SIGWINCH to the terminal's foreground process group.
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyProgram::Signal(int sig) { kill(child_, sig); }

rusage PtyProgram::WaitExit(int timeoutMs) {
  rusage usage{};
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (!exited_) {
    // wait4 reaps the child and reports the usage of that child alone. A call after the child was
    // reaped skips the loop and returns zeros.
    if (wait4(child_, &status, WNOHANG, &usage) == child_) {
      ended_ = Clock::now();
      exited_ = true;
      break;
    }
    if (Clock::now() > until) {
      kill(child_, SIGKILL);
      wait4(child_, &status, 0, &usage);
      ended_ = Clock::now();
      exited_ = true;
      break;
    }
    pollfd fd{master_, POLLIN, 0};
    // Output is still drained here, or a program writing as it ends could block and never exit.
    if (poll(&fd, 1, 1) > 0) ReadSome(0);
  }
  return usage;
}

Clock::time_point PtyProgram::ReadAt(size_t at) const {
  // Finds the read that holds the byte: with reads begun at 0, 100 and 250, offset 120 gives 250
  // here, and the entry before it is 100.
  auto read = reads_.upper_bound(at);
  return read == reads_.begin() ? Clock::time_point{} : std::prev(read)->second;
}

}  // namespace bench
