#include "bench/pty_program.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace bench {
namespace {

// An empty environment variable counts as unset, and the path compiled in as the macro is used.
std::string Binary() {
  const char* chosen = std::getenv("MINPATH_BINARY");
  return chosen != nullptr && *chosen != '\0' ? chosen : MINPATH_BINARY;
}

}  // namespace

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

PtyProgram::PtyProgram(WindowSize size, const std::map<std::string, std::string>& environment)
    : process_(Binary(), {}, size, environment, {}) {}

PtyProgram::~PtyProgram() = default;

bool PtyProgram::ReadSome(int timeoutMs) {
  char buffer[65536];
  const size_t wanted =
      readRate_ > 0 ? std::min(sizeof buffer, static_cast<size_t>(readRate_ / 100)) : sizeof buffer;
  const long n = process_.Read(buffer, wanted, timeoutMs);
  if (n <= 0) return false;
  if (readRate_ > 0) poll(nullptr, 0, 10);
  lastRead_ = Clock::now();
  reads_.emplace(output_.size(), lastRead_);
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

Clock::time_point PtyProgram::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const long n = process_.Type(bytes);
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    ReadSome(1);  // the program may wait for its output to be read before it reads more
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

bool PtyProgram::Idle() { return process_.Sleeping(); }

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

void PtyProgram::Resize(WindowSize size) { process_.SetWindow(size); }

void PtyProgram::Signal(int sig) { process_.Signal(sig); }

rusage PtyProgram::WaitExit(int timeoutMs) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (process_.Running()) {
    if (Clock::now() > until) {
      process_.Kill();
      break;
    }
    ReadSome(1);
  }
  ended_ = Clock::now();
  return process_.Usage();
}

Clock::time_point PtyProgram::ReadAt(size_t at) const {
  // Finds the read that holds the byte: with reads begun at 0, 100 and 250, offset 120 gives 250
  // here, and the entry before it is 100.
  auto read = reads_.upper_bound(at);
  return read == reads_.begin() ? Clock::time_point{} : std::prev(read)->second;
}

}  // namespace bench
