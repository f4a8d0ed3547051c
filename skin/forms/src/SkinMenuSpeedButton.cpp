// The menu speed button: the menu button's drop-down part on a speed button, and its new style
// with the strip at the right or the bottom drawn from the skin's resizable tool-button records.
#include "skin/controls/ResizeButtonFace.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/StylePainter.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinMenuButtons.h"
#include "vcl/ControlMessages.h"

using namespace SkinMenuButtons;

TspSkinMenuSpeedButton::TspSkinMenuSpeedButton(TComponent* owner)
    : TspMenuButtonOf(owner, TspGridClose::EventThenRepaint) {}

// Turning the style on also replaces the skin data name, because the new-style face is chosen by
// that name as well as by the flag. Turning it off leaves the name as it is.
void TspSkinMenuSpeedButton::SetNewStyle(bool value) {
  newStyle_ = value;
  if (value) SetSkinDataName("resizetoolbutton");
  Repaint();
}

void TspSkinMenuSpeedButton::SetTrackPosition(TspTrackPosition value) {
  trackPosition_ = value;
  Repaint();
}

// True only with a loaded skin that has neither resizable record. With no skin, or an empty one,
// it is false and the default face is drawn.
bool TspSkinMenuSpeedButton::NewStyleBlank() const {
  return newStyle_ && SkinDataName() == "resizetoolbutton" && skinData_ && !skinData_->Empty &&
         !ButtonRecord("resizetoolbutton") && !ButtonRecord("resizebutton");
}

void TspSkinMenuSpeedButton::GetSkinData() {
  TspSkinSpeedButton::GetSkinData();
  // Only a failed lookup under the new style's own name leads here, so a skin that does have
  // "resizetoolbutton" is never overridden.
  if (newStyle_ && SkinRecordIndex == -1 && SkinDataName() == "resizetoolbutton" && ButtonRecord("resizebutton")) {
    // The new style draws from "resizebutton" when the skin has no "resizetoolbutton": its fonts
    // and colours then come from that record too.
    SetSkinDataName("resizebutton");
    TspSkinSpeedButton::GetSkinData();
    // The name must go back: CreateButtonImage and NewStyleBlank both compare it with
    // "resizetoolbutton", and the borrowed one would take the button out of its new style.
    SetSkinDataName("resizetoolbutton");
  }
  // Comes last, once it is settled which record the button uses.
  ReadTrackButtonRect();
}

// The strip lies at the bottom only in the new style; the older one has it at the right whatever
// the track position says. If kTrackSize were 12, a button of 80 by 40 would have its strip at 68
// to 80 across, or at 28 to 40 down.
TRect TspSkinMenuSpeedButton::ToolTrackPart() const {
  if (newStyle_ && trackPosition_ == sptpBottom) return TRect{0, Height() - kTrackSize, Width(), Height()};
  return TRect{Width() - kTrackSize, 0, Width(), Height()};
}

// Gives what ToolTrackPart leaves over. Both make the same test, and must go on doing so, or
// content and strip would overlap or leave a gap.
TRect TspSkinMenuSpeedButton::ContentRect(const TRect& client) const {
  if (newStyle_ && trackPosition_ == sptpBottom) return TRect{client.left, client.top, client.right, client.bottom - kTrackSize};
  return TRect{client.left, client.top, client.right - kTrackSize, client.bottom};
}

// --- faces --------------------------------------------------------------------------------------

void TspSkinMenuSpeedButton::DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn) {
  // An item picked from the images menu stands in for the button's own glyph and, if
  // UseImagesMenuCaption is set, for its caption too.
  if (TspImagesMenuItem* item = track_.FaceItem()) {
    SkinControls::DrawImageAndText(canvas, R, Margin(), Spacing(), Layout(),
                                   track_.UseImagesMenuCaption ? item->Caption : ShownCaption(), item->ImageIndex,
                                   track_.FaceImages(), pressed, Enabled(), ColorMarker, ColorValue);
    return;
  }
  TspSkinSpeedButton::DrawContent(canvas, R, pressed, glyphDown, mouseIn);
}

// Null covers no skin, no record of that name and a record of another kind, so callers need a
// single test. The record still belongs to the skin's list: look it up for each drawing instead of
// keeping the pointer.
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
  // Must precede the reading of SkinRecordIndex and the face rectangles below, which would
  // otherwise describe an earlier state of the skin.
  GetSkinData();
  // Whatever shows a face goes to the base class. Only a flat button with no pointer, press or
  // open menu is drawn here, without a background.
  if (!Flat() || HotLook() || Down() || track_.MenuOpen) {
    TspSkinSpeedButton::Paint();
    return;
  }
  // A flat button at rest: content and marker over the parent.
  TCanvas* canvas = Canvas();
  const bool record = SkinRecordIndex != -1;
  const bool toolName = IsToolButtonName(SkinDataName());
  // Tool-button names, and buttons without a record, divide the button by the fixed strip size;
  // other records bring a client rectangle of their own. The marker's rectangle below makes the
  // same choice, so the two parts meet.
  const TRect content = record && !toolName ? Face.NewClientPartRect : ContentRect(ClientRect());
  SkinControls::SetCaptionFont(canvas->Font(), UseSkinFont, skin_.HaveRecord(), skin_.FontName(), skin_.FontHeight(),
                               skin_.FontStyle(), DefaultFont(), skinData_);
  TColor color = DefaultFont()->Color();
  if (!record) {
    // Being disabled is tested before the skin's font colour, so a disabled caption is greyed even
    // when UseSkinFontColor is set.
    if (!Enabled()) color = clBtnShadow;
  } else if (!Enabled()) {
    color = SkinControls::SkinColor(skinData_, &TspSkinColors::cbtnshadow, clBtnShadow);
  } else if (UseSkinFontColor) {
    color = SkinControls::SkinColor(skinData_, &TspSkinColors::cbtntext, clBtnText);
  }
  canvas->Font()->SetColor(color);
  DrawContent(canvas, content, false, false, false);
  const TRect marker = record && !toolName ? TRect{content.right, 0, Width(), Height()} : ToolTrackPart();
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
  } else if (IsToolButtonName(name)) {
    // Pressed needs the pointer on the button as well, so a press dragged off the button looks
    // released. The background is left out only for a flat button that is neither down, hot nor
    // showing its menu.
    const TspToolFaceState look{.pressed = ADown && AMouseIn,
                                .hot = AMouseIn,
                                .menuOpen = track_.MenuOpen,
                                .trackMode = track_.TrackButtonMode,
                                .background = !(Flat() && !ADown && !AMouseIn && !track_.MenuOpen)};
    CreateToolFace(B, name == "toolbutton" || name == "bigtoolbutton", look, ADown, false);
  } else {
    CreateRecordFace(B, R, ADown, AMouseIn);
  }
}

// Draws one face over the whole button, or two when the pointer is on a button whose strip works
// separately. Caption and marker go on top last, and both keep to their own parts even when the
// face is not split.
void TspSkinMenuSpeedButton::CreateNewStyleSkinImage(TBitmap* B, bool ADown, bool AMouseIn) {
  B->SetSize(Width(), Height());
  const TRect strip = ToolTrackPart();
  // Without the pointer the button looks like one piece even in track mode.
  const bool split = track_.TrackButtonMode && AMouseIn;
  const TRect whole{0, 0, Width(), Height()};
  TRect main = split ? ContentRect(whole) : whole;
  const TspDataSkinButtonControl* mainRecord = ButtonRecord("resizetoolbutton");
  if (!mainRecord) mainRecord = ButtonRecord("resizebutton");
  // With neither record the bitmap has its size but nothing is drawn on it.
  if (!mainRecord) return;
  const TspDataSkinButtonControl* stripRecord = mainRecord;
  if (split) {
    // A strip record of its own is laid over a main face drawn across the whole button. Without
    // one the main record is drawn twice, side by side, once for the content and once for the
    // strip.
    if (const auto* own = ButtonRecord(trackPosition_ == sptpBottom ? "htracktoolbutton" : "vtracktoolbutton")) {
      stripRecord = own;
      main = whole;
    }
  }
  // In track mode an open menu belongs to the strip, which is then drawn pressed while the main
  // part stays up.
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
  // The marker moves one pixel right and down together with the pressed strip.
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
  CreateDefaultFace(B, false, TspPressedShift::Always);
}

void TspSkinMenuSpeedButton::CreateNewStyleDefaultImage(TBitmap* B) {
  // Names the base class on purpose: a plain call would find this class's own version, which calls
  // this method again without end.
  TspNinePartBinding<TspGraphicSkinControl>::CreateControlDefaultImage(B);
  TCanvas* canvas = B->Canvas();
  using StylePainter::DrawButtonFace;
  using StylePainter::TspFaceFrame;
  const TRect whole{0, 0, Width(), Height()};
  const TRect strip = ToolTrackPart();
  const TRect main = ContentRect(whole);
  const bool pressed = Down() && HotLook();
  bool contentPressed = false;
  // The two parts light separately only here. With the menu open the strip is pressed and the main
  // part hot; during a press on the button it is the reverse; under a resting pointer both are
  // hot.
  if (track_.TrackButtonMode && HotLook()) {
    if (track_.MenuOpen) {
      DrawButtonFace(canvas, main, {.hot = true});
      DrawButtonFace(canvas, strip, {.pressed = true});
    } else if (pressed) {
      DrawButtonFace(canvas, main, {.pressed = true});
      DrawButtonFace(canvas, strip, {.hot = true});
      // Caption and glyph shift with the main part only, so an open menu does not move them.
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
  // The content stays clear of the strip even when the face was drawn in one piece, so the arrow
  // has its place in each state.
  DrawContent(canvas, main, contentPressed, Down(), HotLook());
  SPUtils::DrawTrackArrowImage(canvas, strip, clBtnText);
}
