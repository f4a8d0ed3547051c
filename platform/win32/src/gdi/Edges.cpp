// The classic 3-D edges and the scroll-bar frame controls, in system colours.
#include <algorithm>

#include "GdiInternal.h"
#include "Paint.h"
#include "win32/Gdi.h"
#include "win32/SysColors.h"

namespace platform::gdi {
namespace {

void Fill(const DeviceContext& dc, const RECT& surfaceRect, int sysColor) {
  PaintRect(dc, surfaceRect, SolidSource(dc, GetSysColor(sysColor)), Rop3Code(PATCOPY));
}

// One ring of an edge on the sides in `flags`; the top-left colour stops one pixel short where a
// bottom-right side meets it, so each corner pixel belongs to exactly one colour.
void Ring(const DeviceContext& dc, RECT& r, int topLeft, int bottomRight, UINT flags) {
  if (IsEmpty(r)) return;
  const LONG lastX = (flags & BF_RIGHT) ? r.right - 1 : r.right;
  const LONG lastY = (flags & BF_BOTTOM) ? r.bottom - 1 : r.bottom;
  if (flags & BF_TOP) Fill(dc, RECT{r.left, r.top, lastX, r.top + 1}, topLeft);
  if (flags & BF_LEFT) Fill(dc, RECT{r.left, r.top, r.left + 1, lastY}, topLeft);
  if (flags & BF_BOTTOM) Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  if (flags & BF_RIGHT) Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
  if (r.left > r.right) r.right = r.left;
  if (r.top > r.bottom) r.bottom = r.top;
}

// Draws an edge on a surface rectangle and returns the rectangle left inside it.
RECT DrawEdgeOn(const DeviceContext& dc, RECT r, UINT edge, UINT flags) {
  const UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (flags & BF_MONO) {
    if (outer) Ring(dc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME, flags);
    if (inner) Ring(dc, r, COLOR_WINDOW, COLOR_WINDOW, flags);
  } else if (flags & BF_FLAT) {
    if (outer) Ring(dc, r, COLOR_BTNSHADOW, COLOR_BTNSHADOW, flags);
    if (inner) Ring(dc, r, COLOR_BTNFACE, COLOR_BTNFACE, flags);
  } else {
    if (outer == BDR_RAISEDOUTER) Ring(dc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW, flags);
    if (outer == BDR_SUNKENOUTER) Ring(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, flags);
    if (inner == BDR_RAISEDINNER) Ring(dc, r, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, flags);
    if (inner == BDR_SUNKENINNER) Ring(dc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT, flags);
  }
  if (flags & BF_MIDDLE) Fill(dc, r, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
  return r;
}

// A filled triangle pointing in `direction` (DFCS_SCROLLUP .. DFCS_SCROLLRIGHT), centred in `box`.
void Arrow(const DeviceContext& dc, const RECT& box, UINT direction, long long shift, int sysColor) {
  const long long w = box.right - box.left, h = box.bottom - box.top;
  const long long k = std::max(1LL, std::min(w, h) / 4);
  const long long cx = box.left + (w - 1) / 2 + shift, cy = box.top + (h - 1) / 2 + shift;
  for (long long i = 0; i < k; ++i) {
    switch (direction) {
      case DFCS_SCROLLUP:
        Fill(dc, RECT{LONG(cx - i), LONG(cy - k / 2 + i), LONG(cx + i + 1), LONG(cy - k / 2 + i + 1)}, sysColor);
        break;
      case DFCS_SCROLLDOWN:
        Fill(dc, RECT{LONG(cx - (k - 1 - i)), LONG(cy - k / 2 + i), LONG(cx + (k - 1 - i) + 1), LONG(cy - k / 2 + i + 1)},
             sysColor);
        break;
      case DFCS_SCROLLLEFT:
        Fill(dc, RECT{LONG(cx - k / 2 + i), LONG(cy - i), LONG(cx - k / 2 + i + 1), LONG(cy + i + 1)}, sysColor);
        break;
      default:
        Fill(dc, RECT{LONG(cx - k / 2 + i), LONG(cy - (k - 1 - i)), LONG(cx - k / 2 + i + 1), LONG(cy + (k - 1 - i) + 1)},
             sysColor);
        break;
    }
  }
}

// Three etched diagonal lines in the bottom-right square of `box`.
void SizeGrip(const DeviceContext& dc, const RECT& box) {
  Fill(dc, box, COLOR_BTNFACE);
  const LONG size = std::min(box.right - box.left, box.bottom - box.top);
  for (LONG y = box.bottom - size; y < box.bottom; ++y) {
    for (LONG x = box.right - size; x < box.right; ++x) {
      const LONG d = (box.right - 1 - x) + (box.bottom - 1 - y) - 1;
      if (d < 0 || d >= 12) continue;
      if (d % 4 == 0) Fill(dc, RECT{x, y, x + 1, y + 1}, COLOR_BTNHIGHLIGHT);
      if (d % 4 == 1 || d % 4 == 2) Fill(dc, RECT{x, y, x + 1, y + 1}, COLOR_BTNSHADOW);
    }
  }
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags) {
  auto dc = DcFrom(hdc, "DrawEdge");
  if (!dc || !rect) return FALSE;
  if (flags & BF_DIAGONAL) {
    kGdiLog("DrawEdge: diagonal edges are not supported");
    return FALSE;
  }
  const RECT r = dc->SurfaceRect(rect->left, rect->top, rect->right, rect->bottom);
  const RECT inside = DrawEdgeOn(*dc, r, edge, flags);
  if (flags & BF_ADJUST) {
    rect->left += inside.left - r.left;
    rect->top += inside.top - r.top;
    rect->right += inside.right - r.right;
    rect->bottom += inside.bottom - r.bottom;
  }
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
  auto dc = DcFrom(hdc, "DrawFrameControl");
  if (!dc || !rect) return FALSE;
  if (type != DFC_SCROLL) {
    kGdiLog.printf("DrawFrameControl: type %u is not supported", type);
    return FALSE;
  }
  const RECT r = dc->SurfaceRect(rect->left, rect->top, rect->right, rect->bottom);
  const UINT part = state & 0xFF;
  if (part == DFCS_SCROLLSIZEGRIP || part == DFCS_SCROLLSIZEGRIPRIGHT) {
    SizeGrip(*dc, r);
    return TRUE;
  }
  UINT direction = part == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : part;
  if (direction > DFCS_SCROLLRIGHT) {
    kGdiLog.printf("DrawFrameControl: scroll part %u is not supported", part);
    return FALSE;
  }
  const bool pushed = state & DFCS_PUSHED;
  RECT inside;
  if (pushed)
    inside = DrawEdgeOn(*dc, r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_MIDDLE);
  else
    inside = DrawEdgeOn(*dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0));
  (void)inside;
  const long long shift = pushed ? 1 : 0;
  if (state & DFCS_INACTIVE) {
    // The embossed arrow is a shadow over a light fringe; on a dark face the shadow vanishes and
    // only the fringe shows, so there the arrow is plain, in the disabled text colour.
    if (IsDarkColor(TColor(GetSysColor(COLOR_BTNFACE)))) {
      Arrow(*dc, r, direction, shift, COLOR_GRAYTEXT);
    } else {
      Arrow(*dc, r, direction, shift + 1, COLOR_BTNHIGHLIGHT);
      Arrow(*dc, r, direction, shift, COLOR_BTNSHADOW);
    }
  } else {
    Arrow(*dc, r, direction, shift, COLOR_BTNTEXT);
  }
  return TRUE;
}
