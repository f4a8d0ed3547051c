// The skinned form's frame geometry at the form's size.
#include "skin/forms/FormFrameGeometry.h"

#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "vcl/Bitmap.h"

using SPUtils::IsNullRect;
using SPUtils::Moved;

// Fits the skin's frame layout, laid out for its picture's own size, to a form of the given width
// and height. Right-hand values move by dx and bottom ones by dy, while left and top stay put:
// with a picture 200 wide and a form 500 wide, a right corner at x 180 lands at 480. A form
// smaller than the picture gives negative shifts.
void TspFormFrameGeometry::Place(const TspSkinData& s, int width, int height) {
  const int pw = s.PictureBitmap->Width(), ph = s.PictureBitmap->Height();
  const int dx = width - pw, dy = height - ph;
  Frame.LeftTop = s.lefttoppoint;
  Frame.RightTop = TPoint{s.righttoppoint.x + dx, s.righttoppoint.y};
  Frame.LeftBottom = TPoint{s.leftbottompoint.x, s.leftbottompoint.y + dy};
  Frame.RightBottom = TPoint{s.rightbottompoint.x + dx, s.rightbottompoint.y + dy};
  Frame.Client = TRect{s.clientrect.left, s.clientrect.top, s.clientrect.right + dx, s.clientrect.bottom + dy};
  CaptionRect = s.captionrect;
  // Widening a null rectangle would make it look like a real caption area, so it stays null.
  if (!IsNullRect(CaptionRect)) CaptionRect.right += dx;
  ButtonsRect = s.buttonsrect;
  ButtonsInLeft = s.buttonsinleft;
  // Buttons that start right of the picture's middle keep their width and travel with the right
  // edge; the others stay at the left.
  if (!IsNullRect(s.buttonsrect) && pw / 2 < s.buttonsrect.left) ButtonsRect = Moved(ButtonsRect, dx, 0);
  ButtonsOffset = s.buttonsoffset;
  HitLeftTop = s.hittestlefttoppoint;
  HitRightTop = TPoint{s.hittestrighttoppoint.x + dx, s.hittestrighttoppoint.y};
  HitLeftBottom = TPoint{s.hittestleftbottompoint.x, s.hittestleftbottompoint.y + dy};
  HitRightBottom = TPoint{s.hittestrightbottompoint.x + dx, s.hittestrightbottompoint.y + dy};
  MaskRectArea = TRect{s.maskrectarea.left, s.maskrectarea.top, s.maskrectarea.right + dx, s.maskrectarea.bottom + dy};
}
