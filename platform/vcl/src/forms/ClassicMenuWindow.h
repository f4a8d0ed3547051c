// Inside the classic menus: one cascade level window, the root level that runs a whole open menu
// (capture, keys, cascades), and what it tells whoever opened it (the menu bar).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Menus.h"

class TForm;

namespace platform::classicmenu {

// The menu bar's side of an open menu: the pointer and the keys that leave the menus.
class MenuOwner {
 public:
  virtual ~MenuOwner() = default;
  // The pointer moved outside every level (screen point).
  virtual void PointerMoved(POINT screen) = 0;
  // A press outside every level; true when the owner took it (the menu closes otherwise).
  virtual bool PointerPressed(POINT screen) = 0;
  // Left (-1) or Right (+1) that no level wanted.
  virtual void Step(int direction) = 0;
  // The menu closed; `escaped` when Escape closed its first level.
  virtual void MenuClosed(bool escaped) = 0;
};

// The message a frame gets when the user chose one of its MDI children in the window list:
// wParam is the child's window.
inline constexpr UINT kActivateMdiChildMessage = 0x8000 + 0x3A1;  // WM_APP range, private

// One row of a level: a menu item, a line, or an entry of the window list.
struct MenuRow {
  TMenuItem* item = nullptr;
  bool line = false;
  std::string caption;
  HWND child = nullptr;  // window-list entries
  bool checked = false;  // window-list entries; items answer for themselves
  bool Enabled() const { return item ? item->Enabled() : true; }
  bool Checked() const { return item ? item->Checked() : checked; }
  bool HasSubmenu() const;
};

class RootMenu;

// A window of one menu level: rows, painting, highlight and hover timing.
class MenuLevel : public TCustomControl {
 public:
  MenuLevel(RootMenu* root, TMenuItem& source, int depth);

  // Sizes the level, places it at `at` kept on the work area, and shows it without activating.
  // `flipAround`, when not empty, is a rectangle the level may flip to the other side of
  // (the parent row or the bar item): the level goes to its left or above it instead.
  // A cascade goes right of its parent unless the parent went left (then it keeps going left)
  // or there is no room.
  void Show(POINT at, const RECT& flipAround, bool cascade, bool preferLeft = false);
  bool Leftward() const { return leftward_; }
  // The size the rows need.
  SIZE Measure();
  void Hide();

  int RowAt(POINT client) const;
  RECT RowRect(int index) const;
  void Highlight(int index);
  int Highlighted() const { return highlighted_; }
  void HighlightFirst();
  void Move(int step);
  const MenuRow& Row(int index) const { return rows_[size_t(index)]; }
  int RowCount() const { return int(rows_.size()); }
  int Depth() const { return depth_; }
  // The row whose sub-menu is open below this level, or -1.
  int openRow = -1;

  void StartHoverTimer();
  void StopHoverTimer();
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void ReadRows(TForm* frame);

  RootMenu* root_;

 private:
  TMenuItem* source_;
  int depth_;
  std::vector<MenuRow> rows_;
  int highlighted_ = -1;
  bool leftward_ = false;
};

// The first level of an open menu: it holds the capture and routes the pointer to the level
// under it, takes the keys (through the thread's key target), opens and closes cascades, and
// posts the chosen command once closed. It and its levels go through the queue.
class RootMenu : public MenuLevel {
 public:
  // `frame`: the MDI frame whose window list shows below its WindowMenu item, or null.
  RootMenu(TMenu& menu, TMenuItem& source, MenuOwner* owner, TForm* frame);

  // Shows the root at `at` (kept on the work area) with the capture held.
  void Open(POINT at, const RECT& flipAround, bool selectFirst);
  // Hides every level and goes; a chosen row's command is posted.
  void CloseAll(const MenuRow* chosen, bool escaped = false);
  // The owner is going: nothing more is told to it.
  void DetachOwner() { owner_ = nullptr; }
  bool Closing() const { return closing_; }

  TForm* Frame() const { return frame_; }
  MenuLevel* Deepest() const { return levels_.back(); }
  // Opens the sub-menu of `row` of `level` beside it, closing what was open below that level.
  void OpenSubmenu(MenuLevel& level, int row, bool selectFirst);
  // Closes the levels below `level`.
  void CloseBelow(MenuLevel& level);
  // What a level does with a chosen row: a sub-menu opens, anything else is chosen.
  void Activate(MenuLevel& level, int row, bool selectFirst);
  void Key(WORD key);
  void Dispatch(TMessage& message) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void MouseMessage(UINT msg, POINT screen);
  void SetKeyTarget();

  TMenu* menu_;
  MenuOwner* owner_;
  TForm* frame_;
  std::vector<MenuLevel*> levels_;
  std::shared_ptr<TMenuChangeWatcher> watcher_;
  bool closing_ = false;
  bool opening_ = false;
};

// The rows of `source` as a level shows them: its visible sub-items, and below the frame's
// WindowMenu item a line and the frame's MDI children ("&1 caption", ...) with the active one
// checked.
std::vector<MenuRow> RowsOf(TMenuItem& source, TForm* frame);

// The thread's shown menu that takes the keys.
void SetKeyTarget(HWND window);
HWND KeyTarget();

}  // namespace platform::classicmenu
