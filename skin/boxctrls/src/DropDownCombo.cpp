// The combo boxes' shared half: the owned list and its properties, opening and closing it, keys,
// wheel, hover and focus over the drop-down tracker, the record, and the face's frame and button.
#include "skin/boxctrls/DropDownCombo.h"

#include <algorithm>
#include <cstdint>

#include "BoxGeometry.h"
#include "ComboFace.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinImage.h"
#include "vcl/ControlMessages.h"
#include "win32/Input.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Empty;

namespace ComboFace = SkinBoxCtrls::ComboFace;

// The popup is created with the combo as its owner component, yet the destructor deletes it
// explicitly, so that it goes at a known point.
template <class Popup>
TspDropDownComboOf<Popup>::TspDropDownComboOf(TComponent* owner, TControlStyle style) : TspSkinCustomControl(owner) {
  SetTabStop(true);
  SetControlStyle(style);
  Font()->SetName("Arial");
  Font()->SetHeight(14);
  Font()->SetColor(clWindowText);
  Font()->SetStyle({});
  SetWidth(120);
  SetHeight(20);
  listBox_ = new Popup(this);
  // The list's check button closes it with the same true that Enter passes in CloseOnKey.
  listBox_->OnCheckButtonClick = [this](TObject*) { CloseUp(true); };
}

template <class Popup>
TspDropDownComboOf<Popup>::~TspDropDownComboOf() {
  // Detach must come before the delete: it stops the scroll timer and puts back the inner list's
  // window procedure, which it reaches through the popup.
  tracker_.Detach();
  delete listBox_;
  listBox_ = nullptr;
}

// Drops the raw pointers to a component that is going away. The record lives inside the skin data,
// so it is cleared together with it; otherwise the next paint would read freed memory.
template <class Popup>
void TspDropDownComboOf<Popup>::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  tracker_.Forget(component);
  if (component == listBox_) listBox_ = nullptr;
  if (component == skinData_) record_ = nullptr;
}

// Zero and negative values are ignored and the earlier count stays, so a non-empty list never
// opens with zero rows.
template <class Popup>
void TspDropDownComboOf<Popup>::SetDropDownCount(int value) {
  if (value > 0) dropDownCount_ = value;
}

template <class Popup>
void TspDropDownComboOf<Popup>::SetImages(TCustomImageList* value) {
  listBox_->SetImages(value);
  Repaint();
}

template <class Popup>
void TspDropDownComboOf<Popup>::SetImageIndex(int value) {
  listBox_->SetImageIndex(value);
  Repaint();
}

template <class Popup>
void TspDropDownComboOf<Popup>::SetOnListBoxDrawItem(TspDrawSkinItemEvent value) {
  // The copy is taken first, because the next line moves the value away.
  onListBoxDrawItem_ = value;
  listBox_->OnDrawItem = std::move(value);
}

template <class Popup>
void TspDropDownComboOf<Popup>::SetOnListBoxMeasureItemWidth(TspMeasureSkinItemEvent value) {
  listBox_->OnMeasureItemWidth = std::move(value);
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

template <class Popup>
void TspDropDownComboOf<Popup>::DropDown() {
  // An empty list never opens, and OnDropDown is not fired for it.
  if (ListCount() == 0) return;
  tracker_.Opening();
  if (OnDropDown) OnDropDown(this);
  // The handler above is foreign code, so the list pointer is tested again. The row count is also
  // read only after it: with a limit of 8, a handler that leaves 3 items gets a list of 3 rows.
  if (!listBox_) return;
  // PlaceList also sets the popup's width and height, so it has to run before Show. A ListBoxWidth
  // of zero or less lets it measure the width from the items.
  const TPoint P = tracker_.PlaceList(ListBoxWidth, std::min(dropDownCount_, ListCount()));
  ListOpening();
  if (ListIndex() == 0 && ListCount() > 1) {
    // The first row is drawn anew as the current one.
    listBox_->SetItemIndex(1);
    listBox_->SetItemIndex(0);
  }
  // The current row becomes the top one; with nothing selected, index -1 gives row 0.
  listBox_->SetTopIndex(std::max(0, ListIndex()));
  listBox_->Show(P);
}

// Returns whether the list was open. The scroll timer is stopped even when the list is already
// hidden.
template <class Popup>
bool TspDropDownComboOf<Popup>::HideList() {
  if (tracker_.TimerMode() != 0) tracker_.StopTimer();
  if (!IsPopupVisible()) return false;
  listBox_->Hide();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Mouse and keyboard

template <class Popup>
void TspDropDownComboOf<Popup>::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseDown(button, shift, x, y);
  const bool fixed = FaceIsFixed();
  // Any mouse button gives a fixed face the focus, but only the left one goes on to the tracker.
  // There a fixed face opens from its item area as well as from its button.
  if (fixed && !Focused() && CanFocus()) SetFocus();
  if (button != mbLeft) return;
  tracker_.Press(x, y, fixed);
}

template <class Popup>
void TspDropDownComboOf<Popup>::MouseMove(TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseMove(shift, x, y);
  tracker_.Move(x, y);
}

template <class Popup>
void TspDropDownComboOf<Popup>::EditUp1(bool setIndex) {
  const int index = ListIndex();
  if (index > 0) MoveIndex(index - 1, setIndex);
}

// From index -1 this moves to row 0. On the last row nothing happens, and an empty list at -1
// stays put because -1 < -1 fails.
template <class Popup>
void TspDropDownComboOf<Popup>::EditDown1(bool setIndex) {
  const int index = ListIndex();
  if (index < ListCount() - 1) MoveIndex(index + 1, setIndex);
}

template <class Popup>
void TspDropDownComboOf<Popup>::EditPageUp1(bool setIndex) {
  if (ListCount() > 0) MoveIndex(std::max(0, ListIndex() - dropDownCount_ - 1), setIndex);
}

// The target is held to the last row: with 10 items and a count of 8, index 5 would give 12 and
// becomes 9.
template <class Popup>
void TspDropDownComboOf<Popup>::EditPageDown1(bool setIndex) {
  if (ListCount() > 0) MoveIndex(std::min(ListCount() - 1, ListIndex() + dropDownCount_ - 1), setIndex);
}

template <class Popup>
void TspDropDownComboOf<Popup>::CloseOnKey(WORD key) {
  if (!IsPopupVisible()) return;
  if (key == VK_RETURN) CloseUp(true);
  if (key == VK_ESCAPE) CloseUp(false);
}

template <class Popup>
void TspDropDownComboOf<Popup>::KeyDown(WORD& key, TShiftState shift) {
  // The base gets the key by reference and runs first, so the switch acts on whatever value it
  // leaves there.
  TspSkinCustomControl::KeyDown(key, shift);
  const bool alt = shift.Contains(ssAlt);
  switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
      CloseOnKey(key);
      break;
    case VK_PRIOR:
      EditPageUp1(true);
      break;
    case VK_NEXT:
      EditPageDown1(true);
      break;
    case VK_LEFT:
    case VK_UP:
      // With Alt these keys only close an open list, and Right or Down only open a closed one; the
      // selection does not move.
      if (alt) {
        if (IsPopupVisible()) CloseUp(false);
      } else {
        EditUp1(true);
      }
      break;
    case VK_RIGHT:
    case VK_DOWN:
      if (alt) {
        if (!IsPopupVisible()) DropDown();
      } else {
        EditDown1(true);
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Skin and face

template <class Popup>
bool TspDropDownComboOf<Popup>::HasActiveFace() const {
  return Record() && !Empty(record_->activeskinrect);
}

template <class Popup>
TFontCharset TspDropDownComboOf<Popup>::ItemCharset() const {
  return ComboFace::ItemCharset(skinData_, DefaultFont());
}

template <class Popup>
TColor TspDropDownComboOf<Popup>::GetDisabledFontColor() const {
  return ComboFace::DisabledFontColor(skinData_, SkinRecordIndex != -1);
}

template <class Popup>
bool TspDropDownComboOf<Popup>::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinComboBox*>(&record) != nullptr;
}

// The record is borrowed from the skin data, not owned. Index -1 or a record of another type
// leaves it null, and the skin data is not touched at all for -1.
template <class Popup>
void TspDropDownComboOf<Popup>::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  record_ = SkinRecordIndex == -1 ? nullptr
                                  : dynamic_cast<const TspDataSkinComboBox*>(
                                        skinData_->ControlRecords[std::size_t(SkinRecordIndex)].get());
}

template <class Popup>
void TspDropDownComboOf<Popup>::DefaultFontChange() {
  Font()->Assign(DefaultFont());
}

// Gathers the state for one paint. The look points at this combo's own face, so it must not
// outlive the combo; `resized` and `extraHeight` keep their defaults of false and 0.
template <class Popup>
ComboFace::TspSkinItemLook TspDropDownComboOf<Popup>::SkinItemLook(bool focused) const {
  ComboFace::TspSkinItemLook look;
  look.area = ItemArea();
  look.record = record_;
  look.face = &Face;
  look.focused = focused;
  look.hot = Hot();
  look.useSkinFont = UseSkinFont;
  look.defaultFont = DefaultFont();
  look.charset = ItemCharset();
  look.enabled = Enabled();
  look.disabledColor = GetDisabledFontColor();
  return look;
}

template <class Popup>
void TspDropDownComboOf<Popup>::DrawDefaultFrame(TCanvas* c, TRect& R) {
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(R);
  // Frame3D shrinks R by the line it draws, so the caller gets the inside back: 0,0,120,20 becomes
  // 1,1,119,19.
  Frame3D(c, R, clBtnShadow, clBtnShadow, 1);
}

template <class Popup>
void TspDropDownComboOf<Popup>::DrawButton(TCanvas* C) {
  ComboFace::DrawButton(C, ButtonArea(), Record(), Face.SkinPicture, tracker_.ButtonActive(), tracker_.ButtonDown(),
                        Enabled());
}

template <class Popup>
void TspDropDownComboOf<Popup>::DrawSkinSizedFace(TBitmap* B, bool focused, bool stretchMiddle) {
  if (HasActiveFace() && (tracker_.MouseIn() || focused)) {
    const TRect& active = record_->activeskinrect;
    // The right end's width is what lies beyond the right point: an active piece 100 wide with
    // that point at 80 keeps 20. Only the width follows the control; the height is the piece's
    // own.
    SPUtils::CreateHSkinImage(Face.LeftTopPoint.x, RectWidth(active) - Face.RightTopPoint.x, B, Face.SkinPicture,
                              active, Width(), RectHeight(active), stretchMiddle);
  } else {
    TspSkinCustomControl::CreateControlSkinImage(B);
  }
  // Drawn last, since either face above would cover it.
  DrawButton(B->Canvas());
}

// ---------------------------------------------------------------------------------------------
// Messages

template <class Popup>
void TspDropDownComboOf<Popup>::Dispatch(TMessage& message) {
  // The tracker sees each message first and can run the base handler through the callback; when it
  // answers true, nothing below runs.
  if (tracker_.Dispatch(message, [&] { TspSkinCustomControl::Dispatch(message); })) return;
  switch (message.Msg) {
    case WM_ERASEBKGND:
      if (!InWMPaint && message.WParam) EraseInto(reinterpret_cast<HDC>(message.WParam));
      // A result of 1 tells Windows the background is done, so it does not erase again before the
      // paint.
      message.Result = 1;
      return;
    case WM_SETFOCUS:
      TspSkinCustomControl::Dispatch(message);
      Invalidate();
      return;
    case WM_KILLFOCUS:
      TspSkinCustomControl::Dispatch(message);
      if (FaceIsFixed() && IsPopupVisible()) CloseUp(false);
      // Painted once the window layer no longer names this window as the focus.
      Invalidate();
      return;
    case WM_MOUSEWHEEL:
      // With the list closed the selection moves with its events; open, only the list's index.
      if (int(std::int32_t(message.WParam)) > 0) {
        EditUp1(!IsPopupVisible());
      } else {
        EditDown1(!IsPopupVisible());
      }
      message.Result = 0;
      return;
    default:
      break;
  }
  // The messages below are acted on only after the base has handled them, so CalcRects works from
  // the new size.
  TspSkinCustomControl::Dispatch(message);
  switch (message.Msg) {
    case WM_SIZE:
      CalcRects();
      break;
    case CM_MOUSEENTER:
      tracker_.MouseEnter();
      // Hover changes the whole face only when the record has an active piece; without one this
      // repaint is spared.
      if (HasActiveFace()) Invalidate();
      break;
    case CM_MOUSELEAVE:
      tracker_.MouseLeave();
      if (HasActiveFace()) Invalidate();
      break;
    default:
      break;
  }
}

// The member bodies are in this source file, so each popup type needs its instantiation here; a
// combo over another type would not link without one.
template class TspDropDownComboOf<TspPopupListBox>;
template class TspDropDownComboOf<TspPopupCheckListBox>;
