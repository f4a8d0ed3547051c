// Field tables and section readers and writers of the label, gauge, track bar, frame and
// animation objects, with the rule a table cannot hold (no morphing for track bars, animations
// and bit labels).

#include "skin/data/ObjectRecords.h"

#include "FieldRows.h"

using namespace SkinData;

// Describes, in static tables, which members of these records live in a skin file section, with
// their value form, default and place in the section. Each Fields() builds its table on the first
// call and links it to the parent class's table, so the generic field code can walk from the root
// class down to the derived one. A constructor first runs its parent's constructor, which adopts
// the parent's table, and then adopts its own. LoadFromFile is overridden only where a loaded
// value has to be replaced once the whole section has been read.
const RecordTable& TspDataSkinLabel::Fields() {
  using Self = TspDataSkinLabel;
  // WrittenAs changes only the key used for writing. The reader keeps looking the value up under
  // the row's own key.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(fontName, Text, "Arial", 1).WrittenAs("fontname"),
      SKIN_FIELD(fontheight, Integer, 14, 2),
      SKIN_FIELD(fontstyle, FontStyle, {}, 3),
      SKIN_FIELD(fontcolor, Colour, 0, 4),
      SKIN_FIELD(activefontcolor, Colour, 0, 5),
      SKIN_FIELD(alignment, Alignment, taCenter, 6),
      SKIN_FIELD(textvalue, Text, "", 7),
  };
  // The rows have static storage, so the table may go on referring to them after the function has
  // returned.
  static const RecordTable table{&TspDataSkinObject::Fields(), rows};
  return table;
}

TspDataSkinLabel::TspDataSkinLabel(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinBitLabel::Fields() {
  using Self = TspDataSkinBitLabel;
  // Sections follow the numbers and not the row order: textvalue, symbolwidth and symbolheight (1
  // to 3) come before symbols (4), although symbols is the first row here.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(symbols, LineList, {}, 4),
      SKIN_FIELD(textvalue, Text, "", 1),
      SKIN_FIELD(symbolwidth, Integer, 0, 2),
      SKIN_FIELD(symbolheight, Integer, 0, 3),
      SKIN_FIELD(transparent, Boolean, 0, 5),
      SKIN_FIELD(transparentcolor, Colour, 16711935, 6),
  };
  static const RecordTable table{&TspDataSkinObject::Fields(), rows};
  return table;
}

TspDataSkinBitLabel::TspDataSkinBitLabel(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }

void TspDataSkinBitLabel::LoadFromFile(const TCustomIniFile& ini) {
  // The parent's load must come first. The parent's table has a morphing row, so a value set
  // before the call could be overwritten by the file's.
  TspDataSkinObject::LoadFromFile(ini);
  morphing = false;
}

const RecordTable& TspDataSkinGauge::Fields() {
  using Self = TspDataSkinGauge;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(minvalue, Integer, 0, 1),
      SKIN_FIELD(maxvalue, Integer, 0, 2),
      SKIN_FIELD(kind, GaugeKind, gkHorizontal, 3),
  };
  static const RecordTable table{&TspDataSkinObject::Fields(), rows};
  return table;
}

TspDataSkinGauge::TspDataSkinGauge(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinTrackBar::Fields() {
  using Self = TspDataSkinTrackBar;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(buttonrect, Rect, {}, 1),
      SKIN_FIELD(activebuttonrect, Rect, {}, 2),
      SKIN_FIELD(beginpoint, Point, {}, 3),
      SKIN_FIELD(endpoint, Point, {}, 4),
      SKIN_FIELD(minvalue, Integer, 0, 5),
      SKIN_FIELD(maxvalue, Integer, 0, 6),
      SKIN_FIELD(mousedownchangevalue, Boolean, 0, 7),
      SKIN_FIELD(buttontransparent, Boolean, 0, 8),
      SKIN_FIELD(buttontransparentcolor, Colour, 0, 9),
  };
  static const RecordTable table{&TspDataSkinObject::Fields(), rows};
  return table;
}

TspDataSkinTrackBar::TspDataSkinTrackBar(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }

void TspDataSkinTrackBar::LoadFromFile(const TCustomIniFile& ini) {
  // As for bit labels, the file's morphing value is read and then dropped, so the reset has to
  // stay after this call.
  TspDataSkinObject::LoadFromFile(ini);
  morphing = false;
}

const RecordTable& TspDataSkinFrameObject::Fields() {
  using Self = TspDataSkinFrameObject;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(minvalue, Integer, 0, 1),
      SKIN_FIELD(maxvalue, Integer, 0, 2),
      SKIN_FIELD(countframes, Integer, 0, 3),
      SKIN_FIELD(framesplacement, FramesPlacement, fpHorizontal, 4),
  };
  static const RecordTable table{&TspDataSkinObject::Fields(), rows};
  return table;
}

TspDataSkinFrameObject::TspDataSkinFrameObject(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }

const RecordTable& TspDataSkinFrameRegulatorObject::Fields() {
  using Self = TspDataSkinFrameRegulatorObject;
  // The gauge has a kind row too, but of the form GaugeKind. This one is looked up in the
  // regulator's own word list, so the two forms can't be exchanged.
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(kind, RegulatorKind, rkRound, 1),
  };
  // The parent here is the frame object's table, which makes three levels. The kind row has
  // position 1 but is still handled last, after the root object's rows and the frame object's
  // four, because positions count only within one class.
  static const RecordTable table{&TspDataSkinFrameObject::Fields(), rows};
  return table;
}

TspDataSkinFrameRegulatorObject::TspDataSkinFrameRegulatorObject(const std::string& name)
    : TspDataSkinFrameObject(name) {
  // This is the third Adopt call for such a record, after those of the object and frame object
  // constructors.
  Adopt(Fields());
}

const RecordTable& TspDataSkinAnimate::Fields() {
  using Self = TspDataSkinAnimate;
  static constexpr FieldSpec rows[] = {
      SKIN_FIELD(countframes, Integer, 1, 1),
      SKIN_FIELD(cycle, Boolean, 0, 2),
      SKIN_FIELD(buttonstyle, Boolean, 0, 3),
      SKIN_FIELD(timerinterval, Integer, 50, 4),
      SKIN_FIELD(command, Command, cmDefault, 5),
      SKIN_FIELD(downskinrect, Rect, {}, 6),
      SKIN_FIELD(restorerect, Rect, {}, 7),
      SKIN_FIELD(restoreactiverect, Rect, {}, 8),
      SKIN_FIELD(restoredownrect, Rect, {}, 9),
      SKIN_FIELD(restoreinactiverect, Rect, {}, 10),
  };
  static const RecordTable table{&TspDataSkinObject::Fields(), rows};
  return table;
}

TspDataSkinAnimate::TspDataSkinAnimate(const std::string& name) : TspDataSkinObject(name) { Adopt(Fields()); }

void TspDataSkinAnimate::LoadFromFile(const TCustomIniFile& ini) {
  // Section values are loaded before morphing is cleared, so a section that asks for morphing
  // still ends with it off.
  TspDataSkinObject::LoadFromFile(ini);
  morphing = false;
}
