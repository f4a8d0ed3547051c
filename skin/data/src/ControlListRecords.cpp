// Field tables and section readers and writers of list boxes, combo boxes, scroll boxes, tab
// controls and grids.

#include "skin/data/ControlRecords.h"

#include "FieldRows.h"

using namespace SkinData;

// Gives the list, combo, scroll box, tab and grid records their field tables, through which their
// sections are read and written. Each table holds only the class's own rows and points to its
// base's table, which makes a chain: the check list box leads to the list box and from there to
// the custom control. Constructors run along the same chain from the base down, each adopting its
// own table. Within a table the read positions, and likewise the write positions, use every number
// from 1 to the row count once.
const RecordTable& TspDataSkinListBox::Fields() {
  using Self = TspDataSkinListBox;
  // As in the other font groups here, the height is read before the style although it stands after
  // it: positions 8 and 9, and 15 and 16 for the caption. The scroll bar names default to fixed
  // texts rather than empty ones, so a section that names none still refers to "hscrollbar",
  // "vscrollbar" and "bothhscrollbar".
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(itemrect, Rect, {}, 1),
      SKIN_FIELD(activeitemrect, Rect, {}, 2),
      SKIN_FIELD(focusitemrect, Rect, {}, 3),
      SKIN_FIELD(itemleftoffset, Integer, 0, 4),
      SKIN_FIELD(itemrightoffset, Integer, 0, 5),
      SKIN_FIELD(itemtextrect, Rect, {}, 6),
      SKIN_FIELD(fontname, Text, "Arial", 7),
      SKIN_FIELD(fontstyle, FontStyle, {}, 9),
      SKIN_FIELD(fontheight, Integer, 14, 8),
      SKIN_FIELD(fontcolor, Colour, 0, 10),
      SKIN_FIELD(activefontcolor, Colour, 0, 11),
      SKIN_FIELD(focusfontcolor, Colour, 0, 12),
      SKIN_FIELD(captionrect, Rect, {}, 13),
      SKIN_FIELD(captionfontname, Text, "Arial", 14),
      SKIN_FIELD(captionfontstyle, FontStyle, {}, 16),
      SKIN_FIELD(captionfontheight, Integer, 14, 15),
      SKIN_FIELD(captionfontcolor, Colour, 0, 17),
      SKIN_FIELD(upbuttonrect, Rect, {}, 18),
      SKIN_FIELD(activeupbuttonrect, Rect, {}, 19),
      SKIN_FIELD(downupbuttonrect, Rect, {}, 20),
      SKIN_FIELD(downbuttonrect, Rect, {}, 21),
      SKIN_FIELD(activedownbuttonrect, Rect, {}, 22),
      SKIN_FIELD(downdownbuttonrect, Rect, {}, 23),
      SKIN_FIELD(checkbuttonrect, Rect, {}, 24),
      SKIN_FIELD(activecheckbuttonrect, Rect, {}, 25),
      SKIN_FIELD(downcheckbuttonrect, Rect, {}, 26),
      SKIN_FIELD(hscrollbarname, Text, "hscrollbar", 28),
      SKIN_FIELD(vscrollbarname, Text, "vscrollbar", 27),
      SKIN_FIELD(bothhscrollbarname, Text, "bothhscrollbar", 29),
      SKIN_FIELD(showfocus, Boolean, 0, 30),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinListBox::TspDataSkinListBox(const std::string& name) : TspDataSkinCustomControl(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinCheckListBox::Fields() {
  using Self = TspDataSkinCheckListBox;
  // Reading and writing follow different orders. Reading takes checkimagerect, itemcheckrect,
  // uncheckimagerect; writing puts itemcheckrect first, then uncheckimagerect, then
  // checkimagerect. Positions start again at 1 because they count this class's rows only.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(uncheckimagerect, Rect, {}, 3).WrittenAt(2),
      SKIN_FIELD(checkimagerect, Rect, {}, 1).WrittenAt(3),
      SKIN_FIELD(itemcheckrect, Rect, {}, 2).WrittenAt(1),
  };
  // Linking to the list box's table brings in its 30 rows, so a key added there also becomes a key
  // of check list boxes.
  static const RecordTable table{&TspDataSkinListBox::Fields(), rows};
  return table;
}

// The list box constructor has already adopted the shorter table; this call has to come after it
// so that the three rows above are included.
TspDataSkinCheckListBox::TspDataSkinCheckListBox(const std::string& name) : TspDataSkinListBox(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinComboBox::Fields() {
  using Self = TspDataSkinComboBox;
  // activeskinrect comes first in both orders although it stands nineteenth. listboxname is read
  // at 14, before the four button rectangles, but written at 18, after them, so each rectangle is
  // written one place earlier than it is read: buttonrect has 15 and 14. The focus font colour
  // precedes the active one here, the opposite of the list box.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(itemrect, Rect, {}, 2),
      SKIN_FIELD(activeitemrect, Rect, {}, 3),
      SKIN_FIELD(focusitemrect, Rect, {}, 4),
      SKIN_FIELD(itemleftoffset, Integer, 0, 5),
      SKIN_FIELD(itemrightoffset, Integer, 0, 6),
      SKIN_FIELD(itemtextrect, Rect, {}, 7),
      SKIN_FIELD(fontname, Text, "Arial", 8),
      SKIN_FIELD(fontstyle, FontStyle, {}, 10),
      SKIN_FIELD(fontheight, Integer, 14, 9),
      SKIN_FIELD(fontcolor, Colour, 0, 11),
      SKIN_FIELD(focusfontcolor, Colour, 0, 12),
      SKIN_FIELD(activefontcolor, Colour, 0, 13),
      SKIN_FIELD(buttonrect, Rect, {}, 15).WrittenAt(14),
      SKIN_FIELD(activebuttonrect, Rect, {}, 16).WrittenAt(15),
      SKIN_FIELD(downbuttonrect, Rect, {}, 17).WrittenAt(16),
      SKIN_FIELD(unenabledbuttonrect, Rect, {}, 18).WrittenAt(17),
      SKIN_FIELD(itemstretcheffect, Boolean, 0, 19),
      SKIN_FIELD(focusitemstretcheffect, Boolean, 0, 20),
      SKIN_FIELD(activeskinrect, Rect, {}, 1),
      SKIN_FIELD(showfocus, Boolean, 0, 21),
      SKIN_FIELD(listboxname, Text, "", 14).WrittenAt(18),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinComboBox::TspDataSkinComboBox(const std::string& name) : TspDataSkinCustomControl(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinScrollBoxControl::Fields() {
  using Self = TspDataSkinScrollBoxControl;
  // The only key of its own; -1 marks a missing one, since 0 could be a real index.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(bgpictureindex, Integer, -1, 1),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinScrollBoxControl::TspDataSkinScrollBoxControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinTabControl::Fields() {
  using Self = TspDataSkinTabControl;
  // Positions follow neither the rows nor the groups: bgpictureindex is read sixth, right after
  // clientrect, and the font keys come at 21 to 27, after the stretch settings. A missing
  // stretchtype reads as spstFull.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(tabrect, Rect, {}, 1),
      SKIN_FIELD(activetabrect, Rect, {}, 2),
      SKIN_FIELD(focustabrect, Rect, {}, 3),
      SKIN_FIELD(mouseintabrect, Rect, {}, 4),
      SKIN_FIELD(clientrect, Rect, {}, 5),
      SKIN_FIELD(tabsbgrect, Rect, {}, 13),
      SKIN_FIELD(lefttoppoint, Point, {}, 7),
      SKIN_FIELD(righttoppoint, Point, {}, 8),
      SKIN_FIELD(leftbottompoint, Point, {}, 9),
      SKIN_FIELD(rightbottompoint, Point, {}, 10),
      SKIN_FIELD(tableftoffset, Integer, 0, 11),
      SKIN_FIELD(tabrightoffset, Integer, 0, 12),
      SKIN_FIELD(fontname, Text, "Arial", 21),
      SKIN_FIELD(fontstyle, FontStyle, {}, 23),
      SKIN_FIELD(fontheight, Integer, 14, 22),
      SKIN_FIELD(fontcolor, Colour, 0, 24),
      SKIN_FIELD(activefontcolor, Colour, 0, 25),
      SKIN_FIELD(focusfontcolor, Colour, 0, 26),
      SKIN_FIELD(mouseinfontcolor, Colour, 0, 27),
      SKIN_FIELD(updown, Text, "", 28),
      SKIN_FIELD(bgpictureindex, Integer, -1, 6),
      SKIN_FIELD(tabstretcheffect, Boolean, 0, 14),
      SKIN_FIELD(leftstretch, Boolean, 0, 15),
      SKIN_FIELD(topstretch, Boolean, 0, 16),
      SKIN_FIELD(rightstretch, Boolean, 0, 17),
      SKIN_FIELD(bottomstretch, Boolean, 0, 18),
      SKIN_FIELD(showfocus, Boolean, 0, 29),
      SKIN_FIELD(focusoffsetx, Integer, 0, 30),
      SKIN_FIELD(focusoffsety, Integer, 0, 31),
      SKIN_FIELD(stretcheffect, Boolean, 0, 19),
      SKIN_FIELD(stretchtype, StretchType, spstFull, 20),
  };
  // The base is TspDataSkinControl, so a key that only custom controls declare is not read for
  // tabs; the corner points and stretch flags are listed above for that reason.
  static const RecordTable table{&TspDataSkinControl::Fields(), rows};
  return table;
}

TspDataSkinTabControl::TspDataSkinTabControl(const std::string& name) : TspDataSkinControl(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinGridControl::Fields() {
  using Self = TspDataSkinGridControl;
  // Each row falls back to its own constant, never to another row: a section that sets only
  // fontheight to 11 still gets 14 for fixedfontheight. The stretch flags are read in reverse of
  // their rows, cellstretcheffect at 23 and fixedcellstretcheffect at 24.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(fixedcellrect, Rect, {}, 1),
      SKIN_FIELD(selectcellrect, Rect, {}, 2),
      SKIN_FIELD(focuscellrect, Rect, {}, 3),
      SKIN_FIELD(fixedcellleftoffset, Integer, 0, 4),
      SKIN_FIELD(fixedcellrightoffset, Integer, 0, 5),
      SKIN_FIELD(fixedcelltextrect, Rect, {}, 6),
      SKIN_FIELD(cellleftoffset, Integer, 0, 7),
      SKIN_FIELD(cellrightoffset, Integer, 0, 8),
      SKIN_FIELD(celltextrect, Rect, {}, 9),
      SKIN_FIELD(linescolor, Colour, 0, 10),
      SKIN_FIELD(bgcolor, Colour, 0, 11),
      SKIN_FIELD(bgpictureindex, Integer, -1, 12),
      SKIN_FIELD(fontname, Text, "Arial", 13),
      SKIN_FIELD(fontstyle, FontStyle, {}, 15),
      SKIN_FIELD(fontheight, Integer, 14, 14),
      SKIN_FIELD(fontcolor, Colour, 0, 16),
      SKIN_FIELD(selectfontcolor, Colour, 0, 17),
      SKIN_FIELD(focusfontcolor, Colour, 0, 18),
      SKIN_FIELD(fixedfontname, Text, "Arial", 19),
      SKIN_FIELD(fixedfontstyle, FontStyle, {}, 21),
      SKIN_FIELD(fixedfontheight, Integer, 14, 20),
      SKIN_FIELD(fixedfontcolor, Colour, 0, 22),
      SKIN_FIELD(fixedcellstretcheffect, Boolean, 0, 24),
      SKIN_FIELD(cellstretcheffect, Boolean, 0, 23),
      SKIN_FIELD(showfocus, Boolean, 0, 25),
  };
  static const RecordTable table{&TspDataSkinControl::Fields(), rows};
  return table;
}

// A field added to the class needs a row in the table above as well, because reading and writing
// go through the table and not through the members.
TspDataSkinGridControl::TspDataSkinGridControl(const std::string& name) : TspDataSkinControl(name) { Adopt(Fields()); }
