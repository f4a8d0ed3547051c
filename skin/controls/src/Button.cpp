// The skinned push button: faces, keys, focus, the default-button look and the click.
#include "skin/controls/Button.h"

#include "ControlGeometry.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ActnList.h"
#include "vcl/ControlMessages.h"
#include "vcl/Forms.h"
#include "win32/Input.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinControls::detail::Empty;

namespace SkinControls {

namespace {
}  // namespace

// Builds the push button's face from the skin record and turns mouse, keyboard and focus messages
// into clicks. TspButtonSkin reads the record through bound pointers and supplies fallbacks when
// there is none. On each paint GetSkinData refreshes the rectangles and the animation frame, then
// ComposeButtonFace picks one face or blends two and calls back into the button to draw it. The
// handlers and the painting share state_, which holds the press, the hot look, the morph factor
// and the current frame.
const TspDataSkinButtonControl* TspButtonSkin::Record() const {
  TspSkinData* skin = skin_ ? *skin_ : nullptr;
  const int index = index_ ? *index_ : -1;
  // The index is checked against the current list, so an index of -1 or one past the end gives
  // null and the accessors return their defaults.
  if (!skin || index < 0 || std::size_t(index) >= skin->ControlRecords.size()) return nullptr;
  return dynamic_cast<const TspDataSkinButtonControl*>(skin->ControlRecords[std::size_t(index)].get());
}

std::string TspButtonSkin::FontName() const {
  const auto* r = Record();
  return r ? r->fontname : std::string{};
}
TFontStyles TspButtonSkin::FontStyle() const {
  const auto* r = Record();
  return r ? r->fontstyle : TFontStyles{};
}
int TspButtonSkin::FontHeight() const {
  const auto* r = Record();
  return r ? r->fontheight : 0;
}
TColor TspButtonSkin::FontColor() const {
  const auto* r = Record();
  return r ? r->fontcolor : clBtnText;
}
TColor TspButtonSkin::ActiveFontColor() const {
  const auto* r = Record();
  return r ? r->activefontcolor : clBtnText;
}
TColor TspButtonSkin::DownFontColor() const {
  const auto* r = Record();
  return r ? r->downfontcolor : clBtnText;
}
TColor TspButtonSkin::DisabledFontColor() const {
  const auto* r = Record();
  return r ? r->disabledfontcolor : clBtnShadow;
}

// A frame stored by ApplyFrame takes precedence; without one, an empty hot rectangle falls back to
// the normal face.
TRect TspButtonSkin::ActiveSkinRect() const {
  if (frameFace_) return *frameFace_;
  const auto* r = Record();
  if (!r) return TRect{};
  return Empty(r->activeskinrect) ? r->skinrect : r->activeskinrect;
}

TRect TspButtonSkin::DownSkinRect() const {
  const auto* r = Record();
  if (!r) return TRect{};
  if (!Empty(r->downskinrect)) return r->downskinrect;
  // The record's hot face, not a frame standing in for it.
  return Empty(r->activeskinrect) ? r->skinrect : r->activeskinrect;
}

// There is no fallback here: an empty result makes HasDisabledFace false, and ComposeButtonFace
// then draws a disabled button with one of its other faces.
TRect TspButtonSkin::DisabledSkinRect() const {
  const auto* r = Record();
  return r ? r->disabledskinrect : TRect{};
}
bool TspButtonSkin::Morphing() const {
  const auto* r = Record();
  return r && r->morphing && !morphingOff_;
}
TMorphKind TspButtonSkin::MorphKind() const {
  const auto* r = Record();
  return r ? r->morphkind : mkDefault;
}
TRect TspButtonSkin::AnimateSkinRect() const {
  const auto* r = Record();
  return r ? r->animateskinrect : TRect{};
}
int TspButtonSkin::FrameCount() const {
  const auto* r = Record();
  return r ? r->framecount : 0;
}
int TspButtonSkin::AnimateInterval() const {
  const auto* r = Record();
  return r ? r->animateinterval : 0;
}
bool TspButtonSkin::ShowFocus() const {
  const auto* r = Record();
  return r && r->showfocus;
}

// Frames count from 1. The strip is cut across when it is wider than the normal face and downwards
// otherwise: a strip 300 wide with 3 frames against a face 100 wide gives a step of 100, so frame
// 2 runs from s.left + 100 to s.left + 200. The step is a whole-number division, so pixels left
// over at the end belong to no frame.
TRect TspButtonSkin::FrameRect(int frame, const TRect& normal) const {
  const int count = FrameCount();
  // A count of zero or less is treated as one, which keeps the divisions below defined.
  const int n = count > 0 ? count : 1;
  const TRect s = AnimateSkinRect();
  if (RectWidth(normal) < RectWidth(s)) {
    const int step = RectWidth(s) / n;
    return Rect(s.left + step * (frame - 1), s.top, s.left + step * frame, s.bottom);
  }
  const int step = RectHeight(s) / n;
  return Rect(s.left, s.top + step * (frame - 1), s.right, s.top + step * frame);
}

// Forward frames reach ActiveSkinRect through frameFace_, while backward frames overwrite the
// caller's normal rectangle, so ComposeButtonFace shows either without knowing about the
// animation. A frame outside 1 to FrameCount changes nothing.
void TspButtonSkin::ApplyFrame(const TspButtonState& state, bool animating, TRect& normal) {
  const int frame = state.AnimateFrame;
  if (!animating || !state.Animating() || frame < 1 || frame > FrameCount()) return;
  const TRect r = FrameRect(frame, normal);
  if (state.AnimateForward) {
    frameFace_ = r;
  } else {
    normal = r;
  }
}

// The default colour applies only to an enabled button that declines the skin's font colour; a
// disabled button takes DisabledFontColor whatever useSkinFontColor says. The pressed colour needs
// mouseIn as well as down.
TColor TspButtonSkin::CaptionColor(bool enabled, bool useSkinFontColor, TColor defaultColor, bool down,
                                   bool mouseIn) const {
  if (enabled && !useSkinFontColor) return defaultColor;
  if (!enabled) return DisabledFontColor();
  if (down && mouseIn) return DownFontColor();
  return mouseIn ? ActiveFontColor() : FontColor();
}

bool TspButtonSkin::HasDisabledFace() const { return !Empty(DisabledSkinRect()); }
bool TspButtonSkin::HasFrameStrip() const { return !Empty(AnimateSkinRect()); }
bool TspButtonSkin::HasMenuMarker() const {
  const auto* r = Record();
  return r && !Empty(r->menumarkerrect);
}
// An empty flat marker falls back to the normal one, the same choice DrawMenuMarker makes.
bool TspButtonSkin::HasFlatMenuMarker() const {
  const auto* r = Record();
  return r && !Empty(Empty(r->menumarkerflatrect) ? r->menumarkerrect : r->menumarkerflatrect);
}

// A missing marker falls back: pressed to hot, hot to normal, flat to normal. When several states
// hold at once, down wins over active and active over flat.
void TspButtonSkin::DrawMenuMarker(TCanvas* C, TBitmap* picture, const TRect& R, bool active, bool down,
                                   bool flat) const {
  const auto* r = Record();
  if (!r) return;
  const TRect& normal = r->menumarkerrect;
  const TRect& hot = Empty(r->menumarkeractiverect) ? normal : r->menumarkeractiverect;
  const TRect& pressed = Empty(r->menumarkerdownrect) ? hot : r->menumarkerdownrect;
  const TRect& flatMarker = Empty(r->menumarkerflatrect) ? normal : r->menumarkerflatrect;
  const TRect& source = down ? pressed : active ? hot : flat ? flatMarker : normal;
  if (!picture || Empty(source)) return;
  const int w = RectWidth(source), h = RectHeight(source);
  // The marker goes through a bitmap of its own so that one fixed colour can be left out when it
  // is drawn over the face.
  TBitmap marker;
  marker.SetSize(w, h);
  marker.Canvas()->CopyRect(Rect(0, 0, w, h), picture->Canvas(), source);
  marker.SetTransparent(true);
  marker.SetTransparentMode(tmFixed);
  marker.SetTransparentColor(r->menumarkertransparentcolor);
  // Centres the marker in R: with R starting at 10 and 20 wide, a marker 7 wide starts at 10 + 10
  // - 3 = 17.
  C->Draw(R.left + RectWidth(R) / 2 - w / 2, R.top + RectHeight(R) / 2 - h / 2, &marker);
}

bool SkinEffectsOn(const TspSkinData* skin) { return skin && !skin->Empty && skin->EnableSkinEffects; }

// Returns true only when it has filled the glyph, so that the caller knows to repaint. A glyph
// that already holds a picture is kept, and an image index outside the list is refused.
bool GlyphFromAction(TBitmap* glyph, TObject* sender) {
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action || !glyph->Empty() || !action->ActionList()) return false;
  auto* images = dynamic_cast<TCustomImageList*>(action->ActionList()->Images());
  if (!images || action->ImageIndex() < 0 || action->ImageIndex() >= images->Count()) return false;
  glyph->SetSize(images->Width(), images->Height());
  // The whole bitmap is filled first so that the pixels the image leaves open all have one known
  // colour.
  glyph->Canvas()->Brush()->SetColor(clFuchsia);
  glyph->Canvas()->FillRect(Rect(0, 0, images->Width(), images->Height()));
  images->Draw(glyph->Canvas(), 0, 0, action->ImageIndex(), true);
  return true;
}

// k is 0 for the normal face and 1 for the hot one; only other values are blended. The blend is
// tested first, so it wins over the pressed face while a morph is under way. Disabled comes before
// pressed, and pressed before hot.
void ComposeButtonFace(TBitmap* B, const TspButtonSkin& skin, const TRect& normal, double k, bool morphing,
                       bool enabled, bool pressed, bool active, const TspButtonFaceBuilder& build) {
  if (morphing && k != 0 && k != 1 && enabled) {
    TBitmap hot;
    hot.SetSize(B->Width(), B->Height());
    build(B, normal, false, false);
    build(&hot, skin.ActiveSkinRect(), false, true);
    TspEffectBmp face(B->Handle());
    TspEffectBmp hotFace(hot.Handle());
    SPUtils::ApplyMorph(&face, &hotFace, k, skin.MorphKind());
    // Until here B holds the plain normal face; the blended picture is drawn over it.
    face.Draw(B->Canvas()->Handle(), 0, 0);
  } else if (!enabled && skin.HasDisabledFace()) {
    build(B, skin.DisabledSkinRect(), false, false);
  } else if (pressed) {
    build(B, skin.DownSkinRect(), true, true);
  } else if (active || (morphing && k == 1)) {
    // A finished morph shows the hot face even when active is false.
    build(B, skin.ActiveSkinRect(), false, true);
  } else {
    build(B, normal, false, false);
  }
}

}  // namespace SkinControls

using namespace SkinControls;

TspSkinButton::TspSkinButton(TComponent* owner) : TspButtonControl(owner) {
  SetSkinDataName("button");
  SetBounds(Left(), Top(), 75, 25);
}

void TspSkinButton::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  Repaint();
}

void TspSkinButton::SetCanFocused(bool value) {
  canFocused_ = value;
  SetTabStop(value);
}

// A grouped button gives up the focus. Setting the group back to 0 does not give it back;
// SetCanFocused has to be called for that.
void TspSkinButton::SetGroupIndex(int value) {
  state_.GroupIndex = value;
  if (value != 0) SetCanFocused(false);
}

// Sending the form its active control again lets FocusChanged work out anew which button answers
// Enter. Before the window exists nothing is sent, and CreateWnd copies default_ into
// answersEnter_ instead.
void TspSkinButton::SetDefault(bool value) {
  default_ = value;
  if (!HandleAllocated() || !canFocused_) return;
  if (TCustomForm* form = GetParentForm(this))
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

bool TspSkinButton::IsFocused() { return canFocused_ && HasFocus(); }

// The window layer still names this window as the focus while WM_KILLFOCUS runs: the redraw made
// then must already show the button unfocused.
bool TspSkinButton::HasFocus() { return !losingFocus_ && Focused(); }

// Reads and clears the flag in one step, so one press of Space gives at most one click on release.
bool TspSkinButton::TakeSpacePress() {
  const bool pressed = spacePressed_;
  spacePressed_ = false;
  return pressed;
}

// ModalResult is set before the click runs, so a handler can still change it. A button that cannot
// take the focus leaves the form's value alone.
void TspSkinButton::ButtonClick() {
  if (canFocused_) {
    if (TCustomForm* form = GetParentForm(this)) form->ModalResult = ModalResult;
  }
  // OnClick, or the action when there is none.
  TspButtonControl::Click();
}

void TspSkinButton::Click() {
  // The button clicks through its own press logic (ButtonClick); the class library's mouse click
  // would fire OnClick and the action a second time.
}

// Stretched faces fit no mask: the button gets no window region.
void TspSkinButton::GetSkinData() {
  TspButtonControl::GetSkinData();
  if (SkinRecordIndex != -1 && !UseSkinSize) Face.SkinMaskPicture = nullptr;
}

// A held button looks pressed when it is in a group, when it has the hot look, or when it is
// focused and not held by the mouse. Dragging the pointer off an ungrouped button therefore shows
// it released although Down is still set, and dragging back shows it pressed again.
bool TspSkinButton::PressedLook() {
  return state_.Down && (state_.GroupIndex != 0 || state_.HotLook || (IsFocused() && !state_.MousePressed));
}

void TspSkinButton::Paint() {
  if (Width() < 1 || Height() < 1) return;
  // Must run before the drawing: it applies the current animation frame to Face.SkinPictureRect,
  // which is handed to ComposeButtonFace below.
  GetSkinData();
  if (SkinRecordIndex == -1) {
    TspButtonControl::Paint();
    return;
  }
  int w = Width(), h = Height();
  CalcSize(w, h);
  PaintOffscreen(
      this, Canvas(),
      [this](TBitmap* b) {
        ComposeButtonFace(b, skin_, Face.SkinPictureRect, state_.MorphFactor, EnableMorphing(), Enabled(),
                          PressedLook(), IsFocused() || state_.HotLook,
                          [this](TBitmap* B, const TRect& R, bool down, bool in) { CreateButtonImage(B, R, down, in); });
      },
      AlphaBlend(), AlphaBlendValue());
}

void TspSkinButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
  // CalcSize uses the opposite of this test to decide whether the skin dictates the size. The two
  // have to agree, or a button would be sized for one way of drawing and painted in the other.
  if (!UseSkinSize && Face.SkinResizeMode != 1) {
    CreateStretchButtonImage(B, R, ADown, AMouseIn);
    return;
  }
  if (Face.SkinPicture) {
    CreateSkinControlImage(B, Face.SkinPicture, R);
  } else {
    // The call names the base so that this class's own CreateControlDefaultImage is bypassed; that
    // one draws the caption too, and FinishFace would then draw it a second time.
    TspNinePartBinding<TspSkinControl>::CreateControlDefaultImage(B);
  }
  FinishFace(B->Canvas(), Face.NewClientPartRect, ADown, AMouseIn);
}

void TspSkinButton::CreateStretchButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
  if (!Face.SkinPicture) {
    TspNinePartBinding<TspSkinControl>::CreateControlDefaultImage(B);
  } else if (Face.SkinResizeMode == 0) {
    B->Canvas()->CopyRect(Rect(0, 0, B->Width(), B->Height()), Face.SkinPicture->Canvas(), R);
  } else {
    SPUtils::CreateStretchImage(B, Face.SkinPicture, R, Face.ClientPartRect, true);
  }
  // The client rectangle belongs to the unstretched face, so the growth is added to its right and
  // bottom edges: a right edge of 70 on a face 80 wide becomes 90 on a bitmap 100 wide.
  TRect content = Face.ClientPartRect;
  content.right += B->Width() - RectWidth(R);
  content.bottom += B->Height() - RectHeight(R);
  FinishFace(B->Canvas(), content, ADown, AMouseIn);
}

void TspSkinButton::FinishFace(TCanvas* canvas, const TRect& content, bool ADown, bool AMouseIn) {
  TFont* font = canvas->Font();
  SetCaptionFont(font, UseSkinFont, skin_.HaveRecord(), skin_.FontName(), skin_.FontHeight(), skin_.FontStyle(),
                 DefaultFont(), skinData_);
  font->SetColor(skin_.CaptionColor(Enabled(), UseSkinFontColor, DefaultFont()->Color(), ADown, AMouseIn));
  // HasFocus is already false while the focus is being lost, so the redraw made at that moment
  // leaves the frame out.
  if (skin_.ShowFocus() && HandleAllocated() && HasFocus()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(SkinColor(skinData_, &TspSkinColors::cbtnface, clBtnFace));
    canvas->DrawFocusRect(content);
    // The brush goes back to clear so that the caption drawn next does not fill its background.
    canvas->Brush()->SetStyle(bsClear);
  }
  DrawContent(canvas, content, ADown && AMouseIn, ADown, AMouseIn);
}

// An image from the list wins over the button's own glyph; without a list, or with an index
// outside it, the glyph is drawn.
void TspSkinButton::DrawContent(TCanvas* canvas, const TRect& R, bool pressed, bool glyphDown, bool mouseIn) {
  if (ImageList && imageIndex_ >= 0 && imageIndex_ < ImageList->Count()) {
    glyph_.DrawListed(canvas, R, Caption(), imageIndex_, ImageList, pressed, Enabled(), false, clBlack);
  } else {
    glyph_.DrawStrip(canvas, R, Caption(), Enabled(), glyphDown, mouseIn, pressed, false, clBlack);
  }
}

// Used when there is no skin record: the styled face covers the inherited image, and the caption
// and glyph go on top in the default font. PressedLook is read once so that the face and the strip
// glyph agree.
void TspSkinButton::CreateControlDefaultImage(TBitmap* B) {
  TspNinePartBinding<TspSkinControl>::CreateControlDefaultImage(B);
  TCanvas* canvas = B->Canvas();
  const bool pressed = PressedLook();
  StylePainter::DrawButtonFace(canvas, Rect(0, 0, Width(), Height()),
                               {.hot = state_.HotLook, .pressed = pressed, .focused = IsFocused()});
  SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
  if (!Enabled()) canvas->Font()->SetColor(clBtnShadow);
  const TRect r = Rect(0, 0, Width(), Height());
  if (ImageList && imageIndex_ >= 0 && imageIndex_ < ImageList->Count()) {
    glyph_.DrawListed(canvas, r, Caption(), imageIndex_, ImageList, state_.Down && state_.HotLook, Enabled(), false,
                      clBlack);
  } else {
    glyph_.DrawStrip(canvas, r, Caption(), Enabled(), state_.Down, state_.HotLook, pressed, false, clBlack);
  }
}

// Until the first focus change arrives, the default button is the one that answers Enter.
void TspSkinButton::CreateWnd() {
  TspButtonControl::CreateWnd();
  answersEnter_ = default_;
}

void TspSkinButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) state_.Release();
  // The click may have hidden the button or closed its form.
  if (HandleAllocated() && Visible()) TspButtonControl::MouseUp(button, shift, x, y);
}

// A grouped button passes true only while it is up. An ungrouped one passes false only when it is
// both focused and up; pressed, or without the focus, it passes true. MouseLeft works out the same
// value.
void TspSkinButton::MouseEntered() {
  const bool up = !state_.Down;
  state_.Enter(state_.GroupIndex != 0 ? up : !(IsFocused() && up));
}

// The first argument is true for a default button that answers Enter while the focus is elsewhere,
// which is the button FocusChanged has given the hot look.
void TspSkinButton::MouseLeft() {
  const bool up = !state_.Down;
  state_.Leave(canFocused_ && default_ && answersEnter_ && !HasFocus(), state_.GroupIndex != 0 ? up : !(IsFocused() && up));
}

// While the button holds the mouse the window layer reports no leave: follow the pointer here.
void TspSkinButton::MouseMove(TShiftState shift, int x, int y) {
  TspButtonControl::MouseMove(shift, x, y);
  if (!state_.MousePressed) return;
  // The right and bottom edges are outside: at width 75, x 74 is inside and x 75 is not. Comparing
  // with HotLook makes the enter and leave steps run once per crossing and not on every move.
  const bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
  if (inside && !state_.HotLook) {
    MouseEntered();
  } else if (!inside && state_.HotLook) {
    MouseLeft();
  }
}

// A focused button of this class takes Enter over from the default button, and focus on another
// kind of control gives it back. A null sender counts as another kind of control.
void TspSkinButton::FocusChanged(TControl* sender) {
  auto* pushButton = dynamic_cast<TspSkinButton*>(sender);
  answersEnter_ = pushButton ? pushButton == this : default_;
  if (!canFocused_ || !default_ || sender == this) return;
  if (pushButton) {
    // Another push button has the focus and answers Enter now, so the default button drops its
    // highlight.
    state_.HotLook = false;
    state_.ReDraw();
  } else {
    state_.HotLook = true;
    // The factor goes straight to 1, so the default look is there at once and no morph is played.
    if (EnableMorphing()) state_.MorphFactor = 1;
    Repaint();
  }
}

// Space presses the button on key down and clicks on release, while Enter clicks on key down. Both
// keys still go on to the inherited handling; only a message claimed by DropsForFocus stops here.
void TspSkinButton::WndProc(TMessage& message) {
  if (canFocused_) {
    switch (message.Msg) {
      case WM_KEYDOWN:
        if (message.WParam == VK_SPACE) {
          spacePressed_ = true;
          if (SpaceClicks) {
            state_.SetDown(true);
            // In repeat mode each key-down message clicks, including those the keyboard sends
            // while Space is held.
            if (state_.RepeatMode) ButtonClick();
          }
        } else if (message.WParam == VK_RETURN) {
          ButtonClick();
        }
        break;
      case WM_KEYUP:
        // Only the release of a press this button saw clicks: Alt+Space with Alt let go first, or
        // a Space pressed in another window, ends here without one.
        if (message.WParam == VK_SPACE && TakeSpacePress() && SpaceClicks) {
          // The button is released before the click, so a handler finds it up.
          state_.SetDown(false);
          ButtonClick();
        }
        break;
      default:
        if (DropsForFocus(message)) return;
        break;
    }
  }
  TspButtonControl::WndProc(message);
}

void TspSkinButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_DIALOGKEY: {
      const bool noShift = KeyDataToShiftState(message.LParam).Empty();
      // Enter is accepted with any shift state; Escape needs Cancel and no shift keys. A result of
      // 1 reports the key as used.
      if ((message.WParam == VK_RETURN && answersEnter_ && Enabled()) ||
          (message.WParam == VK_ESCAPE && Cancel && canFocused_ && noShift && CanFocus())) {
        ButtonClick();
        message.Result = 1;
        return;
      }
      break;
    }
    case CM_DIALOGCHAR:
      if (IsAccel(WORD(message.WParam), Caption()) && CanFocus() && canFocused_) {
        // The focus moves before the click, so the control that loses it is told before the click
        // handler runs.
        SetFocus();
        ButtonClick();
        message.Result = 1;
        return;
      }
      break;
    case CM_FOCUSCHANGED:
      FocusChanged(reinterpret_cast<TControl*>(message.LParam));
      break;
    case CM_MOUSEENTER:
      TspButtonControl::Dispatch(message);
      MouseEntered();
      return;
    case CM_MOUSELEAVE:
      TspButtonControl::Dispatch(message);
      MouseLeft();
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const bool gaining = message.Msg == WM_SETFOCUS;
      // Stays set through the inherited handling and the ReDraw below, and is cleared only at the
      // end.
      losingFocus_ = !gaining;
      TspButtonControl::Dispatch(message);
      if (canFocused_) {
        if (!gaining) {
          // Losing the focus cancels a half-finished Space press and a running repeat. A grouped
          // button keeps Down, because there it can outlast the press.
          spacePressed_ = false;
          state_.StopRepeat();
          if (state_.GroupIndex == 0) state_.Down = false;
        }
        if (ButtonAnimating()) state_.StartAnimate(gaining);
        state_.ReDraw();
      }
      losingFocus_ = false;
      return;
    }
    default:
      break;
  }
  TspButtonControl::Dispatch(message);
}

