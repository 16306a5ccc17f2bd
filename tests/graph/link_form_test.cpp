// The one-line form of a graph: what it holds, and what is wrong with a malformed one, at every
// limit and one past it.
#include "graph/link_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/model.h"
#include "support/graph_builder.h"

namespace graph {
namespace {

// Two vertices, `arcs` arcs 1→2 of length 1.
std::string ArcsToTwo(int arcs) {
  std::string list;
  for (int k = 0; k < arcs; ++k) list += k > 0 ? ",2:1" : "2:1";
  return "2;" + list + ";";
}

// `count` vertices without arcs, then `ends`.
std::string Bare(int count, const std::string& ends) {
  return std::to_string(count) + std::string(size_t(count), ';') + ends;
}

const std::string Longest = std::to_string(MaxLength);
const std::string TooLong = std::to_string(MaxLength + 1);

struct Good {
  std::string name, form;
  LinkedGraph graph;
};

TEST(LinkForm, ReadsAGraph) {
  const auto most = static_cast<uint16_t>(MaxVertices);
  const std::vector<Good> cases = {
      {"the README's graph",
       "4;2:5,3:2;4:3;2:1,4:9;;1-4",
       {{{{2, 5}, {3, 2}}, {{4, 3}}, {{2, 1}, {4, 9}}, {}}, {{1, 4}}}},
      {"without ends", "3;2:5;;1:0", {{{{2, 5}}, {}, {{1, 0}}}, std::nullopt}},
      {"one vertex", "1;", {{{}}, std::nullopt}},
      {"ends at one vertex", "1;;1-1", {{{}}, {{1, 1}}}},
      {"the most vertices",
       Bare(MaxVertices, ";" + std::to_string(MaxVertices) + "-1"),
       {std::vector<std::vector<Arc>>(most), {{most, 1}}}},
      {"the longest arc", "2;2:" + Longest + ";", {{{{2, uint16_t{MaxLength}}}, {}}, std::nullopt}},
      {"the same arc twice", "2;2:1,2:3;", {{{{2, 1}, {2, 3}}, {}}, std::nullopt}},
      {"the most arcs",
       ArcsToTwo(MaxArcs),
       {{std::vector<Arc>(MaxArcs, {2, 1}), {}}, std::nullopt}},
  };
  for (const Good& good : cases) {
    const LinkRead read = ReadLinkForm(good.form);
    EXPECT_EQ(read.fault, "") << good.name;
    EXPECT_EQ(read.graph, good.graph) << good.name;
  }
}

struct Bad {
  std::string form, fault;
};

TEST(LinkForm, NamesWhatIsWrong) {
  const std::vector<Bad> cases = {
      {"", VertexCountFault()},
      {"0;", VertexCountFault()},
      {Bare(MaxVertices + 1, ""), VertexCountFault()},
      {"04;;;;", VertexCountFault()},
      {"x;", VertexCountFault()},
      {"-1;", VertexCountFault()},
      {"4", ListCountFault()},
      {"4;2:5,3", ListCountFault()},
      {"2;;;1-2;", ListCountFault()},
      {"2;1:5;", ArcFault(1, "1:5")},  // an arc to its own tail
      {"2;;3:5", ArcFault(2, "3:5")},  // past the last vertex
      {"2;0:5;", ArcFault(1, "0:5")},
      {"2;02:5;", ArcFault(1, "02:5")},
      {"2;2:5:1;", ArcFault(1, "2:5:1")},
      {"2;2:5,;", ArcFault(1, "")},
      {"2;:5;", ArcFault(1, ":5")},
      {"2;2;", LengthFault(1, 2)},
      {"2;2:;", LengthFault(1, 2)},
      {"2;2:-1;", LengthFault(1, 2)},
      {"2;2:+1;", LengthFault(1, 2)},
      {"2;2:01;", LengthFault(1, 2)},
      {"2;;1:1x", LengthFault(2, 1)},
      {"2;2:" + TooLong + ";", LengthFault(1, 2)},
      {"2;2:99999999999999999999;", LengthFault(1, 2)},
      {ArcsToTwo(MaxArcs + 1), ArcCountFault()},
      {"2;;;1", EndsFault("1")},
      {"2;;;1-3", EndsFault("1-3")},
      {"2;;;0-1", EndsFault("0-1")},
      {"2;;;1-2-1", EndsFault("1-2-1")},
      {"2;;;-", EndsFault("-")},
  };
  for (const Bad& bad : cases) {
    const LinkRead read = ReadLinkForm(bad.form);
    EXPECT_EQ(read.graph, std::nullopt) << bad.form;
    EXPECT_EQ(read.fault, bad.fault) << bad.form;
  }
}

TEST(LinkForm, WritesTheModelsGraph) {
  const Model model =
      support::BuildModel(4, {{1, 2, 5}, {1, 3, 2}, {2, 4, 3}, {3, 2, 1}, {3, 4, 9}}, 1, 4);
  EXPECT_EQ(LinkForm(model, false), "4;2:5,3:2;4:3;2:1,4:9;");
  EXPECT_EQ(LinkForm(model, true), "4;2:5,3:2;4:3;2:1,4:9;;1-4");
}

}  // namespace
}  // namespace graph
