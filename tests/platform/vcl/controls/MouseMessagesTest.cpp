// Mouse and messages: enter and leave for graphic and windowed controls, clicks routed to graphic
// children, CM_CANCELMODE on capture, a replaced WindowProc, RecreateWnd keeping state, Perform
// without a window and the wheel.
#include "ControlsGuiSupport.h"
#include "vcl/ActnList.h"
#include "vcl/Clipbrd.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/MenuPresenter.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/Strings.h"
#include "win32/Input.h"

namespace ctltest {
namespace {

// A graphic control that records the mouse as the library reports it.
class Spot : public TGraphicControl {
 public:
  Spot(TComponent* owner, Log* log, std::string name) : TGraphicControl(owner), log_(log), label_(std::move(name)) {}
  void Dispatch(TMessage& message) override {
    // Logged before the base class handles the message, so the log shows the order of arrival
    // whatever the base class does with it.
    if (message.Msg == CM_MOUSEENTER) log_->push_back(label_ + ".enter");
    if (message.Msg == CM_MOUSELEAVE) log_->push_back(label_ + ".leave");
    TGraphicControl::Dispatch(message);
  }

 private:
  // Not owned. Controls of one test share the same log, so their entries form one sequence, and
  // the label tells who wrote which.
  Log* log_;
  std::string label_;
};

// The windowed counterpart of Spot, with the same log entries. It accepts child controls because
// several tests place graphic or windowed children on it.
class Pad : public TCustomControl {
 public:
  Pad(TComponent* owner, Log* log, std::string name) : TCustomControl(owner), log_(log), label_(std::move(name)) {
    IncludeControlStyle(csAcceptsControls);
  }
  void Dispatch(TMessage& message) override {
    if (message.Msg == CM_MOUSEENTER) log_->push_back(label_ + ".enter");
    if (message.Msg == CM_MOUSELEAVE) log_->push_back(label_ + ".leave");
    TCustomControl::Dispatch(message);
  }

 private:
  Log* log_;
  std::string label_;
};

using MouseMessages = ControlsGui;

TEST_F(MouseMessages, EnterAndLeaveFollowThePointerAcrossGraphicAndWindowedControls) {
  TestForm* form = MakeForm();
  auto* spot = Add<Spot>(form, "spot", Bounds(10, 10, 40, 40), &log, "spot");
  auto* pad = Add<Pad>(form, "pad", Bounds(100, 10, 80, 80), &log, "pad");
  auto* inner = Add<Spot>(pad, "inner", Bounds(20, 20, 20, 20), &log, "inner");
  Pump();
  // Parks the pointer on an empty part of the form and clears the log after it, so the recorded
  // sequence starts from a known place.
  input().MoveMouse(Screen(form, 5, 150));
  Pump();
  log.clear();
  input().MoveMouse(Screen(spot, 5, 5));
  Pump();
  input().MoveMouse(Screen(pad, 5, 5));
  Pump();
  input().MoveMouse(Screen(inner, 5, 5));
  Pump();
  input().MoveMouse(Screen(pad, 70, 70));
  Pump();
  input().MoveMouse(Point(5, 5));  // off the form
  Pump();
  // Only the innermost control counts as entered: going from pad to inner logs pad.leave although
  // inner lies within pad, and coming back logs pad.enter again. The point (70, 70) is inside pad
  // but outside inner, which covers 20 to 40 in both directions.
  Log expected = {"spot.enter", "spot.leave", "pad.enter", "pad.leave", "inner.enter",
                  "inner.leave", "pad.enter", "pad.leave"};
  EXPECT_EQ(log, expected);
}

// A move that is handled only after the pointer already left the form (a busy display) lights
// the control, and the leave follows at once: nothing stays lit.
TEST_F(MouseMessages, AMoveHandledAfterThePointerLeftIsFollowedByTheLeave) {
  TestForm* form = MakeForm();
  auto* pad = Add<Pad>(form, "pad", Bounds(100, 10, 80, 80), &log, "pad");
  auto* spot = Add<Spot>(form, "spot", Bounds(10, 10, 40, 40), &log, "spot");
  Pump();
  input().MoveMouse(Screen(pad, 5, 5));
  // There is no Pump between the two moves, so when the first is handled the pointer is already
  // elsewhere. Pumping in between would turn this into the ordinary enter and leave.
  input().MoveMouse(Point(5, 5));  // off the form before the first move was handled
  Pump();
  EXPECT_EQ(log, (Log{"pad.enter", "pad.leave"}));
  log.clear();
  input().MoveMouse(Screen(spot, 5, 5));
  input().MoveMouse(Point(5, 5));
  Pump();
  EXPECT_EQ(log, (Log{"spot.enter", "spot.leave"}));
}

TEST_F(MouseMessages, ClicksReachGraphicChildrenInTheirOwnCoordinates) {
  TestForm* form = MakeForm();
  auto* image = Add<TImage>(form, "image", Bounds(30, 40, 50, 50));
  std::vector<std::string> seen;
  // The coordinates are the image's own. The image stands at (30, 40), so a press at (37, 49) on
  // the form is reported as 7,9.
  image->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    seen.push_back("down " + std::to_string(x) + "," + std::to_string(y) + (shift.Contains(ssDouble) ? " double" : ""));
  };
  image->OnClick = [&](TObject*) { seen.push_back("click"); };
  image->OnDblClick = [&](TObject*) { seen.push_back("dblclick"); };
  // This entry must never show up in the list: a press on the graphic child belongs to the child
  // and is not reported to the form as well.
  form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { seen.push_back("form down"); };
  Pump();
  input().Click(Screen(image, 7, 9));
  Pump();
  // Lets the double click time run out, or the next press could be joined with this click and the
  // sequence would start with a double.
  clock().Advance(1000);
  input().DoubleClick(Screen(image, 7, 9));
  Pump();
  // The second press of a double click is no click of its own.
  std::vector<std::string> expected = {"down 7,9", "click", "down 7,9", "click", "dblclick", "down 7,9 double"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Mouse()->Capture(), nullptr);
}

TEST_F(MouseMessages, CapturingSendsCancelModeToTheFocusedControlWithTheSender) {
  TestForm* form = MakeForm();
  auto* field = Add<Field>(form, "field", Bounds(10, 10, 80, 20), &log, "field");
  auto* panel = Add<TPanel>(form, "panel", Bounds(10, 50, 100, 60));
  auto* spot = Add<Spot>(form, "spot", Bounds(150, 50, 40, 40), &log, "spot");
  Pump();
  // The cancel message goes to the control that has the focus, so the field needs it before the
  // mouse is pressed.
  field->SetFocus();
  Pump();
  input().Press(Screen(panel, 5, 5));
  Pump();
  // The message names the control that takes the capture, which lets the receiver tell a press on
  // itself or its own parts from one elsewhere.
  EXPECT_EQ(field->cancelledBy, panel);
  EXPECT_EQ(Mouse()->Capture(), panel);
  input().Release(Screen(panel, 5, 5));
  Pump();
  EXPECT_EQ(Mouse()->Capture(), nullptr);
  input().Press(Screen(spot, 5, 5));
  Pump();
  EXPECT_EQ(field->cancelledBy, spot);
  EXPECT_EQ(Mouse()->Capture(), spot) << "a graphic control captures through its parent";
  // A graphic control has no window, so the system's capture is held by the form's window while
  // the library remembers that the mouse belongs to spot.
  EXPECT_EQ(GetCapture(), form->Handle());
  input().Release(Screen(spot, 5, 5));
  Pump();
  EXPECT_EQ(Mouse()->Capture(), nullptr);
}

TEST_F(MouseMessages, AReplacedWindowProcSeesMessagesFirst) {
  TestForm* form = MakeForm();
  auto* pad = Add<Pad>(form, "pad", Bounds(10, 10, 80, 80), &log, "pad");
  Pump();
  bool downSeen = false;
  pad->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { downSeen = true; };
  std::vector<UINT> hooked;
  // Kept for two uses: the replacement passes on what it does not swallow, and the end of the test
  // puts it back.
  TWndMethod original = pad->WindowProc;
  pad->WindowProc = [&](TMessage& message) {
    // Recorded before the swallowing check, so the press is in the list even though the control
    // never hears of it.
    hooked.push_back(message.Msg);
    if (message.Msg == WM_LBUTTONDOWN) return;  // swallowed before the control sees it
    original(message);
  };
  input().Click(Screen(pad, 10, 10));
  Pump();
  EXPECT_FALSE(downSeen);
  EXPECT_NE(std::find(hooked.begin(), hooked.end(), WM_LBUTTONDOWN), hooked.end());
  EXPECT_EQ(pad->Perform(WM_USER + 7, 0, 0), 0);
  EXPECT_EQ(hooked.back(), WM_USER + 7) << "Perform runs the replaced procedure too";
  // The replacement refers to local variables of this test, while the form is kept by the fixture
  // and outlives them. It has to be taken out before they go.
  pad->WindowProc = original;
}

TEST_F(MouseMessages, RecreateWndKeepsTheControlsState) {
  TestForm* form = MakeForm();
  auto* pad = Add<Pad>(form, "pad", Bounds(10, 20, 120, 90), &log, "pad");
  auto* child = Add<Field>(pad, "child", Bounds(5, 6, 30, 20), &log, "child");
  auto* label = Add<TLabel>(pad, "label", Bounds(40, 6, 30, 20));
  pad->SetCaption("pad text");
  child->SetFocus();
  Pump();
  // Both old handles are kept to show that the child's window is replaced along with its parent's,
  // and that neither is still alive afterwards.
  HWND oldPad = pad->Handle();
  HWND oldChild = child->Handle();
  pad->RecreateWnd();
  Pump();
  EXPECT_NE(pad->Handle(), oldPad);
  EXPECT_FALSE(IsWindow(oldPad));
  EXPECT_FALSE(IsWindow(oldChild));
  char text[32] = {};
  // Asks the window and not the control, since the caption kept in the control says nothing about
  // whether the new window received it.
  GetWindowText(pad->Handle(), text, sizeof text);
  EXPECT_STREQ(text, "pad text");
  EXPECT_EQ(pad->BoundsRect(), Bounds(10, 20, 120, 90));
  RECT placed;
  GetWindowRect(pad->Handle(), &placed);
  // GetWindowRect answers in screen coordinates, so the width is compared here; the position
  // within the form was checked through BoundsRect.
  EXPECT_EQ(placed.right - placed.left, 120);
  EXPECT_EQ(GetParent(child->Handle()), pad->Handle());
  EXPECT_EQ(child->BoundsRect(), Bounds(5, 6, 30, 20));
  EXPECT_EQ(label->Parent(), pad);
  EXPECT_TRUE(child->TabStop());
  // The field has a window and the label has none, and both must still belong to pad after its
  // window was replaced.
  EXPECT_EQ(pad->ControlCount(), 2);
  EXPECT_EQ(FindControl(pad->Handle()), pad);
  // The old handle must also be forgotten, because the system may give the same value to another
  // window later.
  EXPECT_EQ(FindControl(oldPad), nullptr);
}

TEST_F(MouseMessages, NotificationsArriveThroughPerformWithoutAWindow) {
  struct Watch : TGraphicControl {
    using TGraphicControl::TGraphicControl;
    std::vector<UINT> seen;
    void Dispatch(TMessage& message) override {
      seen.push_back(message.Msg);
      TGraphicControl::Dispatch(message);
    }
  };
  TOwnedComponent<TPanel> parent(new TPanel(nullptr));
  // The parent owns watch and frees it, so there is no delete here. Neither of them is put on a
  // form, so no window is ever needed.
  auto* watch = new Watch(parent.get());
  watch->SetParent(parent.get());
  // Drops what construction and SetParent sent, so only the setters below are counted.
  watch->seen.clear();
  watch->SetEnabled(false);
  watch->SetCaption("x");
  watch->SetVisible(false);
  watch->SetShowHint(true);
  watch->SetColor(clRed);
  parent->Font()->SetSize(14);
  parent->SetColor(clBlue);
  // Seven setters give eight messages. The parent's font change arrives as CM_PARENTFONTCHANGED
  // and, since watch follows that font, as its own CM_FONTCHANGED too. The parent's colour change
  // brings only the parent message, because SetColor gave watch a colour of its own.
  std::vector<UINT> expected = {CM_ENABLEDCHANGED, CM_TEXTCHANGED, CM_VISIBLECHANGED, CM_SHOWHINTCHANGED,
                                CM_COLORCHANGED, CM_PARENTFONTCHANGED, CM_FONTCHANGED, CM_PARENTCOLORCHANGED};
  EXPECT_EQ(watch->seen, expected);
  EXPECT_EQ(watch->Font()->Size(), 14) << "a parent font is followed";
  EXPECT_EQ(watch->Color(), clRed) << "an own colour is kept";
  EXPECT_FALSE(parent->HandleAllocated());
}

TEST_F(MouseMessages, TheWheelGoesToTheHandlerThenToTheParent) {
  TestForm* form = MakeForm();
  auto* pad = Add<Pad>(form, "pad", Bounds(10, 10, 80, 80), &log, "pad");
  pad->SetFocus();
  Pump();
  int padSteps = 0, formSteps = 0;
  // Adds signed steps, so a step up that wrongly reached the form would bring the sum to 0 instead
  // of -1.
  form->OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
    formSteps += delta / WHEEL_DELTA;
    handled = true;
  };
  // Handles only the upward step. With no handler for the downward one, pad leaves it unhandled
  // and it goes on to the form.
  pad->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& handled) {
    ++padSteps;
    handled = true;
  };
  input().Wheel(Screen(pad, 10, 10), 1);
  Pump();
  input().Wheel(Screen(pad, 10, 10), -1);
  Pump();
  EXPECT_EQ(padSteps, 1);
  EXPECT_EQ(formSteps, -1) << "an unhandled step reaches the parent";
}

TEST_F(MouseMessages, AWindowResizedFromOutsideRealignsAndTellsTheControl) {
  TestForm* form = MakeForm();
  auto* pad = Add<Pad>(form, "pad", Bounds(10, 10, 80, 60), &log, "pad");
  auto* bottom = Add<TPanel>(pad, "bottom", Bounds(0, 0, 10, 20));
  bottom->SetAlign(alBottom);
  Pump();
  int resized = 0;
  pad->OnResize = [&](TObject*) { ++resized; };
  // Changes the window behind the control's back. SWP_NOMOVE makes the two zeros for the position
  // irrelevant, so pad stays at (10, 10).
  SetWindowPos(pad->Handle(), nullptr, 0, 0, 100, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_EQ(pad->BoundsRect(), Bounds(10, 10, 100, 90));
  EXPECT_EQ(resized, 1);
  // The panel keeps its height of 20 and takes the full new width: its top is 90 - 20 = 70.
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 70, 100, 20));
  // SetBounds also resizes the window, whose size message comes back to the control. The event
  // must still fire only once for both.
  pad->SetBounds(10, 10, 50, 50);
  EXPECT_EQ(resized, 2) << "SetBounds tells once";
}

TEST_F(MouseMessages, AnActionDrivesItsControlAndRunsOnClick) {
  TestForm* form = MakeForm();
  auto* pad = Add<Pad>(form, "pad", Bounds(10, 10, 80, 60), &log, "pad");
  auto* action = new TAction(form);
  action->SetCaption("Convert");
  action->SetHint("Convert the files");
  int executed = 0;
  action->OnExecute = [&](TObject*) { ++executed; };
  // Linking takes over the action's caption and hint at once; changes made to the action
  // afterwards, such as SetEnabled below, follow through the same link.
  pad->SetAction(action);
  EXPECT_EQ(pad->Caption(), "Convert");
  EXPECT_EQ(pad->Hint(), "Convert the files");
  action->SetEnabled(false);
  EXPECT_FALSE(pad->Enabled());
  action->SetEnabled(true);
  action->SetVisible(false);
  EXPECT_FALSE(pad->Visible());
  // Shown again before the click, as a hidden control would not receive it.
  action->SetVisible(true);
  Pump();
  input().Click(Screen(pad, 5, 5));
  Pump();
  EXPECT_EQ(executed, 1);
  // Freeing the action must clear the link held by pad, otherwise the next click would run an
  // object that no longer exists.
  action->Free();
  EXPECT_EQ(pad->Action(), nullptr);
  input().Click(Screen(pad, 5, 5));
  Pump();
  EXPECT_EQ(executed, 1) << "a freed action is never run";
}

TEST_F(MouseMessages, NotificationsToTheParentAreReflectedToTheChild) {
  struct Reflecting : TCustomControl {
    using TCustomControl::TCustomControl;
    std::vector<std::pair<UINT, WPARAM>> seen;
    void Dispatch(TMessage& message) override {
      // Reflected messages are the parent's notifications moved up by CN_BASE, so this range
      // catches them and leaves ordinary window messages to the base class.
      if (message.Msg >= CN_BASE && message.Msg < CN_BASE + 0x400) {
        seen.push_back({message.Msg, message.WParam});
        // An arbitrary answer that no default handling would give by chance. Getting it back from
        // SendMessage shows that the child's result travels through the parent to the caller.
        message.Result = 77;
        return;
      }
      TCustomControl::Dispatch(message);
    }
  };
  TestForm* form = MakeForm();
  auto* child = Add<Reflecting>(form, "child", Bounds(10, 10, 40, 20));
  HWND window = child->Handle();
  // Subtracting the base gives the plain messages as a window would send them to its parent.
  constexpr UINT kCommand = CN_COMMAND - CN_BASE, kColorStatic = CN_CTLCOLORSTATIC - CN_BASE, kNotify = CN_NOTIFY - CN_BASE;
  EXPECT_EQ(SendMessage(form->Handle(), kCommand, 5, reinterpret_cast<LPARAM>(window)), 77);
  EXPECT_EQ(SendMessage(form->Handle(), kColorStatic, 9, reinterpret_cast<LPARAM>(window)), 77);
  // A notify message names its sender inside the structure and not in the parameter itself. The
  // fields follow the order of the system's own header: window, id, code.
  struct Header {
    HWND from;
    UINT_PTR id;
    UINT code;
  } header{window, 0, 3};
  EXPECT_EQ(SendMessage(form->Handle(), kNotify, 0, reinterpret_cast<LPARAM>(&header)), 77);
  std::vector<std::pair<UINT, WPARAM>> expected = {{CN_COMMAND, 5}, {CN_CTLCOLORSTATIC, 9}, {CN_NOTIFY, 0}};
  EXPECT_EQ(child->seen, expected);
  // The parameter carries no window handle, so there is no child to reflect to and the earlier
  // answer of 77 must not appear.
  EXPECT_EQ(SendMessage(form->Handle(), kCommand, 5, 0), 0) << "no child named: the parent's default";
}

TEST_F(MouseMessages, DrawItemGoesToTheChildTheItemNames) {
  // Every control window has id 0, so only the item's window tells the children apart.
  struct Drawn : TCustomControl {
    using TCustomControl::TCustomControl;
    std::vector<UINT> items;
    void Dispatch(TMessage& message) override {
      if (message.Msg == CN_DRAWITEM) {
        items.push_back(reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam)->itemID);
        message.Result = 1;
        return;
      }
      TCustomControl::Dispatch(message);
    }
  };
  TestForm* form = MakeForm();
  auto* first = Add<Drawn>(form, "first", Bounds(10, 10, 40, 20));
  auto* second = Add<Drawn>(form, "second", Bounds(10, 40, 40, 20));
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_LISTBOX;
  item.itemID = 3;
  // The second child is asked first, so a lookup that simply took the first child, or the first
  // with a matching id, would be noticed.
  item.hwndItem = second->Handle();
  EXPECT_EQ(SendMessage(form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)), 1);
  item.itemID = 4;
  item.hwndItem = first->Handle();
  SendMessage(form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(first->items, std::vector<UINT>{4});
  EXPECT_EQ(second->items, std::vector<UINT>{3});
  // The owner-draw state is the item state's bits in order.
  EXPECT_EQ(OwnerDrawStateFromItemState(ODS_SELECTED | ODS_FOCUS), (TOwnerDrawState{odSelected, odFocused}));
  // These flags are not neighbours among the state bits, so a mapping that is shifted by one
  // position somewhere would fail here.
  EXPECT_EQ(OwnerDrawStateFromItemState(ODS_DISABLED | ODS_NOFOCUSRECT | ODS_COMBOBOXEDIT),
            (TOwnerDrawState{odDisabled, odNoFocusRect, odComboBoxEdit}));
}

TEST_F(MouseMessages, BringToFrontRaisesTheChildWindow) {
  TestForm* form = MakeForm();
  auto* lower = Add<Pad>(form, "lower", Bounds(10, 10, 40, 40), &log, "lower");
  auto* upper = Add<Pad>(form, "upper", Bounds(20, 20, 40, 40), &log, "upper");
  Pump();
  // GW_CHILD returns the child at the top of the stacking order, so comparing it with a handle
  // shows which window is in front.
  EXPECT_EQ(GetWindow(form->Handle(), GW_CHILD), upper->Handle()) << "the last added is on top";
  lower->BringToFront();
  EXPECT_EQ(GetWindow(form->Handle(), GW_CHILD), lower->Handle());
  // The control list is in the same order as the windows, with the front control last. Index 1 of
  // two controls is therefore the front one.
  EXPECT_EQ(form->Controls(1), lower);
  lower->SendToBack();
  EXPECT_EQ(GetWindow(form->Handle(), GW_CHILD), upper->Handle());
}

TEST_F(MouseMessages, AContextMenuRequestShowsThePopupMenuUnlessTheEventHandlesIt) {
  TestForm* form = MakeForm();
  auto* spot = Add<Spot>(form, "spot", Bounds(10, 10, 40, 40), &log, "spot");
  auto* menu = new TPopupMenu(form);
  spot->SetPopupMenu(menu);
  auto presenter = std::make_unique<platform::RecordingMenuPresenter>();
  // The plain pointer is taken before ownership moves to the service, which keeps the presenter
  // alive. It may be used only until the previous presenter is installed again.
  platform::RecordingMenuPresenter* shown = presenter.get();
  auto previous = platform::InstallService<platform::MenuPresenter>(std::move(presenter));
  POINT at = Screen(spot, 5, 6);
  // The spot has no window, so the request goes to the form's window, and the form has to find the
  // spot from the screen point in the message.
  SendMessage(form->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->Handle()), MAKELONG_POINT(at.x, at.y));
  ASSERT_EQ(shown->shown.size(), 1u);
  EXPECT_EQ(shown->shown[0].menu, menu);
  EXPECT_EQ(shown->shown[0].x, at.x);
  EXPECT_EQ(menu->PopupComponent(), spot);
  bool asked = false;
  spot->OnContextPopup = [&](TObject*, TPoint pos, bool& handled) {
    // The event receives the point relative to the control: the screen point made from (5, 6) on
    // the spot comes back as 5 and 6.
    asked = pos.x == 5 && pos.y == 6;
    handled = true;
  };
  SendMessage(form->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->Handle()), MAKELONG_POINT(at.x, at.y));
  EXPECT_TRUE(asked);
  EXPECT_EQ(shown->shown.size(), 1u) << "the handler took it";
  menu->Free();
  // A freed menu must not stay linked, or the next request would try to open it.
  EXPECT_EQ(spot->PopupMenu(), nullptr);
  platform::InstallService<platform::MenuPresenter>(std::move(previous));
}

// Shift+F10 and the Apps key ask the focused control at (-1, -1): its event hears that point,
// and its popup menu opens at the control's top-left corner on the screen.
TEST_F(MouseMessages, TheKeyboardContextMenuOpensAtTheFocusedControl) {
  TestForm* form = MakeForm();
  auto* field = Add<Field>(form, "field", Bounds(30, 40, 80, 20), &log, "field");
  auto* menu = new TPopupMenu(form);
  field->SetPopupMenu(menu);
  std::vector<TPoint> asked;
  // Leaves the handled flag untouched, so the event is only told about the request and the menu
  // still opens.
  field->OnContextPopup = [&](TObject*, TPoint pos, bool&) { asked.push_back(pos); };
  auto presenter = std::make_unique<platform::RecordingMenuPresenter>();
  platform::RecordingMenuPresenter* shown = presenter.get();
  auto previous = platform::InstallService<platform::MenuPresenter>(std::move(presenter));
  Pump();
  field->SetFocus();
  Pump();
  input().Key(VK_F10, platform::host::kShift);
  Pump();
  input().Key(VK_APPS);
  Pump();
  // The event hears (-1, -1), but the menu cannot open there. The expected place is the field's
  // own corner, converted to the screen.
  const POINT corner = Screen(field, 0, 0);
  // Two popups are expected, one for Shift+F10 and one for the Apps key, and both must open at the
  // same place.
  ASSERT_EQ(shown->shown.size(), 2u);
  for (const auto& popup : shown->shown) {
    EXPECT_EQ(popup.menu, menu);
    EXPECT_EQ(popup.x, corner.x);
    EXPECT_EQ(popup.y, corner.y);
  }
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].x, -1);
  EXPECT_EQ(asked[0].y, -1);
  platform::InstallService<platform::MenuPresenter>(std::move(previous));
}

// A plain TEST without the fixture, so no display host is set up and the clipboard has to keep the
// text itself. The umlaut checks that text beyond ASCII comes back unchanged.
TEST(Clipboard, TextRoundTripsWithoutAHost) {
  Clipboard()->SetAsText("päste");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard()->AsText(), "päste");
  Clipboard()->Clear();
  EXPECT_EQ(Clipboard()->AsText(), "");
}

TEST(Clipboard, PictureRoundTripsWithoutAHost) {
  TBitmap bitmap(3, 2);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  // The right and bottom edges are exclusive, so columns 1 and 2 turn red and column 0 keeps the
  // white of a new bitmap. The pixels checked below, (0, 1) and (2, 1), lie on either side of that
  // border.
  bitmap.Canvas()->FillRect(Rect(1, 0, 3, 2));
  Clipboard()->Assign(&bitmap);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT)) << "the picture replaced the text";
  TPicture picture;
  picture.Assign(Clipboard());
  ASSERT_EQ(picture.Width(), 3);
  ASSERT_EQ(picture.Height(), 2);
  EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(0, 1), clWhite);
  EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(2, 1), clRed);
  Clipboard()->SetAsText("text again");
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap pasted;
  // Only text is on the clipboard at this point, so there is no picture to take and the assignment
  // raises instead of leaving an empty bitmap.
  EXPECT_THROW(pasted.Assign(Clipboard()), EInvalidGraphic);
  TStringList list;
  // A string list is not something the clipboard can take by Assign, which is a different error
  // from a missing picture format.
  EXPECT_THROW(Clipboard()->Assign(&list), EConvertError);
  // The clipboard is shared by the whole process, so its content would otherwise carry over into
  // later tests.
  Clipboard()->Clear();
}

TEST_F(MouseMessages, ClipboardTextGoesThroughTheHost) {
  Clipboard()->SetAsText("copied");
  EXPECT_EQ(host().ClipboardText().value_or(""), "copied");
  // Changes the text at the host and not through Clipboard(), so a copy remembered from the
  // earlier SetAsText would give the wrong answer.
  host().SetClipboardText("from elsewhere");
  EXPECT_EQ(Clipboard()->AsText(), "from elsewhere");
}

TEST_F(MouseMessages, MouseCursorPosIsTheScreensPointer) {
  input().MoveMouse(Point(123, 45));
  Pump();
  EXPECT_EQ(Mouse()->CursorPos().x, 123);
  EXPECT_EQ(Mouse()->CursorPos().y, 45);
}

// The pointer shape over windowed and graphic controls: each one's Cursor, the class's arrow for
// crDefault, and Screen->Cursor over all of them while it is set.
TEST_F(MouseMessages, ThePointerShowsTheCursorOfTheControlUnderItOrTheScreensCursor) {
  TestForm* form = MakeForm();
  auto* pad = Add<Pad>(form, "pad", Bounds(100, 10, 80, 80), &log, "pad");
  auto* spot = Add<Spot>(pad, "spot", Bounds(20, 20, 20, 20), &log, "spot");
  auto* plain = Add<Spot>(form, "plain", Bounds(10, 100, 20, 20), &log, "plain");
  pad->SetCursor(crHandPoint);
  spot->SetCursor(crCross);
  form->SetCursor(crIBeam);
  Pump();
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW), hand = LoadCursor(nullptr, IDC_HAND),
                cross = LoadCursor(nullptr, IDC_CROSS), beam = LoadCursor(nullptr, IDC_IBEAM),
                wait = LoadCursor(nullptr, IDC_WAIT);
  // The third row is the one that inherits: plain has no cursor of its own and shows the form's
  // beam, not the arrow.
  const struct {
    const char* where;
    POINT at;
    HCURSOR shows;
  } places[] = {
      {"a windowed control", Screen(pad, 5, 5), hand},
      {"a graphic control in it", Screen(spot, 5, 5), cross},
      {"a graphic control of crDefault on the form", Screen(plain, 5, 5), beam},
      {"the form", Screen(form, 5, 150), beam},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.where);
    input().MoveMouse(place.at);
    Pump();
    EXPECT_EQ(GetCursor(), place.shows);
  }
  form->SetCursor(crDefault);
  // The loop ended at (5, 150), so this goes one pixel further to make the pointer really move and
  // the cursor be chosen anew.
  input().MoveMouse(Screen(form, 6, 150));
  Pump();
  EXPECT_EQ(GetCursor(), arrow) << "the class's cursor, not none";

  ::Screen->SetCursor(crHourGlass);
  // There is no Pump before this check, so the change has to happen inside SetCursor and not with
  // the next mouse message.
  EXPECT_EQ(GetCursor(), wait) << "at once";
  for (const auto& place : places) {
    SCOPED_TRACE(place.where);
    input().MoveMouse(place.at);
    Pump();
    EXPECT_EQ(GetCursor(), wait);
  }
  // Back over spot, whose cursor is the cross, so that lifting the screen's cursor has a control's
  // own shape to return to.
  input().MoveMouse(Screen(spot, 6, 6));
  Pump();
  ::Screen->SetCursor(crDefault);
  EXPECT_EQ(GetCursor(), cross) << "the control under the pointer chooses again at once";
}

// A control that changes its Cursor under a still pointer (a handler of its own mouse move, say)
// shows the new one at once; one that is not under the pointer, or that changes it while the
// mouse is captured, leaves the shape alone.
TEST_F(MouseMessages, ANewCursorShowsAtOnceOnlyUnderThePointer) {
  TestForm* form = MakeForm();
  auto* pad = Add<Pad>(form, "pad", Bounds(100, 10, 80, 80), &log, "pad");
  auto* spot = Add<Spot>(form, "spot", Bounds(10, 10, 40, 40), &log, "spot");
  auto* other = Add<Spot>(form, "other", Bounds(10, 100, 20, 20), &log, "other");
  Pump();
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW), cross = LoadCursor(nullptr, IDC_CROSS),
                hand = LoadCursor(nullptr, IDC_HAND);
  // The same steps run for a control with a window and for one without, whose cursor has to be
  // shown through its parent's window. The casts give the list one element type.
  for (TControl* control : {static_cast<TControl*>(pad), static_cast<TControl*>(spot)}) {
    SCOPED_TRACE(control->Name());
    input().MoveMouse(Screen(control, 5, 5));
    Pump();
    // Each round must start from the arrow, otherwise the change to the cross would prove nothing.
    ASSERT_EQ(GetCursor(), arrow);
    control->SetCursor(crCross);
    EXPECT_EQ(GetCursor(), cross);
    // The pointer is still over the control under test, so the other control only stores its new
    // cursor.
    other->SetCursor(crHandPoint);
    EXPECT_EQ(GetCursor(), cross) << "another control's cursor";
    control->SetCursor(crDefault);
    EXPECT_EQ(GetCursor(), arrow);
  }
  input().MoveMouse(Screen(pad, 5, 5));
  Pump();
  // While a window holds the capture, the shape is left to whoever captured the mouse. SetCursor
  // therefore only stores the hand, and the arrow stays.
  SetCapture(pad->Handle());
  pad->SetCursor(crHandPoint);
  EXPECT_EQ(GetCursor(), arrow) << "captured";
  ReleaseCapture();
  // The stored cursor appears with the first move after the release, so the pointer is moved by
  // one pixel.
  input().MoveMouse(Screen(pad, 6, 6));
  Pump();
  EXPECT_EQ(GetCursor(), hand);
}

}  // namespace
}  // namespace ctltest
