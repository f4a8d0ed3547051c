// Base of the control and object records: a record whose section is its name, read and written
// through the field table of the class it was built as.
#pragma once

#include <string>

#include "skin/data/RecordFields.h"
#include "vcl/Forward.h"
#include "vcl/Object.h"

class TspSkinNamedRecord : public TObject {
 public:
  explicit TspSkinNamedRecord(const std::string& name);
  ~TspSkinNamedRecord() override;
  // Reads the record's section [IDName], each class's keys after its parent's.
  virtual void LoadFromFile(const TCustomIniFile& ini);
  // Erases the section and writes the keys, each class after its parent.
  virtual void SaveToFile(TCustomIniFile& ini);
  // Every field the record reads, its parents' first.
  void VisitFields(const SkinData::FieldVisitor& visit) const;

  std::string IDName;

 protected:
  // Makes `table` the record's (the table of the class being built, whose parents lead here) and
  // gives its own fields their construction values: each record class's constructor calls it.
  void Adopt(const SkinData::RecordTable& table);

 private:
  const SkinData::RecordTable* table_ = nullptr;
};
