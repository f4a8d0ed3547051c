// The keyboard of a row of windowless items held by one focusable window.
#include "skin/controls/BarKeyboard.h"

#include <algorithm>
#include <utility>

#include "vcl/ControlInput.h"
#include "vcl/ControlMessages.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Rects.h"
#include "win32/ScopedSaveDC.h"
#include "win32/SysColors.h"
#include "win32/Windows.h"

namespace SkinControls {

// Takes over the host's window procedure: messages reach HostProc first, which passes on to the
// saved procedure what it does not handle itself. The destructor writes to the host again, so this
// object has to go while the host still exists.
TspBarKeyboard::TspBarKeyboard(TWinControl& host, TspItemTest isItem, TspItemPress press)
    : host_(host), isItem_(std::move(isItem)), press_(std::move(press)) {
  previousProc_ = host_.WindowProc;
  host_.WindowProc = [this](TMessage& message) { HostProc(message); };
  host_.SetTabStop(true);
}

// Puts back the procedure found at construction. Hooks on one host must therefore be undone in
// reverse order, or a later one still in place is lost here.
TspBarKeyboard::~TspBarKeyboard() { host_.WindowProc = previousProc_; }

// Builds the list afresh on each call, so an item that was hidden, disabled or moved since the
// last key is accounted for at once.
std::vector<TControl*> TspBarKeyboard::Items() const {
  std::vector<TControl*> items;
  for (int i = 0; i < host_.ControlCount(); ++i) {
    TControl* control = host_.Controls(i);
    if (control && control->Parent() == &host_ && control->Visible() && control->Enabled() && isItem_(*control))
      items.push_back(control);
  }
  // Left edge first, then top: items at (40,0), (0,30) and (0,0) come out as (0,0), (0,30),
  // (40,0). Items at the same place keep their child order.
  std::stable_sort(items.begin(), items.end(), [](const TControl* a, const TControl* b) {
    return std::pair(a->Left(), a->Top()) < std::pair(b->Left(), b->Top());
  });
  return items;
}

TControl* TspBarKeyboard::Marked() const {
  const std::vector<TControl*> items = Items();
  if (items.empty()) return nullptr;
  // chosen_ is only compared here, not dereferenced, so it may name a control that has left the
  // row; the first item then takes the mark.
  return std::find(items.begin(), items.end(), chosen_) != items.end() ? chosen_ : items.front();
}

void TspBarKeyboard::SetMarked(TControl* item) {
  if (item == Marked()) return;
  // InvalidateMark works on the current mark, so it runs before the change for the old place and
  // after it for the new one.
  InvalidateMark();
  chosen_ = item;
  InvalidateMark();
}

bool TspBarKeyboard::MarkShown() const { return host_.HandleAllocated() && host_.Focused() && Marked(); }

// Stops at the ends without wrapping: with 4 items, Right at 3 stays at 3. A result of -1 means
// that the key does not move the mark.
int TspBarKeyboard::Step(WORD key, int at, int count) {
  if (count <= 0) return -1;
  switch (key) {
    case VK_UP:
    case VK_LEFT: return std::max(0, at - 1);
    case VK_DOWN:
    case VK_RIGHT: return std::min(count - 1, at + 1);
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    default: return -1;
  }
}

bool TspBarKeyboard::KeyDown(WORD key, TShiftState shift) {
  if (!shift.Empty()) return false;
  const std::vector<TControl*> items = Items();
  if (items.empty()) return false;
  TControl* marked = Marked();
  if (IsPressKey(key)) {
    // The press may close the window or free the host: nothing of this object is used after it.
    press_(*marked);
    return true;
  }
  const int at = int(std::find(items.begin(), items.end(), marked) - items.begin());
  const int to = Step(key, at, int(items.size()));
  if (to < 0) return false;
  SetMarked(items[std::size_t(to)]);
  return true;
}

TRect TspBarKeyboard::MarkRect(const TControl& item) const {
  TRect r = item.BoundsRect();
  InflateRect(&r, -MarkInset, -MarkInset);
  return r;
}

void TspBarKeyboard::InvalidateMark() {
  if (!host_.HandleAllocated()) return;
  TControl* marked = Marked();
  if (!marked) return;
  TRect r = marked->BoundsRect();
  const TRect mark = MarkRect(*marked);
  UnionRect(&r, &r, &mark);
  InvalidateRect(host_.Handle(), &r, TRUE);
}

void TspBarKeyboard::PaintMark(HDC dc) {
  TControl* marked = Marked();
  if (!marked) return;
  const TRect r = MarkRect(*marked);
  platform::ScopedSaveDC save(dc);
  SetTextColor(dc, ColorToRGB(clBtnText));
  SetBkColor(dc, ColorToRGB(clBtnFace));
  DrawFocusRect(dc, &r);
}

void TspBarKeyboard::HostProc(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      previousProc_(message);
      // Added after the host's own answer, which would otherwise overwrite it.
      message.Result |= DLGC_WANTARROWS;
      return;
    case CM_WANTSPECIALKEY:
      // Enter presses the marked item rather than the dialog's default button.
      if (message.WParam == VK_RETURN && Marked()) {
        message.Result = 1;
        return;
      }
      break;
    case WM_KEYDOWN:
      if (KeyDown(WORD(message.WParam), KeyDataToShiftState(message.LParam))) {
        message.Result = 0;
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      previousProc_(message);
      // Focus has changed hands by now, and the repaint that follows draws or omits the mark
      // accordingly.
      InvalidateMark();
      return;
    case WM_PAINT: {
      if (!MarkShown()) break;
      // The mark goes over the host's face and its windowless children, so the host paints into
      // a context of ours first.
      if (HDC given = reinterpret_cast<HDC>(message.WParam)) {
        previousProc_(message);
        PaintMark(given);
        return;
      }
      struct PaintScope {
        HWND window;
        PAINTSTRUCT paint{};
        HDC dc = nullptr;
        ~PaintScope() {
          if (dc) EndPaint(window, &paint);
        }
      } scope{host_.Handle()};
      scope.dc = BeginPaint(scope.window, &scope.paint);
      if (!scope.dc) return;
      // Handing over the context keeps the host from calling BeginPaint itself, which would find
      // the update region already emptied.
      message.WParam = reinterpret_cast<WPARAM>(scope.dc);
      previousProc_(message);
      message.WParam = 0;
      PaintMark(scope.dc);
      return;
    }
    default:
      break;
  }
  previousProc_(message);
}

}  // namespace SkinControls
