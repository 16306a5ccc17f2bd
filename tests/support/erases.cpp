#include "support/erases.h"

#include <iterator>
#include <regex>

#include "terminal/sequences.h"

namespace support {

int ColouredErases(std::string bytes) {
  const std::string ownColours =
      std::string(terminal::seq::ResetColours) + std::string(terminal::seq::ClearScreen);
  for (size_t at; (at = bytes.find(ownColours)) != std::string::npos;)
    bytes.erase(at, ownColours.size());
  static const std::regex erase("\x1b\\[[0-9]*[XKJ]");
  return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), erase),
                                        std::sregex_iterator()));
}

}  // namespace support
