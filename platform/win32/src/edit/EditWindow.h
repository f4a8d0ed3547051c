// The state of one edit window and the layout of its lines; EditWindow.cpp dispatches the
// messages, EditView.cpp lays out, paints, scrolls and places the caret.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EditBuffer.h"
#include "win32/Edit.h"
#include "win32/Gdi.h"

namespace platform::edit {

struct Line {
  std::size_t start = 0;
  std::size_t length = 0;  // without the break
};

class EditWindow {
 public:
  EditWindow(HWND window, bool rich);
  ~EditWindow();
  EditWindow(const EditWindow&) = delete;
  EditWindow& operator=(const EditWindow&) = delete;

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  // --- messages (EditWindow.cpp) ---
  void OnCreate(const CREATESTRUCT* create);
  LRESULT OnKeyDown(WPARAM key, LPARAM keyData, bool sys);
  void OnChar(char32_t c);
  void OnSetText(const char* text);
  void Cut();
  void Copy();
  void Paste();
  void Clear();
  void DoUndo();
  void Insert(const std::u32string& text, EditBuffer::Undoable undoable, bool typed);
  void OnMouseDown(POINT p, bool extend, bool doubleClick);
  void OnMouseMove(POINT p);
  InsertRules Rules() const;
  bool ReadOnly() const { return (style_ & ES_READONLY) != 0; }
  bool MultiLine() const { return (style_ & ES_MULTILINE) != 0; }
  // Tells the parent (WM_COMMAND with the code); the last thing a handler does.
  void Notify(WORD code);
  // After the text changed: lay out, keep the caret in view, tell EN_UPDATE, repaint, and tell
  // EN_CHANGE unless `change` is false.
  void TextChanged(bool notify, bool change = true);

  // --- view (EditView.cpp) ---
 public:
  void Layout();
 private:
  bool WordWrap() const;
  void ResetFormatRect();
  std::string DisplayText(const Line& line) const;
  // The x of each code-point boundary of a line, from 0 (size length + 1).
  std::vector<int> Positions(const Line& line) const;
  int LineWidth(const Line& line) const;
  int LineOrigin(const Line& line) const;
  std::size_t LineOf(std::size_t at) const;
  POINT PointOf(std::size_t at) const;
  std::size_t CharAt(POINT p) const;
  int VisibleLines() const;
  void ScrollToCaret();
  void SetFirstLine(long long line);
  void SetXOffset(long long x);
  void UpdateScrollInfo();
  void UpdateCaret();
  void Paint(HDC dc);
  void OnScroll(int bar, WORD code, WORD position, LPARAM lParam);
  void Redraw();
  void SetFont(HFONT font);

  HWND window_;
  bool rich_;
  DWORD style_ = 0;
  EditBuffer buffer_;
  std::size_t limit_ = 0x7FFFFFFE;
  bool modified_ = false;
  char32_t passwordChar_ = 0;
  HFONT font_ = nullptr;
  HDC measure_ = nullptr;
  int lineHeight_ = 16;
  int charWidth_ = 7;
  int leftMargin_ = 1;
  int rightMargin_ = 1;
  RECT format_{};
  bool formatSet_ = false;
  std::vector<Line> lines_;
  int contentWidth_ = 0;
  long long firstLine_ = 0;
  long long xOffset_ = 0;
  bool focused_ = false;
  bool selecting_ = false;
  bool layingOut_ = false;
  bool created_ = false;
  bool updatingScroll_ = false;
  bool scrollDirty_ = false;
  bool wantsHBar_ = false;
};

}  // namespace platform::edit
