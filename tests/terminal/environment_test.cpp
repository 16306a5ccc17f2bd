// What the environment tells of the terminal: the colour mode, GNU screen in between, whether an
// erase fills with the current background.
#include "terminal/environment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using console::ColourMode;
using Environment = std::map<std::string, std::string>;

// The variables of `environment`, the others unset.
terminal::Variables Of(const Environment& environment) {
  return [&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
}

std::string Shown(const Environment& environment) {
  std::string out;
  for (const auto& [name, value] : environment) out.append(name).append("=").append(value) += ' ';
  return out.empty() ? "nothing set" : out;
}

TEST(ColourMode, ExactWhereTheTerminalDeclaresTwentyFourBitsUnlessTheUserOrScreenKeepsIndexes) {
  const std::pair<Environment, ColourMode> cases[] = {
      {{{"COLORTERM", "truecolor"}}, ColourMode::Exact},
      {{{"COLORTERM", "24bit"}}, ColourMode::Exact},
      {{{"COLORTERM", "truecolor"}, {"MINPATH_COLORS", "terminal"}}, ColourMode::Indexed},
      {{{"COLORTERM", "truecolor"}, {"MINPATH_COLORS", ""}}, ColourMode::Exact},
      {{}, ColourMode::Indexed},
      {{{"COLORTERM", ""}}, ColourMode::Indexed},
      {{{"COLORTERM", "yes"}}, ColourMode::Indexed},
      {{{"COLORTERM", "truecolor"}, {"STY", "1234.pts-0.host"}}, ColourMode::Indexed},
      {{{"COLORTERM", "truecolor"}, {"TERM", "screen"}}, ColourMode::Indexed},
      {{{"COLORTERM", "truecolor"}, {"TERM", "screen-256color"}}, ColourMode::Indexed},
      {{{"COLORTERM", "truecolor"}, {"TERM", "xterm-256color"}}, ColourMode::Exact},
  };
  for (const auto& [environment, mode] : cases)
    EXPECT_EQ(terminal::ColourModeOf(Of(environment)), mode) << Shown(environment);
}

TEST(UnderScreen, WhereScreenSetsStyOrItsOwnTerm) {
  const std::pair<Environment, bool> cases[] = {
      {{{"STY", "1234.pts-0.host"}, {"TERM", "xterm-256color"}}, true},
      {{{"STY", ""}}, true},
      {{{"TERM", "screen"}}, true},
      {{{"TERM", "screen-256color"}}, true},
      {{{"TERM", "screen.xterm-256color"}}, true},
      {{{"TERM", "screensaver"}}, false},
      {{{"TERM", "xterm-256color"}}, false},
      {{{"TERM", "tmux-256color"}}, false},
      {{}, false},
  };
  for (const auto& [environment, under] : cases)
    EXPECT_EQ(terminal::UnderScreen(Of(environment)), under) << Shown(environment);
}

TEST(LocaleVariable, TheFirstSetOfLcAllLcCtypeAndLang) {
  const std::pair<Environment, std::string> cases[] = {
      {{{"LC_ALL", "zh_CN.GB18030"}, {"LC_CTYPE", "C.UTF-8"}, {"LANG", "C.UTF-8"}}, "LC_ALL"},
      {{{"LC_CTYPE", "en_US.ISO-8859-1"}, {"LANG", "C.UTF-8"}}, "LC_CTYPE"},
      {{{"LC_ALL", ""}, {"LC_CTYPE", "en_US.ISO-8859-1"}}, "LC_CTYPE"},
      {{{"LANG", "en_US.ISO-8859-1"}}, "LANG"},
      {{}, "LANG"},
  };
  for (const auto& [environment, name] : cases)
    EXPECT_EQ(terminal::LocaleVariable(Of(environment)), name) << Shown(environment);
}

struct EraseCase {
  Environment environment;
  int bce;  // the terminfo entry's flag
  bool erasesInColour;
};

TEST(ErasesInColour, WhereTerminfoSaysSoAndScreenIsNotInBetween) {
  const EraseCase cases[] = {
      {{{"TERM", "xterm-256color"}}, 1, true},
      {{{"TERM", "vt100"}}, 0, false},
      {{{"TERM", "unknown-terminal"}}, -1, true},
      {{{"TERM", "xterm-256color"}, {"STY", "1234.pts-0.host"}}, 1, false},
      {{{"TERM", "screen"}}, 0, false},
      {{{"TERM", "screen-256color"}}, -1, false},
  };
  for (const EraseCase& c : cases) {
    EXPECT_EQ(terminal::ErasesInColour(Of(c.environment), c.bce), c.erasesInColour)
        << Shown(c.environment) << "bce " << c.bce;
  }
}

}  // namespace
