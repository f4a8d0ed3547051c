// The whole model of a skin as text, one "what: value" line each: version texts, picture names and
// sizes, cursors, form information, window records, colours, areas, and every record with its class
// and fields. Equal models give equal texts; the skin-dump tool prints it.
#pragma once

#include <span>
#include <string>

#include "skin/data/Forward.h"

namespace SkinData {

std::string DescribeSkin(const TspSkinData& skin);

// Every record class with a field table of its own: the control and object records with the
// classes between them and their bases, the window records and [FORMINFO].
struct NamedRecordTable {
  const char* className;
  const RecordTable* table;
};
std::span<const NamedRecordTable> RecordTables();

// One line for each class's own rows: class, key, form, read default, construction, read and write
// positions, and the spelling written when it is not the key. `skin-dump --record-keys` prints it,
// so that two builds' skin formats can be compared.
std::string DescribeRecordTables();

}  // namespace SkinData
