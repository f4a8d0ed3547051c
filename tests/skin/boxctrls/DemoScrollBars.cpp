// The box demo's scroll bars and overfull scroll box.
#include "DemoScrollBars.h"

#include <string>

#include "skin/boxctrls/ScrollBox.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"

namespace boxdemo {

namespace {
// Builds a skinned scroll box with more content than it can show and returns it with its two bars.
// PlaceOverfullBox places the box, has LinkedBar make each bar as a sibling of the box on the same
// parent, fills the box with tiles, and links the bars last, when the content they scroll is
// there.
constexpr int kBarThickness = 16;
constexpr int kGap = 2;
}  // namespace

TspSkinScrollBar* LinkedBar(TComponent* owner, TWinControl* parent, TScrollBarKind kind, TRect bounds,
                            TspSkinData* skin) {
  auto* bar = new TspSkinScrollBar(owner);
  bar->SetKind(kind);
  bar->SetSkinDataName(kind == sbVertical ? "vscrollbar" : "hscrollbar");
  bar->SetParent(parent);
  bar->SetBoundsRect(bounds);
  bar->SetSkinData(skin);
  return bar;
}

OverfullBox PlaceOverfullBox(TComponent* owner, TWinControl* parent, TRect bounds, TspSkinData* skin) {
  OverfullBox placed;
  placed.box = new TspSkinScrollBox(owner);
  placed.box->SetParent(parent);
  placed.box->SetBoundsRect(bounds);
  placed.box->SetSkinDataName("panel");  // the dialog skin has no scroll-box record; its panel frames it
  placed.box->SetSkinData(skin);
  // The bars lie outside the box: with bounds.right at 200 the vertical one covers x 202 to 218,
  // so leave 18 free pixels at the right and below.
  const int right = bounds.right + kGap, below = bounds.bottom + kGap;
  placed.vertical =
      LinkedBar(owner, parent, sbVertical, Rect(right, bounds.top, right + kBarThickness, bounds.bottom), skin);
  placed.horizontal =
      LinkedBar(owner, parent, sbHorizontal, Rect(bounds.left, below, bounds.right, below + kBarThickness), skin);
  for (int i = 0; i < 6; ++i) {
    auto* tile = new TspSkinGroupBox(owner);
    tile->SetParent(placed.box);
    // The last tile, i = 5, starts at (168, 188) and ends at (318, 268).
    tile->SetBoundsRect(Bounds(8 + (i % 2) * 160, 8 + (i / 2) * 90, 150, 80));
    tile->SetSkinData(skin);
    tile->SetCaption("Clip " + std::to_string(i + 1));
  }
  placed.box->SetVScrollBar(placed.vertical);
  placed.box->SetHScrollBar(placed.horizontal);
  return placed;
}

}  // namespace boxdemo
