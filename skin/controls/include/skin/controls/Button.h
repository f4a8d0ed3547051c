// The skinned push button: faces from a "button" record (normal, hot, pressed, disabled), the
// morph and frame strip between them, auto-repeat, exclusive groups, the modal result, Enter and
// Escape, accelerators and the action link; a built-in flat look without a skin.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "skin/controls/ButtonLayout.h"
#include "skin/controls/ButtonState.h"
#include "skin/controls/SkinControl.h"
#include "skin/data/SkinTypes.h"
#include "vcl/ImgList.h"

class TspDataSkinButtonControl;

namespace SkinControls {

// A button's view of its "button" record, read in place: it looks the record up through the
// control's own skin and record index at each use, so a skin that changes or goes leaves nothing
// stale behind. Without a record it gives the built-in colours and empty images.
class TspButtonSkin {
 public:
  // `skin` and `index` are the control's own members, which live as long as this view.
  void Bind(TspSkinData* const* skin, const int* index) {
    skin_ = skin;
    index_ = index;
  }
  // A new paint: the frame that stood in for the hot face last time is dropped.
  void StartPaint() { frameFace_.reset(); }
  // A flat speed button never morphs, whatever its record says.
  void SetMorphingOff(bool value) { morphingOff_ = value; }

  bool HaveRecord() const { return Record() != nullptr; }
  std::string FontName() const;
  TFontStyles FontStyle() const;
  int FontHeight() const;
  TColor FontColor() const;
  TColor ActiveFontColor() const;
  TColor DownFontColor() const;
  TColor DisabledFontColor() const;
  // The hot face falls back to the normal one, the pressed face to the hot one.
  TRect ActiveSkinRect() const;
  TRect DownSkinRect() const;
  TRect DisabledSkinRect() const;
  bool Morphing() const;
  TMorphKind MorphKind() const;
  TRect AnimateSkinRect() const;
  int FrameCount() const;
  int AnimateInterval() const;
  bool ShowFocus() const;

  // Frame k (1-based) of the strip beside or below each other.
  TRect FrameRect(int frame, const TRect& normal) const;
  // While the strip plays, its frame stands in for the hot face (towards it) or the normal one
  // until the next paint.
  void ApplyFrame(const TspButtonState& state, bool animating, TRect& normal);
  // The caption colour of a face.
  TColor CaptionColor(bool enabled, bool useSkinFontColor, TColor defaultColor, bool down, bool mouseIn) const;
  bool HasDisabledFace() const;
  bool HasFrameStrip() const;
  bool HasMenuMarker() const;
  bool HasFlatMenuMarker() const;
  // Draws the marker of `picture` centred in R: the down marker when `down`, else the active one
  // when `active`, else the flat one when `flat`, else the normal one; its fixed transparent
  // colour shows the face beneath. The active marker falls back to the normal one, the down one
  // to the active one and the flat one to the normal one.
  void DrawMenuMarker(TCanvas* C, TBitmap* picture, const TRect& R, bool active, bool down, bool flat) const;

 private:
  const TspDataSkinButtonControl* Record() const;

  TspSkinData* const* skin_ = nullptr;
  const int* index_ = nullptr;
  std::optional<TRect> frameFace_;
  bool morphingOff_ = false;
};

// A skin that is loaded and lets effects (morph, frame strip) run.
bool SkinEffectsOn(const TspSkinData* skin);
// Fills an empty glyph from the image an action's list holds for it; true when it did.
bool GlyphFromAction(TBitmap* glyph, TObject* action);
// Composes a button's face into B: a blend of the normal and hot faces while a morph runs on an
// enabled button, else one face: disabled, pressed, hot (`active`) or normal.
using TspButtonFaceBuilder = std::function<void(TBitmap* B, const TRect& R, bool down, bool mouseIn)>;
void ComposeButtonFace(TBitmap* B, const TspButtonSkin& skin, const TRect& normal, double morphFactor, bool morphing,
                       bool enabled, bool pressed, bool active, const TspButtonFaceBuilder& build);
// Releases the down members of `group` among `self`'s siblings of class T.
template <class T>
void ReleaseGroup(T* self, int group) {
  TWinControl* parent = self->Parent();
  if (!parent) return;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* other = dynamic_cast<T*>(parent->Controls(i));
    if (other && other != self && other->GroupIndex() == group && other->Down()) other->SetDown(false);
  }
}

// What the push button (`Base` the windowed control) and the speed button (the windowless one)
// share: the state machine and record view they hold, the properties that only reach those, the
// skin's sizing and change, effects, action glyphs, image-list removal and the enabled and text
// changes. `Button` is the class built on it, whose ButtonClick clicks and whose siblings form
// the exclusive groups. Instantiated for those two in ButtonControl.cpp.
template <class Base, class Button>
class TspButtonControl : public Base, public TspButtonHost, public TspButtonGlyphProperties<Button> {
 public:
  explicit TspButtonControl(TComponent* owner);
  ~TspButtonControl() override;

  TCustomImageList* ImageList = nullptr;
  bool UseSkinSize = true;
  bool UseSkinFontColor = true;
  bool RepeatMode() const { return state_.RepeatMode; }
  void SetRepeatMode(bool value) { state_.RepeatMode = value; }
  int RepeatInterval() const { return state_.RepeatInterval; }
  void SetRepeatInterval(int value) { state_.RepeatInterval = value; }
  bool AllowAllUp() const { return state_.AllowAllUp; }
  void SetAllowAllUp(bool value) { state_.AllowAllUp = value; }
  bool Down() const { return state_.Down; }
  void SetDown(bool value) { state_.SetDown(value); }
  int GroupIndex() const { return state_.GroupIndex; }

  bool HotLook() const { return state_.HotLook; }
  double MorphFactor() const { return state_.MorphFactor; }
  bool IsMorphing() const { return state_.Morphing(); }
  bool EnableMorphing() const;
  bool EnableAnimation() const;
  void RefreshButton() { state_.Refresh(); }

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  // The frame strip's count and pace, and its frame in place of a face while it plays.
  void GetSkinData() override;
  // A button that is hot or focused shows the new skin's hot face at once.
  void ChangeSkinData() override;
  // The skin's size only with UseSkinSize or a nine-part face; else the faces are stretched.
  void CalcSize(int& W, int& H) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateControlSkinImage(TBitmap*) override {}
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void ActionChange(TObject* sender, bool checkDefaults) override;
  void Notification(TComponent* component, TOperation operation) override;

  // Host of the state machine.
  TComponent* ButtonComponent() override { return this; }
  void ButtonRepaint() override { this->Repaint(); }
  void ButtonClicked() override { static_cast<Button*>(this)->ButtonClick(); }
  bool ButtonMorphing() override { return EnableMorphing() && this->SkinRecordIndex != -1; }
  bool ButtonAnimating() override;
  void ButtonReleaseGroup() override { ReleaseGroup(static_cast<Button*>(this), GroupIndex()); }

  TspButtonState state_{*this};
  TspButtonSkin skin_;
};

}  // namespace SkinControls

class TspSkinButton : public SkinControls::TspButtonControl<TspSkinCustomControl, TspSkinButton> {
 public:
  explicit TspSkinButton(TComponent* owner);

  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  bool CanFocused() const { return canFocused_; }
  void SetCanFocused(bool value);
  void SetGroupIndex(int value);
  bool Cancel = false;
  bool Default() const { return default_; }
  void SetDefault(bool value);
  int ModalResult = 0;
  // The space key presses and releases the button.
  bool SpaceClicks = true;

  bool AnswersEnter() const { return answersEnter_; }
  int AnimateFrame() const { return state_.AnimateFrame; }
  bool IsFocused();
  bool HasFocus();
  virtual void ButtonClick();
  void Click() override;

  void GetSkinData() override;
  void Dispatch(TMessage& message) override;
  void WndProc(TMessage& message) override;

 protected:
  virtual void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn);
  // The face content (image list or glyph) in `R`; subclasses (menu buttons) add theirs.
  virtual void DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn);
  void Paint() override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateWnd() override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseEntered();
  void MouseLeft();

  bool ButtonFocused() override { return IsFocused(); }

  bool PressedLook();
  void FocusChanged(TControl* sender);
  // Whether the Space key went down on this button since its last release or focus loss; clears it.
  bool TakeSpacePress();

 private:
  void CreateStretchButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn);
  void FinishFace(TCanvas* canvas, const TRect& content, bool ADown, bool AMouseIn);

  int imageIndex_ = -1;
  bool canFocused_ = true;
  bool losingFocus_ = false;  // inside WM_KILLFOCUS
  bool spacePressed_ = false;  // the Space key went down here and has not come up
  bool default_ = false;
  bool answersEnter_ = false;
};

extern template class SkinControls::TspButtonControl<TspSkinCustomControl, TspSkinButton>;
