// Modal forms: results through buttons, nested modal loops driven by scripted steps, Escape and
// Enter through key preview and the default and cancel buttons, close queries, and forms that go
// while their loop runs.
#include "FormsGuiSupport.h"
#include "host/HeadlessHost.h"
#include "vcl/Timer.h"
#include "win32/Input.h"
#include "win32/Windows.h"

using namespace formtest;

namespace {

// ShowModal() holds the test body in a message loop of its own, so whatever should happen while a
// dialog is up is handed to host().SetScript() beforehand, as steps that run in order inside the
// loop. Steps store what they see in locals, which are checked once ShowModal() has returned. A
// loop ends when the form's ModalResult is set, usually by a Button that was clicked or that
// answered Enter or Escape, provided the close query agrees. A nested ShowModal() takes over the
// remaining steps until it ends.
class Modal : public FormsGui {
 protected:
  // A dialog with an edit field, an OK (default) and a Cancel button.
  TForm* MakeDialog(const char* name, TRect bounds) {
    TForm* form = MakeForm(name, bounds);
    form->SetBorderStyle(bsDialog);
    Add<Field>(form, (std::string(name) + "Field").c_str(), Bounds(10, 10, 100, 20));
    Button* ok = Add<Button>(form, (std::string(name) + "Ok").c_str(), Bounds(10, 50, 60, 24), &log, std::string(name) + ".ok");
    // Default lets the button answer Enter and Cancel lets the other answer Escape through
    // CM_DIALOGKEY, without having the focus. Click() then copies the button's ModalResult to the
    // form.
    ok->Default = true;
    ok->ModalResult = mrOk;
    Button* cancel =
        Add<Button>(form, (std::string(name) + "Cancel").c_str(), Bounds(80, 50, 60, 24), &log, std::string(name) + ".cancel");
    cancel->Cancel = true;
    cancel->ModalResult = mrCancel;
    return form;
  }
  // The buttons keep a pointer to this log, so it is a member of the fixture and outlives forms
  // that are left for TearDown() to free.
  Log log;
};

TEST_F(Modal, NestedModalFormsReturnTheirResultsAndDisableTheFormsBelow) {
  TForm* main = MakeForm("main", Bounds(0, 0, 400, 300));
  main->Show();
  TForm* outer = MakeDialog("outer", Bounds(50, 50, 300, 200));
  TForm* inner = MakeDialog("inner", Bounds(100, 100, 200, 120));
  Button* open = Add<Button>(outer, "open", Bounds(150, 50, 60, 24), &log, "outer.open");
  int innerResult = -1;
  // Both start as true, so the checks for false fail if the step that fills them never runs.
  bool outerEnabledInside = true, mainEnabledInside = true;
  // The handler does not return until the inner form closes, so the second loop runs inside the
  // first.
  open->OnClick = [&](TObject*) { innerResult = inner->ShowModal(); };
  // The first step runs in the outer loop and its click opens the inner form. The second therefore
  // runs in the inner loop, where Enter ends it with mrOk. Control returns to the outer loop, and
  // Escape in the third step ends that with mrCancel.
  host().SetScript({
      [&] { input().Click(open->ClientToScreen(Point(5, 5))); },
      [&] {
        outerEnabledInside = IsWindowEnabled(outer->Handle());
        mainEnabledInside = IsWindowEnabled(main->Handle());
        input().Key(VK_RETURN);
      },
      [&] { input().Key(VK_ESCAPE); },
  });
  EXPECT_EQ(outer->ShowModal(), mrCancel);
  EXPECT_EQ(innerResult, mrOk);
  EXPECT_FALSE(outerEnabledInside);
  EXPECT_FALSE(mainEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  EXPECT_FALSE(outer->Visible());
  EXPECT_FALSE(inner->Visible());
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(log, (Log{"outer.open.click", "inner.ok.click", "outer.cancel.click"}));
}

// The window manager learns from the host who a window belongs to: a modal dialog is transient
// for the window it was opened from and modal while that one is disabled, the main window, owned
// only by the application's hidden window, is nobody's and a normal window.
TEST_F(Modal, ADialogBelongsToTheWindowItWasOpenedFromWhileItIsUp) {
  using platform::host::Modality;
  using platform::host::WindowOwnership;
  using platform::host::WindowType;
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetBounds(0, 0, 400, 300);
  main->Show();
  TForm* outer = MakeDialog("outer", Bounds(50, 50, 300, 200));
  TForm* inner = MakeDialog("inner", Bounds(100, 100, 200, 120));
  Button* open = Add<Button>(outer, "open", Bounds(150, 50, 60, 24), &log, "outer.open");
  open->OnClick = [&](TObject*) { inner->ShowModal(); };
  auto ownership = [&](TForm* form) {
    const platform::host::HostWindowState* state = host().HostStateOf(form->Handle());
    // The fallback is a value that none of the expectations use, so a form without a host window
    // fails a comparison instead of dereferencing null.
    return state ? state->ownership : WindowOwnership{~0ull, WindowType::Splash, Modality::Modeless};
  };
  const auto hostOf = [](TForm* form) { return platform::HostWindowOf(form->Handle()); };
  WindowOwnership outerUp, innerUp, outerUnderInner, mainUnder;
  host().SetScript({
      [&] {
        outerUp = ownership(outer);
        input().Click(open->ClientToScreen(Point(5, 5)));
      },
      [&] {
        innerUp = ownership(inner);
        outerUnderInner = ownership(outer);
        mainUnder = ownership(main);
        input().Key(VK_ESCAPE);
      },
      [&] { input().Key(VK_ESCAPE); },
  });
  EXPECT_EQ(outer->ShowModal(), mrCancel);
  // An owner of 0 means that the window belongs to no other.
  EXPECT_EQ(mainUnder, (WindowOwnership{0, WindowType::Normal, Modality::Modeless}));
  EXPECT_EQ(outerUp, (WindowOwnership{hostOf(main), WindowType::Dialog, Modality::Modal}));
  EXPECT_EQ(innerUp, (WindowOwnership{hostOf(outer), WindowType::Dialog, Modality::Modal}));
  // Opening the inner dialog disables the outer one but must leave its tie to the main window as
  // it was.
  EXPECT_EQ(outerUnderInner, outerUp);
  // Closed, each goes back to its own owner, so that the window it came from can go without it.
  EXPECT_EQ(GetWindow(outer->Handle(), GW_OWNER), Application->Handle());
  EXPECT_EQ(GetWindow(inner->Handle(), GW_OWNER), Application->Handle());
  EXPECT_TRUE(host().ScriptDone());
}

TEST_F(Modal, TheKeyboardGoesBackToTheControlThatHadItWhenADialogCloses) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetBounds(0, 0, 400, 300);
  Add<Field>(main, "first", Bounds(10, 10, 100, 20));
  Field* second = Add<Field>(main, "second", Bounds(10, 40, 100, 20));
  main->Show();
  // The second field gets the focus rather than the first, so falling back to the form's first
  // control would not pass for restoring it.
  second->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), second->Handle());
  TForm* dialog = MakeDialog("dialog", Bounds(50, 50, 300, 200));
  HWND focusInside = nullptr;
  host().SetScript({[&] {
    focusInside = GetFocus();
    input().Key(VK_ESCAPE);
  }});
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  Pump();
  EXPECT_NE(focusInside, second->Handle());
  EXPECT_EQ(GetActiveWindow(), main->Handle());
  EXPECT_EQ(GetFocus(), second->Handle());
}

TEST_F(Modal, TheWindowManagersCloseButtonOnADialogIsItsCancel) {
  TForm* dialog = MakeDialog("dialog", Bounds(50, 50, 300, 200));
  // Starting from caNone, the later check for caHide shows both that OnClose ran and that a modal
  // form proposes hiding, not freeing.
  TCloseAction seenAction = caNone;
  dialog->OnClose = [&](TObject*, TCloseAction& action) { seenAction = action; };
  // The request enters through the host's events, as from a window manager, so mrCancel has to
  // come from the form itself and not from its Cancel button.
  host().SetScript({[&] { host().events()->CloseRequested(platform::HostWindowOf(dialog->Handle())); }});
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(seenAction, caHide);
  EXPECT_TRUE(log.empty());  // no button acted
}

TEST_F(Modal, KeyPreviewSeesEscapeWhenNoCancelButtonTakesIt) {
  TForm* form = MakeForm("form", Bounds(50, 50, 300, 200));
  Add<Field>(form, "field", Bounds(10, 10, 100, 20));
  form->KeyPreview = true;
  std::vector<WORD> seen;
  form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    seen.push_back(key);
    // Setting ModalResult in the handler ends the loop. mrAbort is used because it cannot be
    // mistaken for the mrCancel of an ordinary cancel.
    if (key == VK_ESCAPE) form->ModalResult = mrAbort;
  };
  host().SetScript({[&] { input().Key('A'); }, [&] { input().Key(VK_ESCAPE); }});
  EXPECT_EQ(form->ShowModal(), mrAbort);
  EXPECT_EQ(seen, (std::vector<WORD>{'A', VK_ESCAPE}));
}

TEST_F(Modal, ACloseQueryRefusesOnceThenTheFormCloses) {
  TForm* form = MakeDialog("dialog", Bounds(50, 50, 300, 200));
  int queries = 0;
  bool visibleAfterRefusal = false;
  // The first query compares 1 > 1 and refuses; the second compares 2 > 1 and agrees.
  form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
  TCloseAction seenAction = caNone;
  form->OnClose = [&](TObject*, TCloseAction& action) { seenAction = action; };
  host().SetScript({
      [&] { input().Key(VK_ESCAPE); },
      [&] {
        // The Escape had set mrCancel. A refusal has to put ModalResult back to mrNone as well as
        // keep the form visible, or the loop would end anyway. Enter then gives mrOk, which shows
        // that the refused result was not kept.
        visibleAfterRefusal = form->Visible() && form->ModalResult == mrNone;
        input().Key(VK_RETURN);
      },
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(queries, 2);
  EXPECT_TRUE(visibleAfterRefusal);
  EXPECT_EQ(seenAction, caHide);
}

TEST_F(Modal, TheLoopSurvivesTheDestructionOfItsForm) {
  TForm* form = MakeDialog("doomed", Bounds(50, 50, 300, 200));
  // The form goes while its own ShowModal() is still running, so that call must finish without
  // touching the form, and reports mrCancel.
  host().SetScript({[&] { form->Free(); }});
  EXPECT_EQ(form->ShowModal(), mrCancel);  // the form is gone when this returns
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(Modal, AFormReleasedFromItsOwnHandlerGoesAfterTheHandler) {
  TForm* form = MakeDialog("released", Bounds(50, 50, 300, 200));
  Button* done = Add<Button>(form, "done", Bounds(150, 50, 60, 24), &log, "done");
  bool aliveAfterRelease = false;
  bool destroyed = false;
  form->OnDestroy = [&](TObject*) { destroyed = true; };
  done->OnClick = [&](TObject*) {
    form->ModalResult = mrYes;
    // Release() only asks for the destruction: the form has to outlive this handler, which still
    // uses it. The next line tests destroyed first, so the name is not read from a form that is
    // already gone.
    form->Release();
    aliveAfterRelease = !destroyed && form->Name() == "released";
  };
  host().SetScript({[&] { input().Click(done->ClientToScreen(Point(5, 5))); }});
  EXPECT_EQ(form->ShowModal(), mrYes);
  // By the end of this call the postponed destruction must have happened.
  Pump();
  EXPECT_TRUE(aliveAfterRelease);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(Modal, ATimerHandlerThatFailsIsShownAndTheDialogGoesOn) {
  TForm* form = MakeDialog("dialog", Bounds(50, 50, 300, 200));
  auto* timer = new TTimer(form);
  int ticks = 0;
  timer->SetInterval(100);
  timer->SetOnTimer([&](TObject*) {
    // Switched off before the throw, since nothing after it would run; the timer would otherwise
    // go on ticking and ticks could pass 1.
    timer->SetEnabled(false);
    ++ticks;
    throw EConvertError("bad tick");
  });
  bool openAfterTheFailure = false;
  host().SetScript({
      [&] { host().AdvanceTime(100); },
      [&] {
        openAfterTheFailure = form->Visible();
        input().Key(VK_RETURN);
      },
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_TRUE(openAfterTheFailure);
  EXPECT_EQ(ticks, 1);
  // An assertion, because the next line reads the first call. The text shown is the exception's
  // message with a full stop added.
  ASSERT_EQ(messageBoxes().calls.size(), 1u);
  EXPECT_EQ(messageBoxes().calls[0].text, "bad tick.");
}

TEST_F(Modal, AVisibleFormCannotBeMadeModal) {
  TForm* form = MakeForm("shown", Bounds(0, 0, 100, 100));
  form->Show();
  EXPECT_THROW(form->ShowModal(), EInvalidOperation);
}

// Position places forms on a virtual screen of two monitors side by side.
class TwoMonitorModal : public Modal {
 protected:
  // The first monitor covers x from 0 to 1599 and the second from 1600 to 2879, which makes the
  // desktop 2880 wide and 1200 high.
  platform::host::HeadlessConfig config() const override {
    return testsupport::SideBySideMonitors(SIZE{1600, 1200}, 40, SIZE{1280, 1024});
  }
};

TEST_F(TwoMonitorModal, PositionsPlaceFormsOnTheMonitors) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  // At x 1700 the main form lies on the second monitor, and that is the one poScreenCenter must
  // choose.
  main->SetBounds(1700, 100, 800, 600);
  main->Show();
  struct Case {
    TPosition position;
    TComponent* owner;
    TPoint expected;
  };
  TForm* ownerForm = MakeForm("ownerForm", Bounds(100, 100, 400, 400));
  // Each form is 200 by 100. The screen centre is 1600 + 540 = 2140 across and 462 down, the
  // desktop centre (1340, 550). Centred on the 800 by 600 main form it is inset by (300, 250), and
  // on the 400 by 400 owner by (100, 150).
  const Case cases[] = {
      {poDesigned, Application, {10, 20}},
      {poScreenCenter, Application, {1600 + (1280 - 200) / 2, (1024 - 100) / 2}},
      {poDesktopCenter, Application, {(2880 - 200) / 2, (1200 - 100) / 2}},
      {poMainFormCenter, Application, {1700 + 300, 100 + 250}},
      {poOwnerFormCenter, ownerForm, {100 + 100, 100 + 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.position));
    TForm* form = new TForm(c.owner);
    form->AfterConstruction();
    form->SetBounds(10, 20, 200, 100);
    form->SetPosition(c.position);
    form->Show();
    EXPECT_EQ(form->Left(), c.expected.x);
    EXPECT_EQ(form->Top(), c.expected.y);
    // The form's own coordinates could be right while the window stands elsewhere, so the window
    // is asked too.
    RECT window;
    GetWindowRect(form->Handle(), &window);
    EXPECT_EQ(window.left, c.expected.x);
    EXPECT_EQ(window.top, c.expected.y);
    form->Free();
  }
}

TEST_F(TwoMonitorModal, AFormCentredOnAFormNearTheEdgeStaysOnTheWorkArea) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  // Plain centring would put the 600 by 400 form at (1300, 875), with its right edge at 1900 and
  // its bottom at 1275. It has to be moved left and up to meet the limits below, where 1160 is the
  // monitor's 1200 less the 40 given in config().
  main->SetBounds(1500, 1000, 200, 150);
  main->Show();
  TForm* form = MakeForm("big", Bounds(0, 0, 600, 400));
  form->SetPosition(poMainFormCenter);
  form->Show();
  EXPECT_LE(form->Top() + form->Height(), 1160);
  EXPECT_LE(form->Left() + form->Width(), 1600);
}

}  // namespace
