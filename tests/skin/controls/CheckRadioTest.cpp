// The skinned check and radio box: group exclusion, the click events, keys and focus, the
// grayed cycle, the flat look's parent repaint and the morph.
#include <gtest/gtest.h>

#include <string>

#include "host/HeadlessInput.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinMessages.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/StdCtrls.h"
#include "win32/Input.h"

namespace {

using platform::host::HeadlessInput;

// Drives check and radio boxes through their setters and through simulated mouse and keyboard
// input, then compares their state and the click events they fired. Box() hooks each box to the
// shared event log, which records a click as "click(name)", so the tests can check who fired, how
// often and in which order; they clear the log after their setup steps. Pump() lets input and
// repaints take effect, and Tick() moves the test clock for the morph.
class CheckRadio : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  TspSkinCheckRadioBox* Box(const std::string& name, TRect bounds, bool radio, int group,
                            TWinControl* parent = nullptr) {
    auto* box = Add<TspSkinCheckRadioBox>(bounds, parent);
    // The log identifies the sender by its name, so a box needs one for its entries to be told
    // apart.
    box->SetName(name);
    box->SetRadio(radio);
    box->GroupIndex = group;
    // Hooked last, so nothing done while the box is set up can reach the log.
    box->OnClick = events.Notify("click");
    return box;
  }
  TPoint Centre(TControl* c) { return c->ClientToScreen(Point(c->Width() / 2, c->Height() / 2)); }
  void Tick(int ms) {
    // Advances in steps of 10 ms with a pump after each, so that timers fire one at a time, as
    // they would in real time.
    for (int t = 0; t < ms; t += 10) {
      clock().Advance(10);
      Pump();
    }
  }
  HeadlessInput& input() { return *input_; }
  std::unique_ptr<HeadlessInput> input_;
};

// Code that knows only a TControl hooks the box's one click event.
TEST_F(CheckRadio, TheClickEventIsTheControlsOwn) {
  auto* box = Add<TspSkinCheckRadioBox>(Bounds(10, 10, 100, 20));
  box->SetName("box");
  // Assigned through the base type: if the box declared an OnClick of its own, this would set a
  // different field and the log would stay empty.
  static_cast<TControl*>(box)->OnClick = events.Notify("click");
  Pump();
  input().Click(Centre(box));
  Pump();
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"click(box)"});
}

// A check box is a Tab stop; a radio group is one, its checked radio (each while none is), and
// the arrows move through the group in tab order, wrapping, checking as they go.
TEST_F(CheckRadio, ARadioGroupIsOneTabStopWithTheArrowsInside) {
  auto* a = Box("a", Bounds(10, 10, 100, 20), true, 1);
  auto* b = Box("b", Bounds(10, 40, 100, 20), true, 1);
  auto* c = Box("c", Bounds(10, 70, 100, 20), true, 1);
  auto* check = Box("check", Bounds(10, 100, 100, 20), false, 0);
  // Gives one mark per box in creation order, its name for a Tab stop and "-" for none: "-b-check"
  // means that a and c are skipped.
  auto stops = [&] {
    std::string out;
    for (TspSkinCheckRadioBox* box : {a, b, c, check}) out += box->TabStop() ? box->Name() : std::string("-");
    return out;
  };
  // No radio is checked yet, so all three are stops beside the check box.
  EXPECT_EQ(stops(), "abccheck");
  b->SetChecked(true);
  EXPECT_EQ(stops(), "-b-check");
  Pump();
  b->SetFocus();
  // Starting at b, Down goes to c, Right wraps from the end to a, Up wraps back to c and Left
  // returns to b. Each step starts where the one before it landed, so their order matters.
  const struct {
    UINT key;
    TspSkinCheckRadioBox* lands;
  } steps[] = {{VK_DOWN, c}, {VK_RIGHT, a}, {VK_UP, c}, {VK_LEFT, b}};
  for (const auto& step : steps) {
    input().Key(step.key);
    Pump();
    EXPECT_TRUE(step.lands->Focused()) << step.lands->Name();
    EXPECT_TRUE(step.lands->Checked()) << step.lands->Name();
  }
  // The arrows ended on b, so the stops are the same as before the walk: the Tab stop follows the
  // checked radio.
  EXPECT_EQ(stops(), "-b-check");
  check->SetFocus();
  input().Key(VK_SPACE);
  Pump();
  EXPECT_TRUE(check->Checked()) << "Space toggles a focused check box";
}

TEST_F(CheckRadio, CheckingARadioBoxUnchecksItsGroupOnTheSameParentOnly) {
  auto* a = Box("a", Bounds(10, 10, 100, 20), true, 1);
  auto* b = Box("b", Bounds(10, 40, 100, 20), true, 1);
  auto* c = Box("c", Bounds(10, 70, 100, 20), true, 2);
  // A plain check box that shares group 1 with a and b, to show that exclusion goes by group and
  // not by kind.
  auto* check = Box("check", Bounds(10, 100, 100, 20), false, 1);
  a->SetChecked(true);
  c->SetChecked(true);
  // Drops the clicks of the setup, so that the log holds only what checking b causes.
  events.Clear();
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(c->Checked()) << "another group";
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"click(b)"}) << "unchecking a radio box fires nothing";
  events.Clear();
  check->SetChecked(true);
  EXPECT_FALSE(b->Checked()) << "any box of the group";
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"click(check)"});
  events.Clear();
  b->SetChecked(true);
  // The other box is unchecked, and fires, before the newly checked one fires its own click; a
  // handler for b therefore finds the group already settled.
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"click(check)", "click(b)"}))
      << "an unchecked check box fires its click";
  events.Clear();
  // b is checked at this point, so this set adds no entry. The first set of the check box then
  // unchecks b in silence, and the second fires although nothing changes, which makes two entries.
  b->SetChecked(true);
  check->SetChecked(true);
  check->SetChecked(true);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"click(check)", "click(check)"}))
      << "a radio box already checked fires nothing; a check box fires at every set";
}

TEST_F(CheckRadio, GroupZeroBoxesNeverInteract) {
  auto* a = Box("a", Bounds(10, 10, 100, 20), true, 0);
  auto* b = Box("b", Bounds(10, 40, 100, 20), true, 0);
  // Group 0 stands for no group: with any other shared index, checking b would uncheck a.
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_TRUE(a->Checked());
  EXPECT_TRUE(b->Checked());
}

TEST_F(CheckRadio, ClicksToggleOrCheckAndTakeTheFocusOnlyWhenFocusable) {
  auto* radio = Box("radio", Bounds(10, 10, 100, 20), true, 1);
  auto* check = Box("check", Bounds(10, 40, 100, 20), false, 0);
  auto* unfocusable = Box("unfocusable", Bounds(10, 70, 100, 20), false, 0);
  // Only the focus is taken away; the box must still react to the mouse.
  unfocusable->SetCanFocused(false);
  Pump();
  input().Click(Centre(radio));
  Pump();
  EXPECT_TRUE(radio->Checked());
  EXPECT_TRUE(radio->Focused());
  events.Clear();
  input().Click(Centre(radio));
  Pump();
  EXPECT_TRUE(radio->Checked());
  EXPECT_TRUE(events.Entries().empty()) << "clicking a checked radio box does nothing";
  // Two clicks bring the check box back to unchecked with one event each, whereas a second click
  // left the radio as it was.
  input().Click(Centre(check));
  Pump();
  input().Click(Centre(check));
  Pump();
  EXPECT_FALSE(check->Checked());
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"click(check)", "click(check)"}));
  input().Click(Centre(unfocusable));
  Pump();
  EXPECT_TRUE(unfocusable->Checked());
  EXPECT_FALSE(unfocusable->Focused());
  // The focus stays where the earlier click put it: clicking a box that can't take it must not
  // clear it either.
  EXPECT_TRUE(check->Focused());
}

TEST_F(CheckRadio, SpaceTogglesOnReleaseOnlyWhenFocusedAndFocusable) {
  auto* box = Box("box", Bounds(10, 10, 100, 20), false, 0);
  Pump();
  box->SetFocus();
  Pump();
  // Press and release are sent apart, to tell which of the two toggles the box.
  input().KeyDown(VK_SPACE, " ");
  Pump();
  EXPECT_FALSE(box->Checked()) << "nothing on the press";
  input().KeyUp(VK_SPACE);
  Pump();
  EXPECT_TRUE(box->Checked());
  box->SetCanFocused(false);
  // A full press and release. A toggle here would uncheck the box, so a result that is still
  // checked proves the key was ignored.
  input().Key(VK_SPACE);
  Pump();
  EXPECT_TRUE(box->Checked()) << "not while focus is off";
}

TEST_F(CheckRadio, TheGrayedCycleAndUncheckingAGrayedBox) {
  auto* box = Box("box", Bounds(10, 10, 100, 20), false, 0);
  // Without this the box would go between two states only; with it, a click on an unchecked box
  // leads to grayed first.
  box->SetAllowGrayed(true);
  Pump();
  std::vector<TCheckBoxState> seen;
  for (int i = 0; i < 3; ++i) {
    input().Click(Centre(box));
    Pump();
    seen.push_back(box->State());
  }
  EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
  EXPECT_EQ(events.Entries().size(), 3u);
  box->SetState(cbGrayed);
  // Grayed reads as not checked, so false is already the current value for SetChecked() and the
  // state is left alone. Setting true does leave the grayed state.
  EXPECT_FALSE(box->Checked());
  box->SetChecked(false);
  EXPECT_EQ(box->State(), cbGrayed) << "a grayed box set to false stays grayed";
  box->SetChecked(true);
  EXPECT_EQ(box->State(), cbChecked);
}

TEST_F(CheckRadio, OnlyAFlatBoxRepaintsWhenTheParentsImageChanges) {
  struct Probe : TspSkinCheckRadioBox {
    using TspSkinCheckRadioBox::TspSkinCheckRadioBox;
    int paints = 0;
    void Paint() override {
      ++paints;
      TspSkinCheckRadioBox::Paint();
    }
  };
  // Left at its default, which the check below relies on being flat.
  auto* flat = Add<Probe>(Bounds(10, 10, 100, 20));
  auto* full = Add<Probe>(Bounds(10, 40, 100, 20));
  full->SetFlat(false);
  Pump();
  // Taken after the first Pump(), so that the initial paints don't count.
  const int flatBefore = flat->paints, fullBefore = full->paints;
  // Sent to each box directly, so the test doesn't depend on a parent passing it on.
  SendMessage(flat->Handle(), WM_CHECKPARENTBG, 0, 0);
  SendMessage(full->Handle(), WM_CHECKPARENTBG, 0, 0);
  Pump();
  EXPECT_GT(flat->paints, flatBefore);
  EXPECT_EQ(full->paints, fullBefore);
}

// A radio looks like one wherever it is made: a box on the default check record takes the radio
// record as it becomes a radio, and back; a record named by its user stays.
TEST_F(CheckRadio, ARadioTakesTheRadioRecordUnlessItsUserNamedAnother) {
  skintest::MemorySkin skin;
  for (const char* name : {"checkbox", "radiobox", "bigcheck"})
    skin.AddControl<TspDataSkinCheckRadioControl>(name)->pictureindex = -1;
  struct Case {
    const char* before;
    bool radio;
    const char* after;
  };
  // The two default records swap in both directions, a name outside the pair stays, and a check
  // box already on its own record keeps it.
  for (const Case& c : {Case{"checkbox", true, "radiobox"}, Case{"radiobox", false, "checkbox"},
                        Case{"bigcheck", true, "bigcheck"}, Case{"checkbox", false, "checkbox"}}) {
    SCOPED_TRACE(std::string(c.before) + (c.radio ? " made a radio" : " made a check box"));
    auto* box = Add<TspSkinCheckRadioBox>(Bounds(10, 10, 80, 20));
    box->SetSkinDataName(c.before);
    // The skin is set before the kind changes, so the box has to look the record up again for its
    // new name; an index left from the old name would fail the last check.
    box->SetSkinData(&skin.Skin());
    box->SetRadio(c.radio);
    EXPECT_EQ(box->SkinDataName(), c.after);
    EXPECT_EQ(box->SkinRecordIndex, SkinControls::LookupRecord(&skin.Skin(), c.after)) << "the record is read anew";
    box->Free();
  }
}

TEST_F(CheckRadio, TheMorphStopsOnTheTickAfterReachingItsEnd) {
  skintest::MemorySkin skin;
  skin.AddPicture(skintest::SolidBitmap(80, 20, TColor(0x0000FF)));
  auto* r = skin.AddControl<TspDataSkinCheckRadioControl>("checkbox");
  r->pictureindex = 0;
  r->maskpictureindex = -1;
  r->cursorindex = -1;
  // The 80-pixel picture holds two states side by side: the left 40 pixels for the normal look and
  // the right 40 for the active one.
  r->skinrect = Rect(0, 0, 40, 20);
  r->activeskinrect = Rect(40, 0, 80, 20);
  r->morphing = true;
  auto* box = Box("box", Bounds(10, 10, 40, 20), false, 0);
  box->SetFlat(false);
  box->SetSkinData(&skin.Skin());
  Pump();
  // Moving the mouse over the box makes it active, which starts the morph from the normal picture
  // to the active one.
  input().MoveMouse(Centre(box));
  Pump();
  ASSERT_TRUE(box->IsMorphing());
  std::vector<double> factors;
  // At most eight rounds, so a morph that never ends fails the checks below and doesn't hang the
  // test.
  for (int i = 0; i < 8 && box->IsMorphing(); ++i) {
    Tick(20);
    factors.push_back(box->MorphFactor());
  }
  // Guards the indexing below, which reads the first four factors and the last but one.
  ASSERT_GE(factors.size(), 5u);
  // Each 20 ms round adds 0.2, giving 0.2, 0.4, 0.6 and 0.8. The tolerance is for the rounding of
  // repeated addition.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(factors[i], 0.2 * double(i + 1), 1e-9);
  EXPECT_FALSE(box->IsMorphing());
  // Compared exactly, since the end value is assigned and not reached by adding; a sum of 0.2
  // steps could miss 1.0 by a rounding error.
  EXPECT_EQ(factors.back(), 1.0);
  // The tick that set the end exactly is the one after the factor reached or passed it.
  EXPECT_GE(factors[factors.size() - 2], 1.0 - 1e-9);
}

}  // namespace
