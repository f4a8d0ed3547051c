// Field tables and section readers and writers of the plain controls' records: the base control,
// buttons, check and radio boxes, panels.

#include "skin/data/ControlRecords.h"

#include "FieldRows.h"

using namespace SkinData;

// Builds the base record's field table on the first call and returns the same object from then on.
// Each record class here pairs such a table with a constructor that adopts it: the table names the
// class's own members and points at the base class's table, and the constructor gives those
// members their starting values. Loading, saving and visiting later go through the table adopted
// last, so a plain new field needs only its member and a row.
const RecordTable& TspDataSkinControl::Fields() {
  using Self = TspDataSkinControl;
  // A row takes its key from the member's spelling, so renaming a member also renames the key in
  // skin files. The last number sets the position, not the order of the rows: cursorindex is
  // listed last but stands third, before skinrect at 4.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(pictureindex, Integer, -1, 1),
      SKIN_FIELD(maskpictureindex, Integer, -1, 2),
      SKIN_FIELD(skinrect, Rect, {}, 4),
      SKIN_FIELD(cursorindex, Integer, -1, 3),
  };
  // The null parent ends the chain of tables. As a local static the table is built when first
  // asked for, so tables in other source files can point at it whatever the order of static
  // initialisation.
  static const RecordTable table{nullptr, rows};
  return table;
}

// Fields is static, so this means the base control's own table even while a derived object is
// under construction; the derived constructor adopts its table afterwards.
TspDataSkinControl::TspDataSkinControl(const std::string& name) : TspSkinNamedRecord(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinCustomControl::Fields() {
  using Self = TspDataSkinCustomControl;
  // Positions start again at 1 in each class's table. stretcheffect is listed ahead of the four
  // side flags but stands at 10, after them.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(lefttoppoint, Point, {}, 1),
      SKIN_FIELD(righttoppoint, Point, {}, 2),
      SKIN_FIELD(leftbottompoint, Point, {}, 3),
      SKIN_FIELD(rightbottompoint, Point, {}, 4),
      SKIN_FIELD(clientrect, Rect, {}, 5),
      SKIN_FIELD(stretcheffect, Boolean, 0, 10),
      SKIN_FIELD(leftstretch, Boolean, 0, 6),
      SKIN_FIELD(topstretch, Boolean, 0, 7),
      SKIN_FIELD(rightstretch, Boolean, 0, 8),
      SKIN_FIELD(bottomstretch, Boolean, 0, 9),
      SKIN_FIELD(stretchtype, StretchType, spstFull, 11),
  };
  static const RecordTable table{&TspDataSkinControl::Fields(), rows};
  return table;
}

// The base constructor has already built the inherited fields, so this call adds only the class's
// own and makes its table the current one.
TspDataSkinCustomControl::TspDataSkinCustomControl(const std::string& name) : TspDataSkinControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinButtonControl::Fields() {
  using Self = TspDataSkinButtonControl;
  // Two colours swap places between reading and writing: downfontcolor is read at 7 and written at
  // 6, disabledfontcolor is read at 6 and written at 7. Changing one WrittenAt alone would put two
  // rows at the same write position.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(fontname, Text, "Arial", 1),
      SKIN_FIELD(fontstyle, FontStyle, {}, 3),
      SKIN_FIELD(fontheight, Integer, 14, 2),
      SKIN_FIELD(fontcolor, Colour, 0, 4),
      SKIN_FIELD(activefontcolor, Colour, 0, 5),
      SKIN_FIELD(downfontcolor, Colour, 0, 7).WrittenAt(6),
      SKIN_FIELD(disabledfontcolor, Colour, 0, 6).WrittenAt(7),
      SKIN_FIELD(morphing, Boolean, 0, 8),
      SKIN_FIELD(morphkind, MorphKind, mkDefault, 9),
      SKIN_FIELD(activeskinrect, Rect, {}, 10),
      SKIN_FIELD(downskinrect, Rect, {}, 11),
      SKIN_FIELD(disabledskinrect, Rect, {}, 12),
      SKIN_FIELD(animateskinrect, Rect, {}, 13),
      SKIN_FIELD(framecount, Integer, 0, 14),
      SKIN_FIELD(animateinterval, Integer, 25, 15),
      SKIN_FIELD(showfocus, Boolean, 0, 16),
      SKIN_FIELD(menumarkerflatrect, Rect, {}, 17),
      SKIN_FIELD(menumarkerrect, Rect, {}, 18),
      SKIN_FIELD(menumarkeractiverect, Rect, {}, 19),
      SKIN_FIELD(menumarkerdownrect, Rect, {}, 20),
      SKIN_FIELD(menumarkertransparentcolor, Colour, 0, 21),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinButtonControl::TspDataSkinButtonControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinMenuButtonControl::Fields() {
  using Self = TspDataSkinMenuButtonControl;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(trackbuttonrect, Rect, {}, 1),
  };
  // Chained to the button's table, so a menu button carries the fields of four tables: base
  // control, custom control, button and its own row.
  static const RecordTable table{&TspDataSkinButtonControl::Fields(), rows};
  return table;
}

TspDataSkinMenuButtonControl::TspDataSkinMenuButtonControl(const std::string& name) : TspDataSkinButtonControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinCheckRadioControl::Fields() {
  using Self = TspDataSkinCheckRadioControl;
  // framefontcolor is listed last yet takes position 7, filling the gap between unenabledfontcolor
  // at 6 and morphing at 8.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(fontname, Text, "Arial", 1),
      SKIN_FIELD(fontstyle, FontStyle, {}, 3),
      SKIN_FIELD(fontheight, Integer, 14, 2),
      SKIN_FIELD(fontcolor, Colour, 0, 4),
      SKIN_FIELD(activefontcolor, Colour, 0, 5),
      SKIN_FIELD(unenabledfontcolor, Colour, 0, 6),
      SKIN_FIELD(morphing, Boolean, 0, 8),
      SKIN_FIELD(morphkind, MorphKind, mkDefault, 9),
      SKIN_FIELD(activeskinrect, Rect, {}, 10),
      SKIN_FIELD(checkimagearea, Rect, {}, 11),
      SKIN_FIELD(textarea, Rect, {}, 12),
      SKIN_FIELD(checkimagerect, Rect, {}, 13),
      SKIN_FIELD(uncheckimagerect, Rect, {}, 14),
      SKIN_FIELD(activecheckimagerect, Rect, {}, 15),
      SKIN_FIELD(activeuncheckimagerect, Rect, {}, 16),
      SKIN_FIELD(unenabledcheckimagerect, Rect, {}, 17),
      SKIN_FIELD(unenableduncheckimagerect, Rect, {}, 18),
      SKIN_FIELD(framefontcolor, Colour, 0, 7),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinCheckRadioControl::TspDataSkinCheckRadioControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinPanelControl::Fields() {
  using Self = TspDataSkinPanelControl;
  // bgpictureindex comes first by position although it is listed seventh, and frametextrect at 12
  // precedes the two frame offsets at 13 and 14.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(captionrect, Rect, {}, 2),
      SKIN_FIELD(alignment, Alignment, taCenter, 3),
      SKIN_FIELD(fontname, Text, "Arial", 4),
      SKIN_FIELD(fontstyle, FontStyle, {}, 6),
      SKIN_FIELD(fontheight, Integer, 14, 5),
      SKIN_FIELD(fontcolor, Colour, 0, 7),
      SKIN_FIELD(bgpictureindex, Integer, -1, 1),
      SKIN_FIELD(checkimagerect, Rect, {}, 8),
      SKIN_FIELD(uncheckimagerect, Rect, {}, 9),
      SKIN_FIELD(markframerect, Rect, {}, 10),
      SKIN_FIELD(framerect, Rect, {}, 11),
      SKIN_FIELD(frameleftoffset, Integer, 0, 13),
      SKIN_FIELD(framerightoffset, Integer, 0, 14),
      SKIN_FIELD(frametextrect, Rect, {}, 12),
      SKIN_FIELD(gripperrect, Rect, {}, 15),
      SKIN_FIELD(grippertransparent, Boolean, 0, 16),
      SKIN_FIELD(grippertransparentcolor, Colour, 0, 17),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinPanelControl::TspDataSkinPanelControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinExPanelControl::Fields() {
  using Self = TspDataSkinExPanelControl;
  // Built gives a starting value that differs from the one used for a missing key. A new record
  // has fontheight 12 and buttonstransparentcolor 16711935, but loading a section without those
  // keys gives 14 and 0.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(rollhskinrect, Rect, {}, 1),
      SKIN_FIELD(rollvskinrect, Rect, {}, 2),
      SKIN_FIELD(rollleftoffset, Integer, 0, 3),
      SKIN_FIELD(rollrightoffset, Integer, 0, 4),
      SKIN_FIELD(rolltopoffset, Integer, 0, 5),
      SKIN_FIELD(rollbottomoffset, Integer, 0, 6),
      SKIN_FIELD(rollvcaptionrect, Rect, {}, 7),
      SKIN_FIELD(rollhcaptionrect, Rect, {}, 8),
      SKIN_FIELD(closebuttonrect, Rect, {}, 9),
      SKIN_FIELD(closebuttonactiverect, Rect, {}, 10),
      SKIN_FIELD(closebuttondownrect, Rect, {}, 11),
      SKIN_FIELD(hrollbuttonrect, Rect, {}, 12),
      SKIN_FIELD(hrollbuttonactiverect, Rect, {}, 13),
      SKIN_FIELD(hrollbuttondownrect, Rect, {}, 14),
      SKIN_FIELD(hrestorebuttonrect, Rect, {}, 15),
      SKIN_FIELD(hrestorebuttonactiverect, Rect, {}, 16),
      SKIN_FIELD(hrestorebuttondownrect, Rect, {}, 17),
      SKIN_FIELD(vrollbuttonrect, Rect, {}, 18),
      SKIN_FIELD(vrollbuttonactiverect, Rect, {}, 19),
      SKIN_FIELD(vrollbuttondownrect, Rect, {}, 20),
      SKIN_FIELD(vrestorebuttonrect, Rect, {}, 21),
      SKIN_FIELD(vrestorebuttonactiverect, Rect, {}, 22),
      SKIN_FIELD(vrestorebuttondownrect, Rect, {}, 23),
      SKIN_FIELD(captionrect, Rect, {}, 24),
      SKIN_FIELD(fontname, Text, "Arial", 25),
      SKIN_FIELD(fontstyle, FontStyle, {}, 27),
      SKIN_FIELD(fontheight, Integer, 14, 26).Built(12),
      SKIN_FIELD(fontcolor, Colour, 0, 28),
      SKIN_FIELD(buttonstransparent, Boolean, 0, 29),
      SKIN_FIELD(buttonstransparentcolor, Colour, 0, 30).Built(16711935),
  };
  // The parent is the custom control's table, not the panel's, which is why captionrect and the
  // font rows are listed again above.
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinExPanelControl::TspDataSkinExPanelControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}
