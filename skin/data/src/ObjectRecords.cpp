// Field tables and section readers and writers of the object records of buttons, captions and
// menu items, with the rule a table cannot hold (the user object's three keys).

#include "skin/data/ObjectRecords.h"

#include "FieldRows.h"

using namespace SkinData;

// Holds the root field table shared by the skin object records and the tables that buttons,
// captions and menu items add to it. A derived table stores only its own rows and a pointer to its
// parent's table, and the generic code in RecordFields.cpp joins the levels when it reads, writes,
// copies or visits a record. Constructors adopt tables from the root class downwards. The user
// object is the exception: its table stands alone, although its class derives from the root
// record.
const RecordTable& TspDataSkinObject::Fields() {
  using Self = TspDataSkinObject;
  // The last number of a row is its position in the section, counted from 1 within this class.
  // Reading therefore goes hint, rollup, activepictureindex, skinrectinapicture, cursorindex,
  // skinrect and so on, whatever the order of the lines here. Copying and visiting use the line
  // order instead.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(hint, Text, "", 1),
      SKIN_FIELD(skinrectinapicture, Boolean, 0, 4),
      SKIN_FIELD(skinrect, Rect, {}, 6),
      SKIN_FIELD(activeskinrect, Rect, {}, 7),
      SKIN_FIELD(inactiveskinrect, Rect, {}, 8),
      SKIN_FIELD(morphing, Boolean, 0, 9),
      SKIN_FIELD(morphkind, MorphKind, mkDefault, 10),
      SKIN_FIELD(activepictureindex, Integer, -1, 3),
      SKIN_FIELD(cursorindex, Integer, -1, 5),
      SKIN_FIELD(rollup, Boolean, 0, 2),
  };
  // A null parent ends the walk up the tables, so this table is the root for the classes that link
  // to it.
  static const RecordTable table{nullptr, rows};
  return table;
}

TspDataSkinObject::TspDataSkinObject(const std::string& name) : TspSkinNamedRecord(name) { Adopt(Fields()); }

// Its table has no parent: the parent's other keys do not belong to a user object.
const RecordTable& TspDataUserObject::Fields() {
  using Self = TspDataSkinObject;
  // Self is the parent class because the three members are declared there. The positions are this
  // table's own: skinrect is second here but sixth in the parent's table.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(rollup, Boolean, 0, 1),
      SKIN_FIELD(skinrect, Rect, {}, 2),
      SKIN_FIELD(cursorindex, Integer, -1, 3),
  };
  // Generic functions given this table touch only these three members. A copy made with it, for
  // example, leaves hint and morphing in the target as they were.
  static const RecordTable table{nullptr, rows};
  return table;
}

// The parent's constructor has already adopted the ten-row table by the time this call passes the
// three-row one, so the order of the two decides which table is adopted last.
TspDataUserObject::TspDataUserObject(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinButton::Fields() {
  using Self = TspDataSkinButton;
  // In a section the order is downrect, disableskinrsect, groupindex, all after the ten keys of
  // the parent's table.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(groupindex, Integer, -1, 3),
      SKIN_FIELD(downrect, Rect, {}, 1),
      SKIN_FIELD(disableskinrsect, Rect, {}, 2),
  };
  static const RecordTable table{&TspDataSkinObject::Fields(), rows};
  return table;
}

TspDataSkinButton::TspDataSkinButton(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinStdButton::Fields() {
  using Self = TspDataSkinStdButton;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(command, Command, cmDefault, 1),
      SKIN_FIELD(restorerect, Rect, {}, 2),
      SKIN_FIELD(restoreactiverect, Rect, {}, 3),
      SKIN_FIELD(restoredownrect, Rect, {}, 4),
      SKIN_FIELD(restoreinactiverect, Rect, {}, 5),
  };
  // Linking to the button's table and not to the root's brings in both levels above. A full pass
  // over a standard button handles 10 object rows, 3 button rows and then these 5, 18 in all.
  static const RecordTable table{&TspDataSkinButton::Fields(), rows};
  return table;
}

TspDataSkinStdButton::TspDataSkinStdButton(const std::string& name) : TspDataSkinButton(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinCaption::Fields() {
  using Self = TspDataSkinCaption;
  // WrittenAt gives a row a writing position that differs from its reading position, and four rows
  // do so with shadow, light and their colours. Positions 9 to 14 are read as shadow, shadowcolor,
  // light, lightcolor, activelightcolor, activeshadowcolor. They are written as light, lightcolor,
  // activelightcolor, shadow, shadowcolor, activeshadowcolor. When one of these numbers changes,
  // check both sequences, since equal positions fall back to the line order.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(fontname, Text, "Arial", 3),
      SKIN_FIELD(fontheight, Integer, 14, 4),
      SKIN_FIELD(fontstyle, FontStyle, {}, 5),
      SKIN_FIELD(fontcolor, Colour, 0, 6),
      SKIN_FIELD(activefontcolor, Colour, 0, 7),
      SKIN_FIELD(shadowcolor, Colour, 0, 10).WrittenAt(13),
      SKIN_FIELD(activeshadowcolor, Colour, 0, 14),
      SKIN_FIELD(shadow, Boolean, 0, 9).WrittenAt(12),
      SKIN_FIELD(alignment, Alignment, taCenter, 8),
      SKIN_FIELD(textrect, Rect, {}, 2),
      SKIN_FIELD(defaultcaption, Boolean, 0, 1),
      SKIN_FIELD(framerect, Rect, {}, 15),
      SKIN_FIELD(activeframerect, Rect, {}, 16),
      SKIN_FIELD(frameleftoffset, Integer, 0, 18),
      SKIN_FIELD(framerightoffset, Integer, 0, 19),
      SKIN_FIELD(frametextrect, Rect, {}, 17),
      SKIN_FIELD(light, Boolean, 0, 11).WrittenAt(9),
      SKIN_FIELD(lightcolor, Colour, 0, 12).WrittenAt(10),
      SKIN_FIELD(activelightcolor, Colour, 0, 13).WrittenAt(11),
      SKIN_FIELD(stretcheffect, Boolean, 0, 20),
      SKIN_FIELD(animateskinrect, Rect, {}, 21),
      SKIN_FIELD(framecount, Integer, 0, 22),
      SKIN_FIELD(animateinterval, Integer, 25, 23),
      SKIN_FIELD(inactiveanimation, Boolean, 0, 24),
      SKIN_FIELD(fullframe, Boolean, 0, 25),
  };
  static const RecordTable table{&TspDataSkinObject::Fields(), rows};
  return table;
}

TspDataSkinCaption::TspDataSkinCaption(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinMenuItem::Fields() {
  using Self = TspDataSkinMenuItem;
  // The numbers 1 to 23 are each used once. The item offsets come first (1, 2), then the divider's
  // rectangle and offsets (3 to 5), textrect (6) and imagerect (7), and only then the font rows. A
  // new row in the middle means renumbering the rows behind it, or it shares a position and is
  // placed by line order.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(dividerrect, Rect, {}, 3),
      SKIN_FIELD(dividerleftoffset, Integer, 0, 4),
      SKIN_FIELD(dividerrightoffset, Integer, 0, 5),
      SKIN_FIELD(itemleftoffset, Integer, 0, 1),
      SKIN_FIELD(itemrightoffset, Integer, 0, 2),
      SKIN_FIELD(fontname, Text, "Arial", 8),
      SKIN_FIELD(fontheight, Integer, 14, 9),
      SKIN_FIELD(fontstyle, FontStyle, {}, 10),
      SKIN_FIELD(unenabledfontcolor, Colour, 0, 13),
      SKIN_FIELD(fontcolor, Colour, 0, 11),
      SKIN_FIELD(activefontcolor, Colour, 0, 12),
      SKIN_FIELD(textrect, Rect, {}, 6),
      SKIN_FIELD(stretcheffect, Boolean, 0, 14),
      SKIN_FIELD(dividerstretcheffect, Boolean, 0, 16),
      SKIN_FIELD(inactivestretcheffect, Boolean, 0, 15),
      SKIN_FIELD(animateskinrect, Rect, {}, 17),
      SKIN_FIELD(framecount, Integer, 0, 18),
      SKIN_FIELD(animateinterval, Integer, 25, 19),
      SKIN_FIELD(inactiveanimation, Boolean, 0, 20),
      SKIN_FIELD(imagerect, Rect, {}, 7),
      SKIN_FIELD(useimagecolor, Boolean, 0, 21),
      SKIN_FIELD(imagecolor, Colour, 0, 22),
      SKIN_FIELD(activeimagecolor, Colour, 0, 23),
  };
  static const RecordTable table{&TspDataSkinObject::Fields(), rows};
  return table;
}

TspDataSkinMenuItem::TspDataSkinMenuItem(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinMainMenuItem::Fields() {
  using Self = TspDataSkinMainMenuItem;
  // This class derives from the root record and not from TspDataSkinMenuItem, so the font, offset
  // and animation rows are repeated here with positions of their own. A change to the menu item's
  // rows does not reach this table.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(downrect, Rect, {}, 3),
      SKIN_FIELD(fontname, Text, "Arial", 5),
      SKIN_FIELD(fontheight, Integer, 14, 6),
      SKIN_FIELD(fontstyle, FontStyle, {}, 7),
      SKIN_FIELD(fontcolor, Colour, 0, 8),
      SKIN_FIELD(activefontcolor, Colour, 0, 9),
      SKIN_FIELD(downfontcolor, Colour, 0, 10),
      SKIN_FIELD(unenabledfontColor, Colour, 0, 11),
      SKIN_FIELD(textrect, Rect, {}, 4),
      SKIN_FIELD(itemleftoffset, Integer, 0, 1),
      SKIN_FIELD(itemrightoffset, Integer, 0, 2),
      SKIN_FIELD(stretcheffect, Boolean, 0, 12),
      SKIN_FIELD(animateskinrect, Rect, {}, 13),
      SKIN_FIELD(framecount, Integer, 0, 14),
      SKIN_FIELD(animateinterval, Integer, 25, 15),
      SKIN_FIELD(inactiveanimation, Boolean, 0, 16),
  };
  static const RecordTable table{&TspDataSkinObject::Fields(), rows};
  return table;
}

TspDataSkinMainMenuItem::TspDataSkinMainMenuItem(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }
