// The built-in look of menu windows and items, read back from the composed window pixels.
#include "SkinMenusTestSupport.h"
#include "host/HeadlessHost.h"
#include "win32/SysColors.h"

using namespace menutest;

class MenuLook : public MenuGui {
 protected:
  // Pumps first so that pending messages, painting among them, are handled before the pixels are
  // copied. Call it only with a menu open, because it reads the handle of window(0).
  std::shared_ptr<platform::gdi::Surface> Shot() {
    Pump();
    return host().CaptureWindow(window(0)->Handle());
  }
};

TEST_F(MenuLook, LitItemHasANavyFrameAndTheOthersTheGlyphColumn) {
  AddItem(menu->Items(), "Open");
  AddItem(menu->Items(), "Save");
  menu->Popup(100, 100);
  auto shot = Shot();
  // Item rectangles serve directly as pixel positions, so they share their origin with the
  // captured window.
  const TRect lit = window(0)->Item(0)->ObjectRect;
  const TRect plain = window(0)->Item(1)->ObjectRect;
  EXPECT_EQ(At(*shot, lit.left, lit.top), RGB(0, 0, 128));
  EXPECT_EQ(At(*shot, lit.left + 5, lit.top + 2), RGB(182, 189, 210));
  EXPECT_EQ(At(*shot, plain.left + 5, plain.top + 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(At(*shot, plain.right - 3, plain.top + 2), GetSysColor(COLOR_WINDOW));
  // The window frame is drawn in the button-shadow colour.
  EXPECT_EQ(At(*shot, 0, 0), GetSysColor(COLOR_BTNSHADOW));
  // Captions are drawn in the window-text colour.
  TRect text = plain;
  // Skips the glyph column, so that only caption pixels are counted.
  text.left += 22;
  EXPECT_GT(Dark(*shot, text), 10);
}

TEST_F(MenuLook, DisabledTextUsesTheButtonShadowColour) {
  AddItem(menu->Items(), "First");
  TMenuItem* off = AddItem(menu->Items(), "Disabled");
  off->SetEnabled(false);
  menu->Popup(100, 100);
  auto shot = Shot();
  TRect r = window(0)->Item(1)->ObjectRect;
  r.left += 22;
  EXPECT_EQ(Dark(*shot, r), 0);
  EXPECT_GT(Count(*shot, r, GetSysColor(COLOR_BTNSHADOW)), 3);
}

TEST_F(MenuLook, SystemMenuCloseItemShowsTheCrossAndCheckedItemsTheirMark) {
  struct Case {
    const char* name;
    bool checked;
    bool radio;
    bool glyph;
  };
  const Case cases[] = {
      {"DSF_CLOSE", false, false, true},
      {"Plain", false, false, false},
      {"Checked", true, false, true},
      {"Radio", true, true, true},
  };
  for (const Case& c : cases) {
    TMenuItem* first = AddItem(menu->Items(), "Top");  // takes the keyboard light
    TMenuItem* item = AddItem(menu->Items(), "Entry");
    item->SetName(c.name);
    item->SetRadioItem(c.radio);
    item->SetChecked(c.checked);
    menu->Popup(100, 100);
    auto shot = Shot();
    const TRect r = window(0)->Item(1)->ObjectRect;
    const TRect column{r.left + 2, r.top + 2, r.left + 17, r.bottom - 2};
    // Comparing the threshold result with a bool checks presence and absence alike: "Plain" may
    // have at most 3 text-coloured pixels, the others need at least 4.
    EXPECT_EQ(Count(*shot, column, GetSysColor(COLOR_WINDOWTEXT)) > 3, c.glyph) << c.name;
    manager()->Hide();
    Pump();
    // Deleting both items leaves the menu empty for the next round, so Item(1) is again that
    // round's entry. The menu is hidden and pumped first, while its items still exist.
    delete item;
    delete first;
  }
}

TEST_F(MenuLook, SeparatorIsALineAndSubmenuItemsShowAnArrow) {
  AddItem(menu->Items(), "Top");
  AddItem(menu->Items(), "-");
  TMenuItem* sub = AddItem(menu->Items(), "Sub");
  AddItem(sub, "Inner");
  menu->Popup(100, 100);
  auto shot = Shot();
  const TRect line = window(0)->Item(1)->ObjectRect;
  EXPECT_EQ(line.bottom - line.top, 4);
  EXPECT_EQ(At(*shot, line.left + 30, line.top + 2), GetSysColor(COLOR_BTNSHADOW));
  const TRect r = window(0)->Item(2)->ObjectRect;
  // For an item from y 3 to 23 with its right edge at 100, ax is 91 and ay is 3 + 10 - 4 = 9, so
  // the samples are (91, 12) and (94, 12).
  const int ax = r.right - 2 - 7, ay = r.top + (r.bottom - r.top) / 2 - 4;
  EXPECT_EQ(At(*shot, ax, ay + 3), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(At(*shot, ax + 3, ay + 3), GetSysColor(COLOR_WINDOWTEXT));
}
