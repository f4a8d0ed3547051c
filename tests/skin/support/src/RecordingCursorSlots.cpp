// A test's own screen cursor slot table.

#include "skintest/RecordingCursorSlots.h"

#include "win32/Icons.h"

namespace skintest {

// Installs itself as the cursor slot table and puts the previous one back at the end, so nested
// tables must be destroyed in reverse order. A stored cursor belongs to the table, which destroys
// it when replaced.
RecordingCursorSlots::RecordingCursorSlots() : previous_(SkinData::SetCursorSlots(this)) {}

RecordingCursorSlots::~RecordingCursorSlots() {
  SkinData::SetCursorSlots(previous_);
  for (auto& [index, cursor] : slots)
    if (cursor) DestroyCursor(cursor);
}

HCURSOR RecordingCursorSlots::Get(int index) const {
  auto it = slots.find(index);
  return it == slots.end() ? nullptr : it->second;
}

void RecordingCursorSlots::Set(int index, HCURSOR cursor) {
  if (slots[index]) DestroyCursor(slots[index]);
  slots[index] = cursor;
}

}  // namespace skintest
