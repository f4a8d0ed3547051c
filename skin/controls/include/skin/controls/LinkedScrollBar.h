// One skinned scroll bar that a wrapped platform control (a memo, the rich edit, a list or tree
// view) links and drives without owning it: freed first, it is forgotten; the control freed first
// takes its handlers off it, so a bar moved later calls into nothing freed. The bar's lines and
// pages are the window's own: its arrows, track, keys and wheel ask the window to scroll.
#pragma once

#include <functional>

#include "vcl/Component.h"
#include "win32/Windows.h"

class TspSkinScrollBar;
class TWinControl;

class TspLinkedScrollBar {
 public:
  // `holder` is the control that hears the bar's free notification.
  explicit TspLinkedScrollBar(TComponent& holder) : holder_(holder) {}
  ~TspLinkedScrollBar() { Release(); }
  TspLinkedScrollBar(const TspLinkedScrollBar&) = delete;
  TspLinkedScrollBar& operator=(const TspLinkedScrollBar&) = delete;

  TspSkinScrollBar* Bar() const { return bar_; }
  // Links `bar` (null unlinks), its OnChange running `changed` (a drag of its thumb, a position
  // set by a program); a bar linked before loses the handlers given to it. A line or a page of the
  // bar is sent to `control`'s window as `message` (WM_VSCROLL or WM_HSCROLL) with the step's
  // code, as the window's own bar would send it, and `stepped` then brings the bar in step.
  void Link(TspSkinScrollBar* bar, std::function<void()> changed, TWinControl& control, UINT message,
            std::function<void()> stepped);
  // Takes over the arrow buttons of the linked bar too (the bar then leaves its Position alone).
  void TakeButtons(std::function<void()> up, std::function<void()> down);
  // Forgets the bar when it is the removed component.
  void Forget(TComponent* component, TOperation operation);

 private:
  void Release();

  TComponent& holder_;
  TspSkinScrollBar* bar_ = nullptr;
  bool buttons_ = false;
};

namespace SkinControls {

// Scrolls `window` to `position` with SB_THUMBPOSITION in `message` (WM_VSCROLL or WM_HSCROLL);
// a position past the 16-bit high word follows as SB_THUMBPOSITION32 with all 32 bits.
void SendThumbPosition(HWND window, UINT message, int position);

}  // namespace SkinControls
