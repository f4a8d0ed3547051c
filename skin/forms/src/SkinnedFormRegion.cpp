// The skinned form's window region from the skin's mask and its client backgrounds.
#include "skin/data/Geometry.h"
#include "skin/draw/SkinRegion.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"
#include "win32/Gdi.h"
#include "win32/Windows.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

// Shapes the form's window and paints its client background from the skin. CreateNewForm refreshes
// the geometry first, because CreateNewRegion scales the skin's mask to the frame points and mask
// rectangle in geometry_. The four mask strips made there are joined into the region given to
// SetRegion, and they stay in memory for PtInMask to test points against. Painting is separate:
// PaintBG and PaintBG2 choose a source picture and PaintBGImage tiles or stretches it, while
// FillClient covers the cases that need only a plain colour.
void TspSkinnedForm::CreateNewForm(bool full) {
  if (!skinData_ || skinData_->Empty) return;
  if (skinnableForm_) {
    CalcRects();
    if (full) CalcAllRealObjectRect();
  }
  CreateNewRegion(full);
  if (OnChangeClientRect) OnChangeClientRect(geometry_.Frame.Client);
  if (supportNCArea_) {
    if (!hasRegion_ && skinnableForm_) RepaintFrame();
    // A stretched background depends on the form's size, so a new size makes the whole client area
    // stale and not just the part newly uncovered.
    if (skinActive_ && skinData_->stretcheffect && ownerForm_->HandleAllocated()) {
      ownerForm_->Invalidate();
      CheckControlsBackground();
    }
  } else {
    if (ownerForm_->HandleAllocated()) ownerForm_->Invalidate();
    ControlsToAreas();
  }
}

void TspSkinnedForm::SetRegion(HRGN region) {
  // The window takes the region and frees the one it replaces: nothing here is freed twice.
  hasRegion_ = region != nullptr;
  // Without a window handle no window can take ownership, so the region has to be deleted here.
  if (ownerForm_->HandleAllocated())
    SetWindowRgn(ownerForm_->Handle(), region, TRUE);
  else if (region)
    DeleteObject(region);
}

// Picks the cheapest shape that fits: no region, a plain rectangle, the mask bitmap used unscaled
// when full is false, or the mask scaled to the form. Each path that creates a region hands it to
// SetRegion, so callers own nothing afterwards.
void TspSkinnedForm::CreateNewRegion(bool full) {
  if (!skinnableForm_ || (supportNCArea_ && !HasBorder())) {
    SetRegion(nullptr);
    return;
  }
  if (formWidth_ == 0 || formHeight_ == 0) TakeFormSize();
  const bool maximizedChild = ownerForm_->FormStyle() == fsMDIChild && IsMaximized();
  if (!skinData_ || skinData_->Empty) {
    // With empty strips PtInMask answers false outside the mask rectangle, since any coordinate is
    // past a width of 0.
    maskTop_->SetSize(0, 0), maskBottom_->SetSize(0, 0), maskLeft_->SetSize(0, 0), maskRight_->SetSize(0, 0);
    SetRegion(CreateRectRgn(0, 0, formWidth_, formHeight_));
    return;
  }
  const TspSkinData& s = *skinData_;
  if (s.MaskBitmap->Empty() || maximizedChild) {
    SetRegion(CreateRectRgn(0, 0, formWidth_, formHeight_));
    return;
  }
  // The mask is used at its own size here. If no region comes of it, the window keeps the one it
  // has.
  if (!full) {
    HRGN region = nullptr;
    SPUtils::CreateSkinSimplyRegion(region, s.MaskBitmap.get());
    if (region) SetRegion(region);
    return;
  }
  const TspNinePartFrame& frame = geometry_.Frame;
  const TRect& mask = geometry_.MaskRectArea;
  SPUtils::CreateSkinMask({s.lefttoppoint, s.righttoppoint, s.leftbottompoint, s.rightbottompoint, s.maskrectarea},
                          {frame.LeftTop, frame.RightTop, frame.LeftBottom, frame.RightBottom, mask},
                          s.MaskBitmap.get(), maskTop_.get(), maskLeft_.get(), maskRight_.get(), maskBottom_.get(),
                          formWidth_, formHeight_);
  // The inner rectangle is solid and the strips are added around it. For a 400 by 300 form with a
  // mask rectangle of 10, 30, 390, 290, the top strip goes to 0, 0, the bottom to 0, 290, the left
  // to 0, 30 and the right to 390, 30.
  HRGN region = CreateRectRgn(mask.left, mask.top, mask.right, mask.bottom);
  auto join = [region](TBitmap* part, int x, int y) {
    if (part->Empty()) return;
    RGNDATA* data = nullptr;
    const int size = SPUtils::CreateRgnFromBmp(part, x, y, data);
    if (size == 0 || !data) return;
    HRGN piece = ExtCreateRegion(nullptr, DWORD(size), data);
    SPUtils::FreeRgnData(data);
    if (!piece) return;
    CombineRgn(region, region, piece, RGN_OR);
    // CombineRgn copies the piece into the region and does not take it over, so it is deleted on
    // the spot.
    DeleteObject(piece);
  };
  join(maskTop_.get(), 0, 0);
  join(maskBottom_.get(), 0, geometry_.MaskRectArea.bottom);
  join(maskLeft_.get(), 0, geometry_.MaskRectArea.top);
  join(maskRight_.get(), geometry_.MaskRectArea.right, geometry_.MaskRectArea.top);
  SetRegion(region);
}

// A point outside the mask rectangle is moved into the coordinates of the strip that covers it,
// the reverse of the offsets used when the strips were joined. Top and bottom are tested first
// because those strips hold the corners.
bool TspSkinnedForm::PtInMask(TPoint p) {
  if (SPUtils::PointInRect(geometry_.MaskRectArea, p)) return true;
  TBitmap* part;
  int x = p.x, y = p.y;
  if (p.y <= geometry_.MaskRectArea.top) {
    part = maskTop_.get();
  } else if (p.y >= geometry_.MaskRectArea.bottom) {
    part = maskBottom_.get();
    y = p.y - geometry_.MaskRectArea.bottom;
  } else if (p.x <= geometry_.MaskRectArea.left) {
    part = maskLeft_.get();
    y = p.y - geometry_.MaskRectArea.top;
  } else {
    part = maskRight_.get();
    x = p.x - geometry_.MaskRectArea.right;
    y = p.y - geometry_.MaskRectArea.top;
  }
  // GetPixel returns CLR_INVALID outside the bitmap, which cut to 24 bits is white and would match
  // a white mask colour.
  if (x < 0 || y < 0 || x >= part->Width() || y >= part->Height()) return false;
  return (GetPixel(part->Canvas()->Handle(), x, y) & 0xFFFFFF) == (COLORREF(maskColor_) & 0xFFFFFF);
}

void TspSkinnedForm::PaintBGImage(HDC dc, TBitmap* image, bool stretch, TspStretchType type, const TRect& source) {
  const int w = RectWidth(source), h = RectHeight(source);
  TRect client{};
  GetClientRect(ownerForm_->Handle(), reinterpret_cast<RECT*>(&client));
  const int cw = RectWidth(client), ch = RectHeight(client);
  // A zero-size tile would never advance.
  if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) return;
  TCanvas canvas;
  canvas.SetHandle(dc);
  TCanvas* from = image->Canvas();
  if (stretch) {
    switch (type) {
      // Stretched over the window's size, as the frame's geometry is.
      case spstFull: canvas.CopyRect(TRect{0, 0, formWidth_, formHeight_}, from, source); break;
      case spstHorz:
        for (int i = 0; i <= formWidth_ / w; ++i) canvas.CopyRect(TRect{i * w, 0, i * w + w, formHeight_}, from, source);
        break;
      case spstVert:
        for (int i = 0; i <= formHeight_ / h; ++i)
          canvas.CopyRect(TRect{0, i * h, formWidth_, i * h + h}, from, source);
        break;
    }
  } else {
    // The inclusive limit covers the remainder: a client 250 wide with a tile of 100 draws columns
    // 0, 1 and 2, reaching 300, and the excess is clipped.
    for (int col = 0; col <= cw / w; ++col)
      for (int row = 0; row <= ch / h; ++row)
        BitBlt(dc, col * w, row * h, w, h, from->Handle(), source.left, source.top, SRCCOPY);
  }
  if (!logo_->Empty()) DrawLogoBitMap(&canvas);
  // The DC belongs to the caller, so the local canvas lets go of it before it is destroyed.
  canvas.SetHandle(nullptr);
}

void TspSkinnedForm::PaintBG(HDC dc) {
  if (!skinData_ || skinData_->Empty) return;
  const TspSkinData& s = *skinData_;
  if (IsNullRect(s.clientrect)) {
    FillClient(dc, clBtnFace, false);
    return;
  }
  PaintBGImage(dc, s.PictureBitmap.get(), s.stretcheffect, s.stretchtype, s.clientrect);
}

void TspSkinnedForm::PaintBG2(HDC dc) {
  if (!skinData_ || skinData_->Empty) return;
  const TspSkinData& s = *skinData_;
  const int index = s.bgpictureindex;
  // An index past the pictures, or naming an empty one, paints as if there were none.
  if (index < 0 || index >= int(s.ActivePictures.size()) || s.ActivePictures[size_t(index)]->Empty()) {
    PaintBG(dc);
    return;
  }
  TBitmap* image = s.ActivePictures[size_t(index)].get();
  PaintBGImage(dc, image, s.stretcheffect, s.stretchtype, TRect{0, 0, image->Width(), image->Height()});
}

void TspSkinnedForm::PaintBGDefault(HDC dc) { FillClient(dc, clBtnFace, true); }

void TspSkinnedForm::FillClient(HDC dc, TColor colour, bool logo) {
  TRect client{};
  GetClientRect(ownerForm_->Handle(), reinterpret_cast<RECT*>(&client));
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Brush()->SetColor(colour);
  canvas.FillRect(client);
  if (logo && !logo_->Empty()) DrawLogoBitMap(&canvas);
  canvas.SetHandle(nullptr);
}

void TspSkinnedForm::DrawLogoBitMap(TCanvas* canvas) {
  TRect client{};
  GetClientRect(ownerForm_->Handle(), reinterpret_cast<RECT*>(&client));
  // A logo larger than the client area would start at a negative position: 200 / 2 - 300 / 2 is
  // -50, which becomes 0, so its top left corner stays in view.
  int x = RectWidth(client) / 2 - logo_->Width() / 2, y = RectHeight(client) / 2 - logo_->Height() / 2;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (logo_->Transparent() != LogoBitMapTransparent) logo_->SetTransparent(LogoBitMapTransparent);
  canvas->Draw(x, y, logo_.get());
}
