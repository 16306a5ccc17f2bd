// A graph typed for the student (`minpath --graph`): the lines the student would type for it go
// through the dialogue one at a time, the screen shown before each, ahead of the student's keys.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "graph/link_form.h"
#include "graph/pass_step.h"

namespace app {

// Before each line typed: the lists fill where they can be seen.
inline constexpr int TypedLinePauseMs = 50;

// Shows the screen and lets `ms` pass. The keys the student presses meanwhile are dropped, but
// Ctrl+C, which it returns.
using Pause = std::function<std::optional<console::Key>(int ms)>;

class GraphTyping : public console::Keyboard {
 public:
  // Types `graph` up to its first picture's prompt: the key at the start menu, the vertex count,
  // a key for the help box, each head and length, a 0 closing each list.
  GraphTyping(console::Keyboard& student, Pause pause, const graph::LinkedGraph& graph);

  // The pass `pass` came to `step` (TellStep): the first pass's path ends, when the graph has
  // them, are typed once their box asks for them.
  void Step(int pass, graph::PassStep step);

  console::Key NextKey() override;

 private:
  console::Keyboard& student_;
  Pause pause_;
  std::deque<std::string> lines_;  // still to type
  size_t typed_ = 0;               // keys of the first line typed already
  std::deque<std::string> ends_;
};

}  // namespace app
