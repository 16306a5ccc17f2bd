#include "app/typed_graph.h"

#include <utility>

#include "console/keys.h"

namespace app {
namespace {

std::string Line(int number) { return std::to_string(number) + char(console::Enter); }

std::deque<std::string> EntryLines(const graph::LinkedGraph& graph) {
  std::deque<std::string> lines{std::string(1, char(console::Enter)),
                                Line(static_cast<int>(graph.lists.size())), " "};
  for (const std::vector<graph::Arc>& list : graph.lists) {
    for (const graph::Arc& arc : list) {
      lines.push_back(Line(arc.Target));
      lines.push_back(Line(arc.Length));
    }
    lines.push_back(Line(0));
  }
  return lines;
}

std::deque<std::string> EndsLines(const graph::LinkedGraph& graph) {
  if (!graph.ends) return {};
  return {Line((*graph.ends)[0]), Line((*graph.ends)[1])};
}

}  // namespace

GraphTyping::GraphTyping(console::Keyboard& student, Pause pause, const graph::LinkedGraph& graph)
    : student_(student),
      pause_(std::move(pause)),
      lines_(EntryLines(graph)),
      ends_(EndsLines(graph)) {}

void GraphTyping::Step(int pass, graph::PassStep step) {
  if (pass == 1 && step == graph::PassStep::Ends) lines_ = std::exchange(ends_, {});
}

console::Key GraphTyping::NextKey() {
  if (lines_.empty()) return student_.NextKey();
  if (typed_ == 0) {
    if (const std::optional<console::Key> key = pause_(TypedLinePauseMs)) return *key;
  }
  const std::string& line = lines_.front();
  const console::Key key{.code = static_cast<uint8_t>(line[typed_++]), .scan = 0};
  if (typed_ == line.size()) {
    lines_.pop_front();
    typed_ = 0;
  }
  return key;
}

}  // namespace app
