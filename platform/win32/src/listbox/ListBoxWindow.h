// The state of one list box window: items, selection, caret, the first shown item and the
// geometry of rows and columns. ListBoxWindow.cpp dispatches the messages, ListBoxView.cpp lays
// out, scrolls and paints.
#pragma once

#include <string>
#include <vector>

#include "../common/TypeAhead.h"
#include "win32/ListBox.h"

namespace platform::listbox {

struct Item {
  std::string text;
  UINT_PTR data = 0;
  bool selected = false;  // multiple and extended selection only
  int height = 0;         // a variable owner-drawn list's row, as the owner measured it
};

class ListBoxWindow {
 public:
  explicit ListBoxWindow(HWND window);
  ~ListBoxWindow();
  ListBoxWindow(const ListBoxWindow&) = delete;
  ListBoxWindow& operator=(const ListBoxWindow&) = delete;

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  // --- messages (ListBoxWindow.cpp) ---
  LRESULT AddString(const char* text);
  LRESULT InsertString(int index, const char* text);
  LRESULT DeleteString(int index);
  void ResetContent();
  LRESULT SetCurSel(int index);
  LRESULT SetSel(bool select, int index);
  LRESULT Find(int start, const char* text, bool exact) const;
  void OnButtonDown(int x, int y, WPARAM keys, bool doubleClick);
  void OnMouseMove(int x, int y);
  void OnKeyDown(WPARAM key);
  void OnChar(char32_t c);
  // The caret moves to `index` by a key or the pointer; the selection follows as the style says.
  void MoveCaret(int index, bool shift, bool control);
  void Notify(WORD code);
  bool Multi() const { return (style_ & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  bool Extended() const { return (style_ & LBS_EXTENDEDSEL) != 0; }
  bool Selected(int index) const;
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  int Count() const { return int(items_.size()); }
  // Keeps the indexes that follow an item inserted at `index` (grow) or removed there.
  void ShiftIndexes(int index, int by);

  // --- view (ListBoxView.cpp) ---
  void SetFont(HFONT font);
  bool MultiColumn() const { return (style_ & LBS_MULTICOLUMN) != 0; }
  bool OwnerDraw() const { return (style_ & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  // Each row its own height (one-column lists only).
  bool Variable() const { return (style_ & LBS_OWNERDRAWVARIABLE) && !MultiColumn(); }
  int HeightOf(int index) const;
  // Asks the owner for an added item's height (WM_MEASUREITEM).
  void MeasureItem(int index);
  // Where drawing, measuring and colours are asked: the parent, or the owner of a dropped list.
  HWND Owner() const;
  // The last top item that still fills the window (one-column lists).
  int HighestTop() const;
  RECT Client() const;
  // Whole rows that fit (at least 1).
  int Rows() const;
  // Whole columns that fit in a multi-column list (at least 1).
  int VisibleColumns() const;
  int ColumnWidth() const;
  RECT ItemRect(int index) const;
  // The item under the point, or the nearest one with `outside` set; -1 for an empty list.
  int ItemFromPoint(int x, int y, bool* outside) const;
  void SetTop(int top);
  void SetHorizontalOffset(int offset);
  void EnsureVisible(int index);
  void OnScroll(bool vertical, WPARAM wParam, LPARAM lParam);
  void OnWheel(WPARAM wParam, LPARAM lParam);
  void UpdateScrollInfo();
  void Paint(HDC dc);
  // Draws one item now (its selection or focus changed): WM_DRAWITEM to the parent when owner-drawn.
  void RedrawItem(int index, UINT action);
  void DrawItem(HDC dc, int index, UINT action, HBRUSH background, COLORREF text);
  HBRUSH Background(HDC dc, COLORREF* text);
  void Invalidate();

  HWND window_;
  DWORD style_ = 0;
  DWORD wantsBars_ = 0;  // the scroll styles the window was made with
  std::vector<Item> items_;
  int current_ = -1;  // the selected item of a single-selection list
  int caret_ = -1;    // the item with the focus rectangle
  int anchor_ = -1;   // where Shift extends from
  int top_ = 0;       // the first shown item (a column's first in a multi-column list)
  int hOffset_ = 0;   // pixels scrolled to the left in a one-column list
  int itemHeight_ = 16;
  int columnWidth_ = 0;  // 0: the client width
  int horizontalExtent_ = 0;
  HFONT font_ = nullptr;
  bool focused_ = false;
  bool tracking_ = false;
  bool redraw_ = true;
  bool updatingScroll_ = false;
  TypeAhead typeAhead_;
};

}  // namespace platform::listbox
