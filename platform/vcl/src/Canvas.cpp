// TCanvas over a device context, and Frame3D.
#include "vcl/Canvas.h"

#include "vcl/Graphic.h"
#include "vcl/SysUtils.h"
#include "win32/Gdi.h"
#include "win32/Text.h"

namespace {
const TCanvasState kAllValid{csHandleValid, csFontValid, csPenValid, csBrushValid};
}

// The canvas uses the OnChange of its three tools to mark them stale; nothing is selected until a
// drawing call asks through RequiredState. Giving a tool another OnChange handler would cut that
// link.
TCanvas::TCanvas() : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  // A changed tool is selected again before the next drawing call.
  font_->OnChange = [this](TObject*) { state_.Exclude(csFontValid); };
  pen_->OnChange = [this](TObject*) { state_.Exclude(csPenValid); };
  brush_->OnChange = [this](TObject*) { state_.Exclude(csBrushValid); };
}

TCanvas::~TCanvas() {
  // A derived canvas that deletes its own context must call SetHandle(nullptr) first, as
  // TBitmapCanvas does; by now only a context still in existence may be left here.
  if (handle_) DeselectHandles();
}

// Selects all the tools first, so that a caller drawing with GDI directly gets the canvas's font,
// pen, brush and colours.
HDC TCanvas::Handle() {
  RequiredState(kAllValid);
  return handle_;
}

void TCanvas::SetHandle(HDC dc) {
  // The same context again keeps its selected tools and only becomes valid once more.
  if (dc == handle_) {
    if (dc) state_.Include(csHandleValid);
    return;
  }
  if (handle_) DeselectHandles();
  handle_ = dc;
  // A new context has none of our tools yet, so only the handle counts as valid.
  state_ = dc ? TCanvasState{csHandleValid} : TCanvasState{};
}

void TCanvas::RequiredState(TCanvasState required) {
  // Only what is missing gets done: font and brush required with the brush already valid leaves
  // just CreateFont.
  const TCanvasState needed = required - state_;
  if (needed.Empty()) return;
  // The handle comes first because the tools are selected into it.
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    if (!handle_) throw EInvalidOperation("Canvas does not allow drawing");
    state_.Include(csHandleValid);
  }
  if (needed.Contains(csFontValid)) CreateFont();
  if (needed.Contains(csPenValid)) CreatePen();
  if (needed.Contains(csBrushValid)) CreateBrush();
}

void TCanvas::CreateFont() {
  std::shared_ptr<void> hold = font_->SharedHandle();
  HGDIOBJ previous = SelectObject(handle_, hold.get());
  // Only the first selection returns the context's own font; later ones return a font of ours,
  // which must not be taken for the original.
  if (!originalFont_) originalFont_ = previous;
  // The shared handle is held for as long as it is selected. The previous one is let go only here,
  // after SelectObject has taken it out of the context.
  selectedFont_ = std::move(hold);
  SetTextColor(handle_, ColorToRGB(font_->Color()));
  state_.Include(csFontValid);
}

void TCanvas::CreatePen() {
  std::shared_ptr<void> hold = pen_->SharedHandle();
  HGDIOBJ previous = SelectObject(handle_, hold.get());
  if (!originalPen_) originalPen_ = previous;
  selectedPen_ = std::move(hold);
  // The drawing mode belongs to the pen here but to the context in GDI, so it is set along with
  // the selection.
  SetROP2(handle_, PenModeToRop2(pen_->Mode()));
  state_.Include(csPenValid);
}

void TCanvas::CreateBrush() {
  std::shared_ptr<void> hold = brush_->SharedHandle();
  HGDIOBJ previous = SelectObject(handle_, hold.get());
  if (!originalBrush_) originalBrush_ = previous;
  selectedBrush_ = std::move(hold);
  if (brush_->Style() == bsSolid || brush_->Bitmap()) {
    SetBkColor(handle_, ColorToRGB(brush_->Color()));
    SetBkMode(handle_, OPAQUE);
  } else {
    // Hatches show their gaps, and text over a clear or hatched brush keeps what lies beneath.
    SetBkColor(handle_, ~ColorToRGB(brush_->Color()) & 0xFFFFFF);
    SetBkMode(handle_, TRANSPARENT);
  }
  state_.Include(csBrushValid);
}

void TCanvas::DeselectHandles() {
  if (handle_) {
    // The originals go back first, so that our own objects are free to be deleted.
    if (originalFont_) SelectObject(handle_, originalFont_);
    if (originalPen_) SelectObject(handle_, originalPen_);
    if (originalBrush_) SelectObject(handle_, originalBrush_);
  }
  // Forgotten so that the next selection, perhaps into another context, records its own originals.
  // The handle's own flag stays as it is.
  originalFont_ = originalPen_ = originalBrush_ = nullptr;
  selectedFont_.reset();
  selectedPen_.reset();
  selectedBrush_.reset();
  state_ -= TCanvasState{csFontValid, csPenValid, csBrushValid};
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
  RequiredState({csHandleValid});
  TPoint position;
  GetCurrentPositionEx(handle_, &position);
  return position;
}

TColor TCanvas::Pixels(int x, int y) {
  RequiredState({csHandleValid});
  return TColor(GetPixel(handle_, x, y));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  // Changing runs before RequiredState, so a tool altered by an OnChanging handler is selected
  // again before the drawing.
  Changing();
  RequiredState({csHandleValid, csPenValid});
  SetPixelV(handle_, x, y, ColorToRGB(color));
  Changed();
}

TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  TRect rect;
  GetClipBox(handle_, &rect);
  return rect;
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  if (!canvas) return;
  Changing();
  // Font and brush are needed for their colours: GDI uses the target's text and background colours
  // when a one-bit source is copied to a colour target. The source's brush supplies the background
  // colour for the opposite case.
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  canvas->RequiredState({csHandleValid, csBrushValid});
  StretchBlt(handle_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, canvas->handle_, source.left,
             source.top, source.right - source.left, source.bottom - source.top, copyMode_);
  Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  // Nothing to draw means no events either.
  if (!graphic || graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  // Draws at the graphic's own size: at (10, 20), a 30 by 40 graphic fills the rectangle up to 40,
  // 60.
  graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  graphic->Draw(this, rect);
  Changed();
}

void TCanvas::FillRect(const TRect& rect) {
  Changing();
  // After this, selectedBrush_ holds the current brush's handle, which GDI wants as an argument.
  // The brush state also sets the colour shown between the lines of a hatch.
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(handle_, &rect, static_cast<HBRUSH>(selectedBrush_.get()));
  Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(handle_, &rect, static_cast<HBRUSH>(selectedBrush_.get()));
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& rect) {
  Changing();
  // GDI draws this frame by exclusive or, so the same call a second time removes it.
  RequiredState({csHandleValid, csBrushValid});
  ::DrawFocusRect(handle_, &rect);
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(handle_, x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::RoundRect(handle_, x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Ellipse(handle_, x1, y1, x2, y2);
  Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  // An empty span has no valid points to hand over, and it fires no events.
  if (points.empty()) return;
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Polygon(handle_, points.data(), int(points.size()));
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  if (points.empty()) return;
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Polyline(handle_, points.data(), int(points.size()));
  Changed();
}

// Only moves the pen position, so the canvas does not count as changed.
void TCanvas::MoveTo(int x, int y) {
  RequiredState({csHandleValid});
  MoveToEx(handle_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
  Changing();
  // The brush is needed although a line has no inside: its background settings decide how the gaps
  // of a dashed pen look. GDI leaves out the end point and moves the pen position to it.
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(handle_, x, y);
  Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ExtTextOut(handle_, x, y, 0, nullptr, text.data(), UINT(text.size()), nullptr);
  SIZE extent;
  GetTextExtentPoint32(handle_, text.data(), int(text.size()), &extent);
  // Leaves the pen behind the text, so that more can follow: text 42 wide at x = 10 puts it at 52.
  MoveToEx(handle_, x + extent.cx, y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  UINT options = ETO_CLIPPED;
  // Unless the brush is clear, the whole rectangle is filled with the background colour, not just
  // the area behind the letters.
  if (brush_->Style() != bsClear) options |= ETO_OPAQUE;
  ExtTextOut(handle_, x, y, options, &rect, text.data(), UINT(text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const std::string& text) {
  // Measuring depends on the font alone, so pen and brush are left as they are.
  RequiredState({csHandleValid, csFontValid});
  TSize size;
  GetTextExtentPoint32(handle_, text.data(), int(text.size()), &size);
  return size;
}

void TCanvas::Lock() {
  lock_.lock();
  // The count changes only while the lock is held: raised after locking here, lowered before
  // unlocking in Unlock.
  ++lockCount_;
}

void TCanvas::Unlock() {
  --lockCount_;
  lock_.unlock();
}

// Does not wait. Only a true result has to be matched by an Unlock.
bool TCanvas::TryLock() {
  if (!lock_.try_lock()) return false;
  ++lockCount_;
  return true;
}

// Draws `width` nested one-pixel frames and shrinks `rect` to what is left inside: 0, 0, 100, 50
// with width 2 comes back as 2, 2, 98, 48. The pen keeps the new width and the last colour.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  canvas->Pen()->SetWidth(1);
  // The right and bottom of a rectangle lie just outside it, while lines are drawn on their
  // coordinates; the step back is undone at the end.
  --rect.bottom;
  --rect.right;
  for (; width > 0; --width) {
    const TPoint topLeft{rect.left, rect.top}, bottomRight{rect.right, rect.bottom};
    const TPoint topRight{rect.right, rect.top}, bottomLeft{rect.left, rect.bottom};
    canvas->Pen()->SetColor(topColor);
    // Runs from bottom left over top left to top right. The corner left out at the end is where
    // the lower line starts, so it gets the bottom colour.
    const TPoint upper[] = {bottomLeft, topLeft, topRight};
    canvas->Polyline(upper);
    canvas->Pen()->SetColor(bottomColor);
    // One further left, so that the bottom line reaches the left edge (a polyline leaves out its end).
    const TPoint lower[] = {topRight, bottomRight, TPoint{bottomLeft.x - 1, bottomLeft.y}};
    canvas->Polyline(lower);
    ++rect.left;
    ++rect.top;
    --rect.right;
    --rect.bottom;
  }
  ++rect.bottom;
  ++rect.right;
}
