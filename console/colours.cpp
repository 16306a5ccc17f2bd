/*
 * Chooses between indexed and exact colours; the choice is kept apart from reading the
 * environment.
 */
#include "console/colours.h"

#include <cstdlib>
#include <string_view>

namespace console {

ColourMode ColourModeOf(const char* colorterm, const char* choice) {
  if (choice != nullptr && std::string_view(choice) == "terminal") return ColourMode::Indexed;
  // A string_view must not be built from a null pointer, so unset becomes empty.
  const std::string_view declared = colorterm != nullptr ? colorterm : "";
  return declared == "truecolor" || declared == "24bit" ? ColourMode::Exact : ColourMode::Indexed;
}

ColourMode ColourModeOfEnvironment() {
  return ColourModeOf(std::getenv("COLORTERM"), std::getenv("MINPATH_COLORS"));
}

}  // namespace console
