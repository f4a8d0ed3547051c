// A test hook: where the text calls put each glyph and in which colour, followed through block
// transfers onto the surfaces the glyphs are copied to, so that a check can read the finished frame
// under every run of text that reaches a window. Off unless a TextTrace lives; costs one relaxed
// load per drawing call then.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32/Types.h"

namespace platform::gdi {

class Surface;

struct TracedGlyph {
  RECT box{};                          // surface coordinates of the surface it is on
  std::uint32_t color = 0;             // 0x00RRGGBB it was drawn in
  std::vector<std::uint8_t> coverage;  // box-sized, row by row: 255 is ink, 0 untouched
  std::string run;                     // the text of the call that drew it
  int emPixels = 0;                    // the font's character height, internal leading left out
  bool bold = false;
  bool blended = false;  // copied by a blend or a raster operation that mixes it with what was there
  // Painted into a picture's pixels by other means than the text calls (a skin's captions, made
  // with the skin): `color` is what was asked for, the pixels are what it became.
  bool painted = false;
  bool disabled = false;  // painted as a disabled control's text
};

// Records while it lives; one at a time.
class TextTrace {
 public:
  TextTrace();
  ~TextTrace();
  TextTrace(const TextTrace&) = delete;
  TextTrace& operator=(const TextTrace&) = delete;

  // The glyphs still standing on `surface`: drawn there or copied there, and not painted over by an
  // opaque fill or copy since.
  static std::vector<TracedGlyph> On(const Surface* surface);
  // The same for the surface of a top-level window (window coordinates, frame included).
  static std::vector<TracedGlyph> OnWindow(HWND topLevel);
  // Text painted into the bitmap selected into the memory DC `dc` before the trace began (its box
  // in the bitmap, coverage, colour asked, run, size, weight and whether disabled): traced from
  // now on, through the copies that take it, as a `painted` glyph. Nothing while no TextTrace lives.
  static void Painted(HDC dc, TracedGlyph glyph);
};

namespace trace {
bool On();
// The drawing layer's calls; each does nothing while no TextTrace lives.
void Glyph(const Surface* surface, const RECT& box, const std::uint8_t* coverage, std::ptrdiff_t stride,
           std::uint32_t color);
// Opens the run every following Glyph belongs to, until the next.
void Run(std::string_view text, int emPixels, bool bold);
// `to` (a rectangle of `target`) shows `from` (of `source`), scaled; inside `clip` (target
// coordinates) only. `opaque`: the target's own pixels there are gone; `blends`: the copy mixes
// source and target (alpha, a colour key, a raster operation that reads both).
void Copy(const Surface* source, const RECT& from, const Surface* target, const RECT& to, const RECT& clip,
          bool opaque, bool readsSource, bool blends);
// An opaque fill of `rect`: glyphs it mostly covers are gone.
void Cover(const Surface* surface, const RECT& rect);
// A surface resized in place keeps what still fits; a surface's end drops its glyphs.
void Moved(const Surface* from, const Surface* to);
void Gone(const Surface* surface);
}  // namespace trace

}  // namespace platform::gdi
