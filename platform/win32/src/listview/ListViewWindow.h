// The state of one list view window; ListViewWindow.cpp dispatches its messages and keeps the
// items and the selection, ListViewLayout.cpp places, scrolls and paints them.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "../common/TypeAhead.h"
#include "win32/ListView.h"

namespace platform::listview {

struct Item {
  std::vector<std::string> texts;  // the caption, then the sub-items
  int image = -1;
  LPARAM param = 0;
};

struct Column {
  std::string text;
  int width = 50;
  int format = LVCFMT_LEFT;
  int image = -1;
};

class ListViewWindow {
 public:
  explicit ListViewWindow(HWND window) : window_(window) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  // --- items and selection (ListViewWindow.cpp) ---
  DWORD Style() const { return DWORD(GetWindowLong(window_, GWL_STYLE)); }
  DWORD View() const { return Style() & LVS_TYPEMASK; }
  bool OwnerData() const { return (Style() & LVS_OWNERDATA) != 0; }
  int Count() const { return OwnerData() ? virtualCount_ : int(items_.size()); }
  std::string ItemText(int index, int sub) const;
  int ItemImage(int index) const;
  LRESULT Notify(UINT code, void* header) const;
  LRESULT NotifyItem(UINT code, int item, UINT newState, UINT oldState, int sub = 0) const;
  UINT StateOf(int index) const;
  // Changes the item's state bits in `mask`, asking and telling the parent; false when refused.
  bool SetState(int index, UINT state, UINT mask);
  void SelectOnly(int index);
  void ClearSelection(int except = -1);
  void MoveFocus(int index, bool extend, bool keepSelection);
  int InsertItem(const LVITEM* item);
  BOOL DeleteItem(int index);
  void DeleteAll();
  BOOL SetItem(const LVITEM* item);
  BOOL GetItem(LVITEM* item) const;
  int Find(int start, const LVFINDINFO* find) const;
  int GetNextItem(int start, UINT flags) const;
  void OnButtonDown(POINT p, bool doubleClick);
  LRESULT OnKeyDown(WPARAM key);
  void OnChar(char32_t c);
  void OnHeaderNotify(NMHEADER* header);
  HWND EditLabel(int index);
  void EndEdit(bool accept);
  void CreateHeader();
  int InsertColumn(int index, const LVCOLUMN* column);
  BOOL SetColumn(int index, const LVCOLUMN* column);
  BOOL SetColumnWidth(int index, int width);

  // --- layout, scrolling and painting (ListViewLayout.cpp) ---
  void Measure();
  void Layout();
  void PlaceHeader();
  // An emptied list has nothing to scroll to: it starts again at its top and left edge.
  void ScrollHomeIfEmpty();
  int HeaderHeight() const;
  RECT Client() const;
  // The item the focus mark stands on while the list holds the focus: the focused item, else
  // the one the keys start from; -1 without the focus or items.
  int MarkedItem() const;
  int RowsPerColumn() const;
  int ItemsPerRow() const;
  SIZE CellSize() const;
  // The widest caption of the items, measured again after a change (the list view's columns are
  // as wide as it).
  int WidestLabel() const;
  void LabelsChanged() { widestLabel_ = -1; }
  int TotalColumnWidth() const;
  RECT ItemRect(int index, int code) const;
  RECT SubItemRect(int index, int column) const;
  LVHITTESTINFO HitTest(POINT p) const;
  int CountPerPage() const;
  void UpdateScrollInfo();
  void ScrollTo(int top, int x);
  void Scroll(int dx, int dy);
  void OnScroll(int bar, WORD code, WORD position, LPARAM lParam);
  void EnsureVisible(int index);
  void Paint(HDC dc, const RECT& update);
  COLORREF TextColour() const;
  void PaintReportRow(HDC dc, int index);
  void PaintIconItem(HDC dc, int index);
  void InvalidateItem(int index);
  int TextWidth(const std::string& text) const;

  HWND window_;
  HWND header_ = nullptr;
  HFONT font_ = nullptr;
  DWORD exStyle_ = 0;
  // As set by LVM_SETBKCOLOR and LVM_SETTEXTCOLOR; CLR_DEFAULT and CLR_NONE paint the system's.
  COLORREF background_ = CLR_DEFAULT;
  COLORREF text_ = CLR_DEFAULT;
  std::vector<Item> items_;
  int virtualCount_ = 0;
  std::vector<Column> columns_;
  std::vector<int> columnOrder_;
  std::set<int> selected_;
  int focused_ = -1;
  int anchor_ = -1;
  HIMAGELIST small_ = nullptr;
  HIMAGELIST large_ = nullptr;
  HIMAGELIST state_ = nullptr;
  int rowHeight_ = 17;
  int textHeight_ = 13;
  mutable int widestLabel_ = -1;  // -1: to be measured
  int top_ = 0;         // report and small-icon rows, list columns: the first one shown
  int xOffset_ = 0;     // report: pixels scrolled left
  int yOffset_ = 0;     // icon views: pixels scrolled up
  bool focusedWindow_ = false;
  bool updatingScroll_ = false;
  TypeAhead typeAhead_;
  HWND edit_ = nullptr;
  int editing_ = -1;
  bool ending_ = false;
};

}  // namespace platform::listview
