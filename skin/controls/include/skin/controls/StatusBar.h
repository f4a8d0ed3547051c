// The skinned status bar: a bottom-docked panel whose optional size grip resizes the whole
// top-level form. Skinned controls placed on it take its skin, so that one setting skins them all.
#pragma once

#include "skin/controls/Panel.h"

class TspSkinStatusBar : public TspSkinPanel {
 public:
  explicit TspSkinStatusBar(TComponent* owner);

  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool value);
  // The form hides the grip while maximized.
  bool ShowGrip() const { return showGrip_; }
  void SetShowGrip(bool value);
  // Whether the grip shows now (both switches on).
  bool HasGrip() const { return sizeGrip_ && showGrip_; }
  // The grip's rectangle in client coordinates.
  void GetGripRect(TRect& R);

  void AdjustClientRect(TRect& R) override;
  void GetSkinData() override;
  void SetSkinData(TspSkinData* value) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;

 private:
  bool SkinnedGrip() const;
  void Changed();

  bool sizeGrip_ = false;
  bool showGrip_ = true;
  TRect gripperRect_{};
  bool gripperTransparent_ = false;
  TColor gripperTransparentColor_ = clFuchsia;
};

namespace SkinControls {
// The size grip's picture: double diagonal strokes every 3 pixels across `R`'s bottom-right
// corner.
void DrawDefaultGripper(const TRect& R, TCanvas* canvas, TColor shadowColor, TColor lightColor);
}  // namespace SkinControls
