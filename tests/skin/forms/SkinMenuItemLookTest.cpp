// Menu items drawn from the skin's menu-item record: faces, morphing, the handler's drawing, images and a record
// without a usable picture.
#include "SkinMenusTestSupport.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/WindowRecords.h"
#include "skintest/DrawSupport.h"
#include "vcl/ImgList.h"
#include "win32/SysColors.h"

using namespace menutest;

namespace {
constexpr COLORREF kNormal = RGB(0, 192, 0);
constexpr COLORREF kLit = RGB(0, 0, 255);
constexpr TRect kNormalRect{0, 0, 60, 20};
constexpr TRect kLitRect{0, 20, 60, 40};

// The item picture: the normal face (rows 0..19) green, the lit face (20..39) blue, the divider (40..43) red.
std::unique_ptr<TBitmap> ItemPicture() {
  auto picture = skintest::SolidBitmap(60, 44, TColor(kNormal));
  picture->Canvas()->Brush()->SetColor(TColor(kLit));
  picture->Canvas()->FillRect(TRect{0, 20, 60, 40});
  picture->Canvas()->Brush()->SetColor(clRed);
  picture->Canvas()->FillRect(TRect{0, 40, 60, 44});
  return picture;
}
}  // namespace

class SkinnedItems : public MenuGui {
 protected:
  void SetUp() override {
    MenuGui::SetUp();
    auto& window = *memory.Skin().PopupWindow;
    window.windowpictureindex = memory.AddPicture(skintest::SolidBitmap(20, 20, clGray));
    window.maskpictureindex = -1;
    window.lefttoppoint = TPoint{4, 4};
    window.righttoppoint = TPoint{16, 4};
    window.leftbottompoint = TPoint{4, 16};
    window.rightbottompoint = TPoint{16, 16};
    window.itemsrect = TRect{4, 4, 16, 16};
    auto item = std::make_unique<TspDataSkinMenuItem>("menuitem");
    record = item.get();
    record->activepictureindex = memory.AddPicture(ItemPicture());
    record->skinrect = kNormalRect;
    record->activeskinrect = kLitRect;
    record->dividerrect = TRect{0, 40, 60, 44};
    record->itemleftoffset = record->itemrightoffset = 2;
    record->textrect = TRect{4, 2, 56, 18};
    record->fontname = "Arial";
    record->fontheight = 13;
    record->fontcolor = clBlack;
    record->activefontcolor = clWhite;
    record->unenabledfontcolor = clGray;
    memory.Skin().ObjectRecords.push_back(std::move(item));
    memory.Skin().Empty = false;
    component->skin = &memory.Skin();
  }
  std::shared_ptr<platform::gdi::Surface> Shot() {
    Pump();
    return host().CaptureWindow(window(0)->Handle());
  }
  // A probe right of the caption, inside the item's face.
  COLORREF Face(const platform::gdi::Surface& s, int index) {
    const TRect r = window(0)->Item(index)->ObjectRect;
    return At(s, r.right - 4, r.top + 1);
  }

  skintest::MemorySkin memory;
  TspDataSkinMenuItem* record = nullptr;
};

TEST_F(SkinnedItems, FacesComeFromTheRecordAndTheDividerFromItsRectangle) {
  AddItem(menu->Items(), "Open");
  AddItem(menu->Items(), "-");
  AddItem(menu->Items(), "Close");
  menu->Popup(100, 100);
  ASSERT_EQ(window(0)->MenuItemRecord(), record);
  EXPECT_EQ(window(0)->Item(0)->Height(), 20);
  EXPECT_EQ(window(0)->Item(1)->Height(), 4);
  auto shot = Shot();
  EXPECT_EQ(Face(*shot, 0), kLit);  // lit by the keyboard on opening
  EXPECT_EQ(Face(*shot, 2), kNormal);
  const TRect divider = window(0)->Item(1)->ObjectRect;
  EXPECT_EQ(At(*shot, divider.left + 10, divider.top + 1), RGB(255, 0, 0));
  // The lit caption is white on the blue face, the other black on green.
  EXPECT_GT(Bright(*shot, window(0)->Item(0)->ObjectRect), 5);
  EXPECT_EQ(Bright(*shot, window(0)->Item(2)->ObjectRect), 0);
  // The built-in look has neither colour.
  manager()->Hide();
  component->skin = nullptr;
  menu->SkinData = nullptr;
  menu->Popup(100, 100);
  shot = Shot();
  EXPECT_EQ(Face(*shot, 2), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(Face(*shot, 0), RGB(182, 189, 210));
}

TEST_F(SkinnedItems, LeftSlideMorphMovesByAFifthEvery20msAndBack) {
  record->morphing = true;
  record->morphkind = mkLeftSlide;
  AddItem(menu->Items(), "First");
  AddItem(menu->Items(), "Second");
  input().MoveMouse(POINT{600, 600});  // away from the menu: only the keys light items
  menu->Popup(100, 100);
  TspSkinMenuItem* item = window(0)->Item(0);
  EXPECT_EQ(item->MorphKf(), 0);
  const TRect r = item->ObjectRect;
  const TRect row{r.left, r.top + 1, r.right, r.top + 2};
  const int width = r.right - r.left;
  int previous = 0;
  for (int step = 1; step <= 5; ++step) {
    Advance(20);
    EXPECT_NEAR(item->MorphKf(), 0.2 * step, 1e-9) << step;
    auto shot = Shot();
    const int lit = Count(*shot, row, kLit);
    EXPECT_GT(lit, previous) << step;  // the lit face slides further in
    if (step < 5) {
      EXPECT_GT(Count(*shot, row, kNormal), 0) << step;
    }
    previous = lit;
  }
  EXPECT_GE(previous, width - 4);
  // Leaving it slides the lit face out again.
  window(0)->PopupKeyDown(VK_DOWN);
  for (int step = 4; step >= 0; --step) {
    Advance(20);
    EXPECT_NEAR(item->MorphKf(), 0.2 * step, 1e-9) << step;
  }
  auto shot = Shot();
  EXPECT_EQ(Count(*shot, row, kLit), 0);
}

TEST_F(SkinnedItems, OnDrawItemDrawsOnTopOfTheFaceOnly) {
  TMenuItem* drawn = AddItem(menu->Items(), "Owner drawn");
  TObject* sender = nullptr;
  TRect given{};
  drawn->OnDrawItem = [&](TObject* s, TCanvas* canvas, const TRect& rect, bool) {
    sender = s;
    given = rect;
    canvas->Brush()->SetColor(clYellow);
    canvas->FillRect(TRect{rect.left, rect.top, rect.left + 4, rect.top + 4});
  };
  menu->Popup(100, 100);
  auto shot = Shot();
  auto* skinItem = dynamic_cast<TspSkinMenuItem*>(sender);
  ASSERT_NE(skinItem, nullptr);
  EXPECT_EQ(skinItem->MenuItem(), drawn);
  EXPECT_EQ(given.left, 4);
  const TRect r = window(0)->Item(0)->ObjectRect;
  EXPECT_EQ(At(*shot, r.left + 4, r.top + 2), RGB(255, 255, 0));
  // No caption: the lit face is untouched apart from the handler's square.
  EXPECT_EQ(Bright(*shot, r), 0);
  EXPECT_EQ(Face(*shot, 0), kLit);
}

TEST_F(SkinnedItems, CheckedItemWithAnImageIsFramedInTheFontColour) {
  auto* images = new TCustomImageList(form);
  images->SetWidth(8);
  images->SetHeight(8);
  auto picture = skintest::SolidBitmap(8, 8, clFuchsia);
  images->Add(picture.get(), nullptr);
  menu->SetImages(images);
  AddItem(menu->Items(), "Top");
  TMenuItem* item = AddItem(menu->Items(), "Pictured");
  item->SetImageIndex(0);
  item->SetChecked(true);
  menu->Popup(100, 100);
  auto shot = Shot();
  const TRect r = window(0)->Item(1)->ObjectRect;
  // The text rectangle starts at 4: the image at x + 6, centred in the 16 rows between 2 and 18.
  const int x = r.left + 6, y = r.top + 10 - 4;
  EXPECT_EQ(At(*shot, x + 2, y + 2), RGB(255, 0, 255));
  EXPECT_EQ(At(*shot, x - 1, y + 3), RGB(0, 0, 0));
  EXPECT_EQ(At(*shot, x + 8, y + 3), RGB(0, 0, 0));
}

TEST_F(SkinnedItems, RecordWithoutAUsablePictureGivesEmptyItemsAndStaysAsLoaded) {
  record->activepictureindex = 99;
  AddItem(menu->Items(), "Open");
  AddItem(menu->Items(), "Save");
  menu->Popup(100, 100);
  EXPECT_FALSE(window(0)->Item(0)->HasActivePicture());
  EXPECT_EQ(window(0)->Item(0)->Height(), 0);
  EXPECT_EQ(window(0)->Item(1)->ObjectRect.top, window(0)->Item(0)->ObjectRect.top);
  Pump();
  EXPECT_TRUE(EqualRect(&record->skinrect, &kNormalRect));
  EXPECT_TRUE(EqualRect(&record->activeskinrect, &kLitRect));
}

TEST_F(SkinnedItems, FramesPlayForwardOnTheAnimationIntervalAndBackAfterLeaving) {
  record->animateskinrect = TRect{0, 20, 60, 40};  // three 20-pixel frames side by side
  record->framecount = 3;
  record->animateinterval = 30;
  record->inactiveanimation = true;
  AddItem(menu->Items(), "First");
  AddItem(menu->Items(), "Second");
  input().MoveMouse(POINT{600, 600});
  menu->Popup(100, 100);
  TspSkinMenuItem* item = window(0)->Item(0);
  ASSERT_TRUE(item->EnableAnimation());
  EXPECT_EQ(window(0)->MorphTimer()->Interval(), 30u);
  for (int frame = 1; frame <= 4; ++frame) {
    Advance(30);
    EXPECT_EQ(item->CurrentFrame(), frame);
  }
  Advance(30);
  EXPECT_EQ(item->CurrentFrame(), 4);  // the last step stopped the timer
  window(0)->PopupKeyDown(VK_DOWN);
  for (int frame = 3; frame >= 0; --frame) {
    Advance(30);
    EXPECT_EQ(item->CurrentFrame(), frame);
  }
  // Skin effects off: no animation.
  memory.Skin().EnableSkinEffects = false;
  EXPECT_FALSE(item->EnableAnimation());
}

// The default item, the one a double click would choose, is drawn bold: the same caption shows more
// ink than on a plain item.
TEST_F(SkinnedItems, TheDefaultItemIsDrawnBold) {
  AddItem(menu->Items(), "First");
  AddItem(menu->Items(), "Open the file");
  AddItem(menu->Items(), "Open the file");
  menu->Items()->Items(1)->SetDefault(true);
  input().MoveMouse(POINT{600, 600});
  menu->Popup(100, 100);
  auto shot = Shot();
  const auto ink = [&](int index) {
    const TRect r = window(0)->Item(index)->ObjectRect;
    return (r.right - r.left) * (r.bottom - r.top) - Count(*shot, r, kNormal);
  };
  EXPECT_GT(ink(2), 20) << "the plain caption shows";
  EXPECT_GT(ink(1), ink(2) * 11 / 10) << "bold strokes are wider";
}
