// TCustomListView: the class library's list view over the platform's "SysListView32" class. The
// control keeps columns and items and hands them to the window at creation; an owner-data list
// keeps only a count and answers the window's questions through OwnerDataFetch and OwnerDataFind.
#include "vcl/ListView.h"

#include <algorithm>
#include <cstring>

#include "ControlsInternal.h"
#include "vcl/ControlMessages.h"
#include "vcl/ImgList.h"
#include "win32/ListView.h"
#include "win32/SysColors.h"

// --- columns ------------------------------------------------------------------------------------

TCustomListView* TListColumn::ListView() const {
  // A column outside any collection has no list, so callers have to test for null.
  auto* columns = static_cast<TListColumns*>(Collection());
  return columns ? columns->Owner() : nullptr;
}

// Sends the window just the parts named in the mask. With no list, no window or no place in the
// collection nothing is sent; the fields keep the values, and InsertWindowColumns sends them
// later.
void TListColumn::Apply(UINT mask) {
  TCustomListView* list = ListView();
  if (list && list->HandleAllocated() && Index() >= 0) list->SendColumn(Index(), mask);
}

void TListColumn::SetCaption(const std::string& value) {
  caption_ = value;
  Apply(LVCF_TEXT);
}

// In report view the window is asked, because the user can drag a column to a width that width_
// does not know. The other views show no columns, so there the stored value is the answer.
int TListColumn::Width() const {
  TCustomListView* list = ListView();
  if (list && list->HandleAllocated() && list->ViewStyle() == vsReport) {
    return int(SendMessage(list->Handle(), LVM_GETCOLUMNWIDTH, WPARAM(Index()), 0));
  }
  return width_;
}

void TListColumn::SetWidth(int value) {
  // Stored before the window is looked for, so that a width set early is used when the columns are
  // inserted.
  width_ = value;
  TCustomListView* list = ListView();
  if (list && list->HandleAllocated()) {
    SendMessage(list->Handle(), LVM_SETCOLUMNWIDTH, WPARAM(Index()), LPARAM(value));
    // The automatic widths become the width they came to.
    if (value < 0) width_ = Width();
  }
}

void TListColumn::SetAlignment(TAlignment value) {
  alignment_ = value;
  Apply(LVCF_FMT);
}

void TListColumn::SetImageIndex(int value) {
  imageIndex_ = value;
  Apply(LVCF_IMAGE);
}

TListColumns::TListColumns(TCustomListView* owner) : TCollection(ClassOf<TListColumn>()), owner_(owner) {}

TPersistent* TListColumns::GetOwner() const { return owner_; }

// AddWholeItem is given adding_, and while that flag is set Update does nothing. The explicit call
// afterwards then rebuilds the window's columns once, with the column complete.
TListColumn* TListColumns::Add() {
  TListColumn* item = AddWholeItem<TListColumn>(*this, adding_);
  owner_->ColumnsChanged();
  return item;
}

void TListColumns::Update(TCollectionItem*) {
  if (!adding_) owner_->ColumnsChanged();
}

// --- items --------------------------------------------------------------------------------------

TListItem::TListItem(TListItems* owner) : owner_(owner), subItems_(std::make_unique<TStringList>()) {
  // A column's text changed on an item already in the window shows at once, as its caption does.
  subItems_->OnChange = [this](TObject*) { Update(); };
}

TListItem::~TListItem() = default;

TCustomListView* TListItem::ListView() const { return owner_->Owner(); }

int TListItem::Index() const { return index_ >= 0 ? index_ : owner_->IndexOf(this); }

void TListItem::SetCaption(const std::string& value) {
  caption_ = value;
  Update();
}

void TListItem::SetImageIndex(int value) {
  imageIndex_ = value;
  Update();
}

void TListItem::Update() {
  // An owner-data list's stand-in is filled while the window paints: it sends nothing back.
  TCustomListView* list = ListView();
  // Index() is negative for an item that is not in the list, and such an item has no row to
  // update.
  if (list->HandleAllocated() && !list->OwnerData() && index_ < 0 && Index() >= 0) list->SendItemTexts(Index(), this);
}

// Selection is kept by the window alone, so without one the answer is false. The last argument
// limits the answer to the selected bit.
bool TListItem::Selected() const {
  TCustomListView* list = ListView();
  return list->HandleAllocated() && (SendMessage(list->Handle(), LVM_GETITEMSTATE, WPARAM(Index()), LVIS_SELECTED) != 0);
}

// The final argument is the mask of bits to change, so focus and other states stay as they are.
void TListItem::SetSelected(bool value) {
  ListView_SetItemState(ListView()->Handle(), Index(), value ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

bool TListItem::Focused() const {
  TCustomListView* list = ListView();
  return list->HandleAllocated() && (SendMessage(list->Handle(), LVM_GETITEMSTATE, WPARAM(Index()), LVIS_FOCUSED) != 0);
}

void TListItem::SetFocused(bool value) {
  ListView_SetItemState(ListView()->Handle(), Index(), value ? LVIS_FOCUSED : 0, LVIS_FOCUSED);
}

// Codes other than icon and label give the bounds of the whole item.
TRect TListItem::DisplayRect(TDisplayCode code) const {
  TRect rect{};
  const int kind = code == drIcon ? LVIR_ICON : code == drLabel ? LVIR_LABEL : LVIR_BOUNDS;
  ListView_GetItemRect(ListView()->Handle(), Index(), &rect, kind);
  return rect;
}

void TListItem::MakeVisible(bool partialOk) {
  SendMessage(ListView()->Handle(), LVM_ENSUREVISIBLE, WPARAM(Index()), partialOk ? 1 : 0);
}

// The window answers with its edit control, or null when editing did not start, for instance
// because CanEdit refused it.
bool TListItem::EditCaption() { return ListView_EditLabel(ListView()->Handle(), Index()) != nullptr; }

TListItems::~TListItems() = default;

// An owner-data list has no item objects, only the number it was given.
int TListItems::Count() const { return owner_->OwnerData() ? count_ : int(items_.size()); }

// Negative counts become 0. In an ordinary list the number is only stored, and Count goes on
// reporting the real items.
void TListItems::SetCount(int value) {
  count_ = std::max(0, value);
  if (owner_->OwnerData() && owner_->HandleAllocated()) ListView_SetItemCount(owner_->Handle(), count_);
}

TListItem* TListItems::Item(int index) {
  if (owner_->OwnerData()) {
    if (index < 0 || index >= count_) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    if (!standIn_) standIn_ = std::make_unique<TListItem>(this);
    // The index is set first, for two reasons: clearing the sub-items raises their OnChange, and
    // Update sends nothing for an item with an index; and the OnData handler needs Index() to know
    // which row to fill.
    standIn_->index_ = index;
    // Everything left from the previous row is cleared, so a field the handler does not set comes
    // out blank.
    standIn_->caption_.clear();
    standIn_->subItems_->Clear();
    standIn_->imageIndex_ = -1;
    standIn_->Data = nullptr;
    owner_->OwnerDataFetch(standIn_.get(), TItemRequest{irText, irImage});
    return standIn_.get();
  }
  if (index < 0 || index >= int(items_.size())) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[std::size_t(index)].get();
}

TListItem* TListItems::Add() { return Insert(Count()); }

// An owner-data list cannot hold items and gets null. Otherwise the index is clamped: 9 in a list
// of 3 items inserts at 3, the end.
TListItem* TListItems::Insert(int index) {
  if (owner_->OwnerData()) return nullptr;
  index = std::clamp(index, 0, int(items_.size()));
  items_.insert(items_.begin() + index, std::make_unique<TListItem>(this));
  TListItem* item = items_[std::size_t(index)].get();
  // The item goes into the window still blank. Its caption, image and sub-item texts follow
  // through Update as the caller sets them.
  if (owner_->HandleAllocated()) owner_->InsertWindowItem(index, item);
  return item;
}

void TListItems::Delete(int index) {
  if (owner_->OwnerData() || index < 0 || index >= int(items_.size())) return;
  TListItem* item = items_[std::size_t(index)].get();
  // The window's row goes first, while items_ still holds the object: the LVN_DELETEITEM handler
  // finds the item by its index in that array and announces it.
  if (owner_->HandleAllocated()) SendMessage(owner_->Handle(), LVM_DELETEITEM, WPARAM(index), 0);
  // Announced here when the window's notification did not reach the control.
  owner_->AnnounceDeletion(item);
  // Deletion handlers have run by now and may have changed the list, so the position is looked up
  // again instead of trusting the old index.
  index = IndexOf(item);
  if (index >= 0) items_.erase(items_.begin() + index);
}

// Deleting the window's rows announces their items through CNNotify. The loop covers those not yet
// announced, as when there is no window, and the objects are freed last.
void TListItems::Clear() {
  if (owner_->HandleAllocated()) SendMessage(owner_->Handle(), LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t i = 0; i < items_.size(); ++i) owner_->AnnounceDeletion(items_[i].get());
  items_.clear();
  count_ = 0;
}

int TListItems::IndexOf(const TListItem* item) const {
  if (item && item->index_ >= 0) return item->index_;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == item) return int(i);
  }
  return -1;
}

void TListItems::BeginUpdate() {
  // Calls nest, and only the outermost pair reaches the window: after two BeginUpdate calls,
  // redrawing returns with the second EndUpdate.
  if (updateCount_++ == 0 && owner_->HandleAllocated()) SendMessage(owner_->Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the counter never drops below zero.
  if (updateCount_ == 0 || --updateCount_ > 0 || !owner_->HandleAllocated()) return;
  SendMessage(owner_->Handle(), WM_SETREDRAW, TRUE, 0);
  // Nothing was painted while redrawing was off, so the whole window is painted again, background
  // included.
  InvalidateRect(owner_->Handle(), nullptr, TRUE);
}

// --- the control --------------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner),
      columns_(std::make_unique<TListColumns>(this)),
      items_(std::make_unique<TListItems>(this)),
      canvas_(std::make_unique<TCanvas>()) {
  SetControlStyle({csClickEvents, csDoubleClicks, csCaptureMouse});
  SetBounds(0, 0, 250, 150);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomListView::~TCustomListView() {
  Destroying();
  // The items go before the window, each announced once, so their data can be freed.
  if (!ownerData_) items_->Clear();
  destroyingControl_ = true;
}

void TCustomListView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, kListViewClassName);
  // Indexed by viewStyle_, so the entries have to stay in the order of TViewStyle. SetViewStyle
  // has a table of its own that must agree with this one.
  static const DWORD views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  params.Style |= views[viewStyle_] | WS_CLIPCHILDREN;
  if (!multiSelect_) params.Style |= LVS_SINGLESEL;
  if (!hideSelection_) params.Style |= LVS_SHOWSELALWAYS;
  if (!readOnly_) params.Style |= LVS_EDITLABELS;
  if (ownerData_) params.Style |= LVS_OWNERDATA;
  // Fixed owner drawing exists only in report view. That is why SetViewStyle recreates the window
  // of an owner-drawn list.
  if (ownerDraw_ && viewStyle_ == vsReport) params.Style |= LVS_OWNERDRAWFIXED;
  if (!showColumnHeaders_) params.Style |= LVS_NOCOLUMNHEADER;
  if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
  else params.Style |= WS_BORDER;
}

// A null list gives a null handle, which takes the image list away from the window.
LRESULT TCustomListView::ImageListHandle(TCustomImageList* list) const {
  return reinterpret_cast<LRESULT>(list ? list->Handle() : nullptr);
}

// Hands the kept state to a new window. Columns precede items because each item also sends its
// sub-item texts, and selection and focus come last because they need existing rows.
void TCustomListView::CreateWnd() {
  TWinControl::CreateWnd();
  HWND window = Handle();
  DWORD ex = 0;
  if (rowSelect_) ex |= LVS_EX_FULLROWSELECT;
  if (fullDrag_) ex |= LVS_EX_HEADERDRAGDROP;
  // A mask of 0 sets the extended styles as a whole, whereas the setters below pass a mask to
  // change a single bit.
  SendMessage(window, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(ex));
  SendWindowColours();
  if (smallImages_) ListView_SetImageList(window, smallImages_->Handle(), LVSIL_SMALL);
  if (largeImages_) ListView_SetImageList(window, largeImages_->Handle(), LVSIL_NORMAL);
  InsertWindowColumns();
  if (ownerData_) {
    // Only the count is sent; the window fetches texts and images later through LVN_GETDISPINFO.
    ListView_SetItemCount(window, items_->count_);
  } else {
    for (std::size_t i = 0; i < items_->items_.size(); ++i) InsertWindowItem(int(i), items_->items_[i].get());
  }
  // The indexes can be used as they are, because the items go back in the same order.
  for (int index : savedSelection_) ListView_SetItemState(window, index, LVIS_SELECTED, LVIS_SELECTED);
  if (savedFocus_ >= 0) ListView_SetItemState(window, savedFocus_, LVIS_FOCUSED, LVIS_FOCUSED);
  savedSelection_.clear();
  savedFocus_ = -1;
}

void TCustomListView::SendWindowColours() {
  if (!HandleAllocated()) return;
  ListView_SetBkColor(Handle(), ColorToRGB(Color()));
  ListView_SetTextColor(Handle(), ColorToRGB(Font()->Color()));
}

// Only selection and focus have to be rescued, since columns and items live in the control itself.
// They are read before the base class destroys the window.
void TCustomListView::DestroyWnd() {
  if (HandleAllocated()) {
    savedSelection_.clear();
    // Starting after -1 finds the first selected row, and each further call goes on from the last
    // one found until the answer is negative.
    for (int at = ListView_GetNextItem(Handle(), -1, LVNI_SELECTED); at >= 0;
         at = ListView_GetNextItem(Handle(), at, LVNI_SELECTED)) {
      savedSelection_.push_back(at);
    }
    savedFocus_ = ListView_GetNextItem(Handle(), -1, LVNI_FOCUSED);
  }
  TWinControl::DestroyWnd();
}

void TCustomListView::InsertWindowItem(int index, TListItem* item) {
  LVITEM data;
  data.mask = LVIF_TEXT | LVIF_IMAGE;
  data.iItem = index;
  data.pszText = item->caption_.data();
  data.iImage = item->imageIndex_;
  ListView_InsertItem(Handle(), &data);
  // Inserting a row sets column 0 only, so the sub-item texts need their own messages.
  SendItemTexts(index, item);
}

void TCustomListView::SendItemTexts(int index, TListItem* item) {
  LVITEM data;
  data.mask = LVIF_TEXT | LVIF_IMAGE;
  data.iItem = index;
  data.pszText = item->caption_.data();
  data.iImage = item->imageIndex_;
  SendMessage(Handle(), LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&data));
  // Columns past the item's texts are emptied: the texts may have been fewer before.
  const int columns = std::max(item->subItems_->Count(), columns_->Count() - 1);
  // With 4 columns and one sub-item text the count is max(1, 3) = 3: sub-item 1 gets its text, 2
  // and 3 are emptied. Window sub-items count from 1, as 0 is the caption, hence sub + 1.
  for (int sub = 0; sub < columns; ++sub) {
    // A local copy gives the message a writable buffer that lives until SendMessage returns.
    std::string text = sub < item->subItems_->Count() ? item->subItems_->Strings(sub) : std::string();
    LVITEM subItem;
    subItem.mask = LVIF_TEXT;
    subItem.iItem = index;
    subItem.iSubItem = sub + 1;
    subItem.pszText = text.data();
    SendMessage(Handle(), LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&subItem));
  }
}

// All fields are filled in each time, but the window takes only those named in the mask.
void TCustomListView::SendColumn(int index, UINT mask) {
  TListColumn* from = columns_->Items(index);
  LVCOLUMN column;
  column.mask = mask;
  column.pszText = from->caption_.data();
  column.fmt = from->alignment_ == taRightJustify ? LVCFMT_RIGHT : from->alignment_ == taCenter ? LVCFMT_CENTER : LVCFMT_LEFT;
  column.iImage = from->imageIndex_;
  column.cx = from->width_;
  SendMessage(Handle(), LVM_SETCOLUMN, WPARAM(index), reinterpret_cast<LPARAM>(&column));
}

// Columns were added, removed or moved: the window takes them all again.
void TCustomListView::ColumnsChanged() {
  // While the component is being destroyed, changes to the collection no longer rebuild the
  // window's columns.
  if (!HandleAllocated() || (ComponentState().Contains(csDestroying))) return;
  // The columns behind move up after each deletion, so column 0 is deleted until the window
  // reports that none is left.
  while (SendMessage(Handle(), LVM_DELETECOLUMN, 0, 0)) {
  }
  InsertWindowColumns();
}

void TCustomListView::InsertWindowColumns() {
  for (int i = 0; i < columns_->Count(); ++i) {
    TListColumn* from = columns_->Items(i);
    LVCOLUMN column;
    column.mask = LVCF_WIDTH;
    // A negative width stands for an automatic one and cannot be used for inserting. The column
    // goes in with width 0, and SetWidth then has the window work out the real one.
    column.cx = std::max(0, from->width_);
    ListView_InsertColumn(Handle(), i, &column);
    SendColumn(i, LVCF_TEXT | LVCF_FMT | LVCF_IMAGE);
    if (from->width_ < 0) from->SetWidth(from->width_);
  }
}

void TCustomListView::SetViewStyle(TViewStyle value) {
  if (value == viewStyle_) return;
  viewStyle_ = value;
  if (!HandleAllocated()) return;
  // The owner-draw style depends on the view and is set in CreateParams, so the window has to be
  // made anew.
  if (ownerDraw_) {
    RecreateWnd();
    return;
  }
  static const DWORD views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  const DWORD style = DWORD(GetWindowLong(Handle(), GWL_STYLE));
  // Only the view bits are replaced; all other style bits, such as single selection, pass through.
  SetWindowLong(Handle(), GWL_STYLE, LONG((style & ~LVS_TYPEMASK) | views[value]));
}

namespace {
// For properties that CreateParams turns into window styles. An unchanged value returns early,
// which spares a needless new window; a changed one goes through DestroyWnd and CreateWnd, which
// carry selection and focus across.
template <typename T>
void SetAndRecreate(TCustomListView* list, T& field, T value) {
  if (field == value) return;
  field = value;
  if (list->HandleAllocated()) list->RecreateWnd();
}
}  // namespace

void TCustomListView::SetShowColumnHeaders(bool value) { SetAndRecreate(this, showColumnHeaders_, value); }
void TCustomListView::SetReadOnly(bool value) { SetAndRecreate(this, readOnly_, value); }
void TCustomListView::SetMultiSelect(bool value) { SetAndRecreate(this, multiSelect_, value); }
void TCustomListView::SetHideSelection(bool value) { SetAndRecreate(this, hideSelection_, value); }
void TCustomListView::SetOwnerDraw(bool value) { SetAndRecreate(this, ownerDraw_, value); }

void TCustomListView::SetOwnerData(bool value) {
  if (value == ownerData_) return;
  // The items are cleared while the old mode still applies. Items of an ordinary list are thus
  // announced and freed before the list starts to work with a count alone.
  items_->Clear();
  SetAndRecreate(this, ownerData_, value);
}

void TCustomListView::SetRowSelect(bool value) {
  rowSelect_ = value;
  if (HandleAllocated()) {
    // The mask limits the change to this one extended style, so header dragging keeps its setting.
    SendMessage(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, value ? LVS_EX_FULLROWSELECT : 0);
  }
}

void TCustomListView::SetFullDrag(bool value) {
  fullDrag_ = value;
  if (HandleAllocated()) {
    SendMessage(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, value ? LVS_EX_HEADERDRAGDROP : 0);
  }
}

void TCustomListView::SetSmallImages(TCustomImageList* value) {
  smallImages_ = value;
  if (HandleAllocated()) SendMessage(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, ImageListHandle(value));
}

void TCustomListView::SetLargeImages(TCustomImageList* value) {
  largeImages_ = value;
  if (HandleAllocated()) SendMessage(Handle(), LVM_SETIMAGELIST, LVSIL_NORMAL, ImageListHandle(value));
}

TListItem* TCustomListView::Selected() { return GetNextItem(nullptr, sdAll, TItemStates{isSelected}); }

void TCustomListView::SetSelected(TListItem* item) {
  ClearSelection();
  if (item) {
    item->SetSelected(true);
    item->SetFocused(true);
  }
}

int TCustomListView::SelCount() { return int(SendMessage(Handle(), LVM_GETSELECTEDCOUNT, 0, 0)); }

// With several rows selected this is the lowest index, whichever row has the focus; with none it
// is -1.
int TCustomListView::ItemIndex() { return ListView_GetNextItem(Handle(), -1, LVNI_SELECTED); }

// An index out of range, such as -1, only clears the selection.
void TCustomListView::SetItemIndex(int index) {
  ClearSelection();
  if (index >= 0 && index < items_->Count()) {
    ListView_SetItemState(Handle(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

TListItem* TCustomListView::ItemFocused() { return GetNextItem(nullptr, sdAll, TItemStates{isFocused}); }

void TCustomListView::SetItemFocused(TListItem* item) {
  if (item) item->SetFocused(true);
}

// The search runs by index and begins after start, or with the first item when start is null. The
// direction is not used. With both states given, an item has to have both.
TListItem* TCustomListView::GetNextItem(TListItem* start, TSearchDirection, TItemStates states) {
  UINT flags = LVNI_ALL;
  if (states.Contains(isSelected)) flags |= LVNI_SELECTED;
  if (states.Contains(isFocused)) flags |= LVNI_FOCUSED;
  const int from = start ? start->Index() : -1;
  const int found = ListView_GetNextItem(Handle(), from, flags);
  return found >= 0 ? items_->Item(found) : nullptr;
}

void TCustomListView::SelectAll() {
  // Index -1 applies the state to all rows.
  if (multiSelect_) ListView_SetItemState(Handle(), -1, LVIS_SELECTED, LVIS_SELECTED);
}

// The selected rows are collected before the first is changed, as each change can run OnChange and
// OnSelectItem handlers in the middle of the walk.
void TCustomListView::ClearSelection() {
  std::vector<int> selected;
  for (int at = ListView_GetNextItem(Handle(), -1, LVNI_SELECTED); at >= 0; at = ListView_GetNextItem(Handle(), at, LVNI_SELECTED)) {
    selected.push_back(at);
  }
  for (int at : selected) ListView_SetItemState(Handle(), at, 0, LVIS_SELECTED);
}

void TCustomListView::UpdateItems(int first, int last) { SendMessage(Handle(), LVM_REDRAWITEMS, WPARAM(first), LPARAM(last)); }

TListItem* TCustomListView::TopItem() {
  // Only the report and list views have a top index.
  if (viewStyle_ != vsReport && viewStyle_ != vsList) return nullptr;
  const int top = ListView_GetTopIndex(Handle());
  return top >= 0 && top < items_->Count() ? items_->Item(top) : nullptr;
}

int TCustomListView::VisibleRowCount() { return ListView_GetCountPerPage(Handle()); }

TListItem* TCustomListView::GetItemAt(int x, int y) {
  LVHITTESTINFO hit;
  hit.pt = POINT{x, y};
  const int index = int(SendMessage(Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // The ONITEM flags cover icon, label and state image; a point elsewhere gives null.
  return index >= 0 && (hit.flags & LVHT_ONITEM) ? items_->Item(index) : nullptr;
}

bool TCustomListView::IsEditing() { return HandleAllocated() && SendMessage(Handle(), LVM_GETEDITCONTROL, 0, 0) != 0; }

void TCustomListView::Scroll(int dx, int dy) { ListView_Scroll(Handle(), dx, dy); }

TListItem* TCustomListView::FindCaption(int startIndex, const std::string& value, bool partial, bool inclusive, bool wrap) {
  LVFINDINFO find;
  find.flags = LVFI_STRING | (partial ? LVFI_PARTIAL : 0) | (wrap ? LVFI_WRAP : 0);
  find.psz = value.c_str();
  // LVM_FINDITEM starts after the index it is given.
  const int from = inclusive ? startIndex - 1 : startIndex;
  const int found = int(SendMessage(Handle(), LVM_FINDITEM, WPARAM(from), reinterpret_cast<LPARAM>(&find)));
  return found >= 0 && found < items_->Count() ? items_->Item(found) : nullptr;
}

// The handler fills the item in place. False means there is no handler, and the item stays blank.
// The request set is not used, so a handler always fills in everything it has.
bool TCustomListView::OwnerDataFetch(TListItem* item, TItemRequest) {
  if (!OnData) return false;
  OnData(this, item);
  return true;
}

// The handler puts its find into index; without a handler, or when it leaves index alone, the
// answer is -1 for not found.
int TCustomListView::OwnerDataFind(TItemFind find, const std::string& findString, const TPoint& findPosition,
                                   void* findData, int startIndex, TSearchDirection direction, bool wrap) {
  int index = -1;
  if (OnDataFind) OnDataFind(this, find, findString, findPosition, findData, startIndex, direction, wrap, index);
  return index;
}

// The handler may change the text before it is stored. An owner-data list stores nothing here, so
// the handler is the one to keep the new text.
void TCustomListView::Edit(TListItem* item, std::string& text) {
  if (OnEdited) OnEdited(this, item, text);
  if (!ownerData_) item->caption_ = text;
}

// readOnly_ only sets the starting value, and an OnEditing handler has the last word.
bool TCustomListView::CanEdit(TListItem* item) {
  bool allow = !readOnly_;
  if (OnEditing) OnEditing(this, item, allow);
  return allow;
}

void TCustomListView::ColClick(TListColumn* column) {
  if (OnColumnClick) OnColumnClick(this, column);
}

void TCustomListView::DrawItem(TListItem* item, TRect rect, TOwnerDrawState state) {
  if (OnDrawItem) OnDrawItem(this, item, rect, state);
}

void TCustomListView::Delete(TListItem* item) {
  if (OnDeletion) OnDeletion(this, item);
}

void TCustomListView::AnnounceDeletion(TListItem* item) {
  if (!item || item->deletionAnnounced_) return;
  // Set before the handler runs, so a deletion notification that arrives during the call does not
  // announce the item twice.
  item->deletionAnnounced_ = true;
  Delete(item);
}

// Translates the window's notifications into the control's events. Several results are questions
// with reversed sense: a nonzero result forbids the change or the edit.
void TCustomListView::CNNotify(TMessage& message) {
  auto* nm = reinterpret_cast<NMHDR*>(message.LParam);
  switch (nm->code) {
    case LVN_DELETEALLITEMS:
      message.Result = FALSE;  // each item is announced on its own
      return;
    case LVN_DELETEITEM: {
      const int index = reinterpret_cast<NMLISTVIEW*>(nm)->iItem;
      // Deletion is announced while items_ still has the object at this index; TListItems removes
      // it afterwards.
      if (!ownerData_ && index >= 0 && index < int(items_->items_.size()))
        AnnounceDeletion(items_->items_[std::size_t(index)].get());
      return;
    }
    case LVN_GETDISPINFO: {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
      if (!ownerData_) return;
      TListItem* item = items_->Item(info->item.iItem);
      if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
        const int sub = info->item.iSubItem;
        // Sub-item 0 is the caption and sub-item n is text n - 1. A column without a text of its
        // own shows empty.
        const std::string text = sub == 0 ? item->caption_ : sub - 1 < item->subItems_->Count() ? item->subItems_->Strings(sub - 1) : "";
        // One byte is kept for the terminating zero: with room for 260, a text of 300 bytes is cut
        // to 259 and the zero goes to position 259.
        const std::size_t n = std::min(text.size(), std::size_t(info->item.cchTextMax - 1));
        std::memcpy(info->item.pszText, text.data(), n);
        info->item.pszText[n] = '\0';
      }
      if (info->item.mask & LVIF_IMAGE) info->item.iImage = item->imageIndex_;
      return;
    }
    case LVN_ODFINDITEM: {
      auto* info = reinterpret_cast<NMLVFINDITEM*>(nm);
      const LVFINDINFO& find = info->lvfi;
      TItemFind kind = ifData;
      if (find.flags & LVFI_STRING) kind = (find.flags & LVFI_PARTIAL) ? ifPartialString : ifExactString;
      // The result is the index of the found row, or -1 when nothing matches.
      message.Result = OwnerDataFind(kind, find.psz ? find.psz : "", find.pt, reinterpret_cast<void*>(find.lParam),
                                     info->iStart, sdAll, (find.flags & LVFI_WRAP) != 0);
      return;
    }
    case LVN_ITEMCHANGING: {
      auto* info = reinterpret_cast<NMLISTVIEW*>(nm);
      // A negative index concerns the list as a whole, as when all rows change at once, and there
      // is no single item to pass to the handler.
      if (!OnChanging || info->iItem < 0) return;
      bool allow = true;
      OnChanging(this, items_->Item(info->iItem), ctState, allow);
      // Here 0 lets the change go on and 1 stops it.
      message.Result = allow ? 0 : 1;
      return;
    }
    case LVN_ITEMCHANGED: {
      auto* info = reinterpret_cast<NMLISTVIEW*>(nm);
      if (info->iItem < 0) return;
      if (OnChange) OnChange(this, items_->Item(info->iItem), ctState);
      const bool was = (info->uOldState & LVIS_SELECTED) != 0, now = (info->uNewState & LVIS_SELECTED) != 0;
      // OnSelectItem follows only a real change of the selected bit, not one of focus alone. The
      // count is tested again because the OnChange handler just before may have removed items.
      if (was != now && OnSelectItem && info->iItem < items_->Count()) OnSelectItem(this, items_->Item(info->iItem), now);
      return;
    }
    case LVN_COLUMNCLICK: {
      auto* info = reinterpret_cast<NMLISTVIEW*>(nm);
      // The clicked column can be out of range when the window and the collection differ, and is
      // then ignored.
      if (info->iSubItem >= 0 && info->iSubItem < columns_->Count()) ColClick(columns_->Items(info->iSubItem));
      return;
    }
    case LVN_BEGINLABELEDIT: {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
      message.Result = CanEdit(items_->Item(info->item.iItem)) ? 0 : 1;
      return;
    }
    case LVN_ENDLABELEDIT: {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
      if (!info->item.pszText) return;  // cancelled
      std::string text = info->item.pszText;
      TListItem* item = items_->Item(info->item.iItem);
      // text is passed by reference and comes back as the handler left it.
      Edit(item, text);
      // The window shows what OnEdited left, not what was typed.
      if (!ownerData_) SendItemTexts(info->item.iItem, item);
      // Zero tells the window not to take over the typed text itself, so the text sent just before
      // stays.
      message.Result = 0;
      return;
    }
    default:
      return;
  }
}

void TCustomListView::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      // The base class goes first, so that the new colours are in place when SendWindowColours
      // reads them.
      TWinControl::Dispatch(message);
      // The window paints its rows and the room below them in the control's colours.
      SendWindowColours();
      return;
    case CN_NOTIFY:
      CNNotify(message);
      return;
    case CN_DRAWITEM: {
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
      // The comparison is unsigned, so an item ID of -1 becomes a huge number and fails too. Such
      // messages, and those of a list that is not owner drawn, go to the base class.
      if (!ownerDraw_ || draw->itemID >= UINT(items_->Count())) break;
      // The canvas is the list's own surface for the call, so raster operations see the rows.
      controls_internal::DrawOnCanvas(*canvas_, draw->hDC, [&] {
        DrawItem(items_->Item(int(draw->itemID)), draw->rcItem, OwnerDrawStateFromItemState(draw->itemState));
      });
      message.Result = TRUE;
      return;
    }
    default:
      break;
  }
  TWinControl::Dispatch(message);
}
