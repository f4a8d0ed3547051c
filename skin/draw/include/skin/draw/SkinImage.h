// Faces of any size composed from a skin picture: the nine-part frame (corners copied, edges and
// client stretched or repeated), one-directional three-piece images, backgrounds and border strips.
// Every routine takes the caller's bitmaps, resizes the target it fills and keeps no state.
#pragma once

#include "skin/data/SkinTypes.h"
#include "vcl/Bitmap.h"
#include "vcl/Types.h"

namespace SPUtils {

// The target bitmap becomes W x H. LT..RB and Cl are relative to R's top-left in the skin picture;
// the primed values (NewLT..NewCl) are their places in the target. A degenerate frame (RB.x = LT.x
// or RB.y = LT.y) or an empty picture leaves the resized target unpainted. A repeated piece whose
// source step is not positive is skipped.
void CreateSkinImage(const TPoint& LT, const TPoint& RT, const TPoint& LB, const TPoint& RB, const TRect& Cl,
                     const TPoint& NewLT, const TPoint& NewRT, const TPoint& NewLB, const TPoint& NewRB,
                     const TRect& NewCl, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H, bool DrawClient,
                     bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch, bool ClientStretch,
                     TspStretchType StretchType);
// The popup-menu, image-menu and hint windows' entry: the same face.
void CreateSkinImageBS(const TPoint& LT, const TPoint& RT, const TPoint& LB, const TPoint& RB, const TRect& Cl,
                       const TPoint& NewLT, const TPoint& NewRT, const TPoint& NewLB, const TPoint& NewRB,
                       const TRect& NewCl, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H, bool DrawClient,
                       bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch, bool ClientStretch,
                       TspStretchType StretchType);
// A face without a right border: the top and bottom edges and the client run to W.
void CreateSkinImage2(const TPoint& LT, const TPoint& RT, const TPoint& LB, const TPoint& RB, const TRect& Cl,
                      const TPoint& NewLT, const TPoint& NewRT, const TPoint& NewLB, const TPoint& NewRB,
                      const TRect& NewCl, TBitmap* B, TBitmap* SB, const TRect& R, int W, int H, bool DrawClient,
                      bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch, bool ClientStretch,
                      TspStretchType StretchType);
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

// The frame of a W x H face as four strips; a strip whose piece is empty is left as it was.
void CreateSkinBorderImages(const TPoint& LT, const TPoint& RT, const TPoint& LB, const TPoint& RB, const TRect& Cl,
                            const TPoint& NewLT, const TPoint& NewRT, const TPoint& NewLB, const TPoint& NewRB,
                            const TRect& NewCl, TBitmap* LeftB, TBitmap* TopB, TBitmap* RightB, TBitmap* BottomB,
                            TBitmap* SB, const TRect& R, int W, int H, bool LS, bool TS, bool RS, bool BS);

}  // namespace SPUtils
