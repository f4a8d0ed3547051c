// The list box's geometry, scrolling and painting: rows of one height in one column or in
// columns side by side, the scroll state in the window's scroll information, items drawn here or
// by the parent through WM_DRAWITEM.
#include <algorithm>

#include "../common/ClassWindows.h"
#include "ListBoxWindow.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/ScopedSaveDC.h"
#include "win32/Text.h"
#include "win32/WindowFrame.h"

namespace platform::listbox {

// The constructor passes null here and the WM_SETFONT callback passes font_ itself. A new row
// height changes how many rows fit, so the scroll range is worked out again; repainting is left to
// the caller.
void ListBoxWindow::SetFont(HFONT font) {
  font_ = font;
  if (OwnerDraw()) return;  // the owner sets the height of drawn rows
  itemHeight_ = FontRowHeight(font, itemHeight_);
  UpdateScrollInfo();
}

RECT ListBoxWindow::Client() const {
  RECT client;
  GetClientRect(window_, &client);
  return client;
}

// A fixed height gives a plain division: 100 pixels of 16-pixel rows hold 6. A variable list is
// walked from top_, so its answer changes with the scroll position: heights 30, 40 and 50 in 100
// pixels give 2, since 120 is too much. Callers divide by the result, so it must not fall below 1.
int ListBoxWindow::Rows() const {
  const RECT client = Client();
  const int height = int(client.bottom - client.top);
  if (!Variable() || Count() == 0) return std::max(1, height / std::max(1, itemHeight_));
  int rows = 0;
  for (int index = top_, used = 0; index < Count(); ++index, ++rows) {
    used += HeightOf(index);
    if (used > height) break;
  }
  return std::max(1, rows);
}

// An item's height is 0 until MeasureItem has run, so the floor of 1 keeps rows from collapsing.
// An index outside the items gets the common height.
int ListBoxWindow::HeightOf(int index) const {
  if (Variable() && Valid(index)) return std::max(1, items_[std::size_t(index)].height);
  return itemHeight_;
}

void ListBoxWindow::MeasureItem(int index) {
  Item& item = items_[std::size_t(index)];
  // The common height stands if there is no owner to ask, and it is also what the owner is offered
  // below.
  item.height = itemHeight_;
  HWND owner = Owner();
  if (!owner) return;
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = UINT(GetWindowLong(window_, GWL_ID));
  measure.itemID = UINT(index);
  measure.itemWidth = UINT(std::max<int>(0, Client().right));
  measure.itemHeight = UINT(itemHeight_);
  measure.itemData = item.data;
  measure.hwndItem = window_;
  // The owner's handler runs inside this call and may add or remove items, which can leave the
  // reference `item` dangling. That is why the height is stored through a fresh lookup by index.
  SendMessage(owner, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  // The owner may have changed the items meanwhile.
  if (Valid(index)) items_[std::size_t(index)].height = std::clamp(int(measure.itemHeight), 1, 0x7FFF);
}

HWND ListBoxWindow::Owner() const {
  HWND parent = GetParent(window_);
  return parent ? parent : GetWindow(window_, GW_OWNER);
}

// Rows() counts from the present top_, so a variable list has to be measured backwards from its
// last item instead. Heights 30, 40 and 50 in 100 pixels: 50 + 40 fits, adding 30 does not, so the
// answer is 1. An empty list gives 0.
int ListBoxWindow::HighestTop() const {
  if (!Variable()) return std::max(0, Count() - Rows());
  const RECT client = Client();
  const int height = int(client.bottom - client.top);
  int top = Count() - 1;
  for (int used = top >= 0 ? HeightOf(top) : 0; top > 0 && used + HeightOf(top - 1) <= height; --top)
    used += HeightOf(top - 1);
  return std::max(0, top);
}

// VisibleColumns and ItemFromPoint divide by this width, hence at least 1 even when the client
// area is empty.
int ListBoxWindow::ColumnWidth() const {
  if (columnWidth_ > 0) return columnWidth_;
  const RECT client = Client();
  return std::max(1, int(client.right - client.left));
}

// A column cut off at the right edge is not counted: 250 pixels with columns of 100 give 2. Paint
// adds one to cover the cut column.
int ListBoxWindow::VisibleColumns() const {
  const RECT client = Client();
  return std::max(1, int(client.right - client.left) / ColumnWidth());
}

// The result is in client coordinates relative to top_, so it changes with every scroll and may
// lie wholly outside the window. Callers scroll first and ask afterwards.
RECT ListBoxWindow::ItemRect(int index) const {
  const RECT client = Client();
  RECT rect;
  if (MultiColumn()) {
    const int rows = Rows();
    const int relative = index - top_;
    // Floor division: items before the first shown column lie to the left.
    const int column = relative >= 0 ? relative / rows : -((-relative + rows - 1) / rows);
    // With 5 rows and top_ 10, item 7 has relative -3, column -1 and row 2. Plain division would
    // truncate -3 / 5 to column 0 and leave a row of -3.
    const int row = relative - column * rows;
    rect.left = column * ColumnWidth();
    rect.right = rect.left + ColumnWidth();
    rect.top = row * itemHeight_;
  } else {
    rect.left = -hOffset_;
    // The row is at least as wide as the client area, so a highlight reaches the right edge.
    // Client 200, extent 300 and offset 50 give -50 to 250.
    rect.right = std::max<int>(client.right, horizontalExtent_) - hOffset_;
    rect.top = (index - top_) * itemHeight_;
    if (Variable()) {
      // At most one of the two loops runs: the first adds the heights from top_ down to the item,
      // the second subtracts those of the rows between the item and top_ above it.
      rect.top = 0;
      for (int i = top_; i < index; ++i) rect.top += HeightOf(i);
      for (int i = index; i < top_; ++i) rect.top -= HeightOf(i);
    }
  }
  rect.bottom = rect.top + HeightOf(index);
  return rect;
}

int ListBoxWindow::ItemFromPoint(int x, int y, bool* outside) const {
  *outside = true;
  if (Count() == 0) return -1;
  const RECT client = Client();
  int index;
  if (MultiColumn()) {
    const int rows = Rows();
    const int column = std::max(0, x) / ColumnWidth();
    // A point in the strip under the last whole row is taken as that row, and the test below still
    // marks it as outside.
    const int row = std::clamp(y / itemHeight_, 0, rows - 1);
    index = top_ + column * rows + row;
    *outside = x < 0 || y < 0 || y >= rows * itemHeight_ || index >= Count();
  } else if (Variable()) {
    // A point above the client area stays at the item before top_. Below the last row the loop
    // runs out with index at Count(), and the final clamp brings either case back to a real item.
    index = top_ - 1;
    if (y >= 0) {
      int bottom = 0;
      for (index = top_; index < Count(); ++index) {
        bottom += HeightOf(index);
        if (y < bottom) break;
      }
    }
    *outside = x < client.left || x >= client.right || y < 0 || index >= Count();
  } else {
    // Integer division truncates toward zero, so y = -5 with 16-pixel rows would give 0 and hit
    // the top item; negative y is therefore sent to the row above.
    index = top_ + (y >= 0 ? y / itemHeight_ : -1);
    *outside = x < client.left || x >= client.right || y < 0 || index >= Count();
  }
  return std::clamp(index, 0, Count() - 1);
}

// Requests may be out of range; they are clamped here. In a multi-column list top_ must stay on a
// column's first item: 23 items in 5 rows make 5 columns, with 2 visible the highest top is 15,
// and a request for 12 becomes 10.
void ListBoxWindow::SetTop(int top) {
  int highest;
  if (MultiColumn()) {
    const int rows = Rows();
    const int columns = (Count() + rows - 1) / rows;
    highest = std::max(0, columns - VisibleColumns()) * rows;
    top = std::clamp(top, 0, highest) / rows * rows;
  } else {
    highest = HighestTop();
    top = std::clamp(top, 0, highest);
  }
  // Nothing is repainted when the top stays put, so callers that changed items or sizes must
  // invalidate on their own. OnWheel also reads an unchanged top_ as nothing scrolled.
  if (top == top_) return;
  top_ = top;
  UpdateScrollInfo();
  Invalidate();
}

void ListBoxWindow::SetHorizontalOffset(int offset) {
  const RECT client = Client();
  // Extent 300 in a client width of 200 allows offsets 0 to 100. Once the window is as wide as the
  // extent, the offset can only be 0.
  const int highest = std::max(0, horizontalExtent_ - int(client.right - client.left));
  offset = std::clamp(offset, 0, highest);
  if (offset == hOffset_) return;
  hOffset_ = offset;
  UpdateScrollInfo();
  Invalidate();
}

// Scrolls no further than needed to bring the item in. Callers that draw items directly do this
// first, because ItemRect depends on top_.
void ListBoxWindow::EnsureVisible(int index) {
  if (!Valid(index)) return;
  if (MultiColumn()) {
    // With 5 rows, 2 visible columns and top_ 0, item 13 lies in column 2, so the new top is (2 -
    // 2 + 1) * 5 = 5 and its column becomes the last one shown.
    const int rows = Rows(), shown = rows * VisibleColumns();
    if (index < top_) SetTop(index / rows * rows);
    else if (index >= top_ + shown) SetTop((index / rows - VisibleColumns() + 1) * rows);
    return;
  }
  if (index < top_) {
    SetTop(index);
  } else if (index >= top_ + Rows()) {
    if (!Variable()) {
      // The item becomes the last whole row: index 20 with 6 rows gives top 15, showing 15 to 20.
      SetTop(index - Rows() + 1);
      return;
    }
    // The highest top under which the item's row still ends inside the window.
    const RECT client = Client();
    // The walk starts with the item's own height and goes upward, so an item taller than the
    // window ends up as the top itself.
    int top = index;
    for (int used = HeightOf(index); top > 0 && used + HeightOf(top - 1) <= client.bottom - client.top; --top)
      used += HeightOf(top - 1);
    SetTop(top);
  }
}

void ListBoxWindow::OnScroll(bool vertical, WPARAM wParam, LPARAM lParam) {
  const WORD request = LOWORD(wParam);
  // One-column lists scroll vertically by rows and horizontally by pixels; multi-column lists
  // scroll horizontally by columns.
  const bool byColumns = MultiColumn();
  // Equal flags mean the bar that does not move by rows or columns: the horizontal one of a
  // one-column list, which moves pixels, or the vertical one of a multi-column list, which is
  // ignored.
  if (vertical == byColumns) {
    if (!vertical) {
      const RECT client = Client();
      const int page = std::max(1, int(client.right - client.left));
      int offset = hOffset_;
      switch (request) {
        case SB_LINELEFT: offset -= 8; break;
        case SB_LINERIGHT: offset += 8; break;
        case SB_PAGELEFT: offset -= page; break;
        case SB_PAGERIGHT: offset += page; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: offset = HIWORD(wParam); break;
        case SB_THUMBPOSITION32: offset = int(lParam); break;
        case SB_LEFT: offset = 0; break;
        // The full extent is past the highest offset on purpose; SetHorizontalOffset cuts it back.
        case SB_RIGHT: offset = horizontalExtent_; break;
        default: return;
      }
      SetHorizontalOffset(offset);
    }
    return;
  }
  // Position and page are counted in columns or in rows, and `unit` turns them back into an item
  // index at the end. A page of rows is one short of what fits, so one row stays in view as a
  // landmark.
  const int unit = byColumns ? Rows() : 1;
  const int page = byColumns ? VisibleColumns() : std::max(1, Rows() - 1);
  int position = top_ / unit;
  switch (request) {
    // The horizontal request codes share their values with the vertical ones (SB_LINELEFT is
    // SB_LINEUP), so these cases serve a multi-column list's horizontal bar too.
    case SB_LINEUP: --position; break;
    case SB_LINEDOWN: ++position; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = HIWORD(wParam); break;
    // The whole position, for lists longer than the high word holds.
    case SB_THUMBPOSITION32: position = int(lParam); break;
    case SB_TOP: position = 0; break;
    // Count() is past the end in either unit, and SetTop brings it down to the highest top.
    case SB_BOTTOM: position = Count(); break;
    default: return;
  }
  SetTop(std::max(0, position) * unit);
}

void ListBoxWindow::OnWheel(WPARAM wParam, LPARAM lParam) {
  // One notch is WHEEL_DELTA, so a delta of 240 gives 2 steps. Positive steps turn away from the
  // user and lower top_, by a column or by three rows each.
  const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
  if (steps == 0) return;
  const int before = top_;
  if (MultiColumn()) {
    SetTop(top_ - steps * Rows());
  } else {
    SetTop(top_ - steps * 3);
  }
  // A list with nothing to scroll leaves the wheel to its parent.
  if (top_ == before) DefWindowProc(window_, WM_MOUSEWHEEL, wParam, lParam);
}

void ListBoxWindow::UpdateScrollInfo() {
  // ShowScrollBar below resizes the client area, and the WM_SIZE that follows calls back into this
  // method; the flag ends that recursion.
  if (updatingScroll_ || !redraw_) return;
  updatingScroll_ = true;
  // Read afresh because ShowScrollBar changes these bits: they tell which bars are on now, while
  // wantsBars_ keeps which ones were asked for.
  const DWORD style = DWORD(GetWindowLong(window_, GWL_STYLE));
  SCROLLINFO vertical, horizontal;
  vertical.fMask = horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  bool needV = false, needH = false;
  if (MultiColumn()) {
    const int rows = Rows();
    const int columns = (Count() + rows - 1) / rows;
    horizontal.nMin = 0;
    // Positions here are columns. The highest reachable one is nMax - nPage + 1: 5 columns with 2
    // visible give 4 - 2 + 1 = 3, which agrees with SetTop's limit of column 3.
    horizontal.nMax = std::max(0, columns - 1);
    horizontal.nPage = UINT(VisibleColumns());
    horizontal.nPos = top_ / rows;
    needH = columns > VisibleColumns();
    vertical.nMin = vertical.nMax = 0;
    vertical.nPage = 0;
    vertical.nPos = 0;
  } else {
    const RECT client = Client();
    vertical.nMin = 0;
    vertical.nMax = std::max(0, Count() - 1);
    vertical.nPage = UINT(Rows());
    vertical.nPos = top_;
    needV = Count() > Rows();
    horizontal.nMin = 0;
    horizontal.nMax = std::max(0, horizontalExtent_ - 1);
    horizontal.nPage = UINT(std::max<int>(0, client.right - client.left));
    horizontal.nPos = hOffset_;
    needH = horizontalExtent_ > client.right - client.left;
  }
  SetScrollInfo(window_, SB_VERT, &vertical, TRUE);
  SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
  // Bars show only while there is something to scroll, and only where the window asked for them.
  const bool keep = (style_ & LBS_DISABLENOSCROLL) != 0;
  // ShowScrollBar is called just when the bar's state differs from the need, which spares a
  // needless resize. With LBS_DISABLENOSCROLL the bars are left as they are.
  if ((wantsBars_ & WS_VSCROLL) && !keep && needV != ((style & WS_VSCROLL) != 0)) ShowScrollBar(window_, SB_VERT, needV);
  if ((wantsBars_ & WS_HSCROLL) && !keep && needH != ((style & WS_HSCROLL) != 0)) ShowScrollBar(window_, SB_HORZ, needH);
  updatingScroll_ = false;
}

void ListBoxWindow::Invalidate() {
  if (redraw_) InvalidateRect(window_, nullptr, TRUE);
}

HBRUSH ListBoxWindow::Background(HDC dc, COLORREF* text) {
  const bool enabled = IsWindowEnabled(window_);
  // The default colours go into the DC before the owner is asked, so that whatever it sets in
  // WM_CTLCOLORLISTBOX wins. The text colour is read back afterwards, because DrawItem overwrites
  // it for selected rows. The returned brush is not the list's to delete.
  SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HBRUSH brush = nullptr;
  // The owner of a drop-down list answers for it as its parent would.
  if (HWND asked = Owner())
    brush = reinterpret_cast<HBRUSH>(SendMessage(asked, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                 reinterpret_cast<LPARAM>(window_)));
  if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
  *text = GetTextColor(dc);
  return brush;
}

// The index must be valid, since items_ is read unchecked. `background` and `text` come from
// Background() and serve unselected rows that the list draws itself.
void ListBoxWindow::DrawItem(HDC dc, int index, UINT action, HBRUSH background, COLORREF text) {
  const RECT rect = ItemRect(index);
  const bool selected = Selected(index);
  const bool focus = focused_ && index == caret_;
  if (OwnerDraw()) {
    HWND parent = Owner();
    if (!parent) return;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_LISTBOX;
    item.CtlID = UINT(GetWindowLong(window_, GWL_ID));
    item.itemID = UINT(index);
    item.itemAction = action;
    item.itemState = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (IsWindowEnabled(window_) ? 0 : ODS_DISABLED);
    item.hwndItem = window_;
    item.hDC = dc;
    item.rcItem = rect;
    item.itemData = items_[std::size_t(index)].data;
    SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    // An owner-drawn row gets nothing more from the list: background, highlight and focus
    // rectangle are the owner's work, guided by itemState.
    return;
  }
  ScopedSaveDC save(dc);
  if (selected) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    FillRect(dc, &rect, background);
    SetTextColor(dc, text);
  }
  // Otherwise the text would paint the DC's background colour over the highlight just filled.
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, font_ ? HGDIOBJ(font_) : GetStockObject(SYSTEM_FONT));
  RECT textRect = rect;
  textRect.left += 2;
  const std::string& caption = items_[std::size_t(index)].text;
  // DT_NOPREFIX keeps an ampersand as a character, so "A&B" is not shown with an underlined B.
  DrawText(dc, caption.c_str(), int(caption.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // DrawFocusRect inverts pixels, so it goes last, over a freshly filled row.
  if (focus) DrawFocusRect(dc, &rect);
}

// Draws at once without waiting for WM_PAINT. Skipping is harmless while the window is hidden,
// redraw is off or the row is out of view, because Paint later draws from the same state.
void ListBoxWindow::RedrawItem(int index, UINT action) {
  if (!Valid(index) || !redraw_ || !IsWindowVisible(window_)) return;
  const RECT client = Client();
  const RECT rect = ItemRect(index);
  if (rect.bottom <= client.top || rect.top >= client.bottom || rect.right <= client.left || rect.left >= client.right)
    return;
  HDC dc = GetDC(window_);
  if (!dc) return;
  {
    // The inner block makes `save` end before ReleaseDC, while the DC is still held.
    ScopedSaveDC save(dc);
    COLORREF text = 0;
    HBRUSH background = Background(dc, &text);
    // Keeps an owner's drawing from spilling into neighbouring rows.
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    DrawItem(dc, index, action, background, text);
  }
  ReleaseDC(window_, dc);
}

void ListBoxWindow::Paint(HDC dc) {
  ScopedSaveDC save(dc);
  const RECT client = Client();
  COLORREF text = 0;
  HBRUSH background = Background(dc, &text);
  int bottom = client.top;
  if (Count() > 0) {
    // One row or column more than fits whole, so that a partly visible one at the edge is painted
    // too.
    const int shown = MultiColumn() ? Rows() * (VisibleColumns() + 1) : Rows() + 1;
    const int last = std::min(Count() - 1, top_ + shown - 1);
    for (int index = top_; index <= last; ++index) {
      const RECT rect = ItemRect(index);
      if (!MultiColumn() && rect.top >= client.bottom) break;
      if (!MultiColumn()) bottom = std::max<int>(bottom, rect.bottom);
      DrawItem(dc, index, ODA_DRAWENTIRE, background, text);
    }
  }
  // Below the last row (or round the columns) is the list's background.
  if (MultiColumn()) {
    for (int column = 0; column <= VisibleColumns(); ++column) {
      const int first = top_ + column * Rows();
      // With 13 items, 5 rows and top_ 10, the first column has 3 filled rows. The next would
      // start at 15, giving -2, which is clamped to 0 so the whole column is filled with
      // background.
      const int filled = std::clamp(Count() - first, 0, Rows());
      RECT rest = {column * ColumnWidth(), filled * itemHeight_, (column + 1) * ColumnWidth(), client.bottom};
      FillRect(dc, &rest, background);
    }
  } else if (bottom < client.bottom) {
    RECT rest = {client.left, bottom, client.right, client.bottom};
    FillRect(dc, &rest, background);
  }
}

}  // namespace platform::listbox
