/*
 * Turns the environment and the terminal's replies into a picture kind and a cell size in pixels.
 * DetectPictureTerminal gathers the environment, asks only if NeedsQuery says so, collects events
 * until a deadline, hands typed keys back and lets Decide judge the replies. Decide does no I/O;
 * for it a choice by name outranks a multiplexer, and a multiplexer outranks the replies.
 */
#include "picture/detect.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace picture {
namespace {

// The cell of a usual terminal font, for a protocol chosen by name in a terminal that tells no size.
constexpr int AssumedCellWidth = 10;
constexpr int AssumedCellHeight = 20;

struct Pixels {
  int width = 0;
  int height = 0;
};

// Matches the exact lower-case names; other text, such as "Kitty", counts as no choice.
std::optional<PictureKind> Chosen(std::string_view choice) {
  if (choice == "kitty") return PictureKind::Kitty;
  if (choice == "sixel") return PictureKind::Sixel;
  if (choice == "cells") return PictureKind::Cells;
  return std::nullopt;
}

// The numbers of a CSI reply "ESC [ <marker> n;n;... <final>"; empty when it is another reply.
std::vector<int> CsiNumbers(std::string_view reply, std::string_view marker, char final) {
  const std::string prefix = "\x1b[" + std::string(marker);
  if (!reply.starts_with(prefix) || !reply.ends_with(final)) return {};
  // Starting with one zero makes a missing number read as 0 and keeps the list of a matching reply
  // from being empty: "ESC[?62;4c" gives {62, 4}, "ESC[?c" gives {0}.
  std::vector<int> numbers{0};
  for (char byte : reply.substr(prefix.size(), reply.size() - prefix.size() - 1)) {
    if (byte == ';') {
      numbers.push_back(0);
    } else if (byte >= '0' && byte <= '9' && numbers.back() < 100000) {
      // The value was below 100000, so it becomes at most 999999 and cannot overflow; one more
      // digit rejects the whole reply.
      numbers.back() = numbers.back() * 10 + (byte - '0');
    } else {
      return {};
    }
  }
  return numbers;
}

bool IsDeviceAttributes(std::string_view reply) { return !CsiNumbers(reply, "?", 'c').empty(); }

bool KittyAnswersOk(std::string_view reply) {
  return reply.starts_with("\x1b_G") && reply.find("i=31") != std::string_view::npos && reply.ends_with(";OK\x1b\\");
}

// Attribute 4 after the terminal's class.
bool SixelAttribute(std::string_view reply) {
  const std::vector<int> numbers = CsiNumbers(reply, "?", 'c');
  // Index 0 is skipped, so "ESC[?4c" does not count as sixel while "ESC[?62;4c" does.
  for (size_t i = 1; i < numbers.size(); ++i)
    if (numbers[i] == 4) return true;
  return false;
}

// "ESC [ <what> ; height ; width t" with both sizes positive.
std::optional<Pixels> WindowReport(const std::vector<std::string>& replies, int what) {
  for (const std::string& reply : replies) {
    const std::vector<int> numbers = CsiNumbers(reply, "", 't');
    // The report gives height first, so the two are swapped: 6;20;10 becomes width 10 and height
    // 20.
    if (numbers.size() == 3 && numbers[0] == what && numbers[1] > 0 && numbers[2] > 0) return Pixels{numbers[2], numbers[1]};
  }
  return std::nullopt;
}

// The cell report; else the window in pixels (its report, else the tty's size) over the cell counts.
std::optional<Pixels> CellSize(const std::vector<std::string>& replies, const console::TerminalSize& size) {
  if (auto cell = WindowReport(replies, 6)) return cell;
  if (size.columns <= 0 || size.rows <= 0) return std::nullopt;
  std::optional<Pixels> window = WindowReport(replies, 4);
  if (!window && size.pixelWidth > 0 && size.pixelHeight > 0) window = Pixels{size.pixelWidth, size.pixelHeight};
  // Fewer pixels than cells would divide to a cell size of 0.
  if (!window || window->width < size.columns || window->height < size.rows) return std::nullopt;
  // The division drops the remainder: 1000 pixels over 80 columns give a width of 12.
  return Pixels{window->width / size.columns, window->height / size.rows};
}

}  // namespace

Surroundings SurroundingsOf(const console::TerminalSize& size) {
  const char* choice = std::getenv("MINPATH_PICTURE");
  const char* term = std::getenv("TERM");
  const std::string_view termName = term != nullptr ? term : "";
  const bool multiplexed = std::getenv("TMUX") != nullptr || termName.starts_with("screen") || termName.starts_with("tmux");
  // Decide does not look at this flag; DetectionBudget uses it to pick the waiting time.
  const bool named = termName == "xterm-kitty" || termName.starts_with("foot") || termName.starts_with("mlterm") ||
                     std::getenv("KITTY_WINDOW_ID") != nullptr || std::getenv("WEZTERM_EXECUTABLE") != nullptr ||
                     std::getenv("KONSOLE_VERSION") != nullptr;
  return {choice != nullptr ? choice : "", multiplexed, size, named};
}

int DetectionBudget(const Surroundings& surroundings) {
  return surroundings.pixelTerminalNamed ? NamedTerminalBudgetMs : DetectionBudgetMs;
}

bool NeedsQuery(const Surroundings& surroundings) {
  const std::optional<PictureKind> chosen = Chosen(surroundings.choice);
  // Even a protocol chosen by name needs the query, for the cell size.
  if (chosen) return *chosen != PictureKind::Cells;
  return !surroundings.multiplexed;
}

PictureTerminal Decide(const std::vector<std::string>& replies, const Surroundings& surroundings) {
  const std::optional<PictureKind> chosen = Chosen(surroundings.choice);
  if (!chosen && surroundings.multiplexed) return {};
  PictureKind kind = PictureKind::Cells;
  if (chosen) {
    kind = *chosen;
  } else if (std::any_of(replies.begin(), replies.end(), KittyAnswersOk)) {
    // Tested before sixel, so a terminal that answers for both gets kitty.
    kind = PictureKind::Kitty;
  } else if (std::any_of(replies.begin(), replies.end(), SixelAttribute)) {
    kind = PictureKind::Sixel;
  }
  if (kind == PictureKind::Cells) return {};
  if (const auto cell = CellSize(replies, surroundings.size)) return {kind, cell->width, cell->height};
  // Only a choice by name may fall back on the assumed size; a protocol found from the replies is
  // given up when its cell size is unknown.
  if (chosen) return {kind, AssumedCellWidth, AssumedCellHeight};
  return {};
}

Answers ReadAnswers(const std::function<bool(console::TerminalEvent&, int)>& next, int budgetMs) {
  using Clock = std::chrono::steady_clock;
  // One deadline covers all events: each wait gets only what is left, so steady typing cannot
  // prolong it.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(budgetMs);
  Answers answers;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    console::TerminalEvent event;
    if (left <= 0 || !next(event, static_cast<int>(left))) return answers;
    if (event.kind == console::TerminalEvent::Kind::Key) {
      answers.keys.push_back(event.key);
      continue;
    }
    answers.replies.push_back(event.reply);
    // Device attributes end the wait early, so a terminal that sends them need not use up the
    // budget; replies after them are not collected here.
    if (IsDeviceAttributes(event.reply)) return answers;
  }
}

PictureTerminal DetectPictureTerminal(console::Terminal& terminal) {
  const Surroundings surroundings = SurroundingsOf(terminal.Size());
  // A failed write is treated like no replies, which still leaves a chosen protocol with the tty's
  // or the assumed cell size.
  if (!NeedsQuery(surroundings) || !terminal.Write(DetectionQuery)) return Decide({}, surroundings);
  const Answers answers = ReadAnswers(
      [&terminal](console::TerminalEvent& event, int timeoutMs) { return terminal.NextEvent(event, timeoutMs); },
      DetectionBudget(surroundings));
  // These keys were taken from the same event stream as the replies and would otherwise be lost to
  // the program.
  for (const console::Key& key : answers.keys) terminal.PushBackKey(key);
  return Decide(answers.replies, surroundings);
}

}  // namespace picture
