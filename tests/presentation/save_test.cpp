// Shown pictures written into a folder: their names, never over an existing file, the checks of
// the folder at start, and a write that fails on a full disk.
#include "presentation/save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "picture/draw_graph.h"
#include "support/graph_builder.h"
#include "support/png.h"
#include "support/temp_folder.h"

namespace presentation {
namespace {

picture::Graphics Picture(unsigned vertices) {
  picture::Graphics graphics;
  const graph::Model model = support::BuildModel(vertices, {{1, 2, 1}, {2, 1, 1}}, 1, 2);
  picture::DrawGraphPicture(graphics, static_cast<uint8_t>(vertices), model.Adjacency);
  return graphics;
}

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(SavePicture, NamesByPassAndPictureAndTakesTheNextFreeNumberOverExistingFiles) {
  support::TempFolder folder;
  std::ofstream(folder / "minpath-01-graph.png") << "an earlier run's";
  PictureFolder pictures{folder.Path()};
  const picture::Graphics first = Picture(2), second = Picture(3), third = Picture(4);

  ASSERT_EQ(SavePicture(pictures, 1, graph::PassStep::Graph, first), 0);
  ASSERT_EQ(SavePicture(pictures, 1, graph::PassStep::Path, second),
            0);  // the pass keeps the number it moved to
  ASSERT_EQ(SavePicture(pictures, 2, graph::PassStep::Graph, third), 0);

  EXPECT_EQ(folder.Names(), (std::set<std::string>{"minpath-01-graph.png", "minpath-02-graph.png",
                                                   "minpath-02-path.png", "minpath-03-graph.png"}));
  EXPECT_EQ(Contents(folder / "minpath-01-graph.png"), "an earlier run's");
  EXPECT_TRUE(support::SamePicture(support::ReadPngFile(folder / "minpath-02-graph.png"), first));
  EXPECT_TRUE(support::SamePicture(support::ReadPngFile(folder / "minpath-02-path.png"), second));
  EXPECT_TRUE(support::SamePicture(support::ReadPngFile(folder / "minpath-03-graph.png"), third));
}

TEST(SavePicture, PassesPastNinetyNineGetThreeDigits) {
  support::TempFolder folder;
  PictureFolder pictures{folder.Path()};
  ASSERT_EQ(SavePicture(pictures, 100, graph::PassStep::Path, Picture(2)), 0);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"minpath-100-path.png"}));
}

TEST(SavePicture, AFullDiskGivesItsErrorAndLeavesNoFileBehind) {
  support::FullFolder full;
  if (!full.Mounted()) GTEST_SKIP() << full.Why();
  PictureFolder pictures{full.Path()};
  EXPECT_EQ(SavePicture(pictures, 1, graph::PassStep::Graph, Picture(5)), ENOSPC);
  EXPECT_EQ(full.Names(), (std::set<std::string>{"filler"}));
}

TEST(FolderError, TellsAMissingFolderAFileAndAFolderThatCannotBeWrittenInto) {
  support::TempFolder folder;
  std::ofstream(folder / "file") << "x";
  EXPECT_EQ(FolderError(folder.Path()), 0);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"file"});  // the trial file is gone again
  EXPECT_EQ(FolderError(folder / "missing"), ENOENT);
  EXPECT_EQ(FolderError(folder / "missing/deeper"), ENOENT);
  EXPECT_EQ(FolderError(folder / "file"), ENOTDIR);
  EXPECT_EQ(FolderError(""), ENOENT);

  // Root writes through file modes: a read-only mount stops it; anyone else, a mode without w.
  if (geteuid() == 0) {
    support::TmpfsFolder readOnly("ro");
    ASSERT_TRUE(readOnly.Mounted()) << readOnly.Why();
    EXPECT_EQ(FolderError(readOnly.Path()), EROFS);
  } else {
    ASSERT_EQ(mkdir((folder / "locked").c_str(), 0555), 0);
    EXPECT_EQ(FolderError(folder / "locked"), EACCES);
  }
}

// The check makes a real file: what the modes allow (root may write anywhere) is not enough.
TEST(FolderError, TellsAFolderThatTakesNoFilesAndAPathLeavingNoRoomForTheFileName) {
  EXPECT_EQ(FolderError("/proc"), EACCES);

  support::TempFolder folder;
  constexpr size_t Length = 4080;  // a picture's name after it passes the 4,096 bytes of a path
  std::string deep = folder.Path();
  while (deep.size() + 1 < Length)
    deep += "/" + std::string(std::min<size_t>(200, Length - deep.size() - 1), 'd');
  std::filesystem::create_directories(deep);
  EXPECT_EQ(FolderError(deep), ENAMETOOLONG);
}

}  // namespace
}  // namespace presentation
