// The real minpath binary in a pseudo-terminal behind libvterm, read back cell by cell.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/process.h"
#include "support/pty_process.h"
#include "support/vterm_screen.h"

namespace support {

struct SessionOptions {
  // The program's standard error goes to a file of its own (read with ErrorOutput) instead of
  // the terminal, so that no report on it is lost.
  bool captureErrors = false;
  // The program runs as a shell runs a job (PtyOptions::asJob).
  bool asJob = false;
  // The terminal's answers to the program's questions: held back this long (a slow link's round
  // trip), sent a byte at a time this far apart (a trickle), or not sent at all.
  int replyDelayMs = 0;
  int replyByteGapMs = 0;
  bool silent = false;
};

class VtermSession : public VtermScreen {
 public:
  // Starts `program` (the minpath binary by default) in a pseudo-terminal (PtyProcess) behind
  // libvterm.
  explicit VtermSession(const std::vector<std::string>& args = {}, int rows = 25, int columns = 80,
                        const std::map<std::string, std::string>& environment = {},
                        const std::string& program = MINPATH_BINARY, SessionOptions options = {});
  ~VtermSession();
  VtermSession(const VtermSession&) = delete;
  VtermSession& operator=(const VtermSession&) = delete;

  // Sends all of `bytes`, reading the program's output while the pty is full.
  void Send(std::string_view bytes);
  // How fast the terminal reads what the program writes, in bytes a second: 0 as fast as it
  // comes (the default), below 0 not at all (a stalled terminal). Pump and every wait keep to it.
  void SetReadRate(int bytesPerSecond) { readRate_ = bytesPerSecond; }
  // Feeds the terminal's output to libvterm for `ms` milliseconds (or until the program ends).
  void Pump(int ms);
  // Pumps until `done` holds; a failure, with the screen as it is, when the screen stands still
  // (see StillMs) or `timeoutMs` pass first.
  testing::AssertionResult WaitUntil(const std::function<bool()>& done, int timeoutMs = WaitMs);
  // The same until the screen shows `text`; the failure names the text.
  testing::AssertionResult WaitForText(std::string_view text, int timeoutMs = WaitMs);

  void Resize(int rows, int columns);
  // The pty claims a window size (and pixels) that the emulator behind it does not have.
  void ClaimSize(int rows, int columns, int pixelWidth, int pixelHeight);
  void Signal(int sig);
  // Bytes on the terminal's screen from another program (as a shell's job messages would be).
  void Output(std::string_view bytes);
  // What was typed and not yet read is gone, as when a shell reads it while the program is stopped.
  void DiscardInput();
  // The terminal closes under the program: the master side and this side's copy of the slave
  // are closed. Nothing can be sent or read back afterwards; WaitExit still works.
  void CloseTerminal();
  // Every byte the program wrote to the terminal so far.
  const std::string& Received() const { return received_; }
  // What the program wrote to standard error, with captureErrors.
  std::string ErrorOutput() const;
  pid_t Pid() const { return process_.Pid(); }

  // Waits for the program to end; its exit code, or 128 + signal, or -1 on a timeout.
  int WaitExit(int timeoutMs = 5000);
  bool Running();
  // The program sleeps (for a key, an answer or a timer), has read all that was typed and all it
  // wrote has been read; true once it has ended. A screen that stays the same while the program
  // runs proves nothing on a loaded machine: it may only be waiting for a processor.
  bool Asleep();

  // The terminal's modes now and as they were before the program started.
  termios Modes() const;
  const termios& ModesBefore() const { return process_.ModesBefore(); }
  // The pty's open file's status flags (O_NONBLOCK ...), shared with the program's descriptors.
  int FileFlags() const;

 private:
  void Reply(std::string_view bytes);  // as much as the pty takes now
  void DeliverReplies();

  PtyProcess process_;
  int readRate_ = 0;
  SessionOptions options_;
  std::string received_;
  std::string replies_;  // answers held back, sent from replyDue_ on
  std::chrono::steady_clock::time_point replyDue_{};
};

// Same modes for the purpose of "the terminal was given back as it was".
bool SameModes(const termios& a, const termios& b);

}  // namespace support
