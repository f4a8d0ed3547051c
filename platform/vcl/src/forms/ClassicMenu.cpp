// The classic popup menu window: item layout, painting, pointer and keys, and its release
// through the queue once closed.
#include <algorithm>

#include "vcl/ClassicMenu.h"
#include "vcl/Forms.h"
#include "win32/Gdi.h"
#include "win32/Text.h"

namespace {

constexpr int kItemHeight = 20;
constexpr int kLineHeight = 8;
constexpr int kMargin = 18;

HWND& KeyTarget() {
  thread_local HWND target = nullptr;
  return target;
}

class ClassicMenuWindow : public TCustomControl {
 public:
  explicit ClassicMenuWindow(TPopupMenu& menu) : TCustomControl(nullptr), menu_(&menu) {
    menu.FreeNotification(this);
    SetVisible(false);
    if (Screen) SetFont(Screen->MenuFont());
    SetColor(clMenu);
    for (int i = 0; i < menu.Items()->Count(); ++i) {
      if (menu.Items()->Items(i)->Visible()) items_.push_back(menu.Items()->Items(i));
    }
  }

  void Open(int x, int y) {
    int width = 80, height = 4;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    for (TMenuItem* item : items_) {
      height += item->IsLine() ? kLineHeight : kItemHeight;
      SIZE text{}, keys{};
      const std::string caption = StripHotkey(item->Caption());
      GetTextExtentPoint32(dc, caption.c_str(), int(caption.size()), &text);
      const std::string shortCut = ShortCutToText(item->ShortCut());
      GetTextExtentPoint32(dc, shortCut.c_str(), int(shortCut.size()), &keys);
      width = std::max(width, int(text.cx + keys.cx) + 3 * kMargin);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    SetBounds(x, y, width, height);
    HandleNeeded();
    SetWindowPos(Handle(), HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetCapture(Handle());
    KeyTarget() = Handle();
  }

  void Dispatch(TMessage& message) override {
    switch (message.Msg) {
      case WM_MOUSEMOVE:
        Highlight(ItemAt(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)));
        return;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN: {
        const POINT at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        if (at.x < 0 || at.y < 0 || at.x >= Width() || at.y >= Height()) Close(nullptr);
        return;
      }
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        const int index = ItemAt(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
        if (index >= 0) Choose(index);
        return;
      }
      case WM_KEYDOWN:
        Key(WORD(message.WParam));
        return;
      case WM_CAPTURECHANGED:
        if (!closing_) Close(nullptr);
        return;
      default:
        break;
    }
    TCustomControl::Dispatch(message);
  }

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.WindowClass.style |= CS_SAVEBITS | kDropShadowClassStyle;
    params.WndParent = nullptr;
  }

  void Notification(TComponent* component, TOperation operation) override {
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == menu_) {
      menu_ = nullptr;
      items_.clear();
      Close(nullptr);
    }
  }

  void Paint() override {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clMenu);
    canvas->FillRect(ClientRect());
    canvas->Font()->Assign(Font());
    SetBkMode(canvas->Handle(), TRANSPARENT);
    int top = 2;
    for (int i = 0; i < int(items_.size()); ++i) {
      TMenuItem* item = items_[size_t(i)];
      if (item->IsLine()) {
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->MoveTo(2, top + kLineHeight / 2 - 1);
        canvas->LineTo(Width() - 4, top + kLineHeight / 2 - 1);
        canvas->Pen()->SetColor(clBtnHighlight);
        canvas->MoveTo(2, top + kLineHeight / 2);
        canvas->LineTo(Width() - 4, top + kLineHeight / 2);
        top += kLineHeight;
        continue;
      }
      TRect rect = Rect(1, top, Width() - 3, top + kItemHeight);
      const bool highlighted = i == highlighted_ && item->Enabled();
      if (highlighted) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->FillRect(rect);
      }
      canvas->Font()->SetColor(!item->Enabled() ? clGrayText : highlighted ? clHighlightText : clMenuText);
      TRect text = Rect(kMargin, top, Width() - kMargin, top + kItemHeight);
      const std::string caption = item->Caption();
      DrawText(canvas->Handle(), caption.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      const std::string shortCut = ShortCutToText(item->ShortCut());
      if (!shortCut.empty()) {
        DrawText(canvas->Handle(), shortCut.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
      if (item->Checked()) {
        TRect mark = Rect(4, top + kItemHeight / 2 - 3, 10, top + kItemHeight / 2 + 3);
        canvas->Brush()->SetColor(canvas->Font()->Color());
        canvas->FillRect(mark);
      }
      top += kItemHeight;
    }
  }

 private:
  int ItemAt(int x, int y) const {
    if (x < 0 || x >= Width()) return -1;
    int top = 2;
    for (int i = 0; i < int(items_.size()); ++i) {
      const int height = items_[size_t(i)]->IsLine() ? kLineHeight : kItemHeight;
      if (y >= top && y < top + height) return items_[size_t(i)]->IsLine() ? -1 : i;
      top += height;
    }
    return -1;
  }

  void Highlight(int index) {
    if (index == highlighted_) return;
    highlighted_ = index;
    Invalidate();
  }

  void Key(WORD key) {
    const int count = int(items_.size());
    switch (key) {
      case VK_ESCAPE:
        Close(nullptr);
        return;
      case VK_RETURN:
        if (highlighted_ >= 0) Choose(highlighted_);
        return;
      case VK_DOWN:
      case VK_UP: {
        for (int step = 1; step <= count; ++step) {
          const int next = key == VK_DOWN ? (std::max(highlighted_, -1) + step) % count
                                          : ((highlighted_ < 0 ? 0 : highlighted_) - step + 2 * count) % count;
          if (!items_[size_t(next)]->IsLine() && items_[size_t(next)]->Enabled()) {
            Highlight(next);
            return;
          }
        }
        return;
      }
      default:
        for (int i = 0; i < count; ++i) {
          if (items_[size_t(i)]->Enabled() && IsAccel(key, items_[size_t(i)]->Caption())) {
            Choose(i);
            return;
          }
        }
        return;
    }
  }

  void Choose(int index) {
    TMenuItem* item = items_[size_t(index)];
    if (!item->Enabled() || item->Count() > 0) return;
    Close(item);
  }

  // Hides the window and posts the chosen item's command; the window goes through the queue.
  void Close(TMenuItem* chosen) {
    if (closing_) return;
    closing_ = true;
    if (HandleAllocated() && KeyTarget() == Handle()) KeyTarget() = nullptr;
    if (HandleAllocated()) {
      if (GetCapture() == Handle()) ReleaseCapture();
      ShowWindow(Handle(), SW_HIDE);
    }
    if (chosen) PostMenuCommand(chosen);
    if (menu_) menu_->RemoveFreeNotification(this);
    Release();
  }

  TPopupMenu* menu_;
  std::vector<TMenuItem*> items_;
  int highlighted_ = -1;
  bool closing_ = false;
};

}  // namespace

namespace platform {

HWND ClassicMenuKeyTarget() { return KeyTarget() && IsWindow(KeyTarget()) ? KeyTarget() : nullptr; }

void ClassicMenuPresenter::Popup(TPopupMenu& menu, int x, int y) {
  auto* window = new ClassicMenuWindow(menu);
  window->Open(x, y);
}

}  // namespace platform
