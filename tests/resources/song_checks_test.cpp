#include <gtest/gtest.h>

#include "tests/resources/all_problems.h"

#include <string>
#include <vector>

#include "resources/checks.h"

namespace resources {
namespace {

constexpr std::size_t kOrderOffset = 1536;
constexpr std::uint8_t kOrder[] = {0, 1, 1, 0};
constexpr SongShape kShape{1587 + 2 * 1152 + 1, kOrder, 3};

// A module of two patterns with three instruments set.
ByteVector GoodSong() {
  ByteVector song(kShape.size, 0);
  song[0] = 0x21;
  song[12 * 5 + 11] = 0x10;
  song[12 * 127] = 0x01;
  std::fill(song.begin() + kOrderOffset, song.begin() + kOrderOffset + 51, 0xFF);
  std::copy(std::begin(kOrder), std::end(kOrder), song.begin() + kOrderOffset);
  song[1587 + 1152 + 18 * 3] = 0x30;  // a note in the second pattern
  return song;
}

TEST(SongTest, AcceptsAModuleOfTheGivenShape) {
  EXPECT_EQ(AllOf(CheckSong("S", GoodSong(), kShape)), "");
}

TEST(SongTest, RefusesASizeThatIsNoWholeNumberOfPatterns) {
  ByteVector song = GoodSong();
  song.push_back(0);
  EXPECT_EQ(AllOf(CheckSong("SongTwo", song, kShape)),
            "SongTwo: 3893 bytes: a module is 1,587 + 1,152 x patterns + 1 bytes\n");
}

TEST(SongTest, RefusesAnotherNumberOfPatterns) {
  ByteVector song = GoodSong();
  song.insert(song.end() - 1, 1152, 0);
  EXPECT_EQ(AllOf(CheckSong("SongTwo", song, kShape)), "SongTwo: 5044 bytes: must be 3892 bytes\n");
}

TEST(SongTest, RefusesOrderEntriesThatNameNoPattern) {
  ByteVector song = GoodSong();
  song[kOrderOffset + 2] = 2;
  song[kOrderOffset + 3] = 0x80;
  EXPECT_EQ(AllOf(CheckSong("SongOne", song, kShape)),
            "SongOne: offset 1538: order entry 2 names no pattern; there are 2\n"
            "SongOne: offset 1539: order entry 0x80 must be below 0x80\n"
            "SongOne: offset 1536: the order list is 0,1,2,128, must be 0,1,1,0\n");
}

TEST(SongTest, RefusesAnOrderListWithoutEnd) {
  ByteVector song = GoodSong();
  std::fill(song.begin() + kOrderOffset, song.begin() + kOrderOffset + 51, 1);
  const std::string problems = AllOf(CheckSong("SongOne", song, kShape));
  EXPECT_NE(problems.find("SongOne: offset 1536: the order list must end with 0xFF\n"),
            std::string::npos)
      << problems;
}

TEST(SongTest, RefusesAnotherOrderList) {
  ByteVector song = GoodSong();
  song[kOrderOffset + 3] = 0xFF;
  EXPECT_EQ(AllOf(CheckSong("SongOne", song, kShape)),
            "SongOne: offset 1536: the order list is 0,1,1, must be 0,1,1,0\n");
}

TEST(SongTest, RefusesAnotherInstrumentCount) {
  ByteVector song = GoodSong();
  song[12 * 127] = 0;
  EXPECT_EQ(AllOf(CheckSong("SongOne", song, kShape)),
            "SongOne: instruments: 2 instruments are set, must be 3\n");
}

TEST(SongTest, RefusesALastByteOtherThanZero) {
  ByteVector song = GoodSong();
  song.back() = 0x1A;
  EXPECT_EQ(AllOf(CheckSong("SongOne", song, kShape)),
            "SongOne: offset 3891: the last byte must be 0x00\n");
}

TEST(SongTest, RefusesATruncatedFileWithoutReadingPastIt) {
  EXPECT_EQ(AllOf(CheckSong("SongOne", ByteVector(100, 0), kShape)),
            "SongOne: 100 bytes: a module is 1,587 + 1,152 x patterns + 1 bytes\n");
  EXPECT_EQ(AllOf(CheckSong("SongOne", ByteVector(), kShape)),
            "SongOne: 0 bytes: a module is 1,587 + 1,152 x patterns + 1 bytes\n");
}

}  // namespace
}  // namespace resources
