// The font combo box (the font families, each in its own face) and the font-size combo box (the
// point sizes one family offers: the sixteen usual ones of a scalable family or the sizes of a
// raster family at the screen's resolution).
#pragma once

#include <string>

#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/FontListBox.h"

class TspSkinFontComboBox : public TspSkinCustomComboBox,
                            public spFontLists::TspFontListProperties<TspSkinFontComboBox> {
 public:
  explicit TspSkinFontComboBox(TComponent* owner);

  // The combo's text.
  std::string FontName() const { return Text(); }
  // Selects the first family of that name in any letter case and fires OnChange; a name not
  // listed selects nothing (the edit style shows it).
  void SetFontName(const std::string& value);

  void PopulateList();
  // Refills keeping the family; OnChange when it went.
  void Reset();
  void DrawLBFontItem(TCanvas* Cnvs, int Index, int ItemWidth, int ItemHeight, const TRect& TxtRect,
                      TOwnerDrawState State);
  void DrawCBFontItem(TCanvas* Cnvs, int Index, int ItemWidth, int ItemHeight, const TRect& TxtRect,
                      TOwnerDrawState State);
  // The system's fonts changed: the list is read again.
  void Dispatch(TMessage& message) override;

 protected:
  void CreateWnd() override;

 private:
  void Changed();

  friend class spFontLists::TspFontListProperties<TspSkinFontComboBox>;
  void UseFontsChanged() { Invalidate(); }

  bool updating_ = false;
};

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
