// The colour list box and colour combo box: the class library's named colours (standard,
// extended, system, none and default) with swatches and names, and a custom entry whose colour
// comes from the skinned colour dialog.
#pragma once

#include <string>

#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/ListBox.h"
#include "vcl/Set.h"

enum TspColorBoxStyles {
  spcbStandardColors,
  spcbExtendedColors,
  spcbSystemColors,
  spcbIncludeNone,
  spcbIncludeDefault,
  spcbCustomColor,
  spcbPrettyNames
};
using TspColorBoxStyle = TSet<TspColorBoxStyles>;

namespace spColorBoxes {
// The value read when nothing is selected.
inline constexpr TColor kNoColor = TColor(0xFF000000u);
// "clMoneyGreen" as "Money Green": without a leading "cl", a space before every other capital.
std::string PrettyName(const std::string& name);
TColor ItemColor(const TStrings& items, int index);
void SetItemColor(TStrings& items, int index, TColor color);
// Fills `items` with the colours `style` asks for; the custom entry (first) gets `customText`
// and `customColor`.
void FillColorItems(TStrings& items, TspColorBoxStyle style, const std::string& customText, TColor customColor);
// True when `style` lists anything at all.
bool ListsColors(TspColorBoxStyle style);
}  // namespace spColorBoxes

// What the colour list box and the colour combo box share over their `Box`: the style that fills
// them, the selected colour (kept until the box has its list window), the colours the default and
// none entries show, the names beside the swatches and the custom entry's colour from the dialog.
template <class Box>
class TspColorBoxOf : public Box {
 public:
  TspColorBoxStyle ExStyle() const { return exStyle_; }
  // Enables the control only when it lists something, refills and selects the first item when none is.
  void SetExStyle(TspColorBoxStyle value);
  // Without a list window the colour last asked for; with one the selected item's colour, or
  // kNoColor when none is.
  TColor Selected() const;
  // Selects the first item of that colour; one that no item has becomes the custom colour (when
  // the list has one) unless it is kNoColor.
  void SetSelected(TColor value);
  TColor DefaultColorColor() const { return defaultColorColor_; }
  void SetDefaultColorColor(TColor value);
  TColor NoneColorColor() const { return noneColorColor_; }
  void SetNoneColorColor(TColor value);
  bool ShowNames() const { return showNames_; }
  void SetShowNames(bool value);
  TColor GetColor(int index) const { return spColorBoxes::ItemColor(*this->Items(), index); }
  std::string GetColorName(int index) const { return this->Items()->Strings(index); }

  // Refills the list window for the style, keeping the custom entry's colour and the selection.
  void PopulateList();
  // Asks the colour dialog for the custom entry's colour; true when it was accepted.
  virtual bool PickCustomColor();
  void DrawColorItem(TCanvas* Cnvs, int Index, int ItemWidth, int ItemHeight, const TRect& TxtRect,
                     TOwnerDrawState State);

 protected:
  // The swatch of a row lies `swatchInset` pixels inside it.
  TspColorBoxOf(TComponent* owner, int swatchInset) : Box(owner), swatchInset_(swatchInset) {}

  // Whether the list window exists.
  virtual bool HasList() const = 0;
  // The rows show anew, at once with `now`.
  virtual void RedrawList(bool now) = 0;
  // The custom entry took the dialog's colour.
  virtual void CustomColorPicked() = 0;
  bool CustomItemSelected() const;

 private:
  int swatchInset_;
  bool showNames_ = true;
  TspColorBoxStyle exStyle_{spcbStandardColors, spcbExtendedColors, spcbSystemColors};
  TColor defaultColorColor_ = 0;
  TColor noneColorColor_ = 0;
  TColor selectedColor_ = 0;
};

extern template class TspColorBoxOf<TspSkinListBox>;
extern template class TspColorBoxOf<TspSkinCustomComboBox>;

class TspSkinColorListBox : public TspColorBoxOf<TspSkinListBox> {
 public:
  explicit TspSkinColorListBox(TComponent* owner);

  void Loaded() override;

 protected:
  void ListBoxCreateWnd() override;
  void ListBoxDblClick() override;
  void ListBoxKeyDown(WORD& key, TShiftState shift) override;
  bool HasList() const override;
  void RedrawList(bool now) override;
  void CustomColorPicked() override;
};

class TspSkinColorComboBox : public TspColorBoxOf<TspSkinCustomComboBox> {
 public:
  explicit TspSkinColorComboBox(TComponent* owner);

  // The list closed on a choice: the custom entry asks the dialog.
  void OnLBCloseUp(TObject* sender);
  void Loaded() override;

 protected:
  void CreateWnd() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  bool HasList() const override { return HandleAllocated(); }
  void RedrawList(bool now) override;
  void CustomColorPicked() override;
};
