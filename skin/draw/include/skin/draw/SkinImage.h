// Faces of any size composed from a skin picture: the nine-part frame (corners copied, edges and
// client stretched or repeated), one-directional three-piece images, backgrounds and border strips.
// Every routine takes the caller's bitmaps, resizes the target it fills and keeps no state.
#pragma once

#include "skin/data/SkinTypes.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"

// Where a nine-part face's four inner corner points and its client rectangle lie.
struct TspNinePartFrame {
  TPoint LeftTop{}, RightTop{}, LeftBottom{}, RightBottom{};
  TRect Client{};

  // The same frame on a face `dw` wider and `dh` higher: the right and bottom parts move with the
  // size, the client grows by it.
  TspNinePartFrame Grown(int dw, int dh) const;
};

// How the pieces between the corners fill their place: stretched, or repeated from the top-left.
struct TspNinePartStretch {
  bool Left = false, Top = false, Right = false, Bottom = false, Client = false;
  TspStretchType ClientType = spstFull;  // how a stretched client piece stretches
};

// A nine-part face: its frame in the source rectangle, the frame's place on the target face, the
// stretch rules, and whether the client piece is drawn or left to the caller.
struct TspNinePart {
  TspNinePartFrame Source{}, Target{};
  TspNinePartStretch Stretch{};
  bool DrawClient = true;
};

namespace SPUtils {

// The target bitmap becomes W x H. The source frame is relative to R's top-left in the skin picture
// SB. A degenerate source frame (right bottom x or y equal to the left top's) or an empty picture
// leaves the resized target unpainted. A repeated piece whose source step is not positive is skipped.
void CreateSkinImage(const TspNinePart& part, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H);
// The popup-menu, image-menu and hint windows' entry: the same face.
void CreateSkinImageBS(const TspNinePart& part, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H);
// A face without a right border: the top and bottom edges and the client run to W; the right
// stretch rule is not used.
void CreateSkinImage2(const TspNinePart& part, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H);
// Keeps the four borders of R around Cl and stretches the rest to B's current size.
void CreateStretchImage(TBitmap* B, TBitmap* SB, const TRect& R, const TRect& Cl, bool DrawClient);

// Three pieces side by side: B becomes W x (height of R); H is not used.
void CreateHSkinImage(int LO, int RO, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H, bool Stretch);
// Only the left piece is drawn; the middle runs to W.
void CreateHSkinImage2(int LO, int RO, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H, bool Stretch);
// No end pieces: the middle fills 0..W.
void CreateHSkinImage3(int LO, int RO, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H, bool Stretch);
// Three pieces one above the other: B becomes (width of R) x H; W is not used.
void CreateVSkinImage(int TO, int BO, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H, bool Stretch);

// A memo's text background: the client piece of R repeated from (0, 0), or stretched by the type.
void CreateSkinBG(const TRect& Cl, const TRect& NewCl, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H,
                  bool Stretch, TspStretchType StretchType);

// The frame of a W x H face as four strips; a strip whose piece is empty is left as it was. The
// client piece's stretch rule and DrawClient are not used.
void CreateSkinBorderImages(const TspNinePart& part, TBitmap* LeftB, TBitmap* TopB, TBitmap* RightB, TBitmap* BottomB,
                            TBitmap* SB, const TRect& R, int W, int H);

}  // namespace SPUtils
