// Window regions from mask pictures (pure black pixels are inside): the region data of a mask,
// the four border masks of a resized frame and the region of a whole face.
#pragma once

#include <cstdint>
#include <vector>

#include "skin/draw/Forward.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"
#include "win32/Gdi.h"

namespace SPUtils {

// A 24-bit top-down copy of a bitmap for reading its rows: pixels blue, green, red.
class TFBitmap {
 public:
  explicit TFBitmap(HBITMAP bitmap);
  ~TFBitmap();
  TFBitmap(const TFBitmap&) = delete;
  TFBitmap& operator=(const TFBitmap&) = delete;

  std::uint8_t* Bits = nullptr;
  std::vector<std::uint8_t*> Pixels;  // one pointer per row
  int Gap = 0;                        // padding bytes per row
  int RowInc = 0;                     // row stride in bytes
  int Size = 0;
  int Width = 0;
  int Height = 0;
  HBITMAP Handle = nullptr;
  HDC DC = nullptr;
  BITMAPINFO Info{};

 private:
  void Initialize();
  HGDIOBJ oldBitmap_ = nullptr;
};

// Frees a region-data block made by CreateRgnFromBmp.
void FreeRgnData(RGNDATA* data);

// The region data of `mask` placed at (X, Y): one rectangle per run of pure black pixels, row by
// row, left to right; the bounding rectangle is the whole mask. Returns the block's size and sets
// `data` (free it with FreeRgnData), or 0 for an empty mask, leaving `data` as it was.
int CreateRgnFromBmp(TBitmap* B, int XO, int YO, RGNDATA*& data);

// The four border masks of a frame resized to W; the mask picture covers the skin rectangle.
void CreateSkinMask(const TspNinePartFrame& source, const TspNinePartFrame& target, TBitmap* FMask, TBitmap* TopMask,
                    TBitmap* LeftMask, TBitmap* RightMask, TBitmap* BottomMask, int W, int H);

// The region of a whole mask at (0, 0); 0 for an empty mask.
void CreateSkinSimplyRegion(HRGN& Rgn, TBitmap* FMask);

// The window region of a face resized to W x H: the client rectangle with the four border masks;
// 0 for crossed target points or an empty client.
void CreateSkinRegion(HRGN& Rgn, const TspNinePartFrame& source, const TspNinePartFrame& target, TBitmap* FMask, int W,
                      int H);

}  // namespace SPUtils
