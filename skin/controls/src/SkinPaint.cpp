// The off-screen face paint with its blend over the parent, the skin cursor and record lookup.
#include "skin/controls/SkinPaint.h"

#include <memory>

#include "skin/controls/SkinClient.h"
#include "skin/data/SkinData.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/ParentImage.h"

namespace SkinControls {

void PaintOffscreen(TControl* control, TCanvas* canvas, const std::function<void(TBitmap*)>& fill, bool alphaBlend,
                    std::uint8_t alphaBlendValue) {
  const int w = control->Width(), h = control->Height();
  if (w < 1 || h < 1) return;
  auto face = std::make_unique<TBitmap>();
  face->SetSize(w, h);
  fill(face.get());
  if (!alphaBlend) {
    canvas->Draw(0, 0, face.get());
    return;
  }
  auto parent = std::make_unique<TBitmap>();
  parent->SetSize(w, h);
  SPUtils::GetParentImage(control, parent->Canvas());
  TspEffectBmp a(face->Handle());
  TspEffectBmp b(parent->Handle());
  a.Morph(&b, 1.0 - double(alphaBlendValue) / 255.0);
  a.Draw(canvas->Handle(), 0, 0);
}

TCursor SkinCursor(const TspSkinData* skin, int cursorIndex) {
  if (!skin || cursorIndex == -1) return crDefault;
  return TCursor(std::int16_t(skin->startcursorindex + cursorIndex));
}

int LookupRecord(const TspSkinData* skin, const std::string& name) {
  if (!skin || skin->Empty) return -1;
  return skin->GetControlIndex(name);
}

int CentredTop(TWinControl* parent, int top, int height) {
  auto* centring = dynamic_cast<TspCentringParent*>(parent);
  TRect area{};
  if (!centring || !centring->CentringArea(area)) return top;
  return (area.bottom - area.top) / 2 + area.top - height / 2;
}

}  // namespace SkinControls
