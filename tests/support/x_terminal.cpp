#include "support/x_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/process.h"

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char XtermFont[] =
    "-misc-fixed-medium-r-normal--20-200-75-75-c-100-iso10646-1";  // cells of 10 x 20

bool InPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access(folder.append("/").append(name).c_str(), X_OK) == 0) return true;
  return false;
}

struct Child {
  std::vector<std::string> argv;
  std::map<std::string, std::string> set;
  std::vector<std::string> unset;
  int output = -1;  // the child's standard output; -1 for /dev/null
  int errors = -1;  // its standard error; -1 for /dev/null
  int keep = -1;    // a descriptor the child keeps open
};

// Starts a process; its standard input and error are /dev/null.
pid_t Spawn(const Child& child) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& name : child.unset) unsetenv(name.c_str());
  for (const auto& [name, value] : child.set) setenv(name.c_str(), value.c_str(), 1);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(child.output >= 0 ? child.output : null, STDOUT_FILENO);
  dup2(child.errors >= 0 ? child.errors : null, STDERR_FILENO);
  for (int fd = 3; fd < 256; ++fd)
    if (fd != child.keep) close(fd);
  std::vector<char*> argv;
  for (const std::string& arg : child.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// The process's wait status once it has ended, within `waitMs`.
std::optional<int> Ended(pid_t pid, int waitMs) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (Ended(pid, 3000)) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Runs a command to its end and returns what it wrote; nullopt when it failed or took too long.
std::optional<std::string> Capture(Child child, int timeoutMs) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  child.output = fds[1];
  const pid_t pid = Spawn(child);
  close(fds[1]);
  std::string out;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd in{fds[0], POLLIN, 0};
    if (left <= 0 || poll(&in, 1, static_cast<int>(left)) <= 0) break;
    char buffer[65536];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  const std::optional<int> status = Ended(pid, 1000);
  if (!status) Stop(pid);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
  return out;
}

const char* EmulatorProgram(Emulator emulator) {
  switch (emulator) {
    case Emulator::Xterm: return "xterm";
    case Emulator::Kitty: return "kitty";
    case Emulator::Alacritty: return "alacritty";
    case Emulator::Mlterm: return "mlterm";
  }
  return "";
}

// The emulator's command line up to the command it runs, which comes last.
std::vector<std::string> EmulatorArguments(Emulator emulator,
                                           const std::vector<std::string>& resources) {
  std::vector<std::string> argv;
  const auto each = [&](const char* flag) {
    for (const std::string& resource : resources) argv.insert(argv.end(), {flag, resource});
  };
  switch (emulator) {
    case Emulator::Xterm:
      // The font as a resource, so that a later resource of the test can replace it.
      argv = {"xterm",
              "-ti",
              "vt340",
              "-geometry",
              "80x25+0+0",
              "-xrm",
              std::string("XTerm*vt100.font: ") + XtermFont,
              "-hold"};
      each("-xrm");
      argv.emplace_back("-e");
      break;
    case Emulator::Kitty:
      argv = {"kitty",
              "--config",
              "NONE",
              "-o",
              "font_family=DejaVu Sans Mono",
              "-o",
              "font_size=14",
              "-o",
              "initial_window_width=80c",
              "-o",
              "initial_window_height=25c",
              "-o",
              "remember_window_size=no",
              "-o",
              "window_padding_width=0",
              "-o",
              "enable_audio_bell=no",
              "-o",
              "cursor_blink_interval=0",
              "--hold"};
      each("-o");
      break;
    case Emulator::Alacritty:
      argv = {
          "alacritty", "--config-file", "/dev/null", "-o", "font.normal.family='DejaVu Sans Mono'",
          "--hold"};
      each("-o");
      argv.emplace_back("-e");
      break;
    case Emulator::Mlterm:
      // DejaVu Sans Mono at 14 pixels with a pixel between lines: cells of 8 x 20, no border, no
      // scroll bar. mlterm has no option to stay: a shell waits after the command instead.
      argv = {"mlterm", "--sb=false", "--border=0", "-w", "14", "--lsp=1", "-g", "80x25+0+0"};
      argv.insert(argv.end(), resources.begin(), resources.end());
      argv.insert(argv.end(), {"-e", "sh", "-c", "\"$@\"; exec sleep 86400", "sh"});
      break;
  }
  return argv;
}

// A binary PPM (P6, 8 bits) as ImageMagick writes it; comments allowed in its header.
std::optional<Screenshot> ParsePpm(const std::string& data) {
  std::istringstream in(data);
  std::string magic;
  in >> magic;
  int numbers[3] = {};
  for (int& number : numbers) {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    in >> number;
  }
  in.get();
  if (magic != "P6" || numbers[2] != 255 || numbers[0] <= 0 || numbers[1] <= 0) return std::nullopt;
  Screenshot shot{numbers[0], numbers[1], {}};
  const size_t size = static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 3;
  const auto at = static_cast<size_t>(in.tellg());
  if (data.size() < at + size) return std::nullopt;
  shot.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
                  data.begin() + static_cast<std::ptrdiff_t>(at + size));
  return shot;
}

}  // namespace

Screenshot::Pixel Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

int Screenshot::Count(const std::function<bool(Pixel)>& test) const {
  int count = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    count += test({rgb[i], rgb[i + 1], rgb[i + 2]}) ? 1 : 0;
  return count;
}

void Screenshot::Save(const std::string& name) const {
  std::filesystem::create_directories(MINPATH_TEST_OUTPUT);
  std::ofstream out(std::string(MINPATH_TEST_OUTPUT) + "/" + name + ".ppm", std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

std::string XTerminal::Missing(Emulator emulator, const std::vector<std::string>& others) {
  std::vector<std::string> programs = {"Xvfb", "xdotool", "import", EmulatorProgram(emulator)};
  programs.insert(programs.end(), others.begin(), others.end());
  std::string missing;
  for (const std::string& program : programs)
    if (!InPath(program)) missing += (missing.empty() ? "" : ", ") + program;
  return missing;
}

XTerminal::XTerminal(Emulator emulator, const std::vector<std::string>& command,
                     const std::vector<std::string>& resources,
                     const std::map<std::string, std::string>& environment) {
  // Many X servers and emulators start at once when the tests run in parallel; now and then an
  // emulator gives up at once. A fresh server and emulator are tried then, up to three times.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (Start(emulator, command, resources, environment)) return;
    Stop(emulator_);
    Stop(server_);
    emulator_ = server_ = -1;
  }
}

bool XTerminal::Start(Emulator emulator, const std::vector<std::string>& command,
                      const std::vector<std::string>& resources,
                      const std::map<std::string, std::string>& environment) {
  if (!StartServer()) return false;
  Child child;
  child.argv = EmulatorArguments(emulator, resources);
  child.argv.insert(child.argv.end(), command.begin(), command.end());
  child.set = environment;
  child.set["DISPLAY"] = display_;
  child.set["LANG"] = "C.UTF-8";
  if (emulator == Emulator::Alacritty) child.set["LIBGL_ALWAYS_SOFTWARE"] = "1";  // no GPU here
  // The emulator is closed under a program still ending; a sanitized build's leak check, which
  // stops the process's threads by tracing them, then never finishes and keeps spinning, orphaned.
  // These tests look at pixels; leaks are checked in the pseudo-terminal tests.
  child.set["ASAN_OPTIONS"] = "detect_leaks=0";
  child.unset = {"TMUX", "MINPATH_PICTURE", "LC_ALL", "KITTY_WINDOW_ID"};
  // What the emulator says on standard error goes into Error() when it ends before its window
  // appears.
  std::FILE* errors = std::tmpfile();
  child.errors = errors != nullptr ? fileno(errors) : -1;
  emulator_ = Spawn(child);
  const bool found = FindWindow();
  if (!found && errors != nullptr) {
    std::rewind(errors);
    char line[512] = "";
    if (std::fgets(line, sizeof line, errors) != nullptr) error_ += std::string(": ") + line;
  }
  if (errors != nullptr) std::fclose(errors);
  return found;
}

XTerminal::~XTerminal() {
  Stop(emulator_);
  Stop(server_);
}

// Xvfb picks a free display by itself and writes its number to the descriptor given.
bool XTerminal::StartServer() {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "no pipe";
    return false;
  }
  Child server;
  server.argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp"};
  server.keep = fds[1];
  server_ = Spawn(server);
  close(fds[1]);
  std::string number;
  pollfd in{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&in, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start";
    return false;
  }
  display_ = ":" + number;
  return true;
}

bool XTerminal::FindWindow() {
  if (emulator_ <= 0) return false;
  // A loaded machine may take long to start an emulator that draws with software OpenGL.
  const Clock::time_point end = Clock::now() + std::chrono::seconds(45);
  while (Clock::now() < end) {
    const std::optional<std::string> found =
        Client({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(emulator_)}, 5000);
    if (found && !found->empty()) {
      std::istringstream lines(*found);
      for (std::string line; std::getline(lines, line);)
        if (!line.empty()) window_ = line;
      // No window manager runs: the pointer inside and the focus on the window send the keys there.
      Client({"xdotool", "mousemove", "--window", window_, "20", "20"}, 5000);
      Client({"xdotool", "windowfocus", "--sync", window_}, 5000);
      error_.clear();
      return true;
    }
    if (Ended(emulator_, 100)) {
      emulator_ = -1;
      error_ = "the terminal emulator has ended";
      return false;
    }
  }
  error_ = "the terminal's window did not appear";
  return false;
}

std::optional<std::string> XTerminal::Client(std::vector<std::string> argv, int timeoutMs) {
  Child child;
  child.argv = std::move(argv);
  child.set = {{"DISPLAY", display_}};
  return Capture(child, timeoutMs);
}

bool XTerminal::Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> argv = {"xdotool", "key", "--delay", "40"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return Client(argv, 30000).has_value();
}

bool XTerminal::Resize(int width, int height) {
  return Client({"xdotool", "windowsize", "--sync", window_, std::to_string(width),
                 std::to_string(height)},
                10000)
      .has_value();
}

std::optional<Screenshot> XTerminal::Shot() {
  std::optional<std::string> ppm =
      Client({"import", "-window", window_, "-depth", "8", "ppm:-"}, 10000);
  // An emulator may replace the window it first showed: look for it again.
  if (!ppm && FindWindow())
    ppm = Client({"import", "-window", window_, "-depth", "8", "ppm:-"}, 10000);
  return ppm ? ParsePpm(*ppm) : std::nullopt;
}

testing::AssertionResult XTerminal::WaitFor(const std::function<bool(const Screenshot&)>& done,
                                            int timeoutMs, Screenshot& last) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  Clock::time_point stillSince = Clock::now();
  long ticks = TreeCpuTicks(emulator_);
  do {
    if (std::optional<Screenshot> shot = Shot()) {
      const bool same = shot->width == last.width && shot->rgb == last.rgb;
      last = std::move(*shot);
      if (done(last)) return testing::AssertionSuccess();
      // Still: the same picture, and no CPU used by the emulator and the program under it but a
      // tick now and then (the ticks of the whole still time are counted).
      const long now = TreeCpuTicks(emulator_);
      if (!same || now - ticks > StillMs / 1000) {
        stillSince = Clock::now();
        ticks = now;
      } else if (Clock::now() - stillSince >= std::chrono::milliseconds(StillMs)) {
        return testing::AssertionFailure()
               << "the window stood still for " << StillMs << " ms with the program waiting";
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (Clock::now() < end);
  return testing::AssertionFailure() << "not within " << timeoutMs << " ms";
}

bool XTerminal::WaitForSteady(int timeoutMs, Screenshot& last) {
  Screenshot before = last;
  return WaitFor(
      [&](const Screenshot& shot) {
        const bool same = shot.width == before.width && shot.rgb == before.rgb;
        before = shot;
        return same;
      },
      timeoutMs, last);
}

}  // namespace support
