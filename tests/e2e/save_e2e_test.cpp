// Keeping the pictures, through the real binary in a pseudo-terminal: a folder that cannot take
// them stops the program before it touches the terminal, and the shown pictures land in the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pass_stages.h"
#include "graph/report.h"
#include "picture/draw_graph.h"
#include "presentation/save.h"
#include "support/graph_builder.h"
#include "support/png.h"
#include "support/temp_folder.h"
#include "support/vterm_session.h"

namespace {

using support::VtermSession;

struct FolderCase {
  const char* name;
  std::string folder;  // under the test's temporary folder; "" for no folder after --save
  bool asOption;       // --save FOLDER, else MINPATH_SAVE=FOLDER
};

class UnusableFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(UnusableFolder, IsToldInOneLineWithExitCode2AndTheTerminalUntouched) {
  const FolderCase& c = GetParam();
  support::TempFolder temp;
  std::ofstream(temp / "file") << "x";
  support::TmpfsFolder readOnly("ro");  // only root can mount; elsewhere that case is skipped
  if (c.folder == "read-only" && !readOnly.Mounted()) GTEST_SKIP() << readOnly.Why();
  std::string folder = c.folder == "read-only" ? readOnly.Path() : temp / c.folder;
  if (c.folder.starts_with("/")) folder = c.folder;
  if (c.folder == "deep") {  // so deep that a picture's file name passes the 4,096 bytes of a path
    while (folder.size() + 1 < 4080)
      folder += "/" + std::string(std::min<size_t>(200, 4080 - folder.size() - 1), 'd');
    std::filesystem::create_directories(folder);
  }

  std::vector<std::string> args;
  std::map<std::string, std::string> environment;
  if (!c.asOption) environment["MINPATH_SAVE"] = folder;
  if (c.asOption)
    args = c.folder.empty() ? std::vector<std::string>{"--save"}
                            : std::vector<std::string>{"--save", folder};
  VtermSession term(args, 25, 80, environment, MINPATH_BINARY, {.captureErrors = true});
  EXPECT_EQ(term.WaitExit(), 2);
  term.Pump(50);
  EXPECT_EQ(term.Received(), "");
  EXPECT_TRUE(support::SameModes(term.Modes(), term.ModesBefore()));

  const std::string error = term.ErrorOutput();
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), error.size() - 1) << error;  // one line
  EXPECT_TRUE(error.starts_with("minpath: ")) << error;
  if (!c.folder.empty()) {
    EXPECT_NE(error.find(folder), std::string::npos) << error;
    EXPECT_NE(error.find(presentation::WriteErrorText(presentation::FolderError(folder))),
              std::string::npos)
        << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Save, UnusableFolder,
    testing::Values(FolderCase{.name = "MissingByVariable", .folder = "missing", .asOption = false},
                    FolderCase{.name = "MissingByOption", .folder = "missing", .asOption = true},
                    FolderCase{.name = "AFile", .folder = "file", .asOption = true},
                    FolderCase{.name = "ReadOnly", .folder = "read-only", .asOption = false},
                    FolderCase{.name = "TakingNoFiles", .folder = "/proc", .asOption = true},
                    FolderCase{.name = "TooDeepForAFileName", .folder = "deep", .asOption = true},
                    FolderCase{.name = "OptionWithoutFolder", .folder = "", .asOption = true}),
    [](const testing::TestParamInfo<FolderCase>& param) { return std::string(param.param.name); });

// The pass of the stage tests (the complete graph on 10 vertices, the path from 1 to 10) with
// both pictures shown: each file holds the picture the program drew at that point.
TEST(Save, TheShownPicturesAreWrittenAsTheProgramDrewThem) {
  support::TempFolder folder;
  VtermSession term({}, 25, 80, {{"MINPATH_SAVE", folder.Path()}});
  for (const e2e::Stage& stage : e2e::PassStages()) {
    ASSERT_TRUE(e2e::Reach(term, stage));
  }
  term.Send("\x1b");
  ASSERT_EQ(term.WaitExit(), 0);

  std::vector<support::ArcEntry> arcs;
  for (unsigned i = 1; i <= 10; ++i) {
    for (const std::string& typed : e2e::ArcsOf(static_cast<int>(i))) {  // "head length"
      support::ArcEntry arc{.tail = i};
      std::istringstream(typed) >> arc.head >> arc.length;
      arcs.push_back(arc);
    }
  }
  graph::Model model = support::BuildModel(10, arcs, 1, 10);
  picture::Graphics graph, path;
  picture::DrawGraphPicture(graph, 10, model.Adjacency);
  for (graph::VertexSet& set : model.Adjacency) set.Clear();
  console::Screen screen;
  graph::FindMinPath(screen, model);  // leaves the path's arcs alone in the sets
  picture::DrawGraphPicture(path, 10, model.Adjacency);

  EXPECT_EQ(folder.Names(), (std::set<std::string>{"minpath-01-graph.png", "minpath-01-path.png"}));
  EXPECT_TRUE(support::SamePicture(support::ReadPngFile(folder / "minpath-01-graph.png"), graph));
  EXPECT_TRUE(support::SamePicture(support::ReadPngFile(folder / "minpath-01-path.png"), path));
}

}  // namespace
