// The menu push button: opening and closing its menus, keys, and its faces with the track part.
#include "skin/controls/SkinPaint.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/Glyphs.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinMenuButtons.h"
#include "vcl/ControlMessages.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;
using namespace SkinMenuButtons;

TspSkinMenuButton::TspSkinMenuButton(TComponent* owner) : TspSkinButton(owner) {
  SetSkinDataName("toolmenubutton");
  // Space opens the menu here instead of clicking.
  SpaceClicks = false;
}

void TspSkinMenuButton::SetTrackButtonMode(bool value) {
  track_.TrackButtonMode = value;
  if (SkinRecordIndex == -1) Repaint();
}

void TspSkinMenuButton::GetSkinData() {
  TspSkinButton::GetSkinData();
  trackButtonRect_ = {};
  if (SkinRecordIndex == -1) return;
  if (auto* r = dynamic_cast<TspDataSkinMenuButtonControl*>(skinData_->ControlRecords[size_t(SkinRecordIndex)].get()))
    trackButtonRect_ = r->trackbuttonrect;
}

TRect TspSkinMenuButton::GetNewTrackButtonRect() const {
  return PlaceTrackRect(trackButtonRect_, Face, Width(), Height());
}

TRect TspSkinMenuButton::ToolTrackPart() const { return TRect{Width() - kTrackSize, 0, Width(), Height()}; }

bool TspSkinMenuButton::CanMenuTrack(int X, int Y) {
  if (!track_.HasMenu()) return false;
  if (!track_.TrackButtonMode) return true;
  GetSkinData();
  const TPoint p{X, Y};
  const TRect part = SkinRecordIndex != -1 && !IsToolButtonName(SkinDataName()) ? GetNewTrackButtonRect() : ToolTrackPart();
  return PtInRect(&part, p);
}

void TspSkinMenuButton::TrackMenu() {
  track_.MenuOpen = true;
  if (!track_.Open(OnShowTrackMenu, [this] { MenuClosed(true); }) && track_.MenuOpen) {
    // Nothing showed, so no close will come: the button comes up now.
    MenuClosed(false);
  }
}

void TspSkinMenuButton::MenuClosed(bool grid) {
  if (!track_.MenuOpen) return;
  track_.MenuOpen = false;
  SetDown(false);
  if (grid) {
    state_.HotLook = false;
    state_.ReDraw();
  }
  if (OnHideTrackMenu) OnHideTrackMenu(this);
}

void TspSkinMenuButton::OpenFromInput() {
  if (!Down()) SetDown(true);
  TrackMenu();
}

void TspSkinMenuButton::RunOnClick() {
  if (OnClick) {
    TNotifyEvent handler = OnClick;
    handler(this);
  }
}

void TspSkinMenuButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && CanMenuTrack(x, y)) {
    OpenFromInput();
    return;
  }
  TspSkinButton::MouseDown(button, shift, x, y);
}

void TspSkinMenuButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (track_.MenuOpen) return;
  TspSkinButton::MouseUp(button, shift, x, y);
}

void TspSkinMenuButton::Notification(TComponent* component, TOperation operation) {
  TspSkinButton::Notification(component, operation);
  if (operation == opRemove) track_.Forget(component);
}

void TspSkinMenuButton::WndProc(TMessage& message) {
  if (CanFocused() && track_.SkinPopupMenu()) {
    const bool space = message.WParam == VK_SPACE;
    if (message.Msg == WM_KEYDOWN && space && !track_.TrackButtonMode && CanMenuTrack(0, 0)) {
      if (!track_.MenuOpen) OpenFromInput();
      return;
    }
    // Enter clicks once, by the push button's key-down: no second OnClick on its release.
    if (message.Msg == WM_KEYUP && space && !track_.MenuOpen) {
      // The button's own event only: no modal result, no action.
      SetDown(false);
      RunOnClick();
      return;
    }
  }
  TspSkinButton::WndProc(message);
}

void TspSkinMenuButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_CLOSESKINMENU:
      MenuClosed(false);
      return;
    case CM_DIALOGCHAR:
      if (!track_.TrackButtonMode && CanMenuTrack(0, 0) && IsAccel(WORD(message.WParam), Caption()) && CanFocus() &&
          CanFocused()) {
        SetFocus();
        OpenFromInput();
        message.Result = 1;
        return;
      }
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      if (track_.MenuOpen) {
        // The look stays pressed while the menu shows.
        TspSkinCustomControl::Dispatch(message);
        state_.HotLook = message.Msg == CM_MOUSEENTER;
        return;
      }
      break;
    default:
      break;
  }
  TspSkinButton::Dispatch(message);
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
  if (name == "toolbutton" || name == "bigtoolbutton") {
    CreateToolButtonImage(B, true);
    return;
  }
  if (name == "resizebutton" || name == "resizetoolbutton") {
    CreateToolButtonImage(B, false);
    return;
  }
  if (track_.MenuOpen && track_.TrackButtonMode && !IsNullRect(trackButtonRect_) && !IsNullRect(skin_.DownSkinRect()) &&
      Face.SkinPicture) {
    // The hot face with its track part pressed.
    TspSkinButton::CreateButtonImage(B, skin_.ActiveSkinRect(), false, true);
    TRect source = trackButtonRect_;
    OffsetRect(&source, skin_.DownSkinRect().left, skin_.DownSkinRect().top);
    B->Canvas()->CopyRect(GetNewTrackButtonRect(), Face.SkinPicture->Canvas(), source);
  } else {
    TspSkinButton::CreateButtonImage(B, R, ADown, AMouseIn);
  }
  // A menu-button record's faces leave the marker out: it goes on the track part, so that the
  // button shows that it drops something down.
  if (skin_.HasMenuMarker()) {
    const TRect trackPart = GetNewTrackButtonRect();
    const TRect marker =
        IsNullRect(trackPart) ? TRect{Face.NewClientPartRect.right, 0, Width(), Height()} : trackPart;
    skin_.DrawMenuMarker(B->Canvas(), Face.SkinPicture, marker, AMouseIn, (ADown && AMouseIn) || track_.MenuOpen,
                         false);
  }
}

void TspSkinMenuButton::CreateToolButtonImage(TBitmap* B, bool stretched) {
  const int w = Width(), h = Height();
  B->SetSize(w, h);
  const bool pressed = Down() && HotLook();
  const TspToolFaceState look{.pressed = pressed, .hot = HotLook(), .menuOpen = track_.MenuOpen,
                              .trackMode = track_.TrackButtonMode};
  DrawToolButtonBackground(B, Face, skin_, look, stretched);
  TCanvas* canvas = B->Canvas();
  TFont* font = canvas->Font();
  SkinControls::SetCaptionFont(font, UseSkinFont, skin_.HaveRecord(), skin_.FontName(), skin_.FontHeight(),
                               skin_.FontStyle(), DefaultFont(), skinData_);
  font->SetColor(skin_.CaptionColor(Enabled(), UseSkinFontColor, DefaultFont()->Color(), pressed, HotLook()));
  if (skin_.ShowFocus() && HandleAllocated() && HasFocus()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(SkinControls::SkinColor(skinData_, &TspSkinColors::cbtnface, clBtnFace));
    canvas->DrawFocusRect(Face.NewClientPartRect);
    canvas->Brush()->SetStyle(bsClear);
  }
  const TRect client = ClientRect();
  DrawContent(canvas, TRect{client.left, client.top, client.right - kTrackSize, client.bottom}, pressed, Down(),
              HotLook());
  TRect marker{w - kTrackSize, client.top, client.right, client.bottom};
  if (pressed || track_.MenuOpen) {
    marker.top += 2;
    marker.left = w - 13;
  }
  DrawToolButtonMarker(canvas, Face, skin_, marker, look, font->Color());
}

void TspSkinMenuButton::CreateControlDefaultImage(TBitmap* B) {
  TspNinePartBinding<TspSkinControl>::CreateControlDefaultImage(B);
  TCanvas* canvas = B->Canvas();
  const int w = Width(), h = Height();
  const bool pressed = Down() && HotLook();
  const TspToolFaceState look{.pressed = pressed, .hot = HotLook(), .menuOpen = track_.MenuOpen,
                              .trackMode = track_.TrackButtonMode};
  DrawDefaultMenuButtonFace(canvas, TRect{0, 0, w - kTrackSize, h}, TRect{w - kTrackSize, 0, w, h}, look, IsFocused());
  SkinControls::SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
  if (!Enabled()) canvas->Font()->SetColor(clBtnShadow);
  // Only the split face shifts its content when pressed.
  const bool shift = track_.TrackButtonMode && pressed && !track_.MenuOpen;
  DrawContent(canvas, TRect{0, 0, w - kTrackSize, h}, shift, Down(), HotLook());
  TRect marker{w - kTrackSize, 0, w, h};
  if (pressed || track_.MenuOpen) {
    marker.top += 2;
    marker.left = w - 13;
  }
  SPUtils::DrawTrackArrowImage(canvas, marker, clBtnText);
}
