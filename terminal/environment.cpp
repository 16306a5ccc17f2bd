#include "terminal/environment.h"

#include <cstdlib>
#include <string_view>

namespace terminal {
namespace {

// The variable's value, empty when it is unset.
std::string_view Value(const Variables& variable, const char* name) {
  const char* value = variable(name);
  return value != nullptr ? value : "";
}

}  // namespace

bool UnderScreen(const Variables& variable) {
  const std::string_view term = Value(variable, "TERM");
  return variable("STY") != nullptr || term == "screen" || term.starts_with("screen-") ||
         term.starts_with("screen.");
}

console::ColourMode ColourModeOf(const Variables& variable) {
  const std::string_view declared = Value(variable, "COLORTERM");
  const bool exact = (declared == "truecolor" || declared == "24bit") &&
                     Value(variable, "MINPATH_COLORS") != "terminal" && !UnderScreen(variable);
  return exact ? console::ColourMode::Exact : console::ColourMode::Indexed;
}

console::ColourMode ColourModeOfEnvironment() { return ColourModeOf(std::getenv); }

const char* LocaleVariable(const Variables& variable) {
  for (const char* name : {"LC_ALL", "LC_CTYPE"})
    if (!Value(variable, name).empty()) return name;
  return "LANG";
}

bool ErasesInColour(const Variables& variable, int bce) {
  return bce != 0 && !UnderScreen(variable);
}

}  // namespace terminal
