// Block and stretch transfers between 32-bit bitmaps in the three draw modes.
#include "bitmap32/Transfers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Bmp32 {

// Copies or scales a rectangle of one 32-bit bitmap into another, replacing, blending or handing
// each pixel to a callback. Both public transfers first call Prepare, which may change the draw
// mode, and then clip. Equal sizes go to BlockCopy; other stretches go to Nearest, Linear or
// Resample, the last with weights from BuildMappingTable. The scalers compute positions for the
// clipped part alone but measure them from the full destination rectangle, so clipping does not
// shift the picture. CombinePixel and CombineRun apply the draw mode at the end.
void CombinePixel(TColor32 color, TColor32& target, TDrawMode combineOp, std::uint32_t masterAlpha,
                  const TPixelCombineEvent& callBack) {
  switch (combineOp) {
    case dmOpaque:
      target = color;
      break;
    case dmBlend:
      BlendMemEx(color, target, masterAlpha);
      break;
    case dmCustom:
      callBack(color, target, masterAlpha);
      break;
  }
}

namespace {

// Checks shared by both transfers; false when there is nothing to do.
bool Prepare(TBitmap32* dst, TBitmap32* src, TDrawMode& combineOp, const TPixelCombineEvent& callBack) {
  // An empty source ends the transfer quietly, even before the destination is looked at, while a
  // null source throws below.
  if (src && src->Empty()) return false;
  if (!dst || dst->Empty()) throw ETransformError("Destination bitmap is nil or empty");
  if (!src) throw ETransformError("Source bitmap is nil or empty");
  // The mode is a reference, so a custom transfer without a callback goes on as an opaque copy in
  // the caller too.
  if (combineOp == dmCustom && !callBack) combineOp = dmOpaque;
  // Blending with a master alpha of zero would leave the destination as it is.
  return !(combineOp == dmBlend && src->MasterAlpha() == 0);
}

// One run of `count` source colours combined into the destination.
void CombineRun(const TColor32* src, TColor32* dst, int count, TDrawMode combineOp, std::uint32_t masterAlpha,
                const TPixelCombineEvent& callBack) {
  switch (combineOp) {
    case dmOpaque:
      MoveLongword(src, dst, count);
      break;
    case dmBlend:
      // At full master alpha the extra factor changes nothing, so the simpler line routine serves.
      if (masterAlpha >= 255) {
        BlendLine(src, dst, count);
      } else {
        BlendLineEx(src, dst, count, masterAlpha);
      }
      break;
    case dmCustom:
      for (int i = 0; i < count; ++i) callBack(src[i], dst[i], masterAlpha);
      break;
  }
}

// The block copy of rectangle r of dst from the source corner (srcX, srcY).
void BlockCopy(TBitmap32* dst, const TRect& r, TBitmap32* src, int srcX, int srcY, TDrawMode combineOp,
               const TPixelCombineEvent& callBack) {
  const int width = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    CombineRun(src->PixelPtr(srcX, srcY + y - r.top), dst->PixelPtr(r.left, y), width, combineOp, src->MasterAlpha(),
               callBack);
  }
  EMMS();
}

// Nearest source column (row) of destination offset t.
int NearestIndex(int t, int srcLo, int srcHi, int dstSize) {
  const int srcSize = srcHi - srcLo;
  // A single destination pixel takes the middle of the source, so 0..9 gives 4. This also keeps
  // dstSize - 1 below from being zero.
  if (dstSize < 2) return (srcLo + srcHi - 1) / 2;
  // With FullEdge the whole widths are matched and the result is cut down; otherwise first and
  // last pixels are matched and the result is rounded. For 4 source pixels over 10, offset 2 gives
  // 0.8 and so 0 in the first case, 0.67 and so 1 in the second.
  if (FullEdge) return int(double(t) * srcSize / dstSize + srcLo);
  return RoundEven(double(t) * (srcSize - 1) / (dstSize - 1) + srcLo);
}

// A bilinear map entry: the pixel at pos weighs weight, the one after it 256 - weight; last marks
// the last pixel of the source rectangle, which is read alone.
struct LinearEntry {
  int pos;
  int weight;
  bool last;
};

// Builds one entry for each destination pixel from clipLo up to clipHi, so index 0 belongs to
// clipLo and not to dstLo.
std::vector<LinearEntry> LinearMap(int dstLo, int dstSize, int clipLo, int clipHi, int srcLo, int srcHi,
                                   int bitmapSize) {
  const int srcSize = srcHi - srcLo;
  std::vector<LinearEntry> map;
  map.reserve(std::size_t(clipHi - clipLo));
  for (int d = clipLo; d < clipHi; ++d) {
    const double t = d - dstLo;
    // FullEdge lines up pixel centres. For 2 pixels stretched to 4, offset 1 gives 0.25, so pixel
    // 0 weighs 192; without it the value is 0.33 and the weight 171. Offset 0 gives -0.25 with
    // FullEdge, which the clamp raises to 0.
    double x = FullEdge ? (t + 0.5) * srcSize / dstSize + srcLo - 0.5
                        : (dstSize > 1 ? t * (srcSize - 1) / (dstSize - 1) : 0.0) + srcLo;
    x = std::clamp(x, 0.0, double(bitmapSize - 1));
    const double whole = std::floor(x);
    const int pos = int(whole);
    map.push_back({pos, 256 - RoundEven((x - whole) * 256), pos + 1 >= srcHi});
  }
  return map;
}

// Per channel: (a * wa + b * (256 - wa)) >> 8.
TColor32 Mix(TColor32 a, TColor32 b, int wa) {
  // Values 100 and 200 with weight 192 give (19200 + 12800) >> 8 = 125. The weights add up to 256,
  // so no channel can spill into the next.
  TColor32 result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = int((a >> shift) & 0xFF);
    const int cb = int((b >> shift) & 0xFF);
    result |= TColor32(((ca * wa + cb * (256 - wa)) >> 8) & 0xFF) << shift;
  }
  return result;
}

// Each output pixel mixes four source pixels: first the upper and lower ones of two neighbouring
// columns, then the two results across.
void Linear(TBitmap32* dst, const TRect& dstRect, const TRect& clip, TBitmap32* src, const TRect& srcRect,
            TDrawMode combineOp, const TPixelCombineEvent& callBack) {
  const auto columns = LinearMap(dstRect.left, dstRect.right - dstRect.left, clip.left, clip.right, srcRect.left,
                                 srcRect.right, src->Width());
  const auto rows = LinearMap(dstRect.top, dstRect.bottom - dstRect.top, clip.top, clip.bottom, srcRect.top,
                              srcRect.bottom, src->Height());
  const std::uint32_t masterAlpha = src->MasterAlpha();
  for (int y = clip.top; y < clip.bottom; ++y) {
    const LinearEntry& row = rows[std::size_t(y - clip.top)];
    const TColor32* upper = src->ScanLine(row.pos);
    // On the last source row the pixel is mixed with itself, which returns it unchanged whatever
    // the weight and avoids a read past the rectangle.
    const TColor32* lower = row.last ? upper : src->ScanLine(row.pos + 1);
    TColor32* out = dst->PixelPtr(clip.left, y);
    // No source position is negative, so the first column always fills left and right.
    int previousPos = -1;
    TColor32 left = 0;
    TColor32 right = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const LinearEntry& column = columns[i];
      // When enlarging, several output pixels share a source position, and the two vertical mixes
      // are kept for them.
      if (column.pos != previousPos) {
        const int next = column.last ? column.pos : column.pos + 1;
        left = Mix(upper[column.pos], lower[column.pos], row.weight);
        right = Mix(upper[next], lower[next], row.weight);
        previousPos = column.pos;
      }
      CombinePixel(Mix(left, right, column.weight), out[i], combineOp, masterAlpha, callBack);
    }
  }
  EMMS();
}

// Signed sums of colour times weight. They carry a factor of 256 after the vertical pass and 65536
// after the horizontal one.
struct ChannelSums {
  std::int32_t b, g, r, a;
};

std::int32_t Channel(std::int32_t sum, bool useClamp) {
  // The Lanczos and Mitchell kernels dip below zero, so a sum can leave the range of a byte. Full
  // intensity is 0xFF0000; anything above it becomes 255 and anything negative 0, where plain
  // masking would wrap to a wrong colour.
  if (useClamp) {
    if (sum >= 0xFF0001) return 0xFF;
    if (sum < 0) return 0;
    return sum >> 16;
  }
  return (sum >> 16) & 0xFF;
}

// Works in two passes for each output row: the source rows are summed column by column, then those
// sums are combined across. This costs far less than weighing every source pixel of a
// two-dimensional area.
void Resample(TBitmap32* dst, const TRect& dstRect, const TRect& clip, TBitmap32* src, const TRect& srcRect,
              TStretchFilter filter, TDrawMode combineOp, const TPixelCombineEvent& callBack) {
  const TMappingTable columns =
      BuildMappingTable(dstRect.left, dstRect.right, clip.left, clip.right, srcRect.left, srcRect.right, filter);
  const TMappingTable rows =
      BuildMappingTable(dstRect.top, dstRect.bottom, clip.top, clip.bottom, srcRect.top, srcRect.bottom, filter);
  if (columns.empty() || rows.empty()) return;
  const bool useClamp = filter == sfLanczos || filter == sfMitchell;
  // Finds the span of source columns that the clipped output needs, so the vertical pass skips the
  // rest. Taking front() relies on clusters never being empty, which BuildMappingTable ensures.
  int xLo = columns.front().front().Pos;
  int xHi = xLo;
  for (const TCluster& cluster : columns) {
    for (const TPointRec& entry : cluster) {
      xLo = std::min(xLo, entry.Pos);
      xHi = std::max(xHi, entry.Pos);
    }
  }
  std::vector<ChannelSums> sums(std::size_t(xHi - xLo + 1));
  const std::uint32_t masterAlpha = src->MasterAlpha();
  for (int y = clip.top; y < clip.bottom; ++y) {
    const TCluster& rowCluster = rows[std::size_t(y - clip.top)];
    for (int x = xLo; x <= xHi; ++x) {
      ChannelSums s{0, 0, 0, 0};
      for (const TPointRec& entry : rowCluster) {
        const TColor32 c = src->ScanLine(entry.Pos)[x];
        s.b += std::int32_t(c & 0xFF) * entry.Weight;
        s.g += std::int32_t((c >> 8) & 0xFF) * entry.Weight;
        s.r += std::int32_t((c >> 16) & 0xFF) * entry.Weight;
        s.a += std::int32_t(c >> 24) * entry.Weight;
      }
      // Stored relative to xLo; the horizontal pass subtracts the same offset.
      sums[std::size_t(x - xLo)] = s;
    }
    TColor32* out = dst->PixelPtr(clip.left, y);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      ChannelSums s{0, 0, 0, 0};
      for (const TPointRec& entry : columns[i]) {
        const ChannelSums& column = sums[std::size_t(entry.Pos - xLo)];
        s.b += column.b * entry.Weight;
        s.g += column.g * entry.Weight;
        s.r += column.r * entry.Weight;
        s.a += column.a * entry.Weight;
      }
      const TColor32 color = TColor32(Channel(s.a, useClamp)) << 24 | TColor32(Channel(s.r, useClamp)) << 16 |
                             TColor32(Channel(s.g, useClamp)) << 8 | TColor32(Channel(s.b, useClamp));
      CombinePixel(color, out[i], combineOp, masterAlpha, callBack);
    }
  }
  EMMS();
}

void Nearest(TBitmap32* dst, const TRect& dstRect, const TRect& clip, TBitmap32* src, const TRect& srcRect,
             TDrawMode combineOp, const TPixelCombineEvent& callBack) {
  const int dstW = dstRect.right - dstRect.left;
  const int dstH = dstRect.bottom - dstRect.top;
  const int clipW = clip.right - clip.left;
  // The column choice is the same for every row, so it is worked out once.
  std::vector<int> columns(static_cast<std::size_t>(clipW));
  for (int i = 0; i < clipW; ++i) {
    columns[std::size_t(i)] = NearestIndex(clip.left + i - dstRect.left, srcRect.left, srcRect.right, dstW);
  }
  std::vector<TColor32> buffer(static_cast<std::size_t>(clipW));
  // Matches no real row, so the first pass always reads the source and never copies from the line
  // above the clip.
  int previousRow = -1;
  for (int y = clip.top; y < clip.bottom; ++y) {
    const int row = NearestIndex(y - dstRect.top, srcRect.top, srcRect.bottom, dstH);
    TColor32* out = dst->PixelPtr(clip.left, y);
    // A repeated source row can be copied from the line just written, but only when opaque: a
    // blended or custom result also depends on what lay beneath it.
    if (combineOp == dmOpaque && row == previousRow) {
      MoveLongword(dst->PixelPtr(clip.left, y - 1), out, clipW);
      continue;
    }
    // In the other modes a repeated row reuses the gathered colours and is combined again with its
    // own destination line.
    if (row != previousRow) {
      const TColor32* in = src->ScanLine(row);
      for (int i = 0; i < clipW; ++i) buffer[std::size_t(i)] = in[columns[std::size_t(i)]];
    }
    previousRow = row;
    CombineRun(buffer.data(), out, clipW, combineOp, src->MasterAlpha(), callBack);
  }
  EMMS();
}

}  // namespace

void BlockTransfer(TBitmap32* dst, int dstX, int dstY, const TRect& dstClip, TBitmap32* src, TRect srcRect,
                   TDrawMode combineOp, const TPixelCombineEvent& combineCallBack) {
  if (!Prepare(dst, src, combineOp, combineCallBack)) return;
  // Saved before clipping moves the corner, because the shift between source and destination is
  // fixed by the corner the caller gave.
  const int sx = srcRect.left;
  const int sy = srcRect.top;
  TRect clip;
  IntersectRect(clip, dstClip, dst->BoundsRect());
  IntersectRect(srcRect, srcRect, src->BoundsRect());
  TRect r = srcRect;
  OffsetRect(r, dstX - sx, dstY - sy);
  // A source of -5..5 sent to 0 is first clipped to 0..5, then shifted by 5 to destination 5..10.
  // The shift back by -5 finds source 0..5 again.
  IntersectRect(r, clip, r);
  TRect source = r;
  OffsetRect(source, sx - dstX, sy - dstY);
  // Needed although the intersections were made, as those may leave a rectangle without area.
  if (IsRectEmpty(source)) return;
  BlockCopy(dst, r, src, source.left, source.top, combineOp, combineCallBack);
}

void StretchTransfer(TBitmap32* dst, const TRect& dstRect, const TRect& dstClip, TBitmap32* src, const TRect& srcRect,
                     TStretchFilter stretchFilter, TDrawMode combineOp, const TPixelCombineEvent& combineCallBack) {
  if (!Prepare(dst, src, combineOp, combineCallBack)) return;
  // An empty source rectangle ends quietly, before the bounds test that throws.
  if (srcRect.left >= srcRect.right || srcRect.top >= srcRect.bottom) return;
  // The scalers index the source without further checks. The rectangle is refused rather than
  // trimmed, since trimming would change the scale.
  if (srcRect.left < 0 || srcRect.top < 0 || srcRect.right > src->Width() || srcRect.bottom > src->Height()) {
    throw ETransformError("Source rectangle is invalid");
  }
  TRect clip;
  IntersectRect(clip, dstClip, dst->BoundsRect());
  IntersectRect(clip, clip, dstRect);
  if (IsRectEmpty(clip)) return;
  const int srcW = srcRect.right - srcRect.left;
  const int srcH = srcRect.bottom - srcRect.top;
  const int dstW = dstRect.right - dstRect.left;
  const int dstH = dstRect.bottom - dstRect.top;
  // Nothing is scaled here, so the filter is ignored. The source corner moves by as much as
  // clipping took off the left and top.
  if (dstW == srcW && dstH == srcH) {
    BlockCopy(dst, clip, src, srcRect.left + clip.left - dstRect.left, srcRect.top + clip.top - dstRect.top, combineOp,
              combineCallBack);
    return;
  }
  // The bilinear path serves only when both directions grow. A linear stretch that shrinks or
  // keeps either side goes to Resample, which can weigh more than two source pixels per direction.
  if (stretchFilter == sfNearest) {
    Nearest(dst, dstRect, clip, src, srcRect, combineOp, combineCallBack);
  } else if (stretchFilter == sfLinear && dstW > srcW && dstH > srcH) {
    Linear(dst, dstRect, clip, src, srcRect, combineOp, combineCallBack);
  } else {
    Resample(dst, dstRect, clip, src, srcRect, stretchFilter, combineOp, combineCallBack);
  }
}

// Open at one end and closed at the other, so a centre halfway between two pixels picks exactly
// one: for 2.5, pixel 2 is at 0.5 and counts, pixel 3 at -0.5 does not.
float BoxFilter(double x) { return (x > -0.5 && x <= 0.5) ? 1.0f : 0.0f; }

// A triangle: a centre 0.25 past a pixel gives it 0.75 and the next one 0.25.
float LinearFilter(double x) {
  if (x >= -1.0 && x < 0.0) return float(1.0 + x);
  if (x >= 0.0 && x < 1.0) return float(1.0 - x);
  return 0.0f;
}

// A cubic B-spline: 2/3 at the centre and 1/6 one pixel away on either side, which add up to 1.
// Even a centre right on a pixel takes in its neighbours, so the picture is softened.
float SplineFilter(double x) {
  const long double a = std::fabs(x);
  if (a < 1) return float(a * a * a / 2 - a * a + 2.0L / 3);
  if (a < 2) return float((2 - a) * (2 - a) * (2 - a) / 6);
  return 0.0f;
}

// A sinc under a wider sinc that reaches zero at 3. It is 1 at the centre and practically 0 at
// other whole distances, so a centre right on a pixel keeps its colour.
float LanczosFilter(double x) {
  const long double a = std::fabs(x);
  if (a >= 3) return 0.0f;
  const auto sinc = [](long double u) {
    // The limit at zero, where the quotient would be 0 / 0.
    if (u == 0) return 1.0L;
    const long double pu = std::numbers::pi_v<long double> * u;
    return std::sin(pu) / pu;
  };
  return float(sinc(a) * sinc(a / 3));
}

// Gives 8/9 at the centre and 1/18 at distance 1, where both pieces meet. Between 1 and 2 it falls
// below zero, which sharpens edges.
float MitchellFilter(double x) {
  const long double a = std::fabs(x);
  if (a < 1) return float((7 * a * a * a - 12 * a * a + 16.0L / 3) / 6);
  if (a < 2) return float((-7.0L / 3 * a * a * a + 12 * a * a - 20 * a + 32.0L / 3) / 6);
  return 0.0f;
}

TFilterFunction FilterFunction(TStretchFilter filter) {
  switch (filter) {
    case sfNearest:
      return BoxFilter;
    case sfLinear:
      return LinearFilter;
    case sfSpline:
      return SplineFilter;
    case sfLanczos:
      return LanczosFilter;
    case sfMitchell:
      return MitchellFilter;
  }
  return BoxFilter;
}

// Must reach at least as far as the matching kernel, or weights would be cut off. The box needs
// just half a pixel; the surplus yields zero weights, which are not stored.
double FilterRadius(TStretchFilter filter) {
  switch (filter) {
    case sfNearest:
    case sfLinear:
      return 1.0;
    case sfSpline:
    case sfMitchell:
      return 2.0;
    case sfLanczos:
      return 3.0;
  }
  return 1.0;
}

// Gives one cluster of source positions and weights per clipped destination pixel. Callers may
// rely on each cluster having an entry and on its weights adding up to 256.
TMappingTable BuildMappingTable(int dstLo, int dstHi, int clipLo, int clipHi, int srcLo, int srcHi,
                                TStretchFilter filter) {
  const int srcW = srcHi - srcLo;
  const int dstW = dstHi - dstLo;
  const int clipW = clipHi - clipLo;
  if (srcW <= 0 || clipW <= 0) return {};
  TMappingTable table(static_cast<std::size_t>(clipW));
  // One source pixel fills everything, and this also avoids dividing by srcW - 1 = 0.
  if (srcW == 1) {
    for (TCluster& cluster : table) cluster = {{srcLo, 256}};
    return table;
  }
  const double scale = FullEdge ? double(dstW) / srcW : double(dstW - 1) / (srcW - 1);
  // Without FullEdge a destination one pixel wide has scale 0, which cannot be inverted; it takes
  // the middle source pixel.
  if (scale <= 0) {
    for (TCluster& cluster : table) cluster = {{(srcLo + srcHi) / 2, 256}};
    return table;
  }
  const TFilterFunction kernel = FilterFunction(filter);
  const double radius = FilterRadius(filter);
  const double invScale = 1.0 / scale;
  for (int i = 0; i < clipW; ++i) {
    const double t = clipLo + i - dstLo;
    const double c = FullEdge ? srcLo - 0.5 + (t + 0.5) * invScale : srcLo + t * invScale;
    TCluster& cluster = table[std::size_t(i)];
    // Shrinking widens the kernel so that no source pixel is skipped. Halving 4 pixels with the
    // linear filter and FullEdge puts the first centre at 0.5 with reach 2; positions -1 to 2
    // weigh 32, 96, 96 and 32.
    const double reach = scale >= 1 ? radius : radius * invScale;
    const int first = int(std::floor(c - reach));
    const int last = int(std::ceil(c + reach));
    for (int j = first; j <= last; ++j) {
      const int w = scale >= 1 ? RoundEven(double(kernel(c - j)) * 256)
                               : RoundEven(double(kernel(scale * (c - j))) * 256 * scale);
      // Positions beyond the rectangle fall back on its edge pixel and keep their weight, so one
      // pixel may appear several times in a cluster.
      if (w != 0) cluster.push_back({std::clamp(j, srcLo, srcHi - 1), w});
    }
    // In a very strong reduction each weight can round to zero; the pixel at the centre then
    // stands alone.
    if (cluster.empty()) cluster.push_back({std::clamp(int(std::floor(c)), srcLo, srcHi - 1), 256});
    int sum = 0;
    for (const TPointRec& entry : cluster) sum += entry.Weight;
    // The middle entry takes up the rounding error, so a flat colour comes out unchanged. A spline
    // centred on a pixel gives 43, 171 and 43, which is 257, and the middle becomes 170.
    if (sum != 256) cluster[(cluster.size() - 1) / 2].Weight -= sum - 256;
  }
  return table;
}

}  // namespace Bmp32
