#include "graph/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/colours.h"
#include "graph/search.h"
#include "support/graph_builder.h"
#include "support/screen_text.h"

namespace {

using console::Black;
using console::LightMagenta;
using graph::Model;
using support::ArcEntry;
using support::BuildModel;
using support::Colours;

const std::string Margin(15, ' ');
const std::string Top = Margin + "╒═══════════════ Результат поиска : ═════════════╕";
const std::string Middle = Margin + "│                                                │";
const std::string Bottom = Margin + "└────────────────────────────────────────────────┘";

// UTF-8 text split into its characters.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> characters;
  for (char byte : text) {
    if ((static_cast<unsigned char>(byte) & 0xc0) != 0x80) characters.emplace_back();
    characters.back() += byte;
  }
  return characters;
}

// A screen row as `base` with `text` written over it from `column` on.
std::string Over(const std::string& base, int column, std::string_view text) {
  std::vector<std::string> row = Characters(base);
  std::vector<std::string> written = Characters(text);
  row.resize(std::max(row.size(), column - 1 + written.size()), " ");
  std::copy(written.begin(), written.end(), row.begin() + (column - 1));
  std::string joined;
  for (const std::string& character : row) joined += character;
  return joined;
}

// A model as the main loop hands it over: Adjacency[1..N] emptied.
Model Query(unsigned n, const std::vector<ArcEntry>& arcs, unsigned start, unsigned end) {
  Model model = BuildModel(n, arcs, start, end);
  for (unsigned v = 1; v <= n; ++v) model.Adjacency[v].Clear();
  return model;
}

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
  Model model = Query(4, {{1, 3, 1}, {1, 2, 1}, {2, 4, 1}, {3, 4, 1}}, 1, 4);
  model.Adjacency[7].Include(2);  // left by an earlier, larger graph
  const graph::Adjacencies expected = Marked(model, {{1, 3}, {3, 4}});
  console::Screen screen = UsedScreen();

  graph::FindMinPath(screen, model);

  std::vector<std::string> rows(25);
  rows[2] = Top;
  rows[3] = Over(Middle, 19, "Найден путь из вершины 1 в 4 длины 2 :");
  rows[4] = Over(Middle, 19, "1 ■► 3 ■► 4");
  rows[5] = Middle;
  rows[6] = Bottom;
  EXPECT_EQ(support::RowTexts(screen, 1, 25), rows) << support::ScreenText(screen);
  EXPECT_EQ(support::ColoursIn(screen, 16, 3, 65, 7), (std::set<Colours>{{LightMagenta, Black}}));
  EXPECT_EQ(support::ColoursIn(screen, 1, 1, 80, 25),
            (std::set<Colours>{{console::Green, Black}, {LightMagenta, Black}}));
  const std::vector<int> separator = {32, 254, 16, 32};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(screen.At(20 + i, 5).glyph, separator[i]) << i;
  EXPECT_EQ(screen.WindowLeft(), 1);
  EXPECT_EQ(screen.WindowTop(), 1);
  EXPECT_EQ(screen.WindowRight(), 80);
  EXPECT_EQ(screen.WindowBottom(), 25);
  EXPECT_EQ(model.Adjacency, expected);
}

TEST(FindMinPath, NoPathBox) {
  Model model = Query(4, {{1, 2, 1}, {2, 1, 1}, {2, 3, 2}, {3, 1, 1}}, 1, 4);
  const graph::Adjacencies before = model.Adjacency;
  console::Screen screen = UsedScreen();

  graph::FindMinPath(screen, model);

  std::vector<std::string> rows(25);
  rows[9] = Top;
  rows[10] = Over(Middle, 22, "Вершина 4 недостижима из вершины 1");
  rows[11] = Bottom;
  EXPECT_EQ(support::RowTexts(screen, 1, 25), rows) << support::ScreenText(screen);
  EXPECT_EQ(support::ColoursIn(screen, 16, 10, 65, 12), (std::set<Colours>{{LightMagenta, Black}}));
  EXPECT_EQ(model.Adjacency, before);
}

struct ReportCase {
  std::string name;
  Model model;
  std::string headline;  // row 4 from column 19
  std::string path;      // row 5 from column 19
  std::vector<std::pair<unsigned, unsigned>> marked;
};

TEST(FindMinPath, PathRowsAndMarkedArcs) {
  const auto chain = [](unsigned length) {
    return support::ChainArcs(10, 1, [length](unsigned, unsigned) { return length; });
  };
  const std::vector<ReportCase> cases = {
      {"start = end",
       Query(5, support::CompleteArcs(5, [](unsigned, unsigned) { return 1u; }), 4, 4),
       "Найден путь из вершины 4 в 4 длины 0 :",
       "4",
       {}},
      {"one of parallel arcs",
       Query(3, {{1, 3, 7}, {1, 3, 2}, {1, 2, 0}}, 1, 3),
       "Найден путь из вершины 1 в 3 длины 2 :",
       "1 ■► 3",
       {{1, 3}}},
      {"single arc 65535",
       Query(2, {{1, 2, 65535}}, 1, 2),
       "Найден путь из вершины 1 в 2 длины 65535 :",
       "1 ■► 2",
       {{1, 2}}},
      {"all ten vertices, the last digit on the box side",
       Query(10, chain(65535), 1, 10),
       "Найден путь из вершины 1 в 10 длины 589815 :",
       "1 ■► 2 ■► 3 ■► 4 ■► 5 ■► 6 ■► 7 ■► 8 ■► 9 ■► 10",
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}}},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    Model model = c.model;
    const graph::Adjacencies expected = Marked(model, c.marked);
    console::Screen screen;
    graph::FindMinPath(screen, model);
    EXPECT_EQ(support::RowTexts(screen, 3, 7),
              (std::vector<std::string>{Top, Over(Middle, 19, c.headline), Over(Middle, 19, c.path),
                                        Middle, Bottom}));
    EXPECT_EQ(model.Adjacency, expected);
  }
}

}  // namespace
