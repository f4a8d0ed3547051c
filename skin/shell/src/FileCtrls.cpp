// The directory and file lists: building their items from the file system, drawing the folder
// glyphs, and following each other through their own folders.
#include "skin/shell/FileCtrls.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "ShellGlyphs.h"
#include "shell/MountTable.h"
#include "skin/controls/StdLabel.h"
#include "skin/shell/PathRoutines.h"
#include "vcl/Bitmap.h"
#include "vcl/FindFiles.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"
#include "win32/ListBox.h"
#include "win32/Paths.h"

using SkinShell::LoadGlyph;

namespace {

// Shows folders in one list and files in another, and keeps the two in step. The directory list
// leads: a new folder rebuilds its rows, and its Change passes the folder to the file list, the
// label and the handler. The linked lists point at each other, so a path given to the file list
// can go through the directory list and come back, and each clears the other's pointer when
// destroyed. A folder is opened as a test before it is taken over, so a failure raises an error
// and leaves the old folder. The file list reads names once its window exists.
std::string StartFolder() {
  std::string home = platform::HomeFolder();
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

// EInOutError with the system's code when the folder cannot be listed.
void CheckCanEnter(const std::string& folder) {
  // Opened just as a test and closed at once: this catches a missing folder, a plain file and a
  // lack of read permission alike.
  DIR* opened = ::opendir(folder.c_str());
  if (!opened) {
    // Saved before the message is built, which may change errno.
    const int error = errno ? errno : ENOENT;
    throw EInOutError(std::string(std::strerror(error)) + ": \"" + folder + "\"", error);
  }
  ::closedir(opened);
}

std::string MountPointOf(const std::string& path) {
  const auto mount = platform::shell::MountOf(path);
  // A path with no mount entry counts as lying on the root.
  return mount ? mount->directory : std::string("/");
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The text drawn for a row, vertically centred on "Wg", after a glyph.
void DrawRow(TCanvas* canvas, TBitmap* bitmap, int x, int itemHeight, const TRect& textRect, const std::string& text) {
  // Without a bitmap the text still leaves room for one 16 wide, so rows line up: x = 10 puts it
  // at 30. A bitmap 20 wide moves it to 34.
  int textLeft = x + 16 + 4;
  if (bitmap && !bitmap->Empty()) {
    canvas->Draw(x, textRect.top + (itemHeight - bitmap->Height()) / 2, bitmap);
    textLeft = x + bitmap->Width() + 4;
  }
  canvas->Brush()->SetStyle(bsClear);
  const int textHeight = canvas->TextHeight("Wg");
  canvas->TextOut(textLeft, textRect.top + (itemHeight - textHeight) / 2, text);
}

}  // namespace

// ---- The directory list.

TspSkinDirectoryListBox::TspSkinDirectoryListBox(TComponent* owner)
    : TspSkinListBox(owner),
      closedBitmap_(LoadGlyph("SP_CLOSEDFOLDER")),
      openedBitmap_(LoadGlyph("SP_OPENFOLDER")),
      currentBitmap_(LoadGlyph("SP_CURRENTFOLDER")),
      directory_(StartFolder()) {
  SetWidth(145);
  OnDrawItem = [this](TCanvas* canvas, int index, int itemWidth, int itemHeight, const TRect& textRect,
                      TOwnerDrawState state) { DrawItem(canvas, index, itemWidth, itemHeight, textRect, state); };
}

TspSkinDirectoryListBox::~TspSkinDirectoryListBox() {
  // The file list may live on, and must not call back into a list that is gone.
  if (fileList_) fileList_->dirList_ = nullptr;
}

// Worked out from the folder on each call, so no stored drive can disagree with it.
std::string TspSkinDirectoryListBox::GetDrive() const { return MountPointOf(directory_); }

void TspSkinDirectoryListBox::SetDrive(const std::string& mountPoint) {
  // Naming the drive the folder is already on keeps the folder: with "/home/ann" on the mount "/",
  // a call with "/" does nothing.
  if (mountPoint.empty() || mountPoint == GetDrive()) return;
  SetDirectory(mountPoint);
}

void TspSkinDirectoryListBox::SetDirectory(const std::string& value) {
  // directory_ is held without a trailing slash, so the value is compared the same way.
  if (value.empty() || WithoutTrailingSlash(value) == directory_) return;
  std::string folder, file;
  ProcessPath(value, directory_, folder, file);
  folder = WithoutTrailingSlash(folder);
  // Raises before anything is changed: the folder, the rows and the file list stay as they were.
  CheckCanEnter(folder);
  directory_ = folder;
  BuildList();
  Change();
}

void TspSkinDirectoryListBox::SetFileListBox(TspSkinFileListBox* value) {
  if (value == fileList_) return;
  if (fileList_) {
    // The old file list loses its way back first, so it stops sending paths to this list.
    fileList_->dirList_ = nullptr;
    fileList_->RemoveFreeNotification(this);
  }
  fileList_ = value;
  if (fileList_) {
    fileList_->dirList_ = this;
    fileList_->FreeNotification(this);
  }
}

void TspSkinDirectoryListBox::SetDirLabel(TspSkinStdLabel* value) {
  if (value == dirLabel_) return;
  if (dirLabel_) dirLabel_->RemoveFreeNotification(this);
  dirLabel_ = value;
  if (dirLabel_) dirLabel_->FreeNotification(this);
  // Filled at once, without waiting for the next change of folder.
  SetDirLabelCaption();
}

void TspSkinDirectoryListBox::Notification(TComponent* component, TOperation operation) {
  TspSkinListBox::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == fileList_) fileList_ = nullptr;
  if (component == dirLabel_) dirLabel_ = nullptr;
}

// Adds to `list` without clearing it, and returns how many names it added.
int TspSkinDirectoryListBox::ReadDirectoryNames(const std::string& parent, TStrings* list) {
  int count = 0;
  TSearchRec entry;
  for (int result = FindFirst(JoinPathPart(parent, "*"), faDirectory, entry); result == 0; result = FindNext(entry)) {
    // The search attribute lets folders in but does not keep plain files out, so each entry is
    // tested.
    if (entry.Attr & faDirectory) {
      list->Add(entry.Name);
      ++count;
    }
  }
  FindClose(entry);
  return count;
}

void TspSkinDirectoryListBox::BuildList() {
  TStrings* items = Items();
  items->BeginUpdate();
  items->Clear();
  const std::string root = GetDrive();
  items->Add(root);
  // Each folder from the mount point down, the last one the current folder.
  if (directory_.size() > root.size()) {
    // Cuts off the mount point and the slash after it. Root "/mnt/usb" turns "/mnt/usb/a/b" into
    // "a/b"; the root "/" is itself the slash, so just one character goes.
    const std::string rest = directory_.substr(root == "/" ? 1 : root.size() + 1);
    for (std::size_t start = 0; start < rest.size();) {
      std::size_t end = rest.find('/', start);
      if (end == std::string::npos) end = rest.size();
      items->Add(rest.substr(start, end - start));
      start = end + 1;
    }
  }
  // Splits the rows: those before it are the folders above, those after it the subfolders. For
  // "/home/ann" on the mount "/", the rows "/", "home" and "ann" make it 2. ItemIndent, DrawItem
  // and GetItemPath rely on this order.
  currentIndex_ = items->Count() - 1;
  // The subfolders are sorted in a list of their own; sorting the items would mix up the path rows
  // above them.
  TStringList names;
  names.SetSorted(true);
  names.SetCaseSensitive(true);
  ReadDirectoryNames(directory_, &names);
  for (int i = 0; i < names.Count(); ++i) items->Add(names.Strings(i));
  items->EndUpdate();
  // Without a window the selection is left to CreateWnd, which sets it after building the rows.
  if (HandleAllocated()) {
    SetItemIndex(currentIndex_);
    UpDateScrollBar();
  }
}

int TspSkinDirectoryListBox::ItemIndent(int index) const {
  // Path rows step in by 4 and subfolders share one indent. With currentIndex_ 2, rows 0 to 2
  // start at 2, 6 and 10, and every later row at 14.
  return index <= currentIndex_ ? index * 4 + 2 : currentIndex_ * 4 + 6;
}

void TspSkinDirectoryListBox::DrawItem(TCanvas* canvas, int index, int, int itemHeight, const TRect& textRect,
                                       TOwnerDrawState) {
  if (index < 0 || index >= Items()->Count()) return;
  TBitmap* bitmap = index < currentIndex_ ? openedBitmap_.get()
                    : index == currentIndex_ ? currentBitmap_.get()
                                             : closedBitmap_.get();
  // The rows are drawn by hand, so the sideways scroll must be taken off here for them to move
  // with the bar.
  const int scroll = ListBox() && ListBox()->HandleAllocated() ? GetScrollPos(ListBox()->Handle(), SB_HORZ) : 0;
  DrawRow(canvas, bitmap, textRect.left + ItemIndent(index) - scroll, itemHeight, textRect, Items()->Strings(index));
}

std::string TspSkinDirectoryListBox::GetItemPath(int index) const {
  if (index < 0 || index >= Items()->Count()) return std::string();
  if (index > currentIndex_) return JoinPathPart(directory_, Items()->Strings(index));
  if (index == currentIndex_) return directory_;
  // A row above the current folder holds a single name, so its path is put together from the mount
  // point down. Row 0 skips the loop and gives the mount point itself.
  std::string path = GetDrive();
  for (int i = 1; i <= index; ++i) path = JoinPathPart(path, Items()->Strings(i));
  return path;
}

// With no row selected the path is empty, and SetDirectory ignores it.
void TspSkinDirectoryListBox::OpenCurrent() { SetDirectory(GetItemPath(ItemIndex())); }

// Reads the folder again and reports a change even when the folder is the same.
void TspSkinDirectoryListBox::UpdateList() {
  BuildList();
  Change();
}

void TspSkinDirectoryListBox::Change() {
  // The file list and the label are brought up to date before the handler runs, so it sees both on
  // the new folder.
  if (fileList_) fileList_->SetDirectory(directory_);
  SetDirLabelCaption();
  if (OnChange) OnChange(this);
}

void TspSkinDirectoryListBox::SetDirLabelCaption() {
  if (!dirLabel_) return;
  // An auto-sized label takes its width from its caption and cannot limit it, so the list's width
  // is used instead.
  const int width = dirLabel_->AutoSize() ? Width() : dirLabel_->Width();
  dirLabel_->SetCaption(MinimizeName(directory_, dirLabel_->Canvas(), width));
}

void TspSkinDirectoryListBox::ListBoxDblClick() {
  TspSkinListBox::ListBoxDblClick();
  OpenCurrent();
}

void TspSkinDirectoryListBox::ListBoxKeyPress(char32_t& key) {
  TspSkinListBox::ListBoxKeyPress(key);
  if (key == U'\r') OpenCurrent();
}

void TspSkinDirectoryListBox::Loaded() { TspSkinListBox::Loaded(); }

void TspSkinDirectoryListBox::CreateWnd() {
  TspSkinListBox::CreateWnd();
  BuildList();
  SetItemIndex(currentIndex_);
}

// ---- The file list.

TspSkinFileListBox::TspSkinFileListBox(TComponent* owner) : TspSkinListBox(owner), directory_(StartFolder()) {
  SetWidth(145);
  SetSorted(true);
}

TspSkinFileListBox::~TspSkinFileListBox() {
  // Undoes the link from this side, so the directory list does not pass folders to a list that is
  // gone.
  if (dirList_) dirList_->fileList_ = nullptr;
}

std::string TspSkinFileListBox::GetDrive() const { return MountPointOf(directory_); }

void TspSkinFileListBox::SetDrive(const std::string& mountPoint) {
  if (!mountPoint.empty() && mountPoint != GetDrive()) ApplyFilePath(mountPoint);
}

// Moves this list alone. A linked directory list is not told; ApplyFilePath goes through it to
// move both.
void TspSkinFileListBox::SetDirectory(const std::string& value) {
  const std::string folder = WithoutTrailingSlash(value);
  if (folder.empty() || folder == directory_) return;
  CheckCanEnter(folder);
  directory_ = folder;
  ReadFileNames();
}

void TspSkinFileListBox::SetMask(const std::string& value) {
  if (value == mask_) return;
  mask_ = value;
  ReadFileNames();
}

void TspSkinFileListBox::SetFileType(TspFileType value) {
  if (value == fileType_) return;
  fileType_ = value;
  ReadFileNames();
}

void TspSkinFileListBox::SetFileEdit(TEdit* value) {
  if (value == fileEdit_) return;
  if (fileEdit_) fileEdit_->RemoveFreeNotification(this);
  fileEdit_ = value;
  if (fileEdit_) {
    fileEdit_->FreeNotification(this);
    const std::string name = GetFileName();
    // Without a selected file the edit shows the mask, as it does after Change.
    fileEdit_->SetText(name.empty() ? mask_ : name);
  }
}

void TspSkinFileListBox::Notification(TComponent* component, TOperation operation) {
  TspSkinListBox::Notification(component, operation);
  if (operation == opRemove && component == fileEdit_) fileEdit_ = nullptr;
}

std::string TspSkinFileListBox::GetFileName() const {
  const int index = ItemIndex();
  return index >= 0 && index < Items()->Count() ? Items()->Strings(index) : std::string();
}

std::string TspSkinFileListBox::GetFilePath() const {
  const std::string name = GetFileName();
  return name.empty() ? std::string() : JoinPathPart(directory_, name);
}

void TspSkinFileListBox::SetFileName(const std::string& name) {
  // Case is ignored, so "README" does nothing while "readme" is selected. An empty name goes on
  // and clears the selection.
  if (strcasecmp(name.c_str(), GetFileName().c_str()) == 0 && !name.empty()) return;
  int found = -1;
  for (int i = 0; i < Items()->Count() && found < 0; ++i)
    if (strcasecmp(Items()->Strings(i).c_str(), name.c_str()) == 0) found = i;
  // A name that is not listed leaves found at -1: the selection is cleared, and Change still
  // reports it.
  SetItemIndex(found);
  Change();
}

void TspSkinFileListBox::ApplyFilePath(const std::string& text) {
  if (text.empty() || text == GetFilePath()) return;
  std::string folder, file;
  ProcessPath(text, directory_, folder, file);
  if (dirList_) {
    // Goes through the linked list, whose Change calls SetDirectory here, so both lists arrive at
    // the folder together.
    dirList_->SetDirectory(folder);
  } else {
    SetDirectory(folder);
  }
  if (file.find_first_of("*?") != std::string::npos) {
    SetMask(file);
  } else if (!file.empty()) {
    SetFileName(file);
    // The file exists but the mask or the file type keeps it out of the list. With mask "*.txt"
    // and the name "a.cpp", the mask becomes "a.cpp", and the file is then looked for among the
    // new rows.
    if (GetFileName().empty() && FileExists(JoinPathPart(directory_, file))) {
      SetMask(file);
      SetFileName(file);
    }
  }
}

void TspSkinFileListBox::ReadFileNames() {
  // Before the window exists the setters just store their values; CreateWnd does the reading.
  if (!HandleAllocated()) return;
  // Raises before the rows are cleared, so a folder that can no longer be opened leaves the old
  // names in place.
  CheckCanEnter(directory_);
  int attributes = 0;
  const std::pair<TspFileAttr, int> bits[] = {{TspFileAttr::spftReadOnly, faReadOnly},
                                              {TspFileAttr::spftHidden, faHidden},
                                              {TspFileAttr::spftSystem, faSysFile},
                                              {TspFileAttr::spftVolumeID, faVolumeID},
                                              {TspFileAttr::spftDirectory, faDirectory},
                                              {TspFileAttr::spftArchive, faArchive}};
  for (const auto& [member, bit] : bits)
    if (fileType_.Contains(member)) attributes |= bit;
  const bool normal = fileType_.Contains(TspFileAttr::spftNormal);
  TStrings* items = Items();
  items->BeginUpdate();
  items->Clear();
  // The mask is a list split at ";": "*.cpp;*.h" gives "*.cpp" and then "*.h". After the last
  // part, start lies one past the size and ends the loop; empty parts, as in "*.cpp;", are
  // skipped.
  for (std::size_t start = 0; start <= mask_.size();) {
    std::size_t end = mask_.find(';', start);
    if (end == std::string::npos) end = mask_.size();
    const std::string part = mask_.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    TSearchRec entry;
    for (int result = FindFirst(JoinPathPart(directory_, part), attributes, entry); result == 0;
         result = FindNext(entry)) {
      // The search returns plain files as well. Without spftNormal an entry needs one of the
      // chosen attributes: with just spftHidden, a hidden file stays and a plain one is dropped.
      if (!normal && !(entry.Attr & attributes)) continue;
      // The brackets are part of the item's text, so a folder's row never equals its bare name.
      const std::string shown = (entry.Attr & faDirectory) ? "[" + entry.Name + "]" : entry.Name;
      // A file that fits two parts of the mask, such as "*.c*;*.cpp", is listed once.
      if (items->IndexOf(shown) < 0) items->Add(shown);
    }
    FindClose(entry);
  }
  items->EndUpdate();
  Change();
}

void TspSkinFileListBox::Change() {
  // Kept for ListBoxClick, which reports a change when the row differs from this one.
  lastSelected_ = ItemIndex();
  if (fileEdit_) {
    const std::string name = GetFileName();
    fileEdit_->SetText(name.empty() ? mask_ : name);
    // With all of it selected, typing replaces the name or mask.
    fileEdit_->SelectAll();
  }
  if (OnChange) OnChange(this);
}

void TspSkinFileListBox::ListBoxClick() {
  TspSkinListBox::ListBoxClick();
  // A click on the row already reported is not a change.
  if (ItemIndex() != lastSelected_) Change();
}

void TspSkinFileListBox::CreateWnd() {
  TspSkinListBox::CreateWnd();
  // Comes after the base has made the window, since ReadFileNames does nothing without a handle.
  ReadFileNames();
}
