/*
 * Tests a byte chunk that appends values least significant byte first and reads them back from any
 * byte position. Each read returns the position just past the value. A read that does not fit
 * returns -1 and zeroes its output, so a failed read passed as the next read's position makes that
 * read fail too. A chunk built with a capacity refuses any append that would pass it and keeps the
 * bytes it already holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "StateTestSupport.h"
#include "platform/iplug/StateChunk.h"

namespace {

using iplug::StateChunk;
using state_test::Hex;

std::vector<unsigned char> BytesOf(const StateChunk& chunk) {
  return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

TEST(StateChunk, AppendsLeastSignificantByteFirstAndReadsBackByPosition) {
  StateChunk chunk;
  ASSERT_TRUE(chunk.Put(int32_t{-2}));
  ASSERT_TRUE(chunk.Put(1.0f));
  ASSERT_TRUE(chunk.Put(-0.1));
  // The three values are the int32 -2, the float 1.0 and the double -0.1, each in its standard
  // encoding. Each appears with its low byte first, for example 00 00 80 3f for 1.0f.
  EXPECT_EQ(Hex(BytesOf(chunk)), "fe ff ff ff 00 00 80 3f 9a 99 99 99 99 99 b9 bf");

  int32_t i = 0;
  float f = 0.0f;
  double d = 0.0;
  // Each read returns the position after its value: 0 + 4 = 4, 4 + 4 = 8, and 8 + 8 = 16.
  EXPECT_EQ(chunk.Get(&i, 0), 4);
  EXPECT_EQ(chunk.Get(&f, 4), 8);
  EXPECT_EQ(chunk.Get(&d, 8), 16);
  EXPECT_EQ(i, -2);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(d, -0.1);
  // Reads need no alignment: an int32 from the middle of the float and the double.
  EXPECT_EQ(chunk.Get(&i, 6), 10);
  // Bytes 6 to 9 are 80 3f 9a 99, and read low byte first they give 0x999a3f80.
  EXPECT_EQ(i, static_cast<int32_t>(0x999a3f80u));
}

TEST(StateChunk, AReadThatDoesNotFitGivesZeroAndEveryLaterReadFails) {
  StateChunk chunk;
  ASSERT_TRUE(chunk.Put(7.5));
  ASSERT_TRUE(chunk.Put(int32_t{9}));

  double d = -1.0;
  // The chunk holds 8 + 4 = 12 bytes.
  EXPECT_EQ(chunk.Get(&d, 8), -1) << "8 bytes at 8 run past the 12 held";
  EXPECT_EQ(d, 0.0);

  // -1 and -8 are negative and 13 lies past the end. At 12 no bytes are left for an int32.
  for (int32_t pos : {-1, -8, 13, 12}) {
    SCOPED_TRACE(pos);
    int32_t i = -1;
    EXPECT_EQ(chunk.Get(&i, pos), -1);
    EXPECT_EQ(i, 0);
  }
  float f = -1.0f;
  // The inner read fails and returns -1, and that -1 becomes the outer read's position, so the
  // outer read fails as well.
  EXPECT_EQ(chunk.Get(&f, chunk.Get(&d, 100)), -1);
  EXPECT_EQ(f, 0.0f);

  int32_t last = 0;
  EXPECT_EQ(chunk.Get(&last, 8), 12) << "a read that ends exactly at the end fits";
  EXPECT_EQ(last, 9);
}

TEST(StateChunk, AnAppendThatCannotGrowWritesNothing) {
  // The capacity is 10 bytes. After the 4-byte int, a double would reach 12 and is refused. A
  // float reaches 8 and fits, and three more bytes would reach 11.
  StateChunk chunk(10);
  ASSERT_TRUE(chunk.Put(int32_t{1}));
  EXPECT_FALSE(chunk.Put(2.0));
  EXPECT_EQ(Hex(BytesOf(chunk)), "01 00 00 00");
  EXPECT_TRUE(chunk.Put(3.0f)) << "a smaller value still fits";
  EXPECT_FALSE(chunk.PutBytes("abc", 3));
  EXPECT_EQ(chunk.Size(), 8);
}

TEST(StateChunk, LittleEndianDoublesAreLoadedFromAnyAddress) {
  const unsigned char bytes[] = {0xee, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40};
  // Starting at bytes + 1 puts the double at an odd address. Its eight bytes, low byte first,
  // encode 10.0.
  EXPECT_EQ(iplug::LoadLittleEndianDouble(bytes + 1), 10.0);
}

} // namespace
