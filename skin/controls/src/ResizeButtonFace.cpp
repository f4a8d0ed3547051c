// Button faces of any size composed from a skin's button record.
#include "skin/controls/ResizeButtonFace.h"

#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinImage.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"

namespace SkinControls {

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {
// A zero or negative side counts as a missing rectangle, so a record may leave out a state and
// DrawResizeButton falls back to another.
bool EmptyFace(const TRect& r) { return RectWidth(r) <= 0 || RectHeight(r) <= 0; }
}  // namespace

// B takes the asked size before the early return, so a missing picture still leaves a bitmap of w
// by h, just with no face on it. The caller keeps ownership of both bitmaps.
void ComposeResizedFace(TBitmap* B, TBitmap* picture, const TRect& source, const TRect& skinRect,
                        const TspNinePartFrame& frame, const TspNinePartStretch& stretch, int w, int h) {
  B->SetSize(w, h);
  if (!picture || w <= 0 || h <= 0) return;
  // Corner points that share an x or a y leave no middle part to stretch, so the whole source is
  // scaled instead.
  if (frame.RightBottom.x == frame.LeftTop.x || frame.RightBottom.y == frame.LeftTop.y) {
    B->Canvas()->CopyRect(Rect(0, 0, w, h), picture->Canvas(), source);
    return;
  }
  // Growth is measured against skinRect even when source is the active or pressed face, because
  // the frame's points belong to skinRect. A 20 wide skinRect drawn 50 wide gives dW = 30; a
  // smaller target gives a negative value.
  const int dW = w - RectWidth(skinRect), dH = h - RectHeight(skinRect);
  SPUtils::CreateSkinImage({.Source = frame, .Target = frame.Grown(dW, dH), .Stretch = stretch}, B, picture, source, w,
                           h);
}

void DrawResizeButton(TspSkinData& skin, const TspDataSkinButtonControl& record, TCanvas* canvas, const TRect& R,
                      bool active, bool down) {
  const int w = RectWidth(R), h = RectHeight(R);
  if (w <= 0 || h <= 0) return;
  if (record.pictureindex < 0 || record.pictureindex >= int(skin.ActivePictures.size())) return;
  TBitmap* picture = skin.ActivePictures[std::size_t(record.pictureindex)].get();
  if (!picture || picture->Width() <= 0 || EmptyFace(record.skinrect)) return;
  // Missing states fall back in a chain: pressed to active, active to normal. Resolving activeRect
  // first lets downRect reuse its result.
  const TRect activeRect = EmptyFace(record.activeskinrect) ? record.skinrect : record.activeskinrect;
  const TRect downRect = EmptyFace(record.downskinrect) ? activeRect : record.downskinrect;
  const TRect& source = active && down ? downRect : active ? activeRect : record.skinrect;
  TBitmap face;
  ComposeResizedFace(&face, picture, source, record.skinrect,
                     {record.lefttoppoint, record.righttoppoint, record.leftbottompoint, record.rightbottompoint,
                      record.clientrect},
                     {record.leftstretch, record.topstretch, record.rightstretch, record.bottomstretch,
                      record.stretcheffect, record.stretchtype},
                     w, h);
  canvas->Draw(R.left, R.top, &face);
}

}  // namespace SkinControls
