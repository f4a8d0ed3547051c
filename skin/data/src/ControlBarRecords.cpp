// Field tables and section readers and writers of labels, gauges, track bars, splitters, scroll
// bars, control bars, sliders, bevels and the main menu bar.

#include "skin/data/ControlRecords.h"

#include "FieldRows.h"

using namespace SkinData;

// Describes, class by class, which INI keys a control record has and how they are read, built and
// written. Each Fields() returns a table of the class's own rows linked to the table of its base
// class, and each constructor passes that table to Adopt. A row gives the member, its form, the
// value for a missing key and its position, with Built and WrittenAt where construction or writing
// differs. The positions in a table run from 1 without gaps or repeats, so a new row or a moved
// one means renumbering its neighbours.
const RecordTable& TspDataSkinLabelControl::Fields() {
  using Self = TspDataSkinLabelControl;
  // Position, not row order, decides when a key is read: fontheight stands third but has position
  // 2, ahead of fontstyle. Its two values differ as well: a record just constructed has 12, while
  // one read from a section without the key gets 14.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(fontname, Text, "Arial", 1),
      SKIN_FIELD(fontstyle, FontStyle, {}, 3),
      SKIN_FIELD(fontheight, Integer, 14, 2).Built(12),
      SKIN_FIELD(fontcolor, Colour, 0, 4),
  };
  // Both objects are static because the table refers to the rows and callers keep references to
  // the table. Calling the base's Fields() here builds the base table first, whichever source file
  // it lives in.
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

// The base constructor has finished by now and this class's members exist, so the table that names
// them can be adopted.
TspDataSkinLabelControl::TspDataSkinLabelControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

// The base is TspDataSkinControl, not TspDataSkinCustomControl, so the four font rows are repeated
// here and the custom control's keys do not apply. A change to the label's font rows has to be
// made in both tables.
const RecordTable& TspDataSkinStdLabelControl::Fields() {
  using Self = TspDataSkinStdLabelControl;
  // Without its key activefontcolor reads as 16711680 while fontcolor reads as 0, so the two
  // differ even in a section that names neither.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(fontname, Text, "Arial", 1),
      SKIN_FIELD(fontstyle, FontStyle, {}, 3),
      SKIN_FIELD(fontheight, Integer, 14, 2).Built(12),
      SKIN_FIELD(fontcolor, Colour, 0, 4),
      SKIN_FIELD(activefontcolor, Colour, 16711680, 5),
  };
  static const RecordTable table{&TspDataSkinControl::Fields(), rows};
  return table;
}

TspDataSkinStdLabelControl::TspDataSkinStdLabelControl(const std::string& name) : TspDataSkinControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinBitLabelControl::Fields() {
  using Self = TspDataSkinBitLabelControl;
  // Both symbol sizes read as 0 when their keys are missing, so code that divides by them has to
  // test for 0 first.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(skintextrect, Rect, {}, 1),
      SKIN_FIELD(symbolwidth, Integer, 0, 2),
      SKIN_FIELD(symbolheight, Integer, 0, 3),
      SKIN_FIELD(symbols, LineList, {}, 4),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinBitLabelControl::TspDataSkinBitLabelControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinGaugeControl::Fields() {
  using Self = TspDataSkinGaugeControl;
  // The offsets stand seventh and eighth but take positions 3 and 4, and the three progress
  // settings take the last ones, 10 to 12. Unlike the labels, fontheight has no Built value of its
  // own here.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(progressarea, Rect, {}, 1),
      SKIN_FIELD(progressrect, Rect, {}, 2),
      SKIN_FIELD(progresstransparent, Boolean, 0, 10),
      SKIN_FIELD(progresstransparentcolor, Colour, 0, 11).Built(16711935),
      SKIN_FIELD(progressstretch, Boolean, 0, 12),
      SKIN_FIELD(vertical, Boolean, 0, 5),
      SKIN_FIELD(beginoffset, Integer, 0, 3),
      SKIN_FIELD(endoffset, Integer, 0, 4),
      SKIN_FIELD(fontname, Text, "Arial", 6),
      SKIN_FIELD(fontstyle, FontStyle, {}, 8),
      SKIN_FIELD(fontheight, Integer, 14, 7),
      SKIN_FIELD(fontcolor, Colour, 0, 9),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinGaugeControl::TspDataSkinGaugeControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinTrackBarControl::Fields() {
  using Self = TspDataSkinTrackBarControl;
  // buttontransparentcolor is built as 16711935 but reads as 0 when its key is missing, so loading
  // a section changes it even if the section never mentions it.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(activeskinrect, Rect, {}, 1),
      SKIN_FIELD(trackarea, Rect, {}, 2),
      SKIN_FIELD(buttonrect, Rect, {}, 3),
      SKIN_FIELD(activebuttonrect, Rect, {}, 4),
      SKIN_FIELD(vertical, Boolean, 0, 5),
      SKIN_FIELD(buttontransparent, Boolean, 0, 6),
      SKIN_FIELD(buttontransparentcolor, Colour, 0, 7).Built(16711935),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinTrackBarControl::TspDataSkinTrackBarControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinSplitterControl::Fields() {
  using Self = TspDataSkinSplitterControl;
  // A section holding only grippertransparent therefore ends with grippertransparentcolor 0, not
  // the 16711935 of construction; a skin that wants another colour has to name it.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(gripperrect, Rect, {}, 1),
      SKIN_FIELD(grippertransparent, Boolean, 0, 2),
      SKIN_FIELD(grippertransparentcolor, Colour, 0, 3).Built(16711935),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinSplitterControl::TspDataSkinSplitterControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinScrollBarControl::Fields() {
  using Self = TspDataSkinScrollBarControl;
  // The glyph rectangles stand before the two transparency rows but have positions 15 to 17, after
  // their 13 and 14.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(trackarea, Rect, {}, 1),
      SKIN_FIELD(upbuttonrect, Rect, {}, 2),
      SKIN_FIELD(activeupbuttonrect, Rect, {}, 3),
      SKIN_FIELD(downupbuttonrect, Rect, {}, 4),
      SKIN_FIELD(downbuttonrect, Rect, {}, 5),
      SKIN_FIELD(activedownbuttonrect, Rect, {}, 6),
      SKIN_FIELD(downdownbuttonrect, Rect, {}, 7),
      SKIN_FIELD(thumbrect, Rect, {}, 8),
      SKIN_FIELD(activethumbrect, Rect, {}, 9),
      SKIN_FIELD(downthumbrect, Rect, {}, 10),
      SKIN_FIELD(thumboffset1, Integer, 0, 11),
      SKIN_FIELD(thumboffset2, Integer, 0, 12),
      SKIN_FIELD(glyphrect, Rect, {}, 15),
      SKIN_FIELD(activeglyphrect, Rect, {}, 16),
      SKIN_FIELD(downglyphrect, Rect, {}, 17),
      SKIN_FIELD(thumbtransparent, Boolean, 0, 13),
      SKIN_FIELD(thumbtransparentcolor, Colour, 0, 14).Built(16711935),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinScrollBarControl::TspDataSkinScrollBarControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinControlBar::Fields() {
  using Self = TspDataSkinControlBar;
  // WrittenAt separates the two orders: itemstretcheffect is read seventh, before the item
  // offsets, but written ninth, after them. The three write positions 9, 7 and 8 swap among
  // themselves, so changing one of them alone would make two keys share a place. A missing
  // bgpictureindex gives -1, which stays distinct from an index of 0.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(itemrect, Rect, {}, 1),
      SKIN_FIELD(bgpictureindex, Integer, -1, 2),
      SKIN_FIELD(hgriprect, Rect, {}, 3),
      SKIN_FIELD(vgriprect, Rect, {}, 4),
      SKIN_FIELD(gripoffset1, Integer, 0, 5),
      SKIN_FIELD(gripoffset2, Integer, 0, 6),
      SKIN_FIELD(itemstretcheffect, Boolean, 0, 7).WrittenAt(9),
      SKIN_FIELD(itemoffset1, Integer, 3, 8).WrittenAt(7),
      SKIN_FIELD(itemoffset2, Integer, 3, 9).WrittenAt(8),
      SKIN_FIELD(itemtransparent, Boolean, 0, 10),
      SKIN_FIELD(itemtransparentcolor, Colour, 0, 11),
      SKIN_FIELD(griptransparent, Boolean, 0, 12),
      SKIN_FIELD(griptransparentcolor, Colour, 0, 13),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinControlBar::TspDataSkinControlBar(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinSlider::Fields() {
  using Self = TspDataSkinSlider;
  // bgcolor is read and written first although it stands sixth, which moves each rectangle's
  // position one past its row number.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(hrulerrect, Rect, {}, 2),
      SKIN_FIELD(hthumbrect, Rect, {}, 3),
      SKIN_FIELD(vrulerrect, Rect, {}, 4),
      SKIN_FIELD(vthumbrect, Rect, {}, 5),
      SKIN_FIELD(edgesize, Integer, 0, 6),
      SKIN_FIELD(bgcolor, Colour, 0, 1),
      SKIN_FIELD(pointscolor, Colour, 0, 7),
  };
  static const RecordTable table{&TspDataSkinControl::Fields(), rows};
  return table;
}

TspDataSkinSlider::TspDataSkinSlider(const std::string& name) : TspDataSkinControl(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinBevel::Fields() {
  using Self = TspDataSkinBevel;
  // Both colours read as 0 when missing, so an empty section gives equal light and dark edges.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(lightcolor, Colour, 0, 1),
      SKIN_FIELD(darkcolor, Colour, 0, 2),
  };
  static const RecordTable table{&TspDataSkinControl::Fields(), rows};
  return table;
}

TspDataSkinBevel::TspDataSkinBevel(const std::string& name) : TspDataSkinControl(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinMainMenuBar::Fields() {
  using Self = TspDataSkinMainMenuBar;
  // minbutton has position 4 and maxbutton 5, the reverse of their rows. The item and button
  // fields are texts, empty when the key is missing, so code that looks something up by them has
  // to expect an empty name.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(itemsrect, Rect, {}, 1),
      SKIN_FIELD(menubaritem, Text, "", 2),
      SKIN_FIELD(closebutton, Text, "", 3),
      SKIN_FIELD(maxbutton, Text, "", 5),
      SKIN_FIELD(minbutton, Text, "", 4),
      SKIN_FIELD(sysmenubutton, Text, "", 6),
      SKIN_FIELD(trackmarkcolor, Colour, 0, 7),
      SKIN_FIELD(trackmarkactivecolor, Colour, 0, 8),
      SKIN_FIELD(stretcheffect, Boolean, 0, 9),
      SKIN_FIELD(itemtransparent, Boolean, 0, 10),
  };
  static const RecordTable table{&TspDataSkinControl::Fields(), rows};
  return table;
}

TspDataSkinMainMenuBar::TspDataSkinMainMenuBar(const std::string& name) : TspDataSkinControl(name) { Adopt(Fields()); }
