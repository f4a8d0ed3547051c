// The file dialog service over the skinned dialogs, and its installation.
#include "skin/shell/SkinFileDialogService.h"

#include "host/Host.h"
#include "skin/shell/SelectDirectoryDialog.h"
#include "skin/shell/SkinFileDialog.h"
#include "vcl/ClassicFileDialog.h"
#include "vcl/Forms.h"
#include "vcl/Strings.h"
#include "win32/Log.h"
#include "win32/Threads.h"

namespace {

// Answers requests for a file or folder with three skinned dialogs that live as long as the
// service. Ask checks that a dialog can be shown, then sends open and save requests through
// AskFile and folder requests through AskFolder. Both write the request into the dialog, run it,
// and return an answer that stays unaccepted on cancel. Because the dialogs are reused, settings
// not rewritten, such as size and view style, carry over to the next request.
const platform::Logger kSkinFileDialogServiceLog("skin file dialog");

// Joins descriptions and masks with bars: Video with "*.avi" and All with "*.*" give
// "Video|*.avi|All|*.*".
std::string FilterText(const std::vector<platform::FileDialogFilter>& filters) {
  std::string text;
  for (const platform::FileDialogFilter& filter : filters) {
    if (!text.empty()) text += "|";
    text += filter.description + "|" + filter.masks;
  }
  return text;
}

// Callers may still write ".avi" or "*.avi".
std::string BareExtension(const std::string& ext) {
  // Strips leading stars and dots only: "*.avi" gives "avi", "tar.gz" is kept and "*.*" gives
  // nothing. The dot must go because CompleteSaveName adds its own.
  const size_t start = ext.find_first_not_of("*.");
  return start == std::string::npos ? std::string() : ext.substr(start);
}

bool CanShow() {
  if (!platform::CurrentHost() || !Screen || !Application) return false;
  // A thread id of zero means none is recorded, and then any thread may ask.
  return !Application->ThreadId() || Application->ThreadId() == GetCurrentThreadId();
}

}  // namespace

TspSkinFileDialog::TspSkinFileDialog(TspSkinData* skinData, TspSkinData* ctrlSkinData)
    : open_(new TspSkinOpenDialog(nullptr)),
      save_(new TspSkinSaveDialog(nullptr)),
      folder_(new TspSkinSelectDirectoryDialog(nullptr)) {
  for (TspSkinOpenDialog* dialog : {open_.get(), static_cast<TspSkinOpenDialog*>(save_.get())}) {
    dialog->SetSkinData(skinData);
    dialog->SetCtrlSkinData(ctrlSkinData);
  }
  folder_->SetSkinData(skinData);
  folder_->SetCtrlSkinData(ctrlSkinData);
  folder_->ShowToolBar = true;
}

TspSkinFileDialog::~TspSkinFileDialog() = default;

platform::FileDialogAnswer TspSkinFileDialog::Ask(const platform::FileDialogRequest& request) {
  if (!CanShow()) {
    kSkinFileDialogServiceLog("a file dialog asked for without a display or outside the application's thread is cancelled");
    return {};
  }
  switch (request.kind) {
    case platform::FileDialogKind::Open:
      return AskFile(*open_, request);
    case platform::FileDialogKind::Save:
      return AskFile(*save_, request);
    case platform::FileDialogKind::SelectDirectory:
      return AskFolder(request);
  }
  // Reached only by a kind outside the listed ones, which counts as cancelled.
  return {};
}

platform::FileDialogAnswer TspSkinFileDialog::AskFile(TspSkinOpenDialog& dialog,
                                                      const platform::FileDialogRequest& request) {
  const bool save = request.kind == platform::FileDialogKind::Save;
  dialog.SetTitle(!request.title.empty() ? request.title : save ? "Save file" : "Open file");
  dialog.InitialDir = request.initialDir;
  dialog.SetFileName(request.fileName);
  dialog.Filter = request.filters.empty() ? "All files|*.*" : FilterText(request.filters);
  dialog.FilterIndex = request.filterIndex;
  dialog.DefaultExt = BareExtension(request.defaultExt);
  // Each option is tied to its kind of request, so an overwrite option on an open request or a
  // multi-select option on a save has no effect.
  dialog.MultiSelection = !save && request.options.Contains(ofAllowMultiSelect);
  dialog.CheckFileExists = !save && request.options.Contains(ofFileMustExist);
  dialog.OverwritePromt = save && request.options.Contains(ofOverwritePrompt);
  // Emptied so that names from an earlier request cannot turn up in this answer.
  dialog.Files()->Clear();

  platform::FileDialogAnswer answer;
  if (!dialog.Execute()) return answer;
  answer.accepted = true;
  // A name that was typed, not selected, leaves Files empty, and then FileName is the answer even
  // with multiple selection on.
  if (dialog.MultiSelection && dialog.Files()->Count() > 0) {
    for (int i = 0; i < dialog.Files()->Count(); ++i) answer.files.push_back(dialog.Files()->Strings(i));
  } else {
    answer.files.push_back(dialog.FileName());
  }
  answer.filterIndex = dialog.FilterIndex;
  // Tells the caller whether the dialog itself was set to ask before replacing a file.
  answer.overwriteChecked = dialog.OverwritePromt;
  return answer;
}

platform::FileDialogAnswer TspSkinFileDialog::AskFolder(const platform::FileDialogRequest& request) {
  folder_->SetTitle(!request.title.empty() ? request.title : "Select folder");
  folder_->Directory = request.initialDir;
  folder_->Root = request.root;
  platform::FileDialogAnswer answer;
  if (!folder_->Execute()) return answer;
  answer.accepted = true;
  answer.files.push_back(folder_->Directory);
  return answer;
}

// Replaces only the platform's own services or an earlier skinned one; another service stays in
// place and the result is false. Installing again over a skinned one brings in the new skin data.
bool InstallSkinFileDialog(TspSkinData* skinData, TspSkinData* ctrlSkinData) {
  platform::FileDialogService& current = platform::Service<platform::FileDialogService>();
  const bool platformOwn = dynamic_cast<platform::UnavailableFileDialog*>(&current) ||
                           dynamic_cast<platform::ClassicFileDialog*>(&current) ||
                           dynamic_cast<TspSkinFileDialog*>(&current);
  if (!platformOwn) return false;
  // Where nobody sees the windows, nobody could answer a dialog.
  platform::host::Host* host = platform::CurrentHost();
  if (!host || !host->Interactive()) return false;
  platform::InstallService<platform::FileDialogService>(std::make_unique<TspSkinFileDialog>(skinData, ctrlSkinData));
  return true;
}
