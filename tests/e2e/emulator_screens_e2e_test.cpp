// The text screens of a pass in the emulators where students saw them spoiled, on a private X
// server: alacritty's own default window, larger than 80 x 25 and in 24-bit colour, keeps its own
// background in every cell outside the screen; GNU screen inside a black-on-white xterm, which
// has no background-colour erase and is told COLORTERM=truecolor, shows the screen's black and
// its colours, with no cell left in xterm's white.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "console/colours.h"
#include "support/scripted_graph.h"
#include "support/x_terminal.h"

namespace {

using support::Emulator;
using support::Screenshot;
using support::XTerminal;
using Pixel = Screenshot::Pixel;

bool Is(Pixel p, console::Rgb rgb, int tolerance) {
  return std::abs(p.r - rgb.r) <= tolerance && std::abs(p.g - rgb.g) <= tolerance &&
         std::abs(p.b - rgb.b) <= tolerance;
}

std::string Hex(console::Rgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
  return text;
}

// The emulators' own backgrounds: colours of none of the 16, so that every pixel left in them can
// be told from the program's.
constexpr console::Rgb AlacrittyGround{0x20, 0x40, 0x60};
constexpr console::Rgb XtermWhite{0xfa, 0xfa, 0xfa};

// The pixels of the rectangle [left, right) x [top, bottom) that pass `test`, and the first one.
struct Found {
  int count = 0;
  int x = 0, y = 0;
  Pixel first{};
};
Found FindIn(const Screenshot& shot, int left, int top, int right, int bottom,
             const std::function<bool(Pixel)>& test) {
  Found found;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!test(shot.At(x, y))) continue;
      if (found.count++ == 0) found = {1, x, y, shot.At(x, y)};
    }
  }
  return found;
}

std::ostream& operator<<(std::ostream& out, const Found& found) {
  return out << found.count << " pixels (the first " << found.first.r << "," << found.first.g << ","
             << found.first.b << " at " << found.x << "," << found.y << ")";
}

// alacritty's own window of 800 x 600 pixels, 88 x 33 cells: its last 7 % of width and 9 % of
// height lie right of column 80 and below row 25 at any font whose cells give at least 86 x 28. A
// picture is drawn for the whole window.
testing::AssertionResult OwnGroundOutside(const Screenshot& shot, bool picture) {
  if (picture) return testing::AssertionSuccess();
  const auto other = [](Pixel p) { return !Is(p, AlacrittyGround, 2); };
  const Found beside = FindIn(shot, shot.width * 93 / 100, 0, shot.width, shot.height, other);
  const Found below = FindIn(shot, 0, shot.height * 91 / 100, shot.width, shot.height, other);
  if (beside.count + below.count == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << beside << " right of the screen and " << below
         << " below it are not the terminal's own " << Hex(AlacrittyGround);
}

// xterm's 80 x 25 cells inside its border of 2 pixels: less than a cell's worth in its white.
testing::AssertionResult NoWhiteInside(const Screenshot& shot, bool /*picture*/) {
  const Found white = FindIn(shot, 2, 2, shot.width - 2, shot.height - 2,
                             [](Pixel p) { return Is(p, XtermWhite, 1); });
  if (white.count < 200) return testing::AssertionSuccess();
  return testing::AssertionFailure() << white << " of the screen are in xterm's own "
                                     << Hex(XtermWhite) << " (erased, not painted)";
}

// The start screen's title, in its own colour.
bool TitleShown(const Screenshot& shot) {
  return shot.Count([](Pixel p) {
    return Is(p, console::PcPalette[app::Title.background % 8], 2);
  }) > 2000;
}

// xterm showing the 16 colours as the PC does, on its own white.
std::vector<std::string> XtermResources() {
  std::vector<std::string> resources = {"XTerm*background: " + Hex(XtermWhite),
                                        "XTerm*foreground: black"};
  for (size_t pc = 0; pc < console::PcPalette.size(); ++pc)
    resources.push_back("XTerm*color" + std::to_string(console::AnsiOf[pc]) + ": " +
                        Hex(console::PcPalette[pc]));
  return resources;
}

struct Case {
  const char* name;
  Emulator emulator;
  std::vector<std::string> resources{};
  bool inScreen = false;  // the program inside GNU screen inside the emulator
  // What must hold for a text screen, or the picture, of the pass.
  testing::AssertionResult (*check)(const Screenshot&, bool picture) = nullptr;
};

void PrintTo(const Case& setup, std::ostream* out) { *out << setup.name; }

std::string NameOf(const testing::TestParamInfo<Case>& info) { return info.param.name; }

class ScreensInEmulators : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& setup = GetParam();
    const std::string missing =
        XTerminal::Missing(setup.emulator, setup.inScreen ? std::vector<std::string>{"screen"}
                                                          : std::vector<std::string>{});
    if (!missing.empty())
      GTEST_SKIP() << "needs " << missing << " (Debian: xvfb xdotool imagemagick xterm alacritty "
                   << "screen)";
    std::vector<std::string> command;
    if (setup.inScreen) {
      // screen with no settings but one: it ends with its terminal instead of staying detached.
      // Its sockets in a folder of the user's alone. xterm sets no COLORTERM; a 24-bit terminal
      // outside would, and screen passes it on.
      folder_ = testing::TempDir() + "minpath-screen-" + std::to_string(getpid());
      mkdir(folder_.c_str(), 0700);
      std::ofstream(folder_ + "/screenrc") << "autodetach off\n";
      command = {
          "env", "COLORTERM=truecolor", "SYSSCREENRC=/dev/null", "SCREENDIR=" + folder_, "screen",
          "-c",  folder_ + "/screenrc"};
    }
    // The program starts a second late, once the emulator is ready to answer its questions.
    command.insert(command.end(), {"sh", "-c", "sleep 1; exec \"$0\"", MINPATH_BINARY});
    terminal_ = std::make_unique<XTerminal>(setup.emulator, command, setup.resources);
    ASSERT_EQ(terminal_->Error(), "");
  }

  void TearDown() override {
    terminal_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // Sends the keys, then waits for the window to change and to stand still.
  testing::AssertionResult Next(const std::vector<std::string>& keys) {
    const Screenshot before = shot_;
    if (!terminal_->Keys(keys)) return testing::AssertionFailure() << "the keys were not sent";
    testing::AssertionResult changed = terminal_->WaitFor(
        [&](const Screenshot& shot) { return shot.rgb != before.rgb; }, 30000, shot_);
    if (changed && !terminal_->WaitForSteady(10000, shot_))
      return testing::AssertionFailure() << "the screen keeps changing";
    return changed;
  }

  void Check(const std::string& stage) {
    shot_.Save(std::string("screens-") + GetParam().name + "-" + stage);
    EXPECT_TRUE(GetParam().check(shot_, stage == "picture")) << "at " << stage;
  }

  std::string folder_;
  std::unique_ptr<XTerminal> terminal_;
  Screenshot shot_;
};

// The start screen, the help box, the first arc list, the first picture and the screen after
// it: the keys of the whole pass cut at the help box's key.
TEST_P(ScreensInEmulators, EveryScreenOfAPass) {
  const testing::AssertionResult started = terminal_->WaitFor(TitleShown, 30000, shot_);
  ASSERT_TRUE(terminal_->WaitForSteady(10000, shot_));
  Check("start");
  ASSERT_TRUE(started) << "the start screen in its colours did not appear";
  const std::vector<std::string> keys = support::XKeysToTheFirstPicture();
  const auto help = std::find(keys.begin(), keys.end(), "space");
  const std::vector<std::pair<std::string, std::vector<std::string>>> stages = {
      {"help", {keys.begin(), help}},
      {"arc-list", {help, help + 1}},
      {"picture", {help + 1, keys.end()}},
      {"after-picture", {"space"}}};
  for (const auto& [stage, typed] : stages) {
    ASSERT_TRUE(Next(typed)) << "after the keys to the " << stage;
    Check(stage);
  }
}

INSTANTIATE_TEST_SUITE_P(Emulators, ScreensInEmulators,
                         testing::Values(Case{.name = "AlacrittyDefaultWindow",
                                              .emulator = Emulator::Alacritty,
                                              .resources = {"colors.primary.background='" +
                                                            Hex(AlacrittyGround) + "'"},
                                              .check = OwnGroundOutside},
                                         Case{.name = "ScreenInXterm",
                                              .emulator = Emulator::Xterm,
                                              .resources = XtermResources(),
                                              .inScreen = true,
                                              .check = NoWhiteInside}),
                         NameOf);

}  // namespace
