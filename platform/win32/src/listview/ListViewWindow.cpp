// The list view window class's procedure: items kept here or asked of the parent (owner data:
// only the items painted or asked about are asked for), the selection kept by index, the
// keyboard and mouse selection rules, the header child made after the list's own window, and
// label editing through an "EDIT" child.
#include "ListViewWindow.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "../common/ClassWindows.h"
#include "../common/LabelEdit.h"
#include "../common/TypeAhead.h"
#include "win32/AsciiCase.h"
#include "win32/Clock.h"
#include "win32/Edit.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Input.h"
#include "win32/Utf8.h"
#include "win32/WindowFrame.h"

namespace platform::listview {
namespace {

// Typed letters within this many milliseconds of each other extend the search.
constexpr LRESULT kWantArrows = 0x0001;
// Joined with kWantArrows in the answer to WM_GETDLGCODE, so that a dialog leaves the arrow keys
// to the list and passes it typed characters for the search in OnChar.
constexpr LRESULT kWantChars = 0x0080;

// Goes from a window handle back to its state. The label edit's callback uses it because it keeps
// only the handle, and it checks the result for null.
ListViewWindow* FindWindowState(HWND window) { return ClassWindows<ListViewWindow>::Find(window); }

LRESULT ListViewProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ClassWindows<ListViewWindow>::Dispatch(window, msg, wParam, lParam);
}

// The high bit tells that the key was down when the message now being handled was posted; the low
// bit, the toggle state, is masked away.
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// With `whole`, equal lengths turn the prefix test into a comparison of full texts: "abc" finds
// "ABC" but not "abcd", which a partial search does find.
bool StartsWithNoCase(const std::string& text, const std::string& prefix, bool whole) {
  if (whole && text.size() != prefix.size()) return false;
  return StartsWithIgnoreCase(text, prefix);
}

}  // namespace

// Returns a copy, either of the stored text or of what the parent answers on the spot. A stored
// item has only as many texts as were set, so a column never filled reads as empty. With owner
// data each call is a message to the parent, so callers should keep the result instead of asking
// twice.
std::string ListViewWindow::ItemText(int index, int sub) const {
  if (index < 0 || index >= Count()) return {};
  if (!OwnerData()) {
    const Item& item = items_[std::size_t(index)];
    return std::size_t(sub) < item.texts.size() ? item.texts[std::size_t(sub)] : std::string();
  }
  // Zeroed, so a parent that does not answer leaves an empty text.
  char buffer[260] = {};
  NMLVDISPINFO info;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.iSubItem = sub;
  info.item.pszText = buffer;
  info.item.cchTextMax = int(sizeof buffer);
  Notify(LVN_GETDISPINFO, &info);
  // The parent may point pszText at its own text instead of filling the buffer.
  if (!info.item.pszText) return {};
  // Reads no further than cchTextMax, since the parent may have filled the buffer without a
  // terminator. A longer text that the parent points to is cut there as well.
  return std::string(info.item.pszText, strnlen(info.item.pszText, std::size_t(info.item.cchTextMax > 0 ? info.item.cchTextMax : 260)));
}

int ListViewWindow::ItemImage(int index) const {
  if (index < 0 || index >= Count()) return -1;
  if (!OwnerData()) return items_[std::size_t(index)].image;
  NMLVDISPINFO info;
  info.item.mask = LVIF_IMAGE;
  info.item.iItem = index;
  // Preset to -1, the value for no image, in case the parent leaves the field alone.
  info.item.iImage = -1;
  Notify(LVN_GETDISPINFO, &info);
  return info.item.iImage;
}

// Fills in the code and sends the structure to the parent. `header` is untyped, so what is passed
// must start with its NMHDR. The parent's code runs before this returns and may change the list,
// which is why callers check their index again afterwards.
LRESULT ListViewWindow::Notify(UINT code, void* header) const {
  auto* nm = static_cast<NMHDR*>(header);
  nm->code = code;
  return NotifyParent(window_, *nm);
}

// `item` is -1 when the message concerns no single item, as for a column click or a click on empty
// space. The item's own lParam goes along only for stored items; with owner data the list has none
// to give.
LRESULT ListViewWindow::NotifyItem(UINT code, int item, UINT newState, UINT oldState, int sub) const {
  NMLISTVIEW info;
  info.iItem = item;
  info.iSubItem = sub;
  info.uNewState = newState;
  info.uOldState = oldState;
  info.uChanged = (code == LVN_ITEMCHANGING || code == LVN_ITEMCHANGED) ? LVIF_STATE : 0;
  if (!OwnerData() && item >= 0 && item < Count()) info.lParam = items_[std::size_t(item)].param;
  return Notify(code, &info);
}

// Builds the flags from the selection set and the focus index; the items themselves hold no state,
// so this works for owner data too.
UINT ListViewWindow::StateOf(int index) const {
  UINT state = 0;
  if (selected_.count(index)) state |= LVIS_SELECTED;
  if (index == focused_) state |= LVIS_FOCUSED;
  return state;
}

// Changes selection and focus with the parent's consent: it asks, stores, then tells. False means
// that the index is out of range or that the parent refused; a request that changes nothing
// returns true without a message. Bits other than selected and focused are dropped.
bool ListViewWindow::SetState(int index, UINT state, UINT mask) {
  if (index < 0 || index >= Count()) return false;
  mask &= LVIS_SELECTED | LVIS_FOCUSED;
  // One item has the focus: the one that had it hears that it lost it first.
  if ((mask & state & LVIS_FOCUSED) && focused_ >= 0 && focused_ != index) {
    // If the old item may not lose the focus, the new one does not get it. The nested call takes a
    // bit away and sets none, so it cannot nest further.
    if (!SetState(focused_, 0, LVIS_FOCUSED)) return false;
  }
  // A single-selection list holds one selected item: the one that had it hears first.
  if ((mask & state & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)) {
    // A copy, because the nested calls erase from selected_ while the loop runs.
    const std::vector<int> was(selected_.begin(), selected_.end());
    for (int at : was) {
      if (at != index && !SetState(at, 0, LVIS_SELECTED)) return false;
    }
  }
  const UINT old = StateOf(index);
  // Bits outside the mask keep their value: giving the focus to a selected item with only
  // LVIS_FOCUSED in the mask leaves it selected.
  const UINT wanted = (old & ~mask) | (state & mask);
  if (wanted == old) return true;
  // An answer other than zero is a veto, and nothing has been stored yet. The check that follows
  // is needed because the parent may have removed items while it was asked.
  if (NotifyItem(LVN_ITEMCHANGING, index, wanted, old) != 0) return false;
  if (!IsWindow(window_) || index >= Count()) return false;
  if (wanted & LVIS_SELECTED) {
    selected_.insert(index);
  } else {
    selected_.erase(index);
  }
  if (wanted & LVIS_FOCUSED) {
    focused_ = index;
  } else if (focused_ == index) {
    focused_ = -1;
  }
  InvalidateItem(index);
  // Sent after the sets are updated, so a parent that asks for the selection in its handler sees
  // the new one.
  NotifyItem(LVN_ITEMCHANGED, index, wanted, old);
  return true;
}

// Works on a copy, as SetState changes the set. An item whose change the parent refuses stays
// selected.
void ListViewWindow::ClearSelection(int except) {
  const std::vector<int> was(selected_.begin(), selected_.end());
  for (int index : was) {
    if (index != except) SetState(index, 0, LVIS_SELECTED);
  }
}

// The others are dropped first, so the parent hears them go before the new item is selected.
void ListViewWindow::SelectOnly(int index) {
  ClearSelection(index);
  SetState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Moves the focus to `index`: alone, the item becomes the one selection; with `extend` the range
// from the anchor is selected; with `keepSelection` only the focus moves.
void ListViewWindow::MoveFocus(int index, bool extend, bool keepSelection) {
  if (Count() == 0) return;
  // Callers may pass an index past the end, as Page Down does near the last item.
  index = std::clamp(index, 0, Count() - 1);
  const bool single = (Style() & LVS_SINGLESEL) != 0;
  // The anchor stays while a range is extended. From anchor 3, moving to 7 selects 3 to 7, and
  // moving back to 5 then drops 6 and 7. Items that already have the wanted state cause no
  // message. A single-selection list ignores both modifiers and takes the last branch.
  if (extend && !single && anchor_ >= 0) {
    const int low = std::min(anchor_, index), high = std::max(anchor_, index);
    const std::vector<int> was(selected_.begin(), selected_.end());
    for (int at : was) {
      if (at < low || at > high) SetState(at, 0, LVIS_SELECTED);
    }
    for (int at = low; at <= high; ++at) SetState(at, LVIS_SELECTED, LVIS_SELECTED);
    SetState(index, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (keepSelection && !single) {
    SetState(index, LVIS_FOCUSED, LVIS_FOCUSED);
    anchor_ = index;
  } else {
    SelectOnly(index);
    anchor_ = index;
  }
  // Done last, when selection and focus are settled, so the scroll paints the final state.
  EnsureVisible(index);
}

// Puts a new item in and moves what is kept by index along with it. An index outside the list is
// clamped, so a very large one appends; the index really used is returned. Owner-data lists hold
// no items and answer -1.
int ListViewWindow::InsertItem(const LVITEM* item) {
  if (!item || OwnerData()) return -1;
  const int index = std::clamp(item->iItem, 0, Count());
  Item made;
  // An item has at least its first text, even an empty one. Find and EndEdit use texts[0] without
  // a check and rely on this.
  made.texts.resize(1);
  if ((item->mask & LVIF_TEXT) && item->pszText) made.texts[0] = item->pszText;
  if (item->mask & LVIF_IMAGE) made.image = item->iImage;
  if (item->mask & LVIF_PARAM) made.param = item->lParam;
  items_.insert(items_.begin() + index, std::move(made));
  LabelsChanged();
  std::set<int> moved;
  // Indices from the new item on go up by one: a selection of 2 and 5 becomes 2 and 6 after an
  // insert at 3. The set is built anew because its keys cannot be changed in place.
  for (int at : selected_) moved.insert(at >= index ? at + 1 : at);
  selected_ = std::move(moved);
  if (focused_ >= index) ++focused_;
  if (anchor_ >= index) ++anchor_;
  // Only after the shift, or the item that used to have this index would be taken for the new one.
  if ((item->mask & LVIF_STATE) && (item->stateMask & item->state)) SetState(index, item->state, item->stateMask);
  NotifyItem(LVN_INSERTITEM, index, 0, 0);
  Layout();
  InvalidateRect(window_, nullptr, TRUE);
  return index;
}

BOOL ListViewWindow::DeleteItem(int index) {
  if (index < 0 || index >= Count() || OwnerData()) return FALSE;
  // Sent while the item is still there, so the parent can read its data and free what belongs to
  // it. The parent may shorten the list meanwhile, hence the second check of the index.
  NotifyItem(LVN_DELETEITEM, index, 0, 0);
  if (index >= Count()) return FALSE;
  items_.erase(items_.begin() + index);
  LabelsChanged();
  std::set<int> moved;
  for (int at : selected_) {
    if (at != index) moved.insert(at > index ? at - 1 : at);
  }
  selected_ = std::move(moved);
  // The focus is not passed to a neighbour: deleting the focused item leaves none, and MarkedItem
  // chooses where the frame goes. No state-change message is sent for the lost focus or selection.
  if (focused_ == index) focused_ = -1;
  else if (focused_ > index) --focused_;
  // An anchor on or after the deleted item moves back by one: 4 becomes 3, and 0 becomes -1, no
  // anchor.
  if (anchor_ >= index) anchor_ = std::max(-1, anchor_ - 1);
  ScrollHomeIfEmpty();
  Layout();
  InvalidateRect(window_, nullptr, TRUE);
  return TRUE;
}

void ListViewWindow::DeleteAll() {
  // The parent answers TRUE to LVN_DELETEALLITEMS to hear nothing of each item; else each is
  // announced, in order, while its data is still there.
  if (!OwnerData() && !items_.empty() && !NotifyItem(LVN_DELETEALLITEMS, -1, 0, 0)) {
    for (int index = 0; index < Count(); ++index) NotifyItem(LVN_DELETEITEM, index, 0, 0);
  }
  items_.clear();
  // Count may come from here instead of from items_, so both are reset for the list to be empty in
  // either mode.
  virtualCount_ = 0;
  LabelsChanged();
  selected_.clear();
  focused_ = anchor_ = -1;
  ScrollHomeIfEmpty();
  Layout();
  InvalidateRect(window_, nullptr, TRUE);
}

// Applies the fields named in the mask. With owner data only the state can be stored; the item is
// still repainted, so the parent can use this to have it asked for again.
BOOL ListViewWindow::SetItem(const LVITEM* item) {
  if (!item || item->iItem < 0 || item->iItem >= Count()) return FALSE;
  if (item->mask & LVIF_STATE) SetState(item->iItem, item->state, item->stateMask);
  if (!OwnerData()) {
    Item& to = items_[std::size_t(item->iItem)];
    if (item->mask & LVIF_TEXT) {
      if (item->iSubItem < 0 || item->iSubItem > 255) return FALSE;
      // Texts grow on demand: setting sub-item 3 of an item with one text makes four, those in
      // between empty.
      if (to.texts.size() <= std::size_t(item->iSubItem)) to.texts.resize(std::size_t(item->iSubItem) + 1);
      to.texts[std::size_t(item->iSubItem)] = item->pszText ? item->pszText : "";
      // Only the first text is a label that WidestLabel measures; the other columns do not affect
      // the list view's cell width.
      if (item->iSubItem == 0) LabelsChanged();
    }
    if (item->mask & LVIF_IMAGE) to.image = item->iImage;
    if (item->mask & LVIF_PARAM) to.param = item->lParam;
  }
  InvalidateItem(item->iItem);
  return TRUE;
}

BOOL ListViewWindow::GetItem(LVITEM* item) const {
  if (!item || item->iItem < 0 || item->iItem >= Count()) return FALSE;
  if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    const std::string text = ItemText(item->iItem, item->iSubItem);
    // Leaves room for the terminator: a text of 10 characters in a buffer of 8 gives 7 and the
    // zero.
    const std::size_t n = std::min(text.size(), std::size_t(item->cchTextMax - 1));
    text.copy(item->pszText, n);
    item->pszText[n] = '\0';
  }
  if (item->mask & LVIF_IMAGE) item->iImage = ItemImage(item->iItem);
  if ((item->mask & LVIF_PARAM) && !OwnerData()) item->lParam = items_[std::size_t(item->iItem)].param;
  // Only the state bits the caller asked for in stateMask are returned.
  if (item->mask & LVIF_STATE) item->state = StateOf(item->iItem) & item->stateMask;
  return TRUE;
}

// `start` is the first item looked at. LVM_FINDITEM passes its own start plus one, as that message
// names the item before the search, so -1 there begins at 0. With owner data the texts are the
// parent's and the whole search is handed to it.
int ListViewWindow::Find(int start, const LVFINDINFO* find) const {
  if (!find || Count() == 0) return -1;
  if (OwnerData()) {
    NMLVFINDITEM info;
    info.iStart = start;
    info.lvfi = *find;
    return int(Notify(LVN_ODFINDITEM, &info));
  }
  const int count = Count();
  const int first = std::clamp(start, 0, count);
  // Without wrapping the search ends at the last item: 10 items from 8 take 2 steps. With it all
  // 10 are tried, 8, 9, then 0 to 7. A start equal to the count wraps to 0 through the remainder
  // below.
  const int steps = (find->flags & LVFI_WRAP) ? count : count - first;
  for (int step = 0; step < steps; ++step) {
    const int at = (first + step) % count;
    const Item& item = items_[std::size_t(at)];
    if (find->flags & LVFI_PARAM) {
      if (item.param == find->lParam) return at;
    } else if ((find->flags & LVFI_STRING) && find->psz) {
      const bool whole = !(find->flags & LVFI_PARTIAL);
      if (StartsWithNoCase(item.texts[0], find->psz, whole)) return at;
    }
  }
  return -1;
}

// Finds the first item after `start` that has the wanted states, or simply the next one when
// neither flag is given. Begin with -1 and pass each answer back to walk through the selection.
int ListViewWindow::GetNextItem(int start, UINT flags) const {
  const int count = Count();
  for (int at = std::max(-1, start) + 1; at < count; ++at) {
    if (flags & LVNI_FOCUSED) {
      if (at != focused_) continue;
    }
    if (flags & LVNI_SELECTED) {
      // Walk the selection set, not every index (owner-data lists are long).
      auto it = selected_.lower_bound(at);
      if (it == selected_.end()) return -1;
      // Jumps straight to the next selected item. If that is not the focused one while both flags
      // are set, the loop goes on from there.
      at = *it;
      if ((flags & LVNI_FOCUSED) && at != focused_) continue;
    }
    return at;
  }
  return -1;
}

void ListViewWindow::OnButtonDown(POINT p, bool doubleClick) {
  // A label being edited is accepted before the click is looked at, as its text may change what
  // the list shows.
  if (edit_) EndEdit(true);
  if (GetFocus() != window_) SetFocus(window_);
  const LVHITTESTINFO hit = HitTest(p);
  if (hit.iItem < 0) {
    // A click on empty space drops the selection, unless a modifier shows that the user is
    // building one up.
    if (!Held(VK_CONTROL) && !Held(VK_SHIFT)) ClearSelection();
  } else if (Held(VK_CONTROL)) {
    // Toggles the item; a single-selection list drops its other selection as it selects.
    SetState(hit.iItem, StateOf(hit.iItem) ^ LVIS_SELECTED, LVIS_SELECTED);
    // The focus follows even when the toggle has just deselected the item, and the anchor with it,
    // so a later Shift click extends from here.
    SetState(hit.iItem, LVIS_FOCUSED, LVIS_FOCUSED);
    anchor_ = hit.iItem;
  } else {
    MoveFocus(hit.iItem, Held(VK_SHIFT), false);
  }
  // Sent after selection and focus have changed. A click on empty space is reported too, with item
  // -1.
  NotifyItem(doubleClick ? NM_DBLCLK : NM_CLICK, hit.iItem, 0, 0, hit.iSubItem);
}

// Tells the parent first, then turns the key into a target index that MoveFocus applies: Shift
// extends the selection, Control moves only the focus.
LRESULT ListViewWindow::OnKeyDown(WPARAM key) {
  NMLVKEYDOWN info;
  info.wVKey = WORD(key);
  Notify(LVN_KEYDOWN, &info);
  if (!IsWindow(window_) || Count() == 0) return 0;
  const bool shift = Held(VK_SHIFT), control = Held(VK_CONTROL);
  const int at = focused_ < 0 ? 0 : focused_;
  int page = std::max(1, CountPerPage());
  // `down` is the index step of the up and down keys, `across` that of left and right. In a list
  // view with 5 rows, Right goes from 2 to 7; in an icon view with 4 across, Down goes from 2 to
  // 6. An `across` of 0 marks the report, where a row has no neighbour.
  int across = 1, down = 1;
  switch (View()) {
    case LVS_LIST: across = RowsPerColumn(); break;
    case LVS_ICON:
    case LVS_SMALLICON: down = ItemsPerRow(); page = down * std::max(1, Client().bottom / std::max(1, int(CellSize().cy))); break;
    default: across = 0; break;
  }
  int to = -1;
  switch (key) {
    case VK_UP: to = at - down; break;
    case VK_DOWN: to = focused_ < 0 ? 0 : at + down; break;
    case VK_LEFT:
    case VK_RIGHT:
      if (!across) {
        // A report has nothing beside a row: the keys bring its other columns into view, a step
        // of its bar's arrows at a time, and the focus stays.
        OnScroll(SB_HORZ, key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0, 0);
        return 0;
      }
      to = key == VK_LEFT ? at - across : at + across;
      break;
    case VK_PRIOR: to = at - page; break;
    case VK_NEXT: to = at + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count() - 1; break;
    case VK_SPACE:
      // Control with Space toggles the focused item, which together with Control and the arrows
      // picks out separate items; Space alone only selects.
      if (control && focused_ >= 0 && !(Style() & LVS_SINGLESEL)) {
        SetState(focused_, StateOf(focused_) ^ LVIS_SELECTED, LVIS_SELECTED);
      } else if (focused_ >= 0) {
        SetState(focused_, LVIS_SELECTED, LVIS_SELECTED);
      }
      return 0;
    case 'A':
      if (control && !(Style() & LVS_SINGLESEL)) {
        for (int i = 0; i < Count(); ++i) SetState(i, LVIS_SELECTED, LVIS_SELECTED);
      }
      return 0;
    case VK_F1 + 1:  // F2
      if ((Style() & LVS_EDITLABELS) && focused_ >= 0) EditLabel(focused_);
      return 0;
    default:
      return 0;
  }
  // A step back beyond the start gives a negative index and goes to item 0: Page Up from item 1
  // with a page of 10 gives -9. Steps beyond the end are cut in MoveFocus.
  if (to >= 0 || key == VK_UP || key == VK_LEFT || key == VK_PRIOR) MoveFocus(std::max(0, to), shift, control);
  return 0;
}

void ListViewWindow::OnChar(char32_t c) {
  // Control characters such as Backspace, Tab and Return are no part of a search.
  if (c < 0x20) return;
  const TypeAhead::Search search = typeAhead_.Type(c, GetTickCount());
  LVFINDINFO find;
  find.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
  // Points into `search`, which must therefore outlive the call of Find.
  find.psz = search.text.c_str();
  // The search takes in the focused item while the typed text may still match it, and starts
  // behind it when fromNext asks for the next match. Behind the last item it begins again at 0.
  const int start = focused_ < 0 ? 0 : (search.fromNext ? focused_ + 1 : focused_);
  const int found = Find(start >= Count() ? 0 : start, &find);
  if (found >= 0 && found < Count()) MoveFocus(found, false, false);
}

// Makes the header if the view and style call for one and there is none yet, so it can be called
// again freely. Columns may have been added while no header existed, so they are copied into it
// here. It is created with no size; callers run Layout afterwards to place it.
void ListViewWindow::CreateHeader() {
  if (header_ || View() != LVS_REPORT || (Style() & LVS_NOCOLUMNHEADER)) return;
  DWORD style = WS_CHILD | WS_VISIBLE | HDS_HORZ;
  if (!(Style() & LVS_NOSORTHEADER)) style |= HDS_BUTTONS;
  // A column follows its divider while it is dragged, not only where it is let go.
  style |= HDS_FULLDRAG;
  if (exStyle_ & LVS_EX_HEADERDRAGDROP) style |= HDS_DRAGDROP;
  header_ = CreateWindowEx(0, kHeaderClassName, "", style, 0, 0, 0, 0, window_, nullptr, nullptr, nullptr);
  if (!header_) return;
  if (font_) SendMessage(header_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
  if (small_) Header_SetImageList(header_, small_);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    HDITEM item;
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
    item.pszText = columns_[i].text.data();
    item.cxy = columns_[i].width;
    item.fmt = columns_[i].format | HDF_STRING;
    item.iImage = columns_[i].image;
    Header_InsertItem(header_, int(i), &item);
  }
  // The order can be set only once the header has its columns, as the array names them by index.
  if (!columnOrder_.empty()) Header_SetOrderArray(header_, int(columnOrder_.size()), columnOrder_.data());
}

int ListViewWindow::InsertColumn(int index, const LVCOLUMN* column) {
  if (!column) return -1;
  index = std::clamp(index, 0, int(columns_.size()));
  Column made;
  if ((column->mask & LVCF_TEXT) && column->pszText) made.text = column->pszText;
  if (column->mask & LVCF_WIDTH) made.width = std::max(0, column->cx);
  if (column->mask & LVCF_FMT) made.format = column->fmt & LVCFMT_JUSTIFYMASK;
  if (column->mask & LVCF_IMAGE) made.image = column->iImage;
  columns_.insert(columns_.begin() + index, made);
  // columnOrder_ holds column indices, so those from the new one on go up before it is added.
  // Inserting at 1 into the order 1, 0 gives first 2, 0 and then 2, 1, 0.
  for (int& at : columnOrder_) {
    if (at >= index) ++at;
  }
  columnOrder_.insert(columnOrder_.begin() + std::min(index, int(columnOrder_.size())), index);
  if (header_) {
    HDITEM item;
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
    item.pszText = made.text.data();
    item.cxy = made.width;
    item.fmt = made.format | HDF_STRING;
    item.iImage = made.image;
    Header_InsertItem(header_, index, &item);
  }
  Layout();
  InvalidateRect(window_, nullptr, TRUE);
  return index;
}

// Updates the stored column and gathers the same fields in `item`, so the header gets just what
// changed. A null text clears the caption.
BOOL ListViewWindow::SetColumn(int index, const LVCOLUMN* column) {
  if (!column || index < 0 || index >= int(columns_.size())) return FALSE;
  Column& to = columns_[std::size_t(index)];
  HDITEM item;
  if (column->mask & LVCF_TEXT) {
    to.text = column->pszText ? column->pszText : "";
    item.mask |= HDI_TEXT;
    // Points at the stored text, which stays unchanged until the header has been given the item
    // below.
    item.pszText = to.text.data();
  }
  if (column->mask & LVCF_WIDTH) {
    to.width = std::max(0, column->cx);
    item.mask |= HDI_WIDTH;
    item.cxy = to.width;
  }
  if (column->mask & LVCF_FMT) {
    to.format = column->fmt & LVCFMT_JUSTIFYMASK;
    item.mask |= HDI_FORMAT;
    item.fmt = to.format | HDF_STRING;
  }
  if (column->mask & LVCF_IMAGE) {
    to.image = column->iImage;
    item.mask |= HDI_IMAGE;
    item.iImage = to.image;
  }
  if (header_ && item.mask) Header_SetItem(header_, index, &item);
  Layout();
  InvalidateRect(window_, nullptr, TRUE);
  return TRUE;
}

BOOL ListViewWindow::SetColumnWidth(int index, int width) {
  if (index < 0 || index >= int(columns_.size())) return FALSE;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    // The widest text of the column (owner data: the items on show), with room for the image.
    int widest = width == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(columns_[std::size_t(index)].text) + 12 : 0;
    // Owner-data lists are measured only where they are on show, as asking for each text of a long
    // list would take too long. With top_ 10 and 20 rows a page, items 10 to 30 are measured,
    // including one that is partly visible.
    const int first = OwnerData() ? top_ : 0;
    const int last = OwnerData() ? std::min(Count(), top_ + CountPerPage() + 1) : Count();
    int imageWidth = 0, imageHeight = 0;
    // Only the first column holds images, so only it needs the extra width.
    if (index == 0 && small_) ImageList_GetIconSize(small_, &imageWidth, &imageHeight);
    for (int at = first; at < last; ++at) widest = std::max(widest, TextWidth(ItemText(at, index)) + 12 + imageWidth);
    // The last column, sized by its header, fills what the others leave of the client width.
    if (width == LVSCW_AUTOSIZE_USEHEADER && index + 1 == int(columns_.size())) {
      RECT client;
      GetClientRect(window_, &client);
      int others = 0;
      for (int i = 0; i < index; ++i) others += columns_[std::size_t(i)].width;
      // In a client 400 wide whose other columns take 250, the last one gets at least 150, or more
      // if its texts need it.
      widest = std::max(widest, int(client.right) - others);
    }
    width = widest;
  }
  LVCOLUMN column;
  column.mask = LVCF_WIDTH;
  column.cx = width;
  // Goes through SetColumn, so the header, the scroll range and the painting follow, and a
  // negative width becomes 0.
  return SetColumn(index, &column);
}

// The user resizes and reorders columns in the header, so after a change its widths and order are
// read back into columns_ and columnOrder_.
void ListViewWindow::OnHeaderNotify(NMHEADER* header) {
  switch (header->hdr.code) {
    case HDN_ITEMCHANGED: {
      const int count = Header_GetItemCount(header_);
      // Header and columns_ can differ in length for a moment: InsertColumn and LVM_DELETECOLUMN
      // change columns_ first and the header after. The loop keeps to the shorter one, and the
      // order is taken over only when the lengths agree.
      for (int i = 0; i < count && i < int(columns_.size()); ++i) {
        HDITEM item;
        item.mask = HDI_WIDTH;
        Header_GetItem(header_, i, &item);
        columns_[std::size_t(i)].width = item.cxy;
      }
      if (count == int(columns_.size())) {
        columnOrder_.assign(std::size_t(count), 0);
        Header_GetOrderArray(header_, count, columnOrder_.data());
      }
      // Narrower columns may leave the list scrolled too far; this cuts the offset and moves the
      // header only if it did.
      UpdateScrollInfo();
      InvalidateRect(window_, nullptr, TRUE);
      break;
    }
    case HDN_ITEMCLICK:
      NotifyItem(LVN_COLUMNCLICK, -1, 0, 0, header->iItem);
      break;
    default:
      break;
  }
}

// Starts an edit over the item's label and returns the edit window, or null if the index is wrong,
// the parent refuses or the window cannot be made. An edit already open is accepted first, so
// there is at most one.
HWND ListViewWindow::EditLabel(int index) {
  if (edit_) EndEdit(true);
  if (index < 0 || index >= Count()) return nullptr;
  if (GetFocus() != window_) SetFocus(window_);
  NMLVDISPINFO info;
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.iItem = index;
  if (!OwnerData()) info.item.lParam = items_[std::size_t(index)].param;
  if (Notify(LVN_BEGINLABELEDIT, &info) != 0 || !IsWindow(window_)) return nullptr;
  // Must come before the label rectangle is read, since scrolling moves it.
  EnsureVisible(index);
  RECT label = ItemRect(index, LVIR_LABEL);
  // Gives a short or empty label at least 60 pixels to type in.
  label.right = std::max(label.right, label.left + 60);
  const std::string text = ItemText(index, 0);
  editing_ = index;
  const HWND list = window_;
  // The callback holds the window handle and not `this`, because it may be called when the list's
  // state is gone. Comparing the edit window makes it ignore an edit that is no longer the current
  // one.
  edit_ = BeginLabelEdit(window_, label, text, font_, [list](HWND edit, bool accept) {
    ListViewWindow* owner = FindWindowState(list);
    if (owner && owner->edit_ == edit) owner->EndEdit(accept);
  });
  if (!edit_) editing_ = -1;
  return edit_;
}

// Reads the text, asks the parent whether to keep it, stores it and removes the edit window. The
// parent's handler, the destruction and the focus change can each lead back here, and ending_
// turns those calls away.
void ListViewWindow::EndEdit(bool accept) {
  if (!edit_ || ending_) return;
  ending_ = true;
  const int index = editing_;
  const HWND edit = edit_;
  std::string typed = LabelEditText(edit);
  NMLVDISPINFO info;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  // A null text tells the parent that the edit was cancelled. The length given below counts the
  // terminator: "abc" gives 4.
  info.item.pszText = accept ? typed.data() : nullptr;
  info.item.cchTextMax = int(typed.size()) + 1;
  const LRESULT keep = Notify(LVN_ENDLABELEDIT, &info);
  // The text is stored only if the parent answered other than zero. The index is checked again
  // because the parent may have deleted items meanwhile; with owner data keeping the text is the
  // parent's work.
  if (accept && keep && !OwnerData() && index >= 0 && index < Count()) {
    items_[std::size_t(index)].texts[0] = typed;
    LabelsChanged();
    InvalidateItem(index);
  }
  // Cleared before the window is destroyed, so a callback from its destruction no longer matches
  // the current edit.
  edit_ = nullptr;
  editing_ = -1;
  // Asked before the destruction, which takes the focus away. It goes back to the list only if the
  // edit had it, not if the user has moved on to another window.
  const bool hadFocus = GetFocus() == edit;
  DestroyWindow(edit);
  if (hadFocus && IsWindow(window_)) SetFocus(window_);
  ending_ = false;
}

// Messages that end in a return are answered here; those that break out of the switch go on to
// DefWindowProc.
LRESULT ListViewWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // First of the three, as Layout divides by the row height it sets.
      Measure();
      // The header comes after the list's own window, so the parent of the list has seen it made.
      CreateHeader();
      Layout();
      return 0;
    case WM_DESTROY:
      // The children are destroyed along with the list, so their handles are dropped before
      // anything can use them.
      header_ = nullptr;
      edit_ = nullptr;
      break;
    case WM_STYLECHANGED:
      if (wParam == WPARAM(GWL_STYLE)) {
        if (View() == LVS_REPORT && !(Style() & LVS_NOCOLUMNHEADER)) {
          CreateHeader();
        } else if (header_) {
          DestroyWindow(header_);
          header_ = nullptr;
        }
        // Another view starts at its beginning; a change that keeps the view (showing the
        // selection always, say) leaves the list where it was scrolled to.
        const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
        // The views give top_ different meanings, rows in one and columns in another, so a
        // position cannot be carried over.
        if (!change || ((change->styleOld ^ change->styleNew) & LVS_TYPEMASK)) top_ = xOffset_ = yOffset_ = 0;
        Layout();
        InvalidateRect(window_, nullptr, TRUE);
      }
      return 0;
    case WM_PARENTNOTIFY:
      // Forgets a header that is being destroyed, so CreateHeader can make another.
      if (LOWORD(wParam) == WM_DESTROY && reinterpret_cast<HWND>(lParam) == header_) header_ = nullptr;
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_SETFONT:
    case WM_GETFONT:
      return *AnswerFontAndRedraw(
          msg, wParam, lParam, font_, nullptr,
          [&](ViewChange) {
            // The header gets the font before the list is measured and laid out, so that its
            // height is worked out from the new one.
            if (header_) SendMessage(header_, WM_SETFONT, wParam, lParam);
            Measure();
            Layout();
          },
          [this] { InvalidateRect(window_, nullptr, TRUE); });
    case WM_ERASEBKGND:
      // Claims the background as erased; Paint fills it together with the items, which avoids a
      // flash of empty background.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // A DC in wParam comes from the caller: the whole client area is drawn into it, without
      // BeginPaint, which would take the window's own update region.
      if (wParam) {
        RECT all = Client();
        Paint(reinterpret_cast<HDC>(wParam), all);
        return 0;
      }
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      Paint(dc, paint.rcPaint);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focusedWindow_ = msg == WM_SETFOCUS;
      if (focused_ >= 0) InvalidateItem(focused_);
      // Without a focused item the mark stands elsewhere (MarkedItem, or the empty list's top).
      if (focused_ < 0) InvalidateRect(window_, nullptr, TRUE);
      // The selection is shown only with the focus unless the style says otherwise, so gaining or
      // losing it changes the look of the selected items.
      if (!(Style() & LVS_SHOWSELALWAYS)) {
        for (int at : selected_) InvalidateItem(at);
      }
      return 0;
    case WM_GETDLGCODE:
      // While a label is edited, Return and Escape are the edit's, not the dialog's.
      return kWantArrows | kWantChars | (edit_ ? kLabelEditKeys : 0);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_RBUTTONDOWN: {
      const LVHITTESTINFO hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (GetFocus() != window_) SetFocus(window_);
      // A right click inside the selection leaves it alone, so that a context menu can act on
      // several items; outside it the item under the pointer becomes the selection.
      if (hit.iItem >= 0 && !selected_.count(hit.iItem)) MoveFocus(hit.iItem, false, false);
      NotifyItem(NM_RCLICK, hit.iItem, 0, 0, hit.iSubItem);
      return 0;
    }
    case WM_RBUTTONUP:
      break;  // the default turns it into WM_CONTEXTMENU
    case WM_KEYDOWN:
      return OnKeyDown(wParam);
    case WM_CHAR:
      OnChar(char32_t(wParam));
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      OnScroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam), HIWORD(wParam), lParam);
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      // The wheel turned towards the user scrolls down; tilted right (or turned with Shift
      // held), a report scrolls to the right, three steps of its bar's arrows a notch.
      const int delta = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      const bool sideways = msg == WM_MOUSEHWHEEL || (LOWORD(wParam) & MK_SHIFT) != 0;
      // The two wheels count in opposite directions: turning towards the user gives a negative
      // delta that must scroll down, while tilting right gives a positive one that must scroll
      // right. One notch towards the user makes steps 1, three rows down in a report.
      const int steps = msg == WM_MOUSEHWHEEL ? delta : -delta;
      if (View() == LVS_REPORT && sideways) ScrollTo(top_, xOffset_ + steps * 3 * textHeight_);
      else if (View() == LVS_REPORT) ScrollTo(top_ + steps * 3, xOffset_);
      else if (View() == LVS_LIST) ScrollTo(top_ + steps, 0);
      else if (!sideways) Scroll(0, steps * CellSize().cy);
      return 0;
    }
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (nm && header_ && nm->hwndFrom == header_) {
        // Answering 1 refuses the drag, so columns can be reordered only while the extended style
        // allows it.
        if (nm->code == HDN_BEGINDRAG) return (exStyle_ & LVS_EX_HEADERDRAGDROP) ? 0 : 1;
        OnHeaderNotify(reinterpret_cast<NMHEADER*>(lParam));
        return 0;
      }
      break;
    }
    case WM_DRAWITEM: {
      // An owner-drawn header item: its owner is the list's parent.
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (draw && draw->hwndItem == header_ && GetParent(window_)) return SendMessage(GetParent(window_), msg, wParam, lParam);
      break;
    }
    case LVM_GETBKCOLOR:
      return LRESULT(background_);
    case LVM_SETBKCOLOR:
      background_ = COLORREF(lParam);
      InvalidateRect(window_, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTCOLOR:
      return LRESULT(text_);
    case LVM_SETTEXTCOLOR:
      text_ = COLORREF(lParam);
      InvalidateRect(window_, nullptr, TRUE);
      return TRUE;
    case LVM_GETITEMCOUNT:
      return Count();
    case LVM_SETITEMCOUNT: {
      if (!OwnerData()) {
        // For stored items the count is only a hint of how many will come: memory is set aside and
        // the list stays as it is.
        items_.reserve(std::size_t(std::max<WPARAM>(wParam, 0)));
        return TRUE;
      }
      virtualCount_ = int(std::min<WPARAM>(wParam, 100000000));
      LabelsChanged();
      // The selection is kept by index: what lies beyond the new end goes.
      selected_.erase(selected_.lower_bound(virtualCount_), selected_.end());
      if (focused_ >= virtualCount_) focused_ = -1;
      if (anchor_ >= virtualCount_) anchor_ = -1;
      ScrollHomeIfEmpty();
      Layout();
      InvalidateRect(window_, nullptr, TRUE);
      return TRUE;
    }
    case LVM_INSERTITEM:
      return InsertItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM:
      return DeleteItem(int(wParam));
    case LVM_DELETEALLITEMS:
      DeleteAll();
      return TRUE;
    case LVM_SETITEM:
      return SetItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM:
      return GetItem(reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item) return FALSE;
      // A copy, so the index from wParam and the narrowed mask do not show in the caller's
      // structure.
      LVITEM change = *item;
      change.iItem = int(wParam);
      change.mask = LVIF_TEXT;
      return SetItem(&change);
    }
    case LVM_GETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item) return 0;
      LVITEM get = *item;
      get.iItem = int(wParam);
      get.mask = LVIF_TEXT;
      if (!GetItem(&get)) return 0;
      // The copy shares the caller's buffer, so this is the length of what fitted into it and not
      // of the full text.
      return LRESULT(get.pszText ? strlen(get.pszText) : 0);
    }
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      if (!item) return FALSE;
      // An index of -1 means the whole list. Items whose change the parent refuses are passed over
      // and the answer is still TRUE.
      if (int(wParam) == -1) {
        for (int at = 0; at < Count(); ++at) SetState(at, item->state, item->stateMask);
        return TRUE;
      }
      return SetState(int(wParam), item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
      return LRESULT(StateOf(int(wParam)) & UINT(lParam));
    case LVM_GETSELECTEDCOUNT:
      return LRESULT(selected_.size());
    case LVM_GETNEXTITEM:
      return GetNextItem(int(wParam), UINT(lParam));
    case LVM_FINDITEM:
      return Find(int(wParam) + 1, reinterpret_cast<const LVFINDINFO*>(lParam));
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // The caller names the wanted part in rect->left, which is read before the answer overwrites
      // it.
      if (!rect || int(wParam) < 0 || int(wParam) >= Count()) return FALSE;
      *rect = ItemRect(int(wParam), rect->left);
      return TRUE;
    }
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      const LVHITTESTINFO hit = HitTest(info->pt);
      info->flags = hit.flags;
      info->iItem = hit.iItem;
      info->iSubItem = hit.iSubItem;
      return hit.iItem;
    }
    case LVM_ENSUREVISIBLE:
      EnsureVisible(int(wParam));
      return TRUE;
    case LVM_SCROLL:
      Scroll(int(wParam), int(lParam));
      return TRUE;
    case LVM_REDRAWITEMS:
      // Both ends are included. The count stops a range that runs past the list, and
      // InvalidateItem ignores negative indices.
      for (int at = int(wParam); at <= int(lParam) && at < Count(); ++at) InvalidateItem(at);
      return TRUE;
    case LVM_GETTOPINDEX:
      return View() == LVS_REPORT ? top_ : View() == LVS_LIST ? top_ * RowsPerColumn() : 0;
    case LVM_GETCOUNTPERPAGE:
      return CountPerPage();
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(header_);
    case LVM_SETIMAGELIST: {
      HIMAGELIST list = reinterpret_cast<HIMAGELIST>(lParam);
      HIMAGELIST* slot = wParam == LVSIL_NORMAL ? &large_ : wParam == LVSIL_SMALL ? &small_ : &state_;
      HIMAGELIST old = *slot;
      *slot = list;
      // The header shows column images from the small list too, so it must change along with it.
      if (wParam == LVSIL_SMALL && header_) Header_SetImageList(header_, list);
      // A small image can raise the row height, so rows are measured again before the layout. The
      // previous list goes back to the caller and is not destroyed here.
      Measure();
      Layout();
      InvalidateRect(window_, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL ? large_ : wParam == LVSIL_SMALL ? small_ : state_);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = exStyle_;
      // A mask of 0 means that the new value replaces the whole style; otherwise bits outside the
      // mask stay as they were.
      const DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFF;
      exStyle_ = (exStyle_ & ~mask) | (DWORD(lParam) & mask);
      if (header_) {
        DWORD style = DWORD(GetWindowLong(header_, GWL_STYLE)) & ~DWORD(HDS_DRAGDROP);
        if (exStyle_ & LVS_EX_HEADERDRAGDROP) style |= HDS_DRAGDROP;
        SetWindowLong(header_, GWL_STYLE, LONG(style));
      }
      InvalidateRect(window_, nullptr, TRUE);
      return LRESULT(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return LRESULT(exStyle_);
    case LVM_INSERTCOLUMN:
      return InsertColumn(int(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN: {
      const int index = int(wParam);
      if (index < 0 || index >= int(columns_.size())) return FALSE;
      columns_.erase(columns_.begin() + index);
      // Relies on columnOrder_ holding the index of each column. Deleting column 0 from the order
      // 2, 0, 1 leaves 2, 1, which the loop below turns into 1, 0.
      columnOrder_.erase(std::find(columnOrder_.begin(), columnOrder_.end(), index));
      for (int& at : columnOrder_) {
        if (at > index) --at;
      }
      if (header_) Header_DeleteItem(header_, index);
      Layout();
      InvalidateRect(window_, nullptr, TRUE);
      return TRUE;
    }
    case LVM_SETCOLUMN:
      return SetColumn(int(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMN: {
      auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
      const int index = int(wParam);
      if (!column || index < 0 || index >= int(columns_.size())) return FALSE;
      const Column& from = columns_[std::size_t(index)];
      if (column->mask & LVCF_WIDTH) column->cx = from.width;
      if (column->mask & LVCF_FMT) column->fmt = from.format;
      if (column->mask & LVCF_IMAGE) column->iImage = from.image;
      if (column->mask & LVCF_SUBITEM) column->iSubItem = index;
      if (column->mask & LVCF_ORDER) {
        // The place on screen, found by searching the display order for the column's index.
        column->iOrder = int(std::find(columnOrder_.begin(), columnOrder_.end(), index) - columnOrder_.begin());
      }
      if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0) {
        const std::size_t n = std::min(from.text.size(), std::size_t(column->cchTextMax - 1));
        from.text.copy(column->pszText, n);
        column->pszText[n] = '\0';
      }
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      // The list view has no columns of its own widths; its one width is that of a cell, whatever
      // index is asked for.
      if (View() == LVS_LIST) return CellSize().cx;
      return int(wParam) >= 0 && int(wParam) < int(columns_.size()) ? columns_[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
      // The width is the low word taken as signed, so the negative autosize values survive: 0xFFFF
      // becomes -1, LVSCW_AUTOSIZE.
      return SetColumnWidth(int(wParam), int(short(LOWORD(lParam))));
    case LVM_EDITLABEL:
      // A negative index cancels an edit in progress and its text is dropped.
      if (int(wParam) < 0) {
        EndEdit(false);
        return 0;
      }
      return reinterpret_cast<LRESULT>(EditLabel(int(wParam)));
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(edit_);
    default:
      break;
  }
  return DefWindowProc(window_, msg, wParam, lParam);
}

}  // namespace platform::listview

namespace platform {

void RegisterListViewClass() {
  RegisterControlClass(kListViewClassName, listview::ListViewProc, LoadCursor(nullptr, IDC_ARROW));
}

namespace {
// Registers the class while the program's static objects are initialised, so no caller has to; the
// comma expression only supplies a value for the constant.
const bool kListViewClassRegistered = (RegisterListViewClass(), true);
}  // namespace

}  // namespace platform
