// The program in a locale of a character set other than UTF-8 that holds the Russian letters, in
// one byte (KOI8-R, CP866, CP1251) or two (GB18030), built with localedef into the test's own
// directory: the bytes it writes, read back through iconv from that set, show the Cyrillic text and
// the boxes of the start screen, and typed Cyrillic comes back as it was. A set without Cyrillic
// (Latin-1) is refused at start, naming the variable that chose it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "app/main_loop.h"
#include "console/cp866.h"
#include "support/dialogue_text.h"
#include "support/process.h"
#include "terminal/charset.h"

namespace {

// Builds the locale of `charmap` for `language` (ru_RU) under the test output directory, in a
// folder of this test process's own (tests run at once would otherwise rewrite the files another
// one's program is reading); the folder, or empty when localedef cannot.
std::string BuiltLocale(const std::string& charmap, const std::string& language = "ru_RU") {
  // Removed again as the test process ends.
  static const struct Folder {
    std::string path = std::string(MINPATH_TEST_OUTPUT) + "/locales/" + std::to_string(getpid());
    ~Folder() { std::filesystem::remove_all(path); }
  } folder;
  const std::string& dir = folder.path;
  std::filesystem::create_directories(dir);
  const std::string command = "localedef -i " + language + " -f " + charmap + " " + dir + "/" +
                              language + "." + charmap + " 2>&1";
  return std::system(command.c_str()) == 0 ? dir : "";
}

// The program in a pseudo-terminal, its output kept as raw bytes.
class RawSession {
 public:
  // The locale is set in `variable` (LC_ALL, LC_CTYPE or LANG) alone.
  RawSession(const std::string& locpath, const std::string& locale,
             const char* variable = "LC_ALL") {
    winsize size{25, 80, 0, 0};
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LOCPATH", locpath.c_str(), 1);
      for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(name);
      setenv(variable, locale.c_str(), 1);
      setenv("MINPATH_PICTURE", "cells", 1);
      execl(MINPATH_BINARY, MINPATH_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~RawSession() {
    if (master_ >= 0) close(master_);
    if (child_ > 0 && !exited_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
  }

  void Send(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  // Reads until nothing came for `quietMs` (or the program ended).
  void Read(int quietMs = 300) {
    while (ReadSome(quietMs)) {
    }
  }

  // Reads until `done` holds; false once nothing has come for support::StillMs while the program
  // sleeps (it waits for a key), or after `timeoutMs`. A loaded machine may take long to start the
  // program or to answer a key: a pause in the output alone proves nothing.
  bool ReadUntil(const std::function<bool()>& done, int timeoutMs = support::WaitMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Clock::time_point stillSince = Clock::now();
    while (!done()) {
      const Clock::time_point now = Clock::now();
      if (now >= end) return false;
      if (ReadSome(50) || support::ReadStat(child_).state != 'S') {
        stillSince = now;
      } else if (now - stillSince >= std::chrono::milliseconds(support::StillMs)) {
        return false;
      }
    }
    return true;
  }

  int WaitExit() {
    Read(100);
    int status = 0;
    for (int waited = 0; waited < 5000; waited += 10) {
      if (waitpid(child_, &status, WNOHANG) == child_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    return -1;
  }

  std::string output;

 private:
  // Reads what comes within `waitMs`; false when nothing did.
  bool ReadSome(int waitMs) {
    pollfd in{master_, POLLIN, 0};
    if (poll(&in, 1, waitMs) <= 0) return false;
    char bytes[4096];
    const ssize_t n = read(master_, bytes, sizeof bytes);
    if (n <= 0) return false;
    output.append(bytes, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t child_ = -1;
  bool exited_ = false;
};

// The bytes as UTF-8 read from `charset`.
std::string FromCharset(const std::string& bytes, const char* charset) {
  iconv_t decoder = iconv_open("UTF-8", charset);
  EXPECT_NE(decoder, reinterpret_cast<iconv_t>(-1));
  std::string in = bytes, out(bytes.size() * 4, '\0');
  char* inAt = in.data();
  char* outAt = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  EXPECT_NE(iconv(decoder, &inAt, &inLeft, &outAt, &outLeft), size_t(-1))
      << "bytes not of " << charset;
  iconv_close(decoder);
  out.resize(out.size() - outLeft);
  return out;
}

// A line as a set without the lines of boxes shows it: each of them as its nearest ASCII.
std::string WithoutBoxes(std::string_view line) {
  std::string shown;
  for (size_t at = 0; at < line.size();) {
    const console::Utf8Char c = console::DecodeUtf8(line.substr(at));
    if (c.character >= U'\u2500' && c.character <= U'\u257f')
      shown += terminal::NearestAscii(c.character);
    else
      shown += line.substr(at, c.length);
    at += c.length;
  }
  return shown;
}

struct LocaleCase {
  const char* charmap;   // as localedef and iconv name it
  std::string cyrillic;  // "дом" in the set, typed
  bool boxes = true;     // the set has the lines of boxes; else they are drawn in ASCII
  std::string language = "ru_RU";
};

void PrintTo(const LocaleCase& set, std::ostream* out) { *out << set.charmap; }

class CyrillicLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(CyrillicLocale, ShowsCyrillicAndBoxesInItsOwnBytes) {
  const LocaleCase& set = GetParam();
  const std::string locale = set.language + "." + set.charmap;
  const std::string locpath = BuiltLocale(set.charmap, set.language);
  ASSERT_FALSE(locpath.empty()) << "localedef could not build " << locale;
  RawSession term(locpath, locale);
  const auto shows = [&](const std::string& text) {
    return FromCharset(term.output, set.charmap).find(text) != std::string::npos;
  };
  // The lines of the start screen's boxes, each with the blank of its window's last column.
  std::vector<std::string> startScreen;
  for (const console::Box* box : {&app::Title, &app::StartMenu})
    for (std::string_view line : box->lines)
      startScreen.push_back((set.boxes ? std::string(line) : WithoutBoxes(line)) + " ");
  term.ReadUntil([&] { return std::ranges::all_of(startScreen, shows); });
  term.Read();
  const std::string screen = FromCharset(term.output, set.charmap);
  for (const std::string& text : startScreen)
    EXPECT_NE(screen.find(text), std::string::npos) << text << " missing from\n" << screen;

  // Typed Cyrillic at the vertex count prompt is echoed as it was typed.
  term.Send("\r");
  // The question up to its first run of blanks: the terminal is sent such a run as an erase.
  std::string question = support::QuestionText(app::VertexCountQuestion);
  if (!set.boxes) question = WithoutBoxes(question);
  question.erase(std::min(question.find("  "), question.find_last_not_of(' ') + 1));
  ASSERT_TRUE(term.ReadUntil([&] { return shows(question); }))
      << FromCharset(term.output, set.charmap);
  term.Read();
  term.output.clear();
  term.Send(set.cyrillic);
  term.ReadUntil([&] { return shows("дом"); });
  EXPECT_NE(FromCharset(term.output, set.charmap).find("дом"), std::string::npos)
      << FromCharset(term.output, set.charmap);
  term.Send("\x03");
  EXPECT_EQ(term.WaitExit(), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, CyrillicLocale,
    testing::Values(LocaleCase{"KOI8-R", "\xc4\xcf\xcd"}, LocaleCase{"IBM866", "\xa4\xae\xac"},
                    LocaleCase{"CP1251", "\xe4\xee\xec", false},
                    LocaleCase{"GB18030", "\xa7\xd5\xa7\xe0\xa7\xde", true, "zh_CN"}),
    [](const testing::TestParamInfo<LocaleCase>& param) {
      std::string name;
      for (char c : std::string_view(param.param.charmap))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      return name;
    });

class LatinLocale : public testing::TestWithParam<const char*> {};

// A set without Cyrillic letters would show every Russian letter as '?': the program refuses to
// start, in one line of ASCII that names the set and the variable to change, and leaves the
// terminal as it was.
TEST_P(LatinLocale, IsRefusedInOneAsciiLine) {
  const std::string locpath = BuiltLocale("ISO-8859-1", "en_US");
  ASSERT_FALSE(locpath.empty()) << "localedef could not build en_US.ISO-8859-1";
  RawSession term(locpath, "en_US.ISO-8859-1", GetParam());
  EXPECT_EQ(term.WaitExit(), 1);
  const std::string& said = term.output;
  EXPECT_NE(said.find("ISO-8859-1"), std::string::npos) << said;
  EXPECT_NE(said.find(std::string(" ") + GetParam() + " "), std::string::npos) << said;
  EXPECT_NE(said.find("UTF-8"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line (the pty writes it as \r\n)
  EXPECT_TRUE(std::ranges::all_of(said, [](char c) {
    return (c >= 0x20 && c < 0x7f) || c == '\r' || c == '\n';
  })) << said;  // no escape sequence, nothing but ASCII
}

INSTANTIATE_TEST_SUITE_P(Variables, LatinLocale, testing::Values("LC_ALL", "LC_CTYPE", "LANG"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param);
                         });

}  // namespace
