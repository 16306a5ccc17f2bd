// The platform half on a POSIX tty: termios, signal handlers that note what came in flags and a
// self-pipe, poll() on the tty and the pipe, non-blocking reads and writes.
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "terminal/platform.h"
#include "terminal/terminfo.h"

namespace terminal {
namespace {

// ---- State a signal handler reaches ----

termios savedModes{};
bool modesSaved = false;
int savedOutputFlags = -1;  // the descriptor's flags as found; O_NONBLOCK is ours only while raw
volatile sig_atomic_t inRawMode = 0;
int wakeRead = -1, wakeWrite = -1;  // self-pipe: handlers poke it, Wait polls it
char emergencyBytes[256] = "";
volatile sig_atomic_t emergencyLength = 0;

volatile sig_atomic_t resizedFlag = 0, stopFlag = 0, resumedFlag = 0, hangUpFlag = 0,
                      endingFlag = 0;

// Signals whose default action ends the process and that the loop acts on. SIGPIPE stays ignored:
// a failed write is seen as an error where it happens.
constexpr int EndingSignals[] = {SIGTERM, SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,  SIGXCPU,
                                 SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT};
// Faults: the program cannot go on, so the handler restores the terminal itself.
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

void Poke() {
  if (wakeWrite < 0) return;
  const char byte = 's';
  ssize_t ignored = write(wakeWrite, &byte, 1);
  (void)ignored;
}

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(int ms) {
  timespec pause{0, long{ms} * 1000000};
  nanosleep(&pause, nullptr);
}

// Writes within `untilMs` (a MonotonicMs time) what the terminal takes; signal-safe.
void WriteUntil(const char* bytes, size_t length, int64_t untilMs) {
  while (length > 0) {
    const ssize_t n = write(STDOUT_FILENO, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    const int64_t left = untilMs - MonotonicMs();
    if (left <= 0) return;
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    poll(&out, 1, static_cast<int>(left < 10 ? left : 10));
  }
}

// Bytes written and not yet taken by the terminal.
int Unsent() {
  int queued = 0;
  if (ioctl(STDOUT_FILENO, TIOCOUTQ, &queued) != 0) return 0;
  return queued;
}

// Gives the saved modes back; safe in a signal handler.
void GiveModesBack(int drainMs) {
  if (!inRawMode) return;
  inRawMode = 0;
  // A terminal that does not read would hold a draining tcsetattr for ever: wait for it a while.
  const int64_t until = MonotonicMs() + drainMs;
  while (Unsent() > 0 && MonotonicMs() < until) SleepMs(5);
  if (savedOutputFlags >= 0) fcntl(STDOUT_FILENO, F_SETFL, savedOutputFlags);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

void OnSignal(int sig) {
  const int saved = errno;
  switch (sig) {
    case SIGWINCH: resizedFlag = 1; break;
    case SIGTSTP: stopFlag = 1; break;
    case SIGCONT: resumedFlag = 1; break;
    case SIGHUP: hangUpFlag = 1; break;
    default:
      if (endingFlag == 0) endingFlag = sig;
  }
  Poke();
  errno = saved;
}

// A fault sent from outside (by kill) leaves the program able to go on: the loop ends it as any
// other ending signal. A real one, or an abort, restores the terminal here and dies.
void OnFault(int sig, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code <= 0 && info->si_pid != getpid()) return OnSignal(sig);
  if (inRawMode) {
    WriteUntil(emergencyBytes, static_cast<size_t>(emergencyLength), MonotonicMs() + LeaveWriteMs);
    GiveModesBack(LeaveDrainMs);
  }
  signal(sig, SIG_DFL);
  raise(sig);  // delivered when the handler returns; a real fault also recurs at its instruction
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

void OpenWakePipe() {
  int fds[2];
  if (pipe(fds) != 0) return;
  for (int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  wakeRead = fds[0];
  wakeWrite = fds[1];
}

void DrainWakePipe() {
  char bytes[64];
  while (wakeRead >= 0 && read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

bool Take(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

bool TerminalClosed() {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  return poll(&in, 1, 0) == 1 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The tty's side: its calls work on the state above, which belongs to the process (one terminal,
// one set of handlers), so there is one of it.
class PosixPlatform final : public Platform {
 public:
  bool IsTerminal() override;
  bool TermCanAddress() override;
  int TerminfoFlag(const char* capability) override { return terminal::TerminfoFlag(capability); }
  void EnterRawMode(bool discardTypedAhead) override;
  void LeaveRawMode(int drainMs) override;
  void DropUnsentOutput() override;
  void InstallSignalHandlers() override;
  void SetEmergencyBytes(std::string_view bytes) override;
  Signals TakeSignals() override;
  void Suspend() override;
  [[noreturn]] void EndBySignal(int signal) override;
  Readiness Wait(bool wantOutput, int timeoutMs) override;
  long Read(char* buffer, size_t size) override;
  long Write(std::string_view bytes) override;
  void GiveMemoryBack() override { malloc_trim(0); }
  TerminalSize QueryWindowSize() override;
  int64_t NowMs() override;
};

}  // namespace

bool PosixPlatform::IsTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool PosixPlatform::TermCanAddress() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

void PosixPlatform::EnterRawMode(bool discardTypedAhead) {
  if (!modesSaved && tcgetattr(STDIN_FILENO, &savedModes) == 0) modesSaved = true;
  if (!modesSaved) return;
  termios raw = savedModes;
  cfmakeraw(&raw);
  // No output processing (cfmakeraw turns it off): the terminal gets exactly the bytes written,
  // and the painter's "\r\n" arrives as it is, not as "\r\r\n". Every line the program writes in
  // raw mode ends in "\r\n" itself.
  // A read never blocks: the input poll() saw may be gone by then (read by the shell while the
  // program was stopped).
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  // At the start keys typed before it are stale; on a resume keys typed before the stop and not
  // yet read are kept.
  tcsetattr(STDIN_FILENO, discardTypedAhead ? TCSAFLUSH : TCSANOW, &raw);
  if (savedOutputFlags < 0) savedOutputFlags = fcntl(STDOUT_FILENO, F_GETFL);
  if (savedOutputFlags >= 0) fcntl(STDOUT_FILENO, F_SETFL, savedOutputFlags | O_NONBLOCK);
  inRawMode = 1;
}

void PosixPlatform::DropUnsentOutput() { tcflush(STDOUT_FILENO, TCOFLUSH); }

void PosixPlatform::InstallSignalHandlers() {
  OpenWakePipe();
  for (int sig : EndingSignals) Handle(sig, OnSignal);
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT, SIGHUP}) Handle(sig, OnSignal);
  for (int sig : FaultSignals) {
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
  signal(SIGPIPE, SIG_IGN);
}

void PosixPlatform::SetEmergencyBytes(std::string_view bytes) {
  const size_t length =
      bytes.size() < sizeof emergencyBytes ? bytes.size() : sizeof emergencyBytes - 1;
  emergencyLength = 0;
  bytes.copy(emergencyBytes, length);
  emergencyLength = static_cast<sig_atomic_t>(length);
}

Signals PosixPlatform::TakeSignals() {
  DrainWakePipe();
  Signals came;
  came.resized = Take(resizedFlag);
  came.stopRequested = Take(stopFlag);
  came.resumed = Take(resumedFlag);
  came.ending = endingFlag;
  // SIGHUP comes from a `kill` as well as from the terminal closing; only a terminal still there
  // can be given back.
  if (Take(hangUpFlag)) {
    if (TerminalClosed())
      came.hungUp = true;
    else if (came.ending == 0)
      came.ending = SIGHUP;
  }
  return came;
}

void PosixPlatform::Suspend() {
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);  // the process stops here; under an orphaned process group it carries on
  Handle(SIGTSTP, OnSignal);
  stopFlag = 0;
  resumedFlag = 0;
}

void PosixPlatform::EndBySignal(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // a signal that does not end the process by default after all
}

Readiness PosixPlatform::Wait(bool wantOutput, int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
  if (wantOutput) fds[0].events |= POLLOUT;
  const int ready = poll(fds, wakeRead >= 0 ? 2 : 1, timeoutMs);
  Readiness readiness;
  if (ready <= 0) {
    readiness.signal = ready < 0 && errno == EINTR;
    return readiness;
  }
  readiness.input = (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
  readiness.output = (fds[0].revents & POLLOUT) != 0;
  readiness.signal = wakeRead >= 0 && (fds[1].revents & POLLIN) != 0;
  return readiness;
}

long PosixPlatform::Read(char* buffer, size_t size) {
  const ssize_t n = read(STDIN_FILENO, buffer, size);
  if (n > 0) return n;
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  // A read of nothing with no hang-up: the input went elsewhere (the shell read it while stopped).
  if (n == 0 && !TerminalClosed()) return 0;
  return -1;
}

long PosixPlatform::Write(std::string_view bytes) {
  const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
  if (n >= 0) return n;
  return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

TerminalSize PosixPlatform::QueryWindowSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return {};
  return {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

void PosixPlatform::LeaveRawMode(int drainMs) { GiveModesBack(drainMs); }

int64_t PosixPlatform::NowMs() { return MonotonicMs(); }

Platform& SystemPlatform() {
  static PosixPlatform platform;
  return platform;
}

}  // namespace terminal
