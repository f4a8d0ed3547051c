// Device-context state: save and restore, clipping, origins, views, object lifetimes, colours, MulDiv.
#include <gtest/gtest.h>

#include <climits>

#include "GdiTestSupport.h"
#include "win32/DeviceContext.h"
#include "win32/Gdi.h"
#include "win32/LogCapture.h"
#include "win32/ScopedSaveDC.h"

namespace {

using gditest::Canvas;

// Drives device-context calls and checks the state they leave behind: saves and restores, the clip
// under shifted origins, a view on a surface, object deletion, system colours and MulDiv. Several
// tests take their memory DC from a Canvas, and Probe writes a white pixel through it and returns
// SetPixel's result, which is CLR_INVALID where the clip rejects the point. Probe therefore alters
// the picture as well as reporting on it. The steps inside a test build on each other, so moving a
// call changes what the later expectations mean.
std::uint32_t Probe(HDC dc, int x, int y) {
  // Paints one logical pixel and reports whether it landed: the clip and origin at work.
  return SetPixel(dc, x, y, RGB(255, 255, 255));
}

TEST(SaveDC, NestedSavesRestoreClipOriginsColoursAndSelectionsLevelByLevel) {
  Canvas canvas(10, 10);
  HDC dc = canvas.dc();
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SetTextColor(dc, RGB(1, 2, 3));
  EXPECT_EQ(SaveDC(dc), 1);
  SelectObject(dc, red);
  SetViewportOrgEx(dc, 2, 2, nullptr);
  IntersectClipRect(dc, 0, 0, 4, 4);  // device (2, 2) .. (6, 6)
  SetTextColor(dc, RGB(4, 5, 6));
  EXPECT_EQ(SaveDC(dc), 2);
  // Device = logical - window origin + viewport origin, so from here a logical point lands at
  // itself + 1: (1, 1) goes to device (2, 2).
  SetWindowOrgEx(dc, 1, 1, nullptr);
  ExcludeClipRect(dc, 1, 1, 2, 2);  // logical (1, 1) = device (2, 2)
  SetROP2(dc, R2_NOT);
  EXPECT_EQ(SaveDC(dc), 3);
  SetBkMode(dc, TRANSPARENT);

  EXPECT_EQ(Probe(dc, 1, 1), CLR_INVALID);  // the excluded pixel
  EXPECT_NE(Probe(dc, 2, 1), CLR_INVALID);

  ASSERT_TRUE(RestoreDC(dc, -1));  // back to level 2's saved state
  // The third save came after SetROP2 but before SetBkMode, so the background mode falls back to
  // its default while R2_NOT stays.
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetROP2(dc), R2_NOT);
  // A positive argument names the level that SaveDC returned. Level 2 was saved before the window
  // origin, the exclusion and the ROP changed, so those three are undone while the viewport origin
  // (2, 2) and the 4 x 4 clip remain.
  ASSERT_TRUE(RestoreDC(dc, 2));
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  POINT origin;
  GetWindowOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_NE(Probe(dc, 0, 0), CLR_INVALID);    // device (2, 2) is back in the clip
  EXPECT_EQ(Probe(dc, 4, 0), CLR_INVALID);    // device (6, 2) is still outside
  EXPECT_EQ(GetTextColor(dc), RGB(4, 5, 6));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
  EXPECT_FALSE(DeleteObject(red)) << "still selected";
  platform::LogCapture quiet;
  EXPECT_FALSE(RestoreDC(dc, 2)) << "level 2 was consumed";
  // Level 1 was saved before the red pen was selected and before the clip was set. Restoring it
  // deselects the pen, which is why DeleteObject now succeeds, and reopens the corner pixel (9,
  // 9).
  ASSERT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_NE(GetCurrentObject(dc, OBJ_PEN), red);
  EXPECT_NE(Probe(dc, 9, 9), CLR_INVALID);
  EXPECT_TRUE(DeleteObject(red));
  // The stack is empty now, so a relative restore finds nothing to pop, and 0 names no level.
  EXPECT_FALSE(RestoreDC(dc, -1));
  EXPECT_FALSE(RestoreDC(dc, 0));
}

TEST(SaveDC, ScopedSaverRestoresOnEarlyReturnAndDropsInnerUnrestoredSaves) {
  Canvas canvas(8, 8);
  HDC dc = canvas.dc();
  auto paint = [&](bool bailOut) {
    platform::ScopedSaveDC saver(dc);
    EXPECT_TRUE(saver.saved());
    IntersectClipRect(dc, 0, 0, 1, 1);
    SetViewportOrgEx(dc, 3, 3, nullptr);
    // This puts a second level above the saver's own. If the saver popped just one level, it would
    // bring back the narrowed clip and moved origin, so it has to return to the level it saved
    // itself.
    SaveDC(dc);  // left unrestored on purpose
    if (bailOut) return;
    SetBkColor(dc, RGB(9, 9, 9));
  };
  paint(true);
  paint(false);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  // Both the clip and the origin must be back for this to be 8: with the viewport origin still at
  // 3, the right edge of the bitmap would read as 5.
  EXPECT_EQ(box.right, 8);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(SaveDC(dc), 1) << "no saved state left behind";
  RestoreDC(dc, 1);
}

TEST(Clipping, ClipRegionsAreDeviceCoordinatesAndClipRectanglesLogical) {
  Canvas canvas(20, 20);
  HDC dc = canvas.dc();
  SetWindowOrgEx(dc, -5, -5, nullptr);  // logical (0, 0) is device (5, 5)
  HRGN region = CreateRectRgn(0, 0, 10, 10);
  EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
  RECT box;
  // The region covers device 0 to 10, and GetClipBox answers in logical units, which are 5 less:
  // -5 to 5.
  GetClipBox(dc, &box);
  EXPECT_EQ(box.left, -5);
  EXPECT_EQ(box.right, 5);
  // The logical rectangle starts at device 5 and the region ends at device 10, so 5 to 10 is left,
  // or 0 to 5 in logical units.
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 100, 100), SIMPLEREGION);
  GetClipBox(dc, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.bottom, 5);
  EXPECT_EQ(ExcludeClipRect(dc, 1, 1, 2, 2), COMPLEXREGION);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 when a clip is set and fills the region in device units. The excluded
  // logical pixel (1, 1) therefore shows up as (6, 6).
  EXPECT_EQ(GetClipRgn(dc, copy), 1);
  EXPECT_TRUE(PtInRegion(copy, 5, 5));
  EXPECT_FALSE(PtInRegion(copy, 6, 6));
  EXPECT_FALSE(PtVisible(dc, 1, 1));
  EXPECT_TRUE(PtVisible(dc, 2, 1));
  // The region handle was copied: changing it later does not move the clip.
  SetRectRgn(region, 0, 0, 1, 1);
  // Logical (3, 3) is device (8, 8), which lies outside the shrunken handle but inside the clip
  // taken from it earlier.
  EXPECT_TRUE(PtVisible(dc, 3, 3));
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(dc, copy), 0);
  // Without a clip, ExcludeClipRect starts from the whole bitmap.
  ExcludeClipRect(dc, -5, -5, 5, 5);
  // The exclusion removes device 0 to 10. Logical 14 is device 19, the last pixel of the 20 x 20
  // bitmap, and logical 15 is already past its edge.
  EXPECT_FALSE(PtVisible(dc, 0, 0));
  EXPECT_TRUE(PtVisible(dc, 14, 14));
  EXPECT_FALSE(PtVisible(dc, 15, 15));
  DeleteObject(region);
  DeleteObject(copy);
}

TEST(Views, AViewDrawsOnItsSurfaceAtItsOriginInsideItsVisibleRegion) {
  auto surface = platform::gdi::Surface::Create(16, 16, platform::gdi::PixelFormat::Bgra32);
  platform::gdi::Region visible = platform::gdi::Region::Combine(
      platform::gdi::Region(RECT{0, 0, 6, 6}), platform::gdi::Region(RECT{2, 2, 3, 3}), platform::gdi::RegionOp::Diff);
  // The visible region is given in the view's own coordinates. Its hole at (2, 2) lands on surface
  // pixel (4 + 2, 8 + 2) = (6, 10), the exception in the loop below.
  HDC view = platform::gdi::CreateViewDC(surface, POINT{4, 8}, visible);
  ASSERT_NE(view, nullptr);
  // Larger than the surface on each side, so the visible region alone decides which pixels turn
  // white.
  const RECT all{-10, -10, 100, 100};
  FillRect(view, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool in = x >= 4 && x < 10 && y >= 8 && y < 14 && !(x == 6 && y == 10);
      ASSERT_EQ(surface->Pixel(x, y), in ? 0x00FFFFFFu : 0u) << x << "," << y;
    }
  RECT box;
  EXPECT_EQ(GetClipBox(view, &box), COMPLEXREGION);
  // The box is relative to the view: 6, not the surface column 10.
  EXPECT_EQ(box.right, 6);
  platform::LogCapture quiet;
  HBITMAP bitmap = CreateCompatibleBitmap(view, 4, 4);
  EXPECT_EQ(SelectObject(view, bitmap), nullptr) << "bitmaps go into memory DCs only";
  DeleteObject(bitmap);
  EXPECT_TRUE(DeleteDC(view));
}

TEST(Objects, LifetimesFollowWindowsRules) {
  platform::LogCapture log;
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  LOGBRUSH lb;
  ASSERT_EQ(GetObject(brush, sizeof(lb), &lb), int(sizeof(lb)));
  EXPECT_EQ(lb.lbStyle, BS_SOLID);
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush)) << "stale handle";
  EXPECT_EQ(GetObjectType(brush), 0u);
  HBRUSH next = CreateSolidBrush(0);
  EXPECT_NE(next, brush) << "a freed handle is not handed out again at once";
  DeleteObject(next);

  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects ignore deletion";
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), OBJ_BRUSH);

  // A bitmap is selected into one memory DC at a time and cannot be deleted while selected.
  Canvas a(2, 2);
  HDC b = CreateCompatibleDC(nullptr);
  // The bitmap is still selected into the DC of `a`, so this selection is refused and `b` keeps
  // what it had.
  EXPECT_EQ(SelectObject(b, a.bitmap()), nullptr);
  EXPECT_FALSE(DeleteObject(a.bitmap()));
  EXPECT_EQ(GetObjectType(b), OBJ_MEMDC);
  EXPECT_FALSE(DeleteObject(b)) << "DCs are released with DeleteDC";
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_FALSE(DeleteDC(b));
  EXPECT_FALSE(log.lines.empty());
}

TEST(Objects, PensDescribeThemselvesAndStyledWidePensDrawSolid) {
  HPEN dotted = CreatePen(PS_DOT, 3, RGB(7, 8, 9));
  LOGPEN lp;
  ASSERT_EQ(GetObject(dotted, sizeof(lp), &lp), int(sizeof(lp)));
  // The dotted style was asked for at width 3, but the pen reports solid: the style is replaced at
  // creation, not when drawing.
  EXPECT_EQ(lp.lopnStyle, UINT(PS_SOLID));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(7, 8, 9));
  EXPECT_EQ(CreatePen(PS_NULL, 1, 0), GetStockObject(NULL_PEN));
  DeleteObject(dotted);
}

TEST(SystemColours, ClassicTableAndColorToRgb) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(28, 82, 196));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
  // With the high bit set, the low bits are a system colour index that is looked up. A value
  // without it, such as 0x00123456, comes back unchanged.
  EXPECT_EQ(ColorToRGB(TColor(0x80000000u | COLOR_BTNFACE)), RGB(212, 208, 200));
  EXPECT_EQ(ColorToRGB(TColor(0x80000000u | COLOR_WINDOWTEXT)), RGB(0, 0, 0));
  EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456u);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  LOGBRUSH lb;
  GetObject(face, sizeof(lb), &lb);
  EXPECT_EQ(lb.lbColor, RGB(212, 208, 200));
  // Deletion reports success but leaves the brush alive, as with BLACK_PEN above.
  EXPECT_TRUE(DeleteObject(face));
  EXPECT_EQ(GetObjectType(face), OBJ_BRUSH) << "system colour brushes are stock objects";
  platform::LogCapture log;
  EXPECT_EQ(GetSysColor(99), 0u);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(MulDiv, SixtyFourBitIntermediateRoundingAndFailures) {
  // Each row reads a * b / c = result. A failure returns -1, the same value that a true quotient
  // of -1 would give.
  const struct {
    int a, b, c, result;
  } cases[] = {
      {10, 3, 4, 8},  // 7.5 rounds away from zero
      {-10, 3, 4, -8},
      {10, -3, -4, 8},
      {5, 1, 3, 2},   // 1.67
      {4, 1, 3, 1},   // 1.33
      {65536, 65536, 65536, 65536},  // the product needs 33 bits
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, 1, 1, INT_MIN},
      {1, 1, 0, -1},    // division by zero
      {INT_MAX, 2, 1, -1},  // does not fit
      {96, 72, 96, 72},
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
