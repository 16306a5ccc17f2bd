// The pixel presenter and the chooser on a scripted terminal: what is written, when the window is
// covered, and how a refused picture goes over to the character one.
#include "presentation/pixel_presenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
#include "terminal/sequences.h"

namespace presentation {
namespace {

class ScriptedTerminal : public terminal::PictureTerminal {
 public:
  terminal::TerminalSize size{80, 25, 0, 0};
  bool writable = true;
  std::string written;
  std::function<bool()> cover;  // the picture covering the window, if any
  std::function<void(const terminal::Reply&)> listener;
  std::string wayOut;
  std::string stopWayOut;
  bool taken = true;  // every picture drawn reached the terminal whole

  terminal::TerminalSize Size() const override { return size; }
  bool Utf8() const override { return true; }
  bool Write(std::string_view bytes) override {
    if (writable) written += bytes;
    return writable;
  }
  bool ShowOverlay(std::function<bool()> draw) override {
    cover = std::move(draw);
    if (cover()) return true;
    cover = nullptr;
    return false;
  }
  void HideOverlay() override { cover = nullptr; }
  bool NextEvent(terminal::TerminalEvent&, int) override { return false; }  // silence
  void PushBackKey(console::Key) override {}
  void ExpectAnswers(int) override {}
  int AnswersDueMs() override { return 0; }
  int64_t NowMs() override { return 0; }
  void ListenToReplies(std::function<void(const terminal::Reply&)> to) override {
    listener = std::move(to);
  }
  // The terminal sends `bytes`: their replies, read by the real key decoder, go to the listener.
  void Answer(std::string_view bytes) {
    terminal::KeyDecoder decoder;
    decoder.Feed(bytes);
    for (terminal::TerminalEvent event; decoder.Next(event);) listener(event.reply);
  }
  void ResetAlsoWith(std::string_view bytes, std::string_view onStop) override {
    wayOut += bytes;
    stopWayOut += onStop;
  }
  bool OverlayTaken() const override { return taken; }
};

const std::string ClearBlack =
    std::string(terminal::seq::OnBlack) + std::string(terminal::seq::ClearScreen);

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

void PrintTo(const ProtocolCase& c, std::ostream* out) { *out << c.what; }

class PixelPresenterTest : public testing::TestWithParam<ProtocolCase> {};

TEST_P(PixelPresenterTest, CoversTheWindowRedrawsAtItsNewSizeAndClearsOnClose) {
  const ProtocolCase& c = GetParam();
  Fixture f(*c.protocol);
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(f.terminal.written, PixelFrame(f.graphics, {80, 25, 0, 0}, f.detected));
  ASSERT_TRUE(f.terminal.cover);

  f.terminal.written.clear();
  f.terminal.size = {120, 40, 0, 0};
  EXPECT_TRUE(f.terminal.cover());
  EXPECT_EQ(f.terminal.written,
            std::string(CellSizeQuery) + PixelFrame(f.graphics, {120, 40, 0, 0}, f.detected))
      << "the tty tells no pixels: the cell's size is asked again";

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
  Fixture f(*GetParam().protocol, {80, 25, 640, 400});
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(f.terminal.written, PixelFrame(f.graphics, f.terminal.size, f.detected));

  const std::tuple<terminal::TerminalSize, Detected, std::string_view> resizes[] = {
      {{80, 25, 960, 600}, {f.detected.protocol, 15, 30}, ""},
      {{100, 30, 0, 0}, f.detected, CellSizeQuery},
  };
  for (const auto& [window, cell, asked] : resizes) {
    f.terminal.written.clear();
    f.terminal.size = window;
    EXPECT_TRUE(f.terminal.cover());
    EXPECT_EQ(f.terminal.written, std::string(asked) + PixelFrame(f.graphics, window, cell))
        << window.pixelWidth;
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
  EXPECT_EQ(f.terminal.written, PixelFrame(f.graphics, {80, 25, 0, 0}, f.detected));
  EXPECT_EQ(f.cells->shown.size(), 1u);
}

// 120, 121 and 130 columns of 10 x 20 pixels leave the picture 1070 x 800: a resize between
// them, or a stop and continue, draws nothing anew. Kitty places the image the terminal holds
// again; sixel sends the kept encoding again, as the first frame had it, unless the picture
// begins elsewhere inside its first cell (at 121 columns).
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
      EXPECT_EQ(f.terminal.written,
                std::string(CellSizeQuery) + PixelFrame(f.graphics, size, f.detected));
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
  const struct {
    terminal::TerminalSize window;
    std::string_view reply;
    Detected cell;
  } zooms[] = {{{80, 27, 0, 0}, "\x1b[6;30;15t", {c.protocol, 15, 30}},
               {{120, 40, 0, 0}, "\x1b[4;800;1200t", {c.protocol, 10, 20}}};
  Detected known = f.detected;
  for (const auto& zoom : zooms) {
    f.terminal.written.clear();
    f.terminal.size = zoom.window;
    EXPECT_TRUE(f.terminal.cover());
    EXPECT_EQ(f.terminal.written,
              std::string(CellSizeQuery) + PixelFrame(f.graphics, zoom.window, known));
    f.terminal.written.clear();
    f.terminal.Answer(zoom.reply);
    EXPECT_EQ(f.terminal.written,
              c.clear + ClearBlack + PixelFrame(f.graphics, zoom.window, zoom.cell))
        << zoom.reply.substr(1);
    known = zoom.cell;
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

const std::string KittyRefusal = "\x1b_Gi=7;ENOSPC:no room\x1b\\";

TEST(PixelPresenter, AKittyRefusalWhileShownHandsThePictureToTheCharactersForGood) {
  Fixture f(Kitty);
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  f.terminal.written.clear();
  f.terminal.Answer("\x1b_Gi=7;OK\x1b\\");
  f.terminal.Answer("\x1b_Gi=8;ENOENT\x1b\\");  // not about our image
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
  f.terminal.Answer("\x1b_Gi=7;ENOENT:no such image\x1b\\");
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
