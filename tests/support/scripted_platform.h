// A terminal platform for tests: the bytes to read are queued by the test, everything written is
// kept, signals and window sizes are what the test makes them, and the clock moves only when the
// program waits, so nothing sleeps. A wait for ever with nothing left to happen throws
// ScriptEnded, so a test never hangs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "support/script_ended.h"
#include "terminal/platform.h"

namespace support {

class ScriptedPlatform : public terminal::Platform {
 public:
  // The test's side. Bytes typed can be read at once.
  void Type(std::string_view bytes) { input += bytes; }
  // Signals come: the next wait sees them (several before a wait come together).
  void Raise(const terminal::Signals& came);
  // The window is made `size`, and the resize is signalled.
  void Resize(const terminal::TerminalSize& size);
  // Something that happens while the program waits with nothing else to do, in the order given;
  // one per wait, before that wait's timeout runs out.
  void Then(std::function<void()> happening) { happenings_.push_back(std::move(happening)); }

  std::string input;  // not read yet
  bool gone = false;  // the terminal has closed: a read fails
  // Bytes the terminal takes before it stops taking any; writes fail when `writesFail`.
  size_t room = std::numeric_limits<size_t>::max();
  bool writesFail = false;
  terminal::TerminalSize window{80, 25, 800, 500};
  int bce = 1;  // the terminfo entry's flag: erases fill with the current background
  int64_t nowMs = 0;

  // What the program did.
  std::string written;  // every byte the terminal took
  bool raw = false;
  int rawEntries = 0;
  int typedAheadDiscards = 0;  // raw mode entered dropping keys typed before
  int modesGivenBack = 0;
  size_t writtenWhenModesGivenBack = 0;  // `written`'s size at the last time
  int unsentDrops = 0;
  size_t writtenWhenUnsentDropped = 0;  // `written`'s size at the last time
  bool handlersInstalled = false;
  std::string emergencyBytes;
  int suspensions = 0;

  bool IsTerminal() override { return true; }
  bool TermCanAddress() override { return true; }
  int TerminfoFlag(const char* capability) override {
    return std::string_view(capability) == "bce" ? bce : -1;
  }
  void EnterRawMode(bool discardTypedAhead) override;
  void LeaveRawMode(int drainMs) override;
  void DropUnsentOutput() override;
  void InstallSignalHandlers() override { handlersInstalled = true; }
  void SetEmergencyBytes(std::string_view bytes) override { emergencyBytes = bytes; }
  terminal::Signals TakeSignals() override;
  void Suspend() override { ++suspensions; }
  [[noreturn]] void EndBySignal(int signal) override;
  terminal::Readiness Wait(bool wantOutput, int timeoutMs) override;
  long Read(char* buffer, size_t size) override;
  long Write(std::string_view bytes) override;
  void GiveMemoryBack() override {}
  terminal::TerminalSize QueryWindowSize() override { return window; }
  int64_t NowMs() override { return nowMs; }

 private:
  terminal::Readiness Ready(bool wantOutput) const;

  terminal::Signals signals_;
  bool signalled_ = false;
  std::deque<std::function<void()>> happenings_;
};

}  // namespace support
