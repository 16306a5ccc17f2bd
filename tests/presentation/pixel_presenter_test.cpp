// The pixel presenter and the chooser on a scripted terminal: what is written, when the window is
// covered, and how a refused picture goes over to the character one.
#include "presentation/pixel_presenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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
  std::function<void(std::string_view)> listener;
  std::string wayOut;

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
  void ExpectAnswers(bool) override {}
  void ListenToReplies(std::function<void(std::string_view)> to) override {
    listener = std::move(to);
  }
  void ResetAlsoWith(std::string_view bytes) override { wayOut += bytes; }
};

const std::string ClearBlack =
    std::string(terminal::seq::OnBlack) + std::string(terminal::seq::ClearScreen);

picture::Graphics Picture() {
  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, 4, support::CompleteAdjacency(4));
  return graphics;
}

struct Fixture {
  explicit Fixture(const PixelProtocol& protocol) : detected{&protocol, 10, 20} {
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
  EXPECT_EQ(f.terminal.written, PixelFrame(f.graphics, {120, 40, 0, 0}, f.detected));

  f.terminal.written.clear();
  f.presenter->Close();
  EXPECT_EQ(f.terminal.written, c.clear + ClearBlack);
  EXPECT_FALSE(f.terminal.cover);
  EXPECT_TRUE(f.cells->shown.empty());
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
  f.terminal.listener("\x1b_Gi=7;OK\x1b\\");
  f.terminal.listener("\x1b_Gi=8;ENOENT\x1b\\");  // not about our image
  EXPECT_TRUE(f.terminal.written.empty());
  EXPECT_TRUE(f.cells->shown.empty());

  f.terminal.listener(KittyRefusal);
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

TEST(PixelPresenter, ARefusalAfterThePictureIsGoneTellsOnTheNextShowing) {
  Fixture f(Kitty);
  ASSERT_TRUE(f.presenter->Show(f.graphics));
  f.presenter->Close();
  f.terminal.written.clear();
  f.terminal.listener(KittyRefusal);
  EXPECT_TRUE(f.terminal.written.empty());
  EXPECT_TRUE(f.cells->shown.empty());
  EXPECT_TRUE(f.presenter->Show(f.graphics));
  EXPECT_EQ(f.cells->shown.size(), 1u);
}

TEST(PixelPresenter, SixelListensToNoReplies) {
  Fixture f(Sixel);
  EXPECT_FALSE(f.terminal.listener);
}

struct ChoiceCase {
  const char* choice;
  std::string wayOut;
  std::string_view picture;  // how the picture begins
};

// The choice is made at the first picture, from the answers gathered until then.
TEST(ChoosePresenter, APixelProtocolAddsItsCleanUpToEveryWayOut) {
  for (const ChoiceCase& c :
       {ChoiceCase{.choice = "kitty", .wayOut = KittyDelete(KittyImageId), .picture = "\x1b_Ga=T"},
        ChoiceCase{.choice = "sixel", .wayOut = "", .picture = "\x1bP"},
        ChoiceCase{.choice = "cells", .wayOut = "", .picture = "\x1b[0;37;40m"}}) {
    SCOPED_TRACE(c.choice);
    setenv("MINPATH_PICTURE", c.choice, 1);
    ScriptedTerminal terminal;
    const std::unique_ptr<picture::Presenter> presenter = ChoosePresenter(terminal);
    EXPECT_EQ(terminal.wayOut, "");
    terminal.written.clear();
    const picture::Graphics graphics = Picture();
    EXPECT_TRUE(presenter->Show(graphics));
    EXPECT_EQ(terminal.wayOut, c.wayOut);
    EXPECT_NE(terminal.written.find(c.picture), std::string::npos);
  }
  unsetenv("MINPATH_PICTURE");
}

}  // namespace
}  // namespace presentation
