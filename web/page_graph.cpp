#include "web/page_graph.h"

#include <emscripten.h>

#include <optional>
#include <string>

#include "graph/link_form.h"

// clang-format off
EM_JS(void, minpath_tell_step, (int inPass, const char* link), {
  Module.programTerminal.passStep(inPass !== 0, link === 0 ? null : UTF8ToString(link));
});
// clang-format on

namespace web {
namespace {

using graph::PassStep;

std::optional<std::string> LinkAt(PassStep step, const graph::Model& model) {
  if (step == PassStep::Count) return "";
  if (step == PassStep::Graph || step == PassStep::Path)
    return graph::LinkForm(model, step == PassStep::Path);
  return std::nullopt;
}

}  // namespace

void TellPage(PassStep step, const graph::Model& model) {
  const std::optional<std::string> link = LinkAt(step, model);
  minpath_tell_step(step != PassStep::Menu, link ? link->c_str() : nullptr);
}

}  // namespace web
