// The windowless skinned bases: the same skin binding, off-screen paint, blending, cursor and
// nine-part geometry as the windowed ones, without a window region or children to relay to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skin/controls/NinePartBinding.h"
#include "skin/controls/SkinBinding.h"
#include "vcl/Controls.h"

class TspGraphicSkinControl : public TspSkinBinding<TGraphicControl> {
 public:
  explicit TspGraphicSkinControl(TComponent* owner) : TspSkinBinding<TGraphicControl>(owner) {}
};

// Without a window: no region, nothing relayed; the face is always composed whole.
class TspGraphicSkinCustomControl : public TspNinePartBinding<TspGraphicSkinControl> {
 public:
  explicit TspGraphicSkinCustomControl(TComponent* owner) : TspNinePartBinding<TspGraphicSkinControl>(owner) {}
};
