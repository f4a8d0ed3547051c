// The classic menu bar: a band the form's frame gives up above the client area, its items'
// layout and painting, the pointer and the keyboard menu mode, the menus it opens, and the MDI
// window list.
#include "vcl/ClassicMenuBar.h"

#include <algorithm>
#include <cctype>

#include "ClassicMenuWindow.h"
#include "vcl/Forms.h"
#include "win32/Gdi.h"
#include "win32/Screen.h"
#include "win32/SysColors.h"
#include "win32/Text.h"
#include "win32/WindowFrame.h"

namespace platform {
namespace {

// Asks the bar of a form for an item's screen rectangle: wParam the index, lParam a RECT*.
constexpr UINT kItemRectMessage = 0x8000 + 0x3A2;  // WM_APP range, private
// Room left and right of an item's caption.
constexpr int kItemPadding = 7;

// What reaching an item without sub-items does: a click or its access key chooses it; the
// arrows and the pointer passing over only light it.
enum class Leaf { Choose, Light };

class ClassicMenuBar final : public FormMenuBar, public classicmenu::MenuOwner {
 public:
  ClassicMenuBar(TForm& form, TMainMenu& menu) : form_(&form), menu_(&menu) {
    watcher_ = std::make_shared<TMenuChangeWatcher>([this](TMenuItem*, bool) {
      if (hot_ >= int(VisibleItems().size())) hot_ = -1;
      if (form_->HandleAllocated() && !IsRectEmpty(&band_) &&
          RowsAt(band_) * GetSystemMetrics(SM_CYMENU) != band_.bottom - band_.top) {
        // Another number of rows: the frame gives the bar another height.
        SetWindowPos(form_->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      }
      PaintBand();
    });
    menu.WatchChanges(watcher_);
  }

  ~ClassicMenuBar() override {
    watcher_.reset();
    if (open_) {
      open_->DetachOwner();
      open_->CloseAll(nullptr);
      open_ = nullptr;
    }
    if (keyMode_) LeaveKeyMode(false);
  }

  bool Dispatch(TMessage& message, const std::function<void(TMessage&)>& inherited) override {
    if (!form_->HandleAllocated()) return false;
    const HWND window = form_->Handle();
    // An MDI child's menu is not shown in its own frame.
    if (GetWindowLong(window, GWL_STYLE) & WS_CHILD) return false;
    switch (message.Msg) {
      case WM_NCCALCSIZE:
        return CalcSize(message, inherited);
      case WM_NCPAINT:
        inherited(message);
        PaintBand();
        return true;
      case WM_NCHITTEST: {
        const POINT screen{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        if (!InBand(screen)) return false;
        message.Result = HTMENU;
        return true;
      }
      case WM_NCLBUTTONDOWN:
      case WM_NCLBUTTONDBLCLK:
        if (message.WParam != HTMENU) return false;
        Pressed(POINT{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
        return true;
      case WM_NCLBUTTONUP:
        return message.WParam == HTMENU;
      case WM_SYSCOMMAND:
        if ((message.WParam & 0xFFF0) != SC_KEYMENU || message.LParam == ' ') return false;
        KeyMenu(char(message.LParam));
        return true;
      case WM_KEYDOWN:
        if (!keyMode_) return false;
        KeyModeKey(WORD(message.WParam));
        return true;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_LBUTTONDBLCLK:
        if (!keyMode_) return false;
        if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN) {
          POINT screen{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
          ClientToScreen(window, &screen);
          const int index = SlotAt(screen);
          if (index >= 0) OpenMenu(index, false, Leaf::Choose);
          else LeaveKeyMode(true);
        } else if (message.Msg == WM_MOUSEMOVE && dropped_) {
          // Lit on the way from an open menu: the pointer goes on opening menus.
          POINT screen{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
          ClientToScreen(window, &screen);
          const int index = SlotAt(screen);
          if (index >= 0 && index != hot_) OpenMenu(index, false, Leaf::Light, true);
        }
        return true;
      case WM_CAPTURECHANGED:
        if (keyMode_ && !releasing_) LeaveKeyMode(false);
        return false;
      case classicmenu::kActivateMdiChildMessage:
        ActivateChild(reinterpret_cast<HWND>(message.WParam));
        return true;
      case kItemRectMessage: {
        const std::vector<RECT> slots = Slots();
        auto* rect = reinterpret_cast<RECT*>(message.LParam);
        if (!rect || message.WParam >= slots.size()) return true;
        *rect = ToScreen(slots[message.WParam]);
        message.Result = 1;
        return true;
      }
      default:
        return false;
    }
  }

  // ---- what the open menu tells the bar ----

  void PointerMoved(POINT screen) override {
    const int index = SlotAt(screen);
    if (index >= 0 && index != openIndex_) OpenMenu(index, false, Leaf::Light, true);
  }

  bool PointerPressed(POINT screen) override {
    const int index = SlotAt(screen);
    if (index < 0) return false;
    if (index == openIndex_ && open_) {
      open_->CloseAll(nullptr);  // a second click on the open item closes its menu
    } else {
      OpenMenu(index, false, Leaf::Choose);
    }
    return true;
  }

  void Step(int direction) override {
    const int next = NextUsable(openIndex_ >= 0 ? openIndex_ : hot_, direction);
    if (next >= 0) OpenMenu(next, true, Leaf::Light, true);
  }

  void MenuClosed(bool escaped) override {
    open_ = nullptr;
    const int index = openIndex_;
    openIndex_ = -1;
    // Escape steps back to the bar, its item still lit; anything else leaves the menus.
    if (escaped && index >= 0) {
      EnterKeyMode(index);
    } else {
      hot_ = -1;
      PaintBand();
    }
  }

 private:
  bool CalcSize(TMessage& message, const std::function<void(TMessage&)>& inherited) {
    RECT* rect = message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(message.LParam);
    if (!rect) return false;
    const RECT window = *rect;
    inherited(message);
    // As many rows as the items need at this width, never more than the room there is.
    const RECT top{rect->left - window.left, rect->top - window.top, rect->right - window.left, rect->top - window.top};
    const int height = std::min(LONG(RowsAt(top) * GetSystemMetrics(SM_CYMENU)), rect->bottom - rect->top);
    band_ = RECT{top.left, top.top, top.right, top.top + height};
    rect->top += height;
    return true;
  }

  // How many rows the items take in a band as wide as `band`.
  int RowsAt(const RECT& band) const {
    const std::vector<RECT> slots = SlotsIn(band);
    return slots.empty() ? 1 : int((slots.back().top - band.top) / GetSystemMetrics(SM_CYMENU)) + 1;
  }

  std::vector<TMenuItem*> VisibleItems() const {
    std::vector<TMenuItem*> items;
    if (!menu_->Items()) return items;
    for (int i = 0; i < menu_->Items()->Count(); ++i) {
      TMenuItem* item = menu_->Items()->Items(i);
      if (item->Visible() && !item->IsLine()) items.push_back(item);
    }
    return items;
  }

  // The items' rectangles in window coordinates, left to right along the band, in rows.
  std::vector<RECT> Slots() const { return SlotsIn(band_); }

  std::vector<RECT> SlotsIn(const RECT& band) const {
    std::vector<RECT> slots;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = Screen ? SelectObject(dc, Screen->MenuFont()->Handle()) : nullptr;
    const int rowHeight = GetSystemMetrics(SM_CYMENU);
    int x = band.left, y = band.top;
    for (TMenuItem* item : VisibleItems()) {
      const std::string text = StripHotkey(item->Caption());
      SIZE size{};
      GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
      const int width = int(size.cx) + 2 * kItemPadding;
      // An item that does not fit starts the next row, unless it is the first of its row.
      if (x > band.left && x + width > band.right) {
        x = band.left;
        y += rowHeight;
      }
      slots.push_back(RECT{x, y, x + width, y + rowHeight});
      x += width;
    }
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    return slots;
  }

  RECT ToScreen(RECT r) const {
    RECT window;
    GetWindowRect(form_->Handle(), &window);
    OffsetRect(&r, window.left, window.top);
    return r;
  }

  bool InBand(POINT screen) const {
    const RECT band = ToScreen(band_);
    return screen.x >= band.left && screen.x < band.right && screen.y >= band.top && screen.y < band.bottom;
  }

  int SlotAt(POINT screen) const {
    if (!form_->HandleAllocated() || !InBand(screen)) return -1;
    const std::vector<RECT> slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
      const RECT r = ToScreen(slots[i]);
      if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) return int(i);
    }
    return -1;
  }

  int NextUsable(int from, int direction) const {
    const std::vector<TMenuItem*> items = VisibleItems();
    const int count = int(items.size());
    for (int step = 1; step <= count; ++step) {
      const int index = ((from < 0 ? (direction > 0 ? -1 : 0) : from) + direction * step + 2 * count) % count;
      if (items[size_t(index)]->Enabled()) return index;
    }
    return -1;
  }

  void PaintBand() {
    if (!form_->HandleAllocated() || IsRectEmpty(&band_) || !IsWindowVisible(form_->Handle())) return;
    HDC dc = GetWindowDC(form_->Handle());
    if (!dc) return;
    FillRect(dc, &band_, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ old = Screen ? SelectObject(dc, Screen->MenuFont()->Handle()) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    const std::vector<TMenuItem*> items = VisibleItems();
    const std::vector<RECT> slots = Slots();
    for (size_t i = 0; i < items.size(); ++i) {
      RECT r = slots[i];
      if (r.top >= band_.bottom) break;
      if (int(i) == hot_) {
        RECT edge = r;
        DrawEdge(dc, &edge, int(i) == openIndex_ ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      }
      if (int(i) == openIndex_) OffsetRect(&r, 1, 1);
      SetTextColor(dc, GetSysColor(items[i]->Enabled() ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
      const std::string& caption = items[i]->Caption();
      DrawText(dc, caption.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(form_->Handle(), dc);
  }

  void Pressed(POINT screen) {
    const int index = SlotAt(screen);
    if (index < 0) return;
    if (open_ && index == openIndex_) {
      open_->CloseAll(nullptr);
      return;
    }
    OpenMenu(index, false, Leaf::Choose);
  }

  // Opens the menu of the bar's `index`-th item below it; an item without sub-items is chosen
  // or lit as `leaf` says; lit with `dropped`, the pointer and the arrows go on opening menus.
  void OpenMenu(int index, bool selectFirst, Leaf leaf, bool dropped = false) {
    if (open_) {
      classicmenu::RootMenu* previous = open_;
      open_ = nullptr;
      openIndex_ = -1;
      previous->DetachOwner();
      previous->CloseAll(nullptr);
    }
    std::vector<TMenuItem*> items = VisibleItems();
    if (index < 0 || index >= int(items.size())) return;
    // The open menu takes the keys and the pointer from here; the bar's own mode ends quietly.
    keyMode_ = false;
    hot_ = index;
    TMenuItem* item = items[size_t(index)];
    item->InitiateAction();
    if (!item->Enabled()) {
      EnterKeyMode(index);
      dropped_ = dropped;
      return;
    }
    bool hasSubmenu = false;
    for (int i = 0; i < item->Count(); ++i) hasSubmenu = hasSubmenu || item->Items(i)->Visible();
    if (!hasSubmenu) {
      if (leaf == Leaf::Light) {
        EnterKeyMode(index);
        dropped_ = dropped;
        return;
      }
      LeaveKeyMode(true);
      PostMenuCommand(item);
      return;
    }
    // Sub-menus built on demand are made by their parent item's handler.
    if (item->OnClick) {
      TNotifyEvent handler = item->OnClick;
      try {
        handler(item);
      } catch (...) {
        LeaveKeyMode(true);
        throw;
      }
    }
    if (item->IsLineReduced()) item->RethinkLines();
    for (int i = 0; i < item->Count(); ++i) item->Items(i)->InitiateAction();
    // The handler may have changed the bar.
    items = VisibleItems();
    if (index >= int(items.size()) || items[size_t(index)] != item || !form_->HandleAllocated()) {
      LeaveKeyMode(true);
      return;
    }
    TForm* frame = form_->FormStyle() == fsMDIForm ? form_ : nullptr;
    auto* root = new classicmenu::RootMenu(*menu_, *item, this, frame);
    if (root->RowCount() == 0) {
      root->DetachOwner();
      root->CloseAll(nullptr);
      LeaveKeyMode(true);
      return;
    }
    open_ = root;
    openIndex_ = index;
    PaintBand();
    const RECT slot = ToScreen(Slots()[size_t(index)]);
    releasing_ = true;
    root->Open(POINT{slot.left, slot.bottom}, slot, selectFirst);
    releasing_ = false;
  }

  void KeyMenu(char key) {
    if (key == 0) {
      if (keyMode_ || open_) {
        if (open_) open_->CloseAll(nullptr);
        LeaveKeyMode(true);
      } else {
        EnterKeyMode(NextUsable(-1, +1));
      }
      return;
    }
    const std::vector<TMenuItem*> items = VisibleItems();
    for (size_t i = 0; i < items.size(); ++i) {
      if (IsAccel(WORD(std::toupper(static_cast<unsigned char>(key))), items[i]->Caption())) {
        OpenMenu(int(i), true, Leaf::Choose);
        return;
      }
    }
  }

  void KeyModeKey(WORD key) {
    switch (key) {
      case VK_LEFT:
      case VK_RIGHT: {
        const int next = NextUsable(hot_, key == VK_RIGHT ? +1 : -1);
        if (next < 0) return;
        // Once menus were down they stay down along the bar.
        if (dropped_) {
          OpenMenu(next, true, Leaf::Light, true);
          return;
        }
        hot_ = next;
        PaintBand();
        return;
      }
      case VK_DOWN:
      case VK_UP:
        if (hot_ >= 0) OpenMenu(hot_, true, Leaf::Light);
        return;
      case VK_RETURN:
        if (hot_ >= 0) OpenMenu(hot_, true, Leaf::Choose);
        return;
      case VK_ESCAPE:
      case VK_MENU:
      case VK_F10:
        LeaveKeyMode(true);
        return;
      default: {
        const std::vector<TMenuItem*> items = VisibleItems();
        for (size_t i = 0; i < items.size(); ++i) {
          if (IsAccel(key, items[i]->Caption())) {
            OpenMenu(int(i), true, Leaf::Choose);
            return;
          }
        }
        return;
      }
    }
  }

  // The bar lit with the keyboard: the form takes the keys and the pointer until it ends.
  void EnterKeyMode(int index) {
    if (index < 0 || !form_->HandleAllocated()) return;
    keyMode_ = true;
    dropped_ = false;
    hot_ = index;
    releasing_ = true;
    SetCapture(form_->Handle());
    releasing_ = false;
    classicmenu::SetKeyTarget(form_->Handle());
    PaintBand();
  }

  void LeaveKeyMode(bool repaint) {
    const bool was = keyMode_;
    keyMode_ = false;
    hot_ = open_ ? hot_ : -1;
    if (form_->HandleAllocated()) {
      if (classicmenu::KeyTarget() == form_->Handle()) classicmenu::SetKeyTarget(nullptr);
      if (was && GetCapture() == form_->Handle()) {
        releasing_ = true;
        ReleaseCapture();
        releasing_ = false;
      }
    }
    if (repaint) PaintBand();
  }

  void ActivateChild(HWND window) {
    if (!form_->ClientHandle() || !IsWindow(window) || GetParent(window) != form_->ClientHandle()) return;
    auto* child = dynamic_cast<TForm*>(FindControl(window));
    if (!child) return;
    if (child->WindowState() == wsMinimized) child->SetWindowState(wsNormal);
    child->BringToFront();
  }

  TForm* form_;
  TMainMenu* menu_;
  std::shared_ptr<TMenuChangeWatcher> watcher_;
  RECT band_{};
  int hot_ = -1;
  int openIndex_ = -1;
  classicmenu::RootMenu* open_ = nullptr;
  bool keyMode_ = false;
  bool dropped_ = false;
  bool releasing_ = false;
};

}  // namespace

std::unique_ptr<FormMenuBar> ClassicMenuBarPresenter::Attach(TForm& form, TMainMenu& menu) {
  return std::make_unique<ClassicMenuBar>(form, menu);
}

std::vector<MdiWindowEntry> MdiWindowList(TForm& frame) {
  std::vector<MdiWindowEntry> entries;
  if (!frame.ClientHandle() || !Screen) return entries;
  TForm* active = frame.ActiveMDIChild();
  // Screen.Forms holds the forms in creation order, which is the order of the list.
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TForm* form = Screen->Forms(i);
    if (form->FormStyle() != fsMDIChild || !form->HandleAllocated()) continue;
    if (GetParent(form->Handle()) != frame.ClientHandle() || !IsWindowVisible(form->Handle())) continue;
    const int number = int(entries.size()) + 1;
    // Only the first nine get an access key, as the number is the key.
    const std::string prefix = number <= 9 ? "&" + std::to_string(number) : std::to_string(number);
    entries.push_back(MdiWindowEntry{form, prefix + " " + form->Caption(), form == active});
  }
  return entries;
}

bool GetMenuBarItemRect(HWND form, int index, RECT* rect) {
  if (!rect || index < 0) return false;
  return SendMessage(form, kItemRectMessage, WPARAM(index), reinterpret_cast<LPARAM>(rect)) != 0;
}

}  // namespace platform
