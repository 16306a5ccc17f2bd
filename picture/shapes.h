// The display list replayed once: each drawing call as the shape it draws, with the settings it
// is drawn with, for every way of showing the picture (pixels at any size, character cells).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "picture/graphics.h"

namespace picture {

struct Stroke {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t colour = 0;
  Role role = Role::Plain;
  ArcEnds arc{};  // a wing's arc
  bool operator==(const Stroke&) const = default;
};

struct Disc {
  int x = 0, y = 0, radius = 0;
  uint8_t fill = 0, outline = 0;
  bool operator==(const Disc&) const = default;
};

struct Label {
  int x = 0, y = 0;
  std::string_view text;  // in the display list's call
  uint8_t colour = 0;
  Justify justify{};
  bool operator==(const Label&) const = default;
};

using Shape = std::variant<Stroke, Disc, Label>;

// What the calls draw since the last InitGraph (which clears what came before), in order.
std::vector<Shape> ShapesOf(std::span<const Call> calls);

}  // namespace picture
