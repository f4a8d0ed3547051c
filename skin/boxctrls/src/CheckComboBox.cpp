// The check combo box: its face and button, the check-list drop-down placed and tracked as the
// combo's, ticking items while the list stays open, the keyboard, and the text of the checked
// items kept in step with every item and state change.
#include "skin/boxctrls/CheckComboBox.h"

#include <algorithm>

#include "skin/controls/ScrollBar.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/draw/PlatformChecks.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "vcl/ControlMessages.h"
#include "win32/ListBox.h"
#include "BoxGeometry.h"
#include "ComboFace.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Empty;

namespace ComboFace = SkinBoxCtrls::ComboFace;

TspSkinCustomCheckComboBox::TspSkinCustomCheckComboBox(TComponent* owner) : TspSkinCustomControl(owner) {
  SetTabStop(true);
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable});
  Font()->SetName("Arial");
  Font()->SetHeight(14);
  Font()->SetColor(clWindowText);
  Font()->SetStyle({});
  SetWidth(120);
  SetHeight(20);
  listBox_ = new TspPopupCheckListBox(this);
  // A release over the list ticks the current item; the list stays open.
  tracker_.Attach(
      listBox_,
      [this](bool overList) {
        if (overList) ToggleCurrent();
      },
      [this](TMessage& message) { AfterListMessage(message); });
  // Every state change, by the user or by code, shows on the face.
  listBox_->CheckList()->OnStateChange = [this](TObject*) { CheckText(); };
  listBox_->OnCheckButtonClick = [this](TObject*) { CloseUp(true); };
  CalcRects();
  SetSkinDataName("combobox");
}

TspSkinCustomCheckComboBox::~TspSkinCustomCheckComboBox() {
  tracker_.Detach();
  if (listBox_) {
    listBox_->CheckList()->OnStateChange = nullptr;
    delete listBox_;
    listBox_ = nullptr;
  }
}

void TspSkinCustomCheckComboBox::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  tracker_.Forget(component);
  if (component == listBox_) listBox_ = nullptr;
  if (component == skinData_) record_ = nullptr;
}

int TspSkinCustomCheckComboBox::ListCount() const { return listBox_ ? listBox_->Items()->Count() : 0; }
int TspSkinCustomCheckComboBox::ListIndex() const { return listBox_ ? listBox_->ItemIndex() : -1; }

TStrings* TspSkinCustomCheckComboBox::Items() const { return listBox_->Items(); }
void TspSkinCustomCheckComboBox::SetItems(const TStrings* value) {
  listBox_->Items()->Assign(value);
  CheckText();
}

bool TspSkinCustomCheckComboBox::Checked(int index) const { return listBox_->Checked(index); }

void TspSkinCustomCheckComboBox::SetChecked(int index, bool value) {
  listBox_->SetChecked(index, value);
  CheckText();
  Repaint();
}

void TspSkinCustomCheckComboBox::CheckText() {
  if (!listBox_) return;
  std::string text;
  const int count = ListCount();
  for (int i = 0; i < count; ++i) {
    if (!listBox_->Checked(i)) continue;
    if (!text.empty()) text += ',';
    text += Items()->Get(i);
  }
  if (text != Text()) {
    SetText(text);
    Invalidate();
  }
}

void TspSkinCustomCheckComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TspSkinCustomCheckComboBox::SetDropDownCount(int value) {
  if (value > 0) dropDownCount_ = value;
}

void TspSkinCustomCheckComboBox::SetDefaultColor(TColor value) {
  defaultColor_ = value;
  if (SkinRecordIndex == -1) Invalidate();
}

bool TspSkinCustomCheckComboBox::Sorted() const { return listBox_->Sorted(); }
void TspSkinCustomCheckComboBox::SetSorted(bool value) {
  listBox_->SetSorted(value);
  CheckText();
}
TCustomImageList* TspSkinCustomCheckComboBox::Images() const { return listBox_->Images(); }
void TspSkinCustomCheckComboBox::SetImages(TCustomImageList* value) {
  listBox_->SetImages(value);
  Repaint();
}
int TspSkinCustomCheckComboBox::ImageIndex() const { return listBox_->ImageIndex(); }
void TspSkinCustomCheckComboBox::SetImageIndex(int value) {
  listBox_->SetImageIndex(value);
  Repaint();
}

bool TspSkinCustomCheckComboBox::ListBoxCaptionMode() const { return listBox_->CaptionMode(); }
void TspSkinCustomCheckComboBox::SetListBoxCaptionMode(bool value) {
  listBox_->SetCaptionMode(value);
  if (SkinRecordIndex != -1) {
    listBox_->SetSkinDataName(ListRecordName());
    listBox_->SetSkinData(skinData_);
  }
}

std::string TspSkinCustomCheckComboBox::ListRecordName() const {
  if (SkinRecordIndex == -1 || !record_ || !skinData_) return {};
  const std::string name = ListBoxCaptionMode() ? "captionchecklistbox" : "checklistbox";
  // A skin without check-list records dresses the list in the combo's own list record (with the
  // built-in check boxes) rather than leaving it in the plain look beside a skinned face.
  if (skinData_->GetControlIndex(name) == -1 && skinData_->GetControlIndex(record_->listboxname) != -1)
    return record_->listboxname;
  return name;
}
std::string TspSkinCustomCheckComboBox::ListBoxCaption() const { return listBox_->Caption(); }
void TspSkinCustomCheckComboBox::SetListBoxCaption(const std::string& value) { listBox_->SetCaption(value); }

void TspSkinCustomCheckComboBox::SetOnListBoxDrawItem(TspDrawSkinItemEvent value) {
  onListBoxDrawItem_ = value;
  listBox_->OnDrawItem = std::move(value);
}

bool TspSkinCustomCheckComboBox::IsPopupVisible() const { return tracker_.IsPopupVisible(); }

bool TspSkinCustomCheckComboBox::CanCancelDropDown() { return tracker_.CanCancelDropDown(); }

// ---------------------------------------------------------------------------------------------
// Opening and closing

void TspSkinCustomCheckComboBox::DropDown() {
  if (ListCount() == 0 || !listBox_) return;
  tracker_.Opening();
  if (OnDropDown) OnDropDown(this);
  if (!listBox_) return;
  const TPoint P = tracker_.PlaceList(ListBoxWidth, std::min(dropDownCount_, ListCount()));
  if (ListIndex() == 0 && ListCount() > 1) {
    // The first row is drawn anew as the current one.
    listBox_->SetItemIndex(1);
    listBox_->SetItemIndex(0);
  }
  listBox_->SetTopIndex(std::max(0, ListIndex()));
  listBox_->Show(P);
}

void TspSkinCustomCheckComboBox::CloseUp(bool AcceptChanges) {
  if (tracker_.TimerMode() != 0) tracker_.StopTimer();
  if (!IsPopupVisible()) return;
  listBox_->Hide();
  if (!AcceptChanges) return;
  Repaint();
  if (OnCloseUp) OnCloseUp(this);
  if (OnClick) OnClick(this);
}

void TspSkinCustomCheckComboBox::ToggleCurrent() {
  const int index = ListIndex();
  // No current item: nothing to toggle.
  if (index < 0 || index >= ListCount()) return;
  SetChecked(index, !Checked(index));
  Change();
  if (OnClick) OnClick(this);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TspSkinCustomCheckComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseDown(button, shift, x, y);
  if (!Focused() && CanFocus()) SetFocus();
  if (button != mbLeft) return;
  tracker_.Press(x, y, true);
}

void TspSkinCustomCheckComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseUp(button, shift, x, y);
  tracker_.EndDrag();
  if (tracker_.Released(x, y)) Repaint();
}

void TspSkinCustomCheckComboBox::MouseMove(TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseMove(shift, x, y);
  tracker_.Move(x, y);
}

void TspSkinCustomCheckComboBox::AfterListMessage(const TMessage& message) {
  switch (message.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
      CheckText();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Keyboard: the keys move the list's current item only; Space ticks it.

void TspSkinCustomCheckComboBox::MoveIndex(int index) {
  if (ListCount() == 0) return;
  listBox_->SetItemIndex(std::clamp(index, 0, ListCount() - 1));
}

void TspSkinCustomCheckComboBox::KeyDown(WORD& key, TShiftState shift) {
  TspSkinCustomControl::KeyDown(key, shift);
  const bool alt = shift.Contains(ssAlt);
  switch (key) {
    case VK_RETURN:
      if (IsPopupVisible()) CloseUp(true);
      break;
    case VK_SPACE:
      ToggleCurrent();
      break;
    case VK_ESCAPE:
      if (IsPopupVisible()) CloseUp(false);
      break;
    case VK_PRIOR:
      MoveIndex(ListIndex() - dropDownCount_ - 1);
      break;
    case VK_NEXT:
      MoveIndex(ListIndex() + dropDownCount_ - 1);
      break;
    case VK_LEFT:
    case VK_UP:
      if (alt) {
        if (IsPopupVisible()) CloseUp(false);
      } else if (ListIndex() > 0) {
        MoveIndex(ListIndex() - 1);
      }
      break;
    case VK_RIGHT:
    case VK_DOWN:
      if (alt) {
        if (!IsPopupVisible()) DropDown();
      } else if (ListIndex() < ListCount() - 1) {
        MoveIndex(ListIndex() + 1);
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Face

bool TspSkinCustomCheckComboBox::Hot() const {
  return record_ && !Empty(record_->activeskinrect) && tracker_.MouseIn();
}

TFontCharset TspSkinCustomCheckComboBox::ItemCharset() const {
  return ComboFace::ItemCharset(skinData_, DefaultFont());
}

void TspSkinCustomCheckComboBox::CalcRects() {
  TRect button, item;
  ComboFace::Areas(Record(), Face, Width(), Height(), button, item);
  tracker_.SetAreas(button, item);
}

TColor TspSkinCustomCheckComboBox::GetDisabledFontColor() const {
  return ComboFace::DisabledFontColor(skinData_, SkinRecordIndex != -1);
}

void TspSkinCustomCheckComboBox::CreateControlDefaultImage(TBitmap* B) {
  CalcRects();
  TCanvas* c = B->Canvas();
  TRect R = Rect(0, 0, B->Width(), B->Height());
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(R);
  Frame3D(c, R, clBtnShadow, clBtnShadow, 1);
  ComboFace::DrawButton(c, ButtonArea(), Record(), Face.SkinPicture, tracker_.ButtonActive(), tracker_.ButtonDown(),
                        Enabled());
  DrawDefaultItem(c);
}

void TspSkinCustomCheckComboBox::CreateControlSkinImage(TBitmap* B) {
  CalcRects();
  if (!record_ || !Face.SkinPicture) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    return;
  }
  if (!Empty(record_->activeskinrect) && (tracker_.MouseIn() || Focused())) {
    const TRect& active = record_->activeskinrect;
    SPUtils::CreateHSkinImage(Face.LeftTopPoint.x, RectWidth(active) - Face.RightTopPoint.x, B, Face.SkinPicture,
                              active, Width(), RectHeight(active), false);
  } else {
    TspSkinCustomControl::CreateControlSkinImage(B);
  }
  ComboFace::DrawButton(B->Canvas(), ButtonArea(), Record(), Face.SkinPicture, tracker_.ButtonActive(),
                        tracker_.ButtonDown(), Enabled());
  DrawSkinItem(B->Canvas());
}

void TspSkinCustomCheckComboBox::DrawDefaultItem(TCanvas* C) {
  ComboFace::DrawDefaultItem(C, ItemArea(), Font(), ItemCharset(), Focused(), defaultColor_, DefaultFont()->Color(),
                             [&](TCanvas* c, const TRect& textRect, int, int) {
                               if (!Enabled()) c->Font()->SetColor(GetDisabledFontColor());
                               c->Brush()->SetStyle(bsClear);
                               SPUtils::SPDrawText2(c, Text(), textRect);
                             });
}

void TspSkinCustomCheckComboBox::DrawSkinItem(TCanvas* C) {
  ComboFace::TspSkinItemLook look;
  look.area = ItemArea();
  look.record = record_;
  look.face = &Face;
  look.focused = Focused();
  look.hot = Hot();
  look.useSkinFont = UseSkinFont;
  look.defaultFont = DefaultFont();
  look.charset = ItemCharset();
  look.enabled = Enabled();
  look.disabledColor = GetDisabledFontColor();
  ComboFace::DrawSkinItem(C, look,
                          [&](TCanvas* c, const TRect& textRect, int, int) { SPUtils::SPDrawText2(c, Text(), textRect); });
}

// ---------------------------------------------------------------------------------------------
// Skin and messages

bool TspSkinCustomCheckComboBox::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinComboBox*>(&record) != nullptr;
}

void TspSkinCustomCheckComboBox::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  record_ = SkinRecordIndex == -1 ? nullptr
                                  : dynamic_cast<const TspDataSkinComboBox*>(
                                        skinData_->ControlRecords[std::size_t(SkinRecordIndex)].get());
}

void TspSkinCustomCheckComboBox::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  CalcRects();
  Repaint();
  if (!listBox_) return;
  listBox_->SetSkinDataName(ListRecordName());
  listBox_->SetSkinData(skinData_);
  listBox_->UpDateScrollBar();
}

void TspSkinCustomCheckComboBox::DefaultFontChange() { Font()->Assign(DefaultFont()); }

void TspSkinCustomCheckComboBox::Dispatch(TMessage& message) {
  if (tracker_.Dispatch(message, [&] { TspSkinCustomControl::Dispatch(message); })) return;
  switch (message.Msg) {
    case WM_ERASEBKGND:
      if (!InWMPaint && message.WParam) PaintWindow(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_SETFOCUS:
      TspSkinCustomControl::Dispatch(message);
      Invalidate();
      return;
    case WM_KILLFOCUS:
      TspSkinCustomControl::Dispatch(message);
      if (IsPopupVisible()) CloseUp(false);
      Invalidate();
      return;
    case WM_MOUSEWHEEL:
      if (int(std::int32_t(message.WParam)) > 0) {
        if (ListIndex() > 0) MoveIndex(ListIndex() - 1);
      } else if (ListIndex() < ListCount() - 1) {
        MoveIndex(ListIndex() + 1);
      }
      message.Result = 0;
      return;
    default:
      break;
  }
  TspSkinCustomControl::Dispatch(message);
  switch (message.Msg) {
    case WM_SIZE:
      CalcRects();
      break;
    case CM_MOUSEENTER:
      tracker_.MouseEnter();
      if (record_ && !Empty(record_->activeskinrect)) Invalidate();
      break;
    case CM_MOUSELEAVE:
      tracker_.MouseLeave();
      if (record_ && !Empty(record_->activeskinrect)) Invalidate();
      break;
    case CM_ENABLEDCHANGED:
      Repaint();
      Change();
      break;
    default:
      break;
  }
}
