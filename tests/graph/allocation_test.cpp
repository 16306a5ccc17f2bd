// The program's search works in fixed memory: it must not allocate while answering a query.
// Global operator new is replaced in this test binary to count allocations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "graph/search.h"
#include "support/graph_builder.h"

namespace {
int allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(SearchMinPath, AllocatesNothing) {
  void* probe = ::operator new(8);
  ::operator delete(probe);
  ASSERT_GT(allocations, 0) << "the counting operator new is not in use";
  graph::Model model = support::BuildModel(
      10, support::CompleteArcs(10, [](unsigned t, unsigned h) { return (t * 3 + h) % 4; }), 2, 9);
  const int before = allocations;
  graph::SearchMinPath(model);
  EXPECT_EQ(allocations, before);
  EXPECT_NE(model.BestPath[1], 0);
}

}  // namespace
