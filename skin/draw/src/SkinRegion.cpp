// Window regions from mask pictures.
#include "skin/draw/SkinRegion.h"

#include <cstring>
#include <memory>

#include "Pieces.h"
#include "RgbSection.h"
#include "skin/data/Geometry.h"
#include "skin/draw/SkinImage.h"

namespace SPUtils {

using detail::CopyPiece;
using detail::RepeatHorz;
using detail::RepeatVert;

// Turns mask pictures into window regions, black pixels being the part that belongs to the window.
// TFBitmap copies a bitmap into memory at three bytes a pixel, CreateRgnFromBmp scans its rows for
// black runs and packs them as RGNDATA, and MaskRegion hands that block to Windows. For a
// nine-part frame, CreateSkinMask first builds border masks at the target's size, then
// CreateSkinRegion places their regions around the client rectangle and unites them with it.
// Regions returned through Rgn are the caller's to delete.
TFBitmap::TFBitmap(HBITMAP bitmap) {
  const SIZE size = detail::BitmapSize(bitmap);
  Width = size.cx;
  Height = size.cy;
  // Rows are padded to a multiple of four bytes, and for three-byte pixels Width % 4 is exactly
  // that padding: width 5 gives 15 + 1 = 16, width 6 gives 18 + 2 = 20.
  Gap = Width % 4;
  RowInc = 3 * Width + Gap;
  Size = RowInc * Height;
  Handle = detail::CreateRgbSection(Width, Height, Info, Bits);
  if (Handle) detail::ReadRgbBits(bitmap, Info, Bits);
  Initialize();
}

void TFBitmap::Initialize() {
  // Without a section Bits is null and Pixels stays empty, which CreateRgnFromBmp treats as
  // failure.
  Pixels.resize(Bits ? std::size_t(Height) : 0);
  for (std::size_t y = 0; y < Pixels.size(); ++y) Pixels[y] = Bits + y * std::size_t(RowInc);
  DC = CreateCompatibleDC(nullptr);
  if (Handle) oldBitmap_ = SelectObject(DC, Handle);
}

// GDI does not delete a bitmap that is still selected, so the DC's first bitmap goes back in
// before the DC and then the section are deleted.
TFBitmap::~TFBitmap() {
  if (DC) {
    if (oldBitmap_) SelectObject(DC, oldBitmap_);
    DeleteDC(DC);
  }
  if (Handle) DeleteObject(Handle);
}

// The cast matches the byte array allocated in CreateRgnFromBmp, so only blocks from there may be
// passed.
void FreeRgnData(RGNDATA* data) { delete[] reinterpret_cast<std::uint8_t*>(data); }

// Returns the block's size in bytes, and the caller then frees it with FreeRgnData. A return of 0
// leaves `data` untouched.
int CreateRgnFromBmp(TBitmap* B, int XO, int YO, RGNDATA*& data) {
  if (!B || B->Empty()) return 0;
  TFBitmap pixels(B->Handle());
  if (pixels.Pixels.empty()) return 0;
  // Runs go into a growable buffer: a mask of any size gives its whole region.
  std::vector<RECT> runs;
  runs.reserve(std::size_t(pixels.Height) * 2);
  for (int y = 0; y < pixels.Height; ++y) {
    const std::uint8_t* row = pixels.Pixels[std::size_t(y)];
    int x = 0;
    while (x < pixels.Width) {
      while (x < pixels.Width && (row[3 * x] | row[3 * x + 1] | row[3 * x + 2]) != 0) ++x;
      const int start = x;
      while (x < pixels.Width && (row[3 * x] | row[3 * x + 1] | row[3 * x + 2]) == 0) ++x;
      // Right and bottom are exclusive: black pixels 3 to 5 of row 2, with offsets 10 and 0,
      // become (13, 2, 16, 3). A row ending in other colours leaves x equal to start, and no empty
      // rectangle is stored.
      if (x > start) runs.push_back(RECT{XO + start, YO + y, XO + x, YO + y + 1});
    }
  }
  const std::size_t size = sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT);
  auto* bytes = new std::uint8_t[size]();
  auto* block = reinterpret_cast<RGNDATA*>(bytes);
  block->rdh.dwSize = sizeof(RGNDATAHEADER);
  block->rdh.iType = RDH_RECTANGLES;
  block->rdh.nCount = DWORD(runs.size());
  block->rdh.nRgnSize = 0;
  block->rdh.rcBound = RECT{XO, YO, XO + pixels.Width, YO + pixels.Height};
  if (!runs.empty()) std::memcpy(bytes + sizeof(RGNDATAHEADER), runs.data(), runs.size() * sizeof(RECT));
  data = block;
  return int(size);
}

namespace {

// The region of `mask` at (x, y), or null for an empty mask.
HRGN MaskRegion(TBitmap* mask, int x, int y) {
  RGNDATA* data = nullptr;
  const int size = CreateRgnFromBmp(mask, x, y, data);
  if (size == 0) return nullptr;
  // Windows builds its own region from the block, so the block can be freed at once.
  HRGN region = ExtCreateRegion(nullptr, DWORD(size), data);
  FreeRgnData(data);
  return region;
}

}  // namespace

void CreateSkinMask(const TspNinePartFrame& source, const TspNinePartFrame& target, TBitmap* FMask, TBitmap* TopMask,
                    TBitmap* LeftMask, TBitmap* RightMask, TBitmap* BottomMask, int W, int /*H*/) {
  const TPoint &LT = source.LeftTop, &RT = source.RightTop, &LB = source.LeftBottom, &RB = source.RightBottom;
  const TRect& Cl = source.Client;
  const TPoint &NewLT = target.LeftTop, &NewRT = target.RightTop, &NewLB = target.LeftBottom,
               &NewRB = target.RightBottom;
  const TRect& NewCl = target.Client;
  if (!FMask || FMask->Empty()) return;
  TCanvas* s = FMask->Canvas();
  const int pw = FMask->Width(), ph = FMask->Height();
  const int ch = RectHeight(NewCl);

  // A side mask: the edge rows repeated down its whole height, then its two ends.
  auto side = [&](TBitmap* mask, int left, int right, int y0, int y1) {
    const int width = right - left;
    mask->SetSize(width, ch);
    TCanvas* t = mask->Canvas();
    const int mh = mask->Height();
    // The repeated rows fill the full height, so the ends must be copied afterwards to cover them.
    // With Cl.top 20, y0 30, y1 70, Cl.bottom 80 and ch 200, the ends take rows 0 to 10 and 190 to
    // 200.
    if (y1 != y0) RepeatVert(t, s, y0, y1, left, right, 0, mh, 0, width);
    if (y0 - Cl.top > 0) CopyPiece(t, Rect(0, 0, width, y0 - Cl.top), s, Rect(left, Cl.top, right, y0));
    if (Cl.bottom - y1 > 0)
      CopyPiece(t, Rect(0, mh - (Cl.bottom - y1), width, mh), s, Rect(left, y1, right, Cl.bottom));
  };
  if (Cl.left > 0 && ch > 0) side(LeftMask, 0, Cl.left, LT.y, LB.y);
  if (pw - Cl.right > 0 && ch > 0) side(RightMask, Cl.right, pw, RT.y, RB.y);

  // A band mask: the edge columns repeated from the target's first point, cut at its second, then
  // the two corners.
  auto band = [&](TBitmap* mask, int top, int bottom, int x0, int x1, int t0, int t1) {
    const int height = bottom - top;
    mask->SetSize(W, height);
    TCanvas* t = mask->Canvas();
    if (x1 != x0) RepeatHorz(t, s, x0, x1, top, bottom, t0, t1, 0, height);
    CopyPiece(t, Rect(0, 0, x0, height), s, Rect(0, top, x0, bottom));
    // The right corner starts at the target's own point: with pw 100, x1 80, W 300 and t1 280,
    // both pieces are 20 wide and nothing is scaled.
    CopyPiece(t, Rect(t1, 0, W, height), s, Rect(x1, top, pw, bottom));
  };
  if (W > 0 && Cl.top > 0) band(TopMask, 0, Cl.top, LT.x, RT.x, NewLT.x, NewRT.x);
  if (W >= 1 && ph - Cl.bottom >= 1) band(BottomMask, Cl.bottom, ph, LB.x, RB.x, NewLB.x, NewRB.x);
}

void CreateSkinSimplyRegion(HRGN& Rgn, TBitmap* FMask) { Rgn = MaskRegion(FMask, 0, 0); }

void CreateSkinRegion(HRGN& Rgn, const TspNinePartFrame& source, const TspNinePartFrame& target, TBitmap* FMask, int W,
                      int H) {
  Rgn = nullptr;
  // Corners that cross mean the target is too small for the frame, and Rgn stays null.
  if (target.RightTop.x < target.LeftTop.x || target.LeftBottom.y < target.LeftTop.y) return;
  const TRect& NewCl = target.Client;
  TBitmap top, left, right, bottom;
  CreateSkinMask(source, target, FMask, &top, &left, &right, &bottom, W, H);
  struct Regions {
    HRGN handles[4] = {};
    // Frees the parts on every way out, including the return for a null client rectangle.
    ~Regions() {
      for (HRGN r : handles)
        if (r) DeleteObject(r);
    }
  } parts;
  parts.handles[0] = MaskRegion(&top, 0, 0);
  parts.handles[1] = MaskRegion(&bottom, 0, NewCl.bottom);
  parts.handles[2] = MaskRegion(&left, 0, NewCl.top);
  parts.handles[3] = MaskRegion(&right, NewCl.right, NewCl.top);
  if (IsNullRect(NewCl)) return;
  // Every border that was built joins the client rectangle, whichever of them are missing.
  HRGN result = CreateRectRgn(NewCl.left, NewCl.top, NewCl.right, NewCl.bottom);
  // CombineRgn copies the part into the result, so the parts remain separate handles that still
  // need deleting.
  for (HRGN part : parts.handles)
    if (part) CombineRgn(result, result, part, RGN_OR);
  Rgn = result;
}

}  // namespace SPUtils
