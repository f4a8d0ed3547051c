// The classic dialogs' form: layout, folder browsing, the file name field and the checks made
// before an answer is accepted.
#include "FileDialogForm.h"

#include "vcl/SysUtils.h"
#include "win32/Log.h"
#include "win32/MessageBoxService.h"

namespace platform::dialogs {
namespace {

// Builds the open, save and folder dialogs from one request and fills in the answer its caller
// reads after the modal loop. Folder changes run through EnterFolder, which stores folder_ and
// refills the list using the masks in force. Selecting entries updates the name field or the
// chosen folder label. Accept decides whether the input means a folder to enter, a mask to apply
// or files to return, and only a successful AcceptFiles or AcceptFolder sets mrOk. The folder
// dialog has no nameEdit or filterChoice, and the others have no chosenLabel, so shared code tests
// these pointers.
const Logger kFileDialogFormLog("dialogs");

struct Place {
  const char* name;
  TRect bounds;
};
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 290;
// Each control finds its rectangle by name, as left, top, right, bottom in client pixels.
// FileNameEdit and ChosenFolder may share one because a dialog creates only one of them.
constexpr Place kLayout[] = {
    {"LookInLabel", {10, 14, 72, 30}},      {"PathLabel", {76, 10, 392, 32}},
    {"UpButton", {398, 9, 450, 33}},        {"EntryList", {10, 40, 450, 214}},
    {"NameLabel", {10, 228, 96, 244}},      {"FileNameEdit", {100, 224, 352, 246}},
    {"ChosenFolder", {100, 224, 352, 246}}, {"OkButton", {364, 223, 450, 247}},
    {"TypeLabel", {10, 260, 96, 276}},      {"FileTypeChoice", {100, 256, 352, 278}},
    {"CancelButton", {364, 255, 450, 279}},
};

TRect LayoutOf(const char* name) {
  for (const Place& place : kLayout) {
    // Compared as a string, since two const char pointers would compare addresses. A name not in
    // the table gets an empty rectangle.
    if (std::string(place.name) == name) return place.bounds;
  }
  return {};
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// `"a.avi" "b.avi"` as its names; a text without quotes is one name.
std::vector<std::string> SplitNames(const std::string& text, bool several) {
  // Spaces do not separate names here: my clip.avi without quotes stays one name.
  if (text.empty() || text[0] != '"') return {text};
  std::vector<std::string> names;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('"', at);
    if (open == std::string::npos) break;
    const size_t close = text.find('"', open + 1);
    // A missing closing quote lets the name run to the end of the text. For "a.avi" "b.avi" the
    // first quotes stand at 0 and 6, giving the five characters from 1, and the search goes on at
    // 7.
    const std::string name = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    if (!name.empty()) names.push_back(name);
    if (close == std::string::npos) break;
    at = close + 1;
  }
  // Text of nothing but quotes comes back as it is, so the result holds at least one name;
  // AcceptFiles relies on that when it takes the first file.
  if (names.empty()) return {text};
  if (!several) names.resize(1);
  return names;
}

// Writes the form SplitNames reads back, for names that contain no quote themselves.
std::string Quoted(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "\"" : " \"") + name + "\"";
  return text;
}

}  // namespace

// The name doubles as the key into kLayout, so a new control needs an entry there. The form is
// both owner and parent.
template <class T>
T* FileDialogForm::Make(const char* name) {
  T* control = new T(this);
  control->SetName(name);
  control->SetBoundsRect(LayoutOf(name));
  control->SetParent(this);
  return control;
}

TLabel* FileDialogForm::MakeLabel(const char* name, const char* caption) {
  TLabel* label = Make<TLabel>(name);
  // Turned off before the caption is set, so the label keeps its rectangle from the layout.
  label->SetAutoSize(false);
  label->SetCaption(caption);
  label->SetLayout(tlCenter);
  return label;
}

// Creates the controls first and picks the starting folder last, because EnterFolder writes to the
// path label and the list. The events are wired before then, but filling the list fires none of
// them.
FileDialogForm::FileDialogForm(TComponent* owner, const FileDialogRequest& request)
    : TForm(owner, CreateNewTag{}), request_(request) {
  const bool folders = request.kind == FileDialogKind::SelectDirectory;
  const bool save = request.kind == FileDialogKind::Save;
  BeginLoading();
  SetName("ClassicFileDialog");
  SetCaption(!request.title.empty() ? request.title : folders ? "Select Folder" : save ? "Save As" : "Open");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);

  MakeLabel("LookInLabel", "Look &in:");
  pathLabel = MakeLabel("PathLabel", "");
  pathLabel->SetEllipsisPosition(epPathEllipsis);
  pathLabel->SetShowAccelChar(false);
  upButton = Make<PushButton>("UpButton");
  upButton->SetCaption("Up");
  upButton->OnClick = [this](TObject*) { GoUp(); };
  entryList = Make<EntryList>("EntryList");
  // Several files can be chosen only when opening; saving works with one name throughout.
  entryList->MultiSelect = request.kind == FileDialogKind::Open && request.options.Contains(ofAllowMultiSelect);
  entryList->OnSelectionChange = [this](TObject*) { SelectionChanged(); };
  entryList->OnOpenEntry = [this](TObject*) { OpenEntry(); };
  entryList->OnGoUp = [this](TObject*) { GoUp(); };
  if (folders) {
    MakeLabel("NameLabel", "Folder:");
    chosenLabel = MakeLabel("ChosenFolder", "");
    chosenLabel->SetEllipsisPosition(epPathEllipsis);
    chosenLabel->SetShowAccelChar(false);
  } else {
    TLabel* nameLabel = MakeLabel("NameLabel", "File &name:");
    nameEdit = Make<NameEdit>("FileNameEdit");
    nameLabel->SetFocusControl(nameEdit);
    TLabel* typeLabel = MakeLabel("TypeLabel", save ? "Save as &type:" : "Files of &type:");
    filterChoice = Make<FilterChoice>("FileTypeChoice");
    typeLabel->SetFocusControl(filterChoice);
    std::vector<std::string> descriptions;
    for (const FileDialogFilter& filter : request.filters) descriptions.push_back(filter.description);
    // The request counts filters from 1 and the control from 0; AcceptFiles adds the 1 back.
    filterChoice->SetItems(std::move(descriptions), request.filterIndex - 1);
    filterChoice->OnChange = [this](TObject*) { FilterChanged(); };
  }
  okButton = Make<PushButton>("OkButton");
  okButton->SetCaption(folders ? "OK" : save ? "&Save" : "&Open");
  okButton->Default = true;
  okButton->OnClick = [this](TObject*) { Accept(); };
  cancelButton = Make<PushButton>("CancelButton");
  cancelButton->SetCaption("Cancel");
  cancelButton->Cancel = true;
  cancelButton->OnClick = [this](TObject*) { ModalResult = mrCancel; };
  SetActiveControl(folders ? static_cast<TWinControl*>(entryList) : nameEdit);
  EndLoading();

  // Where to start: the initial folder, else the folder of the name given, else the current one.
  const std::string current = CurrentFolder();
  std::string start;
  if (!request.initialDir.empty()) {
    // A relative initial folder is taken from the current one.
    const std::string initial = ResolveTyped(current, request.initialDir);
    if (DirectoryExists(initial))
      start = initial;
    else
      kFileDialogFormLog.printf("initial folder \"%s\" does not exist; the dialog starts elsewhere", request.initialDir.c_str());
  }
  // A bare name without a slash says nothing about a folder and is skipped.
  if (start.empty() && request.fileName.find('/') != std::string::npos) {
    const std::string given = ExtractFileDir(ResolveTyped(current, request.fileName));
    if (DirectoryExists(given)) start = given;
  }
  if (start.empty()) start = current;
  if (!request.root.empty()) {
    root_ = FolderPath(ResolveTyped(current, request.root));
    // Both sides end in a slash, so /media2/ does not pass for a folder under /media/. A start
    // outside the root is replaced by the root.
    if (FolderPath(start).compare(0, root_.size(), root_) != 0) start = root_;
  }
  EnterFolder(start);
  if (nameEdit) nameEdit->SetEditText(ExtractFileName(request.fileName));
}

// A typed mask wins over the chosen filter, and without either all names are listed.
std::string FileDialogForm::Masks() const {
  if (!typedMasks_.empty()) return typedMasks_;
  if (request_.filters.empty() || !filterChoice) return "*";
  return request_.filters[size_t(filterChoice->ItemIndex())].masks;
}

// Leaves typedMasks_ alone, so a typed mask stays in force while browsing from folder to folder.
void FileDialogForm::EnterFolder(const std::string& folder) {
  folder_ = FolderPath(folder);
  pathLabel->SetCaption(folder_);
  Refill();
}

void FileDialogForm::Refill() {
  const ListedKinds kinds =
      request_.kind == FileDialogKind::SelectDirectory ? ListedKinds::FoldersOnly : ListedKinds::FoldersAndFiles;
  entryList->SetEntries(ReadFolder(folder_, Masks(), request_.options.Contains(ofForceShowHidden), kinds));
  // SetEntries drops the selection without an event, so the label has to be put back to the folder
  // itself here.
  if (chosenLabel) chosenLabel->SetCaption(folder_);
}

void FileDialogForm::GoUp() {
  // Both are kept in the form FolderPath gives, which makes the plain comparison enough.
  if (folder_ == "/" || folder_ == root_) return;
  // The folder left behind stays chosen, so that Up and Enter come back.
  std::string left = folder_.substr(0, folder_.size() - 1);
  // From /home/user/ the last slash is cut off first, then everything up to the remaining last
  // one, leaving user to look for in the parent.
  left = left.substr(left.rfind('/') + 1);
  EnterFolder(ParentFolder(folder_));
  const std::vector<FolderEntry>& entries = entryList->Entries();
  for (int i = 0; i < int(entries.size()); ++i) {
    if (entries[size_t(i)].folder && entries[size_t(i)].name == left) {
      entryList->SetItemIndex(i);
      // SetItemIndex fires no event, so the label or name field is brought up to date by hand.
      SelectionChanged();
      break;
    }
  }
}

// The pointer leads into the list's own entries and dies with the next SetEntries. Callers build
// the new path from it before EnterFolder refills the list.
const FolderEntry* FileDialogForm::FocusedFolder() const {
  const int index = entryList->ItemIndex();
  // A Ctrl click can take the selection off the focused row, which then does not count.
  if (index < 0 || !entryList->Selected(index)) return nullptr;
  const FolderEntry& entry = entryList->Entries()[size_t(index)];
  return entry.folder ? &entry : nullptr;
}

void FileDialogForm::SelectionChanged() {
  if (chosenLabel) {
    const FolderEntry* entry = FocusedFolder();
    chosenLabel->SetCaption(entry ? folder_ + entry->name : folder_);
    return;
  }
  // Folders among the selected entries are left out. Two files appear as quoted names that Accept
  // can split again.
  std::vector<std::string> files;
  for (int index : entryList->SelectedIndexes()) {
    const FolderEntry& entry = entryList->Entries()[size_t(index)];
    if (!entry.folder) files.push_back(entry.name);
  }
  // Choosing a folder leaves a typed name alone.
  if (files.size() == 1)
    nameEdit->SetEditText(files.front());
  else if (files.size() > 1)
    nameEdit->SetEditText(Quoted(files));
}

void FileDialogForm::FilterChanged() {
  // Cleared before the refill, since Masks would prefer it to the new filter.
  typedMasks_.clear();
  Refill();
}

void FileDialogForm::OpenEntry() {
  if (const FolderEntry* entry = FocusedFolder()) {
    EnterFolder(folder_ + entry->name);
    return;
  }
  // In the folder dialog there is no name to accept, so a double click there only enters folders.
  if (nameEdit) Accept();
}

void FileDialogForm::Accept() {
  if (request_.kind == FileDialogKind::SelectDirectory) {
    AcceptFolder();
    return;
  }
  const FolderEntry* folder = FocusedFolder();
  // While the list has the focus, a selected folder is entered even if the name field holds text;
  // otherwise the text comes first.
  if (folder && entryList->Focused()) {
    EnterFolder(folder_ + folder->name);
    return;
  }
  const std::string text = Trim(nameEdit->Text());
  if (text.empty()) {
    // With no text and no selected folder the dialog simply stays open.
    if (folder) EnterFolder(folder_ + folder->name);
    return;
  }
  const std::vector<std::string> names = SplitNames(text, entryList->MultiSelect);
  // Masks and folders are recognized only for a single name; several go straight to the file
  // checks.
  if (names.size() == 1) {
    const std::string path = ResolveTyped(folder_, names.front());
    if (HasWildcard(names.front())) {
      // A typed mask filters the list in place of the filter entry until another one is chosen.
      const std::string folderPart = ExtractFilePath(path);
      if (!DirectoryExists(folderPart)) {
        kFileDialogFormLog.printf("mask \"%s\" refused: no such folder", path.c_str());
        ShowMessageBox(folderPart + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
        return;
      }
      typedMasks_ = ExtractFileName(path);
      filterChoice->SetOverrideText(typedMasks_);
      EnterFolder(folderPart);
      nameEdit->SetEditText(typedMasks_);
      return;
    }
    if (DirectoryExists(path)) {
      EnterFolder(path);
      // The folder's name has done its work; left in the field, it would be resolved again inside
      // the new folder.
      nameEdit->SetEditText("");
      return;
    }
  }
  AcceptFiles(names);
}

void FileDialogForm::AcceptFiles(const std::vector<std::string>& names) {
  const bool save = request_.kind == FileDialogKind::Save;
  std::string extension = request_.defaultExt;
  // Strips leading stars and dots, so *.avi and .avi both become avi; a text of only those
  // characters becomes empty and adds nothing.
  extension.erase(0, extension.find_first_not_of("*."));
  std::vector<std::string> files;
  for (const std::string& name : names) {
    std::string path = ResolveTyped(folder_, name);
    // With avi as the default, clip may become clip.avi, while clip.mpg keeps its own extension.
    if (!extension.empty() && ExtractFileExt(path).empty()) {
      // Saving always completes the name; opening only when the bare name is not there.
      const std::string completed = path + "." + extension;
      if (save || (!FileExists(path) && FileExists(completed))) path = completed;
    }
    files.push_back(path);
  }
  // All files are checked before the answer is touched. A refusal returns without setting
  // ModalResult, so the dialog stays open for another try.
  for (const std::string& path : files) {
    const std::string folder = ExtractFilePath(path);
    // Saving needs an existing folder whatever the options say; opening checks it only when asked
    // to.
    if ((save || request_.options.Contains(ofPathMustExist) || request_.options.Contains(ofFileMustExist)) &&
        !DirectoryExists(folder)) {
      kFileDialogFormLog.printf("\"%s\" refused: no such folder", path.c_str());
      ShowMessageBox(folder + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
      return;
    }
    if (!save && request_.options.Contains(ofFileMustExist) && !FileExists(path)) {
      kFileDialogFormLog.printf("\"%s\" refused: no such file", path.c_str());
      ShowMessageBox(path + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONWARNING);
      return;
    }
  }
  if (save && request_.options.Contains(ofOverwritePrompt)) {
    // Looking at the first file is enough, since MultiSelect is off when saving and SplitNames
    // then returns one name. Any reply but Yes goes back to the dialog.
    if (FileExists(files.front()) && ShowMessageBox(files.front() + " already exists.\nDo you want to replace it?",
                                                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
      return;
    }
    // Set even when the file did not exist: the question has been settled either way.
    answer_.overwriteChecked = true;
  }
  answer_.accepted = true;
  answer_.files = std::move(files);
  // Counted from 1 as in the request; 0 means there were no filters.
  answer_.filterIndex = request_.filters.empty() ? 0 : filterChoice->ItemIndex() + 1;
  ModalResult = mrOk;
}

void FileDialogForm::AcceptFolder() {
  const FolderEntry* entry = FocusedFolder();
  // A selected folder is the answer; without one it is the folder being shown.
  const std::string chosen = entry ? folder_ + entry->name : folder_;
  answer_.accepted = true;
  // The root keeps its slash, which is its whole name; /home/user/ is returned as /home/user.
  answer_.files = {chosen == "/" ? chosen : ExcludeTrailingPathDelimiter(chosen)};
  ModalResult = mrOk;
}

// Asks through the installed service, with the dialog's own caption as the title.
int FileDialogForm::ShowMessageBox(const std::string& text, UINT flags) {
  return Service<MessageBoxService>().Show(text, Caption(), flags);
}

}  // namespace platform::dialogs
