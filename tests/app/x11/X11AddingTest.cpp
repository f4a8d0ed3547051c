// Jobs added on the X11 host as a user adds them: "Add Files" through the skinned open dialog, a
// whole path typed and taken with Enter, then two files picked in its list with the mouse and
// opened; a row of the job list clicked; "Add Folder" with a folder picked in its tree, the search
// running with its count shown; each way ending with rows in the job list, the screens kept as PNG.
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// The program's headers before the fixtures', which end with Xlib and its macros.
#include "app/AddFolderFrm.h"
#include "app/AnalysisVideoInfoFrm.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/ShellListView.h"
#include "skin/shell/ShellTreeView.h"
#include "vcl/ComCtrls.h"

#include "ShellTestSupport.h"
#include "X11ProgramSupport.h"
#include "win32/Input.h"

namespace {

using namespace x11app;

using shelltest::EnvironmentValue;

// What the user does once the screen shows what they wait for: each step's test is tried on a
// timer, which also ticks inside the program's modal dialogs, and its action runs once it holds.
class UserSteps {
 public:
  struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  UserSteps() : timer_(nullptr) {
    timer_.SetInterval(150);
    timer_.SetOnTimer([this](TObject*) { Tick(); });
  }
  void Add(std::string name, std::function<bool()> ready, std::function<void()> act) {
    if (steps_.empty()) since_ = GetTickCount();
    steps_.push_back(Step{std::move(name), std::move(ready), std::move(act)});
  }
  // The step waited for is seen moving on: its patience starts again.
  void Progressed() { since_ = GetTickCount(); }
  bool Done() const { return steps_.empty() && !cancelling_; }
  bool GaveUp() const { return cancelling_; }
  // The step still waited for, for the failure message.
  std::string Waiting() const { return steps_.empty() ? std::string() : steps_.front().name; }

 private:
  void Tick() {
    // The steps are gone once the check gave up: dialogs shown after that are cancelled too.
    if (busy_ || (steps_.empty() && !cancelling_)) return;
    if (!cancelling_ && !steps_.front().ready()) {
      // A step that never comes would leave the program's modal dialog up for ever: it fails, and
      // the dialogs shown are cancelled so that the test ends.
      if (GetTickCount() - since_ < kPatienceMs) return;
      TCustomForm* shown = ::Screen->ActiveForm();
      ADD_FAILURE() << "waited in vain for " << steps_.front().name << "; shown: "
                    << (shown ? typeid(*shown).name() + std::string(" \"") + shown->Caption() + "\"" : "nothing");
      steps_.clear();
      cancelling_ = true;
    }
    if (cancelling_) {
      // Every dialog shown, not only the active one: on a busy machine a dialog may show before it
      // has the keyboard, and one left up keeps the check from ending.
      for (int i = 0; i < ::Screen->FormCount(); ++i) {
        TCustomForm* shown = ::Screen->Forms(i);
        if (shown && shown != mainForm_ && shown->HandleAllocated() && IsWindowVisible(shown->Handle()) &&
            shown->ModalResult == mrNone)
          shown->ModalResult = mrCancel;
      }
      return;
    }
    // The action may pump (a tool's run, a screenshot): the timer must not re-enter.
    busy_ = true;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step.act();
    busy_ = false;
    since_ = GetTickCount();
  }
  static constexpr DWORD kPatienceMs = 90000;
  TTimer timer_;
  DWORD since_ = GetTickCount();
  bool cancelling_ = false;
  TCustomForm* mainForm_ = Application->MainForm();
  std::deque<Step> steps_;
  bool busy_ = false;
};

template <class T>
T* ShownForm() {
  auto* form = dynamic_cast<T*>(::Screen->ActiveForm());
  return form && form->HandleAllocated() && IsWindowVisible(form->Handle()) ? form : nullptr;
}

// A form of that class shown on the screen, whether or not it has the keyboard.
template <class T>
T* VisibleForm() {
  for (int i = 0; i < ::Screen->FormCount(); ++i) {
    auto* form = dynamic_cast<T*>(::Screen->Forms(i));
    if (form && form->HandleAllocated() && IsWindowVisible(form->Handle())) return form;
  }
  return nullptr;
}

class X11Adding : public X11Program {
 protected:
  void SetUp() override {
    X11Program::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directories(home / "Clips");
    std::ofstream(data_ / "LastSettings.ini") << "[LastSettings]\nOutputFolder=" << output.path() << "\n";
  }
  // A two-second moving clip in the home's Clips folder.
  std::string Clip(const std::string& name) {
    const std::string path = home / ("Clips/" + name);
    std::string errors;
    EXPECT_TRUE(testsupport::RunFfmpeg(
        {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-c:v", "mpeg4", path}, &errors))
        << errors;
    return path;
  }
  void Shoot(HWND window, const std::string& name) {
    windows_ = {window};
    UpdateAll();
    windows_.clear();
    RECT bounds;
    GetWindowRect(window, &bounds);
    SavePng(Screenshot(bounds), bounds.right - bounds.left, bounds.bottom - bounds.top, ShotPath(name));
  }
  void ClickAt(TPoint p, const char* modifier = nullptr) {
    std::vector<std::string> argv{"xdotool", "mousemove", "--sync", std::to_string(p.x), std::to_string(p.y)};
    if (modifier) argv.insert(argv.end(), {"keydown", modifier});
    argv.insert(argv.end(), {"click", "1"});
    if (modifier) argv.insert(argv.end(), {"keyup", modifier});
    Tool(argv);
  }
  void Click(TControl* control, int x = -1, int y = -1) {
    ClickAt(control->ClientToScreen(TPoint{x < 0 ? control->Width() / 2 : x, y < 0 ? control->Height() / 2 : y}));
  }
  // The centre of a main skin button on the screen.
  TPoint SkinButton(tarnwick::TMainForm& form, const std::string& id) {
    TspActiveSkinObject* object = form.SkinnedForm()->ObjectByName(id);
    EXPECT_NE(object, nullptr) << id;
    if (!object) return TPoint{};
    const TRect r = form.SkinnedForm()->ObjectRectToScreen(object->ObjectRect);
    return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The analysis closes by itself when every file is readable; the output settings are taken with
  // Enter, as the user would.
  void AcceptTheSettings(UserSteps& steps) {
    // The key is pressed again every two seconds until the dialog goes; after 20 s the dialog is
    // cancelled, so that the check fails rather than waits for ever.
    auto pressed = std::make_shared<DWORD>(GetTickCount());
    auto since = std::make_shared<DWORD>(GetTickCount());
    steps.Add("the output settings dialog", [] { return ShownOutputSettings() != nullptr; }, [this, pressed, since] {
      *pressed = *since = GetTickCount();
      Tool({"xdotool", "key", "Return"});
    });
    steps.Add("the output settings dialog taking Enter", [this, pressed, since] {
      TForm* form = ShownOutputSettings();
      if (!form) return true;
      if (GetTickCount() - *since > 20000) {
        ADD_FAILURE() << "the output settings dialog did not take Enter";
        form->ModalResult = mrCancel;
        return true;
      }
      if (GetTickCount() - *pressed > 2000) {
        *pressed = GetTickCount();
        SetForegroundWindow(form->Handle());
        Tool({"xdotool", "key", "Return"});
      }
      return false;
    }, [] {});
  }
  static std::vector<std::string> Sources(tarnwick::TMainForm& form) {
    std::vector<std::string> paths;
    for (const auto& job : form.Jobs()) paths.push_back(job->Source.GetFileName());
    return paths;
  }
  static std::vector<int> SelectedRows(tarnwick::TMainForm& form) {
    std::vector<int> rows;
    for (int i = 0; i < form.lvFileList->Items()->Count(); ++i)
      if (form.lvFileList->Items()->Item(i)->Selected()) rows.push_back(i);
    return rows;
  }
  void ShowMainForm(tarnwick::TMainForm& form) {
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form.Handle()) != FALSE; }));
    windows_ = {form.Handle()};
    UpdateAll();
    windows_.clear();
  }
  // Pumps until the steps are done and `done` holds, three minutes at most.
  void Run(UserSteps& steps, const std::function<bool()>& done) {
    EXPECT_TRUE(PumpUntil([&] { return steps.GaveUp() || (steps.Done() && done()); }, 180000))
        << "still waiting for " << steps.Waiting();
  }

  testsupport::TempDir home, config, output;
  EnvironmentValue homeValue{"HOME", home.path()};
  EnvironmentValue configValue{"XDG_CONFIG_HOME", config.path()};
  platform::ScopedService<platform::RecordingLauncher> launcher;
};

// The main window closed on every way out of a check, which ends the program's loop.
struct ClosedAtEnd {
  tarnwick::TMainForm& form;
  ~ClosedAtEnd() { form.Close(); }
};

// The list item's centre on the screen.
TPoint ItemCentre(TCustomListView* list, int index) {
  const TRect r = list->Items()->Item(index)->DisplayRect(drLabel);
  return list->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

int ListedAt(TspSkinFileListView* list, const std::string& name) {
  for (int i = 0; i < list->FolderCount(); ++i)
    if (list->GetFolder(i)->DisplayName() == name) return i;
  return -1;
}

TEST_F(X11Adding, AddFilesTakesATypedPathWithEnterAndTwoFilesPickedInTheListThenARowIsClicked) {
  const std::string first = Clip("first.avi"), second = Clip("second.avi"), third = Clip("third.avi");
  const std::string clips = home / "Clips";
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    ClosedAtEnd closed{form};
    ShowMainForm(form);
    UserSteps steps;
    // 1. Alt+A, the whole path typed, Enter.
    steps.Add("the open dialog", [] { return ShownForm<TspOpenDlgForm>() != nullptr; }, [&] {
      TspOpenDlgForm* dialog = ShownForm<TspOpenDlgForm>();
      EXPECT_TRUE(dialog->FileNameEdit->Focused()) << "the name edit takes the keys";
      Tool({"xdotool", "type", "--delay", "20", first});
      PumpFor(300);
      EXPECT_EQ(dialog->FileNameEdit->Text(), first);
      Shoot(dialog->Handle(), "add-1-typed-path.png");
      Tool({"xdotool", "key", "Return"});
    });
    AcceptTheSettings(steps);
    Tool({"xdotool", "key", "alt+a"});
    Run(steps, [&] { return form.Jobs().size() == 1 && form.Enabled(); });
    ASSERT_EQ(Sources(form), std::vector<std::string>{first});

    // 2. The skin button, the clips' folder typed, then third and second clicked in the list
    // (the second with Ctrl held) and Open.
    steps.Add("the open dialog again", [] { return ShownForm<TspOpenDlgForm>() != nullptr; }, [&] {
      Tool({"xdotool", "key", "ctrl+a", "BackSpace"});
      Tool({"xdotool", "type", "--delay", "20", clips});
      Tool({"xdotool", "key", "Return"});
    });
    steps.Add("the clips listed", [&] {
      TspOpenDlgForm* dialog = ShownForm<TspOpenDlgForm>();
      return dialog && dialog->FLV->GetPath() == clips && ListedAt(dialog->FLV, "third.avi") >= 0;
    }, [&] {
      TspOpenDlgForm* dialog = ShownForm<TspOpenDlgForm>();
      PumpFor(200);
      ClickAt(ItemCentre(dialog->FLV, ListedAt(dialog->FLV, "third.avi")));
      ClickAt(ItemCentre(dialog->FLV, ListedAt(dialog->FLV, "second.avi")), "ctrl");
      PumpFor(300);
      TStringList picked;
      dialog->FLV->GetSelectedFiles(&picked);
      EXPECT_EQ(picked.Count(), 2) << "the clicks did not pick two files";
      Shoot(dialog->Handle(), "add-2-picked-in-list.png");
      Click(dialog->OpenButton);
    });
    AcceptTheSettings(steps);
    ClickAt(SkinButton(form, "Add Files"));
    Run(steps, [&] { return form.Jobs().size() == 3 && form.Enabled(); });
    // The dialog's order is the list's, whichever was clicked first.
    EXPECT_EQ(Sources(form), (std::vector<std::string>{first, second, third}));
    EXPECT_EQ(SelectedRows(form), std::vector<int>{1}) << "the first new row alone is selected";

    // 3. A row clicked selects it alone.
    PumpFor(300);
    ClickAt(ItemCentre(form.lvFileList, 2));
    PumpFor(300);
    EXPECT_EQ(SelectedRows(form), std::vector<int>{2}) << "a click on a row selects it";
    Shoot(form.Handle(), "add-3-main-window-rows.png");
    for (const auto& job : form.Jobs()) EXPECT_EQ(tarnwick::JobCellText(*job, tarnwick::jcStatus), "Queue");
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
}

// Two clips and a text file dragged from a file manager: the analysis keeps its dialog open with
// both lists, their counts and the codec link; Close, the output settings with Enter, two rows.
TEST_F(X11Adding, ADropOfTwoClipsAndATextFileShowsTheAnalysisWithBothListsAndTheLink) {
  const std::string first = Clip("first.avi"), second = Clip("second.avi");
  const std::string text = home / "Clips/notes.txt";
  std::ofstream(text) << "no video here";
  bool shot = false;
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    ClosedAtEnd closed{form};
    ShowMainForm(form);
    UserSteps steps;
    steps.Add("the analysis done", [] {
      auto* analysis = ShownForm<tarnwick::TAnalysisVideoInfoForm>();
      return analysis && analysis->btnCancel->Caption() == "Close";
    }, [&] {
      auto* analysis = ShownForm<tarnwick::TAnalysisVideoInfoForm>();
      shot = true;
      EXPECT_EQ(analysis->lbSupported->Items()->Count(), 2);
      EXPECT_EQ(analysis->lbNotSupported->Items()->Count(), 1);
      EXPECT_EQ(analysis->lblSupportedNum->Caption(), "2 files");
      EXPECT_EQ(analysis->lblNotSupportedNum->Caption(), "1 files");
      EXPECT_TRUE(dynamic_cast<TControl*>(analysis->FindComponent("lblDownloadCodecInfo"))->Visible());
      Shoot(analysis->Handle(), "drop-1-analysis.png");
      Click(analysis->btnCancel);
    });
    AcceptTheSettings(steps);
    const TPoint at = form.lvFileList->ClientToScreen(TPoint{200, 100});
    x11test::DropResult result;
    WhilePumping([&] {
      result = x11test::DragAndDrop(XOf(form.Handle()), POINT{at.x, at.y},
                                    "file://" + first + "\r\nfile://" + second + "\r\nfile://" + text + "\r\n");
    });
    EXPECT_TRUE(result.finishedAccepted) << "the drop was not accepted";
    Run(steps, [&] { return form.Jobs().size() == 2 && form.Enabled(); });
    EXPECT_EQ(Sources(form), (std::vector<std::string>{first, second}));
    PumpFor(300);
    Shoot(form.Handle(), "drop-2-main-window-rows.png");
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  EXPECT_TRUE(shot) << "the analysis was not seen";
}

// The tree node of that text among the shown nodes, or null.
TTreeNode* NodeOf(TspSkinDirTreeView* tree, const std::string& text) {
  for (TTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext()) {
    const TRect shown = node->DisplayRect(true);
    if (node->Text() == text && shown.right > shown.left) return node;
  }
  return nullptr;
}

TPoint NodeCentre(TspSkinDirTreeView* tree, TTreeNode* node) {
  const TRect r = node->DisplayRect(true);
  return tree->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

TEST_F(X11Adding, AddFolderSearchesTheFolderPickedInTheTreeAndShowsWhatItFinds) {
  const std::string a = Clip("a.avi"), b = Clip("b.avi");
  // Enough empty folders below the clips for the search to be seen running in an optimised build;
  // every folder entered is painted, which takes a while on a busy machine under the sanitizers.
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j)
      std::filesystem::create_directories(home / "Clips/deep" + std::to_string(i) + "/" + std::to_string(j));
  bool searchingShot = false;
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    ClosedAtEnd closed{form};
    ShowMainForm(form);
    UserSteps steps;
    steps.Add("the add-folder dialog", [] { return ShownForm<tarnwick::TAddFolderForm>() != nullptr; }, [&] {
      tarnwick::TAddFolderForm* dialog = ShownForm<tarnwick::TAddFolderForm>();
      PumpFor(300);
      Shoot(dialog->Handle(), "folder-1-opened.png");
      TTreeNode* homeNode = NodeOf(dialog->DirTreeView, "Home");
      ASSERT_NE(homeNode, nullptr) << "no Home in the tree";
      ClickAt(NodeCentre(dialog->DirTreeView, homeNode));
      PumpFor(200);
      Tool({"xdotool", "key", "Right"});
      PumpFor(300);
      TTreeNode* clipsNode = NodeOf(dialog->DirTreeView, "Clips");
      ASSERT_NE(clipsNode, nullptr) << "Home did not open";
      ClickAt(NodeCentre(dialog->DirTreeView, clipsNode));
      PumpFor(300);
      EXPECT_EQ(dialog->DirTreeView->GetPath(), home / "Clips");
      EXPECT_TRUE(dialog->btnAddFolder->Enabled());
      if (!dialog->chkIncludedSubdir->Checked()) Click(dialog->chkIncludedSubdir, 8);
      PumpFor(200);
      EXPECT_TRUE(dialog->chkIncludedSubdir->Checked());
      Shoot(dialog->Handle(), "folder-2-chosen.png");
      Click(dialog->btnAddFolder);
    });
    steps.Add("the search running with both clips found", [] {
      tarnwick::TAddFolderForm* dialog = ShownForm<tarnwick::TAddFolderForm>();
      return dialog && dialog->InfoPanel->Visible() && dialog->FoundCount() == 2;
    }, [&] {
      // The thread waits on its next report while this runs: the dialog stays as shot.
      tarnwick::TAddFolderForm* dialog = ShownForm<tarnwick::TAddFolderForm>();
      if (!dialog) return;
      searchingShot = true;
      EXPECT_EQ(dialog->btnAddFolder->Caption(), "Stop");
      EXPECT_EQ(dialog->lblFoundFilesCount->Caption(), "2");
      Shoot(dialog->Handle(), "folder-3-searching.png");
    });
    // How long the walk takes depends on how busy the machine is: the check gives up only when the
    // folder shown stops changing.
    auto lastFolder = std::make_shared<std::string>();
    steps.Add("the search ending", [&steps, lastFolder] {
      tarnwick::TAddFolderForm* dialog = VisibleForm<tarnwick::TAddFolderForm>();
      if (!dialog) return true;
      if (dialog->lblCurrentFolder->Caption() != *lastFolder) {
        *lastFolder = dialog->lblCurrentFolder->Caption();
        steps.Progressed();
      }
      return false;
    }, [] {});
    AcceptTheSettings(steps);
    ClickAt(SkinButton(form, "Add Folder"));
    Run(steps, [&] { return form.Jobs().size() == 2 && form.Enabled(); });
    std::vector<std::string> found = Sources(form);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{a, b}));
    PumpFor(300);
    Shoot(form.Handle(), "folder-4-main-window-rows.png");
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  EXPECT_TRUE(searchingShot) << "the search ended before it was seen";
}

}  // namespace

namespace {

using namespace x11app;

TEST_F(X11Adding, ARowClickedOnAFreshWindowIsSelected) {
  const std::string clip = Clip("first.avi");
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    ClosedAtEnd closed{form};
    for (int i = 0; i < 3; ++i) {
      auto job = std::make_unique<TConvertJob>(clip);
      job->SetProfile(tarnwick::ResourceForm->ProfileManager()->GetProfile(0)->Clone());
      job->OutputPath = form.ConversionQueue().MakeTargetPath(*job);
      form.ConversionQueue().AddJob(std::move(job));
    }
    form.RefreshFileList();
    ShowMainForm(form);
    ClickAt(ItemCentre(form.lvFileList, 1));
    PumpFor(300);
    EXPECT_EQ(SelectedRows(form), std::vector<int>{1});
    ClickAt(ItemCentre(form.lvFileList, 2));
    PumpFor(300);
    EXPECT_EQ(SelectedRows(form), std::vector<int>{2});
    Shoot(form.Handle(), "row-clicked.png");
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
}

}  // namespace
