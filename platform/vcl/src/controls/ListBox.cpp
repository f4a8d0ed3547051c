// TCustomListBox: the class library's list box over the platform's "LISTBOX" window class.
#include <algorithm>

#include "ControlsInternal.h"
#include "vcl/StdCtrls.h"
#include "win32/Clock.h"
#include "win32/Gdi.h"
#include "win32/ListBox.h"
#include "win32/Utf8.h"

namespace {

// How long typed characters add up to one search text.
constexpr DWORD kTypeAheadMs = 500;

}  // namespace

// --- TCustomListBox ----------------------------------------------------------------------------------

namespace {

// The initialisers fill TItemMessages by position, so their order has to follow its fields.
// TCustomListControl and its strings reach the window through this table alone, which keeps their
// code free of list box message names.
constexpr TItemMessages kListBoxMessages = {LB_ADDSTRING,   LB_INSERTSTRING, LB_DELETESTRING,    LB_RESETCONTENT,
                                            LB_GETCOUNT,    LB_GETTEXT,      LB_GETTEXTLEN,      LB_FINDSTRINGEXACT,
                                            LB_GETITEMDATA, LB_SETITEMDATA};

}  // namespace

TCustomListBox::TCustomListBox(TComponent* owner)
    : TCustomListControl(owner, kListBoxMessages) {
  SetControlStyle({csSetCaption, csDoubleClicks, csOpaque});
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

// Once destroyingControl_ is set, Dispatch drops its messages and ItemWindow stops asking for a
// window that does not exist yet.
TCustomListBox::~TCustomListBox() {
  Destroying();
  destroyingControl_ = true;
}

void TCustomListBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, kListBoxClassName);
  // LBS_HASSTRINGS makes the window keep the texts even when owner drawn, and SaveItems depends on
  // reading them back. LBS_NOTIFY makes it send LBN_SELCHANGE and LBN_DBLCLK, from which Dispatch
  // raises Click and DblClick.
  params.Style |= WS_HSCROLL | WS_VSCROLL | LBS_HASSTRINGS | LBS_NOTIFY;
  if (style_ == lbOwnerDrawFixed) params.Style |= LBS_OWNERDRAWFIXED;
  if (style_ == lbOwnerDrawVariable) params.Style |= LBS_OWNERDRAWVARIABLE;
  if (sorted_) params.Style |= LBS_SORT;
  // extendedSelect_ only picks which kind of multiple selection is used; with multiSelect_ off it
  // has no effect.
  if (multiSelect_) params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (!integralHeight_) params.Style |= LBS_NOINTEGRALHEIGHT;
  if (columns_ > 0) params.Style |= LBS_MULTICOLUMN;
  if (borderStyle_ == bsSingle) {
    if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
    else params.Style |= WS_BORDER;
  }
}

// Rebuilds the state that DestroyWnd saved, in order: heights and widths first, then the items,
// then the selection, which can only be set on items that exist. An index set while there was no
// window is applied here too.
void TCustomListBox::CreateWnd() {
  TWinControl::CreateWnd();
  HWND window = Handle();
  if (style_ != lbStandard) SendMessage(window, LB_SETITEMHEIGHT, 0, MAKELPARAM(WORD(itemHeight_), 0));
  UpdateColumnWidth();
  if (scrollWidth_ > 0) SendMessage(window, LB_SETHORIZONTALEXTENT, WPARAM(scrollWidth_), 0);
  // Restored items may land elsewhere, so saved indexes go through this map. With "b", "a" saved
  // and sorting now on, the window holds "a", "b" and the map is {1, 0}: a saved index 0 becomes
  // 1. moved gives -1 for an index outside the map.
  const std::vector<int> newIndex = RestoreItems();
  auto moved = [&](int k) { return k >= 0 && k < int(newIndex.size()) ? newIndex[std::size_t(k)] : -1; };
  if (multiSelect_) {
    for (int k : savedSelection_)
      if (moved(k) >= 0) SendMessage(window, LB_SETSEL, 1, moved(k));
  }
  if (moved(savedItemIndex_) >= 0) SetItemIndex(moved(savedItemIndex_));
  // The top index is a scroll position rather than an item, so it is not mapped.
  if (!newIndex.empty()) SendMessage(window, LB_SETTOPINDEX, WPARAM(std::max(savedTopIndex_, 0)), 0);
  savedSelection_.clear();
  savedItemIndex_ = -1;
  savedTopIndex_ = 0;
}

// The window owns the items while it exists, so everything is read out before the base class
// destroys it. CreateWnd puts it back.
void TCustomListBox::DestroyWnd() {
  if (HandleAllocated()) {
    HWND window = Handle();
    savedItemIndex_ = ItemIndex();
    savedTopIndex_ = int(SendMessage(window, LB_GETTOPINDEX, 0, 0));
    savedSelection_.clear();
    const int count = int(SendMessage(window, LB_GETCOUNT, 0, 0));
    if (multiSelect_)
      for (int i = 0; i < count; ++i)
        if (SendMessage(window, LB_GETSEL, WPARAM(i), 0) > 0) savedSelection_.push_back(i);
    SaveItems();
  }
  canvas_->FreeHandle();
  TWinControl::DestroyWnd();
}

// --- selection ---------------------------------------------------------------------------------------

int TCustomListBox::ItemIndex() {
  HWND window = ItemWindow();
  if (!window) return savedItemIndex_;
  // A multiple selection has no single current item, so the item with the caret stands for it.
  // LB_ERR, when there is no such item, becomes -1.
  const LRESULT index = SendMessage(window, multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0);
  return index < 0 ? -1 : int(index);
}

// Without a window the value is kept unchecked until CreateWnd. Setting the index by message makes
// the window send no LBN_SELCHANGE, so no Click follows from here.
void TCustomListBox::SetItemIndex(int value) {
  HWND window = ItemWindow();
  if (!window) {
    savedItemIndex_ = value;
    return;
  }
  if (multiSelect_) {
    SendMessage(window, LB_SETCARETINDEX, WPARAM(value), 0);
  } else {
    SendMessage(window, LB_SETCURSEL, WPARAM(value), 0);
  }
}

// LB_GETSEL has three answers: error, unselected and selected. Only the error throws, so a bad
// index is never reported as merely unselected.
bool TCustomListBox::Selected(int index) {
  const LRESULT answer = SendMessage(Handle(), LB_GETSEL, WPARAM(index), 0);
  if (answer == LB_ERR) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return answer > 0;
}

void TCustomListBox::SetSelected(int index, bool value) {
  if (multiSelect_) {
    if (SendMessage(Handle(), LB_SETSEL, value ? 1 : 0, index) == LB_ERR)
      throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return;
  }
  // LB_SETSEL works only on multiple-selection lists, so here the current index is moved instead.
  // Deselecting an item that is not the current one leaves the selection alone.
  if (value) SetItemIndex(index);
  else if (ItemIndex() == index) SetItemIndex(-1);
}

// A single-selection list answers LB_GETSELCOUNT with LB_ERR, which callers see as -1.
int TCustomListBox::SelCount() {
  const LRESULT count = SendMessage(Handle(), LB_GETSELCOUNT, 0, 0);
  return count == LB_ERR ? -1 : int(count);
}

void TCustomListBox::SelectAll() {
  // An item index of -1 makes LB_SETSEL apply to the whole list.
  if (multiSelect_) SendMessage(Handle(), LB_SETSEL, 1, -1);
}

void TCustomListBox::ClearSelection() {
  if (multiSelect_) SendMessage(Handle(), LB_SETSEL, 0, -1);
  else SetItemIndex(-1);
}

void TCustomListBox::Clear() { Items()->Clear(); }

int TCustomListBox::TopIndex() { return int(SendMessage(Handle(), LB_GETTOPINDEX, 0, 0)); }

void TCustomListBox::SetTopIndex(int value) {
  if (TopIndex() != value) SendMessage(Handle(), LB_SETTOPINDEX, WPARAM(value), 0);
}

// An index equal to the count is accepted when the list has items; an index beyond that, or below
// zero, gives an empty rectangle at the origin.
TRect TCustomListBox::ItemRect(int index) {
  RECT rect{};
  const int count = Count();
  if (index == count && count > 0) {
    // Where an item after the last would go.
    SendMessage(Handle(), LB_GETITEMRECT, WPARAM(count - 1), reinterpret_cast<LPARAM>(&rect));
    const LONG height = rect.bottom - rect.top;
    // The last item's rectangle is moved down by its own height: with three items and the last at
    // 32 to 48, index 3 gives 48 to 64.
    rect.top += height;
    rect.bottom += height;
  } else if (index >= 0 && index < count) {
    SendMessage(Handle(), LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rect));
  }
  return TRect{rect.left, rect.top, rect.right, rect.bottom};
}

// Starts at the top item because earlier ones are scrolled out of view. A miss gives -1, or the
// item count when existing is false, which is where an appended item would go.
int TCustomListBox::ItemAtPos(TPoint pos, bool existing) {
  const int count = Count();
  for (int index = std::max(0, TopIndex()); index < count; ++index) {
    const TRect rect = ItemRect(index);
    // In one column the rows only go further down, so the search can stop below the client area.
    // With several columns a later item may be back at the top.
    if (rect.top > ClientRect().bottom && columns_ == 0) break;
    // Right and bottom edges are excluded, so a point on the border of two rows belongs to the
    // lower one only.
    if (pos.x >= rect.left && pos.x < rect.right && pos.y >= rect.top && pos.y < rect.bottom) return index;
  }
  return existing ? -1 : count;
}

// --- properties ----------------------------------------------------------------------------------------

int TCustomListBox::ItemHeight() {
  if (style_ == lbStandard && HandleAllocated()) return int(SendMessage(Handle(), LB_GETITEMHEIGHT, 0, 0));
  return itemHeight_;
}

void TCustomListBox::SetItemHeight(int value) {
  if (value <= 0 || value == itemHeight_) return;
  itemHeight_ = value;
  // A standard list keeps the window's own height. The value is still stored, and CreateWnd sends
  // it once the style is an owner-drawn one.
  if (HandleAllocated() && style_ != lbStandard) SendMessage(Handle(), LB_SETITEMHEIGHT, 0, MAKELPARAM(WORD(value), 0));
}

void TCustomListBox::SetStyle(TListBoxStyle value) { SetCreationValue(style_, value); }

void TCustomListBox::SetMultiSelect(bool value) { SetCreationValue(multiSelect_, value); }

void TCustomListBox::SetExtendedSelect(bool value) { SetCreationValue(extendedSelect_, value); }

// Sorting is a creation style, read in CreateParams; an existing list box cannot take LBS_SORT
// later.
void TCustomListBox::SetSorted(bool value) { SetCreationValue(sorted_, value); }

void TCustomListBox::SetColumns(int value) {
  value = std::max(0, value);
  if (value == columns_) return;
  // Only crossing zero changes LBS_MULTICOLUMN and needs a new window. Going from 0 to 3 recreates
  // it, while going from 3 to 4 just changes the column width.
  const bool layoutChanges = (value == 0) != (columns_ == 0);
  columns_ = value;
  if (!HandleAllocated()) return;
  if (layoutChanges) RecreateWnd();
  else UpdateColumnWidth();
}

void TCustomListBox::SetIntegralHeight(bool value) { SetCreationValue(integralHeight_, value); }

void TCustomListBox::SetBorderStyle(TBorderStyle value) { SetCreationValue(borderStyle_, value); }

void TCustomListBox::SetScrollWidth(int value) {
  scrollWidth_ = std::max(0, value);
  if (HandleAllocated()) SendMessage(Handle(), LB_SETHORIZONTALEXTENT, WPARAM(scrollWidth_), 0);
}

void TCustomListBox::UpdateColumnWidth() {
  if (!HandleAllocated() || columns_ <= 0) return;
  // The division rounds down, so 100 pixels in 3 columns give 33 each. The minimum of 1 covers a
  // client area narrower than the number of columns.
  const int width = std::max(1, ClientWidth() / columns_);
  SendMessage(Handle(), LB_SETCOLUMNWIDTH, WPARAM(width), 0);
}

// --- drawing and messages ---------------------------------------------------------------------------------

void TCustomListBox::KeyPress(char32_t& key) {
  TWinControl::KeyPress(key);
  // The base class runs first and may change the key; a key set to 0 there fails the control
  // character test and ends the search here.
  if (!AutoComplete || key < 0x20 || key == 0x7F || multiSelect_) return;
  const DWORD now = GetTickCount();
  // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
  // gives 32 ms, so the text typed so far is kept.
  if (now - lastTyped_ >= kTypeAheadMs) typed_.clear();
  lastTyped_ = now;
  platform::utf8::Append(typed_, key);
  // Starting after -1 searches the whole list for the first item beginning with the typed text. On
  // a miss the key passes on unchanged and typed_ keeps the character.
  const LRESULT found = SendMessage(Handle(), LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(typed_.c_str()));
  if (found == LB_ERR) return;
  // Clearing the key marks it as used, so that it is not searched for a second time.
  key = 0;
  if (int(found) != ItemIndex()) {
    SetItemIndex(int(found));
    // Setting the index sends no notification, so Click is raised by hand, and only when the item
    // really changed.
    Click();
  }
}

void TCustomListBox::Dispatch(TMessage& message) {
  if (destroyingControl_) return;
  switch (message.Msg) {
    case CN_COMMAND:
      switch (HIWORD(message.WParam)) {
        case LBN_SELCHANGE:
          Click();
          break;
        case LBN_DBLCLK:
          DblClick();
          break;
      }
      return;
    case CN_DRAWITEM:
      CNDrawItem(message);
      return;
    case CN_MEASUREITEM:
      CNMeasureItem(message);
      return;
    case WM_SIZE:
      // The base class handles the new size first, since UpdateColumnWidth divides the client
      // width.
      TWinControl::Dispatch(message);
      UpdateColumnWidth();
      return;
    default:
      break;
  }
  TWinControl::Dispatch(message);
}
