// Faces of any size composed from a skin picture.
#include "skin/draw/SkinImage.h"

#include "Pieces.h"
#include "skin/data/Geometry.h"
#include "win32/Gdi.h"
#include "win32/ScopedSaveDC.h"

// Builds faces, bars, backgrounds and border strips of a requested size from the rectangle R of a
// skin picture. Corners and ends are copied, while edges and the client are stretched or repeated
// to fill the space between them. Source frames are relative to R and are shifted by its corner
// before reading; target frames are relative to the finished face. The face routines go through
// ComposeFace and the horizontal bars through HorizontalImage, which differ in the ends they draw.
// Grown derives a target frame by moving the right and bottom parts by the change in size.
TspNinePartFrame TspNinePartFrame::Grown(int dw, int dh) const {
  return {LeftTop,
          {RightTop.x + dw, RightTop.y},
          {LeftBottom.x, LeftBottom.y + dh},
          {RightBottom.x + dw, RightBottom.y + dh},
          Rect(Client.left, Client.top, Client.right + dw, Client.bottom + dh)};
}

namespace SPUtils {

using detail::CopyPiece;
using detail::RepeatHorz;
using detail::RepeatVert;
using detail::StretchPiece;
using detail::TileBoth;

namespace {

// Only the left and top of `by` count, so passing all of R moves a relative rectangle into picture
// coordinates.
TRect Offset(const TRect& r, const TRect& by) {
  return Rect(r.left + by.left, r.top + by.top, r.right + by.left, r.bottom + by.top);
}

// One edge: stretched from the source to the target rectangle, or repeated along it.
void Edge(TCanvas* target, TBitmap* picture, const TRect& src, const TRect& dest, bool stretch, bool horizontal) {
  if (stretch) {
    StretchPiece(target, dest, picture, src);
  } else if (horizontal) {
    RepeatHorz(target, picture->Canvas(), src.left, src.right, src.top, src.bottom, dest.left, dest.right, dest.top,
               dest.bottom);
  } else {
    RepeatVert(target, picture->Canvas(), src.top, src.bottom, src.left, src.right, dest.top, dest.bottom, dest.left,
               dest.right);
  }
}

// The client piece `src` of `picture` stretched into `dest` by the type: spstFull once; spstHorz
// stretched to dest's height and repeated across from its left, spstVert stretched to its width
// and repeated down from its top, the last copy running past dest's far edge. Nothing for an
// empty piece or target.
void StretchClient(TCanvas* target, TBitmap* picture, const TRect& src, const TRect& dest, TspStretchType type) {
  const int w = RectWidth(src), h = RectHeight(src);
  if (w <= 0 || h <= 0) return;
  TBitmap piece(w, h);
  piece.Canvas()->CopyRect(Rect(0, 0, w, h), picture->Canvas(), src);
  const int dw = RectWidth(dest), dh = RectHeight(dest);
  if (dw <= 0 || dh <= 0) return;
  switch (type) {
    case spstFull:
      target->StretchDraw(dest, &piece);
      break;
    case spstHorz: {
      // Scaled once into a temporary column, which is then drawn unscaled as often as needed.
      TBitmap column(w, dh);
      column.Canvas()->StretchDraw(Rect(0, 0, w, dh), &piece);
      // For dw 100 and w 30 the copies start at 0, 30, 60 and 90, and the last reaches 120. An
      // exact multiple adds one copy wholly past the edge.
      for (int i = 0; i <= dw / w; ++i) target->Draw(dest.left + i * w, dest.top, &column);
      break;
    }
    case spstVert: {
      TBitmap row(dw, h);
      row.Canvas()->StretchDraw(Rect(0, 0, dw, h), &piece);
      for (int j = 0; j <= dh / h; ++j) target->Draw(dest.left, dest.top + j * h, &row);
      break;
    }
  }
}

// The client piece over `dest`: stretched by the type under a clip to `dest`, or repeated both
// ways.
void FillClient(TBitmap* B, TBitmap* picture, const TRect& src, const TRect& dest, bool stretch,
                TspStretchType type) {
  TCanvas* target = B->Canvas();
  // TileBoth cuts its own tiles at dest's edges, so this path needs no clip.
  if (!stretch) {
    TileBoth(target, picture->Canvas(), src, dest);
    return;
  }
  // The borders are already drawn when the client is filled, and without the clip the last copy
  // would run over them. The saved state removes the clip on return.
  platform::ScopedSaveDC saved(target->Handle());
  IntersectClipRect(target->Handle(), dest.left, dest.top, dest.right, dest.bottom);
  StretchClient(target, picture, src, dest, type);
}

// NoRightBorder leaves out the right edge and both right corners, and the top, bottom and client
// run on to the full width.
enum class FaceKind { Full, NoRightBorder };

// Sizes B, then draws the edges, the corners and last the client. `part` holds the frame twice, as
// measured in the picture and as wanted in B, and each piece is copied from the one to the other.
void ComposeFace(FaceKind kind, const TspNinePart& part, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H) {
  struct Frame {
    TPoint LT, RT, LB, RB;
    TRect Cl;
  };
  const TspNinePartFrame& source = part.Source;
  const TspNinePartFrame& target = part.Target;
  const Frame f{source.LeftTop, source.RightTop, source.LeftBottom, source.RightBottom, source.Client};
  const Frame n{target.LeftTop, target.RightTop, target.LeftBottom, target.RightBottom, target.Client};
  const bool leftStretch = part.Stretch.Left, topStretch = part.Stretch.Top, bottomStretch = part.Stretch.Bottom;
  const bool rightStretch = kind == FaceKind::Full && part.Stretch.Right;
  B->SetSize(W, H);
  // B has its new size by now even when nothing is drawn. A source frame whose right-bottom and
  // left-top points share a column or a row, as when all are zero, draws nothing.
  if (f.RB.x == f.LT.x || f.RB.y == f.LT.y || !SB || SB->Empty() || B->Empty()) return;
  TCanvas* t = B->Canvas();
  const int Rw = RectWidth(R), Rh = RectHeight(R);
  const bool full = kind == FaceKind::Full;
  auto src = [&](int l, int tp, int r, int b) { return Offset(Rect(l, tp, r, b), R); };

  // Edges: top, bottom, left, right.
  Edge(t, SB, src(f.LT.x, 0, f.RT.x, f.Cl.top), Rect(n.LT.x, 0, full ? n.RT.x : W, n.Cl.top), topStretch, true);
  Edge(t, SB, src(f.LB.x, f.Cl.bottom, f.RB.x, Rh), Rect(n.LB.x, n.Cl.bottom, full ? n.RB.x : W, H), bottomStretch,
       true);
  // The side edge is only as wide as the border beside the client, and runs between the two corner
  // points.
  Edge(t, SB, src(0, f.LT.y, f.Cl.left, f.LB.y), Rect(0, n.LT.y, n.Cl.left, n.LB.y), leftStretch, false);
  if (full)
    Edge(t, SB, src(f.Cl.right, f.RT.y, Rw, f.RB.y), Rect(n.Cl.right, n.RT.y, W, n.RB.y), rightStretch, false);

  // Corners, each band copied (scaled only where its thickness changed).
  TCanvas* s = SB->Canvas();
  // A corner is an L of two bands, so a corner point may lie deeper than the border without
  // covering the client. With LeftTop at 20, 20 and the client starting at 5, 8, this band is 20 x
  // 8 and the next one 5 x 12.
  CopyPiece(t, Rect(0, 0, n.LT.x, n.Cl.top), s, src(0, 0, f.LT.x, f.Cl.top));
  CopyPiece(t, Rect(0, n.Cl.top, n.Cl.left, n.LT.y), s, src(0, f.Cl.top, f.Cl.left, f.LT.y));
  if (full) {
    CopyPiece(t, Rect(n.RT.x, 0, W, n.Cl.top), s, src(f.RT.x, 0, Rw, f.Cl.top));
    CopyPiece(t, Rect(n.Cl.right, n.Cl.top, W, n.RT.y), s, src(f.Cl.right, f.Cl.top, Rw, f.RT.y));
  }
  // Here the side band runs down to the bottom and the second band starts at the client's left, so
  // the two do not overlap.
  CopyPiece(t, Rect(0, n.LB.y, n.Cl.left, H), s, src(0, f.LB.y, f.Cl.left, Rh));
  CopyPiece(t, Rect(n.Cl.left, n.Cl.bottom, n.LB.x, H), s, src(f.Cl.left, f.Cl.bottom, f.LB.x, Rh));
  if (full) {
    CopyPiece(t, Rect(n.RB.x, n.Cl.bottom, W, H), s, src(f.RB.x, f.Cl.bottom, Rw, Rh));
    CopyPiece(t, Rect(n.Cl.right, n.RB.y, W, n.Cl.bottom), s, src(f.Cl.right, f.RB.y, Rw, f.Cl.bottom));
  }

  if (!part.DrawClient) return;
  // Without a right border the client reaches the bitmap's right side.
  const TRect client = full ? n.Cl : Rect(n.Cl.left, n.Cl.top, W, n.Cl.bottom);
  FillClient(B, SB, Offset(f.Cl, R), client, part.Stretch.Client, part.Stretch.ClientType);
}

}  // namespace

void CreateSkinImage(const TspNinePart& part, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H) {
  ComposeFace(FaceKind::Full, part, B, SB, R, W, H);
}

// Gives the same result as CreateSkinImage for the same arguments.
void CreateSkinImageBS(const TspNinePart& part, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H) {
  ComposeFace(FaceKind::Full, part, B, SB, R, W, H);
}

void CreateSkinImage2(const TspNinePart& part, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H) {
  ComposeFace(FaceKind::NoRightBorder, part, B, SB, R, W, H);
}

void CreateStretchImage(TBitmap* B, TBitmap* SB, const TRect& R, const TRect& Cl, bool DrawClient) {
  // The size comes from B, which the caller must have set beforehand.
  const int W = B->Width(), H = B->Height();
  const int Rw = RectWidth(R), Rh = RectHeight(R);
  // The corners sit on the client's corners; every piece stretches.
  const TspNinePartFrame source{{Cl.left, Cl.top}, {Cl.right, Cl.top}, {Cl.left, Cl.bottom}, {Cl.right, Cl.bottom}, Cl};
  // With R 50 wide and B 80, the right parts move by 30: a client ending at 40 ends at 70, and the
  // right border stays 10 wide.
  CreateSkinImage({.Source = source,
                   .Target = source.Grown(W - Rw, H - Rh),
                   .Stretch = {true, true, true, true, true, spstFull},
                   .DrawClient = DrawClient},
                  B, SB, R, W, H);
}

namespace {

// Which ends are drawn; the middle spreads over the space of those left out.
enum class HEnds { Both, LeftOnly, None };

void HorizontalImage(HEnds ends, int Lp, int Rp, TBitmap* B, TBitmap* SB, const TRect& R, int W, bool stretch) {
  // The height is R's own, which is why the callers' H goes unused.
  B->SetSize(W, RectHeight(R));
  if (!SB || SB->Empty() || B->Empty()) return;
  TCanvas* t = B->Canvas();
  TCanvas* s = SB->Canvas();
  const int h = B->Height();
  // An offset of 0 means there is no such end to copy.
  if (ends != HEnds::None && Lp != 0) CopyPiece(t, Rect(0, 0, Lp, h), s, Rect(R.left, R.top, R.left + Lp, R.bottom));
  if (ends == HEnds::Both && Rp != 0)
    CopyPiece(t, Rect(W - Rp, 0, W, h), s, Rect(R.right - Rp, R.top, R.right, R.bottom));
  // Both ends are cut from the source middle even when they are not drawn. With R 30 wide and
  // offsets of 10, columns 10 to 20 fill the whole width for None, and everything from column 10
  // on for LeftOnly.
  TRect middle = Rect(R.left + Lp, R.top, R.right - Rp, R.bottom);
  if (middle.right == middle.left) middle.right = middle.left + 1;  // a middle of 0 is taken as 1
  const int t0 = ends == HEnds::None ? 0 : Lp;
  const int t1 = ends == HEnds::Both ? W - Rp : W;
  if (stretch)
    StretchPiece(t, Rect(t0, 0, t1, h), SB, middle);
  else
    RepeatHorz(t, s, middle.left, middle.right, middle.top, middle.bottom, t0, t1, 0, h);
}

}  // namespace

void CreateHSkinImage(int LO, int RO, TBitmap* B, TBitmap* SB, const TRect& R, int W, int /*H*/, bool Stretch) {
  HorizontalImage(HEnds::Both, LO, RO, B, SB, R, W, Stretch);
}

void CreateHSkinImage2(int LO, int RO, TBitmap* B, TBitmap* SB, const TRect& R, int W, int /*H*/, bool Stretch) {
  HorizontalImage(HEnds::LeftOnly, LO, RO, B, SB, R, W, Stretch);
}

void CreateHSkinImage3(int LO, int RO, TBitmap* B, TBitmap* SB, const TRect& R, int W, int /*H*/, bool Stretch) {
  HorizontalImage(HEnds::None, LO, RO, B, SB, R, W, Stretch);
}

// The vertical counterpart: the width is R's own and W goes unused. Unlike the horizontal bars, a
// middle of 0 is not widened, so then only the two ends are drawn.
void CreateVSkinImage(int TO, int BO, TBitmap* B, TBitmap* SB, const TRect& R, int /*W*/, int H, bool Stretch) {
  B->SetSize(RectWidth(R), H);
  if (!SB || SB->Empty() || B->Empty()) return;
  TCanvas* t = B->Canvas();
  TCanvas* s = SB->Canvas();
  const int w = B->Width();
  if (TO != 0) CopyPiece(t, Rect(0, 0, w, TO), s, Rect(R.left, R.top, R.right, R.top + TO));
  if (BO != 0) CopyPiece(t, Rect(0, H - BO, w, H), s, Rect(R.left, R.bottom - BO, R.right, R.bottom));
  const TRect middle = Rect(R.left, R.top + TO, R.right, R.bottom - BO);
  if (Stretch)
    StretchPiece(t, Rect(0, TO, w, H - BO), SB, middle);
  else
    RepeatVert(t, s, middle.top, middle.bottom, middle.left, middle.right, TO, H - BO, 0, w);
}

void CreateSkinBG(const TRect& Cl, const TRect& NewCl, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H,
                  bool Stretch, TspStretchType StretchType) {
  // Sized before the checks, so B has the requested size even when nothing is drawn.
  B->SetSize(W, H);
  if (RectWidth(NewCl) == 0 || RectHeight(NewCl) == 0) return;
  if (!SB || SB->Empty() || B->Empty()) return;
  const TRect src = Offset(Cl, R);
  const int w = RectWidth(Cl), h = RectHeight(Cl);
  if (w <= 0 || h <= 0) return;
  TCanvas* t = B->Canvas();
  if (!Stretch) {
    // The tiles start at B's own top-left and cover NewCl's size, while the stretched piece below
    // is placed at NewCl's position.
    TileBoth(t, SB->Canvas(), src, Rect(0, 0, RectWidth(NewCl), RectHeight(NewCl)));
    return;
  }
  // No clip: the last copy may run past the client up to the bitmap's edge.
  StretchClient(t, SB, src, NewCl, StretchType);
}

// Draws the frame around a client as four strips. The top and bottom strips span the whole width
// and contain the corners; the left and right strips fill the height between them. A strip without
// thickness or without an edge span in the source is left untouched.
void CreateSkinBorderImages(const TspNinePart& part, TBitmap* LeftB, TBitmap* TopB, TBitmap* RightB, TBitmap* BottomB,
                            TBitmap* SB, const TRect& R, int W, int H) {
  const TPoint &LT = part.Source.LeftTop, &RT = part.Source.RightTop, &LB = part.Source.LeftBottom,
               &RB = part.Source.RightBottom;
  const TRect& Cl = part.Source.Client;
  const TPoint &NewLT = part.Target.LeftTop, &NewRT = part.Target.RightTop, &NewLB = part.Target.LeftBottom,
               &NewRB = part.Target.RightBottom;
  const TRect& NewCl = part.Target.Client;
  const bool LS = part.Stretch.Left, TS = part.Stretch.Top, RS = part.Stretch.Right, BS = part.Stretch.Bottom;
  if (!SB || SB->Empty()) return;
  TCanvas* s = SB->Canvas();
  // The thicknesses come from the target client and also measure the source bands, so the borders
  // are not scaled across. With H 200 and a client bottom of 190, the bottom strip is 10 high.
  const int Ct = NewCl.top, Cb = H - NewCl.bottom;
  const int Clw = NewCl.left, Crw = W - NewCl.right;

  if (W > 0 && Ct > 0 && RT.x - LT.x > 0) {
    TopB->SetSize(W, Ct);
    TCanvas* t = TopB->Canvas();
    const TRect band = Rect(R.left + LT.x, R.top, R.left + RT.x, R.top + Ct);
    // Stretching fills only the span between the corners, while repeating starts at column 0 and
    // runs under both.
    if (TS)
      StretchPiece(t, Rect(NewLT.x, 0, NewRT.x, Ct), SB, band);
    else
      RepeatHorz(t, s, band.left, band.right, band.top, band.bottom, 0, W, 0, Ct);
    // The corners come after the edge, because repeated tiles already lie where they belong.
    CopyPiece(t, Rect(0, 0, NewLT.x, Ct), s, Rect(R.left, R.top, R.left + LT.x, R.top + Ct));
    CopyPiece(t, Rect(NewRT.x, 0, W, Ct), s, Rect(R.left + RT.x, R.top, R.right, R.top + Ct));
  }
  if (W > 0 && Cb > 0 && RB.x - LB.x > 0) {
    BottomB->SetSize(W, Cb);
    TCanvas* t = BottomB->Canvas();
    const TRect band = Rect(R.left + LB.x, R.bottom - Cb, R.left + RB.x, R.bottom);
    if (BS)
      StretchPiece(t, Rect(NewLB.x, 0, NewRB.x, Cb), SB, band);
    else
      RepeatHorz(t, s, band.left, band.right, band.top, band.bottom, 0, W, 0, Cb);
    CopyPiece(t, Rect(0, 0, NewLB.x, Cb), s, Rect(R.left, R.bottom - Cb, R.left + LB.x, R.bottom));
    CopyPiece(t, Rect(NewRB.x, 0, W, Cb), s, Rect(R.left + RB.x, R.bottom - Cb, R.right, R.bottom));
  }

  // Read after the top and bottom strips are sized. A strip skipped above still counts with the
  // height its bitmap came with.
  const int Hs = H - TopB->Height() - BottomB->Height();
  // A side strip: the edge span stretched or repeated, then its two unscaled ends.
  auto side = [&](TBitmap* strip, int width, int srcLeft, int srcRight, int y0, int y1, bool stretch) {
    strip->SetSize(width, Hs);
    TCanvas* t = strip->Canvas();
    // The parts of the corners that reach down beside the client: a corner point at 20 with the
    // client's top at 8 gives 12 rows.
    const int upper = y0 - Cl.top, lower = Cl.bottom - y1;
    if (stretch)
      StretchPiece(t, Rect(0, upper, width, Hs - lower), SB, Rect(srcLeft, R.top + y0, srcRight, R.top + y1));
    else
      RepeatVert(t, s, R.top + y0, R.top + y1, srcLeft, srcRight, 0, Hs, 0, width);
    // Drawn over the span, since repeated tiles fill the strip from its top to its bottom.
    if (upper > 0) CopyPiece(t, Rect(0, 0, width, upper), s, Rect(srcLeft, R.top + Cl.top, srcRight, R.top + y0));
    if (lower > 0)
      CopyPiece(t, Rect(0, Hs - lower, width, Hs), s, Rect(srcLeft, R.top + y1, srcRight, R.top + Cl.bottom));
  };
  if (Clw > 0 && Hs > 0 && LB.y - LT.y > 0) side(LeftB, Clw, R.left, R.left + Clw, LT.y, LB.y, LS);
  // The right strip's source starts where the client ends and runs to R's right side, while the
  // left one is measured from R's left side.
  if (Crw >= 1 && Hs >= 1 && RB.y - RT.y >= 1) side(RightB, Crw, R.left + Cl.right, R.right, RT.y, RB.y, RS);
}

}  // namespace SPUtils
