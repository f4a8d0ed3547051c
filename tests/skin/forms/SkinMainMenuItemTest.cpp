// Main-menu items of a skinned form: which are made, where they go, what they draw and how the
// mouse opens, moves and ends their menus.
#include <gtest/gtest.h>

#include "SkinnedFormMenusSupport.h"

using namespace menuformtest;
using formtest::Rgb;

namespace {

// Counting exact pixel colours lets the tests tell which image or font colour an item was painted
// with, without comparing whole pictures.
class MainMenuItems : public MenuForm {
 protected:
  // Pixels of `r` (window coordinates) in the painted frame that are exactly `colour`.
  int CountIn(TBitmap& frame, const TRect& r, std::uint32_t colour) {
    // The right and bottom edges are excluded, so {4, 20, 296, 38} covers 292 by 18 pixels. An
    // empty or inverted rectangle gives 0, which means a check for 0 proves something only when
    // the rectangle is known to have an area.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(frame, x, y) == colour ? 1 : 0;
    return n;
  }
};

// Visibility decides whether a top item is made at all, while the enabled flag is just copied to
// the item. The hidden entry and the disabled one are therefore both set up before the form is
// shown.
TEST_F(MainMenuItems, OneItemPerVisibleTopItemInOrderAndNoneWithoutTheRecord) {
  auto* hidden = Add(mainMenu->Items(), "&Tools", "ToolsItem");
  hidden->SetVisible(false);
  edit->SetEnabled(false);
  Show();
  std::vector<std::string> names;
  for (auto* item : Items()) names.push_back(item->IDName);
  EXPECT_EQ(names, (std::vector<std::string>{"FileItem", "EditItem", "HelpItem"}));
  EXPECT_EQ(Item("FileItem")->FLinkedMenuItem, file);
  EXPECT_TRUE(Item("FileItem")->FIsEnabled);
  EXPECT_FALSE(Item("EditItem")->FIsEnabled);

  // A skin without the record shows no items; the menu stays set for a menu-bar control.
  ASSERT_TRUE(Load(MenuSkin(0, false), *skin));
  // The items are looked at after the pending messages have run, so the check sees the state the
  // newly loaded skin leaves behind.
  Pump();
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(component->MainMenu(), mainMenu);
}

TEST_F(MainMenuItems, ItemsFollowEachOtherFromTheLeftOfTheMainMenuRectangle) {
  Show();
  const TRect area = component->MenuState().MainMenuRect();
  // The 200-pixel frame picture ends its band at 196, 4 pixels from the right edge. At a width of
  // 300 that margin stays, giving 300 - 4 = 296.
  EXPECT_EQ(area, (TRect{4, 20, 296, 38})) << "the band widens with the 300-pixel form";
  auto items = Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->ObjectRect.left, area.left);
  EXPECT_EQ(items[0]->ObjectRect.top, area.top);
  EXPECT_EQ(items[0]->ObjectRect.bottom - items[0]->ObjectRect.top, 18);
  // Each left edge equals the previous right edge, so the items have neither gaps nor overlaps.
  // The loop starts at 1 because the first item is tied to the band itself.
  for (size_t i = 1; i < items.size(); ++i) EXPECT_EQ(items[i]->ObjectRect.left, items[i - 1]->ObjectRect.right);
  // Width: the image without its text part, the caption and 2.
  EXPECT_GT(items[0]->ObjectRect.right - items[0]->ObjectRect.left, 30 - 22 + 2);
}

// Fitting and being enabled are separate facts that meet in FIsEnabled: an item that is out reads
// as disabled whatever its menu entry says. The test narrows the form and widens it again to show
// that the entry's own state is restored. OptionsItem is enabled and ToolsItem disabled, so a
// blanket reset to either value would fail.
TEST_F(MainMenuItems, ItemsPastTheRightEdgeAreNeitherDrawnNorHitAndComeBackWithTheirOwnStateWhenWider) {
  Add(mainMenu->Items(), "&Window", "WindowItem");
  Add(Add(mainMenu->Items(), "&Options", "OptionsItem"), "&General", "GeneralItem");
  Add(mainMenu->Items(), "&Tools", "ToolsItem")->SetEnabled(false);
  Show();
  // All six items must fit at the starting width, otherwise the later checks could not show that
  // narrowing pushed them out.
  for (auto* item : Items()) ASSERT_TRUE(item->FFits) << item->IDName;

  form->SetBounds(100, 100, 200, 160);  // the band ends at 196
  Pump();
  auto frame = Frame();
  const TRect area = component->MenuState().MainMenuRect();
  ASSERT_EQ(area.right, 196);
  std::vector<std::string> out;
  for (auto* item : Items()) {
    if (item->FFits) {
      EXPECT_LE(item->ObjectRect.right, area.right) << item->IDName;
      continue;
    }
    // Names are collected in item order, so the comparison below also proves that the items left
    // out are the last two, with none skipped in between.
    out.push_back(item->IDName);
    EXPECT_FALSE(item->FIsEnabled) << item->IDName;
  }
  ASSERT_EQ(out, (std::vector<std::string>{"OptionsItem", "ToolsItem"}));
  // Only the band shows where the first item out would start.
  const TRect r = Item("OptionsItem")->ObjectRect;
  // Keeps the strip between the item's left edge and the band's end more than 4 pixels wide.
  // Without it the zero count below could pass on an empty area, and the click at left + 2 could
  // land outside the band.
  ASSERT_LT(r.left + 4, area.right);
  const TRect visible{r.left, r.top, area.right, r.bottom};
  EXPECT_EQ(CountIn(*frame, visible, kItemNormal), 0);
  EXPECT_GT(CountIn(*frame, visible, kMenuBand), 0);
  // The mouse there finds nothing: no menu opens.
  input().Click(Screen(r.left + 2, (r.top + r.bottom) / 2));
  Pump();
  EXPECT_FALSE(menu()->Visible());
  EXPECT_FALSE(Item("OptionsItem")->FIsDown);

  form->SetBounds(100, 100, 400, 160);
  Pump();
  Frame();
  for (auto* item : Items()) EXPECT_TRUE(item->FFits) << item->IDName;
  EXPECT_TRUE(Item("OptionsItem")->FIsEnabled);
  EXPECT_FALSE(Item("ToolsItem")->FIsEnabled) << "a disabled item stays disabled when it fits again";
  // OptionsItem was given a child entry above, so a hit on it has a menu to open.
  input().Click(ItemPoint("OptionsItem"));
  Pump();
  EXPECT_TRUE(menu()->Visible()) << "the item is hit again";
}

// The first menu needs a click, the later changes just mouse movement. Each move is followed by
// 100 of simulated time before the result is checked.
TEST_F(MainMenuItems, WithOneMenuOpenMovingToTheNextItemClosesItAndOpensTheNext) {
  Show();
  input().Click(ItemPoint("FileItem"));
  Pump();
  ASSERT_TRUE(menu()->Visible());
  EXPECT_TRUE(Item("FileItem")->FIsDown);
  EXPECT_EQ(FirstEntryOf(0), open);

  input().MoveMouse(ItemPoint("EditItem"));
  Advance(100);
  EXPECT_FALSE(Item("FileItem")->FIsDown);
  EXPECT_TRUE(Item("EditItem")->FIsDown);
  ASSERT_TRUE(menu()->Visible());
  // A count of 1 shows that the File menu's window was replaced, not left open beside the new one.
  ASSERT_EQ(menu()->Count(), 1);
  EXPECT_EQ(FirstEntryOf(0)->Name(), "CopyItem");
  EXPECT_TRUE(component->MenuState().SkinMenuOpen());
  EXPECT_TRUE(component->MenuState().AppHooked());

  // An item with nothing to open takes the mouse from the open menu and ends it.
  input().MoveMouse(ItemPoint("HelpItem"));
  Advance(100);
  EXPECT_FALSE(menu()->Visible());
  EXPECT_FALSE(Item("EditItem")->FIsDown);
  EXPECT_FALSE(component->MenuState().SkinMenuOpen());
  EXPECT_FALSE(component->MenuState().AppHooked());
  // Moving onto HelpItem ends the menu but must not run its handler, which a click does in the
  // next test.
  EXPECT_TRUE(clicks.empty());
}

// The list comparison also proves that the handler ran once, since a second call would add another
// name. No menu state or application hook may remain afterwards.
TEST_F(MainMenuItems, AnItemWithoutChildrenRunsItsOnClickAndOpensNothing) {
  Show();
  input().Click(ItemPoint("HelpItem"));
  Pump();
  EXPECT_EQ(clicks, (std::vector<std::string>{"HelpItem"}));
  EXPECT_FALSE(menu()->Visible());
  EXPECT_FALSE(component->MenuState().SkinMenuOpen());
  EXPECT_FALSE(component->MenuState().AppHooked());
  EXPECT_FALSE(Item("HelpItem")->FIsDown);
}

TEST_F(MainMenuItems, ItemsDrawTheirStateImagesAndADisabledOneItsUnenabledColour) {
  edit->SetEnabled(false);
  Show();
  auto frame = Frame();
  // The rectangles are copied once and used again after the click, so the pressed image is looked
  // for in the same place as the normal one.
  const TRect fileRect = Item("FileItem")->ObjectRect, editRect = Item("EditItem")->ObjectRect;
  EXPECT_GT(CountIn(*frame, fileRect, kItemNormal), 0);
  EXPECT_GT(CountIn(*frame, fileRect, Rgb(kFontColor)), 0);
  EXPECT_EQ(CountIn(*frame, fileRect, Rgb(kUnenabledColor)), 0);
  EXPECT_GT(CountIn(*frame, editRect, Rgb(kUnenabledColor)), 0);
  EXPECT_EQ(CountIn(*frame, editRect, Rgb(kFontColor)), 0);

  input().Click(ItemPoint("FileItem"));
  Pump();
  // A new frame is needed because the first was painted before the press.
  frame = Frame();
  EXPECT_GT(CountIn(*frame, fileRect, kItemDown), 0) << "a pressed item shows its down image";
  EXPECT_EQ(CountIn(*frame, fileRect, kItemNormal), 0);
}

TEST_F(MainMenuItems, ARecordWithoutAValidActivePictureDrawsTheDefaultLook) {
  // One index lies below zero and the other is positive, so both ways of missing a picture are
  // covered.
  for (int index : {-1, 7}) {
    SCOPED_TRACE(index);
    Show(MenuSkin(index));
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    auto frame = Frame();
    const TRect r = items[0]->ObjectRect;
    EXPECT_GT(r.right - r.left, 0);
    EXPECT_GT(CountIn(*frame, r, Rgb(clBtnFace)), 0) << "a face instead of nothing";
    // No band colour may show through, so the default face has to cover the item's whole
    // rectangle.
    EXPECT_EQ(CountIn(*frame, r, kMenuBand), 0);
    input().Click(ItemPoint("FileItem"));
    Pump();
    EXPECT_TRUE(menu()->Visible()) << "the item still opens its menu";
    input().Key(VK_ESCAPE);
    input().Key(VK_ESCAPE);
    Pump();
    // Each pass builds its own component. Clearing the pointer keeps the deleted one from being
    // used or deleted again.
    delete component;
    component = nullptr;
  }
}

}  // namespace

namespace {

// The component is set up by hand here because non-client support is switched off before the skin
// data is attached, and the form is shown last. Both kinds of face must give the same item
// positions.
TEST_F(MainMenuItems, InClientModeTheItemsSitOnTheFaceAndOpenTheirMenusBelowThemselves) {
  for (bool stretches : {true, false}) {
    SCOPED_TRACE(stretches ? "stretching face" : "fixed face");
    skintest::SkinBuilder builder = MenuSkin();
    // With all four corner points at 0,0 the picture has no stretchable middle, which gives the
    // fixed face.
    if (!stretches)
      builder.Set("FORMINFO", {{"lefttoppoint", "0,0"}, {"righttoppoint", "0,0"}, {"leftbottompoint", "0,0"},
                               {"rightbottompoint", "0,0"}});
    ASSERT_TRUE(Load(builder, *skin));
    form->SetBorderStyle(bsNone);
    component = new TspSkinnedForm(form);
    component->SetSupportNCArea(false);
    component->SetSkinData(skin.get());
    component->SetMainMenu(mainMenu);
    form->Show();
    Pump();
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->ObjectRect.left, 4);
    EXPECT_EQ(items[0]->ObjectRect.top, 20);
    for (auto* item : items) EXPECT_TRUE(item->FFits) << item->IDName;
    input().Click(ItemPoint("EditItem"));
    Pump();
    ASSERT_TRUE(menu()->Visible());
    EXPECT_EQ(FirstEntryOf(0)->Name(), "CopyItem");
    // The popup's position is in screen coordinates, so the item's rectangle is converted before
    // the two are compared. The - 1 lets the menu overlap the item's last row by one pixel.
    const TRect itemOnScreen = component->ObjectRectToScreen(Item("EditItem")->ObjectRect);
    EXPECT_GE(menu()->Window(0)->ShowPosition().y, itemOnScreen.bottom - 1);
    input().Click(Screen(150, 70));  // the face, which fits a fixed picture
    Pump();
    EXPECT_FALSE(menu()->Visible());
    EXPECT_FALSE(component->MenuState().AppHooked());
    // The same form is used for both passes, so the old component has to go before the next one is
    // created on it.
    delete component;
    component = nullptr;
  }
}

}  // namespace

namespace {

// The menu band below the client area: the items go into the frame's bottom strip.
skintest::SkinBuilder BottomMenuSkin() {
  // Starts from the usual menu skin and replaces just the frame picture and the form record. The
  // fills, clientrect and mainmenurect describe the same areas and must be changed together: the
  // client ends at 78, where the 18-pixel band begins.
  skintest::SkinBuilder b = MenuSkin();
  skintest::PictureSpec frame;
  frame.width = 200, frame.height = 100, frame.background = formtest::kBorder;
  frame.fills = {{RECT{4, 0, 196, 20}, formtest::kBand},
                 {RECT{4, 20, 196, 78}, formtest::kClient},
                 {RECT{4, 78, 196, 96}, kMenuBand}};
  b.Picture("frame.bmp", frame, "picture")
      .Set("FORMINFO", {{"lefttoppoint", "40,20"},
                        {"righttoppoint", "160,20"},
                        {"leftbottompoint", "40,78"},
                        {"rightbottompoint", "160,78"},
                        {"clientrect", "4,20,196,78"},
                        {"mainmenurect", "4,78,196,96"}});
  return b;
}

TEST_F(MainMenuItems, ABandBelowTheClientAreaFollowsTheBottomEdgeAndDrawsItsItemsThere) {
  Show(BottomMenuSkin());
  const TRect area = component->MenuState().MainMenuRect();
  // The band keeps its distance from the bottom edge: 78 + (160 - 100) = 138 and 96 + 60 = 156.
  // Its width grows as it does for a band at the top.
  EXPECT_EQ(area, (TRect{4, 138, 296, 156})) << "the 160-pixel form moves the band down by 60";
  TspSkinMainMenuItem* item = Item("FileItem");
  ASSERT_EQ(item->ObjectRect.top, 138);
  auto frame = Frame();
  EXPECT_GT(CountIn(*frame, item->ObjectRect, kItemNormal), 0);
  EXPECT_EQ(item->ObjectRect.top, 138) << "the frame paint gives the item its own rectangle back";
  EXPECT_EQ(CountIn(*frame, TRect{4, 20, 296, 40}, kItemNormal), 0) << "nothing drawn at the unmoved place";
  // The click uses the moved rectangle, so it shows that hit testing agrees with where the item
  // was drawn.
  input().Click(ItemPoint("FileItem"));
  Pump();
  ASSERT_TRUE(menu()->Visible());
  EXPECT_EQ(FirstEntryOf(0), open);
}

}  // namespace
