// Focus and keys: tab order, CM_ENTER/CM_EXIT and CM_FOCUSCHANGED, Enter and Escape reaching the
// default and cancel buttons, accelerators, and focus given up by a control that goes.
#include "ControlsGuiSupport.h"
#include "vcl/ControlInput.h"
#include "vcl/StdCtrls.h"
#include "win32/Input.h"

namespace ctltest {
namespace {

class FocusKeys : public ControlsGui {
 protected:
  // Each test calls this first, as the pointers below are null until then. The three fields and
  // two buttons write to one shared log, so the order of events across controls can be compared.
  // The buttons are no tab stops, so Tab walks just the fields, while Enter and Escape can still
  // reach them.
  void Build() {
    TestForm* form = MakeForm();
    first = Add<Field>(form, "first", Bounds(10, 10, 80, 20), &log, "first");
    second = Add<Field>(form, "second", Bounds(10, 40, 80, 20), &log, "second");
    third = Add<Field>(form, "third", Bounds(10, 70, 80, 20), &log, "third");
    ok = Add<Button>(form, "ok", Bounds(200, 150, 40, 20), &log, "ok");
    ok->Default = true;
    ok->SetTabStop(false);
    cancel = Add<Button>(form, "cancel", Bounds(250, 150, 40, 20), &log, "cancel");
    cancel->Cancel = true;
    cancel->SetTabStop(false);
    Pump();
  }
  Field* first = nullptr;
  Field* second = nullptr;
  Field* third = nullptr;
  Button* ok = nullptr;
  Button* cancel = nullptr;
};

TEST_F(FocusKeys, TabWalksTheTabStopsInTabOrderAndWraps) {
  Build();
  form_->SelectFirst();
  Pump();
  ASSERT_TRUE(first->Focused());
  EXPECT_EQ(form_->ActiveControl(), first);
  // Moving third to the front pushes the others back: third 0, first 1, second 2. From first, Tab
  // goes to second and then wraps to third.
  third->SetTabOrder(0);
  EXPECT_EQ(first->TabOrder(), 1);
  input().Key(VK_TAB);
  Pump();
  EXPECT_TRUE(second->Focused());
  input().Key(VK_TAB);
  Pump();
  EXPECT_TRUE(third->Focused()) << "wraps past the end to tab order 0";
  // Shift stays down while the Tab is handled: the key state is the host's, not the queue's.
  input().KeyDown(VK_SHIFT);
  input().Key(VK_TAB);
  Pump();
  input().KeyUp(VK_SHIFT);
  Pump();
  EXPECT_TRUE(second->Focused()) << "Shift+Tab goes back";
  second->SetEnabled(false);
  Pump();
  // Disabling the focused control hands the focus to the form's window, so the next Tab has no
  // current control and begins at tab order 0.
  EXPECT_EQ(GetFocus(), form_->Handle());
  input().Key(VK_TAB);
  Pump();
  EXPECT_TRUE(third->Focused()) << "a disabled control was never focused, so the walk starts over";
}

TEST_F(FocusKeys, FocusChangeExitsEntersAndTellsEveryChild) {
  Build();
  first->SetFocus();
  Pump();
  // Drops what focusing first has logged, so the list below holds a single focus change.
  log.clear();
  second->SetFocus();
  Pump();
  // The old control exits before the new one enters. Then each field is told, with the name of the
  // newly focused control, including third, which took no part.
  Log expected = {"first.exit", "second.enter", "first.focuschanged:second", "second.focuschanged:second",
                  "third.focuschanged:second"};
  EXPECT_EQ(log, expected);
}

TEST_F(FocusKeys, EnterAndEscapeReachTheDefaultAndCancelButtons) {
  Build();
  first->SetFocus();
  Pump();
  log.clear();
  input().Key(VK_RETURN);
  Pump();
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(log, (Log{"ok.click", "cancel.click"}));
}

TEST_F(FocusKeys, AControlThatWantsAllKeysKeepsEnter) {
  Build();
  // By this answer the field claims the dialog keys, so Enter arrives at its OnKeyDown instead of
  // clicking the default button.
  first->dialogCode = DLGC_WANTALLKEYS;
  WORD seen = 0;
  first->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { seen = key; };
  first->SetFocus();
  Pump();
  log.clear();
  input().Key(VK_RETURN);
  Pump();
  EXPECT_EQ(seen, VK_RETURN);
  // The message is evaluated only when the check fails, and then the log has an entry, so front()
  // is not called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
}

// A zeroed key never reaches the default handling; the character of a zeroed key-down still
// comes, as the translated message is already queued.
TEST_F(FocusKeys, ZeroedKeysNeverReachTheDefaultHandling) {
  Build();
  first->SetFocus();
  Pump();
  // Asks for characters; without it a plain letter may be tried as an accelerator, as the next
  // test shows with G.
  first->dialogCode = DLGC_WANTCHARS;
  first->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
    // Key-down carries a virtual key, which is upper case for letters, while OnKeyPress gets the
    // character as typed. Zeroing B loses just its "keydown:B", and zeroing c just its "char:c".
    if (key == 'B') key = 0;
  };
  first->OnKeyPress = [](TObject*, char32_t& key) {
    if (key == U'c') key = 0;
  };
  first->defaults.clear();
  input().Type("abc");
  Pump();
  Log expected = {"keydown:A", "char:a", "keyup:A", "char:b", "keyup:B", "keydown:C", "keyup:C"};
  EXPECT_EQ(first->defaults, expected);
}

TEST_F(FocusKeys, AcceleratorsReachLabelsAndButtons) {
  Build();
  auto* label = Add<TLabel>(form_.get(), "label", Bounds(100, 70, 60, 20));
  label->SetCaption("&Name");
  label->SetFocusControl(third);
  ok->SetCaption("&Go");
  first->SetFocus();
  Pump();
  log.clear();
  input().Key('N', platform::host::kAlt);
  Pump();
  EXPECT_TRUE(third->Focused()) << "Alt+N focuses the label's control";
  // Sent without Alt, to third, which has the focus after Alt+N and doesn't ask for characters.
  input().Key('G');
  Pump();
  EXPECT_EQ(log.back(), "ok.click") << "a plain key is an accelerator when the control takes no characters";
  EXPECT_TRUE(IsAccel('g', "&Go"));
  // A doubled ampersand is a literal one, so this caption has no accelerator. In the next caption
  // the pair is skipped and the single ampersand before the "o" counts.
  EXPECT_FALSE(IsAccel('G', "&&Go"));
  EXPECT_TRUE(IsAccel('o', "A&&B&o"));
}

TEST_F(FocusKeys, FocusMovesAwayFromAHiddenControl) {
  Build();
  second->SetFocus();
  Pump();
  second->SetVisible(false);
  Pump();
  EXPECT_FALSE(second->Focused());
  EXPECT_EQ(form_->ActiveControl(), nullptr);
  EXPECT_THROW(second->SetFocus(), EInvalidOperation);
}

TEST_F(FocusKeys, AFocusedCapturingControlThatGoesGivesUpFocusAndCaptureWithoutEvents) {
  Build();
  bool exited = false;
  second->OnExit = [&](TObject*) { exited = true; };
  second->SetFocus();
  Pump();
  second->SetMouseCapture(true);
  // Kept because the control can't be asked for its handle once it is freed.
  HWND window = second->Handle();
  ASSERT_EQ(GetCapture(), window);
  second->Free();
  // The fixture's pointer would otherwise dangle after Free.
  second = nullptr;
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_NE(GetFocus(), window);
  EXPECT_EQ(form_->ActiveControl(), nullptr);
  EXPECT_FALSE(exited);
  EXPECT_EQ(Mouse()->Capture(), nullptr);
  // The form still walks its tab order without the dead control.
  first->SetFocus();
  // From first the walk must land on third, as the freed second no longer has a place in the
  // order.
  input().Key(VK_TAB);
  Pump();
  EXPECT_TRUE(third->Focused());
}

TEST_F(FocusKeys, ParentFormAndValidParentForm) {
  Build();
  EXPECT_EQ(GetParentForm(first), form_.get());
  // Has neither owner nor parent, so there is no form to find: GetParentForm answers null, while
  // ValidParentForm throws.
  TOwnedComponent<TControl> loose(new TControl(nullptr));
  EXPECT_EQ(GetParentForm(loose.get()), nullptr);
  EXPECT_THROW(ValidParentForm(loose.get()), EInvalidOperation);
}

}  // namespace
}  // namespace ctltest
