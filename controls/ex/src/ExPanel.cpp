// TExCustomPanel: frames, band, grid, caption, transparency and the children's enabled states.
#include "ex/ExPanel.h"

#include "ExShared.h"
#include "ex/ExDockManager.h"
#include "ex/ExLegacyProperties.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/ScopedSaveDC.h"
#include "win32/Text.h"

using ExControls::kAlignments;

void PaintParentBackground(TControl* control, HDC dc, TParentRefresh refresh) {
  TWinControl* parent = control->Parent();
  if (!parent) return;
  {
    platform::ScopedSaveDC save(dc);
    OffsetViewportOrgEx(dc, -control->Left(), -control->Top(), nullptr);
    const TRect client = parent->ClientRect();
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
  if (refresh == TParentRefresh::InvalidateOther && !dynamic_cast<TCustomControl*>(parent) &&
      !dynamic_cast<TCustomForm*>(parent)) {
    parent->Invalidate();
  }
}

TExCustomPanel::TExCustomPanel(TComponent* owner) : TCustomPanel(owner), TExBorderSettings(fsRaised) {
  ExcludeControlStyle(csSetCaption);
  SetBevelOuter(bvNone);
  knownWidth_ = Width();
  knownHeight_ = Height();
}

TExCustomPanel::~TExCustomPanel() {
  // The manager's window hook calls into this panel: it goes while the panel is whole.
  FreeDockManager();
  if (frameController_) frameController_->UnlinkControl(this);
}

void TExCustomPanel::SetFrameController(TExFrameController* value) {
  if (value == frameController_) return;
  if (frameController_) {
    frameController_->UnlinkControl(this);
    frameController_->RemoveFreeNotification(this);
  }
  frameController_ = value;
  if (frameController_) {
    frameController_->LinkControl(this);
    frameController_->FreeNotification(this);
  }
}

void TExCustomPanel::ApplyFrameSettings(TExFrameController* controller) {
  if (!controller->FrameVisible()) return;
  borderOuter_ = controller->FrameStyle();
  borderSides_ = controller->FrameSides();
  flatColor_ = controller->FrameColor();
  flatColorAdjustment_ = 0;
  SetColor(controller->Color());
  SetParentColor(controller->ParentColor());
  borderHighlight_ = LightenBy(Color(), 100);
  borderShadow_ = DarkenBy(Color(), 50);
  // A frame of another width moves the children too.
  FramesChanged();
}

void TExCustomPanel::Notification(TComponent* component, TOperation operation) {
  TCustomPanel::Notification(component, operation);
  if (operation == opRemove && component == frameController_) frameController_ = nullptr;
}

void TExCustomPanel::FramesChanged() {
  Realign();
  Invalidate();
}

#define EX_PANEL_SETTER(Name, Type, field) \
  void TExCustomPanel::Set##Name(Type value) { \
    if (value == field) return;                \
    field = value;                             \
    Invalidate();                              \
  }
EX_PANEL_SETTER(AlignmentVertical, TAlignmentVertical, alignmentVertical_)
EX_PANEL_SETTER(BorderColor, TColor, borderColor_)
EX_PANEL_SETTER(BorderHighlight, TColor, borderHighlight_)
EX_PANEL_SETTER(BorderShadow, TColor, borderShadow_)
EX_PANEL_SETTER(FlatColor, TColor, flatColor_)
EX_PANEL_SETTER(FlatColorAdjustment, int, flatColorAdjustment_)
EX_PANEL_SETTER(GridColor, TColor, gridColor_)
EX_PANEL_SETTER(GridStyle, TExGridStyle, gridStyle_)
EX_PANEL_SETTER(GridXSize, std::uint16_t, gridXSize_)
EX_PANEL_SETTER(GridYSize, std::uint16_t, gridYSize_)
EX_PANEL_SETTER(ShowGrid, bool, showGrid_)
#undef EX_PANEL_SETTER

void TExCustomPanel::SetBorderInner(TFrameStyle value) {
  borderInner_ = value;
  FramesChanged();
}

void TExCustomPanel::SetBorderOuter(TFrameStyle value) {
  borderOuter_ = value;
  FramesChanged();
}

void TExCustomPanel::SetBorderSides(TSides value) {
  borderSides_ = value;
  FramesChanged();
}

void TExCustomPanel::SetTransparent(bool value) {
  transparent_ = value;
  if (value) ExcludeControlStyle(csOpaque);
  else IncludeControlStyle(csOpaque);
  Invalidate();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

void TExCustomPanel::DefineProperties(TFiler& filer) {
  TCustomPanel::DefineProperties(filer);
  // Older descriptions stored the frame sides under another name: read and dropped.
  filer.DefineProperty("FrameSides", [](TReader& reader) { ReadLegacyFrameSides(reader); }, nullptr, false);
}

TExFrames TExCustomPanel::Frames() {
  TExFrames frames;
  frames.outer = borderOuter_;
  frames.inner = borderInner_;
  frames.sides = borderSides_;
  frames.bevelWidth = BevelWidth();
  frames.borderWidth = BorderWidth();
  frames.flat = ShiftLuminance(flatColor_, flatColorAdjustment_);
  frames.flatBoldInFlatColor = true;
  frames.highlight = borderHighlight_;
  frames.shadow = borderShadow_;
  frames.band = borderColor_;
  return frames;
}

TRect TExCustomPanel::InsetForFrames(TRect rect, TBorderBand band) { return InsetForExFrames(rect, Frames(), band); }

void TExCustomPanel::AlignControls(TControl* control, TRect& rect) {
  rect = InsetForFrames(rect, TBorderBand::Exclude);
  TCustomPanel::AlignControls(control, rect);
}

void TExCustomPanel::SetBounds(int left, int top, int width, int height) {
  // An edge-docked panel grows away from its edge.
  if (Align() == alBottom && height != Height()) top = Top() + Height() - height;
  if (Align() == alRight && width != Width()) left = Left() + Width() - width;
  TCustomPanel::SetBounds(left, top, width, height);
}

TPoint TExCustomPanel::MouseClientPos() {
  POINT cursor{};
  GetCursorPos(&cursor);
  return ScreenToClient(cursor);
}

TRect TExCustomPanel::PanelPaintRect() { return TRect{0, 0, Width(), Height()}; }

// --- painting -------------------------------------------------------------------------------------

void TExCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = PaintExFrames(canvas, PanelPaintRect(), Frames());
  if (!transparent_) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(rect);
  }
  if (showGrid_) PaintGridPattern(rect);
  canvas->Brush()->SetStyle(bsClear);
  PaintCaptionText(rect);
  canvas->Brush()->SetStyle(bsSolid);
  if (OnPaint) OnPaint(this);
}

void TExCustomPanel::PaintCaptionText(TRect rect) {
  const std::string& text = Caption();
  if (text.empty()) return;
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  rect.left += 1;
  const UINT flags = kAlignments[Alignment()] | DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER;
  HDC dc = canvas->Handle();
  TRect measured = rect;
  const int h = DrawText(dc, text.c_str(), int(text.size()), &measured, flags | DT_CALCRECT);
  switch (alignmentVertical_) {
    case avCenter:
      // Signed: a caption taller than the panel stays centred on it.
      rect.top = (rect.top + rect.bottom - h) >> 1;
      rect.bottom = rect.top + h;
      break;
    case avBottom:
      rect.top = rect.bottom - h - 1;
      break;
    case avTop:
      break;
  }
  SetBkMode(dc, TRANSPARENT);
  auto draw = [&](TRect where, TColor color) {
    canvas->Font()->SetColor(color);
    HDC target = canvas->Handle();
    SetTextColor(target, ColorToRGB(color));
    DrawText(target, text.c_str(), int(text.size()), &where, flags);
  };
  if (!Enabled()) {
    TRect shifted = rect;
    OffsetRect(&shifted, 1, 1);
    draw(shifted, clBtnHighlight);
    draw(rect, clBtnShadow);
  } else {
    draw(rect, Font()->Color());
  }
}

void TExCustomPanel::PaintGridPattern(TRect rect) {
  TCanvas* canvas = Canvas();
  const int nx = gridXSize_ ? (rect.right - rect.left) / gridXSize_ : 0;
  const int ny = gridYSize_ ? (rect.bottom - rect.top) / gridYSize_ : 0;
  canvas->Pen()->SetColor(gridColor_);
  canvas->Pen()->SetStyle(psSolid);
  if (gridStyle_ == gsDots) {
    for (int i = 1; i <= nx; ++i) {
      for (int j = 1; j <= ny; ++j) {
        canvas->SetPixels(rect.left + i * gridXSize_ - 1, rect.top + j * gridYSize_ - 1, gridColor_);
      }
    }
    return;
  }
  const bool dotted = gridStyle_ == gsDottedLines;
  auto line = [&](TPoint from, TPoint to) {
    if (!dotted) {
      canvas->MoveTo(from.x, from.y);
      canvas->LineTo(to.x, to.y);
      return;
    }
    const int dx = to.x > from.x ? 1 : 0, dy = to.y > from.y ? 1 : 0;
    for (TPoint p{from.x + dx, from.y + dy}; p.x < to.x || p.y < to.y; p.x += 2 * dx, p.y += 2 * dy) {
      canvas->SetPixels(p.x, p.y, gridColor_);
    }
  };
  for (int i = 1; i <= nx; ++i) {
    const int x = rect.left + i * gridXSize_ - 1;
    line({x, rect.top}, {x, rect.bottom});
  }
  for (int j = 1; j <= ny; ++j) {
    const int y = rect.top + j * gridYSize_ - 1;
    line({rect.left, y}, {rect.right, y});
  }
}

// --- messages -------------------------------------------------------------------------------------

void TExCustomPanel::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TExCustomPanel::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TExCustomPanel::EnabledChanged() {
  if (!Enabled()) {
    childrenEnabled_.clear();
    for (int i = 0; i < ControlCount(); ++i) childrenEnabled_.push_back(Controls(i)->Enabled() ? "1" : "0");
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetEnabled(false);
    return;
  }
  for (int i = 0; i < ControlCount(); ++i) {
    if (size_t(i) >= childrenEnabled_.size() || childrenEnabled_[size_t(i)] == "1") Controls(i)->SetEnabled(true);
  }
}

void TExCustomPanel::InvalidateStrips(int oldWidth, int oldHeight) {
  if (!HandleAllocated()) return;
  const TRect inner = InsetForFrames(TRect{0, 0, oldWidth, oldHeight}, TBorderBand::Include);
  if (Width() != oldWidth) {
    RECT strip{inner.right - 1, 0, Width(), Height()};
    InvalidateRect(Handle(), &strip, TRUE);
  }
  if (Height() != oldHeight) {
    RECT strip{0, inner.bottom - 1, Width(), Height()};
    InvalidateRect(Handle(), &strip, TRUE);
  }
}

void TExCustomPanel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      if (!transparent_) break;
      PaintParentBackground(this, reinterpret_cast<HDC>(message.WParam), TParentRefresh::InvalidateOther);
      message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGED: {
      const int oldWidth = knownWidth_, oldHeight = knownHeight_;
      knownWidth_ = Width();
      knownHeight_ = Height();
      if (FullRepaint || !Caption().empty()) Invalidate();
      else InvalidateStrips(oldWidth, oldHeight);
      break;
    }
    case CM_ENABLEDCHANGED:
      TCustomPanel::Dispatch(message);
      Repaint();
      EnabledChanged();
      return;
    case CM_MOUSEENTER:
      TCustomPanel::Dispatch(message);
      MouseEnter();
      return;
    case CM_MOUSELEAVE:
      TCustomPanel::Dispatch(message);
      MouseLeave();
      return;
    default:
      break;
  }
  TCustomPanel::Dispatch(message);
}

std::unique_ptr<TDockTree> TExCustomPanel::CreateDockManager() {
  if (!DockSite() || !UseDockManager()) return nullptr;
  SetDoubleBuffered(true);
  return std::make_unique<TExPanelDockManager>(this);
}
