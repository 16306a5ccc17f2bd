// Whole passes with the pictures kept in a folder: which files are written, what they hold, and
// what the user sees when a write fails.
#include "app/saved_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "support/fake_pictures.h"
#include "support/png.h"
#include "support/screen_text.h"
#include "support/scripted_keyboard.h"
#include "support/temp_folder.h"

namespace app {
namespace {

const std::string Esc = "\x1b";
// 4 vertices: 1->2 (1), 1->3 (5), 2->3 (1), typed after the key that starts the pass.
const std::string Entry = "4\nh2\n1\n3\n5\n0\n3\n1\n0\n0\n0\n";
const std::string Query = "1\n3\n";
const std::string Shown = "\rx";  // Enter at the prompt, any key closes the picture

class Saving : public testing::Test {
 protected:
  // True when RunProgram returned having taken exactly the keys of the script.
  bool Run(const std::string& folder, const std::string& keys) {
    keyboard.Type(keys);
    keyboard.beforeKey = [this] { atKey.push_back(screen); };
    SavedPictures saved(pictures, console, presentation::KeepInFolder({folder}));
    try {
      RunProgram(console, saved, model,
                 [&saved](int pass, graph::PassStep step) { saved.Name(pass, step); });
    } catch (const support::ScriptEnded&) {
      return false;
    }
    return keyboard.Remaining() == 0;
  }

  console::Screen screen;
  support::ScriptedKeyboard keyboard;
  console::Console console{screen, keyboard};
  support::FakePictures pictures;
  graph::Model model;
  std::vector<console::Screen> atKey;
};

TEST_F(Saving, WritesExactlyTheShownPicturesEachAsTheFramebufferShowsIt) {
  support::TempFolder folder;
  // Pass 1 shows its graph and skips the path; pass 2 skips the graph and shows the path.
  const std::string pass1 = "\r" + Entry + Shown + Query + Esc;
  const std::string pass2 = "\r" + Entry + Esc + Query + Shown;
  ASSERT_TRUE(Run(folder.Path(), pass1 + pass2 + Esc));
  ASSERT_EQ(pictures.shown.size(), 2u);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"minpath-01-graph.png", "minpath-02-path.png"}));
  EXPECT_TRUE(support::SamePicture(support::ReadPngFile(folder / "minpath-01-graph.png"),
                                   pictures.shown[0]));
  EXPECT_TRUE(support::SamePicture(support::ReadPngFile(folder / "minpath-02-path.png"),
                                   pictures.shown[1]));
}

TEST_F(Saving, APictureThatCannotBeShownIsNotWritten) {
  support::TempFolder folder;
  pictures.refuse = true;
  ASSERT_TRUE(Run(folder.Path(), "\r" + Entry + Shown + Query + Shown + Esc));
  EXPECT_EQ(pictures.shown.size(), 2u);
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(Saving, WithoutAFolderNothingIsWrittenAndNoNoteShown) {
  ASSERT_TRUE(Run("", "\r" + Entry + Shown + Query + Shown + Esc));
  EXPECT_EQ(pictures.closes, 2);
}

TEST_F(Saving, AFailedWriteIsToldInThePromptBoxAfterThePictureAndThePassGoesOn) {
  support::FullFolder full;
  if (!full.Mounted()) GTEST_SKIP() << full.Why();
  const std::string untilNote = "\r" + Entry + Shown;
  ASSERT_TRUE(Run(full.Path(), untilNote + " " + Query + Shown + " " + Esc));
  EXPECT_EQ(pictures.closes, 2);
  EXPECT_EQ(full.Names(), (std::set<std::string>{"filler"}));

  const console::Screen& note = atKey[support::Typed(untilNote).size()];
  EXPECT_EQ(support::RowTexts(note, 19, 23, 21, 59),
            (std::vector<std::string>{"", NotSavedLine(ENOSPC),
                                      std::string(PictureRefused.lines[1]), "", ""}));
  EXPECT_EQ(
      support::ColoursIn(note, 21, 19, 59, 23),
      (std::set<support::Colours>{{PictureRefused.foreground, PictureRefused.background % 8}}));
  // The key that ends the note goes to nothing else: the path query comes next, as without it.
  EXPECT_NE(support::ScreenText(atKey[support::Typed(untilNote).size() + 1])
                .find(StartVertexQuestion.box.lines[1]),
            std::string::npos);
}

// Every reason, whatever the error, is Russian and whole, and leaves the line one column inside
// the prompt box.
TEST(NotSavedLine, IsRussianAndFitsOneColumnInsideThePromptBox) {
  struct Case {
    int error;
    std::string line;
  };
  for (const Case& c : {Case{.error = ENOSPC, .line = " Рисунок не сохранён: нет места"},
                        Case{.error = EROFS, .line = " Рисунок не сохранён: только чтение"},
                        Case{.error = ENAMETOOLONG, .line = " Рисунок не сохранён: длинное имя"},
                        Case{.error = ENOMEM, .line = " Рисунок не сохранён: нет памяти"},
                        Case{.error = EIO, .line = " Рисунок не сохранён: ошибка записи"}}) {
    EXPECT_EQ(NotSavedLine(c.error), c.line) << "errno " << c.error;
  }
  const size_t boxColumns =
      static_cast<size_t>(PictureRefused.window.x2 - PictureRefused.window.x1 + 1);
  for (int error = 1; error < 256; ++error) {
    const std::string line = NotSavedLine(error);
    size_t columns = 0;
    for (char byte : line) columns += (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
    EXPECT_LT(columns, boxColumns) << line;
    EXPECT_TRUE(std::ranges::none_of(line, [](char c) {
      return std::isalpha(static_cast<unsigned char>(c));
    })) << line;  // no Latin letter: no system text
  }
}

}  // namespace
}  // namespace app
