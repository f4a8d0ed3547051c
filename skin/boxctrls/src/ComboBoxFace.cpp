// The skinned combo box's face: the item area and button geometry, the built-in look, the skinned
// face at the skin's size or stretched, the button, the selected item, and erasing into a caller's
// device context with the inner edit.
#include <algorithm>

#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/CustomEdit.h"
#include "skin/boxctrls/ResizeButton.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ImgList.h"
#include "win32/ScopedSaveDC.h"
#include "win32/Text.h"
#include "BoxGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Empty;

namespace {

// The unfocused item piece when the focus piece is missing.
TRect FocusPiece(const TspDataSkinComboBox& r) { return Empty(r.focusitemrect) ? r.itemrect : r.focusitemrect; }

}  // namespace

int TspSkinCustomComboBox::ShownIndex() const { return IsPopupVisible() ? oldItemIndex_ : ListIndex(); }

bool TspSkinCustomComboBox::IsFocused() { return Focused() || (edit_ && edit_->Focused()); }

bool TspSkinCustomComboBox::Hot() const {
  return record_ && !Empty(record_->activeskinrect) && mouseIn_;
}

TFontCharset TspSkinCustomComboBox::ItemCharset() const {
  if (skinData_ && skinData_->ResourceStrData()) return TFontCharset(skinData_->ResourceStrData()->CharSet);
  return DefaultFont()->Charset();
}

void TspSkinCustomComboBox::CalcRects() {
  const int W = Width(), H = Height();
  if (SkinRecordIndex == -1 || !record_) {
    buttonArea_ = Rect(W - 19, 2, W - 2, H - 2);
    itemArea_ = Rect(2, 2, buttonArea_.left - 1, H - 2);
  } else {
    const int SW = RectWidth(Face.SkinPictureRect), SH = RectHeight(Face.SkinPictureRect);
    buttonArea_ = record_->buttonrect;
    // A button in the face's right end keeps its distance from the right edge.
    if (buttonArea_.left >= SW - Face.RightTopPoint.x) {
      buttonArea_.left += W - SW;
      buttonArea_.right += W - SW;
    }
    itemArea_ = Face.ClientPartRect;
    itemArea_.right += W - SW;
    if (!UseSkinSize) {
      buttonArea_.bottom += H - SH;
      itemArea_.bottom += H - SH;
    }
  }
  if (!edit_) return;
  AdjustEditHeight();
  const int editHeight = edit_->Height();
  edit_->SetBounds(itemArea_.left, itemArea_.top + RectHeight(itemArea_) / 2 - editHeight / 2, RectWidth(itemArea_),
                   editHeight);
}

void TspSkinCustomComboBox::AdjustEditHeight() {
  if (!edit_) return;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, edit_->Font()->Handle());
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  edit_->SetHeight(int(metrics.tmHeight));
}

void TspSkinCustomComboBox::CalcSize(int& W, int& H) {
  if (UseSkinSize) {
    TspSkinCustomControl::CalcSize(W, H);
    return;
  }
  // Any size: only the horizontal geometry follows the width.
  const int dW = W - RectWidth(Face.SkinPictureRect);
  Face.NewLeftTopPoint = Face.LeftTopPoint;
  Face.NewRightTopPoint = TPoint{Face.RightTopPoint.x + dW, Face.RightTopPoint.y};
  Face.NewClientPartRect = Face.ClientPartRect;
  Face.NewClientPartRect.right += dW;
}

void TspSkinCustomComboBox::SetControlRegion() {
  if (UseSkinSize) TspSkinCustomControl::SetControlRegion();
}

void TspSkinCustomComboBox::CreateControlDefaultImage(TBitmap* B) {
  CalcRects();
  TCanvas* c = B->Canvas();
  TRect R = Rect(0, 0, B->Width(), B->Height());
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(R);
  Frame3D(c, R, clBtnShadow, clBtnShadow, 1);
  R.left += 1;
  R.top += 1;
  R.right -= 1;
  R.bottom -= 1;
  c->Brush()->SetColor(defaultColor_);
  c->FillRect(R);
  DrawButton(c);
  if (style_ == spcbFixedStyle) DrawDefaultItem(c);
}

void TspSkinCustomComboBox::CreateControlSkinImage(TBitmap* B) {
  CalcRects();
  if (!record_ || !Face.SkinPicture) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    return;
  }
  if (UseSkinSize) {
    if (!Empty(record_->activeskinrect) && (mouseIn_ || IsFocused())) {
      const TRect& active = record_->activeskinrect;
      SPUtils::CreateHSkinImage(Face.LeftTopPoint.x, RectWidth(active) - Face.RightTopPoint.x, B, Face.SkinPicture,
                                active, Width(), RectHeight(active), Face.ClientStretch);
    } else {
      TspSkinCustomControl::CreateControlSkinImage(B);
    }
    DrawButton(B->Canvas());
  } else {
    SPUtils::CreateStretchImage(B, Face.SkinPicture, Face.SkinPictureRect, Face.ClientPartRect, true);
    DrawResizeButton(B->Canvas());
  }
  if (style_ == spcbFixedStyle) DrawSkinItem(B->Canvas(), !UseSkinSize);
}

void TspSkinCustomComboBox::DrawButton(TCanvas* C) {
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
  // Without a piece for the state the face's own button stays.
  if (!Empty(source)) C->CopyRect(buttonArea_, Face.SkinPicture->Canvas(), source);
}

void TspSkinCustomComboBox::DrawResizeButton(TCanvas* C) {
  const int BW = RectWidth(buttonArea_), BH = RectHeight(buttonArea_);
  if (BW <= 0 || BH <= 0 || !skinData_) return;
  const TspDataSkinButtonControl* button = nullptr;
  for (const char* name : {"combobutton", "editbutton", "resizebutton"}) {
    const int index = skinData_->GetControlIndex(name);
    if (index == -1) continue;
    button = dynamic_cast<const TspDataSkinButtonControl*>(skinData_->ControlRecords[std::size_t(index)].get());
    if (button) break;
  }
  if (!button) return;
  const bool down = buttonDown_ && buttonActive_;
  TBitmap B;
  B.SetSize(BW, BH);
  SkinBoxCtrls::DrawResizeButton(*skinData_, *button, B.Canvas(), Rect(0, 0, BW, BH), buttonActive_, down);
  const TColor arrow = down ? button->downfontcolor : buttonActive_ ? button->activefontcolor : button->fontcolor;
  TCanvas* c = B.Canvas();
  if (Empty(button->menumarkerrect)) {
    if (Enabled()) SPUtils::DrawArrowImage(c, down ? Rect(0, 2, BW, BH) : Rect(0, 0, BW, BH), arrow, 4);
  } else if (Face.SkinPicture) {
    const TRect marker = down && !Empty(button->menumarkerdownrect)          ? button->menumarkerdownrect
                         : buttonActive_ && !Empty(button->menumarkeractiverect) ? button->menumarkeractiverect
                                                                                     : button->menumarkerrect;
    TBitmap M;
    M.SetSize(RectWidth(marker), RectHeight(marker));
    M.Canvas()->CopyRect(Rect(0, 0, M.Width(), M.Height()), Face.SkinPicture->Canvas(), marker);
    M.SetTransparentColor(button->menumarkertransparentcolor);
    M.SetTransparent(true);
    c->Draw(BW / 2 - M.Width() / 2, BH / 2 - M.Height() / 2 + (down ? 1 : 0), &M);
  }
  C->Draw(buttonArea_.left, buttonArea_.top, &B);
}

// The selected item's owner drawing, or its image and text, on the item bitmap's canvas.
void TspSkinCustomComboBox::DrawItemContent(TCanvas* c, const TRect& textRect, int width, int height) {
  const int index = ShownIndex();
  if (index < 0 || index >= ListCount()) return;
  if (OnComboBoxDrawItem) {
    OnComboBoxDrawItem(c, index, width, height, textRect, itemState_);
    return;
  }
  TRect TR = textRect;
  if (TCustomImageList* images = Images()) {
    const int image = ImageIndex() >= 0 ? ImageIndex() : index;
    if (image < images->Count())
      images->Draw(c, TR.left, TR.top + RectHeight(TR) / 2 - images->Height() / 2, image, true);
    TR.left += images->Width() + 2;
  }
  const std::string text = Items()->Get(index);
  c->Brush()->SetStyle(bsClear);
  if (TabWidths()->Count() > 0) {
    const std::vector<int> stops = SkinListBox::TabStops(TabWidths());
    TabbedTextOut(c->Handle(), TR.left + 2, TR.top + RectHeight(TR) / 2 - c->TextHeight(text) / 2, text.c_str(),
                  int(text.size()), int(stops.size()), stops.empty() ? nullptr : stops.data(), 0);
  } else {
    SPUtils::SPDrawText2(c, text, TR);
  }
}

void TspSkinCustomComboBox::DrawDefaultItem(TCanvas* C) {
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
  itemState_ = focused ? TOwnerDrawState{odFocused} : TOwnerDrawState{};
  DrawItemContent(c, Rect(2, 0, B.Width() - 2, B.Height()), B.Width(), B.Height());
  if (focused) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
    c->DrawFocusRect(Rect(0, 0, B.Width(), B.Height()));
  }
  C->Draw(itemArea_.left, itemArea_.top, &B);
}

void TspSkinCustomComboBox::DrawSkinItem(TCanvas* C, bool resized) {
  const int W = RectWidth(itemArea_);
  if (W <= 0 || !record_ || !Face.SkinPicture) return;
  const TspDataSkinComboBox& rec = *record_;
  int H = RectHeight(itemArea_);
  if (!resized) {
    H = RectHeight(rec.itemrect);
    if (H == 0) H = RectHeight(rec.focusitemrect);
    if (H == 0) H = RectHeight(itemArea_);
  }
  if (H <= 0) return;
  const bool focused = IsFocused();
  const bool hot = !focused && !Empty(rec.activeitemrect) && Hot();
  const TRect piece = focused ? FocusPiece(rec) : hot ? rec.activeitemrect : rec.itemrect;
  const bool stretch = focused ? rec.focusitemstretcheffect : rec.itemstretcheffect;
  TBitmap B;
  B.SetSize(W, H);
  if (Empty(piece)) {
    // No piece: the face drawn so far shows through.
    B.Canvas()->CopyRect(Rect(0, 0, W, H), C, itemArea_);
  } else if (!resized) {
    SPUtils::CreateHSkinImage(rec.itemleftoffset, rec.itemrightoffset, &B, Face.SkinPicture, piece, W,
                              RectHeight(piece), stretch);
  } else {
    TRect K = rec.itemtextrect;
    if (focused) {
      K.left += 1;
      K.top += 1;
      K.right -= 1;
      K.bottom -= 1;
    }
    if (focused || hot) {
      if (RectWidth(rec.itemrect) > RectWidth(piece)) K.right -= RectWidth(rec.itemrect) - RectWidth(piece);
      if (RectHeight(rec.itemrect) > RectHeight(piece)) K.top -= RectHeight(rec.itemrect) - RectHeight(piece);
    }
    SPUtils::CreateStretchImage(&B, Face.SkinPicture, piece, K, true);
  }
  TCanvas* c = B.Canvas();
  TRect TR = rec.itemtextrect;
  TR.right += W - (Empty(rec.itemrect) ? RectWidth(Face.ClientPartRect) : RectWidth(rec.itemrect));
  if (resized) TR.bottom += Height() - RectHeight(Face.SkinPictureRect);
  if (UseSkinFont) {
    c->Font()->SetName(rec.fontname);
    c->Font()->SetStyle(rec.fontstyle);
    c->Font()->SetHeight(rec.fontheight);
  } else {
    c->Font()->Assign(DefaultFont());
  }
  c->Font()->SetCharset(ItemCharset());
  c->Font()->SetColor(focused ? rec.focusfontcolor : Hot() ? rec.activefontcolor : rec.fontcolor);
  if (!Enabled() && !resized) c->Font()->SetColor(GetDisabledFontColor());
  c->Brush()->SetStyle(bsClear);
  itemState_ = focused ? TOwnerDrawState{odFocused} : TOwnerDrawState{};
  const int index = ShownIndex();
  if (index >= 0 && index < ListCount()) {
    if (!OnComboBoxDrawItem && focused && rec.showfocus) {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(skinData_ && skinData_->SkinColors ? skinData_->SkinColors->cbtnface : clBtnFace);
      c->DrawFocusRect(Rect(0, 0, B.Width(), B.Height()));
      c->Brush()->SetStyle(bsClear);
    }
    DrawItemContent(c, TR, B.Width(), B.Height());
  }
  C->Draw(itemArea_.left, itemArea_.top, &B);
}

void TspSkinCustomComboBox::PaintEditBackground(HDC dc) {
  if (!edit_ || Width() <= 0 || Height() <= 0) return;
  TBitmap face;
  face.SetSize(Width(), Height());
  GetSkinData();
  if (SkinRecordIndex != -1) {
    CreateControlSkinImage(&face);
  } else {
    CreateControlDefaultImage(&face);
  }
  BitBlt(dc, 0, 0, edit_->Width(), edit_->Height(), face.Canvas()->Handle(), edit_->Left(), edit_->Top(), SRCCOPY);
}

void TspSkinCustomComboBox::EraseInto(HDC dc) {
  PaintWindow(dc);
  if (!edit_ || !edit_->HandleAllocated()) return;
  // A parent that takes the combo's image this way gets the edit's text too.
  platform::ScopedSaveDC save(dc);
  POINT origin;
  GetViewportOrgEx(dc, &origin);
  SetViewportOrgEx(dc, origin.x + edit_->Left(), origin.y + edit_->Top(), nullptr);
  IntersectClipRect(dc, 0, 0, edit_->Width(), edit_->Height());
  SendMessage(edit_->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}
