#include "support/vterm_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace support {

VtermSession::VtermSession(const std::vector<std::string>& args, int rows, int columns,
                           const std::map<std::string, std::string>& environment,
                           const std::string& program, SessionOptions options)
    : VtermScreen(rows, columns),
      process_(program, args, {.rows = rows, .columns = columns}, environment,
               {.captureErrors = options.captureErrors, .asJob = options.asJob}),
      options_(options) {
  OnReplies([this](std::string_view bytes) {
    if (options_.silent) return;
    if (options_.replyDelayMs == 0 && options_.replyByteGapMs == 0) return Reply(bytes);
    if (replies_.empty())
      replyDue_ =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.replyDelayMs);
    replies_.append(bytes);
  });
}

VtermSession::~VtermSession() = default;

void VtermSession::Reply(std::string_view bytes) {
  while (!bytes.empty()) {
    const long n = process_.Type(bytes);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void VtermSession::DeliverReplies() {
  while (!replies_.empty() && std::chrono::steady_clock::now() >= replyDue_) {
    const size_t n = options_.replyByteGapMs > 0 ? 1 : replies_.size();
    Reply(std::string_view(replies_).substr(0, n));
    replies_.erase(0, n);
    replyDue_ += std::chrono::milliseconds(options_.replyByteGapMs);
  }
}

void VtermSession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const long n = process_.Type(bytes);
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EAGAIN && Running()) {
      Pump(1);
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

void VtermSession::Pump(int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() < 0) return;
    DeliverReplies();
    const int slice = static_cast<int>(std::min<long>(left.count(), replies_.empty() ? 20 : 1));
    if (readRate_ < 0) {
      if (!Running()) return;
      poll(nullptr, 0, slice);
      continue;
    }
    char buffer[65536];
    // At a set rate, 10 ms worth of bytes and then a pause of 10 ms times as many.
    const size_t wanted =
        readRate_ > 0 ? static_cast<size_t>(std::max(readRate_ / 100, 1)) : sizeof buffer;
    const long n = process_.Read(buffer, std::min(wanted, sizeof buffer), slice);
    if (n > 0) {
      const std::string_view bytes(buffer, static_cast<size_t>(n));
      Write(bytes);
      received_.append(bytes);
      if (readRate_ > 0) poll(nullptr, 0, 10);
    } else if (!Running()) {
      return;
    }
  }
}

testing::AssertionResult VtermSession::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t seen = received_.size();
  Clock::time_point stillSince = Clock::now();
  while (!done()) {
    const Clock::time_point now = Clock::now();
    // New output or a program that is not asleep restarts the stillness clock; only an unbroken
    // StillMs of both counts as stuck.
    if (received_.size() != seen || !Asleep()) {
      seen = received_.size();
      stillSince = now;
    } else if (now - stillSince >= std::chrono::milliseconds(StillMs)) {
      return testing::AssertionFailure()
             << "the screen stood still for " << StillMs << " ms, the program waiting:\n"
             << Text();
    }
    if (now > until) {
      return testing::AssertionFailure()
             << "not within " << timeoutMs << " ms, the screen still changing:\n"
             << Text();
    }
    Pump(10);
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult VtermSession::WaitForText(std::string_view text, int timeoutMs) {
  testing::AssertionResult shown =
      WaitUntil([&] { return Text().find(text) != std::string::npos; }, timeoutMs);
  if (!shown)
    return testing::AssertionFailure()
           << "no \"" << text << "\" on the screen: " << shown.message();
  return shown;
}

void VtermSession::Resize(int rows, int columns) {
  VtermScreen::Resize(rows, columns);
  process_.SetWindow({.rows = rows, .columns = columns});
}

void VtermSession::ClaimSize(int rows, int columns, int pixelWidth, int pixelHeight) {
  process_.SetWindow(
      {.rows = rows, .columns = columns, .pixelWidth = pixelWidth, .pixelHeight = pixelHeight});
}

void VtermSession::Signal(int sig) { process_.Signal(sig); }

void VtermSession::Output(std::string_view bytes) { process_.Output(bytes); }

void VtermSession::DiscardInput() { process_.DiscardInput(); }

void VtermSession::CloseTerminal() { process_.Close(); }

std::string VtermSession::ErrorOutput() const { return process_.ErrorOutput(); }

bool VtermSession::Running() { return process_.Running(); }

bool VtermSession::Asleep() {
  if (!Running()) return true;
  if (readRate_ >= 0 && process_.Readable()) return false;
  return process_.Sleeping();
}

int VtermSession::WaitExit(int timeoutMs) {
  if (!WaitUntil([&] { return !Running(); }, timeoutMs)) return -1;
  Pump(50);
  const int status = process_.Status();
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

termios VtermSession::Modes() const {
  termios now{};
  tcgetattr(process_.Slave(), &now);
  return now;
}

int VtermSession::FileFlags() const { return fcntl(process_.Slave(), F_GETFL); }

bool SameModes(const termios& a, const termios& b) {
  // Compares the mode flags and control characters field by field; line speeds are left out.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace support
