// What the environment tells of the terminal the program talks to, decided once here.
#pragma once
#include <functional>

#include "console/colours.h"

namespace terminal {

// An environment variable's value, nullptr when it is unset: std::getenv, or a test's table.
using Variables = std::function<const char*(const char* name)>;

// GNU screen stands between the program and the terminal: it sets STY in its windows (where a
// user may still have set another TERM), and its own TERM is screen or screen-*.
bool UnderScreen(const Variables& variable);

// Exact where the terminal declares 24-bit colour (COLORTERM truecolor or 24bit), unless
// MINPATH_COLORS is "terminal" or GNU screen stands between (it passes COLORTERM on and drops
// 24-bit colours); indexed elsewhere.
console::ColourMode ColourModeOf(const Variables& variable);
console::ColourMode ColourModeOfEnvironment();

// The variable that chose the locale's character set, as setlocale reads them: LC_ALL, else
// LC_CTYPE, else LANG (the first that is set and not empty).
const char* LocaleVariable(const Variables& variable);

// An erase fills the cells with the current background (the terminal has bce): not under GNU
// screen, whose erases take the outer terminal's default background, nor where TERM's terminfo
// entry lacks the flag (`bce`: the flag as TerminfoFlag gives it). A TERM with no entry is taken
// to have it, as nearly every terminal does.
bool ErasesInColour(const Variables& variable, int bce);

}  // namespace terminal
