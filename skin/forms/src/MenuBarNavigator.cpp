// The keyboard walk of a menu bar's top items.
#include "skin/forms/MenuBarNavigator.h"

#include "vcl/Controls.h"

namespace MenuBarNavigator {

namespace {
// Moves the highlight along a menu bar and opens or chooses entries from the keyboard. No position
// is stored: each call finds the current entry by asking the entries whether they are hot or
// pressed, so their own state is the single source. Moves wrap round the ends and pass over
// unusable entries.
bool Lit(const TspMenuBarEntry* entry) { return entry->EntryHot() || entry->EntryPressed(); }

// The usable entry `step` places from `from` (wrapping), or the first usable one from the start
// of the walk when there is no `from`; -1 when none is usable.
int Step(const TspMenuBarEntries& entries, int from, int step) {
  const int count = int(entries.size());
  int i = from;
  for (int n = 0; n < count; ++n) {
    // With 4 entries, a step of -1 from 0 gives (0 - 1 + 4) % 4 = 3. Without a start, the first
    // pass takes entry 0 or the last one by direction, and later passes step on from there. The
    // starting entry is tried last, so a lone usable one is found again.
    i = from < 0 && n == 0 ? (step > 0 ? 0 : count - 1) : (i + step + count) % count;
    if (entries[size_t(i)]->EntryUsable()) return i;
  }
  return -1;
}

void Move(const TspMenuBarEntries& entries, int step) {
  int current = -1;
  for (size_t i = 0; i < entries.size() && current < 0; ++i)
    if (Lit(entries[i])) current = int(i);
  const int target = Step(entries, current, step);
  if (target < 0) return;
  // The old entry is left before the new one is entered, so two are not lit together; both may be
  // the same entry.
  if (current >= 0) entries[size_t(current)]->EntryLeave();
  entries[size_t(target)]->EntryEnter();
}
}  // namespace

TspMenuBarEntry* Current(const TspMenuBarEntries& entries) {
  for (TspMenuBarEntry* entry : entries)
    if (Lit(entry)) return entry;
  return nullptr;
}

void Next(const TspMenuBarEntries& entries) { Move(entries, 1); }

void Prior(const TspMenuBarEntries& entries) { Move(entries, -1); }

void Enter(const TspMenuBarEntries& entries) {
  if (entries.empty()) return;
  TspMenuBarEntry* target = nullptr;
  for (TspMenuBarEntry* entry : entries)
    if (entry->EntryHot()) {
      target = entry;
      break;
    }
  const int usable = Step(entries, -1, 1);
  // A hot entry is kept. With none usable the first entry is entered all the same, which needs the
  // list to be non-empty.
  if (!target) target = usable >= 0 ? entries[size_t(usable)] : entries.front();
  target->EntryEnter();
}

bool AccessKey(const TspMenuBarEntries& entries, WORD key, bool menuOpen) {
  for (TspMenuBarEntry* entry : entries) {
    if (!entry->EntryUsable() || !IsAccel(key, entry->EntryCaption())) continue;
    entry->EntryEnter();
    // With a menu already open, entering an entry that has children is enough; otherwise it is
    // chosen too.
    if (!(menuOpen && entry->EntryHasChildren())) entry->EntryChoose();
    return true;
  }
  return false;
}

bool Return(const TspMenuBarEntries& entries, bool menuOpen) {
  for (TspMenuBarEntry* entry : entries) {
    // A pressed entry with children is passed over here unless it is also hot with no menu open.
    if ((entry->EntryPressed() && !entry->EntryHasChildren()) || (entry->EntryHot() && !menuOpen)) {
      entry->EntryChoose();
      return true;
    }
  }
  return false;
}

void MenuClosed(const TspMenuBarEntries& entries) {
  for (TspMenuBarEntry* entry : entries)
    if (entry->EntryPressed()) {
      entry->EntryRelease();
      return;
    }
}

void Exit(const TspMenuBarEntries& entries) {
  for (TspMenuBarEntry* entry : entries)
    if (Lit(entry)) entry->EntryDrop();
}

}  // namespace MenuBarNavigator
