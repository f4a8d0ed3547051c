// The model of a skin as text, and the listing of the record tables.

#include "skin/data/SkinDescription.h"

#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/IniValues.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/RecordKinds.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinPictures.h"
#include "skin/data/WindowRecords.h"

namespace SkinData {

namespace {

// Turns a skin model into plain text, and lists the field tables that describe its records.
// DescribeSkin walks the model in a fixed order and hands each record a visitor made by Printer,
// which appends one "what: value" line per field to the shared output string. DescribeRecordTables
// needs no skin: it goes through RecordTables and prints one line per field with its defaults and
// positions. Both only read the model or tables and return the finished string.
void Line(std::string& out, const std::string& what, const std::string& value) { out += what + ": " + value + "\n"; }

// Accepts null, which DescribeSkin passes for a name that has no bitmap; BitmapWidth and
// BitmapHeight deal with that case.
std::string Size(const TspSkinBitmap* bitmap) {
  return std::to_string(BitmapWidth(bitmap)) + "x" + std::to_string(BitmapHeight(bitmap));
}

// The visitor holds the output by reference and must not outlive that string. The prefix is
// captured by copy, because callers pass temporaries.
FieldVisitor Printer(std::string& out, const std::string& prefix) {
  return [&out, prefix](const FieldSpec& spec, const void* value) {
    // The prefix brings its own trailing space, so "[FORMINFO] " and the key borderwidth give a
    // line starting "[FORMINFO] borderwidth: ".
    Line(out, prefix + spec.key, FieldText(spec, value));
  };
}

// Renders a default taken from the table, not from a record, so there is no member to point at and
// each form is rebuilt from the FieldValue. Numbers come out bare, words in quotes.
std::string DefaultText(const FieldSpec& spec, const FieldValue& value) {
  switch (spec.form) {
    // These four forms print a dash whatever the FieldValue holds.
    case ValueForm::Rect:
    case ValueForm::Point:
    case ValueForm::FontStyle:
    case ValueForm::LineList: return "-";
    // The quotes keep an empty default visible as a column of its own.
    case ValueForm::Text: return std::string("\"") + value.text + "\"";
    // Colours and booleans share the decimal form, so a boolean default of false prints as 0.
    case ValueForm::Integer:
    case ValueForm::Colour:
    case ValueForm::Boolean: return std::to_string(value.number);
    case ValueForm::Alignment: return std::string("\"") + SPUtils::AlignmentWord(TAlignment(value.number)) + "\"";
    default: {
      // FieldText expects the address of a stored value, so the number is narrowed to one byte and
      // that byte's address is passed. A form that lands here must therefore be one that FieldText
      // reads as a single byte; a new form with wider storage needs a case of its own above.
      const std::uint8_t byte = std::uint8_t(value.number);
      return "\"" + FieldText(spec, &byte) + "\"";
    }
  }
}

// Makes the printed name and the table from the same token, so they cannot drift apart:
// SKIN_TABLE(TspDataSkinBevel) gives "TspDataSkinBevel" and the address of
// TspDataSkinBevel::Fields().
#define SKIN_TABLE(C) NamedRecordTable{#C, &C::Fields()}

}  // namespace

// The list is kept by hand, and a record class shows up in DescribeRecordTables only if it has an
// entry here. The order of entries is the order of the output. The last entry is spelled out
// because the model's table comes from FormInfoFields and not from Fields.
std::span<const NamedRecordTable> RecordTables() {
  // Static because the returned span only refers to this array.
  static const NamedRecordTable tables[] = {SKIN_TABLE(TspDataSkinControl),
                                            SKIN_TABLE(TspDataSkinCustomControl),
                                            SKIN_TABLE(TspDataSkinButtonControl),
                                            SKIN_TABLE(TspDataSkinMenuButtonControl),
                                            SKIN_TABLE(TspDataSkinCheckRadioControl),
                                            SKIN_TABLE(TspDataSkinPanelControl),
                                            SKIN_TABLE(TspDataSkinExPanelControl),
                                            SKIN_TABLE(TspDataSkinLabelControl),
                                            SKIN_TABLE(TspDataSkinStdLabelControl),
                                            SKIN_TABLE(TspDataSkinBitLabelControl),
                                            SKIN_TABLE(TspDataSkinGaugeControl),
                                            SKIN_TABLE(TspDataSkinTrackBarControl),
                                            SKIN_TABLE(TspDataSkinSplitterControl),
                                            SKIN_TABLE(TspDataSkinScrollBarControl),
                                            SKIN_TABLE(TspDataSkinControlBar),
                                            SKIN_TABLE(TspDataSkinSlider),
                                            SKIN_TABLE(TspDataSkinBevel),
                                            SKIN_TABLE(TspDataSkinMainMenuBar),
                                            SKIN_TABLE(TspDataSkinViewControl),
                                            SKIN_TABLE(TspDataSkinFrameControl),
                                            SKIN_TABLE(TspDataSkinFrameRegulator),
                                            SKIN_TABLE(TspDataSkinEditControl),
                                            SKIN_TABLE(TspDataSkinMemoControl),
                                            SKIN_TABLE(TspDataSkinSpinEditControl),
                                            SKIN_TABLE(TspDataSkinUpDownControl),
                                            SKIN_TABLE(TspDataSkinListBox),
                                            SKIN_TABLE(TspDataSkinCheckListBox),
                                            SKIN_TABLE(TspDataSkinComboBox),
                                            SKIN_TABLE(TspDataSkinScrollBoxControl),
                                            SKIN_TABLE(TspDataSkinTabControl),
                                            SKIN_TABLE(TspDataSkinGridControl),
                                            SKIN_TABLE(TspDataSkinObject),
                                            SKIN_TABLE(TspDataUserObject),
                                            SKIN_TABLE(TspDataSkinButton),
                                            SKIN_TABLE(TspDataSkinStdButton),
                                            SKIN_TABLE(TspDataSkinCaption),
                                            SKIN_TABLE(TspDataSkinMenuItem),
                                            SKIN_TABLE(TspDataSkinMainMenuItem),
                                            SKIN_TABLE(TspDataSkinLabel),
                                            SKIN_TABLE(TspDataSkinBitLabel),
                                            SKIN_TABLE(TspDataSkinGauge),
                                            SKIN_TABLE(TspDataSkinTrackBar),
                                            SKIN_TABLE(TspDataSkinFrameObject),
                                            SKIN_TABLE(TspDataSkinFrameRegulatorObject),
                                            SKIN_TABLE(TspDataSkinAnimate),
                                            SKIN_TABLE(TspDataSkinPopupWindow),
                                            SKIN_TABLE(TspDataSkinHintWindow),
                                            SKIN_TABLE(TspSkinColors),
                                            NamedRecordTable{"TspSkinModel", &TspSkinModel::FormInfoFields()}};
  return tables;
}

std::string DescribeRecordTables() {
  std::string out = "# class key form read-default construction read-position write-position [written-as]\n";
  for (const NamedRecordTable& named : RecordTables())
    for (const FieldSpec& spec : named.table->rows) {
      // For maskrectarea the line begins "TspSkinModel maskrectarea", shows a dash for both
      // defaults and ends in "20 8": read 20th, written 8th.
      out += std::string(named.className) + " " + spec.key + " " + ValueFormName(spec.form) + " " +
             DefaultText(spec, spec.readDefault) + " " + DefaultText(spec, spec.construction) + " " +
             std::to_string(spec.readPosition) + " " + std::to_string(spec.writePosition);
      // The last column appears only when it is set, so a line has either seven or eight columns.
      if (spec.writtenAs) out += std::string(" ") + spec.writtenAs;
      out += "\n";
    }
  return out;
}

// The window records, the colours and the name lists are dereferenced without a test, so the skin
// has to have them even when it is empty.
std::string DescribeSkin(const TspSkinData& skin) {
  std::string out;
  Line(out, "empty", skin.Empty ? "1" : "0");
  Line(out, "[VERSION] skinname", skin.skinname);
  Line(out, "[VERSION] skinauthor", skin.skinauthor);
  Line(out, "[VERSION] authoremail", skin.authoremail);
  Line(out, "[VERSION] authorurl", skin.authorurl);
  Line(out, "[VERSION] skincomments", skin.skincomments);
  // Name and size share a line, so a name whose bitmap is empty can be told from one that has a
  // picture.
  Line(out, "[PICTURES] picture", skin.picture + " " + Size(skin.PictureBitmap.get()));
  Line(out, "[PICTURES] inactivepicture", skin.inactivepicture + " " + Size(skin.InActivePictureBitmap.get()));
  Line(out, "[PICTURES] mask", skin.mask + " " + Size(skin.MaskBitmap.get()));
  Line(out, "[PICTURES] rolluppicture", skin.rolluppicture + " " + Size(skin.RollUpPictureBitmap.get()));
  Line(out, "[PICTURES] rollupmask", skin.rollupmask + " " + Size(skin.RollUpMaskBitmap.get()));
  for (int i = 0; i < skin.ActivePictureNames->Count(); ++i) {
    // The two lists can differ in length, because a stored skin takes its bitmaps from the payload
    // and its names from the INI text. With three names and two bitmaps the third line is printed
    // from null; a bitmap beyond the last name is not listed.
    const TspSkinBitmap* bitmap = std::size_t(i) < skin.ActivePictures.size() ? skin.ActivePictures[i].get() : nullptr;
    Line(out, "[PICTURES] active " + std::to_string(i), (*skin.ActivePictureNames)[i] + " " + Size(bitmap));
  }
  Line(out, "[CURSORS] startcursorindex", std::to_string(skin.startcursorindex));
  // Lists the names as read, not the loaded handles, so a cursor that failed to load still
  // appears.
  for (int i = 0; i < skin.CursorNames->Count(); ++i)
    Line(out, "[CURSORS] " + std::to_string(i), (*skin.CursorNames)[i]);
  // Form info belongs to the model itself and not to a record object, so the table and the base
  // pointer are passed in here, while the records below supply their own.
  VisitFields(TspSkinModel::FormInfoFields(), static_cast<const TspSkinModel*>(&skin), Printer(out, "[FORMINFO] "));
  skin.PopupWindow->VisitFields(Printer(out, "[POPUPWINDOW] "));
  skin.HintWindow->VisitFields(Printer(out, "[HINTWINDOW] "));
  skin.SkinColors->VisitFields(Printer(out, "[SKINCOLORS] "));
  // The value has the same "name:rectangle" form that WriteAreas puts in the INI file.
  for (std::size_t i = 0; i < skin.AreaRecords.size(); ++i)
    Line(out, "[SKINAREAS] " + std::to_string(i),
         skin.AreaRecords[i]->IDName + ":" + SPUtils::SetRect(skin.AreaRecords[i]->AreaBounds));
  for (std::size_t i = 0; i < skin.ObjectRecords.size(); ++i) {
    const TspDataSkinObject& record = *skin.ObjectRecords[i];
    // The position keeps lines apart when two records share a name. It counts the records that
    // were created, so it can be lower than the key in the INI file if earlier lines were skipped.
    const std::string prefix = "object " + std::to_string(i) + " [" + record.IDName + "] ";
    // Shows the word WriteObjects would write next to the class that was created for it.
    Line(out, prefix + "class", ObjectTypeWord(record) + " " + record.ClassName());
    record.VisitFields(Printer(out, prefix));
  }
  for (std::size_t i = 0; i < skin.ControlRecords.size(); ++i) {
    const TspDataSkinControl& record = *skin.ControlRecords[i];
    const std::string prefix = "control " + std::to_string(i) + " [" + record.IDName + "] ";
    // Controls have their own word function, the same one WriteCtrls uses.
    Line(out, prefix + "class", ControlTypeWord(record) + " " + record.ClassName());
    record.VisitFields(Printer(out, prefix));
  }
  return out;
}

}  // namespace SkinData
