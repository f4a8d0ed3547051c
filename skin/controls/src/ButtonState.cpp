// Press, release, hover, groups, repeat, morph and frame animation of the skinned buttons.
#include "skin/controls/ButtonState.h"

namespace SkinControls {

// Turns mouse events into the state of a button and reports back through its host, which repaints,
// receives clicks and releases the rest of a group. Press and Release go through SetDown, which
// also drives the morph, while Enter and Leave start the frame animation and control repeating. An
// ungrouped button clicks on release, a grouped one as it goes down. The two timers call back into
// this object, so they must not outlive it.
TspButtonState::TspButtonState(TspButtonHost& host)
    : host_(host),
      morph_(MorphFactor, {.owner = [this] { return host_.ButtonComponent(); },
                           .hot = [this] { return Active(); },
                           .morphing = [this] { return host_.ButtonMorphing(); },
                           .repaint = [this] { host_.ButtonRepaint(); }}) {}

TspButtonState::~TspButtonState() {
  morph_.Stop();
  FreeTimer(animateTimer_);
  FreeTimer(repeatTimer_);
}

TTimer* TspButtonState::NewTimer(int interval, void (TspButtonState::*tick)()) {
  auto* timer = new TTimer(host_.ButtonComponent());
  // An interval of zero would disable a TTimer, so the shortest one used is 1 ms.
  timer->SetInterval(unsigned(interval > 0 ? interval : 1));
  timer->SetOnTimer([this, tick](TObject*) { (this->*tick)(); });
  return timer;
}

void TspButtonState::FreeTimer(TTimer*& timer) {
  // The member is cleared before the timer is freed, so it never points at a timer being
  // destroyed.
  TTimer* gone = timer;
  timer = nullptr;
  if (gone) gone->Free();
}

void TspButtonState::SetDown(bool value) {
  Down = value;
  if (host_.ButtonMorphing()) {
    // Going down jumps straight to the full morph, while coming up fades from there.
    if (value) {
      MorphFactor = 1;
      StopMorph();
    } else {
      StartMorph();
    }
  }
  host_.ButtonRepaint();
  if (GroupIndex != 0 && Down && !AllowAllUp) host_.ButtonReleaseGroup();
}

void TspButtonState::ReDraw() {
  if (host_.ButtonMorphing()) {
    StartMorph();
  } else {
    host_.ButtonRepaint();
  }
}

void TspButtonState::StartAnimate(bool forward) {
  // Stopping comes first because it also resets AnimateFrame, which is set just below.
  StopAnimate();
  AnimateForward = forward;
  AnimateFrame = forward ? 1 : FrameCount;
  animateTimer_ = NewTimer(AnimateInterval, &TspButtonState::DoAnimate);
}

void TspButtonState::StopAnimate() {
  AnimateFrame = 0;
  FreeTimer(animateTimer_);
}

// With FrameCount 3, a forward run starts at 1 and steps to 2, 3 and 4, where it stops and the
// frame returns to 0. A backward run starts at 3 and steps to 2, 1 and 0.
void TspButtonState::DoAnimate() {
  if (AnimateForward) {
    if (AnimateFrame <= FrameCount) {
      ++AnimateFrame;
      host_.ButtonRepaint();
    }
    if (AnimateFrame > FrameCount) StopAnimate();
  } else {
    if (AnimateFrame >= 0) {
      --AnimateFrame;
      host_.ButtonRepaint();
    }
    if (AnimateFrame <= 0) StopAnimate();
  }
}

void TspButtonState::StartRepeat() {
  FreeTimer(repeatTimer_);
  repeatTimer_ = NewTimer(RepeatInterval, &TspButtonState::RepeatTick);
}

void TspButtonState::RepeatTick() { host_.ButtonClicked(); }

void TspButtonState::StopRepeat() { FreeTimer(repeatTimer_); }

void TspButtonState::Refresh() {
  // The fields are set directly rather than through SetDown, so no fade starts.
  HotLook = false;
  Down = false;
  if (host_.ButtonMorphing()) MorphFactor = 0;
  if (Animating()) StopAnimate();
  host_.ButtonRepaint();
}

void TspButtonState::Enter(bool redraw) {
  HotLook = true;
  if (redraw) {
    if (Down) {
      if (host_.ButtonMorphing()) MorphFactor = 1;
      host_.ButtonRepaint();
    } else {
      if (host_.ButtonAnimating()) StartAnimate(true);
      ReDraw();
    }
  }
  // Repeating resumes when the mouse comes back with the button still held; Leave stopped it.
  if (Down && GroupIndex == 0 && RepeatMode) StartRepeat();
}

void TspButtonState::Leave(bool keepHot, bool redraw) {
  if (!keepHot) HotLook = false;
  if (redraw) {
    if (host_.ButtonAnimating()) StartAnimate(false);
    ReDraw();
  }
  if (Down && GroupIndex == 0 && Repeating()) StopRepeat();
}

// A grouped button that is already down only notes the second press in RePressed; Release decides
// whether that lets it up.
void TspButtonState::Press() {
  if (Animating()) StopAnimate();
  MousePressed = true;
  if (!Down) {
    HotLook = true;
    SetDown(true);
    if (GroupIndex == 0) {
      if (RepeatMode) StartRepeat();
    } else {
      host_.ButtonClicked();
    }
    RePressed = false;
  } else if (GroupIndex != 0) {
    RePressed = true;
  }
}

void TspButtonState::Release() {
  MousePressed = false;
  if (GroupIndex == 0) {
    // Read before SetDown clears it, since only a button that was really down may click.
    const bool wasDown = Down;
    if (HotLook) {
      SetDown(false);
      StopRepeat();
      if (wasDown) host_.ButtonClicked();
    } else {
      // Released off the button: no click, and no repaint of a face the mouse already left.
      Down = false;
      StopRepeat();
    }
  } else if (Down && AllowAllUp && RePressed && HotLook) {
    // A grouped button comes up only on a second press released over it, and only where AllowAllUp
    // permits the group to have none down.
    SetDown(false);
    host_.ButtonClicked();
  }
}

}  // namespace SkinControls
