// The program's dialogs by the keyboard alone on the X11 host: the options and the per-job settings
// open by their keys, Tab and Shift+Tab reach every visible, enabled control that takes input once
// per round (a radio group once), every drop-down opened and closed by Escape leaves its dialog up,
// a dialog closed by Alt+N leaves the main window taking keys, a path typed fast into the Output box
// arrives whole, and a click outside an open menu, on the program or off it, closes it without
// acting beneath.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "app/AboutFrm.h"
#include "app/AddFolderFrm.h"
#include "app/AdvanceSettingsFrm.h"
#include "app/EditProfileFrm.h"
#include "app/FormatPanels.h"
#include "app/OutputSettingsFrm.h"
#include "app/SelectStreamFrm.h"
#include "app/TagEditFrm.h"
#include "app/ThreeGPPanel.h"
#include "engine/VideoInfoReader.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/CheckComboBox.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Notebook.h"
#include "skin/controls/Panel.h"
#include "skin/controls/TrackBar.h"
#include "skin/shell/SkinTabs.h"
#include "testsupport/PopupMenus.h"
#include "testsupport/Process.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/TabCtrls.h"
#include "win32/Screen.h"
// Xlib last: its macros would break the headers above.
#include "X11ProgramSupport.h"
#include "win32/Input.h"

namespace {

using namespace x11app;

// The dialog's controls that take input, each standing for its inner windows (a combo's edit, a
// spin edit's field, a list box's list). A radio group is one stop: its checked radio, or each
// while none is checked.
bool TakesInput(TControl* control) {
  if (auto* box = dynamic_cast<TspSkinCheckRadioBox*>(control)) {
    if (!box->CanFocused()) return false;
    if (!box->Radio() || box->GroupIndex == 0 || box->Checked()) return true;
    for (int i = 0; i < box->Parent()->ControlCount(); ++i) {
      auto* other = dynamic_cast<TspSkinCheckRadioBox*>(box->Parent()->Controls(i));
      if (other && other->Radio() && other->GroupIndex == box->GroupIndex && other->Checked()) return false;
    }
    return true;
  }
  // A notebook's page buttons: one stop, the arrows choosing the page.
  if (auto* book = dynamic_cast<TspSkinNotebook*>(control)) return book->ButtonsMode();
  // A panel holding windowless items that hold no focus (tool buttons, links): one stop, the arrows
  // walking the items.
  if (auto* panel = dynamic_cast<TspSkinPanel*>(control)) return panel->TabStop();
  return dynamic_cast<TspSkinButton*>(control) || dynamic_cast<TspSkinCustomComboBox*>(control) ||
         dynamic_cast<TspSkinCustomCheckComboBox*>(control) || dynamic_cast<TspSkinSpinEdit*>(control) ||
         dynamic_cast<TspSkinTrackBar*>(control) || dynamic_cast<TCustomEdit*>(control) ||
         dynamic_cast<TCustomListView*>(control) || dynamic_cast<TCustomTreeView*>(control) ||
         dynamic_cast<TCustomListBox*>(control) || dynamic_cast<TCustomTabControl*>(control);
}

bool Usable(TControl* control) {
  for (TControl* c = control; c; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  auto* windowed = dynamic_cast<TWinControl*>(control);
  return windowed && windowed->HandleAllocated() && IsWindowVisible(windowed->Handle());
}

void Collect(TWinControl* parent, std::vector<TWinControl*>& out) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (!child || !Usable(child)) continue;
    if (TakesInput(child)) out.push_back(child);
    // A page control, a notebook and a panel that is a stop of its own take the arrows and hold
    // other controls.
    if (!TakesInput(child) || dynamic_cast<TCustomTabControl*>(child) || dynamic_cast<TspSkinPanel*>(child))
      Collect(child, out);
  }
}

std::string NameOf(const TControl* control) {
  if (!control) return "(none)";
  return control->Name().empty() ? std::string("(a ") + typeid(*control).name() + ")" : control->Name();
}

class X11Keyboard : public X11Program {
 protected:
  // The input control that holds the keyboard focus: the focus window's nearest control among
  // `inputs`.
  static TWinControl* Focused(const std::vector<TWinControl*>& inputs) {
    for (HWND window = GetFocus(); window; window = GetParent(window)) {
      TWinControl* control = FindControl(window);
      if (control && std::find(inputs.begin(), inputs.end(), control) != inputs.end()) return control;
    }
    return nullptr;
  }
  void Activate(TCustomForm& form) {
    SetForegroundWindow(form.Handle());
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == form.Handle(); })) << form.Caption() << " is not active";
  }
  // Walks the focus with Tab (or Shift+Tab) round the dialog and checks that every input control
  // is reached once per round. `where` names the dialog and page in the failures.
  void Walk(TCustomForm& form, bool forward, const std::string& where) {
    SCOPED_TRACE(where + (forward ? ", Tab" : ", Shift+Tab"));
    std::vector<TWinControl*> inputs;
    Collect(&form, inputs);
    ASSERT_FALSE(inputs.empty());
    Activate(form);
    const std::string key = forward ? "Tab" : "shift+Tab";
    std::vector<TWinControl*> round;
    TWinControl* first = nullptr;
    for (std::size_t step = 0; step < inputs.size() * 2 + 4; ++step) {
      TWinControl* before = Focused(inputs);
      HWND focusBefore = GetFocus();
      Tool({"xdotool", "key", key});
      // Each Tab moves the focus where there is more than one input: a short wait on a loaded
      // machine let the next Tab go out before this one arrived, and the two counted as one step.
      PumpUntil([&] { return GetFocus() != focusBefore; }, inputs.size() > 1 ? 15000 : 1500);
      TWinControl* now = Focused(inputs);
      if (!now) {
        ADD_FAILURE() << "Tab from " << NameOf(before) << " went to " << NameOf(FindControl(GetFocus()))
                      << ", no input control";
        continue;
      }
      if (!first) {
        first = now;
        continue;
      }
      if (now == first) break;
      round.push_back(now);
    }
    round.push_back(first);
    std::map<TWinControl*, int> seen;
    std::string path;
    for (TWinControl* control : round) {
      ++seen[control];
      path += " " + NameOf(control);
    }
    for (TWinControl* control : inputs) {
      EXPECT_EQ(seen[control], 1) << NameOf(control) << " reached " << seen[control] << " times in the round:" << path;
    }
  }
  // Opens each drop-down of the dialog with Alt+Down and closes it with Escape: the list closes,
  // the dialog stays.
  void EscapeEachDropDown(TCustomForm& form, const std::string& where) {
    SCOPED_TRACE(where);
    std::vector<TWinControl*> inputs;
    Collect(&form, inputs);
    Activate(form);
    for (TWinControl* control : inputs) {
      auto* combo = dynamic_cast<TspSkinCustomComboBox*>(control);
      auto* checks = dynamic_cast<TspSkinCustomCheckComboBox*>(control);
      if (!combo && !checks) continue;
      SCOPED_TRACE(NameOf(control));
      auto open = [&] { return combo ? combo->IsPopupVisible() : checks->IsPopupVisible(); };
      control->SetFocus();
      Tool({"xdotool", "key", "alt+Down"});
      if (!PumpUntil(open, 3000)) {
        ADD_FAILURE() << "Alt+Down opened no list";
        continue;
      }
      Tool({"xdotool", "key", "Escape"});
      EXPECT_TRUE(PumpUntil([&] { return !open(); }, 3000)) << "the list stayed open";
      PumpFor(100);
      EXPECT_EQ(form.ModalResult, mrNone) << "Escape reached the dialog";
      EXPECT_TRUE(IsWindowVisible(form.Handle()));
      form.ModalResult = mrNone;
    }
  }
  // Both checks on the dialog as it shows now.
  void Check(TCustomForm& form, const std::string& where) {
    Walk(form, true, where);
    Walk(form, false, where);
    EscapeEachDropDown(form, where);
  }
  // Each page of `pages` in turn, with `changed` after the switch.
  void CheckPages(TCustomForm& form, TspSkinPageControl* pages, const std::string& where,
                  const std::function<void()>& changed = {}) {
    for (int i = 0; i < pages->PageCount(); ++i) {
      if (!pages->Pages(i)->TabVisible()) continue;
      pages->SetActivePageIndex(i);
      if (changed) changed();
      PumpFor(50);
      Check(form, where + ", page " + pages->Pages(i)->Caption());
    }
  }
  // Runs `show`, which shows a dialog modally or has the program show one (Typed), and, once a
  // form other than `main` is active, `check` on it from a timer inside its loop, then cancels it.
  void WhileShown(tarnwick::TMainForm& main, const std::function<void()>& show,
                  const std::function<void(TCustomForm&)>& check) {
    TTimer watch(nullptr);
    watch.SetInterval(200);
    bool checked = false;
    watch.SetOnTimer([&](TObject*) {
      TCustomForm* shown = ::Screen->ActiveForm();
      if (!shown || shown == &main || !IsWindowVisible(shown->Handle())) return;
      watch.SetEnabled(false);
      checked = true;
      check(*shown);
      shown->ModalResult = mrCancel;
    });
    show();
    // A dialog a key opens shows and goes inside this wait.
    PumpUntil([&] { return checked && ::Screen->ActiveForm() == &main; }, 30000);
    EXPECT_TRUE(checked) << "the dialog did not show";
  }
  // Types `key` to the main window, as a user opens a dialog from it.
  std::function<void()> Typed(tarnwick::TMainForm& main, const char* key) {
    return [this, &main, key] {
      Activate(main);
      Tool({"xdotool", "key", key});
    };
  }

  void ClickOn(TControl& control) {
    const TPoint at = control.ClientToScreen(TPoint{control.Width() - 8, control.Height() / 2});
    Tool({"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y), "click", "1"});
  }

  // A two-second clip with sound.
  std::string Clip() {
    const std::string clip = clips / "clip.avi";
    std::string errors;
    EXPECT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=s=320x240:r=25:d=2", "-f", "lavfi", "-i",
                                        "sine=d=2", "-c:v", "mpeg4", "-c:a", "mp3", "-shortest", clip},
                                       &errors))
        << errors;
    return clip;
  }
  // The main window shown with `clip` as its one job.
  void ShowWithClip(tarnwick::TMainForm& main, const std::string& clip) {
    auto job = std::make_unique<TConvertJob>(clip);
    ASSERT_TRUE(job->AnalyseSource());
    ShowWithJob(main, std::move(job));
  }
  // The main window shown with `clip` as its one job, selected, as the per-job dialogs want it.
  TConvertJob* ShowWithSelectedClip(tarnwick::TMainForm& main, const std::string& clip) {
    ShowWithClip(main, clip);
    EXPECT_EQ(main.Jobs().size(), 1u);
    if (main.Jobs().size() != 1) return nullptr;
    main.lvFileList->Items()->Item(0)->SetSelected(true);
    return main.Jobs().front().get();
  }

  testsupport::TempDir clips;
};

TEST_F(X11Keyboard, TabReachesEveryInputOfEveryDialogAndEscapeClosesOnlyTheOpenList) {
  const std::string clip = Clip();
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& main) {
    // The per-job settings are for the one selected job.
    TConvertJob* listed = ShowWithSelectedClip(main, clip);
    ASSERT_NE(listed, nullptr);

    WhileShown(main, [&] { TOwnedComponent<tarnwick::TOutputSettingsForm>(TForm::Create<tarnwick::TOutputSettingsForm>(&main))->ShowModal(); },
               [&](TCustomForm& form) { Check(form, "Output Settings"); });
    WhileShown(main, Typed(main, "ctrl+p"),
               [&](TCustomForm& form) {
                 auto& editor = dynamic_cast<tarnwick::TEditProfileForm&>(form);
                 CheckPages(form, editor.pcFormats, "profile editor", [&] { editor.pcFormatsChange(editor.pcFormats); });
               });
    WhileShown(main, Typed(main, "ctrl+d"),
               [&](TCustomForm& form) {
                 auto& advance = dynamic_cast<tarnwick::TAdvanceForm&>(form);
                 CheckPages(form, advance.PageControl, "per-job settings", [&] { advance.PageControlChange(); });
               });
    WhileShown(main, Typed(main, "ctrl+o"), [&](TCustomForm& form) { Check(form, "Options"); });
    WhileShown(main, [&] { TOwnedComponent<tarnwick::TTagEditForm>(TForm::Create<tarnwick::TTagEditForm>(&main, listed))->ShowModal(); },
               [&](TCustomForm& form) { Check(form, "tags"); });
    WhileShown(main, [&] { TOwnedComponent<tarnwick::TAddFolderForm>(TForm::Create<tarnwick::TAddFolderForm>(&main))->ShowModal(); },
               [&](TCustomForm& form) { Check(form, "add folder"); });
    WhileShown(main, [&] { TOwnedComponent<tarnwick::TAboutForm>(TForm::Create<tarnwick::TAboutForm>(&main))->ShowModal(); },
               [&](TCustomForm& form) { Check(form, "About"); });
    TVideoInfoReader source(clip);
    ASSERT_TRUE(source.Read());
    WhileShown(main, [&] { TOwnedComponent<tarnwick::TSelectStreamForm>(TForm::Create<tarnwick::TSelectStreamForm>(&main, &source))->ShowModal(); },
               [&](TCustomForm& form) { Check(form, "stream choice"); });
    for (const bool save : {false, true}) {
      WhileShown(main,
                 [&] {
                   if (save) {
                     TSaveDialog dialog(nullptr);
                     dialog.Execute();
                   } else {
                     TOpenDialog dialog(nullptr);
                     dialog.Execute();
                   }
                 },
                 [&](TCustomForm& form) { Check(form, save ? "save file" : "open file"); });
    }
    main.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
}

// Keys that need no window manager, one row each, on the bare X server: Alt+F4 cancels a dialog,
// Alt+Space opens the main window's system menu and Escape closes it, the trim track bar's Home,
// End, Page Down and Page Up cross the clip, and Alt+F4 on the main window ends the program.
TEST_F(X11Keyboard, WithoutAWindowManagerAltF4AltSpaceAndTheTrackBarKeysAct) {
  const std::string clip = Clip();
  bool ended = false;
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& main) {
    ShowWithClip(main, clip);
    ASSERT_EQ(main.Jobs().size(), 1u);
    main.lvFileList->Items()->Item(0)->SetSelected(true);
    // Alt+F4 on a dialog is its Cancel.
    WhileShown(main, Typed(main, "ctrl+o"), [&](TCustomForm& form) {
      SCOPED_TRACE("Alt+F4 on the options");
      Activate(form);
      Tool({"xdotool", "key", "alt+F4"});
      EXPECT_TRUE(PumpUntil([&] { return form.ModalResult == mrCancel; }, 5000)) << "Alt+F4 left the dialog open";
    });
    {
      SCOPED_TRACE("Alt+Space on the main window");
      Activate(main);
      Tool({"xdotool", "key", "alt+space"});
      EXPECT_TRUE(PumpUntil(testsupport::PopupMenuShown, 5000)) << "no system menu";
      Tool({"xdotool", "key", "Escape"});
      EXPECT_TRUE(PumpUntil([&] { return !testsupport::PopupMenuShown(); }, 5000)) << "Escape left the system menu open";
    }
    WhileShown(main, Typed(main, "ctrl+d"), [&](TCustomForm& form) {
      auto& advance = dynamic_cast<tarnwick::TAdvanceForm&>(form);
      TspSkinTrackBar& bar = *advance.tbPreview;
      ASSERT_GT(bar.PageSize, 0);
      bar.SetFocus();
      ASSERT_TRUE(PumpUntil([&] { return bar.Focused(); }));
      const struct {
        const char* key;
        int value;
      } rows[] = {{"End", bar.MaxValue()}, {"Home", bar.MinValue()}, {"Next", bar.MinValue() + bar.PageSize},
                  {"Next", bar.MinValue() + 2 * bar.PageSize}, {"Prior", bar.MinValue() + bar.PageSize}};
      for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        Tool({"xdotool", "key", row.key});
        EXPECT_TRUE(PumpUntil([&] { return bar.Value() == row.value; }, 3000)) << "at " << bar.Value();
      }
      Tool({"xdotool", "key", "alt+F4"});
      EXPECT_TRUE(PumpUntil([&] { return form.ModalResult == mrCancel; }, 5000)) << "Alt+F4 left the dialog open";
    });
    // Alt+F4 on the main window is the program's close.
    Activate(main);
    Tool({"xdotool", "key", "alt+F4"});
    // The program's close ends the loop: the wait stops at its quit message.
    const platform::PumpResult result = platform::PumpUntil([] { return false; }, 10000);
    ended = result == platform::PumpResult::Quit;
    if (!ended) main.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  EXPECT_TRUE(ended) << "Alt+F4 did not close the main window";
}

// Alt+Space on a dialog whose push button has the focus, on the bare X server: xdotool lets Alt go
// before Space, as many hands do. The dialog's system menu opens (its one item, Close) and Escape
// closes it; no button is pressed by the Space's release (the per-job dialog closed as OK, the
// options deleted a row or reset their fields), and the dialog stays. Every push button that can
// take the focus on each dialog's first page takes a turn.
TEST_F(X11Keyboard, WithoutAWindowManagerAltSpaceOnAFocusedButtonOpensTheSystemMenuAndPressesNothing) {
  const std::string clip = Clip();
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& main) {
    TConvertJob* listed = ShowWithSelectedClip(main, clip);
    ASSERT_NE(listed, nullptr);
    auto check = [&](const std::string& where) {
      return [this, where](TCustomForm& form) {
        std::vector<TWinControl*> inputs;
        Collect(&form, inputs);
        Activate(form);
        int buttons = 0;
        for (TWinControl* control : inputs) {
          auto* button = dynamic_cast<TspSkinButton*>(control);
          if (!button || !button->CanFocused()) continue;
          SCOPED_TRACE(where + ", " + NameOf(button));
          ++buttons;
          int pressed = 0;
          const TNotifyEvent own = button->OnClick;
          button->OnClick = [&](TObject*) { ++pressed; };
          button->SetFocus();
          EXPECT_TRUE(PumpUntil([&] { return button->Focused(); }, 3000));
          Tool({"xdotool", "key", "alt+space"});
          EXPECT_TRUE(PumpUntil(testsupport::PopupMenuShown, 5000)) << "no system menu";
          Tool({"xdotool", "key", "Escape"});
          EXPECT_TRUE(PumpUntil([&] { return !testsupport::PopupMenuShown(); }, 5000)) << "Escape left the menu open";
          PumpFor(100);
          button->OnClick = own;
          EXPECT_EQ(pressed, 0) << "the button was pressed";
          EXPECT_EQ(form.ModalResult, mrNone) << "the dialog was answered";
          EXPECT_TRUE(IsWindowVisible(form.Handle()));
          form.ModalResult = mrNone;
        }
        EXPECT_GT(buttons, 0) << where << " has no push button";
      };
    };
    WhileShown(main, Typed(main, "ctrl+d"), check("per-job settings"));
    WhileShown(main, Typed(main, "ctrl+o"), check("Options"));
    WhileShown(main, Typed(main, "ctrl+p"), check("profile editor"));
    WhileShown(main, [&] { TOwnedComponent<tarnwick::TOutputSettingsForm>(TForm::Create<tarnwick::TOutputSettingsForm>(&main))->ShowModal(); },
               check("Output Settings"));
    WhileShown(main, [&] { TOwnedComponent<tarnwick::TTagEditForm>(TForm::Create<tarnwick::TTagEditForm>(&main, listed))->ShowModal(); },
               check("tags"));
    WhileShown(main, [&] { TOwnedComponent<tarnwick::TAboutForm>(TForm::Create<tarnwick::TAboutForm>(&main))->ShowModal(); },
               check("About"));
    TVideoInfoReader source(clip);
    ASSERT_TRUE(source.Read());
    WhileShown(main, [&] { TOwnedComponent<tarnwick::TSelectStreamForm>(TForm::Create<tarnwick::TSelectStreamForm>(&main, &source))->ShowModal(); },
               check("stream choice"));
    EXPECT_EQ(main.Jobs().size(), 1u);
    main.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
}

// What a user did before the main window stopped taking keys: the job's settings opened and
// closed by keys, the profile editor (Ctrl+P) on its 3GP page, a codec chosen from its list, the
// bitrate list opened and closed, the editor closed with Escape and its question answered with
// Alt+N. The dialogs go while Alt is still down, and X sends its release to a window already gone:
// it must not be lost, or every later key is an Alt combination and the main window answers none.
// Ctrl+S afterwards opens the settings again. Alt+N is typed by a tool running beside the program,
// as a user types it: a tool the program waits for would have every key queued before the question
// goes.
TEST_F(X11Keyboard, AfterAQuestionAnsweredWithAltNTheMainWindowStillTakesKeys) {
  const std::string clip = Clip();
  tarnwick::StartUpHooks hooks;
  bool reopened = false;
  constexpr int kRunning = -2;
  std::atomic<int> altNExit{kRunning};
  std::thread altN;
  hooks.loopStarting = [&](tarnwick::TMainForm& main) {
    ShowWithClip(main, clip);
    ASSERT_EQ(main.Jobs().size(), 1u);
    main.lvFileList->Items()->Item(0)->SetSelected(true);
    auto active = [] { return ::Screen->ActiveForm(); };
    auto editor = [&] { return dynamic_cast<tarnwick::TEditProfileForm*>(active()); };
    auto panel = [&] { return dynamic_cast<tarnwick::T3GPPanel*>(editor()->Panel(pf3GP)); };
    struct Step {
      const char* waitsFor;
      std::function<bool()> ready;
      std::function<void()> act;
    };
    const std::vector<Step> steps{
        {"the main window", [&] { return active() == &main; }, [&] { Tool({"xdotool", "key", "ctrl+s"}); }},
        {"the settings", [&] { return active() && active() != &main; }, [&] { Tool({"xdotool", "key", "Escape"}); }},
        {"the main window again", [&] { return active() == &main; }, [&] { Tool({"xdotool", "key", "ctrl+p"}); }},
        {"the profile editor", [&] { return editor() != nullptr; },
         [&] {
           tarnwick::TEditProfileForm& shown = *editor();
           for (int i = 0; i < shown.pcFormats->PageCount(); ++i) {
             if (shown.pcFormats->Pages(i)->Caption() == "3GP") shown.pcFormats->SetActivePageIndex(i);
           }
           shown.pcFormatsChange(shown.pcFormats);
           ClickOn(*panel()->cbAudioCodec);
         }},
        {"the codec list", [&] { return panel()->cbAudioCodec->IsPopupVisible(); },
         [&] { Tool({"xdotool", "key", "Down", "Return"}); }},
        {"the codec list closed", [&] { return !panel()->cbAudioCodec->IsPopupVisible(); },
         [&] {
           ClickOn(*panel()->cbAudioBitrate);
         }},
        {"the bitrate list", [&] { return panel()->cbAudioBitrate->IsPopupVisible(); },
         [&] { Tool({"xdotool", "key", "Escape"}); }},
        {"the bitrate list closed", [&] { return !editor() || !panel()->cbAudioBitrate->IsPopupVisible(); },
         [&] { if (editor()) Tool({"xdotool", "key", "Escape"}); }},
        {"the question", [&] { return active() && active() != &main && !editor(); },
         [&] {
           altN = std::thread([&] {
             altNExit = testsupport::RunProcess({"xdotool", "key", "alt+n"}).exitCode;
           });
         }},
        {"the main window after the editor and Alt let go",
         [&] { return active() == &main && altNExit.load() != kRunning; },
         [&] { Tool({"xdotool", "key", "ctrl+s"}); }},
        {"the settings by Ctrl+S", [&] { return active() && active() != &main; },
         [&] {
           reopened = true;
           active()->ModalResult = mrCancel;
         }},
    };
    std::size_t next = 0;
    DWORD since = GetTickCount();
    TTimer script(nullptr);
    script.SetInterval(150);
    script.SetOnTimer([&](TObject*) {
      if (next >= steps.size()) return;
      if (!steps[next].ready()) {
        if (GetTickCount() - since > 15000) {
          ADD_FAILURE() << "waited in vain for " << steps[next].waitsFor;
          next = steps.size();
          if (TCustomForm* shown = active(); shown && shown != &main) shown->ModalResult = mrCancel;
        }
        return;
      }
      const Step& step = steps[next++];
      since = GetTickCount();
      step.act();
    });
    PumpUntil([&] { return next >= steps.size() && active() == &main; }, 120000);
    script.SetEnabled(false);
    main.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  if (altN.joinable()) altN.join();
  EXPECT_EQ(altNExit.load(), 0) << "xdotool failed to type Alt+N";
  EXPECT_TRUE(reopened) << "the main window took no key after the question";
}

// A long path typed over the Output box's own with three jobs listed, at a typist's pace and as
// fast as xdotool sends keys: the box and every job's target hold it whole. Ctrl+A comes first, as
// a user selects the old path to type over it; each path has an "a" past its first characters,
// where a key press left untranslated by a short cut once turned the next "a" into Ctrl+A and
// everything typed before it was replaced.
TEST_F(X11Keyboard, APathTypedFastOverTheOutputBoxArrivesWholeInTheBoxAndEveryTarget) {
  const std::string clip = Clip();
  const std::vector<std::string> names{"one", "two", "three"};
  for (const std::string& name : names) std::filesystem::copy_file(clip, clips / (name + ".avi"));
  testsupport::TempDir typedRoot;
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& main) {
    // However the check ends, the program's loop must end too.
    struct CloseAtEnd {
      tarnwick::TMainForm& form;
      ~CloseAtEnd() { form.Close(); }
    } closeAtEnd{main};
    for (const std::string& name : names) ShowWithClip(main, clips / (name + ".avi"));
    ASSERT_EQ(main.Jobs().size(), 3u);
    Activate(main);
    TspSkinEdit& box = *main.edtOutputFolder;
    const TPoint at = box.ClientToScreen(TPoint{20, box.Height() / 2});
    Tool({"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y), "click", "1"});
    ASSERT_TRUE(PumpUntil([&] { return box.Focused(); })) << "the box took no focus";
    for (const int delayMs : {20, 5, 0}) {
      SCOPED_TRACE("xdotool type --delay " + std::to_string(delayMs));
      const std::string path =
          typedRoot / ("typed at " + std::to_string(delayMs) + " ms/Summer holidays 2026/at the lake with friends/camera two");
      Tool({"xdotool", "key", "ctrl+a"});
      int typed = -1;
      WhilePumping([&] {
        typed = testsupport::RunProcess({"xdotool", "type", "--delay", std::to_string(delayMs), path}).exitCode;
      });
      ASSERT_EQ(typed, 0) << "xdotool failed to type";
      PumpUntil([&] { return box.Text() == path; }, 10000);
      EXPECT_EQ(box.Text(), path);
      for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(main.Jobs()[i]->OutputPath, path + "/" + names[i] + main.Jobs()[i]->GetProfile()->DefaultExt());
    }
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
}

// The Output box's context menu open over the main window: a click on another job's row closes it
// and selects nothing; the next click on the row selects it.
TEST_F(X11Keyboard, AClickOutsideAnOpenMenuClosesItAndActsOnNothingBeneath) {
  const std::string clip = Clip();
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& main) {
    ShowWithClip(main, clip);
    ShowWithClip(main, clip);
    EXPECT_EQ(main.Jobs().size(), 2u);
    // The list holds its rows' data itself: an item is asked for afresh each time.
    auto selected = [&](int index) { return main.lvFileList->Items()->Item(index)->Selected(); };
    Activate(main);
    auto click = [&](TControl& control, TPoint at, const char* button) {
      const TPoint p = control.ClientToScreen(at);
      Tool({"xdotool", "mousemove", "--sync", std::to_string(p.x), std::to_string(p.y), "click", button});
    };
    auto onRow = [&](int index) {
      const TRect row = main.lvFileList->Items()->Item(index)->DisplayRect(drBounds);
      return TPoint{row.left + 40, (row.top + row.bottom) / 2};
    };
    click(*main.lvFileList, onRow(0), "1");
    EXPECT_TRUE(PumpUntil([&] { return selected(0) && !selected(1); })) << "a click chose no row";
    click(*main.edtOutputFolder, TPoint{20, main.edtOutputFolder->Height() / 2}, "3");
    if (!PumpUntil(testsupport::PopupMenuShown)) {
      ADD_FAILURE() << "no context menu";
      main.Close();
      return;
    }
    const TPoint onSecond = onRow(1);
    click(*main.lvFileList, onSecond, "1");
    EXPECT_TRUE(PumpUntil([&] { return !testsupport::PopupMenuShown(); })) << "the menu stayed open";
    PumpFor(300);
    EXPECT_TRUE(selected(0));
    EXPECT_FALSE(selected(1)) << "the click that closed the menu selected the row beneath";
    click(*main.lvFileList, onSecond, "1");
    EXPECT_TRUE(PumpUntil([&] { return selected(1) && !selected(0); })) << "the next click did not act";
    // A click off the program's windows, on the bare screen, closes it too: the open menu holds
    // the pointer grab.
    click(*main.edtOutputFolder, TPoint{20, main.edtOutputFolder->Height() / 2}, "3");
    ASSERT_TRUE(PumpUntil(testsupport::PopupMenuShown)) << "no context menu the second time";
    const TRect bounds = main.BoundsRect();
    const int offX = bounds.right + 20, offY = bounds.bottom + 20;
    ASSERT_LT(offX, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_LT(offY, GetSystemMetrics(SM_CYSCREEN));
    Tool({"xdotool", "mousemove", "--sync", std::to_string(offX), std::to_string(offY), "click", "1"});
    EXPECT_TRUE(PumpUntil([&] { return !testsupport::PopupMenuShown(); })) << "a click on the bare screen left the menu open";
    main.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
}

}  // namespace
