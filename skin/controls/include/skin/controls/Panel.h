// The skinned container: a panel drawn from a "panel"-class record or a built-in look, with an
// optional caption bar carrying a check box (checked mode) and a roll-up arrow, a background
// picture, and a transparent mode showing the parent through it; the group box is a panel with
// its caption bar on.
#pragma once

#include <memory>
#include <string>

#include "skin/controls/CaptionImage.h"
#include "skin/controls/SkinControl.h"
#include "skin/draw/StylePainter.h"  // TspSkinBorderStyle, scoped: the panel bevel names bvNone too
#include "vcl/ImgList.h"

class TspSkinPanel : public TspSkinCustomControl, public SkinControls::TspCaptionImageProperties<TspSkinPanel> {
 public:
  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  explicit TspSkinPanel(TComponent* owner);
  ~TspSkinPanel() override;

  bool TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(bool value);
  // The height before rolling up; -1 while not rolled up.
  int RealHeight = -1;
  bool AutoEnabledControls = true;
  bool CheckedMode() const { return checkedMode_; }
  void SetCheckedMode(bool value);
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  TAlignment DefaultAlignment() const { return defaultAlignment_; }
  void SetDefaultAlignment(TAlignment value);
  int DefaultCaptionHeight() const { return defaultCaptionHeight_; }
  void SetDefaultCaptionHeight(int value);
  TspSkinBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TspSkinBorderStyle value);
  bool CaptionMode() const { return captionMode_; }
  void SetCaptionMode(bool value);
  bool RollUpMode() const { return rollUpMode_; }
  void SetRollUpMode(bool value);
  bool RollUpState() const { return rollUpState_; }
  void SetRollUpState(bool value);
  TNotifyEvent OnChecked;
  TNotifyEvent OnChangeRollUpState;

  // The caption bar's rectangle as last drawn.
  TRect NewCaptionRect{};
  void GetSkinClientRect(TRect& R);
  void GetTranparentClientRect(TRect& R);
  void AdjustClientRect(TRect& R) override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetAlphaBlend(bool value) override;
  void SetAlphaBlendValue(std::uint8_t value) override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void Dispatch(TMessage& message) override;

 protected:
  // Subclasses draw onto the transparent and background looks here.
  virtual void PaintTransparent(TCanvas*) {}
  void DoRollUp(bool up);
  void HideControls();
  void ShowControls();
  void Paint() override;
  void CreateParams(TCreateParams& params) override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;

  // Copies of the panel record.
  bool havePanelRecord_ = false;
  std::string fontName_;
  TFontStyles fontStyle_{};
  int fontHeight_ = 0;
  TColor fontColor_ = clBtnText;
  TAlignment alignment_ = taLeftJustify;
  TRect captionRect_{};
  int bgPictureIndex_ = -1;
  TRect checkImageRect_{}, uncheckImageRect_{}, markFrameRect_{};
  // The caption frame: a strip of the picture whose ends keep their width and whose middle follows the text.
  TRect frameRect_{}, frameTextRect_{};
  int frameLeftOffset_ = 0, frameRightOffset_ = 0;

 private:
  TBitmap* BackgroundPicture() const;
  int CaptionWidth(TCanvas* canvas) const;
  // Draws the caption image or glyph at (x, centred in top..bottom); returns its width (0: none).
  int DrawCaptionImage(TCanvas* canvas, int x, int top, int bottom) const;
  void DrawSkinCaption(TCanvas* canvas);
  void PaintTiled(TCanvas* canvas, TBitmap* tile, const TRect& target, bool stretch) const;
  TColor FrameLineColor() const;
  void PaintGroupFrame(TCanvas* canvas);
  void RelayBackground();

  bool transparentMode_ = false;
  bool checkedMode_ = false;
  bool checked_ = false;
  TAlignment defaultAlignment_ = taLeftJustify;
  int defaultCaptionHeight_ = 22;
  TspSkinBorderStyle borderStyle_ = TspSkinBorderStyle::bvFrame;
  bool captionMode_ = false;
  bool rollUpMode_ = false;
  bool rollUpState_ = false;
  // The constraints roll-up set aside, held only while rolled up.
  bool haveSavedConstraints_ = false;
  int savedMaxWidth_ = 0, savedMinWidth_ = 0, savedMaxHeight_ = 0, savedMinHeight_ = 0;
};

class TspSkinGroupBox : public TspSkinPanel {
 public:
  explicit TspSkinGroupBox(TComponent* owner);
};
