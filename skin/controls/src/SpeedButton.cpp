// The windowless skinned speed button.
#include "skin/controls/SpeedButton.h"

#include "skin/controls/BarKeyboard.h"
#include "skin/controls/SkinPaint.h"
#include "skin/controls/ToolBar.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ControlMessages.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using namespace SkinControls;

TspSkinSpeedButton::TspSkinSpeedButton(TComponent* owner) : TspButtonControl(owner) {
  SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks});
  SetSkinDataName("toolbutton");
  SetBounds(Left(), Top(), 25, 25);
}

void TspSkinSpeedButton::SetImageIndex(int value) {
  imageIndex_ = value;
  if (ImageList || dynamic_cast<TspSkinToolBar*>(Parent())) Repaint();
}

// Picks which of the bar's lists draws the picture. The result is null when the button has its own
// glyph or its parent is not a TspSkinToolBar. The enabled output is what the caller must draw
// with, and it can differ from Enabled().
TCustomImageList* TspSkinSpeedButton::ToolBarImages(bool hot, bool& enabled) const {
  enabled = Enabled();
  auto* bar = dynamic_cast<TspSkinToolBar*>(Parent());
  if (!glyph_.Glyph()->Empty() || !bar) return nullptr;
  if (!enabled && bar->DisabledImages()) {
    // The bar's disabled pictures are drawn as they are.
    enabled = true;
    return bar->DisabledImages();
  }
  // A disabled button on a bar without disabled images also gets here, with enabled still false,
  // so the caller knows the list holds ordinary pictures.
  if (hot && bar->HotImages()) return bar->HotImages();
  return bar->Images();
}

void TspSkinSpeedButton::SetShowCaption(bool value) {
  if (value == showCaption_) return;
  showCaption_ = value;
  // The width follows the caption only when both widths are set. With 80 and 25, hiding the
  // caption sets the width to 25; if either is 0, the width stays and the button is just redrawn.
  if (WidthWithCaption > 0 && WidthWithoutCaption > 0) {
    SetWidth(value ? WidthWithCaption : WidthWithoutCaption);
  } else {
    Repaint();
  }
}

void TspSkinSpeedButton::SetFlat(bool value) {
  flat_ = value;
  // Flat buttons never morph, whatever their record says.
  skin_.SetMorphingOff(value);
  // csOpaque promises that the control fills its whole rectangle. A flat button often draws only
  // its content over the parent's painting, so it must not make that promise.
  if (value) {
    ExcludeControlStyle(csOpaque);
  } else {
    IncludeControlStyle(csOpaque);
  }
  Repaint();
}

void TspSkinSpeedButton::ButtonClick() {
  // Only the button's own event: no modal result, and an action runs through its OnClick alone.
  if (OnClick) {
    // The handler is called through a local copy, so it may assign a new OnClick while it runs.
    TNotifyEvent handler = OnClick;
    handler(this);
  }
}

void TspSkinSpeedButton::PressByKeys() {
  if (state_.GroupIndex != 0) {
    // A grouped button that is already down and may not come up ignores the key entirely, with no
    // click event. Otherwise Down changes before ButtonClick, so the handler sees the new state.
    if (state_.Down && !state_.AllowAllUp) return;
    SetDown(!state_.Down);
  }
  ButtonClick();
}

void TspSkinSpeedButton::Paint() {
  if (Width() < 1 || Height() < 1) return;
  GetSkinData();
  int w = Width(), h = Height();
  CalcSize(w, h);
  const bool pressed = PressedLook();
  // A button that holds its owner's keyboard place (a notebook's page button) shows the hot face.
  const bool hot = state_.HotLook || ButtonFocused();
  TCanvas* canvas = Canvas();
  if (SkinRecordIndex == -1) {
    if (flat_ && !pressed && !hot) {
      // Only the content, over whatever the parent painted.
      SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
      if (!Enabled()) canvas->Font()->SetColor(clBtnShadow);
      DrawContent(canvas, ClientRect(), false, false, false);
      return;
    }
    TspButtonControl::Paint();
    return;
  }
  // With a skin record, a flat button gets a face only while hot or while held down in a group.
  // Down with GroupIndex 0 and no hot look still draws just the content, straight onto the canvas
  // and without the alpha values used below.
  if (flat_ && !hot && !(state_.Down && state_.GroupIndex != 0)) {
    SetCaptionFont(canvas->Font(), UseSkinFont, skin_.HaveRecord(), skin_.FontName(), skin_.FontHeight(),
                   skin_.FontStyle(), DefaultFont(), skinData_);
    // The disabled colour wins over the skin's text colour, which in turn wins over the button's
    // own font colour.
    if (!Enabled()) {
      canvas->Font()->SetColor(SkinColor(skinData_, &TspSkinColors::cbtnshadow, clBtnShadow));
    } else if (UseSkinFontColor) {
      canvas->Font()->SetColor(SkinColor(skinData_, &TspSkinColors::cbtntext, clBtnText));
    } else {
      canvas->Font()->SetColor(DefaultFont()->Color());
    }
    DrawContent(canvas, Face.NewClientPartRect, false, false, false);
    return;
  }
  PaintOffscreen(
      this, canvas,
      [this, pressed, hot](TBitmap* b) {
        // The callback takes the down and mouse-in states as arguments rather than reading state_,
        // so a face can be rendered for a state other than the current one.
        ComposeButtonFace(b, skin_, Face.SkinPictureRect, state_.MorphFactor, EnableMorphing(), Enabled(), pressed, hot,
                          [this](TBitmap* B, const TRect& R, bool down, bool in) { CreateButtonImage(B, R, down, in); });
      },
      AlphaBlend(), AlphaBlendValue());
}

void TspSkinSpeedButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
  TRect content = Face.NewClientPartRect;
  if (!Face.SkinPicture) {
    // The call is qualified to bypass this class's override, which also draws the content. Going
    // through the override would draw the caption and picture twice, since DrawContent runs at the
    // end of this method.
    TspNinePartBinding<TspGraphicSkinControl>::CreateControlDefaultImage(B);
  } else if (!UseSkinSize && Face.SkinResizeMode != 1) {
    if (Face.SkinResizeMode == 0) {
      // Mode 0 scales the whole source rectangle to the bitmap, borders included.
      B->Canvas()->CopyRect(Rect(0, 0, B->Width(), B->Height()), Face.SkinPicture->Canvas(), R);
    } else {
      SPUtils::CreateStretchImage(B, Face.SkinPicture, R, Face.ClientPartRect, true);
    }
    content = Face.ClientPartRect;
    // The right and bottom edges move by as much as the bitmap outgrows the source, which keeps
    // those margins constant. With a source 20 wide, a bitmap 50 wide and a client right edge of
    // 17, the edge moves to 47 and the margin stays 3.
    content.right += B->Width() - RectWidth(R);
    content.bottom += B->Height() - RectHeight(R);
  } else {
    CreateSkinControlImage(B, Face.SkinPicture, R);
  }
  bool enabled = true;
  // Only the presence of a bar list matters here: its pictures are laid out in NewClientPartRect
  // whatever the resize mode. The enabled output is not used, because DrawContent asks again.
  if (ToolBarImages(ADown || AMouseIn, enabled)) content = Face.NewClientPartRect;
  TFont* font = B->Canvas()->Font();
  SetCaptionFont(font, UseSkinFont, skin_.HaveRecord(), skin_.FontName(), skin_.FontHeight(), skin_.FontStyle(),
                 DefaultFont(), skinData_);
  font->SetColor(skin_.CaptionColor(Enabled(), UseSkinFontColor, DefaultFont()->Color(), ADown, AMouseIn));
  // The pressed flag needs both states, so a button that is down without the pointer passes
  // glyphDown alone.
  DrawContent(B->Canvas(), content, ADown && AMouseIn, ADown, AMouseIn);
}

// The picture comes from the bar's list first, then the button's own ImageList, then the glyph
// strip. A button's own glyph beats both lists, because ToolBarImages returns null for it and the
// second test requires it to be empty.
void TspSkinSpeedButton::DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn) {
  const std::string caption = ShownCaption();
  bool enabled = true;
  if (TCustomImageList* bar = ToolBarImages(glyphDown || mouseIn, enabled)) {
    // This passes the flag set by ToolBarImages, not Enabled(), so that the bar's disabled
    // pictures are not treated as disabled a second time.
    glyph_.DrawListed(canvas, R, caption, imageIndex_, bar, pressed, enabled, ColorMarker, ColorValue);
  } else if (glyph_.Glyph()->Empty() && ImageList) {
    glyph_.DrawListed(canvas, R, caption, imageIndex_, ImageList, pressed, Enabled(), ColorMarker, ColorValue);
  } else {
    glyph_.DrawStrip(canvas, R, caption, Enabled(), glyphDown, mouseIn, pressed, ColorMarker, ColorValue);
  }
}

void TspSkinSpeedButton::CreateControlDefaultImage(TBitmap* B) {
  TspNinePartBinding<TspGraphicSkinControl>::CreateControlDefaultImage(B);
  TCanvas* canvas = B->Canvas();
  const bool pressed = PressedLook();
  const bool focused = ButtonFocused();
  StylePainter::DrawButtonFace(canvas, Rect(0, 0, Width(), Height()),
                               {.hot = state_.HotLook || focused, .pressed = pressed, .focused = focused});
  SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
  if (!Enabled()) canvas->Font()->SetColor(clBtnShadow);
  // The condition groups as (empty glyph and own ImageList) ? (Down and HotLook) : pressed. Only a
  // button drawing from its own list takes the stricter test.
  const bool listPressed = glyph_.Glyph()->Empty() && ImageList ? state_.Down && state_.HotLook : pressed;
  DrawContent(canvas, Rect(0, 0, Width(), Height()), listPressed, state_.Down, state_.HotLook);
}

void TspSkinSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The state is released before the inherited handler runs, so code reached from there already
  // finds the button let go.
  if (button == mbLeft) state_.Release();
  TspButtonControl::MouseUp(button, shift, x, y);
}

// While the button holds the mouse the window layer reports no leave: follow the pointer here.
void TspSkinSpeedButton::MouseMove(TShiftState shift, int x, int y) {
  TspButtonControl::MouseMove(shift, x, y);
  if (!state_.MousePressed) return;
  const bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
  // The pointer is tracked in every case, but a disabled button, or a grouped one that is down, is
  // not redrawn when it crosses the edge.
  const bool redraw = Enabled() && (state_.GroupIndex == 0 || !state_.Down);
  // Comparing with HotLook makes Enter and Leave run only on a crossing, not on each move. In a
  // button 25 wide, x = 24 is inside and x = 25 is outside.
  if (inside && !state_.HotLook) {
    state_.Enter(redraw);
  } else if (!inside && state_.HotLook) {
    state_.Leave(false, redraw);
  }
}

void TspSkinSpeedButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_DIALOGCHAR:
      // Visible() covers only the button's own flag, so the parent's Showing() is tested too;
      // otherwise the accelerator would fire on a hidden page. Unlike PressByKeys, this path
      // leaves Down alone.
      if (IsAccel(WORD(message.WParam), Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
        ButtonClick();
        message.Result = 1;
        return;
      }
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      // The inherited handling runs first, and the return below keeps the message from being
      // dispatched a second time at the end.
      TspButtonControl::Dispatch(message);
      const bool redraw = Enabled() && (state_.GroupIndex == 0 || !state_.Down);
      if (message.Msg == CM_MOUSEENTER) {
        state_.Enter(redraw);
      } else {
        state_.Leave(false, redraw);
      }
      return;
    }
    default:
      break;
  }
  TspButtonControl::Dispatch(message);
}


std::unique_ptr<TspBarKeyboard> SkinControls::SpeedButtonKeyboard(TWinControl& host) {
  return std::make_unique<TspBarKeyboard>(
      host, [](TControl& control) { return dynamic_cast<TspSkinSpeedButton*>(&control) != nullptr; },
      [](TControl& control) { static_cast<TspSkinSpeedButton&>(control).PressByKeys(); });
}
