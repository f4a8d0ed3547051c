// The skinned file list: listing with masks, sorting, navigation, type-ahead, renaming, the context
// menu and the links to the folder tree and the shell combo box.
#include "skin/shell/ShellListView.h"

#include "ShellScopes.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "vcl/ClassicFileDialog.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Strings.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/ListView.h"
#include "win32/Text.h"
#include "win32/Windows.h"

using SkinShell::BusyCursor;
using SkinShell::DesktopShellFolder;
using SkinShell::FlagScope;

namespace {

// Lists the contents of one shown folder in a virtual list view: the rows hold no data, and the
// view asks for a row's text and image through OwnerDataFetch when it needs them. Row i is
// folders_[i], so the item count and that vector have to change together. Navigation ends in
// SetPathFromID, which replaces shownFolder_ and calls RootChanged; that passes the new place to
// the linked tree and combo box, then lists and sorts again. The synchronising_ flag is set
// meanwhile, so that calls coming back from the linked views are ignored.
struct stat FindData(TspShellFolder* folder) {
  struct stat info {};
  if (::lstat(folder->PathName().c_str(), &info) != 0)
    throw EInvalidPath(Format(SShellDefaultNameStr, folder->DisplayName().c_str(), unsigned(errno)));
  return info;
}

template <class T>
int Sign(T value) {
  // Reduces a difference to -1, 0 or 1 in its own type. Converting a file size difference of
  // 4294967296 to a 32-bit int directly would give 0 and make the two files look equal.
  return (value > 0) - (value < 0);
}

// Shows the selected item when it is a folder.
void OpenSelectedFolder(TspCustomShellListView& view) {
  // Passes a copy of the list, because the folder object that owns the original is destroyed when
  // the new listing replaces the old one.
  if (TspShellFolder* folder = view.SelectedFolder(); folder && folder->IsFolder())
    view.SetPathFromID(SkinShell::CopyOf(folder->AbsoluteIdList()).get());
}

}  // namespace

TspCustomShellListView::TspCustomShellListView(TComponent* owner) : TspSkinCustomListView(owner) {
  // With owner data the view stores just a count and asks for the rows, so the control keeps the
  // folder objects itself.
  SetOwnerData(true);
  SetHideSelection(false);
  SHFILEINFO info{};
  // With SHGFI_SYSICONINDEX the call's return value is the system image list; "/" merely serves as
  // a path to ask about. The platform's own list is taken when the call gives none.
  largeImages_ = reinterpret_cast<HIMAGELIST>(SHGetFileInfo("/", 0, &info, sizeof info, SHGFI_SYSICONINDEX));
  smallImages_ =
      reinterpret_cast<HIMAGELIST>(SHGetFileInfo("/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (!largeImages_) largeImages_ = platform::shell::SystemImageList(true);
  if (!smallImages_) smallImages_ = platform::shell::SystemImageList(false);
}

TspCustomShellListView::~TspCustomShellListView() {
  changeWatcher_.reset();  // no refresh may reach a list that is going
  // Set before ClearItems, which then drops the folder objects without touching the items of a
  // list that is going.
  destroying_ = true;
  SetShellTreeView(nullptr);
  SetShellComboBox(nullptr);
  ClearItems();
}

// ---- Properties and links.

void TspCustomShellListView::SetRoot(const TRoot& value) {
  if (!SkinShell::ChangeRoot(root_, oldRoot_, value)) return;
  CreateRoot();
  rootChanged_ = true;
  RootChanged();
}

void TspCustomShellListView::SetObjectTypes(TShellObjectTypes value) {
  objectTypes_ = value;
  // While the form is loading the value is only stored; Loaded lists the folder afterwards.
  if (!Loading()) RootChanged();
}

void TspCustomShellListView::SetMask(const std::string& value) {
  if (value == mask_) return;
  mask_ = value;
  RootChanged();
}

void TspCustomShellListView::SetSorted(bool value) {
  if (value == sorted_) return;
  sorted_ = value;
  // Lists the folder again instead of sorting in place: sorting reorders folders_, so the order in
  // which the shell delivered the items can be had back only from the shell.
  Populate();
}

void TspCustomShellListView::SetShellTreeView(TspCustomShellTreeView* value) {
  SkinShell::LinkViews(this, treeView_, value, root_, &TspCustomShellTreeView::ShellListView,
                       &TspCustomShellTreeView::SetShellListView);
}

void TspCustomShellListView::SetTreeLink(TspCustomShellTreeView* tree) { SkinShell::StoreLink(this, treeView_, tree); }

void TspCustomShellListView::SetShellComboBox(TspShellViewLink* value) {
  SkinShell::LinkViews(this, comboBox_, value, root_, &TspShellViewLink::ListLink, &TspShellViewLink::SetListLink);
}

// Runs for components that are being removed anywhere in the owner's reach, so both links are
// compared with the component. Otherwise a link could keep pointing to a destroyed view.
void TspCustomShellListView::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomListView::Notification(component, operation);
  if (operation != opRemove) return;
  SkinShell::ForgetLink(treeView_, component);
  SkinShell::ForgetLink(comboBox_, component);
}

void TspCustomShellListView::SetViewStyle(TViewStyle value) {
  TspSkinCustomListView::SetViewStyle(value);
  // Columns are shown in report style alone, and EnumColumns returns at once in the others.
  if (value == vsReport) EnumColumns();
}

// ---- Queries.

TspShellFolder* TspCustomShellListView::SelectedFolder() {
  TListItem* item = Selected();
  return item ? GetFolder(item->Index()) : nullptr;
}

// Gives null for an index out of range, because rows may be asked for at a moment when folders_ is
// shorter than the view expects. Callers have to check.
TspShellFolder* TspCustomShellListView::GetFolder(int index) {
  if (index < 0 || index >= int(folders_.size())) return nullptr;
  return folders_[std::size_t(index)].get();
}

std::string TspCustomShellListView::GetPath() { return shownFolder_ ? shownFolder_->PathName() : std::string(); }

std::string TspCustomShellListView::GetSelectedFile() {
  TspShellFolder* folder = SelectedFolder();
  return folder && !folder->IsFolder() ? folder->FullObjectName() : std::string();
}

void TspCustomShellListView::GetSelectedFiles(TStrings* list) {
  list->Clear();
  for (TListItem* item = GetNextItem(nullptr, sdAll, {isSelected}); item;
       item = GetNextItem(item, sdAll, {isSelected})) {
    TspShellFolder* folder = GetFolder(item->Index());
    if (folder && !folder->IsFolder()) list->Add(folder->FullObjectName());
  }
}

// ---- Navigation.

void TspCustomShellListView::CreateRoot() { shownFolder_ = CreateRootFolderObject(shownFolder_, oldRoot_, root_); }

// Shows the folder an absolute list names. It does nothing during synchronisation or when that
// folder is already shown, which ends the round trip between linked views. OnPathChange runs last,
// when the rows already belong to the new folder.
void TspCustomShellListView::SetPathFromID(LPCITEMIDLIST absolute) {
  if (synchronising_) return;
  if (shownFolder_ && SameIdLists(shownFolder_->AbsoluteIdList(), absolute)) return;
  shownFolder_ = FolderObjectFromIdList(absolute);
  // Makes SynchPaths send the path of the folder and not the root.
  rootChanged_ = false;
  RootChanged();
  if (OnPathChange) OnPathChange(this);
}

void TspCustomShellListView::SetPath(const std::string& value) {
  SetPathFromID(SkinShell::ParsePath(value).get());
}

void TspCustomShellListView::TreeUpdate(LPCITEMIDLIST absolute) {
  if (synchronising_) return;
  if (shownFolder_ && SameIdLists(shownFolder_->AbsoluteIdList(), absolute)) return;
  SetPathFromID(absolute);
}

// Goes up by removing the last item from a copy of the list. At the top the list is empty, stays
// as it is, and SetPathFromID finds the same folder and does nothing.
void TspCustomShellListView::Back() {
  if (!shownFolder_) return;
  SkinShell::OwnedIdList up = SkinShell::CopyOf(shownFolder_->AbsoluteIdList());
  RemoveLastItemId(up.get());
  SetPathFromID(up.get());
}

// Reads the shown folder again. The selection is restored by position, not by item: after row 3
// was deleted, the item that moved into row 3 is selected, and nothing is selected if the list is
// now too short. OnPathChange fires too, although the folder is the same.
void TspCustomShellListView::Refresh() {
  const int selected = ItemIndex();
  ClearSelection();
  if (!shownFolder_) return;
  SkinShell::OwnedIdList copy = SkinShell::CopyOf(shownFolder_->AbsoluteIdList());
  // Without this SetPathFromID would recognise the same folder and return. The list was copied
  // before, as it goes with the object.
  shownFolder_.reset();
  SetPathFromID(copy.get());
  if (selected >= 0 && selected < Items()->Count()) SetItemIndex(selected);
}

// While loading, the value is merely remembered, and Loaded calls this again with it. Otherwise a
// running notifier is dropped first, so setting true once more starts a fresh one on the folder
// shown now.
void TspCustomShellListView::SetAutoRefresh(bool value) {
  autoRefresh_ = value;
  if (Loading()) return;
  changeWatcher_.reset();
  if (!value) return;
  changeWatcher_ = SkinShell::WatchFolder(shownFolder_ ? shownFolder_->PathName() : std::string(), [this] { Refresh(); });
}

// The running notifier takes the shown folder as its new root, which is safe from inside its own
// report; one whose worker ended (a folder without a path) is made again.
void TspCustomShellListView::FollowShownFolder() {
  // A missing notifier means automatic refreshing is off, and there is nothing to move.
  if (!changeWatcher_ || !shownFolder_) return;
  const TspShellChangeThread* thread = changeWatcher_->Thread();
  if (thread && thread->Finished()) {
    SetAutoRefresh(true);
    return;
  }
  changeWatcher_->SetRoot(shownFolder_->PathName());
}

// Brings the linked views and the rows in line with the shown folder. The linked views may call
// back while they follow; the flag makes those calls return, and the scope object clears it on
// leaving, by an exception as well.
void TspCustomShellListView::RootChanged() {
  if (synchronising_) return;
  FlagScope sync(synchronising_);
  const bool refresh = autoRefresh_;
  autoRefresh_ = false;
  SynchPaths();
  Populate();
  if (ViewStyle() == vsReport) EnumColumns();
  autoRefresh_ = refresh;
}

// A new root goes to the tree alone, a new path to the tree and the combo box. The flag is cleared
// at the end so that the next navigation is sent as a path.
void TspCustomShellListView::SynchPaths() {
  if (rootChanged_) {
    if (treeView_) treeView_->SetRoot(root_);
  } else if (shownFolder_) {
    if (treeView_) treeView_->SetPathFromID(shownFolder_->AbsoluteIdList());
    if (comboBox_) comboBox_->TreeUpdate(shownFolder_->AbsoluteIdList());
  }
  rootChanged_ = false;
}

// ---- Listing.

void TspCustomShellListView::ClearItems() {
  // The count goes to 0 before the objects are destroyed, so the view has no rows left to ask for
  // when they are gone.
  if (!destroying_) Items()->SetCount(0);
  folders_.clear();
}

// Splits the mask at ";" and "|" and accepts the file if one piece matches its name. Pieces
// without a dot are passed over: in "Text files|*.txt" only "*.txt" counts. An empty mask
// therefore accepts no file, and neither does an item without a file system path pass.
bool TspCustomShellListView::MaskAccepts(TspShellFolder* folder) const {
  const std::string path = folder->FullObjectName();
  if (path.empty()) return false;
  const std::string name = path.substr(path.rfind('/') + 1);
  std::size_t start = 0;
  // The comparison includes the end so that the last piece is read too; after it start is one past
  // the size and the loop stops.
  while (start <= mask_.size()) {
    std::size_t end = mask_.find_first_of(";|", start);
    if (end == std::string::npos) end = mask_.size();
    const std::string piece = mask_.substr(start, end - start);
    if (piece.find('.') != std::string::npos && platform::MatchesFileMasks(name, piece)) return true;
    start = end + 1;
  }
  return false;
}

// Builds folders_ from the shell's enumeration. Folders are taken without looking at the mask, and
// files must match it; OnAddFolder has the last word through canAdd. The count is set after the
// loop, when the objects for the rows exist.
void TspCustomShellListView::Populate() {
  if (Loading() && !HandleAllocated()) return;
  FollowShownFolder();
  SkinShell::UpdateScope<TListItems> update(Items());
  ClearItems();
  BusyCursor busy;
  if (!shownFolder_ || !shownFolder_->FolderInterface()) return;
  std::shared_ptr<IEnumIDList> items;
  if (FAILED(shownFolder_->FolderInterface()->EnumObjects(Application ? Application->Handle() : nullptr,
                                                          ObjectTypesToEnumFlags(objectTypes_), items)) ||
      !items)
    return;
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    auto bound = BindFolderInterface(shownFolder_->FolderInterface(), item, nullptr);
    auto folder = std::make_unique<TspShellFolder>(shownFolder_.get(), bound, item);
    // The folder object has made its own copy, so the enumerated list is freed in each round.
    FreeIdList(item);
    item = nullptr;
    bool canAdd = folder->IsFolder() || MaskAccepts(folder.get());
    if (OnAddFolder) OnAddFolder(this, folder.get(), canAdd);
    if (canAdd) folders_.push_back(std::move(folder));
  }
  Items()->SetCount(int(folders_.size()));
  // A fresh listing gets the shell's order; the order by column is applied in ColClick.
  if (sorted_) SortFolders(false);
}

// Compares by kind first: for a folder a and a file b, 0 - 1 = -1 puts the folder first. Items of
// one kind follow the shell's order or, with byColumn, the clicked column.
int TspCustomShellListView::Compare(TspShellFolder* a, TspShellFolder* b, bool byColumn) {
  const bool folderA = a->IsFolder(), folderB = b->IsFolder();
  int result = int(folderB) - int(folderA);
  if (result == 0) {
    auto parent = a->ParentShellFolder();
    result = parent ? HRESULT_CODE(parent->CompareIDs(0, a->RelativeIdList(), b->RelativeIdList())) : 0;
  }
  if (!byColumn) return result;
  // Kind outranks the column, yet the direction applies to it as well: folders lead when ascending
  // and come last when descending.
  if (folderA != folderB) return descending_ ? -result : result;
  const int shellOrder = result;
  HWND window = HandleAllocated() ? Handle() : nullptr;
  switch (sortColumn_) {
    case 0:
      result = Sign(strcasecmp(a->DisplayName().c_str(), b->DisplayName().c_str()));
      break;
    case 1:
      // Two folders are not compared by size; they keep the shell's order from above.
      if (!folderA) result = Sign(FindData(a).st_size - FindData(b).st_size);
      break;
    case 2:
      // Four texts are loaded on the first comparison; later comparisons find them there and
      // return at once.
      a->LoadColumnDetails(shownFolder_.get(), window, 4);
      b->LoadColumnDetails(shownFolder_.get(), window, 4);
      // GetDetails throws when nothing was loaded, so the count is checked first and a missing
      // type counts as empty.
      result = Sign(strcasecmp(a->DetailTexts()->Count() > 1 ? a->GetDetails(2).c_str() : "",
                               b->DetailTexts()->Count() > 1 ? b->GetDetails(2).c_str() : ""));
      break;
    case 3:
      result = Sign(FindData(a).st_mtime - FindData(b).st_mtime);
      break;
    default:
      break;
  }
  // Equal by the column: the shell's order, so that equal sizes or types stay sorted by name.
  if (result == 0) result = shellOrder;
  return descending_ ? -result : result;
}

void TspCustomShellListView::SortFolders(bool byColumn) {
  std::stable_sort(folders_.begin(), folders_.end(), [&](const auto& a, const auto& b) {
    return Compare(a.get(), b.get(), byColumn) < 0;
  });
  // The number of rows is unchanged but their contents moved, so the view is told to ask for all
  // of them again.
  if (HandleAllocated() && !folders_.empty()) UpdateItems(0, int(folders_.size()) - 1);
}

void TspCustomShellListView::ColClick(TListColumn* column) {
  TspSkinCustomListView::ColClick(column);
  const int index = column ? column->Index() : 0;
  // With fewer than four columns the meaning that Compare gives to columns 1 to 3 does not hold,
  // so only the first one sorts.
  if (Columns()->Count() < 4 && index != 0) return;
  previousSortColumn_ = sortColumn_;
  sortColumn_ = index;
  // A second click on the same column turns the direction round; another column starts ascending.
  // After size, size, type the directions are ascending, descending, ascending if another column
  // was sorted before.
  descending_ = previousSortColumn_ == sortColumn_ ? !descending_ : false;
  SkinShell::UpdateScope<TListItems> update(Items());
  SortFolders(true);
}

void TspCustomShellListView::EnumColumns() {
  if (ViewStyle() != vsReport || !shownFolder_ || !shownFolder_->FolderInterface()) return;
  // Set before the interfaces are asked for, since the folder passes this window along when it
  // binds them for the first time.
  shownFolder_->ViewWindow = HandleAllocated() ? Handle() : nullptr;
  Columns()->BeginUpdate();
  Columns()->Clear();
  int charWidth = 8;
  if (HandleAllocated()) {
    HDC dc = GetDC(Handle());
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    SIZE size{};
    if (GetTextExtentPoint32(dc, "X", 1, &size) && size.cx > 0) charWidth = size.cx;
    // The former font has to be back in the device context before the context is released.
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
  }
  std::vector<std::string> captions;
  // Returns false only for a caption that is already there; an empty caption adds nothing but lets
  // the caller go on. Widths are in characters, so 25 characters at 8 pixels make 200.
  auto add = [&](const std::string& caption, int fmt, int chars) {
    if (caption.empty()) return true;
    for (const std::string& used : captions)
      if (strcasecmp(used.c_str(), caption.c_str()) == 0) return false;
    captions.push_back(caption);
    auto* column = static_cast<TListColumn*>(Columns()->Add());
    column->SetCaption(caption);
    column->SetWidth(charWidth * chars);
    column->SetAlignment(fmt == LVCFMT_RIGHT ? taRightJustify : fmt == LVCFMT_CENTER ? taCenter : taLeftJustify);
    return true;
  };
  auto details = shownFolder_->GetShellDetails();
  auto folder2 = shownFolder_->GetShellFolder2();
  auto ask = [&](UINT i, SHELLDETAILS& answer) {
    return folder2 ? folder2->GetDetailsOf(nullptr, i, &answer) : details->GetDetailsOf(nullptr, i, &answer);
  };
  if (folder2 || details) {
    for (UINT i = 0;; ++i) {
      SHELLDETAILS answer{};
      // The number of columns is not known beforehand: the loop runs until the interface refuses
      // an index.
      if (FAILED(ask(i, answer))) break;
      const std::string caption = StrRetText(nullptr, answer.str);
      // With IShellDetails a repeated caption ends the loop; with IShellFolder2 it is skipped and
      // later columns are still read.
      if (!add(caption, answer.fmt, answer.cxChar) && !folder2) break;
    }
  } else if (shownFolder_->Properties().Contains(TspShellFolderProperty::fpFileSystem)) {
    // These columns stand in the order in which LoadColumnDetails fills its texts for the file
    // system: 1 size, 2 type, 3 modified.
    add("Name", LVCFMT_LEFT, 25);
    add("Size", LVCFMT_RIGHT, 10);
    add("Type", LVCFMT_LEFT, 10);
    add("Modified", LVCFMT_LEFT, 14);
  } else {
    add("Name", LVCFMT_LEFT, 25);
  }
  Columns()->EndUpdate();
}

// ---- The list view's own calls.

bool TspCustomShellListView::OwnerDataFetch(TListItem* item, TItemRequest request) {
  TspShellFolder* folder = GetFolder(item->Index());
  if (!folder) return true;
  if (request.Contains(irText)) item->SetCaption(folder->DisplayName());
  if (request.Contains(irImage)) item->SetImageIndex(folder->ImageIndex(ViewStyle() == vsIcon));
  if (ViewStyle() == vsReport && Columns()->Count() > 1) {
    folder->LoadColumnDetails(shownFolder_.get(), HandleAllocated() ? Handle() : nullptr, Columns()->Count());
    item->SubItems()->Clear();
    // Column 0 is the caption, so sub-items start at 1. A detail that was not loaded is added as
    // an empty text to keep the later ones under their headings.
    for (int column = 1; column < Columns()->Count(); ++column)
      item->SubItems()->Add(column <= folder->DetailTexts()->Count() ? folder->GetDetails(column) : std::string());
  }
  return true;
}

// Serves typing ahead: finds the next name that begins with the text, without regard to case, and
// gives -1 if there is none. With 5 rows, a start at 3 and wrap set, it looks at 3, 4, 0, 1, 2 and
// stops on coming back to 3.
int TspCustomShellListView::OwnerDataFind(TItemFind find, const std::string& findString, const TPoint&, void*,
                                          int startIndex, TSearchDirection, bool wrap) {
  if (find != ifPartialString && find != ifExactString) return -1;
  const int count = int(folders_.size());
  if (count == 0) return -1;
  int index = std::clamp(startIndex, 0, count - 1);
  const int first = index;
  do {
    const std::string name = folders_[std::size_t(index)]->DisplayName();
    if (strncasecmp(name.c_str(), findString.c_str(), findString.size()) == 0) return index;
    ++index;
    if (index >= count) {
      if (!wrap) return -1;
      index = 0;
    }
  } while (index != first);
  return -1;
}

void TspCustomShellListView::Edit(TListItem* item, std::string& text) {
  TspShellFolder* folder = item ? GetFolder(item->Index()) : nullptr;
  if (!folder || text.empty()) return;
  // Throws when the shell refuses, and then neither the row nor the tree is refreshed.
  folder->Rename(text);
  UpdateItems(item->Index(), item->Index());
  if (treeView_ && treeView_->Selected()) treeView_->Refresh(treeView_->Selected());
}

void TspCustomShellListView::DblClick() {
  if (AutoNavigate) {
    // Navigates before the inherited call, so what that call triggers already sees the opened
    // folder.
    OpenSelectedFolder(*this);
  }
  TspSkinCustomListView::DblClick();
}

void TspCustomShellListView::KeyDown(WORD& key, TShiftState shift) {
  // The inherited call comes first and gets the key by reference, so it can change the key or set
  // it to 0 and thereby prevent the actions below.
  TspSkinCustomListView::KeyDown(key, shift);
  if (!AutoNavigate) return;
  // While a name is being edited, Backspace belongs to the editor and must not leave the folder.
  if (key == VK_BACK && !IsEditing()) {
    Back();
  } else if (key == VK_RETURN) {
    if (shift.Contains(ssAlt)) {
      InvokeVerb(SelectedFolder(), "properties");
      key = 0;
    } else {
      OpenSelectedFolder(*this);
    }
  } else if (key == 0x74 /* F5 */) {
    Refresh();
  }
}

void TspCustomShellListView::EditText() {
  if (HandleAllocated() && ItemIndex() >= 0) ListView_EditLabel(Handle(), ItemIndex());
}

void TspCustomShellListView::DoContextPopup(TPoint mousePos, bool& handled) {
  if (AutoContextMenus && SelectedFolder()) {
    // The menu returns at once: the list is read again when it closes, chosen or not.
    InvokeContextMenu(this, SelectedFolder(), mousePos.x, mousePos.y, [this] { Refresh(); });
    handled = true;
    return;
  }
  TspSkinCustomListView::DoContextPopup(mousePos, handled);
}

void TspCustomShellListView::ExecuteCommand(const std::string& verb, bool& handled) {
  // Renaming is done in the row itself, so the list takes this verb over and marks it handled;
  // other verbs are left as they came.
  if (strcasecmp(verb.c_str(), "rename") == 0 && Selected()) {
    EditText();
    handled = true;
  }
}

void TspCustomShellListView::CommandCompleted(const std::string& verb, bool succeeded) {
  // These two verbs change which items the folder holds, so the rows are read again, but not after
  // a failure.
  if (succeeded && (strcasecmp(verb.c_str(), "delete") == 0 || strcasecmp(verb.c_str(), "paste") == 0)) Refresh();
}

// ---- Life and messages.

void TspCustomShellListView::Loaded() {
  TspSkinCustomListView::Loaded();
  Populate();
  // The setter only stored the value during loading; calling it again now starts the notifier.
  SetAutoRefresh(autoRefresh_);
}

void TspCustomShellListView::CreateWnd() {
  TspSkinCustomListView::CreateWnd();
  // The image lists are attached to the window, so they are sent again for each window that is
  // created.
  SendMessage(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(smallImages_));
  SendMessage(Handle(), LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(largeImages_));
  // A window made again (a style that needs a new one) keeps showing the folder it showed.
  if (!shownFolder_) CreateRoot();
  RootChanged();
}

void TspCustomShellListView::DestroyWnd() {
  // Clears the rows while the window still exists. shownFolder_ is kept, which is how CreateWnd
  // can list the same folder again.
  ClearItems();
  TspSkinCustomListView::DestroyWnd();
}

void TspCustomShellListView::WndProc(TMessage& message) {
  // The list passes the menu's messages on to its base as well.
  SkinShell::PassToContextMenu(message);
  TspSkinCustomListView::WndProc(message);
}
