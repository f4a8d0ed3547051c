// TPngImage: header colour types, bit and partial transparency, alpha rows, pixels, drawing
// blended by alpha, assignment to and from bitmaps, streams and malformed data.
#include <gtest/gtest.h>

#include <memory>

#include "GraphicsTestSupport.h"
#include "PngBuilder.h"
#include "vcl/Graphics.h"

namespace {

using gfxtest::Fill;
using gfxtest::PngBuilder;

// Exercises TPngImage on PNG bytes that PngBuilder assembles in memory. Load wraps the bytes in a
// string stream and hands back the decoded picture, so a test states raw samples and then looks at
// the header, transparency mode, pixels and alpha rows that came out. The drawing tests paint the
// picture over a bitmap that Fill has prepared and read the canvas back, while the assignment and
// stream tests pass it through another object and compare. An exception from decoding leaves Load
// and fails the calling test. The tests share no state and can run in any order.
std::unique_ptr<TPngImage> Load(const std::string& bytes) {
  auto png = std::make_unique<TPngImage>();
  TStringStream stream(bytes);
  png->LoadFromStream(stream);
  return png;
}

TEST(TPngImage, HeaderAndTransparencyOfEachColourType) {
  struct Case {
    const char* name;
    std::string bytes;
    int colorType;
    int bitDepth;
    // Bit mode means one colour is wholly clear and the rest opaque. An alpha channel, or a
    // palette entry that is neither 0 nor 255, gives partial mode, and then no single transparent
    // colour is reported.
    TPngTransparencyMode mode;
    TColor transparent;
  };
  // Grey and colour images give tRNS two bytes per sample, high byte first, while palettes give
  // one alpha byte per entry. So {0, 0x80} names grey level 0x80, and in the sixteen-bit case only
  // the high bytes 0x12, 0x56 and 0x9A reach the expected colour. The two-bit row 0x1B packs the
  // levels 0, 1, 2 and 3 into one byte; level 3 is the highest at that depth, so its colour is
  // white.
  const Case cases[] = {
      {"grey", PngBuilder(2, 1, 8, 0).Row({0x00, 0x80}).Build(), COLOR_GRAYSCALE, 8, ptmNone, clNone},
      {"grey with a transparent level", PngBuilder(2, 1, 8, 0).Transparency({0, 0x80}).Row({0x00, 0x80}).Build(),
       COLOR_GRAYSCALE, 8, ptmBit, TColor(RGB(0x80, 0x80, 0x80))},
      {"two-bit grey with a transparent level", PngBuilder(4, 1, 2, 0).Transparency({0, 3}).Row({0x1B}).Build(),
       COLOR_GRAYSCALE, 2, ptmBit, clWhite},
      {"colour", PngBuilder(1, 1, 8, 2).Row({1, 2, 3}).Build(), COLOR_RGB, 8, ptmNone, clNone},
      {"colour with a transparent colour",
       PngBuilder(2, 1, 8, 2).Transparency({0, 0xFF, 0, 0, 0, 0xFF}).Row({0xFF, 0, 0xFF, 1, 2, 3}).Build(), COLOR_RGB,
       8, ptmBit, clFuchsia},
      {"palette", PngBuilder(2, 1, 8, 3).Palette({0xFF0000, 0x0000FF}).Row({0, 1}).Build(), COLOR_PALETTE, 8, ptmNone,
       clNone},
      {"palette with one clear entry",
       PngBuilder(2, 1, 8, 3).Palette({0xFF0000, 0x0000FF}).Transparency({255, 0}).Row({0, 1}).Build(), COLOR_PALETTE,
       8, ptmBit, clBlue},
      {"palette with partial entries",
       PngBuilder(2, 1, 8, 3).Palette({0xFF0000, 0x0000FF}).Transparency({128, 0}).Row({0, 1}).Build(), COLOR_PALETTE,
       8, ptmPartial, clNone},
      {"grey with alpha", PngBuilder(1, 1, 8, 4).Row({0x40, 0x80}).Build(), COLOR_GRAYSCALEALPHA, 8, ptmPartial, clNone},
      {"colour with alpha", PngBuilder(1, 1, 8, 6).Row({1, 2, 3, 4}).Build(), COLOR_RGBALPHA, 8, ptmPartial, clNone},
      {"sixteen-bit colour with a transparent colour",
       PngBuilder(1, 1, 16, 2).Transparency({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}).Row({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}).Build(),
       COLOR_RGB, 16, ptmBit, TColor(RGB(0x12, 0x56, 0x9A))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto png = Load(c.bytes);
    EXPECT_EQ(png->Header().ColorType, c.colorType);
    EXPECT_EQ(png->Header().BitDepth, c.bitDepth);
    EXPECT_EQ(png->TransparencyMode(), c.mode);
    EXPECT_EQ(png->TransparentColor(), c.transparent);
    EXPECT_EQ(png->Transparent(), c.mode != ptmNone);
    // Alpha rows belong to the colour type, not to the mode: the palette with partial entries is
    // ptmPartial and still has none.
    EXPECT_EQ(png->AlphaScanline(0) != nullptr, c.colorType == COLOR_GRAYSCALEALPHA || c.colorType == COLOR_RGBALPHA);
  }
}

TEST(TPngImage, PixelsReadAndWriteColours) {
  auto png = Load(PngBuilder(2, 1, 8, 6).Row({0x10, 0x20, 0x30, 0xFF, 0xFF, 0, 0, 0x40}).Build());
  EXPECT_EQ(png->Width(), 2);
  EXPECT_EQ(png->Height(), 1);
  EXPECT_EQ(png->Pixels(0, 0), TColor(RGB(0x10, 0x20, 0x30)));
  EXPECT_EQ(png->Pixels(1, 0), clRed);
  EXPECT_EQ(png->AlphaScanline(0)[1], 0x40);
  // Column 2 is one past the last; reading there answers clNone instead of raising.
  EXPECT_EQ(png->Pixels(2, 0), clNone);
  // A system colour is resolved before it is stored, so the pixel reads back as plain RGB.
  png->SetPixels(0, 0, clBtnFace);
  EXPECT_EQ(png->Pixels(0, 0), TColor(ColorToRGB(clBtnFace)));
  png->SetPixels(-1, 5, clRed);  // outside: nothing
  // The row pointer leads into the image itself, so the next call sees the write.
  png->AlphaScanline(0)[0] = 7;
  EXPECT_EQ(png->AlphaScanline(0)[0], 7);
  EXPECT_EQ(png->AlphaScanline(1), nullptr);
  EXPECT_THROW(png->SetWidth(5), EInvalidGraphicOperation);
}

TEST(TPngImage, CreateAlphaMakesAnOpaqueChannelAndDropsBitTransparency) {
  struct Case {
    const char* name;
    std::string bytes;
    int colorType;
  };
  // The colour case declares black transparent and starts with a black pixel, so its expected
  // alpha of 255 shows that the old key is dropped rather than turned into alpha. PNG has no
  // palette type with an alpha channel, so the palette case becomes full colour.
  const Case cases[] = {
      {"colour", PngBuilder(2, 1, 8, 2).Transparency({0, 0, 0, 0, 0, 0}).Row({0, 0, 0, 9, 9, 9}).Build(), COLOR_RGBALPHA},
      {"grey", PngBuilder(2, 1, 8, 0).Row({0, 9}).Build(), COLOR_GRAYSCALEALPHA},
      {"palette", PngBuilder(2, 1, 8, 3).Palette({0xFF0000, 0x00FF00}).Row({0, 1}).Build(), COLOR_RGBALPHA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto png = Load(c.bytes);
    png->CreateAlpha();
    EXPECT_EQ(png->Header().ColorType, c.colorType);
    ASSERT_NE(png->AlphaScanline(0), nullptr);
    EXPECT_EQ(png->AlphaScanline(0)[0], 255);
    EXPECT_EQ(png->AlphaScanline(0)[1], 255);
    // The mode is partial although both alpha values are 255, because the channel alone decides
    // it.
    EXPECT_EQ(png->TransparencyMode(), ptmPartial);
    EXPECT_EQ(png->TransparentColor(), clNone);
  }
}

TEST(TPngImage, DrawBlendsByAlphaAndScales) {
  // Red fully opaque, red at half, red clear.
  auto png = Load(PngBuilder(3, 1, 8, 6).Row({255, 0, 0, 255, 255, 0, 0, 128, 255, 0, 0, 0}).Build());
  TBitmap target;
  Fill(target, 6, 2, clBlue);
  target.Canvas()->Draw(0, 0, png.get());
  EXPECT_EQ(target.Canvas()->Pixels(0, 0), clRed);
  const TColor half = target.Canvas()->Pixels(1, 0);
  // Half red over blue: 255 * 128 / 255 = 128 red and 255 * 127 / 255 = 127 blue. The tolerance of
  // 2 leaves room for rounding.
  EXPECT_NEAR(GetRValue(half), 128, 2);
  EXPECT_NEAR(GetBValue(half), 127, 2);
  EXPECT_EQ(target.Canvas()->Pixels(2, 0), clBlue);
  // Draw covers only the picture's own 3 by 1 pixels, so the second row stays blue.
  EXPECT_EQ(target.Canvas()->Pixels(0, 1), clBlue);

  // The first drawing left red behind, which would hide a clear pixel that was wrongly painted.
  Fill(target, 6, 2, clBlue);
  target.Canvas()->StretchDraw(Rect(0, 0, 6, 2), png.get());
  // Doubled both ways, source column 0 fills target columns 0 and 1 in both rows, and the clear
  // column 2 falls on 4 and 5.
  EXPECT_EQ(target.Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(target.Canvas()->Pixels(5, 1), clBlue);
}

TEST(TPngImage, DrawLeavesTheBitTransparentColourOut) {
  auto png = Load(
      PngBuilder(2, 1, 8, 3).Palette({0x00FF00, 0xFF00FF}).Transparency({255, 0}).Row({0, 1}).Build());
  TBitmap target;
  Fill(target, 2, 1, clBlue);
  target.Canvas()->Draw(0, 0, png.get());
  EXPECT_EQ(target.Canvas()->Pixels(0, 0), clLime);
  EXPECT_EQ(target.Canvas()->Pixels(1, 0), clBlue);
  // An opaque image covers everything.
  auto opaque = Load(PngBuilder(1, 1, 8, 2).Row({1, 2, 3}).Build());
  target.Canvas()->Draw(1, 0, opaque.get());
  EXPECT_EQ(target.Canvas()->Pixels(1, 0), TColor(RGB(1, 2, 3)));
}

TEST(TPngImage, AssignFromABitmapMakesAnEightBitColourImage) {
  TBitmap bitmap;
  Fill(bitmap, 3, 2, clYellow, pf32bit);
  // Marking the last pixel of the last row makes swapped or flipped axes show up.
  bitmap.Canvas()->SetPixels(2, 1, clNavy);
  auto png = std::make_unique<TPngImage>();
  png->Assign(&bitmap);
  EXPECT_EQ(png->Header().ColorType, COLOR_RGB);
  EXPECT_EQ(png->Header().BitDepth, 8);
  EXPECT_EQ(png->Width(), 3);
  EXPECT_EQ(png->Height(), 2);
  EXPECT_EQ(png->TransparencyMode(), ptmNone);
  EXPECT_EQ(png->Pixels(0, 0), clYellow);
  EXPECT_EQ(png->Pixels(2, 1), clNavy);

  TPngImage copy;
  // The assigned image is plain RGB and has no alpha rows until this call.
  png->CreateAlpha();
  png->AlphaScanline(1)[2] = 9;
  copy.Assign(png.get());
  // Changed after the copy was taken; the copy must keep 9, so the two may not share alpha
  // storage.
  png->AlphaScanline(1)[2] = 10;
  EXPECT_EQ(copy.AlphaScanline(1)[2], 9);
  EXPECT_EQ(copy.Header().ColorType, COLOR_RGBALPHA);
}

TEST(TPngImage, AssignToABitmapKeepsAlphaOrTheColourKey) {
  auto alpha = Load(PngBuilder(1, 1, 8, 6).Row({1, 2, 3, 4}).Build());
  TBitmap b;
  b.Assign(alpha.get());
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  // Alpha sits in the top byte, followed by red, green and blue. The colours are not multiplied by
  // alpha, which at 4 of 255 would reduce them all to 0.
  EXPECT_EQ(static_cast<std::uint32_t*>(b.ScanLine(0))[0], 0x04010203u);

  auto keyed = Load(PngBuilder(2, 1, 8, 2).Transparency({0, 0xFF, 0, 0, 0, 0xFF}).Row({0xFF, 0, 0xFF, 1, 2, 3}).Build());
  // The same bitmap is reused, so its 32-bit format from the first assignment has to be replaced.
  b.Assign(keyed.get());
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.TransparentColor(), clFuchsia);
}

TEST(TPngImage, StreamsRoundTripAndStopAfterTheImage) {
  auto png = Load(PngBuilder(2, 1, 8, 6).Row({1, 2, 3, 4, 5, 6, 7, 255}).Build());
  TMemoryStream stream;
  png->SaveToStream(stream);
  png->SaveToStream(stream);
  stream.SetPosition(0);
  TPngImage first, second;
  first.LoadFromStream(stream);
  const std::int64_t afterFirst = stream.Position();
  // Two equal images lie back to back. Loading must stop right behind the first, or the second
  // load would not find its signature.
  EXPECT_EQ(afterFirst * 2, stream.Size());
  second.LoadFromStream(stream);
  for (TPngImage* loaded : {&first, &second}) {
    EXPECT_EQ(loaded->Header().ColorType, COLOR_RGBALPHA);
    EXPECT_EQ(loaded->Pixels(1, 0), TColor(RGB(5, 6, 7)));
    EXPECT_EQ(loaded->AlphaScanline(0)[0], 4);
  }
  TPngImage empty;
  EXPECT_THROW(empty.SaveToStream(stream), EInvalidGraphicOperation);
}

TEST(TPngImage, MalformedDataIsRejectedAndChangesNothing) {
  const std::string good = PngBuilder(1, 1, 8, 2).Row({1, 2, 3}).Build();
  std::string badCrc = good;
  // The signature takes 8 bytes, then come 4 of length, 4 of type and 13 of header, so the CRC
  // occupies offsets 29 to 32.
  badCrc[30] ^= 0x55;  // inside IHDR's CRC
  const std::string inputs[] = {
      "",
      "not a png",
      good.substr(0, good.size() / 2),
      badCrc,
      PngBuilder(1, 1, 8, 3).Row({5}).Build(),  // a palette image without a palette
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input.size());
    // Every input meets a picture that already holds an image, so the checks below can tell
    // whether the failed load kept it and put the stream back at its start.
    auto png = Load(PngBuilder(1, 1, 8, 2).Row({9, 9, 9}).Build());
    TStringStream stream(input);
    EXPECT_THROW(png->LoadFromStream(stream), EInvalidGraphic);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(png->Pixels(0, 0), TColor(RGB(9, 9, 9)));
  }
}

TEST(TPngImage, CreateBlankChecksItsArguments) {
  auto png = std::make_unique<TPngImage>();
  png->CreateBlank(COLOR_RGBALPHA, 8, 4, 3);
  EXPECT_EQ(png->Width(), 4);
  EXPECT_EQ(png->AlphaScanline(2)[3], 0);
  // 5 is not among the PNG colour types, which are 0, 2, 3, 4 and 6.
  EXPECT_THROW(png->CreateBlank(5, 8, 4, 3), EInvalidGraphicOperation);
  EXPECT_THROW(png->CreateBlank(COLOR_RGB, 8, 0, 3), EInvalidGraphicOperation);
  // Ten thousand million pixels: each side is acceptable as a number, but their product exceeds 32
  // bits.
  EXPECT_THROW(png->CreateBlank(COLOR_RGB, 8, 100000, 100000), EInvalidGraphicOperation);
  EXPECT_EQ(png->Width(), 4);
}

}  // namespace
