// The skinned shell combo box: building the path drop-down, drawing its rows with shell icons and
// keeping the linked folder tree and file list in step.
#include "skin/shell/ShellComboBox.h"

#include "ShellScopes.h"

#include <algorithm>

#include "skin/shell/ShellListView.h"
#include "vcl/Graphics.h"
#include "vcl/Strings.h"
#include "win32/ImageList.h"

using SkinShell::BusyCursor;
using SkinShell::DesktopShellFolder;
using SkinShell::FlagScope;

// Keeps a drop-down of shell folders, draws its rows with shell icons and holds a linked tree and
// file list on the same folder. The rows live in itemsEx_, and CheckItems copies their captions to
// the combo's strings, so an index means the same row in both. CreateRoot rebuilds the rows from
// root_; SetPathFromID does that too and then adds the rows missing on the way to a folder. A
// user's choice goes out through Change and a linked view's comes in through TreeUpdate, while
// synchronising_ keeps one from setting off the other.
void TspItemEx::Assign(const TPersistent* source) {
  if (const auto* item = dynamic_cast<const TspItemEx*>(source)) {
    Caption = item->Caption;
    Folder = item->Folder;
    Indent = item->Indent;
    ImageIndex = item->ImageIndex;
    SelectedImageIndex = item->SelectedImageIndex;
    return;
  }
  TCollectionItem::Assign(source);
}

// Appends a row at the end. The item does not delete its folder: the combo box does, in
// ClearItemsEx and in its destructor.
TspItemEx* TspItemsEx::AddItem(const std::string& caption, int imageIndex, int selectedImageIndex, int indent,
                               TspShellFolder* folder) {
  TspItemEx* item = Add();
  item->Caption = caption;
  item->ImageIndex = imageIndex;
  item->SelectedImageIndex = selectedImageIndex;
  item->Indent = indent;
  item->Folder = folder;
  return item;
}

TspCustomShellComboBox::TspCustomShellComboBox(TComponent* owner)
    : TspSkinCustomComboBox(owner), itemsEx_(std::make_unique<TspItemsEx>()) {
  SHFILEINFO info{};
  // With SHGFI_SYSICONINDEX the return value is the system image list itself, which is what is
  // wanted here; the icon index put in info is not used.
  systemImages_ = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfo("/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (!systemImages_) systemImages_ = platform::shell::SystemImageList(false);
  ImageList_GetIconSize(systemImages_, &iconWidth_, &iconHeight_);
  // Both handlers share DrawRow. Only the drop-down's rows are indented by depth; the closed box
  // draws its one row at the left edge.
  SetOnListBoxDrawItem([this](TCanvas* canvas, int index, int, int itemHeight, const TRect& textRect,
                              TOwnerDrawState) { DrawRow(canvas, index, itemHeight, textRect, true); });
  OnComboBoxDrawItem = [this](TCanvas* canvas, int index, int, int itemHeight, const TRect& textRect,
                              TOwnerDrawState) { DrawRow(canvas, index, itemHeight, textRect, false); };
  SetOnListBoxMeasureItemWidth([this](TCanvas* canvas, int index) { return RowWidth(canvas, index); });
}

TspCustomShellComboBox::~TspCustomShellComboBox() {
  // The views are unlinked first, while this object is still whole. The folders are then deleted
  // by hand, because clearing the collection would lose the last pointers to them.
  SetShellTreeView(nullptr);
  SetShellListView(nullptr);
  for (int i = 0; i < itemsEx_->Count(); ++i) delete itemsEx_->GetItem(i)->Folder;
  itemsEx_->Clear();
}

// ---- Properties and links.

void TspCustomShellComboBox::SetRoot(const TRoot& value) {
  if (!SkinShell::ChangeRoot(root_, oldRoot_, value)) return;
  RootChanged();
}

void TspCustomShellComboBox::SetObjectTypes(TShellObjectTypes value) {
  // The types decide what AddItemsEx lists, so the rows must be built again. The linked views are
  // handed the root again as well.
  objectTypes_ = value;
  RootChanged();
}

void TspCustomShellComboBox::SetUseShellImages(bool value) {
  useShellImages_ = value;
  // Without shell images the size is 16 by 16 and not zero, as drawing and measuring still use it
  // to place the text.
  iconWidth_ = iconHeight_ = 16;
  if (value) ImageList_GetIconSize(systemImages_, &iconWidth_, &iconHeight_);
}

void TspCustomShellComboBox::SetShellTreeView(TspCustomShellTreeView* value) {
  SkinShell::LinkViews(this, treeView_, value, root_, &TspCustomShellTreeView::ShellComboBox,
                       &TspCustomShellTreeView::SetShellComboBox);
}

void TspCustomShellComboBox::SetTreeLink(TspCustomShellTreeView* tree) { SkinShell::StoreLink(this, treeView_, tree); }

void TspCustomShellComboBox::SetShellListView(TspCustomShellListView* value) {
  SkinShell::LinkViews(this, listView_, value, root_, &TspCustomShellListView::ShellComboBox,
                       &TspCustomShellListView::SetShellComboBox);
}

void TspCustomShellComboBox::SetListLink(TspCustomShellListView* list) { SkinShell::StoreLink(this, listView_, list); }

void TspCustomShellComboBox::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomComboBox::Notification(component, operation);
  if (operation != opRemove) return;
  // A linked view that is being destroyed is dropped here, so that neither link is left pointing
  // at it.
  SkinShell::ForgetLink(treeView_, component);
  SkinShell::ForgetLink(listView_, component);
}

// ---- Queries.

std::string TspCustomShellComboBox::GetPath() {
  const int index = ItemIndex();
  TspShellFolder* folder = index >= 0 ? GetFolder(index) : nullptr;
  return folder ? folder->PathName() : std::string();
}

TspShellFolder* TspCustomShellComboBox::GetFolder(int index) {
  // An index past the end gives the last row's folder: with 5 rows, index 9 gives row 4. A
  // negative index or an empty list gives null.
  if (itemsEx_->Count() == 0 || index < 0) return nullptr;
  return itemsEx_->GetItem(std::min(index, itemsEx_->Count() - 1))->Folder;
}

int TspCustomShellComboBox::IndexFromID(LPCITEMIDLIST absolute) {
  // Searching from the end finds the lowest row if a folder is listed twice. Rows without a folder
  // are passed over, and -1 means not found.
  for (int i = itemsEx_->Count() - 1; i >= 0; --i) {
    TspShellFolder* folder = itemsEx_->GetItem(i)->Folder;
    if (folder && SameIdLists(folder->AbsoluteIdList(), absolute)) return i;
  }
  return -1;
}

int TspCustomShellComboBox::GetShellImageIndex(TspShellFolder* folder) {
  // The -1 is stored as the row's image index and makes DrawRow leave out the icon.
  return useShellImages_ && folder ? ShellImageIndex(folder->AbsoluteIdList(), false, false) : -1;
}

void TspCustomShellComboBox::CheckItems() {
  // Read before Clear, which drops the selection. If row 6 was selected and only 4 rows remain,
  // nothing is selected again.
  const int selected = ItemIndex();
  TStrings* strings = Items();
  strings->BeginUpdate();
  strings->Clear();
  for (int i = 0; i < itemsEx_->Count(); ++i) strings->Add(itemsEx_->GetItem(i)->Caption);
  strings->EndUpdate();
  // The same rows again keep their selection, without telling anyone.
  if (selected >= 0 && selected < strings->Count() && ItemIndex() != selected) {
    FlagScope sync(synchronising_);
    SetItemIndex(selected);
  }
}

// This deletes the folders of all rows, so a folder pointer or ID list taken from a row must not
// be used afterwards. The inner block ends this method's update before CheckItems copies the now
// empty list.
void TspCustomShellComboBox::ClearItemsEx() {
  {
    SkinShell::UpdateScope<TCollection> update(itemsEx_.get());
    for (int i = 0; i < itemsEx_->Count(); ++i) delete itemsEx_->GetItem(i)->Folder;
    itemsEx_->Clear();
  }
  CheckItems();
}

// ---- Building.

void TspCustomShellComboBox::AddItemsEx(int index, TspShellFolder* parent) {
  // Lists the children of parent directly below row index. A parent without a folder interface
  // adds nothing, and a failed listing throws before the first row is inserted.
  if (!parent || !parent->FolderInterface()) return;
  std::shared_ptr<IEnumIDList> items;
  if (FAILED(parent->FolderInterface()->EnumObjects(nullptr, ObjectTypesToEnumFlags(objectTypes_), items)) || !items)
    throw EOleError("The folder \"" + parent->DisplayName() + "\" cannot be listed");
  std::vector<LPITEMIDLIST> lists;
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) lists.push_back(item);
  auto shell = parent->FolderInterface();
  std::stable_sort(lists.begin(), lists.end(), [&](LPITEMIDLIST a, LPITEMIDLIST b) {
    return HRESULT_CODE(shell->CompareIDs(0, a, b)) < 0;
  });
  for (std::size_t i = 0; i < lists.size(); ++i) {
    auto* folder = new TspShellFolder(parent, BindFolderInterface(shell, lists[i], nullptr), lists[i]);
    // For index 2 and three children the new rows are 3, 4 and 5, and the former row 3 becomes row
    // 6.
    TspItemEx* added = itemsEx_->Insert(index + int(i) + 1);
    added->Folder = folder;
    added->Caption = folder->DisplayName();
    added->Indent = folder->Depth();
    added->ImageIndex = added->SelectedImageIndex = GetShellImageIndex(folder);
  }
  // The ID lists are kept until here because binding and building each folder needs them.
  for (LPITEMIDLIST list : lists) FreeIdList(list);
}

void TspCustomShellComboBox::Init() {
  // The root is row 0, so its children start at row 1.
  AddItemsEx(0, rootObject_.get());
  // Computer's mount points right below it, for a desktop root written exactly so.
  if (root_ == "rfDesktop") {
    LPITEMIDLIST computer = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer))) {
      const int index = IndexFromID(computer);
      // Computer is looked up among the rows just added, so its children land under it. If the
      // object types left it out, the index is -1 and nothing is added.
      if (index >= 0) AddItemsEx(index, itemsEx_->GetItem(index)->Folder);
      FreeIdList(computer);
    }
  }
}

void TspCustomShellComboBox::CreateRoot() {
  // While the component is still being loaded nothing is built; Loaded calls this again once the
  // properties are in.
  if (Loading()) return;
  SkinShell::UpdateScope<TCollection> update(itemsEx_.get());
  ClearItemsEx();
  rootObject_ = CreateRootFolderObject(rootObject_, oldRoot_, root_);
  // Row 0 gets a folder object of its own beside rootObject_. ClearItemsEx deletes the rows'
  // folders, while rootObject_ has to last as the parent Init lists from.
  auto* folder = new TspShellFolder(nullptr, rootObject_->FolderInterface(), rootObject_->AbsoluteIdList());
  const int image = GetShellImageIndex(folder);
  itemsEx_->AddItem(folder->DisplayName(), image, image, 0, folder);
  Init();
  // The strings must be filled before a row can be selected, and Init must have added its rows
  // before that.
  CheckItems();
  SetItemIndex(0);
  if (useShellImages_) SetUseShellImages(true);
}

void TspCustomShellComboBox::RootChanged() {
  // Held to the end, so that neither the selection made in CreateRoot nor an answer from the
  // linked views starts another round.
  FlagScope sync(synchronising_);
  ClearItemsEx();
  CreateRoot();
  if (treeView_) treeView_->SetRoot(root_);
  if (listView_) listView_->SetRoot(root_);
}

void TspCustomShellComboBox::SetPathFromID(LPCITEMIDLIST absolute) {
  // Since CreateRoot deletes the folders of all rows, absolute must not point into one of them;
  // Click passes a copy for this reason.
  SkinShell::UpdateScope<TCollection> update(itemsEx_.get());
  CreateRoot();
  std::vector<LPITEMIDLIST> ancestors = IdListAncestors(absolute);
  int found = -1;
  std::size_t from = ancestors.size();
  // Looks for the deepest ancestor that already has a row, going from the end of the list to its
  // start. If none has one, the folder lies outside the root, and the list stays as CreateRoot
  // left it, with row 0 selected.
  while (from > 0 && found < 0) {
    --from;
    found = IndexFromID(ancestors[from]);
  }
  if (found >= 0) {
    int at = found;
    // Adds the folder as a child of row at, directly below it, and moves at to the new row, so
    // that the next call goes one level deeper.
    auto insertBelow = [&](LPCITEMIDLIST list) {
      TspShellFolder* parent = itemsEx_->GetItem(at)->Folder;
      LPITEMIDLIST last = LastItemIdOf(list);
      auto* folder = new TspShellFolder(parent, BindFolderInterface(parent->FolderInterface(), last, nullptr), last);
      FreeIdList(last);
      TspItemEx* item = itemsEx_->Insert(at + 1);
      item->Folder = folder;
      item->Caption = folder->DisplayName();
      item->Indent = folder->Depth();
      item->ImageIndex = item->SelectedImageIndex = GetShellImageIndex(folder);
      ++at;
    };
    // Only the ancestors below the one found are missing. If "/" has a row and the target is
    // /home/docs, /home is inserted here and docs by the step after the loop.
    for (std::size_t i = from + 1; i < ancestors.size(); ++i) {
      const int existing = IndexFromID(ancestors[i]);
      // A folder that already has a row is not added twice; the way down goes on from that row.
      if (existing >= 0) {
        at = existing;
      } else {
        insertBelow(ancestors[i]);
      }
    }
    const int existing = IndexFromID(absolute);
    if (existing >= 0) {
      at = existing;
    } else {
      insertBelow(absolute);
    }
    // The inserted rows have no strings until this runs, so it must come before the selection.
    CheckItems();
    SetItemIndex(at);
  }
  // Reached whether or not an ancestor was found, so the lists are released both ways.
  FreeIdListAncestors(ancestors);
}

void TspCustomShellComboBox::SetPath(const std::string& value) {
  // The parsed ID list is a temporary that lives until the call has returned.
  SetPathFromID(SkinShell::ParsePath(value).get());
}

void TspCustomShellComboBox::TreeUpdate(LPCITEMIDLIST absolute) {
  if (synchronising_) return;
  // If the folder is already shown, the costly rebuild is skipped.
  const int index = ItemIndex();
  if (TspShellFolder* shown = index >= 0 ? GetFolder(index) : nullptr;
      shown && SameIdLists(shown->AbsoluteIdList(), absolute))
    return;
  FlagScope sync(synchronising_);
  SetPathFromID(absolute);
}

// ---- Selection.

void TspCustomShellComboBox::Change() {
  // While the drop-down is open the views stay where they are, so moving through its rows does not
  // make them follow.
  if (synchronising_ || IsPopupVisible()) return;
  const int index = ItemIndex();
  TspShellFolder* folder = index >= 0 ? GetFolder(index) : nullptr;
  if (!folder) return;
  // The views may report their new folder back through TreeUpdate, which returns at once while
  // this is set.
  FlagScope sync(synchronising_);
  if (treeView_) treeView_->SetPathFromID(folder->AbsoluteIdList());
  if (listView_) listView_->TreeUpdate(folder->AbsoluteIdList());
}

void TspCustomShellComboBox::Click() {
  const int index = ItemIndex();
  if (TspShellFolder* folder = index >= 0 ? GetFolder(index) : nullptr; folder && !synchronising_) {
    // SetPathFromID deletes the folder this ID list belongs to before it has finished with the
    // list, hence the copy.
    SkinShell::OwnedIdList copy = SkinShell::CopyOf(folder->AbsoluteIdList());
    FlagScope sync(synchronising_);
    SetPathFromID(copy.get());
  }
  // Comes last, so that the inherited click sees the rebuilt rows and the new selection; it also
  // runs when no folder was chosen.
  TspSkinCustomComboBox::Click();
}

// ---- Drawing.

void TspCustomShellComboBox::DrawRow(TCanvas* canvas, int index, int itemHeight, const TRect& textRect,
                                     bool indented) {
  if (index < 0 || index >= itemsEx_->Count()) return;
  const TspItemEx* item = itemsEx_->GetItem(index);
  const int x = textRect.left + (indented ? RowIndent(*item) : 0);
  // The icon is centred in the row: 16 high in a row of 20, it starts 2 pixels down.
  if (item->ImageIndex >= 0)
    ImageList_DrawEx(systemImages_, item->ImageIndex, canvas->Handle(), x, textRect.top + (itemHeight - iconHeight_) / 2,
                     iconWidth_, iconHeight_, CLR_NONE, CLR_NONE, ILD_NORMAL);
  // A clear brush lets the text be drawn without painting over the skin's background.
  canvas->Brush()->SetStyle(bsClear);
  // The text keeps its distance even when a row has no icon, so captions line up. The height of
  // the fixed "Wg" is used so that each caption sits at the same level, whatever letters it has.
  canvas->TextOut(x + iconWidth_ + kIconGap, textRect.top + (itemHeight - canvas->TextHeight("Wg")) / 2, item->Caption);
}

int TspCustomShellComboBox::RowWidth(TCanvas* canvas, int index) const {
  if (index < 0 || index >= itemsEx_->Count()) return 0;
  const TspItemEx* item = itemsEx_->GetItem(index);
  // Adds up the same parts that DrawRow places side by side, so a change to the layout there has
  // to be made here too.
  return RowIndent(*item) + iconWidth_ + kIconGap + canvas->TextWidth(item->Caption);
}

// ---- Life.

void TspCustomShellComboBox::Loaded() {
  TspSkinCustomComboBox::Loaded();
  // Builds what CreateRoot skipped during loading; the inherited call has to come first, as it
  // ends the loading state.
  CreateRoot();
}

void TspCustomShellComboBox::CreateWnd() {
  TspSkinCustomComboBox::CreateWnd();
  SetUseShellImages(useShellImages_);
  // The items outlive the window, so a window made again only copies them back to the strings and
  // does not list the folders anew.
  if (itemsEx_->Count() == 0) CreateRoot();
  CheckItems();
}

void TspCustomShellComboBox::DestroyWnd() {
  // The items stay: the combo's strings live in its drop-down list, which outlives the window.
  TspSkinCustomComboBox::DestroyWnd();
}
