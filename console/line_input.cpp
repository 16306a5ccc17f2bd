// The line input: key reads, the line editor and the number reader on top of the screen and
// the keyboard.
#include "console/line_input.h"

#include <string_view>

#include "console/halt.h"
#include "console/keys.h"

namespace console {
namespace {

constexpr size_t MaxLineLength = 126;
constexpr size_t MaxTokenLength = 32;

// The break stop: Ctrl+C at a key wait or a line read ends the program with exit code 255.
[[noreturn]] void Break(Screen& screen) {
  screen.WriteLn("^C");
  throw Halt{255, {}};
}

// The line being typed, echoed at the cursor.
class LineEditor {
 public:
  LineEditor(Screen& screen, const std::string& previous) : screen_(screen), previous_(previous) {}

  void Add(uint8_t character) {
    if (text_.size() >= MaxLineLength) return;
    text_.push_back(static_cast<char>(character));
    screen_.WriteByte(character);
  }

  void Remove(size_t count) {
    for (; count > 0 && !text_.empty(); --count) {
      text_.pop_back();
      screen_.WriteBytes("\b \b");
    }
  }

  // The characters of the previous line from the current length on.
  void CopyPrevious(size_t count) {
    for (size_t i = text_.size(); count > 0 && i < previous_.size(); ++i, --count) {
      Add(static_cast<uint8_t>(previous_[i]));
    }
  }

  const std::string& Text() const { return text_; }

 private:
  Screen& screen_;
  const std::string& previous_;
  std::string text_;
};

// Lets the user type one line and ends it with Enter. The editor takes whole keys: a key
// without a character code, and every key it has no use for, does nothing.
std::string EditLine(Console& console) {
  LineEditor editor(console.screen, console.line.previous);
  for (;;) {
    const Key key = console.keyboard.NextKey();
    switch (key.code) {
      case CtrlC: Break(console.screen);
      case Enter: console.screen.WriteLn(); return editor.Text();
      case Backspace:
      case CtrlS: editor.Remove(1); break;
      case Esc:
      case CtrlA: editor.Remove(MaxLineLength); break;
      case CtrlD: editor.CopyPrevious(1); break;
      case CtrlF: editor.CopyPrevious(MaxLineLength); break;
      default:
        if (key.code >= Space) editor.Add(key.code);
    }
  }
}

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An optional sign, then decimal digits within signed 32 bits, or "$" and 1 to 8 hexadecimal
// digits, taken as a 32-bit pattern (so "$FFFFFFFF" is -1).
std::optional<long long> ParseNumber(std::string_view token) {
  if (token.size() > MaxTokenLength) return std::nullopt;
  const bool negative = token.starts_with('-');
  if (negative || token.starts_with('+')) token.remove_prefix(1);
  const bool hex = token.starts_with('$');
  if (hex) token.remove_prefix(1);
  const int base = hex ? 16 : 10;
  const long long limit = hex ? 0xffffffffLL : negative ? 2147483648LL : 2147483647LL;
  if (token.empty() || (hex && token.size() > 8)) return std::nullopt;
  long long value = 0;
  for (char c : token) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  if (!hex) return negative ? -value : value;
  const auto bits = static_cast<uint32_t>(value);
  return static_cast<int32_t>(negative ? 0u - bits : bits);
}

// The next token of the input line, reading new lines while only blanks are left.
std::string_view NextToken(Console& console) {
  InputLine& line = console.line;
  for (;;) {
    if (line.ended) {
      line.text = EditLine(console);
      line.previous = line.text;
      line.position = 0;
      line.ended = false;
    }
    const size_t start = line.text.find_first_not_of(' ', line.position);
    if (start == std::string::npos) {
      line.ended = true;
      continue;
    }
    size_t end = line.text.find(' ', start);
    if (end == std::string::npos) end = line.text.size();
    line.position = end;
    return std::string_view(line.text).substr(start, end - start);
  }
}

std::optional<long long> ReadNumber(Console& console, bool dropRest) {
  const std::optional<long long> value = ParseNumber(NextToken(console));
  if (!value || dropRest) console.line.ended = true;
  return value;
}

}  // namespace

uint8_t ReadKey(Console& console) {
  if (console.pendingScan) {
    const uint8_t scan = *console.pendingScan;
    console.pendingScan.reset();
    return scan;
  }
  const Key key = console.keyboard.NextKey();
  if (key.code == CtrlC) Break(console.screen);
  if (key.code == 0) console.pendingScan = key.scan;
  return key.code;
}

std::optional<long long> Read(Console& console) { return ReadNumber(console, false); }
std::optional<long long> ReadLn(Console& console) { return ReadNumber(console, true); }

}  // namespace console
