// Tab faces from a skin picture: three pieces across, stretched to the tab's height and flipped.
#include "skin/draw/SkinTabFace.h"

#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/SkinImage.h"
#include "vcl/Bitmap.h"

namespace SPUtils {

// Builds tab faces from a skin's pictures, with null returned for a bad index or an empty picture.
// CreateTabFace composes the face at the source strip's height, then stretches it, then flips it
// in place through FlipBitmapVert.
TBitmap* SkinActivePicture(const TspSkinData* skin, int index) {
  if (!skin || index < 0 || index >= int(skin->ActivePictures.size())) return nullptr;
  TBitmap* picture = skin->ActivePictures[size_t(index)].get();
  return picture && !picture->Empty() ? picture : nullptr;
}

void FlipBitmapVert(TBitmap* B) {
  if (!B || B->Width() <= 0 || B->Height() <= 0) return;
  TspEffectBmp source(B->Handle());
  TspEffectBmp flipped(source.Width(), source.Height());
  source.FlipVert(&flipped);
  flipped.Draw(B->Canvas()->Handle(), 0, 0);
}

void CreateTabFace(TBitmap* B, TBitmap* SB, const TRect& R, int LO, int RO, int W, int H, bool Stretch, bool Flip) {
  if (!B) return;
  if (!SB || W <= 0 || IsNullRect(R)) {
    B->SetSize(0, 0);
    return;
  }
  CreateHSkinImage(LO, RO, B, SB, R, W, RectHeight(R), Stretch);
  // The stretch goes through a second bitmap because B is its source. A height of 0 or less keeps
  // the strip's own height.
  if (H > 0 && H != B->Height()) {
    TBitmap sized;
    sized.SetSize(W, H);
    sized.Canvas()->StretchDraw(TRect{0, 0, W, H}, B);
    B->Assign(&sized);
  }
  if (Flip) FlipBitmapVert(B);
}

}  // namespace SPUtils
