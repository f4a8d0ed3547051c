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

void RepeatHorz(TCanvas* target, TCanvas* source, int s0, int s1, int sTop, int sBottom, int t0, int t1, int tTop,
                int tBottom) {
  const int step = s1 - s0;
  if (step <= 0) return;
  const int n = (t1 - t0) / step;
  if (n < 0 || t1 < t0) return;
  for (int i = 0; i <= n; ++i) {
    const int a = t0 + i * step;
    int over = a + step - t1;
    if (over < 0) over = 0;
    if (over >= step) continue;  // the empty last tile of an exact multiple
    CopyPiece(target, Rect(a, tTop, a + step - over, tBottom), source, Rect(s0, sTop, s1 - over, sBottom));
  }
}

void RepeatVert(TCanvas* target, TCanvas* source, int s0, int s1, int sLeft, int sRight, int t0, int t1, int tLeft,
                int tRight) {
  const int step = s1 - s0;
  if (step <= 0) return;
  const int n = (t1 - t0) / step;
  if (n < 0 || t1 < t0) return;
  for (int i = 0; i <= n; ++i) {
    const int a = t0 + i * step;
    int over = a + step - t1;
    if (over < 0) over = 0;
    if (over >= step) continue;
    CopyPiece(target, Rect(tLeft, a, tRight, a + step - over), source, Rect(sLeft, s0, sRight, s1 - over));
  }
}

void TileBoth(TCanvas* target, TCanvas* source, const TRect& src, const TRect& dest) {
  const int w = src.right - src.left, h = src.bottom - src.top;
  const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
  if (w <= 0 || h <= 0 || dw < 0 || dh < 0) return;
  const int nx = dw / w, ny = dh / h;
  for (int i = 0; i <= nx; ++i) {
    const int overX = (i + 1) * w - dw > 0 ? (i + 1) * w - dw : 0;
    if (overX >= w) continue;
    for (int j = 0; j <= ny; ++j) {
      const int overY = (j + 1) * h - dh > 0 ? (j + 1) * h - dh : 0;
      if (overY >= h) continue;
      const int x = dest.left + i * w, y = dest.top + j * h;
      CopyPiece(target, Rect(x, y, x + w - overX, y + h - overY), source,
                Rect(src.left, src.top, src.right - overX, src.bottom - overY));
    }
  }
}

}  // namespace SPUtils::detail
