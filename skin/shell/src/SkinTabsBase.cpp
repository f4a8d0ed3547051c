// The shared half of the skinned page and tab controls: record copies, tab height, the adjusted
// display area and tab rectangles, frame, strip and tab painting, hover and the tab scroller.
#include "skin/shell/SkinTabsBase.h"

#include <algorithm>

#include "skin/boxctrls/UpDown.h"
#include "skin/controls/Button.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/ParentImage.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinTabFace.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ControlMessages.h"
#include "vcl/ImgList.h"
#include "win32/ScopedSaveDC.h"
#include "win32/WindowFrame.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

// ClientRect is stored relative to SkinRect, so it is moved into picture coordinates. With
// SkinRect starting at (10, 20), a client rectangle of (3, 25, 60, 50) becomes (13, 45, 70, 70).
TRect TspTabSkinValues::ClientPiece() const {
  TRect r = ClientRect;
  OffsetRect(&r, SkinRect.left, SkinRect.top);
  return r;
}

namespace SkinTabs {

// Covers an area of W by H, starting at the canvas origin, with one piece of a picture, tiled or
// stretched. A missing picture or an empty size draws nothing, which also keeps the divisions by w
// and h below from dividing by zero.
void FillByRule(TCanvas* C, TBitmap* picture, const TRect& piece, int W, int H, bool stretch, TspStretchType type) {
  const int w = RectWidth(piece), h = RectHeight(piece);
  if (!picture || picture->Empty() || w <= 0 || h <= 0 || W <= 0 || H <= 0) return;
  TBitmap source;
  source.SetSize(w, h);
  source.Canvas()->CopyRect(TRect{0, 0, w, h}, picture->Canvas(), piece);
  if (!stretch) {
    // Counting up to and including the quotient covers the remainder: with W 250 and w 100, tiles
    // at 0, 100 and 200 reach 300. The fill can therefore run past W and H, and the target's
    // bounds or clip region have to cut it.
    for (int i = 0; i <= W / w; ++i)
      for (int j = 0; j <= H / h; ++j) C->Draw(i * w, j * h, &source);
    return;
  }
  switch (type) {
    case spstFull:
      C->StretchDraw(TRect{0, 0, W, H}, &source);
      break;
    // Stretched in height only and repeated across. The scaled column is made once, so each repeat
    // is a plain copy.
    case spstHorz: {
      TBitmap column;
      column.SetSize(w, H);
      column.Canvas()->StretchDraw(TRect{0, 0, w, H}, &source);
      for (int k = 0; k <= W / w; ++k) C->Draw(k * w, 0, &column);
      break;
    }
    // The counterpart of spstHorz: stretched in width only and repeated downwards.
    case spstVert: {
      TBitmap row;
      row.SetSize(W, h);
      row.Canvas()->StretchDraw(TRect{0, 0, W, h}, &source);
      for (int k = 0; k <= H / h; ++k) C->Draw(0, k * h, &row);
      break;
    }
  }
}

}  // namespace SkinTabs

namespace {

// Returns a reference to one of its arguments, so the result has to be copied within the same
// expression, as GetSkinData does when it passes a temporary.
const TRect& OrElse(const TRect& r, const TRect& fallback) { return IsNullRect(r) ? fallback : r; }

// The tab bitmap turned a quarter onto `C` at (x, y): counter-clockwise for tabs on the left.
void DrawTurned(TCanvas* C, TBitmap* B, int x, int y, bool counterClockwise) {
  // A quarter turn swaps the sides, so the target is created with height and width exchanged: a
  // tab drawn 80 by 20 becomes 20 by 80.
  TspEffectBmp source(B->Handle());
  TspEffectBmp turned(source.Height(), source.Width());
  if (counterClockwise) source.Rotate90_1(&turned);
  else source.Rotate90_2(&turned);
  turned.Draw(C->Handle(), x, y);
}

}  // namespace

template <class Base>
TspSkinTabsBase<Base>::TspSkinTabsBase(TComponent* owner) : Base(owner), defaultFont_(std::make_unique<TFont>()) {
  for (TFont* font : {defaultFont_.get(), this->Font()}) {
    font->SetName("Arial");
    font->SetHeight(14);
    font->SetColor(clBtnText);
    font->SetStyle({});
  }
  this->SetCtl3D(false);
}

template <class Base>
TspSkinTabsBase<Base>::~TspSkinTabsBase() {
  // Withdraws the request for a removal notice, so that the skin data does not later notify a
  // control that is gone.
  if (skinData_) skinData_->RemoveFreeNotification(this);
}

template <class Base>
void TspSkinTabsBase<Base>::SetTabsBGTransparent(bool value) {
  if (value == tabsBGTransparent_) return;
  tabsBGTransparent_ = value;
  this->Invalidate();
}

template <class Base>
void TspSkinTabsBase<Base>::SetDefaultFont(const TFont* value) {
  // Nothing is repainted here; ChangeSkinData hands this font to SetCaptionFont the next time it
  // runs.
  defaultFont_->Assign(value);
}

template <class Base>
void TspSkinTabsBase<Base>::SetDefaultItemHeight(int value) {
  defaultItemHeight_ = value;
  // A skinned control takes its automatic tab height from the record's TabRect, so this value only
  // affects the layout of the built-in look.
  if (index_ == -1) Relayout();
}

template <class Base>
void TspSkinTabsBase<Base>::SetSkinData(TspSkinData* value) {
  if (value == skinData_) {
    // Setting the same skin again works as a refresh: the record is read anew and the control laid
    // out again.
    if (value && !value->Empty && !this->ComponentState().Contains(csDesigning)) ChangeSkinData();
    return;
  }
  if (skinData_) skinData_->RemoveFreeNotification(this);
  skinData_ = value;
  if (skinData_) skinData_->FreeNotification(this);
  if (skinData_ && !skinData_->Empty && !this->ComponentState().Contains(csDesigning)) ChangeSkinData();
}

template <class Base>
bool TspSkinTabsBase<Base>::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinTabControl*>(&record) != nullptr;
}

// Copies the control's record into values_. The fields are reset first, so every early return
// leaves index_ at -1, which the rest of the class takes as the built-in look. index_ is set only
// once a picture is found, so whenever it is not -1 after this call, picture_ is not null. Paint,
// resize and hover code call it again before they use the picture.
template <class Base>
void TspSkinTabsBase<Base>::GetSkinData() {
  values_.BGPictureIndex = -1;
  index_ = -1;
  picture_ = nullptr;
  const int found = SkinControls::LookupRecord(skinData_, skinDataName_);
  if (found == -1) return;
  const auto* r = dynamic_cast<const TspDataSkinTabControl*>(skinData_->ControlRecords[size_t(found)].get());
  // A record of another class, or one that names no picture, leaves the built-in look.
  TBitmap* picture = r ? SPUtils::SkinActivePicture(skinData_, r->pictureindex) : nullptr;
  if (!picture) return;
  index_ = found;
  picture_ = picture;
  TspTabSkinValues& v = values_;
  v.SkinRect = r->skinrect;
  v.ClientRect = r->clientrect;
  v.TabRect = r->tabrect;
  // The fallbacks build on each other: a record that gives only tabrect uses it for the active and
  // the focused tab as well. MouseInTabRect gets no fallback, because DrawTab tests it for null.
  v.ActiveTabRect = OrElse(r->activetabrect, r->tabrect);
  v.FocusTabRect = OrElse(r->focustabrect, v.ActiveTabRect);
  v.MouseInTabRect = r->mouseintabrect;
  // ClientPiece reads SkinRect and ClientRect, so both must have been copied before this line.
  v.TabsBGRect = OrElse(r->tabsbgrect, v.ClientPiece());
  v.LTPoint = r->lefttoppoint;
  v.RTPoint = r->righttoppoint;
  v.LBPoint = r->leftbottompoint;
  v.RBPoint = r->rightbottompoint;
  v.TabLeftOffset = r->tableftoffset;
  v.TabRightOffset = r->tabrightoffset;
  v.FontName = r->fontname;
  v.FontHeight = r->fontheight;
  v.FontStyle = r->fontstyle;
  v.FontColor = r->fontcolor;
  v.ActiveFontColor = r->activefontcolor;
  v.FocusFontColor = r->focusfontcolor;
  v.MouseInFontColor = r->mouseinfontcolor;
  v.UpDown = r->updown;
  v.BGPictureIndex = r->bgpictureindex;
  v.TabStretchEffect = r->tabstretcheffect;
  v.LeftStretch = r->leftstretch;
  v.TopStretch = r->topstretch;
  v.RightStretch = r->rightstretch;
  v.BottomStretch = r->bottomstretch;
  v.ShowFocus = r->showfocus;
  v.FocusOffsetX = r->focusoffsetx;
  v.FocusOffsetY = r->focusoffsety;
  v.StretchEffect = r->stretcheffect;
  v.StretchType = r->stretchtype;
}

template <class Base>
TBitmap* TspSkinTabsBase<Base>::BGPicture() const {
  return index_ == -1 ? nullptr : SPUtils::SkinActivePicture(skinData_, values_.BGPictureIndex);
}

template <class Base>
void TspSkinTabsBase<Base>::ApplyItemSize() {
  // Without a window there is nothing to set; CreateWnd calls this again once the window exists.
  if (!this->HandleAllocated()) return;
  int height = this->TabHeight();
  // An explicit TabHeight wins. Otherwise the height is that of the record's normal tab piece, or
  // defaultItemHeight_ without a skin.
  if (height <= 0) height = index_ == -1 ? defaultItemHeight_ : RectHeight(values_.TabRect);
  SetItemSize(this->TabWidth(), height);
}

// The tab size goes first because it moves the edge of the display area, to which Realign then
// fits the child controls.
template <class Base>
void TspSkinTabsBase<Base>::Relayout() {
  ApplyItemSize();
  Change2();
  this->Realign();
}

template <class Base>
void TspSkinTabsBase<Base>::ChangeSkinData() {
  GetSkinData();
  TFont* font = this->Font();
  // UseSkinFont decides on the record's font, but not on its colour: the line after the font call
  // applies FontColor whenever a record is in use.
  const bool useRecordFont = index_ != -1 && UseSkinFont;
  SkinControls::SetCaptionFont(font, useRecordFont, useRecordFont, values_.FontName, values_.FontHeight,
                               values_.FontStyle, defaultFont_.get(), skinData_);
  if (index_ != -1) font->SetColor(values_.FontColor);
  Relayout();
  // An existing scroller is removed and, if still needed, built anew, since ShowSkinUpDown gives
  // it its skin record name only at creation.
  if (upDown_) {
    HideSkinUpDown();
    CheckScroll();
  }
}

template <class Base>
void TspSkinTabsBase<Base>::UpDateTabs() {
  ApplyItemSize();
  // Several rows wrap instead of scrolling, so no scroller is needed.
  if (this->MultiLine()) HideSkinUpDown();
  this->Realign();
}

template <class Base>
void TspSkinTabsBase<Base>::SetItemSize(int width, int height) {
  if (this->HandleAllocated())
    SendMessage(this->Handle(), TCM_SETITEMSIZE, 0, MAKELPARAM(WORD(width), WORD(height)));
}

// The message passes through this control's own Dispatch, so AdjustItemRect has already shifted
// the answer. In a single row the first tab then gives up one more pixel: with tabs on top, a
// platform answer of (2, 2, 62, 22) becomes (0, 0, 60, 20) there and (1, 0, 60, 20) here. Without
// a window the result is empty.
template <class Base>
TRect TspSkinTabsBase<Base>::GetItemRect(int index) {
  TRect r{};
  if (!this->HandleAllocated()) return r;
  SendMessage(this->Handle(), TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
  if (index == 0 && !this->MultiLine()) r.left += 1;
  return r;
}

template <class Base>
int TspSkinTabsBase<Base>::ShownTabCount() {
  // Asks the window and not the component, so the number can be smaller than ItemCount when pages
  // have hidden tabs. ItemOfTab translates between the two.
  return this->HandleAllocated() ? int(SendMessage(this->Handle(), TCM_GETITEMCOUNT, 0, 0)) : 0;
}

template <class Base>
void TspSkinTabsBase<Base>::FrameMargins(int& L, int& T, int& R, int& B) const {
  if (index_ == -1) {
    L = T = R = B = 0;
    return;
  }
  L = values_.MarginLeft();
  T = values_.MarginTop();
  R = values_.MarginRight();
  B = values_.MarginBottom();
}

// Rewrites the platform's display area in place. The edge next to the tabs is derived from the
// incoming rectangle, while outer edges are set from the client area and the frame margins. For
// tabs on top, a client of 300 by 200, an incoming top of 26 and margins 4, 5, 4, 4 give (4, 25,
// 296, 196).
template <class Base>
void TspSkinTabsBase<Base>::AdjustDisplayRect(RECT& r) {
  const TRect client = this->ClientRect();
  const int CW = client.right, CH = client.bottom;
  if (index_ == -1) {
    switch (this->TabPosition()) {
      // Unskinned, one pixel is left free at the outer edges; PaintDefaultWindow draws its frame
      // line in it.
      case tpTop: r = RECT{1, r.top - 5, CW - 1, CH - 1}; break;
      case tpBottom: r = RECT{1, 1, CW - 1, r.bottom + 3}; break;
      case tpLeft: r = RECT{r.left - 3, r.top - 5, CW - 1, CH - 1}; break;
      case tpRight: r = RECT{r.left - 3, r.top - 5, r.right + 3, CH - 1}; break;
    }
    return;
  }
  int L, T, R, B;
  FrameMargins(L, T, R, B);
  switch (this->TabPosition()) {
    case tpTop: r = RECT{L, r.top + T - 6, CW - R, CH - B}; break;
    case tpBottom: r = RECT{L, r.top + T - 4, CW - R, r.bottom + 4 - B}; break;
    case tpLeft: r = RECT{r.left + L - 4, r.top + T - 4, CW - R, CH - B}; break;
    case tpRight: r = RECT{L, r.top + T - 4, r.right + 4 - R, CH - B}; break;
  }
}

template <class Base>
void TspSkinTabsBase<Base>::AdjustItemRect(RECT& r) {
  // Only real tabs are moved; the button styles keep the platform's places. The shift goes towards
  // the control's outer edge, and a single row on top or bottom also moves two pixels left.
  if (this->Style() != tsTabs) return;
  const bool single = !this->MultiLine();
  switch (this->TabPosition()) {
    case tpTop: OffsetRect(&r, single ? -2 : 0, -2); break;
    case tpBottom: OffsetRect(&r, single ? -2 : 0, 2); break;
    case tpLeft: OffsetRect(&r, -2, 0); break;
    case tpRight: OffsetRect(&r, 2, 0); break;
  }
}

// Puts back the margins that AdjustDisplayRect took off, which gives the outer edge of the skin
// frame: (4, 25, 296, 196) with margins 4, 5, 4, 4 becomes (0, 20, 300, 200). Both must get their
// margins from FrameMargins, or the frame and the content drift apart.
template <class Base>
TRect TspSkinTabsBase<Base>::FrameRect() {
  int L, T, R, B;
  FrameMargins(L, T, R, B);
  TRect F = this->DisplayRect();
  return TRect{F.left - L, F.top - T, F.right + R, F.bottom + B};
}

// ---- Painting ----

template <class Base>
void TspSkinTabsBase<Base>::PaintWindow(HDC DC) {
  if (this->Width() <= 0 || this->Height() <= 0) return;
  GetSkinData();
  // Declared before the canvas and so destroyed after it, which restores the DC once the canvas
  // has finished with it.
  platform::ScopedSaveDC save(DC);
  TCanvas canvas;
  canvas.SetHandle(DC);
  if (index_ == -1) PaintDefaultWindow(&canvas);
  else PaintSkinWindow(&canvas);
  // Tabs come last, so that the selected one can lie over the frame's edge.
  DrawTabs(&canvas);
  canvas.SetHandle(nullptr);
}

template <class Base>
void TspSkinTabsBase<Base>::PaintDefaultWindow(TCanvas* C) {
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(clBtnFace);
  C->FillRect(this->ClientRect());
  TRect frame = this->DisplayRect();
  // Grows the display area by the pixel that AdjustDisplayRect left free, so the shadow line runs
  // just outside the content.
  InflateRect(&frame, 1, 1);
  C->Brush()->SetColor(clBtnShadow);
  C->FrameRect(frame);
}

template <class Base>
void TspSkinTabsBase<Base>::DrawSkinFrame(TCanvas* C, const TRect& F) {
  const TspTabSkinValues& v = values_;
  // How much larger the frame is than the skin piece. The top left corner stays, points on the
  // right move by dw and points at the bottom by dh. A piece of 100 by 80 on a frame of 300 by 200
  // gives 200 and 120, so a right top point of (90, 10) lands at (290, 10).
  const int dw = RectWidth(F) - RectWidth(v.SkinRect), dh = RectHeight(F) - RectHeight(v.SkinRect);
  const TPoint newRT{v.RTPoint.x + dw, v.RTPoint.y}, newLB{v.LBPoint.x, v.LBPoint.y + dh};
  const TPoint newRB{v.RBPoint.x + dw, v.RBPoint.y + dh};
  const TRect newClient{v.ClientRect.left, v.ClientRect.top, v.ClientRect.right + dw, v.ClientRect.bottom + dh};
  TBitmap left, top, right, bottom;
  const TspNinePart part{
      .Source = {v.LTPoint, v.RTPoint, v.LBPoint, v.RBPoint, v.ClientRect},
      .Target = {v.LTPoint, newRT, newLB, newRB, newClient},
      .Stretch = {.Left = v.LeftStretch, .Top = v.TopStretch, .Right = v.RightStretch, .Bottom = v.BottomStretch}};
  SPUtils::CreateSkinBorderImages(part, &left, &top, &right, &bottom, picture_, v.SkinRect, RectWidth(F),
                                  RectHeight(F));
  C->Draw(F.left, F.top, &top);
  // The side pieces start below the top piece, whose height is known only after
  // CreateSkinBorderImages has filled the bitmaps.
  C->Draw(F.left, F.top + top.Height(), &left);
  C->Draw(F.right - right.Width(), F.top + top.Height(), &right);
  C->Draw(F.left, F.bottom - bottom.Height(), &bottom);
}

// Draws the whole tab row. Unskinned tabs go straight onto the canvas; skinned ones are put
// together with their strip background in a bitmap and copied at once, which avoids flicker. The
// selected tab is then drawn a second time, directly on the control.
template <class Base>
void TspSkinTabsBase<Base>::DrawTabs(TCanvas* C) {
  const int count = ShownTabCount();
  if (count == 0 || ItemCount() == 0) return;
  const int selected = this->TabIndex();
  if (index_ == -1) {
    for (int i = 0; i < count; ++i) DrawTab(ItemOfTab(i), GetItemRect(i), i == selected, i == activeTab_, C);
    return;
  }
  const TRect F = FrameRect();
  const int W = this->Width(), H = this->Height();
  TRect strip{};
  int dx = 0, dy = 0;
  switch (this->TabPosition()) {
    case tpTop: strip = TRect{0, 0, W, F.top}; break;
    // dx and dy turn control coordinates into those of the strip bitmap. With the frame ending at
    // 180, a tab at (0, 180, 60, 200) is drawn at (0, 0, 60, 20). Strips at the top and left start
    // at zero and need no shift.
    case tpBottom: strip = TRect{0, F.bottom, W, H}, dy = F.bottom; break;
    case tpLeft: strip = TRect{0, 0, F.left, H}; break;
    case tpRight: strip = TRect{F.right, 0, W, H}, dx = F.right; break;
  }
  if (!IsNullRect(strip)) {
    TBitmap B;
    B.SetSize(RectWidth(strip), RectHeight(strip));
    if (tabsBGTransparent_) {
      SPUtils::GetParentImageRect(this, strip, B.Canvas());
    } else {
      // Stretching is off, so the stretch type passed here has no effect and the piece is tiled.
      SkinTabs::FillByRule(B.Canvas(), picture_, values_.TabsBGRect, B.Width(), B.Height(), false, spstFull);
    }
    for (int i = 0; i < count; ++i) {
      TRect r = GetItemRect(i);
      OffsetRect(&r, -dx, -dy);
      DrawTab(ItemOfTab(i), r, i == selected, i == activeTab_, B.Canvas());
    }
    C->Draw(strip.left, strip.top, &B);
  }
  // The strip bitmap cuts off whatever part of the selected tab reaches into the frame, so the tab
  // is drawn again without that limit and over the frame.
  if (selected >= 0 && selected < count && SelectedTabShown()) {
    TRect r = GetItemRect(selected);
    // When the active piece differs in height from the normal one, a selected tab at the bottom or
    // right moves one pixel back towards the frame.
    if (RectHeight(values_.TabRect) != RectHeight(values_.ActiveTabRect)) {
      if (this->TabPosition() == tpBottom) OffsetRect(&r, 0, -1);
      if (this->TabPosition() == tpRight) OffsetRect(&r, -1, 0);
    }
    DrawTab(ItemOfTab(selected), r, true, selected == activeTab_, C);
  }
}

// Draws one tab into a bitmap of its own and copies that to C. Side tabs are drawn lying flat,
// with width and height exchanged, and turned only at the end, so face, caption and focus need no
// code for the direction.
template <class Base>
void TspSkinTabsBase<Base>::DrawTab(int TI, const TRect& Rct, bool Active, bool MouseIn, TCanvas* C) {
  // Also catches the -1 that ItemOfTab returns for a tab without an item, before the index reaches
  // ItemCaption or ItemImage.
  if (TI < 0 || TI >= ItemCount()) return;
  const TTabPosition position = this->TabPosition();
  const bool turned = position == tpLeft || position == tpRight;
  const int w = turned ? RectHeight(Rct) : RectWidth(Rct), h = turned ? RectWidth(Rct) : RectHeight(Rct);
  if (w <= 0 || h <= 0) return;
  const bool focused = this->Focused();
  TBitmap B;
  B.SetSize(w, h);
  TCanvas* canvas = B.Canvas();
  if (index_ == -1) {
    // The built-in faces: the selected tab framed, darker while the control has the focus.
    if (Active) {
      StylePainter::DrawButtonFace(canvas, TRect{0, 0, w, h}, {.hot = !focused, .pressed = focused});
    } else {
      StylePainter::DrawButtonFace(canvas, TRect{0, 0, w, h}, {.hot = MouseIn}, StylePainter::TspFaceFrame::None);
    }
    SkinControls::SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, this->Font(), skinData_);
  } else {
    const TspTabSkinValues& v = values_;
    // Hover counts only for an unselected tab, and only if the skin has a piece for it. A selected
    // tab uses the focus piece while the control has the focus. The font colour below follows the
    // same order, but takes the hover colour even without a hover piece.
    const TRect& source = MouseIn && !Active && !IsNullRect(v.MouseInTabRect) ? v.MouseInTabRect
                          : Active && focused                                   ? v.FocusTabRect
                          : !Active                                             ? v.TabRect
                                                                                : v.ActiveTabRect;
    TBitmap face;
    SPUtils::CreateTabFace(&face, picture_, source, v.TabLeftOffset, v.TabRightOffset, w,
                           this->TabHeight() > 0 ? h : 0, v.TabStretchEffect, position == tpBottom);
    canvas->Draw(0, 0, &face);
    SkinControls::SetCaptionFont(canvas->Font(), UseSkinFont, true, v.FontName, v.FontHeight, v.FontStyle,
                                 this->Font(), skinData_);
    canvas->Font()->SetColor(MouseIn && !Active ? v.MouseInFontColor
                             : Active && focused ? v.FocusFontColor
                             : !Active           ? v.FontColor
                                                 : v.ActiveFontColor);
  }
  const TRect bitmapRect{0, 0, w, h};
  // A handler replaces only the image and caption. It draws in the flat bitmap's coordinates, on a
  // finished face and with the font set; the focus rectangle and the turning still follow.
  if (OnDrawSkinTab) {
    OnDrawSkinTab(TI, bitmapRect, Active, MouseIn, canvas);
  } else {
    const std::string caption = ItemCaption(TI);
    const bool enabled = ItemEnabled(TI);
    // Set after the skin's colours, so a disabled tab is grey in either look.
    if (!enabled) canvas->Font()->SetColor(clGrayText);
    canvas->Brush()->SetStyle(bsClear);
    TCustomImageList* images = this->Images();
    const int image = ItemImage(TI);
    if (images && image >= 0 && image < images->Count()) {
      const TSize extent = canvas->TextExtent(caption);
      // Image and caption are centred as one group. With an image 16 wide, a caption 40 wide and a
      // tab 100 wide, tw is 42 and the group 60, so the image starts at 20 and the text rectangle
      // runs from 38 to 80.
      const int tw = extent.cx + 2, group = images->Width() + tw + 2;
      const int x = w / 2 - group / 2, top = h / 2 - images->Height() / 2;
      TRect textRect{x + images->Width() + 2, h / 2 - extent.cy / 2, x + images->Width() + 2 + tw,
                     h / 2 - extent.cy / 2 + extent.cy};
      canvas->TextRect(textRect, textRect.left + 1, textRect.top, caption);
      images->Draw(canvas, x, top, image, enabled);
    } else {
      TRect textRect = bitmapRect;
      // DT_NOPREFIX shows an ampersand in the caption as it stands instead of underlining the next
      // letter.
      DrawText(canvas->Handle(), caption.c_str(), int(caption.size()), &textRect,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  if (index_ != -1 && values_.ShowFocus && focused && Active) {
    TRect focus{values_.FocusOffsetX, values_.FocusOffsetY, w - values_.FocusOffsetX, h - values_.FocusOffsetY};
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(SkinControls::SkinColor(skinData_, &TspSkinColors::cbtnface, clBtnFace));
    canvas->DrawFocusRect(focus);
  }
  switch (position) {
    case tpLeft: DrawTurned(C, &B, Rct.left, Rct.top, true); break;
    case tpRight: DrawTurned(C, &B, Rct.left, Rct.top, false); break;
    default: C->Draw(Rct.left, Rct.top, &B); break;
  }
}

// ---- Hover ----

template <class Base>
void TspSkinTabsBase<Base>::DrawTabNow(int tab, bool mouseIn) {
  // The selected tab has no hover look and is left alone. The range test also turns away -1 and an
  // index remembered from before tabs were removed.
  if (!this->HandleAllocated() || tab < 0 || tab >= ShownTabCount() || tab == this->TabIndex()) return;
  GetSkinData();
  HDC dc = GetDC(this->Handle());
  {
    // The inner scope ends the canvas before the DC is released.
    TCanvas canvas;
    canvas.SetHandle(dc);
    DrawTab(ItemOfTab(tab), GetItemRect(tab), false, mouseIn, &canvas);
    canvas.SetHandle(nullptr);
  }
  ReleaseDC(this->Handle(), dc);
}

// Finds the tab under the mouse and repaints only when it has changed: the old one loses its hover
// look, the new one gains it. Moving off all tabs gives -1, for which DrawTabNow does nothing.
template <class Base>
void TspSkinTabsBase<Base>::TestActive(int X, int Y) {
  oldActiveTab_ = activeTab_;
  activeTab_ = -1;
  const int count = ShownTabCount();
  const POINT p{X, Y};
  for (int i = 0; i < count; ++i) {
    const TRect r = GetItemRect(i);
    if (PtInRect(&r, p)) {
      activeTab_ = i;
      break;
    }
  }
  if (activeTab_ == oldActiveTab_) return;
  DrawTabNow(oldActiveTab_, false);
  DrawTabNow(activeTab_, true);
}

template <class Base>
void TspSkinTabsBase<Base>::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!this->ComponentState().Contains(csDesigning)) TestActive(x, y);
  Base::MouseDown(button, shift, x, y);
}

template <class Base>
void TspSkinTabsBase<Base>::MouseMove(TShiftState shift, int x, int y) {
  if (!this->ComponentState().Contains(csDesigning)) TestActive(x, y);
  Base::MouseMove(shift, x, y);
}

// ---- Scroller ----

template <class Base>
int TspSkinTabsBase<Base>::GetPosition() {
  // Tabs scrolled off to the left have a right edge at or below zero, so their number is the
  // scroll position: right edges of -40, 20 and 80 give 1.
  int scrolled = 0;
  for (int i = 0; i < ShownTabCount(); ++i)
    if (GetItemRect(i).right <= 0) ++scrolled;
  return scrolled;
}

template <class Base>
int TspSkinTabsBase<Base>::GetInVisibleItemCount() {
  // The scroller narrows the room it is needed for. At a width of 200 the limit is 197, or 157
  // with a scroller 40 wide, so a tab ending at 160 counts as hidden only while the scroller is
  // there.
  int limit = this->Width() - 3;
  if (upDown_) limit -= ScrollerSize().cx;
  int hidden = 0;
  for (int i = 0; i < ShownTabCount(); ++i) {
    const TRect r = GetItemRect(i);
    if (r.right <= 0 || r.right > limit) ++hidden;
  }
  return hidden;
}

template <class Base>
void TspSkinTabsBase<Base>::CheckScroll() {
  // The flag turns away calls that arrive while one is still running, since Dispatch leads here
  // from many messages.
  if (checkingScroll_ || !this->HandleAllocated()) return;
  checkingScroll_ = true;
  // The platform's own scroller goes: the skinned one takes its place.
  for (HWND child = GetWindow(this->Handle(), GW_CHILD); child;) {
    // The next sibling is fetched first, because a destroyed window can no longer name it.
    HWND next = GetWindow(child, GW_HWNDNEXT);
    char name[64] = {};
    GetClassName(child, name, sizeof name);
    if (std::string(name) == kUpDownClassName) DestroyWindow(child);
    child = next;
  }
  const int hidden = GetInVisibleItemCount();
  if (hidden == 0 || !ScrollerWanted()) HideSkinUpDown();
  else if (!upDown_) ShowSkinUpDown();
  if (upDown_) {
    // Counted again with the scroller in place: it covers the row's end.
    upDown_->SetMax(GetInVisibleItemCount());
    PlaceSkinUpDown();
  }
  checkingScroll_ = false;
}

template <class Base>
void TspSkinTabsBase<Base>::PlaceSkinUpDown() {
  const TSize size = ScrollerSize();
  // The scroller sits at the right end, level with the tabs when they are on top and at the bottom
  // edge otherwise. Callers must have set upDown_.
  const int top = this->TabPosition() == tpTop ? 0 : this->Height() - int(size.cy);
  upDown_->SetBounds(this->Width() - int(size.cx), top, int(size.cx), int(size.cy));
}

template <class Base>
void TspSkinTabsBase<Base>::ShowSkinUpDown() {
  // Owned by this control, so it goes with it; Notification clears upDown_ if the scroller is
  // freed some other way.
  auto* upDown = new TspSkinUpDown(this);
  // Sized by the control, its buttons laid out in halves: left scrolls back, right on.
  upDown->UseSkinSize = false;
  upDown->SetMin(0);
  upDown->SetMax(GetInVisibleItemCount());
  upDown->SetPosition(GetPosition());
  upDown->SetIncrement(1);
  // Connected only after range and position are set, so the starting values do not scroll the
  // tabs.
  upDown->OnChange = [this](TObject* sender) { OnUpDownChange(sender); };
  if (index_ != -1) upDown->SetSkinDataName(values_.UpDown);
  upDown->SetSkinData(skinData_);
  // Must be stored before PlaceSkinUpDown, which works on upDown_.
  upDown_ = upDown;
  PlaceSkinUpDown();
  upDown->SetParent(this);
  upDown->SetVisible(true);
}

template <class Base>
void TspSkinTabsBase<Base>::HideSkinUpDown() {
  // Cleared first: the owner's removal notice must not find it half gone.
  TspSkinUpDown* upDown = upDown_;
  upDown_ = nullptr;
  delete upDown;
}

template <class Base>
void TspSkinTabsBase<Base>::OnUpDownChange(TObject*) {
  if (!upDown_ || !this->HandleAllocated()) return;
  upDown_->SetMax(GetInVisibleItemCount());
  // Asks the tab control itself to scroll, as its own scroller would. The message comes back
  // through Dispatch, which repaints the row.
  SendMessage(this->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(upDown_->Position())), 0);
}

// Brings the scroller and the picture up to date without the inherited Change, so a mere layout
// change is not reported as a change of tab.
template <class Base>
void TspSkinTabsBase<Base>::Change2() {
  if (upDown_) upDown_->SetPosition(GetPosition());
  this->Invalidate();
}

template <class Base>
void TspSkinTabsBase<Base>::Change() {
  // Selecting a tab can scroll the row, so the scroller's position is taken from the tabs again.
  if (upDown_) upDown_->SetPosition(GetPosition());
  Base::Change();
  this->Invalidate();
}

// ---- Life cycle and messages ----

template <class Base>
void TspSkinTabsBase<Base>::CreateWnd() {
  Base::CreateWnd();
  // A new window starts with the platform's tab size, and earlier calls without a window had no
  // effect.
  ApplyItemSize();
}

template <class Base>
void TspSkinTabsBase<Base>::Loaded() {
  Base::Loaded();
  if (index_ == -1) Relayout();
}

template <class Base>
void TspSkinTabsBase<Base>::Notification(TComponent* component, TOperation operation) {
  Base::Notification(component, operation);
  if (operation != opRemove) return;
  // Covers a scroller that is freed by something other than HideSkinUpDown, which clears the
  // pointer beforehand.
  if (component == upDown_) upDown_ = nullptr;
  if (component == skinData_) {
    // picture_ came from this skin, so it is dropped together with the pointer and the control
    // returns to the built-in look.
    skinData_ = nullptr;
    index_ = -1;
    picture_ = nullptr;
    if (!this->ComponentState().Contains(csDestroying)) this->Invalidate();
  }
}

template <class Base>
void TspSkinTabsBase<Base>::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case TCM_ADJUSTRECT:
      Base::Dispatch(message);
      // A WParam of zero asks for the display area inside a window rectangle. The opposite
      // question keeps the platform's answer. The inherited handling runs first because
      // AdjustDisplayRect starts from its result.
      if (message.WParam == 0 && message.LParam) AdjustDisplayRect(*reinterpret_cast<RECT*>(message.LParam));
      return;
    case TCM_GETITEMRECT:
      Base::Dispatch(message);
      // A zero result means that the platform has no such tab and left no rectangle to adjust.
      if (message.Result && message.LParam) AdjustItemRect(*reinterpret_cast<RECT*>(message.LParam));
      return;
    case WM_HSCROLL:
      Base::Dispatch(message);
      // The tabs and their strip are painted here, so the platform's partial scrolling is not
      // enough and everything is redrawn.
      this->Invalidate();
      return;
    case TCM_INSERTITEM:
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
    case TCM_SETITEM:
    case TCM_SETITEMSIZE:
    case TCM_SETIMAGELIST:
    case WM_SETFONT:
      // The platform puts its own scroller back whenever the row changes: the skinned one stays.
      Base::Dispatch(message);
      CheckScroll();
      return;
    case CM_MOUSELEAVE: {
      const int count = ShownTabCount();
      // Both remembered tabs are redrawn plain, then reset to -1, so that the next mouse move
      // starts without a hovered tab.
      for (int tab : {oldActiveTab_, activeTab_})
        if (tab != -1 && tab < count) DrawTabNow(tab, false);
      oldActiveTab_ = activeTab_ = -1;
      Base::Dispatch(message);
      return;
    }
    case WM_CHECKPARENTBG:
      // Only a transparent strip shows the parent's picture; otherwise a change there does not
      // matter.
      if (tabsBGTransparent_) this->Repaint();
      return;
    default:
      break;
  }
  Base::Dispatch(message);
}

// The member bodies live in this source file, so each base class in use has to be instantiated
// here for other files to link against.
template class TspSkinTabsBase<TPageControl>;
template class TspSkinTabsBase<TTabControl>;
