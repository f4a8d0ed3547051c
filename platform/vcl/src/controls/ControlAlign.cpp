// Alignment: docking to the edges in the library's order (by current position), the client
// rest, anchors of free controls, and the disable/enable counting that batches layout.
#include <algorithm>

#include "ControlsInternal.h"
#include "vcl/DockTree.h"

namespace {

// True when `control` goes before `other` in the docking order of `align`.
bool InsertBefore(TControl* control, TControl* other, TAlign align) {
  switch (align) {
    case alTop:
      // The child nearest the docked edge goes first, so docking order follows position on screen
      // and not creation order.
      return control->Top() < other->Top();
    case alBottom:
      // Here the furthest bottom edge comes first, and on a tie the newly inserted child goes
      // ahead of the one already listed.
      return control->Top() + control->Height() >= other->Top() + other->Height();
    case alLeft:
      return control->Left() < other->Left();
    case alRight:
      return control->Left() + control->Width() >= other->Left() + other->Width();
    default:
      return false;
  }
}

}  // namespace

void TWinControl::DisableAlign() { ++alignLevel_; }

// Calls nest: only the one that brings the count to zero runs the layout that was put off, and
// only if one was asked for.
void TWinControl::EnableAlign() {
  if (alignLevel_ > 0) --alignLevel_;
  if (alignLevel_ == 0 && controlState_.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AdjustClientRect(TRect& rect) { (void)rect; }

void TWinControl::AlignControl(TControl* control) {
  if (ComponentState().Contains(csDestroying)) return;
  if (alignLevel_ != 0 || ComponentState().Contains(csLoading)) {
    // The request is remembered, so many changes under DisableAlign cost one layout.
    IncludeControlState(csAlignmentNeeded);
    return;
  }
  // Children moved by the layout call back here through RequestAlign; the raised count turns those
  // calls into a flag and stops the recursion.
  DisableAlign();
  TRect rect = ClientRect();
  AlignControls(control, rect);
  // Cleared before EnableAlign, which would otherwise see the flag set by the layout itself and
  // start over.
  ExcludeControlState(csAlignmentNeeded);
  EnableAlign();
}

void TWinControl::AlignControls(TControl* control, TRect& rect) {
  if (ControlCount() == 0) return;
  AdjustClientRect(rect);
  // The order decides who gets the corners. In a 400 by 300 client, a top strip of 30 and a bottom
  // strip of 20 span the full width, a left strip of 100 is 250 high, and the client child gets
  // 300 by 250.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) DoAlign(control, align, rect);
  DoAnchors();
  // Docked clients share what the aligned children left.
  if (dockManager_) dockManager_->ResetBounds(rect);
}

void TWinControl::DoAlign(TControl* control, TAlign align, TRect& rect) {
  std::vector<TControl*> list;
  // The control that caused the layout is listed first, so at alTop and alLeft it stays ahead of a
  // sibling at the same position.
  if (control && control->Align() == align && control->Visible() && control->Parent() == this) list.push_back(control);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child == control || child->Align() != align || !child->Visible()) continue;
    size_t j = 0;
    while (j < list.size() && !InsertBefore(child, list[j], align)) ++j;
    list.insert(list.begin() + long(j), child);
  }
  for (TControl* child : list) {
    int left = rect.left, top = rect.top;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    switch (align) {
      case alTop:
        height = child->Height();
        rect.top += height;
        break;
      case alBottom:
        height = child->Height();
        rect.bottom -= height;
        top = rect.bottom;
        break;
      case alLeft:
        width = child->Width();
        rect.left += width;
        break;
      case alRight:
        width = child->Width();
        rect.right -= width;
        left = rect.right;
        break;
      // Client children take the whole remaining rectangle without shrinking it, so several of
      // them overlap.
      default:
        break;
    }
    // Tells SetBounds that this is a layout move, so the anchor baseline is not taken again.
    child->anchorMove_ = true;
    child->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
    child->anchorMove_ = false;
    // A child that refused the size (constraints) moves the edge by what it really took.
    if (child->Width() != std::max(width, 0) || child->Height() != std::max(height, 0)) {
      switch (align) {
        case alTop:
          // A top child asked to be 30 high that ends up 40 gives 30 - 40 = -10, so the edge moves
          // down by 10 more.
          rect.top -= height - child->Height();
          break;
        case alBottom:
          rect.bottom += height - child->Height();
          break;
        case alLeft:
          rect.left -= width - child->Width();
          break;
        case alRight:
          rect.right += width - child->Width();
          break;
        default:
          break;
      }
    }
  }
}

void TWinControl::DoAnchors() {
  TRect client = ClientRect();
  int parentWidth = client.right - client.left, parentHeight = client.bottom - client.top;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child->Align() != alNone || !child->anchorRulesValid_) continue;
    TAnchors anchors = child->Anchors();
    // Anchored top left, a child keeps its place whatever the parent's size, so there is nothing
    // to compute.
    if (anchors == TAnchors{akLeft, akTop}) continue;
    // Measured from the recorded baseline and not from the last layout, so rounding does not build
    // up over repeated resizes.
    int dx = parentWidth - child->anchorParentSize_.cx;
    int dy = parentHeight - child->anchorParentSize_.cy;
    TRect origin = child->anchorBounds_;
    int left = origin.left, top = origin.top;
    int width = origin.right - origin.left, height = origin.bottom - origin.top;
    // For a parent grown from 400 to 500 and a child 50 wide at 300, right alone moves it to 400,
    // left and right widen it to 150, and neither moves it by half, to 350.
    if (anchors.Contains(akRight)) {
      if (anchors.Contains(akLeft)) width += dx;
      else left += dx;
    } else if (!anchors.Contains(akLeft)) {
      left += dx / 2;
    }
    if (anchors.Contains(akBottom)) {
      if (anchors.Contains(akTop)) height += dy;
      else top += dy;
    } else if (!anchors.Contains(akTop)) {
      top += dy / 2;
    }
    child->anchorMove_ = true;
    // A parent smaller than the margins would give a negative size, which is cut to zero; the
    // baseline survives, so the child grows back later.
    child->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
    child->anchorMove_ = false;
  }
}
