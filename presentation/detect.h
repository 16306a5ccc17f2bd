// Which pictures the terminal can show: each pixel protocol's query, the cell and window sizes in
// pixels, and the primary device attributes, whose reply comes last. Asked at start-up without
// waiting; the answers are gathered while the dialogue runs and decided at the first picture,
// which waits only for what the budget, counted from the questions, has left.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/pixel_protocol.h"
#include "terminal/key_decoder.h"
#include "terminal/picture_terminal.h"

namespace presentation {

// What besides the replies decides.
struct Surroundings {
  std::string
      choice{};  // MINPATH_PICTURE: a protocol's name or cells; anything else counts as unset
  bool multiplexed = false;  // inside tmux or screen: pixel sizes are not to be trusted
  // Inside GNU screen (STY set, whatever TERM says, or TERM screen*), which takes a graphics
  // query for a title string that the window keeps after the program: nothing is asked there.
  bool screen = false;
  terminal::TerminalSize size{};
  bool pixelTerminalNamed = false;  // the environment names a terminal known to show pixels
  bool remote = false;              // a remote session (SSH_CONNECTION or SSH_TTY set)
  // The window the questions were asked in, whose cells a window report counts; none: `size`.
  terminal::TerminalSize askedIn{};
};

Surroundings SurroundingsOf(const terminal::TerminalSize& size);  // reads the environment

// The questions for the cell's size in pixels and the window's (its text area's).
inline constexpr std::string_view CellSizeQuery = "\x1b[16t\x1b[14t";
// The primary device attributes, which every terminal answers: asked last, their reply ends the
// wait for the answers to the questions before them.
inline constexpr std::string_view AttributesQuery = "\x1b[c";
// All questions in one write: each protocol's own, then the cell and window sizes in pixels, the
// user's cursor style and colour (where the terminal styles its cursor), and the device attributes.
std::string DetectionQuery();
inline constexpr int DetectionBudgetMs = 100;
// A terminal known by name to show pixels may answer late while it is still starting (kitty does
// under load), and a remote one is as slow as its link: their answers are waited for longer.
// The reply to the attributes still ends the wait.
inline constexpr int NamedTerminalBudgetMs = 1000;

// How long the answers are waited for.
int DetectionBudget(const Surroundings& surroundings);

// Questions are needed unless the outcome is known without them.
bool NeedsQuery(const Surroundings& surroundings);

// The first protocol whose answer is among the replies, the cell
// size from the cell report, else the window report, else the tty's own pixel size, and the
// largest image from the graphics report. A pixel protocol with no cell size known falls back
// to cells unless it was chosen by name. Without a protocol the cell size is kept for the
// character picture's shape.
Detected Decide(const std::vector<terminal::Reply>& replies, const Surroundings& surroundings);

// The cell size that the tty's window in pixels gives over its cells; none when it tells no
// pixel size or the cell is not plausible.
std::optional<PixelBox> TtyCellSize(const terminal::TerminalSize& size);
// The cell size a reply to CellSizeQuery tells, in a window of `size` cells: the cell report, or
// the window report over the cells; none from another reply or where it is not plausible.
std::optional<PixelBox> ReportedCellSize(const terminal::Reply& reply,
                                         const terminal::TerminalSize& size);

// The largest image a reply tells (the graphics attributes "2 ; 0 ; width ; height"); none from
// another reply or an error.
std::optional<PixelBox> ReportedGraphicSize(const terminal::Reply& reply);

struct Answers {
  std::vector<terminal::Reply> replies;
  std::vector<console::Key> keys;  // typed meanwhile, for the dialogue
};

// Reads events from `next` (an event and a timeout in ms; false on a timeout) until the device
// attributes reply or until `budgetMs` have passed in all on the clock `nowMs` (the terminal's);
// then what has arrived already.
Answers ReadAnswers(const std::function<bool(terminal::TerminalEvent&, int)>& next,
                    const std::function<int64_t()>& nowMs, int budgetMs);

// Waits on the terminal for what is still due of the answers (AnswersDueMs), up to the device
// attributes; the keys typed meanwhile are given back to the terminal for the dialogue, and the
// answers are no longer expected. The replies read (listeners saw them too).
std::vector<terminal::Reply> AwaitAnswers(terminal::PictureTerminal& terminal);

// The questions asked and the answers gathered since.
class Detection {
 public:
  // Asks the terminal (when the answer matters) and listens for its replies from now on.
  explicit Detection(terminal::PictureTerminal& terminal);
  ~Detection();
  Detection(const Detection&) = delete;
  Detection& operator=(const Detection&) = delete;

  // Waits only for what is still missing (the replies up to the attributes, within what is left
  // of the budget counted from the questions),
  // keeps the keys typed meanwhile for the dialogue, and decides: a window that has grown since
  // the questions keeps the cell their answers gave, and the largest image was told in theirs.
  // Listens no more.
  Detected Decide();

 private:
  void OnReply(const terminal::Reply& reply);
  void StopListening();

  terminal::PictureTerminal& terminal_;
  terminal::TerminalSize askedIn_;  // the window when the questions were asked
  bool asked_ = false;
  bool listening_ = false;
  bool fenced_ = false;  // the attributes reply came
  std::vector<terminal::Reply> replies_;
};

}  // namespace presentation
