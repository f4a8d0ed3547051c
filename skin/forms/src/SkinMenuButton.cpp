// The menu push button: opening and closing its menus, keys, and its faces with the track part.
#include "skin/controls/SkinPaint.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/Glyphs.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinMenuButtons.h"
#include "vcl/ControlMessages.h"
#include "win32/Input.h"

using namespace SkinMenuButtons;

TspSkinMenuButton::TspSkinMenuButton(TComponent* owner) : TspMenuButtonOf(owner, TspGridClose::RedrawThenEvent) {
  // Space opens the menu here instead of clicking.
  SpaceClicks = false;
}

TRect TspSkinMenuButton::ToolTrackPart() const { return TRect{Width() - kTrackSize, 0, Width(), Height()}; }

void TspSkinMenuButton::RunOnClick() {
  if (OnClick) {
    TNotifyEvent handler = OnClick;
    handler(this);
  }
}

void TspSkinMenuButton::WndProc(TMessage& message) {
  if (CanFocused() && track_.SkinPopupMenu()) {
    const bool space = message.WParam == VK_SPACE;
    if (message.Msg == WM_KEYDOWN && space && !track_.TrackButtonMode && CanMenuTrack(0, 0)) {
      if (!track_.MenuOpen) OpenFromInput();
      return;
    }
    // Enter clicks once, by the push button's key-down: no second OnClick on its release.
    if (message.Msg == WM_KEYUP && space && !track_.MenuOpen && TakeSpacePress()) {
      // The button's own event only: no modal result, no action.
      SetDown(false);
      RunOnClick();
      return;
    }
  }
  TspSkinButton::WndProc(message);
}

void TspSkinMenuButton::Dispatch(TMessage& message) {
  if (message.Msg == CM_DIALOGCHAR && !track_.TrackButtonMode && CanMenuTrack(0, 0) &&
      IsAccel(WORD(message.WParam), Caption()) && CanFocus() && CanFocused()) {
    SetFocus();
    OpenFromInput();
    message.Result = 1;
    return;
  }
  TspMenuButtonOf::Dispatch(message);
}

// --- faces --------------------------------------------------------------------------------------

void TspSkinMenuButton::DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn) {
  if (TspImagesMenuItem* item = track_.FaceItem()) {
    SkinControls::DrawImageAndText(canvas, R, Margin(), Spacing(), Layout(),
                                   track_.UseImagesMenuCaption ? item->Caption : Caption(), item->ImageIndex,
                                   track_.FaceImages(), pressed, Enabled(), false, clBlack);
    return;
  }
  TspSkinButton::DrawContent(canvas, R, pressed, glyphDown, mouseIn);
}

void TspSkinMenuButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
  const std::string& name = SkinDataName();
  if (IsToolButtonName(name)) {
    // The tool-button faces follow the button's own state, not the flags.
    const TspToolFaceState look{.pressed = Down() && HotLook(), .hot = HotLook(), .menuOpen = track_.MenuOpen,
                                .trackMode = track_.TrackButtonMode};
    CreateToolFace(B, name == "toolbutton" || name == "bigtoolbutton", look, Down(), HandleAllocated() && HasFocus());
    return;
  }
  CreateRecordFace(B, R, ADown, AMouseIn);
}

void TspSkinMenuButton::CreateControlDefaultImage(TBitmap* B) {
  CreateDefaultFace(B, IsFocused(), TspPressedShift::InTrackMode);
}
