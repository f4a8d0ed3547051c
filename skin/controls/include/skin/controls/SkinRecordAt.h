// The record a control found by its name, read as the class it draws from.
#pragma once

#include <cstddef>

#include "skin/data/SkinData.h"

namespace SkinControls {

// The record at `index` in `skin` when it is a `Record`; null for no skin, -1, an index past the
// records or a record of another class.
template <class Record>
Record* RecordAt(const TspSkinData* skin, int index) {
  if (!skin || index < 0 || std::size_t(index) >= skin->ControlRecords.size()) return nullptr;
  return dynamic_cast<Record*>(skin->ControlRecords[std::size_t(index)].get());
}

}  // namespace SkinControls
