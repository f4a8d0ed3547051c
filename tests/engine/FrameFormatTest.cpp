// The engine's frame format codes against the rows of the one frame layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "engine/Decoder.h"
#include "framelayout/FrameLayout.h"

namespace {

using framelayout::Planes;

// What the decoders, the job and the encoder objects take each code to mean.
struct EngineFormat {
  TVideoFormatCode code;
  std::string_view name;
  int bitsPerPixel;
  Planes planes;
  bool bottomUp;
};

constexpr EngineFormat kEngineFormats[] = {
    {vfYUY2, "YUY2", 16, Planes::Packed, false}, {vfRGB24, "RGB24", 24, Planes::Packed, true},
    {vfRGB32, "RGB32", 32, Planes::Packed, true}, {vfYV12, "YV12", 12, Planes::YVU, false},
    {vfIYUV, "IYUV", 12, Planes::YUV, false},
};

// Finds the row by its code without comparing pointers, which the sanitizer builds cannot do
// at compile time.
constexpr bool Agrees(const EngineFormat& format) {
  for (const framelayout::FrameFormatDescriptor& row : framelayout::kFrameFormats)
    if (row.code == int(format.code))
      return row.name == format.name && row.bitsPerPixel == format.bitsPerPixel && row.planes == format.planes &&
             row.bottomUp == format.bottomUp;
  return false;
}

// A row that drifts from the engine's code stops the build before any test runs.
static_assert(std::all_of(std::begin(kEngineFormats), std::end(kEngineFormats), Agrees));
static_assert(std::size(kEngineFormats) == std::size(framelayout::kFrameFormats));

TEST(FrameFormats, EveryEngineCodeHasItsOwnDescriptorRow) {
  for (const EngineFormat& format : kEngineFormats) {
    SCOPED_TRACE(format.name);
    EXPECT_TRUE(Agrees(format));
    const framelayout::FrameFormatDescriptor* row = framelayout::FindFrameFormat(format.code);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->code, int(format.code));
    // The bytes of a frame follow from the row: bits per pixel over an even picture.
    EXPECT_EQ(framelayout::FrameBytes(format.code, 16, 8), std::size_t(16 * 8 * format.bitsPerPixel / 8));
  }
  EXPECT_EQ(framelayout::FindFrameFormat(0), nullptr);
  EXPECT_EQ(framelayout::FindFrameFormat(vfIYUV + 1), nullptr);
}

}  // namespace
