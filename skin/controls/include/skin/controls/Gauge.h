// The skinned gauge: a face with a progress part whose length follows Value within MinValue and
// MaxValue, and an optional centred text of a free progress text and a percentage; horizontal or
// growing upwards, from a gauge record or flat.
#pragma once

#include <cstdint>
#include <string>

#include "skin/controls/SkinControl.h"

class TspDataSkinGaugeControl;

class TspSkinGauge : public TspSkinCustomControl {
 public:
  explicit TspSkinGauge(TComponent* owner);

  // The record dictates the size; off, the gauge keeps its own and the face is stretched to it.
  bool UseSkinSize = true;
  bool TextAlphaBlend() const { return textAlphaBlend_; }
  void SetTextAlphaBlend(bool value);
  // Opacity of the blended text (255 opaque).
  std::uint8_t TextAlphaBlendValue() const { return textAlphaBlendValue_; }
  void SetTextAlphaBlendValue(std::uint8_t value);
  const std::string& ProgressText() const { return progressText_; }
  void SetProgressText(const std::string& value);
  bool ShowProgressText() const { return showProgressText_; }
  void SetShowProgressText(bool value);
  bool ShowPercent() const { return showPercent_; }
  void SetShowPercent(bool value);
  int MinValue() const { return minValue_; }
  void SetMinValue(int value);
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int value);
  int Value() const { return value_; }
  // Clamped into the range, never reported; a change waits for the next paint.
  void SetValue(int value);
  // Grows from the bottom, its text running upwards.
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value);

  // The progress part of `area` for the current value.
  TRect CalcProgressRect(const TRect& area) const;
  // The text shown: the progress text and the percentage, or empty.
  std::string Text() const;

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void CalcSize(int& W, int& H) override;
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The record's face at W x H with its progress part (no text).
  void DrawSkinFace(TBitmap* B, int W, int H);
  void DrawProgress(TBitmap* B, const TRect& P);
  // The text centred on a Width x Height canvas.
  void DrawProgressText(TCanvas* canvas);
  TRect ProgressArea(int W, int H) const;

  bool textAlphaBlend_ = false;
  std::uint8_t textAlphaBlendValue_ = 200;
  std::string progressText_;
  bool showProgressText_ = false;
  bool showPercent_ = false;
  int minValue_ = 0;
  int maxValue_ = 100;
  int value_ = 50;
  bool vertical_ = false;
  // The gauge record in use, or null; owned by the skin.
  const TspDataSkinGaugeControl* record_ = nullptr;
};
