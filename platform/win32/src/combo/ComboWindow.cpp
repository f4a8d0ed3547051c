// The combo box class's procedure: the items live in a popup list box owned by the combo (a child
// list under the edit for a simple combo); the current item is that list's selection while it is
// closed. Dropped, the list shows the highlight the pointer or the keys move; Enter or a click
// commits it, Escape or a click elsewhere restores the current item without a notification. The
// list's drawing and measuring requests go on to the parent as the combo's own.
#include <algorithm>
#include <string>

#include "../common/ClassWindows.h"
#include "win32/ComboBox.h"
#include "win32/Edit.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/ListBox.h"
#include "win32/Screen.h"
#include "win32/ScopedSaveDC.h"
#include "win32/Text.h"
#include "win32/WindowRole.h"

namespace platform::combo {
namespace {

// Turns window messages into changes of a list box, an optional edit and a little state of its
// own. ComboProc passes a window's messages to its ComboWindow, where Handle answers them, many by
// sending the matching LB_ message to list_. Keys come in through Handle or, when the edit has the
// focus, through EditMessage, and both lead to OnKey. Drop records the current item and takes the
// mouse capture; CloseUp settles which item stays and gives the capture back. WM_CREATE has to
// come before the item messages, since it makes the list.
constexpr LRESULT kWantArrows = 0x0001;
constexpr LRESULT kWantChars = 0x0080;
constexpr int kDefaultVisibleRows = 8;

// Code that wants the current item must look at dropped_ first: while the list is open, list_
// knows only the highlight, and droppedFrom_ holds the current item, or -1 for none. edit_ stays
// null in a drop-down list, so it is tested before use.
class ComboWindow {
 public:
  explicit ComboWindow(HWND window) : window_(window) {}
  ~ComboWindow() = default;
  ComboWindow(const ComboWindow&) = delete;
  ComboWindow& operator=(const ComboWindow&) = delete;

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  // The edit's messages first come here: the keys that move or drop the list, and the focus.
  LRESULT EditMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  // The low two bits of the style are a number, not flags: CBS_DROPDOWNLIST is 3 and contains the
  // bits of both CBS_SIMPLE (1) and CBS_DROPDOWN (2), so the masked value is compared as a whole.
  bool DropDownList() const { return (style_ & 0x3) == CBS_DROPDOWNLIST; }
  bool Simple() const { return (style_ & 0x3) == CBS_SIMPLE; }
  bool OwnerDrawn() const { return (style_ & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
  // The edit's (or the field's) height in a simple combo, over the list.
  int EditHeight() const { return itemHeight_ + 6; }
  // The list's WM_DRAWITEM or WM_MEASUREITEM, sent on to the parent as the combo's.
  LRESULT ForwardItemMessage(UINT msg, LPARAM lParam);
  void DrawField(HDC dc, const RECT& field, bool highlight);
  // Gives LB_ERR, which is -1, when nothing is selected; callers take a negative value as no item.
  int Current() const { return int(SendMessage(list_, LB_GETCURSEL, 0, 0)); }
  int Count() const { return int(SendMessage(list_, LB_GETCOUNT, 0, 0)); }
  std::string ItemText(int index) const;
  void OnCreate();
  void Notify(WORD code);
  // Selects `index` as the current item and shows its text; `notify` for a change by the user.
  void Select(int index, bool notify);
  void ShowText();
  void Drop();
  // Closes the list: `commit` takes the highlighted item as the current one.
  void CloseUp(bool commit);
  bool OnKey(WPARAM key, bool alt);
  RECT ButtonRect() const;
  RECT ListScreenRect() const;
  void Paint(HDC dc);
  void Layout();

  HWND window_;
  HWND list_ = nullptr;
  HWND edit_ = nullptr;
  WNDPROC editProcedure_;
  DWORD style_ = 0;
  HFONT font_ = nullptr;
  int visibleRows_ = kDefaultVisibleRows;
  int itemHeight_ = 16;
  bool dropped_ = false;
  bool focused_ = false;
  int droppedFrom_ = -1;  // the current item when the list dropped
  std::string text_;      // a drop-down list's shown text
  bool showing_ = false;  // the combo puts the current item's text in its edit: no edit notices
};

ComboWindow* Find(HWND window) { return ClassWindows<ComboWindow>::Find(window); }

LRESULT ComboProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ClassWindows<ComboWindow>::Dispatch(window, msg, wParam, lParam);
}

// The right and bottom edges lie outside, so an empty rectangle, such as the button of a simple
// combo, contains no point.
bool Inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The length from LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, so the buffer is
// one character longer and is cut back afterwards. An index without an item gives a negative
// length and so an empty text.
std::string ComboWindow::ItemText(int index) const {
  const LRESULT length = SendMessage(list_, LB_GETTEXTLEN, WPARAM(index), 0);
  if (length < 0) return {};
  std::string text(std::size_t(length) + 1, '\0');
  SendMessage(list_, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::size_t(length));
  return text;
}

// SendMessage returns only when the parent has handled the notification, and its handler may query
// or change the combo meanwhile. CloseUp therefore brings the list and its own state up to date
// before it notifies.
void ComboWindow::Notify(WORD code) {
  HWND parent = GetParent(window_);
  if (!parent) return;
  const WORD id = WORD(GetWindowLong(window_, GWL_ID));
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window_));
}

// The style is read first because it decides the kind of list and whether there is an edit. Layout
// comes last, when the windows it moves exist.
void ComboWindow::OnCreate() {
  style_ = DWORD(GetWindowLong(window_, GWL_STYLE));
  // The list is a popup owned by the combo: it floats above everything and never activates.
  const DWORD itemStyle = LBS_NOTIFY | LBS_HASSTRINGS | ((style_ & CBS_SORT) ? LBS_SORT : 0) |
                          ((style_ & CBS_OWNERDRAWFIXED) ? LBS_OWNERDRAWFIXED : 0) |
                          ((style_ & CBS_OWNERDRAWVARIABLE) ? LBS_OWNERDRAWVARIABLE : 0);
  if (Simple()) {
    // A simple combo's list is always there, a child under the edit.
    list_ = CreateWindowEx(0, kListBoxClassName, "",
                           WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | itemStyle, 0, 0,
                           100, 100, window_, nullptr, nullptr, nullptr);
  } else {
    list_ = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kListBoxClassName, "",
                           WS_POPUP | WS_BORDER | WS_VSCROLL | itemStyle, 0, 0, 100, 100, window_, nullptr, nullptr,
                           nullptr);
  }
  // The combo itself owns the list (not its top-level window), so the list's requests to draw,
  // measure and colour items come here.
  if (list_ && !Simple()) SetWindowLongPtr(list_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(window_));
  if (list_ && !Simple()) SetWindowRole(list_, WindowRole::DropDownList);
  if (!DropDownList()) {
    edit_ = CreateWindowEx(0, kEditClassName, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, window_,
                           nullptr, nullptr, nullptr);
    // The procedure keeps the handle, not a pointer to this object, and looks the combo up for
    // each message. A message that reaches the edit after the combo's state is gone then goes to
    // the default procedure.
    HWND combo = window_;
    editProcedure_ = SetWindowProc(edit_, [combo](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      ComboWindow* self = Find(combo);
      return self ? self->EditMessage(m, wp, lp) : DefWindowProc(w, m, wp, lp);
    });
  }
  Layout();
}

// Places the edit and, in a simple combo, the list; a list that drops is placed by Drop instead.
// The lower bounds keep the edit at least one pixel wide and high, and a simple combo's list from
// getting a negative height, however small the combo becomes.
void ComboWindow::Layout() {
  RECT client;
  GetClientRect(window_, &client);
  if (Simple()) {
    const int editHeight = std::min<int>(EditHeight(), client.bottom);
    if (edit_) MoveWindow(edit_, 2, 2, std::max<int>(1, client.right - 4), std::max(1, editHeight - 4), TRUE);
    if (list_) MoveWindow(list_, 0, editHeight, client.right, std::max<int>(0, client.bottom - editHeight), TRUE);
    return;
  }
  if (!edit_) return;
  const RECT button = ButtonRect();
  // In a client area 120 wide with a button 17 wide, button.left is 103 and the edit gets 100,
  // from 2 to 102, one pixel short of the button.
  MoveWindow(edit_, 2, 2, std::max<int>(1, button.left - 3), std::max<int>(1, client.bottom - 4), TRUE);
}

RECT ComboWindow::ButtonRect() const {
  RECT client;
  GetClientRect(window_, &client);
  // A simple combo has no button. The empty rectangle at the right edge leaves Paint the full
  // width for the face and can't be hit by a click.
  if (Simple()) return RECT{client.right, client.top, client.right, client.top};
  const int width = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right);
  return RECT{client.right - width, client.top, client.right, client.bottom};
}

RECT ComboWindow::ListScreenRect() const {
  RECT combo;
  GetWindowRect(window_, &combo);
  // An empty list still gets one row, and the inner max keeps the upper bound from falling below
  // 1, which std::clamp requires. With rows 16 high and 8 visible at most, 3 items give a height
  // of 50 and 20 items give 130.
  const int rows = std::clamp(Count(), 1, std::max(1, visibleRows_));
  int height = rows * itemHeight_ + 2;
  if (style_ & CBS_OWNERDRAWVARIABLE) {
    height = 2;
    for (int i = 0; i < rows; ++i) height += int(SendMessage(list_, LB_GETITEMHEIGHT, WPARAM(i), 0));
  }
  RECT below{combo.left, combo.bottom, combo.right, combo.bottom + height};
  MONITORINFO monitor;
  // GetMonitorInfo needs the size filled in beforehand. If the call fails, the list goes below the
  // combo.
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfo(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
    // For a list 130 high and a work area from 0 to 768, a combo from 700 to 724 would need room
    // down to 854. There are 700 pixels above and 44 below, so the list goes from 570 to 700.
    const RECT& work = monitor.rcWork;
    // Above when the work area below is short and there is more room above.
    if (below.bottom > work.bottom && combo.top - work.top > work.bottom - combo.bottom)
      return RECT{combo.left, combo.top - height, combo.right, combo.top};
  }
  return below;
}

// Follows the list's selection, so a caller must set that first. Without a selection the text
// becomes empty.
void ComboWindow::ShowText() {
  const int current = Current();
  const std::string text = current >= 0 ? ItemText(current) : std::string();
  if (edit_) {
    // The edit sends its notices while SetWindowText is still running, so the flag has to cover
    // just this call.
    showing_ = true;
    SetWindowText(edit_, text.c_str());
    showing_ = false;
    SendMessage(edit_, EM_SETSEL, 0, LPARAM(-1));
  } else {
    text_ = text;
    // Goes straight to the default procedure: SetWindowText on the combo would arrive in Handle as
    // WM_SETTEXT, which selects an item and ends up here again. The text stored this way is what
    // WM_GETTEXT answers for a drop-down list.
    DefWindowProc(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  }
  InvalidateRect(window_, nullptr, TRUE);
}

// An index past the end becomes the last item, and in an empty list that is -1, no selection. The
// notification depends on the selection having moved, so pressing Down on the last item stays
// silent.
void ComboWindow::Select(int index, bool notify) {
  if (index >= Count()) index = Count() - 1;
  const int previous = Current();
  SendMessage(list_, LB_SETCURSEL, WPARAM(index), 0);
  ShowText();
  if (notify && previous != Current()) Notify(CBN_SELCHANGE);
}

void ComboWindow::Drop() {
  if (dropped_ || Simple()) return;
  // Comes before the current item and the list's size are read, so a parent that fills the list on
  // this notification gets a list of the right height.
  Notify(CBN_DROPDOWN);
  droppedFrom_ = Current();
  const RECT place = ListScreenRect();
  // A variable list keeps the heights its items were measured with.
  if (!(style_ & CBS_OWNERDRAWVARIABLE)) SendMessage(list_, LB_SETITEMHEIGHT, 0, MAKELPARAM(WORD(itemHeight_), 0));
  SetWindowPos(list_, HWND_TOPMOST, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Scrolls to the current item, which could otherwise be out of sight when the list has more
  // items than rows.
  if (droppedFrom_ >= 0) SendMessage(list_, LB_SETTOPINDEX, WPARAM(droppedFrom_), 0);
  dropped_ = true;
  // With the capture, mouse messages come to the combo even over the list or outside both. Handle
  // relies on this to move the highlight and to notice a click elsewhere.
  SetCapture(window_);
  InvalidateRect(window_, nullptr, TRUE);
}

void ComboWindow::CloseUp(bool commit) {
  if (!dropped_) return;
  // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED, and its
  // handler would otherwise enter CloseUp(false) and undo the choice.
  dropped_ = false;
  const int highlighted = Current();
  ShowWindow(list_, SW_HIDE);
  if (GetCapture() == window_) ReleaseCapture();
  // Say the list dropped from item 2 and the highlight is on 5. A commit keeps 5 and sends
  // CBN_SELENDOK, CBN_SELCHANGE and CBN_CLOSEUP; a cancel puts 2 back and sends CBN_SELENDCANCEL
  // and CBN_CLOSEUP.
  if (commit && highlighted >= 0 && highlighted != droppedFrom_) {
    ShowText();
    Notify(CBN_SELENDOK);
    Notify(CBN_SELCHANGE);
  } else {
    // The current item as before the list dropped, quietly.
    SendMessage(list_, LB_SETCURSEL, WPARAM(droppedFrom_), 0);
    ShowText();
    Notify(CBN_SELENDCANCEL);
  }
  Notify(CBN_CLOSEUP);
  InvalidateRect(window_, nullptr, TRUE);
}

// Returns whether the key was used; on false, EditMessage lets the edit have it. The keys that
// open and close the list are tested before the item count, so that an empty list can be dropped
// and closed too.
bool ComboWindow::OnKey(WPARAM key, bool alt) {
  if (Simple() && (alt || key == VK_F4)) return false;
  if (alt && (key == VK_DOWN || key == VK_UP)) {
    if (dropped_) CloseUp(true);
    else Drop();
    return true;
  }
  if (key == VK_F4) {
    if (dropped_) CloseUp(true);
    else Drop();
    return true;
  }
  if (dropped_ && (key == VK_RETURN || key == VK_ESCAPE)) {
    CloseUp(key == VK_RETURN);
    return true;
  }
  const int count = Count();
  // With no items the clamp below would get an upper bound of -1. Up and Down still count as used,
  // so they do not reach the edit.
  if (count == 0) return key == VK_UP || key == VK_DOWN;
  const int current = Current();
  // One row less than a full page, so that neighbouring pages share a row. With 8 visible rows the
  // step is 7: from item 3, Page Down aims at 10, which the clamp turns into 8 in a list of 9
  // items.
  const int page = std::max(1, visibleRows_ - 1);
  int to;
  switch (key) {
    // With nothing selected, Up goes to the first item, and so does Down, as -1 + 1 is 0.
    case VK_UP: to = current < 0 ? 0 : current - 1; break;
    case VK_DOWN: to = current + 1; break;
    case VK_PRIOR: to = current - page; break;
    case VK_NEXT: to = current + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return false;
  }
  to = std::clamp(to, 0, count - 1);
  if (dropped_) {
    // Only the highlight moves; Enter makes it the current item.
    SendMessage(list_, LB_SETCURSEL, WPARAM(to), 0);
    return true;
  }
  Select(to, true);
  return true;
}

void ComboWindow::Paint(HDC dc) {
  ScopedSaveDC save(dc);
  RECT client;
  GetClientRect(window_, &client);
  // These colours are defaults that the parent may change in the DC while it answers
  // WM_CTLCOLORLISTBOX. The text colour is therefore read back after that call and not taken from
  // here.
  SetTextColor(dc, GetSysColor(IsWindowEnabled(window_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HBRUSH brush = nullptr;
  if (HWND parent = GetParent(window_))
    brush = reinterpret_cast<HBRUSH>(
        SendMessage(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_)));
  if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
  const COLORREF text = GetTextColor(dc);
  RECT button = ButtonRect();
  RECT face{client.left, client.top, button.left, client.bottom};
  // Only the strip behind the edit is filled; the list below it is a child window that paints
  // itself.
  if (Simple()) face.bottom = std::min<int>(face.bottom, EditHeight());
  FillRect(dc, &face, brush);
  if (Simple()) return;
  if (DropDownList() && OwnerDrawn()) {
    DrawField(dc, RECT{face.left + 2, face.top + 2, face.right - 2, face.bottom - 2}, focused_ && !dropped_);
  } else if (DropDownList()) {
    RECT field{face.left + 2, face.top + 2, face.right - 2, face.bottom - 2};
    // The field is highlighted only while the list is closed, since an open list shows the
    // highlight itself.
    const bool highlight = focused_ && !dropped_;
    if (highlight) FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, font_ ? HGDIOBJ(font_) : GetStockObject(SYSTEM_FONT));
    RECT textRect = field;
    textRect.left += 2;
    DrawText(dc, text_.c_str(), int(text_.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (highlight) DrawFocusRect(dc, &field);
  }
  DrawFrameControl(dc, &button, DFC_SCROLL,
                   DFCS_SCROLLCOMBOBOX | (dropped_ ? DFCS_PUSHED : 0) | (IsWindowEnabled(window_) ? 0 : DFCS_INACTIVE));
}

// Has the parent draw the field as if it were an item, with ODS_COMBOBOXEDIT to tell it from a row
// in the list. Without a current item, itemID is -1 as an unsigned number and itemData is 0, which
// the parent's drawing code has to expect.
void ComboWindow::DrawField(HDC dc, const RECT& field, bool highlight) {
  HWND parent = GetParent(window_);
  if (!parent) return;
  const int current = Current();
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_COMBOBOX;
  item.CtlID = UINT(GetWindowLong(window_, GWL_ID));
  item.itemID = UINT(current);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) |
                   (IsWindowEnabled(window_) ? 0 : ODS_DISABLED);
  item.hwndItem = window_;
  item.hDC = dc;
  item.rcItem = field;
  item.itemData = current >= 0 ? UINT_PTR(SendMessage(list_, LB_GETITEMDATA, WPARAM(current), 0)) : 0;
  SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

LRESULT ComboWindow::ForwardItemMessage(UINT msg, LPARAM lParam) {
  HWND parent = GetParent(window_);
  if (!parent || !lParam) return FALSE;
  const UINT id = UINT(GetWindowLong(window_, GWL_ID));
  if (msg == WM_DRAWITEM) {
    DRAWITEMSTRUCT item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = id;
    item.hwndItem = window_;
    return SendMessage(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&item));
  }
  // Measuring goes both ways: the parent writes its answer into the copy, and only the two sizes
  // are carried back. The list's own structure keeps the control type, id and window that the list
  // put there.
  auto* asked = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
  MEASUREITEMSTRUCT measure = *asked;
  measure.CtlType = ODT_COMBOBOX;
  measure.CtlID = id;
  measure.hwndItem = window_;
  const LRESULT result = SendMessage(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&measure));
  asked->itemWidth = measure.itemWidth;
  asked->itemHeight = measure.itemHeight;
  return result;
}

// Returning 0 keeps a message from the edit, while leaving the switch passes it to the edit's
// former procedure.
LRESULT ComboWindow::EditMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
      if (OnKey(wParam, false)) return 0;
      break;
    case WM_SYSKEYDOWN:
      if (OnKey(wParam, true)) return 0;
      break;
    case WM_CHAR:
      if (dropped_ && (wParam == '\r' || wParam == 0x1B)) return 0;
      break;
    case WM_KILLFOCUS:
      CloseUp(false);
      break;
    case WM_GETDLGCODE:
      // Keeps the edit's own answer and adds the arrows, so that a dialog leaves them to OnKey and
      // does not move the focus with them.
      return CallWindowProc(editProcedure_, edit_, msg, wParam, lParam) | kWantArrows;
  }
  return CallWindowProc(editProcedure_, edit_, msg, wParam, lParam);
}

LRESULT ComboWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_DESTROY:
      if (dropped_ && GetCapture() == window_) ReleaseCapture();
      // An owned list may have gone before its owner already.
      if (list_ && IsWindow(list_)) DestroyWindow(list_);
      list_ = nullptr;
      return 0;
    case CB_ADDSTRING:
      return SendMessage(list_, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
      return SendMessage(list_, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      // Read before the deletion, which can change the selection. The shown text is touched only
      // if the current item itself was removed.
      const int current = Current();
      const LRESULT result = SendMessage(list_, LB_DELETESTRING, wParam, 0);
      if (result >= 0 && int(wParam) == current) ShowText();
      return result;
    }
    case CB_RESETCONTENT:
      SendMessage(list_, LB_RESETCONTENT, 0, 0);
      // An edit keeps its text when the items go, but a drop-down list can't go on showing an item
      // that no longer exists.
      if (DropDownList()) ShowText();
      return CB_OKAY;
    case CB_GETCOUNT:
      return Count();
    case CB_GETCURSEL:
      return dropped_ ? droppedFrom_ : Current();
    case CB_SETCURSEL:
      // An open list closes first, because a later CloseUp(false) would put droppedFrom_ back over
      // the new selection.
      if (dropped_) CloseUp(false);
      // An index past the end clears the selection here, where Select alone would take the last
      // item: 7 in a list of 5 selects nothing and returns CB_ERR.
      Select(int(wParam) < Count() ? int(wParam) : -1, false);
      return int(wParam) >= 0 && int(wParam) < Count() ? LRESULT(wParam) : CB_ERR;
    case CB_GETLBTEXT:
      return SendMessage(list_, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return SendMessage(list_, LB_GETTEXTLEN, wParam, 0);
    case CB_GETITEMDATA:
      return SendMessage(list_, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
      return SendMessage(list_, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING:
      return SendMessage(list_, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return SendMessage(list_, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SHOWDROPDOWN:
      if (Simple()) return FALSE;
      if (wParam) Drop();
      else CloseUp(false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return dropped_ ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = ListScreenRect();
      return TRUE;
    case CB_SETITEMHEIGHT:
      if (LOWORD(std::uintptr_t(lParam)) == 0) return CB_ERR;
      // A variable list's item heights are its own; -1 and the rest set the field's and the rows'.
      if ((style_ & CBS_OWNERDRAWVARIABLE) && int(wParam) >= 0)
        return SendMessage(list_, LB_SETITEMHEIGHT, wParam, lParam) == LB_ERR ? CB_ERR : CB_OKAY;
      itemHeight_ = LOWORD(std::uintptr_t(lParam));
      SendMessage(list_, LB_SETITEMHEIGHT, WPARAM(-1), lParam);
      Layout();
      InvalidateRect(window_, nullptr, TRUE);
      return CB_OKAY;
    case CB_GETITEMHEIGHT:
      if ((style_ & CBS_OWNERDRAWVARIABLE) && int(wParam) >= 0) return SendMessage(list_, LB_GETITEMHEIGHT, wParam, 0);
      return itemHeight_;
    case CB_SETMINVISIBLE:
      if (int(wParam) <= 0) return FALSE;
      visibleRows_ = int(wParam);
      return TRUE;
    case CB_GETMINVISIBLE:
      return visibleRows_;
    case CB_LIMITTEXT:
      if (edit_) SendMessage(edit_, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      return edit_ ? SendMessage(edit_, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      // The combo's message packs both ends into lParam, while EM_SETSEL takes them apart:
      // MAKELPARAM(2, 5) becomes a start of 2 and an end of 5.
      return edit_ ? SendMessage(edit_, EM_SETSEL, LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam))) : CB_ERR;
    case WM_SETTEXT:
      if (edit_) {
        SetWindowText(edit_, lParam ? reinterpret_cast<const char*>(lParam) : "");
        return DefWindowProc(window_, msg, wParam, lParam);
      } else {
        // A drop-down list shows an item's text only: a text that is an item selects it.
        const LRESULT found = lParam ? SendMessage(list_, LB_FINDSTRINGEXACT, WPARAM(-1), lParam) : LB_ERR;
        if (found == LB_ERR) return CB_ERR;
        Select(int(found), false);
        return TRUE;
      }
    case WM_GETTEXT:
      if (edit_) return SendMessage(edit_, msg, wParam, lParam);
      break;
    case WM_GETTEXTLENGTH:
      if (edit_) return SendMessage(edit_, msg, wParam, lParam);
      break;
    case WM_SETFONT:
    case WM_GETFONT:
      return *AnswerFontAndRedraw(
          msg, wParam, lParam, font_, nullptr,
          [&](ViewChange) {
            // Drawn rows keep the height their owner set.
            if (!OwnerDrawn()) itemHeight_ = FontRowHeight(font_, itemHeight_);
            SendMessage(list_, WM_SETFONT, wParam, 0);
            if (edit_) SendMessage(edit_, WM_SETFONT, wParam, lParam);
            // A new font can change itemHeight_, and with it the height of the edit in a simple
            // combo.
            Layout();
          },
          [this] { InvalidateRect(window_, nullptr, TRUE); });
    case WM_SIZE:
      Layout();
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, since Paint fills the face itself and erasing first
      // would make it flicker.
      return 1;
    case WM_PAINT:
      return PaintMessage(window_, wParam, [this](HDC dc) { Paint(dc); });
    case WM_SETFOCUS:
      focused_ = true;
      if (edit_) {
        SetFocus(edit_);
        SendMessage(edit_, EM_SETSEL, 0, LPARAM(-1));
      }
      InvalidateRect(window_, nullptr, TRUE);
      Notify(CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      // The focus going to the combo's own edit stays within the combo, so the list may remain
      // open.
      if (reinterpret_cast<HWND>(wParam) != edit_) CloseUp(false);
      InvalidateRect(window_, nullptr, TRUE);
      Notify(CBN_KILLFOCUS);
      return 0;
    case WM_CAPTURECHANGED:
      // An open list can't follow the mouse once another window has the capture.
      if (dropped_ && reinterpret_cast<HWND>(lParam) != window_) CloseUp(false);
      return 0;
    case WM_GETDLGCODE:
      return kWantArrows | kWantChars;
    case WM_KEYDOWN:
      OnKey(wParam, false);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt keys that OnKey leaves alone must go on to the default procedure, which uses them for
      // menus.
      if (OnKey(wParam, true)) return 0;
      break;
    case WM_CHAR:
      if (!edit_ && wParam >= 0x20 && !dropped_) {
        // A typed letter selects the next item that begins with it.
        const char text[2] = {char(wParam), 0};
        // LB_FINDSTRING starts after the given item and wraps around, so typing the same letter
        // again steps through the items that begin with it. With no selection, -1 starts the
        // search at the top.
        const LRESULT found = SendMessage(list_, LB_FINDSTRING, WPARAM(Current()), reinterpret_cast<LPARAM>(text));
        if (found != LB_ERR) Select(int(found), true);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (dropped_) {
        // The capture gives the click in the combo's client coordinates, while GetWindowRect
        // answers in screen ones. A press inside the list does nothing yet; the release commits
        // it.
        POINT screen = point;
        ClientToScreen(window_, &screen);
        RECT listRect;
        GetWindowRect(list_, &listRect);
        if (!Inside(listRect, screen)) CloseUp(false);
        return 0;
      }
      if (GetFocus() != window_ && GetFocus() != edit_) SetFocus(window_);
      RECT client;
      GetClientRect(window_, &client);
      // A drop-down list opens from a click anywhere on it, a combo with an edit only from its
      // button.
      if (DropDownList() || Inside(ButtonRect(), point)) Drop();
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (!dropped_) return 0;
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The point is relative to the combo, which has the capture, and the list needs its own
      // coordinates. Outside the list nothing happens, so letting go of the button after the click
      // that opened the list does not close it.
      MapWindowPoints(window_, list_, &point, 1);
      RECT listClient;
      GetClientRect(list_, &listClient);
      if (!Inside(listClient, point)) return 0;
      const LRESULT hit = SendMessage(list_, LB_ITEMFROMPOINT, 0, MAKELPARAM(WORD(point.x), WORD(point.y)));
      // The high word is nonzero when the point is on no item, such as the space under the last
      // row. Without this test, a release there would commit the nearest item.
      if (HIWORD(std::uintptr_t(hit)) != 0) return 0;
      SendMessage(list_, LB_SETCURSEL, LOWORD(std::uintptr_t(hit)), 0);
      if (msg == WM_LBUTTONUP) CloseUp(true);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (dropped_) return SendMessage(list_, msg, wParam, lParam);
      // Each message moves by one item whatever its distance: deltas of 120 and 240 both count as
      // a single Up.
      OnKey(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN, false);
      return 0;
    case WM_CTLCOLORLISTBOX:
      // The dropped list asks its owner; the combo's parent answers for both.
      if (HWND parent = GetParent(window_)) return SendMessage(parent, msg, wParam, lParam);
      break;
    case WM_COMMAND:
      // Only the user's typing is an edit change; an item chosen is a selection change alone.
      if (edit_ && reinterpret_cast<HWND>(lParam) == edit_ && !showing_) {
        if (HIWORD(wParam) == EN_CHANGE) Notify(CBN_EDITCHANGE);
        if (HIWORD(wParam) == EN_UPDATE) Notify(CBN_EDITUPDATE);
      }
      // A simple combo's list is the user's to click: its choice becomes the current item.
      if (Simple() && list_ && reinterpret_cast<HWND>(lParam) == list_) {
        if (HIWORD(wParam) == LBN_SELCHANGE) {
          // The list has moved its selection already, so Select would see no change and would not
          // notify the parent.
          ShowText();
          Notify(CBN_SELCHANGE);
        }
        if (HIWORD(wParam) == LBN_DBLCLK) Notify(CBN_DBLCLK);
      }
      return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      return ForwardItemMessage(msg, lParam);
    case WM_ENABLE:
      if (edit_) EnableWindow(edit_, wParam ? TRUE : FALSE);
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
  }
  return DefWindowProc(window_, msg, wParam, lParam);
}

}  // namespace
}  // namespace platform::combo

namespace platform {

void RegisterComboBoxClass() { RegisterControlClass(kComboBoxClassName, combo::ComboProc); }

namespace {
// The class is there before any program code runs.
const bool kComboBoxClassRegistered = (RegisterComboBoxClass(), true);
}  // namespace

}  // namespace platform
