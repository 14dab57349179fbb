/*
 * Checks that decompressFrame gives back the bytes compressFrame was given, and throws
 * CorruptFrame once the frame, the recorded length or the prefix is altered. Generated reports
 * stand in for two versions of one file, the earlier serving as prefix for the later.
 */
#include "history/compression.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::history {
namespace {

// A report whose every tenth line holds `seed`.
std::string reportLike(int lines, int seed) {
  std::string s = "Planet Name\tOwner\tPopulation\r\n";
  for (int i = 0; i < lines; ++i)
    s += "Planet " + std::to_string(i) + "\tRace\t" + std::to_string(i % 10 == 0 ? seed : i * 7919 % 100000) +
         "\r\n";
  return s;
}

TEST(Compression, FramesGiveBackTheBytes) {
  const std::string base = reportLike(2000, 1);
  const std::string next = reportLike(2000, 2);
  struct Case {
    const char* what;
    std::string bytes;
    std::string prefix;
  };
  // The explicit length 5 keeps the leading zero byte, which would otherwise end the string at
  // once.
  const Case cases[] = {
      {"nothing", "", ""},
      {"whole", base, ""},
      {"against an earlier version", next, base},
      {"bytes no text holds", std::string("\0\xff\r\n\x80", 5), ""},
  };
  for (const Case& c : cases) {
    const std::string frame = compressFrame(c.bytes, c.prefix);
    EXPECT_EQ(decompressFrame(frame, c.bytes.size(), c.prefix), c.bytes) << c.what;
  }
  // The differences from the year before are much smaller than the whole file compressed.
  EXPECT_LT(compressFrame(next, base).size() * 4, compressFrame(next).size());
}

TEST(Compression, ADamagedFrameIsRefused) {
  const std::string base = reportLike(500, 1);
  const std::string bytes = reportLike(500, 2);
  const std::string frame = compressFrame(bytes, base);
  std::string flipped = frame;
  // XOR with a nonzero mask always changes the byte, whatever it held.
  flipped[flipped.size() / 2] ^= 0x20;
  struct Case {
    const char* what;
    std::string frame;
    size_t size;
    std::string prefix;
  };
  // The foreign prefix is as long as the real one, so only its content differs.
  const Case cases[] = {
      {"a byte changed", flipped, bytes.size(), base},
      {"cut short", frame.substr(0, frame.size() - 8), bytes.size(), base},
      {"another length recorded", frame, bytes.size() - 1, base},
      {"without its base", frame, bytes.size(), ""},
      {"with another base", frame, bytes.size(), std::string(base.size(), 'z')},
      {"no frame at all", "not zstd", 8, ""},
  };
  for (const Case& c : cases) EXPECT_THROW(decompressFrame(c.frame, c.size, c.prefix), CorruptFrame) << c.what;
}

}  // namespace
}  // namespace corvane::history
