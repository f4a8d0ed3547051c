// The paint panel: a skinned panel whose owner draws onto its face, inside the skin client
// rectangle, after the skin or built-in look (a preview surface).
#pragma once

#include <functional>

#include "skin/controls/Panel.h"

// Draws on the panel's face; `R` is the skin client rectangle.
using TspPaintPanelEvent = std::function<void(TCanvas* Cnvs, const TRect& R)>;

class TspSkinPaintPanel : public TspSkinPanel {
 public:
  explicit TspSkinPaintPanel(TComponent* owner);

  TspPaintPanelEvent OnPanelPaint;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void PaintTransparent(TCanvas* canvas) override;

 private:
  void FirePanelPaint(TCanvas* canvas);
};
