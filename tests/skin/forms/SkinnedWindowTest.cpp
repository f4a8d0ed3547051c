// Menu windows drawn from the skin's popup-window record: frame picture, items area, mask region and fallbacks.
#include "SkinMenusTestSupport.h"
#include "skin/data/WindowRecords.h"
#include "skintest/DrawSupport.h"

using namespace menutest;

namespace {
// A 40 x 30 frame picture: red border, the items area (6, 6, 34, 24) green.
std::unique_ptr<TBitmap> FramePicture() {
  auto picture = skintest::SolidBitmap(40, 30, clRed);
  picture->Canvas()->Brush()->SetColor(clLime);
  picture->Canvas()->FillRect(TRect{6, 6, 34, 24});
  return picture;
}
}  // namespace

// Fixture whose skin record is complete before any menu opens. The tests then alter single fields
// of that record ahead of their own Popup call.
class SkinnedMenu : public MenuGui {
 protected:
  void SetUp() override {
    MenuGui::SetUp();
    auto& record = *memory.Skin().PopupWindow;
    record.windowpictureindex = memory.AddPicture(FramePicture());
    record.maskpictureindex = -1;
    // The four points are the corners of itemsrect, leaving a frame of 6 pixels on each side of
    // the 40 x 30 picture (40 - 34 and 30 - 24).
    record.lefttoppoint = TPoint{6, 6};
    record.righttoppoint = TPoint{34, 6};
    record.leftbottompoint = TPoint{6, 24};
    record.rightbottompoint = TPoint{34, 24};
    record.itemsrect = TRect{6, 6, 34, 24};
    component->skin = &memory.Skin();
    AddItem(menu->Items(), "Open");
    AddItem(menu->Items(), "Save");
  }
  skintest::MemorySkin memory;
};

TEST_F(SkinnedMenu, FrameComesFromTheWindowPictureAroundTheItems) {
  menu->Popup(100, 100);
  TspSkinPopupWindow* w = window(0);
  ASSERT_TRUE(w->IsSkinned());
  // Two default-height items plus the picture's frame of 12 pixels.
  EXPECT_EQ(w->Height(), 2 * 20 + 12);
  EXPECT_EQ(w->ItemsRect().left, 6);
  EXPECT_EQ(w->ItemsRect().bottom, w->Height() - 6);
  EXPECT_EQ(w->Item(0)->ObjectRect.top, 6);
  Pump();
  auto shot = host().CaptureWindow(w->Handle());
  // The mask drops the top byte, and red sits in the high byte of the remaining 0xRRGGBB value.
  EXPECT_EQ(shot->Pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shot->Pixel(w->Width() - 2, w->Height() - 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_FALSE(host().Describe(w->Handle()).region.has_value());
}

TEST_F(SkinnedMenu, MaskCutsTheWindowRegion) {
  auto& record = *memory.Skin().PopupWindow;
  // The top-left 3 x 3 corner is cut away.
  std::vector<std::string> rows(30, std::string(40, '#'));
  // Three characters replace three, so each row stays 40 wide.
  for (int y = 0; y < 3; ++y) rows[size_t(y)].replace(0, 3, "...");
  record.maskpictureindex = memory.AddPicture(skintest::MaskFromPattern(rows));
  menu->Popup(100, 100);
  Pump();
  HWND handle = window(0)->Handle();
  // GetWindowRgn copies into a region that must already exist, and the caller still owns it
  // afterwards.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(handle, region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 1, 1));
  EXPECT_TRUE(PtInRegion(region, 4, 4));
  // The window is taller than the 30-row mask (52 pixels for two items), so this corner is inside
  // only if the region grew with the window.
  EXPECT_TRUE(PtInRegion(region, window(0)->Width() - 1, window(0)->Height() - 1));
  DeleteObject(region);
}

TEST_F(SkinnedMenu, WindowPictureThatNamesNoPictureGivesTheBuiltInLook) {
  // -1 stands for no picture, while 7 is an index with no picture behind it. Both must give the
  // built-in frame, 6 pixels in height instead of 12.
  for (int index : {-1, 7}) {
    memory.Skin().PopupWindow->windowpictureindex = index;
    menu->Popup(100, 100);
    EXPECT_FALSE(window(0)->IsSkinned()) << index;
    EXPECT_EQ(window(0)->Height(), 2 * 20 + 6) << index;
    manager()->Hide();
    Pump();
  }
}

TEST_F(SkinnedMenu, WindowTakesTheSkinCursorAndTheHintOfTheItemEntered) {
  memory.Skin().PopupWindow->cursorindex = 2;
  menu->Items()->Items(0)->SetHint("Opens a file");
  menu->Popup(100, 100);
  // The record's cursorindex counts from the skin's startcursorindex.
  EXPECT_EQ(window(0)->Cursor(), TCursor(memory.Skin().startcursorindex + 2));
  EXPECT_EQ(window(0)->Hint(), "Opens a file");
  manager()->Hide();
  Pump();
  // The built-in look keeps the default cursor.
  memory.Skin().PopupWindow->windowpictureindex = -1;
  // The cursorindex is still 2 here, so the default cursor shows that the built-in look ignores
  // it.
  menu->Popup(100, 100);
  EXPECT_EQ(window(0)->Cursor(), crDefault);
}
