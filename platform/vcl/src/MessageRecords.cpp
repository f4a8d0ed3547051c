// The shift state of key messages.
#include "vcl/MessageRecords.h"

#include <atomic>

namespace {

constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12;

std::int16_t NoKeyDown(int) { return 0; }

std::atomic<TKeyStateQuery>& KeyStateQuery() {
  static std::atomic<TKeyStateQuery> query{&NoKeyDown};
  return query;
}

bool IsDown(TKeyStateQuery query, int key) { return (query(key) & 0x8000) != 0; }

}  // namespace

TKeyStateQuery SetKeyStateQuery(TKeyStateQuery query) { return KeyStateQuery().exchange(query ? query : &NoKeyDown); }

TShiftState KeyMessageShiftState(LONG keyData) {
  TShiftState shift;
  const TKeyStateQuery query = KeyStateQuery().load();
  if (IsDown(query, kVkShift)) shift.Include(ssShift);
  if (IsDown(query, kVkControl)) shift.Include(ssCtrl);
  // With Ctrl held a key message carries no Alt bit: Ctrl+Alt short cuts read the key state.
  if ((keyData & kKeyDataAltDown) || IsDown(query, kVkMenu)) shift.Include(ssAlt);
  return shift;
}
