// A graph written as one line, the form of the web page's links and of `minpath --graph`:
// the vertex count N, the arc lists of vertices 1..N, each a list of "head:length" separated by
// "," (empty for a vertex without arcs), then, if the graph holds them, the path ends as
// "start-end"; all separated by ";". 1→2 (5), 1→3 (2), 3→2 (1) from 1 to 2: "3;2:5,3:2;;2:1;1-2".
// Numbers are written without leading zeros; heads are 1..N and not the arc's own tail, lengths
// 0..MaxLength, at most MaxArcs arcs in all.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graph/model.h"

namespace graph {

struct LinkedGraph {
  std::vector<std::vector<Arc>> lists;          // the arcs leaving vertices 1..N
  std::optional<std::array<uint16_t, 2>> ends;  // start and end, when the form has them
  bool operator==(const LinkedGraph&) const = default;
};

// The graph `text` holds; or, in `fault`, what is wrong with it (one of the texts below).
struct LinkRead {
  std::optional<LinkedGraph> graph;
  std::string fault;
};
LinkRead ReadLinkForm(std::string_view text);

// The form of the model's graph, with its path ends when `withEnds`.
std::string LinkForm(const Model& model, bool withEnds);

// What can be wrong with a form.
std::string VertexCountFault();                        // N is not 1..MaxVertices
std::string ListCountFault();                          // not N (or N + 1) fields after N
std::string ArcFault(int tail, std::string_view arc);  // the head is not another vertex
std::string LengthFault(int tail, int head);           // the length is not 0..MaxLength
std::string ArcCountFault();                           // more than MaxArcs arcs
std::string EndsFault(std::string_view ends);          // not "start-end" of vertices 1..N

}  // namespace graph
