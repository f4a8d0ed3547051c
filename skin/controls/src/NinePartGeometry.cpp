// Copying a nine-part record, the resize modes, the size calculation and rectangle mapping.
#include "skin/controls/NinePartGeometry.h"

#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinImage.h"
#include "vcl/Bitmap.h"

using SPUtils::Moved;

namespace SkinControls {
using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {

// Gives null for an index out of range, a missing picture or one without area, so callers need to
// test only for null. The skin keeps ownership.
TBitmap* PictureAt(TspSkinData& skin, int index) {
  if (index < 0 || index >= int(skin.ActivePictures.size())) return nullptr;
  TBitmap* picture = skin.ActivePictures[std::size_t(index)].get();
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return nullptr;
  return picture;
}

bool IsZero(const TPoint& p) { return p.x == 0 && p.y == 0; }

// Top-left and bottom-right inside `area`; `closed` counts the right and bottom edges as inside.
bool PointIn(const TPoint& p, const TRect& area, bool closed) {
  if (closed) return p.x >= area.left && p.x <= area.right && p.y >= area.top && p.y <= area.bottom;
  return p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom;
}

}  // namespace

// The index must be a valid one; it is not checked here. A record of another class resets
// everything to mode 0 with an empty rectangle, which lets CalcSize leave the size alone, and
// cursorIndex keeps its value. Loading fills only the source side; the New points wait for
// CalcSize.
bool TspNinePartGeometry::Load(TspSkinData& skin, int index, bool withMask, int& cursorIndex) {
  auto* record = dynamic_cast<TspDataSkinCustomControl*>(skin.ControlRecords[std::size_t(index)].get());
  if (!record) {
    *this = TspNinePartGeometry{};
    SkinResizeMode = 0;
    return false;
  }
  LeftTopPoint = record->lefttoppoint;
  RightTopPoint = record->righttoppoint;
  LeftBottomPoint = record->leftbottompoint;
  RightBottomPoint = record->rightbottompoint;
  SkinPictureRect = record->skinrect;
  ClientPartRect = record->clientrect;
  ClientStretch = record->stretcheffect;
  LeftStretch = record->leftstretch;
  TopStretch = record->topstretch;
  RightStretch = record->rightstretch;
  BottomStretch = record->bottomstretch;
  ClientStretchType = record->stretchtype;
  SkinPicture = PictureAt(skin, record->pictureindex);
  SkinMaskPicture = withMask ? PictureAt(skin, record->maskpictureindex) : nullptr;
  SkinResizeMode = GetResizeMode();
  cursorIndex = record->cursorindex;
  return true;
}

// Tells from the corner points which way the face may grow: 1 both ways, 2 in width, 3 in height,
// 0 not at all, -1 for an empty rectangle. The bottom right point is tested first, because a
// nine-part record has the other corners set too and would otherwise pass for mode 2.
int TspNinePartGeometry::GetResizeMode() const {
  if (RectWidth(SkinPictureRect) <= 0 || RectHeight(SkinPictureRect) <= 0) return -1;
  if (RightBottomPoint.x != 0 && RightBottomPoint.y != 0) return 1;
  if (!IsZero(RightTopPoint)) return 2;
  if (!IsZero(LeftBottomPoint)) return 3;
  return 0;
}

// Corrects W and H in place and moves the points to fit. In mode 1, a 100 x 30 record asked for
// 160 x 50 grows by 60 and 20, so a right top point of (90, 5) goes to (150, 5) and the left top
// one stays.
void TspNinePartGeometry::CalcSize(bool skinned, int& W, int& H) {
  if (!skinned) return;
  const int dW = W - RectWidth(SkinPictureRect);
  const int dH = H - RectHeight(SkinPictureRect);
  switch (SkinResizeMode) {
    case 1:
      NewLeftTopPoint = LeftTopPoint;
      NewRightTopPoint = Moved(RightTopPoint, dW, 0);
      NewLeftBottomPoint = Moved(LeftBottomPoint, 0, dH);
      NewRightBottomPoint = Moved(RightBottomPoint, dW, dH);
      NewClientPartRect = ClientPartRect;
      NewClientPartRect.right += dW;
      NewClientPartRect.bottom += dH;
      break;
    case 2:
      // The face has no parts to stretch downwards, so the height goes back to the record's; mode
      // 3 does the same with the width.
      H = RectHeight(SkinPictureRect);
      NewLeftTopPoint = LeftTopPoint;
      NewRightTopPoint = Moved(RightTopPoint, dW, 0);
      NewClientPartRect = ClientPartRect;
      NewClientPartRect.right += dW;
      break;
    case 3:
      W = RectWidth(SkinPictureRect);
      NewLeftTopPoint = LeftTopPoint;
      NewLeftBottomPoint = Moved(LeftBottomPoint, 0, dH);
      NewClientPartRect = ClientPartRect;
      NewClientPartRect.bottom += dH;
      break;
    case 0:
      // A record of another class has no "skinrect" to force.
      if (RectWidth(SkinPictureRect) > 0 && RectHeight(SkinPictureRect) > 0) {
        W = RectWidth(SkinPictureRect);
        H = RectHeight(SkinPictureRect);
      }
      NewClientPartRect = ClientPartRect;
      break;
    default:
      break;
  }
}

// Maps a rectangle given in the record's coordinates to a face of W x H. What lies within a corner
// moves with that corner, and what spans from one corner to another stretches between them;
// anything else comes back unchanged.
TRect TspNinePartGeometry::GetNewRect(const TRect& R, int W, int H) const {
  const int dW = W - RectWidth(SkinPictureRect);
  const int dH = H - RectHeight(SkinPictureRect);
  const int sw = RectWidth(SkinPictureRect), sh = RectHeight(SkinPictureRect);
  TRect result = R;
  auto move = [&](int dx, int dy) {
    result.left += dx;
    result.right += dx;
    result.top += dy;
    result.bottom += dy;
  };
  const TPoint tl{R.left, R.top}, br{R.right, R.bottom};
  switch (SkinResizeMode) {
    case 1: {
      const TRect TL{0, 0, LeftTopPoint.x, LeftTopPoint.y};
      const TRect TR{RightTopPoint.x, 0, sw, RightTopPoint.y};
      const TRect BL{0, LeftBottomPoint.y, LeftBottomPoint.x, sh};
      const TRect BR{RightBottomPoint.x, RightBottomPoint.y, sw, sh};
      auto inside = [&](const TRect& a) { return PointIn(tl, a, false) && PointIn(br, a, false); };
      // The left top corner never moves. Catching it here keeps its rectangles away from the
      // spanning tests below.
      if (inside(TL)) {
      } else if (inside(TR)) {
        move(dW, 0);
      } else if (inside(BL)) {
        move(0, dH);
      } else if (inside(BR)) {
        move(dW, dH);
      } else if (PointIn(tl, TL, true) && PointIn(br, BR, true)) {
        result.right += dW;
        result.bottom += dH;
      } else if (PointIn(tl, TL, true) && PointIn(br, TR, true)) {
        result.right += dW;
      } else if (PointIn(tl, BL, true) && PointIn(br, BR, true)) {
        result.right += dW;
        result.top += dH;
        result.bottom += dH;
      } else if (PointIn(tl, TL, true) && PointIn(br, BL, true)) {
        result.bottom += dH;
      } else if (PointIn(tl, TR, true) && PointIn(br, BR, true)) {
        result.left += dW;
        result.right += dW;
        result.bottom += dH;
      }
      break;
    }
    case 2:
      // With side points at 10 and 90 and growth of 60, a rectangle from 10 to 90 becomes 10 to
      // 150, while one from 92 to 98 only moves, to 152 to 158.
      if (R.left <= LeftTopPoint.x && R.right >= RightTopPoint.x) {
        result.right += dW;
      } else if (R.left >= RightTopPoint.x && R.right > RightTopPoint.x) {
        move(dW, 0);
      }
      break;
    case 3:
      if (R.top <= LeftTopPoint.y && R.bottom >= LeftBottomPoint.y) {
        result.bottom += dH;
      } else if (R.top >= LeftBottomPoint.y && R.bottom > LeftBottomPoint.y) {
        move(0, dH);
      }
      break;
    default:
      break;
  }
  return result;
}

// The target half is what the last CalcSize left, so that call must have been made for the size
// about to be drawn.
TspNinePart TspNinePartGeometry::NinePart() const {
  return {.Source = {LeftTopPoint, RightTopPoint, LeftBottomPoint, RightBottomPoint, ClientPartRect},
          .Target = {NewLeftTopPoint, NewRightTopPoint, NewLeftBottomPoint, NewRightBottomPoint, NewClientPartRect},
          .Stretch = {LeftStretch, TopStretch, RightStretch, BottomStretch, ClientStretch, ClientStretchType}};
}

// Without a picture, or in mode -1, B is left as it was. R picks the state's image within the
// picture and has to share the layout of the record's rectangle, since the same corner points are
// applied to it.
void TspNinePartGeometry::Compose(TBitmap* B, TBitmap* picture, const TRect& R, int W, int H,
                                  bool composeNinePart) const {
  if (!picture) return;
  switch (SkinResizeMode) {
    case 0:
      // A fixed face takes its size from R; W and H play no part.
      B->SetSize(RectWidth(R), RectHeight(R));
      B->Canvas()->CopyRect(Rect(0, 0, RectWidth(R), RectHeight(R)), picture->Canvas(), R);
      break;
    case 1:
      // A caller that passes false gets nothing drawn in this mode and has to compose the nine
      // parts itself.
      if (composeNinePart) {
        SPUtils::CreateSkinImage(NinePart(), B, picture, R, W, H);
      }
      break;
    case 2:
      // The right border is measured back from the far edge: R 100 wide with the point at 90
      // leaves 10.
      SPUtils::CreateHSkinImage(LeftTopPoint.x, RectWidth(R) - RightTopPoint.x, B, picture, R, W, H, ClientStretch);
      break;
    case 3:
      SPUtils::CreateVSkinImage(LeftTopPoint.y, RectHeight(R) - LeftBottomPoint.y, B, picture, R, W, H, ClientStretch);
      break;
    default:
      break;
  }
}

}  // namespace SkinControls
