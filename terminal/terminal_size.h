// The window's size as the terminal tells it: in cells, and in pixels where it says.
#pragma once

namespace terminal {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0;  // 0 when the terminal does not tell
  int pixelHeight = 0;
  bool operator==(const TerminalSize&) const = default;
};

}  // namespace terminal
