// Button faces of any size composed from a skin's button record.
#include "skin/boxctrls/ResizeButton.h"

#include <memory>

#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/controls/SkinPaint.h"
#include "skin/draw/SkinImage.h"
#include "vcl/Bitmap.h"

namespace SkinBoxCtrls {

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {
bool Empty(const TRect& r) { return RectWidth(r) <= 0 || RectHeight(r) <= 0; }
}  // namespace

void DrawResizeButton(TspSkinData& skin, const TspDataSkinButtonControl& record, TCanvas* canvas, const TRect& R,
                      bool active, bool down) {
  const int w = RectWidth(R), h = RectHeight(R);
  if (w <= 0 || h <= 0) return;
  if (record.pictureindex < 0 || record.pictureindex >= int(skin.ActivePictures.size())) return;
  TBitmap* picture = skin.ActivePictures[std::size_t(record.pictureindex)].get();
  if (!picture || picture->Width() <= 0 || Empty(record.skinrect)) return;
  const TRect activeRect = Empty(record.activeskinrect) ? record.skinrect : record.activeskinrect;
  const TRect downRect = Empty(record.downskinrect) ? activeRect : record.downskinrect;
  const TRect& source = active && down ? downRect : active ? activeRect : record.skinrect;
  auto face = std::make_unique<TBitmap>();
  face->SetSize(w, h);
  const TPoint& lt = record.lefttoppoint;
  const TPoint& rb = record.rightbottompoint;
  if (rb.x == lt.x || rb.y == lt.y) {
    // A record without a frame is stretched whole.
    face->Canvas()->CopyRect(Rect(0, 0, w, h), picture->Canvas(), source);
  } else {
    const int dW = w - RectWidth(record.skinrect), dH = h - RectHeight(record.skinrect);
    const TspNinePartFrame frame{lt, record.righttoppoint, record.leftbottompoint, rb, record.clientrect};
    SPUtils::CreateSkinImage({.Source = frame,
                              .Target = frame.Grown(dW, dH),
                              .Stretch = {record.leftstretch, record.topstretch, record.rightstretch,
                                          record.bottomstretch, record.stretcheffect, record.stretchtype}},
                             face.get(), picture, source, w, h);
  }
  canvas->Draw(R.left, R.top, face.get());
}

const TspDataSkinButtonControl* EditButtonRecord(TspSkinData* skin) {
  for (const char* name : {"editbutton", "resizebutton"}) {
    const int index = SkinControls::LookupRecord(skin, name);
    if (index == -1) continue;
    return dynamic_cast<const TspDataSkinButtonControl*>(skin->ControlRecords[std::size_t(index)].get());
  }
  return nullptr;
}

}  // namespace SkinBoxCtrls
