// What the menu, grid and hint windows share: a skin picture by number and a frame resized to a window.
#pragma once

#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinPictures.h"
#include "vcl/Types.h"

namespace SkinForms {

// An active picture of the skin by number; none for -1, a number past the pictures or an empty picture.
inline TBitmap* SkinPicture(TspSkinData* skin, int index) {
  if (!skin || index < 0 || index >= int(skin->ActivePictures.size())) return nullptr;
  TBitmap* picture = skin->ActivePictures[size_t(index)].get();
  return SkinData::BitmapEmpty(picture) ? nullptr : picture;
}

// The corner points and client rectangle of a frame picture (pw x ph) moved for a window of W x H.
struct ResizedFrame {
  TPoint LT, RT, LB, RB;
  TRect Client;
};
inline ResizedFrame ResizeFrame(TPoint lt, TPoint rt, TPoint lb, TPoint rb, TRect client, int pw, int ph, int W,
                                int H) {
  const int dw = W - pw, dh = H - ph;
  return ResizedFrame{lt, TPoint{rt.x + dw, rt.y}, TPoint{lb.x, lb.y + dh}, TPoint{rb.x + dw, rb.y + dh},
                      TRect{client.left, client.top, client.right + dw, client.bottom + dh}};
}

}  // namespace SkinForms
