// What the page takes from the program, as JSON: the screen's size in cells, the 16 PC colours
// ("#RRGGBB" in PC order), the ANSI colour each one is written as and a blank cell's colours, so
// that the page's terminal shows each PC colour as the program draws it.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "console/colours.h"
#include "console/screen.h"

namespace {

template <typename Items, typename Write>
std::string List(const Items& items, Write write) {
  std::string list = "[";
  for (const auto& item : items) list += (list.size() > 1 ? "," : "") + write(item);
  return list + "]";
}

std::string Hex(const console::Rgb& rgb) {
  char text[10];
  std::snprintf(text, sizeof text, "\"#%02X%02X%02X\"", rgb.r, rgb.g, rgb.b);
  return text;
}

std::string PageData() {
  return "{\"columns\":" + std::to_string(console::Columns) +
         ",\"rows\":" + std::to_string(console::Rows) +
         ",\"palette\":" + List(console::PcPalette, Hex) +
         ",\"ansiOf\":" + List(console::AnsiOf, [](int ansi) { return std::to_string(ansi); }) +
         ",\"foreground\":" + std::to_string(console::Cell{}.foreground) +
         ",\"background\":" + std::to_string(console::Cell{}.background) + "}";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* minpath_page_data() {
  static const std::string data = PageData();
  return data.c_str();
}
