// A linked skinned scroll bar: the handlers given to it and the free notifications both ways.
#include "skin/controls/LinkedScrollBar.h"

#include <utility>

#include "skin/controls/ScrollBar.h"
#include "vcl/Controls.h"
#include "win32/WindowFrame.h"

// Ties a scroll bar to a control: changes run a callback, steps go to the control's window as
// messages, and the bar's two buttons can be taken over as well. Link releases the previous bar
// before taking a new one, and TakeButtons does nothing until a bar is linked. Release clears the
// handlers on a living bar, the button ones only if they were taken, while Forget just drops the
// pointer to a bar being destroyed.
void TspLinkedScrollBar::Release() {
  if (!bar_) return;
  bar_->OnChange = nullptr;
  bar_->OnStep = nullptr;
  if (buttons_) {
    bar_->OnUpButtonClick = nullptr;
    bar_->OnDownButtonClick = nullptr;
  }
  bar_->RemoveFreeNotification(&holder_);
  bar_ = nullptr;
  buttons_ = false;
}

void TspLinkedScrollBar::Link(TspSkinScrollBar* bar, std::function<void()> changed, TWinControl& control,
                              UINT message, std::function<void()> stepped) {
  Release();
  bar_ = bar;
  if (!bar_) return;
  bar_->FreeNotification(&holder_);
  bar_->OnChange = [changed = std::move(changed)](TObject*) {
    if (changed) changed();
  };
  // The control is captured by reference, so the link must be released before the control goes.
  bar_->OnStep = [&control, message, stepped = std::move(stepped)](TObject*, WORD code) {
    if (!control.HandleAllocated()) return;
    SendMessage(control.Handle(), message, code, 0);
    if (stepped) stepped();
  };
}

void TspLinkedScrollBar::TakeButtons(std::function<void()> up, std::function<void()> down) {
  if (!bar_) return;
  buttons_ = true;
  bar_->OnUpButtonClick = [up = std::move(up)](TObject*) { up(); };
  bar_->OnDownButtonClick = [down = std::move(down)](TObject*) { down(); };
}

void TspLinkedScrollBar::Forget(TComponent* component, TOperation operation) {
  // The bar goes: its handlers go with it.
  if (operation == opRemove && component && component == bar_) {
    bar_ = nullptr;
    buttons_ = false;
  }
}

namespace SkinControls {

// The first message has room for 16 bits only: position 70000 arrives as 4464. A second message
// then carries the full value.
void SendThumbPosition(HWND window, UINT message, int position) {
  SendMessage(window, message, MAKEWPARAM(SB_THUMBPOSITION, WORD(position)), 0);
  if (position > 0xFFFF) SendMessage(window, message, SB_THUMBPOSITION32, LPARAM(position));
}

}  // namespace SkinControls
