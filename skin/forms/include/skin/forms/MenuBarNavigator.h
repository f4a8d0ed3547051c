// The keyboard walk of a menu bar's top items (next, prior, access key, Return, a closed menu and
// the end of menu mode), shared by the skinned form's frame items and the menu-bar control, so
// that at most one item is lit at a time whichever bar the keys walk.
#pragma once

#include <string>
#include <vector>

#include "win32/Types.h"

// One top item of a bar as the walk sees it.
class TspMenuBarEntry {
 public:
  virtual ~TspMenuBarEntry() = default;
  virtual bool EntryHot() const = 0;
  virtual bool EntryPressed() const = 0;
  // Enabled and shown on the bar.
  virtual bool EntryUsable() const = 0;
  virtual bool EntryHasChildren() const = 0;
  virtual std::string EntryCaption() const = 0;
  // Lit as the pointer lights it; a menu open on another item moves to this one.
  virtual void EntryEnter() = 0;
  // Unlit as when the pointer leaves it; a pressed item stays pressed.
  virtual void EntryLeave() = 0;
  // Chosen as by a click: its menu opens or its command runs.
  virtual void EntryChoose() = 0;
  // Its menu closed: released, it stays lit.
  virtual void EntryRelease() = 0;
  // Menu mode ended: neither lit nor pressed.
  virtual void EntryDrop() = 0;
};

using TspMenuBarEntries = std::vector<TspMenuBarEntry*>;

namespace MenuBarNavigator {

// The item lit or pressed now: the first such in bar order, whether usable or not.
TspMenuBarEntry* Current(const TspMenuBarEntries& entries);
// The current item leaves, and the next usable one after it (wrapping) is lit; without a current
// item the first usable one is. A current item that is not usable (disabled or pushed off the
// bar while lit) is left too, so no two items stay lit.
void Next(const TspMenuBarEntries& entries);
// The mirror of Next, toward the start.
void Prior(const TspMenuBarEntries& entries);
// Menu mode starts: the lit item, else the first usable one, else the first, is lit.
void Enter(const TspMenuBarEntries& entries);
// The first usable item with `key` as its access key is lit and, unless a menu is open and it has
// children (its menu then follows the highlight), chosen. False when none has it.
bool AccessKey(const TspMenuBarEntries& entries, WORD key, bool menuOpen);
// Return: the first item pressed without children, or lit while no menu is open, is chosen.
bool Return(const TspMenuBarEntries& entries, bool menuOpen);
// The open menu closed while menu mode goes on: the pressed item is released and stays lit.
void MenuClosed(const TspMenuBarEntries& entries);
// Menu mode ended: every lit or pressed item is dropped.
void Exit(const TspMenuBarEntries& entries);

}  // namespace MenuBarNavigator
