// The 16 colours of the text screen and the picture by name, in PC order, and their ANSI order.
#pragma once
#include <array>
#include <cstdint>

namespace console {

enum Colour : uint8_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGray = 7,
  DarkGray = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15,
};

// The 16 colours as the PC shows them.
struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
inline constexpr std::array<Rgb, 16> PcPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// How the colours reach the terminal: as its 16 indexed colours, which it shows in its own
// palette, or as the exact PC colours in 24 bits (which one: terminal/environment.h).
enum class ColourMode { Indexed, Exact };

// The ANSI colour index (0..15) a PC colour shows as: the order within each eight differs
// (PC 1 blue is ANSI 4, PC 4 red is ANSI 1, PC 3 cyan is ANSI 6, PC 6 brown is ANSI 3).
inline constexpr std::array<uint8_t, 16> AnsiOf{0, 4,  2,  6,  1, 5,  3,  7,
                                                8, 12, 10, 14, 9, 13, 11, 15};

}  // namespace console
