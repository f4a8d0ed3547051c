// TBitmap: sizes and formats, scan lines, transparency, BMP streams and files, assignment, handles.
#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestSupport.h"
#include "testsupport/TempDir.h"
#include "vcl/Graphics.h"
#include "win32/Gdi.h"
#include "win32/Pictures.h"

namespace {

using gfxtest::Fill;
using gfxtest::Map;

// Puts small bitmaps through sizing, format changes, drawing, streams, files, assignment and
// handle ownership. Typically a test fills a picture with one colour, changes a few pixels, runs
// the operation and reads the result back through the canvas or the scan lines. Map turns the
// picture into text, one line a row, with "#" for the colour asked for and "." for the rest. A new
// size or format replaces the handle underneath, so the canvas has to follow and a handle fetched
// earlier goes stale.
TEST(TBitmap, NewPixelsAreWhiteAndResizingKeepsTheSharedPart) {
  for (TPixelFormat format : {pf1bit, pf24bit, pf32bit, pfDevice}) {
    SCOPED_TRACE(format);
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Handle(), nullptr);
    b.SetPixelFormat(format);
    b.SetSize(3, 2);
    EXPECT_FALSE(b.Empty());
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.PixelFormat(), format);
    EXPECT_EQ(b.Canvas()->Pixels(2, 1), clWhite);
    b.Canvas()->SetPixels(0, 0, clBlack);
    b.Canvas()->SetPixels(2, 1, clBlack);
    b.SetSize(4, 3);
    // The pixels at (0,0) and (2,1) keep their coordinates; the added column and row come up
    // white.
    EXPECT_EQ(Map(b.Canvas(), 4, 3, clBlack), "#...\n..#.\n....\n");
    // Narrowing to one column loses the pixel at (2,1) for good and keeps the one at (0,0).
    b.SetWidth(1);
    EXPECT_EQ(Map(b.Canvas(), 1, 3, clBlack), "#\n.\n.\n");
    // One side of zero is enough to make the bitmap empty, even with a height of 5.
    b.SetSize(0, 5);
    EXPECT_TRUE(b.Empty());
  }
}

TEST(TBitmap, WidthAndHeightSetOneAtATimeGiveABitmapOfBoth) {
  for (bool widthFirst : {true, false}) {
    SCOPED_TRACE(widthFirst);
    TBitmap b;
    if (widthFirst) {
      b.SetWidth(4);
      // With only one side set there is no picture yet, but the value must be remembered for when
      // the other side arrives.
      EXPECT_TRUE(b.Empty());
      b.SetHeight(3);
    } else {
      b.SetHeight(3);
      EXPECT_TRUE(b.Empty());
      b.SetWidth(4);
    }
    EXPECT_FALSE(b.Empty());
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_NE(b.Handle(), nullptr);
    b.Canvas()->SetPixels(3, 2, clBlack);
    EXPECT_EQ(Map(b.Canvas(), 4, 3, clBlack), "....\n....\n...#\n");
    // Emptied in one direction and grown again: the width was kept.
    b.SetHeight(0);
    EXPECT_TRUE(b.Empty());
    b.SetHeight(1);
    EXPECT_EQ(b.Width(), 4);
    TBitmap copy;
    b.SetHeight(0);
    copy.Assign(&b);
    EXPECT_TRUE(copy.Empty());
    // An empty bitmap still has a size to copy: the source is 4 by 0 at this point, and the copy
    // takes over the 4.
    EXPECT_EQ(copy.Width(), 4);
  }
}

TEST(TBitmap, CanvasMadeBeforeTheFirstSizeDrawsOnTheBitmap) {
  TBitmap b;
  b.Canvas()->Brush()->SetColor(clRed);
  // Drawing without a picture must pass quietly, and the brush colour set above must survive until
  // there is one.
  b.Canvas()->FillRect(Rect(0, 0, 5, 5));  // nothing to draw on yet
  b.SetSize(2, 2);
  // Right and bottom are exclusive, so this rectangle covers the single pixel (0,0).
  b.Canvas()->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(Map(b.Canvas(), 2, 2, clRed), "#.\n..\n");
  b.SetPixelFormat(pf32bit);  // a new handle again
  b.Canvas()->FillRect(Rect(1, 1, 2, 2));
  EXPECT_EQ(Map(b.Canvas(), 2, 2, clRed), "#.\n.#\n");
}

TEST(TBitmap, HandlesAreDeletedWithTheirOwners) {
  HBITMAP bitmap;
  HDC dc;
  {
    TBitmap b(2, 2);
    // The device context is fetched first and kept to the end, to check that it dies with the
    // bitmap too.
    dc = b.Canvas()->Handle();
    bitmap = b.Handle();
    EXPECT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
    b.SetSize(3, 3);  // the old bitmap goes at once
    // GetObjectType returns 0 for a handle that no longer names an object, which is how a deletion
    // shows.
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    bitmap = b.Handle();
  }
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  EXPECT_EQ(GetObjectType(dc), 0u);
}

TEST(TBitmap, ASizeTooLargeRaisesAndKeepsThePicture) {
  TBitmap b;
  Fill(b, 2, 2, clRed);
  // 100000 by 100000 is ten thousand million pixels, far past a 32-bit byte count. The new bitmap
  // has to be made before the old one is given up, or the picture would be lost with the
  // exception.
  EXPECT_THROW(b.SetSize(100000, 100000), EOutOfResources);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);
}

TEST(TBitmap, OtherFormatsAreStoredInTwentyFourBits) {
  TBitmap b;
  b.SetPixelFormat(pf8bit);
  // The substitute format is reported at once, before there is any size.
  EXPECT_EQ(b.PixelFormat(), pf24bit);
}

TEST(TBitmap, ChangingTheFormatKeepsThePicture) {
  TBitmap b;
  Fill(b, 2, 2, clRed, pf32bit);
  b.Canvas()->SetPixels(1, 1, clBlue);
  b.SetPixelFormat(pf24bit);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), clBlue);
  b.SetPixelFormat(pf1bit);  // colour to monochrome: white stays white, the rest turns black
  EXPECT_TRUE(b.Monochrome());
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), clBlack);
}

TEST(TBitmap, ScanLineRowZeroIsTheTopRowInBgrOrder) {
  TBitmap b;
  Fill(b, 2, 3, clWhite, pf24bit);
  // The three components differ so that the byte order can be read off. Pixel 1 starts at byte 3,
  // where blue 0x30 comes first, then green 0x20, then red 0x10.
  b.Canvas()->SetPixels(1, 0, RGB(0x10, 0x20, 0x30));
  const auto* top = static_cast<const std::uint8_t*>(b.ScanLine(0));
  EXPECT_EQ(top[3], 0x30);
  EXPECT_EQ(top[4], 0x20);
  EXPECT_EQ(top[5], 0x10);
  // Rows run bottom-up in memory, each padded to four bytes.
  EXPECT_EQ(static_cast<std::uint8_t*>(b.ScanLine(0)) - static_cast<std::uint8_t*>(b.ScanLine(1)), 8);

  b.SetPixelFormat(pf32bit);
  auto* row = static_cast<std::uint32_t*>(b.ScanLine(2));
  // A 32-bit pixel reads as 0xAARRGGBB, so this is full green; the canvas colour leaves the top
  // byte out.
  row[0] = 0xFF00FF00;  // written through the scan line, read through the canvas
  EXPECT_EQ(b.Canvas()->Pixels(0, 2), clLime);

  // Three rows make 0 to 2 the valid range; both neighbours raise instead of giving a pointer
  // outside the pixels.
  EXPECT_THROW(b.ScanLine(3), EInvalidGraphicOperation);
  EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);
  b.SetPixelFormat(pf1bit);
  // Row 0 exists, but one-bit pictures give no scan lines.
  EXPECT_THROW(b.ScanLine(0), EInvalidGraphicOperation);
}

TEST(TBitmap, TransparentDrawLeavesTheKeyColourOut) {
  struct Case {
    const char* name;
    TTransparentMode mode;
    TColor fixed;
    const char* expected;
  };
  // The source: fuchsia background, a red centre, a lime bottom-left pixel.
  const Case cases[] = {
      {"auto takes the bottom-left pixel", tmAuto, clDefault, "###\n###\n.##\n"},
      {"fixed fuchsia", tmFixed, clFuchsia, "...\n.#.\n#..\n"},
      {"fixed red", tmFixed, clRed, "###\n#.#\n###\n"},
  };
  // In the first case the key is the lime pixel at (0,2), so everything but that pixel is drawn:
  // "###", "###", ".##". With fuchsia as the key only the red centre and the lime corner arrive.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap source;
    Fill(source, 3, 3, clFuchsia);
    source.Canvas()->SetPixels(1, 1, clRed);
    source.Canvas()->SetPixels(0, 2, clLime);
    source.SetTransparent(true);
    // Setting a colour switches the mode to tmFixed by itself; the automatic case leaves the mode
    // at its default.
    if (c.mode == tmFixed) source.SetTransparentColor(c.fixed);
    EXPECT_EQ(source.TransparentMode(), c.mode);
    TBitmap target;
    Fill(target, 3, 3, clBlue);
    target.Canvas()->Draw(0, 0, &source);
    // The target starts out blue, a colour the source lacks, so "." means a pixel the draw left
    // alone.
    EXPECT_EQ(Map(target.Canvas(), 3, 3, [](TColor p) { return p == clBlue ? '.' : '#'; }), c.expected);
  }
}

TEST(TBitmap, TransparentColourFollowsTheMode) {
  TBitmap b;
  // There is no bottom-left pixel to take, so white stands in.
  EXPECT_EQ(b.TransparentColor(), clWhite);  // empty
  Fill(b, 2, 2, clGreen);
  EXPECT_EQ(b.TransparentColor(), clGreen);
  b.SetTransparentColor(clBtnFace);
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  // A system colour goes in, but the plain RGB value comes out, as it has to be compared with
  // pixels.
  EXPECT_EQ(b.TransparentColor(), TColor(ColorToRGB(clBtnFace)));
  b.SetTransparentMode(tmAuto);
  EXPECT_EQ(b.TransparentColor(), clGreen);
  b.SetTransparentColor(clRed);
  // clDefault is not kept as a colour: it puts the mode back to tmAuto.
  b.SetTransparentColor(clDefault);
  EXPECT_EQ(b.TransparentMode(), tmAuto);
}

TEST(TBitmap, OpaqueDrawStretchesAndHonoursTheCopyMode) {
  TBitmap source;
  Fill(source, 2, 1, clRed);
  source.Canvas()->SetPixels(1, 0, clBlue);
  TBitmap target;
  Fill(target, 4, 2, clWhite);
  // Two by one pixels grow to four by two, so each source pixel covers a block of two by two.
  target.Canvas()->StretchDraw(Rect(0, 0, 4, 2), &source);
  EXPECT_EQ(Map(target.Canvas(), 4, 2, clRed), "##..\n##..\n");
  EXPECT_EQ(Map(target.Canvas(), 4, 2, clBlue), "..##\n..##\n");

  Fill(target, 4, 2, clWhite);
  target.Canvas()->SetCopyMode(NOTSRCCOPY);
  // The copy mode of the target's canvas applies, and it inverts the source: red arrives as aqua
  // at (1,1), blue as yellow at (2,1). Only the first shows in the map.
  target.Canvas()->Draw(1, 1, &source);
  EXPECT_EQ(Map(target.Canvas(), 4, 2, clAqua), "....\n.#..\n");  // not red
}

// A light picture with thin dark lines shrunk by half keeps its light ground: colour bitmaps
// stretch with COLORONCOLOR, which drops rows and columns, not BLACKONWHITE, which ANDs them in
// and turns the whole picture dark. The target's own stretch mode is left as it was.
TEST(TBitmap, ShrinkingALightPictureWithDarkLinesKeepsItLight) {
  TBitmap source;
  Fill(source, 8, 8, clWhite);
  for (int i = 0; i < 8; ++i) {
    source.Canvas()->SetPixels(1, i, clNavy);  // odd columns and rows are lines
    source.Canvas()->SetPixels(5, i, clNavy);
    source.Canvas()->SetPixels(i, 3, clNavy);
  }
  TBitmap target;
  Fill(target, 4, 4, clRed);
  HDC dc = target.Canvas()->Handle();
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
  target.Canvas()->StretchDraw(Rect(0, 0, 4, 4), &source);
  // Halving keeps one of each pair of columns and rows. ANDing the pairs instead would darken
  // target columns 0 and 2 (from 1 and 5) and row 1 (from 3).
  EXPECT_EQ(Map(target.Canvas(), 4, 4, clWhite), "####\n####\n####\n####\n");
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
}

TEST(TBitmap, MonochromeDrawsBlackAndWhiteWhateverTheTargetColours) {
  TBitmap mono;
  mono.SetPixelFormat(pf1bit);
  mono.SetSize(2, 1);
  mono.Canvas()->SetPixels(0, 0, clBlack);
  TBitmap target;
  Fill(target, 2, 1, clRed);
  // GDI colours a monochrome source with the target's text and background colours. Green and blue
  // are set so that either would show if the draw did not put black and white in their place.
  SetTextColor(target.Canvas()->Handle(), RGB(0, 255, 0));
  SetBkColor(target.Canvas()->Handle(), RGB(0, 0, 255));
  target.Canvas()->Draw(0, 0, &mono);
  EXPECT_EQ(target.Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(target.Canvas()->Pixels(1, 0), clWhite);
}

TEST(TBitmap, StreamsRoundTripEachFormat) {
  for (TPixelFormat format : {pf1bit, pf24bit, pf32bit}) {
    SCOPED_TRACE(format);
    TBitmap b;
    Fill(b, 5, 3, clWhite, format);
    b.Canvas()->SetPixels(4, 0, clBlack);
    b.Canvas()->SetPixels(0, 2, clBlack);
    // One bit a pixel cannot hold this colour, so it is written and checked for the colour formats
    // only.
    if (format != pf1bit) b.Canvas()->SetPixels(2, 1, RGB(1, 2, 3));
    TMemoryStream stream;
    stream.WriteByte(0xAB);  // a prefix: loading starts at the position
    b.SaveToStream(stream);
    b.SaveToStream(stream);  // two images back to back
    stream.SetPosition(1);
    TBitmap first, second;
    first.LoadFromStream(stream);
    second.LoadFromStream(stream);
    // Each load must stop right behind its own image: reading too far would spoil the second
    // picture, stopping short would leave bytes over.
    EXPECT_EQ(stream.Position(), stream.Size());
    for (TBitmap* loaded : {&first, &second}) {
      EXPECT_EQ(loaded->PixelFormat(), format);
      EXPECT_EQ(Map(loaded->Canvas(), 5, 3, clBlack), "....#\n.....\n#....\n");
      if (format != pf1bit) {
        EXPECT_EQ(loaded->Canvas()->Pixels(2, 1), TColor(RGB(1, 2, 3)));
      }
    }
  }
}

// Counts the bytes read through it.
class TCountingStream : public TMemoryStream {
 public:
  // Counts what was delivered, not what was asked for, so a short read at the end does not inflate
  // the sum.
  std::int64_t Read(void* buffer, std::int64_t count) override {
    const std::int64_t got = TMemoryStream::Read(buffer, count);
    bytesRead += got;
    return got;
  }
  std::int64_t bytesRead = 0;
};

TEST(TBitmap, AStreamOfManyPicturesIsReadOnce) {
  TBitmap picture;
  Fill(picture, 4, 4, clRed);
  TCountingStream stream;
  constexpr int kPictures = 200;
  for (int i = 0; i < kPictures; ++i) picture.SaveToStream(stream);
  stream.SetPosition(0);
  for (int i = 0; i < kPictures; ++i) {
    TBitmap loaded;
    loaded.LoadFromStream(stream);
    ASSERT_EQ(loaded.Canvas()->Pixels(3, 3), clRed) << i;
  }
  EXPECT_EQ(stream.Position(), stream.Size());
  // Equal totals mean that no byte was fetched twice. A loader that copied the rest of the stream
  // for each picture would read about a hundred times as much here.
  EXPECT_EQ(stream.bytesRead, stream.Size());
}

TEST(TBitmap, ThirtyTwoBitStreamsKeepAlpha) {
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(2, 1);
  // Written through the scan line because a canvas colour has no room for alpha; the first pixel
  // has alpha 0x80.
  static_cast<std::uint32_t*>(b.ScanLine(0))[0] = 0x80112233;
  static_cast<std::uint32_t*>(b.ScanLine(0))[1] = 0xFF445566;
  TMemoryStream stream;
  b.SaveToStream(stream);
  stream.SetPosition(0);
  TBitmap loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(static_cast<std::uint32_t*>(loaded.ScanLine(0))[0], 0x80112233u);
  EXPECT_EQ(static_cast<std::uint32_t*>(loaded.ScanLine(0))[1], 0xFF445566u);
}

TEST(TBitmap, MalformedStreamsAreRejectedAndChangeNothing) {
  const std::string inputs[] = {
      "not a bitmap at all",
      std::string("BM\x10\0\0\0\0\0\0\0\x36\0\0\0", 14),  // a file header and nothing more
  };
  for (const std::string& input : inputs) {
    TBitmap b;
    Fill(b, 2, 2, clRed);
    TStringStream stream(input);
    EXPECT_THROW(b.LoadFromStream(stream), EInvalidGraphic);
    // A failed load puts the position back to where it began, so the caller can try something else
    // on the same bytes.
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);
  }
  // A truncated copy of a real bitmap.
  TBitmap good;
  Fill(good, 8, 8, clRed);
  TMemoryStream full;
  good.SaveToStream(full);
  TMemoryStream cut;
  // Ten bytes short leaves the headers whole and cuts into the pixels, so the header alone cannot
  // reveal the damage.
  cut.WriteBuffer(full.Memory(), full.Size() - 10);
  cut.SetPosition(0);
  TBitmap b;
  EXPECT_THROW(b.LoadFromStream(cut), EInvalidGraphic);
  EXPECT_TRUE(b.Empty());
}

TEST(TBitmap, EmptyBitmapsSaveNothingAndLoadBackEmpty) {
  TBitmap empty;
  TMemoryStream stream;
  empty.SaveToStream(stream);
  EXPECT_EQ(stream.Size(), 0);
  TBitmap b;
  Fill(b, 2, 2, clRed);
  // A stream with nothing left is not malformed: it clears the old picture instead of raising.
  b.LoadFromStream(stream);
  EXPECT_TRUE(b.Empty());
}

TEST(TBitmap, FilesAreReadableBmpFiles) {
  testsupport::TempDir dir;
  TBitmap b;
  Fill(b, 3, 2, clNavy);
  b.SaveToFile(dir / "navy.bmp");
  // Read back by the separate picture decoder first, so a mistake shared by saving and loading
  // cannot hide.
  auto decoded = platform::pictures::LoadPictureFile(dir / "navy.bmp");
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.picture->width, 3);
  EXPECT_EQ(decoded.picture->sourceBitsPerPixel, 24);
  // The mask drops the top byte. The decoder has red high and blue low, the reverse of TColor, so
  // navy is 0x000080 here.
  EXPECT_EQ(decoded.picture->at(2, 1) & 0xFFFFFF, 0x000080u);
  TBitmap loaded;
  loaded.LoadFromFile(dir / "navy.bmp");
  EXPECT_EQ(loaded.Canvas()->Pixels(2, 1), clNavy);
  EXPECT_THROW(loaded.LoadFromFile(dir / "missing.bmp"), EFOpenError);
}

TEST(TBitmap, AssignCopiesPixelsAndSettingsIndependently) {
  TBitmap source;
  Fill(source, 2, 2, clYellow, pf32bit);
  source.SetTransparent(true);
  source.SetTransparentColor(clYellow);
  TBitmap copy;
  int changes = 0;
  copy.OnChange = [&](TObject*) { ++changes; };
  copy.Assign(&source);
  // At least one: how many times a single Assign reports is left open.
  EXPECT_GE(changes, 1);
  EXPECT_EQ(copy.PixelFormat(), pf32bit);
  EXPECT_TRUE(copy.Transparent());
  EXPECT_EQ(copy.TransparentMode(), tmFixed);
  EXPECT_EQ(copy.TransparentColor(), clYellow);
  // Changing the source afterwards shows that the copy has pixels of its own.
  source.Canvas()->SetPixels(0, 0, clBlack);
  EXPECT_EQ(copy.Canvas()->Pixels(0, 0), clYellow);
  // Assigning null empties the bitmap, while an object of an unrelated class raises.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  TFont font;
  EXPECT_THROW(copy.Assign(&font), EConvertError);
}

TEST(TBitmap, HandleCanGoIntoAnotherDeviceContextAndTheCanvasStillDraws) {
  TBitmap b;
  Fill(b, 2, 2, clWhite);
  HDC other = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(other, b.Handle());
  // GDI refuses a bitmap that is still selected into another device context, so a non-null result
  // shows that Handle made the canvas let go of it.
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(GetPixel(other, 0, 0), RGB(255, 255, 255));
  // Taken out again before the canvas draws, which needs to select the bitmap itself.
  SelectObject(other, previous);
  DeleteDC(other);
  b.Canvas()->SetPixels(1, 1, clRed);
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);
}

TEST(TBitmap, SetHandleAdoptsAndReleaseHandleGivesAway) {
  TBitmap b;
  b.SetHandle(CreateBitmap(4, 2, 1, 1, nullptr));
  EXPECT_EQ(b.Width(), 4);
  EXPECT_TRUE(b.Monochrome());
  HBITMAP released = b.ReleaseHandle();
  EXPECT_TRUE(b.Empty());
  // Success shows that the handle outlived its release and is now the caller's to delete.
  EXPECT_TRUE(DeleteObject(released));
}

TEST(TBitmap, MaskTurnsTheKeyColourWhiteAndTheRestBlack) {
  TBitmap b;
  Fill(b, 3, 1, clRed);
  b.Canvas()->SetPixels(1, 0, clBlue);
  TBitmap masked;
  masked.Assign(&b);
  // Mask turns the bitmap itself into its mask, so it works on a copy and leaves the colours of b
  // for the second half.
  masked.Mask(clRed);
  EXPECT_TRUE(masked.Monochrome());
  EXPECT_EQ(Map(masked.Canvas(), 3, 1, clWhite), "#.#\n");

  b.SetTransparentColor(clBlue);
  HDC dc = CreateCompatibleDC(nullptr);
  // The mask follows the transparent colour: with blue as the key, pixel 1 is white and the red
  // neighbour black.
  HGDIOBJ previous = SelectObject(dc, b.MaskHandle());
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
  SelectObject(dc, previous);
  DeleteDC(dc);
}

TEST(TBitmap, ResourceBitmapsLoadByNameAndMissingOnesRaise) {
  TBitmap b;
  b.LoadFromResourceName(nullptr, "SP_BACK");
  EXPECT_FALSE(b.Empty());
  EXPECT_THROW(b.LoadFromResourceName(nullptr, "NO_SUCH_PICTURE"), EResNotFound);
  EXPECT_THROW(b.LoadFromResourceID(nullptr, 101), EResNotFound);
  // Two failed loads later the first picture is still there.
  EXPECT_FALSE(b.Empty());
}

TEST(TBitmap, CanvasDrawingFiresTheBitmapsChangeEvent) {
  TBitmap b;
  b.SetSize(2, 2);
  int changes = 0;
  // Set after the sizing, so the count covers the drawing call alone.
  b.OnChange = [&](TObject*) { ++changes; };
  b.Canvas()->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(b.Modified());
}

}  // namespace
