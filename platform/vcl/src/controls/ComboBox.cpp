// TCustomComboBox: the class library's combo box over the platform's "COMBOBOX" window class.
#include <algorithm>

#include "ControlsInternal.h"
#include "vcl/StdCtrls.h"
#include "win32/ComboBox.h"

namespace {

// Wraps a native combo box whose window may come and go while the control lives. Settings stay in
// fields, which CreateParams turns into style bits or CreateWnd sends as messages. DestroyWnd
// saves the items and the selection, and the next CreateWnd restores them. Notifications from the
// window arrive through Dispatch, which syncs the text before it raises change events. This table
// gives the list base class the messages for its item work.
constexpr TItemMessages kComboBoxMessages = {CB_ADDSTRING,   CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                             CB_GETCOUNT,    CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_FINDSTRINGEXACT,
                                             CB_GETITEMDATA, CB_SETITEMDATA};

}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* owner) : TCustomListControl(owner, kComboBoxMessages) {
  // No captured pointer: the dropped list holds the capture itself.
  SetControlStyle({csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 145, 24);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() {
  // From here Dispatch drops messages and Change stays silent, so tearing down the window raises
  // no events on a half-destroyed object.
  Destroying();
  destroyingControl_ = true;
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, kComboBoxClassName);
  // CBS_HASSTRINGS makes an owner-drawn box keep its strings too, so the item messages can read
  // them back.
  params.Style |= CBS_HASSTRINGS | CBS_AUTOHSCROLL;
  if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
  else params.Style |= WS_BORDER;
  switch (style_) {
    case csDropDown: params.Style |= CBS_DROPDOWN; break;
    case csSimple: params.Style |= CBS_SIMPLE; break;
    case csDropDownList: params.Style |= CBS_DROPDOWNLIST; break;
    case csOwnerDrawFixed: params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED; break;
    case csOwnerDrawVariable: params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE; break;
  }
  if (sorted_) params.Style |= CBS_SORT;
}

void TCustomComboBox::CreateWnd() {
  // Read before the window exists, because filling and selecting items below can replace the text.
  const std::string text = Text();
  TWinControl::CreateWnd();
  HWND window = Handle();
  SendMessage(window, CB_SETMINVISIBLE, WPARAM(dropDownCount_), 0);
  if (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable)
    SendMessage(window, CB_SETITEMHEIGHT, WPARAM(-1), MAKELPARAM(WORD(itemHeight_), 0));
  if (HasEdit()) SendMessage(window, CB_LIMITTEXT, WPARAM(maxLength_), 0);
  // RestoreItems maps old positions to new ones, as a sorted list may reorder them: with a saved
  // index of 2 and a map of {1, 2, 0}, item 0 is selected. An index outside the map selects
  // nothing.
  const std::vector<int> newIndex = RestoreItems();
  const int index = savedItemIndex_ >= 0 && savedItemIndex_ < int(newIndex.size()) ? newIndex[std::size_t(savedItemIndex_)] : -1;
  savedItemIndex_ = -1;
  if (index >= 0) SendMessage(window, CB_SETCURSEL, WPARAM(index), 0);
  // Comes after the selection, since CB_SETCURSEL overwrites the edit field and text typed by the
  // user would be lost.
  if (HasEdit() && !text.empty()) SetWindowText(window, text.c_str());
  SyncTextFromWindow();
}

void TCustomComboBox::DestroyWnd() {
  if (HandleAllocated()) {
    // Must happen while the window still exists, as the selection and items are read from it.
    savedItemIndex_ = ItemIndex();
    SaveItems();
  }
  canvas_->FreeHandle();
  TWinControl::DestroyWnd();
}

// Without a window the saved index answers; with one, any negative reply becomes -1.
int TCustomComboBox::ItemIndex() {
  HWND window = ItemWindow();
  if (!window) return savedItemIndex_;
  const LRESULT index = SendMessage(window, CB_GETCURSEL, 0, 0);
  return index < 0 ? -1 : int(index);
}

void TCustomComboBox::SetItemIndex(int value) {
  HWND window = ItemWindow();
  if (!window) {
    savedItemIndex_ = value;
    return;
  }
  if (ItemIndex() == value) return;
  SendMessage(window, CB_SETCURSEL, WPARAM(value), 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the text is synced by hand and no change event is
  // raised.
  SyncTextFromWindow();
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) { SetCreationValue(style_, value); }

void TCustomComboBox::SetDropDownCount(int value) {
  dropDownCount_ = std::max(1, value);
  if (HandleAllocated()) SendMessage(Handle(), CB_SETMINVISIBLE, WPARAM(dropDownCount_), 0);
}

void TCustomComboBox::SetSorted(bool value) { SetCreationValue(sorted_, value); }

void TCustomComboBox::SetMaxLength(int value) {
  maxLength_ = std::max(0, value);
  if (HandleAllocated() && HasEdit()) SendMessage(Handle(), CB_LIMITTEXT, WPARAM(maxLength_), 0);
}

bool TCustomComboBox::DroppedDown() { return HandleAllocated() && SendMessage(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }

void TCustomComboBox::SetDroppedDown(bool value) { SendMessage(Handle(), CB_SHOWDROPDOWN, value ? 1 : 0, 0); }

int TCustomComboBox::ItemHeight() {
  // The window knows the height unless the box is owner-drawn, where the field is what CreateWnd
  // sends to it.
  if (HandleAllocated() && (style_ != csOwnerDrawFixed && style_ != csOwnerDrawVariable))
    return int(SendMessage(Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0));
  return itemHeight_;
}

void TCustomComboBox::SetItemHeight(int value) {
  if (value <= 0 || value == itemHeight_) return;
  itemHeight_ = value;
  if (HandleAllocated() && (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable))
    SendMessage(Handle(), CB_SETITEMHEIGHT, WPARAM(-1), MAKELPARAM(WORD(value), 0));
}

void TCustomComboBox::Clear() {
  Items()->Clear();
  SetText("");
}

void TCustomComboBox::Change() {
  if (OnChange && !destroyingControl_) OnChange(this);
}

void TCustomComboBox::Select() {
  // OnSelect replaces OnChange for a selection; OnChange hears of it only when OnSelect is unset.
  if (OnSelect) OnSelect(this);
  else Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::Dispatch(TMessage& message) {
  if (destroyingControl_) return;
  if (message.Msg == CN_COMMAND) {
    switch (HIWORD(message.WParam)) {
      case CBN_SELCHANGE:
        // Synced first so that handlers called by Click and Select already see the new text.
        SyncTextFromWindow();
        Click();
        Select();
        break;
      case CBN_EDITCHANGE:
        SyncTextFromWindow();
        Change();
        break;
      case CBN_DROPDOWN:
        DropDown();
        break;
      case CBN_CLOSEUP:
        CloseUp();
        break;
    }
    // Command notifications end here, including codes without a case, and do not reach the base
    // class.
    return;
  }
  if (message.Msg == CN_DRAWITEM) {
    CNDrawItem(message);
    return;
  }
  if (message.Msg == CN_MEASUREITEM) {
    CNMeasureItem(message);
    return;
  }
  TWinControl::Dispatch(message);
}
