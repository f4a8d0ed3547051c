// Piece copies shared by the face and region routines.
#include "Pieces.h"

#include <memory>

namespace SPUtils::detail {

void StretchPiece(TCanvas* target, const TRect& dest, TBitmap* source, const TRect& src) {
  const int sw = src.right - src.left, sh = src.bottom - src.top;
  if (sw <= 0 || sh <= 0 || dest.right <= dest.left || dest.bottom <= dest.top) return;
  TBitmap piece(sw, sh);
  piece.Canvas()->CopyRect(Rect(0, 0, sw, sh), source->Canvas(), src);
  target->StretchDraw(dest, &piece);
}

namespace {

// Tiles of `step` laid from 0 across `span`, the last one cut short at the span's end: `lay(offset,
// length)` for each. Nothing for a step that is not positive or a span below zero; an exact
// multiple ends without an empty tile.
template <class Lay>
void ForEachTile(int step, int span, Lay lay) {
  if (step <= 0 || span < 0) return;
  for (int i = 0; i <= span / step; ++i) {
    const int offset = i * step;
    const int over = offset + step - span > 0 ? offset + step - span : 0;
    if (over >= step) continue;
    lay(offset, step - over);
  }
}

}  // namespace

void RepeatHorz(TCanvas* target, TCanvas* source, int s0, int s1, int sTop, int sBottom, int t0, int t1, int tTop,
                int tBottom) {
  ForEachTile(s1 - s0, t1 - t0, [&](int offset, int length) {
    const int a = t0 + offset;
    CopyPiece(target, Rect(a, tTop, a + length, tBottom), source, Rect(s0, sTop, s0 + length, sBottom));
  });
}

void RepeatVert(TCanvas* target, TCanvas* source, int s0, int s1, int sLeft, int sRight, int t0, int t1, int tLeft,
                int tRight) {
  ForEachTile(s1 - s0, t1 - t0, [&](int offset, int length) {
    const int a = t0 + offset;
    CopyPiece(target, Rect(tLeft, a, tRight, a + length), source, Rect(sLeft, s0, sRight, s0 + length));
  });
}

void TileBoth(TCanvas* target, TCanvas* source, const TRect& src, const TRect& dest) {
  ForEachTile(src.right - src.left, dest.right - dest.left, [&](int dx, int width) {
    ForEachTile(src.bottom - src.top, dest.bottom - dest.top, [&](int dy, int height) {
      const int x = dest.left + dx, y = dest.top + dy;
      CopyPiece(target, Rect(x, y, x + width, y + height), source,
                Rect(src.left, src.top, src.left + width, src.top + height));
    });
  });
}

}  // namespace SPUtils::detail
