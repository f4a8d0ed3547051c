// Raster: the generator's painting surface (straight RGBA floats), with anti-aliased shapes,
// gradients drawn line by line, and text drawn by the platform's own font code.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "vcl/Bitmap.h"

namespace skingen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 255;
};

// 0xRRGGBB as written in design notes, opaque.
constexpr Rgba Hex(std::uint32_t rgb, float alpha = 255) {
  return Rgba{float((rgb >> 16) & 0xff), float((rgb >> 8) & 0xff), float(rgb & 0xff), alpha};
}
Rgba Mix(const Rgba& a, const Rgba& b, float t);
// The class library's 0x00BBGGRR colour.
int ToTColor(const Rgba& c);
// 0xRRGGBB, as Hex takes it.
std::uint32_t ToRgb(const Rgba& c);

struct Box {
  float left, top, right, bottom;
};

enum class Align { Left, Center, Right };
// Disabled text needs 3:1 where other text needs 4.5:1.
enum class TextState { Enabled, Disabled };

// A text painted into a raster, carried with its pixels by copies and crops, so that a picture
// can say where its text stands: a reader of the finished window reads it from there.
struct PaintedText {
  std::string text;
  int left = 0, top = 0, width = 0, height = 0;  // the box of its coverage, in the raster's pixels
  std::vector<std::uint8_t> coverage;            // width x height, row by row: 255 is ink
  Rgba asked;
  int pixels = 0;
  bool bold = false;
  TextState state = TextState::Enabled;
};

class Raster {
 public:
  Raster(int width, int height, Rgba fill = Rgba{0, 0, 0, 0});
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgba& At(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
  const Rgba& At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

  // Blends `c` over the pixel with `coverage` (0..1).
  void Blend(int x, int y, const Rgba& c, float coverage);
  void Fill(const Box& box, const Rgba& c);
  // Top colour on the first row, bottom colour on the last, one row at a time.
  void VerticalGradient(const Box& box, const Rgba& top, const Rgba& bottom);
  void RoundRect(const Box& box, float radius, const Rgba& top, const Rgba& bottom);
  void RoundRect(const Box& box, float radius, const Rgba& c) { RoundRect(box, radius, c, c); }
  void RoundFrame(const Box& box, float radius, float width, const Rgba& c);
  // A soft shadow under a rounded box, fading over `blur` pixels.
  void Shadow(const Box& box, float radius, float blur, const Rgba& c);
  void Circle(float cx, float cy, float radius, const Rgba& c);
  void Ring(float cx, float cy, float radius, float width, const Rgba& c);
  void Line(float x0, float y0, float x1, float y1, float width, const Rgba& c);
  // A stroke along a circle from angle `from` to `to` (radians, clockwise on screen from the right),
  // `width` wide about the radius, with round ends.
  void Arc(float cx, float cy, float radius, float from, float to, float width, const Rgba& c);
  void Polygon(std::span<const float> xy, const Rgba& c);
  // Text in Liberation Sans `pixels` high (cell height), at the top of `box`, aligned within it and
  // centred vertically.
  void Text(const Box& box, const std::string& text, int pixels, bool bold, const Rgba& c, Align align = Align::Center,
            TextState state = TextState::Enabled);
  int TextWidth(const std::string& text, int pixels, bool bold);

  // The text copied along with the pixels is the text wholly inside the copied area; the text it
  // lands on is gone.
  void Copy(const Raster& source, int sx, int sy, int w, int h, int dx, int dy);
  Raster Crop(int x, int y, int w, int h) const;
  const std::vector<PaintedText>& Painted() const { return painted_; }

  // A 24-bit bitmap of the pixels blended over `background`; the text painted into it is kept for
  // PaintedTextOf.
  std::unique_ptr<TBitmap> ToBitmap(const Rgba& background = Hex(0)) const;

 private:
  template <class Coverage>
  void Shade(const Box& bounds, const Rgba& top, const Rgba& bottom, Coverage coverage);

  int width_, height_;
  std::vector<Rgba> pixels_;
  std::vector<PaintedText> painted_;
};

// The text painted into a bitmap that ToBitmap made (none for any other).
const std::vector<PaintedText>& PaintedTextOf(const TBitmap* bitmap);

// WCAG 2's contrast ratio of two opaque colours, 1 to 21.
float ContrastRatio(const Rgba& a, const Rgba& b);

// `c` darkened, its hue kept, until white text on it reads at least 4.5:1.
Rgba UnderWhiteText(const Rgba& c);

// Every text painted into a picture, read from the pixels once painted: the ink its most covered
// pixels show against the pixels around and between its glyphs (text on a transparent spot is
// read by whoever composes the picture).
struct TextReading {
  std::string text;
  Rgba asked;  // the colour the text was painted in
  Rgba ink, back;
  float ratio = 21, needed = 4.5f;
};
std::vector<TextReading>& TextReadings();

// Pins the font file for the generator's text: the same file gives the same pixels.
void PinFonts();

}  // namespace skingen
