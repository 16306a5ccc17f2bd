#include "web/page_graph.h"

#include <emscripten.h>

#include <string>

#include "graph/link_form.h"

// The arcs reach the page as the model holds them: FirstArc[1..N+1] and from Arcs[1] on each arc
// as its head and its length, two 16-bit numbers.
static_assert(sizeof(graph::Arc) == 2 * sizeof(uint16_t));

// clang-format off
EM_JS(void, minpath_tell_step, (int pass, const char* step, int vertices, const uint16_t* firstArc,
                                const graph::Arc* arcs, int start, int end, const char* link), {
  const first = (i) => HEAPU16[(firstArc >> 1) + i];
  const lists = [];
  for (let i = 1; i <= vertices; ++i) {
    const list = [];
    for (let arc = first(i); arc < first(i + 1); ++arc)
      list.push([HEAPU16[(arcs >> 1) + 2 * arc], HEAPU16[(arcs >> 1) + 2 * arc + 1]]);
    lists.push(list);
  }
  Module.programTerminal.passStep(pass, UTF8ToString(step), {lists, ends: [start, end],
                                                              link: UTF8ToString(link)});
});
// clang-format on

namespace web {

void TellPage(int pass, graph::PassStep step, const graph::Model& model) {
  const std::string name(graph::NameOf(step));
  // The path ends belong to the graph once they are entered.
  const std::string link =
      graph::LinkForm(model, step == graph::PassStep::Path || step == graph::PassStep::Menu);
  minpath_tell_step(pass, name.c_str(), model.VertexCount, model.FirstArc.data(), model.Arcs.data(),
                    model.StartVertex, model.EndVertex, link.c_str());
}

}  // namespace web
