// The keyboard of a row of windowless items (speed buttons, links) that cannot hold the focus
// themselves: the window that holds them becomes one Tab stop, the arrows, Home and End move a
// mark among the items, Space and Enter press the marked one.
#pragma once

#include <functional>
#include <vector>

#include "vcl/Controls.h"

namespace SkinControls {

class TspBarKeyboard {
 public:
  // Which of the host's children are items, and what pressing one by keys does.
  using TspItemTest = std::function<bool(TControl& control)>;
  using TspItemPress = std::function<void(TControl& control)>;

  // Puts its procedure in front of the host's and makes the host a Tab stop; the destructor gives
  // the procedure back, so the host outlives the keyboard. Items are read from the host's children
  // at each use, so an item that goes is simply no longer one.
  TspBarKeyboard(TWinControl& host, TspItemTest isItem, TspItemPress press);
  ~TspBarKeyboard();
  TspBarKeyboard(const TspBarKeyboard&) = delete;
  TspBarKeyboard& operator=(const TspBarKeyboard&) = delete;

  // The visible, enabled items in key order: left to right, top to bottom where they share a left.
  std::vector<TControl*> Items() const;
  // The item the mark is on: the one chosen last while it is still an item, else the first; null
  // without items.
  TControl* Marked() const;
  void SetMarked(TControl* item);
  // Whether the mark shows: the host holds the focus and has an item.
  bool MarkShown() const;

  // Where a key moves a mark among `count` places from `at`: the arrows one place, stopping at the
  // ends, Home and End to the ends; -1 for any other key. The notebook's page buttons walk by it too.
  static int Step(WORD key, int at, int count);
  // Space and Enter press what the mark is on.
  static bool IsPressKey(WORD key) { return key == VK_SPACE || key == VK_RETURN; }

  // How far inside the item's bounds the mark's frame runs (negative: outside).
  int MarkInset = 2;

 private:
  void HostProc(TMessage& message);
  // True when the key was taken.
  bool KeyDown(WORD key, TShiftState shift);
  TRect MarkRect(const TControl& item) const;
  void InvalidateMark();
  void PaintMark(HDC dc);

  TWinControl& host_;
  TspItemTest isItem_;
  TspItemPress press_;
  TWndMethod previousProc_;
  // Only compared with the live items, never followed unless found among them.
  TControl* chosen_ = nullptr;
};

}  // namespace SkinControls
