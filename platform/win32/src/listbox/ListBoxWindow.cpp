// The list box class's procedure: items and their data, the selection in its three kinds, the
// pointer and the keys. Every change of the items is a message, so a subclass sees each one.
#include "ListBoxWindow.h"

#include "../common/ClassWindows.h"

#include <algorithm>
#include <cstring>

#include "win32/Clock.h"
#include "win32/Gdi.h"
#include "win32/IniDocument.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"

namespace platform::listbox {
namespace {

// Together these answer WM_GETDLGCODE, so that a dialog leaves the arrow keys and typed characters
// to the list instead of using them for navigation.
constexpr LRESULT kWantArrows = 0x0001;
constexpr LRESULT kWantChars = 0x0080;

LRESULT ListBoxProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ClassWindows<ListBoxWindow>::Dispatch(window, msg, wParam, lParam);
}

// Case-insensitive order and matching, as the class library's strings compare.
int CompareFolded(const std::string& a, const std::string& b) { return FoldCase(a).compare(FoldCase(b)); }

// The length test comes first so that the compared piece is as long as the prefix. An empty prefix
// matches every text.
bool StartsFolded(const std::string& text, const std::string& prefix) {
  return prefix.size() <= text.size() && FoldCase(std::string_view(text).substr(0, prefix.size())) == FoldCase(prefix);
}

// The high bit of GetKeyState tells that the key is down as of the message being handled, not at
// this very instant.
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

ListBoxWindow::ListBoxWindow(HWND window) : window_(window) {
  style_ = DWORD(GetWindowLong(window, GWL_STYLE));
  wantsBars_ = style_ & (WS_VSCROLL | WS_HSCROLL);
  // Must come after the two style fields: SetFont asks OwnerDraw(), which reads style_, and
  // UpdateScrollInfo reads wantsBars_.
  SetFont(nullptr);
}

ListBoxWindow::~ListBoxWindow() = default;

// The selection is kept in two places: a flag in each item for multiple and extended lists,
// current_ for single ones. Code that changes it must write the one that matches the style.
bool ListBoxWindow::Selected(int index) const {
  if (!Valid(index)) return false;
  return Multi() ? items_[std::size_t(index)].selected : index == current_;
}

// SendMessage returns after the parent has handled the code, and the parent may change the list
// meanwhile. Item references and indexes taken earlier may no longer hold after this call.
void ListBoxWindow::Notify(WORD code) {
  if (!(style_ & LBS_NOTIFY)) return;
  HWND parent = GetParent(window_);
  if (!parent) return;
  const WORD id = WORD(GetWindowLong(window_, GWL_ID));
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window_));
}

// Call it after items_ has changed, because the caret is checked against the new Count(). An
// insertion at 2 moves a selection on 2 to 3 and leaves one on 1; a removal at 2 clears a
// selection on 2 and moves one on 5 to 4.
void ListBoxWindow::ShiftIndexes(int index, int by) {
  auto shift = [&](int& value) {
    if (value < 0) return;
    if (by < 0 && value == index) {
      value = -1;
    } else if (value >= index) {
      value += by;
    }
  };
  shift(current_);
  shift(anchor_);
  // The caret stays on a row: after a removal it keeps its place unless past the end.
  if (by < 0) {
    if (caret_ > index) --caret_;
    // With the caret on the last of 5 items, removing that item moves it from 4 to 3. Removing the
    // sole item gives -1, the value for no caret.
    if (caret_ >= Count()) caret_ = Count() - 1;
  } else if (caret_ >= index) {
    caret_ += by;
  }
}

LRESULT ListBoxWindow::AddString(const char* text) {
  std::string value = text ? text : "";
  int index = Count();
  if (style_ & LBS_SORT) {
    // upper_bound puts a new item after its equals, so they keep the order in which they were
    // added. The search relies on the items being in folded order already, and InsertString places
    // items without regard to it.
    auto at = std::upper_bound(items_.begin(), items_.end(), value,
                               [](const std::string& v, const Item& item) { return CompareFolded(v, item.text) < 0; });
    index = int(at - items_.begin());
  }
  return InsertString(index, value.c_str());
}

// Index -1 means the end, and Count() itself is also accepted. The list's indexes are shifted
// before anything is measured or drawn, so that they name the same items as before.
LRESULT ListBoxWindow::InsertString(int index, const char* text) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return LB_ERR;
  Item item;
  item.text = text ? text : "";
  items_.insert(items_.begin() + index, std::move(item));
  ShiftIndexes(index, 1);
  // The item must already be in items_ for MeasureItem to find it, and its height must be known
  // before the scroll range is worked out.
  if (Variable()) MeasureItem(index);
  UpdateScrollInfo();
  Invalidate();
  return index;
}

LRESULT ListBoxWindow::DeleteString(int index) {
  if (!Valid(index)) return LB_ERR;
  items_.erase(items_.begin() + index);
  ShiftIndexes(index, -1);
  UpdateScrollInfo();
  // Fewer items may lower the highest top, so the present one is clamped again. SetTop does
  // nothing if it still fits, which is why the repaint below is separate.
  SetTop(top_);
  Invalidate();
  return Count();
}

// Column width, row height and horizontal extent survive; items, selection and scroll position do
// not.
void ListBoxWindow::ResetContent() {
  items_.clear();
  current_ = caret_ = anchor_ = -1;
  top_ = 0;
  hOffset_ = 0;
  UpdateScrollInfo();
  Invalidate();
}

// An index outside the items clears the selection, leaves the caret where it was and returns
// LB_ERR, so -1 gets LB_ERR although the clearing worked. The parent gets no LBN_SELCHANGE, which
// is sent for keys and the pointer.
LRESULT ListBoxWindow::SetCurSel(int index) {
  if (Multi()) return LB_ERR;
  const int previous = current_, previousCaret = caret_;
  current_ = Valid(index) ? index : -1;
  if (current_ >= 0) {
    caret_ = anchor_ = current_;
    EnsureVisible(current_);
  }
  if (previous != current_ || previousCaret != caret_) {
    // The old selection, the old caret and the new selection may coincide: 3, 3 and 5 become 3 and
    // 5, so each row is drawn once. A -1 among them is skipped.
    std::vector<int> dirty = {previous, previousCaret, current_};
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    for (int item : dirty)
      if (item >= 0) RedrawItem(item, ODA_SELECT);
  }
  return current_ >= 0 ? current_ : LB_ERR;
}

// Index -1 applies to the whole list. Just the items whose flag changes are redrawn, and neither
// caret nor anchor moves.
LRESULT ListBoxWindow::SetSel(bool select, int index) {
  if (!Multi()) return LB_ERR;
  if (index == -1) {
    for (int i = 0; i < Count(); ++i) {
      if (items_[std::size_t(i)].selected != select) {
        items_[std::size_t(i)].selected = select;
        RedrawItem(i, ODA_SELECT);
      }
    }
    return LB_OKAY;
  }
  if (!Valid(index)) return LB_ERR;
  if (items_[std::size_t(index)].selected != select) {
    items_[std::size_t(index)].selected = select;
    RedrawItem(index, ODA_SELECT);
  }
  return LB_OKAY;
}

LRESULT ListBoxWindow::Find(int start, const char* text, bool exact) const {
  const std::string wanted = text ? text : "";
  const int count = Count();
  if (count == 0) return LB_ERR;
  // From the item after `start`, round to `start` itself; -1 (or a start outside) searches from the top.
  const int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    // The remainder wraps round the end: with 5 items and start 2 the order is 3, 4, 0, 1, 2. A
    // start of 4 gives first = 5, which wraps to 0.
    const int i = (first + n) % count;
    const std::string& candidate = items_[std::size_t(i)].text;
    if (exact ? CompareFolded(candidate, wanted) == 0 : StartsFolded(candidate, wanted)) return i;
  }
  return LB_ERR;
}

// A single-selection list selects the item the caret reaches. An extended list without Ctrl
// replaces its selection by the range from the anchor. In the remaining cases the caret moves
// alone. Keys may pass an index beyond either end, and the clamp stops it at the first or last
// item.
void ListBoxWindow::MoveCaret(int index, bool shift, bool control) {
  if (Count() == 0) return;
  index = std::clamp(index, 0, Count() - 1);
  std::vector<int> dirty = {caret_};
  bool changed = false;
  if (!Multi()) {
    dirty.push_back(current_);
    changed = current_ != index;
    current_ = caret_ = anchor_ = index;
  } else if (Extended() && !control) {
    caret_ = index;
    if (!shift || anchor_ < 0) anchor_ = index;
    // With the anchor on 5, Shift to 2 selects 2 to 5, and a further Shift to 7 selects 5 to 7 and
    // drops 2 to 4, because the anchor stays put while Shift is held.
    const int low = std::min(anchor_, index), high = std::max(anchor_, index);
    for (int i = 0; i < Count(); ++i) {
      const bool want = i >= low && i <= high;
      if (items_[std::size_t(i)].selected != want) {
        items_[std::size_t(i)].selected = want;
        changed = true;
        dirty.push_back(i);
      }
    }
  } else {
    caret_ = index;
  }
  // Scrolling comes before the redraws, since each row's place follows from top_.
  EnsureVisible(caret_);
  dirty.push_back(caret_);
  // Each item whose look changed is drawn once, in index order.
  std::sort(dirty.begin(), dirty.end());
  dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
  for (int item : dirty)
    if (item >= 0) RedrawItem(item, ODA_SELECT);
  // Sent last, when selection and picture are up to date, and left out when the selection stayed
  // the same, as with a click on the item already selected.
  if (changed) Notify(LBN_SELCHANGE);
}

void ListBoxWindow::OnButtonDown(int x, int y, WPARAM keys, bool doubleClick) {
  // Focus is taken before the hit test: WM_SETFOCUS places the caret and notifies the parent,
  // which may change the items.
  if (GetFocus() != window_) SetFocus(window_);
  bool outside = false;
  const int index = ItemFromPoint(x, y, &outside);
  // A click beside the items leaves selection and caret alone, yet a double click there is still
  // reported.
  if (index < 0 || outside) {
    if (doubleClick) Notify(LBN_DBLCLK);
    return;
  }
  const bool shift = (keys & MK_SHIFT) != 0, control = (keys & MK_CONTROL) != 0;
  if (Multi() && (!Extended() || control)) {
    // A click toggles the item (Ctrl+click in an extended list).
    Item& item = items_[std::size_t(index)];
    item.selected = !item.selected;
    const int previousCaret = caret_;
    caret_ = anchor_ = index;
    // The old caret row is redrawn to remove its focus rectangle.
    if (previousCaret >= 0 && previousCaret != index) RedrawItem(previousCaret, ODA_FOCUS);
    RedrawItem(index, ODA_SELECT);
    Notify(LBN_SELCHANGE);
  } else {
    MoveCaret(index, shift, false);
    if (!Multi()) {
      // Dragging is followed in single-selection lists alone. The capture keeps mouse moves coming
      // when the pointer leaves the window, which OnMouseMove needs for scrolling.
      tracking_ = true;
      SetCapture(window_);
    }
  }
  if (doubleClick) Notify(LBN_DBLCLK);
}

void ListBoxWindow::OnMouseMove(int x, int y) {
  if (!tracking_) return;
  RECT client = Client();
  if (!MultiColumn()) {
    // Each move above or below the window scrolls by one row, and SetTop stops it at either end.
    if (y < client.top && top_ > 0) SetTop(top_ - 1);
    if (y >= client.bottom) SetTop(top_ + 1);
  }
  bool outside = false;
  // With y held inside the client area, the nearest visible row is taken. `outside` is not looked
  // at, so a drag to the left or right of the list still selects.
  const int index = ItemFromPoint(x, std::clamp<int>(y, client.top, client.bottom - 1), &outside);
  if (index >= 0 && index != current_) MoveCaret(index, false, false);
}

// Targets are worked out without regard to the ends, as MoveCaret clamps them: from item 17 of 20
// with 6 rows, Page Down aims at 22 and lands on 19.
void ListBoxWindow::OnKeyDown(WPARAM key) {
  if (Count() == 0) return;
  const int rows = Rows();
  const int from = caret_ < 0 ? 0 : caret_;
  int to = from;
  switch (key) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    // In a multi-column list one column is `rows` items, so Left and Right move sideways on the
    // same row; in one column they act as Up and Down.
    case VK_LEFT: to = MultiColumn() ? from - rows : from - 1; break;
    case VK_RIGHT: to = MultiColumn() ? from + rows : from + 1; break;
    case VK_PRIOR: to = MultiColumn() ? from - rows * VisibleColumns() : from - std::max(1, rows - 1); break;
    case VK_NEXT: to = MultiColumn() ? from + rows * VisibleColumns() : from + std::max(1, rows - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count() - 1; break;
    default: return;
  }
  // Without a caret yet, the first key lands on the first item.
  if (caret_ < 0) to = 0;
  MoveCaret(to, Held(VK_SHIFT), Held(VK_CONTROL));
}

void ListBoxWindow::OnChar(char32_t c) {
  if (Count() == 0) return;
  if (c == U' ' && Multi()) {
    if (caret_ < 0) caret_ = 0;
    // Moving the caret to its own place selects that item alone, or with Shift the range from the
    // anchor. Ctrl+Space, and Space in a plain multiple list, toggle the item below instead.
    if (Extended() && !Held(VK_CONTROL)) {
      MoveCaret(caret_, Held(VK_SHIFT), false);
      return;
    }
    Item& item = items_[std::size_t(caret_)];
    item.selected = !item.selected;
    anchor_ = caret_;
    RedrawItem(caret_, ODA_SELECT);
    Notify(LBN_SELCHANGE);
    return;
  }
  // Control characters such as Backspace, Enter and Escape also arrive as WM_CHAR and must not
  // enter the search text.
  if (c < 0x20) return;
  // Letters typed close together make one word; a longer word tries the current item first.
  const TypeAhead::Search search = typeAhead_.Type(c, GetTickCount());
  // Find begins after its start, so caret_ - 1 makes the caret's own item the first one tried:
  // caret 4 passes 3. Caret 0 passes -1, which searches from the top.
  const int start = search.fromNext ? caret_ : (caret_ <= 0 ? -1 : caret_ - 1);
  const LRESULT found = Find(start, search.text.c_str(), false);
  if (found != LB_ERR) MoveCaret(int(found), false, false);
}

LRESULT ListBoxWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      style_ = DWORD(GetWindowLong(window_, GWL_STYLE));
      wantsBars_ = style_ & (WS_VSCROLL | WS_HSCROLL);
      UpdateScrollInfo();
      return 0;
    case LB_ADDSTRING:
      return AddString(reinterpret_cast<const char*>(lParam));
    case LB_INSERTSTRING:
      return InsertString(int(wParam), reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING:
      return DeleteString(int(wParam));
    case LB_RESETCONTENT:
      ResetContent();
      return LB_OKAY;
    case LB_GETCOUNT:
      return Count();
    case LB_GETTEXT: {
      if (!Valid(int(wParam))) return LB_ERR;
      const std::string& text = items_[wParam].text;
      // No buffer size comes with the message, so the caller must provide the text's length plus
      // one byte for the terminating zero. The returned length leaves that zero out.
      if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
      return LRESULT(text.size());
    }
    case LB_GETTEXTLEN:
      return Valid(int(wParam)) ? LRESULT(items_[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
      return Valid(int(wParam)) ? LRESULT(items_[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!Valid(int(wParam))) return LB_ERR;
      items_[wParam].data = UINT_PTR(lParam);
      return LB_OKAY;
    case LB_SETCURSEL:
      return SetCurSel(int(wParam));
    case LB_GETCURSEL:
      // In a multiple or extended list there is no single selected item, so the caret's index is
      // returned.
      return Multi() ? caret_ : (current_ >= 0 ? current_ : LB_ERR);
    case LB_SETSEL:
      return SetSel(wParam != 0, int(lParam));
    case LB_GETSEL:
      return Valid(int(wParam)) ? (Selected(int(wParam)) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
      if (!Multi()) return LB_ERR;
      return std::count_if(items_.begin(), items_.end(), [](const Item& item) { return item.selected; });
    case LB_GETSELITEMS: {
      if (!Multi()) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int written = 0;
      // wParam is the room in the caller's array, and the walk stops once that many indexes are
      // written.
      for (int i = 0; i < Count() && written < int(wParam); ++i)
        if (items_[std::size_t(i)].selected) {
          if (out) out[written] = i;
          ++written;
        }
      return written;
    }
    // Moves the focus rectangle alone: selection and anchor stay, and the parent is not told.
    case LB_SETCARETINDEX: {
      if (!Valid(int(wParam))) return LB_ERR;
      const int previous = caret_;
      caret_ = int(wParam);
      if (previous >= 0 && previous != caret_) RedrawItem(previous, ODA_FOCUS);
      RedrawItem(caret_, ODA_FOCUS);
      EnsureVisible(caret_);
      return LB_OKAY;
    }
    case LB_GETCARETINDEX:
      return caret_;
    case LB_GETTOPINDEX:
      return top_;
    case LB_SETTOPINDEX:
      // Index 0 is accepted for an empty list, though Valid() refuses it there.
      if (!Valid(int(wParam)) && !(wParam == 0 && Count() == 0)) return LB_ERR;
      SetTop(int(wParam));
      return LB_OKAY;
    case LB_FINDSTRING:
      return Find(int(wParam), reinterpret_cast<const char*>(lParam), false);
    case LB_FINDSTRINGEXACT:
      return Find(int(wParam), reinterpret_cast<const char*>(lParam), true);
    case LB_SETHORIZONTALEXTENT:
      horizontalExtent_ = std::max(0, int(wParam));
      UpdateScrollInfo();
      // Passing the present offset clamps it to the new extent: in a 200-pixel client, shrinking
      // the extent from 300 to 200 takes an offset of 50 back to 0.
      SetHorizontalOffset(hOffset_);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return horizontalExtent_;
    case LB_SETCOLUMNWIDTH:
      columnWidth_ = std::max(0, int(wParam));
      UpdateScrollInfo();
      Invalidate();
      return 0;
    case LB_GETITEMRECT: {
      if (!Valid(int(wParam)) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(int(wParam));
      return LB_OKAY;
    }
    case LB_SETITEMHEIGHT:
      // Zero must be refused because ItemFromPoint divides by itemHeight_ without a guard.
      if (LOWORD(std::uintptr_t(lParam)) == 0 || LOWORD(std::uintptr_t(lParam)) > 255) return LB_ERR;
      // A variable list sets the height of the item wParam names; outside the items, the height
      // the owner is offered for new ones.
      if (Variable() && Valid(int(wParam))) {
        items_[std::size_t(wParam)].height = LOWORD(std::uintptr_t(lParam));
      } else {
        itemHeight_ = LOWORD(std::uintptr_t(lParam));
      }
      UpdateScrollInfo();
      SetTop(top_);
      Invalidate();
      return LB_OKAY;
    case LB_GETITEMHEIGHT:
      if (Variable() && Valid(int(wParam))) return HeightOf(int(wParam));
      return itemHeight_;
    case LB_ITEMFROMPOINT: {
      bool outside = true;
      const int index = ItemFromPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &outside);
      // An empty list has no nearest item, so the low word is 0xFFFF. Otherwise the low word is
      // the item and the high word the outside mark: item 5 gives 0x00000005 inside and 0x00010005
      // outside.
      if (index < 0) return MAKELPARAM(0xFFFF, 1);
      return MAKELPARAM(WORD(index), outside ? 1 : 0);
    }
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_SETREDRAW:
      // The result is dereferenced without a test, so the cases above must name just the messages
      // this helper answers. A font change goes through SetFont for the new row height; other view
      // changes refresh the scroll bars.
      return *AnswerFontAndRedraw(
          msg, wParam, lParam, font_, &redraw_,
          [this](ViewChange change) { change == ViewChange::Font ? SetFont(font_) : UpdateScrollInfo(); },
          [this] { Invalidate(); });
    case WM_SIZE:
      // When the resize comes from ShowScrollBar inside UpdateScrollInfo, this call returns at
      // once, and the two clamps below still fit the position to the new client area.
      UpdateScrollInfo();
      SetTop(top_);
      SetHorizontalOffset(hOffset_);
      Invalidate();
      return 0;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      COLORREF text = 0;
      RECT client = Client();
      FillRect(dc, &client, Background(dc, &text));
      // A nonzero answer says the background is done, so WM_PAINT is not asked to erase it again.
      return 1;
    }
    case WM_PAINT:
      return PaintMessage(window_, wParam, [this](HDC dc) { Paint(dc); });
    case WM_SETFOCUS:
      // Set before the redraw, because DrawItem shows the focus rectangle by this flag.
      focused_ = true;
      // Gives the keyboard a place to start: the selected item in a single-selection list, else
      // the first. The selection itself does not change.
      if (caret_ < 0 && Count() > 0) caret_ = Multi() ? 0 : std::max(current_, 0);
      if (caret_ >= 0) RedrawItem(caret_, ODA_FOCUS);
      Notify(LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      if (caret_ >= 0) RedrawItem(caret_, ODA_FOCUS);
      Notify(LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Invalidate();
      return 0;
    case WM_GETDLGCODE:
      return kWantArrows | kWantChars;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (tracking_) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window during
        // the call.
        tracking_ = false;
        if (GetCapture() == window_) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window may take the capture in mid-drag; without this the list would go on
      // selecting on moves with no button held.
      tracking_ = false;
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(wParam, lParam);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_CHAR:
      OnChar(char32_t(wParam));
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      OnScroll(msg == WM_VSCROLL, wParam, lParam);
      return 0;
  }
  return DefWindowProc(window_, msg, wParam, lParam);
}

}  // namespace platform::listbox

namespace platform {

// Runs during static initialization through the constant below, so it must not rely on objects
// that other source files initialize dynamically: their order is not fixed.
void RegisterListBoxClass() { RegisterControlClass(kListBoxClassName, listbox::ListBoxProc); }

namespace {
// The class is there before any program code runs.
const bool kListBoxClassRegistered = (RegisterListBoxClass(), true);
}  // namespace

}  // namespace platform
