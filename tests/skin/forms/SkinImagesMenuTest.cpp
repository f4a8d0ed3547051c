// The image grid menu: layout, placement, choosing and closing with their event order, and what an open grid
// holds (capture, the application's message hook) when it goes.
#include "SkinMenusTestSupport.h"
#include "skin/data/WindowRecords.h"
#include "skin/forms/FormMenuState.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skintest/DrawSupport.h"
#include "vcl/ImgList.h"

using namespace menutest;

// Fixture with a four column grid of ten picture entries. The handlers write to a shared log, so a
// test can compare the exact order of events, and the images and the grid are owned by the form.
class ImagesMenu : public MenuGui {
 protected:
  void SetUp() override {
    MenuGui::SetUp();
    images = new TCustomImageList(form);
    images->SetWidth(16);
    images->SetHeight(16);
    for (int i = 0; i < 10; ++i) {
      auto picture = skintest::SolidBitmap(16, 16, TColor(RGB(20 * i, 100, 200)));
      images->Add(picture.get(), nullptr);
    }
    grid = new TspSkinImagesMenu(form);
    grid->SetImages(images);
    grid->SetColumnsCount(4);
    for (int i = 0; i < 10; ++i) AddEntry(i, false);
    grid->OnMenuClose = [this](TObject*) { log.push_back("OnMenuClose"); };
    grid->OnItemClick = [this](TObject*) { log.push_back("OnItemClick"); };
    grid->OnChange = [this](TObject*) { log.push_back("OnChange"); };
    // The entry records whether the popup window is still reachable when the internal close hook
    // runs. The expected logs contain the plain "close hook", so the grid must have let go of its
    // window by then.
    grid->OnInternalMenuClose = [this](TObject*) {
      log.push_back(grid->PopupWindow() ? "close hook (window open)" : "close hook");
    };
    grid->OnInternalChange = [this](TObject*) { log.push_back("change hook"); };
  }
  TspImagesMenuItem* AddEntry(int image, bool button) {
    TspImagesMenuItem* item = grid->ImagesItems()->Add();
    item->ImageIndex = image;
    item->Button = button;
    // The log shows the image number, not the entry's position. The two agree for the ten entries
    // made in SetUp.
    item->OnClick = [this, image](TObject*) { log.push_back("OnClick " + std::to_string(image)); };
    return item;
  }
  POINT EntryPoint(int index) {
    TspSkinImagesMenuPopupWindow* w = grid->PopupWindow();
    const TRect r = w->GetItemRect(index);
    // The centre of the entry in screen coordinates. It can be asked for only while the grid is
    // open, since the rectangle comes from the popup window.
    return POINT{w->Left() + (r.left + r.right) / 2, w->Top() + (r.top + r.bottom) / 2};
  }

  TCustomImageList* images = nullptr;
  TspSkinImagesMenu* grid = nullptr;
};

TEST_F(ImagesMenu, CellsFillRowsOfTheColumnCountAndButtonsTakeWholeRows) {
  // Ten pictures in four columns fill rows 0 and 1 and half of row 2. The first button doesn't use
  // the two free cells but starts row 3, and the second takes row 4.
  AddEntry(-1, true)->Caption = "More...";
  AddEntry(-1, true)->Caption = "Other";
  grid->Popup(200, 200);
  TspSkinImagesMenuPopupWindow* w = grid->PopupWindow();
  ASSERT_NE(w, nullptr);
  // Cells are 26 pixels square, rows 27 apart, from (5, 5).
  const int rowOf[10] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2};
  for (int i = 0; i < 10; ++i) {
    const TRect r = w->GetItemRect(i);
    EXPECT_EQ(r.left, 5 + 26 * (i % 4)) << i;
    EXPECT_EQ(r.top, 5 + 27 * rowOf[i]) << i;
    EXPECT_EQ(r.right - r.left, 26) << i;
  }
  for (int b = 0; b < 2; ++b) {
    const TRect r = w->GetItemRect(10 + b);
    EXPECT_EQ(r.left, 5) << b;
    EXPECT_EQ(r.right, 5 + 4 * 26) << b;
    EXPECT_EQ(r.top, 5 + 27 * (3 + b)) << b;
  }
  EXPECT_EQ(w->Width(), 4 * 26 + 10);
  // Five rows: four steps of 27, the last row's 26 and a margin of 5 at the top and bottom,
  // together 144.
  EXPECT_EQ(w->Height(), 27 * 4 + 26 + 10);
  const auto info = host().Describe(w->Handle());
  EXPECT_EQ(info.bounds.left, 200);
  EXPECT_EQ(info.bounds.top, 200);
  EXPECT_TRUE(info.exStyle & WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetCapture(), w->Handle());
  grid->Hide();
}

TEST_F(ImagesMenu, NearTheBottomItOpensAboveTheRectangle) {
  const TRect button{300, 700, 380, 725};
  grid->PopupFromRect(button);
  TspSkinImagesMenuPopupWindow* w = grid->PopupWindow();
  // Below the rectangle there is no room, so the grid's lower edge meets the rectangle's upper
  // one. The last 25 is the rectangle's height: 725 - 25 = 700.
  EXPECT_EQ(host().Describe(w->Handle()).bounds.top, 725 - w->Height() - 25);
  EXPECT_EQ(host().Describe(w->Handle()).bounds.left, 300);
  grid->Hide();
  // Near the right edge it ends at the work area's edge.
  grid->PopupFromRect(TRect{1000, 100, 1020, 120});
  w = grid->PopupWindow();
  // The grid is 4 * 26 + 10 = 114 wide and would reach 1114 from a left edge of 1000. It is moved
  // to 1024 - 114 = 910.
  EXPECT_EQ(host().Describe(w->Handle()).bounds.left, 1024 - w->Width());
  grid->Hide();
}

TEST_F(ImagesMenu, ChoosingRunsTheEventsInOrderAndAgainWithoutAChange) {
  bool hookRan = false;
  // The program's handler is installed before the grid opens, so the grid hooks over it and has to
  // give it back when it closes.
  Application->OnMessage = [&](MSG&, bool&) { hookRan = true; };
  grid->Popup(200, 200);
  input().Click(EntryPoint(6));
  Pump();
  EXPECT_EQ(grid->ItemIndex, 6);
  EXPECT_EQ(grid->PopupWindow(), nullptr);
  // The grid is closed before the choice is reported, so a click handler already runs without an
  // open grid. The entry's own handler comes before the menu's, and the change events come last.
  const Log expected = {"close hook", "OnMenuClose", "OnClick 6", "OnItemClick", "change hook", "OnChange"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(GetCapture(), nullptr);

  log.clear();
  grid->Popup(200, 200);
  input().Click(EntryPoint(6));
  Pump();
  // Choosing the entry that is already selected reports the click but no change.
  const Log again = {"close hook", "OnMenuClose", "OnClick 6", "OnItemClick"};
  EXPECT_EQ(log, again);
  // The application's own handler is back.
  hookRan = false;
  // A posted message goes through the application's message handler, which shows whose handler is
  // installed now.
  PostMessage(form->Handle(), WM_USER, 0, 0);
  Pump();
  EXPECT_TRUE(hookRan);
  // The handler refers to a local variable, so it must be removed before the test returns.
  Application->OnMessage = nullptr;
}

TEST_F(ImagesMenu, AClickOutsideOrAClosingMessageClosesWithoutAChoice) {
  // A selection other than the default shows that closing without a choice leaves the index alone.
  grid->ItemIndex = 2;
  grid->Popup(200, 200);
  // From (200, 200) the grid is 114 wide and, with three rows, 2 * 27 + 26 + 10 = 90 high, so this
  // point is well outside it.
  input().Click(POINT{700, 600});
  Pump();
  EXPECT_EQ(grid->PopupWindow(), nullptr);
  EXPECT_EQ(log, (Log{"close hook", "OnMenuClose"}));
  EXPECT_EQ(grid->ItemIndex, 2);
  EXPECT_EQ(GetCapture(), nullptr);

  log.clear();
  grid->Popup(200, 200);
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(grid->PopupWindow(), nullptr);
  EXPECT_EQ(log, (Log{"close hook", "OnMenuClose"}));
}

TEST_F(ImagesMenu, ReleasingTheOpeningPressOverTheGridKeepsItOpen) {
  grid->Popup(200, 200);
  // The release comes without a press inside the grid, as when the button that opened it is let go
  // over entry 0. It must neither choose that entry nor close the grid.
  input().Release(EntryPoint(0));
  Pump();
  ASSERT_NE(grid->PopupWindow(), nullptr);
  EXPECT_EQ(GetCapture(), grid->PopupWindow()->Handle());
  EXPECT_TRUE(log.empty());
  grid->Hide();
}

TEST_F(ImagesMenu, DestroyingTheOwnerOfAnOpenGridLeavesNoCaptureAndRestoresTheHook) {
  bool hookRan = false;
  Application->OnMessage = [&](MSG&, bool&) { hookRan = true; };
  auto* owner = new TComponent(nullptr);
  auto* own = new TspSkinImagesMenu(owner);
  own->SetImages(images);
  // One entry is needed, because a grid without entries doesn't open.
  own->ImagesItems()->Add()->ImageIndex = 0;
  bool closed = false;
  own->OnMenuClose = [&](TObject*) { closed = true; };
  own->Popup(300, 300);
  ASSERT_NE(own->PopupWindow(), nullptr);
  EXPECT_TRUE(own->PopupWindow()->Hooked());
  // This destroys the menu while its window is open, and `own` must not be used afterwards. Only
  // outside effects are checked: the capture is released, the program's handler is back, and no
  // close event was sent.
  delete owner;
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(closed);
  PostMessage(form->Handle(), WM_USER, 0, 0);
  Pump();
  EXPECT_TRUE(hookRan);
  Application->OnMessage = nullptr;
}

// A form's menu hooks the application after the open grid did, and the grid closes first: the
// form's menu keeps its keys, and once it lets go the program's own handler is back, never the
// closed grid's hook.
TEST_F(ImagesMenu, AMenuHookedOverTheOpenGridKeepsItsKeysWhenTheGridClosesFirst) {
  int programMessages = 0;
  Application->OnMessage = [&](MSG&, bool&) { ++programMessages; };
  grid->Popup(200, 200);
  ASSERT_NE(grid->PopupWindow(), nullptr);
  ASSERT_TRUE(grid->PopupWindow()->Hooked());
  TspFormMenuState formMenus;
  int formKeys = 0;
  // The form's handler now lies over the grid's, which lies over the program's. It marks key
  // presses as handled and leaves other messages alone.
  formMenus.HookApp([&](MSG& message, bool& handled) {
    if (message.message != WM_KEYDOWN) return;
    ++formKeys;
    handled = true;
  });
  // The grid closes although its hook is not the newest one. Simply putting back the handler it
  // saved would throw out the form's handler.
  grid->Hide();
  ASSERT_EQ(grid->PopupWindow(), nullptr);
  MSG key{};
  key.message = WM_KEYDOWN;
  bool handled = false;
  Application->OnMessage(key, handled);
  EXPECT_EQ(formKeys, 1) << "the menu still open lost its keys";
  EXPECT_TRUE(handled);
  formMenus.UnHookApp();
  MSG other{};
  other.message = WM_USER;
  handled = false;
  Application->OnMessage(other, handled);
  // The count is exactly 1: the key was handled by the form's menu and never reached the program,
  // while the second message did.
  EXPECT_EQ(programMessages, 1);
  EXPECT_EQ(formKeys, 1);
  Application->OnMessage = nullptr;
}

TEST_F(ImagesMenu, WithoutImagesOrEntriesOnlyThePopupEventFiresAndNoGridOpens) {
  bool popped = false;
  grid->OnMenuPopup = [&](TObject*) { popped = true; };
  grid->SetImages(nullptr);
  // The popup event fires before the check for images, so it is seen although the call returns
  // false.
  EXPECT_FALSE(grid->PopupFromRect(TRect{200, 200, 260, 220}));
  EXPECT_TRUE(popped);
  EXPECT_EQ(grid->PopupWindow(), nullptr);
  // Images without entries would be an empty window: none opens, and no close follows.
  grid->SetImages(images);
  grid->ImagesItems()->Clear();
  EXPECT_FALSE(grid->PopupFromRect(TRect{200, 200, 260, 220}));
  EXPECT_EQ(grid->PopupWindow(), nullptr);
  // Neither failed attempt may report a close, since nothing was opened.
  EXPECT_TRUE(log.empty());
  AddEntry(0, false);
  EXPECT_TRUE(grid->PopupFromRect(TRect{200, 200, 260, 220}));
  grid->Hide();
  // Column counts outside 1..50 are ignored.
  for (int bad : {0, 51, -3}) grid->SetColumnsCount(bad);
  EXPECT_EQ(grid->ColumnsCount(), 4);
}

TEST_F(ImagesMenu, SkinnedGridTakesTheWindowPictureAroundItsItems) {
  skintest::MemorySkin memory;
  auto& r = *memory.Skin().PopupWindow;
  r.windowpictureindex = memory.AddPicture(skintest::SolidBitmap(30, 30, clRed));
  r.maskpictureindex = -1;
  r.lefttoppoint = TPoint{8, 8};
  r.righttoppoint = TPoint{22, 8};
  r.leftbottompoint = TPoint{8, 22};
  r.rightbottompoint = TPoint{22, 22};
  r.itemsrect = TRect{8, 8, 22, 22};
  memory.Skin().Empty = false;
  grid->SetSkinData(&memory.Skin());
  grid->Popup(200, 200);
  TspSkinImagesMenuPopupWindow* w = grid->PopupWindow();
  ASSERT_TRUE(w->IsSkinned());
  EXPECT_EQ(w->GetItemRect(0).left, 8);
  // The picture is 30 wide and its items area 14, which leaves 8 on each side. Four columns need
  // 104, so the window is 8 + 104 + 8 = 120 wide, and entry 0 starts at 8.
  EXPECT_EQ(w->Width(), 30 + 4 * 26 - 14);
  Pump();
  auto shot = host().CaptureWindow(w->Handle());
  // Surface pixels hold red in the high byte, unlike a COLORREF, which has it in the low one.
  EXPECT_EQ(shot->Pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
  grid->Hide();
  // A window picture past the skin's pictures gives the plain look.
  r.windowpictureindex = 9;
  grid->Popup(200, 200);
  EXPECT_FALSE(grid->PopupWindow()->IsSkinned());
  EXPECT_EQ(grid->PopupWindow()->GetItemRect(0).left, 5);
  grid->Hide();
}
