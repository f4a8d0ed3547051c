// The classic popup menu windows: row layout and painting, placement on the work area,
// cascading sub-menus on hover, click and keys, and their release through the queue once closed.
#include <algorithm>

#include "ClassicMenuWindow.h"
#include "vcl/ClassicMenu.h"
#include "vcl/ClassicMenuBar.h"
#include "vcl/Forms.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Screen.h"
#include "win32/Text.h"
#include "win32/WindowRole.h"

namespace platform::classicmenu {
namespace {

// Row heights are fixed pixels, not taken from the font. Measure, RowRect and Paint all build on
// them: three items and one line need 2 * 2 + 3 * 20 + 8 = 72 pixels.
constexpr int kItemHeight = 20;
constexpr int kLineHeight = 8;
// Used three times across a row: before the caption, after the short cut and as the gap between
// them. The check mark and the sub-menu arrow are drawn inside the outer two.
constexpr int kMargin = 18;
constexpr int kTopMargin = 2;
// How long the pointer rests on an item before its sub-menu opens (or another one closes).
constexpr UINT kSubmenuDelayMs = 400;
constexpr UINT_PTR kHoverTimer = 1;
// A cascade overlaps its parent by this much, as the classic look does.
constexpr int kCascadeOverlap = 3;

// One slot per thread, shared by the open menus and the menu bar; the last writer gets the keys.
HWND& KeyTargetSlot() {
  thread_local HWND target = nullptr;
  return target;
}

RECT WorkAreaAround(const RECT& rect) {
  MONITORINFO info;
  if (GetMonitorInfo(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Show takes an empty rectangle to mean that there is nothing to flip around but the point itself.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

void SetKeyTarget(HWND window) { KeyTargetSlot() = window; }
// The stored handle can outlive its window, so a stale one reads as null here.
HWND KeyTarget() { return KeyTargetSlot() && IsWindow(KeyTargetSlot()) ? KeyTargetSlot() : nullptr; }

// Hidden sub-items do not count: an item whose children are all hidden is chosen like a plain
// command. One that fills its sub-menu on demand therefore needs a visible child beforehand.
bool MenuRow::HasSubmenu() const {
  if (!item) return false;
  for (int i = 0; i < item->Count(); ++i) {
    if (item->Items(i)->Visible()) return true;
  }
  return false;
}

// Takes a snapshot of the visible items. The rows keep raw item pointers, so they are good only
// until the menu is rebuilt.
std::vector<MenuRow> RowsOf(TMenuItem& source, TForm* frame) {
  std::vector<MenuRow> rows;
  for (int i = 0; i < source.Count(); ++i) {
    TMenuItem* item = source.Items(i);
    if (item->Visible()) rows.push_back(MenuRow{item, item->IsLine(), item->Caption(), nullptr, false});
  }
  // The window list goes under the one item the form names as its window menu, and its separator
  // is added only when there are windows to list.
  if (frame && frame->WindowMenu() == &source) {
    const std::vector<MdiWindowEntry> entries = MdiWindowList(*frame);
    if (!entries.empty()) rows.push_back(MenuRow{nullptr, true, cLineCaption, nullptr, false});
    for (const MdiWindowEntry& entry : entries) {
      rows.push_back(MenuRow{nullptr, false, entry.caption, entry.child->Handle(), entry.active});
    }
  }
  return rows;
}

// ---- one level -----------------------------------------------------------------------------

MenuLevel::MenuLevel(RootMenu* root, TMenuItem& source, int depth)
    : TCustomControl(nullptr), root_(root), source_(&source), depth_(depth) {
  SetVisible(false);
  if (Screen) SetFont(Screen->MenuFont());
  SetColor(clMenu);
  ReadRows(root ? root->Frame() : nullptr);
}

void MenuLevel::ReadRows(TForm* frame) { rows_ = RowsOf(*source_, frame); }

// Measures in a memory DC, so it works before the level has a window; Popup relies on that. A 60
// pixel caption with a 40 pixel short cut gives 60 + 40 + 3 * 18 = 154, and 80 is the least width.
SIZE MenuLevel::Measure() {
  int width = 80, height = 2 * kTopMargin;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  for (const MenuRow& row : rows_) {
    height += row.line ? kLineHeight : kItemHeight;
    SIZE text{}, keys{};
    // DrawText shows the access key marker as an underline, so the marker must not add to the
    // width.
    const std::string caption = StripHotkey(row.caption);
    GetTextExtentPoint32(dc, caption.c_str(), int(caption.size()), &text);
    const std::string shortCut = row.item ? ShortCutToText(row.item->ShortCut()) : std::string();
    GetTextExtentPoint32(dc, shortCut.c_str(), int(shortCut.size()), &keys);
    width = std::max(width, int(text.cx + keys.cx) + 3 * kMargin);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return SIZE{width, height};
}

// Tries the wanted corner first, then flips: a cascade sideways around its parent level, other
// menus upwards around the point or the bar item. The final clamp to the work area applies to
// both.
void MenuLevel::Show(POINT at, const RECT& flipAround, bool cascade, bool preferLeft) {
  const SIZE size = Measure();
  const int width = size.cx, height = size.cy;
  const RECT anchor = IsEmpty(flipAround) ? RECT{at.x, at.y, at.x, at.y} : flipAround;
  const RECT work = WorkAreaAround(anchor);
  int x = at.x, y = at.y;
  if (cascade) {
    // Beside the parent row; the other side when the work area ends first.
    const int left = flipAround.left - width + kCascadeOverlap;
    // Once a cascade has turned left, its children stay on that side while there is room. With a
    // work area ending at 1000, a parent from 800 to 950 and a child 120 wide, 947 + 120 is too
    // far, so the child goes to 800 - 120 + 3 = 683.
    leftward_ = preferLeft ? left >= work.left : x + width > work.right;
    if (leftward_) x = left;
    if (y + height > work.bottom) y = work.bottom - height;
  } else {
    // A menu at a bare point flips to the left of it; one hanging from a bar item slides left just
    // enough to fit.
    if (x + width > work.right) x = IsEmpty(flipAround) ? x - width : work.right - width;
    if (y + height > work.bottom) y = (IsEmpty(flipAround) ? y : flipAround.top) - height;
  }
  // The left edge is applied last, so a menu wider than the work area still shows the start of its
  // rows.
  x = std::max(LONG(std::min(LONG(x), work.right - width)), work.left);
  y = std::max(LONG(y), work.top);
  SetBounds(x, y, width, height);
  HandleNeeded();
  // The menu is shown without activation, so the active window stays as it is. Keys therefore
  // depend on the key target, not on this window having the focus.
  SetWindowPos(Handle(), HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void MenuLevel::Hide() {
  // A timer left running could open a sub-menu beside a level that is already hidden.
  StopHoverTimer();
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

// Takes client coordinates. Separators, the top margin and points outside the rows all give -1, so
// a caller can treat any result from 0 up as an item.
int MenuLevel::RowAt(POINT p) const {
  if (p.x < 0 || p.x >= Width()) return -1;
  for (int i = 0; i < int(rows_.size()); ++i) {
    const RECT r = RowRect(i);
    if (p.y >= r.top && p.y < r.bottom) return rows_[size_t(i)].line ? -1 : i;
  }
  return -1;
}

// Adds up the rows above. For item, line, item, index 2 starts at 2 + 20 + 8 = 30 and ends at 50.
RECT MenuLevel::RowRect(int index) const {
  int top = kTopMargin;
  for (int i = 0; i < index && i < int(rows_.size()); ++i) top += rows_[size_t(i)].line ? kLineHeight : kItemHeight;
  const int height = index < int(rows_.size()) && rows_[size_t(index)].line ? kLineHeight : kItemHeight;
  return RECT{0, top, Width(), top + height};
}

void MenuLevel::Highlight(int index) {
  if (index == highlighted_) return;
  highlighted_ = index;
  Invalidate();
}

void MenuLevel::HighlightFirst() {
  // Set directly, without a repaint, so that Move starts before the first row.
  highlighted_ = -1;
  Move(+1);
}

// Wraps around and tries each row at most once, so the highlight stays put when no row is usable.
// With five rows and none lit, down starts at (-1 + 1) % 5 = 0 and up at (0 - 1 + 10) % 5 = 4.
// With no rows the loop does not run, which also avoids a modulo by zero.
void MenuLevel::Move(int step) {
  const int count = int(rows_.size());
  for (int n = 1; n <= count; ++n) {
    const int next = step > 0 ? (std::max(highlighted_, -1) + n) % count
                              : ((highlighted_ < 0 ? 0 : highlighted_) - n + 2 * count) % count;
    if (!rows_[size_t(next)].line && rows_[size_t(next)].Enabled()) {
      Highlight(next);
      return;
    }
  }
}

void MenuLevel::StartHoverTimer() {
  // Setting a timer with the same id replaces the running one, so each newly lit row gets the full
  // delay.
  if (HandleAllocated()) SetTimer(Handle(), kHoverTimer, kSubmenuDelayMs, nullptr);
}

void MenuLevel::StopHoverTimer() {
  if (HandleAllocated()) KillTimer(Handle(), kHoverTimer);
}

void MenuLevel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_TIMER:
      if (message.WParam != kHoverTimer) break;
      // Window timers repeat; stopping it here makes the delay fire once.
      StopHoverTimer();
      if (root_->Closing() || highlighted_ == openRow) return;
      // Done even when the lit row has no sub-menu: resting on a plain item closes the one opened
      // from another row.
      root_->CloseBelow(*this);
      if (highlighted_ >= 0 && rows_[size_t(highlighted_)].HasSubmenu() && rows_[size_t(highlighted_)].Enabled()) {
        root_->OpenSubmenu(*this, highlighted_, false);
      }
      return;
    case WM_KEYDOWN:
      // The root passes keys to the deepest level, whichever level's window received them.
      root_->Key(WORD(message.WParam));
      return;
    case WM_MOUSEACTIVATE:
      message.Result = MA_NOACTIVATE;
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

void MenuLevel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Assigned, not combined, so any child window bits set by the base are dropped.
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  params.WindowClass.style |= CS_SAVEBITS | kDropShadowClassStyle;
  params.Role = WindowRole::PopupMenu;
  params.WndParent = nullptr;
}

void MenuLevel::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clMenu);
  canvas->FillRect(ClientRect());
  canvas->Font()->Assign(Font());
  SetBkMode(canvas->Handle(), TRANSPARENT);
  for (int i = 0; i < int(rows_.size()); ++i) {
    const MenuRow& row = rows_[size_t(i)];
    const RECT bounds = RowRect(i);
    const int top = bounds.top;
    if (row.line) {
      canvas->Pen()->SetColor(clBtnShadow);
      canvas->MoveTo(2, top + kLineHeight / 2 - 1);
      canvas->LineTo(Width() - 4, top + kLineHeight / 2 - 1);
      canvas->Pen()->SetColor(clBtnHighlight);
      canvas->MoveTo(2, top + kLineHeight / 2);
      canvas->LineTo(Width() - 4, top + kLineHeight / 2);
      continue;
    }
    const bool enabled = row.Enabled();
    // The row whose sub-menu is open stays lit while the pointer is in that sub-menu or on its way
    // there.
    const bool highlighted = (i == highlighted_ || i == openRow) && enabled;
    if (highlighted) {
      canvas->Brush()->SetColor(clHighlight);
      canvas->FillRect(Rect(1, top, Width() - 3, top + kItemHeight));
    }
    const TColor textColor = !enabled ? clGrayText : highlighted ? clHighlightText : clMenuText;
    canvas->Font()->SetColor(textColor);
    TRect text = Rect(kMargin, top, Width() - kMargin, top + kItemHeight);
    DrawText(canvas->Handle(), row.caption.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const std::string shortCut = row.item ? ShortCutToText(row.item->ShortCut()) : std::string();
    if (!shortCut.empty()) {
      DrawText(canvas->Handle(), shortCut.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The check mark and the arrow are filled with the text colour, so they follow the disabled
    // and highlighted states.
    canvas->Brush()->SetColor(textColor);
    if (row.Checked()) canvas->FillRect(Rect(4, top + kItemHeight / 2 - 3, 10, top + kItemHeight / 2 + 3));
    if (row.HasSubmenu()) {
      // A small right-pointing triangle, one column at a time.
      const int x = Width() - kMargin + 6, middle = top + kItemHeight / 2;
      // The columns are 7, 5, 3 and 1 pixels high, centred on the middle of the row.
      for (int column = 0; column < 4; ++column) {
        canvas->FillRect(Rect(x + column, middle - 3 + column, x + column + 1, middle + 4 - column));
      }
    }
  }
}

// ---- the root ------------------------------------------------------------------------------

RootMenu::RootMenu(TMenu& menu, TMenuItem& source, MenuOwner* owner, TForm* frame)
    : MenuLevel(nullptr, source, 0), menu_(&menu), owner_(owner), frame_(frame) {
  // The base was given a null root because this object was still being built. The root is also
  // level 0 of its own list, so levels_[d] is the level of depth d.
  root_ = this;
  menu.FreeNotification(this);
  if (frame_) {
    frame_->FreeNotification(this);
    ReadRows(frame_);  // the base knew no frame yet
  }
  levels_.push_back(this);
  // A menu rebuilt under an open menu leaves rows that may point at freed items: close.
  watcher_ = std::make_shared<TMenuChangeWatcher>([this](TMenuItem*, bool rebuild) {
    // While a sub-menu opens, its item's handler may rebuild the items; without this check the
    // menu would close itself for that.
    if (opening_ || closing_) return;
    if (rebuild) {
      CloseAll(nullptr);
      return;
    }
    for (MenuLevel* level : levels_) level->Invalidate();
  });
  menu.WatchChanges(watcher_);
}

void RootMenu::Open(POINT at, const RECT& flipAround, bool selectFirst) {
  Show(at, flipAround, false);
  if (selectFirst) HighlightFirst();
  // With the capture on the root window, mouse messages over the sub-menus and outside the menu
  // arrive here too, and MouseMessage sorts them out. Show has to come first, as it creates the
  // window.
  SetCapture(Handle());
  SetKeyTarget();
}

void RootMenu::SetKeyTarget() { classicmenu::SetKeyTarget(levels_.back()->Handle()); }

void RootMenu::OpenSubmenu(MenuLevel& level, int row, bool selectFirst) {
  if (closing_) return;
  CloseBelow(level);
  TMenuItem* item = level.Row(row).item;
  if (!item) return;
  opening_ = true;
  // Sub-menus built on demand are made by their parent item's handler.
  item->InitiateAction();
  if (item->OnClick && item->Enabled()) {
    // Calls a copy, so the handler may replace OnClick while it runs.
    TNotifyEvent handler = item->OnClick;
    try {
      handler(item);
    } catch (...) {
      opening_ = false;
      CloseAll(nullptr);
      throw;
    }
  }
  if (item->IsLineReduced()) item->RethinkLines();
  for (int i = 0; i < item->Count(); ++i) item->Items(i)->InitiateAction();
  opening_ = false;
  // The handler may have closed the whole menu, for instance by freeing it or taking the capture.
  if (closing_) return;
  auto* child = new MenuLevel(this, *item, level.Depth() + 1);
  // Every sub-item turned out hidden. The child has not joined levels_ yet, so releasing it is
  // enough.
  if (child->RowCount() == 0) {
    child->Release();
    return;
  }
  level.openRow = row;
  level.Highlight(row);
  level.Invalidate();
  levels_.push_back(child);
  RECT rowRect = level.RowRect(row);
  // Two points, since the rectangle is converted as its two corners.
  MapWindowPoints(level.Handle(), nullptr, reinterpret_cast<POINT*>(&rowRect), 2);
  RECT levelRect;
  GetWindowRect(level.Handle(), &levelRect);
  const RECT flip{levelRect.left, rowRect.top, levelRect.right, rowRect.bottom};
  // Raised by the top margin and the one pixel border so that the first row lines up with the
  // parent row: for a row at 100 the window starts at 97, and its first row at 97 + 1 + 2 = 100.
  child->Show(POINT{levelRect.right - kCascadeOverlap, rowRect.top - kTopMargin - 1}, flip, true, level.Leftward());
  if (selectFirst) child->HighlightFirst();
  SetKeyTarget();
}

void RootMenu::CloseBelow(MenuLevel& level) {
  // A level of depth d keeps d + 1 levels: with four open, closing below depth 1 removes two.
  while (levels_.size() > size_t(level.Depth()) + 1) {
    MenuLevel* last = levels_.back();
    levels_.pop_back();
    last->Hide();
    last->Release();
  }
  if (level.openRow >= 0) {
    level.openRow = -1;
    level.Invalidate();
  }
  if (!closing_) SetKeyTarget();
}

void RootMenu::Activate(MenuLevel& level, int row, bool selectFirst) {
  const MenuRow& chosen = level.Row(row);
  if (chosen.line || !chosen.Enabled()) return;
  if (chosen.HasSubmenu()) {
    level.StopHoverTimer();
    // A click on a row that is already open changes nothing; the keyboard moves on into its
    // sub-menu.
    if (level.openRow != row) OpenSubmenu(level, row, selectFirst);
    else if (selectFirst) levels_.back()->HighlightFirst();
    return;
  }
  // The reference points into the level's rows, so the choice is copied before the levels are
  // taken down.
  const MenuRow copy = chosen;
  CloseAll(&copy);
}

// Every way of closing ends here. A null `chosen` means that nothing was picked, and `escaped`
// tells the owner whether to keep its bar lit.
void RootMenu::CloseAll(const MenuRow* chosen, bool escaped) {
  if (closing_) return;
  // Set before anything else, because ReleaseCapture sends WM_CAPTURECHANGED straight back to
  // Dispatch, which would start closing again.
  closing_ = true;
  watcher_.reset();
  // Cleared only while it still names one of these levels; another menu or the bar may have taken
  // the keys meanwhile.
  if (HWND target = classicmenu::KeyTarget()) {
    for (MenuLevel* level : levels_) {
      if (level->HandleAllocated() && level->Handle() == target) classicmenu::SetKeyTarget(nullptr);
    }
  }
  // Counts down to index 1 and leaves out index 0, which is this object.
  for (size_t i = levels_.size(); i-- > 1;) {
    levels_[i]->Hide();
    levels_[i]->Release();
  }
  levels_.resize(1);
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  Hide();
  if (chosen && chosen->item) PostMenuCommand(chosen->item);
  // Sent as a window handle, which the bar checks on arrival, as the child may be gone by then.
  if (chosen && chosen->child && frame_ && frame_->HandleAllocated()) {
    PostMessage(frame_->Handle(), kActivateMdiChildMessage, reinterpret_cast<WPARAM>(chosen->child), 0);
  }
  if (menu_) menu_->RemoveFreeNotification(this);
  if (frame_) frame_->RemoveFreeNotification(this);
  MenuOwner* owner = owner_;
  owner_ = nullptr;
  Release();
  // Called last, when the capture and the key target are free: on Escape the bar takes both for
  // itself.
  if (owner) owner->MenuClosed(escaped);
}

void RootMenu::Notification(TComponent* component, TOperation operation) {
  MenuLevel::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == menu_ || component == frame_) {
    // Cleared before CloseAll, which would otherwise call into the component being destroyed.
    if (component == menu_) menu_ = nullptr;
    if (component == frame_) frame_ = nullptr;
    CloseAll(nullptr);
  }
}

void RootMenu::Key(WORD key) {
  if (closing_) return;
  MenuLevel& level = *levels_.back();
  switch (key) {
    case VK_ESCAPE:
      // Escape goes back one level at a time; at the root it reports the escape, so the bar keeps
      // its item lit.
      if (level.Depth() > 0) CloseBelow(*levels_[size_t(level.Depth() - 1)]);
      else CloseAll(nullptr, true);
      return;
    case VK_LEFT:
      if (level.Depth() > 0) CloseBelow(*levels_[size_t(level.Depth() - 1)]);
      else if (owner_) owner_->Step(-1);
      return;
    case VK_RIGHT:
      // On a plain or disabled row, Right moves to the next menu of the bar, even from a deep
      // level.
      if (level.Highlighted() >= 0 && level.Row(level.Highlighted()).HasSubmenu() &&
          level.Row(level.Highlighted()).Enabled()) {
        Activate(level, level.Highlighted(), true);
      } else if (owner_) {
        owner_->Step(+1);
      }
      return;
    case VK_RETURN:
      if (level.Highlighted() >= 0) Activate(level, level.Highlighted(), true);
      return;
    case VK_MENU:
    case VK_F10:
      CloseAll(nullptr);
      return;
    case VK_DOWN:
    case VK_UP:
      level.Move(key == VK_DOWN ? +1 : -1);
      return;
    default:
      for (int i = 0; i < level.RowCount(); ++i) {
        const MenuRow& row = level.Row(i);
        if (!row.line && row.Enabled() && IsAccel(key, row.caption)) {
          level.Highlight(i);
          Activate(level, i, true);
          return;
        }
      }
      return;
  }
}

void RootMenu::MouseMessage(UINT msg, POINT screen) {
  // The deepest level under the pointer takes it.
  MenuLevel* under = nullptr;
  // Cascades overlap their parents, so the search runs from the deepest level up.
  for (size_t i = levels_.size(); i-- > 0;) {
    RECT r;
    GetWindowRect(levels_[i]->Handle(), &r);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
      under = levels_[i];
      break;
    }
  }
  if (!under) {
    if (msg == WM_MOUSEMOVE) {
      if (owner_) owner_->PointerMoved(screen);
    } else if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
      // A press outside closes the menu unless the bar claims it for one of its items.
      if (!owner_ || !owner_->PointerPressed(screen)) CloseAll(nullptr);
    }
    return;
  }
  POINT local = screen;
  ::ScreenToClient(under->Handle(), &local);
  const int row = under->RowAt(local);
  switch (msg) {
    case WM_MOUSEMOVE: {
      // The levels above keep the rows that lead here lit and forget pending changes.
      for (int d = 0; d < under->Depth(); ++d) {
        levels_[size_t(d)]->StopHoverTimer();
        levels_[size_t(d)]->Highlight(levels_[size_t(d)]->openRow);
      }
      // Small moves within a row must not restart the delay, or the sub-menu would open only once
      // the pointer stood still.
      if (row == under->Highlighted()) return;
      under->Highlight(row);
      // Coming back to the open row cancels the pending change, so its sub-menu stays.
      if (row != under->openRow) under->StartHoverTimer();
      else under->StopHoverTimer();
      return;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // Rows react to the release, not the press, so one can press on the bar, drag down and let
      // go on an item.
      if (row >= 0) Activate(*under, row, false);
      return;
    default:
      return;
  }
}

void RootMenu::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      if (closing_) return;
      // The capture makes these relative to the root window and possibly negative; the macros keep
      // the sign.
      POINT screen{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
      ::ClientToScreen(Handle(), &screen);
      MouseMessage(message.Msg, screen);
      return;
    }
    case WM_CAPTURECHANGED:
      // Another window took the capture, so outside clicks would no longer arrive here.
      if (!closing_) CloseAll(nullptr);
      return;
    default:
      break;
  }
  MenuLevel::Dispatch(message);
}

}  // namespace platform::classicmenu

namespace platform {

HWND ClassicMenuKeyTarget() { return classicmenu::KeyTarget(); }

// Returns once the menu is shown, without waiting for a choice. Nobody else holds the root, which
// releases itself in CloseAll.
void ClassicMenuPresenter::Popup(TPopupMenu& menu, int x, int y) {
  auto* root = new classicmenu::RootMenu(menu, *menu.Items(), nullptr, nullptr);
  // The alignment places the menu against the point; the work area still has the last word.
  const int width = root->Measure().cx;
  // For a menu 150 wide, centring on 400 shifts by 75 and starts it at 325.
  const int shift = menu.Alignment == paRight ? width : menu.Alignment == paCenter ? width / 2 : 0;
  root->Open(POINT{x - shift, y}, RECT{}, false);
}

}  // namespace platform
