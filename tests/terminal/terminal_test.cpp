// The terminal above a scripted platform: its output queue, the overlay, the ways out, the signals
// and the window's size, with every byte it writes and every mode it sets seen, and its waits
// measured on the script's clock, so that nothing sleeps.
#include "terminal/terminal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/halt.h"
#include "console/keys.h"
#include "support/scripted_platform.h"
#include "terminal/charset.h"
#include "terminal/environment.h"
#include "terminal/sequences.h"

namespace {

using console::Halt;
using console::Key;
using console::Screen;
using support::ScriptedPlatform;
using support::ScriptEnded;
using terminal::Signals;
using terminal::Terminal;
using terminal::TerminalEvent;
using terminal::TerminalSize;
namespace seq = terminal::seq;

// Room is what the scripted terminal will still take; this much never runs out in a test.
constexpr size_t AllRoom = std::numeric_limits<size_t>::max();
// Both windows have cells of 10 by 20 pixels and differ only in how many there are. 60 x 20 cannot
// hold the 80 x 25 screen, while the full window fits it exactly, with nothing to spare.
constexpr TerminalSize SmallWindow{60, 20, 600, 400};
constexpr TerminalSize FullWindow{80, 25, 800, 500};

// The bytes that draw `screen` on a terminal whose content is unknown: what the terminal writes
// after a clear, a cover or a resize (TERM names a terminal that takes a cursor colour).
std::string WholeFrame(Screen screen) {
  terminal::Painter painter(terminal::LocaleCharset(),
                            {.colours = terminal::ColourModeOfEnvironment(), .colourCursor = true});
  return painter.Paint(screen);
}

// The cursor's shape and colour given back to the terminal's own.
const std::string TerminalsCursor =
    std::string(seq::TerminalCursor) + std::string(seq::TerminalCursorColour);

// Bytes with their escapes visible, for a failure's message; a long run only begun.
std::string Visible(std::string_view bytes) {
  constexpr size_t Shown = 2000;
  std::string out = bytes.size() > Shown ? "(the first bytes of many) " : "";
  bytes = bytes.substr(0, Shown);
  // Only the escape byte is replaced; other control bytes go into the message as they are.
  for (const char byte : bytes) out += byte == '\x1b' ? std::string("\\e") : std::string(1, byte);
  return out;
}

bool Has(std::string_view bytes, std::string_view part) {
  return bytes.find(part) != std::string_view::npos;
}

// The cursor at the start of `row`, the row erased in the terminal's own colours, as the ways out
// leave it for the shell's prompt.
std::string CursorAtRow(int row) {
  std::string out;
  terminal::AppendCup(out, 1, row);
  return out + std::string(seq::EraseRowEnd);
}

// A terminal that shapes the cursor and takes the lone-Esc pause as it comes by default.
struct Environment {
  Environment() {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("STY");
    unsetenv("ESCDELAY");
  }
};

class TerminalTest : public testing::Test {
 protected:
  // The text fills part of row 1 only, which is why the ways out are expected to leave the prompt
  // on row 2.
  TerminalTest() { screen.Write("Вершин в графе: 3"); }

  // What the terminal took since `from` (a size of `platform.written`).
  std::string WrittenSince(size_t from) const { return platform.written.substr(from); }

  // The terminal acts on what has come (signals, input), with no key for the test.
  void Idle() {
    // A zero timeout lets the terminal handle what is pending without waiting. An event here is a
    // failure, so a test must not have typed a key it has not yet read.
    TerminalEvent event;
    EXPECT_FALSE(terminal->NextEvent(event, 0));
  }

  // The window becomes `size`, and the terminal acts on it.
  void ResizeTo(const TerminalSize& size) {
    platform.Resize(size);
    Idle();
  }

  // The next event, which must come.
  TerminalEvent Next(int timeoutMs = -1) {
    // With the default of -1 the wait has no limit of its own, so the script must already hold a
    // key or supply one in a later step. If no event comes, the failure is noted and an empty
    // event returned.
    TerminalEvent event;
    EXPECT_TRUE(terminal->NextEvent(event, timeoutMs));
    return event;
  }

  // The order of these members matters: the environment is set before the terminal is made, and
  // the platform is built before the terminal that refers to it and destroyed after it.
  Environment environment;
  ScriptedPlatform platform;
  // Optional so that a test can destroy the terminal early and then look at what it left on the
  // platform.
  std::optional<Terminal> terminal{std::in_place, platform};
  Screen screen;
};

// ---- Starting and the queue ----

TEST_F(TerminalTest, StartsRawWithHandlersAndGivesTheModesBackWhenDestroyed) {
  EXPECT_TRUE(platform.raw);
  EXPECT_EQ(platform.typedAheadDiscards, 1) << "keys typed before the start are stale";
  EXPECT_TRUE(platform.handlersInstalled);
  // The cursor is shaped with the first frame, after the start-up questions that ask the user's.
  EXPECT_EQ(platform.written, "");
  EXPECT_TRUE(platform.emergencyBytes.starts_with(seq::St)) << Visible(platform.emergencyBytes);
  EXPECT_TRUE(Has(platform.emergencyBytes, seq::ShowCursor)) << Visible(platform.emergencyBytes);

  terminal.reset();
  EXPECT_FALSE(platform.raw);
  EXPECT_EQ(platform.modesGivenBack, 1);
}

TEST_F(TerminalTest, QueuedBytesGoOutInOrderWhileTheProgramWaitsForKeys) {
  platform.room = 3;
  EXPECT_TRUE(terminal->Write("abcdef"));
  terminal->Present(screen);
  EXPECT_EQ(platform.written, "abc") << "what the terminal does not take is queued";

  platform.Then([&] { platform.room = AllRoom; });
  platform.Then([&] { platform.Type("x"); });
  EXPECT_EQ(Next().key, (Key{'x', 0}));
  EXPECT_EQ(platform.written, "abcdef" + std::string(seq::UnderlineCursor) + WholeFrame(screen));
}

TEST_F(TerminalTest, WriteWaitsForTheTerminalOnlyBeyondTheQueuesLimit) {
  platform.room = 0;
  const size_t start = platform.written.size();
  EXPECT_TRUE(terminal->Write(std::string(terminal::OutputQueueLimit, 'a')));
  EXPECT_EQ(platform.written.size(), start) << "up to the limit Write only queues";

  // One byte more waits until the terminal has taken enough; keys typed meanwhile are kept.
  platform.Then([&] { platform.room = 2; });
  platform.Then([&] {
    platform.Type("x");
    platform.room = 2;
  });
  EXPECT_TRUE(terminal->Write(std::string(4, 'b')));
  EXPECT_EQ(platform.written.size() - start, 4u) << "the queue is back at its limit";
  EXPECT_EQ(Next(0).key, (Key{'x', 0}));

  // A terminal that takes nothing more holds Write for ever (the script ends it here).
  EXPECT_THROW(terminal->Write("c"), ScriptEnded);
}

TEST_F(TerminalTest, ATerminalThatCannotBeWrittenFailsEveryWriteAndStillLetsGo) {
  platform.writesFail = true;
  EXPECT_FALSE(terminal->Write("abc"));
  terminal->Present(screen);
  EXPECT_FALSE(terminal->Write("def"));
  terminal->Leave(screen, false);
  EXPECT_EQ(platform.written, "");
  EXPECT_FALSE(platform.raw);
}

// ---- The overlay ----

TEST_F(TerminalTest, AnOverlayCoversTheTextUntilHiddenAndIsDrawnAgainAfterAResize) {
  terminal->Present(screen);
  int draws = 0;
  EXPECT_TRUE(terminal->ShowOverlay([&] {
    ++draws;
    return terminal->Write("<picture>");
  }));
  EXPECT_EQ(draws, 1);

  // The mark is taken with the picture already out, so whatever follows it is the work of Present
  // or of the resize.
  const size_t covered = platform.written.size();
  screen.Write(" и ещё");
  terminal->Present(screen);
  EXPECT_EQ(WrittenSince(covered), "") << "the text is not drawn over the picture";

  ResizeTo(FullWindow);
  EXPECT_EQ(draws, 2);
  // The resize writes the overlay again and nothing else: no text beneath it, although the screen
  // has changed in the meantime.
  EXPECT_EQ(WrittenSince(covered), "<picture>");

  terminal->HideOverlay();
  // The mark comes after HideOverlay, so the frame is counted as the work of Present, which must
  // draw all cells and not just the words added under the picture.
  const size_t uncovered = platform.written.size();
  terminal->Present(screen);
  EXPECT_EQ(WrittenSince(uncovered), WholeFrame(screen)) << "the text comes back whole";
}

TEST_F(TerminalTest, AnOverlayWhoseFirstDrawFailsIsTakenAway) {
  terminal->Present(screen);
  EXPECT_FALSE(terminal->ShowOverlay([] { return false; }));
  const size_t start = platform.written.size();
  // The screen has not changed since the first Present, so an ordinary frame would be empty. The
  // whole frame shows that the failed draw left the terminal's content counted as unknown and the
  // text no longer held back.
  terminal->Present(screen);
  EXPECT_EQ(WrittenSince(start), WholeFrame(screen));
}

TEST_F(TerminalTest, AnOverlayInATooSmallWindowIsDrawnOnceTheWindowIsLargeEnough) {
  ResizeTo(SmallWindow);
  int draws = 0;
  // ShowOverlay succeeds without calling the function: the overlay is accepted and its first draw
  // put off until the window fits.
  EXPECT_TRUE(terminal->ShowOverlay([&] {
    ++draws;
    return true;
  }));
  EXPECT_EQ(draws, 0);

  ResizeTo(FullWindow);
  EXPECT_EQ(draws, 1);
}

// ---- The ways out ----

TEST_F(TerminalTest, LeaveWritesWhatIsQueuedThenTheResetThenGivesTheModesBack) {
  // Four bytes of the frame go out and the rest stays queued, so Leave has something to finish
  // before its own reset.
  platform.room = 4;
  terminal->Present(screen);
  platform.Then([&] { platform.room = AllRoom; });
  terminal->Leave(screen, false);

  // The text stays; the shell's prompt comes on the row below it.
  EXPECT_EQ(platform.written, std::string(seq::UnderlineCursor) + WholeFrame(screen) +
                                  TerminalsCursor + std::string(seq::ResetColours) +
                                  CursorAtRow(2) + std::string(seq::ShowCursor));
  EXPECT_EQ(platform.modesGivenBack, 1);
  // Equal counts mean that nothing was written after the modes were given back, when the shell may
  // already own the terminal.
  EXPECT_EQ(platform.writtenWhenModesGivenBack, platform.written.size());
  // An orderly way out sends what is queued and throws nothing away, unlike the way out after a
  // signal below.
  EXPECT_EQ(platform.unsentDrops, 0);
}

TEST_F(TerminalTest, ASignalDuringAPictureCutsItAndTheWayOutEndsItsStringAndRepaints) {
  terminal->Present(screen);
  platform.room = 100;
  // An opened control string longer than the queue: with 100 bytes taken, 903 are still above the
  // limit, so Write must wait, and the scripted signal arrives in that wait.
  const std::string picture = "\x1bPq" + std::string(terminal::OutputQueueLimit + 1000, '~');
  platform.Then([&] { platform.Raise({.ending = SIGTERM}); });
  try {
    terminal->Write(picture);
    FAIL() << "the signal does not end the program";
  } catch (const Halt& halt) {
    // The exit code follows the shell's convention of 128 plus the signal number; the signal is
    // also kept by itself.
    EXPECT_EQ(halt.exitCode, 128 + SIGTERM);
    EXPECT_EQ(halt.signal, SIGTERM);
  }

  platform.room = AllRoom;
  const size_t cut = platform.written.size();
  // Here the second argument is true, as the program is being ended by a signal: the queue is
  // given up and not written out, which for a long picture could take far too long.
  terminal->Leave(screen, true);
  EXPECT_EQ(platform.unsentDrops, 1);
  // The drop happens before any new byte, otherwise the terminator would be stuck behind the
  // picture or be dropped with it.
  EXPECT_EQ(platform.writtenWhenUnsentDropped, cut) << "what the terminal holds is dropped first";
  const std::string wayOut = WrittenSince(cut);
  // The terminator has to lead, since the terminal is still inside the cut string and would read
  // the repaint as more picture data.
  EXPECT_TRUE(wayOut.starts_with(seq::St)) << Visible(wayOut);
  EXPECT_FALSE(Has(wayOut, "~~")) << "the rest of the picture is never written";
  EXPECT_TRUE(Has(wayOut, WholeFrame(screen))) << "cells the cut dropped are drawn again";
  EXPECT_TRUE(wayOut.ends_with(seq::ShowCursor)) << Visible(wayOut);
  EXPECT_EQ(platform.writtenWhenModesGivenBack, platform.written.size());
}

TEST_F(TerminalTest, LeaveGivesTheModesBackInTimeWhenTheTerminalTakesNothing) {
  terminal->Present(screen);
  platform.room = 0;
  terminal->Leave(screen, false);
  EXPECT_FALSE(platform.raw);
  // Leave must use its full allowance before giving up, yet not wait again for each part it
  // writes: the clock may pass the limit by less than 50 ms. The script's clock starts at zero.
  EXPECT_GE(platform.nowMs, terminal::LeaveWriteMs);
  EXPECT_LT(platform.nowMs, terminal::LeaveWriteMs + 50);
}

TEST_F(TerminalTest, APicturesCleanUpIsWrittenOnEveryWayOutAndTheTextReplacesThePicture) {
  const std::string cleanUp = "\x1b_Ga=d\x1b\\";
  terminal->ResetAlsoWith(cleanUp, "");
  // The emergency bytes are renewed as soon as the clean-up is known, before any picture has been
  // drawn.
  EXPECT_TRUE(Has(platform.emergencyBytes, cleanUp)) << Visible(platform.emergencyBytes);

  terminal->Present(screen);
  EXPECT_TRUE(terminal->ShowOverlay([&] { return terminal->Write("<picture>"); }));
  const size_t start = platform.written.size();
  terminal->Leave(screen, false);
  const std::string wayOut = WrittenSince(start);
  // Checked as one run of bytes, so the order is fixed too: text, cursor, clean-up. The text is
  // redrawn whole although the screen has not changed, because the picture had covered it.
  EXPECT_TRUE(Has(wayOut, WholeFrame(screen) + TerminalsCursor + cleanUp)) << Visible(wayOut);
}

TEST_F(TerminalTest, TheEmergencyBytesLeaveTheCursorBelowTheScreenShown) {
  screen.GotoXY(1, 4);
  screen.Write("четвёртая строка");
  terminal->Present(screen);
  EXPECT_TRUE(platform.emergencyBytes.starts_with(seq::St)) << Visible(platform.emergencyBytes);
  EXPECT_TRUE(Has(platform.emergencyBytes, seq::ResetColours)) << Visible(platform.emergencyBytes);
  EXPECT_TRUE(platform.emergencyBytes.ends_with(CursorAtRow(5) + std::string(seq::ShowCursor)))
      << Visible(platform.emergencyBytes);
}

TEST_F(TerminalTest, AStopGivesTheTerminalBackAndTheResumeRedrawsKeepingTypedKeys) {
  terminal->Present(screen);
  // Stop and key are both pending when Next is called. The stop is acted on first, and the key
  // must survive it and be the event returned.
  platform.Raise({.stopRequested = true});
  platform.Type("x");
  const size_t start = platform.written.size();
  EXPECT_EQ(Next().key, (Key{'x', 0}));

  EXPECT_EQ(platform.unsentDrops, 1);
  EXPECT_EQ(platform.suspensions, 1);
  EXPECT_EQ(platform.modesGivenBack, 1);
  // The modes are given back at the moment of the stop, so that count splits the output: the reset
  // lies before it, and the redraw after the continue lies behind it.
  const std::string reset =
      WrittenSince(start).substr(0, platform.writtenWhenModesGivenBack - start);
  EXPECT_TRUE(reset.starts_with(seq::St)) << Visible(reset);
  EXPECT_TRUE(reset.ends_with(seq::ShowCursor)) << Visible(reset);

  EXPECT_TRUE(platform.raw);
  EXPECT_EQ(platform.typedAheadDiscards, 1) << "keys typed before the stop are kept";
  // The cursor's shape is set again as well as the text, because the reset handed the shape back
  // to the terminal.
  EXPECT_EQ(platform.written.substr(platform.writtenWhenModesGivenBack),
            std::string(seq::UnderlineCursor) + WholeFrame(screen));
}

// ---- Signals and a closed terminal ----

struct EndingCase {
  // Used directly as the test's name, so it may hold only letters and digits.
  const char* name;
  Signals came;
  bool terminalGone;  // a read fails
  int exitCode;
  std::string_view message;
  // Zero when the program ends for another reason than an ending signal, such as a hang-up or a
  // failed read.
  int signal;
};

// An ending signal gives 128 plus its number and no message; a lost terminal gives 1 and
// GoneMessage. Where a resize and an ending signal come together, the ending must win.
class EndingTest : public TerminalTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, EndsTheProgramAsAHalt) {
  const EndingCase& c = GetParam();
  terminal->Present(screen);
  platform.Raise(c.came);
  // Set after Present, so the first frame is written normally and the failure comes from the wait
  // for a key.
  platform.gone = c.terminalGone;
  try {
    Next();
    FAIL() << "the program goes on";
  } catch (const Halt& halt) {
    EXPECT_EQ(halt.exitCode, c.exitCode);
    EXPECT_EQ(halt.message, c.message);
    EXPECT_EQ(halt.signal, c.signal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingTest,
    testing::Values(EndingCase{"Term", {.ending = SIGTERM}, false, 128 + SIGTERM, {}, SIGTERM},
                    EndingCase{"EndingBeforeResize",
                               {.resized = true, .ending = SIGINT},
                               false,
                               128 + SIGINT,
                               {},
                               SIGINT},
                    EndingCase{"HangUp", {.hungUp = true}, false, 1, terminal::GoneMessage, 0},
                    EndingCase{"ReadFails", {}, true, 1, terminal::GoneMessage, 0}),
    [](const testing::TestParamInfo<EndingCase>& param) { return param.param.name; });

TEST_F(TerminalTest, AResumeFromOutsideTakesRawModeAgainAndRedraws) {
  terminal->Present(screen);
  const size_t start = platform.written.size();
  platform.Raise({.resumed = true});
  platform.Type("x");
  Next();
  // One entry from the start and one from the resume: without the second, keys would arrive by
  // lines after an outside stop had changed the modes.
  EXPECT_EQ(platform.rawEntries, 2);
  EXPECT_EQ(platform.typedAheadDiscards, 1);
  // No reset comes first, as the program did not hand the terminal over itself; it sets the
  // cursor's shape and draws everything again.
  EXPECT_EQ(WrittenSince(start), std::string(seq::UnderlineCursor) + WholeFrame(screen));
}

// ---- The window's size ----

TEST_F(TerminalTest, ASmallWindowShowsTheMessageOnceAndTheScreenComesBackWhole) {
  terminal->Present(screen);
  const size_t start = platform.written.size();
  ResizeTo(SmallWindow);
  EXPECT_TRUE(terminal->TooSmall());
  EXPECT_EQ(terminal->Size().columns, SmallWindow.columns);
  const std::string shown = WrittenSince(start);
  EXPECT_TRUE(Has(shown, terminal::TooSmallMessage)) << Visible(shown);
  EXPECT_FALSE(Has(shown, WholeFrame(screen))) << Visible(shown);

  // The changed screen is presented but must stay unwritten, so the next mark for output is still
  // this one when the window grows.
  const size_t again = platform.written.size();
  screen.Write("5");
  terminal->Present(screen);
  EXPECT_EQ(WrittenSince(again), "") << "the message stays as it is";

  ResizeTo(FullWindow);
  EXPECT_FALSE(terminal->TooSmall());
  // The frame includes the 5 typed into the model while the message was shown: nothing is lost,
  // only put off.
  EXPECT_EQ(WrittenSince(again), WholeFrame(screen));
}

TEST_F(TerminalTest, KeysTypedWhileTheWindowIsTooSmallAreDroppedButCtrlC) {
  // Platform.Resize is called directly, without Idle, so the keyboard has to notice the new size
  // by itself before it judges the keys.
  platform.Resize(SmallWindow);
  platform.Type("ab\x03");
  terminal::TerminalKeyboard keyboard(*terminal, screen);
  // The keys a and b came first but are skipped; Ctrl+C passes so that the program can still be
  // ended in a small window.
  EXPECT_EQ(keyboard.NextKey(), (Key{console::CtrlC, 0}));

  platform.Resize(FullWindow);
  platform.Type("c");
  // Had a and b only been held back, a would come out here in place of c.
  EXPECT_EQ(keyboard.NextKey(), (Key{'c', 0}));
}

// Esc at the message ends the program as at a menu: exit 0, the terminal given back with the
// message kept and the shell's prompt on the line after it.
TEST_F(TerminalTest, EscWhileTheWindowIsTooSmallEndsTheProgramAsAtAMenu) {
  terminal->Present(screen);
  ResizeTo(SmallWindow);
  platform.Type("a\x1b");
  terminal::TerminalKeyboard keyboard(*terminal, screen);
  try {
    keyboard.NextKey();
    FAIL() << "the program goes on";
  } catch (const Halt& halt) {
    EXPECT_EQ(halt.exitCode, 0);
    EXPECT_EQ(halt.message, "");
    EXPECT_EQ(halt.signal, 0);
  }
  const size_t start = platform.written.size();
  terminal->Leave(screen, true);
  const std::string wayOut = WrittenSince(start);
  EXPECT_TRUE(wayOut.starts_with(std::string(seq::St) + "\r\n")) << Visible(wayOut);
  EXPECT_FALSE(Has(wayOut, "\x1b[H")) << "the message is not drawn over" << Visible(wayOut);
  EXPECT_TRUE(wayOut.ends_with(seq::ShowCursor)) << Visible(wayOut);
  EXPECT_FALSE(platform.raw);
}

TEST_F(TerminalTest, TheWindowsClaimsAreCutAndNoSizeAtAllIsLargeEnough) {
  ResizeTo({100000, 100000, 1000000, 1000000});
  EXPECT_EQ(terminal->Size().columns, terminal::MaxColumns);
  EXPECT_EQ(terminal->Size().rows, terminal::MaxRows);
  EXPECT_EQ(terminal->Size().pixelWidth, terminal::MaxPixels);
  EXPECT_EQ(terminal->Size().pixelHeight, terminal::MaxPixels);

  // All zeros means that the terminal does not tell its size, and this must not lock the user out
  // with the message.
  ResizeTo({});
  EXPECT_FALSE(terminal->TooSmall());
}

// ---- Waits on the platform's clock ----

TEST_F(TerminalTest, ALoneEscIsToldAfterItsPauseAndASequenceWithinIt) {
  platform.Type("\x1b");
  EXPECT_EQ(Next().key, (Key{console::Esc, 0}));
  // The whole pause must pass before Esc is told, and not a millisecond more; the clock started at
  // zero.
  EXPECT_EQ(platform.nowMs, terminal::DefaultEscDelayMs);

  platform.Type("\x1b");
  // The rest of the sequence comes in the step after the Esc without the clock moving, so Up is
  // told at once and the time below is unchanged.
  platform.Then([&] { platform.Type("[A"); });
  EXPECT_EQ(Next().key, (Key{0, console::Up}));
  EXPECT_EQ(platform.nowMs, terminal::DefaultEscDelayMs);

  TerminalEvent event;
  // With nothing held and nothing scripted, the wait lasts exactly the 300 ms asked for and ends
  // without an event.
  EXPECT_FALSE(terminal->NextEvent(event, 300));
  EXPECT_EQ(platform.nowMs, terminal::DefaultEscDelayMs + 300);
}

}  // namespace
