// A whole pass through the real program on a large graph, stage by stage, for the tests that
// disturb each stage (signals, resizes, a stop) and compare the screen with an undisturbed run.
// Also what /proc tells about the program while it runs.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogue.h"
#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "graph/report.h"
#include "support/process.h"
#include "support/screen_text.h"
#include "support/vterm_session.h"

namespace e2e {

using support::CellColours;
using support::ProcessStat;
using support::ReadStat;
using support::VtermSession;

// The 80 x 25 screen as the terminal shows it: every glyph and colour, and the cursor.
struct Snapshot {
  std::vector<char32_t> glyphs;
  std::vector<CellColours> colours;
  int cursorColumn = 0, cursorRow = 0;
  bool cursorVisible = false;
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot Take(const VtermSession& term) {
  Snapshot shot;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      shot.glyphs.push_back(term.Glyph(column, row));
      shot.colours.push_back(term.Colours(column, row));
    }
  }
  shot.cursorColumn = term.CursorColumn();
  shot.cursorRow = term.CursorRow();
  shot.cursorVisible = term.CursorVisible();
  return shot;
}

// The first few cells where two snapshots differ, for a failure message.
inline std::string Differences(const Snapshot& expected, const Snapshot& actual) {
  std::ostringstream out;
  int shown = 0;
  for (size_t i = 0; i < expected.glyphs.size() && shown < 8; ++i) {
    if (expected.glyphs[i] == actual.glyphs[i] && expected.colours[i] == actual.colours[i])
      continue;
    out << "cell " << i % 80 + 1 << "," << i / 80 + 1 << ": U+" << std::hex
        << uint32_t(expected.glyphs[i]) << " " << std::dec << expected.colours[i].foreground << "/"
        << expected.colours[i].background << " expected, U+" << std::hex
        << uint32_t(actual.glyphs[i]) << " " << std::dec << actual.colours[i].foreground << "/"
        << actual.colours[i].background << "\n";
    ++shown;
  }
  if (expected.cursorColumn != actual.cursorColumn || expected.cursorRow != actual.cursorRow ||
      expected.cursorVisible != actual.cursorVisible)
    out << "cursor " << expected.cursorColumn << "," << expected.cursorRow
        << (expected.cursorVisible ? "" : " hidden") << " expected, " << actual.cursorColumn << ","
        << actual.cursorRow << (actual.cursorVisible ? "" : " hidden");
  return out.str();
}

// Pumps until the screen has not changed for `quietMs` and the program sleeps with all it wrote
// read; false if that does not come within `timeoutMs`.
inline bool Settle(VtermSession& term, int quietMs = 80, int timeoutMs = 10000) {
  Snapshot last = Take(term);
  for (int waited = 0; waited < timeoutMs; waited += quietMs) {
    term.Pump(quietMs);
    Snapshot now = Take(term);
    if (now == last && term.Asleep()) return true;
    last = std::move(now);
  }
  return false;
}

inline bool Shows(const VtermSession& term, std::string_view text) {
  return term.Text().find(text) != std::string::npos;
}

struct Stage {
  std::string name;
  std::string keys;   // what takes the program there from the stage before
  std::string shows;  // a text on the screen there; none at a picture
};

// The stage stands on the screen. A picture hides the prompt before it and the last arc list.
inline bool Reached(const VtermSession& term, const Stage& stage) {
  if (!stage.shows.empty()) return Shows(term, stage.shows);
  return !Shows(term, app::DrawPrompt.lines[1]) && !Shows(term, app::ArcListTitle(10));
}

// The arcs of the complete graph on 10 vertices that leave vertex i, each as "head length":
// arc i -> j is (i * 7 + j * 3) % 50 + 1 long.
inline std::vector<std::string> ArcsOf(int i) {
  std::vector<std::string> arcs;
  for (int j = 1; j <= 10; ++j) {
    if (j != i) arcs.push_back(std::to_string(j) + " " + std::to_string((i * 7 + j * 3) % 50 + 1));
  }
  return arcs;
}

// The arc lists of vertices `from`..`to`, each typed as one line ending in 0; the first `skip`
// arcs of `from` are left out.
inline std::string ArcLines(int from, int to, size_t skip = 0) {
  std::string keys;
  for (int i = from; i <= to; ++i) {
    const std::vector<std::string> arcs = ArcsOf(i);
    for (size_t k = i == from ? skip : 0; k < arcs.size(); ++k) keys += arcs[k] + " ";
    keys += "0\r";
  }
  return keys;
}

// From the start screen to the continue menu: every stage where the program waits for keys,
// with a number half typed where it reads lines (in the arc lists: head 3 of vertex 4, after
// two arcs of it were read from one line).
inline const std::vector<Stage>& PassStages() {
  static const std::string vertex4 = ArcsOf(4)[0] + " " + ArcsOf(4)[1] + "\r3";
  static const std::vector<Stage> stages = {
      {.name = "start menu", .keys = "", .shows = std::string(app::StartMenu.lines[1])},
      {.name = "vertex count, a digit typed",
       .keys = "\r1",
       .shows = support::Overwritten(app::VertexCountQuestion.box.lines[1],
                                     app::VertexCountQuestion.answerColumn, "1")},
      {.name = "help box", .keys = "0\r", .shows = std::string(app::ArcHelp.lines[2])},
      {.name = "arc lists, a head typed",
       .keys = " " + ArcLines(1, 3) + vertex4,
       .shows = app::ArcListTitle(4)},
      {.name = "first picture prompt",
       .keys = ArcLines(4, 10, 2).substr(1),
       .shows = std::string(app::DrawPrompt.lines[1])},
      {.name = "first picture", .keys = "\r", .shows = ""},
      {.name = "path ends, a digit typed",
       .keys = " 1",
       .shows = support::Overwritten(app::StartVertexQuestion.box.lines[1],
                                     app::StartVertexQuestion.answerColumn, "1")},
      {.name = "search report", .keys = "\r10\r", .shows = std::string(graph::PathBox.lines[0])},
      {.name = "second picture", .keys = "\r", .shows = ""},
      {.name = "continue menu", .keys = " ", .shows = std::string(app::ContinueMenu.lines[1])},
  };
  return stages;
}

// Sends the stage's keys and waits until the program stands there and its output has settled.
// Under the sanitizers on a loaded machine a pixel picture takes many seconds to make.
inline testing::AssertionResult Reach(VtermSession& term, const Stage& stage) {
  term.Send(stage.keys);
  testing::AssertionResult reached = term.WaitUntil([&] { return Reached(term, stage); });
  if (!reached) {
    return testing::AssertionFailure()
           << "stage " << stage.name << " not reached"
           << (stage.shows.empty() ? "" : ", no \"" + stage.shows + "\" on the screen") << ": "
           << reached.message();
  }
  if (!Settle(term))
    return testing::AssertionFailure() << "stage " << stage.name << " never settled";
  return reached;
}

// Takes the program through the stages `first` to `last`; false, with a failure, where one is not
// reached.
inline bool ReachStages(VtermSession& term, size_t last, size_t first = 0) {
  for (size_t i = first; i <= last; ++i) {
    if (testing::AssertionResult reached = Reach(term, PassStages()[i]); !reached) {
      ADD_FAILURE() << reached.message();
      return false;
    }
  }
  return true;
}

// The program under the sanitizers is several times slower and larger: figures of time and memory
// are checked only without them.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Sanitized = true;
#elif defined(__has_feature)
inline constexpr bool Sanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool Sanitized = false;
#endif

// A program with its standard error kept apart, standing at stage `last`; none when it does not get
// there.
inline std::unique_ptr<VtermSession> SessionAtStage(
    size_t last, const std::map<std::string, std::string>& environment = {}) {
  auto term = std::make_unique<VtermSession>(std::vector<std::string>{}, 25, 80, environment,
                                             MINPATH_BINARY,
                                             support::SessionOptions{.captureErrors = true});
  if (!ReachStages(*term, last)) return nullptr;
  return term;
}

// The undisturbed run: the screen at every stage.
inline std::vector<Snapshot> ReferenceRun(
    const std::map<std::string, std::string>& environment = {}) {
  VtermSession term({}, 25, 80, environment);
  std::vector<Snapshot> shots;
  for (const Stage& stage : PassStages()) {
    if (testing::AssertionResult reached = Reach(term, stage); !reached) {
      ADD_FAILURE() << reached.message();
      return {};
    }
    shots.push_back(Take(term));
  }
  return shots;
}

// A number from /proc/<pid>/status, such as "VmRSS" (in kB) or "voluntary_ctxt_switches"; -1 if
// absent.
inline long StatusNumber(pid_t pid, const std::string& name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(name + ":")) return std::stol(line.substr(name.size() + 1));
  }
  return -1;
}

}  // namespace e2e
