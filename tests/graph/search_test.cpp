/*
 * Runs two shortest-path searches over small directed graphs and compares the path and its length
 * with hand-worked outcomes, then with each other on random graphs. BuildModel turns an arc list
 * and a query into a Model, a search writes its answer into that Model, and OutcomeOf reads it
 * back as a comparable value. Both searches must return the same path, not just the same length,
 * so the order in which arcs are entered matters. PlainSearch is also held to how it leaves its
 * cursors and what it counts.
 */
#include "graph/search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/graph_builder.h"

namespace {

using graph::Model;
using support::ArcEntry;
using support::BuildModel;

struct Outcome {
  std::vector<unsigned> path;  // BestPath up to the end vertex; empty when no path was found
  uint32_t length = graph::NoPathLength;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "path {";
  for (unsigned v : outcome.path) *out << ' ' << v;
  *out << " } length " << outcome.length;
}

Outcome OutcomeOf(const Model& model) {
  Outcome outcome{{}, model.MinLength};
  // A zero in slot 1 marks that no path was found and leaves the path empty. Otherwise slots are
  // read up to the end vertex, because what lies beyond it is not part of the answer; the bound on
  // i stops the loop if the end vertex never appears.
  for (unsigned i = 1; i <= graph::MaxVertices && model.BestPath[1] != 0; ++i) {
    outcome.path.push_back(model.BestPath[i]);
    if (model.BestPath[i] == model.EndVertex) break;
  }
  return outcome;
}

// Takes the model by value, so the search writes into a copy and a test can give one const model
// to both searches.
Outcome Fast(Model model) {
  graph::SearchMinPath(model);
  return OutcomeOf(model);
}

Outcome Plain(Model model) {
  graph::PlainSearch(model);
  return OutcomeOf(model);
}

bool CursorsAtFirstArcs(const Model& model) {
  // Runs one past the last vertex: FirstArc[v + 1] ends the arcs of v, so the entry after the last
  // vertex is in use too.
  for (unsigned v = 1; v <= model.VertexCount + 1u; ++v) {
    if (model.ArcCursor[v] != model.FirstArc[v]) return false;
  }
  return true;
}

std::vector<ArcEntry> Complete10(unsigned length) {
  return support::CompleteArcs(10, [length](unsigned, unsigned) { return length; });
}

std::vector<ArcEntry> Chain10(bool reversed, unsigned length = 1) {
  std::vector<ArcEntry> arcs =
      support::ChainArcs(10, 1, [length](unsigned, unsigned) { return length; });
  if (reversed) {
    // Vertex v becomes 11 - v, so the arc 1 to 2 turns into 10 to 9, while the entry order stays
    // as it was.
    for (ArcEntry& arc : arcs) arc = {11 - arc.tail, 11 - arc.head, arc.length};
  }
  return arcs;
}

struct SearchCase {
  std::string name;
  unsigned n;
  std::vector<ArcEntry> arcs;
  unsigned start, end;
  Outcome expected;
};

// Arcs are listed in entry order, which settles ties. In the first tie case vertex 1 offers 1-3 at
// 7, then 1-2-3 at 1 + 1 = 2, then 1-3 at 2; the last is not shorter, so 1-2-3 stays. The wrap
// cases use sums that would win in 16 bits: 40000 + 30000 would become 4464, below 5000, and 65535
// + 1 would become 0, below 3.
const std::vector<SearchCase>& SearchCases() {
  // clang-format off
  static const std::vector<SearchCase> cases = {
      {.name = "one vertex: the path of the start alone",
       .n = 1, .arcs = {}, .start = 1, .end = 1, .expected = {{1}, 0}},
      {.name = "start = end despite a cycle back",
       .n = 2, .arcs = {{1, 2, 1}, {2, 1, 1}}, .start = 1, .end = 1, .expected = {{1}, 0}},
      {.name = "start without arcs",
       .n = 3, .arcs = {{2, 1, 1}, {2, 3, 1}}, .start = 1, .end = 2, .expected = {}},
      {.name = "unreachable end",
       .n = 4, .arcs = {{1, 2, 1}, {2, 1, 1}, {2, 3, 2}, {3, 1, 1}},
       .start = 1, .end = 4, .expected = {}},
      {.name = "parallel arcs, the shorter later",
       .n = 3, .arcs = {{1, 3, 7}, {1, 3, 2}}, .start = 1, .end = 3, .expected = {{1, 3}, 2}},
      {.name = "a tie: the longer path evaluated first wins",
       .n = 3, .arcs = {{1, 3, 7}, {1, 2, 1}, {1, 3, 2}, {2, 3, 1}},
       .start = 1, .end = 3, .expected = {{1, 2, 3}, 2}},
      {.name = "zero lengths: first evaluated",
       .n = 4, .arcs = {{1, 2, 0}, {1, 4, 0}, {2, 4, 0}},
       .start = 1, .end = 4, .expected = {{1, 2, 4}, 0}},
      {.name = "complete graph of zeros",
       .n = 10, .arcs = Complete10(0),
       .start = 3, .end = 7, .expected = {{3, 1, 2, 4, 5, 6, 7}, 0}},
      {.name = "complete graph, start = end",
       .n = 10, .arcs = Complete10(5), .start = 4, .end = 4, .expected = {{4}, 0}},
      {.name = "entry order decides, not vertex numbers",
       .n = 4, .arcs = {{1, 3, 1}, {1, 2, 1}, {2, 4, 1}, {3, 4, 1}},
       .start = 1, .end = 4, .expected = {{1, 3, 4}, 2}},
      {.name = "the end is never passed through",
       .n = 3, .arcs = {{1, 2, 1}, {2, 3, 1}}, .start = 1, .end = 2, .expected = {{1, 2}, 1}},
      {.name = "the way back through the start does not count",
       .n = 4, .arcs = {{1, 2, 1}, {1, 4, 10}, {2, 1, 0}, {2, 4, 20}},
       .start = 1, .end = 4, .expected = {{1, 4}, 10}},
      {.name = "a detour back to a vertex on the path does not count",
       .n = 4, .arcs = {{1, 2, 1}, {2, 3, 0}, {2, 4, 20}, {3, 2, 0}, {3, 4, 25}},
       .start = 1, .end = 4, .expected = {{1, 2, 4}, 21}},
      {.name = "single arc 65533",
       .n = 2, .arcs = {{1, 2, 65533}}, .start = 1, .end = 2, .expected = {{1, 2}, 65533}},
      {.name = "single arc 65534",
       .n = 2, .arcs = {{1, 2, 65534}}, .start = 1, .end = 2, .expected = {{1, 2}, 65534}},
      {.name = "single arc 65535",
       .n = 2, .arcs = {{1, 2, 65535}}, .start = 1, .end = 2, .expected = {{1, 2}, 65535}},
      {.name = "sums do not wrap",
       .n = 3, .arcs = {{1, 2, 40000}, {1, 3, 5000}, {2, 3, 30000}},
       .start = 1, .end = 3, .expected = {{1, 3}, 5000}},
      {.name = "sums do not wrap to 0",
       .n = 3, .arcs = {{1, 2, 65535}, {1, 3, 3}, {2, 3, 1}},
       .start = 1, .end = 3, .expected = {{1, 3}, 3}},
      {.name = "chain",
       .n = 10, .arcs = Chain10(false),
       .start = 1, .end = 10, .expected = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 9}},
      {.name = "reversed chain",
       .n = 10, .arcs = Chain10(true),
       .start = 10, .end = 1, .expected = {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 9}},
      {.name = "longest possible path",
       .n = 10, .arcs = Chain10(false, 65535),
       .start = 1, .end = 10, .expected = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 9 * 65535}},
  };
  // clang-format on
  return cases;
}

TEST(Search, BothSearchesFindTheFirstMinimalPath) {
  for (const SearchCase& c : SearchCases()) {
    SCOPED_TRACE(c.name);
    const Model model = BuildModel(c.n, c.arcs, c.start, c.end);
    EXPECT_EQ(Fast(model), c.expected);
    EXPECT_EQ(Plain(model), c.expected);
  }
}

TEST(PlainSearch, CursorsBackAtFirstArcsAfterASearchThatRan) {
  for (const SearchCase& c : SearchCases()) {
    SCOPED_TRACE(c.name);
    Model model = BuildModel(c.n, c.arcs, c.start, c.end);
    // For these queries the cursors stay as they were, which the next test checks.
    if (c.start == c.end || model.FirstArc[c.start] == model.FirstArc[c.start + 1]) continue;
    // Overwrites what BuildModel left, so the check passes through the search's own writes and not
    // through cursors that were right beforehand.
    model.ArcCursor.fill(77);
    graph::PlainSearch(model);
    EXPECT_TRUE(CursorsAtFirstArcs(model));
  }
}

TEST(PlainSearch, TouchesNoCursorWhenNoSearchIsNeeded) {
  const std::vector<ArcEntry> arcs = {{2, 1, 1}, {2, 3, 1}};
  struct Query {
    unsigned start, end;
    Outcome expected;
  };
  // Vertex 1 has no arcs, so the first query ends at once; the second does so because start equals
  // end, although vertex 2 has arcs.
  for (const Query& query : {Query{1, 2, {}}, Query{2, 2, {{2}, 0}}}) {
    SCOPED_TRACE(query.start);
    Model model = BuildModel(3, arcs, query.start, query.end);
    model.ArcCursor.fill(77);
    const auto before = model.ArcCursor;
    graph::SearchCounters counters;
    graph::PlainSearch(model, &counters);
    EXPECT_EQ(OutcomeOf(model), query.expected);
    EXPECT_EQ(model.ArcCursor, before);
    EXPECT_EQ(counters.inspections, 0u);
  }
}

// The counts are those of an exhaustive search. In the complete graph on 10, a path from 1 can
// pass through any ordered choice of the 8 inner vertices, 109,601 choices with the empty one.
// Each closes with one arc to the end, giving the complete paths; each but the empty one takes one
// push, giving 109,600; and each has the 9 arcs of its last vertex inspected, giving 986,409.
TEST(PlainSearch, Counters) {
  struct CountCase {
    std::string name;
    Model model;
    graph::SearchCounters expected;
  };
  const auto complete = [](unsigned n) {
    return BuildModel(n, support::CompleteArcs(n, [](unsigned t, unsigned h) { return t * 7 + h; }),
                      1, n);
  };
  const std::vector<CountCase> cases = {
      {"complete graph on 9", complete(9), {13'700, 13'699, 109'600}},
      {"complete graph on 10", complete(10), {109'601, 109'600, 986'409}},
      {"the end is never pushed", BuildModel(3, {{1, 2, 1}, {2, 3, 1}}, 1, 2), {1, 0, 1}},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    Model model = c.model;
    graph::SearchCounters counters;
    graph::PlainSearch(model, &counters);
    EXPECT_EQ(counters.completePaths, c.expected.completePaths);
    EXPECT_EQ(counters.pushes, c.expected.pushes);
    EXPECT_EQ(counters.inspections, c.expected.inspections);
  }
}

// Lengths drawn so that ties are frequent: a graph takes its lengths from one of a few small
// ranges, or from the top of the range, with a share of zeros in all of them.
unsigned RandomLength(std::mt19937& rng, unsigned kind) {
  if (std::uniform_int_distribution<unsigned>(0, 9)(rng) == 0) return 0;
  switch (kind) {
    case 0: return std::uniform_int_distribution<unsigned>(0, 1)(rng);
    case 1: return std::uniform_int_distribution<unsigned>(0, 3)(rng);
    case 2: return std::uniform_int_distribution<unsigned>(65'000, 65'535)(rng);
    default: return std::uniform_int_distribution<unsigned>(0, 65'535)(rng);
  }
}

// Random N, random heads (parallel arcs come by themselves), up to 9 arcs per vertex, any query.
Model RandomModel(std::mt19937& rng) {
  const unsigned n = std::uniform_int_distribution<unsigned>(1, 10)(rng);
  const unsigned kind = std::uniform_int_distribution<unsigned>(0, 3)(rng);
  std::vector<ArcEntry> arcs;
  // With one vertex there is no other head to draw, and the range 1 to n - 1 would be invalid.
  for (unsigned tail = 1; tail <= n && n > 1; ++tail) {
    const unsigned degree = std::uniform_int_distribution<unsigned>(0, 9)(rng);
    for (unsigned i = 0; i < degree; ++i) {
      // Draws from n - 1 values and steps over the tail, so no arc loops back to its own vertex
      // and the other heads stay equally likely. With n = 4 and tail 2, the draws 1, 2, 3 give
      // heads 1, 3, 4.
      unsigned head = std::uniform_int_distribution<unsigned>(1, n - 1)(rng);
      if (head >= tail) ++head;
      arcs.push_back({tail, head, RandomLength(rng, kind)});
    }
  }
  const unsigned start = std::uniform_int_distribution<unsigned>(1, n)(rng);
  const unsigned end = std::uniform_int_distribution<unsigned>(1, n)(rng);
  return BuildModel(n, arcs, start, end);
}

TEST(Search, FastAndPlainAgreeOnRandomGraphs) {
  std::mt19937 rng(20240531);
  int found = 0, unreachable = 0, startIsEnd = 0;
  for (int i = 0; i < 20'000; ++i) {
    const Model model = RandomModel(rng);
    const Outcome plain = Plain(model);
    ASSERT_EQ(Fast(model), plain) << "graph " << i;
    if (model.StartVertex == model.EndVertex) {
      ++startIsEnd;
    } else if (plain.path.empty()) {
      ++unreachable;
    } else {
      ++found;
    }
  }
  // Agreement means little if the generator drifts towards one kind of query, so each kind must
  // occur often. Start equals end with chance 1/n, about 5,900 times in 20,000 graphs.
  EXPECT_GT(found, 5'000);
  EXPECT_GT(unreachable, 1'000);
  EXPECT_GT(startIsEnd, 1'000);
}

}  // namespace
