// A screen cursor slot table of a test's own: what a skin load puts into the slots, kept apart
// from the process-wide table, and installed for the table's lifetime.
#pragma once

#include <map>

#include "skin/data/CursorSlots.h"

namespace skintest {

class RecordingCursorSlots final : public SkinData::CursorSlotTable {
 public:
  RecordingCursorSlots();
  // Puts the previous table back and frees the cursors the slots hold.
  ~RecordingCursorSlots() override;
  RecordingCursorSlots(const RecordingCursorSlots&) = delete;
  RecordingCursorSlots& operator=(const RecordingCursorSlots&) = delete;

  HCURSOR Get(int index) const override;
  void Set(int index, HCURSOR cursor) override;

  std::map<int, HCURSOR> slots;

 private:
  SkinData::CursorSlotTable* previous_ = nullptr;
};

}  // namespace skintest
