#include "web/page_picture.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "presentation/save.h"

// clang-format off
EM_JS(void, minpath_offer_picture, (const char* name, const uint8_t* png, size_t size), {
  Module.programTerminal.offerPicture(UTF8ToString(name), HEAPU8.slice(png, png + size));
});
// clang-format on

namespace web {

int OfferToPage(int pass, std::string_view name, const picture::Graphics& graphics) {
  const std::vector<uint8_t> png = presentation::PicturePng(graphics);
  minpath_offer_picture(presentation::PictureFileName(pass, name).c_str(), png.data(), png.size());
  return 0;
}

}  // namespace web
