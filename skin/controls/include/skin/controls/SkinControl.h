// The windowed skinned control bases: TspSkinControl binds a control to a skin record by name and
// paints it off-screen (blended over its parent when asked); TspSkinCustomControl draws a
// nine-part face, sizes the control to what the face allows and cuts its window region.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skin/controls/NinePartBinding.h"
#include "skin/controls/NinePartGeometry.h"
#include "skin/controls/SkinBinding.h"
#include "vcl/Controls.h"

class TspSkinData;

namespace SkinControls {
// Tells every child of `control` that its parent's image changed: WM_CHECKPARENTBG to windowed
// children (creating their windows first), the same message performed on windowless ones.
void CheckControlsBackground(TWinControl* control);
}  // namespace SkinControls

class TspSkinControl : public TspSkinBinding<TCustomControl> {
 public:
  explicit TspSkinControl(TComponent* owner) : TspSkinBinding<TCustomControl>(owner) {}

  // A blended control also passes the change on to its children.
  void CheckParentBackground() override;
  void CheckControlsBackground() { SkinControls::CheckControlsBackground(this); }

  bool InWMPaint = false;

  void Dispatch(TMessage& message) override;

 protected:
  // A press on an unfocused control focuses it first; false when the focus did not come (the
  // press is then dropped).
  bool FocusOnPress();
  // Run first in the window procedure of a control that takes the focus on a press: true when
  // `message` is to be dropped, a press that brought no focus or the command the focusing caused.
  bool DropsForFocus(const TMessage& message);
  // The messages of a bar the user moves by mouse and arrow keys: the background erase paints the
  // face, a focus change repaints a focusable bar, which also takes the arrow keys. True when
  // handled; `inherited` is the caller's inherited handling, which runs first where there is one.
  template <class F>
  bool DispatchBarFocus(TMessage& message, bool canFocus, F&& inherited) {
    if (!IsBarFocusMessage(message.Msg)) return false;
    if (message.Msg != WM_ERASEBKGND) inherited();
    FinishBarFocus(message, canFocus);
    return true;
  }
  // Set while a press focuses the control: the command it causes meanwhile is dropped.
  bool FocusingByClick = false;

 private:
  static bool IsBarFocusMessage(UINT msg);
  void FinishBarFocus(TMessage& message, bool canFocus);
};

class TspSkinCustomControl : public TspNinePartBinding<TspSkinControl> {
 public:
  explicit TspSkinCustomControl(TComponent* owner) : TspNinePartBinding<TspSkinControl>(owner) {}

  virtual void SetControlRegion();
  // The window region that the control last gave its window (the window owns it), or null.
  HRGN WindowRegion() const { return windowRegion_; }

  bool BorderStripPaint = false;
  bool DrawSkinClient = true;

 protected:
  bool UsesMask() const override { return true; }
  void FaceChanged() override;
  void ClientStretchResized() override { CheckControlsBackground(); }
  void CreateSkinControlImage(TBitmap* B, TBitmap* picture, const TRect& R) override;
  void CreateControlRegion();
  void Paint() override;
  void CreateWnd() override;

 private:
  void PaintBorderStrips();

  HRGN windowRegion_ = nullptr;
};
