// The face pieces both skinned combo boxes draw alike: the button and item areas, the button in
// the built-in look or from the record, and the item area's background, font and colour, with the
// content (the selected item, or the checked items' text) left to the combo.
#pragma once

#include <functional>

#include "skin/controls/NinePartGeometry.h"
#include "skin/data/ControlRecords.h"
#include "vcl/Graphics.h"

class TspSkinData;

namespace SkinBoxCtrls::ComboFace {

// Draws the item's content on the item bitmap's canvas: `textRect` is where the text goes, the
// bitmap is `width` x `height`.
using TspItemContent = std::function<void(TCanvas* c, const TRect& textRect, int width, int height)>;

// The button and item areas of a W x H face: the built-in look's, or the record's, a button in the
// face's right end keeping its distance from the right edge.
void Areas(const TspDataSkinComboBox* record, const SkinControls::TspNinePartGeometry& face, int W, int H,
           TRect& button, TRect& item);

// The button in the built-in look (no record), or the record's piece for its state (none: the
// face's own button stays).
void DrawButton(TCanvas* C, const TRect& area, const TspDataSkinComboBox* record, TBitmap* picture, bool active,
                bool down, bool enabled);

// The skin's character set, else the default font's.
TFontCharset ItemCharset(const TspSkinData* skin, const TFont* defaultFont);
// The colour of a disabled combo's text: the skin's "edit" record's, else clGrayText.
TColor DisabledFontColor(const TspSkinData* skin, bool skinned);

// The built-in item: in the highlight with a focus rectangle while focused, else on `back`.
void DrawDefaultItem(TCanvas* C, const TRect& area, const TFont* font, TFontCharset charset, bool focused, TColor back,
                     TColor text, const TspItemContent& content);

// What the skinned item area is drawn from.
struct TspSkinItemLook {
  TRect area{};
  const TspDataSkinComboBox* record = nullptr;
  const SkinControls::TspNinePartGeometry* face = nullptr;
  bool focused = false;
  bool hot = false;
  // The face stretched to any size (the item piece stretched rather than tiled).
  bool resized = false;
  // How much taller the control is than the skin's face.
  int extraHeight = 0;
  bool useSkinFont = true;
  const TFont* defaultFont = nullptr;
  TFontCharset charset = 1;
  bool enabled = true;
  TColor disabledColor = clGrayText;
};

// The record's item piece for the state, the font and colour set, then `content`.
void DrawSkinItem(TCanvas* C, const TspSkinItemLook& look, const TspItemContent& content);

}  // namespace SkinBoxCtrls::ComboFace
