#include "support/scripted_platform.h"

#include <algorithm>
#include <stdexcept>

namespace support {

void ScriptedPlatform::Raise(const terminal::Signals& came) {
  signals_.resized |= came.resized;
  signals_.stopRequested |= came.stopRequested;
  signals_.resumed |= came.resumed;
  signals_.hungUp |= came.hungUp;
  // The first ending signal is kept until TakeSignals: after 15 and then 2, the program sees 15.
  if (signals_.ending == 0) signals_.ending = came.ending;
  signalled_ = true;
}

void ScriptedPlatform::Resize(const terminal::TerminalSize& size) {
  window = size;
  Raise({.resized = true});
}

void ScriptedPlatform::EnterRawMode(bool discardTypedAhead) {
  raw = true;
  ++rawEntries;
  if (discardTypedAhead) ++typedAheadDiscards;
}

void ScriptedPlatform::LeaveRawMode(int) {
  // Leaving twice counts once, so modesGivenBack counts real changes back from raw mode.
  if (!raw) return;
  raw = false;
  ++modesGivenBack;
  writtenWhenModesGivenBack = written.size();
}

void ScriptedPlatform::DropUnsentOutput() {
  ++unsentDrops;
  writtenWhenUnsentDropped = written.size();
}

terminal::Signals ScriptedPlatform::TakeSignals() {
  const terminal::Signals came = signals_;
  signals_ = {};
  signalled_ = false;
  return came;
}

void ScriptedPlatform::EndBySignal(int signal) {
  throw std::logic_error("the program ends by signal " + std::to_string(signal));
}

terminal::Readiness ScriptedPlatform::Ready(bool wantOutput) const {
  // A closed terminal counts as readable, so that the program reads and meets the failure.
  return {.input = !input.empty() || gone,
          .output = wantOutput && (room > 0 || writesFail),
          .signal = signalled_};
}

terminal::Readiness ScriptedPlatform::Wait(bool wantOutput, int timeoutMs) {
  const auto any = [](const terminal::Readiness& r) { return r.input || r.output || r.signal; };
  terminal::Readiness ready = Ready(wantOutput);
  if (any(ready)) return ready;
  if (!happenings_.empty()) {
    const std::function<void()> happening = std::move(happenings_.front());
    happenings_.pop_front();
    happening();
    return Ready(wantOutput);
  }
  if (timeoutMs < 0) throw ScriptEnded{};
  nowMs += timeoutMs;
  return ready;
}

long ScriptedPlatform::Read(char* buffer, size_t size) {
  // Bytes typed before the terminal closed are still delivered; the failure follows once they are
  // used up.
  if (input.empty()) return gone ? -1 : 0;
  const size_t n = input.copy(buffer, size);
  input.erase(0, n);
  return static_cast<long>(n);
}

long ScriptedPlatform::Write(std::string_view bytes) {
  if (writesFail) return -1;
  // With room for 3 bytes, a write of 5 stores 3 and returns 3; the next one returns 0 until the
  // test makes room.
  const size_t n = std::min(bytes.size(), room);
  room -= n;
  written += bytes.substr(0, n);
  return static_cast<long>(n);
}

}  // namespace support
