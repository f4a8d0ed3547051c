// Skin objects with a state of their own: the two-state switch, the frame animation (which may
// also serve as a command button) and the user object the application paints.
#pragma once

#include <cstdint>

#include "skin/forms/SkinObjects.h"

enum TSwitchState : std::uint8_t { swsOn, swsOff };

// Shows its active image exactly while it is on; hovering changes nothing.
class TspSkinSwitchObject : public TspActiveSkinObject {
 public:
  TspSkinSwitchObject(TspSkinnedForm* form, const TspDataSkinSwitch* record) : TspActiveSkinObject(form, record) {}
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // Sets the state, draws it and tells the form.
  void SetState(TSwitchState state);
  // Sets the state without drawing or event; "on" shows at once, without a transition.
  void SimpleSetState(TSwitchState state);

  TSwitchState FSwitchState = swsOff;
};

// Frames side by side in the active picture, each of the normal image's size, run by the form's
// animation timer.
class TspSkinAnimateObject : public TspActiveSkinObject {
 public:
  TspSkinAnimateObject(TspSkinnedForm* form, const TspDataSkinAnimate* record);
  void Draw(TCanvas* canvas, bool update) override;
  void DblClick() override;
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseUp(int x, int y, TMouseButton button) override;
  void MouseEnter() override;
  void MouseLeave() override;

  void Start();
  void Stop();
  // One 25 ms tick of the animation timer.
  void ChangeFrame();
  // While hot, and not pressed over a down image, the next frame shows.
  bool AnimationStep() override;
  // Moves to a frame, wrapping around in the running direction, and draws it.
  void SetFrame(int index);
  void DoCommand();
  void TrackMenu();

  bool FMenuShowing = false;
  int FFrameIndex = 1;
  TMenuItem* FLinkedMenuItem = nullptr;
  bool FPressed = false;
  bool FMenuUpward = false;
  bool FForward = true;
  // Names other code reads, bound to the record.
  const int& countframes;
  const bool& buttonstyle;
  const TStdCommand& command;
  // The record's interval, no shorter than the timer's 25 ms tick, which cannot keep a shorter one.
  int TimerInterval() const;

 private:
  // Milliseconds counted toward the next frame.
  int elapsed_ = 25;
  const TspDataSkinAnimate& AnimateRecord() const { return RecordAs<TspDataSkinAnimate>(); }
  void Hover(bool inside);
};

// An area of the picture the application paints through the form's OnPaintEvent.
class TspUserObject : public TspActiveSkinObject {
 public:
  TspUserObject(TspSkinnedForm* form, const TspDataUserObject* record) : TspActiveSkinObject(form, record) {}
  void Draw(TCanvas* canvas, bool update) override;
};
