// The graph's picture: the vertices on an ellipse, the arcs with their arrowheads, the discs.
#pragma once
#include <cstdint>
#include <string_view>

#include "console/colours.h"
#include "graph/model.h"
#include "picture/graphics.h"

namespace picture {

// Where the graphics driver is looked for; our graphics layer needs none.
inline constexpr std::string_view DriverPath = "c:\\kiv\\drv";

// The picture's colours: its background, the arcs with their arrowheads, the discs and the
// vertices' numbers on them.
inline constexpr console::Colour BackgroundColour = console::Cyan;
inline constexpr console::Colour ArcColour = console::Red;
inline constexpr console::Colour DiscColour = console::White;
inline constexpr console::Colour LabelColour = console::Red;

// The picture itself, from graphics mode on: the vertices on an ellipse, every arc with its
// arrowhead, then the numbered discs. Graphics mode is left open.
void DrawGraphPicture(Graphics& graphics, uint8_t n, const graph::Adjacencies& sets);

}  // namespace picture
