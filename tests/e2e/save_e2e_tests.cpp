// Keeping the pictures, through the real binary in a pseudo-terminal: a folder that cannot take
// them stops the program before it touches the terminal, and a shown picture lands in the folder.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "picture/draw_graph.h"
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
  // "read-only" is a marker for the mounted folder, not a name under the temporary one. "missing"
  // is never created there, and "file" is the plain file written above.
  const std::string folder = c.folder == "read-only" ? readOnly.Path() : temp / c.folder;

  std::vector<std::string> args;
  std::map<std::string, std::string> environment;
  // Each case uses one route only, so a pass shows that this route alone rejects the folder.
  if (!c.asOption) environment["MINPATH_SAVE"] = folder;
  if (c.asOption)
    args = c.folder.empty() ? std::vector<std::string>{"--save"}
                            : std::vector<std::string>{"--save", folder};
  // Errors are captured apart from the terminal's output; otherwise the message itself would spoil
  // the count of zero bytes below.
  VtermSession term(args, 25, 80, environment, MINPATH_BINARY, {.captureErrors = true});
  EXPECT_EQ(term.WaitExit(), 2);
  // Takes in output still on its way after the exit, so that the zero below is not just an early
  // look.
  term.Pump(50);
  EXPECT_EQ(term.BytesReceived(), 0u);
  EXPECT_TRUE(support::SameModes(term.Modes(), term.ModesBefore()));

  const std::string error = term.ErrorOutput();
  // Must come before the next check: on an empty string find gives npos and size() - 1 wraps to
  // the same value, so the two would compare equal.
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), error.size() - 1) << error;  // one line
  EXPECT_TRUE(error.starts_with("minpath: ")) << error;
  // With a bare --save the program is never given a folder, so its message cannot be expected to
  // name one.
  if (!c.folder.empty()) {
    EXPECT_NE(error.find(folder), std::string::npos) << error;
  }
}

// The names become part of the test names, so they must be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Save, UnusableFolder,
    testing::Values(FolderCase{.name = "MissingByVariable", .folder = "missing", .asOption = false},
                    FolderCase{.name = "MissingByOption", .folder = "missing", .asOption = true},
                    FolderCase{.name = "AFile", .folder = "file", .asOption = true},
                    FolderCase{.name = "ReadOnly", .folder = "read-only", .asOption = false},
                    FolderCase{.name = "OptionWithoutFolder", .folder = "", .asOption = true}),
    [](const testing::TestParamInfo<FolderCase>& param) { return std::string(param.param.name); });

// Waits a fixed 60 ms and checks nothing; callers wait for the next prompt's text where they
// depend on it.
void TypeLine(VtermSession& term, const std::string& line) {
  term.Send(line + "\r");
  term.Pump(60);
}

// The graph 1->2 (1), 1->3 (5), 2->3 (1) on 4 vertices; its picture shown, the path's skipped.
TEST(Save, AShownPictureIsWrittenAsTheProgramDrewItAndASkippedOneIsNot) {
  support::TempFolder folder;
  VtermSession term({"--save", folder.Path()}, 25, 80, {{"MINPATH_PICTURE", "cells"}});
  ASSERT_TRUE(term.WaitForText("ENTER - Вход"));
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("Введите количество вершин"));
  TypeLine(term, "4");
  ASSERT_TRUE(term.WaitForText("заканчивая перечень"));
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText("достижимы из   1-ой"));
  // Head and length in turn, with 0 ending a vertex's list: 2 1 3 5 0 gives 1->2 (1) and 1->3 (5),
  // 3 1 0 gives 2->3 (1), and the last two zeros leave vertices 3 and 4 without arcs.
  for (const char* line : {"2", "1", "3", "5", "0", "3", "1", "0", "0", "0"}) TypeLine(term, line);
  ASSERT_TRUE(term.WaitForText("ENTER - Изобразить"));
  term.Send("\r");
  // The prompt must be gone before the next key is sent, so that "x" answers the picture and not
  // the prompt.
  ASSERT_TRUE(
      term.WaitUntil([&] { return term.Text().find("ENTER - Изобразить") == std::string::npos; }));
  term.Send("x");
  ASSERT_TRUE(term.WaitForText("Введите начальную вершину пути"));
  TypeLine(term, "1");
  TypeLine(term, "3");
  ASSERT_TRUE(term.WaitForText("ENTER - Изобразить"));
  // Escape declines the path's picture here; the second one, at the menu that follows, ends the
  // program.
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText("ENTER - Продолжить"));
  term.Send("\x1b");
  ASSERT_EQ(term.WaitExit(), 0);

  // Comparing the whole set also proves that no file was written for the declined path picture.
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"minpath-01-graph.png"}));
  picture::Graphics drawn;
  // The same arcs as typed above; no search is run on this model, so the sets still hold the whole
  // graph when it is drawn.
  const graph::Model model = support::BuildModel(4, {{1, 2, 1}, {1, 3, 5}, {2, 3, 1}}, 1, 3);
  picture::DrawGraphPicture(drawn, 4, model.Adjacency);
  EXPECT_TRUE(support::SamePicture(support::ReadPngFile(folder / "minpath-01-graph.png"), drawn));
}

}  // namespace
