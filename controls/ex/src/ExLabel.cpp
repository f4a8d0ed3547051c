// TExLabel: properties, messages, blinking, auto-size and painting of straight, flat-rotated and
// curved text; the shared blink list.
#include "ex/ExLabel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ExShared.h"
#include "ex/ExLegacyProperties.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "vcl/Timer.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/LauncherService.h"
#include "win32/Screen.h"
#include "win32/Text.h"

TExBlinkingControlsList* BlinkingControls = nullptr;

using ExControls::RoundEven;
using ExControls::kAlignments;

namespace {

TExBlinkingControlsList& BlinkList() {
  if (!BlinkingControls) BlinkingControls = new TExBlinkingControlsList();
  return *BlinkingControls;
}

}  // namespace

void PaintStyledCaption(const TStyledCaption& caption, const TCaptionCopy& copy) {
  if (!caption.enabled) {
    copy(1, 1, clBtnHighlight);
    copy(0, 0, clBtnShadow);
    return;
  }
  switch (caption.style) {
    case tsRaised:
    case tsRecessed: {
      // The light style leaves out the copy in the highlight colour.
      const bool raised = caption.style == tsRaised;
      if (!(caption.lightTextStyle && raised)) copy(1, 1, raised ? caption.shadow : caption.highlight);
      if (!(caption.lightTextStyle && !raised)) copy(-1, -1, raised ? caption.highlight : caption.shadow);
      break;
    }
    case tsShadow:
      copy(caption.shadowOffset.x, caption.shadowOffset.y, caption.shadow);
      break;
    case tsNormal:
      break;
  }
  copy(caption.textOffset.x, caption.textOffset.y, caption.text);
}

// --- the blink list -------------------------------------------------------------------------------

// The timer waits until a control blinks: an idle program is not woken twice a second for
// labels that never change.
TExBlinkingControlsList::TExBlinkingControlsList() : timer_(std::make_unique<TTimer>(nullptr)) {
  timer_->SetEnabled(false);
  timer_->SetInterval(intervalOff_);
  timer_->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
}

TExBlinkingControlsList::~TExBlinkingControlsList() = default;

void TExBlinkingControlsList::Add(TControl* control) { controls_.push_back(control); }

void TExBlinkingControlsList::Remove(TControl* control) {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it != controls_.end()) controls_.erase(it);
}

bool TExBlinkingControlsList::AnyBlinks() const {
  return std::any_of(controls_.begin(), controls_.end(),
                     [](TControl* control) { return control->Perform(CM_BLINKQUERY, 0, 0) == 1; });
}

void TExBlinkingControlsList::BlinkingChanged() {
  // A running timer keeps its phase; a stopped one starts again at the present interval.
  timer_->SetEnabled(AnyBlinks());
}

void TExBlinkingControlsList::TimerTick(TObject*) {
  if (phase_ == 0) {
    phase_ = 1;
    timer_->SetInterval(intervalOn_);
  } else {
    phase_ = 0;
    timer_->SetInterval(intervalOff_);
  }
  const std::uint8_t phase = phase_;
  // A control may leave the list while it handles its phase: the walk never passes the end.
  const size_t count = controls_.size();
  bool blinked = false;
  for (size_t i = 0; i < count && i < controls_.size(); ++i) {
    TControl* control = controls_[i];
    if (control->Perform(CM_BLINKQUERY, 0, 0) != 1) continue;
    control->Perform(CM_BLINKPHASE, phase, 0);
    blinked = true;
  }
  // The last blinking control left or stopped: the timer sleeps until one starts again.
  if (!blinked) timer_->SetEnabled(false);
}

void ReleaseBlinkListIfEmpty() {
  if (BlinkingControls && BlinkingControls->Count() == 0) {
    delete BlinkingControls;
    BlinkingControls = nullptr;
  }
}

// --- TExLabel: properties -------------------------------------------------------------------------

TExLabel::TExLabel(TComponent* owner) : TLabel(owner), TExBorderSettings(fsNone) {
  IncludeControlStyle(csOpaque);
  SetLayout(tlTop);
  normalColor_ = textColor_ = Font()->Color();
  BlinkList().Add(this);
}

TExLabel::~TExLabel() {
  if (BlinkingControls) BlinkingControls->Remove(this);
  ReleaseBlinkListIfEmpty();
}

#define EX_SETTER(Name, Type, field)   \
  void TExLabel::Set##Name(Type value) { \
    if (value == field) return;          \
    field = value;                       \
    Invalidate();                        \
  }
EX_SETTER(BlinkColor, TColor, blinkColor_)
EX_SETTER(BevelWidth, int, bevelWidth_)
EX_SETTER(BorderColor, TColor, borderColor_)
EX_SETTER(BorderInner, TFrameStyle, borderInner_)
EX_SETTER(BorderOuter, TFrameStyle, borderOuter_)
EX_SETTER(BorderSides, TSides, borderSides_)
EX_SETTER(BorderHighlight, TColor, borderHighlight_)
EX_SETTER(BorderShadow, TColor, borderShadow_)
EX_SETTER(BorderWidth, int, borderWidth_)
EX_SETTER(FlatColor, TColor, flatColor_)
EX_SETTER(CenterPoint, TCenterPoint, centerPoint_)
EX_SETTER(FlyByColor, TColor, flyByColor_)
EX_SETTER(LightTextStyle, bool, lightTextStyle_)
EX_SETTER(TextStyle, TTextStyle, textStyle_)
EX_SETTER(HighlightColor, TColor, highlightColor_)
EX_SETTER(ShadowColor, TColor, shadowColor_)
EX_SETTER(ShadowDepth, int, shadowDepth_)
#undef EX_SETTER

void TExLabel::SetAngle(int value) {
  angle_ = value < 0 ? 360 + value : value % 360;
  if (!Loading() && value != 0 && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
  if (angle_ != 0 && rotation_ == roNone) rotation_ = roFlat;
  AdjustBounds();
  Repaint();
}

void TExLabel::SetRotation(TRotation value) {
  if (!Loading() && value != roNone && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
  rotation_ = value;
  if (value == roNone) angle_ = 0;
  if (value == roFlat) {
    angle_ = 0;
    centerPoint_ = cpCenter;
  }
  AdjustBounds();
  Invalidate();
}

void TExLabel::SetBlinking(bool value) {
  if (value == blinking_) return;
  blinking_ = value;
  if (!value) {
    textColor_ = normalColor_;
    Repaint();
  }
  BlinkList().BlinkingChanged();
}

std::uint16_t TExLabel::BlinkIntervalOff() const { return BlinkList().IntervalOff(); }
void TExLabel::SetBlinkIntervalOff(std::uint16_t value) { BlinkList().SetIntervalOff(value); }
std::uint16_t TExLabel::BlinkIntervalOn() const { return BlinkList().IntervalOn(); }
void TExLabel::SetBlinkIntervalOn(std::uint16_t value) { BlinkList().SetIntervalOn(value); }

void TExLabel::SetFlyByEnabled(bool value) {
  if (value == flyByEnabled_) return;
  const bool wasOn = flyByEnabled_;
  flyByEnabled_ = value;
  if (wasOn) Font()->SetColor(savedFontColor_);
}

void TExLabel::DefineProperties(TFiler& filer) {
  TLabel::DefineProperties(filer);
  // Older descriptions stored the frame sides under another name: read and dropped.
  filer.DefineProperty("FrameSides", [](TReader& reader) { ReadLegacyFrameSides(reader); }, nullptr, false);
}

void TExLabel::Loaded() {
  TLabel::Loaded();
  if (rotation_ == roNone && angle_ != 0) rotation_ = roFlat;
  if (rotation_ != roNone && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
  normalColor_ = textColor_ = Font()->Color();
}

// --- messages -------------------------------------------------------------------------------------

void TExLabel::BlinkPhaseChanged(std::uint8_t phase) {
  textColor_ = phase != 0 ? blinkColor_ : normalColor_;
  Repaint();
}

void TExLabel::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TExLabel::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TExLabel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_BLINKQUERY:
      TLabel::Dispatch(message);
      message.Result = blinking_ ? 1 : 0;
      return;
    case CM_BLINKPHASE:
      TLabel::Dispatch(message);
      if (blinking_) BlinkPhaseChanged(std::uint8_t(message.WParam & 0xFF));
      return;
    case CM_FONTCHANGED:
      TLabel::Dispatch(message);
      if (Loading()) return;
      if (!blinking_) normalColor_ = textColor_ = Font()->Color();
      if (angle_ != 0 && !IsTrueTypeFont(Font())) angle_ = 0;
      return;
    case CM_TEXTCHANGED:
      TLabel::Dispatch(message);
      Repaint();
      return;
    case CM_MOUSEENTER:
      // The label's base would fire the same event: only the control's handling runs first.
      TGraphicControl::Dispatch(message);
      if (flyByEnabled_) {
        savedFontColor_ = Font()->Color();
        Font()->SetColor(flyByColor_);
      }
      MouseEnter();
      return;
    case CM_MOUSELEAVE:
      TGraphicControl::Dispatch(message);
      if (flyByEnabled_) Font()->SetColor(savedFontColor_);
      MouseLeave();
      return;
    default:
      TLabel::Dispatch(message);
  }
}

// --- geometry -------------------------------------------------------------------------------------

TExFrames TExLabel::Frames() const {
  TExFrames frames;
  frames.outer = borderOuter_;
  frames.inner = borderInner_;
  frames.sides = borderSides_;
  frames.bevelWidth = bevelWidth_;
  frames.borderWidth = borderWidth_;
  frames.flat = flatColor_;
  frames.highlight = borderHighlight_;
  frames.shadow = borderShadow_;
  frames.band = borderColor_;
  return frames;
}

TRect TExLabel::ShrinkToTextArea(TRect rect, TBorderBand band) { return InsetForExFrames(rect, Frames(), band); }

void TExLabel::GrowAutoSizeRect(TRect& rect) {
  for (int width : {FrameStyleWidth(borderOuter_, bevelWidth_), borderWidth_, FrameStyleWidth(borderInner_, bevelWidth_)}) {
    if (borderSides_.Contains(sdLeft)) rect.right += width;
    if (borderSides_.Contains(sdRight)) rect.right += width;
    if (borderSides_.Contains(sdTop)) rect.bottom += width;
    if (borderSides_.Contains(sdBottom)) rect.bottom += width;
  }
  if (rotation_ == roNone && textStyle_ == tsShadow) {
    rect.right += shadowDepth_;
    rect.bottom += shadowDepth_;
  }
  if (rotation_ == roFlat && angle_ != 0 && angle_ != 180) {
    if (textStyle_ == tsShadow) {
      rect.right += shadowDepth_ / 2;
      rect.bottom += shadowDepth_ / 2;
    }
    const double w = rect.right, h = rect.bottom;
    const int degrees = angle_ == 90 || angle_ == 270 ? 90 : angle_ % 90;
    const double d = degrees * std::numbers::pi / 180;
    rect.right = RoundEven(std::cos(d) * w + std::sin(d) * h);
    rect.bottom = RoundEven(std::sin(d) * w + std::cos(d) * h);
  }
}

void TExLabel::AdjustBounds() {
  if (!AutoSize() || ComponentState().Contains(csReading) || Loading()) return;
  TRect rect = ClientRect();
  HDC dc = GetDC(nullptr);
  TCanvas* canvas = Canvas();
  canvas->SetHandle(dc);
  DoDrawText(rect, DT_EXPANDTABS | DT_CALCRECT | (WordWrap() ? DT_WORDBREAK : 0));
  canvas->SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  GrowAutoSizeRect(rect);
  int x = Left();
  TAlignment alignment = Alignment();
  if (UseRightToLeftAlignment() && alignment != taCenter) {
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  }
  if (alignment == taRightJustify) x += Width() - rect.right;
  SetBounds(x, Top(), rect.right, rect.bottom);
}

TPoint TExLabel::PivotPoint() {
  const int b = borderWidth_, w = Width(), h = Height();
  if (rotation_ == roFlat) return TPoint{w / 2, h / 2};
  switch (centerPoint_) {
    case cpUpperLeft:
      return {b, b};
    case cpUpperCenter:
      return {w / 2, b};
    case cpUpperRight:
      return {w - b, b};
    case cpLeftCenter:
      return {b, h / 2};
    case cpCenter:
      return {w / 2, h / 2};
    case cpRightCenter:
      return {w - b, h / 2};
    case cpLowerLeft:
      return {b, h - b};
    case cpLowerCenter:
      return {w / 2, h - b};
    case cpLowerRight:
      return {w - b, h - b};
  }
  return {w / 2, h / 2};
}

// --- painting -------------------------------------------------------------------------------------

void TExLabel::Paint() {
  TCanvas* canvas = Canvas();
  const TRect rect = PaintExFrames(canvas, TRect{0, 0, Width(), Height()}, Frames());
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(bsSolid);
  if (!Transparent()) canvas->FillRect(rect);
  canvas->Brush()->SetStyle(bsClear);
  SetBkMode(canvas->Handle(), TRANSPARENT);
  if (rotation_ == roCurve) PaintCurvedText();
  else PaintStraightText();
}

TStyledCaption TExLabel::StyledCaption() const {
  TStyledCaption look;
  look.style = textStyle_;
  look.lightTextStyle = lightTextStyle_;
  look.highlight = highlightColor_;
  look.shadow = shadowColor_;
  look.shadowOffset = {shadowDepth_, shadowDepth_};
  look.text = textColor_;
  look.enabled = Enabled();
  return look;
}

void TExLabel::DrawCopy(const std::string& text, TRect rect, UINT flags, TColor color) {
  TCanvas* canvas = Canvas();
  canvas->Font()->SetColor(color);
  HDC dc = canvas->Handle();
  SetTextColor(dc, ColorToRGB(color));
  DrawText(dc, text.c_str(), int(text.size()), &rect, flags);
}

void TExLabel::PaintStraightText() {
  TCanvas* canvas = Canvas();
  const std::string text = GetLabelText();
  const TRect area = ShrinkToTextArea(ClientRect(), TBorderBand::Include);
  UINT flags = kAlignments[Alignment()] | DT_EXPANDTABS;
  if (WordWrap()) flags |= DT_WORDBREAK;
  if (!ShowAccelChar()) flags |= DT_NOPREFIX;
  canvas->SetFont(Font());
  TPoint p = PivotPoint();
  const int h = textStyle_ == tsShadow ? shadowDepth_ / 2 : 0;
  const bool flat = rotation_ == roFlat;

  if (flat) {
    const double a = angle_ * std::numbers::pi / 180 + std::numbers::pi / 2;
    const int lineHeight = canvas->TextHeight("Pp");
    const double q = lineHeight / 4.0;
    const int w = canvas->TextWidth(text) + h;
    const int t = lineHeight + h;
    UINT align = TA_BASELINE;
    switch (angle_) {
      case 0:
        if (Alignment() == taCenter) align = TA_CENTER;
        else if (Alignment() == taRightJustify) p.x = area.right - w - h;
        else p.x = area.left + h;
        if (Alignment() != taCenter) align = TA_LEFT;
        p.y -= t / 2;
        break;
      case 90:
        p.x -= RoundEven(std::cos(a) * q);
        if (Alignment() == taCenter) p.y = area.bottom - (area.bottom - w) / 2;
        else if (Alignment() == taRightJustify) p.y = area.top + w + h;
        else p.y = area.bottom - h;
        break;
      case 180:
        if (Alignment() == taCenter) p.x = area.right - (area.right - w) / 2;
        else if (Alignment() == taRightJustify) p.x = area.left + w;
        else p.x = area.right - h;
        p.y -= t / 4;
        break;
      case 270:
        p.x -= RoundEven(std::cos(a) * q);
        if (Alignment() == taCenter) p.y = (area.bottom - w) / 2;
        else if (Alignment() == taRightJustify) p.y = area.bottom - w - h;
        else p.y = area.top + h;
        break;
      default:
        p.x -= RoundEven(std::cos(a) * q);
        p.y += RoundEven(std::sin(a) * q);
        align = TA_BASELINE | TA_CENTER;
        break;
    }
    HFONT angled = CreateAngledFont(Font(), angle_);
    canvas->Font()->SetHandle(angled);
    DeleteObject(angled);
    SetTextAlign(canvas->Handle(), align);
  }

  // The rectangle of an unrotated copy, placed by the layout.
  auto placed = [&](TRect rect) {
    if (Layout() != tlTop) {
      // Measured at the unmoved place, so each copy keeps its own offset after centring.
      TRect measured = area;
      HDC dc = canvas->Handle();
      DrawText(dc, text.c_str(), int(text.size()), &measured, flags | DT_CALCRECT);
      int offset = Height() - borderWidth_ - measured.bottom;
      if (Layout() == tlCenter) offset /= 2;
      OffsetRect(&rect, 0, offset);
    }
    if ((flags & DT_RIGHT) && textStyle_ == tsShadow) OffsetRect(&rect, -shadowDepth_, 0);
    if (Layout() == tlBottom && textStyle_ == tsShadow) OffsetRect(&rect, 0, -shadowDepth_);
    return rect;
  };
  auto copyAt = [&](int dx, int dy, TColor color) {
    if (flat) {
      canvas->Font()->SetColor(color);
      canvas->TextRect(area, p.x + dx, p.y + dy, text);
    } else {
      TRect rect = area;
      OffsetRect(&rect, dx, dy);
      DrawCopy(text, placed(rect), flags, color);
    }
  };

  TStyledCaption look = StyledCaption();
  if (flat) {
    look.shadowOffset = {h, h};
    if (textStyle_ == tsShadow) look.textOffset = {-h, -h};
  }
  PaintStyledCaption(look, copyAt);
}

void TExLabel::PaintCurvedText() {
  const std::string text = Caption();
  if (text.empty()) return;
  TCanvas* canvas = Canvas();
  const TPoint p = PivotPoint();
  const int b2 = 2 * borderWidth_, w = Width(), h = Height();
  int rx = w - b2, ry = h - b2;
  switch (centerPoint_) {
    case cpUpperCenter:
    case cpLowerCenter:
      rx = w / 2 - b2;
      break;
    case cpLeftCenter:
    case cpRightCenter:
      ry = h / 2 - b2;
      break;
    case cpCenter:
      rx = w / 2 - b2;
      ry = h / 2 - b2;
      break;
    default:
      break;
  }
  canvas->SetFont(Font());
  SetTextAlign(canvas->Handle(), TA_BASELINE | TA_CENTER);
  LOGFONT description = Font()->LogFont();
  double a = angle_ * std::numbers::pi / 180;
  // A label too small for a radius would divide by zero: one pixel is the least.
  const double step = std::max(rx, 1);
  const TStyledCaption look = StyledCaption();
  auto glyph = [&](const std::string& character, int x, int y, TColor color) {
    canvas->Font()->SetColor(color);
    canvas->TextOut(x, y, character);
  };
  for (char c : text) {
    const std::string character(1, c);
    const int g = canvas->TextHeight("Yy");
    const int x = p.x - RoundEven(std::sin(a) * (rx - g));
    const int y = p.y - RoundEven(std::cos(a) * (ry - g));
    description.lfEscapement = RoundEven(a * 1800 / std::numbers::pi);
    HFONT font = CreateFontIndirect(&description);
    canvas->Font()->SetHandle(font);
    DeleteObject(font);
    PaintStyledCaption(look, [&](int dx, int dy, TColor color) { glyph(character, x + dx, y + dy, color); });
    a -= (canvas->TextWidth("w") + 2) / step;
  }
}

// --- TExURLLabel ----------------------------------------------------------------------------------

TExURLLabel::TExURLLabel(TComponent* owner) : TExLabel(owner) {
  if (Screen) Screen->SetCursors(crExHandCursor, LoadCursor(GetModuleHandle(nullptr), "EXCOMMON_HANDCURSOR"));
  SetCursor(crExHandCursor);
  SetTextStyle(tsNormal);
  Font()->SetColor(unvisitedColor_);
  Font()->SetStyle(Font()->Style() + TFontStyles{fsUnderline});
}

void TExURLLabel::Click() {
  TExLabel::Click();
  const std::string target = Trim(url_).empty() ? Caption() : url_;
  if (Trim(target).empty()) return;
  platform::LauncherService& launcher = platform::Service<platform::LauncherService>();
  if (launcher.Open(target)) {
    SetVisited(true);
    return;
  }
  // A page that no program opened: the user may pick one. Any other failure stays silent.
  if (UpperCase(ExtractFileExt(target)) == ".HTM") launcher.OpenWith("*.htm");
}

void TExURLLabel::UpdateLinkColor() { Font()->SetColor(visited_ ? visitedColor_ : unvisitedColor_); }

void TExURLLabel::SetVisited(bool value) {
  if (value == visited_) return;
  visited_ = value;
  UpdateLinkColor();
  Invalidate();
}

void TExURLLabel::SetUnvisitedColor(TColor value) {
  if (value == unvisitedColor_) return;
  unvisitedColor_ = value;
  UpdateLinkColor();
  Invalidate();
}

void TExURLLabel::SetVisitedColor(TColor value) {
  if (value == visitedColor_) return;
  visitedColor_ = value;
  UpdateLinkColor();
  Invalidate();
}
