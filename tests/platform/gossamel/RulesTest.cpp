// The library's pure rules at their edges: bounded name copies, 32-bit sizes, buffers that do
// not overflow, the quality scale and key-frame spacing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "SetUp.h"
#include "gossamel/Gossamel.h"

namespace gossamel {
namespace {

TEST(GossamelRules, NameCopyStopsAtTheCallersBuffer) {
  // The 64 extra '#' bytes stand behind the size the library promises to respect, so a copy that
  // runs on shows up as a changed byte.
  std::vector<char> buffer(WMV_NAME_BUFFER_SIZE + 64, '#');
  CopyName(std::string(3000, 'n'), buffer.data());
  EXPECT_EQ(std::strlen(buffer.data()), std::size_t(WMV_NAME_BUFFER_SIZE - 1));
  for (std::size_t i = WMV_NAME_BUFFER_SIZE; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << i;
  // The buffer still holds the long run of 'n', so this passes only if the short copy writes its
  // own terminator.
  CopyName("Windows Media Video 8", buffer.data());
  EXPECT_STREQ(buffer.data(), "Windows Media Video 8");
  CopyName("ignored", nullptr);
}

TEST(GossamelRules, OutputSizeSaturatesAt32Bits) {
  EXPECT_EQ(SaturateToUint32(0), 0u);
  EXPECT_EQ(SaturateToUint32(-5), 0u);
  // The largest value that is still exact, then the limit itself, then the first value that would
  // wrap to 0 if it were cut to 32 bits.
  EXPECT_EQ(SaturateToUint32(4294967294LL), 4294967294u);
  EXPECT_EQ(SaturateToUint32(4294967295LL), 4294967295u);
  EXPECT_EQ(SaturateToUint32(4294967296LL), 4294967295u);
  EXPECT_EQ(SaturateToUint32(50'000'000'000LL), 4294967295u);
}

TEST(GossamelRules, BufferBitsDoNotOverflowTheEncodersInteger) {
  // Bits per second times milliseconds, divided by 1000: 768000 * 10000 / 1000 = 7680000.
  EXPECT_EQ(BufferBits(768000, 10000), 7680000);
  EXPECT_EQ(BufferBits(100'000'000, 10000), 1'000'000'000);
  EXPECT_EQ(BufferBits(1'000'000'000, 10000), INT32_MAX);  // 1e10 bits must not wrap
  EXPECT_EQ(BufferBits(INT32_MAX, INT32_MAX), INT32_MAX);
  EXPECT_EQ(BufferBits(768000, 0), 0);
  EXPECT_EQ(BufferBits(-1, 1000), 0);
}

TEST(GossamelRules, QualityRunsFromCoarsestToFinestQuantiser) {
  EXPECT_EQ(QuantiserForQuality(1), 31);
  EXPECT_EQ(QuantiserForQuality(100), 2);
  EXPECT_EQ(QuantiserForQuality(-20), 31);
  EXPECT_EQ(QuantiserForQuality(500), 2);
  // Neighbouring qualities may share a quantiser, but a higher quality must not get a coarser one.
  for (int q = 2; q <= 100; ++q) EXPECT_LE(QuantiserForQuality(q), QuantiserForQuality(q - 1)) << q;
  EXPECT_EQ(MinQuantiserForQuality(100), 2);
  EXPECT_EQ(MinQuantiserForQuality(0), 8);
}

TEST(GossamelRules, KeyFrameSpacingInFrames) {
  // 8 * 23.97 = 191.76 frames, which becomes 192. Below, zero seconds still gives a spacing of 1,
  // and 1000 * 30 = 30000 is held to 600.
  EXPECT_EQ(KeyframeInterval(8, 23.97), 192);
  EXPECT_EQ(KeyframeInterval(1, 10), 10);
  EXPECT_EQ(KeyframeInterval(0, 25), 1);
  EXPECT_EQ(KeyframeInterval(1000, 30), 600);
}

}  // namespace
}  // namespace gossamel
