// Skinned hints: sizing, placement, the skinned and tooltip faces, the mask region, the blend without layered
// windows, the delayed hint and which component serves the application's hints.
#include "SkinMenusTestSupport.h"
#include "skin/data/WindowRecords.h"
#include "skin/forms/SkinHint.h"
#include "skintest/DrawSupport.h"
#include "win32/Icons.h"
#include "win32/SysColors.h"

using namespace menutest;

namespace {
// A 30 x 20 frame picture: blue border, the client (5, 5, 25, 15) yellow.
std::unique_ptr<TBitmap> HintFrame() {
  // The yellow client leaves a 5 pixel blue border on all four sides, since 25 + 5 = 30 and 15 + 5
  // = 20. UseSkin repeats these coordinates in the skin record, so the two must change together.
  auto picture = skintest::SolidBitmap(30, 20, clBlue);
  picture->Canvas()->Brush()->SetColor(clYellow);
  picture->Canvas()->FillRect(TRect{5, 5, 25, 15});
  return picture;
}
}  // namespace

// Fixture with one hint component owned by the form, and a skin in memory that has no effect until
// a test calls UseSkin. Tests show a hint, then read its window's size, place and pixels from the
// host.
class SkinHintTest : public MenuGui {
 protected:
  void SetUp() override {
    MenuGui::SetUp();
    hint = new TspSkinHint(form);
  }
  TSize TextSize(const std::string& text) {
    TBitmap b;
    b.SetSize(4, 4);
    b.Canvas()->Font()->Assign(hint->DefaultFont());
    TRect r{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and just extends the rectangle to the text's size. The 4 by 4
    // bitmap therefore only has to supply a device context, and since the rectangle starts at 0,
    // its right and bottom are the width and height.
    DrawText(b.Canvas()->Handle(), text.c_str(), -1, &r, DT_CALCRECT);
    return TSize{r.right, r.bottom};
  }
  // A skin whose hint record frames the client (5, 5, 25, 15) of HintFrame.
  void UseSkin(bool framePicture) {
    // This is a reference to the skin's own record, so a test may change a field later and the
    // next activation works with the new value. An index of -1 means no picture.
    auto& r = *memory.Skin().HintWindow;
    r.windowpictureindex = framePicture ? memory.AddPicture(HintFrame()) : -1;
    r.maskpictureindex = -1;
    r.lefttoppoint = TPoint{5, 5};
    r.righttoppoint = TPoint{25, 5};
    r.leftbottompoint = TPoint{5, 15};
    r.rightbottompoint = TPoint{25, 15};
    r.clientrect = TRect{5, 5, 25, 15};
    r.fontname = "Arial";
    r.fontheight = 14;
    r.fontcolor = clBlack;
    memory.Skin().Empty = false;
    hint->SetSkinData(&memory.Skin());
  }
  TspSkinHintWindow* win() { return hint->HintWindow(); }

  TspSkinHint* hint = nullptr;
  skintest::MemorySkin memory;
};

TEST_F(SkinHintTest, WithoutASkinTheHintIsFourPixelsLargerThanItsTextAndDrawnAsATooltip) {
  const TSize text = TextSize("A");
  hint->ActivateHint(TPoint{200, 200}, "A");
  Pump();
  EXPECT_EQ(win()->Width(), text.cx + 4);
  EXPECT_EQ(win()->Height(), text.cy + 4);
  EXPECT_TRUE(hint->IsVisible());
  auto shot = host().CaptureWindow(win()->Handle());
  // The tooltip border is one pixel wide: the shadow colour at (0, 0), the tooltip background
  // already at (1, 1).
  EXPECT_EQ(At(*shot, 0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(At(*shot, 1, 1), GetSysColor(COLOR_INFOBK));
  hint->HideHint();
  EXPECT_FALSE(hint->IsVisible());
}

TEST_F(SkinHintTest, SkinnedHintWrapsTheTextInTheFramePictureAndARecordWithoutOneGivesTheTooltip) {
  UseSkin(true);
  const std::string text = "Skinned hint text";
  hint->ActivateHint(TPoint{200, 200}, text);
  Pump();
  ASSERT_NE(win()->CurrentSkin(), nullptr);
  // The frame is 10 pixels wide and high around the client.
  TBitmap b;
  // The text is measured anew with the font named in the skin record, because TextSize uses the
  // component's default font.
  b.SetSize(4, 4);
  b.Canvas()->Font()->SetName("Arial");
  b.Canvas()->Font()->SetHeight(14);
  TRect r{0, 0, 0, 0};
  DrawText(b.Canvas()->Handle(), text.c_str(), -1, &r, DT_CALCRECT);
  EXPECT_EQ(win()->Width(), r.right + 10);
  // The height never goes below the frame picture's own 20 pixels. Text 8 pixels high would give
  // 18, so 20 is expected; text 14 high gives 24.
  EXPECT_EQ(win()->Height(), std::max(int(r.bottom + 10), 20));
  auto shot = host().CaptureWindow(win()->Handle());
  EXPECT_EQ(At(*shot, 1, 1), RGB(0, 0, 255));
  EXPECT_EQ(At(*shot, win()->Width() - 2, win()->Height() - 2), RGB(0, 0, 255));
  // The client begins at (5, 5), so this point lies just inside it, while the two points before it
  // lie in the blue border at opposite corners.
  EXPECT_EQ(At(*shot, 6, 6), RGB(255, 255, 0));

  hint->HideHint();
  // The skin itself stays attached and only its frame picture is taken away, which is enough to
  // bring back the tooltip look.
  memory.Skin().HintWindow->windowpictureindex = -1;
  hint->ActivateHint(TPoint{200, 200}, text);
  Pump();
  EXPECT_EQ(win()->CurrentSkin(), nullptr);
  shot = host().CaptureWindow(win()->Handle());
  EXPECT_EQ(At(*shot, 0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(At(*shot, 1, 1), GetSysColor(COLOR_INFOBK));
}

TEST_F(SkinHintTest, HintPastTheScreenEdgesMovesBackByItsSizePlusTwo) {
  hint->ActivateHint(TPoint{1020, 760}, "Edge");
  const int w = win()->Width(), h = win()->Height();
  const auto info = host().Describe(win()->Handle());
  // Each axis moves back from the requested point, not from the screen edge. A hint 40 pixels wide
  // asked for at 1020 starts at 1020 - 40 - 2 = 978.
  EXPECT_EQ(info.bounds.left, 1020 - w - 2);
  EXPECT_EQ(info.bounds.top, 760 - h - 2);
  hint->ActivateHint(TPoint{100, 100}, "Edge");
  EXPECT_EQ(host().Describe(win()->Handle()).bounds.left, 100);
}

TEST_F(SkinHintTest, MaskCutsTheHintRegion) {
  UseSkin(true);
  // The mask has the frame picture's size, 30 by 20, with a 2 by 2 corner cut out at the top left.
  std::vector<std::string> rows(20, std::string(30, '#'));
  for (int y = 0; y < 2; ++y) rows[size_t(y)].replace(0, 2, "..");
  memory.Skin().HintWindow->maskpictureindex = memory.AddPicture(skintest::MaskFromPattern(rows));
  hint->ActivateHint(TPoint{200, 200}, "Masked");
  Pump();
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies into a region that must already exist and returns ERROR when the window
  // has none. The copy belongs to the test, which deletes it below.
  ASSERT_NE(GetWindowRgn(win()->Handle(), region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_TRUE(PtInRegion(region, 3, 3));
  // The last pixel is taken at the window's real size, so the region has to reach the far corner
  // of the hint and not stop at the mask's 30 by 20.
  EXPECT_TRUE(PtInRegion(region, win()->Width() - 1, win()->Height() - 1));
  DeleteObject(region);
  // Without a mask the next hint has no region.
  memory.Skin().HintWindow->maskpictureindex = -1;
  hint->ActivateHint(TPoint{200, 200}, "Plain");
  EXPECT_FALSE(host().Describe(win()->Handle()).region.has_value());
}

TEST_F(SkinHintTest, WithoutLayeredWindowsTheHintIsBlendedWithTheScreenUnderIt) {
  // A red window under the hint.
  auto* under = new TForm(form);
  under->SetBorderStyle(bsNone);
  under->SetColor(clRed);
  under->SetBoundsRect(TRect{600, 500, 800, 600});
  under->Show();
  // The red window has to be painted before the hint appears, as the hint mixes its own colours
  // with what is on the screen.
  Pump();
  hint->AlphaBlend = true;
  hint->AlphaBlendValue = 128;
  hint->SetAlphaBlendSupport(false);
  hint->ActivateHint(TPoint{650, 520}, "Blend");
  Pump();
  EXPECT_FALSE(host().Describe(win()->Handle()).opacity.has_value());
  auto shot = host().CaptureWindow(win()->Handle());
  const COLORREF info = GetSysColor(COLOR_INFOBK);
  const COLORREF c = At(*shot, 3, 1);
  // Half of the tooltip colour, half of the red under it.
  EXPECT_NEAR(GetRValue(c), (GetRValue(info) + 255) / 2, 3);
  EXPECT_NEAR(GetGValue(c), GetGValue(info) / 2, 3);
  EXPECT_NEAR(GetBValue(c), GetBValue(info) / 2, 3);
  // With layered windows the window takes the opacity instead.
  hint->HideHint();
  hint->SetAlphaBlendSupport(true);
  hint->ActivateHint(TPoint{650, 520}, "Blend");
  EXPECT_EQ(host().Describe(win()->Handle()).opacity, std::optional<BYTE>(128));
}

TEST_F(SkinHintTest, OnlyOneComponentIsActive) {
  // Creating a second component doesn't take the role from the first; only SetActive(true) does,
  // and it switches the other one off.
  auto* second = new TspSkinHint(form);
  EXPECT_TRUE(hint->Active());
  second->SetActive(true);
  EXPECT_FALSE(hint->Active());
  EXPECT_TRUE(second->Active());
  hint->SetActive(true);
  EXPECT_FALSE(second->Active());
}

TEST_F(SkinHintTest, DelayedHintShowsOnlyTheLastTextOnceAfterThePauseAndHidesAfterTheHidePause) {
  // Time line in milliseconds: "first" would be due at 500, but "second", asked for at 300,
  // replaces it and is due at 800. Nothing shows at 600, and the hint is there at 850. Its hide
  // pause ends at 2800, so it is still visible at 2750 and gone at 2900.
  Application->HintPause = 500;
  Application->HintHidePause = 2000;
  // The delayed hint is given no position and takes it from the mouse: its left edge at the
  // cursor, its top lower by the cursor margin.
  input().MoveMouse(POINT{300, 300});
  hint->ActivateHint2("first");
  Advance(300);
  hint->ActivateHint2("second");
  Advance(300);  // the first pause has passed, the second not
  EXPECT_FALSE(hint->IsVisible());
  Advance(250);
  ASSERT_TRUE(hint->IsVisible());
  EXPECT_EQ(win()->Caption(), "second");
  const auto info = host().Describe(win()->Handle());
  EXPECT_EQ(info.bounds.left, 300);
  EXPECT_EQ(info.bounds.top, 300 + hint->GetCursorHeightMargin());
  Advance(1900);
  EXPECT_TRUE(hint->IsVisible());
  Advance(150);
  EXPECT_FALSE(hint->IsVisible());
}

TEST_F(SkinHintTest, CursorMarginReachesTheLowestVisibleRowOfTheCursorMask) {
  // A monochrome 32 x 32 cursor: its mask (the upper half) is visible down to row 9.
  std::vector<std::uint8_t> bits(4 * 64, 0x00);
  // Each row is 4 bytes for 32 pixels. A set bit in the upper half leaves the screen visible, so
  // rows 10 to 31 are transparent and rows 0 to 9 remain as the cursor's shape.
  for (int y = 10; y < 32; ++y)
    for (int x = 0; x < 4; ++x) bits[size_t(y * 4 + x)] = 0xFF;
  ICONINFO info;
  info.fIcon = FALSE;
  info.xHotspot = 1;
  info.yHotspot = 2;
  info.hbmMask = CreateBitmap(32, 64, 1, 1, bits.data());
  HCURSOR cursor = CreateIconIndirect(&info);
  // CreateIconIndirect makes its own copy of the bitmap, so this one is released by the caller.
  DeleteObject(info.hbmMask);
  ASSERT_NE(cursor, nullptr);
  HCURSOR old = SetCursor(cursor);
  // The margin counts from the hot spot: the lowest visible row is 9 and the hot spot is at row 2,
  // which gives 7.
  EXPECT_EQ(hint->GetCursorHeightMargin(), 9 - 2);
  // The former cursor is put back first, because a cursor must not be destroyed while it is in
  // use.
  SetCursor(old);
  DestroyCursor(cursor);
}

TEST_F(SkinHintTest, ControlHintsShowOnlyWithAnActiveComponent) {
  control->SetHint("Control tip");
  control->SetShowHint(true);
  for (bool active : {true, false}) {
    hint->SetActive(active);
    // Each round starts with no hint pending and the mouse moved away, so that moving onto the
    // control starts a new hint pause.
    Application->CancelHint();
    input().MoveMouse(POINT{50, 50});
    Pump();
    const TPoint p = control->ClientToScreen(TPoint{20, 10});
    input().MoveMouse(POINT{p.x, p.y});
    Advance(Application->HintPause + 50);
    THintWindow* window = Application->HintWindow();
    ASSERT_NE(window, nullptr) << active;
    // The application's hint window has the skinned class in both rounds. Being inactive only
    // keeps it from being shown.
    EXPECT_NE(dynamic_cast<TspSkinHintWindow*>(window), nullptr);
    // HandleAllocated is asked first because reading Handle would create the window.
    const bool shown = window->HandleAllocated() && IsWindowVisible(window->Handle());
    EXPECT_EQ(shown, active) << active;
    if (shown) {
      EXPECT_EQ(window->Caption(), "Control tip");
    }
    Application->CancelHint();
  }
}
