// TspSkinMainMenuItem: one top-level item of a skinned form's main menu, drawn as a skin object in
// the skin's main-menu rectangle, opening its children as a skinned menu below itself.
#pragma once

#include <string>

#include "skin/data/ObjectRecords.h"
#include "skin/forms/MenuBarNavigator.h"
#include "skin/forms/SkinObjects.h"
#include "vcl/Menus.h"

class TspSkinMainMenuItem : public TspActiveSkinObject, public TspMenuBarEntry {
 public:
  TspSkinMainMenuItem(TspSkinnedForm* form, TspDataSkinMainMenuItem* record);

  void Draw(TCanvas* canvas, bool update) override;
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseEnter() override;
  void MouseLeave() override;

  // Pressed: the item's menu opens below it and the form enters its menu mode; released: the
  // item is drawn normal again.
  void SetDown(bool value);
  void TrackMenu();
  // Another item of the form that is hot leaves it.
  void SearchActive();
  // Another item of the form that is pressed is released; true when there was one.
  bool SearchDown();
  // Places the item after the one before it in the main-menu rectangle and disables it while it
  // does not fit there; answers the rectangle.
  TRect Layout();
  // The caption of the linked menu item, or nothing.
  std::string Caption() const;
  // Whether the linked menu item has visible children to open.
  bool HasChildren() const;

  // The keyboard walk of the form's items.
  bool EntryHot() const override { return FIsActive; }
  bool EntryPressed() const override { return FIsDown; }
  bool EntryUsable() const override { return FIsEnabled && FFits; }
  bool EntryHasChildren() const override { return HasChildren(); }
  std::string EntryCaption() const override { return Caption(); }
  void EntryEnter() override { MouseEnter(); }
  void EntryLeave() override { MouseLeave(); }
  void EntryChoose() override;
  void EntryRelease() override;
  void EntryDrop() override;

  bool FIsDown = false;
  bool FSavedEnabled = true;
  bool FFits = true;
  TMenuItem* FLinkedMenuItem = nullptr;
  std::string fontname;
  int fontheight = 0;
  TFontStyles fontstyle{};
  TColor unenabledfontColor = clGray;
  TColor fontcolor = clBlack;
  TColor activefontcolor = clBlack;
  TColor downfontcolor = clBlack;
  TRect textrect{};
  TRect downrect{};
  int itemleftoffset = 0;
  int itemrightoffset = 0;

 private:
  TRect savedRect_{};
  // The look of an item whose skin gives it no usable picture: a flat face with the caption.
  bool HasSkinImage() const;
  void DefaultDraw(TCanvas* canvas);
  // The item's image from a source rectangle of the active picture with its text in `color`.
  void Compose(TBitmap& image, const TRect& source, TColor color) const;
  int TextWidth() const;
  TColor TextColor() const;
};
