// A real terminal emulator (xterm, kitty, alacritty or mlterm) on a private X server, running a
// command: keys go in through the X test extension, screenshots of its window come back as RGB
// pixels.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, row by row

  struct Pixel {
    int r = 0, g = 0, b = 0;
  };
  Pixel At(int x, int y) const;
  int Count(const std::function<bool(Pixel)>& test) const;
  // Writes it as a PPM file into the build tree's test output, for a person to look at.
  void Save(const std::string& name) const;
};

enum class Emulator { Xterm, Kitty, Alacritty, Mlterm };

class XTerminal {
 public:
  // The programs this emulator needs that are not installed, by name, and those of `others`;
  // empty when all are.
  static std::string Missing(Emulator emulator, const std::vector<std::string>& others = {});

  // Starts Xvfb and the emulator with `command` in an 80 x 25 window (alacritty: in its own
  // default window of 800 x 600 pixels, 88 x 33 cells of 9 x 18; mlterm: cells of 8 x 20).
  // `resources` are X resources for xterm (e.g. "XTerm*allowWindowOps: true", "XTerm*vt100.font:
  // 6x13"), options for kitty (e.g. "font_size=8") and for alacritty (e.g.
  // "colors.primary.background='#204060'"), and mlterm's own command-line options (e.g.
  // "--fg=white"); `environment` is added to the command's. TMUX and MINPATH_PICTURE are removed
  // from it, LANG is C.UTF-8. The window stays once the command has ended.
  XTerminal(Emulator emulator, const std::vector<std::string>& command,
            const std::vector<std::string>& resources = {},
            const std::map<std::string, std::string>& environment = {});
  ~XTerminal();  // stops the emulator and the X server, by their process ids
  XTerminal(const XTerminal&) = delete;
  XTerminal& operator=(const XTerminal&) = delete;

  // Why it did not start; empty once the window is there.
  const std::string& Error() const { return error_; }

  // Key names as xdotool knows them: "Return", "space", "4", "ctrl+c".
  bool Keys(const std::vector<std::string>& keys);
  // Resizes the window to `width` x `height` pixels, as a user dragging its corner.
  bool Resize(int width, int height);
  std::optional<Screenshot> Shot();
  // Takes screenshots until `done` holds for one; the last one is kept in `last`. A failure once
  // the window has stood still for StillMs with the emulator and the program idle, or after
  // `timeoutMs`.
  testing::AssertionResult WaitFor(const std::function<bool(const Screenshot&)>& done,
                                   int timeoutMs, Screenshot& last);
  // Takes screenshots until one is the same as the one before (starting from `last`), within
  // `timeoutMs`: an emulator draws a picture as it reads it, and a loaded machine slowly.
  bool WaitForSteady(int timeoutMs, Screenshot& last);

 private:
  bool Start(Emulator emulator, const std::vector<std::string>& command,
             const std::vector<std::string>& resources,
             const std::map<std::string, std::string>& environment);
  bool StartServer();
  bool FindWindow();
  // Runs an X client on our display to its end; what it wrote, or nullopt when it failed.
  std::optional<std::string> Client(std::vector<std::string> argv, int timeoutMs);

  pid_t server_ = -1;
  pid_t emulator_ = -1;
  std::string display_;
  std::string window_;
  std::string error_;
};

}  // namespace support
