// The font-size combo box: the point sizes one font family offers, the sixteen usual sizes for a
// scalable family or the sizes of a raster family at the screen's resolution.
#pragma once

#include <string>

#include "skin/boxctrls/ComboBox.h"

class TspSkinFontSizeComboBox : public TspSkinCustomComboBox {
 public:
  using TspSkinCustomComboBox::TspSkinCustomComboBox;

  const std::string& FontName() const { return fontName_; }
  // Stores the family and lists its sizes.
  void SetFontName(const std::string& value);
  // The screen's pixels per inch at the last listing.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void Build();
  // The chosen size: the typed number in the edit style (0 for no number), the selected item's in
  // the fixed style (0 for none). A number past the integer range raises EConvertError.
  int GetSizeValue() const;

 private:
  std::string fontName_;
  int pixelsPerInch_ = 96;
};
