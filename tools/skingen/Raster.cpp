// Raster: anti-aliasing by distance fields (rounded boxes, circles, lines) and 4 x 4 samples
// (polygons); text is the platform's FreeType output used as coverage.

#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "vcl/Canvas.h"
#include "vcl/GraphicsObjects.h"
#include "win32/Fonts.h"

namespace skingen {

namespace {

// Paints shapes by giving Shade a function that tells how much of a pixel the shape covers; Shade
// clips to the raster, picks the row's colour and passes each pixel to Blend. Text takes its own
// way: glyphs are drawn white on black into a scratch bitmap, whose bytes then serve as coverage
// for Blend. Text also keeps two records: the raster's list of painted texts, which Copy, Crop and
// ToBitmap carry along, and a process-wide list of contrast readings. The font override is shared
// state too, so text calls put the regular face back when they finish.
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distance from (px, py) to a box with rounded corners (negative inside).
float RoundBoxDistance(const Box& box, float radius, float px, float py) {
  const float cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  // Half the box less the radius: the straight core that the corners are rounded around. For a 20
  // x 10 box with radius 3 it is 7 x 2, and the centre comes out as min(max(-7, -2), 0) - 3 = -5,
  // its distance to the nearest edge.
  const float hx = (box.right - box.left) / 2 - radius, hy = (box.bottom - box.top) / 2 - radius;
  const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The override outlasts the call, so whoever asks for bold has to call again with false. A refused
// font file throws, since another face would change both the pixels and the measured widths.
void UseFont(bool bold) {
  if (!platform::SetFontOverride(bold ? kBoldFont : kRegularFont))
    throw std::runtime_error(std::string("skingen: the font ") + (bold ? kBoldFont : kRegularFont) +
                             " cannot be used (install fonts-liberation)");
}

void SetupFont(TCanvas* canvas, int pixels) {
  canvas->Font()->SetName("Arial");
  canvas->Font()->SetHeight(-pixels);
  canvas->Font()->SetQuality(fqAntialiased);
  // White ink on a black mask makes a byte of the bitmap equal to the coverage; the real colour
  // comes in at Blend. The clear brush keeps TextOut from painting a box behind the glyphs.
  canvas->Font()->SetColor(0xffffff);
  canvas->Brush()->SetStyle(bsClear);
}

}  // namespace

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

int ToTColor(const Rgba& c) {
  // Clamped before the shifts: a channel above 255 would otherwise spill into its neighbour. Alpha
  // is dropped.
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 255.0f))); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16;
}

std::uint32_t ToRgb(const Rgba& c) {
  const auto bgr = std::uint32_t(ToTColor(c));
  // Swaps the outer bytes and leaves green in place: 0xfd8b3d becomes 0x3d8bfd.
  return (bgr & 0xff) << 16 | (bgr & 0xff00) | (bgr >> 16 & 0xff);
}

void PinFonts() { UseFont(false); }

Raster::Raster(int width, int height, Rgba fill) : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

// Source-over on colours that are not premultiplied, hence the division by the resulting alpha.
// White at half coverage on a transparent pixel gives (255 * 0.5) / 0.5 = 255 with alpha 127.5:
// still white, not grey.
void Raster::Blend(int x, int y, const Rgba& c, float coverage) {
  // At does no range check, and Text passes positions that may lie outside the raster.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float alpha = Clamp01(coverage) * c.a / 255;
  if (alpha <= 0) return;
  Rgba& d = At(x, y);
  const float outA = alpha + d.a / 255 * (1 - alpha);
  if (outA <= 0) return;
  auto channel = [&](float s, float dst) { return (s * alpha + dst * (d.a / 255) * (1 - alpha)) / outA; };
  d = Rgba{channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), outA * 255};
}

template <class Coverage>
void Raster::Shade(const Box& bounds, const Rgba& top, const Rgba& bottom, Coverage coverage) {
  const int x0 = std::max(0, int(std::floor(bounds.left))), x1 = std::min(width_, int(std::ceil(bounds.right)));
  const int y0 = std::max(0, int(std::floor(bounds.top))), y1 = std::min(height_, int(std::ceil(bounds.bottom)));
  // One less than the height, so that the last row gets exactly the bottom colour: 30 rows give a
  // span of 29. The floor of 1 keeps a single row from dividing by zero.
  const float span = std::max(1.0f, bounds.bottom - bounds.top - 1);
  for (int y = y0; y < y1; ++y) {
    // Measured from the box's own top, not from the clipped y0, so a box partly above the raster
    // keeps its gradient in place.
    const Rgba c = Mix(top, bottom, Clamp01((y - bounds.top) / span));
    for (int x = x0; x < x1; ++x) Blend(x, y, c, coverage(x + 0.5f, y + 0.5f));
  }
}

void Raster::Fill(const Box& box, const Rgba& c) { VerticalGradient(box, c, c); }

void Raster::VerticalGradient(const Box& box, const Rgba& top, const Rgba& bottom) {
  // Full coverage for every pixel the box touches: a fractional edge is widened to whole pixels,
  // not smoothed.
  Shade(box, top, bottom, [](float, float) { return 1.0f; });
}

void Raster::RoundRect(const Box& box, float radius, const Rgba& top, const Rgba& bottom) {
  // The edge fades over one pixel. On whole coordinates the first pixel inside has its centre at
  // -0.5 and is fully covered, the first outside at +0.5 and is untouched, so straight sides stay
  // crisp.
  Shade(box, top, bottom, [&](float x, float y) { return Clamp01(0.5f - RoundBoxDistance(box, radius, x, y)); });
}

void Raster::RoundFrame(const Box& box, float radius, float width, const Rgba& c) {
  Shade(box, c, c, [&](float x, float y) {
    const float d = RoundBoxDistance(box, radius, x, y);
    // The box's shape less the same shape shrunk by `width`, so the frame lies inside the box.
    // With width 1, the outermost pixel (d = -0.5) gets 1 - 0 and the next (d = -1.5) gets 1 - 1.
    return Clamp01(0.5f - d) - Clamp01(0.5f - (d + width));
  });
}

void Raster::Shadow(const Box& box, float radius, float blur, const Rgba& c) {
  const Box outer{box.left - blur, box.top - blur, box.right + blur, box.bottom + blur};
  Shade(outer, c, c, [&](float x, float y) {
    const float d = RoundBoxDistance(box, radius, x, y);
    const float t = Clamp01(1 - d / blur);
    // Squared, so it drops quickly and then trails off: halfway through the blur a quarter is
    // left. The inside is filled solid, for the box to be painted over it afterwards.
    return d < 0 ? 1.0f : t * t;
  });
}

void Raster::Circle(float cx, float cy, float radius, const Rgba& c) {
  const Box b{cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1};
  Shade(b, c, c, [&](float x, float y) { return Clamp01(radius + 0.5f - std::hypot(x - cx, y - cy)); });
}

void Raster::Ring(float cx, float cy, float radius, float width, const Rgba& c) {
  const Box b{cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1};
  Shade(b, c, c, [&](float x, float y) {
    const float d = std::hypot(x - cx, y - cy) - radius;
    // The stroke grows inward from the radius, unlike Arc's, which is centred on it: radius 34
    // with width 6 covers 28 to 34.
    return Clamp01(0.5f - d) - Clamp01(0.5f - (d + width));
  });
}

void Raster::Line(float x0, float y0, float x1, float y1, float width, const Rgba& c) {
  const float h = width / 2;
  const Box b{std::min(x0, x1) - h - 1, std::min(y0, y1) - h - 1, std::max(x0, x1) + h + 1, std::max(y0, y1) + h + 1};
  // The floor on the squared length lets a line of no length come out as a round dot instead of
  // dividing by zero.
  const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-6f, dx * dx + dy * dy);
  Shade(b, c, c, [&](float x, float y) {
    // The nearest point on the segment; clamping it to the two ends is what rounds them.
    const float t = Clamp01(((x - x0) * dx + (y - y0) * dy) / len2);
    return Clamp01(h + 0.5f - std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)));
  });
}

void Raster::Arc(float cx, float cy, float radius, float from, float to, float width, const Rgba& c) {
  const float h = width / 2, span = to - from;
  const float ax = cx + radius * std::cos(from), ay = cy + radius * std::sin(from);
  const float bx = cx + radius * std::cos(to), by = cy + radius * std::sin(to);
  const Box b{cx - radius - h - 1, cy - radius - h - 1, cx + radius + h + 1, cy + radius + h + 1};
  Shade(b, c, c, [&](float x, float y) {
    // The angle from the middle of the sweep, wrapped to half a turn either way, so an arc may
    // cross the point where atan2 jumps. From 3 to 4, a pixel at -2.9 gives -6.4, wrapped to about
    // -0.12, which is inside the half sweep of 0.5.
    const float turn = std::remainder(std::atan2(y - cy, x - cx) - from - span / 2, 6.2831853f);
    // Beyond the sweep the nearer end point counts, which makes the round caps. The absolute span
    // allows `to` to be less than `from`.
    const float d = std::fabs(turn) <= std::fabs(span) / 2
                        ? std::fabs(std::hypot(x - cx, y - cy) - radius)
                        : std::min(std::hypot(x - ax, y - ay), std::hypot(x - bx, y - by));
    return Clamp01(h + 0.5f - d);
  });
}

void Raster::Polygon(std::span<const float> xy, const Rgba& c) {
  const std::size_t n = xy.size() / 2;
  if (n < 3) return;
  Box b{xy[0], xy[1], xy[0], xy[1]};
  for (std::size_t i = 0; i < n; ++i) {
    b.left = std::min(b.left, xy[2 * i]), b.right = std::max(b.right, xy[2 * i]);
    b.top = std::min(b.top, xy[2 * i + 1]), b.bottom = std::max(b.bottom, xy[2 * i + 1]);
  }
  // Even-odd rule: each edge crossed to the right of the point flips the answer, so overlapping
  // parts of an outline can cancel out. `j` starts at the last point, which closes the outline.
  auto inside = [&](float px, float py) {
    bool in = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
      // The first test passes only when the edge's ends lie on different sides of py, so yj - yi
      // is never zero in the division.
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
  Shade(Box{b.left - 1, b.top - 1, b.right + 1, b.bottom + 1}, c, c, [&](float x, float y) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
      for (int sx = 0; sx < 4; ++sx) hits += inside(x - 0.5f + (sx + 0.5f) / 4, y - 0.5f + (sy + 0.5f) / 4);
    return hits / 16.0f;
  });
}

// The tiny bitmap is there for its canvas; nothing is drawn on it.
int Raster::TextWidth(const std::string& text, int pixels, bool bold) {
  UseFont(bold);
  TBitmap probe(1, 1);
  SetupFont(probe.Canvas(), pixels);
  const int w = probe.Canvas()->TextWidth(text);
  UseFont(false);
  return w;
}

// The order of the arguments does not matter, and alpha is ignored. White on black gives 1.05 /
// 0.05 = 21.
float ContrastRatio(const Rgba& a, const Rgba& b) {
  const auto luminance = [](const Rgba& c) {
    const auto linear = [](float channel) {
      const double v = channel / 255.0;
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  };
  const double la = luminance(a), lb = luminance(b);
  return float((std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05));
}

// Mixes from the original colour in each round, so `t` is the total share of black and not a
// compounded one. A colour that already reaches 4.7 comes back unchanged.
Rgba UnderWhiteText(const Rgba& c) {
  Rgba out = c;
  // A little past 4.5, so that a glyph's smoothed edge over the darker end still reads.
  for (float t = 0.02f; ContrastRatio(out, Hex(0xffffff)) < 4.7f && t <= 1; t += 0.02f) out = Mix(c, Hex(0), t);
  return out;
}

namespace {

// The colour of middle luminance: a stray pixel moves it no more than one of the rest does.
Rgba MiddleByLuminance(std::vector<Rgba> colours) {
  // Contrast against black rises with luminance, so it serves as the sorting key. The list must
  // not be empty; Text returns before calling with an empty one.
  const auto light = [](const Rgba& p) { return ContrastRatio(p, Hex(0)); };
  const auto middle = colours.begin() + std::ptrdiff_t(colours.size() / 2);
  std::nth_element(colours.begin(), middle, colours.end(), [&](const Rgba& a, const Rgba& b) { return light(a) < light(b); });
  return *middle;
}

}  // namespace

std::vector<TextReading>& TextReadings() {
  static std::vector<TextReading> readings;
  return readings;
}

void Raster::Text(const Box& box, const std::string& text, int pixels, bool bold, const Rgba& c, Align align,
                  TextState state) {
  if (text.empty()) return;
  UseFont(bold);
  TBitmap mask(1, 1);
  mask.SetPixelFormat(pf24bit);
  SetupFont(mask.Canvas(), pixels);
  const TSize extent = mask.Canvas()->TextExtent(text);
  // One spare pixel on each side, matched by drawing at (1, 1): mask column `col` lands on raster
  // column int(x) + col - 1 in all the loops below.
  mask.SetSize(extent.cx + 2, extent.cy + 2);
  // The fill needs a solid brush, while SetupFont leaves a clear one; the second SetupFont clears
  // it again before the text is drawn.
  mask.Canvas()->Brush()->SetStyle(bsSolid);
  mask.Canvas()->Brush()->SetColor(0);
  mask.Canvas()->FillRect(TRect{0, 0, extent.cx + 2, extent.cy + 2});
  SetupFont(mask.Canvas(), pixels);
  mask.Canvas()->TextOut(1, 1, text);
  UseFont(false);
  const float boxW = box.right - box.left, boxH = box.bottom - box.top;
  float x = box.left;
  // Rounded to whole pixels, so the glyph mask is never resampled.
  if (align == Align::Center) x = box.left + std::round((boxW - extent.cx) / 2);
  if (align == Align::Right) x = box.right - extent.cx;
  const float y = box.top + std::round((boxH - extent.cy) / 2);
  // The middle of the pixels around and between the glyphs, before the text covers them.
  std::vector<Rgba> behind;
  bool seeThrough = false;
  for (int row = 0; row < extent.cy + 2; ++row) {
    const auto* line = static_cast<const std::uint8_t*>(mask.ScanLine(row));
    for (int col = 0; col < extent.cx + 2; ++col) {
      const int px = int(x) + col - 1, py = int(y) + row - 1;
      // Any one channel would do for white on black; this reads the middle byte of three. Pixels
      // with ink are skipped, as are those off the raster.
      if (line[col * 3 + 1] != 0 || px < 0 || py < 0 || px >= width_ || py >= height_) continue;
      seeThrough = seeThrough || At(px, py).a < 255;
      behind.push_back(At(px, py));
    }
  }
  int strongest = 0;
  for (int row = 0; row < extent.cy + 2; ++row) {
    const auto* line = static_cast<const std::uint8_t*>(mask.ScanLine(row));
    for (int col = 0; col < extent.cx + 2; ++col) {
      const float coverage = line[col * 3 + 1] / 255.0f;
      strongest = std::max<int>(strongest, line[col * 3 + 1]);
      if (coverage > 0) Blend(int(x) + col - 1, int(y) + row - 1, c, coverage);
    }
  }
  // Where it stands, within the raster.
  PaintedText painted{text, std::max(0, int(x) - 1), std::max(0, int(y) - 1), 0, 0, {}, c, pixels, bold, state};
  // Taken from the unclipped right end, so a cut on the left shortens it too: x = -5 with an
  // extent of 20 gives left 0 and width 16. Text wholly outside ends at zero or less and is not
  // recorded.
  painted.width = std::min(width_, int(x) - 1 + extent.cx + 2) - painted.left;
  painted.height = std::min(height_, int(y) - 1 + extent.cy + 2) - painted.top;
  if (painted.width > 0 && painted.height > 0) {
    for (int py = painted.top; py < painted.top + painted.height; ++py) {
      const auto* line = static_cast<const std::uint8_t*>(mask.ScanLine(py - int(y) + 1));
      for (int px = painted.left; px < painted.left + painted.width; ++px)
        painted.coverage.push_back(line[(px - int(x) + 1) * 3 + 1]);
    }
    painted_.push_back(std::move(painted));
  }
  // Without opaque ink on an opaque backdrop the final colours are not yet known, so no contrast
  // is recorded.
  if (behind.empty() || seeThrough || c.a < 255) return;
  // Read as painted: small smoothed glyphs may never reach the colour asked for, so the ink is
  // what the most covered pixels show (those within 16 of the strongest coverage).
  const int inkFloor = std::min(224, strongest - 16);
  std::vector<Rgba> ink;
  for (int row = 0; row < extent.cy + 2; ++row) {
    const auto* line = static_cast<const std::uint8_t*>(mask.ScanLine(row));
    for (int col = 0; col < extent.cx + 2; ++col) {
      const int px = int(x) + col - 1, py = int(y) + row - 1;
      if (line[col * 3 + 1] >= inkFloor && line[col * 3 + 1] > 0 && px >= 0 && py >= 0 && px < width_ && py < height_)
        ink.push_back(At(px, py));
    }
  }
  if (ink.empty()) return;
  TextReading reading{text, c, MiddleByLuminance(ink), MiddleByLuminance(behind)};
  reading.ratio = ContrastRatio(reading.ink, reading.back);
  // Large text counts from 24 pixels, or 19 in bold; a 13 pixel bold caption still needs 4.5.
  reading.needed = pixels >= 24 || (bold && pixels >= 19) || state == TextState::Disabled ? 3.0f : 4.5f;
  TextReadings().push_back(reading);
}

// Replaces pixels, alpha included, instead of blending. It runs from the top left, so within one
// raster the target must not overlap source pixels still to be read.
void Raster::Copy(const Raster& source, int sx, int sy, int w, int h, int dx, int dy) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (sx + x < 0 || sy + y < 0 || sx + x >= source.width_ || sy + y >= source.height_) continue;
      if (dx + x < 0 || dy + y < 0 || dx + x >= width_ || dy + y >= height_) continue;
      At(dx + x, dy + y) = source.At(sx + x, sy + y);
    }
  const auto overlaps = [](const PaintedText& t, int left, int top, int right, int bottom) {
    return t.left < right && left < t.left + t.width && t.top < bottom && top < t.top + t.height;
  };
  // A copy, because `source` may be this very raster, whose list is changed below.
  const std::vector<PaintedText> carried = source.painted_;
  // Even a text that is only partly covered goes, as its stored coverage would no longer match the
  // pixels.
  std::erase_if(painted_, [&](const PaintedText& t) { return overlaps(t, dx, dy, dx + w, dy + h); });
  for (const PaintedText& t : carried) {
    if (t.left < sx || t.top < sy || t.left + t.width > sx + w || t.top + t.height > sy + h) continue;
    PaintedText moved = t;
    // Moves with the pixels: a text at 12, copied from sx = 10 to dx = 56, ends up at 58.
    moved.left += dx - sx;
    moved.top += dy - sy;
    if (moved.left >= 0 && moved.top >= 0 && moved.left + moved.width <= width_ && moved.top + moved.height <= height_)
      painted_.push_back(std::move(moved));
  }
}

Raster Raster::Crop(int x, int y, int w, int h) const {
  // Starts transparent, and stays so where the requested area reaches beyond this raster.
  Raster out(w, h);
  out.Copy(*this, x, y, w, h, 0, 0);
  return out;
}

namespace {

std::map<const TBitmap*, std::vector<PaintedText>>& PaintedTexts() {
  static std::map<const TBitmap*, std::vector<PaintedText>> texts;
  return texts;
}

}  // namespace

// Looks up without inserting; the shared empty list gives unknown bitmaps something lasting to
// refer to.
const std::vector<PaintedText>& PaintedTextOf(const TBitmap* bitmap) {
  static const std::vector<PaintedText> none;
  const auto found = PaintedTexts().find(bitmap);
  return found == PaintedTexts().end() ? none : found->second;
}

std::unique_ptr<TBitmap> Raster::ToBitmap(const Rgba& background) const {
  auto bitmap = std::make_unique<TBitmap>();
  // Keyed by the bitmap's address, so a copy of the bitmap has no entry. Assigning replaces
  // whatever was stored under that address before.
  PaintedTexts()[bitmap.get()] = painted_;
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width_, height_);
  for (int y = 0; y < height_; ++y) {
    auto* line = static_cast<std::uint8_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < width_; ++x) {
      const Rgba& p = At(x, y);
      // The pixel's alpha becomes the mixing share: white at alpha 127.5 over black is stored as
      // 128.
      const Rgba c = Mix(background, Rgba{p.r, p.g, p.b, 255}, p.a / 255);
      // Rows of a 24-bit bitmap hold blue first.
      line[x * 3 + 0] = std::uint8_t(std::lround(std::clamp(c.b, 0.0f, 255.0f)));
      line[x * 3 + 1] = std::uint8_t(std::lround(std::clamp(c.g, 0.0f, 255.0f)));
      line[x * 3 + 2] = std::uint8_t(std::lround(std::clamp(c.r, 0.0f, 255.0f)));
    }
  }
  return bitmap;
}

}  // namespace skingen
