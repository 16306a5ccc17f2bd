#include "web/page_picture.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "presentation/save.h"

// clang-format off
EM_JS(void, minpath_offer_picture, (const char* name, const uint8_t* png, size_t size,
                                    const char* words), {
  Module.programTerminal.offerPicture(UTF8ToString(name), HEAPU8.slice(png, png + size),
                                      UTF8ToString(words));
});
EM_JS(int, minpath_passes_before, (), { return Module.programTerminal.passesBefore(); });
// clang-format on

namespace web {
namespace {

constexpr std::string_view Arrow = "→";

// 1 вершина, 2 вершины, 5 вершин.
std::string Vertices(int count) {
  // The last digit picks the form, except that 11 to 14 take the plural: 21 вершина, 22 вершины,
  // but 11 and 12 вершин.
  const int last = count % 10, lastTwo = count % 100;
  const bool one = last == 1 && lastTwo != 11;
  const bool few = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
  return std::to_string(count) + (one ? " вершина" : few ? " вершины" : " вершин");
}

// Each arc with its length, "1→2 (5)", by tail in the order of entry.
std::string GraphWords(const graph::Model& model) {
  std::string arcs;
  for (int tail = 1; tail <= model.VertexCount; ++tail)
    for (int k = model.FirstArc[tail]; k < model.FirstArc[tail + 1]; ++k)
      arcs += (arcs.empty() ? "" : ", ") + std::to_string(tail) + std::string(Arrow) +
              std::to_string(model.Arcs[k].Target) + " (" + std::to_string(model.Arcs[k].Length) +
              ")";
  return "Граф: " + Vertices(model.VertexCount) + (arcs.empty() ? "; дуг нет" : "; дуги " + arcs);
}

std::string PathWords(const graph::Model& model) {
  // Entry 1 holds the path's first vertex; 0 there means that no path was found.
  if (model.BestPath[1] == 0)
    return "Пути нет: вершина " + std::to_string(model.EndVertex) + " недостижима из вершины " +
           std::to_string(model.StartVertex);
  std::string path = "Путь: " + std::to_string(model.BestPath[1]);
  // Stops once the vertex before k is the end, as entries after it are not part of the path. With
  // 1, 3, 2, 4 and end 4, it stops at k = 5; a path whose start is its end prints one vertex.
  for (size_t k = 2; k < model.BestPath.size() && model.BestPath[k - 1] != model.EndVertex; ++k)
    path += std::string(Arrow) + std::to_string(model.BestPath[k]);
  return path + ", длина " + std::to_string(model.MinLength);
}

}  // namespace

std::string PictureWords(graph::PassStep picture, const graph::Model& model) {
  return picture == graph::PassStep::Path ? PathWords(model) : GraphWords(model);
}

presentation::KeepPicture KeepOnPage(const graph::Model& model) {
  return [&model](int pass, graph::PassStep picture, const picture::Graphics& graphics) {
    const std::vector<uint8_t> png = presentation::PicturePng(graphics);
    const std::string file = presentation::PictureFileName(minpath_passes_before() + pass, picture);
    minpath_offer_picture(file.c_str(), png.data(), png.size(),
                          PictureWords(picture, model).c_str());
    return 0;
  };
}

}  // namespace web
