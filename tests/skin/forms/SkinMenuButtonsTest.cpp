// The menu push and speed buttons: which presses open the menu and which click, the track part,
// keys, closing by message and by the grid, menus that open nothing, the images-menu face, the
// skin's menu marker and the speed button's new style.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SkinMenusTestSupport.h"
#include "host/HeadlessInput.h"
#include "skin/data/ControlRecords.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinMenuButtons.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/ActnList.h"

namespace menubuttontest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// A TColor holds red in its low byte, then green, then blue, so pure red is 0x0000FF and pure blue
// 0xFF0000. The tests compare pixels for exact equality with these values.
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000),
                 kMagenta = TColor(0xFF00FF), kBlack = TColor(0), kWhite = TColor(0xFFFFFF);

// The fixture puts a fake skinned form, a two-item popup menu and a three-image grid on the test
// form. A test makes its buttons with Button(), drives them with input() and screen points from
// At(), pumps messages, and then reads the recorded events, the button state or captured pixels.
// No skin record exists until a test adds one through FramedRecord or AddControl.
class MenuButtons : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The base SetUp has to come first, because the host and the form are used from here on.
    input_ = std::make_unique<HeadlessInput>(host());
    component = new menutest::FakeSkinnedForm(Form(), &log);
    component->skin = &skin.Skin();
    popup = new TspSkinPopupMenu(Form());
    for (const char* caption : {"First", "Second"}) {
      auto* item = new TMenuItem(popup);
      item->SetCaption(caption);
      popup->Items()->Add(item);
    }
    images = new TCustomImageList(Form());
    images->SetWidth(16);
    images->SetHeight(16);
    // Each image is one solid colour, so a captured pixel tells which image was drawn: index 0 is
    // red, 1 green and 2 blue.
    for (TColor c : {kRed, kGreen, kBlue}) images->Add(skintest::SolidBitmap(16, 16, c).get(), nullptr);
    grid = new TspSkinImagesMenu(Form());
    grid->SetImages(images);
    grid->SetColumnsCount(3);
    for (int i = 0; i < 3; ++i) grid->ImagesItems()->Add()->ImageIndex = i;
  }
  void TearDown() override {
    // The popup windows are closed and their pending messages handled while the form and its
    // controls still exist. Only then does the base class take them down.
    if (component->SkinMenu()->Visible()) component->SkinMenu()->Hide();
    grid->Hide();
    Pump();
    ControlTest::TearDown();
  }
  template <class B>
  B* Button(TRect bounds, const std::string& name = "menu") {
    // The name matters because the recorded events carry it: a click on a button named "menu" is
    // logged as "click(menu)". A test with two buttons therefore gives them different names.
    auto* b = Add<B>(bounds);
    b->SetName(name);
    b->OnClick = events.Notify("click");
    b->OnShowTrackMenu = events.Notify("show");
    b->OnHideTrackMenu = events.Notify("hide");
    return b;
  }
  TPoint At(TControl* b, int x, int y) { return b->ClientToScreen(Point(x, y)); }
  // This counts only the popup menu's windows. The image grid opens a window of its own, which
  // tests check through grid->PopupWindow().
  bool MenuShows() { return component->SkinMenu()->Count() > 0; }
  HeadlessInput& input() { return *input_; }
  // A button record whose picture holds, side by side, a normal, hot and down face of 40 x 20
  // (red, green, blue insides in a two-pixel black frame) and a magenta marker of 6 x 4 on white.
  TspDataSkinButtonControl* FramedRecord(const std::string& name, bool marker) {
    // The picture is added on the first call only, and later records share its index. The value -1
    // stands for a picture not yet made.
    if (picture_ < 0) {
      auto bitmap = skintest::SolidBitmap(160, 20, kBlack);
      const std::pair<TRect, TColor> parts[] = {{Rect(2, 2, 38, 18), kRed},
                                                {Rect(42, 2, 78, 18), kGreen},
                                                {Rect(82, 2, 118, 18), kBlue},
                                                {Rect(120, 0, 160, 20), kWhite},
                                                {Rect(130, 5, 136, 9), kMagenta}};
      for (const auto& [r, c] : parts) {
        bitmap->Canvas()->Brush()->SetColor(c);
        bitmap->Canvas()->FillRect(r);
      }
      picture_ = skin.AddPicture(std::move(bitmap));
    }
    auto* r = skin.AddControl<TspDataSkinButtonControl>(name);
    r->pictureindex = picture_;
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    // The three faces lie 40 pixels apart in one row. The corner points and clientrect that follow
    // are relative to a single face and sit on the inner edge of its two-pixel frame, so one set
    // serves all three.
    r->skinrect = Rect(0, 0, 40, 20);
    r->activeskinrect = Rect(40, 0, 80, 20);
    r->downskinrect = Rect(80, 0, 120, 20);
    r->lefttoppoint = TPoint{2, 2};
    r->righttoppoint = TPoint{38, 2};
    r->leftbottompoint = TPoint{2, 18};
    r->rightbottompoint = TPoint{38, 18};
    r->clientrect = Rect(2, 2, 38, 18);
    r->leftstretch = r->topstretch = r->rightstretch = r->bottomstretch = r->stretcheffect = true;
    r->fontcolor = r->activefontcolor = r->downfontcolor = kBlack;
    r->fontheight = 12;
    r->fontname = "Arial";
    if (marker) {
      // The rectangle takes a two-pixel white border along with the 6 x 4 magenta block: 128..138
      // around 130..136 across, and 3..11 around 5..9 down. The border is what shows whether the
      // transparent colour is honoured.
      r->menumarkerrect = Rect(128, 3, 138, 11);
      r->menumarkertransparentcolor = kWhite;
    }
    return r;
  }

  menutest::Log log;
  // The component, popup, images and grid are created with the form as their owner, so the fixture
  // does not delete them. A test that deletes one early must also replace or clear the pointer.
  menutest::FakeSkinnedForm* component = nullptr;
  TspSkinPopupMenu* popup = nullptr;
  TCustomImageList* images = nullptr;
  TspSkinImagesMenu* grid = nullptr;
  skintest::MemorySkin skin;

 private:
  std::unique_ptr<HeadlessInput> input_;
  int picture_ = -1;
};

using Entries = std::vector<std::string>;

TEST_F(MenuButtons, APressAnywhereOpensTheMenuAndNoClickFollowsUnlessInTrackMode) {
  auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 100, 25));
  b->SetSkinPopupMenu(popup);
  Pump();
  // On a button 100 wide the track strip would be columns 85 to 99, so x = 10 is well outside it.
  // The menu opening here shows that the whole face counts while track mode is off.
  input().Click(At(b, 10, 12));
  Pump();
  EXPECT_TRUE(MenuShows());
  EXPECT_TRUE(b->MenuOpen());
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(events.Entries(), Entries{"show(menu)"});
  component->SkinMenu()->Hide();
  Pump();
  EXPECT_FALSE(b->MenuOpen());
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(events.Entries(), (Entries{"show(menu)", "hide(menu)"}));

  // In track mode the part left of the track clicks on release; the track part opens.
  b->SetTrackButtonMode(true);
  events.Clear();
  input().Click(At(b, 10, 12));
  Pump();
  EXPECT_FALSE(MenuShows());
  EXPECT_EQ(events.Entries(), Entries{"click(menu)"});
  events.Clear();
  // Column 95 lies inside the right fifteen pixels, so this press opens the menu and leaves no
  // click behind.
  input().Click(At(b, 95, 12));
  Pump();
  EXPECT_TRUE(MenuShows());
  EXPECT_EQ(events.Entries(), Entries{"show(menu)"});
}

TEST_F(MenuButtons, TheTrackPartOfToolButtonRecordsAndOfUnskinnedButtonsIsTheRightFifteenPixels) {
  for (const char* name : {"toolbutton", "bigtoolbutton", "resizebutton", "resizetoolbutton"})
    FramedRecord(name, false);
  // A menu-button record names its own track part.
  auto* own = skin.AddControl<TspDataSkinMenuButtonControl>("toolmenubutton");
  // The record has no picture and supplies geometry only. Its track part is on the left, columns 0
  // to 9, so a hit at x = 2 cannot come from the usual strip on the right.
  own->pictureindex = -1;
  own->skinrect = Rect(0, 0, 40, 20);
  own->trackbuttonrect = Rect(0, 0, 10, 20);
  // Each case tests both sides of one boundary. For a width of 100 the strip starts at 100 - 15 =
  // 85, so 85 is its first column and 84 the last one outside. The record with its own track part
  // uses plain points, 2 inside and 12 outside.
  struct Case {
    const char* name;  // null: unskinned
    int inside, outside;
    bool fromRight;  // the points count from the button's right edge
  } cases[] = {{nullptr, 85, 84, true},       {"toolbutton", 85, 84, true},
               {"bigtoolbutton", 85, 84, true}, {"resizebutton", 85, 84, true},
               {"resizetoolbutton", 85, 84, true}, {"toolmenubutton", 2, 12, false}};
  auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 100, 20));
  auto* s = Button<TspSkinMenuSpeedButton>(Bounds(10, 40, 100, 20), "speed");
  for (const auto& c : cases) {
    for (TControl* control : {static_cast<TControl*>(b), static_cast<TControl*>(s)}) {
      auto* push = dynamic_cast<TspSkinMenuButton*>(control);
      auto* speed = dynamic_cast<TspSkinMenuSpeedButton*>(control);
      if (push) {
        push->SetSkinPopupMenu(popup);
        push->SetTrackButtonMode(true);
        if (c.name) push->SetSkinDataName(c.name);
        push->SetSkinData(c.name ? &skin.Skin() : nullptr);
        // The record may resize the button: test against its width then.
        const int shift = c.fromRight ? push->Width() - 100 : 0;
        // The shift keeps the points at the same distance from the right edge. If a record made
        // the button 40 wide, the shift would be -60 and the points 25 and 24, again on either
        // side of width minus 15.
        EXPECT_TRUE(push->CanMenuTrack(c.inside + shift, 5)) << (c.name ? c.name : "unskinned");
        EXPECT_FALSE(push->CanMenuTrack(c.outside + shift, 5)) << (c.name ? c.name : "unskinned");
      } else {
        speed->SetSkinPopupMenu(popup);
        speed->SetTrackButtonMode(true);
        if (c.name) speed->SetSkinDataName(c.name);
        speed->SetSkinData(c.name ? &skin.Skin() : nullptr);
        const int shift = c.fromRight ? speed->Width() - 100 : 0;
        EXPECT_TRUE(speed->CanMenuTrack(c.inside + shift, 5)) << (c.name ? c.name : "unskinned") << " speed";
        EXPECT_FALSE(speed->CanMenuTrack(c.outside + shift, 5)) << (c.name ? c.name : "unskinned") << " speed";
      }
    }
  }
  // Without any menu nothing is a track part.
  b->SetSkinPopupMenu(nullptr);
  EXPECT_FALSE(b->CanMenuTrack(99, 5));
}

TEST_F(MenuButtons, SpaceOnAClosedTrackModeButtonRunsOnlyOnClick) {
  auto* list = new TActionList(Form());
  auto* action = new TAction(Form());
  action->SetActionList(list);
  int executed = 0;
  action->OnExecute = [&](TObject*) { ++executed; };
  auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 100, 25));
  b->SetSkinPopupMenu(popup);
  b->SetCanFocused(true);
  b->SetAction(action);
  // In the VCL, attaching an action can put the action's own handler into OnClick, so the
  // recording handler is assigned again after SetAction.
  b->OnClick = events.Notify("click");
  b->ModalResult = mrOk;
  b->SetTrackButtonMode(true);
  Pump();
  b->SetFocus();
  Pump();
  input().Key(VK_SPACE);
  Pump();
  EXPECT_FALSE(MenuShows());
  EXPECT_EQ(events.Entries(), Entries{"click(menu)"});
  // A full click would also copy mrOk to the form and run the action. Both staying untouched, with
  // one click entry in the log, shows that Space calls the OnClick handler alone.
  EXPECT_EQ(Form()->ModalResult, mrNone);
  EXPECT_EQ(executed, 0);
  EXPECT_FALSE(b->Down());
  // The release of a Space that went down with Alt (Alt+Space, Alt let go first) runs nothing.
  events.Clear();
  // With Alt held, the press of Space arrives as a system key message, but once Alt is up its
  // release arrives as an ordinary key-up. The button then sees a release without a matching press
  // and must ignore it.
  input().KeyDown(VK_MENU);
  input().KeyDown(VK_SPACE, " ");
  input().KeyUp(VK_MENU);
  input().KeyUp(VK_SPACE);
  Pump();
  EXPECT_TRUE(events.Entries().empty());
  EXPECT_FALSE(MenuShows());
  // Out of track mode Space opens the menu, and its release clicks nothing.
  b->SetTrackButtonMode(false);
  events.Clear();
  input().Key(VK_SPACE);
  Pump();
  EXPECT_TRUE(MenuShows());
  EXPECT_EQ(events.Entries(), Entries{"show(menu)"});
}

TEST_F(MenuButtons, EnterClicksAFocusedMenuButtonOnce) {
  auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 100, 25));
  b->SetSkinPopupMenu(popup);
  b->SetCanFocused(true);
  Pump();
  b->SetFocus();
  Pump();
  // Enter is a click and not a menu key, even with a popup menu attached and track mode off. The
  // exact comparison below also fails if press and release each produce a click.
  input().Key(VK_RETURN);
  Pump();
  EXPECT_EQ(events.Entries(), Entries{"click(menu)"});
  EXPECT_FALSE(MenuShows());
}

TEST_F(MenuButtons, WithoutAPopupMenuSpaceIsNoMenuKeyEvenWithAGrid) {
  auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 100, 25));
  b->SetSkinImagesMenu(grid);
  b->SetCanFocused(true);
  Pump();
  b->SetFocus();
  Pump();
  // A mouse press would open the grid, but Space counts as a menu key only when a popup menu is
  // set. The empty log shows that it does not fall back to a click either.
  input().Key(VK_SPACE);
  Pump();
  EXPECT_EQ(grid->PopupWindow(), nullptr);
  EXPECT_FALSE(b->MenuOpen());
  EXPECT_TRUE(events.Entries().empty());
}

TEST_F(MenuButtons, TheCloseMessageAndTheGridsCloseReleaseTheButtonOnce) {
  auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 100, 25));
  b->SetSkinPopupMenu(popup);
  Pump();
  input().Click(At(b, 50, 12));
  Pump();
  ASSERT_TRUE(MenuShows());
  // Escape goes straight to the popup's own window, so the menu closes itself and the button has
  // to learn of it, unlike a test that calls Hide() on the menu.
  component->SkinMenu()->Window(0)->PopupKeyDown(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(b->MenuOpen());
  EXPECT_EQ(events.Entries(), (Entries{"show(menu)", "hide(menu)"}));

  // With the popup menu taken off, the grid is the only thing the next press can open.
  b->SetSkinPopupMenu(nullptr);
  b->SetSkinImagesMenu(grid);
  events.Clear();
  input().Click(At(b, 50, 12));
  Pump();
  ASSERT_NE(grid->PopupWindow(), nullptr);
  EXPECT_TRUE(b->Down());
  // The point is relative to the button, so 300, 300 is far outside its 100 x 25 area. The mouse
  // stays there, which is why the hot look must be gone as well.
  input().Click(At(b, 300, 300));
  Pump();
  EXPECT_EQ(grid->PopupWindow(), nullptr);
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(b->HotLook());
  EXPECT_EQ(events.Entries(), (Entries{"show(menu)", "hide(menu)"}));
}

TEST_F(MenuButtons, AMenuThatOpensNothingLeavesTheButtonUpAtOnce) {
  // Each case prepares a fresh button with a menu that has nothing to show. The first hides the
  // shared popup's items for good and the last strips the grid of its images, so a new case
  // needing either must come before them or restore them.
  struct Case {
    const char* what;
    std::function<void(TspSkinMenuButton*)> setUp;
  } cases[] = {
      {"items all hidden",
       [this](TspSkinMenuButton* b) {
         for (int i = 0; i < popup->Items()->Count(); ++i) popup->Items()->Items(i)->SetVisible(false);
         b->SetSkinPopupMenu(popup);
       }},
      {"no skinned-form component",
       [](TspSkinMenuButton* b) {
         auto* orphan = new TspSkinPopupMenu(nullptr);
         auto* item = new TMenuItem(orphan);
         item->SetCaption("Lost");
         orphan->Items()->Add(item);
         // With neither an owner nor a host form, the menu has no form through which a
         // skinned-form component could be reached.
         orphan->HostForm = nullptr;
         b->SetSkinPopupMenu(orphan);
       }},
      {"grid without images",
       [this](TspSkinMenuButton* b) {
         grid->SetImages(nullptr);
         b->SetSkinImagesMenu(grid);
       }},
  };
  for (const auto& c : cases) {
    auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 100, 25));
    c.setUp(b);
    Pump();
    events.Clear();
    // Press and release are sent separately so that the state can be checked while the mouse
    // button is still held. The button must be up already, without waiting for the release.
    input().Press(At(b, 50, 12));
    Pump();
    EXPECT_FALSE(b->MenuOpen()) << c.what;
    EXPECT_FALSE(b->Down()) << c.what;
    EXPECT_FALSE(MenuShows()) << c.what;
    EXPECT_EQ(grid->PopupWindow(), nullptr) << c.what;
    input().Release(At(b, 50, 12));
    Pump();
    // The show and hide events still come as a pair although nothing appeared, and the release
    // adds no click.
    EXPECT_EQ(events.Entries(), (Entries{"show(menu)", "hide(menu)"})) << c.what;
    for (const auto& info : host().TopLevelWindows())
      EXPECT_FALSE(info.visible && (info.exStyle & WS_EX_TOOLWINDOW)) << c.what;
    // The orphan menu has no owner, so it is deleted here, found through the button before that
    // goes too. The shared popup belongs to the form and is spared. Deleting the button leaves the
    // same spot free for the next case.
    if (auto* orphan = b->SkinPopupMenu(); orphan && orphan != popup) delete orphan;
    delete b;
  }
}

TEST_F(MenuButtons, UseImagesMenuImageShowsTheChosenImage) {
  auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 100, 30));
  b->SetSkinImagesMenu(grid);
  b->SetUseImagesMenuImage(true);
  Pump();
  // Only exact matches are counted, so a 16 x 16 image drawn unscaled and uncovered gives 256. A
  // scaled, dimmed or partly hidden image would give another number.
  auto count = [&](TColor color) {
    auto pixels = Capture(b);
    int n = 0;
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) n += PixelAt(pixels, x, y) == color;
    return n;
  };
  EXPECT_EQ(count(kBlue), 0);
  input().Click(At(b, 50, 15));
  Pump();
  TspSkinImagesMenuPopupWindow* w = grid->PopupWindow();
  ASSERT_NE(w, nullptr);
  const TRect cell = w->GetItemRect(2);
  // The cell rectangle is relative to the grid's window, so the window's position is added to get
  // a screen point. A cell from 40 to 60 in a window at 100 is clicked at x = 150.
  input().Click(POINT{w->Left() + (cell.left + cell.right) / 2, w->Top() + (cell.top + cell.bottom) / 2});
  Pump();
  EXPECT_EQ(grid->ItemIndex, 2);
  EXPECT_EQ(count(kBlue), 16 * 16);
  // The grid's change repaints the button at once.
  grid->ItemIndex = 1;
  // OnInternalChange is the hook the button has placed on the grid. Calling it by hand after
  // changing ItemIndex must be enough to repaint, so the test makes no Repaint call here.
  grid->OnInternalChange(grid);
  Pump();
  EXPECT_EQ(count(kGreen), 16 * 16);
  EXPECT_EQ(count(kBlue), 0);
  // Off again: the button's own content.
  b->SetUseImagesMenuImage(false);
  b->Repaint();
  Pump();
  EXPECT_EQ(count(kGreen), 0);
}

TEST_F(MenuButtons, TheSkinsMarkerShowsAndWithoutOneTheArrow) {
  FramedRecord("resizebutton", true);
  auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 100, 20));
  b->SetSkinPopupMenu(popup);
  b->SetSkinDataName("resizebutton");
  b->SetSkinData(&skin.Skin());
  Pump();
  auto pixels = Capture(b);
  // The 10 x 8 marker is centred in the right 15 pixels: its magenta middle shows, its white
  // (transparent) edge shows the red face.
  const int x0 = 85 + 15 / 2 - 5, y0 = 10 - 4;
  // The marker's corner is at 85 + 7 - 5 = 87 across and 10 - 4 = 6 down. The magenta block starts
  // two pixels further in, so it covers columns 89 to 94 and rows 8 to 11. These two checks hit
  // its first and last pixel.
  EXPECT_EQ(PixelAt(pixels, x0 + 2, y0 + 2), kMagenta);
  EXPECT_EQ(PixelAt(pixels, x0 + 7, y0 + 5), kMagenta);
  EXPECT_EQ(PixelAt(pixels, x0, y0), kRed);
  // The face is nine-part at the button's size: a black frame around red.
  EXPECT_EQ(PixelAt(pixels, 0, 10), kBlack);
  EXPECT_EQ(PixelAt(pixels, 99, 10), kBlack);
  EXPECT_EQ(PixelAt(pixels, 50, 10), kRed);

  // Without "menumarkerrect": a small arrow in the font colour, centred in the strip.
  auto* plain = FramedRecord("toolbutton", false);
  // Green sets the arrow apart from the red face and black frame. The hot face is green too, so
  // the mouse must stay off the button during this capture.
  plain->fontcolor = kGreen;
  b->SetSkinDataName("toolbutton");
  // The button already has its skin data, so it must be told to read the record again after the
  // name and the font colour change.
  b->ChangeSkinData();
  pixels = Capture(b);
  int arrow = 0, magenta = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 85; x < 100; ++x) {
      arrow += PixelAt(pixels, x, y) == kGreen;
      magenta += PixelAt(pixels, x, y) == kMagenta;
    }
  EXPECT_GT(arrow, 3);
  EXPECT_EQ(magenta, 0);
}

// Outside track mode a pressed built-in face shifts its content on the speed button only; the
// push button's whole face never shifts it.
TEST_F(MenuButtons, APressedBuiltInFaceShiftsItsContentOutsideTrackModeOnlyOnTheSpeedButton) {
  auto* push = Button<TspSkinMenuButton>(Bounds(10, 10, 80, 24), "push");
  auto* speed = Button<TspSkinMenuSpeedButton>(Bounds(10, 50, 80, 24), "speed");
  push->SetCaption("W");
  speed->SetCaption("W");
  Pump();
  // The top-left corner of the caption's dark ink in the main part, left of the 15-pixel strip.
  auto inkCorner = [&](TControl* b) {
    // This captures the whole form, not one button, so the button's Left and Top are added to each
    // position.
    auto pixels = Capture();
    // The search starts beyond any possible pixel. If no ink is found the corner stays at the full
    // width, and the ASSERT_LT below catches that, so two blank captures cannot pass as equal.
    TPoint corner{b->Width(), b->Height()};
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width() - 15; ++x) {
        const TColor c = PixelAt(pixels, b->Left() + x, b->Top() + y);
        // Ink is a pixel with all three channels below 64. This skips the lighter edge pixels of
        // smoothed text, so the corner rests on solid strokes.
        if ((c & 0xFF) < 64 && ((c >> 8) & 0xFF) < 64 && ((c >> 16) & 0xFF) < 64) {
          corner.x = std::min(corner.x, x);
          corner.y = std::min(corner.y, y);
        }
      }
    return corner;
  };
  struct Case {
    TControl* button;
    std::function<void()> press;
    bool shifts;
  } cases[] = {{push, [&] { push->SetDown(true); }, false}, {speed, [&] { speed->SetDown(true); }, true}};
  for (const Case& c : cases) {
    // The mouse is over the button for both captures, so only the pressed state differs between
    // them. Down is then set directly, without a real press and the menu handling that comes with
    // one.
    input().MoveMouse(At(c.button, 30, 12));
    Pump();
    const TPoint hot = inkCorner(c.button);
    ASSERT_LT(hot.x, c.button->Width()) << c.button->Name();
    c.press();
    Pump();
    const TPoint pressed = inkCorner(c.button);
    if (c.shifts) {
      EXPECT_GT(pressed.x, hot.x) << c.button->Name();
      EXPECT_GT(pressed.y, hot.y) << c.button->Name();
    } else {
      EXPECT_EQ(pressed.x, hot.x) << c.button->Name();
      EXPECT_EQ(pressed.y, hot.y) << c.button->Name();
    }
  }
}

// --- the speed button ----------------------------------------------------------------------------

TEST_F(MenuButtons, ANewStyleButtonOnASkinWithoutResizableButtonRecordsLeavesItsFaceBlank) {
  // The skin has a button record, but neither "resizetoolbutton" nor "resizebutton".
  FramedRecord("toolbutton", false);
  auto* s = Button<TspSkinMenuSpeedButton>(Bounds(10, 10, 60, 30));
  s->SetCaption("Go");
  s->SetSkinPopupMenu(popup);
  s->SetSkinData(&skin.Skin());
  s->SetNewStyle(true);
  EXPECT_EQ(s->SkinDataName(), "resizetoolbutton");
  auto pixels = Capture();
  // Any pixel will do as the reference: if the whole 60 x 30 area equals it, neither frame, face
  // nor caption was drawn.
  const TColor first = PixelAt(pixels, 10, 10);
  int other_ = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 70; ++x) other_ += PixelAt(pixels, x, y) != first;
  EXPECT_EQ(other_, 0);
  // With a "resizebutton" the face comes from it, its fonts too.
  auto* resize = FramedRecord("resizebutton", false);
  resize->fontcolor = kGreen;
  // The record was added after the button had looked for one, so the button has to search again.
  s->ChangeSkinData();
  pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 10, 20), kBlack);
  // This point is 4 across and 25 down inside the button, past the two-pixel frame and away from
  // the centred caption.
  EXPECT_EQ(PixelAt(pixels, 14, 35), kRed);
  int green = 0;
  // The scan stops at column 55, which is 70 - 15, to leave out the strip whose arrow also uses
  // the font colour. The red face and black frame have no green, so only caption pixels can pass
  // the threshold, softened edges included.
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 55; ++x) green += ((PixelAt(pixels, x, y) >> 8) & 0xFF) > 150;
  EXPECT_GT(green, 5) << "the caption in the record's font colour";
}

TEST_F(MenuButtons, AMenuButtonRecordsMarkerShowsOnItsTrackPart) {
  auto* r = skin.AddControl<TspDataSkinMenuButtonControl>("toolmenubutton");
  // This record serves only as a source for the shared picture, the marker rectangle and the
  // corner points. The record under test has another type, so the values are copied over.
  auto* framed = FramedRecord("unused", true);
  r->pictureindex = framed->pictureindex;
  r->maskpictureindex = -1;
  r->cursorindex = -1;
  r->skinrect = Rect(0, 0, 40, 20);
  r->activeskinrect = Rect(40, 0, 80, 20);
  r->downskinrect = Rect(80, 0, 120, 20);
  r->menumarkerrect = framed->menumarkerrect;
  r->menumarkertransparentcolor = kWhite;
  r->trackbuttonrect = Rect(26, 0, 40, 20);
  // A nine-part face: the track part keeps to the right edge as the button grows.
  r->lefttoppoint = framed->lefttoppoint;
  r->righttoppoint = framed->righttoppoint;
  r->leftbottompoint = framed->leftbottompoint;
  r->rightbottompoint = framed->rightbottompoint;
  r->clientrect = framed->clientrect;
  r->leftstretch = r->topstretch = r->rightstretch = r->bottomstretch = r->stretcheffect = true;
  // Neither button is given a SkinDataName, so both find "toolmenubutton" under the name they
  // start with.
  auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 80, 20));
  b->SetSkinPopupMenu(popup);
  b->SetSkinData(&skin.Skin());
  auto* s = Button<TspSkinMenuSpeedButton>(Bounds(10, 40, 80, 20), "speed");
  s->SetSkinPopupMenu(popup);
  s->SetSkinData(&skin.Skin());
  Pump();
  ASSERT_EQ(b->Width(), 80);
  // The record's track part covers 26 to 40 of a 40-pixel face. On a button 80 wide it moves right
  // by the added 40 pixels and keeps its width of 14, giving 66 to 80.
  EXPECT_EQ(b->GetNewTrackButtonRect(), Rect(66, 0, 80, 20));
  EXPECT_EQ(s->GetNewTrackButtonRect(), Rect(66, 0, 80, 20));
  auto pixels = Capture();
  for (int top : {10, 40}) {
    int magenta = 0;
    for (int y = top; y < top + 20; ++y)
      for (int x = 10 + 66; x < 10 + 80; ++x) magenta += PixelAt(pixels, x, y) == kMagenta;
    // A total of 24 means the marker is drawn once, whole and unscaled, inside the track part.
    EXPECT_EQ(magenta, 6 * 4) << top;
  }
  // In track mode only the track part opens the menu.
  b->SetTrackButtonMode(true);
  EXPECT_TRUE(b->CanMenuTrack(70, 10));
  EXPECT_FALSE(b->CanMenuTrack(30, 10));
}

TEST_F(MenuButtons, ANewStyleTrackStripComesFromTheMainRecordAndNarrowsItOnlyUnderTheMouse) {
  FramedRecord("resizetoolbutton", false);
  auto* s = Button<TspSkinMenuSpeedButton>(Bounds(10, 10, 60, 30));
  s->SetSkinPopupMenu(popup);
  s->SetSkinData(&skin.Skin());
  s->SetNewStyle(true);
  s->SetTrackButtonMode(true);
  Pump();
  // At rest one face over the whole button: the column left of the strip is red inside.
  auto pixels = Capture();
  // The strip starts at 60 - 15 = 45, so column 44 is the last one of the main part. The added 10
  // is the button's position on the form.
  EXPECT_EQ(PixelAt(pixels, 10 + 44, 25), kRed);
  EXPECT_EQ(PixelAt(pixels, 10 + 59, 25), kBlack);
  input().MoveMouse(At(s, 20, 15));
  Pump();
  ASSERT_TRUE(s->HotLook());
  pixels = Capture();
  // Under the mouse: the main part ends with its frame before the strip, which is a hot face too.
  EXPECT_EQ(PixelAt(pixels, 10 + 44, 25), kBlack);
  // The main face is now 45 wide, so its right frame falls on columns 43 and 44. The strip begins
  // with a frame of its own at 45 and 46, which makes column 48 its inside. Row 12 is the first
  // row below the top frame, clear of the arrow.
  EXPECT_EQ(PixelAt(pixels, 10 + 30, 25), kGreen);
  EXPECT_EQ(PixelAt(pixels, 10 + 45, 25), kBlack);
  EXPECT_EQ(PixelAt(pixels, 10 + 48, 12), kGreen);
}

TEST_F(MenuButtons, ABottomStripOpensTheMenuAndAboveItClicks) {
  auto* s = Button<TspSkinMenuSpeedButton>(Bounds(10, 10, 40, 50));
  s->SetSkinPopupMenu(popup);
  s->SetNewStyle(true);
  s->SetTrackPosition(sptpBottom);
  s->SetTrackButtonMode(true);
  Pump();
  input().Click(At(s, 20, 10));
  Pump();
  EXPECT_FALSE(MenuShows());
  EXPECT_EQ(events.Entries(), Entries{"click(menu)"});
  events.Clear();
  // Column 20 lies outside the right fifteen pixels of this 40-wide button, which start at 25, so
  // the menu can open here only because the strip is at the bottom.
  input().Click(At(s, 20, 45));
  Pump();
  EXPECT_TRUE(MenuShows());
  EXPECT_TRUE(s->MenuOpen());
  EXPECT_EQ(events.Entries(), Entries{"show(menu)"});
  component->SkinMenu()->Hide();
  Pump();
  EXPECT_FALSE(s->Down());
  EXPECT_EQ(events.Entries(), (Entries{"show(menu)", "hide(menu)"}));
}

TEST_F(MenuButtons, AFreedMenuOrGridIsForgottenAndAFreedButtonLeavesTheGridNoHook) {
  auto* b = Button<TspSkinMenuButton>(Bounds(10, 10, 100, 25));
  b->SetSkinPopupMenu(popup);
  b->SetSkinImagesMenu(grid);
  // The menu dies while the button still refers to it, so the button must drop its pointer.
  delete popup;
  popup = nullptr;
  EXPECT_EQ(b->SkinPopupMenu(), nullptr);
  // The grid outlives the button here. Hooks left on it would call into a freed button at the next
  // change or close.
  delete b;
  EXPECT_FALSE(grid->OnInternalChange);
  EXPECT_FALSE(grid->OnInternalMenuClose);
  auto* s = Button<TspSkinMenuSpeedButton>(Bounds(10, 10, 60, 25));
  s->SetSkinImagesMenu(grid);
  delete grid;
  // TearDown calls Hide() on the grid without a check, so a live one has to take the place of the
  // deleted one.
  grid = new TspSkinImagesMenu(Form());
  EXPECT_EQ(s->SkinImagesMenu(), nullptr);
}

}  // namespace menubuttontest
