// The graphic button, a menu speed button owning an image list and an image grid whose chosen
// picture it shows, and its five pickers of gradient, brush, pen, pen-width and shadow styles,
// filled from the program's bitmap resources.
#pragma once

#include <memory>

#include "skin/forms/SkinMenuButtons.h"

class TspImagesMenuItems;
class TspSkinHint;
class TspSkinImagesMenu;

class TspSkinGraphicButton : public TspSkinMenuSpeedButton {
 public:
  explicit TspSkinGraphicButton(TComponent* owner);
  ~TspSkinGraphicButton() override;

  // The grid's chosen item; the setter repaints the face.
  int ItemIndex() const;
  void SetItemIndex(int value);
  TspSkinHint* MenuSkinHint() const;
  void SetMenuSkinHint(TspSkinHint* value);
  bool MenuShowHints() const;
  void SetMenuShowHints(bool value);
  TspImagesMenuItems* GraphicItems() const;
  bool MenuUseSkinFont() const;
  void SetMenuUseSkinFont(bool value);
  TFont* MenuDefaultFont() const;
  void SetMenuDefaultFont(TFont* value);
  bool MenuAlphaBlend() const;
  void SetMenuAlphaBlend(bool value);
  int MenuAlphaBlendValue() const;
  // Kept as a byte.
  void SetMenuAlphaBlendValue(int value);
  bool MenuAlphaBlendAnimation() const;
  void SetMenuAlphaBlendAnimation(bool value);

  // The grid's selected item, none while ItemIndex is outside the items.
  TspImagesMenuItem* GetSelectedItem() const;
  TCustomImageList* Images() const { return images_.get(); }
  TspSkinImagesMenu* ImagesMenu() const { return menu_.get(); }

  // The grid follows the button's skin.
  void SetSkinData(TspSkinData* value) override;
  void Loaded() override;

 protected:
  // Fill the image list and the grid; a picker's constructor calls its own.
  virtual void InitImages() {}
  virtual void InitItems() {}

 private:
  std::unique_ptr<TCustomImageList> images_;
  std::unique_ptr<TspSkinImagesMenu> menu_;
};

class TspSkinGradientStyleButton : public TspSkinGraphicButton {
 public:
  explicit TspSkinGradientStyleButton(TComponent* owner);

 protected:
  void InitImages() override;
  void InitItems() override;
};

class TspSkinBrushStyleButton : public TspSkinGraphicButton {
 public:
  explicit TspSkinBrushStyleButton(TComponent* owner);

 protected:
  void InitImages() override;
  void InitItems() override;
};

class TspSkinPenStyleButton : public TspSkinGraphicButton {
 public:
  explicit TspSkinPenStyleButton(TComponent* owner);

 protected:
  void InitImages() override;
  void InitItems() override;
};

// Twelve widths over five pictures: the item, not the picture, tells them apart.
class TspSkinPenWidthButton : public TspSkinGraphicButton {
 public:
  explicit TspSkinPenWidthButton(TComponent* owner);

 protected:
  void InitImages() override;
  void InitItems() override;
};

// Twenty shadows in a 20 x 20 list, white transparent, between "No shadow" and "More settings".
class TspSkinShadowStyleButton : public TspSkinGraphicButton {
 public:
  explicit TspSkinShadowStyleButton(TComponent* owner);

 protected:
  void InitImages() override;
  void InitItems() override;
};
