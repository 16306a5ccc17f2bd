// The terminal's platform half: raw mode, signals, waiting, reading, writing and the window's size.
// A POSIX tty is one side of it, a terminal in a web page the other; all the code above it (the
// terminal's queue, painter, key decoder and everything on top) is the same on both.
// Every call returns at once unless it says it waits.
#pragma once
#include <cstddef>
#include <string_view>

namespace terminal::platform {

// Input and output are a terminal.
bool IsTerminal();
// TERM names a terminal that can be addressed (set and not dumb).
bool TermCanAddress();

// Saves the terminal's modes (the first time) and enters raw mode; output becomes non-blocking.
// `discardTypedAhead`: keys typed before the start are stale and dropped.
void EnterRawMode(bool discardTypedAhead);
// Gives the saved modes back: waits up to `drainMs` for written output to reach the terminal, then
// sets them without waiting for more. Safe in a signal handler. Does nothing when not in raw mode.
void LeaveRawMode(int drainMs);
// Drops what was written and the terminal has not taken yet (it will never be shown).
void DropUnsentOutput();

// Handlers that only record what came. A fault (a crash inside the program) cannot wait for the
// loop: its handler writes `emergencyBytes` and gives the modes back itself, then dies.
void InstallSignalHandlers();
void SetEmergencyBytes(std::string_view bytes);  // at most 255 bytes are kept

struct Signals {
  bool resized = false;
  bool stopRequested = false;  // the shell's job control asks to stop
  bool resumed = false;        // continued after a stop from outside
  bool hungUp = false;         // the terminal has closed
  int ending = 0;  // the first signal come whose default action ends the program, 0 for none
};
Signals TakeSignals();  // what came since the last call

// Stops the program as the stop signal's default would, with the modes already given back; returns
// when it is continued.
void Suspend();
// Ends the program as `signal` would have ended it (the shell sees 128 + signal).
[[noreturn]] void EndBySignal(int signal);

struct Readiness {
  bool input = false;   // bytes to read, or the terminal is gone (a read tells)
  bool output = false;  // room to write
  bool signal = false;  // a signal came: TakeSignals tells which
};
// Waits up to `timeoutMs` (< 0: for ever) for input, for room to write when `wantOutput`, or a
// signal.
Readiness Wait(bool wantOutput, int timeoutMs);

// Bytes read, 0 when none are there now, -1 when the terminal is gone.
long Read(char* buffer, size_t size);
// Bytes taken, 0 when there is no room now, -1 when the terminal cannot be written.
long Write(std::string_view bytes);

struct WindowSize {
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0;  // 0 when the terminal does not tell
  int pixelHeight = 0;
};
WindowSize QueryWindowSize();

}  // namespace terminal::platform
