// TspFormFrameGeometry: where the skin's frame lies on a skinned form of a given size: its corners
// and client, the caption and caption-button strips, the sizing zones and the masked area.
#pragma once

#include "skin/draw/SkinImage.h"
#include "vcl/Types.h"

class TspSkinData;

struct TspFormFrameGeometry {
  // The frame picture's corners and client at the form's size.
  TspNinePartFrame Frame;
  TRect CaptionRect{};
  TRect ButtonsRect{};
  int ButtonsOffset = 0;
  bool ButtonsInLeft = false;
  // The corners of the sizing zones.
  TPoint HitLeftTop{}, HitRightTop{}, HitLeftBottom{}, HitRightBottom{};
  TRect MaskRectArea{};
  // The built-in look's caption (without a skin).
  TRect DefCaptionRect{};

  // Places the skin's frame on a form `width` x `height`: the right and bottom parts move with the
  // size, the client, caption and masked area grow by it, a caption-button strip in the right
  // half moves with the right edge.
  void Place(const TspSkinData& skin, int width, int height);
};
