// The look that the skinned control bar and cool bar share from a "controlbar" record: the frame in
// the non-client area, the background tiled or stretched, the band frames and the cool bar's grips.
#pragma once

#include <string>

#include "skin/data/Forward.h"
#include "skin/data/SkinTypes.h"
#include "vcl/Canvas.h"
#include "vcl/Forward.h"
#include "win32/Types.h"

class TspDataSkinControlBar;

namespace SkinControls {

// A background of W x H on `canvas` from `tile`: repeated from (0, 0) (what reaches past the canvas
// is cut), or with `stretch` stretched whole, in columns (spstHorz) or in rows (spstVert).
void PaintTiles(TCanvas* canvas, TBitmap* tile, int W, int H, bool stretch, TspStretchType type);
// The client piece of a nine-part record's `skinRect` in `picture`, copied into `tile`; false when
// the piece is empty.
bool CopyClientPiece(TBitmap* tile, TBitmap* picture, const TRect& skinRect, const TRect& clientRect);

class TspBarSkin {
 public:
  // Looks `name` up in a loaded `skin`. A record of another class counts as none.
  void Load(const TspSkinData* skin, const std::string& name);
  // The record read at the last Load, or null; it belongs to the skin.
  const TspDataSkinControlBar* Record() const { return record_; }

  // What the frame leaves of a window's rectangle `r` (window coordinates): the record's margins,
  // never a negative client.
  void CalcClient(RECT& r) const;
  // The frame of a W x H window into `dc` (window coordinates), the client left out.
  void PaintFrame(HDC dc, int W, int H) const;
  // The background over a clientW x clientH client on `canvas`: stretched by the record's
  // stretch type, or tiled from the background picture or the record's client piece.
  void PaintBackground(TCanvas* canvas, int clientW, int clientH) const;
  // Whether the background is stretched (it is then drawn straight onto the control's canvas).
  bool Stretched() const;
  // A band frame from "itemrect" at `R`: the 12-pixel grip zone at its left.
  void PaintBandFrame(TCanvas* canvas, const TRect& R) const;
  // A cool-bar grip in `R`: from "hgriprect"/"vgriprect" when the record has both, else two
  // raised lines in the skin's button colours.
  void DrawGrip(TCanvas* canvas, const TRect& R, bool vertical) const;

 private:
  // The record's picture, or null.
  TBitmap* Picture() const;
  // The picture at "bgpictureindex", or null for -1, an index past the pictures or an empty one.
  TBitmap* BackgroundPicture() const;

  const TspSkinData* skin_ = nullptr;
  const TspDataSkinControlBar* record_ = nullptr;
};

}  // namespace SkinControls
