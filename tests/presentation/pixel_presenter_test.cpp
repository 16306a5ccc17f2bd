// The pixel presenter and the chooser on a scripted terminal: what is written, when the window is
// covered, and how a refused picture goes over to the character one.
#include "presentation/pixel_presenter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "picture/draw_graph.h"
#include "presentation/chooser.h"
#include "presentation/detect.h"
#include "presentation/kitty.h"
#include "support/fake_pictures.h"
#include "support/graph_builder.h"
#include "support/scripted_terminal.h"
#include "terminal/sequences.h"

namespace presentation {
namespace {

using support::ScriptedTerminal;

const std::string ClearBlack =
    std::string(terminal::seq::OnBlack) + std::string(terminal::seq::ClearScreen);

// What was written, read back: "asked; " where it begins with the cell size query, then each
// frame: the kitty image deleted or unplaced before the window is cleared, where the cursor goes
// for the picture, and the picture: a kitty image's cell box (placed "again" where the terminal
// holds it), a sixel image's raster with its margin.
std::string Shown(std::string_view written) {
  std::string shown;
  if (written.starts_with(CellSizeQuery)) {
    shown += "asked; ";
    written.remove_prefix(CellSizeQuery.size());
  }
  const std::string_view hide = terminal::seq::HideCursor;
  for (size_t at = written.find(hide); at != std::string_view::npos; at = written.find(hide, at)) {
    at += hide.size();
    const std::string rest(written.substr(at));
    for (const auto& [bytes, name] : {std::pair{KittyDelete(KittyImageId), "deleted, "},
                                      std::pair{KittyUnplace(KittyImageId), "unplaced, "}}) {
      if (rest.starts_with(bytes)) shown += name;
    }
    const size_t cleared = rest.find(ClearBlack);
    int row = 0, column = 0, first = 0, second = 0;
    if (cleared == std::string::npos ||
        std::sscanf(rest.c_str() + cleared + ClearBlack.size(), "\x1b[%d;%dH", &row, &column) != 2)
      return shown + "no place";
    const char* image = rest.c_str() + rest.find('H', cleared + ClearBlack.size()) + 1;
    shown += "at " + std::to_string(column) + "," + std::to_string(row) + ": ";
    const auto both = [&] { return std::to_string(first) + " x " + std::to_string(second); };
    if (std::sscanf(image, "\x1b_Ga=T,f=100,i=%*d,c=%d,r=%d,", &first, &second) == 2) {
      shown += both() + " cells; ";
    } else if (std::sscanf(image, "\x1b_Ga=p,i=%*d,c=%d,r=%d,", &first, &second) == 2) {
      shown += "again " + both() + " cells; ";
    } else if (std::sscanf(image, "\x1bP0;1;0q\"1;1;%d;%d", &first, &second) == 2) {
      shown += both() + " pixels; ";
    } else {
      shown += "no image; ";
    }
  }
  return shown;
}

picture::Graphics Picture() {
  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, 4, support::CompleteAdjacency(4));
  return graphics;
}

struct Fixture {
  // `window`: the terminal's window as the terminal is detected.
  explicit Fixture(const PixelProtocol& protocol, terminal::TerminalSize window = {80, 25, 0, 0})
      : detected{&protocol, 10, 20} {
    terminal.size = window;
    auto fake = std::make_unique<support::FakePictures>();
    cells = fake.get();
    presenter = std::make_unique<PixelPresenter>(terminal, detected, std::move(fake));
  }
  ScriptedTerminal terminal;
  Detected detected;
  support::FakePictures* cells;
  std::unique_ptr<PixelPresenter> presenter;
  const picture::Graphics graphics = Picture();
};

struct ProtocolCase {
  const char* what;
  const PixelProtocol* protocol;
  std::string clear;  // written before the window is cleared
};

// What a test expects of each protocol.
using ByProtocol = std::map<std::string_view, std::string>;

// The picture in 80 x 25 cells of 10 x 20 pixels.
const ByProtocol At80x25{{"Kitty", "deleted, at 7,1: 67 x 25 cells; "},
                         {"Sixel", "at 9,1: 640 x 480 pixels; "}};

void PrintTo(const ProtocolCase& c, std::ostream* out) { *out << c.what; }

class PixelPresenterTest : public testing::TestWithParam<ProtocolCase> {};

TEST_P(PixelPresenterTest, CoversTheWindowRedrawsAtItsNewSizeAndClearsOnClose) {
  const ProtocolCase& c = GetParam();
  Fixture f(*c.protocol);
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(Shown(f.terminal.written), At80x25.at(c.what));
  ASSERT_TRUE(f.terminal.cover);

  // The tty tells no pixels: the cell's size is asked again.
  f.terminal.written.clear();
  f.terminal.size = {120, 40, 0, 0};
  EXPECT_TRUE(f.terminal.cover());
  EXPECT_EQ(Shown(f.terminal.written),
            (ByProtocol{{"Kitty", "asked; deleted, at 7,1: 107 x 40 cells; "},
                        {"Sixel", "asked; at 11,1: 1000 x 765 pixels; "}})
                .at(c.what));

  f.terminal.written.clear();
  f.presenter->Close();
  EXPECT_EQ(f.terminal.written, c.clear + ClearBlack);
  EXPECT_FALSE(f.terminal.cover);
  EXPECT_TRUE(f.cells->shown.empty());
}

// The cells' pixels the window tells (its pixels over its cells) grow by half in a zoom: the
// picture is drawn again for cells grown as much; a window that tells no pixels keeps the
// detected cell.
TEST_P(PixelPresenterTest, ARedrawFollowsTheCellSizeTheWindowTells) {
  const char* what = GetParam().what;
  Fixture f(*GetParam().protocol, {80, 25, 640, 400});
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  const std::tuple<terminal::TerminalSize, ByProtocol> resizes[] = {
      {{80, 25, 960, 600},
       {{"Kitty", "deleted, at 7,1: 67 x 25 cells; "}, {"Sixel", "at 9,1: 960 x 720 pixels; "}}},
      {{100, 30, 0, 0},
       {{"Kitty", "asked; deleted, at 11,1: 80 x 30 cells; "},
        {"Sixel", "asked; at 12,1: 774 x 578 pixels; "}}},
  };
  for (const auto& [window, shown] : resizes) {
    f.terminal.written.clear();
    f.terminal.size = window;
    EXPECT_TRUE(f.terminal.cover());
    EXPECT_EQ(Shown(f.terminal.written), shown.at(what)) << window.pixelWidth;
  }
}

TEST_P(PixelPresenterTest, AFailedFirstDrawIsToldAndLeavesTheTextScreen) {
  Fixture f(*GetParam().protocol);
  f.terminal.writable = false;
  EXPECT_FALSE(f.presenter->Show(f.graphics));
  EXPECT_FALSE(f.terminal.cover);
  EXPECT_TRUE(f.cells->shown.empty());
}

// A picture under 320 x 240 pixels (in a window of 39 x 11 cells of 10 x 20) is the character
// picture instead; a larger window has the pixels again.
TEST_P(PixelPresenterTest, ASmallWindowShowsTheCharacterPictureInstead) {
  Fixture f(*GetParam().protocol);
  f.terminal.size = {39, 11, 0, 0};
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(f.cells->shown.size(), 1u);
  EXPECT_TRUE(f.terminal.written.empty());
  f.presenter->Close();
  EXPECT_EQ(f.cells->closes, 1);

  f.terminal.size = {80, 25, 0, 0};
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(Shown(f.terminal.written), At80x25.at(GetParam().what));
  EXPECT_EQ(f.cells->shown.size(), 1u);
}

// 120, 121 and 130 columns of 10 x 20 pixels leave the kitty picture 1070 x 800: a resize
// between them, or a stop and continue, draws nothing anew, and the terminal places the image it
// holds again. Sixel sends the kept encoding again, as the first frame had it, unless the picture
// is drawn smaller for the margin that centres it (at 121 columns).
TEST_P(PixelPresenterTest, ARedrawAtTheSameSizeShowsThePictureAgainAsItWas) {
  Fixture f(*GetParam().protocol);
  f.terminal.size = {120, 40, 0, 0};
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  const std::string first = f.terminal.written;
  for (const terminal::TerminalSize size :
       {terminal::TerminalSize{130, 40, 0, 0}, terminal::TerminalSize{121, 40, 0, 0},
        terminal::TerminalSize{120, 40, 0, 0}}) {
    f.terminal.written.clear();
    f.terminal.size = size;
    EXPECT_TRUE(f.terminal.cover());
    if (GetParam().protocol == &Kitty) {
      EXPECT_LE(f.terminal.written.size(), 200u) << size.columns;
      EXPECT_EQ(f.terminal.written.find("a=T"), std::string::npos) << size.columns;
      EXPECT_NE(f.terminal.written.find(KittyPlaceAgain({KittyImageId, 107, 40})),
                std::string::npos);
      EXPECT_EQ(f.terminal.written.find(KittyDelete(KittyImageId)), std::string::npos)
          << "the image the terminal holds was freed";
    } else {
      EXPECT_EQ(Shown(f.terminal.written),
                (std::map<int, std::string>{{130, "asked; at 16,1: 1000 x 765 pixels; "},
                                            {121, "asked; at 12,2: 987 x 739 pixels; "},
                                            {120, "asked; at 11,1: 1000 x 765 pixels; "}})
                    .at(size.columns));
    }
  }
  // The last frame did not reach the terminal whole: the picture is sent again as it was.
  f.terminal.written.clear();
  f.terminal.taken = false;
  EXPECT_TRUE(f.terminal.cover());
  EXPECT_EQ(f.terminal.written, first);
}

// A tty that tells no pixels: once the window has other cells (a zoom) the cell's size is asked
// again; the picture is drawn meanwhile with the last size known, and again with the answer (the
// cell report, or the window report over the cells). An answer that keeps the size draws nothing.
TEST_P(PixelPresenterTest, WhereTheTtyTellsNoPixelsTheCellSizeIsAskedAfterAResize) {
  const ProtocolCase& c = GetParam();
  Fixture f(*c.protocol, {120, 40, 0, 0});
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(f.terminal.written.find(CellSizeQuery), std::string::npos) << "asked before a resize";
  // The picture drawn meanwhile, and once the answer came.
  const struct {
    terminal::TerminalSize window;
    std::string_view reply;
    ByProtocol meanwhile, answered;
  } zooms[] = {
      {{80, 27, 0, 0},
       "\x1b[6;30;15t",
       {{"Kitty", "asked; deleted, at 5,1: 72 x 27 cells; "},
        {"Sixel", "asked; at 6,1: 694 x 518 pixels; "}},
       {{"Kitty", "deleted, at 5,1: 72 x 27 cells; "}, {"Sixel", "at 8,1: 987 x 759 pixels; "}}},
      {{120, 40, 0, 0},
       "\x1b[4;800;1200t",
       {{"Kitty", "asked; deleted, at 7,1: 107 x 40 cells; "},
        {"Sixel", "asked; at 28,8: 987 x 744 pixels; "}},
       {{"Kitty", "deleted, at 7,1: 107 x 40 cells; "},
        {"Sixel", "at 11,1: 1000 x 765 pixels; "}}}};
  for (const auto& zoom : zooms) {
    f.terminal.written.clear();
    f.terminal.size = zoom.window;
    EXPECT_TRUE(f.terminal.cover());
    EXPECT_EQ(Shown(f.terminal.written), zoom.meanwhile.at(c.what));
    f.terminal.written.clear();
    f.terminal.Answer(zoom.reply);
    EXPECT_TRUE(f.terminal.written.starts_with(c.clear + ClearBlack)) << zoom.reply.substr(1);
    EXPECT_EQ(Shown(f.terminal.written), zoom.answered.at(c.what)) << zoom.reply.substr(1);
  }
  f.terminal.size = {130, 40, 0, 0};
  EXPECT_TRUE(f.terminal.cover());
  f.terminal.written.clear();
  f.terminal.Answer("\x1b[6;20;10t");
  f.terminal.Answer("\x1b[6;30;15t");  // no longer asked
  EXPECT_EQ(f.terminal.written, "");
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, PixelPresenterTest,
    testing::Values(
        ProtocolCase{.what = "Kitty", .protocol = &Kitty, .clear = KittyDelete(KittyImageId)},
        ProtocolCase{.what = "Sixel", .protocol = &Sixel, .clear = ""}),
    [](const testing::TestParamInfo<ProtocolCase>& param) { return param.param.what; });

// What the presenter writes is the frame of the picture drawn for the window.
TEST(PixelPresenter, WritesTheFrameOfThePictureForTheWindow) {
  Fixture f(Sixel, {100, 30, 0, 0});
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(f.terminal.written, PixelFrame(f.graphics, f.terminal.size, f.detected));
}

// The screen's density changes what is drawn (a web page moved to another screen): the picture
// is drawn anew at the same size, not shown again as the terminal holds it.
TEST(PixelPresenter, ANewDensityDrawsThePictureAnew) {
  Fixture f(Kitty);
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  f.terminal.written.clear();
  f.terminal.size.density = 2;
  EXPECT_TRUE(f.terminal.cover());
  EXPECT_EQ(Shown(f.terminal.written), "deleted, at 7,1: 67 x 25 cells; ");
}

// Kitty with an encoder that cannot encode (deflate failed), or that runs out of memory.
PixelProtocol KittyWhoseEncoder(std::string (*show)(const PixelView&, const PicturePlace&)) {
  PixelProtocol protocol = Kitty;
  protocol.show = show;
  return protocol;
}

TEST(PixelPresenter, APictureThatCannotBeEncodedIsShownInCharacters) {
  const PixelProtocol unencodable =
      KittyWhoseEncoder([](const PixelView&, const PicturePlace&) { return std::string(); });
  Fixture f(unencodable);
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(f.cells->shown.size(), 1u);
  EXPECT_TRUE(f.terminal.written.empty());
  EXPECT_FALSE(f.terminal.cover);
  f.presenter->Close();
  EXPECT_EQ(f.cells->closes, 1);
}

TEST(PixelPresenter, NoMemoryForThePictureLeavesItUnshownAndTheTextScreenUncovered) {
  const PixelProtocol outOfMemory = KittyWhoseEncoder(
      [](const PixelView&, const PicturePlace&) -> std::string { throw std::bad_alloc(); });
  Fixture f(outOfMemory);
  EXPECT_FALSE(f.presenter->Show(f.graphics));
  EXPECT_TRUE(f.terminal.written.empty());
  EXPECT_FALSE(f.terminal.cover);
  EXPECT_TRUE(f.cells->shown.empty());
}

// A kitty terminal's answer about an image, ours unless told.
std::string KittyReply(std::string_view message, int id = KittyImageId) {
  return "\x1b_Gi=" + std::to_string(id) + ";" + std::string(message) + "\x1b\\";
}

const std::string KittyRefusal = KittyReply("ENOSPC:no room");

TEST(PixelPresenter, AKittyRefusalWhileShownHandsThePictureToTheCharactersForGood) {
  Fixture f(Kitty);
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  f.terminal.written.clear();
  f.terminal.Answer(KittyReply("OK"));
  f.terminal.Answer(KittyReply("ENOENT", KittyImageId + 1));  // not about our image
  EXPECT_TRUE(f.terminal.written.empty());
  EXPECT_TRUE(f.cells->shown.empty());

  f.terminal.Answer(KittyRefusal);
  EXPECT_EQ(f.terminal.written, KittyDelete(KittyImageId) + ClearBlack);
  ASSERT_EQ(f.cells->shown.size(), 1u);
  EXPECT_TRUE(f.cells->showing);

  f.presenter->Close();
  EXPECT_EQ(f.cells->closes, 1);
  f.terminal.written.clear();
  EXPECT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(f.cells->shown.size(), 2u);
  EXPECT_TRUE(f.terminal.written.empty());
}

// Something cleared the image the terminal held (a `clear` while the program was stopped): its
// placement is refused, and the picture is sent again rather than given up.
TEST(PixelPresenter, ARefusedPlacementOfTheHeldImageSendsThePictureAgain) {
  Fixture f(Kitty);
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  const std::string first = f.terminal.written;
  f.terminal.written.clear();
  EXPECT_TRUE(f.terminal.cover());
  f.terminal.written.clear();
  f.terminal.Answer(KittyReply("ENOENT:no such image"));
  EXPECT_EQ(f.terminal.written, first);
  EXPECT_TRUE(f.cells->shown.empty());
  f.terminal.Answer(KittyRefusal);  // a refusal of the picture itself
  EXPECT_EQ(f.cells->shown.size(), 1u);
}

TEST(PixelPresenter, ARefusalAfterThePictureIsGoneTellsOnTheNextShowing) {
  Fixture f(Kitty);
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  f.presenter->Close();
  f.terminal.written.clear();
  f.terminal.Answer(KittyRefusal);
  EXPECT_TRUE(f.terminal.written.empty());
  EXPECT_TRUE(f.cells->shown.empty());
  EXPECT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(f.cells->shown.size(), 1u);
}

// After a resize the cell size comes from the tty's window in pixels when that changed (a zoom
// changes the cells) and gives a plausible cell; otherwise the detected one stands.
TEST(PixelPresenter, TheCellSizeAfterAResize) {
  const Detected detected{&Kitty, 10, 20};
  const terminal::TerminalSize atDetection{80, 25, 800, 500};
  const struct {
    terminal::TerminalSize now;
    int cellWidth, cellHeight;
  } cases[] = {{{80, 25, 800, 500}, 10, 20},   {{100, 30, 1100, 690}, 11, 23},
               {{100, 30, 0, 0}, 10, 20},      {{100, 30, 100, 30}, 10, 20},
               {{120, 40, 1204, 804}, 10, 20}, {{80, 25, 880, 575}, 11, 23}};
  for (const auto& c : cases) {
    const Detected now = CellsNow(detected, atDetection, c.now);
    EXPECT_EQ(now, (Detected{&Kitty, c.cellWidth, c.cellHeight}))
        << c.now.columns << "x" << c.now.rows << " " << c.now.pixelWidth << "x"
        << c.now.pixelHeight;
  }
}

// Sixel tells of no refusal, and a tty that tells its pixels needs no cell size asked.
TEST(PixelPresenter, SixelListensToNoRepliesWhereTheTtyTellsItsPixels) {
  Fixture f(Sixel, {80, 25, 800, 500});
  EXPECT_FALSE(f.terminal.listener);
}

struct ChoiceCase {
  const char* choice;
  std::string wayOut;
  std::string stopWayOut;    // on a stop: what the terminal holds is kept
  std::string_view picture;  // how the picture begins
};

// The choice is made at the first picture, from the answers gathered until then.
TEST(ChoosePresenter, APixelProtocolAddsItsCleanUpToEveryWayOut) {
  for (const ChoiceCase& c :
       {ChoiceCase{.choice = "kitty",
       .wayOut = KittyDelete(KittyImageId),
       .stopWayOut = KittyUnplace(KittyImageId),
       .picture = "\x1b_Ga=T"},
        ChoiceCase{.choice = "sixel", .wayOut = "", .stopWayOut = "", .picture = "\x1bP"},
        ChoiceCase{
            .choice = "cells", .wayOut = "", .stopWayOut = "", .picture = "\x1b[0;37;40m"}}) {
    SCOPED_TRACE(c.choice);
    setenv("MINPATH_PICTURE", c.choice, 1);
    ScriptedTerminal terminal;
    const std::unique_ptr<picture::Presenter> presenter = ChoosePresenter(terminal);
    EXPECT_EQ(terminal.wayOut, "");
    terminal.written.clear();
    const picture::Graphics graphics = Picture();
    EXPECT_TRUE(presenter->Show(graphics));
    EXPECT_EQ(terminal.wayOut, c.wayOut);
    EXPECT_EQ(terminal.stopWayOut, c.stopWayOut);
    EXPECT_NE(terminal.written.find(c.picture), std::string::npos);
  }
  unsetenv("MINPATH_PICTURE");
}

}  // namespace
}  // namespace presentation
