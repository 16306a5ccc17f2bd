// What the program tells the web page around it: each shown picture's PNG (the same file the
// program writes into a folder) with its name and its content in words, which the page offers for
// download and reads out to screen readers.
#pragma once
#include <string>

#include "graph/model.h"
#include "graph/pass_step.h"
#include "presentation/save.h"

namespace web {

// Hands each picture to the page: its PNG, its file name (presentation::PictureFileName, numbered
// on from the passes of the page's earlier runs) and its words (PictureWords). Keeps 0,
// as nothing is written here that could fail. `model` outlives the keeper.
presentation::KeepPicture KeepOnPage(const graph::Model& model);

// What the picture after step `picture` (Graph or Path) shows of `model`, in words: "Граф: 4
// вершины; дуги 1→2 (5), 1→3 (2)", "Путь: 1→3→2→4, длина 6".
std::string PictureWords(graph::PassStep picture, const graph::Model& model);

}  // namespace web
