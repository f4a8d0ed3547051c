// The application's loop: OnMessage before dispatch (also inside nested waits), short cuts of
// actions and menus while another control has the focus, exceptions from handlers shown through
// the message box, help through the help service, Run and Terminate.
#include <algorithm>

#include "FormsGuiSupport.h"
#include "vcl/ActnList.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "win32/HelpService.h"
#include "win32/Input.h"

using namespace formtest;

namespace {

// Checks how the global Application routes messages, keys, exceptions, help requests and closing.
// Each test starts from the fixture's shown main form and its one child field, hooks handlers that
// record into locals, then injects input or posts messages and pumps before it reads those locals.
// The main form must be the first one created, since closing it is what ends Run. The probe number
// lies above WM_USER, so it is a private message and not one of the system's own.
constexpr UINT kProbe = WM_USER + 17;

class App : public FormsGui {
 protected:
  // The base set-up comes first, then the form with its child, and showing and pumping last, so a
  // test begins with the start-up messages already handled and can turn field positions into
  // screen points.
  void SetUp() override {
    FormsGui::SetUp();
    Application->CreateForm(main);
    main->SetName("main");
    main->SetBounds(100, 100, 300, 200);
    field = Add<Field>(main, "field", Bounds(10, 10, 100, 20));
    main->Show();
    Pump();
  }
  TForm* main = nullptr;
  Field* field = nullptr;
};

TEST_F(App, OnMessageSeesQueuedMessagesAndDropsTheHandledOnes) {
  std::vector<UINT> seen;
  int dispatched = 0;
  // The capture copies the old window procedure before the assignment replaces it. Every message
  // is passed on to it, so the field goes on working while the probes are counted.
  field->WindowProc = [&, previous = field->WindowProc](TMessage& message) {
    if (message.Msg == kProbe) ++dispatched;
    previous(message);
  };
  // Only a probe with wParam 2 is marked as handled: probe 1 is recorded and dispatched, probe 2
  // is recorded and dropped. That gives two entries in seen but a dispatched count of 1.
  Application->OnMessage = [&](MSG& message, bool& handled) {
    if (message.message != kProbe) return;
    seen.push_back(UINT(message.wParam));
    handled = message.wParam == 2;
  };
  PostMessage(field->Handle(), kProbe, 1, 0);
  PostMessage(field->Handle(), kProbe, 2, 0);
  Application->ProcessMessages();
  EXPECT_EQ(seen, (std::vector<UINT>{1, 2}));
  EXPECT_EQ(dispatched, 1);
}

TEST_F(App, OnMessageSeesMessagesPumpedInsideANestedWait) {
  std::vector<UINT> seen;
  Application->OnMessage = [&](MSG& message, bool&) {
    if (message.message == kProbe) seen.push_back(UINT(message.wParam));
  };
  bool finished = false;
  // A wait loop as the conversion job runs it: the platform's pump, not the application's.
  field->OnClick = [&](TObject*) {
    // The probe is posted while the click is still being dispatched, and the wait's condition is
    // that the hook has recorded it. So the hook has to run for messages that the platform's own
    // pump takes from the queue.
    PostMessage(field->Handle(), kProbe, 7, 0);
    platform::PumpUntil([&] { return !seen.empty(); }, 1000);
    finished = true;
  };
  input().Click(field->ClientToScreen(Point(3, 3)));
  Pump();
  EXPECT_TRUE(finished);
  EXPECT_EQ(seen, (std::vector<UINT>{7}));
}

TEST_F(App, AnActionShortCutFiresWhileAnotherControlHasTheFocus) {
  auto* actions = new TActionList(main);
  auto* save = new TAction(main);
  save->SetActionList(actions);
  save->SetShortCut(ShortCut('S', TShiftState{ssCtrl}));
  // The disabled action has a short cut (F5) and a handler like the other one, so a refresh count
  // of 0 comes from its being disabled. Its key is still kept from the field, as the last
  // expectation shows.
  auto* disabled = new TAction(main);
  disabled->SetActionList(actions);
  disabled->SetShortCut(ShortCut((VK_F1 + 4), TShiftState{}));
  disabled->SetEnabled(false);
  int saves = 0, refreshes = 0;
  save->OnExecute = [&](TObject*) { ++saves; };
  disabled->OnExecute = [&](TObject*) { ++refreshes; };
  std::vector<WORD> fieldKeys;
  field->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { fieldKeys.push_back(key); };
  field->SetFocus();
  Pump();
  ASSERT_TRUE(field->Focused());
  input().Key('S', platform::host::kControl);
  input().Key((VK_F1 + 4));
  input().Key('S');
  Pump();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(refreshes, 0);
  // The field saw Ctrl and the plain S, never a short cut's key.
  EXPECT_EQ(std::count(fieldKeys.begin(), fieldKeys.end(), WORD('S')), 1);
  EXPECT_EQ(std::count(fieldKeys.begin(), fieldKeys.end(), WORD((VK_F1 + 4))), 0);
}

// A form whose Delete removes its list's rows and whose Ctrl+A selects them all: typed in an edit,
// those keys edit the text (a Delete in the main window's Output box removed a job, and its Ctrl+A
// selected the jobs instead of the path to type over); elsewhere they stay the form's.
TEST_F(App, AnEditKeepsItsEditingKeysFromTheFormsShortCuts) {
  auto* actions = new TActionList(main);
  int removed = 0, selected = 0, saved = 0;
  const struct {
    TShortCut key;
    int* count;
  } rows[] = {{ShortCut(VK_DELETE, TShiftState{}), &removed},
              {ShortCut('A', TShiftState{ssCtrl}), &selected},
              {ShortCut('S', TShiftState{ssCtrl}), &saved}};
  for (const auto& row : rows) {
    auto* action = new TAction(main);
    action->SetActionList(actions);
    action->SetShortCut(row.key);
    // The capture copies the counter's pointer out of the row, so the handler does not depend on
    // the loop variable. The counters themselves are locals of the test and outlive all the input
    // below.
    action->OnExecute = [count = row.count](TObject*) { ++*count; };
  }
  auto* edit = new TEdit(main);
  edit->SetParent(main);
  edit->SetBounds(10, 40, 150, 24);
  edit->SetText("abcdef");
  edit->SetFocus();
  Pump();
  ASSERT_TRUE(edit->Focused());
  // With the caret at the start, Delete has a letter to remove: "abcdef" becomes "bcdef". At the
  // end of the text it would change nothing and prove nothing.
  edit->SetSelStart(0);
  input().Key(VK_DELETE);
  Pump();
  EXPECT_EQ(edit->Text(), "bcdef");
  input().Key('A', platform::host::kControl);
  input().Type("xy");
  input().Key('S', platform::host::kControl);
  Pump();
  EXPECT_EQ(edit->Text(), "xy") << "Ctrl+A selects the edit's text, typed over";
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(saved, 1) << "a key the edit does not edit with stays the form's";
  // The same two keys again, now with the focus on a control that is not an edit: this time the
  // form's actions run, and both counters go from 0 to 1.
  field->SetFocus();
  Pump();
  input().Key(VK_DELETE);
  input().Key('A', platform::host::kControl);
  Pump();
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(selected, 1);
}

TEST_F(App, OnShortCutComesFirstAndAMenuShortCutClicksItsItem) {
  auto* menu = new TMainMenu(main);
  auto* file = new TMenuItem(menu);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  auto* open = new TMenuItem(menu);
  open->SetCaption("&Open");
  open->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
  file->Add(open);
  // Ctrl+O must be found on an item one level below the menu bar, without "File" ever being
  // opened.
  main->SetMenu(menu);
  Log log;
  open->OnClick = [&](TObject*) { log.push_back("open"); };
  // Only F2 is marked as handled here. Ctrl+O passes through this handler untouched and goes on to
  // the menu, so the log holds one entry from each.
  main->OnShortCut = [&](TWMKey& key, bool& handled) {
    if (key.CharCode == (VK_F1 + 1)) {
      log.push_back("onshortcut.f2");
      handled = true;
    }
  };
  field->SetFocus();
  input().Key((VK_F1 + 1));
  input().Key('O', platform::host::kControl);
  Pump();
  EXPECT_EQ(log, (Log{"onshortcut.f2", "open"}));
}

TEST_F(App, AnExceptionFromAHandlerIsShownThroughTheMessageBox) {
  // The exception leaves the handler in the middle of message dispatch. The application catches it
  // there, so Pump returns normally and the test can look at the recorded box.
  field->OnClick = [](TObject*) { throw EConvertError("'abc' is not a valid integer value"); };
  input().Click(field->ClientToScreen(Point(3, 3)));
  Pump();
  ASSERT_EQ(messageBoxes().calls.size(), 1u);
  // The display adds the full stop: the thrown text ends without one.
  EXPECT_EQ(messageBoxes().calls[0].text, "'abc' is not a valid integer value.");
  EXPECT_EQ(messageBoxes().calls[0].flags & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(App, OnExceptionReplacesTheDisplayAndAShortCutHandlerFailureReachesIt) {
  std::vector<std::string> caught;
  // The parameter is std::exception, so one handler gets both the library's Exception from the
  // action and the plain runtime_error from the click, in the order the input was injected.
  Application->OnException = [&](TObject*, const std::exception& error) { caught.push_back(error.what()); };
  auto* actions = new TActionList(main);
  auto* failing = new TAction(main);
  failing->SetActionList(actions);
  failing->SetShortCut(ShortCut((VK_F1 + 8), TShiftState{}));
  failing->OnExecute = [](TObject*) { throw Exception("disk full"); };
  field->OnClick = [](TObject*) { throw std::runtime_error("click failed"); };
  input().Key((VK_F1 + 8));
  input().Click(field->ClientToScreen(Point(3, 3)));
  Pump();
  EXPECT_EQ(caught, (std::vector<std::string>{"disk full", "click failed"}));
  EXPECT_TRUE(messageBoxes().calls.empty());
}

TEST_F(App, HelpGoesThroughTheHelpService) {
  auto help = std::make_unique<platform::RecordingHelp>();
  // The raw pointer is taken before ownership moves to the service registry. It stays good until
  // the previous service is put back at the end of the test.
  platform::RecordingHelp* recorded = help.get();
  auto previous = platform::InstallService<platform::HelpService>(std::move(help));
  // Without a help file the request returns false and does not reach the service, so three
  // requests leave only two recorded calls.
  EXPECT_FALSE(Application->HelpContext(12));  // no help file
  Application->HelpFile = "Tarnwick.hlp";
  EXPECT_TRUE(Application->HelpContext(12));
  EXPECT_TRUE(Application->HelpCommand(HELP_FINDER, 0));
  ASSERT_EQ(recorded->calls.size(), 2u);
  EXPECT_EQ(recorded->calls[0].helpFile, "Tarnwick.hlp");
  EXPECT_EQ(recorded->calls[0].command, HELP_CONTEXT);
  EXPECT_EQ(recorded->calls[0].data, 12u);
  EXPECT_EQ(recorded->calls[1].command, HELP_FINDER);
  platform::InstallService<platform::HelpService>(std::move(previous));
}

TEST_F(App, RunEndsWhenTheMainFormCloses) {
  Log log;
  main->OnClose = [&](TObject*, TCloseAction& action) {
    log.push_back("close");
    // The action arrives as caHide, yet closing still ends the loop, because this is the main
    // form.
    EXPECT_EQ(action, caHide);
  };
  // Run does not return until the application terminates, so the close message has to be posted by
  // a script step that runs inside the loop.
  host().SetScript({[&] { PostMessage(main->Handle(), WM_CLOSE, 0, 0); }});
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(log, (Log{"close"}));
}

TEST_F(App, TheHiddenApplicationWindowOwnsTheFormsAndCanBeSubclassed) {
  TForm* second = MakeForm("second", Bounds(0, 0, 100, 100));
  second->Show();
  HWND window = Application->Handle();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(GetWindow(second->Handle(), GW_OWNER), window);
  std::vector<UINT> seen;
  // Declared before the lambda, which captures it by reference: the old procedure is known only
  // once SetWindowProc returns, and the lambda reads it when a message arrives.
  WNDPROC previous;
  previous = SetWindowProc(window, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == kProbe) seen.push_back(m);
    return CallWindowProc(previous, w, m, wp, lp);
  });
  SendMessage(window, kProbe, 0, 0);
  // The old procedure goes back because the window belongs to the application, while the lambda
  // refers to locals that end with this test.
  SetWindowProc(window, previous);
  EXPECT_EQ(seen, (std::vector<UINT>{kProbe}));
}

}  // namespace
