// The window's size as the terminal tells it: in cells, and in pixels where it says.
#pragma once

namespace terminal {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0;  // 0 when the terminal does not tell
  int pixelHeight = 0;
  bool operator==(const TerminalSize&) const = default;
  // The device pixels of a CSS pixel, where a web page tells its screen's density; 0 in a
  // terminal, which tells none.
  double density = 0;
};

}  // namespace terminal
