// The pictures kept in the web page: each shown picture's PNG, the same file the program writes
// into a folder, goes to the page, which offers the last one for download.
#pragma once
#include <string_view>

#include "picture/graphics.h"

namespace web {

// Hands the picture's PNG and its file name (minpath-NN-<name>.png, NN the pass) to the page;
// 0, as nothing is written here that could fail.
int OfferToPage(int pass, std::string_view name, const picture::Graphics& graphics);

}  // namespace web
