// The header window class: items laid out left to right in their display order, a divider drag
// that resizes the item left of it, a click, a drag that reorders, and the classic button faces.
// Everything the parent hears goes through WM_NOTIFY, so it can refuse a track or a reorder.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../common/ClassWindows.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/Header.h"
#include "win32/Icons.h"
#include "win32/Input.h"
#include "win32/Screen.h"
#include "win32/SysColors.h"
#include "win32/Text.h"

namespace platform::header {
namespace {

// How far either side of an item's right edge the pointer grabs the divider.
constexpr int kDividerGrip = 4;
// Room between a face's edge and its text or image.
constexpr int kTextMargin = 6;

// The defaults are what an inserted item keeps for each field its mask leaves out; an image of -1
// draws none.
struct Item {
  std::string text;
  int width = 0;
  int format = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
  int image = -1;
};

// Items are addressed by index and drawn through order_, which must stay a permutation of 0 to
// Count() - 1: painting, hit testing and reordering all index or search through it unchecked. At
// most one mouse action runs at a time, a track or a press, and a drag grows out of a press.
class HeaderWindow {
 public:
  explicit HeaderWindow(HWND window) : window_(window) {}

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  int Count() const { return int(items_.size()); }
  DWORD Style() const { return DWORD(GetWindowLong(window_, GWL_STYLE)); }
  RECT ItemRect(int index) const;
  HDHITTESTINFO HitTest(POINT p) const;
  LRESULT Notify(UINT code, int item, HDITEM* data) const;
  // A parent may destroy the header while it hears a notification, and this state goes with it:
  // after each notification the handlers ask by the handle they kept, touching nothing of this.
  static bool Alive(HWND self);
  bool SetWidth(int item, int width);
  int OrderSlotAt(int x) const;
  void Paint(HDC dc);
  void PaintItem(HDC dc, int index, RECT rect);
  int Height() const;
  LRESULT InsertItem(int index, const HDITEM* item);
  BOOL GetItem(int index, HDITEM* item) const;
  BOOL SetItem(int index, const HDITEM* item);
  void OnButtonDown(POINT p);
  void OnMouseMove(POINT p);
  void OnButtonUp(POINT p);
  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }

  HWND window_;
  std::vector<Item> items_;
  std::vector<int> order_;  // display position -> item index
  HIMAGELIST images_ = nullptr;
  HFONT font_ = nullptr;
  // The mouse: a divider being tracked, an item held down, an item being dragged to a new place.
  int tracking_ = -1;
  // Each tracked width is worked out from these two starting values, not added up move by move, so
  // a pointer that overshoots zero and comes back meets the divider where it left it.
  int trackStartX_ = 0;
  int trackStartWidth_ = 0;
  // The last width the parent let through. It places the marker in Paint and is what the button
  // release proposes.
  int trackWidth_ = 0;
  int pressed_ = -1;
  bool pressedInside_ = false;
  POINT pressPoint_{};
  int dragging_ = -1;
  int hot_ = -1;
};

LRESULT HeaderProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ClassWindows<HeaderWindow>::Dispatch(window, msg, wParam, lParam);
}

// The macros keep the sign, which matters while the mouse is captured and the pointer is left of
// or above the window.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// A memory DC serves only to measure the font. The result is the text height plus 6 or the image
// height plus 4, whichever is larger: a 13-pixel font with 16-pixel images gives max(19, 20) = 20.
int HeaderWindow::Height() const {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  DeleteDC(dc);
  int height = int(metrics.tmHeight) + 6;
  int cx = 0, cy = 0;
  if (images_ && ImageList_GetIconSize(images_, &cx, &cy)) height = std::max(height, cy + 4);
  return height;
}

// Adds up the widths in display order until the item turns up. An index that is not in order_
// yields an empty rectangle, which OnMouseMove relies on.
RECT HeaderWindow::ItemRect(int index) const {
  RECT client{};
  GetClientRect(window_, &client);
  int x = 0;
  for (int at : order_) {
    if (at == index) return RECT{x, 0, x + items_[std::size_t(at)].width, client.bottom};
    x += items_[std::size_t(at)].width;
  }
  return RECT{};
}

HDHITTESTINFO HeaderWindow::HitTest(POINT p) const {
  HDHITTESTINFO info;
  info.pt = p;
  RECT client{};
  GetClientRect(window_, &client);
  // Outside the client area two flags can be set together, such as above and to the left, and the
  // search for an item is skipped.
  if (p.y < 0) info.flags |= HHT_ABOVE;
  if (p.y >= client.bottom) info.flags |= HHT_BELOW;
  if (p.x < 0) info.flags |= HHT_TOLEFT;
  if (p.x >= client.right) info.flags |= HHT_TORIGHT;
  if (info.flags) return info;
  // A divider wins over the item beside it; of two dividers in reach, the later one (a zero-width
  // item stays reachable to widen it again).
  int x = 0;
  for (int at : order_) {
    const int right = x + items_[std::size_t(at)].width;
    // The loop runs on after a match so that the later divider overwrites the earlier. With widths
    // 50, 0 and 80 the dividers lie at 50, 50 and 130, and x = 52 picks the zero-width second
    // item.
    if (p.x >= right - kDividerGrip && p.x <= right + kDividerGrip) {
      info.flags = HHT_ONDIVIDER;
      info.iItem = at;
    }
    x = right;
  }
  if (info.flags) return info;
  x = 0;
  for (int at : order_) {
    const int right = x + items_[std::size_t(at)].width;
    // The right edge is excluded, so neighbours never both match and a zero-width item cannot
    // match here.
    if (p.x >= x && p.x < right) {
      info.flags = HHT_ONHEADER;
      info.iItem = at;
      return info;
    }
    x = right;
  }
  info.flags = HHT_NOWHERE;
  return info;
}

// The parent gets a pointer to the caller's own HDITEM, so what it writes there is visible to the
// handler afterwards. For the notifications whose result is checked, nonzero means refused.
LRESULT HeaderWindow::Notify(UINT code, int item, HDITEM* data) const {
  NMHEADER header;
  header.hdr.code = code;
  header.iItem = item;
  header.pitem = data;
  return NotifyParent(window_, header.hdr);
}

bool HeaderWindow::Alive(HWND self) { return ClassWindows<HeaderWindow>::Find(self) != nullptr; }

// Asks the parent first and stores the width as the parent left it in the change record. Returns
// false if the item is gone or the parent refused.
bool HeaderWindow::SetWidth(int item, int width) {
  if (item < 0 || item >= Count()) return false;
  HDITEM change;
  change.mask = HDI_WIDTH;
  change.cxy = std::max(0, width);
  const HWND self = window_;
  if (Notify(HDN_ITEMCHANGING, item, &change) != 0) return false;
  // The parent may have destroyed the window or deleted items while it was asked. Alive must come
  // first, because Count() already reads this object.
  if (!Alive(self) || item >= Count()) return false;
  items_[std::size_t(item)].width = change.cxy;
  Redraw();
  Notify(HDN_ITEMCHANGED, item, &change);
  return true;
}

// The display position a dragged item lands on when dropped at x.
int HeaderWindow::OrderSlotAt(int x) const {
  int left = 0;
  for (std::size_t slot = 0; slot < order_.size(); ++slot) {
    const int width = items_[std::size_t(order_[slot])].width;
    // With widths 50, 60 and 70, x = 55 gives slot 1, and a negative x gives slot 0. Past the last
    // item the loop falls through to the last slot, or 0 when there are no items.
    if (x < left + width) return int(slot);
    left += width;
  }
  return std::max(0, Count() - 1);
}

// An index beyond the end appends, and a negative one inserts at the front. The return value is
// the index really used, or -1 for a null item.
LRESULT HeaderWindow::InsertItem(int index, const HDITEM* item) {
  if (!item) return -1;
  index = std::clamp(index, 0, Count());
  Item made;
  if (item->mask & HDI_TEXT) made.text = item->pszText ? item->pszText : "";
  if (item->mask & HDI_WIDTH) made.width = std::max(0, item->cxy);
  if (item->mask & HDI_FORMAT) made.format = item->fmt;
  if (item->mask & HDI_LPARAM) made.param = item->lParam;
  if (item->mask & HDI_IMAGE) made.image = item->iImage;
  items_.insert(items_.begin() + index, made);
  // Items at or after the new index have moved up by one, so their entries must follow before the
  // new index goes in. Inserting at 1 into order {1, 0} gives {2, 0}, then {2, 0, 1}.
  for (int& at : order_) {
    if (at >= index) ++at;
  }
  int slot = int(order_.size());
  // Without HDI_ORDER the item is shown last, whatever its index.
  if (item->mask & HDI_ORDER) slot = std::clamp(item->iOrder, 0, int(order_.size()));
  order_.insert(order_.begin() + slot, index);
  Redraw();
  return index;
}

// Fills in only the fields named by the mask; the rest of the caller's record is left alone.
BOOL HeaderWindow::GetItem(int index, HDITEM* item) const {
  if (!item || index < 0 || index >= Count()) return FALSE;
  const Item& from = items_[std::size_t(index)];
  if (item->mask & HDI_WIDTH) item->cxy = from.width;
  if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0) {
    // cchTextMax counts the terminator: a buffer of 4 receives "Nam" from "Name". string::copy
    // writes no terminator, so it is added afterwards.
    const std::size_t n = std::min(from.text.size(), std::size_t(item->cchTextMax - 1));
    from.text.copy(item->pszText, n);
    item->pszText[n] = '\0';
  }
  if (item->mask & HDI_FORMAT) item->fmt = from.format;
  if (item->mask & HDI_LPARAM) item->lParam = from.param;
  if (item->mask & HDI_IMAGE) item->iImage = from.image;
  if (item->mask & HDI_ORDER) {
    item->iOrder = int(std::find(order_.begin(), order_.end(), index) - order_.begin());
  }
  return TRUE;
}

// The parent is shown a copy of the record, while the values stored come from the caller's own.
// The checks are repeated after the notification because the parent may have changed the items or
// destroyed the window.
BOOL HeaderWindow::SetItem(int index, const HDITEM* item) {
  if (!item || index < 0 || index >= Count()) return FALSE;
  HDITEM change = *item;
  const HWND self = window_;
  if (Notify(HDN_ITEMCHANGING, index, &change) != 0) return FALSE;
  if (!Alive(self) || index >= Count()) return FALSE;
  Item& to = items_[std::size_t(index)];
  if (item->mask & HDI_WIDTH) to.width = std::max(0, item->cxy);
  if (item->mask & HDI_TEXT) to.text = item->pszText ? item->pszText : "";
  if (item->mask & HDI_FORMAT) to.format = item->fmt;
  if (item->mask & HDI_LPARAM) to.param = item->lParam;
  if (item->mask & HDI_IMAGE) to.image = item->iImage;
  if (item->mask & HDI_ORDER) {
    // The item is taken out before the slot is clamped, so iOrder counts positions among the
    // others. With three items an iOrder of 5 becomes 2, the last place.
    order_.erase(std::find(order_.begin(), order_.end(), index));
    order_.insert(order_.begin() + std::clamp(item->iOrder, 0, int(order_.size())), index);
  }
  Redraw();
  Notify(HDN_ITEMCHANGED, index, &change);
  return TRUE;
}

void HeaderWindow::OnButtonDown(POINT p) {
  const HDHITTESTINFO hit = HitTest(p);
  if (hit.flags & HHT_ONDIVIDER) {
    HDITEM data;
    data.mask = HDI_WIDTH;
    data.cxy = items_[std::size_t(hit.iItem)].width;
    const HWND self = window_;
    // A refusal leaves no tracking state and takes no capture, so the moves that follow do not
    // resize anything.
    if (Notify(HDN_BEGINTRACK, hit.iItem, &data) != 0 || !Alive(self)) return;
    tracking_ = hit.iItem;
    trackStartX_ = p.x;
    // Read back from the record, so the parent can choose the width the track starts from.
    trackStartWidth_ = trackWidth_ = data.cxy;
    // The capture keeps the moves and the release coming here when the pointer leaves the window.
    SetCapture(window_);
    return;
  }
  if (hit.flags & HHT_ONHEADER) {
    pressed_ = hit.iItem;
    pressedInside_ = true;
    pressPoint_ = p;
    SetCapture(window_);
    if (Style() & HDS_BUTTONS) InvalidateRect(window_, nullptr, FALSE);
  }
}

// A track takes precedence over a held item, and hot tracking runs only when neither is active.
void HeaderWindow::OnMouseMove(POINT p) {
  const HWND self = window_;
  if (tracking_ >= 0) {
    HDITEM data;
    data.mask = HDI_WIDTH;
    // A track begun at x = 300 on a width of 100 gives 60 at x = 260; at x = 150 the sum is -50
    // and is held at 0.
    data.cxy = std::max(0, trackStartWidth_ + p.x - trackStartX_);
    if (Notify(HDN_TRACK, tracking_, &data) != 0) {
      // Losing the capture brings WM_CAPTURECHANGED, whose handler clears the track, so a refusal
      // ends the whole resize and not just this step.
      if (Alive(self)) ReleaseCapture();
      return;
    }
    if (!Alive(self)) return;
    trackWidth_ = data.cxy;
    // Full drag resizes the item on each move, with the change notifications that entails.
    // Otherwise only the marker moves until the button is released.
    if (Style() & HDS_FULLDRAG) SetWidth(tracking_, trackWidth_);
    return;
  }
  if (pressed_ >= 0) {
    // Only horizontal travel beyond the system drag distance turns a press into a drag. A refusal
    // leaves dragging_ at -1, so the next move that far asks again.
    if (dragging_ < 0 && (Style() & HDS_DRAGDROP) &&
        std::abs(p.x - pressPoint_.x) > std::max(1, GetSystemMetrics(SM_CXDRAG))) {
      const LRESULT refused = Notify(HDN_BEGINDRAG, pressed_, nullptr);
      if (!Alive(self)) return;
      if (refused == 0) dragging_ = pressed_;
    }
    // If the parent deleted an item during the notification, pressed_ is now -1 and the empty
    // rectangle counts as outside.
    RECT rect = ItemRect(pressed_);
    const bool inside = PtInRect(&rect, p) != FALSE;
    if (inside != pressedInside_) {
      pressedInside_ = inside;
      if (Style() & HDS_BUTTONS) InvalidateRect(window_, nullptr, FALSE);
    }
    return;
  }
  if (Style() & HDS_HOTTRACK) {
    const HDHITTESTINFO hit = HitTest(p);
    // Within reach of a divider the hit is not on the item, so the hot item is cleared there.
    const int hot = (hit.flags & HHT_ONHEADER) ? hit.iItem : -1;
    if (hot != hot_) {
      hot_ = hot;
      InvalidateRect(window_, nullptr, FALSE);
    }
  }
}

void HeaderWindow::OnButtonUp(POINT p) {
  if (tracking_ >= 0) {
    const int item = tracking_;
    // Cleared before the capture is released, so that the WM_CAPTURECHANGED this causes finds no
    // track to cancel. The item number lives on in the local.
    tracking_ = -1;
    if (GetCapture() == window_) ReleaseCapture();
    HDITEM data;
    data.mask = HDI_WIDTH;
    data.cxy = trackWidth_;
    const HWND self = window_;
    Notify(HDN_ENDTRACK, item, &data);
    if (!Alive(self)) return;
    trackWidth_ = std::max(0, data.cxy);  // the parent may settle the width at the end
    // After a full drag the item often has this width already, and the comparison then spares the
    // parent another pair of change notifications.
    if (item < Count() && items_[std::size_t(item)].width != trackWidth_) SetWidth(item, trackWidth_);
    return;
  }
  if (pressed_ < 0) return;
  // The press is copied to locals and reset before the capture goes and the parent is told, so
  // neither the capture handler nor a message sent by the parent meets a half-finished press.
  const int item = pressed_;
  const bool inside = pressedInside_;
  const int dragged = dragging_;
  pressed_ = -1;
  dragging_ = -1;
  if (GetCapture() == window_) ReleaseCapture();
  InvalidateRect(window_, nullptr, FALSE);
  if (dragged >= 0) {
    HDITEM data;
    data.mask = HDI_ORDER;
    data.iOrder = OrderSlotAt(p.x);
    const HWND self = window_;
    // The parent sees the proposed slot in data.iOrder and may refuse it or put another there.
    if (Notify(HDN_ENDDRAG, dragged, &data) != 0 || !Alive(self) || dragged >= Count()) return;
    // With order {0, 1, 2} and widths of 50, dropping item 0 at x = 120 gives slot 2: the erase
    // leaves {1, 2} and the insert makes {1, 2, 0}.
    order_.erase(std::find(order_.begin(), order_.end(), dragged));
    order_.insert(order_.begin() + std::clamp(data.iOrder, 0, int(order_.size())), dragged);
    Redraw();
    Notify(HDN_ITEMCHANGED, dragged, &data);
    return;
  }
  // Reached only when no drag took place. A press whose pointer had moved off the item by the last
  // move sends no click.
  if (inside) Notify(HDN_ITEMCLICK, item, nullptr);
}

void HeaderWindow::PaintItem(HDC dc, int index, RECT rect) {
  const Item& item = items_[std::size_t(index)];
  // An item being dragged is drawn raised again, and without HDS_BUTTONS a press does not show.
  const bool down = index == pressed_ && pressedInside_ && dragging_ < 0 && (Style() & HDS_BUTTONS);
  if (item.format & HDF_OWNERDRAW) {
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_HEADER;
    draw.CtlID = UINT(GetWindowLong(window_, GWL_ID));
    draw.itemID = UINT(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = down ? ODS_SELECTED : 0;
    draw.hwndItem = window_;
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = UINT_PTR(item.param);
    // The parent draws the whole cell, so no face, edge or text is drawn here; the item's param
    // goes along as itemData.
    if (HWND parent = GetParent(window_)) SendMessage(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = rect;
  if (down) {
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
  } else {
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  }
  RECT text = rect;
  InflateRect(&text, -kTextMargin, 0);
  if (down) OffsetRect(&text, 1, 1);
  int cx = 0, cy = 0;
  // The image is drawn only if it leaves room for text. With 6 pixels of margin on each side, a
  // 16-pixel image needs an item at least 29 wide. The size call must precede the last comparison,
  // since it fills in cx.
  if (images_ && item.image >= 0 && item.image < ImageList_GetImageCount(images_) &&
      ImageList_GetIconSize(images_, &cx, &cy) && text.right - text.left > cx) {
    ImageList_Draw(images_, item.image, dc, text.left, text.top + (text.bottom - text.top - cy) / 2, ILD_TRANSPARENT);
    text.left += cx + kTextMargin / 2;
  }
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  if ((item.format & HDF_JUSTIFYMASK) == HDF_RIGHT) format |= DT_RIGHT;
  if ((item.format & HDF_JUSTIFYMASK) == HDF_CENTER) format |= DT_CENTER;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(index == hot_ ? COLOR_HOTLIGHT : COLOR_BTNTEXT));
  DrawText(dc, item.text.c_str(), int(item.text.size()), &text, format);
}

// The DC may belong to the caller, so its font, background mode and text colour are saved here and
// put back at the end.
void HeaderWindow::Paint(HDC dc) {
  RECT client{};
  GetClientRect(window_, &client);
  HGDIOBJ oldFont = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  const int oldMode = GetBkMode(dc);
  const COLORREF oldColor = GetTextColor(dc);
  int x = 0;
  for (int at : order_) {
    const RECT rect{x, 0, x + items_[std::size_t(at)].width, client.bottom};
    x = rect.right;
    if (rect.right > rect.left) PaintItem(dc, at, rect);
  }
  // The room right of the last item is an empty face.
  if (x < client.right) {
    RECT rest{x, 0, client.right, client.bottom};
    FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT);
  }
  if (tracking_ >= 0 && !(Style() & HDS_FULLDRAG)) {
    // Where the divider will land.
    const RECT item = ItemRect(tracking_);
    // The marker is two pixels wide across the new edge: a left of 100 and a width of 80 invert
    // columns 179 and 180. Inverting works because the faces beneath have just been redrawn; a
    // second pass over the old marker would erase it.
    PatBlt(dc, item.left + trackWidth_ - 1, 0, 2, client.bottom, DSTINVERT);
  }
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

LRESULT HeaderWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      // A DC in wParam is the caller's: paint into it and leave it as it was.
      if (wParam) {
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
      }
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      Paint(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Paint covers the whole client area itself, so reporting the background as erased avoids a
      // flash between the two.
      return 1;
    case WM_SETFONT:
    case WM_GETFONT:
      return *AnswerFontAndRedraw(msg, wParam, lParam, font_, nullptr, [](ViewChange) {}, [this] { Redraw(); });
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // On an item, a double click is announced and then also treated as an ordinary press, so its
      // release can still send a click. On a divider it is only announced, and no track begins.
      if (msg == WM_LBUTTONDBLCLK) {
        const HDHITTESTINFO hit = HitTest(PointOf(lParam));
        if (hit.flags & HHT_ONDIVIDER) {
          Notify(HDN_DIVIDERDBLCLICK, hit.iItem, nullptr);
          return 0;
        }
        const HWND self = window_;
        if (hit.flags & HHT_ONHEADER) Notify(HDN_ITEMDBLCLICK, hit.iItem, nullptr);
        if (!Alive(self)) return 0;
      }
      OnButtonDown(PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE: {
      const HWND self = window_;
      OnMouseMove(PointOf(lParam));
      // Moves the marker by repainting everything. Alive is tested first because OnMouseMove may
      // have let the parent destroy this object.
      if (Alive(self) && tracking_ >= 0 && !(Style() & HDS_FULLDRAG)) InvalidateRect(window_, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONUP:
      OnButtonUp(PointOf(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      // When another window, or none, takes the capture, the action in progress is dropped without
      // telling the parent. If this window is merely capturing again, the state stays.
      if (reinterpret_cast<HWND>(lParam) != window_ && (tracking_ >= 0 || pressed_ >= 0)) {
        tracking_ = pressed_ = dragging_ = -1;
        InvalidateRect(window_, nullptr, FALSE);
      }
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(window_, &p);
        if (tracking_ >= 0 || (HitTest(p).flags & HHT_ONDIVIDER)) {
          SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
          return TRUE;
        }
      }
      break;
    case HDM_GETITEMCOUNT:
      return Count();
    case HDM_INSERTITEM:
      return InsertItem(int(wParam), reinterpret_cast<const HDITEM*>(lParam));
    case HDM_DELETEITEM: {
      const int index = int(wParam);
      if (index < 0 || index >= Count()) return FALSE;
      items_.erase(items_.begin() + index);
      // The entry is removed while the old numbering still holds, then the higher ones move down.
      // Deleting item 0 from {2, 0, 1} leaves {2, 1}, which becomes {1, 0}.
      order_.erase(std::find(order_.begin(), order_.end(), index));
      for (int& at : order_) {
        if (at > index) --at;
      }
      // The stored indices could now name a different item, so any track, press, drag or highlight
      // is given up.
      tracking_ = pressed_ = dragging_ = hot_ = -1;
      Redraw();
      return TRUE;
    }
    case HDM_GETITEM:
      return GetItem(int(wParam), reinterpret_cast<HDITEM*>(lParam));
    case HDM_SETITEM:
      return SetItem(int(wParam), reinterpret_cast<const HDITEM*>(lParam));
    // Moves nothing itself. It fills in the position for the caller to apply and cuts the strip
    // off the caller's rectangle: a height of 19 moves a top of 0 to 19. A hidden header takes no
    // height.
    case HDM_LAYOUT: {
      auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
      if (!layout || !layout->prc || !layout->pwpos) return FALSE;
      const int height = (Style() & HDS_HIDDEN) ? 0 : Height();
      layout->pwpos->hwnd = window_;
      layout->pwpos->hwndInsertAfter = nullptr;
      layout->pwpos->x = layout->prc->left;
      layout->pwpos->y = layout->prc->top;
      layout->pwpos->cx = layout->prc->right - layout->prc->left;
      layout->pwpos->cy = height;
      layout->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
      layout->prc->top += height;
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      const HDHITTESTINFO hit = HitTest(info->pt);
      info->flags = hit.flags;
      info->iItem = hit.iItem;
      return hit.iItem;
    }
    case HDM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || int(wParam) < 0 || int(wParam) >= Count()) return FALSE;
      *rect = ItemRect(int(wParam));
      return TRUE;
    }
    // The previous list goes back to the caller and is not destroyed here.
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = images_;
      images_ = reinterpret_cast<HIMAGELIST>(lParam);
      Redraw();
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(images_);
    case HDM_ORDERTOINDEX: {
      const int slot = int(wParam);
      // A slot out of range comes back unchanged.
      return slot >= 0 && slot < Count() ? order_[std::size_t(slot)] : slot;
    }
    case HDM_GETORDERARRAY: {
      auto* out = reinterpret_cast<int*>(lParam);
      // The count must match exactly, and the caller's array must have room for that many entries.
      if (!out || int(wParam) != Count()) return FALSE;
      std::copy(order_.begin(), order_.end(), out);
      return TRUE;
    }
    case HDM_SETORDERARRAY: {
      const auto* in = reinterpret_cast<const int*>(lParam);
      if (!in || int(wParam) != Count()) return FALSE;
      std::vector<int> order(in, in + Count());
      // Sorting a copy shows whether each index occurs exactly once: {2, 0, 1} sorts to 0, 1, 2
      // and passes, while {0, 0, 2} fails at position 1. A missing index would leave an item
      // undrawn and make the later searches in order_ come up empty.
      std::vector<int> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < Count(); ++i) {
        if (sorted[std::size_t(i)] != i) return FALSE;  // not a permutation
      }
      order_ = std::move(order);
      Redraw();
      return TRUE;
    }
    default:
      break;
  }
  return DefWindowProc(window_, msg, wParam, lParam);
}

}  // namespace
}  // namespace platform::header

namespace platform {

void RegisterHeaderClass() {
  RegisterControlClass(kHeaderClassName, header::HeaderProc, LoadCursor(nullptr, IDC_ARROW));
}

namespace {
// The initialiser runs the registration during static initialisation; the comma expression only
// supplies a value for the constant.
const bool kHeaderClassRegistered = (RegisterHeaderClass(), true);
}  // namespace

}  // namespace platform
