// Field descriptors of skin records: one table per record class drives construction, reading,
// writing, copying and printing, so that each key is spelled once.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "skin/data/SkinTypes.h"
#include "vcl/Alignment.h"
#include "vcl/GraphicsObjects.h"
#include "vcl/IniFiles.h"
#include "vcl/Strings.h"
#include "vcl/Types.h"
#include "win32/SysColors.h"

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
struct FieldValue {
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

  const char* WriteKey() const { return writtenAs ? writtenAs : key; }
};

// The members that fields are bound to, by type; the form says how to read the value.
using LineList = std::unique_ptr<TStringList>;

// Type-erased access to one value; `target` points at a member of the type the form names.
// Reading raises EConvertError naming the INI file, the section and the key for a malformed
// rectangle or point.
void ReadFieldValue(const TCustomIniFile& ini, const std::string& section, const FieldSpec& spec, void* target);
void WriteFieldValue(TCustomIniFile& ini, const std::string& section, const FieldSpec& spec, const void* source);
void SetFieldValue(const FieldSpec& spec, const FieldValue& value, void* target);
void CopyFieldValue(const FieldSpec& spec, const void* source, void* target);
// The value as the INI file holds it (line lists: the lines joined by "|").
std::string FieldText(const FieldSpec& spec, const void* source);

template <class C>
struct Field {
  using Member =
      std::variant<std::string C::*, int C::*, bool C::*, TRect C::*, TPoint C::*, TFontStyles C::*, TAlignment C::*,
                   TspStretchType C::*, TMorphKind C::*, TspInActiveEffect C::*, TStdCommand C::*,
                   TFramesPlacement C::*, TRegulatorKind C::*, TGaugeKind C::*, LineList C::*>;
  FieldSpec spec;
  Member member;

  void* Target(C& record) const {
    return std::visit([&](auto m) -> void* { return &(record.*m); }, member);
  }
  const void* Source(const C& record) const {
    return std::visit([&](auto m) -> const void* { return &(record.*m); }, member);
  }
  // True when the member's type is the one the form reads into.
  bool MemberMatchesForm() const { return member.index() == MemberIndexOf(spec.form); }

  static std::size_t MemberIndexOf(ValueForm form) {
    switch (form) {
      case ValueForm::Text: return 0;
      case ValueForm::Integer:
      case ValueForm::Colour: return 1;
      case ValueForm::Boolean: return 2;
      case ValueForm::Rect: return 3;
      case ValueForm::Point: return 4;
      case ValueForm::FontStyle: return 5;
      case ValueForm::Alignment: return 6;
      case ValueForm::StretchType: return 7;
      case ValueForm::MorphKind: return 8;
      case ValueForm::InActiveEffect: return 9;
      case ValueForm::Command: return 10;
      case ValueForm::FramesPlacement: return 11;
      case ValueForm::RegulatorKind: return 12;
      case ValueForm::GaugeKind: return 13;
      case ValueForm::LineList: return 14;
    }
    return std::size_t(-1);
  }
};

template <class C>
using FieldTable = std::vector<Field<C>>;

// One field's value as a visitor sees it.
using FieldVisitor = std::function<void(const FieldSpec& spec, const void* value)>;

template <class C>
void ConstructFields(C& record, const FieldTable<C>& table) {
  for (const Field<C>& field : table) SetFieldValue(field.spec, field.spec.construction, field.Target(record));
}

// A record's fields with their members' addresses, in table order. The ordering and the reading
// are done once for every class (RecordFields.cpp): sorting in each class's template took most of
// the compile time of the record files.
using BoundFields = std::vector<std::pair<const FieldSpec*, void*>>;
using BoundConstFields = std::vector<std::pair<const FieldSpec*, const void*>>;
// Reads (writes) the fields in order of their read (write) position, the table's order among equals.
void ReadBoundFields(const TCustomIniFile& ini, const std::string& section, BoundFields& fields);
void WriteBoundFields(TCustomIniFile& ini, const std::string& section, BoundConstFields& fields);

template <class C>
void ReadFields(C& record, const FieldTable<C>& table, const TCustomIniFile& ini, const std::string& section) {
  BoundFields fields;
  fields.reserve(table.size());
  for (const Field<C>& field : table) fields.emplace_back(&field.spec, field.Target(record));
  ReadBoundFields(ini, section, fields);
}

template <class C>
void WriteFields(const C& record, const FieldTable<C>& table, TCustomIniFile& ini, const std::string& section) {
  BoundConstFields fields;
  fields.reserve(table.size());
  for (const Field<C>& field : table) fields.emplace_back(&field.spec, field.Source(record));
  WriteBoundFields(ini, section, fields);
}

template <class C>
void CopyFields(const C& source, C& target, const FieldTable<C>& table) {
  for (const Field<C>& field : table) CopyFieldValue(field.spec, field.Source(source), field.Target(target));
}

template <class C>
void VisitFields(const C& record, const FieldTable<C>& table, const FieldVisitor& visit) {
  for (const Field<C>& field : table) visit(field.spec, field.Source(record));
}

template <class C>
std::vector<FieldSpec> SpecsOf(const FieldTable<C>& table) {
  std::vector<FieldSpec> specs;
  for (const Field<C>& field : table) specs.push_back(field.spec);
  return specs;
}

// The reading, writing and visiting of a record class whose own fields follow its parent's:
// `Self` derives from TabledRecord<Self, Parent>, sets its fields in its constructor with
// ConstructFields and gives its table as a static Fields().
template <class Self, class Parent>
class TabledRecord : public Parent {
 public:
  using Parent::Parent;
  void LoadFromFile(const TCustomIniFile& ini) override {
    Parent::LoadFromFile(ini);
    ReadFields(static_cast<Self&>(*this), Self::Fields(), ini, this->IDName);
  }
  void SaveToFile(TCustomIniFile& ini) override {
    Parent::SaveToFile(ini);
    WriteFields(static_cast<const Self&>(*this), Self::Fields(), ini, this->IDName);
  }
  void VisitFields(const FieldVisitor& visit) const override {
    Parent::VisitFields(visit);
    SkinData::VisitFields(static_cast<const Self&>(*this), Self::Fields(), visit);
  }
};

}  // namespace SkinData
