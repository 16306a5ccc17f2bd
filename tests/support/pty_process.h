// A program started in a pseudo-terminal of its own, for the end-to-end tests and the wire
// benchmarks: the pty's two sides, the child, its window and its ending. No emulator: what the
// program writes is read back as bytes.
#pragma once
#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct PtyWindow {
  int rows = 25;
  int columns = 80;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

struct PtyOptions {
  // The program's standard error goes to a file of its own (read with ErrorOutput) instead of
  // the terminal.
  bool captureErrors = false;
  // The program runs as a shell runs a job: a process group of its own in this process's
  // session, so that SIGTSTP stops it (in a session of its own it would be an orphaned group,
  // for which the kernel discards SIGTSTP). The pty is then nobody's controlling terminal: no
  // SIGWINCH on resizes and no SIGHUP when it closes. Otherwise the program leads a session
  // with the pty as its controlling terminal, as under a terminal emulator.
  bool asJob = false;
};

class PtyProcess {
 public:
  // Starts `program` with `args` in a window of `window`, with TERM=xterm-256color, LANG=C.UTF-8
  // and none of the variables that change what the program finds out about its terminal
  // (COLORTERM, MINPATH_*, TMUX, STY, SSH_*, KITTY_WINDOW_ID, ESCDELAY, LC_ALL), then
  // `environment`.
  PtyProcess(const std::string& program, const std::vector<std::string>& args, PtyWindow window,
             const std::map<std::string, std::string>& environment, PtyOptions options);
  ~PtyProcess();  // the program killed if it still runs
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // Types what the pty takes of `bytes` now: how many bytes, -1 with errno set.
  long Type(std::string_view bytes);
  // What the program wrote, up to `size` bytes, waiting up to `timeoutMs` for some: how many
  // bytes, 0 when none came.
  long Read(char* buffer, size_t size, int timeoutMs);
  // The program has written something not read yet.
  bool Readable();
  // Bytes on the terminal's screen from another program (as a shell's job messages would be).
  void Output(std::string_view bytes);

  // The pty's window, as a terminal's resize sets it (the program gets SIGWINCH).
  void SetWindow(PtyWindow window);
  void Signal(int sig);
  // The program has read all that was typed and sleeps.
  bool Sleeping();
  // What was typed and not yet read is gone, as when a shell reads it while the program is stopped.
  void DiscardInput();
  // The terminal closes under the program: both sides of the pty are closed here.
  void Close();

  bool Running();
  // After Running() is false: the wait status and the resources the program used.
  int Status() const { return status_; }
  const rusage& Usage() const { return usage_; }
  // Kills the program and waits for it.
  void Kill();

  // What the program wrote to standard error, with captureErrors.
  std::string ErrorOutput() const;
  pid_t Pid() const { return child_; }
  // The pty's terminal side, which the program has open too.
  int Slave() const { return slave_; }
  // The terminal's modes before the program started.
  const termios& ModesBefore() const { return modesBefore_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  int errors_ = -1;
  pid_t child_ = -1;
  int status_ = 0;
  rusage usage_{};
  bool exited_ = false;
  termios modesBefore_{};
};

}  // namespace support
