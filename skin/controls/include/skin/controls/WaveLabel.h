// The wave label: a windowless label whose caption is distorted by a sine wave and painted over
// its parent's image in the text colour, optionally half-transparent and smoothed at its edges.
#pragma once

#include "skin/controls/GraphicSkinControl.h"

class TspSkinWaveLabel : public TspGraphicSkinControl {
 public:
  explicit TspSkinWaveLabel(TComponent* owner);

  // Wave periods across and down (0 in either leaves the caption straight) and its amplitude.
  int XDiv() const { return xDiv_; }
  void SetXDiv(int value);
  int YDiv() const { return yDiv_; }
  void SetYDiv(int value);
  int RatioVal() const { return ratioVal_; }
  void SetRatioVal(int value);
  bool Antialiasing() const { return antialiasing_; }
  void SetAntialiasing(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool UseSkinColor = true;

  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;

 private:
  int xDiv_ = 20;
  int yDiv_ = 20;
  int ratioVal_ = 5;
  bool antialiasing_ = true;
  TAlignment alignment_ = taCenter;
};
