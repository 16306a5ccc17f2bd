// The whole program, menus, dialogue, search, report and pictures, on arbitrary keys against
// the screen model. Input: the first byte's bit 0 makes the pictures fail to show (the program
// then says so in a box); the rest are the keys.
//
// Checked while the program waits for each key: the cursor stands inside the window, no key
// takes more than a moment, and the graph model stays within its limits: at most 10 vertices
// and 90 arcs, every arc's head a vertex. Once the arc lists are in (the stage is told by its
// window), FirstArc runs from 1 up to NextArc without going down, no arc leads back to its tail
// and Adjacency holds the heads of the arcs; at the continue menu, the path found agrees with
// the plain search and Adjacency holds its arcs alone. The run ends only on Esc at a menu, on
// Ctrl+C (exit code 255), or when the keys run out.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/main_loop.h"
#include "console/halt.h"
#include "console/keys.h"
#include "console/line_input.h"
#include "console/screen.h"
#include "fuzz_keyboard.h"
#include "graph/model.h"
#include "graph/search.h"
#include "picture/presenter.h"

namespace {

using console::Screen;
using graph::Model;

class Pictures : public picture::Presenter {
 public:
  explicit Pictures(bool refuse) : refuse_(refuse) {}
  bool Show(const picture::Graphics&) override { return !refuse_; }
  void Close() override {}

 private:
  bool refuse_;
};

void Require(bool condition) {
  if (!condition) std::abort();
}

bool WindowIs(const Screen& screen, int x1, int y1, int x2, int y2) {
  return screen.WindowLeft() == x1 && screen.WindowTop() == y1 && screen.WindowRight() == x2 &&
         screen.WindowBottom() == y2;
}

bool AtMenu(const Screen& screen) {
  return WindowIs(screen, 24, 19, 56, 23) || WindowIs(screen, 21, 8, 59, 12);
}

void CheckLimits(const Model& model) {
  Require(model.VertexCount <= graph::MaxVertices);
  Require(model.NextArc <= graph::MaxArcs + 1);
  for (int k = 1; k < model.NextArc; ++k)
    Require(model.Arcs[k].Target >= 1 && model.Arcs[k].Target <= model.VertexCount);
}

// The heads of the arcs that leave `tail`.
graph::VertexSet Heads(const Model& model, int tail) {
  graph::VertexSet heads;
  for (int k = model.FirstArc[tail]; k < model.FirstArc[tail + 1]; ++k)
    heads.Include(model.Arcs[k].Target);
  return heads;
}

// The arc table as the arc lists leave it; Adjacency holds all of each vertex's heads, or
// (in the second picture) some of them.
void CheckArcTable(const Model& model, bool allHeads) {
  const int n = model.VertexCount;
  Require(n >= 1 && model.FirstArc[1] == 1 && model.FirstArc[n + 1] == model.NextArc);
  for (int i = 1; i <= n; ++i) {
    Require(model.FirstArc[i] <= model.FirstArc[i + 1]);
    for (int k = model.FirstArc[i]; k < model.FirstArc[i + 1]; ++k)
      Require(model.Arcs[k].Target != i);
    const graph::VertexSet heads = Heads(model, i);
    Require(allHeads ? model.Adjacency[i] == heads : (model.Adjacency[i].bits & ~heads.bits) == 0);
  }
}

// The vertices of the path found: BestPath up to its first entry equal to the end vertex.
std::vector<uint16_t> PathOf(const Model& model) {
  std::vector<uint16_t> path;
  for (int k = 1; k <= graph::MaxVertices && model.BestPath[k] != 0; ++k) {
    path.push_back(model.BestPath[k]);
    if (model.BestPath[k] == model.EndVertex) break;
  }
  return path;
}

// After the report: the same path and length as the plain search, and its arcs alone in Adjacency.
void CheckResult(const Model& model) {
  const int n = model.VertexCount;
  Require(model.StartVertex >= 1 && model.StartVertex <= n && model.EndVertex >= 1 &&
          model.EndVertex <= n);
  Model plain = model;
  graph::PlainSearch(plain);
  const std::vector<uint16_t> path = PathOf(model);
  Require(path == PathOf(plain) && plain.MinLength == model.MinLength);
  graph::Adjacencies pathArcs{};
  for (size_t k = 1; k < path.size(); ++k) pathArcs[path[k - 1]].Include(path[k]);
  for (int i = 1; i <= n; ++i) Require(model.Adjacency[i] == pathArcs[i]);
}

void CheckWhileWaiting(const Screen& screen, const Model& model) {
  Require(screen.CursorColumn() >= screen.WindowLeft() &&
          screen.CursorColumn() <= screen.WindowRight() &&
          screen.CursorRow() >= screen.WindowTop() && screen.CursorRow() <= screen.WindowBottom());
  CheckLimits(model);
  const bool pictureStage = WindowIs(screen, 21, 19, 59, 23);
  const bool pathEnds = WindowIs(screen, 18, 9, 62, 13);
  if (pictureStage || pathEnds) CheckArcTable(model, pathEnds);
  if (WindowIs(screen, 21, 8, 59, 12)) {  // the continue menu
    CheckArcTable(model, false);
    CheckResult(model);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Screen screen;
  Model model;
  Pictures pictures((data[0] & 1) != 0);
  fuzz::FuzzKeyboard keyboard(data + 1, size - 1);
  console::Console console{screen, keyboard};
  using Clock = std::chrono::steady_clock;
  Clock::time_point handedOut = Clock::now();
  keyboard.beforeKey = [&] {
    Require(Clock::now() - handedOut < std::chrono::seconds(1));  // bounded work for every key
    CheckWhileWaiting(screen, model);
    handedOut = Clock::now();
  };
  try {
    app::RunProgram(console, pictures, model);
    const console::Key last = keyboard.last;
    Require(AtMenu(screen) && (last.code == console::Esc || last.scan == console::Esc));
  } catch (const fuzz::OutOfKeys&) {
  } catch (const console::Halt& halt) {
    Require(halt.exitCode == 255 && keyboard.last.code == console::CtrlC);
  }
  return 0;
}
