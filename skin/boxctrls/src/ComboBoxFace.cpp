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
#include "vcl/ImgList.h"
#include "win32/ScopedSaveDC.h"
#include "win32/Text.h"
#include "BoxGeometry.h"
#include "ComboFace.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Empty;

namespace ComboFace = SkinBoxCtrls::ComboFace;

// While the list is open the box keeps showing the index it was opened on, so moving through the
// rows does not change the face.
int TspSkinCustomComboBox::ShownIndex() const { return IsPopupVisible() ? oldItemIndex_ : ListIndex(); }

// The inner edit is a window with its own focus, so the combo counts as focused when either of
// them has it.
bool TspSkinCustomComboBox::IsFocused() { return Focused() || (edit_ && edit_->Focused()); }

// Recomputes the button and item areas, hands them to the tracker and places the inner edit. Both
// face painters call it first, because everything they draw is positioned by these areas.
void TspSkinCustomComboBox::CalcRects() {
  TRect button, item;
  ComboFace::Areas(Record(), Face, Width(), Height(), button, item);
  if (Record() && !UseSkinSize) {
    // Areas follows only the width when there is a skin record. For a face of any size the height
    // difference is added here: a 30 pixel box on a 22 pixel picture lowers both bottoms by 8.
    const int dH = Height() - RectHeight(Face.SkinPictureRect);
    button.bottom += dH;
    item.bottom += dH;
  }
  tracker_.SetAreas(button, item);
  if (!edit_) return;
  AdjustEditHeight();
  const int editHeight = edit_->Height();
  // The edit keeps its font's line height and is centred in the item area: an area from 2 to 22
  // with a 16 pixel edit puts its top at 2 + 10 - 8 = 4.
  edit_->SetBounds(item.left, item.top + RectHeight(item) / 2 - editHeight / 2, RectWidth(item), editHeight);
}

void TspSkinCustomComboBox::AdjustEditHeight() {
  if (!edit_) return;
  edit_->SetHeight(SPUtils::FontLineHeight(edit_->Font()));
}

// At the skin's size the base class decides. Otherwise W and H are left as asked, and only the
// right corner and the client's right edge are shifted. With a 100 pixel picture and W 150, a
// right corner at 80 moves to 130.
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
  // Only a face at the skin's size takes its window shape from the base class.
  if (UseSkinSize) TspSkinCustomControl::SetControlRegion();
}

void TspSkinCustomComboBox::CreateControlDefaultImage(TBitmap* B) {
  CalcRects();
  TCanvas* c = B->Canvas();
  TRect R = Rect(0, 0, B->Width(), B->Height());
  DrawDefaultFrame(c, R);
  // One pixel is taken off each side so that the fill does not cover the frame just drawn.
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
  // Without a record or picture there is nothing to cut pieces from, so the base class paints the
  // face.
  if (!record_ || !Face.SkinPicture) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    return;
  }
  if (UseSkinSize) {
    DrawSkinSizedFace(B, IsFocused(), Face.ClientStretch);
  } else {
    SPUtils::CreateStretchImage(B, Face.SkinPicture, Face.SkinPictureRect, Face.ClientPartRect, true);
    DrawResizeButton(B->Canvas());
  }
  // Only the fixed style paints the item into the face. The second argument tells the item painter
  // that the face was stretched, which changes how it sizes its piece.
  if (style_ == spcbFixedStyle) DrawSkinItem(B->Canvas(), !UseSkinSize);
}

// Draws the button of a stretched face from a separate button record, since the face picture is
// stretched as a whole. Everything is put together in a bitmap of the button's size and copied
// over in one step.
void TspSkinCustomComboBox::DrawResizeButton(TCanvas* C) {
  const int BW = RectWidth(ButtonArea()), BH = RectHeight(ButtonArea());
  if (BW <= 0 || BH <= 0 || !skinData_) return;
  const TspDataSkinButtonControl* button = nullptr;
  // The names are tried in order and the first that leads to a button record wins. A name that is
  // missing, or belongs to another kind of control, passes on to the next; if none fits, no button
  // is drawn.
  for (const char* name : {"combobutton", "editbutton", "resizebutton"}) {
    const int index = skinData_->GetControlIndex(name);
    if (index == -1) continue;
    button = dynamic_cast<const TspDataSkinButtonControl*>(skinData_->ControlRecords[std::size_t(index)].get());
    if (button) break;
  }
  if (!button) return;
  // Pressed counts only while the button is also active, so the button looks released when it is
  // held but no longer active.
  const bool down = ButtonPressed() && ButtonActive();
  TBitmap B;
  B.SetSize(BW, BH);
  SkinBoxCtrls::DrawResizeButton(*skinData_, *button, B.Canvas(), Rect(0, 0, BW, BH), ButtonActive(), down);
  const TColor arrow = down ? button->downfontcolor : ButtonActive() ? button->activefontcolor : button->fontcolor;
  TCanvas* c = B.Canvas();
  if (Empty(button->menumarkerrect)) {
    if (Enabled()) SPUtils::DrawArrowImage(c, down ? Rect(0, 2, BW, BH) : Rect(0, 0, BW, BH), arrow, 4);
  } else if (Face.SkinPicture) {
    // The pressed and active markers are optional; an empty one falls back, in the end to the
    // normal marker.
    const TRect marker = down && !Empty(button->menumarkerdownrect)          ? button->menumarkerdownrect
                         : ButtonActive() && !Empty(button->menumarkeractiverect) ? button->menumarkeractiverect
                                                                                     : button->menumarkerrect;
    TBitmap M;
    M.SetSize(RectWidth(marker), RectHeight(marker));
    M.Canvas()->CopyRect(Rect(0, 0, M.Width(), M.Height()), Face.SkinPicture->Canvas(), marker);
    M.SetTransparentColor(button->menumarkertransparentcolor);
    M.SetTransparent(true);
    // The marker is centred and drops one pixel when pressed: a 6 pixel marker in a 20 pixel
    // button starts at 7, or at 8 when down.
    c->Draw(BW / 2 - M.Width() / 2, BH / 2 - M.Height() / 2 + (down ? 1 : 0), &M);
  }
  C->Draw(ButtonArea().left, ButtonArea().top, &B);
}

// The selected item's owner drawing, or its image and text, on the item bitmap's canvas.
void TspSkinCustomComboBox::DrawItemContent(TCanvas* c, const TRect& textRect, int width, int height) {
  const int index = ShownIndex();
  if (index < 0 || index >= ListCount()) return;
  // An owner handler replaces the image and the text completely. itemState_ must be set before
  // this point, which both callers do.
  if (OnComboBoxDrawItem) {
    OnComboBoxDrawItem(c, index, width, height, textRect, itemState_);
    return;
  }
  TRect TR = textRect;
  if (TCustomImageList* images = Images()) {
    // An ImageIndex of 0 or more gives every item that one image; a negative one gives each item
    // the image at its own index.
    const int image = ImageIndex() >= 0 ? ImageIndex() : index;
    if (image < images->Count())
      images->Draw(c, TR.left, TR.top + RectHeight(TR) / 2 - images->Height() / 2, image, true);
    // Space is kept even when the image list has no image for this item, so the texts line up.
    TR.left += images->Width() + 2;
  }
  std::string text = Items()->Get(index);
  c->Brush()->SetStyle(bsClear);
  if (TabWidths()->Count() > 0) {
    const std::vector<int> stops = SkinListBox::TabStops(TabWidths());
    TabbedTextOut(c->Handle(), TR.left + 2, TR.top + RectHeight(TR) / 2 - c->TextHeight(text) / 2, text.c_str(),
                  int(text.size()), int(stops.size()), stops.empty() ? nullptr : stops.data(), 0);
  } else {
    // A line wider than the box ends in "..." short of the button instead of being cut mid-letter.
    SPUtils::CorrectTextbyWidth(c, text, RectWidth(TR) - 4);
    SPUtils::SPDrawText2(c, text, TR);
  }
}

void TspSkinCustomComboBox::DrawDefaultItem(TCanvas* C) {
  const bool focused = Focused();
  ComboFace::DrawDefaultItem(C, ItemArea(), Font(), ItemCharset(), focused, defaultColor_, DefaultFont()->Color(),
                             [&](TCanvas* c, const TRect& textRect, int width, int height) {
                               // The state is stored just before the content is drawn because
                               // DrawItemContent passes itemState_ on to the owner handler.
                               itemState_ = focused ? TOwnerDrawState{odFocused} : TOwnerDrawState{};
                               DrawItemContent(c, textRect, width, height);
                             });
}

void TspSkinCustomComboBox::DrawSkinItem(TCanvas* C, bool resized) {
  ComboFace::TspSkinItemLook look = SkinItemLook(IsFocused());
  look.resized = resized;
  // The height beyond the skin picture; the item painter uses it only on a stretched face, to
  // lengthen the text rectangle.
  look.extraHeight = Height() - RectHeight(Face.SkinPictureRect);
  ComboFace::DrawSkinItem(C, look, [&](TCanvas* c, const TRect& textRect, int width, int height) {
    itemState_ = look.focused ? TOwnerDrawState{odFocused} : TOwnerDrawState{};
    const int index = ShownIndex();
    if (index < 0 || index >= ListCount()) return;
    // The focus rectangle appears only if the skin asks for it and no owner handler draws the
    // item. The brush is made solid for it and clear again afterwards, so the text gets no
    // background box.
    if (!OnComboBoxDrawItem && look.focused && record_->showfocus) {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(skinData_ && skinData_->SkinColors ? skinData_->SkinColors->cbtnface : clBtnFace);
      c->DrawFocusRect(Rect(0, 0, width, height));
      c->Brush()->SetStyle(bsClear);
    }
    DrawItemContent(c, textRect, width, height);
  });
}

// Makes the edit look transparent: the whole face is painted into a bitmap and the part under the
// edit is copied into the edit's device context. With the edit at 4, 3, its pixel 0, 0 is the
// face's pixel 4, 3.
void TspSkinCustomComboBox::PaintEditBackground(HDC dc) {
  if (!edit_ || Width() <= 0 || Height() <= 0) return;
  TBitmap face;
  face.SetSize(Width(), Height());
  // The skin data is fetched before SkinRecordIndex is read, as the index decides between the
  // skinned and the built-in face.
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
  // The edit is a child window of its own: without this, a parent copying the combo's picture
  // would get it without its text.
  platform::ScopedSaveDC save(dc);
  POINT origin;
  GetViewportOrgEx(dc, &origin);
  // The origin is moved relative to the caller's, which need not be zero. The clip rectangle after
  // it is then in the edit's own coordinates and keeps the edit from painting over the rest of the
  // face.
  SetViewportOrgEx(dc, origin.x + edit_->Left(), origin.y + edit_->Top(), nullptr);
  IntersectClipRect(dc, 0, 0, edit_->Width(), edit_->Height());
  // The device context travels in wParam so that the edit paints into it instead of onto the
  // screen.
  SendMessage(edit_->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}
