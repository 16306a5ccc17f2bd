/*
 * Runs graph::FindMinPath on small hand-made graphs and compares the screen it leaves, cell
 * colours included, and the model's Adjacency with what is expected. The expected rows are built
 * from the report's own box and text functions, so these tests pin down where things stand and
 * which path is taken rather than the wording. Query prepares a model, Marked derives the expected
 * Adjacency from it, and only then may the search run, because it adds the path's arcs to that
 * same model.
 */
#include "graph/report.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/colours.h"
#include "console/cp866.h"
#include "graph/search.h"
#include "support/graph_builder.h"
#include "support/screen_text.h"

namespace {

using graph::Model;
using graph::NoPathLine;
using graph::PathHeadline;
using support::ArcEntry;
using support::BuildModel;
using support::Colours;
using support::Overwritten;

// The report box's lines, and its colours.
std::string Top() { return std::string(graph::PathBox.lines.front()); }
// Stands for each row between top and bottom, the empty one included; texts are laid over it with
// Overwritten.
std::string Middle() { return std::string(graph::PathBox.lines[1]); }
std::string Bottom() { return std::string(graph::PathBox.lines.back()); }
Colours ReportColours() { return {graph::PathBox.foreground, graph::PathBox.background}; }

// The path's vertices as the report writes them, apart by its separator.
std::string PathText(const std::vector<unsigned>& vertices) {
  std::string text;
  // The separator goes before each vertex but the first, so a path of one vertex is just its
  // number. It is converted because the rows are compared as UTF-8.
  for (unsigned vertex : vertices)
    text += (text.empty() ? "" : console::ToUtf8(graph::Separator)) + std::to_string(vertex);
  return text;
}

// A model as the main loop hands it over: Adjacency[1..N] emptied.
Model Query(unsigned n, const std::vector<ArcEntry>& arcs, unsigned start, unsigned end) {
  Model model = BuildModel(n, arcs, start, end);
  // Sets above n keep their contents. Starting from empty sets makes each arc the search marks
  // visible in the comparison.
  for (unsigned v = 1; v <= n; ++v) model.Adjacency[v].Clear();
  return model;
}

// Takes the model by value and builds on what its Adjacency already holds, so the caller's model
// stays unmarked.
graph::Adjacencies Marked(Model model, const std::vector<std::pair<unsigned, unsigned>>& arcs) {
  graph::Adjacencies adjacency = model.Adjacency;
  for (auto [tail, head] : arcs) adjacency[tail].Include(head);
  return adjacency;
}

// A screen left as another stage leaves it: its own window and colours, text in it.
console::Screen UsedScreen() {
  console::Screen screen;
  screen.Window(5, 2, 40, 20);
  screen.TextColor(console::Green);
  screen.TextBackground(console::Red);
  screen.ClrScr();
  screen.Write("leftover text");
  return screen;
}

TEST(FindMinPath, PathBoxOnAClearedScreen) {
  // 1-2-4 and 1-3-4 both have length 2; the test fixes the tie on the path through 3.
  Model model = Query(4, {{1, 3, 1}, {1, 2, 1}, {2, 4, 1}, {3, 4, 1}}, 1, 4);
  model.Adjacency[7].Include(2);  // left by an earlier, larger graph
  // Holds 7→2 as well: the search may add its two arcs but must leave the sets above N = 4 alone.
  const graph::Adjacencies expected = Marked(model, {{1, 3}, {3, 4}});
  console::Screen screen = UsedScreen();

  graph::FindMinPath(screen, model);

  // Index 0 is screen row 1, so the box takes rows 3 to 7. The rows left empty here prove that the
  // leftover text is gone.
  std::vector<std::string> rows(25);
  rows[2] = Top();
  rows[3] = Overwritten(Middle(), 19, PathHeadline(1, 4, 2));
  rows[4] = Overwritten(Middle(), 19, PathText({1, 3, 4}));
  rows[5] = Middle();
  rows[6] = Bottom();
  EXPECT_EQ(support::RowTexts(screen, 1, 25), rows) << support::ScreenText(screen);
  EXPECT_EQ(support::ColoursIn(screen, 16, 3, 65, 7), std::set<Colours>{ReportColours()});
  // Cleared in the colour the text had before.
  EXPECT_EQ(support::ColoursIn(screen, 1, 1, 80, 25),
            (std::set<Colours>{{console::Green, console::Black}, ReportColours()}));
  // Vertex 1 takes column 19, so the separator fills columns 20 to 23. The raw glyph codes are
  // checked here, without the conversion to UTF-8.
  const std::vector<int> separator = {32, 254, 16, 32};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(screen.At(20 + i, 5).glyph, separator[i]) << i;
  EXPECT_EQ(screen.WindowLeft(), 1);
  EXPECT_EQ(screen.WindowTop(), 1);
  EXPECT_EQ(screen.WindowRight(), 80);
  EXPECT_EQ(screen.WindowBottom(), 25);
  EXPECT_EQ(model.Adjacency, expected);
}

TEST(FindMinPath, NoPathBox) {
  // Vertices 1, 2 and 3 form a cycle and no arc enters 4, so the search has to stop by itself and
  // mark nothing.
  Model model = Query(4, {{1, 2, 1}, {2, 1, 1}, {2, 3, 2}, {3, 1, 1}}, 1, 4);
  const graph::Adjacencies before = model.Adjacency;
  console::Screen screen = UsedScreen();

  graph::FindMinPath(screen, model);

  // Without a path the box has three rows, 10 to 12, and its text starts at column 22.
  std::vector<std::string> rows(25);
  rows[9] = Top();
  rows[10] = Overwritten(Middle(), 22, NoPathLine(1, 4));
  rows[11] = Bottom();
  EXPECT_EQ(support::RowTexts(screen, 1, 25), rows) << support::ScreenText(screen);
  EXPECT_EQ(support::ColoursIn(screen, 16, 10, 65, 12), std::set<Colours>{ReportColours()});
  EXPECT_EQ(model.Adjacency, before);
}

struct ReportCase {
  std::string name;
  Model model;
  std::string headline;        // row 4 from column 19
  std::vector<unsigned> path;  // row 5 from column 19
  std::vector<std::pair<unsigned, unsigned>> marked;
};

TEST(FindMinPath, PathRowsAndMarkedArcs) {
  const auto chain = [](unsigned length) {
    return support::ChainArcs(10, 1, [length](unsigned, unsigned) { return length; });
  };
  // The limits of the report: start = end gives length 0 and no marked arc, and of the parallel
  // arcs 7 and 2 the shorter counts. The chain adds up to 9 * 65535 = 589815, more than 16 bits
  // hold. Its row has 11 digits and 9 separators of 4 cells, 47 in all, so from column 19 it ends
  // exactly on column 65, the box's last.
  const std::vector<ReportCase> cases = {
      {"start = end",
       Query(5, support::CompleteArcs(5, [](unsigned, unsigned) { return 1u; }), 4, 4),
       PathHeadline(4, 4, 0),
       {4},
       {}},
      {"one of parallel arcs",
       Query(3, {{1, 3, 7}, {1, 3, 2}, {1, 2, 0}}, 1, 3),
       PathHeadline(1, 3, 2),
       {1, 3},
       {{1, 3}}},
      {"single arc 65535",
       Query(2, {{1, 2, 65535}}, 1, 2),
       PathHeadline(1, 2, 65535),
       {1, 2},
       {{1, 2}}},
      {"all ten vertices, the last digit on the box side",
       Query(10, chain(65535), 1, 10),
       PathHeadline(1, 10, 589815),
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}}},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case is const and the search changes its model, so it works on a copy.
    Model model = c.model;
    const graph::Adjacencies expected = Marked(model, c.marked);
    console::Screen screen;
    graph::FindMinPath(screen, model);
    EXPECT_EQ(support::RowTexts(screen, 3, 7),
              (std::vector<std::string>{Top(), Overwritten(Middle(), 19, c.headline),
                                        Overwritten(Middle(), 19, PathText(c.path)), Middle(),
                                        Bottom()}));
    EXPECT_EQ(model.Adjacency, expected);
  }
}

}  // namespace
