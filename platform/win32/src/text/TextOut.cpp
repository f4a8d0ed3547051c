// Text on device contexts: glyph coverage blended in the text colour inside the DC's clip, opaque
// backgrounds, text alignment and the current position; TextOut, ExtTextOut, DrawText(Ex),
// TabbedTextOut.
#include <cmath>
#include <cstring>

#include "../gdi/Paint.h"
#include "FontObject.h"
#include "win32/Text.h"
#include "win32/TextLayout.h"
#include "win32/TextTrace.h"
#include "win32/Utf8.h"

namespace platform::text {
namespace {

using gdi::DcState;
using gdi::DeviceContext;
using gdi::Surface;

// Blends coverage in one colour into the DC's surface, inside its clip and an optional rectangle
// (surface coordinates).
class TextPainter final : public CoverageSink {
 public:
  // The colour is turned into a pixel value once, without its high byte. The clip is copied, and
  // clipped_ tells a missing rectangle from an empty one, which lets nothing through.
  TextPainter(const DeviceContext& dc, COLORREF color, const RECT* clip)
      : dc_(dc), color_(gdi::PixelFromColorref(color & 0xFFFFFF)), clip_(clip ? *clip : RECT{}), clipped_(clip) {}

  // A single row is a block of height 1, so both ways in share the same clipping.
  void Row(int x, int y, const std::uint8_t* coverage, int count) override { Block(x, y, coverage, count, 1, count); }

  // A glyph at a time: clipped, and its damage noted, once for all its rows.
  void Block(int x, int y, const std::uint8_t* coverage, int width, int height, std::ptrdiff_t stride) override {
    Surface* surface = dc_.surface().get();
    if (!surface || width <= 0 || height <= 0) return;
    RECT block{x, y, x + width, y + height};
    if (clipped_) block = gdi::Intersect(block, clip_);
    // Leaving here means that a glyph wholly outside the rectangle notes no damage.
    if (gdi::IsEmpty(block)) return;
    dc_.NoteDrawn(block);
    dc_.SurfaceClip().ForEachRectIn(block, [&](const RECT& piece) {
      // Only what the clip lets through stands on the surface: a glyph clipped away is not text there.
      if (gdi::trace::On())
        gdi::trace::Glyph(surface, piece, coverage + (piece.top - y) * stride + (piece.left - x), stride,
                          color_ & 0xFFFFFF);
      const int count = piece.right - piece.left;
      for (int py = piece.top; py < piece.bottom; ++py) {
        // The offset counts from the unclipped block's corner: a piece 3 pixels in and 2 rows
        // down, with a stride of 16, starts at byte 35.
        const std::uint8_t* cover = coverage + (py - y) * stride + (piece.left - x);
        // A surface that gives no 32-bit row takes the slower way below, pixel by pixel.
        if (std::uint32_t* pixels = surface->Row32(py, piece.left)) {
          // Pixels without coverage are not written, so they keep their alpha.
          for (int i = 0; i < count; ++i)
            if (const unsigned a = cover[i]) pixels[i] = Mix(pixels[i], a);
          continue;
        }
        for (int i = 0; i < count; ++i) Blend(*surface, piece.left + i, py, cover[i]);
      }
    });
  }

 private:
  // 24-bit and monochrome surfaces.
  void Blend(Surface& surface, int x, int y, unsigned a) {
    if (a == 0) return;
    if (surface.format() == gdi::PixelFormat::Mono1) {
      // One bit cannot hold a blend, so coverage of at least half sets the pixel and less leaves
      // it alone.
      if (a >= 128) surface.SetPixel(x, y, surface.Representable(color_));
      return;
    }
    surface.SetPixel(x, y, Mix(surface.Pixel(x, y), a));
  }

  // Each colour channel moves toward the text colour by the coverage; as GDI does, every pixel
  // the text touches, however little, is left with alpha 0 (32-bit pictures restore it after).
  // Red and blue are worked in the two 16-bit halves of one word: no sum reaches 65,536, so
  // neither half carries into the other.
  std::uint32_t Mix(std::uint32_t p, unsigned a) const {
    // Full coverage takes the text colour as it is, without any arithmetic.
    if (a >= 255) return color_ & 0x00FFFFFF;
    const unsigned inverse = 255 - a;
    // The constant adds 128 to each half, which makes the division by 255 below round to nearest.
    std::uint32_t redBlue = (color_ & 0x00FF00FF) * a + (p & 0x00FF00FF) * inverse + 0x00800080;
    redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;  // t / 255, rounded
    // Green is worked on its own in the same way. For 255 over 0 at coverage 128 the sum is
    // 32,768, and the next line makes it 128.
    std::uint32_t green = ((color_ >> 8) & 0xFF) * a + ((p >> 8) & 0xFF) * inverse + 128;
    green = (green + (green >> 8)) >> 8;
    return redBlue | (green << 8);
  }

  const DeviceContext& dc_;
  std::uint32_t color_;
  RECT clip_;
  bool clipped_;
};

// Turns distances along the baseline and down from it into surface offsets. At a quarter turn the
// sine is 1, so 10 along gives x 0 and y -10: the text runs upward.
struct Frame {
  double cosine = 1, sine = 0;  // text direction (cos, -sin) with y down
  double x(double along, double down) const { return along * cosine + down * sine; }
  double y(double along, double down) const { return -along * sine + down * cosine; }
};

Frame FrameOf(const Font& font) {
  // The escapement is in tenths of a degree: 900 gives a quarter turn.
  const double angle = font.escapement() * M_PI / 1800;
  return Frame{std::cos(angle), std::sin(angle)};
}

// Fills the text cell from (x, y) on the baseline over `width`, optionally inside `clip`.
void FillCell(const DeviceContext& dc, const Font& font, double x, double y, double width, const RECT* clip) {
  const TEXTMETRIC& tm = font.metrics();
  const gdi::PaintSource source = gdi::SolidSource(dc, dc.state().backgroundColor);
  const Frame f = FrameOf(font);
  if (font.escapement() == 0) {
    // Both ends are rounded from their exact positions rather than rounding the width, so a run
    // that starts where this one ends shares its edge. From 10.4 with a width of 5.4 the cell
    // spans 10 to 16.
    RECT cell{LONG(std::lround(x)), LONG(std::lround(y)) - tm.tmAscent, LONG(std::lround(x + width)),
              LONG(std::lround(y)) + tm.tmDescent};
    if (clip) cell = gdi::Intersect(cell, *clip);
    gdi::PaintRect(dc, cell, source, 0xF0);
    return;
  }
  // The corners are rotated about the baseline point, with the ascent as a negative distance down.
  const double up = -double(tm.tmAscent), down = double(tm.tmDescent);
  const POINT corners[4] = {
      {LONG(std::lround(x + f.x(0, up))), LONG(std::lround(y + f.y(0, up)))},
      {LONG(std::lround(x + f.x(width, up))), LONG(std::lround(y + f.y(width, up)))},
      {LONG(std::lround(x + f.x(width, down))), LONG(std::lround(y + f.y(width, down)))},
      {LONG(std::lround(x + f.x(0, down))), LONG(std::lround(y + f.y(0, down)))},
  };
  gdi::Region shape = gdi::Region::Polygon(corners, ALTERNATE);
  if (clip) shape = gdi::Region::Combine(shape, gdi::Region(*clip), gdi::RegionOp::And);
  gdi::PaintShape(dc, shape, source, 0xF0);
}

// Tells the trace which run the next glyphs belong to.
void TraceRun(std::string_view text, const Font& font) {
  if (!gdi::trace::On()) return;
  const TEXTMETRIC& tm = font.metrics();
  gdi::trace::Run(text, tm.tmHeight - tm.tmInternalLeading, tm.tmWeight >= FW_SEMIBOLD);
}

// A negative length means the text runs to its null terminator.
std::string_view TextOf(const char* text, long long length) {
  if (!text) return {};
  if (length < 0) return std::string_view(text);
  return std::string_view(text, std::size_t(length));
}

RECT SurfaceRectOf(const DeviceContext& dc, const RECT& rect) {
  return gdi::Normalized(dc.SurfaceRect(rect.left, rect.top, rect.right, rect.bottom));
}

BOOL OutputText(HDC hdc, int x, int y, UINT options, const RECT* rect, std::string_view text, const int* dx,
                const char* caller) {
  auto dc = gdi::DcFrom(hdc, caller);
  if (!dc) return FALSE;
  DeviceContext& context = *dc;
  DcState& state = context.state();
  auto font = SelectedFont(context);
  const TEXTMETRIC& tm = font->metrics();
  const int extra = state.textCharacterExtra;

  // With TA_UPDATECP the pen position replaces the caller's x and y, both here and for the move at
  // the end.
  if (state.textAlign & TA_UPDATECP) {
    x = state.penPosition.x;
    y = state.penPosition.y;
  }
  double width = 0;
  if (dx) {
    // The array has one entry per byte of the text, not per character, so it must be as long as
    // the text.
    for (std::size_t i = 0; i < text.size(); ++i) width += dx[i];
  } else {
    width = font->Width(text, extra);
  }
  const Frame f = FrameOf(*font);
  double along = 0, down = 0;
  // The bits of TA_CENTER include that of TA_RIGHT, so the masked value has to be compared as a
  // whole; testing single bits would take centred text for right-aligned. TA_BASELINE and
  // TA_BOTTOM are related in the same way.
  switch (state.textAlign & TA_CENTER) {
    case TA_RIGHT: along = -width; break;
    case TA_CENTER: along = -width / 2; break;
    default: break;
  }
  switch (state.textAlign & TA_BASELINE) {
    // Drawing starts on the baseline, so when y names the top of the text the baseline lies one
    // ascent below it.
    case TA_TOP: down = tm.tmAscent; break;
    case TA_BOTTOM: down = -double(tm.tmDescent); break;
    default: break;
  }
  // The alignment offset is turned with the text, so rotated text is also aligned along its own
  // direction.
  const double baseX = double(context.SurfaceX(x)) + f.x(along, down);
  const double baseY = double(context.SurfaceY(y)) + f.y(along, down);

  RECT clip{};
  const bool clipped = (options & ETO_CLIPPED) && rect;
  if (clipped) clip = SurfaceRectOf(context, *rect);
  // An opaque rectangle is filled whatever the background mode, and then the text cell gets no
  // fill of its own. Either fill must come before the glyphs, or it would cover them.
  if ((options & ETO_OPAQUE) && rect) {
    gdi::PaintRect(context, SurfaceRectOf(context, *rect), gdi::SolidSource(context, state.backgroundColor), 0xF0);
  } else if (state.backgroundMode == OPAQUE) {
    FillCell(context, *font, baseX, baseY, width, clipped ? &clip : nullptr);
  }

  TraceRun(text, *font);
  TextPainter painter(context, state.textColor, clipped ? &clip : nullptr);
  if (!dx) {
    font->Draw(text, baseX, baseY, painter, extra);
  } else {
    double pen = 0;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t next = utf8::Next(text, i);
      // Each character is drawn alone at its own place along the baseline, so spacing comes from
      // dx and the character extra is left out.
      font->Draw(text.substr(i, next - i), baseX + f.x(pen, 0), baseY + f.y(pen, 0), painter);
      // Adds the entries of all the character's bytes and also moves i to the next character. A
      // two-byte character with entries 6 and 0 moves the pen by 6.
      for (; i < next; ++i) pen += dx[i];
    }
  }
  if (state.textAlign & TA_UPDATECP) {
    // The pen goes to the far end of the text: forward for left-aligned, back for right-aligned,
    // and nowhere for centred text.
    const double move = (state.textAlign & TA_CENTER) == TA_CENTER ? 0
                        : (state.textAlign & TA_CENTER) == TA_RIGHT ? -width
                                                                    : width;
    state.penPosition.x = LONG(std::lround(x + f.x(move, 0)));
    state.penPosition.y = LONG(std::lround(y + f.y(move, 0)));
  }
  return TRUE;
}

// Measuring and drawing use the same layout, so a rectangle from DT_CALCRECT agrees with what the
// same text and options draw.
int DrawTextImpl(HDC hdc, std::string_view text, RECT* rect, UINT format, DRAWTEXTPARAMS* params,
                 const char* caller) {
  auto dc = gdi::DcFrom(hdc, caller);
  if (!dc) return 0;
  if (!rect) {
    gdi::kGdiLog.printf("%s: no rectangle given", caller);
    return 0;
  }
  DeviceContext& context = *dc;
  const DcState& state = context.state();
  auto font = SelectedFont(context);
  LayoutOptions options;
  options.characterExtra = state.textCharacterExtra;
  if (params) {
    // A length of 0 or less keeps the default; the margins are taken as given.
    if (params->iTabLength > 0) options.tabLength = params->iTabLength;
    options.leftMargin = params->iLeftMargin;
    options.rightMargin = params->iRightMargin;
  }
  const TextLayout layout = LayoutDrawText(*font, text, *rect, format, options);
  // Set before the DT_CALCRECT return, so a mere measure fills it in as well.
  if (params) params->uiLengthDrawn = UINT(layout.lengthDrawn);
  // With DT_TABSTOP the second byte is the tab length, not flags.
  const UINT flags = (format & DT_TABSTOP) ? (format & ~0xFF00u) : format;
  // A measure replaces the caller's rectangle and ends here, before anything is painted.
  if (flags & DT_CALCRECT) {
    *rect = layout.bounds;
    return layout.result;
  }
  const RECT clip = SurfaceRectOf(context, *rect);
  const RECT* clipping = layout.clip ? &clip : nullptr;
  const double ascent = font->metrics().tmAscent;
  TraceRun(text, *font);
  TextPainter painter(context, state.textColor, clipping);
  for (const LaidLine& line : layout.lines) {
    // The layout gives the top of a line, whereas filling and drawing work from its baseline.
    const double baseline = double(context.SurfaceY(line.top)) + ascent;
    // The background covers only the line's own width, not the whole rectangle, and an empty line
    // gets none.
    if (state.backgroundMode == OPAQUE && line.width > 0)
      FillCell(context, *font, double(context.SurfaceX(line.left)), baseline, line.width, clipping);
    // With DT_PREFIXONLY the glyphs are left out, while the underlines below are still drawn.
    if (layout.drawText)
      for (const LaidSegment& segment : line.segments)
        font->Draw(segment.text, double(context.SurfaceX(segment.x)), baseline, painter, options.characterExtra);
    for (const LaidUnderline& underline : line.underlines)
      font->DrawUnderline(double(context.SurfaceX(underline.x)), baseline, underline.width, painter);
  }
  return layout.result;
}

TabbedLayout TabbedLayoutFor(const Font& font, std::string_view text, int x, int tabCount, const int* tabStops,
                             int tabOrigin, int extra) {
  std::span<const int> stops;
  // Without usable stops the span stays empty, and the layout falls back to its default interval.
  if (tabStops && tabCount > 0) stops = std::span<const int>(tabStops, std::size_t(tabCount));
  return LayoutTabbedText(font, text, x, stops, tabOrigin, extra);
}

// Width goes in the low 16 bits and height in the high ones, each cut to 16 bits: 300 by 20 gives
// 0x0014012C.
DWORD PackExtent(int width, int height) { return DWORD(std::uint16_t(width)) | (DWORD(std::uint16_t(height)) << 16); }

}  // namespace
}  // namespace platform::text

using namespace platform::text;

BOOL TextOut(HDC hdc, int x, int y, const char* text, int length) {
  return OutputText(hdc, x, y, 0, nullptr, TextOf(text, length), nullptr, "TextOut");
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length, const int* dx) {
  // Widening the unsigned length keeps a large value from turning negative, which TextOf would
  // read as null-terminated text.
  return OutputText(hdc, x, y, options, rect, TextOf(text, text ? (long long)length : 0), dx, "ExtTextOut");
}

int DrawText(HDC hdc, const char* text, int length, RECT* rect, UINT format) {
  return DrawTextImpl(hdc, TextOf(text, length), rect, format, nullptr, "DrawText");
}

int DrawTextEx(HDC hdc, const char* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  return DrawTextImpl(hdc, TextOf(text, length), rect, format, params, "DrawTextEx");
}

LONG TabbedTextOut(HDC hdc, int x, int y, const char* text, int length, int tabCount, const int* tabStops,
                   int tabOrigin) {
  auto dc = platform::gdi::DcFrom(hdc, "TabbedTextOut");
  if (!dc) return 0;
  const platform::gdi::DcState& state = dc->state();
  auto font = SelectedFont(*dc);
  const TEXTMETRIC& tm = font->metrics();
  // Positions are laid out in the caller's units from x, and each segment's start is converted to
  // the surface when it is drawn.
  const TabbedLayout layout =
      TabbedLayoutFor(*font, TextOf(text, length), x, tabCount, tabStops, tabOrigin, state.textCharacterExtra);
  // Starts from y as the baseline and moves by the ascent or descent when y names the top or
  // bottom instead.
  double baseline = double(dc->SurfaceY(y));
  switch (state.textAlign & TA_BASELINE) {
    case TA_TOP: baseline += tm.tmAscent; break;
    case TA_BOTTOM: baseline -= tm.tmDescent; break;
    default: break;
  }
  // One fill over the whole width also covers the gaps that tabs leave. It must come before the
  // segments are drawn.
  if (state.backgroundMode == OPAQUE)
    FillCell(*dc, *font, double(dc->SurfaceX(x)), baseline, layout.width, nullptr);
  TraceRun(TextOf(text, length), *font);
  TextPainter painter(*dc, state.textColor, nullptr);
  for (const LaidSegment& segment : layout.segments)
    font->Draw(segment.text, double(dc->SurfaceX(segment.x)), baseline, painter, state.textCharacterExtra);
  return LONG(PackExtent(layout.width, tm.tmHeight));
}

DWORD GetTabbedTextExtent(HDC hdc, const char* text, int length, int tabCount, const int* tabStops) {
  auto dc = platform::gdi::DcFrom(hdc, "GetTabbedTextExtent");
  if (!dc) return 0;
  auto font = SelectedFont(*dc);
  // Measured from 0 with the tab origin at 0, so the stops count from the start of the text.
  const TabbedLayout layout =
      TabbedLayoutFor(*font, TextOf(text, length), 0, tabCount, tabStops, 0, dc->state().textCharacterExtra);
  return PackExtent(layout.width, font->metrics().tmHeight);
}
