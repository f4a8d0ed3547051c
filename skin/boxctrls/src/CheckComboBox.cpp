// The check combo box: its face and button, the check-list drop-down placed and tracked as the
// combo's, ticking items while the list stays open, the keyboard, and the text of the checked
// items kept in step with every item and state change.
#include "skin/boxctrls/CheckComboBox.h"

#include "ComboFace.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinText.h"
#include "vcl/ControlMessages.h"
#include "win32/Input.h"
#include "win32/ListBox.h"

namespace ComboFace = SkinBoxCtrls::ComboFace;

TspSkinCustomCheckComboBox::TspSkinCustomCheckComboBox(TComponent* owner)
    : TspDropDownComboOf(owner,
                         TControlStyle{csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable}) {
  // A release over the list ticks the current item; the list stays open.
  tracker_.Attach(
      listBox_,
      [this](bool overList) {
        if (overList) ToggleCurrent();
      },
      [this](TMessage& message) { AfterListMessage(message); });
  // Every state change, by the user or by code, shows on the face.
  listBox_->CheckList()->OnStateChange = [this](TObject*) { CheckText(); };
  CalcRects();
  SetSkinDataName("combobox");
}

TspSkinCustomCheckComboBox::~TspSkinCustomCheckComboBox() {
  // The list goes with the base, after this part of the combo.
  if (listBox_) listBox_->CheckList()->OnStateChange = nullptr;
}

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

void TspSkinCustomCheckComboBox::SetDefaultColor(TColor value) {
  defaultColor_ = value;
  if (SkinRecordIndex == -1) Invalidate();
}

void TspSkinCustomCheckComboBox::SetSorted(bool value) {
  listBox_->SetSorted(value);
  CheckText();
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

// ---------------------------------------------------------------------------------------------
// Opening and closing

void TspSkinCustomCheckComboBox::CloseUp(bool AcceptChanges) {
  if (!HideList() || !AcceptChanges) return;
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

void TspSkinCustomCheckComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseUp(button, shift, x, y);
  tracker_.EndDrag();
  if (tracker_.Released(x, y)) Repaint();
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

void TspSkinCustomCheckComboBox::MoveIndex(int index, bool) { listBox_->SetItemIndex(index); }

void TspSkinCustomCheckComboBox::KeyDown(WORD& key, TShiftState shift) {
  TspDropDownComboOf::KeyDown(key, shift);
  if (key == VK_SPACE) ToggleCurrent();
}

// ---------------------------------------------------------------------------------------------
// Face

void TspSkinCustomCheckComboBox::CalcRects() {
  TRect button, item;
  ComboFace::Areas(Record(), Face, Width(), Height(), button, item);
  tracker_.SetAreas(button, item);
}

void TspSkinCustomCheckComboBox::CreateControlDefaultImage(TBitmap* B) {
  CalcRects();
  TCanvas* c = B->Canvas();
  TRect R = Rect(0, 0, B->Width(), B->Height());
  DrawDefaultFrame(c, R);
  DrawButton(c);
  DrawDefaultItem(c);
}

void TspSkinCustomCheckComboBox::CreateControlSkinImage(TBitmap* B) {
  CalcRects();
  if (!record_ || !Face.SkinPicture) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    return;
  }
  // The active face's middle is always tiled here.
  DrawSkinSizedFace(B, Focused(), false);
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
  ComboFace::DrawSkinItem(C, SkinItemLook(Focused()),
                          [&](TCanvas* c, const TRect& textRect, int, int) { SPUtils::SPDrawText2(c, Text(), textRect); });
}

// ---------------------------------------------------------------------------------------------
// Skin and messages

void TspSkinCustomCheckComboBox::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  CalcRects();
  Repaint();
  if (!listBox_) return;
  listBox_->SetSkinDataName(ListRecordName());
  listBox_->SetSkinData(skinData_);
  listBox_->UpDateScrollBar();
}

void TspSkinCustomCheckComboBox::Dispatch(TMessage& message) {
  TspDropDownComboOf::Dispatch(message);
  if (message.Msg == CM_ENABLEDCHANGED) {
    Repaint();
    Change();
  }
}
