// The minpath binary in a bare pseudo-terminal, for measuring what the program puts on the wire
// and how soon: no emulator answers its questions (a terminal that answers nothing), every byte
// it writes is kept with the time it was read.
#pragma once
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>

#include "support/pty_process.h"

namespace bench {

using Clock = std::chrono::steady_clock;

using WindowSize = support::PtyWindow;

double MsBetween(Clock::time_point from, Clock::time_point to);

class PtyProgram {
 public:
  // Starts the program (MINPATH_BINARY, or the binary the environment variable of that name
  // gives, to measure another build) as support::PtyProcess starts it.
  explicit PtyProgram(WindowSize size = {},
                      const std::map<std::string, std::string>& environment = {});
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Writes all of `bytes` as typed (or pasted), reading the output meanwhile; the time the last
  // byte went in.
  Clock::time_point Send(std::string_view bytes);
  // Reads the output for `ms`.
  void Pump(int ms);
  // Reads until `text` appears in the output from `from` on; false after `timeoutMs`.
  bool WaitFor(std::string_view text, size_t from = 0, int timeoutMs = 10000);
  // Reads until nothing more comes for `quietMs` (at most `timeoutMs` in all).
  void WaitQuiet(int quietMs, int timeoutMs = 10000);
  // The program has read all that was typed and sleeps.
  bool Idle();
  // Reads until the program has taken all that was typed and sleeps.
  bool WaitIdle(int timeoutMs = 30000);

  void Resize(WindowSize size);
  // How fast the terminal reads what the program writes, in bytes a second (0: as fast as it
  // comes): 10 ms worth of bytes, then a pause of 10 ms.
  void SetReadRate(int bytesPerSecond) { readRate_ = bytesPerSecond; }
  void Signal(int sig);
  // Waits for the program to end (killing it after `timeoutMs`): its CPU time and when it ended.
  rusage WaitExit(int timeoutMs = 5000);
  Clock::time_point Ended() const { return ended_; }

  const std::string& Output() const { return output_; }
  // When the first byte at or after `at` in the output was read.
  Clock::time_point ReadAt(size_t at) const;
  Clock::time_point LastRead() const { return lastRead_; }
  pid_t Pid() const { return process_.Pid(); }

 private:
  bool ReadSome(int timeoutMs);

  support::PtyProcess process_;
  int readRate_ = 0;
  std::string output_;
  std::map<size_t, Clock::time_point> reads_;  // where each read began in the output, and when
  Clock::time_point lastRead_{};
  Clock::time_point ended_{};
};

}  // namespace bench
