// Copies between 32-bit bitmaps: BlockTransfer at the same size and StretchTransfer into a
// rectangle of any size, each combining the source colours with the destination in a draw mode.
// Neither fires Changed on the destination; the bitmaps' DrawTo does that.
#pragma once

#include "bitmap32/Bitmap32.h"

namespace Bmp32 {

class ETransformError : public Exception {
 public:
  using Exception::Exception;
};

// Copies srcRect of src so that its top-left corner lands on (dstX, dstY), inside dstClip; both
// rectangles are clipped silently. An empty src does nothing; a null or empty dst raises
// "Destination bitmap is nil or empty".
void BlockTransfer(TBitmap32* dst, int dstX, int dstY, const TRect& dstClip, TBitmap32* src, TRect srcRect,
                   TDrawMode combineOp, const TPixelCombineEvent& combineCallBack);

// Maps srcRect of src onto dstRect of dst, producing only the pixels inside dstClip. Equal sizes
// copy exactly under every filter; other sizes take the nearest source pixel for now (the
// resampling filters come with the transfers' own work). A srcRect outside src raises
// "Source rectangle is invalid".
void StretchTransfer(TBitmap32* dst, const TRect& dstRect, const TRect& dstClip, TBitmap32* src, const TRect& srcRect,
                     TStretchFilter stretchFilter, TDrawMode combineOp, const TPixelCombineEvent& combineCallBack);

}  // namespace Bmp32
