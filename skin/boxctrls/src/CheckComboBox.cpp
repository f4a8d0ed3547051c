// The check combo box: its face and button, the check-list drop-down placed as the combo's, the
// mouse tracking under the capture that ticks items while the list stays open, the keyboard, and
// the text of the checked items kept in step with every item and state change.
#include "skin/boxctrls/CheckComboBox.h"

#include <algorithm>

#include "skin/controls/ScrollBar.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/draw/PlatformChecks.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ControlMessages.h"
#include "win32/ListBox.h"
#include "BoxGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Contains;
using SkinBoxCtrls::detail::Empty;

namespace {

constexpr UINT_PTR kCheckScrollTimer = 1;
constexpr UINT kCheckScrollStepMs = 25;

}  // namespace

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
  TspListBox* inner = listBox_->ListBox();
  inner->SetTabStop(false);
  inner->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) { ListBoxMouseMove(sender, shift, x, y); };
  oldListWindowProc_ = inner->WindowProc;
  inner->WindowProc = [this](TMessage& message) { ListBoxWindowProcHook(message); };
  // Every state change, by the user or by code, shows on the face.
  listBox_->CheckList()->OnStateChange = [this](TObject*) { CheckText(); };
  listBox_->OnCheckButtonClick = [this](TObject*) { CloseUp(true); };
  CalcRects();
  SetSkinDataName("combobox");
}

TspSkinCustomCheckComboBox::~TspSkinCustomCheckComboBox() {
  StopTimer();
  if (listBox_) {
    listBox_->CheckList()->OnStateChange = nullptr;
    if (listBox_->ListBox()) listBox_->ListBox()->WindowProc = oldListWindowProc_;
    delete listBox_;
    listBox_ = nullptr;
  }
}

void TspSkinCustomCheckComboBox::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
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

bool TspSkinCustomCheckComboBox::IsPopupVisible() const { return listBox_ && listBox_->Visible(); }

bool TspSkinCustomCheckComboBox::CanCancelDropDown() {
  if (!IsPopupVisible()) return false;
  POINT p;
  GetCursorPos(&p);
  const TPoint local = ScreenToClient(TPoint{p.x, p.y});
  return !Contains(Rect(0, 0, Width(), Height()), local.x, local.y);
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void TspSkinCustomCheckComboBox::DropDown() {
  if (ListCount() == 0 || !listBox_) return;
  listEntered_ = false;
  if (timerMode_ != 0) StopTimer();
  if (OnDropDown) OnDropDown(this);
  if (!listBox_) return;
  listBox_->SetWidth(ListBoxWidth > 0 ? ListBoxWidth : Width());
  const int rows = std::min(dropDownCount_, ListCount());
  listBox_->SetHeight(listBox_->CalcHeight(rows));
  TPoint P{Left(), Top() + Height()};
  if (Parent()) P = Parent()->ClientToScreen(P);
  const TRect work = SPUtils::GetMonitorWorkArea(Handle(), true);
  // Above the combo when the work area has no room below; the left edge stays the combo's.
  if (P.y + listBox_->Height() > work.bottom) P.y -= Height() + listBox_->Height();
  if (ListIndex() == 0 && ListCount() > 1) {
    // The first row is drawn anew as the current one.
    listBox_->SetItemIndex(1);
    listBox_->SetItemIndex(0);
  }
  listBox_->SetTopIndex(std::max(0, ListIndex()));
  listBox_->Show(P);
}

void TspSkinCustomCheckComboBox::CloseUp(bool AcceptChanges) {
  if (timerMode_ != 0) StopTimer();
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
  buttonActive_ = Contains(buttonArea_, x, y);
  if (buttonActive_ || Contains(itemArea_, x, y)) {
    buttonDown_ = true;
    Repaint();
    if (!IsPopupVisible()) {
      listEntered_ = false;
      listTracking_ = true;
      DropDown();
      return;
    }
  }
  if (IsPopupVisible()) CloseUp(false);
}

void TspSkinCustomCheckComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseUp(button, shift, x, y);
  if (listTracking_ && listEntered_) {
    ReleaseCapture();
    listTracking_ = false;
    StopTimer();
    POINT p;
    GetCursorPos(&p);
    if (listBox_ && listBox_->ListBox()->HandleAllocated() && WindowFromPoint(p) == listBox_->ListBox()->Handle())
      ToggleCurrent();
  } else {
    listTracking_ = false;
  }
  bool repaint = false;
  if (buttonDown_) {
    buttonDown_ = false;
    repaint = true;
  }
  // No leave message follows a release outside while the combo held the capture.
  if (!Contains(Rect(0, 0, Width(), Height()), x, y) && (mouseIn_ || buttonActive_)) {
    mouseIn_ = false;
    buttonActive_ = false;
    repaint = true;
  }
  if (repaint) Repaint();
}

void TspSkinCustomCheckComboBox::MouseMove(TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseMove(shift, x, y);
  if (listTracking_) {
    ProcessListBox();
    return;
  }
  if (HandleAllocated() && GetCapture() == Handle()) {
    const bool in = Contains(Rect(0, 0, Width(), Height()), x, y);
    if (in != mouseIn_) {
      mouseIn_ = in;
      Invalidate();
    }
  }
  const bool active = Contains(buttonArea_, x, y);
  if (active != buttonActive_) {
    buttonActive_ = active;
    Repaint();
  }
}

void TspSkinCustomCheckComboBox::ProcessListBox() {
  if (!listBox_) return;
  TspListBox* inner = listBox_->ListBox();
  if (!inner->HandleAllocated()) return;
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(inner->Handle(), &p);
  const bool bar = listBox_->ScrollBar() != nullptr;
  int direction = 0;
  if (p.y < 0 || p.y > inner->Height()) {
    if (!bar || !listEntered_) return;
    direction = p.y < 0 ? 1 : 2;
  } else {
    if (timerMode_ != 0) StopTimer();
    SendMessage(inner->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, p.y));
    listEntered_ = true;
  }
  if (direction != 0 && direction != timerMode_) {
    timerMode_ = direction;
    StartTimer();
  }
}

void TspSkinCustomCheckComboBox::StartTimer() {
  if (!HandleAllocated()) return;
  KillTimer(Handle(), kCheckScrollTimer);
  SetTimer(Handle(), kCheckScrollTimer, kCheckScrollStepMs, nullptr);
}

void TspSkinCustomCheckComboBox::StopTimer() {
  if (HandleAllocated()) KillTimer(Handle(), kCheckScrollTimer);
  timerMode_ = 0;
}

void TspSkinCustomCheckComboBox::ListBoxWindowProcHook(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
      // A press in the list tracks like a press on the button: the combo takes the mouse.
      listTracking_ = true;
      listEntered_ = true;
      SetCapture(Handle());
      return;
    case WM_LBUTTONUP:
      // A release that reaches the list although the combo took the mouse at the press (a quick
      // click on a display host) ends the tracking here.
      if (listTracking_ && listEntered_) {
        if (GetCapture() == Handle()) ReleaseCapture();
        listTracking_ = false;
        StopTimer();
        ToggleCurrent();
      }
      return;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return;
    case WM_MOUSEACTIVATE:
      message.Result = MA_NOACTIVATE;
      return;
    default:
      break;
  }
  if (oldListWindowProc_) oldListWindowProc_(message);
  switch (message.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
      // The face follows the items however they change.
      CheckText();
      break;
    default:
      break;
  }
}

void TspSkinCustomCheckComboBox::ListBoxMouseMove(TObject*, TShiftState, int x, int y) {
  const int index = listBox_->ListBox()->ItemAtPos(TPoint{x, y}, true);
  if (index != -1 && index != ListIndex()) listBox_->SetItemIndex(index);
}

bool TspSkinCustomCheckComboBox::CancelsFrom(const TControl* sender) const {
  if (!sender) return true;
  if (sender == this || sender == listBox_) return false;
  if (listBox_ && (sender == listBox_->ListBox() || sender == listBox_->ScrollBar() || sender == listBox_->HScrollBar()))
    return false;
  return true;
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

bool TspSkinCustomCheckComboBox::Hot() const { return record_ && !Empty(record_->activeskinrect) && mouseIn_; }

TFontCharset TspSkinCustomCheckComboBox::ItemCharset() const {
  if (skinData_ && skinData_->ResourceStrData()) return TFontCharset(skinData_->ResourceStrData()->CharSet);
  return DefaultFont()->Charset();
}

void TspSkinCustomCheckComboBox::CalcRects() {
  const int W = Width(), H = Height();
  if (SkinRecordIndex == -1 || !record_) {
    buttonArea_ = Rect(W - 19, 2, W - 2, H - 2);
    itemArea_ = Rect(2, 2, buttonArea_.left - 1, H - 2);
    return;
  }
  const int SW = RectWidth(Face.SkinPictureRect);
  buttonArea_ = record_->buttonrect;
  if (buttonArea_.left >= SW - Face.RightTopPoint.x) {
    buttonArea_.left += W - SW;
    buttonArea_.right += W - SW;
  }
  itemArea_ = Face.ClientPartRect;
  itemArea_.right += W - SW;
}

TColor TspSkinCustomCheckComboBox::GetDisabledFontColor() const {
  if (SkinRecordIndex != -1 && skinData_) {
    const int index = skinData_->GetControlIndex("edit");
    if (index != -1) {
      if (const auto* edit =
              dynamic_cast<const TspDataSkinEditControl*>(skinData_->ControlRecords[std::size_t(index)].get()))
        return edit->disabledfontcolor;
    }
  }
  return clGrayText;
}

void TspSkinCustomCheckComboBox::CreateControlDefaultImage(TBitmap* B) {
  CalcRects();
  TCanvas* c = B->Canvas();
  TRect R = Rect(0, 0, B->Width(), B->Height());
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(R);
  Frame3D(c, R, clBtnShadow, clBtnShadow, 1);
  DrawButton(c);
  DrawDefaultItem(c);
}

void TspSkinCustomCheckComboBox::CreateControlSkinImage(TBitmap* B) {
  CalcRects();
  if (!record_ || !Face.SkinPicture) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    return;
  }
  if (!Empty(record_->activeskinrect) && (mouseIn_ || Focused())) {
    const TRect& active = record_->activeskinrect;
    SPUtils::CreateHSkinImage(Face.LeftTopPoint.x, RectWidth(active) - Face.RightTopPoint.x, B, Face.SkinPicture,
                              active, Width(), RectHeight(active), false);
  } else {
    TspSkinCustomControl::CreateControlSkinImage(B);
  }
  DrawButton(B->Canvas());
  DrawSkinItem(B->Canvas());
}

void TspSkinCustomCheckComboBox::DrawButton(TCanvas* C) {
  if (Empty(buttonArea_)) return;
  if (SkinRecordIndex == -1 || !record_) {
    StylePainter::TspStyleState state;
    state.hot = buttonActive_;
    state.pressed = buttonDown_ && buttonActive_;
    state.disabled = !Enabled();
    StylePainter::DrawButtonFace(C, buttonArea_, state);
    StylePainter::DrawArrow(C, buttonArea_, StylePainter::TspArrowDirection::Down, state);
    return;
  }
  if (!Face.SkinPicture) return;
  TRect source{};
  if (!Enabled() && !Empty(record_->unenabledbuttonrect)) {
    source = record_->unenabledbuttonrect;
  } else if (buttonDown_ && buttonActive_) {
    source = record_->downbuttonrect;
  } else if (buttonActive_) {
    source = record_->activebuttonrect;
  }
  if (!Empty(source)) C->CopyRect(buttonArea_, Face.SkinPicture->Canvas(), source);
}

void TspSkinCustomCheckComboBox::DrawDefaultItem(TCanvas* C) {
  if (RectWidth(itemArea_) <= 0 || RectHeight(itemArea_) <= 0) return;
  TBitmap B;
  B.SetSize(RectWidth(itemArea_), RectHeight(itemArea_));
  TCanvas* c = B.Canvas();
  c->Font()->SetName(Font()->Name());
  c->Font()->SetStyle(Font()->Style());
  c->Font()->SetHeight(Font()->Height());
  c->Font()->SetCharset(ItemCharset());
  const bool focused = Focused();
  if (focused) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  } else {
    c->Brush()->SetColor(defaultColor_);
    c->Font()->SetColor(DefaultFont()->Color());
  }
  c->FillRect(Rect(0, 0, B.Width(), B.Height()));
  if (!Enabled()) c->Font()->SetColor(GetDisabledFontColor());
  c->Brush()->SetStyle(bsClear);
  SPUtils::SPDrawText2(c, Text(), Rect(2, 0, B.Width() - 2, B.Height()));
  if (focused) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
    c->DrawFocusRect(Rect(0, 0, B.Width(), B.Height()));
  }
  C->Draw(itemArea_.left, itemArea_.top, &B);
}

void TspSkinCustomCheckComboBox::DrawSkinItem(TCanvas* C) {
  const int W = RectWidth(itemArea_);
  if (W <= 0 || !record_ || !Face.SkinPicture) return;
  const TspDataSkinComboBox& rec = *record_;
  int H = RectHeight(rec.itemrect);
  if (H == 0) H = RectHeight(rec.focusitemrect);
  if (H == 0) H = RectHeight(itemArea_);
  if (H <= 0) return;
  const bool focused = Focused();
  const bool hot = !focused && !Empty(rec.activeitemrect) && Hot();
  const TRect focusPiece = Empty(rec.focusitemrect) ? rec.itemrect : rec.focusitemrect;
  const TRect piece = focused ? focusPiece : hot ? rec.activeitemrect : rec.itemrect;
  TBitmap B;
  B.SetSize(W, H);
  if (Empty(piece)) {
    B.Canvas()->CopyRect(Rect(0, 0, W, H), C, itemArea_);
  } else {
    SPUtils::CreateHSkinImage(rec.itemleftoffset, rec.itemrightoffset, &B, Face.SkinPicture, piece, W,
                              RectHeight(piece), focused ? rec.focusitemstretcheffect : rec.itemstretcheffect);
  }
  TCanvas* c = B.Canvas();
  TRect TR = rec.itemtextrect;
  TR.right += W - (Empty(rec.itemrect) ? RectWidth(Face.ClientPartRect) : RectWidth(rec.itemrect));
  if (UseSkinFont) {
    c->Font()->SetName(rec.fontname);
    c->Font()->SetStyle(rec.fontstyle);
    c->Font()->SetHeight(rec.fontheight);
  } else {
    c->Font()->Assign(DefaultFont());
  }
  c->Font()->SetCharset(ItemCharset());
  c->Font()->SetColor(focused ? rec.focusfontcolor : Hot() ? rec.activefontcolor : rec.fontcolor);
  if (!Enabled()) c->Font()->SetColor(GetDisabledFontColor());
  c->Brush()->SetStyle(bsClear);
  SPUtils::SPDrawText2(c, Text(), TR);
  C->Draw(itemArea_.left, itemArea_.top, &B);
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
  switch (message.Msg) {
    case WM_TIMER:
      if (message.WParam != kCheckScrollTimer) break;
      if (timerMode_ == 1 && ListIndex() > 0) MoveIndex(ListIndex() - 1);
      if (timerMode_ == 2 && ListIndex() < ListCount() - 1) MoveIndex(ListIndex() + 1);
      return;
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
    case WM_GETDLGCODE:
      message.Result = DLGC_WANTARROWS;
      return;
    case CM_WANTSPECIALKEY:
      if (message.WParam >= VK_LEFT && message.WParam <= VK_DOWN) {
        message.Result = 1;
        return;
      }
      // An open list takes Enter and Escape before the form does.
      if ((message.WParam == VK_RETURN || message.WParam == VK_ESCAPE) && IsPopupVisible()) {
        message.Result = 1;
        return;
      }
      break;
    case CM_CANCELMODE:
      TspSkinCustomControl::Dispatch(message);
      if (CancelsFrom(reinterpret_cast<const TControl*>(message.LParam))) CloseUp(false);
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
      mouseIn_ = true;
      if (record_ && !Empty(record_->activeskinrect)) Invalidate();
      break;
    case CM_MOUSELEAVE:
      mouseIn_ = false;
      if (buttonActive_) {
        buttonActive_ = false;
        Repaint();
      }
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
