// Piece copies shared by the face and region routines: plain copies, stretched pieces and the
// repeating rule along one direction.
#pragma once

#include "vcl/Bitmap.h"
#include "vcl/Types.h"

namespace SPUtils::detail {

// The canvas copy: pixel for pixel when the sizes agree, scaled otherwise.
inline void CopyPiece(TCanvas* target, const TRect& dest, TCanvas* source, const TRect& src) {
  target->CopyRect(dest, source, src);
}

// Copies `src` into a temporary bitmap of its size and draws that stretched into `dest`. Nothing
// for an empty source or target.
void StretchPiece(TCanvas* target, const TRect& dest, TBitmap* source, const TRect& src);

// The repeating rule across x: the source columns s0..s1 of rows sTop..sBottom are laid from t0 in
// steps of s1 - s0, the last tile cut short at t1, into rows tTop..tBottom. A step that is not
// positive draws nothing, and so does a span shorter than zero.
void RepeatHorz(TCanvas* target, TCanvas* source, int s0, int s1, int sTop, int sBottom, int t0, int t1, int tTop,
                int tBottom);
// The same down y: rows s0..s1 of columns sLeft..sRight laid from t0 to t1 in columns tLeft..tRight.
void RepeatVert(TCanvas* target, TCanvas* source, int s0, int s1, int sLeft, int sRight, int t0, int t1, int tLeft,
                int tRight);

// The client piece `src` (picture coordinates) laid over `dest` in both directions from dest's
// top-left, each tile cut short at dest's right and bottom.
void TileBoth(TCanvas* target, TCanvas* source, const TRect& src, const TRect& dest);

}  // namespace SPUtils::detail
