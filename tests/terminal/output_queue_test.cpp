// The output queue alone: bytes leave in the order added, the limit where the writer must wait,
// and the last picture among the bytes: dropped when superseded unsent, its control string ended
// when cut short, and whether it reached the terminal whole.
#include "terminal/output_queue.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/sequences.h"

namespace {

using terminal::OutputQueue;
using terminal::OutputQueueLimit;
namespace seq = terminal::seq;

// A picture as a control string: "\e_G" `body` ST.
std::string Picture(const std::string& body) { return "\x1b_G" + body + std::string(seq::St); }

// Queues `picture` as the last picture, as a draw over the window does.
void AddPicture(OutputQueue& queue, const std::string& picture) {
  queue.BeginPicture();
  queue.Add(picture);
  queue.EndPicture();
}

TEST(OutputQueue, BytesLeaveInTheOrderTheyCame) {
  OutputQueue queue;
  queue.Add("abc");
  queue.Add("def");
  queue.Taken(2);
  EXPECT_EQ(queue.Unsent(), "cdef");
  queue.Add("g");
  queue.Taken(4);
  EXPECT_EQ(queue.Unsent(), "g");
  queue.Taken(1);
  EXPECT_EQ(queue.Unsent(), "");
  queue.Add("h");
  EXPECT_EQ(queue.Unsent(), "h");
}

TEST(OutputQueue, IsFullOnlyBeyondItsLimitOfUnsentBytes) {
  OutputQueue queue;
  queue.Add(std::string(OutputQueueLimit, 'a'));
  EXPECT_FALSE(queue.Full());
  queue.Add("b");
  EXPECT_TRUE(queue.Full());
  queue.Taken(1);
  EXPECT_FALSE(queue.Full()) << "what the terminal took no longer counts";
  queue.Drop();
  EXPECT_EQ(queue.Unsent(), "");
}

struct SupersededCase {
  const char* name;
  size_t taken;          // bytes of the first picture the terminal took before the next began
  std::string expected;  // what is left unsent of the first picture then
  bool wasWhole;         // what the next picture is told of the first
};

class Superseded : public testing::TestWithParam<SupersededCase> {};

// Text queued after a picture stays, whatever becomes of the picture.
TEST_P(Superseded, TheUnsentPartIsDroppedAndACutStringEnded) {
  const SupersededCase& c = GetParam();
  const std::string first = Picture("first");
  OutputQueue queue;
  AddPicture(queue, first);
  queue.Add("text");
  queue.Taken(c.taken);
  queue.BeginPicture();
  EXPECT_EQ(queue.Unsent(), c.expected + "text");
  EXPECT_EQ(queue.LastPictureTaken(), c.wasWhole);
}

INSTANTIATE_TEST_SUITE_P(
    OutputQueue, Superseded,
    testing::Values(SupersededCase{"NothingTaken", 0, "", false},
                    SupersededCase{"CutShort", 4, std::string(seq::St), false},
                    SupersededCase{"TakenWhole", Picture("first").size(), "", true}),
    [](const testing::TestParamInfo<SupersededCase>& param) { return param.param.name; });

TEST(OutputQueue, TheFirstPictureHasNoneBeforeItLost) {
  OutputQueue queue;
  queue.BeginPicture();
  EXPECT_TRUE(queue.LastPictureTaken());
}

// A drop (a stop, a way out cut short) while some of the picture is unsent: the terminal does not
// hold it, and the next draw is told so; then that draw is the one the terminal holds.
TEST(OutputQueue, APictureWithUnsentBytesInADropIsLost) {
  OutputQueue queue;
  AddPicture(queue, Picture("first"));
  queue.Taken(3);
  queue.Drop();
  AddPicture(queue, Picture("second"));
  EXPECT_FALSE(queue.LastPictureTaken());
  queue.Taken(queue.Unsent().size());
  queue.BeginPicture();
  EXPECT_TRUE(queue.LastPictureTaken());
}

// Its first bytes dropped (a stop while it is drawn), the rest of it is no picture.
TEST(OutputQueue, ADropWhileAPictureIsBeingAddedLosesIt) {
  OutputQueue queue;
  const std::string picture = Picture("first");
  queue.BeginPicture();
  queue.Add(picture.substr(0, 4));
  queue.Drop();
  queue.Add(picture.substr(4));
  queue.EndPicture();
  queue.Taken(queue.Unsent().size());
  queue.BeginPicture();
  EXPECT_FALSE(queue.LastPictureTaken());
}

TEST(OutputQueue, ADropAfterThePictureWentOutWholeLosesNothing) {
  OutputQueue queue;
  const std::string first = Picture("first");
  AddPicture(queue, first);
  queue.Add("text");
  queue.Taken(first.size());
  queue.Drop();
  queue.BeginPicture();
  EXPECT_TRUE(queue.LastPictureTaken());
}

// Half the limit taken and the memory behind it given back: the picture's place is still known.
TEST(OutputQueue, APictureKeepsItsPlaceWhenWhatWasSentIsForgotten) {
  OutputQueue queue;
  const size_t filler = OutputQueueLimit / 2 + 1;
  queue.Add(std::string(filler, 'a'));
  AddPicture(queue, Picture("first"));
  queue.Taken(filler + 4);
  queue.BeginPicture();
  EXPECT_EQ(queue.Unsent(), seq::St);
  EXPECT_FALSE(queue.LastPictureTaken());
}

}  // namespace
