// The windowless skinned speed button: the push button's faces, morph, frame strip, repeat and
// groups without focus, keys or modal result; a flat look showing only glyph and caption until
// the mouse comes, a caption switch with two widths, and a colour bar for colour pickers.
#pragma once

#include <memory>

#include "skin/controls/Button.h"
#include "skin/controls/GraphicSkinControl.h"

class TspSkinSpeedButton
    : public SkinControls::TspButtonControl<TspGraphicSkinCustomControl, TspSkinSpeedButton> {
 public:
  explicit TspSkinSpeedButton(TComponent* owner);

  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  int WidthWithCaption = 0;
  int WidthWithoutCaption = 0;
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool value);
  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  void SetGroupIndex(int value) { state_.GroupIndex = value; }
  // Colour pickers draw a bar in ColorValue under the image.
  bool ColorMarker = false;
  TColor ColorValue = TColor(0);

  virtual void ButtonClick();
  // Pressed by a key of the bar that holds the button (it never holds the focus itself), as a click
  // presses it: a grouped button goes down (or up with AllowAllUp); a menu button opens its menu.
  virtual void PressByKeys();

  void Dispatch(TMessage& message) override;

 protected:
  virtual void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn);
  void Paint() override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

  bool ButtonFocused() override { return false; }

  // The face content (image list or glyph) in `R`; menu speed buttons add the images menu's.
  virtual void DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn);
  // Without a glyph on a skinned tool bar: the bar's list for the state (null when it has none);
  // `enabled` says how the image is drawn.
  TCustomImageList* ToolBarImages(bool hot, bool& enabled) const;
  bool PressedLook() const { return state_.Down && (state_.GroupIndex != 0 || state_.HotLook); }
  std::string ShownCaption() const { return showCaption_ ? Caption() : std::string(); }

 private:
  int imageIndex_ = 0;
  bool showCaption_ = true;
  bool flat_ = false;
};

extern template class SkinControls::TspButtonControl<TspGraphicSkinCustomControl, TspSkinSpeedButton>;

namespace SkinControls {
class TspBarKeyboard;
// The keyboard of the speed buttons that `host` holds: one Tab stop, the arrows among them, Space
// and Enter press the marked one (PressByKeys).
std::unique_ptr<TspBarKeyboard> SpeedButtonKeyboard(TWinControl& host);
}  // namespace SkinControls
