// The neighbour, the room and the new size of a splitter's drag, shared by every splitter.
#include "vcl/SplitterSizing.h"

#include <algorithm>

namespace SplitterSizing {

namespace {

// Works out what a splitter drag does, through free functions that hold no state. FindNeighbour
// picks the sibling touching the splitter, MaxSize gives the room that sibling may fill,
// CalcSplitSize turns the mouse position into a size within that room, and ResizeNeighbour applies
// it. Left and right alignment work on widths, top and bottom on heights.
bool AlongHeight(TAlign align) { return align == alLeft || align == alRight; }

}  // namespace

TControl* FindNeighbour(const TControl& splitter) {
  TWinControl* parent = splitter.Parent();
  if (!parent) return nullptr;
  // The probe lands one pixel outside the splitter, on the side of the neighbour: a left-aligned
  // splitter at x 100 probes x 99, which a sibling spanning 0 to 100 contains.
  TPoint probe{splitter.Left(), splitter.Top()};
  switch (splitter.Align()) {
    case alLeft: --probe.x; break;
    case alRight: probe.x += splitter.Width(); break;
    case alTop: --probe.y; break;
    case alBottom: probe.y += splitter.Height(); break;
    default: return nullptr;
  }
  const bool before = splitter.Align() == alLeft || splitter.Align() == alTop;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    if (child == &splitter || !child->Visible() || !child->Enabled()) continue;
    TRect r = child->BoundsRect();
    // A closed neighbour is still found: it is widened by a pixel towards the splitter.
    if (r.right - r.left == 0) (before ? r.left : r.right) += before ? -1 : 1;
    if (r.bottom - r.top == 0) (before ? r.top : r.bottom) += before ? -1 : 1;
    if (probe.x >= r.left && probe.x < r.right && probe.y >= r.top && probe.y < r.bottom) return child;
  }
  return nullptr;
}

// The splitter and the neighbour are both in the sum of taken sizes, so the neighbour's own size
// is added back. With a client width of 500, a splitter of 5, a neighbour of 100 and a minimum of
// 30, the result is 500 - 30 - 105 + 100 = 465. The splitter must have a parent.
int MaxSize(const TControl& splitter, const TControl& neighbour, int minSize, HiddenChildren hidden) {
  TWinControl& parent = *splitter.Parent();
  const bool horizontal = AlongHeight(splitter.Align());
  const bool countHidden = hidden == HiddenChildren::CountedAlongWidth && !horizontal;
  int taken = 0;
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const TControl* child = parent.Controls(i);
    if (!child->Visible() && !countHidden) continue;
    if (horizontal && AlongHeight(child->Align())) taken += child->Width();
    if (!horizontal && (child->Align() == alTop || child->Align() == alBottom)) taken += child->Height();
  }
  const TRect client = parent.ClientRect();
  const int extent = horizontal ? client.right - client.left : client.bottom - client.top;
  return std::max(0, extent - minSize - taken + (horizontal ? neighbour.Width() : neighbour.Height()));
}

void CalcSplitSize(TAlign align, const TControl& neighbour, TPoint down, int x, int y, int minSize, int maxSize,
                   int& newSize, int& split) {
  split = AlongHeight(align) ? x - down.x : y - down.y;
  int size = 0;
  switch (align) {
    case alLeft: size = neighbour.Width() + split; break;
    case alRight: size = neighbour.Width() - split; break;
    case alTop: size = neighbour.Height() + split; break;
    case alBottom: size = neighbour.Height() - split; break;
    default: break;
  }
  // The lower bound is cut to maxSize because std::clamp needs ordered bounds; with a minimum of
  // 30 and room for 10, the size becomes 10.
  newSize = std::clamp(size, std::min(minSize, maxSize), maxSize);
  // The split must match the clamped size: a left neighbour of 100 dragged by -90 would be 10, is
  // held at 30, and the split becomes -70.
  if (newSize != size) {
    if (align == alRight || align == alBottom)
      split += size - newSize;
    else
      split += newSize - size;
  }
}

void ResizeNeighbour(TAlign align, TWinControl& parent, TControl& neighbour, int newSize) {
  switch (align) {
    case alLeft: neighbour.SetWidth(newSize); break;
    case alTop: neighbour.SetHeight(newSize); break;
    case alRight:
    case alBottom: {
      // The far edge stays put, so position and size change together: left 300, width 100 becomes
      // left 250, width 150. Layout waits until both are set.
      parent.DisableAlign();
      try {
        if (align == alRight)
          neighbour.SetBounds(neighbour.Left() + neighbour.Width() - newSize, neighbour.Top(), newSize,
                              neighbour.Height());
        else
          neighbour.SetBounds(neighbour.Left(), neighbour.Top() + neighbour.Height() - newSize, neighbour.Width(),
                              newSize);
      } catch (...) {
        // The disable count must drop on failure too, or the parent would stop aligning its
        // children.
        parent.EnableAlign();
        throw;
      }
      parent.EnableAlign();
      break;
    }
    default: break;
  }
}

}  // namespace SplitterSizing
