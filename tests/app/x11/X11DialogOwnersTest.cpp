// The program's dialogs under openbox: each, opened from the main window, is transient for it and
// modal; a click on the main window leaves the dialog above it with the keyboard, and Escape or
// the window manager's close closes it; the keyboard then goes back to the control that had it.
// The window manager's close on the main window ends the program. The per-job dialog maximized by
// openbox and switched to a page of fixed size settles at that page's size and still takes keys.
#include <functional>

#include "../MainFormTestPeer.h"
#include "app/AdvanceSettingsFrm.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/SkinTabs.h"
// Xlib last: its macros would break the headers above.
#include "X11ProgramSupport.h"
#include "win32/Input.h"

namespace {

using namespace x11app;
using x11test::Longs;

class X11ProgramUnderOpenbox : public X11Program {
 protected:
  x11test::WindowManager windowManager() const override { return x11test::WindowManager::Openbox; }

  // The close another client (a task bar, the window manager's own button) asks for.
  void CloseAsTheWindowManagerWould(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(probe(), "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[1] = 2;  // from a pager
    XSendEvent(probe(), DefaultRootWindow(probe()), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(probe());
  }
  Window Focused() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(probe(), &focus, &revert);
    return focus;
  }
  // The stacking the window manager keeps of the windows it manages, bottom first.
  std::vector<long> Stacking() { return Longs(probe(), DefaultRootWindow(probe()), "_NET_CLIENT_LIST_STACKING"); }
};

// A shown form that belongs to `owner`.
HWND OwnedDialog(HWND owner) {
  for (int i = 0; i < ::Screen->FormCount(); ++i) {
    TForm* form = ::Screen->Forms(i);
    if (form && form->HandleAllocated() && IsWindowVisible(form->Handle()) &&
        GetWindow(form->Handle(), GW_OWNER) == owner)
      return form->Handle();
  }
  return nullptr;
}

enum class CloseBy { Escape, WindowManager };

struct DialogCase {
  const char* name;
  CloseBy close;
  std::function<void(tarnwick::TMainForm&)> open;
};

TEST_F(X11ProgramUnderOpenbox, EachDialogStaysAboveTheMainWindowWithTheKeyboardUntilItCloses) {
  testsupport::TempDir folder;
  const std::string clip = folder / "clip.avi";
  ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1", "-c:v", "mpeg4", clip}));
  auto select = [](tarnwick::TMainForm& form, bool selected) {
    form.lvFileList->Items()->Item(0)->SetSelected(selected);
  };
  using tarnwick::MainFormTestPeer;
  const DialogCase cases[] = {
      {"open file", CloseBy::Escape, [](tarnwick::TMainForm& form) { MainFormTestPeer::actAddFilesExecute(form); }},
      {"add folder", CloseBy::Escape, [](tarnwick::TMainForm& form) { MainFormTestPeer::actAddFolderExecute(form); }},
      {"options", CloseBy::WindowManager, [](tarnwick::TMainForm& form) { MainFormTestPeer::actOptionExecute(form); }},
      {"about", CloseBy::Escape, [](tarnwick::TMainForm& form) { MainFormTestPeer::actAboutExecute(form); }},
      {"profiles", CloseBy::Escape, [](tarnwick::TMainForm& form) { MainFormTestPeer::actEditProfileExecute(form); }},
      {"folder", CloseBy::Escape, [](tarnwick::TMainForm& form) { MainFormTestPeer::actBrowseExecute(form); }},
      {"message box", CloseBy::WindowManager,
       [&](tarnwick::TMainForm& form) {
         select(form, false);
         MainFormTestPeer::actSettingExecute(form);
       }},
      {"title and tags", CloseBy::Escape,
       [&](tarnwick::TMainForm& form) {
         select(form, true);
         MainFormTestPeer::actEditTitleInfoExecute(form);
       }},
      {"output settings", CloseBy::WindowManager,
       [&](tarnwick::TMainForm& form) {
         select(form, true);
         MainFormTestPeer::actSettingExecute(form);
       }},
  };
  bool programEnded = false;
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    const RECT bounds = ShowWithJob(form, std::make_unique<TConvertJob>(clip));
    const Window main = XOf(form.Handle());
    ASSERT_TRUE(PumpUntil([&] { return Focused() == main; }, 10000)) << "the main window never had the keyboard";
    for (const DialogCase& c : cases) {
      SCOPED_TRACE(c.name);
      form.lvFileList->SetFocus();
      PumpFor(100);
      ASSERT_EQ(GetFocus(), form.lvFileList->Handle());
      HWND dialog = nullptr;
      bool checked = false, closing = false, busy = false;
      const DWORD opened = GetTickCount();
      TTimer watch(nullptr);
      watch.SetInterval(200);
      watch.SetOnTimer([&](TObject*) {
        if (busy) return;
        busy = true;
        if (!dialog) dialog = OwnedDialog(form.Handle());
        const Window id = dialog ? XOf(dialog) : 0;
        if (GetTickCount() - opened > 30000) {
          // A dialog that never showed as it should is cancelled, so that the check ends.
          ADD_FAILURE() << (dialog ? "the dialog did not close" : "no dialog owned by the main window showed");
          for (int i = 0; i < ::Screen->FormCount(); ++i)
            if (TForm* shown = ::Screen->Forms(i); shown && shown != &form && shown->Visible()) shown->ModalResult = mrCancel;
        } else if (id && !checked && Focused() == id) {
          checked = true;
          EXPECT_EQ(Longs(probe(), id, "_NET_WM_WINDOW_TYPE"),
                    std::vector<long>{long(XInternAtom(probe(), "_NET_WM_WINDOW_TYPE_DIALOG", False))});
          Window transientFor = 0;
          XGetTransientForHint(probe(), id, &transientFor);
          EXPECT_EQ(transientFor, main);
          const std::vector<long> state = Longs(probe(), id, "_NET_WM_STATE");
          EXPECT_NE(std::find(state.begin(), state.end(), long(XInternAtom(probe(), "_NET_WM_STATE_MODAL", False))),
                    state.end());
          // A click on the main window beside the dialog.
          RECT over;
          GetWindowRect(dialog, &over);
          POINT click{bounds.left + 40, bounds.bottom - 40};
          for (POINT p : {POINT{bounds.left + 40, bounds.bottom - 40}, POINT{bounds.right - 40, bounds.bottom - 40},
                          POINT{bounds.left + 40, bounds.top + 60}, POINT{bounds.right - 120, bounds.top + 60}}) {
            if (!PtInRect(&over, p)) {
              click = p;
              break;
            }
          }
          // Without --sync, which waits for ever for a pointer already there.
          Tool({"xdotool", "mousemove", std::to_string(click.x), std::to_string(click.y), "click", "1"});
          PumpFor(600);
          const std::vector<long> stacking = Stacking();
          const auto dialogAt = std::find(stacking.begin(), stacking.end(), long(id));
          const auto mainAt = std::find(stacking.begin(), stacking.end(), long(main));
          EXPECT_TRUE(dialogAt != stacking.end() && mainAt != stacking.end() && dialogAt > mainAt)
              << "the click on the main window raised it over its dialog";
          EXPECT_EQ(Focused(), id) << "the dialog lost the keyboard to the click";
          EXPECT_EQ(GetActiveWindow(), dialog);
          if (c.close == CloseBy::Escape) {
            Tool({"xdotool", "key", "Escape"});
          } else {
            CloseAsTheWindowManagerWould(id);
          }
          closing = true;
        }
        busy = false;
      });
      c.open(form);
      watch.SetEnabled(false);
      EXPECT_TRUE(closing) << "the dialog was never seen with the keyboard";
      EXPECT_FALSE(dialog && IsWindow(dialog) && IsWindowVisible(dialog));
      EXPECT_TRUE(PumpUntil([&] { return Focused() == main; })) << "the keyboard did not go back to the main window";
      EXPECT_EQ(GetFocus(), form.lvFileList->Handle()) << "the job list lost the keyboard";
    }
    CloseAsTheWindowManagerWould(main);
    // The close ends the loop: the pump stops at the quit message it leaves.
    PumpUntil([&] { return Application->Terminated(); }, 15000);
    programEnded = Application->Terminated();
    if (!programEnded) form.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  EXPECT_TRUE(programEnded) << "the window manager's close did not end the program";
}

// The per-job dialog maximized by openbox (its window menu on Alt+Space has Maximize) on the "Edit"
// page, which may grow, then switched by a click to "Output Settings", whose size is fixed: the
// dialog leaves the maximized state and settles at the page's size, painted, and Escape closes it.
// The job stays in the list.
TEST_F(X11ProgramUnderOpenbox, ThePerJobDialogMaximizedThenSwitchedToAFixedPageSettlesAndTakesKeys) {
  testsupport::TempDir folder;
  const std::string clip = folder / "clip.avi";
  ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=4", "-c:v", "mpeg4", clip}));
  bool ran = false;
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    ran = true;
    ShowWithJob(form, std::make_unique<TConvertJob>(clip));
    form.lvFileList->Items()->Item(0)->SetSelected(true);
    enum Step { kMaximize, kSwitch, kSettle, kCheck, kClosing } step = kMaximize;
    tarnwick::TAdvanceForm* dialog = nullptr;
    DWORD since = 0;
    RECT last{};
    int changes = 0;
    bool busy = false;
    const DWORD opened = GetTickCount();
    TTimer watch(nullptr);
    watch.SetInterval(100);
    watch.SetOnTimer([&](TObject*) {
      if (busy) return;
      busy = true;
      if (!dialog) dialog = dynamic_cast<tarnwick::TAdvanceForm*>(::Screen->ActiveForm());
      RECT now{};
      if (dialog) GetWindowRect(dialog->Handle(), &now);
      const LONG width = now.right - now.left, height = now.bottom - now.top;
      if (GetTickCount() - opened > 40000) {
        ADD_FAILURE() << "stuck at step " << step << ", the dialog at " << width << "x" << height;
        if (dialog) dialog->ModalResult = mrCancel;
        step = kClosing;
      } else if (!dialog || !IsWindowVisible(dialog->Handle())) {
      } else if (step == kMaximize && Focused() == XOf(dialog->Handle())) {
        // What openbox's window menu sends for Maximize.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = XOf(dialog->Handle());
        event.xclient.message_type = XInternAtom(probe(), "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // add
        event.xclient.data.l[1] = long(XInternAtom(probe(), "_NET_WM_STATE_MAXIMIZED_VERT", False));
        event.xclient.data.l[2] = long(XInternAtom(probe(), "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        event.xclient.data.l[3] = 2;
        XSendEvent(probe(), DefaultRootWindow(probe()), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(probe());
        step = kSwitch;
      } else if (step == kSwitch && width == 1280 && height == 1024) {
        const TRect tab = dialog->PageControl->TabRect(1);
        const TPoint at = dialog->PageControl->ClientToScreen(
            TPoint{int(tab.left + tab.right) / 2, int(tab.top + tab.bottom) / 2});
        Tool({"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
        since = GetTickCount();
        step = kSettle;
      } else if (step == kSettle && GetTickCount() - since > 1500) {
        since = GetTickCount();
        last = now;
        changes = 0;
        step = kCheck;
      } else if (step == kCheck) {
        if (!EqualRect(&now, &last)) ++changes;
        last = now;
        if (GetTickCount() - since > 1500) {
          EXPECT_EQ(dialog->PageControl->ActivePage(), dialog->tsOutputSettings);
          EXPECT_EQ(changes, 0) << "the dialog is still being sized";
          EXPECT_EQ(width, 705);
          EXPECT_EQ(height, 690);
          EXPECT_EQ(dialog->SkinnedForm()->WindowState(), wsNormal);
          x11().Sync();
          const std::vector<long> state = Longs(probe(), XOf(dialog->Handle()), "_NET_WM_STATE");
          EXPECT_EQ(std::find(state.begin(), state.end(),
                              long(XInternAtom(probe(), "_NET_WM_STATE_MAXIMIZED_HORZ", False))),
                    state.end())
              << "still maximized";
          UpdateAll();
          SavePng(Screenshot(now), width, height, ShotPath("per-job-dialog-fixed-page-after-maximize.png"));
          Tool({"xdotool", "key", "Escape"});
          step = kClosing;
        }
      }
      busy = false;
    });
    tarnwick::MainFormTestPeer::actAdvanceExecute(form);
    watch.SetEnabled(false);
    EXPECT_EQ(step, kClosing) << "the dialog closed before the checks";
    EXPECT_EQ(form.Jobs().size(), 1u);
    form.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  EXPECT_TRUE(ran);
}

}  // namespace
