// The skinned folder tree: root building, lazy filling, selection that drives the linked views,
// paths, refreshing, renaming and the shell's context menu.
#include "skin/shell/ShellTreeView.h"

#include "ShellScopes.h"

#include <strings.h>

#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "win32/Shell.h"
#include "win32/TreeView.h"
#include "win32/Windows.h"

using SkinShell::BusyCursor;
using SkinShell::DesktopShellFolder;
using SkinShell::FlagScope;

// Shows shell folders as a tree in which each node's data pointer owns a TspShellFolder, freed by
// Delete or ClearItems. CreateRoot makes the first node once loading is over and a window it needs
// exists; deeper levels are listed on first expansion, when CanExpand calls PopulateNode and that
// calls InitNode for each child. A selection passes through CanChange, which sends the folder's
// absolute ID list to the linked combo box and list view and moves the change watcher. While
// synchronising_ is set, selections and root changes do not spread further, so linked views cannot
// call each other in circles.
TspCustomShellTreeView::TspCustomShellTreeView(TComponent* owner) : TspSkinCustomTreeView(owner) {
  SetShowRoot(false);
  // The context menu acts on SelectedFolder(), so a right click has to select the node under it
  // first.
  RightClickSelect = true;
  SHFILEINFO info{};
  // With SHGFI_SYSICONINDEX the return value is the system's shared image list. It is borrowed, so
  // the destructor does not free it.
  systemImages_ = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfo("/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (!systemImages_) systemImages_ = platform::shell::SystemImageList(false);
  ImageList_SetBkColor(systemImages_, CLR_NONE);
}

TspCustomShellTreeView::~TspCustomShellTreeView() {
  changeWatcher_.reset();  // no refresh may reach a tree that is going
  SetShellListView(nullptr);
  SetShellComboBox(nullptr);
  // Has to happen here: once the base destructor runs, this class's Delete override is out of
  // reach and the folders would stay behind.
  ClearItems();
}

// ---- Properties.

void TspCustomShellTreeView::SetRoot(const TRoot& value) {
  if (!SkinShell::ChangeRoot(root_, oldRoot_, value)) return;
  RootChanged();
}

void TspCustomShellTreeView::SetObjectTypes(TShellObjectTypes value) {
  objectTypes_ = value;
  // The types decide what every level lists, so the whole tree is built anew.
  RootChanged();
}

void TspCustomShellTreeView::SetUseShellImages(bool value) {
  // Stored before the message goes out, because WndProc intercepts TVM_SETIMAGELIST and chooses
  // the list again from this member.
  useShellImages_ = value;
  if (!HandleAllocated()) return;
  HIMAGELIST list = Images() ? Images()->Handle() : (value ? systemImages_ : nullptr);
  Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
}

void TspCustomShellTreeView::SetShellListView(TspShellViewLink* value) {
  SkinShell::LinkViews(this, listView_, value, root_, &TspShellViewLink::TreeLink, &TspShellViewLink::SetTreeLink);
}

void TspCustomShellTreeView::SetShellComboBox(TspShellViewLink* value) {
  SkinShell::LinkViews(this, comboBox_, value, root_, &TspShellViewLink::TreeLink, &TspShellViewLink::SetTreeLink);
}

void TspCustomShellTreeView::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomTreeView::Notification(component, operation);
  if (operation != opRemove) return;
  // The links own nothing; MoveLink asked for this notification. A slot left filled would have
  // CanChange call a view that is gone.
  SkinShell::ForgetLink(listView_, component);
  SkinShell::ForgetLink(comboBox_, component);
}

// ---- Queries.

TspShellFolder* TspCustomShellTreeView::SelectedFolder() { return FolderOf(Selected()); }

TspShellFolder* TspCustomShellTreeView::GetFolder(int index) {
  if (Items()->Count() == 0 || index < 0 || index >= Items()->Count()) return nullptr;
  return FolderOf(Items()->Item(index));
}

std::string TspCustomShellTreeView::GetPath() {
  TspShellFolder* folder = SelectedFolder();
  return folder ? folder->PathName() : std::string();
}

TTreeNode* TspCustomShellTreeView::NodeFromRelativeID(TTreeNode* parentNode, LPCITEMIDLIST relative) {
  TspShellFolder* parent = FolderOf(parentNode);
  if (!parent || !parent->FolderInterface()) return nullptr;
  for (TTreeNode* child = parentNode->GetFirstChild(); child; child = child->GetNextSibling()) {
    // Relative lists mean something only to the folder that holds them, so the parent's interface
    // compares them. A failed comparison is not 0 and counts as no match.
    if (TspShellFolder* folder = FolderOf(child);
        folder && parent->FolderInterface()->CompareIDs(0, folder->RelativeIdList(), relative) == 0)
      return child;
  }
  return nullptr;
}

TTreeNode* TspCustomShellTreeView::NodeFromAbsoluteID(TTreeNode* startNode, LPCITEMIDLIST absolute) {
  // Unlike FolderExists, this runs past the start node's own subtree to the end of the tree.
  for (TTreeNode* node = startNode; node; node = node->GetNext()) {
    if (TspShellFolder* folder = FolderOf(node); folder && SameIdLists(folder->AbsoluteIdList(), absolute)) return node;
  }
  return nullptr;
}

TTreeNode* TspCustomShellTreeView::FolderExists(LPCITEMIDLIST absolute, TTreeNode* inNode) {
  if (!inNode) return nullptr;
  const int level = inNode->Level();
  for (TTreeNode* node = inNode; node; node = node->GetNext()) {
    // The subtree ends at the first later node that is no deeper. From a node at level 2,
    // following levels 3, 4, 3, 2 are searched up to the last, which stops the loop. Folders not
    // yet expanded have no nodes below them and so are not found.
    if (node != inNode && node->Level() <= level) break;
    if (TspShellFolder* folder = FolderOf(node); folder && SameIdLists(folder->AbsoluteIdList(), absolute)) return node;
  }
  return nullptr;
}

// ---- Building and filling.

void TspCustomShellTreeView::ClearItems() {
  SkinShell::UpdateScope<TTreeNodes> update(Items());
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
    delete FolderOf(node);
    // Clear may lead to Delete for the same node; the null data keeps it from freeing the folder
    // twice.
    node->SetData(nullptr);
  }
  Items()->Clear();
}

void TspCustomShellTreeView::WMDestroy() { ClearItems(); }

void TspCustomShellTreeView::CreateRoot() {
  // Loaded calls again once all properties have been read.
  if (Loading()) return;
  // Selecting the new root would make the window of a tree that has a parent, and making it clears
  // the nodes, the one being selected too: the window comes first and builds the root itself.
  if (!HandleAllocated() && (Parent() || ParentWindow())) {
    HandleNeeded();
    return;
  }
  std::string failure;
  try {
    rootObject_ = CreateRootFolderObject(rootObject_, oldRoot_, root_);
  } catch (const Exception& error) {
    // Kept as text and thrown at the end: when the new root fails, rootObject_ still holds the
    // earlier one, and the tree is rebuilt on that before the caller hears of the error.
    failure = error.Message;
  }
  if (rootObject_) {
    // Should the window be made during these steps, CreateWnd sees the flag and does not start a
    // second build.
    FlagScope building(creatingRoot_);
    ClearItems();
    LPCITEMIDLIST absolute = rootObject_->AbsoluteIdList();
    // The node gets a folder object of its own, so that ClearItems can free it without touching
    // rootObject_.
    auto* folder = new TspShellFolder(nullptr, rootObject_->FolderInterface(), absolute);
    TTreeNode* node = Items()->AddObject(nullptr, ItemDisplayName(DesktopShellFolder(), absolute, SHGDN_NORMAL), folder);
    if (UsesShellImages()) SetNodeImages(node, folder);
    node->SetHasChildren(folder->SubFolders());
    node->Expand(false);
    // Coming from RootChanged, this selection finds synchronising_ set and tells no partner;
    // coming from Loaded, it does.
    node->SetSelected(true);
  }
  if (!failure.empty()) throw Exception(failure);
}

void TspCustomShellTreeView::RootChanged() {
  // A partner that answers a change with a new root ends here.
  if (synchronising_) return;
  {
    FlagScope sync(synchronising_);
    CreateRoot();
  }
  // The flag is down again by now; a list view that hands the same root back is stopped by
  // ChangeRoot.
  if (listView_) listView_->LinkSetRoot(root_);
}

void TspCustomShellTreeView::SetNodeImages(TTreeNode* node, TspShellFolder* folder) {
  node->SetImageIndex(ShellImageIndex(folder->AbsoluteIdList(), false, false));
  int selected = ShellImageIndex(folder->AbsoluteIdList(), false, true);
  // Index 0 counts as no separate selected icon: with a normal index of 3, a selected 0 becomes 3,
  // while a selected 4 stays.
  node->SetSelectedIndex(selected == 0 ? node->ImageIndex() : selected);
}

// Expects a node without children, since it adds to what is there: CanExpand checks the count, and
// Refresh passes a new node.
void TspCustomShellTreeView::PopulateNode(TTreeNode* node) {
  TspShellFolder* folder = FolderOf(node);
  if (!folder || !folder->FolderInterface()) return;
  BusyCursor busy;
  SkinShell::UpdateScope<TTreeNodes> update(Items());
  std::shared_ptr<IEnumIDList> items;
  try {
    if (FAILED(folder->FolderInterface()->EnumObjects(Application ? Application->Handle() : nullptr,
                                                      ObjectTypesToEnumFlags(objectTypes_), items)))
      items.reset();
  } catch (...) {
    items.reset();  // a folder that cannot be listed simply has no children
  }
  if (!items) return;
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    TTreeNode* child = Items()->AddChild(node, "");
    // OnAddFolder may make InitNode delete the child, so it must not be used after this call. The
    // enumerated list belongs to this loop and is freed next.
    InitNode(child, item, node);
    FreeIdList(item);
    item = nullptr;
  }
  auto parent = folder->FolderInterface();
  node->CustomSort(
      [parent](TTreeNode* a, TTreeNode* b, LPARAM) {
        return int(HRESULT_CODE(parent->CompareIDs(0, FolderOf(a)->RelativeIdList(), FolderOf(b)->RelativeIdList())));
      },
      0);
}

void TspCustomShellTreeView::InitNode(TTreeNode* node, LPCITEMIDLIST relative, TTreeNode* parentNode) {
  TspShellFolder* parent = FolderOf(parentNode);
  // PopulateNode has already checked that the parent has a folder and an interface; the binding
  // itself may come back empty.
  auto bound = BindFolderInterface(parent->FolderInterface(), relative, nullptr);
  auto* folder = new TspShellFolder(parent, bound, relative);
  node->SetData(folder);
  node->SetText(folder->DisplayName());
  if (UsesShellImages()) SetNodeImages(node, folder);
  bool children = folder->SubFolders();
  // When files are shown too, subfolders alone do not decide on the button: a folder with three
  // files and no subfolder can be expanded as well.
  if (objectTypes_.Contains(TShellObjectType::otNonFolders) && folder->FolderInterface())
    children = FolderHasChildren(folder->FolderInterface(), ObjectTypesToEnumFlags(objectTypes_));
  node->SetHasChildren(children);
  if (OnAddFolder) {
    bool canAdd = true;
    OnAddFolder(this, folder, canAdd);
    if (!canAdd) node->Delete();  // Delete frees the folder
  }
}

// ---- The tree's own checks.

bool TspCustomShellTreeView::CanExpand(TTreeNode* node) {
  const bool allowed = TspSkinCustomTreeView::CanExpand(node);
  // In the designer only the root, at level 0, is filled; deeper nodes keep the base's answer
  // without being listed.
  if (!allowed || (ComponentState().Contains(csDesigning) && node->Level() > 0)) return allowed;
  TspShellFolder* folder = FolderOf(node);
  if (!folder) return allowed;
  if (folder->IsFolder()) {
    // Lists only once: a node that already has children is left as it is until Refresh replaces
    // it.
    if (node->HasChildren() && node->Count() == 0) PopulateNode(node);
  } else {
    // Not a folder to the user (an archive): opened as a file, in its own folder.
    const std::string path = folder->PathName();
    const std::size_t slash = path.rfind('/');
    // "/docs/a.zip" gives "/docs", "/a.zip" gives "/", and a name without a slash gives an empty
    // directory.
    const std::string directory = slash == std::string::npos ? std::string() : (slash == 0 ? "/" : path.substr(0, slash));
    ShellExecuteA(HandleAllocated() ? Handle() : nullptr, nullptr, path.c_str(), nullptr, directory.c_str(), SW_HIDE);
  }
  // The button was set before the children were known; now it follows the real count, so a folder
  // that turned out empty loses it.
  node->SetHasChildren(node->Count() > 0);
  return allowed;
}

bool TspCustomShellTreeView::CanChange(TTreeNode* node) {
  const bool allowed = TspSkinCustomTreeView::CanChange(node);
  if (allowed && !synchronising_ && node) {
    TspShellFolder* folder = FolderOf(node);
    // For a selected file the partners show the folder it lies in: "/docs/a.txt" sends them to
    // "/docs".
    if (folder && !folder->IsFolder() && folder->ParentFolder()) folder = folder->ParentFolder();
    if (folder) {
      FlagScope sync(synchronising_);
      if (comboBox_) comboBox_->TreeUpdate(folder->AbsoluteIdList());
      if (listView_) listView_->TreeUpdate(folder->AbsoluteIdList());
      // Set before SetAutoRefresh, which reads it to choose the folder to watch.
      monitoredPath_ = folder->PathName();
      // A refresh that moves the selection keeps the notifier that is reporting to it: freeing it
      // from inside its own report would wait for that report to end.
      if (autoRefresh_ && !inRefreshEvent_) SetAutoRefresh(true);
    }
  }
  return allowed;
}

void TspCustomShellTreeView::Edit(const TVITEM& item) {
  auto* node = reinterpret_cast<TTreeNode*>(item.lParam);
  // A null text means the user cancelled the edit.
  if (!node || !item.pszText) return;
  std::string text = item.pszText;
  if (OnEdited) OnEdited(this, node, text);
  TspShellFolder* folder = FolderOf(node);
  // The node takes the new text only after the rename has worked, so a refused name leaves the old
  // one on show.
  if (folder && folder->Rename(text)) node->SetText(text);
}

void TspCustomShellTreeView::Delete(TTreeNode* node) {
  delete FolderOf(node);
  node->SetData(nullptr);
  TspSkinCustomTreeView::Delete(node);
}

void TspCustomShellTreeView::GetImageIndex(TTreeNode* node) {
  // Without Images, the shell indices that SetNodeImages stored must stand.
  if (Images()) TspSkinCustomTreeView::GetImageIndex(node);
}

void TspCustomShellTreeView::GetSelectedIndex(TTreeNode* node) {
  if (Images()) TspSkinCustomTreeView::GetSelectedIndex(node);
}

void TspCustomShellTreeView::DoContextPopup(TPoint mousePos, bool& handled) {
  // A popup menu of the tree's own that opens by itself takes precedence over the shell's.
  if (AutoContextMenus && !(PopupMenu() && PopupMenu()->AutoPopup)) {
    InvokeContextMenu(this, SelectedFolder(), mousePos.x, mousePos.y);
    handled = true;
    return;
  }
  TspSkinCustomTreeView::DoContextPopup(mousePos, handled);
}

void TspCustomShellTreeView::ExecuteCommand(const std::string& verb, bool& handled) {
  if (strcasecmp(verb.c_str(), "rename") == 0 && Selected()) {
    // Starts the label editor, whose result arrives in Edit, where the folder is renamed.
    Selected()->EditText();
    handled = true;
  }
  // "open" needs nothing here: the launcher starts the opener in the item's folder.
}

void TspCustomShellTreeView::CommandCompleted(const std::string& verb, bool succeeded) {
  TTreeNode* node = Selected();
  if (!succeeded || !node) return;
  if (strcasecmp(verb.c_str(), "delete") == 0) {
    TspShellFolder* folder = FolderOf(node);
    // Success of the verb is not enough: the node goes only when neither a file nor a directory is
    // left at its path.
    if (folder && !FileExists(folder->PathName()) && !DirectoryExists(folder->PathName())) node->Delete();
  } else if (strcasecmp(verb.c_str(), "paste") == 0) {
    Refresh(node);
  }
}

// ---- Paths.

void TspCustomShellTreeView::SetPathFromID(LPCITEMIDLIST absolute) {
  if (Loading()) return;
  // Also ends the exchange when a partner sends back the folder already selected.
  if (TspShellFolder* selected = SelectedFolder(); selected && SameIdLists(selected->AbsoluteIdList(), absolute)) return;
  TTreeNode* target = nullptr;
  {
    FlagScope sync(synchronising_);
    SkinShell::UpdateScope<TTreeNodes> update(Items());
    std::vector<LPITEMIDLIST> ancestors = IdListAncestors(absolute);
    TTreeNode* current = Items()->GetFirstNode();
    // Expanding an ancestor lists its children, which lets the next one be found below it.
    // Ancestors above the tree's root have no node and are skipped: with the root at "/home", "/"
    // is passed over and the search goes on from the first node.
    for (LPITEMIDLIST ancestor : ancestors) {
      if (TTreeNode* found = FolderExists(ancestor, current)) {
        found->Expand(false);
        current = found;
      }
    }
    FreeIdListAncestors(ancestors);
    target = FolderExists(absolute, current);
    // A folder the tree does not hold clears the selection, and the partners are then not told.
    SetSelected(target);
  }
  if (target) {
    // Expanding may bring the horizontal bar in, which takes rows away: shown once it is there.
    target->MakeVisible();
    SyncScrollBars();
    target->MakeVisible();
    FlagScope sync(synchronising_);
    if (listView_) listView_->TreeUpdate(FolderOf(target)->AbsoluteIdList());
    if (comboBox_) comboBox_->TreeUpdate(FolderOf(target)->AbsoluteIdList());
  }
}

void TspCustomShellTreeView::SetPath(const std::string& value) {
  // An unknown path throws here, before the selection or path_ has changed.
  SetPathFromID(SkinShell::ParsePath(value).get());
  if (TTreeNode* node = Selected()) {
    node->Expand(false);
    // SetPathFromID either returned early or selected with synchronising_ set, so CanChange did no
    // work then; this call updates the partners, the monitored path and the watcher.
    CanChange(node);
  }
  // Kept so that CreateWnd can select it again in a new window.
  path_ = value;
}

void TspCustomShellTreeView::ExpandMyComputer() {
  LPITEMIDLIST computer = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer))) return;
  SetPathFromID(SkinShell::OwnedIdList(computer).get());
  if (TTreeNode* node = Selected()) node->Expand(false);
}

void TspCustomShellTreeView::Refresh(TTreeNode* node) {
  TspShellFolder* old = FolderOf(node);
  if (!old || !old->FolderInterface()) return;
  const SkinShell::OwnedIdList topList =
      SkinShell::CopyOf(TopItem() && FolderOf(TopItem()) ? FolderOf(TopItem())->AbsoluteIdList() : nullptr);
  const SkinShell::OwnedIdList selectedList =
      SkinShell::CopyOf(SelectedFolder() ? SelectedFolder()->AbsoluteIdList() : nullptr);
  BusyCursor busy;
  SkinShell::UpdateScope<TTreeNodes> update(Items());
  TspShellFolder* parentFolder = node->Parent() ? FolderOf(node->Parent()) : nullptr;
  auto* renewed = new TspShellFolder(parentFolder, old->FolderInterface(), old->RelativeIdList());
  // The new node stands beside the old one until its contents and expansion are ready; the old
  // folder supplies its interface and lists until then.
  TTreeNode* fresh = Items()->InsertObject(node, "", renewed);
  PopulateNode(fresh);
  if (UsesShellImages()) SetNodeImages(fresh, renewed);
  fresh->SetHasChildren(fresh->Count() > 0);
  fresh->SetText(renewed->DisplayName());
  // The old subtree's expansion, found again below the new node.
  std::vector<LPITEMIDLIST> expanded;
  for (TTreeNode* walk = node; walk && (walk == node || walk->Level() > node->Level()); walk = walk->GetNext()) {
    if (walk->Expanded() && FolderOf(walk)) expanded.push_back(CopyIdList(FolderOf(walk)->AbsoluteIdList()));
  }
  // Parents were collected before their children, and that order matters: expanding one creates
  // the nodes in which the next is looked for. Folders that no longer exist are simply not found.
  for (LPITEMIDLIST list : expanded) {
    if (TTreeNode* found = FolderExists(list, fresh)) found->Expand(false);
    FreeIdList(list);
  }
  node->Delete();
  // From here on `node` and `old` are gone, which is why the search uses a copied list. If the
  // selected folder has vanished, the selection is cleared.
  if (selectedList) SetSelected(FolderExists(selectedList.get(), Items()->GetFirstNode()));
  if (topList) {
    if (TTreeNode* top = FolderExists(topList.get(), Items()->GetFirstNode())) SetTopItem(top);
  }
}

void TspCustomShellTreeView::RefreshEvent() {
  FlagScope refreshing(inRefreshEvent_);
  if (TTreeNode* node = Selected()) Refresh(node);
}

void TspCustomShellTreeView::SetAutoRefresh(bool value) {
  autoRefresh_ = value;
  // While loading, only the wish is recorded; a later selection starts the watch through
  // CanChange.
  if (Loading() || inRefreshEvent_) return;
  changeWatcher_.reset();
  if (!value) return;
  std::string root = monitoredPath_;
  // Before any selection has set a monitored path, the root folder is watched.
  if (root.empty() && rootObject_) root = rootObject_->PathName();
  changeWatcher_ = SkinShell::WatchFolder(root, [this] { RefreshEvent(); });
}

// ---- Life and messages.

void TspCustomShellTreeView::Loaded() {
  TspSkinCustomTreeView::Loaded();
  CreateRoot();
}

void TspCustomShellTreeView::CreateWnd() {
  TspSkinCustomTreeView::CreateWnd();
  ClearItems();
  // The image list is set on the window, so a new window needs it again.
  if (!Images()) SetUseShellImages(useShellImages_);
  if (!creatingRoot_) {
    CreateRoot();
    // Comes after the root, because the path is searched from the first node down.
    if (!path_.empty()) SetPath(path_);
  }
}

void TspCustomShellTreeView::DestroyWnd() {
  // The folders are freed while the nodes that lead to them can still be walked.
  ClearItems();
  TspSkinCustomTreeView::DestroyWnd();
}

void TspCustomShellTreeView::WndProc(TMessage& message) {
  // The menu's messages stop at the tree.
  if (SkinShell::PassToContextMenu(message)) return;
  // Only the tree's own list goes in: Images, else the shell's small list, else none.
  if (message.Msg == TVM_SETIMAGELIST && !imageListGuard_ && message.WParam == TVSIL_NORMAL) {
    // The Perform below comes back through WndProc; the guard lets that second message reach the
    // base instead of being replaced again without end.
    FlagScope guard(imageListGuard_);
    HIMAGELIST list = Images() ? Images()->Handle() : (useShellImages_ ? systemImages_ : nullptr);
    message.Result = Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
    return;
  }
  TspSkinCustomTreeView::WndProc(message);
}
