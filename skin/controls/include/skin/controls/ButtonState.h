// The state machine every skinned push and speed button shares: press, release, hover, exclusive
// groups, auto-repeat, the morph between the normal and the hot face and the frame animation,
// over a small host interface for repaints, clicks and timers.
#pragma once

#include "skin/controls/MorphTimer.h"
#include "skin/draw/MorphFactor.h"
#include "vcl/Component.h"
#include "vcl/Timer.h"

namespace SkinControls {

// What the state machine asks of the button that holds it.
class TspButtonHost {
 public:
  virtual ~TspButtonHost() = default;
  // The owner of the button's timers.
  virtual TComponent* ButtonComponent() = 0;
  virtual void ButtonRepaint() = 0;
  // The button's click (modal result, action or OnClick).
  virtual void ButtonClicked() = 0;
  // Focused and focusable (always false without a window).
  virtual bool ButtonFocused() = 0;
  // The skin's effects are on and the record asks for morphing (and one is in use).
  virtual bool ButtonMorphing() = 0;
  // A skin record with a frame strip is in use and the skin's effects are on.
  virtual bool ButtonAnimating() = 0;
  // Releases the other down members of the button's group.
  virtual void ButtonReleaseGroup() = 0;
};

class TspButtonState {
 public:
  explicit TspButtonState(TspButtonHost& host);
  ~TspButtonState();
  TspButtonState(const TspButtonState&) = delete;
  TspButtonState& operator=(const TspButtonState&) = delete;

  bool Down = false;
  int GroupIndex = 0;
  bool AllowAllUp = false;
  bool RepeatMode = false;
  int RepeatInterval = 100;
  // The mouse is over the button (or it is the default button while focus is elsewhere).
  bool HotLook = false;
  bool MousePressed = false;
  // A left press on a grouped button already down: its release over the button lets it up where
  // AllowAllUp permits.
  bool RePressed = false;
  // 0 shows the normal face, 1 the hot face.
  TspMorphFactor MorphFactor;
  // The frame strip: current frame (0 idle), direction (true towards the hot look) and the
  // record's frame count and interval.
  int AnimateFrame = 0;
  bool AnimateForward = true;
  int FrameCount = 0;
  int AnimateInterval = 0;

  // Stores Down; a down grouped button without AllowAllUp releases the rest of its group.
  void SetDown(bool value);
  // Morphs towards the current look when morphing, else repaints.
  void ReDraw();
  void StartMorph() { morph_.Start(); }
  void StopMorph() { morph_.Stop(); }
  void StartAnimate(bool forward);
  void StopAnimate();
  void StartRepeat();
  void StopRepeat();
  bool Morphing() const { return morph_.Running(); }
  bool Animating() const { return animateTimer_ != nullptr; }
  bool Repeating() const { return repeatTimer_ != nullptr; }
  // Clears the hot look and Down (field only), resets the morph, stops the animation, repaints.
  void Refresh();

  // The mouse came over the button; `redraw` when the button's look changes by it.
  void Enter(bool redraw);
  // The mouse left; `keepHot` keeps the hot look (the default button).
  void Leave(bool keepHot, bool redraw);
  // The left button went down and up on the button.
  void Press();
  void Release();

  // One morph step; public for the timer and tests.
  void DoMorph() { morph_.Tick(); }
  void DoAnimate();

 private:
  bool Active() { return HotLook || host_.ButtonFocused(); }
  void RepeatTick();
  TTimer* NewTimer(int interval, void (TspButtonState::*tick)());
  static void FreeTimer(TTimer*& timer);

  TspButtonHost& host_;
  TspMorphTimer morph_;
  TTimer* animateTimer_ = nullptr;
  TTimer* repeatTimer_ = nullptr;
};

}  // namespace SkinControls
