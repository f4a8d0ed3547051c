// The box demo's skinned scroll bars and its overfull scroll box, apart from the demo so that the
// test that reads the bars builds them exactly as the demo does.
#pragma once

#include "vcl/Controls.h"

class TspSkinData;
class TspSkinScrollBar;
class TspSkinScrollBox;

namespace boxdemo {

// A bar of `kind` at `bounds`, its kind and record name given before its skin: the skin is read
// and sizes the bar when it is given, and at run time neither the kind nor a later record name
// reads it again, so a bar skinned first keeps the horizontal record's height.
TspSkinScrollBar* LinkedBar(TComponent* owner, TWinControl* parent, TScrollBarKind kind, TRect bounds,
                            TspSkinData* skin);

struct OverfullBox {
  TspSkinScrollBox* box = nullptr;
  TspSkinScrollBar* vertical = nullptr;
  TspSkinScrollBar* horizontal = nullptr;
};

// A scroll box at `bounds` holding six framed tiles in two columns, more than it shows, scrolled
// by a vertical bar on its right and a horizontal one below it.
OverfullBox PlaceOverfullBox(TComponent* owner, TWinControl* parent, TRect bounds, TspSkinData* skin);

}  // namespace boxdemo
