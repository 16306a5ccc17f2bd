// The control sequences the program writes to the terminal, named once.
#pragma once
#include <string_view>

namespace terminal::seq {

inline constexpr std::string_view Csi = "\x1b[";
inline constexpr std::string_view St = "\x1b\\";  // ends a control string (APC, DCS)
inline constexpr std::string_view ResetColours = "\x1b[0m";
inline constexpr std::string_view HideCursor = "\x1b[?25l";
inline constexpr std::string_view ShowCursor = "\x1b[?25h";
// The cursor's shape: a blinking underline, as on the PC's text screen; the one the user set.
inline constexpr std::string_view UnderlineCursor = "\x1b[3 q";
inline constexpr std::string_view TerminalCursor = "\x1b[0 q";
// The cursor's colour: set by OSC 12 (the colour and ST follow), the terminal's own given back
// (ended by BEL: a terminal that knows no OSC 112, as rxvt-unicode, shows the backslash of an ST).
inline constexpr std::string_view CursorColour = "\x1b]12;";
inline constexpr std::string_view TerminalCursorColour = "\x1b]112\a";
// The questions for the user's cursor: its style (DECRQSS of DECSCUSR) and its colour.
inline constexpr std::string_view AskCursor = "\x1bP$q q\x1b\\\x1b]12;?\x1b\\";
inline constexpr std::string_view OnBlack = "\x1b[0;40m";  // attributes reset, black paper
// The rest of the cursor's row erased, in the current background.
inline constexpr std::string_view EraseRowEnd = "\x1b[K";
// The whole window erased in the current background, the cursor left at the top left. Not
// CSI 2 J: kitty frees the images it holds on it, and a picture is placed again after a clear.
inline constexpr std::string_view ClearScreen = "\x1b[H\x1b[J";

}  // namespace terminal::seq
