// The platform half in a web page: the terminal is xterm.js in the page, reached through the
// page's `programTerminal` (web/run.js). There are no modes to set; the one signal is the page's
// news that its cells changed size (as SIGWINCH tells in a terminal). The wait for input is a
// promise the program awaits (Asyncify), so the page runs on while the program waits; a size
// change ends it too.
#include <emscripten.h>

#include <chrono>
#include <cstdlib>

#include "console/screen.h"
#include "terminal/platform.h"

// clang-format off
EM_ASYNC_JS(void, minpath_wait_for_input, (int timeoutMs), {
  await Module.programTerminal.waitForInput(timeoutMs);
});
EM_JS(int, minpath_pending_input, (), { return Module.programTerminal.pendingInput(); });
EM_JS(int, minpath_take_input, (char* buffer, int size), {
  const bytes = Module.programTerminal.takeInput(size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
EM_JS(void, minpath_write_output, (const char* bytes, int size), {
  Module.programTerminal.write(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(int, minpath_resize_pending, (), { return Module.programTerminal.resizePending() ? 1 : 0; });
EM_JS(int, minpath_take_resize, (), { return Module.programTerminal.takeResize() ? 1 : 0; });
EM_JS(int, minpath_cell_width, (), { return Module.programTerminal.cellPixels().width; });
EM_JS(int, minpath_cell_height, (), { return Module.programTerminal.cellPixels().height; });
EM_JS(double, minpath_density, (), { return window.devicePixelRatio || 0; });
// clang-format on

namespace terminal {
namespace {

class WebPlatform final : public Platform {
 public:
  bool IsTerminal() override { return true; }
  bool TermCanAddress() override { return true; }
  int TerminfoFlag(const char*) override { return -1; }  // the page's terminal has no entry

  void EnterRawMode(bool) override {}  // the page's terminal gives every key as it comes
  void LeaveRawMode(int) override {}
  void DropUnsentOutput() override {}  // every write reaches the terminal at once

  void GiveMemoryBack() override {}  // a run's memory goes with its instance
  void InstallSignalHandlers() override {}
  // A fault ends the run; the page keeps the screen.
  void SetEmergencyBytes(std::string_view) override {}
  Signals TakeSignals() override { return {.resized = minpath_take_resize() != 0}; }
  void Suspend() override {}
  [[noreturn]] void EndBySignal(int signal) override { std::_Exit(128 + signal); }

  Readiness Wait(bool wantOutput, int timeoutMs) override {
    if (!wantOutput && timeoutMs != 0 && minpath_pending_input() == 0)
      minpath_wait_for_input(timeoutMs);
    return {minpath_pending_input() > 0, wantOutput, minpath_resize_pending() != 0};
  }

  long Read(char* buffer, size_t size) override {
    return minpath_take_input(buffer, static_cast<int>(size));
  }

  long Write(std::string_view bytes) override {
    minpath_write_output(bytes.data(), static_cast<int>(bytes.size()));
    return static_cast<long>(bytes.size());
  }

  // Always the whole screen: the page scales the font to the window, never the cell count. The
  // pixels are the device's, so that a picture is drawn as sharp as the text, and the screen's
  // density (its device pixels per CSS pixel) is told, so that it is drawn legibly too.
  TerminalSize QueryWindowSize() override {
    using console::Columns, console::Rows;
    return {Columns, Rows, Columns * minpath_cell_width(), Rows * minpath_cell_height(),
            minpath_density()};
  }

  int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

}  // namespace

Platform& SystemPlatform() {
  static WebPlatform platform;
  return platform;
}

}  // namespace terminal
