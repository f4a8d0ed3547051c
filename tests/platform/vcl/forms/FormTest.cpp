// A form's own life: window styles from its border, icons and form style, its events in order,
// closing with each close action, and the application's activation and minimizing.
#include "FormsGuiSupport.h"
#include "win32/WindowFrame.h"

using namespace formtest;

namespace {

// These tests put forms through their life on the headless host, by way of their own methods or
// the Application, and then compare what the form reports with what Win32 says about its window.
// Where order matters, handlers append names to a Log and the whole log is compared at the end.
// Work that waits in the message queue happens in Pump(), so a check placed before it sees only
// what a call does at once.
class FormLife : public FormsGui {};

TEST_F(FormLife, StylesFollowBorderIconsAndFormStyle) {
  constexpr DWORD kBoxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  struct Case {
    TFormBorderStyle border;
    TBorderIcons icons;
    TFormStyle formStyle;
    DWORD style;    // bits that must be set
    DWORD absent;   // bits that must not be
    DWORD exStyle;  // extended bits that must be set
  };
  // The border can overrule the icons. The first bsDialog row asks for both boxes and must get
  // neither, and bsNone has no WS_SYSMENU in spite of biSystemMenu. Within bsSingle the icons
  // decide: biMinimize alone gives WS_MINIMIZEBOX without WS_MAXIMIZEBOX.
  const Case cases[] = {
      {bsSizeable, {biSystemMenu, biMinimize, biMaximize}, fsNormal, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | kBoxes, WS_CHILD, 0},
      {bsSingle, {biSystemMenu, biMinimize}, fsNormal, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_THICKFRAME | WS_MAXIMIZEBOX, 0},
      {bsDialog, {biSystemMenu, biMinimize, biMaximize}, fsNormal, WS_CAPTION | WS_SYSMENU, kBoxes | WS_THICKFRAME, WS_EX_DLGMODALFRAME},
      {bsDialog, {biSystemMenu, biHelp}, fsNormal, WS_CAPTION, kBoxes, WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP},
      {bsToolWindow, {biSystemMenu}, fsStayOnTop, WS_CAPTION, WS_THICKFRAME, WS_EX_TOOLWINDOW | WS_EX_TOPMOST},
      {bsSizeToolWin, {}, fsNormal, WS_CAPTION | WS_THICKFRAME, WS_SYSMENU, WS_EX_TOOLWINDOW},
      {bsNone, {biSystemMenu}, fsNormal, WS_POPUP, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0},
  };
  for (const Case& c : cases) {
    // The trace carries the row index, because bsDialog appears twice and the border alone would
    // not tell which row failed.
    SCOPED_TRACE(int(&c - cases));
    TForm* form = TForm::CreateNew(Application);
    form->SetBorderStyle(c.border);
    form->SetBorderIcons(c.icons);
    form->SetFormStyle(c.formStyle);
    const DWORD style = DWORD(GetWindowLong(form->Handle(), GWL_STYLE));
    const DWORD exStyle = DWORD(GetWindowLong(form->Handle(), GWL_EXSTYLE));
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the masked value is compared with the
    // whole mask; a test for nonzero would pass with only one of the two bits.
    EXPECT_EQ(style & c.style, c.style);
    EXPECT_EQ(style & c.absent, 0u);
    EXPECT_EQ(exStyle & c.exStyle, c.exStyle);
    form->Free();
  }
}

TEST_F(FormLife, ChangingTheBorderRemakesTheWindowWithItsState) {
  TForm* form = MakeForm("form", Bounds(40, 30, 200, 150));
  form->SetCaption("Settings");
  form->Show();
  // The form is already on screen here, so there is a caption, a visible state and a position to
  // carry over. Handle() is asked again after this call, since a handle kept from before would
  // name the old window.
  form->SetBorderStyle(bsDialog);
  EXPECT_NE(GetWindowLong(form->Handle(), GWL_EXSTYLE) & LONG(WS_EX_DLGMODALFRAME), 0);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  char text[32] = {};
  GetWindowText(form->Handle(), text, sizeof text);
  EXPECT_STREQ(text, "Settings");
  EXPECT_EQ(form->Left(), 40);
}

TEST_F(FormLife, EventsComeInOrder) {
  Log log;
  TForm* other = MakeForm("other", Bounds(300, 300, 100, 100));
  // Built by hand rather than with MakeForm(), which runs AfterConstruction() itself: OnCreate
  // would have fired before a handler could be assigned.
  auto* form = new TForm(Application);
  form->OnCreate = [&](TObject*) { log.push_back("create"); };
  form->OnShow = [&](TObject*) { log.push_back("show"); };
  form->OnActivate = [&](TObject*) { log.push_back("activate"); };
  form->OnDeactivate = [&](TObject*) { log.push_back("deactivate"); };
  form->OnHide = [&](TObject*) { log.push_back("hide"); };
  form->OnDestroy = [&](TObject*) { log.push_back("destroy"); };
  // Several paints in a row count as one entry, so the test does not depend on how often the
  // window is redrawn. A paint after some other event would still add a second entry.
  form->OnPaint = [&](TObject*) {
    if (log.empty() || log.back() != "paint") log.push_back("paint");
  };
  form->AfterConstruction();
  form->SetBounds(10, 10, 200, 100);
  form->Show();
  Pump();
  // Showing another form takes the activation away, which puts "deactivate" before the "hide" that
  // follows. The other form has no handlers and leaves no trace in the log.
  other->Show();
  Pump();
  form->Hide();
  form->Free();
  EXPECT_EQ(log, (Log{"create", "show", "activate", "paint", "deactivate", "hide", "destroy"}));
}

TEST_F(FormLife, CloseActionsHideMinimizeOrFreeAndTheMainFormEndsTheApplication) {
  TForm* main = nullptr;
  // The main form is created first and stays open through the loop, so the closing of the other
  // forms can be seen not to end the application.
  Application->CreateForm(main);
  main->Show();
  struct Case {
    TCloseAction action;
    bool visible;
    TWindowState state;
    bool freed;
  };
  const Case cases[] = {
      {caNone, true, wsNormal, false},
      {caHide, false, wsNormal, false},
      {caMinimize, true, wsMinimized, false},
      {caFree, false, wsNormal, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.action));
    TForm* form = MakeForm("closing", Bounds(20, 20, 200, 100));
    // The flag tells whether the form still exists. The pointer may be used after Close() only
    // while it is false.
    bool freed = false;
    form->OnDestroy = [&](TObject*) { freed = true; };
    // The handler replaces whatever action the form proposes, so the four cases differ in nothing
    // but the action.
    form->OnClose = [&](TObject*, TCloseAction& action) { action = c.action; };
    form->Show();
    form->Close();
    Pump();
    EXPECT_EQ(freed, c.freed);
    if (!freed) {
      // A minimized form still counts as visible: caMinimize expects Visible() true together with
      // wsMinimized. The visible and state values of the caFree row are not read.
      EXPECT_EQ(form->Visible(), c.visible);
      EXPECT_EQ(form->WindowState(), c.state);
      // Freed within the iteration, the form runs OnDestroy while the local it captures still
      // exists.
      form->Free();
    }
  }
  EXPECT_FALSE(Application->Terminated());
  main->Close();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(FormLife, TheApplicationIsActiveWhileOneOfItsWindowsIs) {
  Log log;
  Application->OnActivate = [&](TObject*) { log.push_back("activate"); };
  Application->OnDeactivate = [&](TObject*) { log.push_back("deactivate"); };
  TForm* form = MakeForm("form", Bounds(20, 20, 200, 100));
  form->Show();
  Pump();
  EXPECT_TRUE(Application->Active());
  // This leaves no window of the application active, so the application itself goes inactive.
  SetActiveWindow(nullptr);
  Pump();
  EXPECT_FALSE(Application->Active());
  EXPECT_EQ(log, (Log{"activate", "deactivate"}));
}

TEST_F(FormLife, MinimizeAndRestoreTheMainForm) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  Application->Minimize();
  // IsIconic asks the window and WindowState() the form; the two must agree after each step.
  EXPECT_TRUE(IsIconic(main->Handle()));
  EXPECT_EQ(main->WindowState(), wsMinimized);
  Application->Restore();
  EXPECT_FALSE(IsIconic(main->Handle()));
  EXPECT_EQ(main->WindowState(), wsNormal);
}

TEST_F(FormLife, MinimizeAndRestoreReachAProcedureInFrontOfTheApplicationWindowFirst) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  Log log;
  Application->OnMinimize = [&](TObject*) { log.push_back("OnMinimize"); };
  Application->OnRestore = [&](TObject*) { log.push_back("OnRestore"); };
  HWND app = Application->Handle();
  bool swallow = false;
  WNDPROC saved;
  saved = SetWindowProc(app, [&](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_SYSCOMMAND) {
      // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
      // before comparing: 0xF022 becomes 0xF020, SC_MINIMIZE.
      const WPARAM command = wParam & 0xFFF0;
      log.push_back(command == SC_MINIMIZE ? "hook minimize" : command == SC_RESTORE ? "hook restore" : "hook other");
      // The main form is not minimized yet when the hook hears of it.
      log.push_back(IsIconic(main->Handle()) ? "iconic" : "not iconic");
      // Returning without CallWindowProc ends the command here, so neither OnMinimize nor the
      // minimizing of the main form follows.
      if (swallow) return 0;
    }
    return CallWindowProc(saved, window, msg, wParam, lParam);
  });
  Application->Minimize();
  EXPECT_TRUE(IsIconic(main->Handle()));
  EXPECT_FALSE(IsIconic(app)) << "the hidden window keeps its state";
  Application->Restore();
  EXPECT_FALSE(IsIconic(main->Handle()));
  EXPECT_EQ(log, (Log{"hook minimize", "not iconic", "OnMinimize", "hook restore", "iconic", "OnRestore"}));

  // A hook that keeps the command for itself stops the minimize.
  log.clear();
  swallow = true;
  Application->Minimize();
  EXPECT_FALSE(IsIconic(main->Handle()));
  EXPECT_EQ(log, (Log{"hook minimize", "not iconic"}));
  // The lambda refers to locals of this test, while the application is torn down only after the
  // test body, so the old procedure goes back before they disappear.
  SetWindowProc(app, saved);
}

TEST_F(FormLife, MinimizeWithoutAMainFormStillRaisesTheEvents) {
  Log log;
  Application->OnMinimize = [&](TObject*) { log.push_back("OnMinimize"); };
  Application->OnRestore = [&](TObject*) { log.push_back("OnRestore"); };
  // No form has been created, so the events cannot depend on a main form's window changing state.
  Application->Minimize();
  Application->Restore();
  EXPECT_EQ(log, (Log{"OnMinimize", "OnRestore"}));
}

}  // namespace
