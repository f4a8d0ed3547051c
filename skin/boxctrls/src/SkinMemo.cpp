// The skinned memo: its frame and background from the "memo" record (or the parent's image), the
// text rectangle inside them, its own read-only filter and the hover and focus colours.
#include <algorithm>
#include <memory>

#include "skin/boxctrls/SkinMemo.h"
#include "skin/controls/ScrollBar.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/ParentImage.h"
#include "skin/draw/SkinImage.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/ControlMessages.h"
#include "win32/Edit.h"
#include "win32/Gdi.h"
#include "win32/Windows.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

// The memo paints both frame and background inside its client area and keeps the text clear of the
// frame through the edit control's formatting rectangle. GetSkinData copies the record into
// members that painting and AdjustTextBorders then use. WM_ERASEBKGND and WM_PAINT both lead to
// PaintWhole, which draws the background, lets the window draw its text and, in plain colour mode,
// draws the frame again. bitMapBG_ decides between a picture composed off-screen with transparent
// text and a plain colour fill, and erased_ keeps one paint cycle from drawing twice.
TspSkinMemo::TspSkinMemo(TComponent* owner) : TspSkinMemoBase(owner) {}

TspSkinMemo::~TspSkinMemo() = default;

void TspSkinMemo::CreateParams(TCreateParams& params) {
  TspSkinMemoBase::CreateParams(params);
  // No system edge or border is wanted, because the frame is drawn in the client area.
  params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE | WS_EX_TRANSPARENT);
  params.Style &= ~DWORD(WS_BORDER);
  params.Style |= ES_MULTILINE;
  // Without these class styles a change of size does not by itself invalidate the whole window.
  params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TspSkinMemo::SetBitMapBG(bool value) {
  bitMapBG_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TspSkinMemo::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  Invalidate();
}

void TspSkinMemo::SetAlphaBlendValue(int value) {
  // Clamped before the comparison, so 300 counts as 255 and causes no repaint when 255 is already
  // set.
  value = std::clamp(value, 0, 255);
  if (value == alphaBlendValue_) return;
  alphaBlendValue_ = value;
  if (transparent_) Invalidate();
}

// The base call comes first, since the record is then fetched through SkinRecordIndex. A record of
// another kind is ignored.
void TspSkinMemo::GetSkinData() {
  TspSkinMemoBase::GetSkinData();
  if (!Skinned()) return;
  TspSkinData* skin = SkinData();
  auto* record = dynamic_cast<const TspDataSkinMemoControl*>(skin->ControlRecords[std::size_t(SkinRecordIndex())].get());
  if (!record) return;
  const int index = record->pictureindex;
  // An index outside the list gives a null picture, for which SkinFramePaint draws nothing.
  picture_ = index >= 0 && index < int(skin->ActivePictures.size()) ? skin->ActivePictures[std::size_t(index)].get()
                                                                    : nullptr;
  skinrect_ = record->skinrect;
  // A record without an active rectangle uses the normal one, so the picture stays the same on
  // hover and focus.
  activeskinrect_ = IsNullRect(record->activeskinrect) ? record->skinrect : record->activeskinrect;
  lefttoppoint_ = record->lefttoppoint;
  righttoppoint_ = record->righttoppoint;
  leftbottompoint_ = record->leftbottompoint;
  rightbottompoint_ = record->rightbottompoint;
  clientrect_ = record->clientrect;
  leftstretch_ = record->leftstretch;
  topstretch_ = record->topstretch;
  rightstretch_ = record->rightstretch;
  bottomstretch_ = record->bottomstretch;
  stretcheffect_ = record->stretcheffect;
  stretchtype_ = record->stretchtype;
}

// Applies a new skin to the font, scroll range, colours and text rectangle. The colour is set
// after ApplySkinFont so that the choice made here is the one that remains, with disabled taking
// precedence.
void TspSkinMemo::ChangeSkinData() {
  ApplySkinFont();
  UpDateScrollRange();
  // A vertical bar aligned in its parent is placed again.
  if (TspSkinScrollBar* bar = VScrollBar(); bar && bar->Align() != alNone && bar->Parent()) bar->Parent()->Realign();
  TFont* font = Font();
  if (!Enabled()) font->SetColor(clGrayText);
  else if (Skinned() && UseSkinFontColor) font->SetColor(fontcolor_);
  else font->SetColor(DefaultFont()->Color());
  AdjustTextBorders();
  Invalidate();
}

TRect TspSkinMemo::ActiveRect() const { return MouseIn() || const_cast<TspSkinMemo*>(this)->Focused() ? activeskinrect_ : skinrect_; }

// Works out where the text may go and hands it to the edit control. Without a border style the
// control keeps its own rectangle.
void TspSkinMemo::AdjustTextBorders() {
  if (BorderStyle() == bsNone) return;
  TRect r = ClientRect();
  if (!Skinned()) {
    r.left += bitMapBG_ ? 3 : 6;
    r.top += 2;
    r.right -= 4;
    r.bottom -= 2;
  } else {
    r.left += clientrect_.left + (bitMapBG_ ? 1 : 3);
    r.top += clientrect_.top + (bitMapBG_ ? 1 : 2);
    // The right margin is the frame's width plus 3: for a skin 100 wide with its client ending at
    // 90, 13 pixels are taken off.
    r.right -= RectWidth(skinrect_) - clientrect_.right + 3;
    r.bottom -= RectHeight(skinrect_) - clientrect_.bottom + 2;
  }
  // In a window smaller than its frame the rectangle collapses to zero size instead of turning
  // inside out.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  textRect_ = r;
  // textRect_ is stored even before there is a window; the paint that follows its creation passes
  // it on.
  if (!HandleAllocated()) return;
  // Every paint asks: the window lays its lines out again only when the rectangle moved.
  RECT current{};
  SendMessage(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&current));
  if (current.left != r.left || current.top != r.top || current.right != r.right || current.bottom != r.bottom)
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

// Draws the four border strips and leaves the middle alone, so it can also run over a finished
// text.
void TspSkinMemo::SkinFramePaint(TCanvas* canvas) {
  GetSkinData();
  const int w = Width(), h = Height();
  if (!Skinned()) {
    TRect r = Rect(0, 0, w, h);
    // Frame3D shrinks r by the line it draws, so the second ring lies just inside the first.
    Frame3D(canvas, r, clBtnShadow, clBtnShadow, 1);
    Frame3D(canvas, r, clBtnFace, clBtnFace, 1);
    return;
  }
  if (!picture_ || picture_->Empty()) return;
  // The right and bottom parts move with the size, the client grows by it.
  const int dw = w - RectWidth(skinrect_), dh = h - RectHeight(skinrect_);
  const TPoint newRT{righttoppoint_.x + dw, righttoppoint_.y};
  const TPoint newLB{leftbottompoint_.x, leftbottompoint_.y + dh};
  const TPoint newRB{rightbottompoint_.x + dw, rightbottompoint_.y + dh};
  const TRect newCl{clientrect_.left, clientrect_.top, clientrect_.right + dw, clientrect_.bottom + dh};
  TBitmap left, top, right, bottom;
  const TspNinePart part{
      .Source = {lefttoppoint_, righttoppoint_, leftbottompoint_, rightbottompoint_, clientrect_},
      .Target = {lefttoppoint_, newRT, newLB, newRB, newCl},
      .Stretch = {.Left = leftstretch_, .Top = topstretch_, .Right = rightstretch_, .Bottom = bottomstretch_}};
  SPUtils::CreateSkinBorderImages(part, &left, &top, &right, &bottom, picture_, ActiveRect(), w, h);
  canvas->Draw(0, 0, &top);
  // The side strips begin below the top strip, and the bottom strip is placed from the lower edge
  // upwards.
  canvas->Draw(0, top.Height(), &left);
  canvas->Draw(w - right.Width(), top.Height(), &right);
  canvas->Draw(0, h - bottom.Height(), &bottom);
}

// Paints background and frame, blends them with the parent when asked, and ends by checking the
// text rectangle against the current size.
void TspSkinMemo::DrawMemoBackGround(TCanvas* canvas) {
  const int cw = ClientWidth(), ch = ClientHeight();
  if (cw < 1 || ch < 1) return;
  // Blending needs the off-screen buffer, so transparency has an effect only together with the
  // picture background.
  const bool blend = transparent_ && bitMapBG_;
  std::unique_ptr<TBitmap> parentImage;
  if (blend) {
    parentImage = std::make_unique<TBitmap>();
    parentImage->SetSize(Width(), Height());
    SPUtils::GetParentImage(this, parentImage->Canvas());
  }
  GetSkinData();
  // With BitMapBG everything is composed off-screen and copied at the end.
  TBitmap buffer;
  TCanvas* target = canvas;
  if (bitMapBG_) {
    buffer.SetSize(cw, ch);
    target = buffer.Canvas();
  }
  if (!bitMapBG_) {
    TRect r = Rect(2, 2, Width() - 2, Height() - 2);
    if (Skinned()) {
      // The fill covers the inside of the frame. With a client width of 160, a skin 100 wide and
      // its client ending at 90, the right edge is 150.
      r = Rect(clientrect_.left, clientrect_.top, cw + clientrect_.right - RectWidth(skinrect_),
               ch + clientrect_.bottom - RectHeight(skinrect_));
      r.right = std::max(r.right, r.left);
      r.bottom = std::max(r.bottom, r.top);
    }
    target->Brush()->SetColor(Skinned() ? Color() : clWindow);
    target->FillRect(r);
    if (Skinned() || BorderStyle() != bsNone) SkinFramePaint(target);
  } else {
    if (!Skinned()) {
      target->Brush()->SetColor(clWindow);
      target->FillRect(Rect(0, 0, cw, ch));
    } else {
      TBitmap background;
      SPUtils::CreateSkinBG(clientrect_, Rect(0, 0, cw, ch), &background, picture_, ActiveRect(), cw, ch,
                            stretcheffect_, stretchtype_);
      target->Draw(0, 0, &background);
    }
    // The frame goes into the buffer before the blend, so it becomes translucent along with the
    // background.
    SkinFramePaint(target);
    if (blend) {
      // The memo's own background weighs AlphaBlendValue / 255 over the parent's image; at 255 it
      // shows alone.
      TspEffectBmp own(buffer.Handle());
      TspEffectBmp under(parentImage->Handle());
      // At 255 the parent's share is 0.0; at 51 it is 0.8.
      own.Morph(&under, 1.0 - alphaBlendValue_ / 255.0);
      own.Draw(target->Handle(), 0, 0);
    }
    // One copy to the screen keeps the intermediate steps from flickering.
    canvas->Draw(0, 0, &buffer);
  }
  AdjustTextBorders();
}

// When false, a plain memo without a border leaves erasing and painting to the base class.
bool TspSkinMemo::OwnErase() const { return bitMapBG_ || BorderStyle() == bsSingle; }

// Paints everything into the given DC. The canvas releases the DC before the window draws its text
// into it, and takes it back for the second frame.
void TspSkinMemo::PaintWhole(HDC dc) {
  TCanvas canvas;
  canvas.SetHandle(dc);
  DrawMemoBackGround(&canvas);
  canvas.SetHandle(nullptr);
  // The text at once over the fresh background.
  SendMessage(Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  if (!bitMapBG_) {
    // The window fills its whole client with its colour: the frame goes over it again.
    canvas.SetHandle(dc);
    SkinFramePaint(&canvas);
    canvas.SetHandle(nullptr);
  }
}

void TspSkinMemo::Invalidate() {
  if (!bitMapBG_) {
    TspSkinMemoBase::Invalidate();
    return;
  }
  // The background is painted again too.
  if (Parent() && HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
}

// The text is drawn transparently over the picture, so old letters would show through unless the
// background is painted again after an edit.
void TspSkinMemo::AfterEdit() {
  if (bitMapBG_) Invalidate();
}

// Switches between normal and active colours. With a picture background the control's own colour
// is not touched, since the picture covers the client.
void TspSkinMemo::ShowActive(bool active, bool invalidate) {
  if (Skinned()) {
    if (UseSkinFontColor) Font()->SetColor(active ? activefontcolor_ : fontcolor_);
    if (!bitMapBG_) SetColor(active ? activebgcolor_ : bgcolor_);
  }
  if (invalidate) Invalidate();
}

void TspSkinMemo::Dispatch(TMessage& message) {
  switch (message.Msg) {
    // Answered without drawing, because the frame is part of the client.
    case WM_NCPAINT:
      message.Result = 0;
      return;
    case WM_ERASEBKGND:
      if (!OwnErase() || !message.WParam) break;
      PaintWhole(reinterpret_cast<HDC>(message.WParam));
      // Tells the WM_PAINT case below that the erase sent from BeginPaint has already drawn
      // everything.
      erased_ = true;
      message.Result = 1;
      return;
    case WM_PAINT:
      // A nonzero WParam is the DC that PaintWhole sends along. It must go on to the base class to
      // draw the text, or the two would call each other without end.
      if (message.WParam || !OwnErase() || !HandleAllocated()) break;
      {
        // One paint of everything: by the erase that BeginPaint may send, else here.
        erased_ = false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        // Windows sends the erase only if the update region was marked for it, so a paint without
        // one draws here.
        if (!erased_) PaintWhole(dc);
        EndPaint(Handle(), &ps);
        erased_ = false;
      }
      message.Result = 0;
      return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
      if (!bitMapBG_) break;
      {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        // Transparent text and a hollow brush keep the edit control from filling over the picture.
        // A read-only or disabled edit asks through the static variant, so both messages are
        // answered alike.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        message.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      }
      return;
    case WM_MOVE:
      TspSkinMemoBase::Dispatch(message);
      // After a move a different part of the parent lies underneath, so the blended background is
      // out of date.
      if (transparent_ && Skinned()) Invalidate();
      return;
    case WM_CHECKPARENTBG:
      // The parent's background has changed, which matters only while it shows through.
      if (transparent_) Invalidate();
      return;
    default:
      break;
  }
  TspSkinMemoBase::Dispatch(message);
}
