// Signals and ends at every kind of stage: the menus, a line read, right after the query on a
// large graph (while the search and its report run), and while a picture is shown. Every way
// out gives the terminal back as it was; a stop gives it back while stopped, and the resume
// draws the screen exactly again; a terminal that closes under the program ends it with exit
// code 1 and a line on standard error.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/pass_stages.h"
#include "support/vterm_session.h"
#include "terminal/terminal.h"

namespace e2e {
namespace {

using support::SameModes;
using support::SessionOptions;

// Where a signal is sent: after reaching stage `reach` of the pass; with `thenSend`, the next
// stage's keys are sent too and the signal follows them at once. `picture` chooses how pictures
// are shown (character cells when empty).
struct Moment {
  std::string name;
  size_t reach = 0;
  bool thenSend = false;
  std::string picture{};
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

const std::vector<Moment> Moments = {
    {.name = "StartMenu", .reach = 0},
    {.name = "VertexCountRead", .reach = 1},
    {.name = "ArcListRead", .reach = 3},
    {.name = "FirstPicture", .reach = 5},
    {.name = "RightAfterTheQuery", .reach = 6, .thenSend = true},
    {.name = "SecondPicture", .reach = 8},
    {.name = "ContinueMenu", .reach = 9},
    {.name = "SixelPicture", .reach = 5, .picture = "sixel"},
    {.name = "KittyPicture", .reach = 5, .picture = "kitty"},
};

std::map<std::string, std::string> EnvironmentOf(const Moment& moment) {
  if (moment.picture.empty()) return {};
  return {{"MINPATH_PICTURE", moment.picture}};
}

// The screen at every stage of an undisturbed run, made once for each way of showing pictures.
const std::vector<Snapshot>& Reference(const Moment& moment) {
  static std::map<std::string, std::vector<Snapshot>> shots;
  if (!shots.contains(moment.picture)) shots[moment.picture] = ReferenceRun(EnvironmentOf(moment));
  return shots[moment.picture];
}

std::unique_ptr<VtermSession> StartAt(const Moment& moment, SessionOptions options) {
  auto term = std::make_unique<VtermSession>(std::vector<std::string>{}, 25, 80,
                                             EnvironmentOf(moment), MINPATH_BINARY, options);
  if (!ReachStages(*term, moment.reach)) return nullptr;
  if (moment.thenSend) term->Send(PassStages()[moment.reach + 1].keys);
  return term;
}

// The stage whose screen the program shows once it has done what it was sent.
size_t SettledStage(const Moment& moment) { return moment.reach + (moment.thenSend ? 1 : 0); }

class Signals : public testing::TestWithParam<Moment> {
 protected:
  static void SetUpTestSuite() {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);  // SIGQUIT would leave a core file
  }
};

TEST_P(Signals, EndingSignalsGiveTheTerminalBackWithTheSignalsStatus) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    auto term = StartAt(GetParam(), {.captureErrors = true});
    ASSERT_NE(term, nullptr);
    term->Signal(sig);
    EXPECT_EQ(term->WaitExit(), 128 + sig);
    EXPECT_TRUE(SameModes(term->Modes(), term->ModesBefore()));
    EXPECT_TRUE(term->CursorVisible());
    EXPECT_EQ(term->ErrorOutput(), "");
  }
}

// While the program is stopped the shell takes the terminal, writes on it and may read what was
// typed ahead. Keys the program had not read yet are kept when nothing else read them.
TEST_P(Signals, StopGivesTheTerminalBackAndContinueDrawsTheScreenAgain) {
  const std::vector<Snapshot>& reference = Reference(GetParam());
  ASSERT_FALSE(reference.empty());
  for (bool shellReads : {false, true}) {
    SCOPED_TRACE(shellReads ? "the shell reads the keys typed ahead" : "nothing reads them");
    auto term = StartAt(GetParam(), {.captureErrors = true, .asJob = true});
    ASSERT_NE(term, nullptr);
    const termios raw = term->Modes();
    term->Signal(SIGTSTP);
    // A program busy drawing a picture (seconds under the sanitizers on a loaded machine) stops
    // once it is done; after the resume it draws the picture again, as slowly.
    ASSERT_TRUE(term->WaitUntil([&] { return ReadStat(term->Pid()).state == 'T'; }, 20000));
    term->Pump(50);  // what it wrote before it stopped
    EXPECT_TRUE(SameModes(term->Modes(), term->ModesBefore()));
    EXPECT_TRUE(term->CursorVisible());
    term->Output("\x1b[0m\x1b[2J\x1b[H[1]+  Stopped                 minpath\r\n$ ");
    if (shellReads) term->DiscardInput();
    term->Pump(50);

    const size_t resumed = term->Received().size();
    term->Signal(SIGCONT);
    if (GetParam().picture == "kitty") {
      // libvterm shows kitty graphics as text: the image the terminal holds is placed again, and
      // that shows otherwise than the image first sent.
      EXPECT_TRUE(term->WaitUntil(
          [&] { return term->Received().find("a=p", resumed) != std::string::npos; }, 20000));
      EXPECT_EQ(term->Received().find("a=T", resumed), std::string::npos);
    } else {
      // Keys read by the shell never reach the program: it stays where it was before them.
      const Snapshot& expected = reference[SettledStage(GetParam())];
      const Snapshot& before = reference[GetParam().reach];
      const bool either = shellReads && GetParam().thenSend;
      EXPECT_TRUE(term->WaitUntil(
          [&] { return Take(*term) == expected || (either && Take(*term) == before); }, 20000))
          << Differences(expected, Take(*term)) << term->Text();
    }
    EXPECT_TRUE(SameModes(term->Modes(), raw));

    term->Send("\x03");  // and the program goes on as before
    EXPECT_EQ(term->WaitExit(), 255);
    EXPECT_TRUE(SameModes(term->Modes(), term->ModesBefore()));
    EXPECT_EQ(term->ErrorOutput(), "");
  }
}

TEST_P(Signals, ClosedTerminalEndsTheProgramWithExitCode1AndALine) {
  // As a session leader the program gets SIGHUP when the terminal closes; as a job with the pty
  // not its controlling terminal it only finds its reads failing.
  for (bool asJob : {false, true}) {
    SCOPED_TRACE(asJob ? "reads fail" : "SIGHUP");
    auto term = StartAt(GetParam(), {.captureErrors = true, .asJob = asJob});
    ASSERT_NE(term, nullptr);
    term->CloseTerminal();
    EXPECT_EQ(term->WaitExit(2000), 1);
    EXPECT_EQ(term->ErrorOutput(), std::string(terminal::GoneMessage) + "\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, Signals, testing::ValuesIn(Moments),
                         [](const testing::TestParamInfo<Moment>& moment) {
                           return moment.param.name;
                         });

}  // namespace
}  // namespace e2e
