/*
 * Feeds terminal byte sequences to the key decoder and checks the PC-style keys and terminal
 * replies that come out. Bytes go in through Feed and events are taken with Next until it has no
 * more; a flag on Next says that a pause has passed, which settles input that could still grow. A
 * table of cases is run twice, as whole buffers and byte by byte, so that the split between reads
 * can't matter. The later tests cover pauses, replies, unfinished or overlong sequences and random
 * input.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace console {

// Lives in namespace console, outside the unnamed one, so that GoogleTest finds it by the type of
// its argument and prints keys as numbers in failures.
std::ostream& operator<<(std::ostream& out, const Key& key) {
  return out << "{" << int{key.code} << "," << int{key.scan} << "}";
}

namespace {

// Ordinary keys carry their character in code and 0 in scan. The extended keys below have code 0
// and are told apart by scan.
constexpr Key Esc{27, 0}, Enter{13, 0}, Backspace{8, 0}, Tab{9, 0}, CtrlC{3, 0};
constexpr Key Up{0, 72}, Down{0, 80}, Right{0, 77}, Left{0, 75}, Home{0, 71}, End{0, 79};
constexpr Key PgUp{0, 73}, PgDn{0, 81}, Ins{0, 82}, Del{0, 83}, ShiftTab{0, 15};
// The scan codes have a gap after F10: F(1) is 59 and F(10) is 68, but F(11) is 133 and F(12) is
// 134.
constexpr Key F(int n) { return Key{0, static_cast<uint8_t>(n <= 10 ? 58 + n : 122 + n)}; }
constexpr Key Char(char c) { return Key{static_cast<uint8_t>(c), 0}; }

// Takes events until Next returns false. With timedOut set, every call in the loop is told that
// the pause has passed, so held bytes may be settled.
std::vector<TerminalEvent> Drain(KeyDecoder& decoder, bool timedOut = false) {
  std::vector<TerminalEvent> events;
  for (TerminalEvent event; decoder.Next(event, timedOut);) events.push_back(event);
  return events;
}

// Replies are dropped here without a failure; a test that cares about them has to look at the
// events themselves.
std::vector<Key> KeysOf(const std::vector<TerminalEvent>& events) {
  std::vector<Key> keys;
  for (const TerminalEvent& event : events) {
    if (event.kind == TerminalEvent::Kind::Key) keys.push_back(event.key);
  }
  return keys;
}

// Decodes without any pause, so the bytes must end on a finished key or sequence, or the
// Incomplete check fails.
std::vector<Key> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  std::vector<Key> keys = KeysOf(Drain(decoder));
  EXPECT_FALSE(decoder.Incomplete());
  return keys;
}

struct KeyCase {
  const char* name;
  // A view and not a C string, so that a case can hold a zero byte when its length is given, as
  // Ctrl+@ does.
  std::string_view bytes;
  std::vector<Key> keys;
};

// What follows an Esc decides its meaning: before a control byte it is mostly a key by itself,
// before Tab it makes Shift+Tab, and before a printable character both are dropped as an Alt
// combination. Dropping must stop at the right byte: in "\xd0z" the broken lead byte goes but the
// z stays, and Ctrl+C inside "ESC [ 1 ;" discards the sequence yet still arrives.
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
    {"Alt and a character is dropped",
     "\x1b"
     "x1\x1b"
     "д2",
     {Char('1'), Char('2')}},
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

TEST_P(KeyDecoding, WholeBuffer) { EXPECT_EQ(Decode(GetParam().bytes), GetParam().keys); }

// The same keys come out when the bytes arrive one by one.
TEST_P(KeyDecoding, ByteByByte) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (char byte : GetParam().bytes) {
    // Draining after each byte without the timeout makes the decoder hold a partial sequence
    // across calls instead of giving its first bytes out as keys.
    decoder.Feed(std::string_view(&byte, 1));
    for (Key k : KeysOf(Drain(decoder))) keys.push_back(k);
  }
  EXPECT_EQ(keys, GetParam().keys);
  EXPECT_FALSE(decoder.Incomplete());
}

// GoogleTest accepts only letters, digits and underscores in these names, so "F1-F4" becomes
// F1_F4. Names must still differ after the replacement.
std::string CaseName(const testing::TestParamInfo<KeyCase>& param) {
  std::string name;
  for (char c : std::string_view(param.param.name))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyDecoding, testing::ValuesIn(KeyCases), CaseName);

// An Esc at the end of the input may be the key or the start of a sequence. It is held and
// Incomplete reports it; only a drain with the timeout turns it into the Esc key.
TEST(KeyDecoder, LoneEscWaitsForThePause) {
  KeyDecoder decoder;
  decoder.Feed("a\x1b");
  EXPECT_EQ(KeysOf(Drain(decoder)), std::vector<Key>{Char('a')});
  EXPECT_TRUE(decoder.Incomplete());
  EXPECT_EQ(KeysOf(Drain(decoder, true)), std::vector<Key>{Esc});
  EXPECT_FALSE(decoder.Incomplete());

  decoder.Feed("\x1b[");  // Alt+[ or a sequence cut off: nothing after the pause
  EXPECT_TRUE(decoder.Incomplete());
  EXPECT_TRUE(Drain(decoder, true).empty());
  EXPECT_FALSE(decoder.Incomplete());

  decoder.Feed("\xd0");  // half a character
  EXPECT_TRUE(decoder.Incomplete());
  // 0xd0 0xb4 is the letter д, which is 0xa4 in code page 866.
  decoder.Feed("\xb4");
  EXPECT_EQ(KeysOf(Drain(decoder)), (std::vector<Key>{{0xa4, 0}}));
}

// Each reply stands between a typed a and an Up arrow, to show that it comes out as one event,
// whole with its terminator, and takes nothing from the keys on either side.
TEST(KeyDecoder, RepliesAreKeptApartFromKeys) {
  const std::vector<std::string_view> replies = {
      "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",  // device attributes
      "\x1b[?1;2c",
      "\x1b[>41;379;0c",
      "\x1b[6;20;10t",  // cell size
      "\x1b[8;80;25t",
      "\x1b[?2;0;800;500S",   // graphics attributes
      "\x1b_Gi=31;OK\x1b\\",  // graphics protocol answer
      "\x1bP1$r0m\x1b\\",
  };
  for (std::string_view reply : replies) {
    KeyDecoder decoder;
    decoder.Feed(std::string("a") + std::string(reply) + "\x1b[A");
    const std::vector<TerminalEvent> events = Drain(decoder);
    // Must be an ASSERT: the lines below index three events.
    ASSERT_EQ(events.size(), 3u) << testing::PrintToString(reply);
    EXPECT_EQ(events[0].key, Char('a'));
    EXPECT_EQ(events[1].kind, TerminalEvent::Kind::Reply);
    EXPECT_EQ(events[1].reply, reply);
    EXPECT_EQ(events[2].kind, TerminalEvent::Kind::Key);
    EXPECT_EQ(events[2].key, Up);
  }
}

TEST(KeyDecoder, ABegunReplyIsNotCutByThePause) {
  for (std::string_view reply : {"\x1b_Gi=31;OK\x1b\\", "\x1b[?62;c", "\x1bP>|xterm\x1b\\"}) {
    KeyDecoder decoder;
    // Here cut is the number of bytes fed so far. For the seven bytes of "ESC [ ? 6 2 ; c" it runs
    // from 1 to 6, the checks apply from 3 on, and the final c is fed after the loop. Feeding
    // comes before the continue, or skipped checks would also lose bytes.
    for (size_t cut = 1; cut < reply.size(); ++cut) {
      decoder.Feed(reply.substr(cut - 1, 1));
      // "ESC [" alone may still be a key; an ESC last after the pause is the Esc key.
      if (cut < 3 || reply[cut - 1] == '\x1b') continue;
      EXPECT_TRUE(Drain(decoder, true).empty()) << testing::PrintToString(reply.substr(0, cut));
      EXPECT_TRUE(decoder.Incomplete());
    }
    decoder.Feed(reply.substr(reply.size() - 1));
    const std::vector<TerminalEvent> events = Drain(decoder);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].reply, reply);
  }
}

// A key typed into an unfinished string ends it, so the keyboard never goes deaf; Esc after
// the pause is still Esc.
TEST(KeyDecoder, ControlKeysEndAnUnfinishedString) {
  KeyDecoder decoder;
  // Enter ends the first string, whose text is discarded, so the 5 is a key again. The last ESC
  // could begin the "ESC \" that closes the second string, so it waits for the pause.
  decoder.Feed("\x1b_Gi=31\r5\x1bPabc\x1b");
  EXPECT_EQ(KeysOf(Drain(decoder)), (std::vector<Key>{Enter, Char('5')}));
  EXPECT_EQ(KeysOf(Drain(decoder, true)), std::vector<Key>{Esc});
}

TEST(KeyDecoder, OverlongSequencesAreDropped) {
  for (std::string_view start : {"\x1b_", "\x1bP", "\x1b[?", "\x1b["}) {
    KeyDecoder decoder;
    decoder.Feed(start);
    // The filler has to keep the sequence open: digits are parameters after "ESC [", where a
    // letter would end it, while a string accepts x.
    const std::string filler(9000, start[1] == '[' ? '1' : 'x');
    for (size_t i = 0; i < filler.size(); i += 100) {
      decoder.Feed(std::string_view(filler).substr(i, 100));
      Drain(decoder);
    }
    decoder.Feed("\r");
    const std::vector<TerminalEvent> events = Drain(decoder);
    ASSERT_FALSE(events.empty());
    // Only the last event is compared; what the decoder makes of the filler before it is left
    // open.
    EXPECT_EQ(events.back().key, Enter) << testing::PrintToString(start);
    EXPECT_FALSE(decoder.Incomplete());
  }
}

TEST(KeyDecoder, GarbageNeverStopsTheDecoder) {
  // The fixed seed repeats the same input on each run with the same library, so a failure can be
  // reproduced.
  std::mt19937 random(866);
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 9);
  const std::string_view starts[] = {"\x1b",  "\x1b[",  "\x1b_", "\x1bP",
                                     "\x1bO", "\x1b[?", "\x1b[["};
  KeyDecoder decoder;
  for (int round = 0; round < 20000; ++round) {
    std::string chunk;
    // About one round in ten begins with a sequence opener, since purely random bytes would seldom
    // form one.
    if (pick(random) == 0) chunk = starts[static_cast<size_t>(pick(random)) % std::size(starts)];
    chunk.push_back(static_cast<char>(byte(random)));
    decoder.Feed(chunk);
    // Nothing is asserted in the loop: the point is that each drain returns. About one in ten is
    // told that the pause has passed.
    Drain(decoder, pick(random) == 0);
  }
  decoder.Feed("\x1b\\\x03");  // ends any string still open; then a key must come through
  Drain(decoder, true);
  decoder.Feed("z");
  EXPECT_EQ(KeysOf(Drain(decoder)), std::vector<Key>{Char('z')});
}

}  // namespace
}  // namespace console
