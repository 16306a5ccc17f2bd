// Placeholder until the search lands.
#include "graph/report.h"

namespace graph {
void FindMinPath(console::Screen&, Model&) {}
void ReportSearch(console::Screen&, Model&) {}
}  // namespace graph
