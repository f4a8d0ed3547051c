// The combo box over the platform's combo class: hidden lists that keep their items, the dropped
// list's place on a short work area, the focus that stays, the keys and the pointer choosing
// an item with the events the class library raises, the simple combo's list that is always there,
// and owner-drawn combos.
#include "ControlsGuiSupport.h"
#include "vcl/StdCtrls.h"
#include "win32/ComboBox.h"
#include "win32/Edit.h"
#include "win32/Input.h"
#include "win32/ListBox.h"

namespace ctltest {
namespace {

using platform::host::kAlt;

class ComboGui : public ControlsGui {
 protected:
  // The left monitor is 1024 x 700 with a 40-pixel taskbar: its work area ends at 660.
  platform::host::HeadlessConfig config() const override {
    return testsupport::SideBySideMonitors(SIZE{1024, 700}, 40, SIZE{800, 600});
  }
  // The events are connected after the items are added, so filling the list leaves nothing in the
  // log. No index is set here; a test that needs a current item sets one itself.
  TComboBox* MakeCombo(TWinControl* parent, TRect bounds, int items) {
    auto* combo = Add<TComboBox>(parent, "combo", bounds);
    combo->SetStyle(csDropDownList);
    for (int i = 0; i < items; ++i) combo->Items()->Add("choice " + std::to_string(i));
    combo->OnChange = [this](TObject*) { events.push_back("change"); };
    combo->OnSelect = [this](TObject*) { events.push_back("select"); };
    combo->OnDropDown = [this](TObject*) { events.push_back("dropdown"); };
    combo->OnCloseUp = [this](TObject*) { events.push_back("closeup"); };
    return combo;
  }
  RECT Dropped(TComboBox* combo) {
    RECT rect{};
    // The answer is in screen coordinates, like that of GetWindowRect, so the two can be compared
    // directly.
    SendMessage(combo->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  std::vector<std::string> events;
};

TEST_F(ComboGui, AHiddenListKeepsItemsObjectsAndIndex) {
  TestForm* form = MakeForm();
  auto* combo = new TComboBox(form);
  combo->SetStyle(csDropDownList);
  combo->SetVisible(false);
  // No parent yet: the items wait in the control.
  for (int i = 0; i < 4; ++i) combo->Items()->AddObject("format " + std::to_string(i), reinterpret_cast<TObject*>(std::intptr_t(10 + i)));
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->ItemIndex(), 2);
  combo->SetParent(form);
  // The combo is hidden, so its window is asked for outright; the four items, their objects and
  // the index then have to pass from the control into it.
  combo->HandleNeeded();
  EXPECT_EQ(combo->Items()->Count(), 4);
  // The objects are plain numbers in pointer form, 10 + i, compared but not dereferenced, so item
  // 3 must come back with 13.
  EXPECT_EQ(combo->Items()->Objects(3), reinterpret_cast<TObject*>(std::intptr_t(13)));
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "format 2");
  combo->SetItemIndex(1);
  // The names are already in sorted order, so making the window again must leave index 1 and
  // object 11 where they were.
  combo->SetSorted(true);  // made again
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Items()->Objects(1), reinterpret_cast<TObject*>(std::intptr_t(11)));
  EXPECT_EQ(combo->Items()->IndexOf("FORMAT 3"), 3);
  EXPECT_FALSE(IsWindowVisible(combo->Handle()));
}

TEST_F(ComboGui, TheListDropsAboveWhenTheWorkAreaBelowIsShortAndNeverTakesTheFocus) {
  TestForm* form = MakeForm(300, 200);
  // The form's client ends near the bottom of the work area.
  form->SetBounds(100, 430, 300, 200);
  Pump();
  auto* combo = MakeCombo(form, Bounds(10, 120, 150, 24), 12);
  combo->SetDropDownCount(8);
  combo->SetFocus();
  Pump();
  const TPoint top = combo->ClientToScreen(Point(0, 0));
  input().Key(VK_DOWN, kAlt);
  Pump();
  ASSERT_TRUE(combo->DroppedDown());
  const RECT list = Dropped(combo);
  EXPECT_LE(list.bottom, top.y) << "above the combo";
  // More than 80 pixels for eight rows shows that the list went up with its rows and was not
  // squeezed.
  EXPECT_GT(list.bottom - list.top, 8 * 10);
  EXPECT_EQ(GetFocus(), combo->Handle());
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(combo->DroppedDown());

  // The combo now sits near the form's top, with most of the 230 pixels between there and the end
  // of the work area below it, so the same list fits underneath.
  combo->SetTop(10);
  Pump();
  SendMessage(combo->Handle(), CB_SHOWDROPDOWN, 1, 0);
  RECT frame;
  GetWindowRect(combo->Handle(), &frame);
  EXPECT_EQ(Dropped(combo).top, frame.bottom) << "below when there is room";
  SendMessage(combo->Handle(), CB_SHOWDROPDOWN, 0, 0);
}

TEST_F(ComboGui, EscapeRestoresTheIndexQuietlyAndEnterChooses) {
  TestForm* form = MakeForm();
  auto* combo = MakeCombo(form, Bounds(10, 10, 150, 24), 5);
  combo->SetItemIndex(1);
  EXPECT_TRUE(events.empty()) << "an index set in code raises nothing";
  combo->SetFocus();
  Pump();
  input().Key(VK_F4);
  input().Key(VK_DOWN);
  // The highlight goes from 1 to 3, but ItemIndex stays 1 until a choice is made; Escape drops the
  // highlight and raises no select.
  input().Key(VK_DOWN);
  Pump();
  EXPECT_EQ(combo->ItemIndex(), 1) << "only the highlight moved";
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), "choice 1");
  EXPECT_EQ(events, (std::vector<std::string>{"dropdown", "closeup"}));
  events.clear();

  input().Key(VK_DOWN, kAlt);
  // The highlight starts again from the current item 1, not from the abandoned 3, so one step and
  // Enter choose 2. The select is raised before the closeup.
  input().Key(VK_DOWN);
  input().Key(VK_RETURN);
  Pump();
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "choice 2");
  EXPECT_EQ(events, (std::vector<std::string>{"dropdown", "select", "closeup"}));
  events.clear();

  // With no list open there is nothing to confirm: one key takes the index from 2 to 3 and raises
  // select alone, with no dropdown or closeup around it.
  input().Key(VK_DOWN);  // closed: the next item at once
  Pump();
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(events, std::vector<std::string>{"select"});
}

TEST_F(ComboGui, APointerChoiceInTheDroppedList) {
  TestForm* form = MakeForm(300, 300);
  auto* combo = MakeCombo(form, Bounds(10, 10, 150, 24), 5);
  combo->OnSelect = nullptr;  // OnChange stands in
  Pump();
  input().Click(Screen(combo, 20, 10));
  Pump();
  ASSERT_TRUE(combo->DroppedDown());
  const RECT list = Dropped(combo);
  // Takes a one-pixel border off the top and the bottom, then splits the height over the five
  // rows. A row of 16, for example, gives y = top + 1 + 48 + 8, the middle of the row with index
  // 3.
  const int row = (list.bottom - list.top - 2) / 5;
  input().MoveMouse(POINT{list.left + 10, list.top + 1 + row * 3 + row / 2});
  input().Click(POINT{list.left + 10, list.top + 1 + row * 3 + row / 2});
  Pump();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(events, (std::vector<std::string>{"dropdown", "change", "closeup"}));
  EXPECT_EQ(GetFocus(), combo->Handle());

  events.clear();
  clock().Advance(1000);
  input().Click(Screen(combo, 20, 10));
  input().Click(Screen(form, 250, 250));  // elsewhere: closes, nothing chosen
  Pump();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(events, (std::vector<std::string>{"dropdown", "closeup"}));
}

// The child window of `parent` of the class `name`.
HWND ChildOfClass(HWND parent, const char* name) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char found[32] = {};
    GetClassName(child, found, int(sizeof found));
    if (std::string(found) == name) return child;
  }
  return nullptr;
}

TEST_F(ComboGui, ASimpleComboShowsItsListUnderTheEditAlways) {
  TestForm* form = MakeForm(300, 300);
  auto* combo = MakeCombo(form, Bounds(10, 10, 150, 140), 5);
  // The style changes after the combo was filled and connected; the checks below rely on the five
  // items and the handlers surviving that.
  combo->SetStyle(csSimple);
  Pump();
  HWND list = ChildOfClass(combo->Handle(), kListBoxClassName);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list)) << "no dropping needed";
  RECT listRect, editRect;
  GetWindowRect(list, &listRect);
  GetWindowRect(ChildOfClass(combo->Handle(), kEditClassName), &editRect);
  EXPECT_GE(listRect.top, editRect.bottom) << "the list lies under the edit";
  // There is nothing to drop, so the request is refused and DroppedDown stays false although the
  // list is visible.
  EXPECT_EQ(SendMessage(combo->Handle(), CB_SHOWDROPDOWN, 1, 0), FALSE);
  EXPECT_FALSE(combo->DroppedDown());

  RECT item{};
  // The item's rectangle is relative to the list, while the input takes screen points, so the
  // middle of the row is converted before the click.
  SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(list, &at);
  input().Click(at);
  Pump();
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "choice 2");
  EXPECT_EQ(events, std::vector<std::string>{"select"});

  events.clear();
  combo->SetFocus();
  Pump();
  input().Key(VK_DOWN);
  Pump();
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(combo->Text(), "choice 3");
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3) << "the list shows the current item";
  EXPECT_EQ(events, std::vector<std::string>{"select"});
  input().Key(VK_DOWN, kAlt);
  Pump();
  EXPECT_FALSE(combo->DroppedDown());
}

// Draws each item (and the field) in a colour and logs what it was asked to draw.
class DrawnCombo : public TComboBox {
 public:
  explicit DrawnCombo(TComponent* owner) : TComboBox(owner) {}
  struct Drawn {
    int index;
    int height;
    // True for the combo's own field, false for a row of the list; both arrive through DrawItem.
    bool field;
  };
  std::vector<Drawn> drawn;

 protected:
  // Lime for the field and red for a row let a captured pixel tell which of the two was painted.
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override {
    drawn.push_back({index, rect.bottom - rect.top, state.Contains(odComboBoxEdit)});
    Canvas()->Brush()->SetColor(state.Contains(odComboBoxEdit) ? clLime : clRed);
    Canvas()->FillRect(rect);
  }
};

TEST_F(ComboGui, OwnerDrawnCombosDrawTheirFieldAndItemsAndMeasureVariableRows) {
  TestForm* form = MakeForm(300, 400);
  auto* combo = Add<DrawnCombo>(form, "combo", Bounds(10, 10, 150, 24));
  combo->SetStyle(csOwnerDrawFixed);
  combo->SetItemHeight(18);
  for (int i = 0; i < 4; ++i) combo->Items()->Add("drawn " + std::to_string(i));
  combo->SetItemIndex(1);
  combo->Invalidate();
  Pump();
  ASSERT_FALSE(combo->drawn.empty());
  EXPECT_EQ(combo->drawn.back().index, 1);
  EXPECT_TRUE(combo->drawn.back().field) << "the field shows the current item";
  auto pixels = host().CaptureWindow(form->Handle());
  ASSERT_TRUE(pixels);
  RECT frame;
  GetWindowRect(form->Handle(), &frame);
  // The capture starts at the form's outer corner, so the frame's origin is taken off the screen
  // point.
  const TPoint field = combo->ClientToScreen(Point(40, 10));
  EXPECT_EQ(PixelAt(pixels, field.x - frame.left, field.y - frame.top), Rgb(clLime));

  combo->drawn.clear();
  combo->SetDroppedDown(true);
  Pump();
  int rows = 0;
  for (const auto& item : combo->drawn) {
    // The field may be painted again while the list is open, so it is left out of the row count.
    if (item.field) continue;
    ++rows;
    EXPECT_EQ(item.height, 18);
  }
  EXPECT_EQ(rows, 4) << "every dropped item, drawn by the combo's owner";
  combo->SetDroppedDown(false);

  auto* variable = Add<DrawnCombo>(form, "variable", Bounds(10, 200, 150, 24));
  variable->SetStyle(csOwnerDrawVariable);
  // Connected before the items are added, because Win32 asks for a variable row's height as the
  // item goes in. Rows 0, 1 and 2 measure 12, 16 and 20, which with a border of 2 makes a list 50
  // high.
  variable->OnMeasureItem = [&](TWinControl* control, int index, int& height) {
    EXPECT_EQ(control, variable);
    height = 12 + 4 * index;
  };
  for (int i = 0; i < 3; ++i) variable->Items()->Add("tall " + std::to_string(i));
  Pump();
  EXPECT_EQ(SendMessage(variable->Handle(), CB_GETITEMHEIGHT, 2, 0), 20);
  RECT dropped{};
  SendMessage(variable->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - dropped.top, 12 + 16 + 20 + 2) << "the dropped list fits the measured rows";
  variable->drawn.clear();
  variable->SetDroppedDown(true);
  Pump();
  // Each row must be painted at the height measured for its own index, not at one shared height.
  for (const auto& item : variable->drawn) {
    if (!item.field) {
      EXPECT_EQ(item.height, 12 + 4 * item.index);
    }
  }
  variable->SetDroppedDown(false);
}

}  // namespace
}  // namespace ctltest
