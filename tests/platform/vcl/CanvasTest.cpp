// TCanvas: tools, pen modes, shapes, CopyRect, text, binding to foreign device contexts, Frame3D.
#include <gtest/gtest.h>

#include <thread>

#include "GraphicsTestSupport.h"
#include "vcl/Graphics.h"
#include "win32/Gdi.h"

namespace {

using gfxtest::Fill;
using gfxtest::Map;

// Draws on small surfaces, mostly the canvas of a bitmap, and compares pixels with values worked
// out by hand. Tools are set on the canvas first and take effect with the next drawing call, so
// the order of setting and drawing matters. Other tests bind a canvas to a device context of their
// own and check that its tools, origin and clip are respected, that change events come in pairs,
// and that the lock keeps two threads apart. The text tests use a fixture and check extents,
// coverage and clipping rather than exact glyphs.
TEST(TCanvas, PenModesCombineWithTheTarget) {
  struct Case {
    TPenMode mode;
    TColor pen;
    TColor before;
    TColor after;
  };
  // The modes work on the bits of the colours: red 0x0000FF xor blue 0xFF0000 is fuchsia 0xFF00FF,
  // and red xor red is black. pmNot ignores the pen and inverts the target, so blue becomes
  // yellow.
  const Case cases[] = {
      {pmCopy, clRed, clBlue, clRed},       {pmNot, clRed, clBlue, clYellow},  {pmXor, clRed, clBlue, clFuchsia},
      {pmXor, clRed, clRed, clBlack},       {pmNotXor, clRed, clRed, clWhite}, {pmMerge, clRed, clBlue, clFuchsia},
      {pmMask, clFuchsia, clRed, clRed},    {pmNop, clRed, clBlue, clBlue},    {pmBlack, clRed, clBlue, clBlack},
      {pmWhite, clRed, clBlue, clWhite},    {pmNotCopy, clRed, clBlue, clAqua},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TBitmap b;
    Fill(b, 4, 1, c.before);
    b.Canvas()->Pen()->SetColor(c.pen);
    b.Canvas()->Pen()->SetMode(c.mode);
    b.Canvas()->MoveTo(0, 0);
    b.Canvas()->LineTo(3, 0);  // the end point stays out
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), c.after);
    EXPECT_EQ(b.Canvas()->Pixels(2, 0), c.after);
    // A line from 0 to 3 paints pixels 0 to 2, yet the pen position still moves to 3.
    EXPECT_EQ(b.Canvas()->Pixels(3, 0), c.before);
    EXPECT_EQ(b.Canvas()->PenPos().x, 3);
  }
}

TEST(TCanvas, XorTwiceRestores) {
  TBitmap b;
  Fill(b, 5, 5, clTeal);
  b.Canvas()->Pen()->SetMode(pmXor);
  b.Canvas()->Pen()->SetColor(clWhite);
  b.Canvas()->Brush()->SetStyle(bsClear);
  b.Canvas()->Rectangle(0, 0, 5, 5);
  // Teal 0x808000 turns into 0x7F7FFF. A corner painted twice within one call would already be
  // back to teal here, so this also shows that the outline meets each corner once.
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), TColor(clTeal ^ 0xFFFFFF));
  b.Canvas()->Rectangle(0, 0, 5, 5);
  EXPECT_EQ(Map(b.Canvas(), 5, 5, clTeal), "#####\n#####\n#####\n#####\n#####\n");
}

TEST(TCanvas, PenStylesAndClearBrush) {
  TBitmap b;
  Fill(b, 5, 3, clWhite);
  b.Canvas()->Pen()->SetStyle(psClear);
  b.Canvas()->Brush()->SetColor(clRed);
  b.Canvas()->Rectangle(0, 0, 5, 3);  // no outline: the fill reaches the edge, less the last column and row
  EXPECT_EQ(Map(b.Canvas(), 5, 3, clRed), "####.\n####.\n.....\n");

  Fill(b, 5, 3, clWhite);
  b.Canvas()->Pen()->SetStyle(psSolid);
  b.Canvas()->Pen()->SetColor(clBlack);
  b.Canvas()->Brush()->SetStyle(bsClear);
  b.Canvas()->Rectangle(0, 0, 5, 3);
  EXPECT_EQ(Map(b.Canvas(), 5, 3, clBlack), "#####\n#...#\n#####\n");
  // Setting a colour makes the brush solid again.
  b.Canvas()->Brush()->SetColor(clLime);
  // The style was bsClear until the colour was set, so code that wants a clear brush has to set
  // the style after the colour.
  EXPECT_EQ(b.Canvas()->Brush()->Style(), bsSolid);
}

TEST(TCanvas, HatchedBrushLeavesGaps) {
  TBitmap b;
  Fill(b, 8, 8, clWhite);
  b.Canvas()->Brush()->SetColor(clBlack);
  b.Canvas()->Brush()->SetStyle(bsCross);
  b.Canvas()->FillRect(Rect(0, 0, 8, 8));
  int black = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) black += b.Canvas()->Pixels(x, y) == clBlack;
  // Only the bounds are checked: something is drawn and something is left free, whatever the exact
  // hatch.
  EXPECT_GT(black, 0);
  EXPECT_LT(black, 64);
}

TEST(TCanvas, BrushBitmapTilesThePattern) {
  TBitmap pattern;
  Fill(pattern, 2, 1, clRed);
  pattern.Canvas()->SetPixels(1, 0, clBlue);
  TBitmap b;
  Fill(b, 4, 1, clWhite);
  // The two-pixel pattern repeats to fill four: red, blue, red, blue.
  b.Canvas()->Brush()->SetBitmap(&pattern);
  b.Canvas()->FillRect(Rect(0, 0, 4, 1));
  EXPECT_EQ(Map(b.Canvas(), 4, 1, clRed), "#.#.\n");
}

TEST(TCanvas, CopyRectStretchesWhenSizesDiffer) {
  TBitmap source;
  Fill(source, 2, 2, clRed);
  source.Canvas()->SetPixels(1, 0, clBlue);
  source.Canvas()->SetPixels(0, 1, clLime);
  TBitmap target;
  Fill(target, 5, 4, clWhite);
  // Each source pixel becomes a block of two by two; the fifth target column lies outside the
  // rectangle and stays white.
  target.Canvas()->CopyRect(Rect(0, 0, 4, 4), source.Canvas(), Rect(0, 0, 2, 2));
  EXPECT_EQ(Map(target.Canvas(), 5, 4,
                [](TColor c) {
                  return c == clRed ? 'r' : c == clBlue ? 'b' : c == clLime ? 'g' : c == clWhite ? '.' : '?';
                }),
            "rrbb.\nrrbb.\nggrr.\nggrr.\n");
  // Same size: a plain copy of the part asked for, with the copy mode.
  Fill(target, 2, 1, clWhite);
  target.Canvas()->SetCopyMode(SRCINVERT);
  // Takes the source pixel at (1,0), which is blue; 0xFFFFFF xor 0xFF0000 leaves 0x00FFFF, yellow.
  target.Canvas()->CopyRect(Rect(0, 0, 1, 1), source.Canvas(), Rect(1, 0, 2, 1));
  EXPECT_EQ(target.Canvas()->Pixels(0, 0), clYellow);  // white xor blue
}

TEST(TCanvas, DrawingFarOutsideTheSurfaceTouchesNothing) {
  TBitmap b;
  Fill(b, 4, 4, clWhite);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clRed);
  // The right edge ends at -1, one short of the surface, although the rows overlap it.
  c->FillRect(Rect(-100000, -5, -1, 3));
  c->Rectangle(1000000, 1000000, 2000000, 2000000);
  // The width is 4000000000, more than a signed 32-bit integer holds, so sizes worked out
  // carelessly from these edges would wrap.
  c->Ellipse(-2000000000, -2000000000, 2000000000, -1000000000);
  c->SetPixels(-1, 0, clRed);
  c->SetPixels(4, 0, clRed);
  const TPoint line[] = {{-50, -50}, {-10, 1000}};
  c->Polyline(line);
  c->TextOut(-500, -500, "far away");
  // Reading outside the surface gives CLR_INVALID instead of a colour or an exception.
  EXPECT_EQ(c->Pixels(-1, 0), TColor(CLR_INVALID));
  EXPECT_EQ(Map(c, 4, 4, clWhite), "####\n####\n####\n####\n");
}

TEST(TCanvas, ShapesFillWithTheBrushAndOutlineWithThePen) {
  TBitmap b;
  Fill(b, 7, 7, clWhite);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clRed);
  c->Pen()->SetColor(clBlack);
  c->Ellipse(0, 0, 7, 7);
  EXPECT_EQ(c->Pixels(3, 3), clRed);
  EXPECT_EQ(c->Pixels(0, 3), clBlack);
  EXPECT_EQ(c->Pixels(0, 0), clWhite);
  Fill(b, 7, 7, clWhite);
  c->Brush()->SetColor(clRed);
  // The long side runs along x + y = 6: (1,1) lies inside with a sum of 2, (5,5) outside with 10.
  const TPoint triangle[] = {{0, 0}, {6, 0}, {0, 6}};
  c->Polygon(triangle);
  EXPECT_EQ(c->Pixels(1, 1), clRed);
  EXPECT_EQ(c->Pixels(5, 5), clWhite);
  Fill(b, 7, 7, clWhite);
  c->Brush()->SetColor(clRed);
  c->RoundRect(0, 0, 7, 7, 4, 4);
  EXPECT_EQ(c->Pixels(0, 0), clWhite);
  EXPECT_EQ(c->Pixels(3, 0), clBlack);
  EXPECT_EQ(c->Pixels(3, 3), clRed);
  Fill(b, 4, 4, clWhite);
  c->Brush()->SetColor(clBlue);
  // The frame takes the brush's colour, not the pen's, and is one pixel wide.
  c->FrameRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(Map(c, 4, 4, clBlue), "####\n#..#\n#..#\n####\n");
  Fill(b, 4, 4, clWhite);
  c->DrawFocusRect(Rect(0, 0, 4, 4));
  EXPECT_NE(c->Pixels(0, 0), clWhite);
  EXPECT_EQ(c->Pixels(1, 1), clWhite);
  EXPECT_EQ(c->ClipRect().right, 4);
}

TEST(TCanvas, BindsToAForeignDeviceContextAndGivesItsObjectsBack) {
  TBitmap surface;
  Fill(surface, 4, 4, clWhite);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previousBitmap = SelectObject(dc, surface.Handle());
  HGDIOBJ originalPen = GetCurrentObject(dc, OBJ_PEN);
  HGDIOBJ originalBrush = GetCurrentObject(dc, OBJ_BRUSH);
  {
    TCanvas canvas;
    // A canvas on its own has no device context and cannot make one, so asking for it raises.
    EXPECT_THROW(canvas.Handle(), EInvalidOperation);
    canvas.SetHandle(dc);
    canvas.Brush()->SetColor(clGreen);
    canvas.FillRect(Rect(0, 0, 2, 2));
    canvas.Pen()->SetColor(clRed);
    canvas.Rectangle(2, 2, 4, 4);
    // The context now holds the canvas's pen, which is why the original has to be put back later.
    EXPECT_NE(GetCurrentObject(dc, OBJ_PEN), originalPen);
    // The pen changes while selected: the old handle lives until the new one replaces it.
    canvas.Pen()->SetColor(clBlue);
    canvas.MoveTo(0, 3);
    canvas.LineTo(2, 3);
    // Unbinding selects the original pen and brush again, so the canvas's own tools are no longer
    // in use when it is destroyed.
    canvas.SetHandle(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), originalPen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), originalBrush);
  }
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 128, 0));
  // Still red: the rectangle was drawn before the pen turned blue, and only the later line took
  // the new colour.
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 3), RGB(0, 0, 255));
  SelectObject(dc, previousBitmap);
  DeleteDC(dc);
}

TEST(TCanvas, KeepsTheOriginAndClipOfTheDeviceContextItIsGiven) {
  // As a paint message hands a control a DC whose origin is the control's corner, clipped to it.
  TBitmap surface;
  Fill(surface, 8, 6, clWhite);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, surface.Handle());
  SetViewportOrgEx(dc, 2, 1, nullptr);
  // The clip is given in the moved coordinates: 4 by 3 from the origin (2,1) covers surface
  // columns 2 to 5 and rows 1 to 3.
  IntersectClipRect(dc, 0, 0, 4, 3);
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Brush()->SetColor(clRed);
  // Far larger than the clip on purpose, so that a canvas that reset clip or origin would paint
  // outside the block.
  canvas.FillRect(Rect(-100, -100, 100, 100));
  // The clip is reported in the canvas's own coordinates, so its right edge is 4 and not 6.
  EXPECT_EQ(canvas.ClipRect().right, 4);
  EXPECT_EQ(canvas.Pixels(0, 0), clRed);
  canvas.SetHandle(nullptr);
  SelectObject(dc, previous);
  DeleteDC(dc);
  EXPECT_EQ(Map(surface.Canvas(), 8, 6, clRed),
            "........\n"
            "..####..\n"
            "..####..\n"
            "..####..\n"
            "........\n"
            "........\n");
}

TEST(TCanvas, ChangeEventsSurroundDrawing) {
  TBitmap b;
  b.SetSize(2, 2);
  TCanvas* c = b.Canvas();
  std::string log;
  c->OnChanging = [&](TObject*) { log += "<"; };
  c->OnChange = [&](TObject*) { log += ">"; };
  c->FillRect(Rect(0, 0, 1, 1));
  c->MoveTo(1, 1);
  c->LineTo(0, 0);
  // Three calls but two pairs: MoveTo only sets the position and changes no picture.
  EXPECT_EQ(log, "<><>");
}

TEST(TCanvas, LockIsRecursiveAndCounted) {
  TCanvas c;
  c.Lock();
  c.Lock();
  EXPECT_EQ(c.LockCount(), 2);
  // The thread that holds the lock gets it again, and this counts as a third level, hence the
  // three Unlock calls.
  EXPECT_TRUE(c.TryLock());
  c.Unlock();
  c.Unlock();
  c.Unlock();
  EXPECT_EQ(c.LockCount(), 0);
}

TEST(TCanvas, LockSerialisesDrawingFromTwoThreads) {
  TBitmap b;
  Fill(b, 2, 1, clWhite);
  TCanvas* c = b.Canvas();
  // Makes the device context before the second thread starts, so that the threads do not race to
  // create it.
  c->Handle();
  auto paint = [c](int x, TColor color) {
    for (int i = 0; i < 200; ++i) {
      // Pen colour and position belong to the one canvas, so the lock has to span all three calls.
      // Otherwise one thread's colour could land on the other's pixel.
      c->Lock();
      c->Pen()->SetColor(color);
      c->MoveTo(x, 0);
      c->LineTo(x + 1, 0);
      EXPECT_GE(c->LockCount(), 1);
      c->Unlock();
    }
  };
  std::thread other(paint, 1, clBlue);
  paint(0, clRed);
  // The pixels are read only after the other thread has ended, so no lock is needed below.
  other.join();
  EXPECT_EQ(c->Pixels(0, 0), clRed);
  EXPECT_EQ(c->Pixels(1, 0), clBlue);
}

TEST(Frame3D, DrawsNestedFramesAndShrinksTheRectangle) {
  TBitmap b;
  Fill(b, 6, 5, clWhite);
  TRect r = Rect(0, 0, 6, 5);
  // Two nested frames of one pixel each take 2 off every side, so (0,0,6,5) becomes (2,2,4,3). In
  // both frames the top right and bottom left corners go to the second colour.
  Frame3D(b.Canvas(), r, clRed, clBlue, 2);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.right, 4);
  EXPECT_EQ(r.bottom, 3);
  EXPECT_EQ(Map(b.Canvas(), 6, 5,
                [](TColor c) { return c == clRed ? 't' : c == clBlue ? 'b' : c == clWhite ? '.' : '?'; }),
            "tttttb\n"
            "ttttbb\n"
            "tt..bb\n"
            "tbbbbb\n"
            "bbbbbb\n");
}

// Adds nothing to the fixture; it only gives the text tests a suite name of their own.
class TCanvasText : public gfxtest::PinnedFont {};

TEST_F(TCanvasText, TextOutUsesTheFontColourAndBrushBackgroundAndMovesThePen) {
  TBitmap b;
  Fill(b, 60, 20, clWhite);
  TCanvas* c = b.Canvas();
  c->Font()->SetName("Arial");
  // A negative height sets the character height; a positive one would mean the whole cell.
  c->Font()->SetHeight(-12);
  c->Font()->SetColor(clRed);
  c->Brush()->SetColor(clYellow);
  const TSize extent = c->TextExtent("Hi");
  EXPECT_GT(extent.cx, 0);
  EXPECT_EQ(extent.cx, c->TextWidth("Hi"));
  EXPECT_EQ(extent.cy, c->TextHeight("Hi"));
  c->TextOut(2, 1, "Hi");
  EXPECT_EQ(c->PenPos().x, 2 + extent.cx);
  EXPECT_EQ(c->Pixels(2, 1), clYellow);  // the cell is filled: the brush is solid
  int red = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) red += c->Pixels(x, y) == clRed;
  // A loose bound, because smoothed edges are not pure red and the glyph's exact shape does not
  // matter.
  EXPECT_GT(red, 5);
  // Just past the measured width the ground is still white, so the filled cell is no wider than
  // TextExtent said.
  EXPECT_EQ(c->Pixels(2 + extent.cx + 1, 1), clWhite);

  Fill(b, 60, 20, clWhite);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(2, 1, "Hi");
  EXPECT_EQ(c->Pixels(2, 1), clWhite);
}

TEST_F(TCanvasText, TextRectClipsToTheRectangle) {
  TBitmap b;
  Fill(b, 60, 20, clWhite);
  TCanvas* c = b.Canvas();
  c->Font()->SetColor(clBlack);
  c->Brush()->SetColor(clAqua);
  // The text starts at 0, left of the rectangle, and is long enough to run past it, so both sides
  // have something to cut off. The brush still fills the whole rectangle, down to row 19.
  c->TextRect(Rect(10, 0, 20, 20), 0, 0, "WWWWWWWW");
  EXPECT_EQ(c->Pixels(10, 19), clAqua);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 10; ++x) EXPECT_EQ(c->Pixels(x, y), clWhite) << x << "," << y;
    for (int x = 20; x < 60; ++x) EXPECT_EQ(c->Pixels(x, y), clWhite) << x << "," << y;
  }
}

TEST_F(TCanvasText, RotatedFontTurnsTheText) {
  TBitmap b;
  Fill(b, 40, 40, clWhite);
  TCanvas* c = b.Canvas();
  c->Font()->SetName("Arial");
  c->Font()->SetSize(12);
  // Orientation counts in tenths of a degree, so 900 is a quarter turn; the text therefore starts
  // near the bottom, at row 38.
  c->Font()->SetOrientation(900);  // upwards
  c->Brush()->SetStyle(bsClear);
  c->TextOut(10, 38, "IIIIIII");
  // The bounds start inside out so that the first painted pixel sets them. If nothing is drawn,
  // both differences are -40 and the comparison below fails.
  int left = 40, right = 0, top = 40, bottom = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (c->Pixels(x, y) != clWhite) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_GT(bottom - top, right - left);  // taller than wide
}

}  // namespace
