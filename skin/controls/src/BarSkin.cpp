// The control bar's and cool bar's look from a "controlbar" record.
#include "skin/controls/BarSkin.h"

#include <algorithm>

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/SkinImage.h"
#include "vcl/Bitmap.h"
#include "win32/Gdi.h"
#include "win32/ScopedSaveDC.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace SkinControls {

namespace {

// The four strips of a nine-part frame drawn along the edges of `R`.
void DrawStrips(TCanvas* canvas, const TRect& R, TBitmap& left, TBitmap& top, TBitmap& right, TBitmap& bottom) {
  if (!top.Empty()) canvas->Draw(R.left, R.top, &top);
  // The side strips start below the top one: with R.top at 10 and a top strip 4 high, they start
  // at 14.
  if (!left.Empty()) canvas->Draw(R.left, R.top + top.Height(), &left);
  if (!right.Empty()) canvas->Draw(R.right - right.Width(), R.top + top.Height(), &right);
  if (!bottom.Empty()) canvas->Draw(R.left, R.bottom - bottom.Height(), &bottom);
}

}  // namespace

void TspBarSkin::Load(const TspSkinData* skin, const std::string& name) {
  skin_ = skin;
  // Cleared before the lookup, so a missing name, a bad index or a record of another kind leaves
  // no record, and the paint methods then do without one. The pointer found belongs to the skin;
  // Load must run again when the skin's records are replaced.
  record_ = nullptr;
  const int index = LookupRecord(skin, name);
  if (index < 0 || index >= int(skin->ControlRecords.size())) return;
  record_ = dynamic_cast<const TspDataSkinControlBar*>(skin->ControlRecords[std::size_t(index)].get());
}

TBitmap* TspBarSkin::Picture() const {
  if (!record_) return nullptr;
  const int index = record_->pictureindex;
  if (index < 0 || index >= int(skin_->ActivePictures.size())) return nullptr;
  TBitmap* picture = skin_->ActivePictures[std::size_t(index)].get();
  return picture && !picture->Empty() ? picture : nullptr;
}

// Null also when the index is out of range or the picture is empty; PaintBackground then falls
// back on the client piece of the main picture.
TBitmap* TspBarSkin::BackgroundPicture() const {
  if (!record_) return nullptr;
  const int index = record_->bgpictureindex;
  if (index < 0 || index >= int(skin_->ActivePictures.size())) return nullptr;
  TBitmap* picture = skin_->ActivePictures[std::size_t(index)].get();
  return picture && !picture->Empty() ? picture : nullptr;
}

// Keeps the record's margins at their drawn size. With a skin 100 wide and its client from 4 to
// 90, the margins are 4 and 10, so 0..300 becomes 4..290.
void TspBarSkin::CalcClient(RECT& r) const {
  if (!record_) return;
  const TRect& skin = record_->skinrect;
  const TRect& client = record_->clientrect;
  r.left += client.left;
  r.top += client.top;
  r.right -= RectWidth(skin) - client.right;
  r.bottom -= RectHeight(skin) - client.bottom;
  // A bar narrower than its margins gets an empty client area instead of an inverted one: 0..8
  // with margins 4 and 10 gives 4..-2, which becomes 4..4.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
}

void TspBarSkin::PaintFrame(HDC dc, int W, int H) const {
  TBitmap* picture = Picture();
  if (!record_ || !picture || W <= 0 || H <= 0) return;
  const TspDataSkinControlBar& r = *record_;
  // The growth over the skin's own size, negative for a smaller bar. Right-hand points move by dw
  // and bottom ones by dh, while the top left stays: a skin 100 wide on a bar of 300 moves its
  // right corner point by 200.
  const int dw = W - RectWidth(r.skinrect), dh = H - RectHeight(r.skinrect);
  const TPoint newRT{r.righttoppoint.x + dw, r.righttoppoint.y};
  const TPoint newLB{r.leftbottompoint.x, r.leftbottompoint.y + dh};
  const TPoint newRB{r.rightbottompoint.x + dw, r.rightbottompoint.y + dh};
  const TRect newClient = Rect(r.clientrect.left, r.clientrect.top, r.clientrect.right + dw, r.clientrect.bottom + dh);
  TBitmap left, top, right, bottom;
  const TspNinePart part{
      .Source = {r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.clientrect},
      .Target = {r.lefttoppoint, newRT, newLB, newRB, newClient},
      .Stretch = {.Left = r.leftstretch, .Top = r.topstretch, .Right = r.rightstretch, .Bottom = r.bottomstretch}};
  SPUtils::CreateSkinBorderImages(part, &left, &top, &right, &bottom, picture, r.skinrect, W, H);
  // Restores the caller's clipping on return, since the exclusion below would otherwise keep later
  // painting out of the client area.
  platform::ScopedSaveDC saved(dc);
  if (!SPUtils::IsNullRect(newClient))
    ExcludeClipRect(dc, newClient.left, newClient.top, newClient.right, newClient.bottom);
  TCanvas canvas;
  canvas.SetHandle(dc);
  DrawStrips(&canvas, Rect(0, 0, W, H), left, top, right, bottom);
  // Detaches the context, which belongs to the caller, before the canvas is destroyed.
  canvas.SetHandle(nullptr);
}

bool TspBarSkin::Stretched() const { return record_ && record_->stretcheffect; }

void PaintTiles(TCanvas* canvas, TBitmap* tile, int W, int H, bool stretch, TspStretchType type) {
  const int tw = tile->Width(), th = tile->Height();
  // An empty tile is not tiled.
  if (tw <= 0 || th <= 0 || W < 1 || H < 1) return;
  if (!stretch) {
    // The inclusive bounds cover a remainder: W = 100 with tiles 30 wide draws at 0, 30, 60 and
    // 90. When W is an exact multiple, one more column starts at the edge itself, so the canvas
    // has to clip what lies beyond W and H.
    for (int i = 0; i <= W / tw; ++i)
      for (int j = 0; j <= H / th; ++j) canvas->Draw(i * tw, j * th, tile);
    return;
  }
  switch (type) {
    case spstFull:
      canvas->StretchDraw(Rect(0, 0, W, H), tile);
      break;
    case spstHorz:
      // Each tile keeps its width and is stretched to the full height; the default case below does
      // the reverse, keeping the height and filling the width.
      for (int i = 0; i <= W / tw; ++i) canvas->StretchDraw(Rect(i * tw, 0, (i + 1) * tw, H), tile);
      break;
    default:
      for (int j = 0; j <= H / th; ++j) canvas->StretchDraw(Rect(0, j * th, W, (j + 1) * th), tile);
      break;
  }
}

// `c` is relative to `s`, so a skin rectangle starting at 50 with a client starting at 4 is copied
// from 54. On false the tile is left as it was, and the caller must not paint it.
bool CopyClientPiece(TBitmap* tile, TBitmap* picture, const TRect& s, const TRect& c) {
  if (!picture || SPUtils::IsNullRect(c)) return false;
  tile->SetSize(RectWidth(c), RectHeight(c));
  tile->Canvas()->CopyRect(Rect(0, 0, tile->Width(), tile->Height()), picture->Canvas(),
                           Rect(s.left + c.left, s.top + c.top, s.left + c.right, s.top + c.bottom));
  return true;
}

void TspBarSkin::PaintBackground(TCanvas* canvas, int clientW, int clientH) const {
  if (!record_ || clientW < 1 || clientH < 1) return;
  TBitmap piece;
  TBitmap* tile = BackgroundPicture();
  if (!tile) {
    // The record's client piece.
    if (!CopyClientPiece(&piece, Picture(), record_->skinrect, record_->clientrect)) return;
    // The piece is a local bitmap declared outside this block, so it is still alive when the tiles
    // are painted below.
    tile = &piece;
  }
  PaintTiles(canvas, tile, clientW, clientH, record_->stretcheffect, record_->stretchtype);
}

void TspBarSkin::PaintBandFrame(TCanvas* canvas, const TRect& R) const {
  TBitmap* picture = Picture();
  if (!record_ || !picture) return;
  const TspDataSkinControlBar& r = *record_;
  const int w = RectWidth(R), h = RectHeight(R);
  const int iw = RectWidth(r.itemrect), ih = RectHeight(r.itemrect);
  if (w <= 0 || h <= 0 || iw <= 0 || ih <= 0) return;
  // The offsets bound the stretching part of the left edge, measured from the top and from the
  // bottom. With an item 20 high and o2 = 5 the lower point is at 15; on a band 50 high it is at
  // 45. The other insets are fixed, the left one being wider than the rest.
  const int o1 = r.itemoffset1, o2 = r.itemoffset2;
  const bool s = r.itemstretcheffect;
  TBitmap left, top, right, bottom;
  const TspNinePart part{
      .Source = {{12, o1}, {iw - 3, 3}, {12, ih - o2}, {iw - 3, ih - 3}, Rect(11, 2, iw - 2, ih - 2)},
      .Target = {{12, o1}, {w - 3, 3}, {12, h - o2}, {w - 3, h - 3}, Rect(11, 2, w - 2, h - 2)},
      .Stretch = {.Left = s, .Top = s, .Right = s, .Bottom = s}};
  SPUtils::CreateSkinBorderImages(part, &left, &top, &right, &bottom, picture, r.itemrect, w, h);
  if (r.itemtransparent) {
    // Marked before drawing, so that pixels of this colour let what is already on the canvas show
    // through.
    for (TBitmap* strip : {&left, &top, &right, &bottom}) {
      strip->SetTransparent(true);
      strip->SetTransparentColor(r.itemtransparentcolor);
    }
  }
  DrawStrips(canvas, R, left, top, right, bottom);
}

void TspBarSkin::DrawGrip(TCanvas* canvas, const TRect& R, bool vertical) const {
  TBitmap* picture = Picture();
  // Both grip rectangles must be present, though only one is drawn; if either is missing, the
  // plain grip below serves for both directions.
  if (record_ && picture && !SPUtils::IsNullRect(record_->hgriprect) && !SPUtils::IsNullRect(record_->vgriprect)) {
    const TspDataSkinControlBar& r = *record_;
    TBitmap grip;
    if (vertical) {
      // The grip takes its length from R and its thickness from the record: here it spans R's
      // width and keeps the height of hgriprect, while the other branch spans R's height.
      SPUtils::CreateHSkinImage(r.gripoffset1, r.gripoffset2, &grip, picture, r.hgriprect, RectWidth(R),
                                RectHeight(r.hgriprect), r.itemstretcheffect);
    } else {
      SPUtils::CreateVSkinImage(r.gripoffset1, r.gripoffset2, &grip, picture, r.vgriprect, RectWidth(r.vgriprect),
                                RectHeight(R), r.itemstretcheffect);
    }
    if (r.griptransparent) {
      grip.SetTransparent(true);
      grip.SetTransparentColor(r.griptransparentcolor);
    }
    if (!grip.Empty()) canvas->Draw(R.left, R.top, &grip);
    return;
  }
  // The plain grip is two ridges, each 2 pixels thick, beginning one pixel inside R. With R.top at
  // 10, a vertical bar's ridges run from 11 to 13 and from 13 to 15. The colours come through the
  // skin, with system colours passed as the alternative.
  const TColor light = SkinColor(skin_, &TspSkinColors::cbtnhighlight, clBtnHighlight);
  const TColor dark = SkinColor(skin_, &TspSkinColors::cbtnshadow, clBtnShadow);
  if (vertical) {
    SPUtils::Frm3D(canvas, Rect(R.left, R.top + 1, R.right, R.top + 3), light, dark);
    SPUtils::Frm3D(canvas, Rect(R.left, R.top + 3, R.right, R.top + 5), light, dark);
  } else {
    SPUtils::Frm3D(canvas, Rect(R.left + 1, R.top, R.left + 3, R.bottom), light, dark);
    SPUtils::Frm3D(canvas, Rect(R.left + 3, R.top, R.left + 5, R.bottom), light, dark);
  }
}

}  // namespace SkinControls
