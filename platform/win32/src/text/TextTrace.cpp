// The glyph trace of win32/TextTrace.h: glyphs kept per surface, carried along by copies, dropped
// by what paints over them.
#include "win32/TextTrace.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "../gdi/GdiInternal.h"


namespace platform::gdi {
namespace {

// Keeps, while a TextTrace lives, a list per surface of the glyphs drawn there, each with its box,
// color, coverage and run. Run sets the text, size and weight that later Glyph calls stamp on
// their glyphs; Copy maps glyphs from one surface's list into another's, Cover drops what is
// painted over, and Moved and Gone follow a surface's address. One mutex guards the lists and the
// current run. The flag is atomic, so with tracing off the functions in trace return without
// taking the mutex.
std::atomic<bool> g_tracing{false};
std::mutex g_traceMutex;
// The surfaces' glyphs, oldest first. Keyed by address: a surface's end drops its entry.
std::map<const Surface*, std::vector<TracedGlyph>> g_glyphs;
TracedGlyph g_run;  // the run that Glyph's calls belong to (its text, size and weight)

// Sides are widened to 64 bits before subtracting and clamped at 0, so an inverted rectangle
// counts as empty and two negative sides do not multiply into a positive area.
long long Area(const RECT& r) {
  return std::max(0LL, (long long)r.right - r.left) * std::max(0LL, (long long)r.bottom - r.top);
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Rectangles that do not touch give an inverted result (left 10, right 5, say), so callers test it
// with Area before using it. Meeting an inverted rectangle again keeps it inverted.
RECT Meet(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// Glyphs of which `rect` covers more than half are gone.
void DropUnder(std::vector<TracedGlyph>& glyphs, const RECT& rect) {
  // Exactly half is not enough: of a 10 by 10 box, 5 covered columns give 50 * 2 = 100, not more
  // than 100, and the glyph stays; 6 columns give 120 and it goes.
  std::erase_if(glyphs, [&](const TracedGlyph& g) { return Area(Meet(g.box, rect)) * 2 > Area(g.box); });
}

// `glyph` as it shows once `from` is drawn scaled onto `to`, inside `clip`; false when none of it
// shows.
bool Mapped(const TracedGlyph& glyph, const RECT& from, const RECT& to, const RECT& clip, TracedGlyph& out) {
  const long long fw = from.right - from.left, fh = from.bottom - from.top;
  const long long tw = to.right - to.left, th = to.bottom - to.top;
  // fw and fh divide below, tw and th in the pixel loop, so empty extents must leave here;
  // mirrored ones leave too.
  if (fw <= 0 || fh <= 0 || tw <= 0 || th <= 0) return false;
  const RECT seen = Meet(glyph.box, from);
  if (Area(seen) <= 0) return false;
  // With `from` 0..10 and `to` 100..120, x = 3 lands on 100 + 3 * 20 / 10 = 106.
  const auto mapX = [&](long long x) { return LONG(to.left + (x - from.left) * tw / fw); };
  const auto mapY = [&](long long y) { return LONG(to.top + (y - from.top) * th / fh); };
  RECT box = Meet(RECT{mapX(seen.left), mapY(seen.top), mapX(seen.right), mapY(seen.bottom)}, clip);
  // Besides clipping, shrinking can round a box to nothing: at half size, columns 2..3 map to
  // 1..1.
  if (Area(box) <= 0) return false;
  out.box = box;
  out.color = glyph.color;
  out.run = glyph.run;
  // The size follows the vertical scale alone: 12 pixels at double height become 24, whatever the
  // width does.
  out.emPixels = int(glyph.emPixels * th / fh);
  out.bold = glyph.bold;
  out.blended = glyph.blended;
  out.painted = glyph.painted;
  out.disabled = glyph.disabled;
  const int width = box.right - box.left, height = box.bottom - box.top;
  const int sourceWidth = glyph.box.right - glyph.box.left;
  out.coverage.assign(std::size_t(width) * std::size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Works backwards from each target pixel to its source pixel, so enlarging leaves no holes:
      // in the example above, 106 and 107 both read source column 3.
      const long long sx = from.left + (box.left + x - to.left) * fw / tw;
      const long long sy = from.top + (box.top + y - to.top) * fh / th;
      // Both mappings round down, so an edge pixel can map back outside the glyph. Scaling 0..10
      // to 0..15 puts source column 1 at target 1, which maps back to column 0. Such pixels keep
      // coverage 0, and the index below stays in range.
      if (sx < glyph.box.left || sx >= glyph.box.right || sy < glyph.box.top || sy >= glyph.box.bottom) continue;
      out.coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
          glyph.coverage[std::size_t(sy - glyph.box.top) * std::size_t(sourceWidth) + std::size_t(sx - glyph.box.left)];
    }
  return true;
}

}  // namespace

TextTrace::TextTrace() {
  std::lock_guard lock(g_traceMutex);
  // The lists are process-wide, so a new trace has to start from empty ones.
  g_glyphs.clear();
  g_tracing = true;
}

TextTrace::~TextTrace() {
  std::lock_guard lock(g_traceMutex);
  g_tracing = false;
  g_glyphs.clear();
}

void TextTrace::Painted(HDC dc, TracedGlyph glyph) {
  // Coverage must hold exactly one byte per pixel of the box, because Mapped indexes it by the
  // box's width and height without checking again.
  if (!trace::On() || Area(glyph.box) <= 0 || glyph.coverage.size() != std::size_t(Area(glyph.box))) return;
  const std::shared_ptr<DeviceContext> context = DcFrom(dc, "TextTrace::Painted");
  if (!context || !context->surface()) return;
  glyph.color &= 0xFFFFFF;
  glyph.painted = true;
  std::lock_guard lock(g_traceMutex);
  g_glyphs[context->surface().get()].push_back(std::move(glyph));
}

// Returns a copy made under the lock, so the caller can read it while other threads go on drawing;
// an unknown surface gives an empty list.
std::vector<TracedGlyph> TextTrace::On(const Surface* surface) {
  std::lock_guard lock(g_traceMutex);
  const auto found = g_glyphs.find(surface);
  return found == g_glyphs.end() ? std::vector<TracedGlyph>{} : found->second;
}

namespace trace {

// Relaxed is enough because the flag publishes no other data; the lists are synchronised by the
// mutex.
bool On() { return g_tracing.load(std::memory_order_relaxed); }

void Run(std::string_view text, int emPixels, bool bold) {
  if (!On()) return;
  std::lock_guard lock(g_traceMutex);
  g_run.run.assign(text);
  g_run.emPixels = emPixels;
  g_run.bold = bold;
}

void Glyph(const Surface* surface, const RECT& box, const std::uint8_t* coverage, std::ptrdiff_t stride,
           std::uint32_t color) {
  if (!On() || !surface || Area(box) <= 0) return;
  TracedGlyph glyph;
  glyph.box = box;
  glyph.color = color & 0xFFFFFF;
  const int width = box.right - box.left, height = box.bottom - box.top;
  glyph.coverage.resize(std::size_t(width) * std::size_t(height));
  bool inked = false;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Source rows lie `stride` bytes apart while the stored copy is packed to the box's width.
      const std::uint8_t c = coverage[y * stride + x];
      glyph.coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] = c;
      inked = inked || c != 0;
    }
  // A glyph without a covered pixel, such as a space, gets no entry.
  if (!inked) return;
  std::lock_guard lock(g_traceMutex);
  glyph.run = g_run.run;
  glyph.emPixels = g_run.emPixels;
  glyph.bold = g_run.bold;
  auto& glyphs = g_glyphs[surface];
  // The same glyph drawn again where it was (a repaint without clearing) replaces it.
  std::erase_if(glyphs, [&](const TracedGlyph& g) { return Same(g.box, box); });
  glyphs.push_back(std::move(glyph));
}

void Copy(const Surface* source, const RECT& from, const Surface* target, const RECT& to, const RECT& clip,
          bool opaque, bool readsSource, bool blends) {
  if (!On() || !target) return;
  std::lock_guard lock(g_traceMutex);
  // Collected before the target's list is touched, since source and target may be the same
  // surface, as in a scroll: dropping first would lose glyphs still to be carried, and appending
  // while iterating would invalidate the loop.
  std::vector<TracedGlyph> carried;
  if (readsSource && source) {
    const auto found = g_glyphs.find(source);
    if (found != g_glyphs.end())
      for (const TracedGlyph& glyph : found->second) {
        TracedGlyph out;
        if (!Mapped(glyph, from, to, clip, out)) continue;
        // Once blended, a glyph stays marked so through every later copy.
        out.blended = glyph.blended || blends;
        carried.push_back(std::move(out));
      }
  }
  auto& glyphs = g_glyphs[target];
  // Only an opaque copy hides what was there; any other leaves the target's glyphs beneath the
  // carried ones.
  if (opaque) DropUnder(glyphs, Meet(to, clip));
  for (TracedGlyph& glyph : carried) glyphs.push_back(std::move(glyph));
  // The lookup above makes an entry even when nothing was carried, so an empty one is taken out
  // again.
  if (glyphs.empty()) g_glyphs.erase(target);
}

void Cover(const Surface* surface, const RECT& rect) {
  if (!On()) return;
  std::lock_guard lock(g_traceMutex);
  const auto found = g_glyphs.find(surface);
  if (found != g_glyphs.end()) DropUnder(found->second, rect);
}

void Moved(const Surface* from, const Surface* to) {
  if (!On()) return;
  std::lock_guard lock(g_traceMutex);
  const auto found = g_glyphs.find(from);
  if (found == g_glyphs.end()) return;
  std::vector<TracedGlyph> glyphs = std::move(found->second);
  // Erased before the insert, so the list survives even if both addresses are equal. Whatever `to`
  // held before is replaced.
  g_glyphs.erase(found);
  g_glyphs[to] = std::move(glyphs);
}

void Gone(const Surface* surface) {
  if (!On()) return;
  std::lock_guard lock(g_traceMutex);
  // A later surface may get the same address and would otherwise inherit these glyphs.
  g_glyphs.erase(surface);
}

}  // namespace trace
}  // namespace platform::gdi
