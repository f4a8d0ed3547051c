// The part of the push and speed buttons that is one code over either base.
#include "skin/controls/Button.h"
#include "skin/controls/SpeedButton.h"

#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "vcl/ControlMessages.h"

namespace SkinControls {

// Puts the behaviour shared by the push and speed buttons on top of either base class. The skin
// reader is bound once to the addresses of skinData_ and SkinRecordIndex, so later changes to
// either are seen without binding again. GetSkinData refreshes the frame settings for a paint, and
// the handlers change state_ and ask for a repaint. The two instantiations at the end let the
// template bodies stay in this source file.
template <class Base, class Button>
TspButtonControl<Base, Button>::TspButtonControl(TComponent* owner) : Base(owner) {
  skin_.Bind(&this->skinData_, &this->SkinRecordIndex);
}

// Everything that runs over time is stopped before the members go, so no later step reaches a
// destroyed button.
template <class Base, class Button>
TspButtonControl<Base, Button>::~TspButtonControl() {
  state_.StopMorph();
  state_.StopRepeat();
  state_.StopAnimate();
}

template <class Base, class Button>
bool TspButtonControl<Base, Button>::EnableAnimation() const {
  return SkinEffectsOn(this->skinData_);
}

template <class Base, class Button>
bool TspButtonControl<Base, Button>::EnableMorphing() const {
  return skin_.Morphing() && EnableAnimation();
}

template <class Base, class Button>
bool TspButtonControl<Base, Button>::ButtonAnimating() {
  return this->SkinRecordIndex != -1 && EnableAnimation() && skin_.HasFrameStrip();
}

template <class Base, class Button>
bool TspButtonControl<Base, Button>::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinButtonControl*>(&record) != nullptr;
}

template <class Base, class Button>
void TspButtonControl<Base, Button>::GetSkinData() {
  Base::GetSkinData();
  skin_.StartPaint();
  // Without a record both values are 0, so settings of an earlier skin do not linger in state_.
  state_.FrameCount = skin_.FrameCount();
  state_.AnimateInterval = skin_.AnimateInterval();
  if (this->SkinRecordIndex == -1) return;
  skin_.ApplyFrame(state_, ButtonAnimating(), this->Face.SkinPictureRect);
}

template <class Base, class Button>
void TspButtonControl<Base, Button>::ChangeSkinData() {
  // Running effects belong to the old record's faces and end before the base switches records.
  state_.StopAnimate();
  state_.StopMorph();
  Base::ChangeSkinData();
  // A button that is already hot or focused starts with the morph finished.
  if (EnableMorphing() && this->SkinRecordIndex != -1 && (state_.HotLook || ButtonFocused())) state_.MorphFactor = 1;
}

// A stretched face fits any size, so W and H are left as they are.
template <class Base, class Button>
void TspButtonControl<Base, Button>::CalcSize(int& W, int& H) {
  if (UseSkinSize || this->Face.SkinResizeMode == 1) Base::CalcSize(W, H);
}

template <class Base, class Button>
void TspButtonControl<Base, Button>::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Base::MouseDown(button, shift, x, y);
  if (button == mbLeft) state_.Press();
}

template <class Base, class Button>
void TspButtonControl<Base, Button>::ActionChange(TObject* sender, bool checkDefaults) {
  Base::ActionChange(sender, checkDefaults);
  if (GlyphFromAction(this->glyph_.Glyph(), sender)) this->Repaint();
}

template <class Base, class Button>
void TspButtonControl<Base, Button>::Notification(TComponent* component, TOperation operation) {
  Base::Notification(component, operation);
  if (operation == opRemove && component == ImageList) ImageList = nullptr;
}

template <class Base, class Button>
void TspButtonControl<Base, Button>::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_ENABLEDCHANGED:
      Base::Dispatch(message);
      if (EnableMorphing()) {
        // The morph is stopped first; a running one could move the factor away from 0 again.
        state_.StopMorph();
        state_.MorphFactor = 0;
      }
      state_.HotLook = false;
      this->Repaint();
      return;
    case CM_TEXTCHANGED:
      Base::Dispatch(message);
      if (this->SkinRecordIndex != -1 || this->DrawDefault) this->Repaint();
      return;
    default:
      Base::Dispatch(message);
      return;
  }
}

template class TspButtonControl<TspSkinCustomControl, TspSkinButton>;
template class TspButtonControl<TspGraphicSkinCustomControl, TspSkinSpeedButton>;

}  // namespace SkinControls
