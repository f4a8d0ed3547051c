// The canvas's font, pen and brush: their properties, change events and GDI handles.
#include "vcl/GraphicsObjects.h"

#include <cstring>

#include "vcl/Bitmap.h"
#include "vcl/SysUtils.h"
#include "win32/Gdi.h"

// Keeps the attributes of a font, pen or brush and turns them into a GDI object when a handle is
// asked for. Setters and Assign store new values and then call Changed, which drops the cached
// object and raises OnChange; the next Handle call goes through SharedHandle to the kind's own
// CreateHandleObject. The object sits in a shared pointer whose deleter calls DeleteObject, so a
// holder of a copy keeps the old one alive after a change.
std::shared_ptr<void> HoldGdiObject(HGDIOBJ object) {
  if (!object) return nullptr;
  return std::shared_ptr<void>(object, [](void* held) { DeleteObject(held); });
}

// Creation is put off until the first request after a change. A failed creation leaves handle_
// empty, so the next call tries again.
std::shared_ptr<void> TGraphicsObject::SharedHandle() const {
  if (!handle_) handle_ = HoldGdiObject(CreateHandleObject());
  return handle_;
}

// The cache is emptied before the event, so a handler that asks for the handle already gets an
// object with the new values.
void TGraphicsObject::Changed() {
  handle_.reset();
  if (OnChange) OnChange(this);
}

// Font.

TFont::TFont() = default;

void TFont::Assign(const TPersistent* source) {
  if (auto font = dynamic_cast<const TFont*>(source)) {
    // Assigning a font to itself would change nothing, yet Changed would drop the handle and raise
    // the event.
    if (font == this) return;
    name_ = font->name_;
    height_ = font->height_;
    style_ = font->style_;
    color_ = font->color_;
    charset_ = font->charset_;
    pitch_ = font->pitch_;
    orientation_ = font->orientation_;
    quality_ = font->quality_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

HFONT TFont::Handle() const { return static_cast<HFONT>(SharedHandle().get()); }

LOGFONT TFont::LogFont() const {
  LOGFONT font;
  font.lfHeight = height_;
  font.lfEscapement = orientation_;
  font.lfOrientation = orientation_;
  font.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = style_.Contains(fsItalic);
  font.lfUnderline = style_.Contains(fsUnderline);
  font.lfStrikeOut = style_.Contains(fsStrikeOut);
  font.lfCharSet = charset_;
  // Indexed by TFontQuality, so the entries must keep that enum's order; the last two qualities
  // share one GDI value.
  static constexpr BYTE kQualities[] = {DEFAULT_QUALITY,        DRAFT_QUALITY,      PROOF_QUALITY, NONANTIALIASED_QUALITY,
                                        ANTIALIASED_QUALITY, CLEARTYPE_QUALITY, CLEARTYPE_QUALITY};
  font.lfQuality = kQualities[quality_];
  font.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
  std::strncpy(font.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
  return font;
}

HGDIOBJ TFont::CreateHandleObject() const {
  const LOGFONT font = LogFont();
  return CreateFontIndirect(&font);
}

// Takes over the description of the font behind the handle, not the handle itself, which is
// neither stored nor deleted here. LOGFONT carries no colour, so color_ stays as it was.
void TFont::SetHandle(HFONT handle) {
  LOGFONT font;
  // GetObject reports another size for other kinds of object; the font is then left untouched and
  // no event is raised.
  if (!handle || GetObject(handle, sizeof font, &font) != int(sizeof font)) return;
  // The length is bounded because a name may fill the whole array with no terminator.
  name_ = std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  height_ = font.lfHeight;
  style_ = {};
  // Weights are reduced to two: 800 is read as bold, and LogFont later gives it back as 700.
  if (font.lfWeight >= FW_BOLD) style_.Include(fsBold);
  if (font.lfItalic) style_.Include(fsItalic);
  if (font.lfUnderline) style_.Include(fsUnderline);
  if (font.lfStrikeOut) style_.Include(fsStrikeOut);
  charset_ = font.lfCharSet;
  // The low two bits hold the pitch; the higher ones hold the font family and are masked off.
  pitch_ = (font.lfPitchAndFamily & 3) == FIXED_PITCH      ? fpFixed
           : (font.lfPitchAndFamily & 3) == VARIABLE_PITCH ? fpVariable
                                                           : fpDefault;
  orientation_ = font.lfEscapement;
  Changed();
}

void TFont::SetName(const std::string& name) {
  if (name.empty() || name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

int TFont::Size() const { return -MulDiv(height_, 72, PixelsPerInch); }

void TFont::SetSize(int size) { SetHeight(-MulDiv(size, PixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetCharset(TFontCharset charset) {
  if (charset == charset_) return;
  charset_ = charset;
  Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == pitch_) return;
  pitch_ = pitch;
  Changed();
}

void TFont::SetOrientation(int orientation) {
  if (orientation == orientation_) return;
  orientation_ = orientation;
  Changed();
}

void TFont::SetQuality(TFontQuality quality) {
  if (quality == quality_) return;
  quality_ = quality;
  Changed();
}

// Pen.

int PenModeToRop2(TPenMode mode) {
  // Indexed by TPenMode, so the order of the entries must follow that enum.
  static constexpr int kRops[] = {R2_BLACK,       R2_WHITE,       R2_NOP,         R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN,    R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,      R2_NOTXORPEN};
  return kRops[mode];
}

void TPen::Assign(const TPersistent* source) {
  if (auto pen = dynamic_cast<const TPen*>(source)) {
    if (pen == this) return;
    color_ = pen->color_;
    width_ = pen->width_;
    style_ = pen->style_;
    mode_ = pen->mode_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

HPEN TPen::Handle() const { return static_cast<HPEN>(SharedHandle().get()); }

HGDIOBJ TPen::CreateHandleObject() const {
  static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
  return CreatePen(kStyles[style_], width_, ColorToRGB(color_));
}

void TPen::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

// Negative widths are ignored; zero is accepted, which GDI draws one pixel wide.
void TPen::SetWidth(int width) {
  if (width < 0 || width == width_) return;
  width_ = width;
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

// The mode is not part of the GDI pen that CreateHandleObject makes, but Changed still has to run
// to tell OnChange.
void TPen::SetMode(TPenMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  Changed();
}

// Brush.

void TBrush::Assign(const TPersistent* source) {
  if (auto brush = dynamic_cast<const TBrush*>(source)) {
    if (brush == this) return;
    color_ = brush->color_;
    style_ = brush->style_;
    bitmap_ = brush->bitmap_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

HBRUSH TBrush::Handle() const { return static_cast<HBRUSH>(SharedHandle().get()); }

HGDIOBJ TBrush::CreateHandleObject() const {
  // A bitmap with content wins over colour and style; an empty one falls through to them.
  if (bitmap_ && !bitmap_->Empty()) return CreatePatternBrush(bitmap_->Handle());
  LOGBRUSH brush;
  brush.lbColor = ColorToRGB(color_);
  switch (style_) {
    case bsSolid:
      brush.lbStyle = BS_SOLID;
      break;
    case bsClear:
      brush.lbStyle = BS_NULL;
      break;
    default:
      brush.lbStyle = BS_HATCHED;
      // Counts from bsHorizontal, which becomes HS_HORIZONTAL, the next style the hatch after it,
      // so the hatched styles must follow GDI's order.
      brush.lbHatch = UINT_PTR(int(style_) - int(bsHorizontal) + HS_HORIZONTAL);
      break;
  }
  return CreateBrushIndirect(&brush);
}

// Giving a clear brush a colour makes it solid, even when the colour is the one it already has.
// Code that restores both must therefore set the style last.
void TBrush::SetColor(TColor color) {
  if (color == color_ && style_ != bsClear) return;
  color_ = color;
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

// Compares pointers, so setting the same bitmap again after drawing into it does not call Changed.
void TBrush::SetBitmap(TBitmap* bitmap) {
  if (bitmap == bitmap_) return;
  bitmap_ = bitmap;
  Changed();
}
