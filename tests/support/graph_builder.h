// Building graph models from lists of arcs, as the entry dialogue would store them, and the
// graph families the search is tested and measured on. Header only, so that the benchmarks can
// use it without the test libraries.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "graph/model.h"

namespace support {

struct ArcEntry {
  unsigned tail = 0;
  unsigned head = 0;
  unsigned length = 0;
};

// A model of n vertices with the arcs in the order given (the table groups them by tail, each
// tail's arcs in their given order), Adjacency filled, and the query from start to end.
inline graph::Model BuildModel(unsigned n, const std::vector<ArcEntry>& arcs, unsigned start,
                               unsigned end) {
  graph::Model model;
  model.VertexCount = static_cast<uint16_t>(n);
  model.NextArc = 1;
  for (unsigned v = 1; v <= n; ++v) {
    model.FirstArc[v] = model.NextArc;
    for (const ArcEntry& arc : arcs) {
      if (arc.tail != v) continue;
      model.Arcs[model.NextArc++] = {static_cast<uint16_t>(arc.head),
                                     static_cast<uint16_t>(arc.length)};
      model.Adjacency[v].Include(arc.head);
    }
  }
  model.FirstArc[n + 1] = model.NextArc;
  model.StartVertex = static_cast<uint16_t>(start);
  model.EndVertex = static_cast<uint16_t>(end);
  return model;
}

// Every ordered pair of distinct vertices joined once, heads in increasing order;
// lengthOf(tail, head) gives each arc's length.
template <class LengthOf>
std::vector<ArcEntry> CompleteArcs(unsigned n, LengthOf lengthOf) {
  std::vector<ArcEntry> arcs;
  for (unsigned tail = 1; tail <= n; ++tail) {
    for (unsigned head = 1; head <= n; ++head) {
      if (head != tail) arcs.push_back({tail, head, lengthOf(tail, head)});
    }
  }
  return arcs;
}

// The chain 1 -> 2 -> ... -> n with `parallel` arcs per link; lengthOf(tail, copy) gives the
// length of copy 1..parallel of the link from tail.
template <class LengthOf>
std::vector<ArcEntry> ChainArcs(unsigned n, unsigned parallel, LengthOf lengthOf) {
  std::vector<ArcEntry> arcs;
  for (unsigned tail = 1; tail < n; ++tail) {
    for (unsigned copy = 1; copy <= parallel; ++copy) {
      arcs.push_back({tail, tail + 1, lengthOf(tail, copy)});
    }
  }
  return arcs;
}

// The sets a picture is drawn from: exactly the arcs (tail, head) given.
inline graph::Adjacencies AdjacencyOf(std::initializer_list<std::pair<unsigned, unsigned>> arcs) {
  graph::Adjacencies sets{};
  for (auto [tail, head] : arcs) sets[tail].Include(head);
  return sets;
}

// The sets of the complete graph on n vertices.
inline graph::Adjacencies CompleteAdjacency(unsigned n) {
  return BuildModel(n, CompleteArcs(n, [](unsigned, unsigned) { return 0u; }), 1, 1).Adjacency;
}

}  // namespace support
