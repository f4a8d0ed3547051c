// Copies between 32-bit bitmaps, 1:1 (BlockTransfer) or resampled into any rectangle
// (StretchTransfer), each mixing into the destination by a draw mode.
// Neither fires Changed on the destination; the bitmaps' DrawTo does that.
#pragma once

#include <vector>

#include "bitmap32/Bitmap32.h"

namespace Bmp32 {

// The stretch's grid. True scales pixel edges by the size ratio; false pins the end pixels on the
// source's end pixels, so that both corners copy exactly.
inline bool FullEdge = true;

// One source column (row) and its weight in 1/256.
struct TPointRec {
  int Pos;
  int Weight;
  bool operator==(const TPointRec&) const = default;
};
// The weighted source pixels of one destination column (row); the weights sum to exactly 256.
using TCluster = std::vector<TPointRec>;
// One cluster per destination column (row) inside the clip.
using TMappingTable = std::vector<TCluster>;

// The resampling kernels, each taking a distance in source pixels; with their radii.
using TFilterFunction = float (*)(double x);
float BoxFilter(double x);
float LinearFilter(double x);
float SplineFilter(double x);
float LanczosFilter(double x);
float MitchellFilter(double x);
TFilterFunction FilterFunction(TStretchFilter filter);
double FilterRadius(TStretchFilter filter);

// The clusters mapping destination positions clipLo..clipHi (of the span dstLo..dstHi) onto the
// source span srcLo..srcHi with the filter's kernel. Empty when the source span is.
TMappingTable BuildMappingTable(int dstLo, int dstHi, int clipLo, int clipHi, int srcLo, int srcHi,
                                TStretchFilter filter);

// One source colour into the target pixel in the draw mode: stored, blended with the master alpha,
// or handed to the callback (which dmCustom requires).
void CombinePixel(TColor32 color, TColor32& target, TDrawMode combineOp, std::uint32_t masterAlpha,
                  const TPixelCombineEvent& callBack);

class ETransformError : public Exception {
 public:
  using Exception::Exception;
};

// srcRect of src to (dstX, dstY) of dst, cut to dstClip and to both bitmaps without complaint.
// Nothing to copy is no error; nowhere to copy to raises "Destination bitmap is nil or empty".
void BlockTransfer(TBitmap32* dst, int dstX, int dstY, const TRect& dstClip, TBitmap32* src, TRect srcRect,
                   TDrawMode combineOp, const TPixelCombineEvent& combineCallBack);

// Maps srcRect of src onto dstRect of dst, producing only the pixels inside dstClip. Equal sizes
// copy exactly under every filter; otherwise sfNearest takes the nearest pixel, sfLinear
// enlarging both ways interpolates bilinearly, and everything else resamples separably with the
// filter's kernel. A srcRect outside src raises "Source rectangle is invalid".
void StretchTransfer(TBitmap32* dst, const TRect& dstRect, const TRect& dstClip, TBitmap32* src, const TRect& srcRect,
                     TStretchFilter stretchFilter, TDrawMode combineOp, const TPixelCombineEvent& combineCallBack);

}  // namespace Bmp32
