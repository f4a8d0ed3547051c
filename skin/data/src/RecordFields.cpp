// The one generic reader, writer, copier and printer of record fields, by value form.

#include "skin/data/RecordFields.h"

#include <algorithm>
#include <vector>

#include "skin/data/Geometry.h"
#include "skin/data/IniValues.h"
#include "vcl/IniFiles.h"

namespace SkinData {

namespace {

// Moves single values between a record's memory, an ini section and text, choosing the C++ type
// from the form in the field's spec. The functions on whole records find each member by its byte
// offset and hand it to the function for one value. Reading and writing go through the class
// levels from the root down and sort each level's rows by position, while copying and visiting
// keep the table order. Forms whose values are words share one path, which stores a single byte
// and translates it with the word list chosen here.
const EnumWords* WordsOf(ValueForm form) {
  switch (form) {
    case ValueForm::StretchType: return &kStretchTypeWords;
    case ValueForm::MorphKind: return &kMorphKindWords;
    case ValueForm::InActiveEffect: return &kInActiveEffectWords;
    case ValueForm::Command: return &kStdCommandWords;
    case ValueForm::FramesPlacement: return &kFramesPlacementWords;
    case ValueForm::RegulatorKind: return &kRegulatorKindWords;
    case ValueForm::GaugeKind: return &kGaugeKindWords;
    default: return nullptr;
  }
}

// The cast is unchecked, so T must be the member's real type. Each switch below keeps this rule by
// choosing T from the spec's form, which means that a row whose form doesn't fit its member would
// read or write the wrong bytes.
template <class T>
T& As(void* target) {
  return *static_cast<T*>(target);
}
template <class T>
const T& As(const void* source) {
  return *static_cast<const T*>(source);
}

// Creates the string list on first use, so a LineList member may be null until something is read,
// set or copied into it. Code that only looks at a list has to allow for null.
TStringList& ListOf(void* target) {
  LineList& list = As<LineList>(target);
  if (!list) list = std::make_unique<TStringList>();
  return *list;
}

// Members of the word forms are handled as one raw byte whatever their enum type is, so these
// enums must be one byte in size. Alignment isn't among them: it is accessed as TAlignment.
std::uint8_t& EnumByte(void* target) { return *static_cast<std::uint8_t*>(target); }
std::uint8_t EnumByte(const void* source) { return *static_cast<const std::uint8_t*>(source); }

}  // namespace

// The switch has no default case, which lets a compiler warn when a new form has no name here. A
// value outside the enumeration gives "?".
const char* ValueFormName(ValueForm form) {
  switch (form) {
    case ValueForm::Text: return "Text";
    case ValueForm::Integer: return "Integer";
    case ValueForm::Colour: return "Colour";
    case ValueForm::Boolean: return "Boolean";
    case ValueForm::Rect: return "Rect";
    case ValueForm::Point: return "Point";
    case ValueForm::FontStyle: return "FontStyle";
    case ValueForm::Alignment: return "Alignment";
    case ValueForm::StretchType: return "StretchType";
    case ValueForm::MorphKind: return "MorphKind";
    case ValueForm::InActiveEffect: return "InActiveEffect";
    case ValueForm::Command: return "Command";
    case ValueForm::FramesPlacement: return "FramesPlacement";
    case ValueForm::RegulatorKind: return "RegulatorKind";
    case ValueForm::GaugeKind: return "GaugeKind";
    case ValueForm::LineList: return "LineList";
  }
  return "?";
}

// Only the text, number and word forms pass the row's readDefault on. For the other forms the
// helper called decides what a missing key yields. The lookup uses spec.key, which can differ from
// the key used for writing.
void ReadFieldValue(const TCustomIniFile& ini, const std::string& section, const FieldSpec& spec, void* target) {
  const std::string key = spec.key;
  try {
    switch (spec.form) {
      case ValueForm::Text: As<std::string>(target) = ini.ReadString(section, key, spec.readDefault.text); break;
      case ValueForm::Integer:
      case ValueForm::Colour: As<int>(target) = ini.ReadInteger(section, key, spec.readDefault.number); break;
      case ValueForm::Boolean: As<bool>(target) = SPUtils::ReadBoolean(ini, section, key); break;
      case ValueForm::Rect: As<TRect>(target) = SPUtils::ReadRect(ini, section, key); break;
      case ValueForm::Point: As<TPoint>(target) = SPUtils::ReadPoint(ini, section, key); break;
      case ValueForm::FontStyle: As<TFontStyles>(target) = SPUtils::ReadFontStyles(ini, section, key); break;
      case ValueForm::Alignment: As<TAlignment>(target) = SPUtils::ReadAlignment(ini, section, key); break;
      case ValueForm::LineList: SPUtils::ReadStrings(ini, section, key, ListOf(target)); break;
      // Seven forms end up here, exactly those WordsOf has a list for, so its result can be
      // dereferenced. A new form needs its own case or a list there. The default is turned into
      // its word before the lookup: with no morphkind key, ReadString returns the word for
      // mkDefault and ValueOf turns it back into a number.
      default: {
        const EnumWords& words = *WordsOf(spec.form);
        EnumByte(target) =
            std::uint8_t(words.ValueOf(ini.ReadString(section, key, words.WordOf(spec.readDefault.number))));
        break;
      }
    }
  } catch (const EConvertError& error) {
    // Puts the file, section and key in front of the message, as in "file: [section] fontheight:
    // ...", because the conversion error alone would not say which value was bad. The exception
    // also ends the pass over the record, so fields read earlier keep their new values.
    throw EConvertError(ini.FileName() + ": [" + section + "] " + key + ": " + error.Message);
  }
}

// The value is written without being compared with the row's default, so a member that still holds
// its default is passed on as well.
void WriteFieldValue(TCustomIniFile& ini, const std::string& section, const FieldSpec& spec, const void* source) {
  const std::string key = spec.WriteKey();
  switch (spec.form) {
    case ValueForm::Text: ini.WriteString(section, key, As<std::string>(source)); break;
    case ValueForm::Integer:
    case ValueForm::Colour: ini.WriteInteger(section, key, As<int>(source)); break;
    case ValueForm::Boolean: SPUtils::WriteBoolean(ini, section, key, As<bool>(source)); break;
    case ValueForm::Rect: SPUtils::WriteRect(ini, section, key, As<TRect>(source)); break;
    case ValueForm::Point: SPUtils::WritePoint(ini, section, key, As<TPoint>(source)); break;
    case ValueForm::FontStyle: SPUtils::WriteFontStyles(ini, section, key, As<TFontStyles>(source)); break;
    case ValueForm::Alignment: SPUtils::WriteAlignment(ini, section, key, As<TAlignment>(source)); break;
    case ValueForm::LineList: {
      const LineList& list = As<LineList>(source);
      // A list that was never created is written in the same way as one without lines.
      TStringList empty;
      SPUtils::WriteStrings(ini, section, key, list ? static_cast<const TStrings&>(*list) : empty);
      break;
    }
    default: WriteWord(ini, section, key, *WordsOf(spec.form), EnumByte(source)); break;
  }
}

// Rect, Point, FontStyle and LineList ignore the given value and are reset to empty. The word
// forms keep only the low byte of the number, so their values must lie between 0 and 255.
void SetFieldValue(const FieldSpec& spec, const FieldValue& value, void* target) {
  switch (spec.form) {
    case ValueForm::Text: As<std::string>(target) = value.text; break;
    case ValueForm::Integer:
    case ValueForm::Colour: As<int>(target) = value.number; break;
    case ValueForm::Boolean: As<bool>(target) = value.number != 0; break;
    case ValueForm::Rect: As<TRect>(target) = TRect{}; break;
    case ValueForm::Point: As<TPoint>(target) = TPoint{}; break;
    case ValueForm::FontStyle: As<TFontStyles>(target) = TFontStyles{}; break;
    case ValueForm::Alignment: As<TAlignment>(target) = TAlignment(value.number); break;
    case ValueForm::LineList: ListOf(target).Clear(); break;
    default: EnumByte(target) = std::uint8_t(value.number); break;
  }
}

// Source and target must be different members. For a line list the target is cleared before the
// source is read, so copying a list onto itself would lose its lines.
void CopyFieldValue(const FieldSpec& spec, const void* source, void* target) {
  switch (spec.form) {
    case ValueForm::Text: As<std::string>(target) = As<std::string>(source); break;
    case ValueForm::Integer:
    case ValueForm::Colour: As<int>(target) = As<int>(source); break;
    case ValueForm::Boolean: As<bool>(target) = As<bool>(source); break;
    case ValueForm::Rect: As<TRect>(target) = As<TRect>(source); break;
    case ValueForm::Point: As<TPoint>(target) = As<TPoint>(source); break;
    case ValueForm::FontStyle: As<TFontStyles>(target) = As<TFontStyles>(source); break;
    case ValueForm::Alignment: As<TAlignment>(target) = As<TAlignment>(source); break;
    case ValueForm::LineList: {
      // Lines are copied into the target's own list, so the two records never share one. A null
      // source leaves the target with an empty list and not a null one.
      TStringList& list = ListOf(target);
      list.Clear();
      if (const LineList& from = As<LineList>(source)) list.AddStrings(*from);
      break;
    }
    default: EnumByte(target) = EnumByte(source); break;
  }
}

std::string FieldText(const FieldSpec& spec, const void* source) {
  switch (spec.form) {
    case ValueForm::Text: return As<std::string>(source);
    case ValueForm::Integer:
    case ValueForm::Colour: return IntToStr(As<int>(source));
    case ValueForm::Boolean: return As<bool>(source) ? "1" : "0";
    case ValueForm::Rect: return SPUtils::SetRect(As<TRect>(source));
    case ValueForm::Point: return SPUtils::SetPoint(As<TPoint>(source));
    case ValueForm::FontStyle: return SPUtils::FontStylesText(As<TFontStyles>(source));
    case ValueForm::Alignment: return SPUtils::AlignmentWord(As<TAlignment>(source));
    // Joins the lines with bars and puts none before the first: the lines A and B give "A|B". A
    // null list gives an empty text.
    case ValueForm::LineList: {
      std::string text;
      if (const LineList& list = As<LineList>(source))
        for (int i = 0; i < list->Count(); ++i) text += (i ? "|" : "") + (*list)[i];
      return text;
    }
    default: return WordsOf(spec.form)->WordOf(EnumByte(source));
  }
}

namespace {

// The offset counts bytes, hence the char pointer. The record pointer must be the address from
// which the table's offsets were measured.
void* At(void* record, const FieldSpec& spec) { return static_cast<char*>(record) + spec.offset; }
const void* At(const void* record, const FieldSpec& spec) { return static_cast<const char*>(record) + spec.offset; }

// The classes from the root down to the table's own.
std::vector<const RecordTable*> Lineage(const RecordTable& table) {
  std::vector<const RecordTable*> tables;
  // The walk meets the derived class first, so the result is reversed. For a frame regulator it
  // collects regulator, frame object, object and returns object, frame object, regulator.
  for (const RecordTable* t = &table; t; t = t->parent) tables.push_back(t);
  std::reverse(tables.begin(), tables.end());
  return tables;
}

// A class's own rows by a position, the table's order among equals.
std::vector<const FieldSpec*> Ordered(std::span<const FieldSpec> rows, int FieldSpec::*position) {
  // The result points into the table's rows and copies nothing, so the rows must outlive it.
  std::vector<const FieldSpec*> ordered;
  ordered.reserve(rows.size());
  for (const FieldSpec& row : rows) ordered.push_back(&row);
  // The sort has to be stable, or rows with equal positions could come out in any order and the
  // order of keys in a section would not be fixed.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [position](const FieldSpec* a, const FieldSpec* b) { return a->*position < b->*position; });
  return ordered;
}

}  // namespace

// Takes one class's rows and not a table, so the parent's members are left alone. Each level has
// to be set up by a call with its own rows.
void ConstructFields(std::span<const FieldSpec> rows, void* record) {
  for (const FieldSpec& row : rows) SetFieldValue(row, row.construction, At(record, row));
}

// Positions are sorted within each level and never across levels, so every parent key is read
// before the first key of a derived class, even though both count from 1.
void ReadFields(const RecordTable& table, void* record, const TCustomIniFile& ini, const std::string& section) {
  for (const RecordTable* level : Lineage(table))
    for (const FieldSpec* row : Ordered(level->rows, &FieldSpec::readPosition))
      ReadFieldValue(ini, section, *row, At(record, *row));
}

void WriteFields(const RecordTable& table, const void* record, TCustomIniFile& ini, const std::string& section) {
  for (const RecordTable* level : Lineage(table))
    for (const FieldSpec* row : Ordered(level->rows, &FieldSpec::writePosition))
      WriteFieldValue(ini, section, *row, At(record, *row));
}

// Both records must have the layout the table describes, and the table alone decides what is
// copied. Members without a row keep the target's values.
void CopyFields(const RecordTable& table, const void* source, void* target) {
  for (const RecordTable* level : Lineage(table))
    for (const FieldSpec& row : level->rows) CopyFieldValue(row, At(source, row), At(target, row));
}

// The visitor gets the rows in table order, so its sequence can differ from that of the keys in a
// section.
void VisitFields(const RecordTable& table, const void* record, const FieldVisitor& visit) {
  for (const RecordTable* level : Lineage(table))
    for (const FieldSpec& row : level->rows) visit(row, At(record, row));
}

}  // namespace SkinData
