// Field tables and section readers and writers of the window records.

#include "skin/data/WindowRecords.h"

#include "FieldRows.h"

#include "vcl/Colors.h"

using namespace SkinData;

// Describes the fields of three skin records as static tables, one row per field with its name,
// type, default and number. Each Fields() builds its table on the first call and returns the same
// one afterwards, and each constructor calls ConstructFields. Adding a field therefore means
// adding a row here beside the member itself.
const RecordTable& TspDataSkinPopupWindow::Fields() {
  using Self = TspDataSkinPopupWindow;
  // The numbers run from 1 to 16 without a gap or repeat, though not in row order. itemsrect and
  // cursorindex exchange 7 and 8 through WrittenAt, so either way each number is used once; change
  // the two together.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(windowpictureindex, Integer, -1, 1),
      SKIN_FIELD(maskpictureindex, Integer, -1, 2),
      SKIN_FIELD(lefttoppoint, Point, {}, 3),
      SKIN_FIELD(righttoppoint, Point, {}, 4),
      SKIN_FIELD(leftbottompoint, Point, {}, 5),
      SKIN_FIELD(rightbottompoint, Point, {}, 6),
      SKIN_FIELD(itemsrect, Rect, {}, 8).WrittenAt(7),
      SKIN_FIELD(scrollmarkercolor, Colour, 0, 9),
      SKIN_FIELD(scrollmarkeractivecolor, Colour, 0, 10),
      SKIN_FIELD(cursorindex, Integer, -1, 7).WrittenAt(8),
      SKIN_FIELD(topstretch, Boolean, 0, 13),
      SKIN_FIELD(leftstretch, Boolean, 0, 11),
      SKIN_FIELD(rightstretch, Boolean, 0, 12),
      SKIN_FIELD(bottomstretch, Boolean, 0, 14),
      SKIN_FIELD(stretcheffect, Boolean, 0, 15),
      SKIN_FIELD(stretchtype, StretchType, spstFull, 16),
  };
  static const RecordTable table{nullptr, rows};
  return table;
}

// Called in the constructor's body, after the members' own initialisers have run, so these cannot
// overwrite what it sets.
TspDataSkinPopupWindow::TspDataSkinPopupWindow() { ConstructFields(); }

const RecordTable& TspDataSkinHintWindow::Fields() {
  using Self = TspDataSkinHintWindow;
  // Go by the numbers, 1 to 17, not the row order: fontheight is 9 and fontstyle 10 although their
  // rows stand the other way round.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(windowpictureindex, Integer, -1, 1),
      SKIN_FIELD(maskpictureindex, Integer, -1, 2),
      SKIN_FIELD(lefttoppoint, Point, {}, 3),
      SKIN_FIELD(righttoppoint, Point, {}, 4),
      SKIN_FIELD(leftbottompoint, Point, {}, 5),
      SKIN_FIELD(rightbottompoint, Point, {}, 6),
      SKIN_FIELD(clientrect, Rect, {}, 7),
      SKIN_FIELD(fontname, Text, "Arial", 8),
      SKIN_FIELD(fontstyle, FontStyle, {}, 10),
      SKIN_FIELD(fontheight, Integer, 14, 9).Built(12),
      SKIN_FIELD(fontcolor, Colour, 0, 11),
      SKIN_FIELD(topstretch, Boolean, 0, 14),
      SKIN_FIELD(leftstretch, Boolean, 0, 12),
      SKIN_FIELD(rightstretch, Boolean, 0, 13),
      SKIN_FIELD(bottomstretch, Boolean, 0, 15),
      SKIN_FIELD(stretcheffect, Boolean, 0, 16),
      SKIN_FIELD(stretchtype, StretchType, spstFull, 17),
  };
  static const RecordTable table{nullptr, rows};
  return table;
}

TspDataSkinHintWindow::TspDataSkinHintWindow() { ConstructFields(); }

const RecordTable& TspSkinColors::Fields() {
  using Self = TspSkinColors;
  // SkinSystemColors reads only the first six of these; it works out the highlight, shadow and 3D
  // shades from the face and text colours.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(cbtnface, Colour, 0, 1),
      SKIN_FIELD(cbtntext, Colour, 0, 2),
      SKIN_FIELD(cwindow, Colour, 0, 3),
      SKIN_FIELD(cwindowtext, Colour, 0, 4),
      SKIN_FIELD(chighlight, Colour, 0, 5),
      SKIN_FIELD(chighlighttext, Colour, 0, 6),
      SKIN_FIELD(cbtnhighlight, Colour, 0, 7),
      SKIN_FIELD(cbtnshadow, Colour, 0, 8),
      SKIN_FIELD(c3dlight, Colour, 0, 9),
      SKIN_FIELD(c3ddkshadow, Colour, 0, 10),
  };
  static const RecordTable table{nullptr, rows};
  return table;
}

TspSkinColors::TspSkinColors() { ConstructFields(); }

// Stores symbolic system colours, not RGB values, so they follow the system's scheme until
// ColorToRGB resolves them. This differs from the table's default of 0, which is plain black. A
// colour added to the table needs a line here too, or it keeps its earlier value.
void TspSkinColors::SetColorsToDefault() {
  cbtnface = clBtnFace;
  cbtntext = clBtnText;
  cwindow = clWindow;
  cwindowtext = clWindowText;
  chighlight = clHighlight;
  chighlighttext = clHighlightText;
  cbtnhighlight = clBtnHighlight;
  cbtnshadow = clBtnShadow;
  c3dlight = cl3DLight;
  c3ddkshadow = cl3DDkShadow;
}
