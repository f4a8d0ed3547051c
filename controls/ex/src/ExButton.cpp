// TExCustomButton and TExButton: properties, mouse and key tracking, dialog keys, groups, faces.
#include "ex/ExButton.h"

#include "ExShared.h"
#include "ex/ExThemes.h"
#include "vcl/Filer.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/ScopedSaveDC.h"
#include "win32/Text.h"

using ExControls::kAlignments;

namespace {

// Draws a push button and turns mouse, space bar and dialog keys into clicks. The input handlers
// of the base class only move a few flags and ask for a redraw; a completed press goes to
// ActivateButton, where TExButton first switches its group state and then calls Click. Grouped
// buttons share no object: each one broadcasts its state through the parent and the others adjust
// themselves. Paint reads all those flags afresh, draws one of two faces, then the caption, then
// the focus dots.
void Line(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color) {
  canvas->Pen()->SetColor(color);
  canvas->Pen()->SetStyle(psSolid);
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

// A one-pixel outline of `r` without its four corner pixels.
void CutCornerRing(TCanvas* canvas, TRect r, TColor leftTop, TColor rightBottom) {
  // LineTo leaves out its end point: for a rectangle 0,0,10,10 the top line covers x 1 to 8, so
  // the corners at 0 and 9 keep whatever was painted before.
  Line(canvas, r.left + 1, r.top, r.right - 1, r.top, leftTop);
  Line(canvas, r.left, r.top + 1, r.left, r.bottom - 1, leftTop);
  Line(canvas, r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1, rightBottom);
  Line(canvas, r.right - 1, r.top + 1, r.right - 1, r.bottom - 1, rightBottom);
}

// Sets the brush style as well as the colour, because PaintClassicFace leaves the brush clear
// after drawing its outline.
void Fill(TCanvas* canvas, TRect r, TColor color) {
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

}  // namespace

// --- TExCustomButton ------------------------------------------------------------------------------

TExCustomButton::TExCustomButton(TComponent* owner) : TCustomControl(owner) {
  // csCaptureMouse keeps mouse messages coming while the button is held outside the control;
  // MouseMove and MouseUp depend on that to notice the pointer leaving and the release.
  SetControlStyle(TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable, csReflector});
  SetBounds(Left(), Top(), 115, 17);
  SetTabStop(true);
}

TExCustomButton::~TExCustomButton() = default;

// Each expansion ignores an equal value, so setting a property to what it already holds causes no
// repaint. A setter with further effects, such as TExButton::SetHotTrack, is written out by hand.
#define EX_BUTTON_SETTER(Class, Name, Type, field) \
  void Class::Set##Name(Type value) {              \
    if (value == field) return;                    \
    field = value;                                 \
    Invalidate();                                  \
  }
EX_BUTTON_SETTER(TExCustomButton, AlignmentVertical, TAlignmentVertical, alignmentVertical_)
EX_BUTTON_SETTER(TExCustomButton, HotTrack, bool, hotTrack_)
EX_BUTTON_SETTER(TExCustomButton, HighlightColor, TColor, highlightColor_)
EX_BUTTON_SETTER(TExCustomButton, HotTrackColor, TColor, hotTrackColor_)
EX_BUTTON_SETTER(TExCustomButton, HotTrackColorType, TExHotTrackColorType, hotTrackColorType_)
EX_BUTTON_SETTER(TExCustomButton, LightTextStyle, bool, lightTextStyle_)
EX_BUTTON_SETTER(TExCustomButton, TextStyle, TTextStyle, textStyle_)
EX_BUTTON_SETTER(TExCustomButton, TextHighlightColor, TColor, textHighlightColor_)
EX_BUTTON_SETTER(TExCustomButton, TextShadowColor, TColor, textShadowColor_)
EX_BUTTON_SETTER(TExCustomButton, TextShadowDepth, int, textShadowDepth_)
EX_BUTTON_SETTER(TExCustomButton, Transparent, bool, transparent_)

void TExCustomButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  if (CanFocus()) SetFocus();
  // The press counts only once the focus has really arrived. Otherwise dragging_ stays false, and
  // the following move and release do nothing beyond the inherited handling.
  if (!Focused()) return;
  shownDown_ = true;
  dragging_ = true;
  RedrawFace();
}

void TExCustomButton::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (!dragging_) return;
  const TRect client = ClientRect();
  // The right and bottom edges are exclusive: in a client area 75 wide, x 74 is inside and x 75 is
  // outside.
  const bool inside = x >= 0 && x < client.right && y >= 0 && y < client.bottom;
  // Redraws only when the pointer crosses the edge, not on each move.
  if (inside == shownDown_) return;
  shownDown_ = inside;
  RedrawFace();
}

void TExCustomButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (!dragging_) return;
  // Both flags are cleared before the click runs, so a face painted from within the click handler
  // is no longer held down, and a move arriving then is not taken for part of this drag.
  dragging_ = false;
  shownDown_ = false;
  const TRect client = ClientRect();
  const bool inside = x >= 0 && x < client.right && y >= 0 && y < client.bottom;
  if (inside) {
    ActivateButton();
  } else if (mouseOver_) {
    // No leave came while the button held the mouse: the pointer is gone, so is the hot look.
    TMessage leave{CM_MOUSELEAVE, 0, 0, 0};
    // Passing through Dispatch clears mouseOver_ and fires OnMouseLeave. A real leave message
    // arriving later finds the flag already cleared and does not fire the event again.
    Dispatch(leave);
  }
  RedrawFace();
}

void TExCustomButton::KeyDown(WORD& key, TShiftState shift) {
  // The key is passed by reference and tested afterwards, so inherited handling that sets it to 0
  // keeps the space bar from pressing the button.
  TCustomControl::KeyDown(key, shift);
  if (key != VK_SPACE || shift.Contains(ssAlt)) return;
  spacePressed_ = true;
  shownDown_ = true;
  RedrawFace();
}

void TExCustomButton::KeyUp(WORD& key, TShiftState shift) {
  TCustomControl::KeyUp(key, shift);
  if (key != VK_SPACE) return;
  shownDown_ = false;
  if (spacePressed_) ActivateButton();
  RedrawFace();
}

// Places the caption vertically by measuring it first, since DT_VCENTER has an effect on
// single-line text only and this caption may wrap. The drawing itself is a callback that
// PaintStyledCaption calls with an offset and a colour.
void TExCustomButton::PaintCaptionStyled(TCanvas* canvas, TRect rect, UINT flags) {
  const std::string text = Caption();
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  HDC dc = canvas->Handle();
  TRect measured = rect;
  // DT_CALCRECT only measures. It works on a copy, so the width that the alignment needs is not
  // replaced by the width of the text.
  const int h = DrawText(dc, text.c_str(), int(text.size()), &measured,
                         DT_CENTER | DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER);
  switch (alignmentVertical_) {
    case avCenter:
      // Signed: a caption taller than the button stays centred on it.
      rect.top = (rect.top + rect.bottom - h) >> 1;
      // From 5 to 20 with a text height of 13, the text runs from 6 to 19. With a height of 31 it
      // runs from -3 to 28, sticking out by 8 on both sides.
      rect.bottom = rect.top + h;
      break;
    case avBottom:
      // Keeps one row free below the text: with a bottom of 20 and a height of 13 the text covers
      // rows 6 to 18.
      rect.top = rect.bottom - h - 1;
      break;
    case avTop:
      break;
  }
  if (UseRightToLeftReading()) flags |= DT_RIGHT;
  const bool right = (flags & DT_RIGHT) != 0;
  SetBkMode(dc, TRANSPARENT);
  TStyledCaption look;
  look.style = textStyle_;
  look.lightTextStyle = lightTextStyle_;
  look.highlight = textHighlightColor_;
  look.shadow = textShadowColor_;
  // The shadow lies down and to the right of the text by the depth in both cases. With depth 2,
  // right-aligned text moves 2 to the left and its shadow stays at the right edge, instead of
  // being pushed past it.
  look.shadowOffset = right ? TPoint{0, textShadowDepth_} : TPoint{textShadowDepth_, textShadowDepth_};
  look.textOffset = right ? TPoint{-textShadowDepth_, 0} : TPoint{0, 0};
  look.text = Font()->Color();
  look.enabled = Enabled();
  PaintStyledCaption(look, [&](int dx, int dy, TColor color) {
    // Each pass offsets its own copy, so the offsets of several passes do not add up.
    TRect where = rect;
    OffsetRect(&where, dx, dy);
    canvas->Font()->SetColor(color);
    HDC target = canvas->Handle();
    SetTextColor(target, ColorToRGB(color));
    DrawText(target, text.c_str(), int(text.size()), &where, flags);
  });
  // The passes changed the canvas font's colour, and the brush was cleared for the text; both are
  // put back for whatever is drawn next.
  canvas->Font()->SetColor(look.text);
  canvas->Brush()->SetStyle(bsSolid);
}

void TExCustomButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      TCustomControl::Dispatch(message);
      const bool entering = message.Msg == CM_MOUSEENTER;
      // A repeated enter or leave stops here, so the events fire only when the state really
      // changes.
      if (entering == mouseOver_) return;
      mouseOver_ = entering;
      if (entering && OnMouseEnter) OnMouseEnter(this);
      if (!entering && OnMouseLeave) OnMouseLeave(this);
      if ((hotTrack_ || ExThemeServices().ThemesActive()) && HandleAllocated()) {
        // Only the hot look depends on the pointer, so a classic button skips this. The FALSE
        // below leaves out erasing the background, which would flicker.
        const TRect hot = HotRect();
        InvalidateRect(Handle(), &hot, FALSE);
      }
      return;
    }
    case CM_ENABLEDCHANGED:
      TCustomControl::Dispatch(message);
      // Asking for Handle would create the window, hence the test first. At design time the window
      // stays enabled, so that a disabled button can still be selected with the mouse.
      if (HandleAllocated() && !ComponentState().Contains(csDesigning)) EnableWindow(Handle(), Enabled());
      Invalidate();
      return;
    case CM_TEXTCHANGED:
      TCustomControl::Dispatch(message);
      // Paints at once instead of waiting for the next paint message, so a caption changed during
      // long work shows immediately.
      Repaint();
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(message);
      FocusRepaint();
      return;
    case WM_ERASEBKGND:
      if (!transparent_) break;
      PaintParentBackground(this, reinterpret_cast<HDC>(message.WParam), TParentRefresh::InvalidateOther);
      // A nonzero result tells Windows that the background is done. An opaque button leaves the
      // message to the inherited handling.
      message.Result = 1;
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

// --- TExButton: properties and behaviour ----------------------------------------------------------

TExButton::TExButton(TComponent* owner) : TExCustomButton(owner) {
  SetBounds(Left(), Top(), 75, 25);
  SetColor(clBtnFace);
}

TExButton::~TExButton() = default;

EX_BUTTON_SETTER(TExButton, Alignment, TAlignment, alignment_)
EX_BUTTON_SETTER(TExButton, ShowDownPattern, bool, showDownPattern_)
EX_BUTTON_SETTER(TExButton, ShowFocusRect, bool, showFocusRect_)
#undef EX_BUTTON_SETTER

void TExButton::SetHotTrack(bool value) {
  TExCustomButton::SetHotTrack(value);
  // The hot-track face leaves its corner pixels unpainted, so the parent's background has to show
  // there. Switching the look off also makes the button opaque, whatever Transparent was set to
  // before.
  SetTransparent(value);
  Invalidate();
}

// Sends the group number and a pointer to this button. Receivers read Down and AllowAllUp back
// through that pointer, so callers must store the new values first. Group 0 means ungrouped and
// sends nothing.
void TExButton::BroadcastGroup() {
  TWinControl* parent = Parent();
  if (!parent || groupIndex_ == 0) return;
  TMessage message{CM_GROUPBUTTONPRESSED, WPARAM(groupIndex_), reinterpret_cast<LPARAM>(this), 0};
  parent->Broadcast(message);
}

void TExButton::SetAllowAllUp(bool value) {
  if (value == allowAllUp_) return;
  allowAllUp_ = value;
  BroadcastGroup();
}

void TExButton::SetGroupIndex(int value) {
  if (value == groupIndex_) return;
  groupIndex_ = value;
  // If this button is down, a button that was down in the new group comes up, and the members
  // there take over this button's allowAllUp_.
  BroadcastGroup();
}

void TExButton::SetDown(bool value) {
  if (groupIndex_ == 0) value = false;
  if (value == down_) return;
  // The last down button of a group cannot be released by itself unless allowAllUp_ is set; it
  // comes up when another member goes down and broadcasts.
  if (down_ && !value && !allowAllUp_) return;
  down_ = value;
  downExclusive_ = value;
  Invalidate();
  // Going up changes nothing for the other members, so only going down is announced.
  if (value) BroadcastGroup();
}

void TExButton::SetDefault(bool value) {
  default_ = value;
  // Before the window exists the value just waits; CreateWnd copies it into defaultRole_.
  if (!HandleAllocated()) return;
  if (TCustomForm* form = GetParentForm(this)) {
    // Repeats the focus message with the unchanged active control, which makes the buttons work
    // out defaultRole_ again in their CM_FOCUSCHANGED case.
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
  }
}

// FrameFlat has a reader but no writer: an old description loads through SetHotTrack, and so sets
// Transparent too, while saving does not write the name.
void TExButton::DefineProperties(TFiler& filer) {
  TExCustomButton::DefineProperties(filer);
  // Older descriptions stored the hot-track look under another name.
  filer.DefineProperty("FrameFlat", [this](TReader& reader) { SetHotTrack(reader.ReadBoolean()); }, nullptr, false);
}

void TExButton::CreateWnd() {
  TExCustomButton::CreateWnd();
  defaultRole_ = default_;
}

void TExButton::Click() {
  // Set before the inherited Click, so an OnClick handler can still replace the form's result, for
  // example to keep a dialog open.
  if (TCustomForm* form = GetParentForm(this)) form->ModalResult = ModalResult;
  TExCustomButton::Click();
}

void TExButton::ActivateButton() {
  if (groupIndex_ != 0) SetDown(!down_);
  else RedrawFace();
  // While Click runs, a repaint of the classic face keeps its outline, even for a grouped button
  // or one that has lost the focus to a dialog.
  clicking_ = true;
  Click();
  clicking_ = false;
}

void TExButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_FOCUSCHANGED: {
      auto* focused = reinterpret_cast<TControl*>(message.LParam);
      // A focused TExButton takes the default role for itself; with the focus anywhere else, the
      // role returns to the button whose default_ is set. Moving from an edit field to a Cancel
      // button thus takes the ring from OK, and moving back returns it.
      const bool role = dynamic_cast<TExButton*>(focused) ? focused == this : default_;
      if (role != defaultRole_) {
        defaultRole_ = role;
        Invalidate();
      }
      break;
    }
    case CM_DIALOGKEY: {
      const bool key = (message.WParam == VK_RETURN && defaultRole_) || (message.WParam == VK_ESCAPE && Cancel);
      // Enter or Escape counts only without Shift, Ctrl or Alt. Click is called directly here, so
      // a grouped button keeps its down state, unlike with the space bar.
      if (key && KeyDataToShiftState(message.LParam).Empty() && CanFocus()) {
        clicking_ = true;
        Click();
        clicking_ = false;
        message.Result = 1;
        return;
      }
      break;
    }
    case CM_DIALOGCHAR:
      if (IsAccel(WORD(message.WParam), Caption()) && CanFocus()) {
        Click();
        message.Result = 1;
        return;
      }
      break;
    case CM_GROUPBUTTONPRESSED: {
      auto* sender = reinterpret_cast<TExButton*>(message.LParam);
      if (int(message.WParam) != groupIndex_ || sender == this || groupIndex_ == 0) break;
      if (sender->Down() && down_) {
        // Written directly, because SetDown(false) would refuse while allowAllUp_ is false.
        down_ = false;
        downExclusive_ = false;
        Invalidate();
      }
      // Copied without the setter, which would broadcast again from each receiver.
      allowAllUp_ = sender->AllowAllUp();
      break;
    }
    default:
      break;
  }
  TExCustomButton::Dispatch(message);
}

// --- TExButton: painting --------------------------------------------------------------------------

std::unique_ptr<TBitmap> TExButton::BuildDownPattern() {
  auto pattern = std::make_unique<TBitmap>();
  pattern->SetPixelFormat(pf24bit);
  pattern->SetSize(8, 8);
  TCanvas* canvas = pattern->Canvas();
  // On a dark face a dither of light dots only looks dirty: the face a quarter of the way to the
  // highlight instead, which white-ish captions still read well on.
  if (IsDarkColor(Color())) {
    const COLORREF face = ColorToRGB(Color()), light = ColorToRGB(clBtnHighlight);
    const auto quarter = [&](int shift) {
      // Works on one colour channel: a face value of 60 and a highlight value of 120 give (180 +
      // 120) / 4 = 75.
      return ((3 * ((face >> shift) & 0xFF) + ((light >> shift) & 0xFF)) / 4) << shift;
    };
    Fill(canvas, TRect{0, 0, 8, 8}, TColor(quarter(0) | quarter(8) | quarter(16)));
    return pattern;
  }
  Fill(canvas, TRect{0, 0, 8, 8}, Color());
  // Silver dots would vanish on a silver face, so that one gets gray dots.
  const TColor dot = ColorToRGB(Color()) == ColorToRGB(clSilver) ? clGray : clSilver;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Sets (0,0), (1,1), (0,2) and so on, a checkerboard. It repeats every 2 pixels, so tiles 8
      // wide join without a seam.
      if (x % 2 == y % 2) canvas->SetPixels(x, y, dot);
    }
  }
  return pattern;
}

TRect TExButton::CaptionRect() {
  TRect rect = ClientRect();
  InflateRect(&rect, -5, -5);
  // In the classic look the caption follows the pressed face: on a 75 by 25 button it moves from
  // 5,5,70,20 to 6,6,71,21.
  if (!HotTrack() && PressedLook()) OffsetRect(&rect, 1, 1);
  return rect;
}

void TExButton::PaintFaceCaption(TCanvas* canvas) {
  PaintCaptionStyled(canvas, CaptionRect(), kAlignments[alignment_] | DT_WORDBREAK | DT_EXPANDTABS);
}

void TExButton::PaintHotTrackFace(TCanvas* canvas, TRect rect) {
  const TColor color = Color();
  const bool btnFace = color == clBtnFace;
  if (!Enabled()) {
    CutCornerRing(canvas, rect, btnFace ? LightenBy(clBtnShadow, 30) : DarkenBy(color, 80),
                  btnFace ? LightenBy(clBtnShadow, 30) : DarkenBy(color, 80));
    InflateRect(&rect, -1, -1);
    Fill(canvas, rect, color);
    return;
  }
  const TColor dark = DarkenBy(clBtnFace, 20), light = LightenBy(clBtnFace, 20);
  CutCornerRing(canvas, rect, dark, light);
  // These four pixels are the corners that the next ring, one pixel further in, leaves out.
  // Filling them softly makes the outline look rounded.
  canvas->SetPixels(rect.left + 1, rect.top + 1, dark);
  canvas->SetPixels(rect.right - 2, rect.top + 1, dark);
  canvas->SetPixels(rect.left + 1, rect.bottom - 2, dark);
  canvas->SetPixels(rect.right - 2, rect.bottom - 2, light);
  InflateRect(&rect, -1, -1);
  const TColor outline = btnFace ? TColor(cl3DDkShadow) : DarkenBy(color, 150);
  CutCornerRing(canvas, rect, outline, outline);
  InflateRect(&rect, -1, -1);

  auto rings = [&](TColor outer, TColor track) {
    const TColor inner = DarkenBy(track, 30);
    TRect r = PaintSideLines(canvas, rect, outer, inner, kAllSides);
    r = PaintSideLines(canvas, r, DarkenBy(outer, 10), LightenBy(inner, 10), kAllSides);
    Fill(canvas, r, color);
  };
  if (PressedLook()) {
    Fill(canvas, rect, DarkenBy(color, 10));
  } else if (MouseOver()) {
    const int hue = HueOfColor(HotTrackColor());
    if (HotTrackColorType() == htctActual) {
      rings(LightenBy(HotTrackColor(), 30), HotTrackColor());
    } else {
      // The opposite hue is 120 away on the scale of 240: 200 becomes 80 and 40 becomes 160, so
      // the result never needs wrapping.
      const TColor complement = Hsl240ToColor(hue < 120 ? hue + 120 : hue - 120, 220, 180);
      rings(complement, complement);
    }
  } else if (groupIndex_ != 0 || !(DefaultRole() || Focused()) || ShownDown()) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const std::uint8_t lighten[] = {20, 15, 10};
    for (int i = 0; i < 3; ++i) Line(canvas, l, t + i, r, t + i, LightenBy(color, lighten[i]));
    const std::uint8_t darken[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) {
      const TColor shade = DarkenBy(color, darken[i]);
      // On a 75 by 25 button the area left is 2,2,73,23, so the rows are 20, 21 and 22 and the
      // columns 70, 71 and 72, darkest outermost.
      const int y = b - 3 + i, x = r - 3 + i;
      Line(canvas, l, y, x + 1, y, shade);
      Line(canvas, x, t + 2, x, y + 1, shade);
    }
    Fill(canvas, TRect{l, t + 3, r - 2, b - 3}, color);
  } else {
    const TColor ring = Hsl240ToColor(HueOfColor(HighlightColor()), 220, 220);
    rings(ring, ring);
  }
}

void TExButton::PaintClassicFace(TCanvas* canvas, TRect rect) {
  const bool grouped = groupIndex_ != 0;
  if ((!grouped && (DefaultRole() || Focused()) && !ShownDown()) || clicking_) {
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(clWindowFrame);
    canvas->Rectangle(rect);
    // The outline takes one pixel on each side, so the edge below has to start inside it.
    InflateRect(&rect, -1, -1);
  }
  const TColor face = Color();
  if (face == clBtnFace) {
    if (grouped) rect = PaintFrameStyle(canvas, rect, PressedLook() ? fsLowered : fsButtonUp);
    else rect = PaintButtonEdge(canvas, rect, ShownDown() ? TButtonState::Down : TButtonState::Up);
  } else if (grouped) {
    rect = PressedLook() ? PaintTintedFrameStyle(canvas, rect, face, fsLowered)
                         : PaintTintedButtonEdge(canvas, rect, face, TButtonState::Up);
  } else {
    rect = PaintTintedButtonEdge(canvas, rect, face, ShownDown() ? TButtonState::Down : TButtonState::Up);
  }
  Fill(canvas, rect, face);
  if (grouped && down_ && showDownPattern_) {
    const std::unique_ptr<TBitmap> pattern = BuildDownPattern();
    for (int y = rect.top; y < rect.bottom; y += 8) {
      for (int x = rect.left; x < rect.right; x += 8) {
        // Cuts the last tiles to size: an inner area of 71 by 21 ends with a column 7 wide and a
        // row 5 high, and the frame stays untouched.
        const int w = std::min(8, rect.right - x), h = std::min(8, rect.bottom - y);
        BitBlt(canvas->Handle(), x, y, w, h, pattern->Canvas()->Handle(), 0, 0, SRCCOPY);
      }
    }
  }
}

void TExButton::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  TRect focus = client;
  InflateRect(&focus, HotTrack() ? -3 : -4, HotTrack() ? -3 : -4);
  if (groupIndex_ != 0 && PressedLook()) OffsetRect(&focus, 1, 1);
  // The visual-styles service never reports active here: the flat or classic face is drawn.
  if (HotTrack()) PaintHotTrackFace(canvas, client);
  else PaintClassicFace(canvas, client);
  canvas->SetFont(Font());
  canvas->Brush()->SetColor(Color());
  PaintFaceCaption(canvas);
  // Drawn last, so that neither the face nor the caption covers the dots.
  if (Focused() && showFocusRect_) PaintDottedFocusRect(canvas, focus);
}
