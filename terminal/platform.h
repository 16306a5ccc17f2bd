// The terminal's platform half: raw mode, signals, waiting, reading, writing, the window's size and
// the clock. A POSIX tty is one side of it, a terminal in a web page another, a scripted one in the
// tests a third; all the code above it (the terminal's queue, painter, key decoder and everything
// on top) is the same on each. Every call returns at once unless it says it waits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "terminal/terminal_size.h"

namespace terminal {

// A way out writes for at most this long, then waits at most this long for the terminal to take
// what was written, and gives the modes back without waiting for more.
inline constexpr int LeaveWriteMs = 500;
inline constexpr int LeaveDrainMs = 200;

struct Signals {
  bool resized = false;
  bool stopRequested = false;  // the shell's job control asks to stop
  bool resumed = false;        // continued after a stop from outside
  bool hungUp = false;         // the terminal has closed
  int ending = 0;  // the first signal come whose default action ends the program, 0 for none
};

struct Readiness {
  bool input = false;   // bytes to read, or the terminal is gone (a read tells)
  bool output = false;  // room to write
  bool signal = false;  // a signal came: TakeSignals tells which
};

// An abstract class rather than a struct of functions: each side keeps its state (the tty's saved
// modes, a test's queued input) behind the same few calls, and a side that misses one does not
// compile.
class Platform {
 public:
  virtual ~Platform() = default;

  // Input and output are a terminal.
  virtual bool IsTerminal() = 0;
  // TERM names a terminal that can be addressed (set and not dumb).
  virtual bool TermCanAddress() = 0;
  // A boolean capability of TERM's terminfo entry: 1 set, 0 not, -1 when it has no entry.
  virtual int TerminfoFlag(const char* capability) = 0;

  // Saves the terminal's modes (the first time) and enters raw mode; output becomes non-blocking.
  // `discardTypedAhead`: keys typed before the start are stale and dropped.
  virtual void EnterRawMode(bool discardTypedAhead) = 0;
  // Gives the saved modes back: waits up to `drainMs` for written output to reach the terminal,
  // then sets them without waiting for more. Does nothing when not in raw mode.
  virtual void LeaveRawMode(int drainMs) = 0;
  // Drops what was written and the terminal has not taken yet (it will never be shown).
  virtual void DropUnsentOutput() = 0;

  // Handlers that only record what came. A fault (a crash inside the program) cannot wait for the
  // loop: its handler writes `emergencyBytes` and gives the modes back itself, then dies.
  virtual void InstallSignalHandlers() = 0;
  virtual void SetEmergencyBytes(std::string_view bytes) = 0;  // at most 255 bytes are kept
  virtual Signals TakeSignals() = 0;                           // what came since the last call

  // Stops the program as the stop signal's default would, with the modes already given back;
  // returns when it is continued.
  virtual void Suspend() = 0;
  // Ends the program as `signal` would have ended it (the shell sees 128 + signal).
  [[noreturn]] virtual void EndBySignal(int signal) = 0;

  // Waits up to `timeoutMs` (< 0: for ever) for input, for room to write when `wantOutput`, or a
  // signal.
  virtual Readiness Wait(bool wantOutput, int timeoutMs) = 0;
  // Bytes read, 0 when none are there now, -1 when the terminal is gone.
  virtual long Read(char* buffer, size_t size) = 0;
  // Bytes taken, 0 when there is no room now, -1 when the terminal cannot be written.
  virtual long Write(std::string_view bytes) = 0;

  // Memory freed and kept by the allocator goes back to the system (after a picture, whose buffers
  // were large).
  virtual void GiveMemoryBack() = 0;

  virtual TerminalSize QueryWindowSize() = 0;
  // Milliseconds on a clock that only goes forward: deadlines are measured on it.
  virtual int64_t NowMs() = 0;
};

// The platform this program runs on: the tty's, or the web page's in a web build. There is one,
// since signal handlers reach its state.
Platform& SystemPlatform();

}  // namespace terminal
