// The menu speed button: the menu button's drop-down part on a speed button, and its new style
// with the strip at the right or the bottom drawn from the skin's resizable tool-button records.
#include "skin/controls/ResizeButtonFace.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/StylePainter.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinMenuButtons.h"
#include "vcl/ControlMessages.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;
using namespace SkinMenuButtons;

TspSkinMenuSpeedButton::TspSkinMenuSpeedButton(TComponent* owner) : TspSkinSpeedButton(owner) {
  SetSkinDataName("toolmenubutton");
}

void TspSkinMenuSpeedButton::SetNewStyle(bool value) {
  newStyle_ = value;
  if (value) SetSkinDataName("resizetoolbutton");
  Repaint();
}

void TspSkinMenuSpeedButton::SetTrackPosition(TspTrackPosition value) {
  trackPosition_ = value;
  Repaint();
}

void TspSkinMenuSpeedButton::SetTrackButtonMode(bool value) {
  track_.TrackButtonMode = value;
  if (SkinRecordIndex == -1) Repaint();
}

bool TspSkinMenuSpeedButton::NewStyleBlank() const {
  return newStyle_ && SkinDataName() == "resizetoolbutton" && skinData_ && !skinData_->Empty &&
         !ButtonRecord("resizetoolbutton") && !ButtonRecord("resizebutton");
}

void TspSkinMenuSpeedButton::GetSkinData() {
  TspSkinSpeedButton::GetSkinData();
  if (newStyle_ && SkinRecordIndex == -1 && SkinDataName() == "resizetoolbutton" && ButtonRecord("resizebutton")) {
    // The new style draws from "resizebutton" when the skin has no "resizetoolbutton": its fonts
    // and colours then come from that record too.
    SetSkinDataName("resizebutton");
    TspSkinSpeedButton::GetSkinData();
    SetSkinDataName("resizetoolbutton");
  }
  trackButtonRect_ = {};
  if (SkinRecordIndex == -1) return;
  if (auto* r = dynamic_cast<TspDataSkinMenuButtonControl*>(skinData_->ControlRecords[size_t(SkinRecordIndex)].get()))
    trackButtonRect_ = r->trackbuttonrect;
}

TRect TspSkinMenuSpeedButton::Strip() const {
  if (newStyle_ && trackPosition_ == sptpBottom) return TRect{0, Height() - kTrackSize, Width(), Height()};
  return TRect{Width() - kTrackSize, 0, Width(), Height()};
}

TRect TspSkinMenuSpeedButton::ContentRect(const TRect& client) const {
  if (newStyle_ && trackPosition_ == sptpBottom) return TRect{client.left, client.top, client.right, client.bottom - kTrackSize};
  return TRect{client.left, client.top, client.right - kTrackSize, client.bottom};
}

TRect TspSkinMenuSpeedButton::GetNewTrackButtonRect() const {
  return PlaceTrackRect(trackButtonRect_, Face, Width(), Height());
}

TRect TspSkinMenuSpeedButton::ToolTrackPart() const { return Strip(); }

bool TspSkinMenuSpeedButton::CanMenuTrack(int X, int Y) {
  if (!track_.HasMenu()) return false;
  if (!track_.TrackButtonMode) return true;
  GetSkinData();
  const TPoint p{X, Y};
  const TRect part = SkinRecordIndex != -1 && !IsToolButtonName(SkinDataName()) ? GetNewTrackButtonRect() : ToolTrackPart();
  return PtInRect(&part, p);
}

void TspSkinMenuSpeedButton::TrackMenu() {
  track_.MenuOpen = true;
  if (!track_.Open(OnShowTrackMenu, [this] { MenuClosed(true); }) && track_.MenuOpen) MenuClosed(false);
}

void TspSkinMenuSpeedButton::MenuClosed(bool grid) {
  if (!track_.MenuOpen) return;
  track_.MenuOpen = false;
  SetDown(false);
  if (OnHideTrackMenu) OnHideTrackMenu(this);
  if (grid) {
    state_.HotLook = false;
    Repaint();
  }
}

void TspSkinMenuSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && CanMenuTrack(x, y)) {
    if (!Down()) SetDown(true);
    TrackMenu();
    return;
  }
  TspSkinSpeedButton::MouseDown(button, shift, x, y);
}

void TspSkinMenuSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (track_.MenuOpen) return;
  TspSkinSpeedButton::MouseUp(button, shift, x, y);
}

void TspSkinMenuSpeedButton::Notification(TComponent* component, TOperation operation) {
  TspSkinSpeedButton::Notification(component, operation);
  if (operation == opRemove) track_.Forget(component);
}

void TspSkinMenuSpeedButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_CLOSESKINMENU:
      MenuClosed(false);
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      if (track_.MenuOpen) {
        TspGraphicSkinCustomControl::Dispatch(message);
        state_.HotLook = message.Msg == CM_MOUSEENTER;
        return;
      }
      break;
    default:
      break;
  }
  TspSkinSpeedButton::Dispatch(message);
}

// --- faces --------------------------------------------------------------------------------------

void TspSkinMenuSpeedButton::DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn) {
  if (TspImagesMenuItem* item = track_.FaceItem()) {
    SkinControls::DrawImageAndText(canvas, R, Margin(), Spacing(), Layout(),
                                   track_.UseImagesMenuCaption ? item->Caption : ShownCaption(), item->ImageIndex,
                                   track_.FaceImages(), pressed, Enabled(), ColorMarker, ColorValue);
    return;
  }
  TspSkinSpeedButton::DrawContent(canvas, R, pressed, glyphDown, mouseIn);
}

const TspDataSkinButtonControl* TspSkinMenuSpeedButton::ButtonRecord(const char* name) const {
  if (!skinData_) return nullptr;
  const int index = SkinControls::LookupRecord(skinData_, name);
  if (index == -1) return nullptr;
  return dynamic_cast<const TspDataSkinButtonControl*>(skinData_->ControlRecords[size_t(index)].get());
}

void TspSkinMenuSpeedButton::DrawResizeButton(const TspDataSkinButtonControl* record, TCanvas* C, const TRect& R,
                                              bool AActive, bool ADown) {
  if (record && skinData_) SkinControls::DrawResizeButton(*skinData_, *record, C, R, AActive, ADown);
}

void TspSkinMenuSpeedButton::Paint() {
  if (Width() < 1 || Height() < 1) return;
  GetSkinData();
  if (!Flat() || HotLook() || Down() || track_.MenuOpen) {
    TspSkinSpeedButton::Paint();
    return;
  }
  // A flat button at rest: content and marker over the parent.
  TCanvas* canvas = Canvas();
  const bool record = SkinRecordIndex != -1;
  const bool toolName = IsToolButtonName(SkinDataName());
  const TRect content = record && !toolName ? Face.NewClientPartRect : ContentRect(ClientRect());
  SkinControls::SetCaptionFont(canvas->Font(), UseSkinFont, skin_.HaveRecord(), skin_.FontName(), skin_.FontHeight(),
                               skin_.FontStyle(), DefaultFont(), skinData_);
  TColor color = DefaultFont()->Color();
  if (!record) {
    if (!Enabled()) color = clBtnShadow;
  } else if (!Enabled()) {
    color = SkinControls::SkinColor(skinData_, &TspSkinColors::cbtnshadow, clBtnShadow);
  } else if (UseSkinFontColor) {
    color = SkinControls::SkinColor(skinData_, &TspSkinColors::cbtntext, clBtnText);
  }
  canvas->Font()->SetColor(color);
  DrawContent(canvas, content, false, false, false);
  const TRect marker = record && !toolName ? TRect{content.right, 0, Width(), Height()} : Strip();
  if (record && skin_.HasFlatMenuMarker()) {
    skin_.DrawMenuMarker(canvas, Face.SkinPicture, marker, false, false, true);
  } else {
    SPUtils::DrawTrackArrowImage(canvas, marker,
                                 record ? SkinControls::SkinColor(skinData_, &TspSkinColors::cbtntext, clBtnText)
                                        : clBtnText);
  }
}

void TspSkinMenuSpeedButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
  const std::string& name = SkinDataName();
  if (newStyle_ && name == "resizetoolbutton") {
    CreateNewStyleSkinImage(B, ADown, AMouseIn);
  } else if (name == "toolbutton" || name == "bigtoolbutton") {
    CreateToolButtonImage(B, true, ADown, AMouseIn);
  } else if (name == "resizebutton" || name == "resizetoolbutton") {
    CreateToolButtonImage(B, false, ADown, AMouseIn);
  } else if (track_.MenuOpen && track_.TrackButtonMode && !IsNullRect(trackButtonRect_) &&
             !IsNullRect(skin_.DownSkinRect()) && Face.SkinPicture) {
    TspSkinSpeedButton::CreateButtonImage(B, skin_.ActiveSkinRect(), false, true);
    TRect source = trackButtonRect_;
    OffsetRect(&source, skin_.DownSkinRect().left, skin_.DownSkinRect().top);
    B->Canvas()->CopyRect(GetNewTrackButtonRect(), Face.SkinPicture->Canvas(), source);
    DrawRecordMarker(B->Canvas(), ADown, AMouseIn);
  } else {
    TspSkinSpeedButton::CreateButtonImage(B, R, ADown, AMouseIn);
    DrawRecordMarker(B->Canvas(), ADown, AMouseIn);
  }
}

void TspSkinMenuSpeedButton::DrawRecordMarker(TCanvas* canvas, bool ADown, bool AMouseIn) {
  // A menu-button record's faces leave the marker out: it goes on the track part, as the flat
  // button at rest shows it.
  if (!skin_.HasMenuMarker()) return;
  const TRect trackPart = GetNewTrackButtonRect();
  const TRect marker = IsNullRect(trackPart) ? TRect{Face.NewClientPartRect.right, 0, Width(), Height()} : trackPart;
  skin_.DrawMenuMarker(canvas, Face.SkinPicture, marker, AMouseIn, (ADown && AMouseIn) || track_.MenuOpen, false);
}

void TspSkinMenuSpeedButton::CreateToolButtonImage(TBitmap* B, bool stretched, bool ADown, bool AMouseIn) {
  const int w = Width();
  B->SetSize(w, Height());
  const bool pressed = ADown && AMouseIn;
  const TspToolFaceState look{.pressed = pressed,
                              .hot = AMouseIn,
                              .menuOpen = track_.MenuOpen,
                              .trackMode = track_.TrackButtonMode,
                              .background = !(Flat() && !ADown && !AMouseIn && !track_.MenuOpen)};
  DrawToolButtonBackground(B, Face, skin_, look, stretched);
  TCanvas* canvas = B->Canvas();
  TFont* font = canvas->Font();
  SkinControls::SetCaptionFont(font, UseSkinFont, skin_.HaveRecord(), skin_.FontName(), skin_.FontHeight(),
                               skin_.FontStyle(), DefaultFont(), skinData_);
  font->SetColor(skin_.CaptionColor(Enabled(), UseSkinFontColor, DefaultFont()->Color(), ADown, AMouseIn));
  const TRect client = ClientRect();
  DrawContent(canvas, TRect{client.left, client.top, client.right - kTrackSize, client.bottom}, pressed, ADown,
              AMouseIn);
  TRect marker{w - kTrackSize, client.top, client.right, client.bottom};
  if (pressed || track_.MenuOpen) {
    marker.top += 2;
    marker.left = w - 13;
  }
  DrawToolButtonMarker(canvas, Face, skin_, marker, look, font->Color());
}

void TspSkinMenuSpeedButton::CreateNewStyleSkinImage(TBitmap* B, bool ADown, bool AMouseIn) {
  B->SetSize(Width(), Height());
  const TRect strip = Strip();
  const bool split = track_.TrackButtonMode && AMouseIn;
  const TRect whole{0, 0, Width(), Height()};
  TRect main = split ? ContentRect(whole) : whole;
  const TspDataSkinButtonControl* mainRecord = ButtonRecord("resizetoolbutton");
  if (!mainRecord) mainRecord = ButtonRecord("resizebutton");
  if (!mainRecord) return;
  const TspDataSkinButtonControl* stripRecord = mainRecord;
  if (split) {
    if (const auto* own = ButtonRecord(trackPosition_ == sptpBottom ? "htracktoolbutton" : "vtracktoolbutton")) {
      stripRecord = own;
      main = whole;
    }
  }
  const bool pressed = ADown && AMouseIn && !(track_.MenuOpen && track_.TrackButtonMode);
  TCanvas* canvas = B->Canvas();
  DrawResizeButton(mainRecord, canvas, main, AMouseIn, pressed);
  if (split) DrawResizeButton(stripRecord, canvas, strip, AMouseIn, track_.MenuOpen);
  TFont* font = canvas->Font();
  SkinControls::SetCaptionFont(font, UseSkinFont, skin_.HaveRecord(), skin_.FontName(), skin_.FontHeight(),
                               skin_.FontStyle(), DefaultFont(), skinData_);
  font->SetColor(skin_.CaptionColor(Enabled(), UseSkinFontColor, DefaultFont()->Color(), pressed, AMouseIn));
  DrawContent(canvas, ContentRect(whole), pressed, ADown, AMouseIn);
  TRect marker = strip;
  if (ADown && AMouseIn && track_.TrackButtonMode && track_.MenuOpen) OffsetRect(&marker, 1, 1);
  const TspToolFaceState look{.pressed = pressed, .hot = AMouseIn, .menuOpen = track_.MenuOpen};
  DrawToolButtonMarker(canvas, Face, skin_, marker, look, font->Color());
}

void TspSkinMenuSpeedButton::CreateControlDefaultImage(TBitmap* B) {
  // A skin without either resizable button record leaves the new-style face blank.
  if (NewStyleBlank()) return;
  if (newStyle_) {
    CreateNewStyleDefaultImage(B);
    return;
  }
  TspNinePartBinding<TspGraphicSkinControl>::CreateControlDefaultImage(B);
  TCanvas* canvas = B->Canvas();
  const int w = Width(), h = Height();
  const bool pressed = Down() && HotLook();
  const TspToolFaceState look{.pressed = pressed, .hot = HotLook(), .menuOpen = track_.MenuOpen,
                              .trackMode = track_.TrackButtonMode};
  DrawDefaultMenuButtonFace(canvas, TRect{0, 0, w - kTrackSize, h}, TRect{w - kTrackSize, 0, w, h}, look, false);
  SkinControls::SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
  if (!Enabled()) canvas->Font()->SetColor(clBtnShadow);
  DrawContent(canvas, TRect{0, 0, w - kTrackSize, h}, pressed && !track_.MenuOpen, Down(), HotLook());
  TRect marker{w - kTrackSize, 0, w, h};
  if (pressed || track_.MenuOpen) {
    marker.top += 2;
    marker.left = w - 13;
  }
  SPUtils::DrawTrackArrowImage(canvas, marker, clBtnText);
}

void TspSkinMenuSpeedButton::CreateNewStyleDefaultImage(TBitmap* B) {
  TspNinePartBinding<TspGraphicSkinControl>::CreateControlDefaultImage(B);
  TCanvas* canvas = B->Canvas();
  using StylePainter::DrawButtonFace;
  using StylePainter::TspFaceFrame;
  const TRect whole{0, 0, Width(), Height()};
  const TRect strip = Strip();
  const TRect main = ContentRect(whole);
  const bool pressed = Down() && HotLook();
  bool contentPressed = false;
  if (track_.TrackButtonMode && HotLook()) {
    if (track_.MenuOpen) {
      DrawButtonFace(canvas, main, {.hot = true});
      DrawButtonFace(canvas, strip, {.pressed = true});
    } else if (pressed) {
      DrawButtonFace(canvas, main, {.pressed = true});
      DrawButtonFace(canvas, strip, {.hot = true});
      contentPressed = true;
    } else {
      DrawButtonFace(canvas, main, {.hot = true});
      DrawButtonFace(canvas, strip, {.hot = true});
    }
  } else {
    const TspFaceFrame frame = Flat() ? TspFaceFrame::FlatAtRest : TspFaceFrame::Framed;
    DrawButtonFace(canvas, whole, {.hot = HotLook(), .pressed = pressed}, frame);
    contentPressed = pressed;
  }
  SkinControls::SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
  if (!Enabled()) canvas->Font()->SetColor(clBtnShadow);
  DrawContent(canvas, main, contentPressed, Down(), HotLook());
  SPUtils::DrawTrackArrowImage(canvas, strip, clBtnText);
}
