// The face pieces both skinned combo boxes draw alike: areas, button and item area.
#include "ComboFace.h"

#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/StylePainter.h"
#include "vcl/Bitmap.h"
#include "BoxGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Empty;

namespace SkinBoxCtrls::ComboFace {

// Works out the button and item areas for a box of W by H. Without a record they are fixed
// margins: 120 by 22 gives a button from 101 to 118 and an item from 2 to 100, both from 2 to 20
// in height. With a record they come from the skin's rectangles, adjusted for width only;
// CalcRects adds the height.
void Areas(const TspDataSkinComboBox* record, const SkinControls::TspNinePartGeometry& face, int W, int H,
           TRect& button, TRect& item) {
  if (!record) {
    button = Rect(W - 19, 2, W - 2, H - 2);
    item = Rect(2, 2, button.left - 1, H - 2);
    return;
  }
  const int SW = RectWidth(face.SkinPictureRect);
  button = record->buttonrect;
  if (button.left >= SW - face.RightTopPoint.x) {
    button.left += W - SW;
    button.right += W - SW;
  }
  item = face.ClientPartRect;
  // The item area takes up all the extra width: on a 100 pixel picture, a right edge of 80 becomes
  // 130 in a 150 pixel box.
  item.right += W - SW;
}

// Draws the button's state over a face that already shows the normal button. Without a record the
// style painter draws both face and arrow; with one, a piece of the skin picture is copied, and an
// empty area draws nothing.
void DrawButton(TCanvas* C, const TRect& area, const TspDataSkinComboBox* record, TBitmap* picture, bool active,
                bool down, bool enabled) {
  if (Empty(area)) return;
  if (!record) {
    StylePainter::TspStyleState state;
    state.hot = active;
    state.pressed = down && active;
    state.disabled = !enabled;
    StylePainter::DrawButtonFace(C, area, state);
    StylePainter::DrawArrow(C, area, StylePainter::TspArrowDirection::Down, state);
    return;
  }
  if (!picture) return;
  TRect source{};
  // Disabled is tested first, but only counts if the skin has a piece for it; otherwise the
  // pressed and active states are tried. The normal state has no branch, so source stays empty and
  // nothing is copied.
  if (!enabled && !Empty(record->unenabledbuttonrect)) {
    source = record->unenabledbuttonrect;
  } else if (down && active) {
    source = record->downbuttonrect;
  } else if (active) {
    source = record->activebuttonrect;
  }
  // Without a piece for the state the face's own button stays.
  if (!Empty(source)) C->CopyRect(area, picture->Canvas(), source);
}

// The charset of the skin's string resources goes before the default font's, so the item's text
// matches the language of those strings.
TFontCharset ItemCharset(const TspSkinData* skin, const TFont* defaultFont) {
  if (skin && skin->ResourceStrData()) return TFontCharset(skin->ResourceStrData()->CharSet);
  return defaultFont->Charset();
}

// The colour is borrowed from the skin's "edit" record. Without a skin, without that record, or
// with a record of another type, the system's grey text is used.
TColor DisabledFontColor(const TspSkinData* skin, bool skinned) {
  if (skinned && skin) {
    const int index = skin->GetControlIndex("edit");
    if (index != -1) {
      if (const auto* edit = dynamic_cast<const TspDataSkinEditControl*>(skin->ControlRecords[std::size_t(index)].get()))
        return edit->disabledfontcolor;
    }
  }
  return clGrayText;
}

// Paints the item on its own bitmap and copies it to the area, so the content callback draws from
// 0, 0 and cannot paint outside the item. The callback gets a text rectangle inset by 2 pixels on
// the left and right.
void DrawDefaultItem(TCanvas* C, const TRect& area, const TFont* font, TFontCharset charset, bool focused, TColor back,
                     TColor text, const TspItemContent& content) {
  if (RectWidth(area) <= 0 || RectHeight(area) <= 0) return;
  TBitmap B;
  B.SetSize(RectWidth(area), RectHeight(area));
  TCanvas* c = B.Canvas();
  c->Font()->SetName(font->Name());
  c->Font()->SetStyle(font->Style());
  c->Font()->SetHeight(font->Height());
  c->Font()->SetCharset(charset);
  if (focused) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  } else {
    c->Brush()->SetColor(back);
    c->Font()->SetColor(text);
  }
  c->FillRect(Rect(0, 0, B.Width(), B.Height()));
  content(c, Rect(2, 0, B.Width() - 2, B.Height()), B.Width(), B.Height());
  if (focused) {
    // The brush and font colour are set again because the content callback may have changed them,
    // for example to a clear brush.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
    c->DrawFocusRect(Rect(0, 0, B.Width(), B.Height()));
  }
  C->Draw(area.left, area.top, &B);
}

// Builds the skinned item on a bitmap in three steps: background piece, font, then the caller's
// content. Nothing is drawn for an empty width or when the record, face or picture is missing.
void DrawSkinItem(TCanvas* C, const TspSkinItemLook& look, const TspItemContent& content) {
  const int W = RectWidth(look.area);
  if (W <= 0 || !look.record || !look.face || !look.face->SkinPicture) return;
  const TspDataSkinComboBox& rec = *look.record;
  const SkinControls::TspNinePartGeometry& face = *look.face;
  int H = RectHeight(look.area);
  if (!look.resized) {
    // At the skin's size the height is that of the item piece, then of the focus piece, and of the
    // area only if both are empty.
    H = RectHeight(rec.itemrect);
    if (H == 0) H = RectHeight(rec.focusitemrect);
    if (H == 0) H = RectHeight(look.area);
  }
  if (H <= 0) return;
  const bool focused = look.focused;
  // Focus wins over hot, and hot needs a piece of its own; without one the normal item piece is
  // used.
  const bool hot = !focused && !Empty(rec.activeitemrect) && look.hot;
  // The unfocused item piece when the focus piece is missing.
  const TRect focusPiece = Empty(rec.focusitemrect) ? rec.itemrect : rec.focusitemrect;
  const TRect piece = focused ? focusPiece : hot ? rec.activeitemrect : rec.itemrect;
  const bool stretch = focused ? rec.focusitemstretcheffect : rec.itemstretcheffect;
  TBitmap B;
  B.SetSize(W, H);
  // Copying the background keeps the bitmap opaque, so the final Draw does not replace the face
  // with blank pixels.
  if (Empty(piece)) {
    // No piece: the face drawn so far shows through.
    B.Canvas()->CopyRect(Rect(0, 0, W, H), C, look.area);
  } else if (!look.resized) {
    SPUtils::CreateHSkinImage(rec.itemleftoffset, rec.itemrightoffset, &B, face.SkinPicture, piece, W,
                              RectHeight(piece), stretch);
  } else {
    TRect K = rec.itemtextrect;
    // The focused piece has its inner rectangle drawn in by one pixel on every side.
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
    SPUtils::CreateStretchImage(&B, face.SkinPicture, piece, K, true);
  }
  TCanvas* c = B.Canvas();
  TRect TR = rec.itemtextrect;
  // The text rectangle is given for the skin's item width and grows with the bitmap: a 60 pixel
  // item drawn 90 wide moves the right edge by 30. Without an item piece the face's client width
  // is the measure.
  TR.right += W - (Empty(rec.itemrect) ? RectWidth(face.ClientPartRect) : RectWidth(rec.itemrect));
  if (look.resized) TR.bottom += look.extraHeight;
  if (look.useSkinFont) {
    c->Font()->SetName(rec.fontname);
    c->Font()->SetStyle(rec.fontstyle);
    c->Font()->SetHeight(rec.fontheight);
  } else {
    c->Font()->Assign(look.defaultFont);
  }
  // Set after the font is chosen, because assigning the default font would overwrite the charset.
  c->Font()->SetCharset(look.charset);
  // The colour tests look.hot itself, so a hot item gets the active font colour even when the skin
  // has no active piece.
  c->Font()->SetColor(focused ? rec.focusfontcolor : look.hot ? rec.activefontcolor : rec.fontcolor);
  if (!look.enabled && !look.resized) c->Font()->SetColor(look.disabledColor);
  c->Brush()->SetStyle(bsClear);
  content(c, TR, B.Width(), B.Height());
  C->Draw(look.area.left, look.area.top, &B);
}

}  // namespace SkinBoxCtrls::ComboFace
