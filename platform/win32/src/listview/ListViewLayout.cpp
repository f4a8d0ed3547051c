// Where a list view's items are in each view, how it scrolls (report and list by rows or
// columns, icon views by pixels; the state lives in the window's scroll information so that a
// subclass without bars can read it), and the painting of rows and icons.
#include <algorithm>

#include "ListViewWindow.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/SysColors.h"
#include "win32/Text.h"
#include "win32/WindowFrame.h"

namespace platform::listview {
namespace {

// Taken off both sides of a cell, so a value 50 pixels wide needs 62. The 12 that SetColumnWidth
// adds to a measured text equals this margin twice; change the two together, or autosized columns
// start to cut their text.
constexpr int kCellMargin = 6;  // text inset inside a report cell
// Separates image from label, sideways in the row views and downwards in the icon view. CellSize
// and ItemRect both build on it, so their sums must stay in step.
constexpr int kIconGap = 4;

}  // namespace

// Measures in a memory DC with the same font choice that Paint makes, so the highlight and focus
// widths derived from it match the text drawn. The old font is selected back before the DC is
// deleted, so that the list's font is not left selected in a dying DC.
int ListViewWindow::TextWidth(const std::string& text) const {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return int(size.cx);
}

// A value of zero or more in widestLabel_ is the answer kept from an earlier call; a negative one
// means the labels must be measured. With owner data the loop asks the parent for the text of each
// item, which is costly on a long list, so CellSize comes here only for the list view. Code that
// changes a first text calls LabelsChanged.
int ListViewWindow::WidestLabel() const {
  if (widestLabel_ >= 0) return widestLabel_;
  // An owner asked for its texts may ask for the layout meanwhile: it sees no width yet.
  widestLabel_ = 0;
  // One DC serves the whole loop, where calling TextWidth would create and delete one for each
  // item.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  int widest = 0;
  for (int index = 0; index < Count(); ++index) {
    const std::string text = ItemText(index, 0);
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
    widest = std::max(widest, int(size.cx));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  widestLabel_ = widest;
  return widest;
}

// Sets textHeight_ and rowHeight_, which the rest of the layout divides and multiplies by, so it
// has to run before the first Layout and again when the font or an image list changes. Text is
// taken as at least 1 pixel high, which keeps rowHeight_ at 5 or more and the divisions by it
// defined.
void ListViewWindow::Measure() {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  DeleteDC(dc);
  textHeight_ = std::max(1, int(metrics.tmHeight));
  LabelsChanged();
  rowHeight_ = textHeight_ + 4;
  int cx = 0, cy = 0;
  // The image gets one spare pixel. With text 13 high a row is 17; a 16-pixel image also needs 17
  // and changes nothing, while a 32-pixel one raises the row to 33.
  if (small_ && ImageList_GetIconSize(small_, &cx, &cy)) rowHeight_ = std::max(rowHeight_, cy + 1);
}

// The left and top of a client rectangle are zero, so callers use right and bottom directly as the
// width and the height.
RECT ListViewWindow::Client() const {
  RECT client{};
  GetClientRect(window_, &client);
  return client;
}

// Zero when no header takes room, so callers can add it without asking for the view first. The
// window rectangle is in screen coordinates, which is why only the difference of its edges is
// used.
int ListViewWindow::HeaderHeight() const {
  if (!header_ || View() != LVS_REPORT || !IsWindowVisible(header_)) return 0;
  RECT rect{};
  GetWindowRect(header_, &rect);
  return rect.bottom - rect.top;
}

int ListViewWindow::TotalColumnWidth() const {
  int total = 0;
  for (const Column& column : columns_) total += column.width;
  return total;
}

// Counts whole rows: a client 100 high with rows of 17 gives 5, and the 15 pixels left over belong
// to no item. The minimum of 1 matters because ItemRect and UpdateScrollInfo divide by this.
int ListViewWindow::RowsPerColumn() const { return std::max(1, int(Client().bottom / rowHeight_)); }

// The grid step of the views other than report. ItemRect, HitTest, Paint and the scroll range all
// derive from it, so they agree on where an item is. Once Measure has run both sides are positive,
// which the divisions by them need.
SIZE ListViewWindow::CellSize() const {
  int cx = 0, cy = 0;
  if (View() == LVS_ICON) {
    // Without a usable image list the icon is taken as 32 by 32, the same fallback as in ItemRect.
    // With text 13 high the cell is then 76 wide and 32 + 26 + 12 = 70 high, which leaves room for
    // two lines of label.
    if (!large_ || !ImageList_GetIconSize(large_, &cx, &cy)) cx = cy = 32;
    return SIZE{std::max(cx, 32) + 44, cy + 2 * textHeight_ + 3 * kIconGap};
  }
  if (!small_ || !ImageList_GetIconSize(small_, &cx, &cy)) cx = 0;
  // List and small-icon cells hold an image and about fifteen characters.
  const int least = cx + kIconGap + textHeight_ * 7 + 2 * kIconGap;
  if (View() != LVS_LIST) return SIZE{least, rowHeight_};
  // A list's columns are as wide as its widest caption, so that a name keeps the room the view
  // has; never wider than the view, where a longer caption loses its middle.
  const int widest = 2 + cx + (cx ? kIconGap : 0) + WidestLabel() + 4 + kIconGap;
  // The lower bound is applied last and wins. With `least` 119 and `widest` 300, a client 200 wide
  // gives 200, but one 80 wide gives 119, a cell wider than the view.
  return SIZE{std::max(least, std::min(widest, int(Client().right))), rowHeight_};
}

int ListViewWindow::ItemsPerRow() const { return std::max(1, int(Client().right / std::max(1, int(CellSize().cx)))); }

// Counts whole items only. In a report it can be 0, when the header leaves less than one row, so
// callers that step or divide by a page raise it to 1 themselves.
int ListViewWindow::CountPerPage() const {
  const RECT client = Client();
  switch (View()) {
    case LVS_REPORT:
      return std::max(0, int((client.bottom - HeaderHeight()) / rowHeight_));
    case LVS_LIST:
      return RowsPerColumn() * std::max(1, int(client.right / CellSize().cx));
    default:
      return Count();  // the icon views show them all, scrolled by pixels
  }
}

// `column` is an index into columns_, not a place on screen: the walk adds up widths in display
// order until it meets it. With widths 50, 60, 70 and the order 2, 0, 1, column 0 starts at 70
// less the horizontal offset. A column not found gives an empty rectangle at the right end of the
// row.
RECT ListViewWindow::SubItemRect(int index, int column) const {
  RECT row = ItemRect(index, LVIR_BOUNDS);
  int x = -xOffset_;
  for (int at : columnOrder_) {
    const int width = columns_[std::size_t(at)].width;
    if (at == column) return RECT{x, row.top, x + width, row.bottom};
    x += width;
  }
  return RECT{x, row.top, x, row.bottom};
}

// Answers in client coordinates with the scroll position already taken off, so an item out of view
// gets a rectangle outside the client area, possibly a negative one. The index is not checked
// here; callers do that.
RECT ListViewWindow::ItemRect(int index, int code) const {
  int imageWidth = 0, imageHeight = 0;
  switch (View()) {
    case LVS_REPORT: {
      // top_ is the first row shown. With a header of 20, rows of 17 and top_ 3, item 5 starts at
      // 20 + 2 * 17 = 54.
      const int top = HeaderHeight() + (index - top_) * rowHeight_;
      RECT bounds{-xOffset_, top, TotalColumnWidth() - xOffset_, top + rowHeight_};
      // This return must come before the call of SubItemRect below, which itself asks for
      // LVIR_BOUNDS; otherwise the two would call each other without end.
      if (code == LVIR_BOUNDS) return bounds;
      // Image and label belong to column 0 wherever the user has dragged it, so the cell is looked
      // up instead of taken from the row's left edge.
      RECT first = columns_.empty() ? bounds : SubItemRect(index, 0);
      if (small_) ImageList_GetIconSize(small_, &imageWidth, &imageHeight);
      if (code == LVIR_ICON) return RECT{first.left + 2, top, first.left + 2 + imageWidth, top + rowHeight_};
      // The gap counts only when there is an image: a 16-pixel one moves the label 22 pixels into
      // the cell, no image just 2.
      first.left += 2 + imageWidth + (imageWidth ? kIconGap : 0);
      return first;
    }
    case LVS_LIST:
    case LVS_SMALLICON: {
      const SIZE cell = CellSize();
      int x = 0, y = 0;
      if (View() == LVS_LIST) {
        const int rows = RowsPerColumn();
        // Here top_ counts columns, as items run down first and then across. With 5 rows a column
        // and top_ 1, item 12 is in column 2, row 2, so it is drawn one cell from the left and two
        // down.
        x = (index / rows - top_) * cell.cx;
        y = (index % rows) * cell.cy;
      } else {
        const int across = ItemsPerRow();
        x = (index % across) * cell.cx;
        // The icon views fill rows from left to right and scroll by pixels, so yOffset_ is taken
        // off after the row has been turned into pixels.
        y = (index / across) * cell.cy - yOffset_;
      }
      RECT bounds{x, y, x + cell.cx, y + cell.cy};
      if (small_) ImageList_GetIconSize(small_, &imageWidth, &imageHeight);
      if (code == LVIR_ICON) return RECT{x + 2, y, x + 2 + imageWidth, y + cell.cy};
      if (code == LVIR_LABEL) bounds.left = x + 2 + imageWidth + (imageWidth ? kIconGap : 0);
      return bounds;
    }
    default: {
      const SIZE cell = CellSize();
      const int across = ItemsPerRow();
      const int x = (index % across) * cell.cx, y = (index / across) * cell.cy - yOffset_;
      RECT bounds{x, y, x + cell.cx, y + cell.cy};
      if (!large_ || !ImageList_GetIconSize(large_, &imageWidth, &imageHeight)) imageWidth = imageHeight = 32;
      // Centres the image in its cell: 32 in 76 leaves 22 on the left. The label then starts 8 +
      // 32 = 40 below the cell's top, and with text 13 high the remaining 30 hold two lines and a
      // gap.
      const int iconLeft = x + (cell.cx - imageWidth) / 2;
      if (code == LVIR_ICON) return RECT{iconLeft, y + kIconGap, iconLeft + imageWidth, y + kIconGap + imageHeight};
      if (code == LVIR_LABEL) bounds.top = y + 2 * kIconGap + imageHeight;
      return bounds;
    }
  }
}

// Turns a client point into an item by undoing the arithmetic of ItemRect for the current view.
// The switch only proposes an index; the check after it decides whether such an item exists, so a
// case may compute one past the end.
LVHITTESTINFO ListViewWindow::HitTest(POINT p) const {
  LVHITTESTINFO hit;
  hit.pt = p;
  const RECT client = Client();
  if (p.y < 0) hit.flags |= LVHT_ABOVE;
  if (p.y >= client.bottom) hit.flags |= LVHT_BELOW;
  if (hit.flags || Count() == 0) {
    hit.flags |= LVHT_NOWHERE;
    return hit;
  }
  int index = -1;
  switch (View()) {
    case LVS_REPORT: {
      const int headerHeight = HeaderHeight();
      if (p.y < headerHeight) break;
      const int row = top_ + (p.y - headerHeight) / rowHeight_;
      if (row >= Count()) break;
      // Back to the coordinates of the unscrolled row, so that the empty space to the right of the
      // last column hits nothing.
      const int x = p.x + xOffset_;
      if (x < 0 || x >= TotalColumnWidth()) break;
      // The column under the point, then whether the row counts there: whole rows with
      // full-row selection or owner drawing, else only the first column.
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        const RECT cell = SubItemRect(row, int(c));
        if (p.x >= cell.left && p.x < cell.right) hit.iSubItem = int(c);
      }
      if (hit.iSubItem == 0 || (exStyle_ & LVS_EX_FULLROWSELECT) || (Style() & LVS_OWNERDRAWFIXED)) {
        index = row;
        const RECT icon = ItemRect(row, LVIR_ICON);
        // The flag is set here because the shared code below would call a point in another column,
        // or in the strip left of the image, by the icon's exact rectangle. Column 0 counts as
        // icon up to the image's right edge.
        hit.flags = (hit.iSubItem == 0 && p.x < icon.right) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
      }
      break;
    }
    case LVS_LIST: {
      const SIZE cell = CellSize();
      const int column = top_ + p.x / cell.cx, row = p.y / cell.cy;
      // The strip below the last whole row is not part of any item. In a client 100 high with rows
      // of 17, y = 90 gives row 5 while the column holds rows 0 to 4; without the test it would
      // hit the first item of the next column.
      if (row < RowsPerColumn()) index = column * RowsPerColumn() + row;
      break;
    }
    default: {
      const SIZE cell = CellSize();
      const int column = p.x / cell.cx, row = (p.y + yOffset_) / cell.cy;
      // The strip right of the last whole cell is refused for the same reason. With 3 items
      // across, row 2 and column 1 give item 7.
      if (column < ItemsPerRow()) index = row * ItemsPerRow() + column;
      break;
    }
  }
  // A point that hit no item also loses the column found in the report case, so callers never see
  // a sub-item without an item.
  if (index >= 0 && index < Count()) {
    hit.iItem = index;
    if (!hit.flags) {
      const RECT icon = ItemRect(index, LVIR_ICON);
      hit.flags = PtInRect(&icon, p) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    }
  } else {
    hit.iItem = -1;
    hit.iSubItem = 0;
    hit.flags = LVHT_NOWHERE;
  }
  return hit;
}

// The header is placed first because the vertical page size is taken from the room its height
// leaves.
void ListViewWindow::Layout() {
  PlaceHeader();
  UpdateScrollInfo();
}

void ListViewWindow::PlaceHeader() {
  if (!header_) return;
  RECT client = Client();
  // The header spans the scrolled columns, so it moves with them.
  RECT room{-xOffset_, 0, client.right, client.bottom};
  WINDOWPOS place;
  HDLAYOUT layout{&room, &place};
  if (Header_Layout(header_, &layout)) {
    SetWindowPos(header_, nullptr, place.x, place.y, place.cx, place.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Called before Layout when items go. UpdateScrollInfo limits the horizontal offset by the columns
// and not by the items, so without this an emptied report would stay scrolled sideways.
void ListViewWindow::ScrollHomeIfEmpty() {
  if (Count() == 0) top_ = xOffset_ = yOffset_ = 0;
}

// Pulls the scroll fields back into range for the current size and contents, then hands them to
// the window. Setting or showing a bar can resize the window and so come back through WM_SIZE and
// Layout; the flag turns such a nested call away and the loop here picks up the new size instead.
void ListViewWindow::UpdateScrollInfo() {
  if (updatingScroll_) return;
  updatingScroll_ = true;
  const int oldX = xOffset_;
  // Showing or hiding a bar resizes the client area and lays out again; a second pass settles it.
  for (int pass = 0; pass < 2; ++pass) {
    const RECT client = Client();
    SCROLLINFO vertical, horizontal;
    vertical.fMask = horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    switch (View()) {
      case LVS_REPORT:
        // The last page stays full: 100 rows with 10 on show stop at top_ 90. Taking a page of at
        // least 1 keeps the last row as the limit when not even one fits.
        top_ = std::clamp(top_, 0, std::max(0, Count() - std::max(1, CountPerPage())));
        xOffset_ = std::clamp(xOffset_, 0, std::max(0, TotalColumnWidth() - int(client.right)));
        // Scroll ranges include their end, hence count less one: 100 rows run from 0 to 99, and
        // with a page of 10 the greatest position is 90, the same limit as the clamp above.
        vertical.nMax = std::max(0, Count() - 1);
        vertical.nPage = UINT(CountPerPage());
        vertical.nPos = top_;
        horizontal.nMax = std::max(0, TotalColumnWidth() - 1);
        horizontal.nPage = UINT(std::max(0, int(client.right)));
        horizontal.nPos = xOffset_;
        break;
      case LVS_LIST: {
        // Rounds up so that a part-filled column counts: 12 items at 5 a column make 3. The icon
        // views below do the same with rows.
        const int columns = (Count() + RowsPerColumn() - 1) / RowsPerColumn();
        const int page = std::max(1, int(client.right / CellSize().cx));
        top_ = std::clamp(top_, 0, std::max(0, columns - page));
        horizontal.nMax = std::max(0, columns - 1);
        horizontal.nPage = UINT(page);
        horizontal.nPos = top_;
        break;
      }
      default: {
        const int rows = (Count() + ItemsPerRow() - 1) / ItemsPerRow();
        const int height = rows * CellSize().cy;
        yOffset_ = std::clamp(yOffset_, 0, std::max(0, height - int(client.bottom)));
        vertical.nMax = std::max(0, height - 1);
        vertical.nPage = UINT(std::max(0, int(client.bottom)));
        vertical.nPos = yOffset_;
        break;
      }
    }
    // An empty range makes both bars unneeded. The offsets keep their values, so the list can
    // still be scrolled by message or by key.
    if (Style() & LVS_NOSCROLL) vertical.nMax = horizontal.nMax = 0;
    SetScrollInfo(window_, SB_VERT, &vertical, TRUE);
    SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
    // The window layer hides a bar that is not needed and shows it again; the first time the
    // list needs one it shows it itself (a skinned subclass gives its room back in WM_NCCALCSIZE).
    const DWORD style = Style();
    auto needed = [](const SCROLLINFO& info) { return info.nMax > info.nMin && UINT(info.nMax - info.nMin + 1) > info.nPage; };
    if (!(style & LVS_NOSCROLL)) {
      if (needed(vertical) && !(style & WS_VSCROLL)) ShowScrollBar(window_, SB_VERT, TRUE);
      if (needed(horizontal) && !(style & WS_HSCROLL)) ShowScrollBar(window_, SB_HORZ, TRUE);
    }
    // Compared with the size this pass worked from. If a bar took or gave room, the pages and
    // limits are stale and are worked out once more; stopping at two passes keeps bars that make
    // each other appear and vanish from looping.
    const RECT after = Client();
    if (after.right == client.right && after.bottom == client.bottom) break;
  }
  updatingScroll_ = false;
  // Narrower columns or a wider list cut the offset: the header follows it, or it would stand
  // scrolled past what the columns need while the rows are not.
  if (xOffset_ != oldX) {
    PlaceHeader();
    InvalidateRect(window_, nullptr, TRUE);
  }
}

// `top` is a row in a report, a column in the list view and a pixel offset in the icon views,
// which ignore `x`. Callers may pass values out of range, as UpdateScrollInfo clamps them; the
// comparison comes after that, so scrolling against an end repaints nothing.
void ListViewWindow::ScrollTo(int top, int x) {
  const int oldTop = top_, oldX = xOffset_, oldY = yOffset_;
  if (View() == LVS_REPORT || View() == LVS_LIST) {
    top_ = top;
    xOffset_ = View() == LVS_REPORT ? x : 0;
  } else {
    yOffset_ = top;
  }
  UpdateScrollInfo();
  if (top_ == oldTop && xOffset_ == oldX && yOffset_ == oldY) return;
  // UpdateScrollInfo moves the header only for a change it made itself by clamping. The offset was
  // already new when it started, so a plain sideways scroll has to place the header here.
  if (xOffset_ != oldX) Layout();
  InvalidateRect(window_, nullptr, TRUE);
}

// dx and dy in pixels; report and list views move by whole rows or columns.
void ListViewWindow::Scroll(int dx, int dy) {
  switch (View()) {
    case LVS_REPORT: {
      // Rounds away from zero, so that a small distance still moves. With rows of 17, 20 pixels
      // give 2 rows, 34 give 2 and -5 gives -1.
      const int rows = dy / rowHeight_ + (dy % rowHeight_ != 0 ? (dy > 0 ? 1 : -1) : 0);
      ScrollTo(top_ + rows, xOffset_ + dx);
      break;
    }
    case LVS_LIST: {
      const int cx = CellSize().cx;
      const int columns = dx / cx + (dx % cx != 0 ? (dx > 0 ? 1 : -1) : 0);
      ScrollTo(top_ + columns, 0);
      break;
    }
    default:
      ScrollTo(yOffset_ + dy, 0);
      break;
  }
}

void ListViewWindow::OnScroll(int bar, WORD code, WORD position, LPARAM lParam) {
  // The position and page are those UpdateScrollInfo last stored in the window, so the target is
  // in the unit of the view: rows, columns or pixels.
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window_, bar, &info);
  const bool vertical = bar == SB_VERT;
  const int view = int(View());
  // Steps: rows and columns in the report and list views, pixels elsewhere.
  int line = 1;
  if (view == LVS_REPORT && !vertical) line = textHeight_;
  // Half a cell for each arrow step in the icon views: 35 pixels for cells 70 high.
  if (view != LVS_REPORT && view != LVS_LIST) line = CellSize().cy / 2;
  const int page = std::max(1, int(info.nPage));
  int target = info.nPos;
  switch (code) {
    case SB_LINEUP: target -= line; break;
    case SB_LINEDOWN: target += line; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_TOP: target = info.nMin; break;
    // The end of the range lies beyond the last allowed position, as the page is not taken off;
    // ScrollTo cuts it back.
    case SB_BOTTOM: target = info.nMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = position; break;  // the high word, as a program sending it puts it
    case SB_THUMBPOSITION32: target = int(lParam); break;  // positions above 65535 in full
    default: return;
  }
  if (vertical) {
    if (view == LVS_REPORT) ScrollTo(target, xOffset_);
    else if (view != LVS_LIST) ScrollTo(target, 0);
  } else if (view == LVS_REPORT) {
    ScrollTo(top_, target);
  } else if (view == LVS_LIST) {
    ScrollTo(target, 0);
  }
}

// Scrolls by the least that shows the item, to the near edge. With 10 rows on show from row 0,
// item 12 needs top_ 12 - 10 + 1 = 3; an item already in view leaves the list where it is.
void ListViewWindow::EnsureVisible(int index) {
  if (index < 0 || index >= Count()) return;
  switch (View()) {
    case LVS_REPORT: {
      const int page = std::max(1, CountPerPage());
      if (index < top_) ScrollTo(index, xOffset_);
      else if (index >= top_ + page) ScrollTo(index - page + 1, xOffset_);
      break;
    }
    case LVS_LIST: {
      const int column = index / RowsPerColumn();
      const int page = std::max(1, int(Client().right / CellSize().cx));
      if (column < top_) ScrollTo(column, 0);
      else if (column >= top_ + page) ScrollTo(column - page + 1, 0);
      break;
    }
    default: {
      const RECT rect = ItemRect(index, LVIR_BOUNDS);
      const int height = int(Client().bottom);
      // The rectangle is relative to the scrolled view, so its overhang is the distance to move:
      // at offset 100 an item whose top is at -30 needs offset 70.
      if (rect.top < 0) ScrollTo(yOffset_ + rect.top, 0);
      else if (rect.bottom > height) ScrollTo(yOffset_ + rect.bottom - height, 0);
      break;
    }
  }
}

void ListViewWindow::InvalidateItem(int index) {
  if (index < 0 || index >= Count()) return;
  RECT rect = ItemRect(index, LVIR_BOUNDS);
  // The bounds of a row end with its last column; the rest of the line up to the client's edge is
  // repainted with it.
  if (View() == LVS_REPORT) rect.right = std::max(rect.right, Client().right);
  InvalidateRect(window_, &rect, TRUE);
}

void ListViewWindow::PaintReportRow(HDC dc, int index) {
  const RECT bounds = ItemRect(index, LVIR_BOUNDS);
  const UINT state = StateOf(index);
  const bool showSelection = focusedWindow_ || (Style() & LVS_SHOWSELALWAYS);
  if (Style() & LVS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_LISTVIEW;
    draw.CtlID = UINT(GetWindowLong(window_, GWL_ID));
    draw.itemID = UINT(index);
    draw.itemAction = ODA_DRAWENTIRE;
    if ((state & LVIS_SELECTED) && showSelection) draw.itemState |= ODS_SELECTED;
    if ((state & LVIS_FOCUSED) && focusedWindow_) draw.itemState |= ODS_FOCUS;
    draw.hwndItem = window_;
    draw.hDC = dc;
    draw.rcItem = bounds;
    if (!OwnerData()) draw.itemData = UINT_PTR(items_[std::size_t(index)].param);
    if (HWND parent = GetParent(window_)) SendMessage(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    // The owner frames the focused item; the stand-in the list frames itself.
    if (focused_ < 0 && index == MarkedItem()) DrawFocusRect(dc, &bounds);
    return;
  }
  const bool selected = (state & LVIS_SELECTED) && showSelection;
  const bool fullRow = (exStyle_ & LVS_EX_FULLROWSELECT) != 0;
  int imageWidth = 0, imageHeight = 0;
  if (small_) ImageList_GetIconSize(small_, &imageWidth, &imageHeight);
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    RECT cell = SubItemRect(index, int(c));
    // A column dragged shut has nothing to draw, and skipping it also spares an owner-data parent
    // the question for its text.
    if (cell.right <= cell.left) continue;
    RECT text = cell;
    if (c == 0) {
      const int image = ItemImage(index);
      if (small_ && image >= 0) {
        ImageList_Draw(small_, image, dc, cell.left + 2, cell.top + (rowHeight_ - imageHeight) / 2,
                       selected ? ILD_SELECTED : ILD_TRANSPARENT);
      }
      // Text and highlight begin behind the image, which shows its selection through its own
      // drawing style instead.
      text.left = ItemRect(index, LVIR_LABEL).left;
    }
    const bool highlight = selected && (fullRow || c == 0);
    const std::string value = ItemText(index, int(c));
    if (highlight) {
      RECT fill = text;
      // Without full-row selection the bar hugs the text: a 50-pixel value fills 62, cut at the
      // cell's edge.
      if (!fullRow) fill.right = std::min(cell.right, text.left + TextWidth(value) + 2 * kCellMargin);
      FillRect(dc, &fill, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    // Set for each cell, because one row can hold both a highlighted first column and plain ones.
    SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColour());
    InflateRect(&text, -kCellMargin, 0);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    const int align = columns_[c].format & LVCFMT_JUSTIFYMASK;
    if (align == LVCFMT_RIGHT) format |= DT_RIGHT;
    if (align == LVCFMT_CENTER) format |= DT_CENTER;
    DrawText(dc, value.c_str(), int(value.size()), &text, format);
  }
  if (((state & LVIS_FOCUSED) && focusedWindow_) || (focused_ < 0 && index == MarkedItem())) {
    RECT focus = fullRow ? bounds : ItemRect(index, LVIR_LABEL);
    if (!fullRow && !columns_.empty()) {
      // The same width as the highlight above, so frame and bar coincide.
      focus.right = std::min(focus.right, focus.left + TextWidth(ItemText(index, 0)) + 2 * kCellMargin);
    }
    DrawFocusRect(dc, &focus);
  }
}

void ListViewWindow::PaintIconItem(HDC dc, int index) {
  const UINT state = StateOf(index);
  const bool selected = (state & LVIS_SELECTED) && (focusedWindow_ || (Style() & LVS_SHOWSELALWAYS));
  HIMAGELIST images = View() == LVS_ICON ? large_ : small_;
  const RECT icon = ItemRect(index, LVIR_ICON);
  const int image = ItemImage(index);
  if (images && image >= 0) ImageList_Draw(images, image, dc, icon.left, icon.top, selected ? ILD_SELECTED : ILD_TRANSPARENT);
  RECT label = ItemRect(index, LVIR_LABEL);
  const std::string text = ItemText(index, 0);
  UINT format = DT_NOPREFIX | DT_END_ELLIPSIS;
  if (View() == LVS_ICON) {
    format |= DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL;
    // Limits the label to two lines, 28 pixels with text 13 high. The highlight is copied from it
    // afterwards and so covers the same area.
    label.bottom = std::min(label.bottom, label.top + 2 * textHeight_ + 2);
  } else {
    // A name cut in its middle keeps its start and its extension, which tell one file from another.
    format |= DT_SINGLELINE | DT_VCENTER | DT_PATH_ELLIPSIS;
  }
  RECT fill = label;
  // The 4 pixels are the inset of 2 on either side that is taken off the text rectangle below. In
  // the icon view the whole label is filled instead.
  if (View() != LVS_ICON) fill.right = std::min(label.right, label.left + TextWidth(text) + 4);
  if (selected) FillRect(dc, &fill, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColour());
  RECT text_rect = label;
  InflateRect(&text_rect, -2, 0);
  DrawText(dc, text.c_str(), int(text.size()), &text_rect, format);
  if (((state & LVIS_FOCUSED) && focusedWindow_) || (focused_ < 0 && index == MarkedItem())) DrawFocusRect(dc, &fill);
}

int ListViewWindow::MarkedItem() const {
  if (!focusedWindow_ || Count() == 0) return -1;
  if (focused_ >= 0) return focused_;
  // No item has the focus: the mark goes where the keys start, the first selected item or the
  // first one in view.
  if (!selected_.empty()) return *selected_.begin();
  const int first = View() == LVS_REPORT ? top_ : View() == LVS_LIST ? top_ * RowsPerColumn() : 0;
  // For the list view the column in top_ is turned into an item: column 2 at 5 rows is item 10.
  // The clamp keeps the result an existing item.
  return std::clamp(first, 0, Count() - 1);
}

namespace {

// Either value stands for no colour of the list's own. The system colour is looked up at painting
// time and not stored, so a changed system colour shows with the next paint.
bool IsSystemColour(COLORREF colour) { return colour == CLR_DEFAULT || colour == CLR_NONE; }

}  // namespace

COLORREF ListViewWindow::TextColour() const {
  return IsSystemColour(text_) ? GetSysColor(COLOR_WINDOWTEXT) : text_;
}

// Fills the background itself, since WM_ERASEBKGND does nothing, then draws the items over it. The
// DC may belong to a caller (WM_PRINTCLIENT), so its font, background mode and text colour are put
// back at the end.
void ListViewWindow::Paint(HDC dc, const RECT& update) {
  if (IsSystemColour(background_)) {
    FillRect(dc, &update, GetSysColorBrush(COLOR_WINDOW));
  } else {
    HBRUSH brush = CreateSolidBrush(background_);
    FillRect(dc, &update, brush);
    DeleteObject(brush);
  }
  HGDIOBJ oldFont = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = GetTextColor(dc);
  // Only the items that meet the update rectangle are painted (and, with owner data, asked for).
  int first = 0, last = -1;
  switch (View()) {
    case LVS_REPORT: {
      const int headerHeight = HeaderHeight();
      first = top_ + std::max(0, int(update.top) - headerHeight) / rowHeight_;
      // The bottom of the update rectangle is exclusive, hence the -1. With a header of 20, rows
      // of 17 and an update from 60 to 100, the rows are 40 / 17 = 2 to 79 / 17 = 4 past top_.
      last = top_ + std::max(0, int(update.bottom) - headerHeight - 1) / rowHeight_;
      break;
    }
    case LVS_LIST: {
      const int rows = RowsPerColumn(), cx = CellSize().cx;
      first = (top_ + int(update.left) / cx) * rows;
      // Takes whole columns, up to the last item of the last one touched. With 5 rows, cells 100
      // wide, top_ 1 and an update from 150 to 250, items 10 to 19 are tried.
      last = (top_ + int(update.right - 1) / cx + 1) * rows - 1;
      break;
    }
    default: {
      const int across = ItemsPerRow(), cy = CellSize().cy;
      first = ((yOffset_ + int(update.top)) / cy) * across;
      last = ((yOffset_ + int(update.bottom) - 1) / cy + 1) * across - 1;
      break;
    }
  }
  last = std::min(last, Count() - 1);
  for (int index = std::max(0, first); index <= last; ++index) {
    RECT bounds = ItemRect(index, LVIR_BOUNDS), meet{};
    // A report without columns has rows of no width, and IntersectRect finds nothing in an empty
    // rectangle. One pixel lets such a row meet the update, so that an owner-drawn one is still
    // offered to the parent.
    if (View() == LVS_REPORT) bounds.right = std::max(bounds.right, bounds.left + 1);
    if (!IntersectRect(&meet, &bounds, &update)) continue;
    if (View() == LVS_REPORT) {
      PaintReportRow(dc, index);
    } else {
      PaintIconItem(dc, index);
    }
  }
  if (Count() == 0 && focusedWindow_) {
    // An empty list holding the focus frames its first row's place: the keys go somewhere seen.
    const int top = View() == LVS_REPORT ? HeaderHeight() : 0;
    RECT place{0, top, Client().right, top + rowHeight_};
    if (place.right > 2) DrawFocusRect(dc, &place);
  }
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

}  // namespace platform::listview
