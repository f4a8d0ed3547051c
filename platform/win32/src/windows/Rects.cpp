// Rectangle arithmetic.
#include "win32/Rects.h"

#include <algorithm>

namespace {

// Works on half-open rectangles, where right and bottom lie just outside, so one with no width or
// height, or with its edges crossed, counts as empty. A null pointer makes a function answer
// FALSE, except IsRectEmpty, which answers TRUE. The functions that combine two rectangles finish
// reading both inputs before they write, so the output may be one of the inputs.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(RECT* to, const RECT* from) {
  if (!to || !from) return FALSE;
  *to = *from;
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// Negative amounts shrink the rectangle and may cross its edges: 10..14 with dx -3 becomes 13..11,
// which then counts as empty.
BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // Rectangles that only touch do not intersect: 0..10 and 10..20 cut to 10..10, and the output
  // becomes all zeros.
  const RECT cut{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
  *out = Empty(cut) || Empty(*a) || Empty(*b) ? RECT{} : cut;
  return Empty(*out) ? FALSE : TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // An empty input is left out, or its coordinates would stretch the union.
  if (Empty(*a)) {
    *out = Empty(*b) ? RECT{} : *b;
  } else if (Empty(*b)) {
    *out = *a;
  } else {
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  }
  return Empty(*out) ? FALSE : TRUE;
}

BOOL SubtractRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  RECT result = *a;
  RECT cut;
  // The answer must be one rectangle, so a part comes off only when the cut spans a full side.
  // Taking 0..4 at full height from 0..10 leaves 4..10; a corner or a hole leaves `a` whole.
  if (IntersectRect(&cut, a, b)) {
    const bool fullWidth = cut.left == a->left && cut.right == a->right;
    const bool fullHeight = cut.top == a->top && cut.bottom == a->bottom;
    if (fullWidth && fullHeight) {
      result = RECT{};
    } else if (fullWidth && cut.top == a->top) {
      result.top = cut.bottom;
    } else if (fullWidth && cut.bottom == a->bottom) {
      result.bottom = cut.top;
    } else if (fullHeight && cut.left == a->left) {
      result.left = cut.right;
    } else if (fullHeight && cut.right == a->right) {
      result.right = cut.left;
    }
  }
  *out = result;
  return Empty(result) ? FALSE : TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || Empty(*rect) ? TRUE : FALSE; }

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom
             ? TRUE
             : FALSE;
}
