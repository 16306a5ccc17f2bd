// The one graph the program holds, its path query and the search's working state.
// Arrays count from 1 (index 0 unused) so that the code reads like the rules it follows.
#pragma once
#include <array>
#include <cstdint>

namespace graph {

inline constexpr int MaxVertices = 10;
inline constexpr int MaxArcs = 90;
inline constexpr int MaxLength = 65535;  // an arc's length is 0..MaxLength
static_assert(MaxLength <= UINT16_MAX, "an arc keeps its length in 16 bits");

// A set of vertex numbers; bit k stands for vertex k. A number of 16 or above is never a member.
struct VertexSet {
  uint16_t bits = 0;

  bool Has(unsigned v) const { return v < 16 && (bits >> v & 1u) != 0; }
  void Include(unsigned v) { bits = static_cast<uint16_t>(bits | 1u << v); }
  void Exclude(unsigned v) { bits = static_cast<uint16_t>(bits & ~(1u << v)); }
  void Clear() { bits = 0; }
  bool Empty() const { return bits == 0; }
  bool operator==(const VertexSet&) const = default;
};

struct Arc {
  uint16_t Target = 0;  // head vertex, 1..VertexCount
  uint16_t Length = 0;  // 0..MaxLength
  bool operator==(const Arc&) const = default;
};

using Adjacencies = std::array<VertexSet, MaxVertices + 1>;

struct Model {
  uint16_t VertexCount = 0;
  Adjacencies Adjacency{};  // heads of the arcs leaving each vertex (for the picture)
  std::array<uint16_t, MaxVertices + 2> ArcCursor{};  // search state: next arc to try per vertex
  // The first arc of each vertex; [N+1] is one past the last.
  std::array<uint16_t, MaxVertices + 2> FirstArc{};
  uint32_t MinLength = 0;  // exact length of the best path found
  uint16_t StartVertex = 0;
  uint16_t EndVertex = 0;
  uint16_t NextArc = 0;                              // next free slot in Arcs
  std::array<uint16_t, MaxVertices + 1> BestPath{};  // BestPath[1] = 0: no path found
  std::array<uint16_t, MaxVertices + 1> PathStack{};
  std::array<Arc, MaxArcs + 1> Arcs{};  // grouped by tail vertex, in order of entry
};

}  // namespace graph
