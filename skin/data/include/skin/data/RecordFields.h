// Field descriptors of skin records: one table per record class drives construction, reading,
// writing, copying and printing, so that each key is spelled once. The tables are constant rows
// bound to members by offset, walked by one set of functions for every class (RecordFields.cpp):
// a template per record class cost most of the compile time of the record files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "skin/data/SkinTypes.h"
#include "vcl/Alignment.h"
#include "vcl/GraphicsObjects.h"
#include "vcl/Strings.h"
#include "vcl/Types.h"
#include "win32/SysColors.h"

class TCustomIniFile;

namespace SkinData {

enum class ValueForm : std::uint8_t {
  Text,
  Integer,
  Colour,
  Boolean,
  Rect,
  Point,
  FontStyle,
  Alignment,
  StretchType,
  MorphKind,
  InActiveEffect,
  Command,
  FramesPlacement,
  RegulatorKind,
  GaugeKind,
  LineList,
};

const char* ValueFormName(ValueForm form);

// A value of a table: `text` for texts, `number` for every other form (enumerations by value,
// booleans as 0 or 1). Rectangles, points, font styles and line lists only ever default to empty.
// Implicit from a number or a text, so that a row spells its default bare.
struct FieldValue {
  constexpr FieldValue() = default;
  constexpr FieldValue(int value) : number(value) {}
  constexpr FieldValue(const char* value) : text(value) {}
  int number = 0;
  const char* text = "";
};

struct FieldSpec {
  const char* key;  // as read, and as written unless `writtenAs` names another spelling
  ValueForm form;
  FieldValue construction;  // what the constructor sets
  FieldValue readDefault;   // what a missing key reads as
  int readPosition;         // place among the class's own keys when read, from 1
  int writePosition;        // and when written
  const char* writtenAs = nullptr;
  std::size_t offset = 0;  // of the member in the class whose table holds the row

  const char* WriteKey() const { return writtenAs ? writtenAs : key; }

  // The rows that differ from the usual (built as read, written where and as read) say so.
  constexpr FieldSpec Built(FieldValue value) const {
    FieldSpec row = *this;
    row.construction = value;
    return row;
  }
  constexpr FieldSpec WrittenAt(int position) const {
    FieldSpec row = *this;
    row.writePosition = position;
    return row;
  }
  constexpr FieldSpec WrittenAs(const char* spelling) const {
    FieldSpec row = *this;
    row.writtenAs = spelling;
    return row;
  }
};

// The members that fields are bound to, by type; the form says how to read the value.
using LineList = std::unique_ptr<TStringList>;

// True when a member of type T holds values of `form`.
template <class T>
consteval bool MemberHolds(ValueForm form) {
  using F = ValueForm;
  if constexpr (std::is_same_v<T, std::string>) return form == F::Text;
  else if constexpr (std::is_same_v<T, int>) return form == F::Integer || form == F::Colour;
  else if constexpr (std::is_same_v<T, bool>) return form == F::Boolean;
  else if constexpr (std::is_same_v<T, TRect>) return form == F::Rect;
  else if constexpr (std::is_same_v<T, TPoint>) return form == F::Point;
  else if constexpr (std::is_same_v<T, TFontStyles>) return form == F::FontStyle;
  else if constexpr (std::is_same_v<T, TAlignment>) return form == F::Alignment;
  else if constexpr (std::is_same_v<T, TspStretchType>) return form == F::StretchType;
  else if constexpr (std::is_same_v<T, TMorphKind>) return form == F::MorphKind;
  else if constexpr (std::is_same_v<T, TspInActiveEffect>) return form == F::InActiveEffect;
  else if constexpr (std::is_same_v<T, TStdCommand>) return form == F::Command;
  else if constexpr (std::is_same_v<T, TFramesPlacement>) return form == F::FramesPlacement;
  else if constexpr (std::is_same_v<T, TRegulatorKind>) return form == F::RegulatorKind;
  else if constexpr (std::is_same_v<T, TGaugeKind>) return form == F::GaugeKind;
  else if constexpr (std::is_same_v<T, LineList>) return form == F::LineList;
  else return false;
}

// A row read and written at `position`, built and defaulting to `value`; a member whose type is
// not the one its form reads does not compile.
template <class Member>
consteval FieldSpec FieldRow(const char* key, ValueForm form, FieldValue value, int position, std::size_t offset) {
  if (!MemberHolds<Member>(form)) throw "the member's type is not the one its value form reads";
  return FieldSpec{key, form, value, value, position, position, nullptr, offset};
}

// A class's own rows, after those of the class it derives from (null for a root).
struct RecordTable {
  const RecordTable* parent;
  std::span<const FieldSpec> rows;
};

// Type-erased access to one value; `target` points at a member of the type the form names.
// Reading raises EConvertError naming the INI file, the section and the key for a malformed
// rectangle or point.
void ReadFieldValue(const TCustomIniFile& ini, const std::string& section, const FieldSpec& spec, void* target);
void WriteFieldValue(TCustomIniFile& ini, const std::string& section, const FieldSpec& spec, const void* source);
void SetFieldValue(const FieldSpec& spec, const FieldValue& value, void* target);
void CopyFieldValue(const FieldSpec& spec, const void* source, void* target);
// The value as the INI file holds it (line lists: the lines joined by "|").
std::string FieldText(const FieldSpec& spec, const void* source);

// One field's value as a visitor sees it.
using FieldVisitor = std::function<void(const FieldSpec& spec, const void* value)>;

// The walkers of a table over a record: `record` is the address of the object of the class whose
// table it is (offsets count from there). All but ConstructFields take the parents' rows first.
// Reading (writing) goes in order of the read (write) positions of each class's own rows.
void ConstructFields(std::span<const FieldSpec> rows, void* record);
void ReadFields(const RecordTable& table, void* record, const TCustomIniFile& ini, const std::string& section);
void WriteFields(const RecordTable& table, const void* record, TCustomIniFile& ini, const std::string& section);
void CopyFields(const RecordTable& table, const void* source, void* target);
void VisitFields(const RecordTable& table, const void* record, const FieldVisitor& visit);

}  // namespace SkinData
