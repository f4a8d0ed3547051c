// The windowless skinned speed button: the push button's faces, morph, frame strip, repeat and
// groups without focus, keys or modal result; a flat look showing only glyph and caption until
// the mouse comes, a caption switch with two widths, and a colour bar for colour pickers.
#pragma once

#include <memory>

#include "skin/controls/Button.h"
#include "skin/controls/GraphicSkinControl.h"

class TspSkinSpeedButton : public TspGraphicSkinCustomControl, public SkinControls::TspButtonHost,
                           public SkinControls::TspButtonGlyphProperties<TspSkinSpeedButton> {
 public:
  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  explicit TspSkinSpeedButton(TComponent* owner);
  ~TspSkinSpeedButton() override;

  TCustomImageList* ImageList = nullptr;
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  bool UseSkinSize = true;
  bool UseSkinFontColor = true;
  int WidthWithCaption = 0;
  int WidthWithoutCaption = 0;
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool value);
  bool RepeatMode() const { return state_.RepeatMode; }
  void SetRepeatMode(bool value) { state_.RepeatMode = value; }
  int RepeatInterval() const { return state_.RepeatInterval; }
  void SetRepeatInterval(int value) { state_.RepeatInterval = value; }
  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  bool AllowAllUp() const { return state_.AllowAllUp; }
  void SetAllowAllUp(bool value) { state_.AllowAllUp = value; }
  bool Down() const { return state_.Down; }
  void SetDown(bool value) { state_.SetDown(value); }
  int GroupIndex() const { return state_.GroupIndex; }
  void SetGroupIndex(int value) { state_.GroupIndex = value; }
  // Colour pickers draw a bar in ColorValue under the image.
  bool ColorMarker = false;
  TColor ColorValue = TColor(0);

  bool HotLook() const { return state_.HotLook; }
  double MorphFactor() const { return state_.MorphFactor; }
  bool IsMorphing() const { return state_.Morphing(); }
  bool EnableMorphing() const;
  bool EnableAnimation() const;
  void RefreshButton() { state_.Refresh(); }
  virtual void ButtonClick();

  void GetSkinData() override;
  void ChangeSkinData() override;
  void CalcSize(int& W, int& H) override;
  void Dispatch(TMessage& message) override;

 protected:
  virtual void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn);
  void Paint() override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap*) override {}
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void ActionChange(TObject* sender, bool checkDefaults) override;
  void Notification(TComponent* component, TOperation operation) override;

  TComponent* ButtonComponent() override { return this; }
  void ButtonRepaint() override { Repaint(); }
  void ButtonClicked() override { ButtonClick(); }
  bool ButtonFocused() override { return false; }
  bool ButtonMorphing() override { return EnableMorphing() && SkinRecordIndex != -1; }
  bool ButtonAnimating() override;
  void ButtonReleaseGroup() override;

  // The face content (image list or glyph) in `R`; menu speed buttons add the images menu's.
  virtual void DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn);
  // Without a glyph on a skinned tool bar: the bar's list for the state (null when it has none);
  // `enabled` says how the image is drawn.
  TCustomImageList* ToolBarImages(bool hot, bool& enabled) const;
  bool PressedLook() const { return state_.Down && (state_.GroupIndex != 0 || state_.HotLook); }
  std::string ShownCaption() const { return showCaption_ ? Caption() : std::string(); }

  SkinControls::TspButtonState state_{*this};
  SkinControls::TspButtonSkin skin_;

 private:
  int imageIndex_ = 0;
  bool showCaption_ = true;
  bool flat_ = false;
};
