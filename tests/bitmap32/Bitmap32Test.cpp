// TBitmap32: size and events, updates and locks, pixel access, opaque drawing, settings,
// conversion to and from the class library's pictures, and transfers between bitmaps.
#include <gtest/gtest.h>

#include "Bitmap32TestSupport.h"
#include "bitmap32/Transfers.h"
#include "testsupport/TempDir.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Colors.h"
#include "vcl/Picture.h"
#include "vcl/Strings.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// An opaque colour unlike the zeroes of a new bitmap and the small numbers the tests use as
// pixels, so a drawn pixel stands out from an untouched one in a map or a pixel grid.
constexpr TColor32 C = 0xFF123456;

// SetSize returns whether the size changed, judged after negative values have become zero. With a
// width of -3 the bitmap is 0 by 4: the height is kept, yet the bitmap counts as empty and has
// neither pixels nor a device context.
TEST(Bitmap32Test, SetSizeMakesNegativeSizesZeroAndFiresOnce) {
  TBitmap32 bitmap;
  EventCounter events(bitmap);
  EXPECT_TRUE(bitmap.SetSize(-3, 4));
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 4);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.Bits(), nullptr);
  EXPECT_EQ(bitmap.Handle(), nullptr);
  EXPECT_EQ(events.changes, 1);
  EXPECT_EQ(events.resizes, 1);

  // -1 becomes 0 as -3 did, so 0 by 4 meets 0 by 4: the call returns false and neither event fires
  // again.
  EXPECT_FALSE(bitmap.SetSize(-1, 4));  // the same size
  EXPECT_EQ(events.changes, 1);
  EXPECT_EQ(events.resizes, 1);

  int handles = 0;
  bitmap.OnHandleChanged = [&](TObject*) { ++handles; };
  EXPECT_TRUE(bitmap.SetSize(3, 2));
  EXPECT_FALSE(bitmap.Empty());
  EXPECT_NE(bitmap.Handle(), nullptr);
  EXPECT_EQ(handles, 1);
  // A new size starts from zeroed pixels.
  EXPECT_EQ(Pixels(bitmap), (std::vector<std::vector<TColor32>>{{0, 0, 0}, {0, 0, 0}}));
  // Emptying the bitmap through one dimension leaves the other at 2. Losing the device context is
  // reported as a handle change too, which makes the second count.
  bitmap.SetWidth(0);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(handles, 2);
  bitmap.OnHandleChanged = nullptr;  // the bitmap outlives the counter
}

// Changes made between BeginUpdate and EndUpdate are dropped, not saved up: the resize, the clear
// and the explicit Changed all leave the count at 0. OnResize is outside this rule and fires at
// once, so a resize handler must expect to run in the middle of an update.
TEST(Bitmap32Test, UpdatesSilenceChangedButNotResized) {
  TBitmap32 bitmap;
  EventCounter events(bitmap);
  bitmap.BeginUpdate();
  bitmap.SetSize(5, 5);
  bitmap.Clear(C);
  bitmap.Changed();
  bitmap.EndUpdate();
  EXPECT_EQ(events.changes, 0);  // EndUpdate fires nothing either
  EXPECT_EQ(events.resizes, 1);
  bitmap.Changed();
  EXPECT_EQ(events.changes, 1);
  // The update count is back at 0 here, so one more EndUpdate has no partner. It must throw and
  // leave the count at 0, since a count of -1 would upset the next BeginUpdate and EndUpdate pair.
  try {
    bitmap.EndUpdate();
    FAIL() << "an unpaired EndUpdate passed";
  } catch (const EAssertionFailed& error) {
    EXPECT_EQ(error.Message, "Unpaired TThreadPersistent.EndUpdate");
  }
  EXPECT_EQ(bitmap.UpdateCount(), 0);
}

// The object's lock is recursive: a change handler may lock and draw on the bitmap that fired it.
TEST(Bitmap32Test, ChangeHandlerMayLockTheSameBitmap) {
  TBitmap32 bitmap;
  bitmap.SetSize(2, 2);
  int seenLocks = 0;
  bitmap.OnChange = [&](TObject*) {
    bitmap.Lock();
    seenLocks = bitmap.LockCount();
    // The handler can store a pixel without calling itself again, because pixel access does not
    // fire OnChange. A Clear or FillRect at this place would fire it anew.
    bitmap.SetPixel(1, 1, C);
    bitmap.Unlock();
  };
  // Clear fires OnChange while this outer lock is still held, so the handler's own lock is the
  // second one and it sees a count of 2. The handler runs after the fill, which is why its pixel
  // survives.
  bitmap.Lock();
  bitmap.Clear(0);
  bitmap.Unlock();
  EXPECT_EQ(seenLocks, 2);
  EXPECT_EQ(bitmap.LockCount(), 0);
  EXPECT_EQ(bitmap.GetPixel(1, 1), C);
}

TEST(Bitmap32Test, PixelAccessInsideAndOutside) {
  TBitmap32 bitmap;
  SetPixels(bitmap, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  EventCounter events(bitmap);
  bitmap.SetOuterColor(0xDEADBEEF);
  struct Case {
    int x, y;
    TColor32 s, b;
  };
  // Outside the bitmap GetPixelS gives the outer colour, while GetPixelB moves each coordinate to
  // the nearest edge by itself. So (-5, 2) reads (0, 2), which is 7, and (2, -4) reads (2, 0),
  // which is 3. Inside, as at (1, 1), both give the stored pixel.
  const Case cases[] = {
      {-1, 0, 0xDEADBEEF, 1}, {-5, 2, 0xDEADBEEF, 7}, {1, 1, 5, 5}, {3, 0, 0xDEADBEEF, 3},
      {9, 9, 0xDEADBEEF, 9},  {2, -4, 0xDEADBEEF, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bitmap.GetPixelS(c.x, c.y), c.s) << c.x << "," << c.y;
    EXPECT_EQ(bitmap.GetPixelB(c.x, c.y), c.b) << c.x << "," << c.y;
  }
  // The first two stores lie outside and must be dropped. Unchecked, (-1, 1) would land on index
  // 2, the end of the row above, and (3, 1) on index 6, the start of the row below; comparing the
  // whole grid would show either.
  bitmap.SetPixelS(-1, 1, C);
  bitmap.SetPixelS(3, 1, C);
  bitmap.SetPixelS(2, 1, C);
  EXPECT_EQ(Pixels(bitmap), (std::vector<std::vector<TColor32>>{{1, 2, 3}, {4, 5, C}, {7, 8, 9}}));
  EXPECT_EQ(bitmap.PixelPtr(1, 2), bitmap.ScanLine(2) + 1);
  // Rows lie top down with no padding between them: in a bitmap three pixels wide, row 1 starts
  // three pixels after Bits.
  EXPECT_EQ(bitmap.ScanLine(1), bitmap.Bits() + 3);
  EXPECT_EQ(events.changes, 0);  // pixel access never fires

  // ResetAlpha makes pixels opaque and keeps their colour, 1 becoming 0xFF000001. Unlike the
  // single pixel calls it reports a change.
  bitmap.ResetAlpha();
  EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF000001u);
  EXPECT_EQ(events.changes, 1);
}

TEST(Bitmap32Test, ClearFillsAndAnEmptyBitmapStaysQuiet) {
  TBitmap32 bitmap;
  EventCounter events(bitmap);
  bitmap.Clear(C);
  EXPECT_EQ(events.changes, 0);
  bitmap.SetSize(2, 1);
  // Clear without a colour fills with opaque black, not with the transparent zero of a new bitmap.
  // The two changes counted below are one from SetSize and one from this call; the Clear on the
  // empty bitmap added none.
  bitmap.Clear();
  EXPECT_EQ(Pixels(bitmap), (std::vector<std::vector<TColor32>>{{0xFF000000, 0xFF000000}}));
  EXPECT_EQ(events.changes, 2);
}

TEST(Bitmap32Test, FillRectAndItsClippedForm) {
  TBitmap32 bitmap;
  bitmap.SetSize(4, 3);
  EventCounter events(bitmap);
  bitmap.FillRect(5, 5, 3, 8, C);  // nothing to fill, still Changed
  EXPECT_EQ(Map(bitmap, C), "....\n....\n....\n");
  EXPECT_EQ(events.changes, 1);

  struct Case {
    TRect rect;
    const char* map;
    int changes;
  };
  // Right and bottom edges are exclusive, so {-2, -2, 2, 2} is cut to columns 0 and 1 of rows 0
  // and 1. Where nothing is left after clipping, FillRectS stays silent, unlike the unclipped
  // FillRect above.
  const Case cases[] = {
      {{2, 0, 2, 3}, "....\n....\n....\n", 0},  // X1 >= X2
      {{0, 2, 4, 1}, "....\n....\n....\n", 0},  // Y1 >= Y2
      {{4, 0, 9, 3}, "....\n....\n....\n", 0},  // right of the bitmap
      {{0, -3, 4, 0}, "....\n....\n....\n", 0}, // above it
      {{-2, -2, 2, 2}, "##..\n##..\n....\n", 1},
      {{1, 1, 9, 9}, "....\n.###\n.###\n", 1},
  };
  for (const Case& c : cases) {
    bitmap.Clear(0);
    // The Clear just before fires a change itself, so the counter is reset after it, not before.
    events.changes = 0;
    bitmap.FillRectS(c.rect, C);
    EXPECT_EQ(Map(bitmap, C), c.map);
    EXPECT_EQ(events.changes, c.changes);
  }
}

TEST(Bitmap32Test, ClippedHorizontalAndVerticalLines) {
  TBitmap32 bitmap;
  bitmap.SetSize(4, 3);
  EventCounter events(bitmap);
  // Both ends of a line are inclusive. 5 to -2 is turned into -2 to 5 and cut to 0 to 3, which
  // fills row 1.
  bitmap.HorzLineS(5, 1, -2, C);  // ordered and clipped
  bitmap.HorzLineS(0, 3, 3, C);   // below the bitmap
  bitmap.VertLineS(0, 9, -9, C);
  bitmap.VertLineS(-1, 0, 2, C);
  EXPECT_EQ(Map(bitmap, C), "#...\n####\n#...\n");
  EXPECT_EQ(events.changes, 0);
  // The unclipped form does not swap its ends as VertLineS does: from row 2 to row 1 there is
  // nothing to draw.
  bitmap.VertLine(3, 2, 1, 0x1);  // an inverted range stores nothing
  EXPECT_EQ(bitmap.GetPixel(3, 2), 0u);
}

TEST(Bitmap32Test, FrameRectSDrawsEachBorderPixelOnce) {
  struct Case {
    TRect rect;
    const char* map;
    int changes;
  };
  // A frame is cut to the bitmap without drawing new sides at the cut. {-1, 1, 7, 3} has its left
  // side at column -1 and its right side at column 6, both outside, so only its top row 1 and
  // bottom row 2 show.
  const Case cases[] = {
      {{0, 0, 1, 1}, "#....\n.....\n.....\n.....\n", 1},
      {{0, 0, 3, 3}, "###..\n#.#..\n###..\n.....\n", 1},
      {{1, 0, 2, 4}, ".#...\n.#...\n.#...\n.#...\n", 1},   // one pixel wide: a single line
      {{-1, 1, 7, 3}, ".....\n#####\n#####\n.....\n", 1},  // clipped at the sides
      {{0, 0, 0, 3}, ".....\n.....\n.....\n.....\n", 0},
      {{5, 0, 8, 3}, ".....\n.....\n.....\n.....\n", 0},
  };
  for (const Case& c : cases) {
    TBitmap32 bitmap;
    bitmap.SetSize(5, 4);
    // Counting stores shows that no pixel is written twice.
    EventCounter events(bitmap);
    bitmap.FrameRectS(c.rect, C);
    EXPECT_EQ(Map(bitmap, C), c.map);
    EXPECT_EQ(events.changes, c.changes);
  }
}

TEST(Bitmap32Test, LinesWalkAndStoreTheLastPixelOnlyWhenAsked) {
  struct Case {
    int x1, y1, x2, y2;
    bool drawLast;
    const char* map;
  };
  // The walk takes one step per pixel along the longer axis. From (0, 0) to (4, 2) a tie stays on
  // the earlier row, so columns 0 to 4 fall on rows 0, 0, 1, 1, 2. The steep line from (0, 3) to
  // (2, 0) has one pixel per row instead.
  const Case cases[] = {
      {2, 2, 2, 2, false, ".....\n.....\n.....\n.....\n"},
      {2, 2, 2, 2, true, ".....\n.....\n..#..\n.....\n"},
      {0, 0, 4, 2, true, "##...\n..##.\n....#\n.....\n"},  // one pixel per column
      {0, 0, 4, 2, false, "##...\n..##.\n.....\n.....\n"},
      {4, 3, 0, 3, false, ".....\n.....\n.....\n.####\n"},
      {1, 3, 1, 0, true, ".#...\n.#...\n.#...\n.#...\n"},
      {0, 3, 2, 0, false, ".....\n.#...\n#....\n#....\n"},
  };
  for (const Case& c : cases) {
    TBitmap32 bitmap;
    bitmap.SetSize(5, 4);
    EventCounter events(bitmap);
    bitmap.Line(c.x1, c.y1, c.x2, c.y2, C, c.drawLast);
    EXPECT_EQ(Map(bitmap, C), c.map) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    // Line reports one change whatever it stored, even for the first case, which draws no pixel.
    EXPECT_EQ(events.changes, 1);
  }
}

TEST(Bitmap32Test, ClippedLinesAndThePen) {
  TBitmap32 bitmap;
  bitmap.SetSize(5, 4);
  bitmap.LineS(-5, 1, 20, 1, C, false);  // the clipped end's pixel is drawn only with drawLast
  EXPECT_EQ(Map(bitmap, C), ".....\n####.\n.....\n.....\n");
  bitmap.LineS(-3, -3, -1, 9, C, true);  // wholly outside
  EXPECT_EQ(Map(bitmap, C), ".....\n####.\n.....\n.....\n");

  bitmap.Clear(0);
  bitmap.SetPenColor(C);
  // LineToS leaves out its last pixel and moves the pen there. The first segment stores columns 0
  // to 2 of row 3, the second starts with the corner (3, 3) and stops before (3, 0), so a chain of
  // segments draws its joints once and leaves its final point open.
  bitmap.MoveTo(0, 3);
  bitmap.LineToS(3, 3);
  bitmap.LineToS(3, 0);
  EXPECT_EQ(Map(bitmap, C), ".....\n...#.\n...#.\n####.\n");
  EXPECT_EQ(bitmap.PenPos().x, 3);
  EXPECT_EQ(bitmap.PenPos().y, 0);
}

// The canvas follows every new device context and reports its drawing as a change.
TEST(Bitmap32Test, CanvasFollowsTheDeviceContext) {
  TBitmap32 bitmap;
  bitmap.SetSize(4, 2);
  TCanvas* canvas = bitmap.Canvas();
  EXPECT_TRUE(bitmap.CanvasAllocated());
  EXPECT_EQ(canvas->Handle(), bitmap.Handle());
  // The new size brings a new device context. The canvas pointer taken before must stay usable and
  // point at the new context, or drawing would go to the old one.
  bitmap.SetSize(6, 3);
  EXPECT_EQ(canvas->Handle(), bitmap.Handle());
  EventCounter events(bitmap);
  canvas->Brush()->SetColor(clRed);
  canvas->FillRect(Rect(1, 1, 3, 2));
  // Only a lower bound is checked, so the test does not fix how many changes one canvas call
  // reports.
  EXPECT_GE(events.changes, 1);
  // The mask leaves alpha out of the check. The fill's right edge is exclusive, so column 3 keeps
  // its zero.
  EXPECT_EQ(bitmap.GetPixel(1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(bitmap.GetPixel(3, 1) & 0xFFFFFF, 0u);
  bitmap.DeleteCanvas();
  EXPECT_FALSE(bitmap.CanvasAllocated());
}

TEST(Bitmap32Test, SettersFireOnlyOnChange) {
  TBitmap32 bitmap;
  EventCounter events(bitmap);
  // These three values are the ones a new bitmap already has, so the setters must stay silent; the
  // three after them differ and fire once each.
  bitmap.SetDrawMode(dmOpaque);
  bitmap.SetMasterAlpha(255);
  bitmap.SetStretchFilter(sfNearest);
  EXPECT_EQ(events.changes, 0);
  bitmap.SetDrawMode(dmBlend);
  bitmap.SetMasterAlpha(10);
  bitmap.SetStretchFilter(sfLinear);
  EXPECT_EQ(events.changes, 3);
}

TEST(Bitmap32Test, SetSizeFromOtherObjects) {
  TBitmap32 bitmap;
  TBitmap picture(7, 3);
  bitmap.SetSizeFrom(&picture);
  EXPECT_EQ(bitmap.Width(), 7);
  EXPECT_EQ(bitmap.Height(), 3);
  TStringList list;
  try {
    // An object without a known size throws and leaves the bitmap at 7 by 3. A null object is not
    // an error: it empties the bitmap.
    bitmap.SetSizeFrom(&list);
    FAIL() << "a string list gave a size";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message, "Can't set size from 'TStringList'");
  }
  EXPECT_EQ(bitmap.Width(), 7);
  bitmap.SetSizeFrom(nullptr);
  EXPECT_TRUE(bitmap.Empty());
}

TEST(Bitmap32Test, AssignCopiesPixelsAndSettingsOfANonEmptySource) {
  TBitmap32 source;
  SetPixels(source, {{0x80FF0000, 0x0000FF00}, {0xFF0000FF, 0x12345678}});
  // Draw mode, master alpha, stretch filter and pen colour are all moved off their defaults, so
  // that a value the target merely started with cannot pass for a copied one.
  source.SetDrawMode(dmBlend);
  source.SetMasterAlpha(100);
  source.SetOuterColor(0xAA);
  source.SetStretchFilter(sfMitchell);
  source.SetPenColor(0x1);

  TBitmap32 target;
  EventCounter events(target);
  target.Assign(&source);
  EXPECT_EQ(Pixels(target), Pixels(source));
  EXPECT_EQ(target.DrawMode(), dmBlend);
  EXPECT_EQ(target.MasterAlpha(), 100u);
  EXPECT_EQ(target.OuterColor(), 0xAAu);
  EXPECT_EQ(target.StretchFilter(), sfMitchell);
  EXPECT_EQ(target.PenColor(), 0xFFFFFFFFu);  // the pen is never copied
  EXPECT_EQ(events.changes, 1);               // one Changed after the update closes

  // An empty source empties the target and leaves its settings.
  TBitmap32 empty;
  target.Assign(&empty);
  EXPECT_TRUE(target.Empty());
  EXPECT_EQ(target.DrawMode(), dmBlend);
  EXPECT_EQ(target.MasterAlpha(), 100u);
  EXPECT_EQ(target.OuterColor(), 0xAAu);
  EXPECT_EQ(target.StretchFilter(), sfMitchell);

  source.Assign(nullptr);
  EXPECT_TRUE(source.Empty());
}

TEST(Bitmap32Test, AssignFromAnUnknownClassClosesItsUpdate) {
  TBitmap32 bitmap;
  EventCounter events(bitmap);
  TStringList list;
  // Assign opens an update before it finds that it cannot convert the object. The update has to be
  // closed on the way out of the exception too, or later changes would stay silenced; closing it
  // still reports one change.
  EXPECT_THROW(bitmap.Assign(&list), EConvertError);
  EXPECT_EQ(bitmap.UpdateCount(), 0);
  EXPECT_EQ(events.changes, 1);
}

TEST(Bitmap32Test, ConvertsToAndFromTheClassLibrarysBitmap) {
  TBitmap32 source;
  // All these pixels are opaque because a 24-bit bitmap stores no alpha and reads back as 0xFF.
  // Only so can the round trip be compared whole, without a mask.
  SetPixels(source, {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {0xFFFFFFFF, 0xFF000000, 0xFF808080}});
  TBitmap bitmap;
  bitmap.Assign(&source);
  EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
  ASSERT_EQ(bitmap.Width(), 3);
  ASSERT_EQ(bitmap.Height(), 2);
  for (int y = 0; y < 2; ++y) {
    const auto* row = static_cast<const TColor32*>(bitmap.ScanLine(y));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(row[x] & 0xFFFFFF, source.GetPixel(x, y) & 0xFFFFFF) << x << "," << y;
  }

  // A 24-bit bitmap comes back opaque.
  bitmap.SetPixelFormat(pf24bit);
  TBitmap32 back;
  back.Assign(&bitmap);
  EXPECT_EQ(Pixels(back), Pixels(source));

  TPicture picture;
  picture.Assign(&source);
  TBitmap32 fromPicture;
  fromPicture.Assign(&picture);
  EXPECT_EQ(Pixels(fromPicture), Pixels(source));
}

TEST(Bitmap32Test, StreamsAndEquality) {
  TBitmap32 source;
  SetPixels(source, {{0xFF102030, 0xFF405060}, {0xFF708090, 0xFFA0B0C0}});
  TMemoryStream stream;
  source.SaveToStream(stream);
  // Saving leaves the stream at its end, so it must be rewound before the same stream is read.
  stream.SetPosition(0);
  TBitmap32 copy;
  copy.LoadFromStream(stream);
  EXPECT_EQ(Pixels(copy), Pixels(source));
  EXPECT_TRUE(copy.Equal(&source));
  copy.SetPixel(1, 1, 0xFF000000);
  EXPECT_FALSE(copy.Equal(&source));
  EXPECT_FALSE(copy.Equal(nullptr));
  TBitmap32 empty1, empty2;
  // Two empty bitmaps are equal, while null equals nothing and an empty bitmap differs from a
  // filled one.
  EXPECT_TRUE(empty1.Equal(&empty2));
  EXPECT_FALSE(empty1.Equal(&source));

  // A failed read still reports a change, and leaves the bitmap readable.
  TMemoryStream garbage;
  garbage.WriteInteger(12345);
  garbage.SetPosition(0);
  EventCounter events(copy);
  EXPECT_THROW(copy.LoadFromStream(garbage), Exception);
  EXPECT_EQ(events.changes, 1);
}

TEST(Bitmap32Test, FilesInThePictureFormatsOfTheClassLibrary) {
  testsupport::TempDir dir;
  TBitmap32 source;
  SetPixels(source, {{0xFF102030, 0xFF405060, 0xFF708090}});
  source.SaveToFile(dir / "saved.bmp");
  TBitmap32 loaded;
  loaded.LoadFromFile(dir / "saved.bmp");
  EXPECT_EQ(Pixels(loaded), Pixels(source));

  TBitmap32 untouched;
  SetPixels(untouched, {{1, 2}});
  // The text starts with the two letters of a bitmap file's signature but has no valid header
  // after them. Unlike a failed stream read, a failed file load must leave the old pixels in
  // place, for a broken file and a missing one alike.
  testsupport::WriteFile(dir / "broken.bmp", "BM not really a picture");
  EXPECT_THROW(untouched.LoadFromFile(dir / "broken.bmp"), Exception);
  EXPECT_THROW(untouched.LoadFromFile(dir / "missing.bmp"), Exception);
  EXPECT_EQ(Pixels(untouched), (std::vector<std::vector<TColor32>>{{1, 2}}));
}

TEST(TransferTest, BlockTransferClipsToTheDestination) {
  TBitmap32 src;
  SetPixels(src, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  TBitmap32 dst;
  dst.SetSize(4, 3);
  // With the source placed at (-1, -2), its pixel (1, 2) lands on (0, 0). Only 8 and 9 of its last
  // row reach the destination; the rest falls off the left and top.
  BlockTransfer(&dst, -1, -2, dst.BoundsRect(), &src, src.BoundsRect(), dmOpaque, nullptr);
  EXPECT_EQ(Pixels(dst), (std::vector<std::vector<TColor32>>{{8, 9, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
  dst.Clear(0);
  src.DrawTo(&dst, 2, 1);
  EXPECT_EQ(Pixels(dst), (std::vector<std::vector<TColor32>>{{0, 0, 0, 0}, {0, 0, 1, 2}, {0, 0, 4, 5}}));
  dst.Clear(0);
  // A source rectangle reaching beyond the source is clipped silently.
  BlockTransfer(&dst, 0, 0, dst.BoundsRect(), &src, TRect{1, 1, 5, 5}, dmOpaque, nullptr);
  EXPECT_EQ(Pixels(dst), (std::vector<std::vector<TColor32>>{{5, 6, 0, 0}, {8, 9, 0, 0}, {0, 0, 0, 0}}));

  TBitmap32 empty;
  // An empty destination is an error, whereas an empty source, as in the call below, simply
  // transfers nothing.
  EXPECT_THROW(BlockTransfer(&empty, 0, 0, empty.BoundsRect(), &src, src.BoundsRect(), dmOpaque, nullptr),
               ETransformError);
  BlockTransfer(&dst, 0, 0, dst.BoundsRect(), &empty, empty.BoundsRect(), dmOpaque, nullptr);  // nothing
}

TEST(TransferTest, DrawModes) {
  TBitmap32 src;
  SetPixels(src, {{0x80FFFFFF, 0x00FFFFFF, 0xFF112233}});
  TBitmap32 dst;
  SetPixels(dst, {{0xFF000000, 0xFF000000, 0xFF000000}});
  src.SetDrawMode(dmBlend);
  // A master alpha of 0 makes the whole source invisible in blend mode, even its opaque third
  // pixel.
  src.SetMasterAlpha(0);
  src.DrawTo(&dst);
  EXPECT_EQ(Pixels(dst), (std::vector<std::vector<TColor32>>{{0xFF000000, 0xFF000000, 0xFF000000}}));

  src.SetMasterAlpha(255);
  src.DrawTo(&dst);
  TColor32 expected = 0xFF000000;
  // The expected value comes from the library's own blend, so the test holds for whichever blend
  // functions are active. The three pixels cover a half blend, alpha 0, which keeps the
  // destination, and alpha 0xFF, which replaces it.
  BlendMem(0x80FFFFFF, expected);
  EXPECT_EQ(Pixels(dst), (std::vector<std::vector<TColor32>>{{expected, 0xFF000000, 0xFF112233}}));
  // The vector set's value, on every machine: alpha is blended too.
  if (MMX_ACTIVE) {
    // Halfway from 0x00 to 0xFF gives 0x80 for the colours, and halfway from 0xFF to the source's
    // 0x80 gives 0xC0 for alpha.
    EXPECT_EQ(expected, 0xC0808080u);
  }

  src.SetDrawMode(dmCustom);
  std::vector<TColor32> seen;
  // The combiner gets the source pixel, the destination pixel to overwrite and the master alpha.
  // It is called from left to right for each pixel, the fully transparent one included, and
  // storing the master alpha turns all three into 255.
  src.OnPixelCombine = [&](TColor32 f, TColor32& b, TColor32 m) {
    seen.push_back(f);
    b = m;
  };
  src.DrawTo(&dst);
  EXPECT_EQ(seen, (std::vector<TColor32>{0x80FFFFFF, 0x00FFFFFF, 0xFF112233}));
  EXPECT_EQ(Pixels(dst), (std::vector<std::vector<TColor32>>{{255, 255, 255}}));
  src.OnPixelCombine = nullptr;  // without a combiner the custom mode copies
  src.DrawTo(&dst);
  EXPECT_EQ(Pixels(dst), Pixels(src));
}

TEST(TransferTest, StretchTransferCopiesEqualSizesAndTakesNearestPixels) {
  TBitmap32 src;
  SetPixels(src, {{1, 2}});
  TBitmap32 dst;
  dst.SetSize(4, 1);
  // Two pixels stretched over four columns are each taken twice, giving 1, 1, 2, 2 with no blended
  // value between them.
  src.DrawTo(&dst, dst.BoundsRect());
  EXPECT_EQ(Pixels(dst), (std::vector<std::vector<TColor32>>{{1, 1, 2, 2}}));

  SetPixels(src, {{1, 2, 3}, {4, 5, 6}});
  // At equal sizes no filter may alter a pixel, so even the smoothing ones must give an exact
  // copy.
  for (TStretchFilter filter : {sfNearest, sfLinear, sfSpline, sfLanczos, sfMitchell}) {
    src.SetStretchFilter(filter);
    TBitmap32 copy;
    copy.SetSize(3, 2);
    src.DrawTo(&copy, copy.BoundsRect());
    EXPECT_EQ(Pixels(copy), Pixels(src)) << filter;
  }
  // The source is three pixels wide and the rectangle asks for four. A stretch refuses this, where
  // BlockTransfer would clip it. This check proves the throw, so the block below needs only to
  // read the message.
  EXPECT_THROW(src.DrawTo(&dst, dst.BoundsRect(), TRect{0, 0, 4, 2}), ETransformError);
  try {
    src.DrawTo(&dst, dst.BoundsRect(), TRect{0, 0, 4, 2});
  } catch (const ETransformError& error) {
    EXPECT_EQ(error.Message, "Source rectangle is invalid");
  }
}

}  // namespace
}  // namespace bmp32test
