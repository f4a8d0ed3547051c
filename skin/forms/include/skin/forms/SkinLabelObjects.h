// Skin objects that show a text set by the application: the label and the bitmap-font label.
#pragma once

#include <string>

#include "skin/forms/SkinObjects.h"

// A text over the object's image, in the active colours while hovered.
class TspSkinLabelObject : public TspActiveSkinObject {
 public:
  TspSkinLabelObject(TspSkinnedForm* form, const TspDataSkinLabel* record);
  void Draw(TCanvas* canvas, bool update) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void SetTextValue(const std::string& text, bool redraw);

  std::string FShownText;

 private:
  const TspDataSkinLabel& LabelRecord() const { return RecordAs<TspDataSkinLabel>(); }
  // Whether hovering changes the look at all.
  bool HoverShows() const;
  // The background (active or normal) with the text in the given colour, the object's size.
  void Compose(TBitmap& image, bool activeBackground, TColor color);
};

// A text drawn with glyph cells cut from the active picture.
class TspSkinBitLabelObject : public TspActiveSkinObject {
 public:
  TspSkinBitLabelObject(TspSkinnedForm* form, const TspDataSkinBitLabel* record);
  void Draw(TCanvas* canvas, bool update) override;
  void SetTextValue(const std::string& text, bool redraw);

  std::string FShownText;

 private:
  const TspDataSkinBitLabel& BitLabelRecord() const { return RecordAs<TspDataSkinBitLabel>(); }
};
