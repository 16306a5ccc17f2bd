#include "presentation/detect.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "terminal/sequences.h"
#include "terminal/terminal.h"

namespace presentation {
namespace {

// A cell of fewer pixels, or of more, is a terminal's mistake: its size counts as unknown.
constexpr int MinCellPixels = 2;
constexpr int MaxCellPixels = 512;

// The cell of a usual terminal font, for a protocol chosen by name in a terminal that tells no
// size.
constexpr int AssumedCellWidth = 10;
constexpr int AssumedCellHeight = 20;

struct Pixels {
  int width = 0;
  int height = 0;
};

// A protocol named, or null for cells; nothing when the name is none of these.
std::optional<const PixelProtocol*> Chosen(std::string_view choice) {
  if (choice == "cells") return nullptr;
  for (const PixelProtocol* protocol : PixelProtocols)
    if (protocol->name == choice) return protocol;
  return std::nullopt;
}

bool IsDeviceAttributes(const terminal::Reply& reply) {
  return reply.kind == terminal::ReplyKind::DeviceAttributes;
}

const PixelProtocol* Answered(const std::vector<terminal::Reply>& replies) {
  for (const PixelProtocol* protocol : PixelProtocols) {
    for (const terminal::Reply& reply : replies)
      if (reply.kind == protocol->answer && protocol->answers(reply)) return protocol;
  }
  return nullptr;
}

// The window report "what ; height ; width" with both sizes positive.
std::optional<Pixels> WindowReport(const std::vector<terminal::Reply>& replies, int what) {
  for (const terminal::Reply& reply : replies) {
    const std::vector<int> numbers = NumbersOf(reply, terminal::ReplyKind::WindowReport);
    if (numbers.size() == 3 && numbers[0] == what && numbers[1] > 0 && numbers[2] > 0)
      return Pixels{numbers[2], numbers[1]};
  }
  return std::nullopt;
}

std::optional<Pixels> Plausible(std::optional<Pixels> cell) {
  const auto fits = [](int pixels) { return pixels >= MinCellPixels && pixels <= MaxCellPixels; };
  if (cell && fits(cell->width) && fits(cell->height)) return cell;
  return std::nullopt;
}

// The window in pixels over the cell counts, if that is plausible.
std::optional<Pixels> CellOf(Pixels window, const terminal::TerminalSize& size) {
  if (size.columns <= 0 || size.rows <= 0) return std::nullopt;
  return Plausible(Pixels{window.width / size.columns, window.height / size.rows});
}

// The cell report; else the window in pixels (its report over the cell counts of the window it
// was asked in, else the tty's size over the counts now); none that is not plausible.
std::optional<Pixels> CellSize(const std::vector<terminal::Reply>& replies,
                               const terminal::TerminalSize& size,
                               const terminal::TerminalSize& askedIn) {
  if (auto cell = Plausible(WindowReport(replies, 6))) return cell;
  if (const std::optional<Pixels> window = WindowReport(replies, 4))
    return CellOf(*window, askedIn.columns > 0 ? askedIn : size);
  if (size.pixelWidth > 0 && size.pixelHeight > 0)
    return CellOf({size.pixelWidth, size.pixelHeight}, size);
  return std::nullopt;
}

// The largest image the replies tell; 0 x 0 when untold.
Pixels GraphicSize(const std::vector<terminal::Reply>& replies) {
  for (const terminal::Reply& reply : replies) {
    if (const std::optional<PixelBox> graphic = ReportedGraphicSize(reply))
      return {graphic->width, graphic->height};
  }
  return {0, 0};
}

}  // namespace

std::optional<PixelBox> ReportedGraphicSize(const terminal::Reply& reply) {
  const std::vector<int> numbers = NumbersOf(reply, terminal::ReplyKind::GraphicsAttributes);
  if (numbers.size() == 4 && numbers[0] == 2 && numbers[1] == 0 && numbers[2] > 0 && numbers[3] > 0)
    return PixelBox{numbers[2], numbers[3]};
  return std::nullopt;
}

Surroundings SurroundingsOf(const terminal::TerminalSize& size) {
  const char* choice = std::getenv("MINPATH_PICTURE");
  const char* term = std::getenv("TERM");
  const std::string_view termName = term != nullptr ? term : "";
  const bool screen = std::getenv("STY") != nullptr || termName.starts_with("screen");
  const bool multiplexed = screen || std::getenv("TMUX") != nullptr || termName.starts_with("tmux");
  const bool named = termName == "xterm-kitty" || termName.starts_with("foot") ||
                     termName.starts_with("mlterm") || std::getenv("KITTY_WINDOW_ID") != nullptr ||
                     std::getenv("WEZTERM_EXECUTABLE") != nullptr ||
                     std::getenv("KONSOLE_VERSION") != nullptr;
  const bool remote = std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr;
  return {choice != nullptr ? choice : "", multiplexed, screen, size, named, remote};
}

int DetectionBudget(const Surroundings& surroundings) {
  return surroundings.pixelTerminalNamed || surroundings.remote ? NamedTerminalBudgetMs
                                                                : DetectionBudgetMs;
}

std::string DetectionQuery() {
  std::string query;
  for (const PixelProtocol* protocol : PixelProtocols) query += protocol->query();
  query += CellSizeQuery;
  // The user's cursor, for the terminal to give back on the way out (terminal.cpp).
  if (terminal::StylesCursor()) query += terminal::seq::AskCursor;
  return query + std::string(AttributesQuery);
}

bool NeedsQuery(const Surroundings& surroundings) {
  if (surroundings.screen) return false;
  const std::optional<const PixelProtocol*> chosen = Chosen(surroundings.choice);
  if (chosen) return *chosen != nullptr;
  return !surroundings.multiplexed;
}

Detected Decide(const std::vector<terminal::Reply>& replies, const Surroundings& surroundings) {
  const std::optional<const PixelProtocol*> chosen = Chosen(surroundings.choice);
  if (!chosen && surroundings.multiplexed) return {};
  const PixelProtocol* protocol = chosen ? *chosen : Answered(replies);
  const std::optional<Pixels> cell = CellSize(replies, surroundings.size, surroundings.askedIn);
  // The character picture takes the cells' shape, when it is told.
  if (protocol == nullptr) return cell ? Detected{nullptr, cell->width, cell->height} : Detected{};
  const Pixels graphic = GraphicSize(replies);
  if (cell) return {protocol, cell->width, cell->height, graphic.width, graphic.height};
  if (chosen) return {protocol, AssumedCellWidth, AssumedCellHeight, graphic.width, graphic.height};
  return {};
}

std::optional<PixelBox> TtyCellSize(const terminal::TerminalSize& size) {
  if (size.pixelWidth <= 0 || size.pixelHeight <= 0) return std::nullopt;
  const std::optional<Pixels> cell = CellOf({size.pixelWidth, size.pixelHeight}, size);
  if (!cell) return std::nullopt;
  return PixelBox{cell->width, cell->height};
}

std::optional<PixelBox> ReportedCellSize(const terminal::Reply& reply,
                                         const terminal::TerminalSize& size) {
  const std::optional<Pixels> cell = CellSize({reply}, {size.columns, size.rows, 0, 0}, {});
  if (!cell) return std::nullopt;
  return PixelBox{cell->width, cell->height};
}

Answers ReadAnswers(const std::function<bool(terminal::TerminalEvent&, int)>& next,
                    const std::function<int64_t()>& nowMs, int budgetMs) {
  const int64_t deadline = nowMs() + budgetMs;
  // Once the budget is spent, only what has arrived already is taken, and no more than this: a
  // terminal that never stops sending holds nothing up.
  constexpr int LateEvents = 64;
  Answers answers;
  for (int late = 0; late < LateEvents;) {
    const int64_t left = std::max<int64_t>(0, deadline - nowMs());
    if (left == 0) ++late;
    terminal::TerminalEvent event;
    if (!next(event, static_cast<int>(left))) return answers;
    if (event.kind == terminal::TerminalEvent::Kind::Key) {
      answers.keys.push_back(event.key);
      continue;
    }
    answers.replies.push_back(event.reply);
    if (IsDeviceAttributes(event.reply)) return answers;
  }
  return answers;
}

Detection::Detection(terminal::PictureTerminal& terminal)
    : terminal_(terminal), askedIn_(terminal.Size()) {
  const Surroundings surroundings = SurroundingsOf(askedIn_);
  if (!NeedsQuery(surroundings) || !terminal_.Write(DetectionQuery())) return;
  asked_ = listening_ = true;
  terminal_.ExpectAnswers(DetectionBudget(surroundings));
  terminal_.ListenToReplies([this](const terminal::Reply& reply) { OnReply(reply); });
}

Detection::~Detection() { StopListening(); }

void Detection::StopListening() {
  if (listening_) terminal_.ListenToReplies(nullptr);
  listening_ = false;
}

void Detection::OnReply(const terminal::Reply& reply) {
  constexpr size_t MaxReplies = 64;  // a terminal that keeps answering costs no more memory
  if (replies_.size() < MaxReplies) replies_.push_back(reply);
  if (IsDeviceAttributes(reply)) fenced_ = true;
}

Detected Detection::Decide() {
  StopListening();
  if (asked_ && !fenced_) {
    // The budget ran from the questions: a picture after it waits for nothing.
    const std::vector<terminal::Reply> answers = AwaitAnswers(terminal_);
    replies_.insert(replies_.end(), answers.begin(), answers.end());
    fenced_ = true;
  }
  Surroundings surroundings = SurroundingsOf(terminal_.Size());
  surroundings.askedIn = askedIn_;
  Detected detected = presentation::Decide(replies_, surroundings);
  if (detected.graphicWidth > 0) detected.graphicWindow = askedIn_;
  return detected;
}

std::vector<terminal::Reply> AwaitAnswers(terminal::PictureTerminal& terminal) {
  const Answers answers =
      ReadAnswers([&terminal](terminal::TerminalEvent& event,
                              int timeoutMs) { return terminal.NextEvent(event, timeoutMs); },
                  [&terminal] { return terminal.NowMs(); }, terminal.AnswersDueMs());
  for (const console::Key& key : answers.keys) terminal.PushBackKey(key);
  terminal.ExpectAnswers(0);  // the rest, if any, comes too late to count
  return answers.replies;
}

}  // namespace presentation
