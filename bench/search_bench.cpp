// The minimal path search on the hardest graphs within the limits (N <= 10, at most 90 arcs):
// the program's search on every family, the plain depth-first search beside it. The plain
// search takes seconds on the parallel-arc chains, so those run once (Iterations(1)).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "graph/search.h"
#include "tests/support/graph_builder.h"

namespace {

using graph::Model;
using support::ArcEntry;
using support::BuildModel;

// 10 parallel arcs of equal length per link of a chain of 10: 10^9 complete paths, all tied.
Model ParallelChain() {
  return BuildModel(10, support::ChainArcs(10, 10, [](unsigned, unsigned) { return 1u; }), 1, 10);
}

// A chain of 9 with 11 parallel arcs per link and the end vertex 10 cut off: every one of the
// 11^8 partial paths is tried in vain.
Model UnreachableBehindChain() {
  return BuildModel(10, support::ChainArcs(9, 11, [](unsigned, unsigned) { return 1u; }), 1, 10);
}

Model CompleteRandom() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<unsigned> length(0, 65535);
  return BuildModel(10, support::CompleteArcs(10, [&](unsigned, unsigned) { return length(rng); }),
                    1, 10);
}

Model CompleteEqual() {
  return BuildModel(10, support::CompleteArcs(10, [](unsigned, unsigned) { return 100u; }), 1, 10);
}

// Every path ties at 0 and the first one found visits all ten vertices: the longest answer.
Model CompleteZero() {
  return BuildModel(10, support::CompleteArcs(10, [](unsigned, unsigned) { return 0u; }), 1, 10);
}

// Zero-length detours that tie: vertices 2..9 form a complete cluster of zero-length arcs
// (doubled where room is left), and leave it only back to the start, so the only path is the
// start's last arc 1 -> 10. A bound from distances that ignore the path sees 0 everywhere in the
// cluster and prunes nothing.
Model ZeroDetours() {
  std::vector<ArcEntry> arcs;
  for (unsigned head = 2; head <= 9; ++head) arcs.push_back({1, head, 0});
  arcs.push_back({1, 10, 5});
  for (unsigned tail = 2; tail <= 9; ++tail) {
    for (unsigned head = 2; head <= 9; ++head) {
      if (head == tail) continue;
      arcs.push_back({tail, head, 0});
      if (head == tail + 1) arcs.push_back({tail, head, 0});
    }
    arcs.push_back({tail, 1, 0});
  }
  return BuildModel(10, arcs, 1, 10);
}

// Zero-length detours in front of a tie: a complete graph of zeros where every arc into the end
// costs 1, so every complete path ties at length 1 and the first one wins.
Model ZeroDetoursTied() {
  const auto length = [](unsigned, unsigned head) { return head == 10 ? 1u : 0u; };
  return BuildModel(10, support::CompleteArcs(10, length), 1, 10);
}

void RunFast(Model& model) { graph::SearchMinPath(model); }
void RunPlain(Model& model) { graph::PlainSearch(model); }

void Search(benchmark::State& state, Model (*family)(), void (*search)(Model&)) {
  Model model = family();
  for (auto _ : state) {
    search(model);
    benchmark::DoNotOptimize(model.MinLength);
    benchmark::ClobberMemory();
  }
}

// A pool of random graphs with parallel arcs, tied and zero lengths and any query.
std::vector<Model> RandomPool() {
  std::mt19937 rng(11);
  std::vector<Model> pool;
  for (int i = 0; i < 1024; ++i) {
    std::vector<ArcEntry> arcs;
    for (unsigned tail = 1; tail <= 10; ++tail) {
      for (unsigned k = 0; k < 9; ++k) {
        const unsigned head = std::uniform_int_distribution<unsigned>(1, 9)(rng);
        const unsigned length = std::uniform_int_distribution<unsigned>(0, 3)(rng);
        arcs.push_back({tail, head >= tail ? head + 1 : head, length});
      }
    }
    pool.push_back(BuildModel(10, arcs, std::uniform_int_distribution<unsigned>(1, 10)(rng),
                              std::uniform_int_distribution<unsigned>(1, 10)(rng)));
  }
  return pool;
}

void RandomGraphs(benchmark::State& state, void (*search)(Model&)) {
  std::vector<Model> pool = RandomPool();
  size_t i = 0;
  for (auto _ : state) {
    Model& model = pool[i++ % pool.size()];
    search(model);
    benchmark::DoNotOptimize(model.MinLength);
    benchmark::ClobberMemory();
  }
}

#define FAMILY(name)                                     \
  BENCHMARK_CAPTURE(Search, name##_fast, name, RunFast); \
  BENCHMARK_CAPTURE(Search, name##_plain, name, RunPlain)->Unit(benchmark::kMicrosecond)

FAMILY(CompleteRandom);
FAMILY(CompleteEqual);
FAMILY(CompleteZero);
FAMILY(ZeroDetours);
FAMILY(ZeroDetoursTied);
BENCHMARK_CAPTURE(Search, ParallelChain_fast, ParallelChain, RunFast);
BENCHMARK_CAPTURE(Search, ParallelChain_plain, ParallelChain, RunPlain)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, UnreachableBehindChain_fast, UnreachableBehindChain, RunFast);
BENCHMARK_CAPTURE(Search, UnreachableBehindChain_plain, UnreachableBehindChain, RunPlain)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RandomGraphs, fast, RunFast);
BENCHMARK_CAPTURE(RandomGraphs, plain, RunPlain)->Unit(benchmark::kMicrosecond);

}  // namespace
