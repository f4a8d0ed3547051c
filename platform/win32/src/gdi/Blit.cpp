// Block transfers: nearest-neighbour mapping (averaging in HALFTONE mode), raster operations, colour keys, alpha and format changes.
#include "Blit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "GdiInternal.h"
#include "Paint.h"
#include "win32/TextTrace.h"

namespace platform::gdi {
namespace {

struct Axis {
  long long start;
  long long length;
  bool mirrored;
};

// A negative extent covers start + length + 1 .. start + 1, drawn in reverse.
Axis Normalize(long long start, long long length) {
  if (length < 0) return Axis{start + length + 1, -length, true};
  return Axis{start, length, false};
}

// Source indices [first, last) for each destination index; first = -1 where nothing is read.
struct Range {
  long long first = -1;
  long long last = -1;
};

void MapAxis(std::vector<Range>& map, long long from, long long to, const Axis& dst, const Axis& src, bool mirrored,
             bool combine, long long sourceLimit) {
  map.assign(std::size_t(std::max(0LL, to - from)), Range{});
  // Unscaled, index i reads source i: no division for every pixel of the skin's plain copies.
  const bool unscaled = src.length == dst.length;
  for (long long p = from; p < to; ++p) {
    const long long i = p - dst.start;
    long long a = unscaled ? i : i * src.length / dst.length;
    long long b = combine && !unscaled ? std::max(a + 1, (i + 1) * src.length / dst.length) : a + 1;
    if (mirrored) {
      const long long ma = src.length - b, mb = src.length - a;
      a = ma;
      b = mb;
    }
    a = std::max(src.start + a, 0LL);
    b = std::min(src.start + b, sourceLimit);
    if (a < b) map[std::size_t(p - from)] = Range{a, b};
  }
}

// Working rows of the block transfers on this thread, kept between calls: a repaint makes hundreds
// of small copies, and each would otherwise allocate and zero its own.
struct BlitScratch {
  std::vector<Range> columns, rows;
  std::vector<std::uint32_t> load, combined, sums, outRow;

  // Rows as wide as the widest copy of the thread stay; a rare huge copy does not keep its rows.
  void Trim() {
    constexpr std::size_t kKept = std::size_t(1) << 14;
    for (auto* ranges : {&columns, &rows})
      if (ranges->capacity() > kKept) std::vector<Range>().swap(*ranges);
    for (auto* values : {&load, &combined, &sums, &outRow})
      if (values->capacity() > kKept * 4) std::vector<std::uint32_t>().swap(*values);
  }
};

std::vector<std::uint32_t>& Sized(std::vector<std::uint32_t>& values, std::size_t size) {
  if (values.size() < size) values.resize(size);
  return values;
}

// The source range each destination index reads. An unscaled axis that runs the same way as its
// source maps by a shift and needs no table: most of a skinned repaint's copies.
class AxisMap {
 public:
  AxisMap(std::vector<Range>& table, long long from, long long to, const Axis& dst, const Axis& src, bool combine,
          long long sourceLimit)
      : table_(table),
        from_(from),
        linear_(dst.length == src.length && dst.mirrored == src.mirrored),
        shift_(src.start - dst.start),
        limit_(sourceLimit) {
    if (!linear_) MapAxis(table, from, to, dst, src, dst.mirrored != src.mirrored, combine, sourceLimit);
  }
  bool linear() const { return linear_; }
  Range operator()(long long p) const {
    if (!linear_) return table_[std::size_t(p - from_)];
    const long long s = p + shift_;
    return s >= 0 && s < limit_ ? Range{s, s + 1} : Range{};
  }
  // For a linear map: the part of [from, to) that reads the source.
  std::pair<long long, long long> Reading(long long from, long long to) const {
    return {std::max(from, -shift_), std::min(to, limit_ - shift_)};
  }

 private:
  const std::vector<Range>& table_;
  long long from_;
  bool linear_;
  long long shift_;
  long long limit_;
};

LONG ClampCoordinate(long long v) {
  return LONG(std::clamp<long long>(v, -Region::kCoordinateLimit, Region::kCoordinateLimit));
}

std::uint32_t Channel(std::uint32_t v, int shift) { return (v >> shift) & 0xFF; }

std::uint32_t AlphaOver(std::uint32_t s, std::uint32_t d, std::uint32_t constant, bool sourceAlpha) {
  std::uint32_t result = 0;
  if (sourceAlpha) {
    // An opaque source pixel covers the target and a clear one leaves it, as the sums below give:
    // most of an icon's or a skin picture's pixels are one or the other.
    if (constant == 255) {
      if ((s >> 24) == 255) return s;
      if (s == 0) return d;
    }
    const std::uint32_t sa = (Channel(s, 24) * constant + 127) / 255;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t sc = (Channel(s, shift) * constant + 127) / 255;
      const std::uint32_t v = std::min(255u, sc + (Channel(d, shift) * (255 - sa) + 127) / 255);
      result |= v << shift;
    }
    return result;
  }
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t v = (Channel(s, shift) * constant + Channel(d, shift) * (255 - constant) + 127) / 255;
    result |= v << shift;
  }
  return result;
}

}  // namespace

void Blit(const DeviceContext& dst, long long x, long long y, long long width, long long height,
          const BlitSource* source, const BlitOptions& options) {
  if (!dst.surface() || width == 0 || height == 0) return;
  Surface& out = *dst.surface();
  const Axis ax = Normalize(dst.SurfaceX(x), width), ay = Normalize(dst.SurfaceY(y), height);
  const Region& clip = dst.SurfaceClip();
  if (clip.empty()) return;
  const RECT area = Intersect(clip.bounds(), RECT{ClampCoordinate(ax.start), ClampCoordinate(ay.start),
                                                  ClampCoordinate(ax.start + ax.length),
                                                  ClampCoordinate(ay.start + ay.length)});
  if (IsEmpty(area)) return;
  dst.NoteDrawn(area);

  const bool usesSource = options.mode != BlitMode::Rop || Rop3UsesSource(options.rop);
  const bool usesPattern = options.mode == BlitMode::Rop && Rop3UsesPattern(options.rop);
  const PaintSource pattern =
      usesPattern ? BrushSource(dst, static_cast<const BrushObject*>(dst.state().brush.get())) : SolidSource(dst, 0);
  if (!usesSource) {
    clip.ForEachRectIn(area, [&](const RECT& piece) { PaintSurfaceRect(out, piece, pattern, options.rop); });
    return;
  }
  if (!source || !source->surface || source->width == 0 || source->height == 0) return;
  if (usesPattern && pattern.kind == PaintSource::Kind::None) return;

  const Axis sx = Normalize(source->x, source->width), sy = Normalize(source->y, source->height);
  if (trace::On()) {
    // Text copied along with its pixels; a mirrored copy carries none, nothing reads text that way.
    const bool carries = sx.mirrored == ax.mirrored && sy.mirrored == ay.mirrored;
    const RECT from{ClampCoordinate(sx.start), ClampCoordinate(sy.start), ClampCoordinate(sx.start + sx.length),
                    ClampCoordinate(sy.start + sy.length)};
    const RECT to{ClampCoordinate(ax.start), ClampCoordinate(ay.start), ClampCoordinate(ax.start + ax.length),
                  ClampCoordinate(ay.start + ay.length)};
    const bool opaque = options.mode == BlitMode::Rop && !Rop3UsesDestination(options.rop);
    const bool blends = options.mode == BlitMode::Alpha || (options.mode == BlitMode::Rop && !opaque);
    trace::Copy(source->surface, from, &out, to, area, opaque, carries, blends);
  }
  const int stretchMode = dst.state().stretchMode;
  const bool andOr = options.mode == BlitMode::Rop && (stretchMode == BLACKONWHITE || stretchMode == WHITEONBLACK);
  // HALFTONE gives each destination pixel the average of the source pixels it covers.
  const bool average = options.mode == BlitMode::Rop && stretchMode == HALFTONE &&
                       source->surface->format() != PixelFormat::Mono1;
  const bool combines = andOr || average;
  thread_local BlitScratch scratch;
  struct Trimmer {
    BlitScratch& scratch;
    ~Trimmer() { scratch.Trim(); }
  } trimmer{scratch};
  const AxisMap column(scratch.columns, area.left, area.right, ax, sx, combines && sx.length > ax.length,
                       source->surface->width());
  const AxisMap row(scratch.rows, area.top, area.bottom, ay, sy, combines && sy.length > ay.length,
                    source->surface->height());

  // Reading and writing the same surface: read from a copy of the part that is read.
  const Surface* in = source->surface;
  std::shared_ptr<Surface> snapshot;
  long long offsetX = 0, offsetY = 0;
  if (in == &out) {
    RECT needed{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (long long px = area.left; px < area.right; ++px)
      if (const Range c = column(px); c.first >= 0) {
        needed.left = std::min<LONG>(needed.left, LONG(c.first));
        needed.right = std::max<LONG>(needed.right, LONG(c.last));
      }
    for (long long py = area.top; py < area.bottom; ++py)
      if (const Range r = row(py); r.first >= 0) {
        needed.top = std::min<LONG>(needed.top, LONG(r.first));
        needed.bottom = std::max<LONG>(needed.bottom, LONG(r.last));
      }
    if (IsEmpty(needed)) return;
    snapshot = Surface::Create(needed.right - needed.left, needed.bottom - needed.top, PixelFormat::Bgra32);
    if (!snapshot) return;
    std::vector<std::uint32_t> scratch(std::size_t(snapshot->width()));
    for (int r = needed.top; r < needed.bottom; ++r)
      snapshot->StoreRow(r - needed.top, 0, snapshot->width(),
                         in->LoadRow(r, needed.left, snapshot->width(), scratch.data()));
    in = snapshot.get();
    offsetX = needed.left;
    offsetY = needed.top;
  }

  // Format conversion: a monochrome source takes the destination's text (0 bits) and background
  // (1 bits) colours; a colour source turns white where it has the source DC's background colour.
  const bool sourceMono = source->surface->format() == PixelFormat::Mono1;
  const bool targetMono = out.format() == PixelFormat::Mono1;
  const std::uint32_t textValue = out.Representable(PixelFromColorref(dst.state().textColor & 0xFFFFFF));
  const std::uint32_t backValue = out.Representable(PixelFromColorref(dst.state().backgroundColor & 0xFFFFFF));
  const std::uint32_t sourceBack =
      source->dc ? PixelFromColorref(source->dc->state().backgroundColor & 0xFFFFFF) : 0;
  const bool converts = sourceMono != targetMono;
  auto convert = [&](std::uint32_t v) -> std::uint32_t {
    if (sourceMono && !targetMono) return (v & 0x00FFFFFF) ? backValue : textValue;
    if (!sourceMono && targetMono) {
      if (source->dc) return (v & 0x00FFFFFF) == sourceBack ? 0x00FFFFFF : 0;
      return out.Representable(v);
    }
    return v;
  };
  auto patternAt = [&](long long px, long long py) -> std::uint32_t {
    if (pattern.kind != PaintSource::Kind::Tile) return pattern.solid;
    long long tx = (px - pattern.phaseX) % pattern.tileWidth, ty = (py - pattern.phaseY) % pattern.tileHeight;
    if (tx < 0) tx += pattern.tileWidth;
    if (ty < 0) ty += pattern.tileHeight;
    return pattern.tile[std::size_t(ty * pattern.tileWidth + tx)];
  };

  // Every value of these rows is written before it is read.
  const auto inWidth = std::size_t(in->width());
  std::vector<std::uint32_t>& loadScratch = Sized(scratch.load, inWidth);
  std::vector<std::uint32_t>& combined = Sized(scratch.combined, inWidth);
  std::vector<std::uint32_t>& sums = Sized(scratch.sums, average ? inWidth * 4 : 0);
  std::vector<std::uint32_t>& outScratch =
      Sized(scratch.outRow, out.isBgra32() ? 0 : std::size_t(area.right - area.left));
  const bool orScans = stretchMode == WHITEONBLACK;
  const bool plainCopy = options.mode == BlitMode::Rop && options.rop == 0xCC && !converts;
  const bool unscaled = !converts && out.isBgra32() && ax.length == sx.length && ax.mirrored == sx.mirrored;
  const bool straightCopy = plainCopy && unscaled;
  // Colour-keyed and alpha copies of the skin's pictures, unscaled, walk the run directly.
  const bool straightBlend = unscaled && options.mode != BlitMode::Rop;
  const bool gatherCopy = plainCopy && out.isBgra32() && sx.length <= ax.length;
  Range loaded, loadedSpan;
  const std::uint32_t* sourceRow = nullptr;

  clip.ForEachRectIn(area, [&](const RECT& piece) {
    const int pieceWidth = piece.right - piece.left;
    // Only the source columns this piece reads are loaded: converting whole rows of a wide 24-bit
    // picture for a narrow part of it, once per clip piece, was most of a skinned repaint.
    Range span{LLONG_MAX, LLONG_MIN};
    // An unscaled copy reads one run of source columns, the same on every row: found once a piece,
    // not again on each row, where walking the column table cost as much as the copy.
    int runLeft = piece.left, runRight = piece.left;
    if (column.linear()) {
      const auto [first, last] = column.Reading(piece.left, piece.right);
      if (first >= last) return;
      runLeft = int(first);
      runRight = int(last);
      span = Range{column(first).first - offsetX, column(last - 1).last - offsetX};
    } else {
      for (int px = piece.left; px < piece.right; ++px) {
        const Range c = column(px);
        if (c.first < 0) continue;
        span.first = std::min(span.first, c.first - offsetX);
        span.last = std::max(span.last, c.last - offsetX);
      }
      if (span.first >= span.last) return;
      if (straightCopy || straightBlend) {
        while (runLeft < piece.right && column(runLeft).first < 0) ++runLeft;
        runRight = runLeft;
        while (runRight < piece.right && column(runRight).first >= 0) ++runRight;
      }
    }
    const int spanLeft = int(span.first), spanWidth = int(span.last - span.first);
    for (int py = piece.top; py < piece.bottom; ++py) {
      const Range rowRange = row(py);
      if (rowRange.first < 0) continue;
      if (rowRange.first != loaded.first || rowRange.last != loaded.last || span.first != loadedSpan.first ||
          span.last != loadedSpan.last) {
        // sourceRow[i] is column i of `in`; the loaded columns sit at their own index in the scratch row.
        sourceRow = in->LoadRow(int(rowRange.first - offsetY), spanLeft, spanWidth, loadScratch.data() + spanLeft) -
                    spanLeft;
        if (average && rowRange.last - rowRange.first > 1) {
          std::fill(sums.begin() + std::ptrdiff_t(spanLeft) * 4, sums.begin() + std::ptrdiff_t(span.last) * 4, 0u);
          for (long long r = rowRange.first; r < rowRange.last; ++r) {
            const std::uint32_t* row =
                in->LoadRow(int(r - offsetY), spanLeft, spanWidth, loadScratch.data() + spanLeft) - spanLeft;
            for (std::size_t i = std::size_t(spanLeft); i < std::size_t(span.last); ++i)
              for (int k = 0; k < 4; ++k) sums[i * 4 + std::size_t(k)] += Channel(row[i], k * 8);
          }
          const auto count = std::uint32_t(rowRange.last - rowRange.first);
          for (std::size_t i = std::size_t(spanLeft); i < std::size_t(span.last); ++i) {
            std::uint32_t v = 0;
            for (int k = 0; k < 4; ++k) v |= ((sums[i * 4 + std::size_t(k)] + count / 2) / count) << (k * 8);
            combined[i] = v;
          }
          sourceRow = combined.data();
        } else if (rowRange.last - rowRange.first > 1) {
          std::copy(sourceRow + spanLeft, sourceRow + span.last, combined.begin() + spanLeft);
          for (long long r = rowRange.first + 1; r < rowRange.last; ++r) {
            const std::uint32_t* more =
                in->LoadRow(int(r - offsetY), spanLeft, spanWidth, loadScratch.data() + spanLeft) - spanLeft;
            for (std::size_t i = std::size_t(spanLeft); i < std::size_t(span.last); ++i)
              combined[i] = orScans ? combined[i] | more[i] : combined[i] & more[i];
          }
          sourceRow = combined.data();
        }
        loaded = rowRange;
        loadedSpan = span;
      }
      if (straightCopy) {
        // Unscaled 32-bit copies move whole runs; columns whose source lies outside are skipped.
        if (runLeft < runRight)
          std::memmove(out.Row32(py, runLeft), sourceRow + (column(runLeft).first - offsetX),
                       std::size_t(runRight - runLeft) * 4);
        continue;
      }
      if (straightBlend) {
        if (runLeft >= runRight) continue;
        const std::uint32_t* from = sourceRow + (column(runLeft).first - offsetX);
        std::uint32_t* target = out.Row32(py, runLeft);
        const int count = runRight - runLeft;
        if (options.mode == BlitMode::Transparent) {
          for (int i = 0; i < count; ++i)
            if (((from[i] ^ options.key) & 0x00FFFFFF) != 0) target[i] = from[i];
        } else {
          for (int i = 0; i < count; ++i)
            target[i] = AlphaOver(from[i], target[i], options.constantAlpha, options.sourceAlpha);
        }
        continue;
      }
      if (gatherCopy) {
        // Scaled 32-bit copies: a row that reads the same source row as the row above repeats it.
        std::uint32_t* target = out.Row32(py, piece.left);
        if (py > piece.top && row(py - 1).first == rowRange.first) {
          std::memcpy(target, out.Row32(py - 1, piece.left), std::size_t(pieceWidth) * 4);
          continue;
        }
        const std::uint32_t* from = sourceRow - offsetX;
        for (int i = 0; i < pieceWidth; ++i)
          if (const Range c = column(piece.left + i); c.first >= 0) target[i] = from[c.first];
        continue;
      }
      std::uint32_t* target = out.Row32(py, piece.left);
      if (!target) target = const_cast<std::uint32_t*>(out.LoadRow(py, piece.left, pieceWidth, outScratch.data()));
      for (int px = piece.left; px < piece.right; ++px) {
        const Range reads = column(px);
        if (reads.first < 0) continue;
        std::uint32_t raw = sourceRow[reads.first - offsetX];
        if (average && reads.last - reads.first > 1) {
          std::uint32_t sum[4] = {};
          for (long long c = reads.first; c < reads.last; ++c)
            for (int k = 0; k < 4; ++k) sum[k] += Channel(sourceRow[c - offsetX], k * 8);
          const auto count = std::uint32_t(reads.last - reads.first);
          raw = 0;
          for (int k = 0; k < 4; ++k) raw |= ((sum[k] + count / 2) / count) << (k * 8);
        } else {
          for (long long c = reads.first + 1; c < reads.last; ++c)
            raw = orScans ? raw | sourceRow[c - offsetX] : raw & sourceRow[c - offsetX];
        }
        std::uint32_t& d = target[px - piece.left];
        switch (options.mode) {
          case BlitMode::Rop:
            d = plainCopy ? raw : ApplyRop3(options.rop, patternAt(px, py), convert(raw), d);
            break;
          case BlitMode::Transparent:
            if ((raw & 0x00FFFFFF) != (options.key & 0x00FFFFFF)) d = convert(raw);
            break;
          case BlitMode::Alpha:
            d = AlphaOver(convert(raw), d, options.constantAlpha, options.sourceAlpha);
            break;
        }
      }
      if (!out.isBgra32()) out.StoreRow(py, piece.left, pieceWidth, target);
    }
  });
}

}  // namespace platform::gdi
