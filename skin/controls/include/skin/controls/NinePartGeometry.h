// The face geometry of a nine-part skin record for the control's current size: the copy of the
// record, the resize mode, the size the skin allows and the mapping of face rectangles.
#pragma once

#include "skin/data/Forward.h"
#include "skin/data/SkinTypes.h"
#include "skin/draw/Forward.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"

namespace SkinControls {

struct TspNinePartGeometry {
  TPoint LeftTopPoint{}, RightTopPoint{}, LeftBottomPoint{}, RightBottomPoint{};
  TRect SkinPictureRect{};
  TRect ClientPartRect{};
  TPoint NewLeftTopPoint{}, NewRightTopPoint{}, NewLeftBottomPoint{}, NewRightBottomPoint{};
  TRect NewClientPartRect{};
  // Owned by the skin; null when the record names no picture.
  TBitmap* SkinPicture = nullptr;
  TBitmap* SkinMaskPicture = nullptr;
  int SkinResizeMode = -1;
  bool ClientStretch = false;
  bool LeftStretch = false, TopStretch = false, RightStretch = false, BottomStretch = false;
  TspStretchType ClientStretchType = spstFull;

  // Copies record `index` of `skin`. A record of another class leaves a fixed face without
  // picture or geometry; a picture index that names no picture leaves the picture null.
  // Returns false for a record of another class; `cursorIndex` gets the record's "cursorindex".
  bool Load(TspSkinData& skin, int index, bool withMask, int& cursorIndex);
  // The record's nine parts and their places on the current face, the client piece drawn.
  TspNinePart NinePart() const;
  // -1 empty "skinrect", 1 nine-part, 2 horizontal, 3 vertical, 0 fixed.
  int GetResizeMode() const;
  // Adjusts W and H to what the face allows and recomputes the New… geometry for them.
  void CalcSize(bool skinned, int& W, int& H);
  // A rectangle of the face in skin coordinates, placed on the face of size W x H.
  TRect GetNewRect(const TRect& R, int W, int H) const;
  // Composes the face from `picture`'s rectangle `R` into B at W x H (nothing in mode -1; mode 1
  // only when `composeNinePart`).
  void Compose(TBitmap* B, TBitmap* picture, const TRect& R, int W, int H, bool composeNinePart) const;
};

}  // namespace SkinControls
