// The named records' reading, writing and visiting through their adopted table.

#include "skin/data/NamedRecord.h"
#include "vcl/IniFiles.h"

using namespace SkinData;

TspSkinNamedRecord::TspSkinNamedRecord(const std::string& name) : IDName(name) {}

TspSkinNamedRecord::~TspSkinNamedRecord() = default;

// Runs once per constructor in the chain, base first, so table_ ends at the most derived table.
// Only the table's own rows are built, as the base constructors have done theirs.
void TspSkinNamedRecord::Adopt(const RecordTable& table) {
  table_ = &table;
  ConstructFields(table.rows, this);
}

void TspSkinNamedRecord::LoadFromFile(const TCustomIniFile& ini) { ReadFields(*table_, this, ini, IDName); }

void TspSkinNamedRecord::SaveToFile(TCustomIniFile& ini) {
  // Erased first so that keys without a row do not survive the save.
  ini.EraseSection(IDName);
  WriteFields(*table_, this, ini, IDName);
}

void TspSkinNamedRecord::VisitFields(const FieldVisitor& visit) const { SkinData::VisitFields(*table_, this, visit); }
