// The tab control window class: tabs in one row (scrolled by an up/down child when they do not
// fit) or in several, on any side of a framed display area; a click or an arrow key selects a
// tab after asking the parent through WM_NOTIFY. Every answer about geometry is a message, so a
// subclass can change what all callers see.
#include <algorithm>
#include <string>
#include <vector>

#include "../common/ClassWindows.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Input.h"
#include "win32/SysColors.h"
#include "win32/TabControl.h"
#include "win32/Text.h"
#include "win32/WindowFrame.h"

namespace platform::tabcontrol {
namespace {

// Room between the outer edge and the first row, and before the first tab of a row.
constexpr int kIndent = 2;
// The display area lies this far inside the frame.
constexpr int kFrameInset = 4;
// Room between a tab's edge and its text or image.
constexpr int kTextMargin = 6;
// How far a selected tab stands out of its row.
constexpr int kSelectedRise = 2;
// The answer to WM_GETDLGCODE: a dialog then leaves the arrow keys to the control instead of
// moving the focus with them.
constexpr LRESULT kWantArrows = 0x0001;

// One tab's data. An image of -1 means none; param is the caller's own value, kept and handed back
// unread.
struct Item {
  std::string text;
  int image = -1;
  LPARAM param = 0;
};

// Where a tab sits before scrolling: its row and its span along the row.
struct Place {
  int row = 0;
  int start = 0;
  int length = 0;
};

enum class Side { Top, Bottom, Left, Right };

// The state and behaviour of one tab control. No geometry is stored: Layout measures the tabs anew
// on each call, and ItemRect, FrameRect and AdjustRect derive their answers from it and from the
// style, so a style change needs no bookkeeping. Painting and hit testing ask for tab rectangles
// by TCM_GETITEMRECT rather than calling ItemRect. Code that changes the items, their size or the
// image list ends in Changed, which brings the scroller into line and repaints.
class TabWindow {
 public:
  explicit TabWindow(HWND window) : window_(window) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  DWORD Style() const { return DWORD(GetWindowLong(window_, GWL_STYLE)); }
  Side TabSide() const;
  bool Vertical() const { return TabSide() == Side::Left || TabSide() == Side::Right; }
  // Tabs on a side always wrap, so the scroller and firstVisible_ matter only to a single row at
  // the top or bottom.
  bool MultiLine() const { return (Style() & TCS_MULTILINE) || Vertical(); }
  int Count() const { return int(items_.size()); }
  RECT Client() const;
  int Extent() const;
  int TabHeight() const;
  int NaturalWidth(int index) const;
  std::vector<Place> Layout() const;
  int RowCount() const;
  int ScrollOffset(const std::vector<Place>& places) const;
  RECT ItemRect(int index) const;
  RECT FrameRect() const;
  void AdjustRect(bool larger, RECT& rect) const;
  int HitTest(POINT p) const;
  bool Overflows(const std::vector<Place>& places) const;
  int LastFirstVisible(const std::vector<Place>& places, int room) const;
  void UpdateScroller();
  void EnsureVisible(int index);
  void SelectByUser(int index);
  LRESULT Notify(UINT code) const;
  void Paint(HDC dc);
  void PaintTab(HDC dc, int index, RECT rect, bool selected);
  void PaintText(HDC dc, const Item& item, RECT rect);
  void PaintTurnedText(HDC dc, const std::string& text, RECT rect, bool upwards);
  void Changed();

  HWND window_;
  std::vector<Item> items_;
  // The selected tab, -1 for none. Inserting and deleting shift it so that it stays with the same
  // item.
  int current_ = -1;
  // The tab last found under the pointer while TCS_HOTTRACK is set, -1 for none.
  int hot_ = -1;
  // Set by TCM_SETITEMSIZE; at 0 or below, the size is measured from the font, text and image.
  int fixedWidth_ = 0;
  int fixedHeight_ = 0;
  int firstVisible_ = 0;
  HFONT font_ = nullptr;
  // Belongs to the caller: replacing it returns the old list, and it is not destroyed here.
  HIMAGELIST images_ = nullptr;
  // The up/down child, present only while a single row overflows. Others can destroy it, so its
  // handle is tested with IsWindow before use.
  HWND scroller_ = nullptr;
  bool focused_ = false;
};

LRESULT TabProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ClassWindows<TabWindow>::Dispatch(window, msg, wParam, lParam);
}

Side TabWindow::TabSide() const {
  const DWORD style = Style();
  // TCS_VERTICAL has to be tested first: TCS_RIGHT and TCS_BOTTOM are the same bit, and only this
  // style tells which one is meant.
  if (style & TCS_VERTICAL) return (style & TCS_RIGHT) ? Side::Right : Side::Left;
  return (style & TCS_BOTTOM) ? Side::Bottom : Side::Top;
}

RECT TabWindow::Client() const {
  RECT client{};
  GetClientRect(window_, &client);
  return client;
}

// The length of a row: the client's width, or its height for tabs on a side.
int TabWindow::Extent() const {
  const RECT client = Client();
  return Vertical() ? client.bottom : client.right;
}

// The size of a tab across its row. For tabs on a side this is a horizontal measure, as the whole
// row is turned.
int TabWindow::TabHeight() const {
  if (fixedHeight_ > 0) return fixedHeight_;
  int height = FontRowHeight(font_ ? font_ : HFONT(GetStockObject(DEFAULT_GUI_FONT)), 13) + kTextMargin;
  int cx = 0, cy = 0;
  // A tall image raises the row: one of 32 pixels needs at least 36.
  if (images_ && ImageList_GetIconSize(images_, &cx, &cy)) height = std::max(height, cy + 4);
  return height;
}

// The length of a tab along its row, on every side. The index must be in range.
int TabWindow::NaturalWidth(int index) const {
  if (fixedWidth_ > 0) return fixedWidth_;
  const Item& item = items_[std::size_t(index)];
  // A memory DC of its own lets the text be measured outside painting.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font_ ? HGDIOBJ(font_) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32(dc, item.text.c_str(), int(item.text.size()), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  // A text of 40 pixels makes a tab of 40 + 12 = 52; an image 16 wide adds 16 + 3, which gives 71.
  int width = int(size.cx) + 2 * kTextMargin;
  int cx = 0, cy = 0;
  if (images_ && item.image >= 0 && ImageList_GetIconSize(images_, &cx, &cy)) width += cx + kTextMargin / 2;
  return width;
}

std::vector<Place> TabWindow::Layout() const {
  std::vector<Place> places(items_.size());
  const bool wrap = MultiLine();
  const int extent = Extent();
  int row = 0, at = kIndent;
  for (int i = 0; i < Count(); ++i) {
    const int length = NaturalWidth(i);
    // A tab wraps only when its row already holds one, so a tab longer than the whole row gets a
    // row to itself and no row is left empty. With an extent of 200 and tabs of 80, the first two
    // start at 2 and 82; the third would end at 242, past 198, and starts row 1 at 2.
    if (wrap && at > kIndent && at + length > extent - kIndent) {
      ++row;
      at = kIndent;
    }
    places[std::size_t(i)] = Place{row, at, length};
    at += length;
  }
  return places;
}

int TabWindow::RowCount() const {
  const std::vector<Place> places = Layout();
  // Row numbers only grow along the list, so the last tab has the highest. A control without tabs
  // still counts one row.
  return places.empty() ? 1 : places.back().row + 1;
}

bool TabWindow::Overflows(const std::vector<Place>& places) const {
  if (MultiLine() || places.empty()) return false;
  return places.back().start + places.back().length + kIndent > Extent();
}

// The first tab the row may start with while the rest still fits in `room`.
int TabWindow::LastFirstVisible(const std::vector<Place>& places, int room) const {
  if (places.empty()) return 0;
  const int end = places.back().start + places.back().length;
  for (int first = 0; first < Count(); ++first) {
    // With four tabs of 80 starting at 2, 82, 162 and 242, the row ends at 322. In a room of 170
    // the answer is 2, because 322 - 162 = 160 is the first remainder that fits.
    if (end - places[std::size_t(first)].start <= room) return first;
  }
  // Not even the last tab fits alone; the row may then start with it.
  return Count() - 1;
}

// A scrolled row starts with its first visible tab at the edge, so the tabs before it end at 0
// or further left.
int TabWindow::ScrollOffset(const std::vector<Place>& places) const {
  if (MultiLine() || firstVisible_ <= 0 || firstVisible_ >= int(places.size())) return 0;
  return places[std::size_t(firstVisible_)].start;
}

RECT TabWindow::ItemRect(int index) const {
  // The index must be in range, which TCM_GETITEMRECT checks before it calls; that also means
  // there is at least one place.
  const std::vector<Place> places = Layout();
  const Place& place = places[std::size_t(index)];
  const int height = TabHeight();
  const RECT client = Client();
  const int start = place.start - ScrollOffset(places);
  // The selected tab's row lies next to the frame; the rows keep their turn round it.
  const int rows = places.back().row + 1;
  int row = place.row;
  // Turns the rows so that the selected one gets the highest number, the farthest from the outer
  // edge. With three rows and the selection in row 0, rows 0, 1 and 2 become 2, 0 and 1. Without a
  // selection the rows stay as laid out.
  if (current_ >= 0 && current_ < Count()) row = (row + rows - 1 - places[std::size_t(current_)].row) % rows;
  const int near = kIndent + row * height;  // distance of the row from the outer edge
  switch (TabSide()) {
    case Side::Top:
      return RECT{start, near, start + place.length, near + height};
    case Side::Bottom:
      return RECT{start, client.bottom - near - height, start + place.length, client.bottom - near};
    case Side::Left:
      return RECT{near, start, near + height, start + place.length};
    case Side::Right:
      return RECT{client.right - near - height, start, client.right - near, start + place.length};
  }
  return RECT{};
}

// The client less the tab rows.
RECT TabWindow::FrameRect() const {
  RECT rect = Client();
  const int rows = kIndent + RowCount() * TabHeight();
  switch (TabSide()) {
    case Side::Top: rect.top += rows; break;
    case Side::Bottom: rect.bottom -= rows; break;
    case Side::Left: rect.left += rows; break;
    case Side::Right: rect.right -= rows; break;
  }
  return rect;
}

void TabWindow::AdjustRect(bool larger, RECT& rect) const {
  // The row count comes from the control's present client size, not from the rectangle passed in.
  const int rows = kIndent + RowCount() * TabHeight();
  // The sign makes the two directions exact opposites: `larger` goes from a display area to the
  // rectangle around it, otherwise inwards. With one row of height 20 at the top, 0,0,200,100
  // becomes 4,26,196,96, as the top moves by 4 + 2 + 20.
  const int sign = larger ? -1 : 1;
  rect.left += sign * kFrameInset;
  rect.top += sign * kFrameInset;
  rect.right -= sign * kFrameInset;
  rect.bottom -= sign * kFrameInset;
  switch (TabSide()) {
    case Side::Top: rect.top += sign * rows; break;
    case Side::Bottom: rect.bottom -= sign * rows; break;
    case Side::Left: rect.left += sign * rows; break;
    case Side::Right: rect.right -= sign * rows; break;
  }
}

int TabWindow::HitTest(POINT p) const {
  // The scroller covers part of the row, so a point on it hits no tab. The comparison is made in
  // screen coordinates, which is what GetWindowRect answers in.
  if (scroller_ && IsWindow(scroller_) && IsWindowVisible(scroller_)) {
    RECT under{};
    GetWindowRect(scroller_, &under);
    POINT screen = p;
    ClientToScreen(window_, &screen);
    if (PtInRect(&under, screen)) return -1;
  }
  for (int i = 0; i < Count(); ++i) {
    RECT rect{};
    // Through the window procedure: a subclass's rectangles are the ones the user clicks.
    SendMessage(window_, TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&rect));
    if (PtInRect(&rect, p)) return i;
  }
  return -1;
}

void TabWindow::UpdateScroller() {
  const std::vector<Place> places = Layout();
  // The stored handle may be of a window that was destroyed or given another parent; such a one is
  // forgotten, not moved or destroyed.
  const bool alive = scroller_ && IsWindow(scroller_) && GetParent(scroller_) == window_;
  if (!alive) scroller_ = nullptr;
  if (!Overflows(places)) {
    if (scroller_) DestroyWindow(scroller_);
    scroller_ = nullptr;
    // All tabs fit again, so a row left scrolled would hide its first tabs with no scroller to
    // bring them back.
    if (!MultiLine() && firstVisible_ != 0) {
      firstVisible_ = 0;
      InvalidateRect(window_, nullptr, TRUE);
    }
    return;
  }
  const int height = TabHeight();
  const int width = 2 * height;
  const RECT client = Client();
  const int y = TabSide() == Side::Bottom ? client.bottom - kIndent - height : kIndent;
  if (!scroller_) {
    scroller_ = CreateWindowEx(0, kUpDownClassName, "", WS_CHILD | WS_VISIBLE | UDS_HORZ, client.right - width, y, width,
                               height, window_, nullptr, nullptr, nullptr);
  } else {
    SetWindowPos(scroller_, nullptr, client.right - width, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The scrolling range ends where the remaining tabs fit beside the scroller, so the row cannot
  // be scrolled on into empty space.
  const int last = LastFirstVisible(places, client.right - width - kIndent);
  // After the control has grown or lost tabs, the old position may lie beyond the new end; the row
  // then slides back.
  firstVisible_ = std::min(firstVisible_, last);
  if (scroller_) {
    SendMessage(scroller_, UDM_SETRANGE32, 0, last);
    SendMessage(scroller_, UDM_SETPOS32, 0, firstVisible_);
  }
}

// Scrolls a single row so that the tab shows whole.
void TabWindow::EnsureVisible(int index) {
  // An index of -1, from clearing the selection, ends here too.
  if (MultiLine() || index < 0 || index >= Count()) return;
  const std::vector<Place> places = Layout();
  if (!Overflows(places)) return;
  if (index < firstVisible_) {
    firstVisible_ = index;
  } else {
    int room = Extent() - kIndent;
    if (scroller_ && IsWindow(scroller_)) {
      RECT under{};
      GetClientRect(scroller_, &under);
      room -= under.right;
    }
    // The row moves on one tab at a time until this tab's end fits. With tabs of 80 starting at 2,
    // 82, 162 and 242 and a room of 170, tab 3 ends at 322 and the row stops at tab 2, where 160
    // pixels are needed. It never moves past the tab itself, even if that is longer than the room.
    const int end = places[std::size_t(index)].start + places[std::size_t(index)].length;
    while (firstVisible_ < index && end - places[std::size_t(firstVisible_)].start > room) ++firstVisible_;
  }
  // The scroller keeps a position of its own; without this its next step would start from the old
  // one.
  if (scroller_ && IsWindow(scroller_)) SendMessage(scroller_, UDM_SETPOS32, 0, firstVisible_);
}

LRESULT TabWindow::Notify(UINT code) const {
  NMHDR header;
  header.code = code;
  return NotifyParent(window_, header);
}

// The path of clicks and keys, which asks and tells the parent. TCM_SETCURSEL changes the
// selection without either notification.
void TabWindow::SelectByUser(int index) {
  if (index < 0 || index >= Count() || index == current_) return;
  // Any answer but 0 refuses the change, and the old tab stays selected.
  if (Notify(TCN_SELCHANGING) != 0) return;
  // The parent's handler ran in between and may have destroyed the window or deleted tabs, so the
  // index is checked again.
  if (!IsWindow(window_) || index >= Count()) return;
  current_ = index;
  EnsureVisible(index);
  InvalidateRect(window_, nullptr, TRUE);
  // Sent once current_ is set, so a parent that asks for the selection in its handler gets the new
  // tab.
  Notify(TCN_SELCHANGE);
}

void TabWindow::Changed() {
  UpdateScroller();
  InvalidateRect(window_, nullptr, TRUE);
}

void TabWindow::PaintTab(HDC dc, int index, RECT rect, bool selected) {
  const Item& item = items_[std::size_t(index)];
  const DWORD style = Style();
  const Side side = TabSide();
  if (style & (TCS_BUTTONS | TCS_FLATBUTTONS)) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = rect;
    if (selected) DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    else if (!(style & TCS_FLATBUTTONS)) DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  } else {
    if (selected) {
      // The selected tab stands out of its row and covers the frame's edge beside it.
      if (side == Side::Top || side == Side::Bottom) InflateRect(&rect, kSelectedRise, 0);
      else InflateRect(&rect, 0, kSelectedRise);
      // The tab also reaches 2 pixels into the frame, to hide the edge there. At the top,
      // 10,22,60,42 becomes 8,20,62,44.
      switch (side) {
        case Side::Top: rect.top -= kSelectedRise; rect.bottom += 2; break;
        case Side::Bottom: rect.bottom += kSelectedRise; rect.top -= 2; break;
        case Side::Left: rect.left -= kSelectedRise; rect.right += 2; break;
        case Side::Right: rect.right += kSelectedRise; rect.left -= 2; break;
      }
    }
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = rect;
    // The side that faces the frame gets no edge, so that tab and display area look like one
    // surface.
    const UINT open = side == Side::Top ? BF_LEFT | BF_TOP | BF_RIGHT
                      : side == Side::Bottom ? BF_LEFT | BF_BOTTOM | BF_RIGHT
                      : side == Side::Left ? BF_LEFT | BF_TOP | BF_BOTTOM
                                           : BF_RIGHT | BF_TOP | BF_BOTTOM;
    DrawEdge(dc, &edge, EDGE_RAISED, open | BF_SOFT);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(index == hot_ && (style & TCS_HOTTRACK) ? COLOR_HOTLIGHT : COLOR_BTNTEXT));
  if (side == Side::Left || side == Side::Right) {
    PaintTurnedText(dc, item.text, rect, side == Side::Left);
  } else {
    PaintText(dc, item, rect);
  }
  if (selected && focused_) {
    RECT focus = rect;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

// Tabs on a side read along the side: upwards on the left, downwards on the right.
void TabWindow::PaintTurnedText(HDC dc, const std::string& text, RECT rect, bool upwards) {
  LOGFONT face{};
  // Starting from the description of the font in use keeps face, size and weight; only the
  // direction changes.
  GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof face, &face);
  // Angles are in tenths of a degree, counter-clockwise: 900 runs upwards, 2700 downwards.
  face.lfEscapement = face.lfOrientation = upwards ? 900 : 2700;
  HFONT turned = CreateFontIndirect(&face);
  HGDIOBJ old = SelectObject(dc, turned);
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
  const int across = rect.right - rect.left, along = rect.bottom - rect.top;
  // Centres the text both ways. Text longer than the tab gets 0, starts at the tab's edge and is
  // cut by the clipping below.
  const int inset = std::max(0, (across - int(size.cy)) / 2), start = std::max(0, (along - int(size.cx)) / 2);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  // TextOut places the top left corner of the text, which turns with it: running upwards the text
  // starts at the bottom with its top to the left, running downwards it starts at the top with its
  // top to the right.
  if (upwards) TextOut(dc, rect.left + inset, rect.bottom - start, text.c_str(), int(text.size()));
  else TextOut(dc, rect.right - inset, rect.top + start, text.c_str(), int(text.size()));
  RestoreDC(dc, saved);
  // The font has to leave the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(turned);
}

void TabWindow::PaintText(HDC dc, const Item& item, RECT rect) {
  RECT text = rect;
  InflateRect(&text, -kTextMargin / 2, -2);
  int cx = 0, cy = 0;
  // An index the list does not hold leaves the tab with its text only, and the text is centred
  // without room for an image.
  const bool image = images_ && item.image >= 0 && item.image < ImageList_GetImageCount(images_) &&
                     ImageList_GetIconSize(images_, &cx, &cy);
  SIZE size{};
  GetTextExtentPoint32(dc, item.text.c_str(), int(item.text.size()), &size);
  const int group = int(size.cx) + (image ? cx + kTextMargin / 2 : 0);
  // Image and text are centred as one group. In a tab from 0 to 100 the inner span is 3 to 97; an
  // image of 16 and a text of 40 make 59, so the image starts at 20 and the text at 39. A group
  // too wide for the tab starts at the left margin, and the text ends in an ellipsis.
  int left = std::max(int(text.left), int(text.left + (text.right - text.left - group) / 2));
  if (image) {
    ImageList_Draw(images_, item.image, dc, left, text.top + (text.bottom - text.top - cy) / 2, ILD_TRANSPARENT);
    left += cx + kTextMargin / 2;
  }
  RECT label{left, text.top, text.right, text.bottom};
  DrawText(dc, item.text.c_str(), int(item.text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Paints in layers: background, frame, the other tabs, then the selected one, which has to come
// last because it overlaps its neighbours and the frame. The DC's font, colours and clipping are
// put back, as WM_PRINTCLIENT hands in a DC of the caller's.
void TabWindow::Paint(HDC dc) {
  const RECT client = Client();
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, font_ ? HGDIOBJ(font_) : GetStockObject(DEFAULT_GUI_FONT));
  const int oldMode = GetBkMode(dc);
  const COLORREF oldColor = GetTextColor(dc);
  if (!(Style() & (TCS_BUTTONS | TCS_FLATBUTTONS))) {
    RECT frame = FrameRect();
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  // Tabs under the scroller are not painted there; the scroller paints itself.
  int saved = SaveDC(dc);
  if (scroller_ && IsWindow(scroller_)) {
    RECT under{};
    GetWindowRect(scroller_, &under);
    // The scroller's rectangle is in screen coordinates, while clipping works in those of the
    // control.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&under), 2);
    ExcludeClipRect(dc, under.left, under.top, under.right, under.bottom);
  }
  for (int i = 0; i < Count(); ++i) {
    if (i == current_) continue;
    RECT rect{};
    SendMessage(window_, TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&rect));
    // A subclass can hide a tab by answering with an empty rectangle.
    if (rect.right > rect.left && rect.bottom > rect.top) PaintTab(dc, i, rect, false);
  }
  if (current_ >= 0 && current_ < Count()) {
    RECT rect{};
    SendMessage(window_, TCM_GETITEMRECT, WPARAM(current_), reinterpret_cast<LPARAM>(&rect));
    if (rect.right > 0) PaintTab(dc, current_, rect, true);
  }
  RestoreDC(dc, saved);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

LRESULT TabWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      return PaintMessage(window_, wParam, [this](HDC dc) { Paint(dc); });
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing first would only flicker.
      return 1;
    case WM_SIZE:
      Changed();
      return 0;
    // Tab sizes are measured with this font, so a new one can make the row overflow or fit again,
    // and the scroller has to follow.
    case WM_SETFONT:
    case WM_GETFONT:
      return *AnswerFontAndRedraw(
          msg, wParam, lParam, font_, nullptr, [this](ViewChange) { UpdateScroller(); },
          [this] { InvalidateRect(window_, nullptr, TRUE); });
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = msg == WM_SETFOCUS;
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return kWantArrows;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const int hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // The focus moves before the selection does, and only for a click that hits a tab.
      if (hit >= 0 && !(Style() & TCS_FOCUSNEVER) && GetFocus() != window_) SetFocus(window_);
      if (hit >= 0) SelectByUser(hit);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (Style() & TCS_HOTTRACK) {
        const int hot = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (hot != hot_) {
          hot_ = hot;
          InvalidateRect(window_, nullptr, FALSE);
        }
      }
      return 0;
    case WM_KEYDOWN: {
      const bool back = wParam == VK_LEFT || wParam == VK_UP;
      const bool forth = wParam == VK_RIGHT || wParam == VK_DOWN;
      if ((back || forth) && Count() > 0) {
        // Without a selection, the start lies just outside the list: with four tabs, back goes
        // from 4 to 3 and forth from -1 to 0. At either end the clamp yields the tab already
        // selected, which SelectByUser ignores, so the arrows do not wrap round.
        const int from = current_ < 0 ? (back ? Count() : -1) : current_;
        SelectByUser(std::clamp(from + (back ? -1 : 1), 0, Count() - 1));
        return 0;
      }
      if (wParam == VK_HOME && Count() > 0) SelectByUser(0);
      if (wParam == VK_END && Count() > 0) SelectByUser(Count() - 1);
      return 0;
    }
    case WM_HSCROLL:
      if (LOWORD(wParam) == SB_THUMBPOSITION && !MultiLine() && Count() > 0) {
        // The position is a signed 16-bit value in the high word: 0xFFFF is read as -1 and becomes
        // 0.
        const int first = std::clamp(int(std::int16_t(HIWORD(wParam))), 0, Count() - 1);
        if (first != firstVisible_) {
          firstVisible_ = first;
          InvalidateRect(window_, nullptr, TRUE);
        }
        // When the message came from elsewhere, the scroller does not know the new position yet.
        if (scroller_ && IsWindow(scroller_) && reinterpret_cast<HWND>(lParam) != scroller_)
          SendMessage(scroller_, UDM_SETPOS32, 0, firstVisible_);
      }
      return 0;
    case TCM_GETITEMCOUNT:
      return Count();
    case TCM_INSERTITEM: {
      const auto* item = reinterpret_cast<const TCITEM*>(lParam);
      if (!item || int(wParam) < 0) return -1;
      // An index beyond the end appends.
      const int index = std::min(int(wParam), Count());
      Item made;
      if (item->mask & TCIF_TEXT) made.text = item->pszText ? item->pszText : "";
      if (item->mask & TCIF_IMAGE) made.image = item->iImage;
      if (item->mask & TCIF_PARAM) made.param = item->lParam;
      items_.insert(items_.begin() + index, std::move(made));
      // An insertion at or before the selected tab pushes it along: with tab 2 selected, inserting
      // at 1 makes it 3. With no selection, -1 stays below any index.
      if (current_ >= index) ++current_;
      Changed();
      return index;
    }
    case TCM_SETITEM:
    case TCM_GETITEM: {
      auto* item = reinterpret_cast<TCITEM*>(lParam);
      const int index = int(wParam);
      if (!item || index < 0 || index >= Count()) return FALSE;
      Item& at = items_[std::size_t(index)];
      if (msg == TCM_SETITEM) {
        // Fields the mask does not name keep their values; a null text counts as empty.
        if (item->mask & TCIF_TEXT) at.text = item->pszText ? item->pszText : "";
        if (item->mask & TCIF_IMAGE) at.image = item->iImage;
        if (item->mask & TCIF_PARAM) at.param = item->lParam;
        Changed();
        return TRUE;
      }
      if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // cchTextMax counts the terminator too: a buffer of 5 takes "Gene" of "General" and the
        // closing zero.
        const std::size_t n = std::min(at.text.size(), std::size_t(item->cchTextMax - 1));
        at.text.copy(item->pszText, n);
        item->pszText[n] = '\0';
      }
      if (item->mask & TCIF_IMAGE) item->iImage = at.image;
      if (item->mask & TCIF_PARAM) item->lParam = at.param;
      return TRUE;
    }
    case TCM_DELETEITEM: {
      const int index = int(wParam);
      if (index < 0 || index >= Count()) return FALSE;
      items_.erase(items_.begin() + index);
      // Deleting the selected tab leaves none selected, and the parent is not notified; a
      // selection further along moves down by one with its item.
      if (current_ == index) current_ = -1;
      else if (current_ > index) --current_;
      // The indexes have shifted, so the highlight waits for the next mouse move.
      hot_ = -1;
      firstVisible_ = std::min(firstVisible_, std::max(0, Count() - 1));
      Changed();
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      items_.clear();
      current_ = hot_ = -1;
      firstVisible_ = 0;
      Changed();
      return TRUE;
    case TCM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || int(wParam) < 0 || int(wParam) >= Count()) return FALSE;
      *rect = ItemRect(int(wParam));
      return TRUE;
    }
    case TCM_GETCURSEL:
      return current_;
    case TCM_SETCURSEL: {
      const int index = int(wParam);
      // An index of -1 clears the selection. Any other index out of range changes nothing and
      // answers -1, the same as when no tab was selected before.
      if (index < -1 || index >= Count()) return -1;
      const int old = current_;
      current_ = index;
      EnsureVisible(index);
      InvalidateRect(window_, nullptr, TRUE);
      return old;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      const int hit = HitTest(info->pt);
      // A hit anywhere on a tab counts as its label; the image is not told apart.
      info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
      return hit;
    }
    case TCM_ADJUSTRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect) AdjustRect(wParam != 0, *rect);
      return 0;
    }
    case TCM_SETITEMSIZE: {
      // The old size has to be read before the fields change, since TabHeight depends on them. A
      // width that was not fixed is reported as 0, while the height is the one in effect.
      const LRESULT old = MAKELPARAM(WORD(fixedWidth_ > 0 ? fixedWidth_ : 0), WORD(TabHeight()));
      // Width in the low word, height in the high: 0x00140050 sets 80 by 20. A 0 in either returns
      // that measure to the font and content.
      fixedWidth_ = std::int16_t(LOWORD(DWORD(lParam)));
      fixedHeight_ = std::int16_t(HIWORD(DWORD(lParam)));
      Changed();
      return old;
    }
    case TCM_GETROWCOUNT:
      return RowCount();
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = images_;
      images_ = reinterpret_cast<HIMAGELIST>(lParam);
      Changed();
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(images_);
    default:
      break;
  }
  return DefWindowProc(window_, msg, wParam, lParam);
}

}  // namespace
}  // namespace platform::tabcontrol

namespace platform {

void RegisterTabControlClass() {
  RegisterControlClass(kTabControlClassName, tabcontrol::TabProc, LoadCursor(nullptr, IDC_ARROW));
}

namespace {
// The initialiser registers the class while the program's static objects are set up, so windows of
// this class can be created without a call to RegisterTabControlClass.
const bool kTabControlClassRegistered = (RegisterTabControlClass(), true);
}  // namespace

}  // namespace platform
