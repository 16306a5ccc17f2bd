// The replies the program reads from a terminal. The key decoder takes every control sequence and
// string apart by its syntax; those of a form in ReplyForms come out as a Reply of that kind, all
// others are swallowed. Detection and the pictures read replies by their kind.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

// How a control sequence or string begins: ESC and a letter, or its C1 control.
enum class Introducer { Csi, Dcs, Osc, Apc, Pm, Sos };

// The kinds of reply read, each with its form in ReplyForms.
enum class ReplyKind {
  DeviceAttributes,    // CSI ? class ; attributes c: the last answer to the start-up questions
  WindowReport,        // CSI what ; height ; width t: the window's (4) or a cell's (6) pixels
  GraphicsAttributes,  // CSI ? item ; status ; values S: the largest image shown
  KittyGraphics,       // APC G keys ; message ST
  CursorStyle,         // DCS 1 $ r style SP q ST: the cursor's style asked by DECRQSS
  CursorColour,        // OSC 12 ; colour ST (or BEL)
};

// A reply taken apart. A control sequence has its parameters up to the final byte; a DCS the same
// and its text; the other strings only their text.
struct Reply {
  ReplyKind kind{};
  char marker = 0;                 // a private marker < = > ? before the parameters; 0: none
  std::string parameters = {};     // the parameter bytes after the marker
  std::string intermediates = {};  // the bytes 0x20..0x2f before the final byte
  char final = 0;
  std::string text = {};  // a control string's content (a DCS's after its final byte), as sent

  // The parameters as numbers, an empty one 0; empty where one is not a decimal number.
  std::vector<int> Numbers() const;
  bool operator==(const Reply&) const = default;
};

// The form of a kind of reply: what its introducer, marker, intermediates and final byte are, and
// how its text begins and ends (a text longer than the decoder keeps has lost its end).
struct ReplyForm {
  ReplyKind kind;
  Introducer introducer;
  char marker = 0;
  std::string_view intermediates = {};
  char final = 0;  // none for the strings without a final byte (OSC, APC)
  std::string_view textStart = {};
  std::string_view textEnd = {};
};

// Every reply read, tried in this order. To read a new kind: its name in ReplyKind, its row here,
// its case in the replies' table of tests/terminal/key_decoder_test.cpp.
inline constexpr ReplyForm ReplyForms[] = {
    {.kind = ReplyKind::DeviceAttributes,
     .introducer = Introducer::Csi,
     .marker = '?',
     .final = 'c'},
    {.kind = ReplyKind::WindowReport, .introducer = Introducer::Csi, .final = 't'},
    {.kind = ReplyKind::GraphicsAttributes,
     .introducer = Introducer::Csi,
     .marker = '?',
     .final = 'S'},
    {.kind = ReplyKind::KittyGraphics, .introducer = Introducer::Apc, .textStart = "G"},
    {.kind = ReplyKind::CursorStyle,
     .introducer = Introducer::Dcs,
     .intermediates = "$",
     .final = 'r',
     .textEnd = " q"},
    {.kind = ReplyKind::CursorColour, .introducer = Introducer::Osc, .textStart = "12;"},
};

}  // namespace terminal
