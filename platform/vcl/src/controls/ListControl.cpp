// What the list box and the combo box share: their items over the window's messages, the item
// data slot, the items kept while there is no window, and owner drawing.
#include <algorithm>
#include <deque>
#include <map>

#include "ControlsInternal.h"
#include "vcl/StdCtrls.h"
#include "win32/Gdi.h"
#include "win32/ListBox.h"

namespace {

// LB_ERR and CB_ERR alike.
constexpr LRESULT kItemError = -1;

}  // namespace

// --- TListControlStrings -------------------------------------------------------------------------------

int TListControlStrings::GetCount() const {
  // The pattern used throughout the items: while there is a window, it holds them and is asked by
  // message; otherwise saved_ does. ItemWindow makes that choice on each call.
  if (HWND window = control_->ItemWindow()) return int(SendMessage(window, control_->messages_.count, 0, 0));
  return int(control_->saved_.strings.size());
}

std::string TListControlStrings::Get(int index) const {
  if (HWND window = control_->ItemWindow()) {
    const LRESULT length = SendMessage(window, control_->messages_.getTextLength, WPARAM(index), 0);
    if (length == kItemError) IndexError(index);
    // The window writes a terminating zero after the text, so the buffer has one byte more than
    // the length. For "abc" that is 4 bytes, cut back to 3 afterwards.
    std::string text(std::size_t(length) + 1, '\0');
    SendMessage(window, control_->messages_.getText, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::size_t(length));
    return text;
  }
  if (index < 0 || index >= GetCount()) IndexError(index);
  return control_->saved_.strings[std::size_t(index)];
}

// Replaces a text by deleting the item and inserting a new one, so the object and the selection
// have to be read first and given back. GetObject also rejects a bad index before anything has
// been deleted.
void TListControlStrings::Put(int index, const std::string& text) {
  const int selected = control_->ItemIndex();
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, text, object);
  if (selected == index) control_->SetItemIndex(index);
}

TObject* TListControlStrings::GetObject(int index) const {
  const LRESULT data = control_->GetItemData(index);
  if (data == kItemError) IndexError(index);
  return reinterpret_cast<TObject*>(data);
}

void TListControlStrings::PutObject(int index, TObject* object) {
  if (index < 0 || index >= GetCount()) IndexError(index);
  control_->SetItemData(index, reinterpret_cast<LRESULT>(object));
}

int TListControlStrings::Add(const std::string& text) {
  if (HWND window = control_->ItemWindow()) {
    const LRESULT index = SendMessage(window, control_->messages_.add, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Both failure answers, the general error and the lack of space, are negative.
    if (index < 0) throw EOutOfResources("Insufficient memory for the list item");
    return int(index);
  }
  auto& saved = control_->saved_;
  std::size_t at = saved.strings.size();
  if (control_->SortsItems()) {
    // Finds the place after any equal texts: adding "b" to "a", "b", "b", "c" gives 3. This relies
    // on the saved strings being in CompareStrings order already.
    at = std::size_t(std::upper_bound(saved.strings.begin(), saved.strings.end(), text,
                                      [this](const std::string& a, const std::string& b) {
                                        return CompareStrings(a, b) < 0;
                                      }) -
                     saved.strings.begin());
  }
  saved.strings.insert(saved.strings.begin() + std::ptrdiff_t(at), text);
  // strings and data are parallel arrays, so each insertion or removal in one is matched in the
  // other. A new item starts with data 0.
  saved.data.insert(saved.data.begin() + std::ptrdiff_t(at), 0);
  return int(at);
}

void TListControlStrings::Insert(int index, const std::string& text) {
  if (HWND window = control_->ItemWindow()) {
    if (SendMessage(window, control_->messages_.insert, WPARAM(index), reinterpret_cast<LPARAM>(text.c_str())) < 0)
      IndexError(index);
    return;
  }
  auto& saved = control_->saved_;
  // An index equal to the size is allowed and appends.
  if (index < 0 || index > int(saved.strings.size())) IndexError(index);
  saved.strings.insert(saved.strings.begin() + index, text);
  saved.data.insert(saved.data.begin() + index, 0);
}

void TListControlStrings::Delete(int index) { control_->DeleteString(index); }

void TListControlStrings::Clear() { control_->ResetContent(); }

int TListControlStrings::IndexOf(const std::string& text) const {
  if (HWND window = control_->ItemWindow()) {
    // The start value -1 makes the search cover the list from its first item.
    const LRESULT found = SendMessage(window, control_->messages_.findExact, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    return found == kItemError ? -1 : int(found);
  }
  return TStrings::IndexOf(text);
}

void TListControlStrings::SetUpdateState(bool updating) {
  if (!control_->HandleAllocated()) return;
  SendMessage(control_->Handle(), WM_SETREDRAW, updating ? 0 : 1, 0);
  // Changes made while redrawing was off were not painted, so the whole control is invalidated
  // once it is on again.
  if (!updating) control_->Invalidate();
}

// --- TCustomListControl ------------------------------------------------------------------------------

TCustomListControl::TCustomListControl(TComponent* owner, const TItemMessages& messages)
    : TWinControl(owner),
      canvas_(std::make_unique<TControlCanvas>()),
      messages_(messages),
      items_(std::make_unique<TListControlStrings>(this)) {
  canvas_->SetControl(this);
}

TCustomListControl::~TCustomListControl() { canvas_->FreeHandle(); }

// --- owner drawing ------------------------------------------------------------------------------------

void TCustomListControl::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  canvas_->FillRect(rect);
  if (index >= 0 && index < Count()) canvas_->TextOut(rect.left + 2, rect.top, Items()->Get(index));
}

void TCustomListControl::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TCustomListControl::CNMeasureItem(TMessage& message) {
  auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
  int height = int(measure->itemHeight);
  MeasureItem(int(measure->itemID), height);
  // The window's own proposal is what MeasureItem starts from, and it stands when there is no
  // handler. A handler's zero or negative height is raised to 1.
  measure->itemHeight = UINT(std::max(1, height));
  message.Result = 1;
}

void TCustomListControl::CNDrawItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  const TOwnerDrawState state = OwnerDrawStateFromItemState(item->itemState);
  const TRect rect{item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom};
  controls_internal::PaintOnCanvas(*canvas_, item->hDC, [&] {
    // Font and brush are set afresh for each item, so colours that a handler or a selected item
    // left on the shared canvas do not carry over to the next.
    canvas_->Font()->Assign(Font());
    canvas_->Brush()->Assign(Brush());
    // An item ID of -1, sent for an empty list, turns negative as an int. It gets the plain
    // background, without highlight or DrawItem.
    if (int(item->itemID) >= 0 && state.Contains(odSelected)) {
      canvas_->Brush()->SetColor(clHighlight);
      canvas_->Font()->SetColor(clHighlightText);
    }
    if (int(item->itemID) >= 0) DrawItem(int(item->itemID), rect, state);
    else canvas_->FillRect(rect);
    // The focus rectangle is drawn by inverting pixels, so it comes last, on top of the finished
    // item.
    if (state.Contains(odFocused)) DrawFocusRect(item->hDC, &item->rcItem);
  });
  message.Result = 1;
}


// Decides where the items live. An existing window is used; with none, one is asked for only if
// there is a parent to hold it. During destruction the answer is null, which keeps an item access
// from asking for a new window halfway through the teardown.
HWND TCustomListControl::ItemWindow() {
  if (HandleAllocated()) return Handle();
  if (destroyingControl_ || ControlState().Contains(csDestroyingHandle)) return nullptr;
  if (Parent() || ParentWindow()) return Handle();
  return nullptr;
}

LRESULT TCustomListControl::GetItemData(int index) {
  if (HWND window = ItemWindow()) return SendMessage(window, messages_.getData, WPARAM(index), 0);
  // The saved copy reports a bad index with the same value the window messages use, so GetObject
  // needs one test for both.
  if (index < 0 || index >= int(saved_.data.size())) return kItemError;
  return saved_.data[std::size_t(index)];
}

void TCustomListControl::SetItemData(int index, LRESULT data) {
  if (HWND window = ItemWindow()) {
    SendMessage(window, messages_.setData, WPARAM(index), data);
    return;
  }
  // With no window an index out of range is ignored; PutObject checks it beforehand and throws.
  if (index >= 0 && index < int(saved_.data.size())) saved_.data[std::size_t(index)] = data;
}

void TCustomListControl::DeleteString(int index) {
  if (HWND window = ItemWindow()) {
    SendMessage(window, messages_.remove, WPARAM(index), 0);
    return;
  }
  if (index < 0 || index >= int(saved_.strings.size())) return;
  saved_.strings.erase(saved_.strings.begin() + index);
  saved_.data.erase(saved_.data.begin() + index);
}

void TCustomListControl::ResetContent() {
  if (HWND window = ItemWindow()) {
    SendMessage(window, messages_.reset, 0, 0);
    return;
  }
  // Drops strings and data together, which keeps the two arrays the same length.
  saved_ = {};
}

// Must run while the window still exists, since the items are read from it. They are gathered in a
// local copy first, so saved_ is replaced only after every item was read.
void TCustomListControl::SaveItems() {
  if (!HandleAllocated()) return;
  HWND window = Handle();
  const int count = int(SendMessage(window, messages_.count, 0, 0));
  Saved saved;
  saved.strings.reserve(std::size_t(count));
  saved.data.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    saved.strings.push_back(items_->Get(i));
    saved.data.push_back(GetItemData(i));
  }
  saved_ = std::move(saved);
}

// Hands the saved items to a new window and returns, for each old index, the new one, or -1 where
// no item matched. Nothing saved, or no window, gives an empty result.
std::vector<int> TCustomListControl::RestoreItems() {
  if (saved_.strings.empty() || !HandleAllocated()) return {};
  HWND window = Handle();
  // The saved copy is emptied at once, as the window is about to hold the items.
  Saved saved = std::move(saved_);
  saved_ = {};
  // The strings go back first (a sorted window orders them), then each item gets the data of the
  // string it holds, in index order, so a subclass restores its own state through SetItemData.
  items_->BeginUpdate();
  for (const std::string& text : saved.strings) SendMessage(window, messages_.add, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // Equal texts are matched in their old order. Saving "b", "a", "b" and sorting gives "a", "b",
  // "b"; the queues are a:{1} and b:{0, 2}, so the result is {1, 0, 2} and each "b" keeps its own
  // data.
  std::map<std::string, std::deque<int>> waiting;
  for (int k = 0; k < int(saved.strings.size()); ++k) waiting[saved.strings[std::size_t(k)]].push_back(k);
  std::vector<int> newIndex(saved.strings.size(), -1);
  const int count = items_->Count();
  for (int i = 0; i < count; ++i) {
    auto found = waiting.find(items_->Get(i));
    // An item without a saved partner is passed over and keeps the data it has.
    if (found == waiting.end() || found->second.empty()) continue;
    const int k = found->second.front();
    found->second.pop_front();
    newIndex[std::size_t(k)] = i;
    SetItemData(i, saved.data[std::size_t(k)]);
  }
  items_->EndUpdate();
  return newIndex;
}
