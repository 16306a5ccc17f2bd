#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "console/keys.h"

namespace terminal {

using namespace console;  // the text screen: its cells, keys and colours

// Both fields go out as int, because a byte-sized field would be streamed as a character: the key
// for д prints as {164,0}.
std::ostream& operator<<(std::ostream& out, const Key& key) {
  return out << "{" << int{key.code} << "," << int{key.scan} << "}";
}

void PrintTo(const Reply& reply, std::ostream* out) {
  *out << "{kind " << static_cast<int>(reply.kind) << ", marker '" << reply.marker
       << "', parameters \"" << reply.parameters << "\", intermediates \"" << reply.intermediates
       << "\", final '" << reply.final << "', text " << testing::PrintToString(reply.text) << "}";
}

namespace {

// The keys as whole keys (the names of keys.h are their codes).
constexpr Key Esc{KeyCode::Esc, 0}, Enter{KeyCode::Enter, 0}, Backspace{KeyCode::Backspace, 0},
    Tab{KeyCode::Tab, 0}, CtrlC{KeyCode::CtrlC, 0};
// Keys without a character have code 0 and are told apart by their scan code alone, the reverse of
// the keys above.
constexpr Key Up{0, Scan::Up}, Down{0, Scan::Down}, Right{0, Scan::Right}, Left{0, Scan::Left},
    Home{0, Scan::Home}, End{0, Scan::End};
constexpr Key PgUp{0, Scan::PgUp}, PgDn{0, Scan::PgDn}, Ins{0, Scan::Ins}, Del{0, Scan::Del},
    ShiftTab{0, Scan::ShiftTab};
// F1 to F10 and F11 to F12 are two separate runs of scan codes: F(10) is Scan::F1 + 9, while F(11)
// starts again at Scan::F11 + 0.
constexpr Key F(int n) {
  return Key{0, static_cast<uint8_t>(n <= 10 ? Scan::F1 + n - 1 : Scan::F11 + n - 11)};
}
constexpr Key Char(char c) { return Key{static_cast<uint8_t>(c), 0}; }

// Takes events until Next has no more. The flag goes to every call of Next, so with timedOut set
// an unfinished sequence is settled too, as a key or as nothing, and the decoder is left empty.
std::vector<TerminalEvent> Drain(KeyDecoder& decoder, bool timedOut = false) {
  std::vector<TerminalEvent> events;
  for (TerminalEvent event; decoder.Next(event, timedOut);) events.push_back(event);
  return events;
}

// Keeps the order of the keys and leaves out the replies, so a test that cares about replies must
// look at the events themselves.
std::vector<Key> KeysOf(const std::vector<TerminalEvent>& events) {
  std::vector<Key> keys;
  for (const TerminalEvent& event : events) {
    if (event.kind == TerminalEvent::Kind::Key) keys.push_back(event.key);
  }
  return keys;
}

// Uses a fresh decoder and never lets the pause pass, so the bytes must end on a complete
// sequence: a trailing lone Esc would still be held and fail the check of Incomplete.
std::vector<Key> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  std::vector<Key> keys = KeysOf(Drain(decoder));
  EXPECT_FALSE(decoder.Incomplete());
  return keys;
}

struct KeyCase {
  const char* name;
  // A view made from a plain literal ends at the first zero byte, so a case that contains one has
  // to give its length, as the Ctrl+@ case does.
  std::string_view bytes;
  std::vector<Key> keys;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// Expected keys are code page 866 codes: д comes in as 0xd0 0xb4 and must come out as 0xa4.
// Literals are split after \x1b or \xNN where a hex digit follows, because a hex escape takes in
// every hex digit after it: "\x1b3" would be one escape, not Esc and 3.
const std::vector<KeyCase> KeyCases = {
    {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {Up, Down, Right, Left}},
    {"xterm Home End", "\x1b[H\x1b[F", {Home, End}},
    {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {PgUp, PgDn, Ins, Del}},
    {"F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {F(1), F(2), F(3), F(4)}},
    {"F5-F12",
     "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     {F(5), F(6), F(7), F(8), F(9), F(10), F(11), F(12)}},
    {"Backspace, Ctrl+H, Enter, Tab", "\x7f\x08\r\t", {Backspace, Backspace, Enter, Tab}},
    {"Shift+Tab", "\x1b[Z", {ShiftTab}},
    {"modifiers ignored", "\x1b[1;2A\x1b[1;5D\x1b[3;5~\x1b[1;2P", {Up, Left, Del, F(1)}},
    {"tmux Home End", "\x1b[1~\x1b[4~", {Home, End}},
    {"tmux keypad Enter", "\n", {Enter}},
    {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {F(1), F(2), F(3), F(4), F(5)}},
    {"Linux console Shift+Tab", "\x1b\t", {ShiftTab}},
    {"application cursor mode",
     "\x1bOA\x1bOB\x1bOC\x1bOD\x1bOH\x1bOF",
     {Up, Down, Right, Left, Home, End}},
    {"rxvt Home End", "\x1b[7~\x1b[8~", {Home, End}},
    {"several keys in one read",
     "\x1b[A\x1b[21~\x1b[H\x1b\x03q",
     {Up, F(10), Home, Esc, CtrlC, Char('q')}},
    {"Esc before a control byte", "\x1b\x1b[B\x1b\r", {Esc, Down, Esc, Enter}},
    // No Alt keys: Esc typed quickly before a key, or Alt and the key, is Esc and then the key.
    {"Esc then a key is both keys",
     "\x1b"
     "3\x1b"
     "x1\x1b"
     "д2\x1b\\\x1b ",
     {Esc,
      Char('3'),
      Esc,
      Char('x'),
      Char('1'),
      Esc,
      {0xa4, 0},
      Char('2'),
      Esc,
      Char('\\'),
      Esc,
      Char(' ')}},
    {"unknown sequences are dropped",
     "\x1b[99~a\x1b[5X\x1bOzb\x1b[[Zc",
     {Char('a'), Char('b'), Char('c')}},
    {"a control byte cuts a sequence", "\x1b[1;\x03", {CtrlC}},
    {"text and Ctrl keys",
     "3 7\x01\x13\x04\x06",
     {Char('3'), Char(' '), Char('7'), {1, 0}, {19, 0}, {4, 0}, {6, 0}}},
    {"Ctrl+@ as the PC gives it", std::string_view("\0", 1), {{0, 3}}},
    {"Cyrillic as code page 866", "Дая─Ё", {{0x84, 0}, {0xa0, 0}, {0xef, 0}, {0xc4, 0}, {0xf0, 0}}},
    {"characters outside code page 866 are dropped", "é►ø😀x", {Char('x')}},
    {"malformed UTF-8 is dropped", "\xff\x80y\xd0z", {Char('y'), Char('z')}},
};

class KeyDecoding : public testing::TestWithParam<KeyCase> {};

// The whole case arrives as one read, so the decoder must find the borders between keys by itself.
TEST_P(KeyDecoding, WholeBuffer) { EXPECT_EQ(Decode(GetParam().bytes), GetParam().keys); }

// The same keys come out when the bytes arrive one by one.
TEST_P(KeyDecoding, ByteByByte) {
  // One decoder serves all the bytes, as it must remember a started sequence from one read to the
  // next. Draining after each byte without the pause checks that a prefix such as \x1b[ is held
  // and not told early as Esc.
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (char byte : GetParam().bytes) {
    // The view points at the loop variable, so a byte the decoder holds on to must have been
    // copied by the time Feed returns.
    decoder.Feed(std::string_view(&byte, 1));
    for (Key k : KeysOf(Drain(decoder))) keys.push_back(k);
  }
  EXPECT_EQ(keys, GetParam().keys);
  EXPECT_FALSE(decoder.Incomplete());
}

// Test names may hold only letters, digits and underscores, so "F1-F4" becomes F1_F4. Names within
// one table must still differ after this replacement, or the suite cannot be registered.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param) {
  std::string name;
  for (char c : std::string_view(param.param.name))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyDecoding, testing::ValuesIn(KeyCases), CaseName<KeyCase>);

TEST(KeyDecoder, LoneEscWaitsForThePause) {
  KeyDecoder decoder;
  // The a is complete and comes out at once; the Esc may be the start of a sequence, so it is held
  // until Drain is told that the pause has passed.
  decoder.Feed("a\x1b");
  EXPECT_EQ(KeysOf(Drain(decoder)), std::vector<Key>{Char('a')});
  EXPECT_TRUE(decoder.Incomplete());
  EXPECT_EQ(KeysOf(Drain(decoder, true)), std::vector<Key>{Esc});
  EXPECT_FALSE(decoder.Incomplete());

  decoder.Feed("\x1b[");  // Alt+[ or a sequence cut off: nothing after the pause
  // Asked straight after Feed, with no Next in between: Incomplete must already know about the new
  // bytes.
  EXPECT_TRUE(decoder.Incomplete());
  EXPECT_TRUE(Drain(decoder, true).empty());
  EXPECT_FALSE(decoder.Incomplete());

  // 0xd0 opens a two-byte character and is held; 0xb4 completes д, which is 0xa4 in code page 866.
  decoder.Feed("\xd0");  // half a character
  EXPECT_TRUE(decoder.Incomplete());
  decoder.Feed("\xb4");
  EXPECT_EQ(KeysOf(Drain(decoder)), (std::vector<Key>{{0xa4, 0}}));
}

// Everything a terminal sends besides keys, between two keys: the replies the program reads come
// out taken apart, by their kind; every other sequence or string is swallowed without a trace.
struct ReportCase {
  const char* name;
  std::string bytes;
  std::optional<Reply> reply = {};  // none: swallowed
  // Only the address is kept, so the set must live as long as the table.
  const Charset* charset = &Utf8Charset();
};
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

Reply Sequence(ReplyKind kind, char marker, std::string parameters, char final) {
  return {.kind = kind, .marker = marker, .parameters = std::move(parameters), .final = final};
}
Reply Text(ReplyKind kind, std::string text) { return {.kind = kind, .text = std::move(text)}; }
Reply Attributes(std::string parameters) {
  return Sequence(ReplyKind::DeviceAttributes, '?', std::move(parameters), 'c');
}
Reply KittyOk() { return Text(ReplyKind::KittyGraphics, "Gi=31;OK"); }
// DECRQSS's answer about the cursor's style: valid (1), the setting's text.
Reply CursorStyle(std::string text) {
  return {.kind = ReplyKind::CursorStyle,
          .parameters = "1",
          .intermediates = "$",
          .final = 'r',
          .text = std::move(text)};
}

std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The static is made on the first call, while the table below is being filled, and stays until the
// program ends, so the addresses stored there remain good.
const Charset& Latin1() {
  static const Charset set = CharsetNamed("ISO-8859-1");
  return set;
}

const std::vector<ReportCase> ReportCases = {
    {.name = "device attributes",
     .bytes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
     .reply = Attributes("64;1;2;6;9;15;16;17;18;21;22;28")},
    {.name = "cell size",
     .bytes = "\x1b[6;20;10t",
     .reply = Sequence(ReplyKind::WindowReport, 0, "6;20;10", 't')},
    {.name = "graphics attributes",
     .bytes = "\x1b[?2;0;800;500S",
     .reply = Sequence(ReplyKind::GraphicsAttributes, '?', "2;0;800;500", 'S')},
    {.name = "graphics answer", .bytes = "\x1b_Gi=31;OK\x1b\\", .reply = KittyOk()},
    {.name = "cursor style", .bytes = "\x1bP1$r2 q\x1b\\", .reply = CursorStyle("2 q")},
    {.name = "cursor colour with ST",
     .bytes = "\x1b]12;rgb:ffff/0000/0000\x1b\\",
     .reply = Text(ReplyKind::CursorColour, "12;rgb:ffff/0000/0000")},
    {.name = "cursor colour with BEL",
     .bytes = "\x1b]12;rgb:00/80/ff\a",
     .reply = Text(ReplyKind::CursorColour, "12;rgb:00/80/ff")},
    {.name = "secondary attributes", .bytes = "\x1b[>41;379;0c"},
    {.name = "mode report", .bytes = "\x1b[?2026;2$y"},
    {.name = "OSC colour of the background", .bytes = "\x1b]11;rgb:0000/0000/0000\x1b\\"},
    {.name = "OSC title with BEL", .bytes = "\x1b]l Привет мир\a"},
    {.name = "DCS of another setting", .bytes = "\x1bP1$r0m\x1b\\"},
    {.name = "DCS of a setting not known", .bytes = "\x1bP0$r\x1b\\"},
    {.name = "DCS with its final byte missing", .bytes = "\x1bP1$\x1b\\"},
    {.name = "terminal version", .bytes = "\x1bP>|xterm(390)\x1b\\"},
    {.name = "PM", .bytes = "\x1b^privacy\x1b\\"},
    {.name = "SOS", .bytes = "\x1bXstring\x1b\\"},
    {.name = "X10 mouse", .bytes = "\x1b[M !!"},
    {.name = "X10 mouse far right", .bytes = "\x1b[M#\xff\xfe"},
    {.name = "SGR mouse press and release", .bytes = "\x1b[<0;12;5M\x1b[<0;12;5m"},
    {.name = "C1 in UTF-8",
     .bytes = "\xc2\x9b?1;2c\xc2\x9d"
              "0;x\a",
     .reply = Attributes("1;2")},
    {.name = "raw C1 in UTF-8",
     .bytes = "\x9b?62;c\x9f"
              "Gi=31;OK\x9c",
     .reply = Attributes("62;")},
    {.name = "graphics answer ended by ST as UTF-8",
     .bytes = "\x1b_Gi=31;OK\xc2\x9c",
     .reply = KittyOk()},
    {.name = "graphics answer all in UTF-8 C1",
     .bytes = "\xc2\x9fGi=31;OK\xc2\x9c",
     .reply = KittyOk()},
    {.name = "cursor style all in UTF-8 C1",
     .bytes = "\xc2\x90"
              "1$r4 q\xc2\x9c",
     .reply = CursorStyle("4 q")},
    {.name = "graphics answer keeps its characters",
     .bytes = "\x1b_Gi=31;\xc2\xa9\xc2\x1b\\",
     .reply = Text(ReplyKind::KittyGraphics, "Gi=31;\xc2\xa9")},
    {.name = "C1 strings in UTF-8",
     .bytes = "\xc2\x90q\xc2\x9c\xc2\x9e\xc2\x9c\xc2\x98\xc2\x9c\xc2\x9dtitle \xc3\xa9\xc2\x9c"},
    {.name = "UTF-8 C1 control cuts a string short",
     .bytes = "\x1b]0;title\xc2\x9b?62;c",
     .reply = Attributes("62;")},
    {.name = "C1 in an 8-bit set",
     .bytes = "\x9b?1;2c",
     .reply = Attributes("1;2"),
     .charset = &Latin1()},
    {.name = "C1 strings in an 8-bit set",
     .bytes = "\x9dtitle \xe9\x9c\x90q\x9c\x9e\x9c\x98\x9c",
     .charset = &Latin1()},
    {.name = "C1 graphics answer",
     .bytes = "\x9fGi=31;OK\x9c",
     .reply = KittyOk(),
     .charset = &Latin1()},
    {.name = "C1 cursor colour in an 8-bit set",
     .bytes = "\x9d"
              "12;rgb:ff/ff/ff\x07",
     .reply = Text(ReplyKind::CursorColour, "12;rgb:ff/ff/ff"),
     .charset = &Latin1()},
    {.name = "6 KB string", .bytes = "\x1b]52;c;" + std::string(6000, 'A') + "\x1b\\"},
    {.name = "long graphics answer is cut",
     .bytes = "\x1b_Gi=31;" + std::string(6000, 'E') + "\x1b\\",
     .reply =
         Text(ReplyKind::KittyGraphics, "Gi=31;" + std::string(KeyDecoder::MaxReply - 6, 'E'))},
    {.name = "long attributes keep whole parameters",
     .bytes = "\x1b[?" + Repeated("44;", 200) + "4c",
     .reply = Attributes(Repeated("44;", 84) + "44")},
};

class Reports : public testing::TestWithParam<ReportCase> {};

TEST_P(Reports, NeverBecomeKeysWhereverTheReadsAreCut) {
  const ReportCase& report = GetParam();
  const std::string bytes = "a" + report.bytes + "\x1b[A";
  for (size_t piece : {bytes.size(), size_t{1}, size_t{7}}) {
    KeyDecoder decoder(*report.charset);
    std::vector<TerminalEvent> events;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      decoder.Feed(std::string_view(bytes).substr(at, piece));
      EXPECT_LE(decoder.HeldBytes(), KeyDecoder::MaxReply + 4);
      for (const TerminalEvent& event : Drain(decoder)) events.push_back(event);
    }
    EXPECT_EQ(KeysOf(events), (std::vector<Key>{Char('a'), Up})) << "reads of " << piece;
    std::vector<Reply> replies;
    for (const TerminalEvent& event : events)
      if (event.kind == TerminalEvent::Kind::Reply) replies.push_back(event.reply);
    EXPECT_EQ(replies, report.reply ? std::vector<Reply>{*report.reply} : std::vector<Reply>{});
    EXPECT_FALSE(decoder.Incomplete());
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, Reports, testing::ValuesIn(ReportCases), CaseName<ReportCase>);

// A sequence cut short is given up after its pause: what follows is keys again.
struct CutCase {
  const char* name;
  std::string_view before;  // then the pause passes
  std::string_view after;
  std::vector<Key> keys;
};

// In "reply cut short" the digits after the pause would continue the parameters if \x1b[?1;2 were
// still held; they must come out as keys 1 and 2. A held Esc is the one thing that turns into a
// key at the pause, even when it might have begun a string's terminator.
const std::vector<CutCase> CutCases = {
    {.name = "lone Esc", .before = "\x1b", .after = "5", .keys = {Esc, Char('5')}},
    {.name = "reply cut short",
     .before = "\x1b[?1;2",
     .after = "12\r",
     .keys = {Char('1'), Char('2'), Enter}},
    {.name = "string cut short", .before = "\x1b_Gi=31;O", .after = "7", .keys = {Char('7')}},
    {.name = "Esc after a string cut short",
     .before = "\x1bPabc\x1b",
     .after = "1",
     .keys = {Esc, Char('1')}},
    {.name = "mouse report cut short", .before = "\x1b[M ", .after = "3", .keys = {Char('3')}},
    {.name = "half a character", .before = "\xd0", .after = "4", .keys = {Char('4')}},
    {.name = "Alt+[ ", .before = "\x1b[", .after = "8", .keys = {Char('8')}},
};

TEST(KeyDecoder, ASequenceCutShortIsGivenUpAtItsPause) {
  for (const CutCase& cut : CutCases) {
    KeyDecoder decoder;
    decoder.Feed(cut.before);
    std::vector<Key> keys = KeysOf(Drain(decoder));
    // The first Drain runs without the pause, so this shows that the decoder was really waiting
    // and that the next Drain is what gives the sequence up.
    EXPECT_TRUE(decoder.Incomplete()) << cut.name;
    for (Key key : KeysOf(Drain(decoder, true))) keys.push_back(key);
    decoder.Feed(cut.after);
    for (Key key : KeysOf(Drain(decoder))) keys.push_back(key);
    EXPECT_EQ(keys, cut.keys) << cut.name;
  }
}

// A key typed into an unfinished string ends it, so the keyboard never goes deaf.
TEST(KeyDecoder, ControlKeysEndAnUnfinishedString) {
  // Three strings are left open in one read. Enter ends the first and Ctrl+C the second, each
  // coming out as a key itself. In the third, Esc could begin the terminator, but the [ after it
  // makes it the start of Down.
  KeyDecoder decoder;
  decoder.Feed(
      "\x1b_Gi=31\r5\x1b]0;title\x03"
      "6\x1bPabc\x1b[B");
  EXPECT_EQ(KeysOf(Drain(decoder)), (std::vector<Key>{Enter, Char('5'), CtrlC, Char('6'), Down}));
}

// The pause waited for: ESCDELAY for what may be a key; longer for a report that has begun or
// while a reply is expected, which the device attributes reply ends.
TEST(KeyDecoder, PauseFollowsWhatIsBeingRead) {
  KeyDecoder decoder(Utf8Charset(), 150);
  const struct {
    std::string_view bytes;
    int pauseMs;
  } pauses[] = {{"\x1b", 150},
                {"\x1b[1;", 150},
                {"\x1bO", 150},
                {"\x1b[?6", ReplyPauseMs},
                {"\x1b_G", ReplyPauseMs},
                {"\x1b]1", ReplyPauseMs},
                {"\x1b[M", ReplyPauseMs}};
  // All cases share one decoder, so the Drain at the end of each turn must empty it; otherwise the
  // next bytes would continue the previous sequence and change its pause.
  for (const auto& pause : pauses) {
    decoder.Feed(pause.bytes);
    EXPECT_EQ(decoder.PauseMs(), pause.pauseMs) << testing::PrintToString(pause.bytes);
    Drain(decoder, true);
  }
  // A lone ESC while answers are due waits as long as they are due, ESCDELAY at least.
  decoder.ExpectReply(true);
  decoder.Feed("\x1b");
  // The larger of the two times wins: 400 against 150 gives 400, and 20 against 150 gives 150.
  EXPECT_EQ(decoder.PauseMs(400), 400);
  EXPECT_EQ(decoder.PauseMs(20), 150);
  // The Esc fed before joins _G to form a graphics answer. The attributes reply then ends the
  // expectation, and the last Esc is a lone one again, so the 400 offered below no longer counts.
  decoder.Feed("_Gi=31;OK\x1b\\\x1b[?62;c\x1b");
  EXPECT_FALSE(decoder.ReplyExpected());
  EXPECT_EQ(decoder.PauseMs(400), 150);
}

TEST(KeyDecoder, EscDelayFromTheEnvironment) {
  // Zero is a valid delay and not a missing one, text and negative numbers fall back to the
  // default, and a huge value is cut to 10000. A null value means that the variable is unset.
  const struct {
    const char* value;
    int ms;
  } cases[] = {{nullptr, DefaultEscDelayMs},
               {"25", 25},
               {"0", 0},
               {"1000", 1000},
               {"x", DefaultEscDelayMs},
               {"-5", DefaultEscDelayMs},
               {"99999999", 10000}};
  for (const auto& c : cases) {
    if (c.value != nullptr)
      setenv("ESCDELAY", c.value, 1);
    else
      unsetenv("ESCDELAY");
    EXPECT_EQ(EscDelayFromEnvironment(), c.ms) << (c.value ? c.value : "unset");
  }
  // The environment belongs to the whole process, so the last value must not reach tests that run
  // later.
  unsetenv("ESCDELAY");
}

// Keys typed in an 8-bit set arrive as its bytes: the same code page 866 keys come out.
TEST(KeyDecoder, EightBitSetsGiveTheSameKeys) {
  // Both rows spell Д, я and ═ in their own bytes, so the expected codes are the same for both; in
  // CP866 they equal the input.
  const struct {
    const char* codeset;
    std::string_view bytes;
  } sets[] = {{"KOI8-R", "\xe4\xd1\xa0"}, {"CP866", "\x84\xef\xcd"}};
  for (const auto& set : sets) {
    const Charset charset = CharsetNamed(set.codeset);
    KeyDecoder decoder(charset);
    decoder.Feed(set.bytes);
    EXPECT_EQ(KeysOf(Drain(decoder)), (std::vector<Key>{{0x84, 0}, {0xef, 0}, {0xcd, 0}}))
        << set.codeset;
  }
}

TEST(KeyDecoder, GarbageNeverStopsTheDecoder) {
  // The fixed seed gives the same bytes on every run of a build, so a failure can be repeated.
  std::mt19937 random(866);
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 9);
  const std::string_view starts[] = {"\x1b",  "\x1b[",  "\x1b_", "\x1bP",
                                     "\x1bO", "\x1b[?", "\x1b[["};
  KeyDecoder decoder;
  for (int round = 0; round < 20000; ++round) {
    std::string chunk;
    // One chunk in ten begins with an introducer, as random bytes alone would seldom get deep into
    // a sequence. Ten picks fall on seven starts, so the first three come up twice as often.
    if (pick(random) == 0) chunk = starts[static_cast<size_t>(pick(random)) % std::size(starts)];
    chunk.push_back(static_cast<char>(byte(random)));
    decoder.Feed(chunk);
    // The pause passes in about one round in ten, so sequences are both continued over many reads
    // and given up halfway.
    Drain(decoder, pick(random) == 0);
  }
  decoder.Feed("\x1b\\\x03");  // ends any string still open; then a key must come through
  // Keys left over from the garbage are thrown away here, so the last check sees the z alone.
  Drain(decoder, true);
  decoder.Feed("z");
  EXPECT_EQ(KeysOf(Drain(decoder)), std::vector<Key>{Char('z')});
}

}  // namespace
}  // namespace terminal
