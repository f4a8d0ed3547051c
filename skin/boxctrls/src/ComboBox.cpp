// The skinned combo box's behaviour: items held by its drop-down list, selection and its events,
// opening and closing the list (its mouse tracking is the drop-down tracker's), the keyboard,
// type-ahead, and the edit style's inner edit with completion.
#include "skin/boxctrls/ComboBox.h"

#include "skin/boxctrls/CustomEdit.h"
#include "skin/boxctrls/DropDownTracker.h"
#include "vcl/ControlMessages.h"
#include "win32/Clock.h"
#include "win32/Input.h"
#include "win32/ListBox.h"

namespace {

// Code points in a UTF-8 string (continuation bytes not counted).
int CodePoints(const std::string& s) {
  // Each byte outside the pattern 10xxxxxx starts a code point. "é" is the bytes C3 A9: C3 counts,
  // A9 does not, so the result is 1. The callers need characters rather than bytes, both to
  // recognise a one-character search and to place the edit's selection.
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Utf8(char32_t c) {
  // The first byte carries the length mark and the high bits, each following byte six more bits
  // under 0x80. U+20AC takes the three-byte branch: E0|2, 80|02, 80|2C give E2 82 AC.
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

// Type-ahead forgets what was typed after this pause; completion waits this long between runs.
constexpr DWORD kSearchPauseMs = 499;
constexpr DWORD kCompletionPauseMs = 200;

}  // namespace

TspSkinCustomComboBox::TspSkinCustomComboBox(TComponent* owner)
    : TspDropDownComboOf(owner, TControlStyle{csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks}) {
  // A release over the list accepts the current item; a release anywhere else closes the list and
  // restores the earlier one.
  tracker_.Attach(listBox_, [this](bool overList) { CloseUp(overList); });
  CalcRects();
  SetSkinDataName("combobox");
}

TspSkinCustomComboBox::~TspSkinCustomComboBox() {
  // The inner edit goes first, with its own procedure back; the list goes with the base.
  if (edit_) {
    // Deleting the edit can still send it window messages. With the hook in place they would run
    // EditWindowProcHook on a combo that is half torn down.
    edit_->WindowProc = oldEditWindowProc_;
    delete edit_;
    edit_ = nullptr;
  }
}

void TspSkinCustomComboBox::Notification(TComponent* component, TOperation operation) {
  TspDropDownComboOf::Notification(component, operation);
  // The edit is a component owned by the combo, so it can be removed from outside HideEditor too.
  // Clearing the pointer keeps the `if (edit_)` tests used throughout this class valid.
  if (operation == opRemove && component == edit_) edit_ = nullptr;
}

bool TspSkinCustomComboBox::Loading() const {
  const auto state = ComponentState();
  // Designing counts as loading, so SetItemIndex raises no OnClick and no Change in the form
  // designer either.
  return state.Contains(csLoading) || state.Contains(csDesigning);
}

HWND TspSkinCustomComboBox::InnerList() const { return listBox_->ListBox()->Handle(); }
void TspSkinCustomComboBox::SetListIndex(int value) { listBox_->SetItemIndex(value); }

void TspSkinCustomComboBox::SetItems(const TStrings* value) { listBox_->Items()->Assign(value); }
int TspSkinCustomComboBox::ItemIndex() const { return ListIndex(); }

void TspSkinCustomComboBox::SetItemIndex(int value) {
  SetListIndex(value);
  // Read back from the list rather than taken from `value`, since the list decides what is
  // current. With no current item the text stays as it was.
  const int index = ListIndex();
  if (ListCount() > 0 && index != -1) SetText(Items()->Get(index));
  // Moves the point a cancelled CloseUp returns to: after this call, folding the open list without
  // accepting keeps this item.
  oldItemIndex_ = index;
  if (style_ == spcbFixedStyle) Repaint();
  if (Loading()) return;
  if (OnClick) OnClick(this);
  Change();
}

void TspSkinCustomComboBox::SetCharCase(TEditCharCase value) {
  charCase_ = value;
  if (edit_) edit_->SetCharCase(value);
}

void TspSkinCustomComboBox::SetDefaultColor(TColor value) {
  defaultColor_ = value;
  // The colour is kept in any case, but it shows only while no skin record is in use; ShowEditor
  // also reads it when it makes a new edit.
  if (SkinRecordIndex != -1) return;
  Invalidate();
  if (edit_) edit_->SetColor(value);
}

void TspSkinCustomComboBox::SetSorted(bool value) { listBox_->SetSorted(value); }
TStrings* TspSkinCustomComboBox::TabWidths() const { return listBox_->TabWidths(); }

void TspSkinCustomComboBox::SetTabWidths(const TStrings* value) {
  listBox_->TabWidths()->Assign(value);
  listBox_->Invalidate();
  Invalidate();
}

int TspSkinCustomComboBox::SelStart() const { return edit_ ? edit_->SelStart() : 0; }
void TspSkinCustomComboBox::SetSelStart(int value) {
  if (edit_) edit_->SetSelStart(value);
}
int TspSkinCustomComboBox::SelLength() const { return edit_ ? edit_->SelLength() : 0; }
void TspSkinCustomComboBox::SetSelLength(int value) {
  if (edit_) edit_->SetSelLength(value);
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void TspSkinCustomComboBox::ListOpening() {
  // The focus goes to the edit before the list shows, because the edit's hook is what handles the
  // keys for the open list in edit style.
  if (edit_ && edit_->CanFocus()) edit_->SetFocus();
  // Remembered so that CloseUp can undo moves made in the list that were not accepted.
  oldItemIndex_ = ListIndex();
}

void TspSkinCustomComboBox::CloseUp(bool AcceptChanges) {
  // HideList answers false when there was nothing to close, which makes a second call harmless: no
  // event fires twice and no selection is put back.
  if (!HideList()) return;
  const int index = ListIndex();
  if (index < 0) {
    SetListIndex(oldItemIndex_);
  } else if (index < ListCount() && AcceptChanges) {
    const std::string item = Items()->Get(index);
    if (edit_) {
      // Setting the edit's text reaches the combo's own text through EditChange, so only the
      // branch without an edit calls SetText itself.
      edit_->SetText(item);
      edit_->SelectAll();
    } else {
      SetText(item);
      Repaint();
    }
    if (OnClick) OnClick(this);
    Change();
  } else {
    // Cancelled: the keys or the pointer may have moved the list's current item, while the text
    // still belongs to the old one.
    SetListIndex(oldItemIndex_);
  }
  Repaint();
  if (AcceptChanges && OnCloseUp) OnCloseUp(this);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TspSkinCustomComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  tracker_.EndDrag();
  TspSkinCustomControl::MouseUp(button, shift, x, y);
  if (tracker_.Released(x, y)) Repaint();
}

void TspSkinCustomComboBox::EditCancelMode(TControl* sender) {
  tracker_.CancelFrom(sender);
}

// ---------------------------------------------------------------------------------------------
// Keyboard

void TspSkinCustomComboBox::MoveIndex(int index, bool setIndex) {
  // With setIndex the move is a real selection, with text, OnClick and Change; without it only the
  // list's current item moves, and CloseUp decides later whether it counts.
  setIndex ? SetItemIndex(index) : SetListIndex(index);
}

void TspSkinCustomComboBox::KeyPress(char32_t& key) {
  TspSkinCustomControl::KeyPress(key);
  if (key >= U' ' && key != 127) FindLBItem(Utf8(key));
}

void TspSkinCustomComboBox::FindLBItem(const std::string& S) {
  if (!listBox_) return;
  std::string search = S;
  if (AutoComplete) {
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000010 it
    // gives 0x110, or 272 ms, and the typed text is kept. A pause of 499 ms still continues the
    // search, 500 ms starts a new one.
    if (now - lastKeyTime_ > kSearchPauseMs) searchText_.clear();
    lastKeyTime_ = now;
    searchText_ += S;
    search = searchText_;
  }
  if (search.empty()) return;
  // One character searches after the current item and wraps; more search from the top.
  const WPARAM start = CodePoints(search) == 1 ? WPARAM(ListIndex()) : WPARAM(-1);
  // LB_FINDSTRING matches the start of an item, ignoring case, and begins after `start`. With item
  // 3 current, a single "b" tries item 4 first and comes back to item 3 last, so repeating the
  // letter after a pause steps through its items. With no current item, start is -1 and the search
  // begins at the top.
  const LRESULT found = SendMessage(InnerList(), LB_FINDSTRING, start, reinterpret_cast<LPARAM>(search.c_str()));
  if (found != LB_ERR) SetItemIndex(int(found));
}

// ---------------------------------------------------------------------------------------------
// Edit style

void TspSkinCustomComboBox::SetStyle(TspSkinCustomComboBoxStyle value) {
  // Outside the designer, setting the same style again is not skipped: it copies the text into the
  // edit and lays the combo out again.
  if (value == style_ && ComponentState().Contains(csDesigning)) return;
  style_ = value;
  if (value == spcbEditStyle) {
    // A second switch keeps the edit there is.
    if (!edit_) ShowEditor();
    if (!ComponentState().Contains(csDesigning)) {
      if (TabStop()) {
        SetTabStop(false);
        edit_->SetTabStop(true);
      } else {
        edit_->SetTabStop(false);
      }
    }
    edit_->SetText(Text());
    if (Focused() && edit_->CanFocus()) edit_->SetFocus();
  } else if (edit_) {
    HideEditor();
  }
  CalcRects();
  Repaint();
}

void TspSkinCustomComboBox::ShowEditor() {
  edit_ = new TspCustomEdit(this);
  edit_->SetParent(this);
  edit_->SetColor(defaultColor_);
  edit_->SetAutoSize(false);
  edit_->SetHideSelection(HideSelection);
  edit_->SetVisible(true);
  edit_->SetEditTransparent(false);
  // Saved before the hook replaces it: the hook passes messages on through it, and HideEditor and
  // the destructor put it back.
  oldEditWindowProc_ = edit_->WindowProc;
  edit_->WindowProc = [this](TMessage& message) { EditWindowProcHook(message); };
  edit_->OnCancelMode = [this](TControl* sender) { EditCancelMode(sender); };
  edit_->OnChange = [this](TObject* sender) { EditChange(sender); };
  // The edit's key events are raised again with the combo as sender, so users of the combo need
  // not know that an inner edit exists.
  edit_->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
  };
  edit_->OnKeyPress = [this](TObject*, char32_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
  };
  edit_->OnKeyUp = [this](TObject*, WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
  };
  edit_->SetCharCase(charCase_);
  ApplyEditFont();
  // Skinned, the edit draws its text over the combo's face.
  if (SkinRecordIndex != -1) edit_->SetEditTransparent(true);
  CalcRects();
}

void TspSkinCustomComboBox::HideEditor() {
  if (!edit_) return;
  TspCustomEdit* edit = edit_;
  // Cleared before the edit is hidden and deleted, so that anything these steps set off in the
  // combo finds no edit rather than a dying one.
  edit_ = nullptr;
  edit->SetVisible(false);
  edit->WindowProc = oldEditWindowProc_;
  oldEditWindowProc_ = nullptr;
  delete edit;
}

void TspSkinCustomComboBox::ApplyEditFont() {
  if (!edit_) return;
  TFont* font = edit_->Font();
  // Three sources: the record's whole font, the default font in the record's colour when
  // UseSkinFont is off, or the combo's own font without a record. The order below matters too: the
  // active colour replaces the chosen one, and the disabled colour, set last, wins over both.
  if (SkinRecordIndex != -1 && record_ && UseSkinFont) {
    font->SetStyle(record_->fontstyle);
    font->SetHeight(record_->fontheight);
    font->SetName(record_->fontname);
    font->SetColor(record_->fontcolor);
  } else if (SkinRecordIndex != -1 && record_) {
    font->Assign(DefaultFont());
    font->SetColor(record_->fontcolor);
  } else {
    font->SetName(Font()->Name());
    font->SetStyle(Font()->Style());
    font->SetHeight(Font()->Height());
    font->SetColor(Font()->Color());
  }
  font->SetCharset(ItemCharset());
  if (record_ && SkinRecordIndex != -1 && record_->activeskinrect.right > record_->activeskinrect.left &&
      (edit_->Focused() || tracker_.MouseIn()))
    font->SetColor(record_->activefontcolor);
  if (!Enabled()) font->SetColor(GetDisabledFontColor());
}

void TspSkinCustomComboBox::SetEditFontColor(TColor color) {
  if (edit_) edit_->Font()->SetColor(color);
  Invalidate();
}

void TspSkinCustomComboBox::EditChange(TObject*) {
  completionDue_ = true;
  // Set while the edit is the source of the change. Dispatch then leaves the edit's text alone,
  // which would otherwise be rewritten under the user's caret, and calls Change for the typing.
  editChanging_ = true;
  const std::string text = edit_->Text();
  if (!text.empty() && listBox_) {
    const LRESULT found = SendMessage(InnerList(), LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    // With AutoComplete the matching item becomes current; without it the list only scrolls to the
    // item and the selection stays.
    if (found != LB_ERR) SendMessage(InnerList(), AutoComplete ? LB_SETCURSEL : LB_SETTOPINDEX, WPARAM(found), 0);
  }
  SetText(text);
  editChanging_ = false;
}

void TspSkinCustomComboBox::EditUp(bool setText) {
  const int index = ListIndex();
  // Covers both the first item and no current item (-1).
  if (index <= 0) return;
  SetListIndex(index - 1);
  if (!setText) return;
  SetText(Items()->Get(index - 1));
  if (edit_) edit_->SelectAll();
  if (OnClick) OnClick(this);
}

void TspSkinCustomComboBox::EditDown(bool setText) {
  const int index = ListIndex();
  // With no current item, index is -1 and the step lands on item 0. An empty list gives -1 >= -1
  // and stops here.
  if (index >= ListCount() - 1) return;
  SetListIndex(index + 1);
  if (!setText) return;
  SetText(Items()->Get(index + 1));
  if (edit_) edit_->SelectAll();
  if (OnClick) OnClick(this);
}

void TspSkinCustomComboBox::FindLBItemFromEdit() {
  if (!listBox_ || !edit_) return;
  const DWORD now = GetTickCount();
  // The time stamp is shared with type-ahead. Leaving early keeps completionDue_ set, so a later
  // key release can still complete the text.
  if (now - lastKeyTime_ <= kCompletionPauseMs) return;
  lastKeyTime_ = now;
  const std::string typed = Text();
  const LRESULT found =
      typed.empty() ? LB_ERR
                    : SendMessage(InnerList(), LB_FINDSTRING, CodePoints(typed) == 1 ? WPARAM(ListIndex()) : WPARAM(-1),
                                  reinterpret_cast<LPARAM>(typed.c_str()));
  if (found != LB_ERR) {
    SetItemIndex(int(found));
    if (edit_) {
      // Selected, so that typing on overwrites the guess.
      const int typedLength = CodePoints(typed);
      // Typed "ap" and found "apple": the selection starts at 2 and covers 3 characters, "ple".
      // Both numbers count code points, not bytes.
      edit_->SetSelStart(typedLength);
      edit_->SetSelLength(CodePoints(Text()) - typedLength);
    }
  }
  // Done for what was typed; the completion's own change of the text is no typing.
  completionDue_ = false;
}

void TspSkinCustomComboBox::EditWindowProcHook(TMessage& message) {
  const bool active = SkinRecordIndex != -1 && record_ &&
                      record_->activeskinrect.right > record_->activeskinrect.left;
  auto passOn = [&] {
    if (oldEditWindowProc_) oldEditWindowProc_(message);
  };
  switch (message.Msg) {
    case WM_SETFOCUS:
      if (active) SetEditFontColor(record_->activefontcolor);
      passOn();
      Invalidate();
      return;
    case WM_KILLFOCUS:
      // Focus leaving the edit cancels the open list; the item that was current at opening comes
      // back.
      if (IsPopupVisible()) CloseUp(false);
      if (active) SetEditFontColor(record_->fontcolor);
      passOn();
      Invalidate();
      return;
    case CM_WANTSPECIALKEY:
    case CM_POPUPKEY:
      // While the list is open its keys are the list's, not the dialog's nor the form's.
      if (IsPopupVisible() && TspDropDownTracker::OpenListTakes(WORD(message.WParam))) {
        message.Result = 1;
        return;
      }
      passOn();
      return;
    case WM_CHAR:
      // The edit hands Enter's and Escape's characters to the form's buttons.
      if (listTookKey_ && (message.WParam == VK_RETURN || message.WParam == VK_ESCAPE)) {
        listTookKey_ = false;
        return;
      }
      listTookKey_ = false;
      // A control character (Ctrl+A's) types nothing: the keys that made it complete nothing.
      if (message.WParam < 32 || message.WParam == 127) completionDue_ = false;
      passOn();
      return;
    case WM_KEYDOWN:
      // Each new key press starts clean, so a mark left by a key whose character never came cannot
      // swallow a later Enter.
      listTookKey_ = false;
      switch (message.WParam) {
        case VK_RETURN:
        case VK_ESCAPE:
          // The key that closes the list ends there: the form's preview and buttons would take it.
          if (IsPopupVisible()) {
            CloseOnKey(WORD(message.WParam));
            // The same press still produces a WM_CHAR; this mark makes the case above drop it.
            listTookKey_ = true;
            return;
          }
          break;
        case VK_PRIOR:
          if (IsPopupVisible()) EditPageUp1(false);
          break;
        case VK_NEXT:
          if (IsPopupVisible()) EditPageDown1(false);
          break;
        case VK_UP:
          // The arrows change the item and never reach the edit, which would move its caret with
          // them.
          EditUp(true);
          return;
        case VK_DOWN:
          EditDown(true);
          return;
        default:
          break;
      }
      passOn();
      return;
    case WM_SYSKEYDOWN:
      // Alt+Down opens the list and Alt+Up folds it, as on the combo without an edit.
      if (message.WParam == VK_DOWN) {
        if (!IsPopupVisible()) DropDown();
        return;
      }
      if (message.WParam == VK_UP) {
        if (IsPopupVisible()) CloseUp(false);
        return;
      }
      passOn();
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const TFontCharset charset = ItemCharset();
      const WPARAM key = message.WParam;
      if (charset == 128 || charset == 134 || charset == 136) {
        // An input method's composed text replaces the selected completion.
        if (key == VK_DELETE || key == VK_BACK) {
          passOn();
          return;
        }
        if (edit_) edit_->ClearSelection();
        passOn();
        if (AutoComplete) FindLBItemFromEdit();
        return;
      }
      passOn();
      // A letter released with Ctrl (Ctrl+A, Ctrl+C) typed nothing: no completion moves the caret,
      // also when Ctrl came up before the letter.
      if (message.Msg == WM_KEYUP && key >= 48 && AutoComplete && completionDue_ && GetKeyState(VK_CONTROL) >= 0)
        FindLBItemFromEdit();
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (IsPopupVisible()) CloseUp(false);
      passOn();
      return;
    case WM_ERASEBKGND:
      if (!edit_->EditTransparent() || !message.WParam) break;
      PaintEditBackground(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_PAINT:
      // The transparent edit draws only its text: the face goes under it first.
      if (edit_->EditTransparent() && edit_->HandleAllocated()) {
        // GetDC leaves the window's update region as it is, so the edit's own WM_PAINT handling
        // afterwards still has its text to draw.
        HDC dc = GetDC(edit_->Handle());
        PaintEditBackground(dc);
        ReleaseDC(edit_->Handle(), dc);
      }
      passOn();
      return;
    case WM_MOUSEWHEEL:
      // The wheel's delta is the high word, so the low 32 bits carry its sign: 120 gives
      // 0x00780000, above zero, and -120 gives 0xFF880000, below. While the list is open only its
      // current item moves and the text waits for CloseUp.
      if (int(std::int32_t(message.WParam)) > 0) {
        EditUp(!IsPopupVisible());
      } else {
        EditDown(!IsPopupVisible());
      }
      passOn();
      return;
    default:
      passOn();
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// Messages

void TspSkinCustomComboBox::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  CalcRects();
  if (edit_) {
    ApplyEditFont();
    edit_->SetEditTransparent(SkinRecordIndex != -1);
  }
  Repaint();
  if (!listBox_) return;
  listBox_->SetSkinDataName(SkinRecordIndex != -1 && record_ ? record_->listboxname : std::string());
  listBox_->SetSkinData(skinData_);
  listBox_->UpDateScrollBar();
  CalcRects();
}

void TspSkinCustomComboBox::Invalidate() {
  TspSkinCustomControl::Invalidate();
  // The skinned edit is transparent and shows the combo's face behind its text, so it has to be
  // redrawn whenever the face is.
  if (SkinRecordIndex != -1 && edit_) edit_->Invalidate();
}

void TspSkinCustomComboBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
      if (edit_ && edit_->CanFocus()) {
        // In edit style the combo hands the focus on at once, and the base class does not see this
        // message.
        edit_->SetFocus();
        return;
      }
      break;
    case WM_MOUSEWHEEL:
      // The inner edit turns the wheel itself.
      if (edit_) return;
      break;
    default:
      break;
  }
  TspDropDownComboOf::Dispatch(message);
  switch (message.Msg) {
    case CM_TEXTCHANGED:
      // Text set by code is copied into the edit; text that came from the edit is not sent back to
      // it.
      if (edit_ && !editChanging_) edit_->SetText(Text());
      if (OnChange) OnChange(this);
      // Only typing needs Change here: SetItemIndex and CloseUp call it themselves after setting
      // the text.
      if (editChanging_) Change();
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // A focused edit keeps the active colour when the pointer leaves; WM_KILLFOCUS in the hook
      // takes it away.
      if (HasActiveFace() && edit_ && !edit_->Focused())
        edit_->Font()->SetColor(message.Msg == CM_MOUSEENTER ? record_->activefontcolor : record_->fontcolor);
      break;
    case CM_ENABLEDCHANGED:
      if (edit_) {
        edit_->Font()->SetColor(!Enabled()                ? GetDisabledFontColor()
                                : SkinRecordIndex == -1 || !record_ ? DefaultFont()->Color()
                                                                    : record_->fontcolor);
      }
      Repaint();
      break;
    default:
      break;
  }
}
