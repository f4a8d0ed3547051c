// Field tables and section readers and writers of the views, frame controls and edits, with the
// rules a table cannot hold (the up-down record's zero frame, the frame controls' frame count of at
// least 1).

#include "skin/data/ControlRecords.h"

#include "FieldRows.h"

using namespace SkinData;

// Puts the text and background fields of views on top of the base control's table rather than the
// custom control's, so a view has no corner points, client rectangle or stretch settings. The
// classes that follow use the same pair of table and adopting constructor. Two of them also
// override loading, because a row can hold a default but not a lower limit or a forced value.
const RecordTable& TspDataSkinViewControl::Fields() {
  using Self = TspDataSkinViewControl;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(fontname, Text, "Arial", 1),
      SKIN_FIELD(fontstyle, FontStyle, {}, 3),
      SKIN_FIELD(fontheight, Integer, 14, 2),
      SKIN_FIELD(fontcolor, Colour, 0, 4),
      SKIN_FIELD(bgcolor, Colour, 0, 5),
  };
  static const RecordTable table{&TspDataSkinControl::Fields(), rows};
  return table;
}

TspDataSkinViewControl::TspDataSkinViewControl(const std::string& name) : TspDataSkinControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinFrameControl::Fields() {
  using Self = TspDataSkinFrameControl;
  // The value 1 covers a new record and a missing key; a count that is present in the file still
  // needs the check in LoadFromFile.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(framescount, Integer, 1, 1),
      SKIN_FIELD(framesplacement, FramesPlacement, fpHorizontal, 2),
  };
  static const RecordTable table{&TspDataSkinControl::Fields(), rows};
  return table;
}

TspDataSkinFrameControl::TspDataSkinFrameControl(const std::string& name) : TspDataSkinControl(name) {
  Adopt(Fields());
}

// The base call reads through the table adopted last, so for a regulator it fills kind as well
// before the count is checked.
void TspDataSkinFrameControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinControl::LoadFromFile(ini);
  // Has to follow the load, which overwrites the field: a count of 0 or -3 in the file becomes 1,
  // while 4 stays 4.
  if (framescount < 1) framescount = 1;
}

const RecordTable& TspDataSkinFrameRegulator::Fields() {
  using Self = TspDataSkinFrameRegulator;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(kind, RegulatorKind, rkRound, 1),
  };
  static const RecordTable table{&TspDataSkinFrameControl::Fields(), rows};
  return table;
}

TspDataSkinFrameRegulator::TspDataSkinFrameRegulator(const std::string& name) : TspDataSkinFrameControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinEditControl::Fields() {
  using Self = TspDataSkinEditControl;
  // disabledfontcolor is read at 6 and written at 7, activefontcolor the other way round, so the
  // two WrittenAt values must change together.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(activeskinrect, Rect, {}, 1),
      SKIN_FIELD(fontname, Text, "Arial", 2),
      SKIN_FIELD(fontstyle, FontStyle, {}, 4),
      SKIN_FIELD(fontheight, Integer, 14, 3),
      SKIN_FIELD(fontcolor, Colour, 0, 5),
      SKIN_FIELD(disabledfontcolor, Colour, 0, 6).WrittenAt(7),
      SKIN_FIELD(activefontcolor, Colour, 0, 7).WrittenAt(6),
      SKIN_FIELD(buttonrect, Rect, {}, 8),
      SKIN_FIELD(activebuttonrect, Rect, {}, 9),
      SKIN_FIELD(downbuttonrect, Rect, {}, 10),
      SKIN_FIELD(unenabledbuttonrect, Rect, {}, 11),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinEditControl::TspDataSkinEditControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinMemoControl::Fields() {
  using Self = TspDataSkinMemoControl;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(bgcolor, Colour, 0, 1),
      SKIN_FIELD(activebgcolor, Colour, 0, 2),
  };
  static const RecordTable table{&TspDataSkinEditControl::Fields(), rows};
  return table;
}

TspDataSkinMemoControl::TspDataSkinMemoControl(const std::string& name) : TspDataSkinEditControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinSpinEditControl::Fields() {
  using Self = TspDataSkinSpinEditControl;
  // Here activefontcolor and disabledfontcolor keep positions 6 and 7 in both directions, without
  // the swap of the edit record.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(activeskinrect, Rect, {}, 1),
      SKIN_FIELD(fontname, Text, "Arial", 2),
      SKIN_FIELD(fontstyle, FontStyle, {}, 4),
      SKIN_FIELD(fontheight, Integer, 14, 3),
      SKIN_FIELD(fontcolor, Colour, 0, 5),
      SKIN_FIELD(activefontcolor, Colour, 0, 6),
      SKIN_FIELD(disabledfontcolor, Colour, 0, 7),
      SKIN_FIELD(upbuttonrect, Rect, {}, 8),
      SKIN_FIELD(activeupbuttonrect, Rect, {}, 9),
      SKIN_FIELD(downupbuttonrect, Rect, {}, 10),
      SKIN_FIELD(downbuttonrect, Rect, {}, 11),
      SKIN_FIELD(activedownbuttonrect, Rect, {}, 12),
      SKIN_FIELD(downdownbuttonrect, Rect, {}, 13),
  };
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinSpinEditControl::TspDataSkinSpinEditControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

const RecordTable& TspDataSkinUpDownControl::Fields() {
  using Self = TspDataSkinUpDownControl;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(upbuttonrect, Rect, {}, 1),
      SKIN_FIELD(activeupbuttonrect, Rect, {}, 2),
      SKIN_FIELD(downupbuttonrect, Rect, {}, 3),
      SKIN_FIELD(downbuttonrect, Rect, {}, 4),
      SKIN_FIELD(activedownbuttonrect, Rect, {}, 5),
      SKIN_FIELD(downdownbuttonrect, Rect, {}, 6),
  };
  // The parent table brings in the corner points and clientrect, so they are read and written for
  // this record too; ZeroFrame keeps them at zero.
  static const RecordTable table{&TspDataSkinCustomControl::Fields(), rows};
  return table;
}

TspDataSkinUpDownControl::TspDataSkinUpDownControl(const std::string& name) : TspDataSkinCustomControl(name) {
  Adopt(Fields());
}

void TspDataSkinUpDownControl::LoadFromFile(const TCustomIniFile& ini) {
  TspDataSkinCustomControl::LoadFromFile(ini);
  // Comes after the load because the inherited rows have just filled the frame from the file.
  ZeroFrame();
}

void TspDataSkinUpDownControl::SaveToFile(TCustomIniFile& ini) {
  // Comes before the save so that the file gets zeros even if the frame was set after loading.
  // Saving therefore changes the record itself.
  ZeroFrame();
  TspDataSkinCustomControl::SaveToFile(ini);
}

// Clears only the four corner points and the client rectangle; the stretch settings and button
// rectangles keep their values.
void TspDataSkinUpDownControl::ZeroFrame() {
  lefttoppoint = righttoppoint = leftbottompoint = rightbottompoint = TPoint{};
  clientrect = TRect{};
}
