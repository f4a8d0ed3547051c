// The keyboard of a row of windowless items: the host is one Tab stop, the arrows, Home and End
// walk the items that can act, Space and Enter press the marked one, and the mark shows where.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/controls/BarKeyboard.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/SpeedButton.h"
#include "skintest/ControlTest.h"

namespace {

using platform::host::HeadlessInput;
using SkinControls::TspBarKeyboard;

class BarKeyboards : public skintest::ControlTest {
 protected:
  // A default push button, then a bar of four speed buttons (added out of their screen order, a
  // spacer among them), then another push button.
  void SetUp() override {
    ControlTest::SetUp();
    before = Add<TspSkinButton>(Bounds(10, 100, 60, 24));
    before->SetName("before");
    before->SetDefault(true);
    before->OnClick = events.Notify("default");
    bar = Add<TspSkinPanel>(Bounds(10, 10, 200, 30));
    bar->SetName("bar");
    const struct {
      const char* name;
      int left;
    } buttons[] = {{"up", 40}, {"back", 10}, {"view", 110}, {"newFolder", 70}};
    for (const auto& b : buttons) {
      auto* button = Add<TspSkinSpeedButton>(Bounds(b.left, 2, 27, 25), bar);
      button->SetName(b.name);
      button->OnClick = events.Notify("click");
    }
    Add<TspSkinBevel>(Bounds(100, 2, 8, 25), bar)->SetShape(bsSpacer);
    after = Add<TspSkinButton>(Bounds(100, 100, 60, 24));
    after->SetName("after");
    before->SetCanFocused(true);
    after->SetCanFocused(true);
    before->SetTabOrder(0);
    bar->SetTabOrder(1);
    after->SetTabOrder(2);
    keys = SkinControls::SpeedButtonKeyboard(*bar);
    Pump();
  }
  void TearDown() override {
    keys.reset();
    ControlTest::TearDown();
  }
  TControl* Item(const std::string& name) const {
    for (int i = 0; i < bar->ControlCount(); ++i)
      if (bar->Controls(i)->Name() == name) return bar->Controls(i);
    ADD_FAILURE() << "no " << name << " on the bar";
    return bar;
  }
  std::string MarkedName() const { return keys->Marked() ? keys->Marked()->Name() : "(none)"; }

  TspSkinButton* before = nullptr;
  TspSkinButton* after = nullptr;
  TspSkinPanel* bar = nullptr;
  std::unique_ptr<TspBarKeyboard> keys;
};

TEST_F(BarKeyboards, TheBarIsOneTabStopWhoseKeysWalkAndPressItsButtonsInScreenOrder) {
  HeadlessInput input(host());
  before->SetFocus();
  input.Key(VK_TAB);
  Pump();
  ASSERT_TRUE(bar->Focused()) << "Tab skipped the bar";
  EXPECT_EQ(MarkedName(), "back") << "the mark starts on the leftmost button";
  const struct {
    UINT key;
    const char* marked;
    const char* pressed;  // the button clicked by the key, or null
  } steps[] = {{VK_RIGHT, "up", nullptr},      {VK_DOWN, "newFolder", nullptr}, {VK_RIGHT, "view", nullptr},
               {VK_RIGHT, "view", nullptr},    {VK_RETURN, "view", "view"},     {VK_HOME, "back", nullptr},
               {VK_LEFT, "back", nullptr},     {VK_SPACE, "back", "back"},      {VK_END, "view", nullptr},
               {VK_UP, "newFolder", nullptr},  {VK_RETURN, "newFolder", "newFolder"}};
  for (const auto& step : steps) {
    events.Clear();
    input.Key(step.key);
    Pump();
    EXPECT_EQ(MarkedName(), step.marked) << "after key " << step.key;
    const std::vector<std::string> pressed =
        step.pressed ? std::vector<std::string>{std::string("click(") + step.pressed + ")"} : std::vector<std::string>{};
    EXPECT_EQ(events.Entries(), pressed) << "after key " << step.key << " (Enter must not reach the default button)";
    EXPECT_TRUE(bar->Focused()) << "after key " << step.key;
  }
  input.Key(VK_TAB);
  Pump();
  EXPECT_TRUE(after->Focused()) << "Tab went to "
                                << (FindControl(GetFocus()) ? FindControl(GetFocus())->Name() : "nothing");
}

// A disabled or hidden button is passed over; the marked button going leaves the mark on the first,
// and a bar with nothing to press lets Enter through to the dialog.
TEST_F(BarKeyboards, ButtonsThatCannotActArePassedOverAndAGoneButtonIsForgotten) {
  HeadlessInput input(host());
  Item("up")->SetEnabled(false);
  Item("newFolder")->SetVisible(false);
  bar->SetFocus();
  Pump();
  ASSERT_TRUE(bar->Focused());
  input.Key(VK_RIGHT);
  Pump();
  EXPECT_EQ(MarkedName(), "view");
  Item("view")->Free();
  Pump();
  EXPECT_EQ(MarkedName(), "back");
  input.Key(VK_END);
  Pump();
  EXPECT_EQ(MarkedName(), "back");
  Item("back")->SetEnabled(false);
  EXPECT_EQ(MarkedName(), "(none)");
  events.Clear();
  input.Key(VK_RETURN);
  Pump();
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"default(before)"}) << "Enter went nowhere";
}

// The mark is drawn over the marked button while the bar has the focus, moves with the arrows and
// goes with the focus.
TEST_F(BarKeyboards, TheMarkFramesTheMarkedButtonWhileTheBarHasTheFocus) {
  before->SetFocus();
  const auto rest = Capture(bar);
  auto changed = [&](const std::shared_ptr<platform::gdi::Surface>& now, const std::string& name) {
    const TRect r = Item(name)->BoundsRect();
    int count = 0;
    for (int y = int(r.top); y < int(r.bottom); ++y)
      for (int x = int(r.left); x < int(r.right); ++x) count += now->Pixel(x, y) != rest->Pixel(x, y);
    return count;
  };
  // A dotted frame 2 pixels inside a 27 x 25 button: about half of its 88 pixels.
  constexpr int kFramePixels = 30;
  bar->SetFocus();
  auto shown = Capture(bar);
  EXPECT_GT(changed(shown, "back"), kFramePixels) << "the focused bar shows no mark";
  EXPECT_EQ(changed(shown, "up"), 0);
  HeadlessInput input(host());
  input.Key(VK_RIGHT);
  shown = Capture(bar);
  EXPECT_EQ(changed(shown, "back"), 0) << "the mark stayed behind";
  EXPECT_GT(changed(shown, "up"), kFramePixels);
  // A button repainting itself (the mouse coming and going) keeps the mark over it.
  Item("up")->Repaint();
  shown = Capture(bar);
  EXPECT_GT(changed(shown, "up"), kFramePixels) << "a repaint of the button wiped the mark";
  after->SetFocus();
  shown = Capture(bar);
  EXPECT_EQ(changed(shown, "up"), 0) << "the mark stayed without the focus";
}

TEST(BarKeyboardSteps, ArrowsStopAtTheEndsAndHomeAndEndJump) {
  const struct {
    WORD key;
    int at, count, to;
  } cases[] = {{VK_LEFT, 0, 3, 0},  {VK_UP, 2, 3, 1},  {VK_RIGHT, 2, 3, 2}, {VK_DOWN, 0, 3, 1},
               {VK_HOME, 2, 3, 0},  {VK_END, 0, 3, 2}, {VK_SPACE, 1, 3, -1}, {'A', 1, 3, -1},
               {VK_RIGHT, 0, 0, -1}, {VK_END, 0, 1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(TspBarKeyboard::Step(c.key, c.at, c.count), c.to) << "key " << c.key << " at " << c.at << " of " << c.count;
}

}  // namespace
