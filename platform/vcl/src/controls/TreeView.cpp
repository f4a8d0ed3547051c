// TCustomTreeView: the class library's tree view over the platform's "SysTreeView32" class. The
// nodes live here; the window holds an item per node whose lParam is the node.
#include <algorithm>
#include <cstring>

#include "ControlsInternal.h"
#include "vcl/ComCtrls.h"
#include "vcl/ImgList.h"
#include "win32/Input.h"

// --- TTreeNode ---------------------------------------------------------------------------------------

TTreeNode::~TTreeNode() = default;

// Sends the fields named by mask to the window's item. The others are filled in too, but the
// window ignores them. Before the node has an item this does nothing, and InsertItem later sends
// the stored values, so setters may be called at any time.
void TTreeNode::UpdateItem(UINT mask) {
  TCustomTreeView* tree = owner_->owner_;
  if (!item_ || !tree->HandleAllocated()) return;
  TVITEM item;
  item.mask = mask | TVIF_HANDLE;
  item.hItem = item_;
  item.pszText = const_cast<char*>(text_.c_str());
  item.iImage = imageIndex_;
  item.iSelectedImage = selectedIndex_;
  item.cChildren = HasChildren() ? 1 : 0;
  // The state image number sits in bits 12 to 15, so index 2 becomes 0x2000. Zero means no state
  // image, and negative values are sent as that.
  item.state = UINT(std::max(stateIndex_, 0)) << 12;
  item.stateMask = TVIS_STATEIMAGEMASK;
  SendMessage(tree->Handle(), TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
}

void TTreeNode::SetText(const std::string& value) {
  text_ = value;
  UpdateItem(TVIF_TEXT);
}

void TTreeNode::SetImageIndex(int value) {
  imageIndex_ = value;
  UpdateItem(TVIF_IMAGE);
}

void TTreeNode::SetSelectedIndex(int value) {
  selectedIndex_ = value;
  UpdateItem(TVIF_SELECTEDIMAGE);
}

void TTreeNode::SetStateIndex(int value) {
  stateIndex_ = value;
  UpdateItem(TVIF_STATE);
}

void TTreeNode::SetHasChildren(bool value) {
  hasChildren_ = value;
  // UpdateItem sends what HasChildren() answers, not this value directly.
  UpdateItem(TVIF_CHILDREN);
}

void TTreeNode::SetExpanded(bool value) {
  if (value) Expand(false);
  else Collapse(false);
}

// Opens the node, then its descendants if recurse is set. With an item, ExpandItem sees to the
// checks, the events and expanded_; without one the same sequence runs here. A refusal returns at
// once and also skips the descendants. A node that is already open goes straight to the recursion.
void TTreeNode::Expand(bool recurse) {
  TCustomTreeView* tree = owner_->owner_;
  if (!expanded_ && HasChildren()) {
    if (item_ && tree->HandleAllocated()) {
      // The window has to know of the children before it is asked to expand the item.
      UpdateItem(TVIF_CHILDREN);
      if (!tree->ExpandItem(this, true)) return;
    } else {
      if (!tree->CanExpand(this)) return;
      expanded_ = true;
      tree->Expand(this);
    }
  }
  // By index: OnExpanding may have made the children just now, and a handler may change them.
  if (recurse)
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Expand(true);
}

// Mirrors Expand: the node closes first, and a refusal leaves its descendants untouched. A node
// that is already closed still passes the call down when recurse is set.
void TTreeNode::Collapse(bool recurse) {
  TCustomTreeView* tree = owner_->owner_;
  if (expanded_) {
    if (item_ && tree->HandleAllocated()) {
      if (!tree->ExpandItem(this, false)) return;
    } else {
      if (!tree->CanCollapse(this)) return;
      expanded_ = false;
      tree->Collapse(this);
    }
  }
  if (recurse)
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Collapse(true);
}

// Searches the sibling list from the front, so the cost grows with the number of siblings. Gives
// -1 when the node is not in the list, as after Detach.
int TTreeNode::Index() const {
  const auto& siblings = parent_ ? parent_->children_ : owner_->roots_;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return int(i);
  return -1;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& siblings = parent_ ? parent_->children_ : owner_->roots_;
  const int index = Index();
  return index >= 0 && index + 1 < int(siblings.size()) ? siblings[std::size_t(index + 1)].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const auto& siblings = parent_ ? parent_->children_ : owner_->roots_;
  const int index = Index();
  return index > 0 ? siblings[std::size_t(index - 1)].get() : nullptr;
}

// The next node in tree order, whether expanded or not: the first child, else the next sibling,
// else that of the nearest ancestor that has one. For A with children B and C, followed by D, the
// walk is A, B, C, D, then nullptr.
TTreeNode* TTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front().get();
  for (const TTreeNode* node = this; node; node = node->parent_)
    if (TTreeNode* next = node->GetNextSibling()) return next;
  return nullptr;
}

// Counts the ancestors: 0 for a root, 1 for its children.
int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

bool TTreeNode::Selected() const { return owner_->owner_->Selected() == this; }

void TTreeNode::SetSelected(bool value) {
  TCustomTreeView* tree = owner_->owner_;
  // Clearing acts just when this node is the selected one, so it cannot drop another node's
  // selection.
  if (value) tree->SetSelected(this);
  else if (Selected()) tree->SetSelected(nullptr);
}

TRect TTreeNode::DisplayRect(bool textOnly) const {
  TCustomTreeView* tree = owner_->owner_;
  if (!item_ || !tree->HandleAllocated()) return TRect();
  RECT rect{};
  // The rectangle carries the item in: its first bytes.
  std::memcpy(static_cast<void*>(&rect), &item_, sizeof(item_));
  // The message fails for an item that is not visible, such as one under a collapsed parent, and
  // the result is then an empty rectangle.
  if (!SendMessage(tree->Handle(), TVM_GETITEMRECT, textOnly ? 1 : 0, reinterpret_cast<LPARAM>(&rect))) return TRect();
  return TRect{rect.left, rect.top, rect.right, rect.bottom};
}

void TTreeNode::MakeVisible() {
  TCustomTreeView* tree = owner_->owner_;
  // The window expands the parents with its notifications, which keep the nodes' state.
  if (item_ && tree->HandleAllocated()) SendMessage(tree->Handle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item_));
  else
    for (TTreeNode* p = parent_; p; p = p->parent_) p->expanded_ = true;
}

bool TTreeNode::EditText() {
  TCustomTreeView* tree = owner_->owner_;
  if (!item_ || !tree->HandleAllocated()) return false;
  // The null result covers a refusal too: the request sends TVN_BEGINLABELEDIT, where CanEdit may
  // say no.
  return TreeView_EditLabel(tree->Handle(), item_) != nullptr;
}

void TTreeNode::EndEdit(bool cancel) {
  TCustomTreeView* tree = owner_->owner_;
  if (tree->HandleAllocated()) TreeView_EndEditLabelNow(tree->Handle(), cancel);
}

void TTreeNode::Delete() { owner_->Delete(this); }

// Sorts the direct children in the node list and then the window's items with the same comparison,
// so that both keep the same order. Deeper levels are not touched.
bool TTreeNode::CustomSort(const TTVCompare& compare, LPARAM data) {
  if (!compare) return false;
  std::stable_sort(children_.begin(), children_.end(),
                   [&](const auto& a, const auto& b) { return compare(a.get(), b.get(), data) < 0; });
  TCustomTreeView* tree = owner_->owner_;
  if (tree->HandleAllocated() && (item_ || !parent_)) {
    // The window's callback is a plain function and cannot capture, so the comparison and its data
    // travel through lParam. The struct may live on the stack because SendMessage returns after
    // the sort is done.
    struct Context {
      const TTVCompare* compare;
      LPARAM data;
    } context{&compare, data};
    TVSORTCB sort;
    sort.hParent = item_ ? item_ : TVI_ROOT;
    sort.lParam = reinterpret_cast<LPARAM>(&context);
    sort.lpfnCompare = [](LPARAM first, LPARAM second, LPARAM with) {
      const auto* c = reinterpret_cast<const Context*>(with);
      // The window passes the lParam of the two items, which InsertItem set to their nodes.
      return (*c->compare)(reinterpret_cast<TTreeNode*>(first), reinterpret_cast<TTreeNode*>(second), c->data);
    };
    SendMessage(tree->Handle(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
  }
  return true;
}

// --- TTreeNodes --------------------------------------------------------------------------------------

TTreeNodes::~TTreeNodes() = default;

// The one place where nodes are made: the Add and Insert methods work out a parent and an index
// and end up here. A null parent means the roots. The node joins the list before its window item
// is made.
TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, std::size_t at, const std::string& text, void* data) {
  auto made = std::make_unique<TTreeNode>(this);
  made->text_ = text;
  made->data_ = data;
  made->parent_ = parent;
  TTreeNode* node = made.get();
  auto& siblings = Siblings(parent);
  // An index past the end appends. This also covers a sibling whose Index is -1, which becomes a
  // huge number in InsertObject.
  at = std::min(at, siblings.size());
  siblings.insert(siblings.begin() + std::ptrdiff_t(at), std::move(made));
  // Under a parent that has no item yet the node waits; InsertItems gives it one when the window
  // is built.
  if (owner_->HandleAllocated() && (!parent || parent->item_)) {
    // The new node is already in the list, so for at = 2 the item before it is siblings[1].
    HTREEITEM after = at == 0 ? TVI_FIRST : siblings[at - 1]->item_;
    owner_->InsertItem(node, after);
    // The parent's child flag may have just changed, and the expand button depends on it.
    if (parent) parent->UpdateItem(TVIF_CHILDREN);
  }
  return node;
}

// Appends at the level of sibling, not next to it; a null sibling means the roots.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data) {
  TTreeNode* parent = sibling ? sibling->parent_ : nullptr;
  return InsertAt(parent, Siblings(parent).size(), text, data);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
  return InsertAt(parent, Siblings(parent).size(), text, data);
}

// Puts the new node directly before sibling, or at the end of the roots when there is none.
TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const std::string& text, void* data) {
  if (!sibling) return AddObject(nullptr, text, data);
  return InsertAt(sibling->parent_, std::size_t(sibling->Index()), text, data);
}

// Takes the node out of its sibling list and hands ownership to the caller, which decides when the
// node and its subtree are freed. Gives null if the node is not in the list.
std::unique_ptr<TTreeNode> TTreeNodes::Detach(TTreeNode* node) {
  auto& siblings = Siblings(node->parent_);
  // From the end: Clear takes the last node each time.
  for (std::size_t i = siblings.size(); i-- > 0;) {
    if (siblings[i].get() != node) continue;
    std::unique_ptr<TTreeNode> taken = std::move(siblings[i]);
    siblings.erase(siblings.begin() + std::ptrdiff_t(i));
    return taken;
  }
  return nullptr;
}

// Removes a node with its subtree: window items first, then the announcements still owed, then the
// objects. The nodes stay alive until the end, so OnDeletion handlers can still read them and
// their data.
void TTreeNodes::Delete(TTreeNode* node) {
  if (!node) return;
  TTreeNode* parent = node->parent_;
  // The window announces each item as it goes (children first), then moves the selection.
  if (owner_->HandleAllocated() && node->item_)
    SendMessage(owner_->Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node->item_));
  // What it did not announce (there is no window, or its notice never reached the control) is
  // announced here, children first: each node once.
  std::vector<TTreeNode*> order;
  std::function<void(TTreeNode*)> collect = [&](TTreeNode* n) {
    for (auto& child : n->children_) collect(child.get());
    order.push_back(n);
  };
  collect(node);
  // Nodes the window has already reported carry deletionAnnounced_ and are passed over.
  for (TTreeNode* n : order) owner_->AnnounceDeletion(n);
  if (owner_->savedSelected_ == node) owner_->savedSelected_ = nullptr;
  std::unique_ptr<TTreeNode> gone = Detach(node);
  // Losing its last child changes the parent's flag, so the window is told again.
  if (parent && parent->children_.empty()) parent->UpdateItem(TVIF_CHILDREN);
}

void TTreeNodes::Clear() {
  // Holds back drawing while the roots go one by one, each with its own window message.
  BeginUpdate();
  while (!roots_.empty()) Delete(roots_.back().get());
  EndUpdate();
}

// Calls nest: the first one stops drawing and the matching last EndUpdate starts it again. Each
// BeginUpdate needs its EndUpdate, or the window stays frozen.
void TTreeNodes::BeginUpdate() {
  if (updateCount_++ == 0 && owner_->HandleAllocated()) SendMessage(owner_->Handle(), WM_SETREDRAW, 0, 0);
}

void TTreeNodes::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0 && owner_->HandleAllocated()) SendMessage(owner_->Handle(), WM_SETREDRAW, 1, 0);
}

// Walks the whole tree on each call, since no total is kept.
int TTreeNodes::Count() const {
  int count = 0;
  for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++count;
  return count;
}

// Counts along the GetNext order, so index 0 is the first root and index 1 its first child, if it
// has one. The walk starts over on each call, which makes an index loop over a large tree slow.
// Negative and too large indexes throw.
TTreeNode* TTreeNodes::Item(int index) const {
  int at = 0;
  for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext(), ++at)
    if (at == index) return node;
  throw EListError("Tree view index out of bounds (" + std::to_string(index) + ")");
}

// --- TCustomTreeView ---------------------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TTreeNodes>(this)) {
  SetControlStyle({csCaptureMouse, csDoubleClicks, csOpaque});
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomTreeView::~TCustomTreeView() {
  Destroying();
  // The nodes go before the window, each announced once (OnDeletion), so their data can be freed.
  if (items_->GetFirstNode()) items_->Clear();
  // Set after Clear, because Dispatch drops messages from here on and the window's deletion
  // notices would be lost with them.
  destroyingControl_ = true;
  if (images_) images_->RemoveFreeNotification(this);
  if (stateImages_) stateImages_->RemoveFreeNotification(this);
}

// The styles follow the stored flags. Read-only and hidden selection work by leaving a style out:
// TVS_EDITLABELS and TVS_SHOWSELALWAYS stand for the opposite.
void TCustomTreeView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, kTreeViewClassName);
  if (showButtons_) params.Style |= TVS_HASBUTTONS;
  if (showLines_) params.Style |= TVS_HASLINES;
  if (showRoot_) params.Style |= TVS_LINESATROOT;
  if (!readOnly_) params.Style |= TVS_EDITLABELS;
  if (!hideSelection_) params.Style |= TVS_SHOWSELALWAYS;
  if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
  else params.Style |= WS_BORDER;
}

// Makes the window's item for a node and stores its handle. The parent has to have its item by
// then, or the node would have no place to go.
void TCustomTreeView::InsertItem(TTreeNode* node, HTREEITEM after) {
  // The handlers run before the item exists. An image index they set is stored in the node, since
  // UpdateItem has no item to address, and is sent with the insertion below.
  GetImageIndex(node);
  GetSelectedIndex(node);
  TVINSERTSTRUCT insert;
  insert.hParent = node->parent_ ? node->parent_->item_ : TVI_ROOT;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
  insert.item.pszText = const_cast<char*>(node->text_.c_str());
  insert.item.iImage = node->imageIndex_;
  insert.item.iSelectedImage = node->selectedIndex_;
  // The link from the window back to the node, on which lookups, sorting and notifications rely.
  // It holds as long as the node stays at its address, which separate allocation ensures even when
  // the lists grow.
  insert.item.lParam = reinterpret_cast<LPARAM>(node);
  insert.item.cChildren = node->HasChildren() ? 1 : 0;
  insert.item.state = UINT(std::max(node->stateIndex_, 0)) << 12;
  insert.item.stateMask = TVIS_STATEIMAGEMASK;
  node->item_ = reinterpret_cast<HTREEITEM>(SendMessage(Handle(), TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Builds the items of one level and, through recursion, of those below it. Each item is placed
// after the one before, so the window gets the order of the list.
void TCustomTreeView::InsertItems(TTreeNode* parent) {
  auto& nodes = items_->Siblings(parent);
  HTREEITEM after = TVI_FIRST;
  for (auto& node : nodes) {
    InsertItem(node.get(), after);
    after = node->item_;
    InsertItems(node.get());
    // After the children are in: an item without children cannot be expanded.
    if (node->expanded_) SendMessage(Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node->item_));
  }
}

// Clears the handles of a whole subtree once their window is gone. A handle left behind would make
// UpdateItem address an item that the next window does not have.
void TCustomTreeView::ForgetItems(std::vector<std::unique_ptr<TTreeNode>>& nodes) {
  for (auto& node : nodes) {
    node->item_ = nullptr;
    ForgetItems(node->children_);
  }
}

void TCustomTreeView::CreateWnd() {
  TWinControl::CreateWnd();
  HWND window = Handle();
  SendMessage(window, TVM_SETINDENT, WPARAM(indent_), 0);
  if (images_) Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_->Handle()));
  if (stateImages_) Perform(TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(stateImages_->Handle()));
  // The nodes come back with their expansion and the selection, without events.
  rebuilding_ = true;
  SendMessage(window, WM_SETREDRAW, 0, 0);
  InsertItems(nullptr);
  // A saved node counts just if the rebuild gave it an item.
  if (savedSelected_ && savedSelected_->item_)
    SendMessage(window, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(savedSelected_->item_));
  SendMessage(window, WM_SETREDRAW, 1, 0);
  if (savedTop_ && savedTop_->item_)
    SendMessage(window, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(savedTop_->item_));
  rebuilding_ = false;
  // From here the window holds the selection, and Selected asks it.
  savedSelected_ = savedTop_ = nullptr;
}

void TCustomTreeView::DestroyWnd() {
  if (HandleAllocated()) {
    // Read while the window can still answer; CreateWnd puts both back.
    savedSelected_ = Selected();
    savedTop_ = TopItem();
  }
  // The dying window reports each item with TVN_DELETEITEM. The nodes live on, so CNNotify has to
  // ignore these notices, or OnDeletion would run for nodes that still exist.
  rebuilding_ = true;
  TWinControl::DestroyWnd();
  rebuilding_ = false;
  ForgetItems(items_->roots_);
}

void TCustomTreeView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  // Two separate tests, because one list may serve as both.
  if (component == images_) SetImages(nullptr);
  if (component == stateImages_) SetStateImages(nullptr);
}

// The window owns the selection while it exists, and savedSelected_ stands in when it does not.
// The caret item is fetched with its lParam, from which NodeOf gets the node.
TTreeNode* TCustomTreeView::Selected() {
  if (!HandleAllocated()) return savedSelected_;
  TVITEM item;
  item.mask = TVIF_PARAM;
  item.hItem = reinterpret_cast<HTREEITEM>(SendMessage(Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item.hItem || !SendMessage(Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return NodeOf(item);
}

void TCustomTreeView::SetSelected(TTreeNode* node) {
  // With no window and no parent to make one under, the choice is kept for CreateWnd. No events
  // run in this case.
  if (!HandleAllocated() && !Parent() && !ParentWindow()) {
    savedSelected_ = node;
    return;
  }
  SendMessage(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node ? node->item_ : nullptr));
}

TTreeNode* TCustomTreeView::TopItem() {
  if (!HandleAllocated()) return nullptr;
  TVITEM item;
  item.mask = TVIF_PARAM;
  item.hItem = reinterpret_cast<HTREEITEM>(SendMessage(Handle(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
  if (!item.hItem || !SendMessage(Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return NodeOf(item);
}

void TCustomTreeView::SetTopItem(TTreeNode* node) {
  if (node && node->item_) SendMessage(Handle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(node->item_));
}

TTreeNode* TCustomTreeView::GetNodeAt(int x, int y) {
  TVHITTESTINFO info;
  info.pt = POINT{x, y};
  SendMessage(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  // The space to the right of the label, the indent and the expand button count as part of the
  // item. A point below the last item finds none.
  if (!info.hItem || !(info.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT | TVHT_ONITEMBUTTON)))
    return nullptr;
  TVITEM item;
  item.mask = TVIF_PARAM;
  item.hItem = info.hItem;
  SendMessage(Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  return NodeOf(item);
}

// Drops the old subscription before taking the new one, so giving the same list again leaves one
// in place. Notification passes nullptr when the list is freed.
void TCustomTreeView::SetImages(TCustomImageList* value) {
  if (images_) images_->RemoveFreeNotification(this);
  images_ = value;
  if (images_) images_->FreeNotification(this);
  if (HandleAllocated()) Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_ ? images_->Handle() : nullptr));
}

void TCustomTreeView::SetStateImages(TCustomImageList* value) {
  if (stateImages_) stateImages_->RemoveFreeNotification(this);
  stateImages_ = value;
  if (stateImages_) stateImages_->FreeNotification(this);
  if (HandleAllocated())
    Perform(TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(stateImages_ ? stateImages_->Handle() : nullptr));
}

bool TCustomTreeView::IsEditing() {
  return HandleAllocated() && TreeView_GetEditControl(Handle()) != nullptr;
}

void TCustomTreeView::SetIndent(int value) {
  // Smaller values are raised to 4, so 0 also gives 4.
  indent_ = std::max(value, 4);
  if (HandleAllocated()) SendMessage(Handle(), TVM_SETINDENT, WPARAM(indent_), 0);
}

// Takes the flag itself by reference, so that one method serves several style properties. The new
// window picks up the change in CreateParams, while the nodes, the selection and the top item are
// carried over by DestroyWnd and CreateWnd.
void TCustomTreeView::SetStyleFlag(bool& flag, bool value) {
  if (flag == value) return;
  flag = value;
  if (HandleAllocated()) RecreateWnd();
}

// --- the dynamic checks and events --------------------------------------------------------------------

bool TCustomTreeView::CanChange(TTreeNode* node) {
  // Allowed unless a handler says otherwise; the other checks follow the same pattern.
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* node) {
  if (OnChange) OnChange(this, node);
}

bool TCustomTreeView::CanExpand(TTreeNode* node) {
  bool allow = true;
  if (OnExpanding) OnExpanding(this, node, allow);
  return allow;
}

void TCustomTreeView::Expand(TTreeNode* node) {
  if (OnExpanded) OnExpanded(this, node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, node, allow);
  return allow;
}

void TCustomTreeView::Collapse(TTreeNode* node) {
  if (OnCollapsed) OnCollapsed(this, node);
}

// Expands or collapses through the window, and makes sure that the check and the event run once
// either way. False means a refusal or that the window did nothing, and Expand and Collapse then
// stop.
bool TCustomTreeView::ExpandItem(TTreeNode* node, bool expand) {
  TVITEM item;
  item.mask = TVIF_STATE;
  item.hItem = node->item_;
  item.stateMask = TVIS_EXPANDEDONCE;
  SendMessage(Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  // The window tells of an item's first expansion, and the checks and events run from its
  // notifications; after that it expands silently, so the checks and events run here.
  const bool silent = (item.state & TVIS_EXPANDEDONCE) != 0;
  // Asked before the window acts, since no TVN_ITEMEXPANDING will come to ask.
  if (silent && !(expand ? CanExpand(node) : CanCollapse(node))) return false;
  const WPARAM action = expand ? TVE_EXPAND : TVE_COLLAPSE;
  if (!SendMessage(Handle(), TVM_EXPAND, action, reinterpret_cast<LPARAM>(node->item_))) return false;
  if (silent) {
    // In the other case TVN_ITEMEXPANDED has already set this and raised the event during the
    // message above.
    node->expanded_ = expand;
    if (expand) Expand(node);
    else Collapse(node);
  }
  return true;
}

bool TCustomTreeView::CanEdit(TTreeNode* node) {
  // Starts from the read-only setting, but a handler has the last word and can change it both
  // ways.
  bool allow = !readOnly_;
  if (OnEditing) OnEditing(this, node, allow);
  return allow;
}

void TCustomTreeView::Edit(const TVITEM& item) {
  TTreeNode* node = NodeOf(item);
  // A cancelled edit arrives without text, and the node keeps its own.
  if (!node || !item.pszText) return;
  // A copy, so that OnEdited can change the text before it is stored.
  std::string text = item.pszText;
  if (OnEdited) OnEdited(this, node, text);
  node->SetText(text);
}

void TCustomTreeView::Delete(TTreeNode* node) {
  if (OnDeletion) OnDeletion(this, node);
}

// Reports a node's end once, whether the notice comes from the window or from TTreeNodes::Delete.
// The flag is set before the handler runs, so a second notice is ignored.
void TCustomTreeView::AnnounceDeletion(TTreeNode* node) {
  if (!node || node->deletionAnnounced_) return;
  node->deletionAnnounced_ = true;
  // The item is going, so a setter called by the handler changes just the node. The Delete below
  // raises OnDeletion and frees nothing.
  node->item_ = nullptr;
  Delete(node);
}

void TCustomTreeView::GetImageIndex(TTreeNode* node) {
  if (OnGetImageIndex) OnGetImageIndex(this, node);
}

void TCustomTreeView::GetSelectedIndex(TTreeNode* node) {
  if (OnGetSelectedIndex) OnGetSelectedIndex(this, node);
}

// Turns the window's notices into checks and events. For the notices that ask permission a result
// of 1 refuses and 0 allows.
void TCustomTreeView::CNNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  // The same lParam seen as another structure; it is valid for the selection, expansion and
  // deletion codes, while label editing uses NMTVDISPINFO.
  const auto* tree = reinterpret_cast<const NMTREEVIEW*>(message.LParam);
  message.Result = 0;
  // While the window is rebuilt or the control destroyed, item notices do not reflect a change to
  // the nodes, so they are dropped.
  if (rebuilding_ || destroyingControl_) return;
  switch (header->code) {
    case TVN_SELCHANGING:
      message.Result = CanChange(NodeOf(tree->itemNew)) ? 0 : 1;
      break;
    case TVN_SELCHANGED:
      Change(NodeOf(tree->itemNew));
      break;
    case TVN_ITEMEXPANDING: {
      TTreeNode* node = NodeOf(tree->itemNew);
      if (!node) break;
      const bool allow = tree->action == TVE_EXPAND ? CanExpand(node) : CanCollapse(node);
      message.Result = allow ? 0 : 1;
      break;
    }
    case TVN_ITEMEXPANDED: {
      TTreeNode* node = NodeOf(tree->itemNew);
      if (!node) break;
      // Records what the window did, so that expanded_ is right when InsertItems builds the next
      // window. ExpandItem covers the changes that bring no notice.
      node->expanded_ = tree->action == TVE_EXPAND;
      if (node->expanded_) Expand(node);
      else Collapse(node);
      break;
    }
    case TVN_BEGINLABELEDIT: {
      const auto* info = reinterpret_cast<const NMTVDISPINFO*>(message.LParam);
      TTreeNode* node = NodeOf(info->item);
      message.Result = node && CanEdit(node) ? 0 : 1;
      break;
    }
    case TVN_ENDLABELEDIT:
      // Edit sets the node's text (what OnEdited left), which reaches the window; nothing more to keep.
      Edit(reinterpret_cast<const NMTVDISPINFO*>(message.LParam)->item);
      break;
    case TVN_DELETEITEM:
      // For a deletion the item's data comes in itemOld; itemNew is not filled.
      AnnounceDeletion(NodeOf(tree->itemOld));
      break;
  }
}

void TCustomTreeView::Dispatch(TMessage& message) {
  if (destroyingControl_) return;
  switch (message.Msg) {
    case CN_NOTIFY:
      CNNotify(message);
      return;
    case WM_RBUTTONDOWN:
      if (RightClickSelect) {
        // Selects before the inherited handling, so that whatever follows the click finds the node
        // under the mouse selected. A click on empty space leaves the selection alone.
        if (TTreeNode* node = GetNodeAt(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)))
          SetSelected(node);
      }
      break;
  }
  TWinControl::Dispatch(message);
}
