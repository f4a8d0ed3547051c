// The colour picker buttons: speed buttons whose face shows the chosen colour and whose drop-down
// grid offers a table of colours, an "Automatic" entry and a "More colors..." entry that opens the
// skinned colour dialog.
#pragma once

#include <span>

#include "skin/forms/Forward.h"
#include "skin/forms/SkinMenuButtons.h"
#include "skin/shell/Forward.h"
#include "vcl/Component.h"
#include "vcl/Forward.h"

// What the pickers share: the owned 12 x 12 image list and the grid menu the menu speed button
// opens, built from a colour table; the colour on the face, choosing and the dialog link.
class TspColorPickerButton : public TspSkinMenuSpeedButton {
 public:
  explicit TspColorPickerButton(TComponent* owner);
  ~TspColorPickerButton() override;

  TColor ColorValue() const { return TspSkinSpeedButton::ColorValue; }
  // Stores and repaints; OnChangeColor stays quiet while the button is designed or loaded, when no
  // user changed anything.
  void SetColorValue(TColor value);
  TColor AutoColor = 0;
  bool ShowAutoColor() const { return showAutoColor_; }
  virtual void SetShowAutoColor(bool value) { showAutoColor_ = value; }
  bool ShowMoreColor() const { return showMoreColor_; }
  virtual void SetShowMoreColor(bool value) { showMoreColor_ = value; }
  // Forgotten when it goes.
  TspSkinColorDialog* ColorDialog() const { return colorDialog_; }
  void SetColorDialog(TspSkinColorDialog* value);
  TNotifyEvent OnChangeColor;

  // Straight through to the grid menu.
  bool MenuUseSkinFont() const;
  void SetMenuUseSkinFont(bool value);
  TFont* MenuDefaultFont() const;
  void SetMenuDefaultFont(TFont* value);
  bool MenuAlphaBlend() const;
  void SetMenuAlphaBlend(bool value);
  std::uint8_t MenuAlphaBlendValue() const;
  void SetMenuAlphaBlendValue(std::uint8_t value);
  bool MenuAlphaBlendAnimation() const;
  void SetMenuAlphaBlendAnimation(bool value);

  TCustomImageList* Images() const { return images_.get(); }

  // Rebuilds the menu and its images from the colour table.
  void InitColors();
  // Before the grid opens: selects the entry of the current colour.
  void OnImagesMenuPopup(TObject* sender);
  // After the user picked an entry.
  void OnImagesMenuClick(TObject* sender);
  void SetSkinData(TspSkinData* value) override;
  void Loaded() override;

 protected:
  virtual std::span<const TColor> Colors() const = 0;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void ChooseMoreColors();

  TOwnedComponent<TCustomImageList> images_;
  TOwnedComponent<TspSkinImagesMenu> menu_;
  TspSkinColorDialog* colorDialog_ = nullptr;
  bool showAutoColor_ = true;
  bool showMoreColor_ = true;
};

// Forty colours, eight to a row; showing or hiding the two extra entries rebuilds the grid at once.
class TspSkinColorButton : public TspColorPickerButton {
 public:
  explicit TspSkinColorButton(TComponent* owner);
  static std::span<const TColor> Table();
  void SetShowAutoColor(bool value) override;
  void SetShowMoreColor(bool value) override;

 protected:
  std::span<const TColor> Colors() const override { return Table(); }
};

class TspSkinBrushColorButton : public TspSkinColorButton {
 public:
  using TspSkinColorButton::TspSkinColorButton;
};

// The 16 basic colours; the grid is built at loading, and the two extra entries take effect at the
// next InitColors.
class TspSkinTextColorButton : public TspColorPickerButton {
 public:
  explicit TspSkinTextColorButton(TComponent* owner) : TspColorPickerButton(owner) {}
  static std::span<const TColor> Table();

 protected:
  std::span<const TColor> Colors() const override { return Table(); }
};
