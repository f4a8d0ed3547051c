// TJPEGImage, TIcon and TPicture: decoding, drawing, assignment, the file-kind table and bad data.
#include <gtest/gtest.h>

#include <memory>

#include "GraphicsTestSupport.h"
#include "PngBuilder.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "vcl/Graphics.h"
#include "win32/Pictures.h"

namespace {

using gfxtest::Fill;

// JPEG is lossy, so decoded colours are compared channel by channel with some slack. With the
// default of 24, a red value of 231 still matches 255, while 230 does not.
bool Near(TColor a, TColor b, int tolerance = 24) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A 16 x 8 JPEG, red on the left half and blue on the right, made by ffmpeg from a bitmap.
std::string MakeJpeg(const testsupport::TempDir& dir) {
  TBitmap b;
  Fill(b, 16, 8, clRed);
  b.Canvas()->Brush()->SetColor(clBlue);
  b.Canvas()->FillRect(Rect(8, 0, 16, 8));
  b.SaveToFile(dir / "halves.bmp");
  std::string errors;
  // This is an EXPECT because the ASSERT macros need a function that returns void. When the
  // conversion fails, the path is still returned and loading it fails in the caller. The file
  // lives in the caller's temporary directory, which must outlast its use.
  EXPECT_TRUE(testsupport::RunFfmpeg({"-i", dir / "halves.bmp", "-q:v", "2", dir / "halves.jpg"}, &errors)) << errors;
  return dir / "halves.jpg";
}

TEST(TJPEGImage, DecodesDrawsAndAssignsToBitmaps) {
  testsupport::TempDir dir;
  const std::string file = MakeJpeg(dir);
  TJPEGImage jpeg;
  EXPECT_TRUE(jpeg.Empty());
  jpeg.LoadFromFile(file);
  EXPECT_EQ(jpeg.Width(), 16);
  EXPECT_EQ(jpeg.Height(), 8);

  TBitmap target;
  Fill(target, 32, 8, clWhite);
  // The width doubles, so the border between the colours falls at x = 16. The sampled points 4 and
  // 28 correspond to source columns 2 and 14, well away from the blurred edge.
  target.Canvas()->StretchDraw(Rect(0, 0, 32, 8), &jpeg);
  EXPECT_TRUE(Near(target.Canvas()->Pixels(4, 4), clRed));
  EXPECT_TRUE(Near(target.Canvas()->Pixels(28, 4), clBlue));

  TBitmap b;
  b.Assign(&jpeg);
  EXPECT_EQ(b.Width(), 16);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_TRUE(Near(b.Canvas()->Pixels(2, 2), clRed));

  TJPEGImage copy;
  copy.Assign(&jpeg);
  EXPECT_EQ(copy.Height(), 8);
  TMemoryStream out;
  // A JPEG image can be read, drawn and copied, but it refuses to be saved or resized here, even
  // when it holds a picture.
  EXPECT_THROW(copy.SaveToStream(out), EInvalidGraphicOperation);
  EXPECT_THROW(copy.SetWidth(3), EInvalidGraphicOperation);
}

TEST(TJPEGImage, UndecodableDataIsRejectedAndChangesNothing) {
  testsupport::TempDir dir;
  TJPEGImage jpeg;
  jpeg.LoadFromFile(MakeJpeg(dir));
  const std::string whole = testsupport::ReadFile(dir / "halves.jpg");
  // The inputs are garbage, a real file cut to 40 bytes, and no data at all. Each failure must
  // leave the stream at its starting position and keep the 16 pixel wide image loaded before.
  for (const std::string& input : {std::string("\xFF\xD8\xFF garbage"), whole.substr(0, 40), std::string()}) {
    TStringStream stream(input);
    EXPECT_THROW(jpeg.LoadFromStream(stream), EInvalidGraphic);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(jpeg.Width(), 16);
  }
}

// An icon file of a 16 and a 32 pixel image, each a red square with a clear border pixel.
std::string MakeIconFile() {
  platform::pictures::IconFile file;
  for (int size : {16, 32}) {
    platform::pictures::IconImage image;
    image.width = image.height = size;
    // Colours are 32-bit values with alpha in the top byte, so this is opaque red. In the mask, 0
    // means drawn and 1 means clear. The first pixel gets both a mask of 1 and a colour of 0, so
    // the two agree that it is transparent.
    image.color.assign(std::size_t(size * size), 0xFFFF0000);
    image.mask.assign(std::size_t(size * size), 0);
    image.mask[0] = 1;
    image.color[0] = 0;
    image.sourceBitsPerPixel = 32;
    file.images.push_back(image);
  }
  auto bytes = platform::pictures::EncodeIconFile(file);
  return std::string(bytes->begin(), bytes->end());
}

TEST(TIcon, PicksTheWantedSizeAndDrawsThroughItsMask) {
  TIcon icon;
  EXPECT_TRUE(icon.Empty());
  EXPECT_TRUE(icon.Transparent());
  {
    TStringStream stream(MakeIconFile());
    icon.LoadFromStream(stream);
  }
  EXPECT_EQ(icon.Width(), 32);
  TIcon small;
  // On an empty icon the size states which image is wanted, so it has to be set before loading.
  // Without it the same file gives the 32 pixel image, as above.
  small.SetWidth(16);
  small.SetHeight(16);
  {
    TStringStream stream(MakeIconFile());
    small.LoadFromStream(stream);
  }
  EXPECT_EQ(small.Width(), 16);

  TBitmap target;
  Fill(target, 20, 20, clBlue);
  // The icon covers 2 to 17 in both directions. Its clear corner lets the blue show at (2, 2),
  // (17, 17) is its last red pixel, and (18, 18) lies just outside.
  target.Canvas()->Draw(2, 2, &small);
  EXPECT_EQ(target.Canvas()->Pixels(2, 2), clBlue);  // the clear pixel
  EXPECT_EQ(target.Canvas()->Pixels(3, 2), clRed);
  EXPECT_EQ(target.Canvas()->Pixels(17, 17), clRed);
  EXPECT_EQ(target.Canvas()->Pixels(18, 18), clBlue);

  TBitmap b;
  b.Assign(&small);
  EXPECT_EQ(b.Width(), 16);
  // Assigning to a bitmap keeps the transparency as alpha: the clear pixel has 0 in its top byte,
  // and its neighbour is fully opaque red.
  EXPECT_EQ(static_cast<std::uint32_t*>(b.ScanLine(0))[0] >> 24, 0u);
  EXPECT_EQ(static_cast<std::uint32_t*>(b.ScanLine(0))[1], 0xFFFF0000u);
}

TEST(TIcon, AssignCopiesAndStreamsRoundTrip) {
  TIcon icon;
  icon.LoadFromResourceName(nullptr, "MAINICON");
  EXPECT_FALSE(icon.Empty());
  TIcon copy;
  copy.Assign(&icon);
  EXPECT_NE(copy.Handle(), icon.Handle());
  EXPECT_EQ(copy.Width(), icon.Width());
  TMemoryStream stream;
  copy.SaveToStream(stream);
  // Saving leaves the position at the end of the stream, so it has to be rewound before the icon
  // can be read back.
  stream.SetPosition(0);
  TIcon loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(loaded.Width(), icon.Width());
  EXPECT_THROW(icon.LoadFromResourceName(nullptr, "NO_SUCH_ICON"), EResNotFound);
  TStringStream garbage("not an icon");
  EXPECT_THROW(loaded.LoadFromStream(garbage), EInvalidGraphic);
  EXPECT_FALSE(loaded.Empty());
  // Releasing the handle empties the icon and passes ownership to the caller, which then has to
  // destroy it.
  HICON released = loaded.ReleaseHandle();
  EXPECT_TRUE(loaded.Empty());
  EXPECT_TRUE(DestroyIcon(released));
}

TEST(TPicture, LoadsByExtensionWhateverItsCase) {
  testsupport::TempDir dir;
  TBitmap b;
  Fill(b, 3, 2, clGreen);
  b.SaveToFile(dir / "a.BMP");
  // The header values give two pixels in one row, 8 bits per channel, with red, green, blue and
  // alpha. The row therefore has eight bytes, and the second pixel is fully transparent.
  testsupport::WriteFile(dir / "b.png", gfxtest::PngBuilder(2, 1, 8, 6).Row({1, 2, 3, 255, 4, 5, 6, 0}).Build());
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  picture.LoadFromFile(dir / "a.BMP");
  EXPECT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 3);
  picture.LoadFromFile(dir / "b.png");
  EXPECT_NE(dynamic_cast<TPngImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Height(), 1);
  // This is a lower bound, because one load may report more than one change.
  EXPECT_GE(changes, 2);

  // An unknown extension and an unreadable file leave the picture as it was.
  testsupport::WriteFile(dir / "c.xyz", "whatever");
  EXPECT_THROW(picture.LoadFromFile(dir / "c.xyz"), EInvalidGraphic);
  testsupport::WriteFile(dir / "d.png", "not a png");
  EXPECT_THROW(picture.LoadFromFile(dir / "d.png"), EInvalidGraphic);
  EXPECT_THROW(picture.LoadFromFile(dir / "missing.bmp"), EFOpenError);
  EXPECT_NE(dynamic_cast<TPngImage*>(picture.Graphic()), nullptr);

  // Changes of the graphic reach the picture's event.
  changes = 0;
  picture.Bitmap()->SetSize(2, 2);  // a PNG picture hands out a new, empty bitmap
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_GE(changes, 2);
  EXPECT_NE(TPicture::GraphicFilter().find("*.png"), std::string::npos);
}

TEST(TPicture, AssignCopiesTheGraphic) {
  TPicture a, b;
  Fill(*a.Bitmap(), 2, 2, clRed);
  b.Assign(&a);
  ASSERT_NE(b.Graphic(), a.Graphic());
  // Only the source is painted blue. The copy still reads red, so the two pictures do not share
  // pixels.
  a.Bitmap()->Canvas()->SetPixels(0, 0, clBlue);
  EXPECT_EQ(b.Bitmap()->Canvas()->Pixels(0, 0), clRed);
  TBitmap out;
  out.Assign(&b);
  EXPECT_EQ(out.Canvas()->Pixels(1, 1), clRed);
  // Assigning null empties the picture, and its size is then 0 even though there is no graphic to
  // ask.
  b.Assign(nullptr);
  EXPECT_EQ(b.Graphic(), nullptr);
  EXPECT_EQ(b.Width(), 0);
}

}  // namespace
