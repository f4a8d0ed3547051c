// The "Data" property of a 32-bit bitmap: its exact bytes, the filer round trip, and malformed
// data that must be refused before anything is allocated or changed.
#include <gtest/gtest.h>

#include <cstring>

#include "Bitmap32TestSupport.h"
#include "vcl/Filer.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

std::vector<std::uint8_t> Bytes(TMemoryStream& stream) {
  return std::vector<std::uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}

TEST(DataTest, TwoPixelsAreSixteenBytesInTheirOrder) {
  TBitmap32 bitmap;
  SetPixels(bitmap, {{0x44332211, 0x88776655}});
  TMemoryStream stream;
  bitmap.WriteData(stream);
  EXPECT_EQ(Bytes(stream), (std::vector<std::uint8_t>{0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0x55,
                                                      0x66, 0x77, 0x88}));
  stream.SetPosition(0);
  TBitmap32 back;
  EventCounter events(back);
  back.ReadData(stream);
  EXPECT_EQ(Pixels(back), Pixels(bitmap));
  EXPECT_EQ(events.changes, 2);  // the size change, then the read
}

TEST(DataTest, RowsRunFromTheTop) {
  TBitmap32 bitmap;
  SetPixels(bitmap, {{1}, {2}});
  TMemoryStream stream;
  bitmap.WriteData(stream);
  EXPECT_EQ(Bytes(stream), (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(DataTest, TheFilerStoresDataOnlyWhenThereIsSomething) {
  TBitmap32 bitmap;
  SetPixels(bitmap, {{0xFF010203, 0x80040506}, {0x00070809, 0xFFFFFFFF}});
  TMemoryStream stream;
  WritePropertiesToStream(stream, bitmap);
  stream.SetPosition(0);
  TBitmap32 back;
  ReadPropertiesFromStream(stream, back);
  EXPECT_EQ(Pixels(back), Pixels(bitmap));

  TBitmap32 empty;
  TMemoryStream emptyStream;
  WritePropertiesToStream(emptyStream, empty);
  emptyStream.SetPosition(0);
  ReadPropertiesFromStream(emptyStream, back);  // no "Data": the bitmap keeps its pixels
  EXPECT_EQ(Pixels(back), Pixels(bitmap));
  EXPECT_LT(emptyStream.Size(), stream.Size() - 16);
}

TEST(DataTest, ANegativeSizeReadsAsZero) {
  TBitmap32 bitmap;
  bitmap.SetSize(2, 2);
  TMemoryStream stream;
  stream.WriteInteger(-5);
  stream.WriteInteger(3);
  stream.SetPosition(0);
  bitmap.ReadData(stream);
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0) << "no pixels is 0 x 0, whatever the other side said";
  EXPECT_TRUE(bitmap.Empty());
}

// A lying header is refused before anything is allocated: the bitmap keeps its size and pixels,
// and Changed still fires on the way out.
TEST(DataTest, MalformedDataLeavesTheBitmapAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> header;
    int pixelBytes;
  };
  const Case cases[] = {
      {"huge", {30000, 30000}, 64},
      {"byte count overflows 32 bits", {0x7FFFFFFF, 0x7FFFFFFF}, 64},
      {"byte count overflows 32 bits exactly", {0x10000, 0x4000}, 64},
      {"fewer bytes than announced", {2, 2}, 12},
      {"no pixel bytes", {1, 1}, 0},
      {"height missing", {2}, 0},
      {"nothing at all", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap32 bitmap;
    SetPixels(bitmap, {{1, 2, 3}});
    EventCounter events(bitmap);
    TMemoryStream stream;
    for (std::int32_t value : c.header) stream.WriteInteger(value);
    const std::vector<std::uint8_t> pixels(std::size_t(c.pixelBytes), 0xAB);
    if (!pixels.empty()) stream.WriteBuffer(pixels.data(), std::int64_t(pixels.size()));
    stream.SetPosition(0);
    EXPECT_THROW(bitmap.ReadData(stream), EReadError);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 1);
    EXPECT_EQ(Pixels(bitmap), (std::vector<std::vector<TColor32>>{{1, 2, 3}}));
    EXPECT_EQ(events.changes, 1);
    EXPECT_EQ(events.resizes, 0);
  }
}

}  // namespace
}  // namespace bmp32test
