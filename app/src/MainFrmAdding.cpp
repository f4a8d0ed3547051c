// Adding jobs to the main window: files from the open dialog, a folder's files from "Add Folder",
// and files dropped on the job list, each probed by the analysis and given the output settings.
#include <memory>
#include <string>
#include <vector>

#include "app/AddFolderFrm.h"
#include "app/AnalysisVideoInfoFrm.h"
#include "app/AppCommon.h"
#include "app/MainFrm.h"
#include "app/ProductInfo.h"
#include "app/ResourceFrm.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileManager.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/ComboBoxEx.h"
#include "skin/controls/SkinListView.h"
#include "vcl/Dialogs.h"
#include "win32/DropFiles.h"
#include "win32/MessageBoxService.h"
#include "win32/Service.h"

namespace tarnwick {

namespace {

const char* const kAddFilesFilter =
    "All Supported Video Files|*.avi;*.wmv;*.asf;*.mpg;*.mpeg;*.mov;*.qt;*.vob;*.rmvb;*.rm;*.mp4;*.mkv;*.ogm;*.flv"
    "|AVI Files(*.avi)|*.avi"
    "|Windows Media Files(*.wmv, *.asf)|*.wmv;*.asf"
    "|MPEG1/2 Files(*.mpg, *.mpeg)|*.mpg;*.mpeg"
    "|Quick Time Files(*.mov, *.qt)|*.mov;*.qt"
    "|DVD Files(*.vob)|*.vob"
    "|VCD Files(*.dat)|*.dat"
    "|Real Video(*.rmvb, *.rm)|*.rmvb;*.rm"
    "|MPEG4 Files(*.mp4)|*.mp4"
    "|Matroska Files(*.mkv)|*.mkv"
    "|OGM Files(*.ogm)|*.ogm"
    "|Flash Video Files(*.flv)|*.flv"
    "|All Files(*.*)|*.*";

// The drop handle goes back to the system on every way out of the drop.
class DropHandleOwner {
 public:
  explicit DropHandleOwner(HDROP drop) : drop_(drop) {}
  ~DropHandleOwner() { DragFinish(drop_); }
  DropHandleOwner(const DropHandleOwner&) = delete;
  DropHandleOwner& operator=(const DropHandleOwner&) = delete;

 private:
  HDROP drop_;
};

// The main form disabled and the hourglass shown while a drop is added; both undone on every
// way out, the job list focused again.
class DropScope {
 public:
  explicit DropScope(TMainForm& form) : form_(form) {
    if (TForm* main = Application->MainForm()) main->SetEnabled(false);
  }
  ~DropScope() {
    if (TForm* main = Application->MainForm()) main->SetEnabled(true);
    if (form_.lvFileList->CanFocus()) form_.lvFileList->SetFocus();
  }
  DropScope(const DropScope&) = delete;
  DropScope& operator=(const DropScope&) = delete;

 private:
  TMainForm& form_;
  MyCursor hourglass_;
};

// Said when the analysis left nothing to add: a file that could not be read is not called an
// unsupported format, whose remedy (a codec) would not help it.
std::string NothingAddedText(int unreadable, int unsupported) {
  const char* const nothing = "There is no video file to be added.";
  if (unreadable == 0) return std::string("These file formats are not supported. ") + nothing;
  if (unsupported == 0)
    return std::string(unreadable == 1 ? "The file could not be read. " : "The files could not be read. ") + nothing;
  return std::string("Some files could not be read, the others' formats are not supported. ") + nothing;
}

TJobBatch JobsFor(const std::vector<std::string>& paths) {
  TJobBatch jobs;
  for (const std::string& path : paths) jobs.push_back(std::make_unique<TConvertJob>(path));
  return jobs;
}

}  // namespace

void TMainForm::actAddFilesExecute() {
  StopPreview();
  OpenDialog->Filter = kAddFilesFilter;
  OpenDialog->FilterIndex = 0;
  OpenDialog->Options = TOpenOptions{ofHideReadOnly, ofAllowMultiSelect, ofExtensionDifferent, ofEnableSizing};
  if (!OpenDialog->Execute()) return;
  std::vector<std::string> paths;
  for (int i = 0; i < OpenDialog->Files()->Count(); ++i) paths.push_back(OpenDialog->Files()->Get(i));
  TJobBatch jobs = JobsFor(paths);
  AddJobs(jobs);
  if (lvFileList->CanFocus()) lvFileList->SetFocus();
  UpdateControls();
}

void TMainForm::actAddFolderExecute() {
  StopPreview();
  std::unique_ptr<TAddFolderForm> dialog(new TAddFolderForm(this));
  dialog->ShowModal();
  if (!dialog->Accepted()) return;
  if (dialog->FoundCount() == 0) {
    AppMessageBox("Has not found Video Files!", kProductName, MB_OK | MB_ICONINFORMATION);
    return;
  }
  TJobBatch jobs = JobsFor(dialog->FoundFiles());
  dialog.reset();
  AddJobs(jobs);
  UpdateControls();
}

void TMainForm::DropFiles(HDROP drop) {
  DropHandleOwner handle(drop);
  if (IsConverting()) return;
  DropScope scope(*this);
  try {
    std::vector<std::string> paths;
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
      DragQueryFile(drop, i, name.data(), UINT(name.size() + 1));
      paths.push_back(name);
    }
    TJobBatch jobs = JobsFor(paths);
    AddJobs(jobs);
    UpdateControls();
  } catch (...) {
    // A drop never ends the program; the scope puts the form and cursor back.
  }
}

void TMainForm::AddJobs(TJobBatch& jobs) {
  int unreadable = 0, unsupported = 0;
  {
    std::unique_ptr<TAnalysisVideoInfoForm> analysis(new TAnalysisVideoInfoForm(this, jobs));
    analysis->ShowModal();
    unreadable = analysis->UnreadableCount();
    unsupported = analysis->UnsupportedCount();
  }
  if (jobs.empty()) {
    AppMessageBox(NothingAddedText(unreadable, unsupported), kProductName, MB_OK | MB_ICONINFORMATION);
    return;
  }
  MainFormDialogs::OutputChoice choice;
  if (MainDialogs().outputSettings) {
    if (!MainDialogs().outputSettings(this, choice) || !choice.profile) {
      jobs.clear();
      return;
    }
  } else {
    // With the output settings call emptied (as tests may) the jobs take the chooser's profile.
    TVideoProfile* chosen = ComboProfile(cbOutputProfile->ItemIndex());
    if (!chosen) chosen = ComboProfile(0);
    if (!chosen) {
      jobs.clear();
      return;
    }
    choice.profile = chosen->Clone();
    choice.fixAspectRatio = true;
  }
  int firstNew = 0;
  {
    MyCursor hourglass;
    firstNew = Queue.Add(jobs, choice.profile.get(), {choice.disableAudio, choice.fixAspectRatio});
  }
  if (lvFileList->CanFocus()) lvFileList->SetFocus();
  SelectOnly(firstNew);
  if (firstNew < lvFileList->Items()->Count()) lvFileList->Items()->Item(firstNew)->MakeVisible(false);
}

}  // namespace tarnwick
