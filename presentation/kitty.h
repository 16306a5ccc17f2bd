// Kitty graphics: the picture sent as a 4-bit paletted PNG, base64-encoded in chunks, placed at
// the cursor into a box of cells (at the box's own pixel size, so that nothing is scaled).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "presentation/pixel_view.h"

namespace presentation {

inline constexpr int KittyImageId = 7;   // the number our picture has in a kitty terminal
inline constexpr int KittyQueryId = 31;  // the number of the start-up query's image

struct KittyPlacement {
  int id = 1;       // the image's number, for deleting it and for telling its error replies
  int columns = 0;  // the cell box the picture is shown in
  int rows = 0;
};

// Transmits and shows the image in one go. The cursor stays where it is; only errors are answered.
// Nothing when the image cannot be encoded.
std::string EncodeKitty(const PixelView& image, const KittyPlacement& placement);

// Shows the image the terminal holds again, at the cursor, as EncodeKitty showed it.
std::string KittyPlaceAgain(const KittyPlacement& placement);

// Asks whether the terminal shows images: a pixel's image `id` checked and not kept, answered
// "OK" (or an error) about that image.
std::string KittyQuery(int id);

// Removes the image and its placements (and no other program's images).
std::string KittyDelete(int id);
// Removes the image's placements; the terminal keeps the image to be placed again.
std::string KittyUnplace(int id);

// The message of an answer about image `id` ("OK" or an error), from the answer's text ("G", its
// keys, ";" and the message); none for any other text, an answer about another image (i=310 is
// not i=31) included.
std::optional<std::string_view> KittyAnswer(std::string_view text, int id);
// The terminal refused the image: an answer about it that is not OK.
bool KittyRefused(std::string_view text, int id);

}  // namespace presentation
