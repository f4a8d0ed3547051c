// SetSysColors: the table, the system colour brushes behind their handles, and the classic parts
// the platform paints from the table (caption and frame, scroll bars, headers, tree boxes).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "testsupport/GuiTest.h"
#include "win32/Gdi.h"
#include "win32/Header.h"
#include "win32/Input.h"
#include "win32/LastError.h"
#include "win32/Screen.h"
#include "win32/Surface.h"
#include "win32/SysColors.h"
#include "win32/TreeView.h"
#include "win32/Windows.h"

namespace {

// Valid indices run from 0 to 30, so this is both the length of every full-table call and the
// first index that must be refused.
constexpr int kTableSize = 31;

// Each system colour its own colour that nothing else paints, so a pixel tells its source.
COLORREF Marked(int index) { return RGB(BYTE(17 + index * 7), BYTE(201 - index * 5), BYTE(43 + index * 3)); }

// The colour table outlives a single test, so the fixture copies all of it before a test changes
// anything and writes it back afterwards.
class SysColors : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    for (int i = 0; i < kTableSize; ++i) {
      // Holds 0 to 30 in order, because SetSysColors takes an explicit index list; the same list
      // serves marking and restoring.
      indices_[std::size_t(i)] = i;
      saved_[std::size_t(i)] = GetSysColor(i);
    }
    WNDCLASS windowClass;
    windowClass.lpszClassName = "SysColorsTestWindow";
    // The background is the system brush and not a copy of its colour, so erasing a window follows
    // a later change of COLOR_BTNFACE without registering the class again.
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    // The procedure captures the fixture, so no window of this class may outlive it. Every
    // recipient of WM_SYSCOLORCHANGE is recorded in order, children included, which lets a test
    // prove that a child was not told.
    windowClass.lpfnWndProc = [this](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (msg == WM_SYSCOLORCHANGE) told.push_back(window);
      return DefWindowProc(window, msg, wParam, lParam);
    };
    RegisterClass(&windowClass);
  }
  void TearDown() override {
    // Windows go first, since a class cannot be unregistered while windows of it exist. The
    // IsWindow check is needed because a parent is listed before its child and destroys it,
    // leaving a dead handle later in the list.
    for (HWND window : made_)
      if (IsWindow(window)) DestroyWindow(window);
    UnregisterClass("SysColorsTestWindow", nullptr);
    // Restored after the windows are gone, so none of them receives a change message, and before
    // the base fixture shuts down.
    SetSysColors(kTableSize, indices_.data(), saved_.data());
    GuiTest::TearDown();
  }

  void MarkEveryColour() {
    std::array<COLORREF, kTableSize> marked{};
    // No channel wraps at these indices: index 30 gives RGB(227, 51, 133). All 31 colours
    // therefore differ.
    for (int i = 0; i < kTableSize; ++i) marked[std::size_t(i)] = Marked(i);
    ASSERT_TRUE(SetSysColors(kTableSize, indices_.data(), marked.data()));
  }
  // Takes corners and hands CreateWindowEx a size: RECT{40, 40, 140, 100} becomes 100 by 60. With
  // a parent the corners are relative to its client area, without one they are screen coordinates.
  HWND Make(const char* className, const char* text, DWORD style, RECT r, HWND parent = nullptr) {
    HWND window = CreateWindowEx(0, className, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                 nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr) << className;
    made_.push_back(window);
    return window;
  }
  // The colours the screen shows in `area` (screen coordinates).
  std::set<COLORREF> ColoursIn(RECT area) {
    // Pending paint messages must run first, or the screen would still show what was there before
    // the change.
    host().PumpUntilIdle();
    std::set<COLORREF> colours;
    auto surface = host().ReadScreen(area);
    // An unreadable area gives an empty set, which fails every check that expects a colour.
    if (!surface) return colours;
    for (int y = 0; y < area.bottom - area.top; ++y)
      for (int x = 0; x < area.right - area.left; ++x) {
        const std::uint32_t p = surface->Pixel(x, y);  // 0xRRGGBB
        // COLORREF keeps red in the low byte, the opposite of the surface. Pixel 0x242933 becomes
        // the COLORREF 0x332924 and so compares equal to RGB(0x24, 0x29, 0x33).
        colours.insert(RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)));
      }
    return colours;
  }
  static RECT Area(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
  }

  std::vector<HWND> told;

 private:
  std::array<int, kTableSize> indices_{};
  std::array<COLORREF, kTableSize> saved_{};
  std::vector<HWND> made_;
};

TEST_F(SysColors, SetSysColorsChangesTheTableAndTheBrushesBehindTheSameHandles) {
  // Taken before the change, so the later checks show that an already held handle follows the
  // table.
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  const int index[] = {COLOR_BTNFACE, COLOR_WINDOW};
  const COLORREF colour[] = {RGB(0x24, 0x29, 0x33), RGB(0x1C, 0x20, 0x28)};
  ASSERT_TRUE(SetSysColors(2, index, colour));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), colour[0]);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), colour[1]);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face) << "the brush keeps its handle";
  LOGBRUSH described{};
  ASSERT_EQ(GetObject(face, sizeof described, &described), int(sizeof described));
  EXPECT_EQ(described.lbColor, colour[0]);

  // Both ways of naming the brush fill in the new colour.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and a
  // bitmap compatible with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 1);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT first{0, 0, 2, 1}, second{2, 0, 4, 1};
  FillRect(memory, &first, face);
  // Win32 accepts a system colour index plus one in place of a brush handle; the one keeps index 0
  // apart from a null brush.
  FillRect(memory, &second, reinterpret_cast<HBRUSH>(std::intptr_t(COLOR_WINDOW + 1)));
  EXPECT_EQ(GetPixel(memory, 0, 0), colour[0]);
  EXPECT_EQ(GetPixel(memory, 3, 0), colour[1]);
  // The bitmap has to leave the context before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST_F(SysColors, ABadIndexChangesNothingAtAll) {
  const COLORREF before = GetSysColor(COLOR_BTNFACE);
  // One value below the range, the first one past it and one far outside.
  for (int bad : {-1, kTableSize, 1000}) {
    SCOPED_TRACE(bad);
    // The good entry stands first, so an implementation that writes entries while still checking
    // them would be caught.
    const int index[] = {COLOR_BTNFACE, bad};
    const COLORREF colour[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
    // Cleared on each pass, or the error left by the previous bad index would satisfy the check
    // below.
    SetLastError(0);
    EXPECT_FALSE(SetSysColors(2, index, colour));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), before) << "not even the good entry before the bad one";
  }
  EXPECT_FALSE(SetSysColors(-1, nullptr, nullptr));
  // A count of zero is a valid request that needs no arrays, while a negative count is refused.
  EXPECT_TRUE(SetSysColors(0, nullptr, nullptr));
}

TEST_F(SysColors, TopLevelWindowsAreToldAndRepaintedWithoutAskingForIt) {
  HWND window = Make("SysColorsTestWindow", "", WS_POPUP | WS_VISIBLE, RECT{40, 40, 140, 100});
  Make("SysColorsTestWindow", "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, window);
  // The popup has no frame, so the child covers (50, 50) to (90, 90) on the screen and this area
  // lies wholly inside it.
  const RECT inside{60, 60, 70, 70};  // of the child
  EXPECT_EQ(ColoursIn(inside), std::set<COLORREF>{GetSysColor(COLOR_BTNFACE)});
  // Drops whatever arrived while the windows were being set up.
  told.clear();
  const int index[] = {COLOR_BTNFACE};
  const COLORREF colour[] = {RGB(0x24, 0x29, 0x33)};
  ASSERT_TRUE(SetSysColors(1, index, colour));
  EXPECT_EQ(told, std::vector<HWND>{window}) << "the top-level window only, as the system tells it";
  EXPECT_EQ(ColoursIn(inside), std::set<COLORREF>{colour[0]}) << "its child repainted too";
}

TEST_F(SysColors, ADisabledScrollArrowIsEmbossedOnALightFaceAndPlainOnADarkOne) {
  struct Case {
    COLORREF face;
    std::vector<int> inked;  // besides the face
  };
  // The face colour alone decides the style: the light one expects a highlight and a shadow, the
  // dark one a single grey glyph.
  const Case cases[] = {{RGB(212, 208, 200), {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}},
                        {RGB(0x24, 0x29, 0x33), {COLOR_GRAYTEXT}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const int index[] = {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_GRAYTEXT};
    const COLORREF colour[] = {c.face, Marked(COLOR_BTNHIGHLIGHT), Marked(COLOR_BTNSHADOW), Marked(COLOR_GRAYTEXT)};
    ASSERT_TRUE(SetSysColors(4, index, colour));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 17, 17);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT button{0, 0, 17, 17};
    ASSERT_TRUE(DrawFrameControl(memory, &button, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE));
    std::set<COLORREF> seen;  // inside the button's edges
    // Pixels 3 to 13 of 17 skip three on each side, because the button's edges use highlight and
    // shadow colours themselves and would hide which ones the arrow used.
    for (int y = 3; y < 14; ++y)
      for (int x = 3; x < 14; ++x) seen.insert(GetPixel(memory, x, y));
    std::set<COLORREF> expected{c.face};
    for (int inked : c.inked) expected.insert(Marked(inked));
    // Equality also rejects extra colours, so a trace of embossing on the dark face fails.
    EXPECT_EQ(seen, expected);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
}

// Which system colours each classic part shows once every colour is set to one of its own.
struct PaintedPart {
  const char* what;
  // Runs inside the test's loop, not while the list is built. The windows stay until TearDown, so
  // each part has its own place on the screen and none covers another.
  std::function<RECT()> show;  // makes the part, returns the screen area to read
  std::vector<int> shown;
};

TEST_F(SysColors, EveryClassicPainterTakesItsColoursFromTheTable) {
  MarkEveryColour();
  const std::vector<PaintedPart> parts = {
      {"active caption and frame",
       [this] {
         HWND w = Make("SysColorsTestWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 220, 120});
         // Without activation the caption could be painted in the inactive colour.
         SetActiveWindow(w);
         RECT r = Area(w);
         r.bottom = r.top + 16;
         return r;
       },
       {COLOR_ACTIVECAPTION, COLOR_BTNFACE, COLOR_BTNTEXT}},
      {"vertical scroll bar",
       [this] {
         HWND w = Make("SysColorsTestWindow", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, RECT{300, 20, 400, 220});
         SCROLLINFO info;
         info.fMask = SIF_ALL;
         // The highest position is 99 - 20 + 1 = 80, so 40 puts the thumb in the middle with
         // trough visible on both sides.
         info.nMin = 0, info.nMax = 99, info.nPage = 20, info.nPos = 40;
         SetScrollInfo(w, SB_VERT, &info, TRUE);
         RECT r = Area(w);
         // A popup without a border has its scroll bar flush with the right edge, so the last
         // SM_CXVSCROLL columns are exactly the bar.
         r.left = r.right - GetSystemMetrics(SM_CXVSCROLL);
         return r;
       },
       {COLOR_SCROLLBAR, COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DLIGHT,
        COLOR_3DDKSHADOW}},
      {"header",
       [this] {
         HWND parent = Make("SysColorsTestWindow", "", WS_POPUP | WS_VISIBLE, RECT{20, 300, 320, 340});
         HWND header = Make(kHeaderClassName, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 24}, parent);
         HDITEM item;
         item.mask = HDI_TEXT | HDI_WIDTH;
         std::string text = "File";
         item.pszText = text.data();
         item.cxy = 120;
         Header_InsertItem(header, 0, &item);
         return Area(header);
       },
       {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}},
      {"tree box",
       [this] {
         HWND parent = Make("SysColorsTestWindow", "", WS_POPUP | WS_VISIBLE, RECT{400, 300, 600, 400});
         HWND tree = Make(kTreeViewClassName, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                            RECT{0, 0, 200, 100}, parent);
         TVINSERTSTRUCT insert;
         insert.hParent = TVI_ROOT;
         insert.hInsertAfter = TVI_LAST;
         insert.item.mask = TVIF_CHILDREN;
         // Claims a child without inserting one, which is enough for the box to be drawn; the two
         // button styles put it at root level.
         insert.item.cChildren = 1;
         SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert));
         RECT r = Area(tree);
         r.right = r.left + 18, r.bottom = r.top + 16;  // the first row's box, left of its (empty) text
         return r;
       },
       {COLOR_WINDOW, COLOR_GRAYTEXT, COLOR_WINDOWTEXT}},
  };
  // None of the classic colours checked below equals a marked one, so finding one can only mean a
  // painter that bypassed the table. Other marked colours may appear beside the listed ones.
  for (const PaintedPart& part : parts) {
    SCOPED_TRACE(part.what);
    const std::set<COLORREF> seen = ColoursIn(part.show());
    for (int index : part.shown) EXPECT_TRUE(seen.count(Marked(index))) << "system colour " << index;
    // Nothing of the classic default table shows through where the table was meant.
    for (COLORREF classic : {RGB(255, 255, 255), RGB(212, 208, 200), RGB(10, 36, 106), RGB(128, 128, 128)})
      EXPECT_FALSE(seen.count(classic)) << std::hex << classic;
  }
}

}  // namespace
