// The non-client bevel: the room it takes and its drawing inside the window's border.
#include "vcl/NonClientBevel.h"

#include "win32/Gdi.h"

namespace {

int CutWidth(TPanelBevel cut, int width) { return cut == bvNone ? 0 : width; }

UINT CutEdge(TPanelBevel cut, bool outer) {
  switch (cut) {
    case bvLowered: return outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
    case bvRaised: return outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
    default: return 0;
  }
}

}  // namespace

void TNonClientBevelSettings::CalcSize(RECT& client) const {
  if (kind == bkNone) return;
  const int size = CutWidth(inner, width) + CutWidth(outer, width);
  if (edges.Contains(beLeft)) client.left += size;
  if (edges.Contains(beTop)) client.top += size;
  if (edges.Contains(beRight)) client.right -= size;
  if (edges.Contains(beBottom)) client.bottom -= size;
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
}

void TNonClientBevelSettings::Paint(HWND window) const {
  if (kind == bkNone) return;
  RECT outerRect{}, clientRect{};
  GetWindowRect(window, &outerRect);
  // The bevel lies just outside the client area: start from the client rectangle, grown back.
  GetClientRect(window, &clientRect);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  OffsetRect(&clientRect, origin.x - outerRect.left, origin.y - outerRect.top);
  const int size = CutWidth(inner, width) + CutWidth(outer, width);
  RECT r = clientRect;
  if (edges.Contains(beLeft)) r.left -= size;
  if (edges.Contains(beTop)) r.top -= size;
  if (edges.Contains(beRight)) r.right += size;
  if (edges.Contains(beBottom)) r.bottom += size;
  UINT flags = (edges.Contains(beLeft) ? BF_LEFT : 0) | (edges.Contains(beTop) ? BF_TOP : 0) |
               (edges.Contains(beRight) ? BF_RIGHT : 0) | (edges.Contains(beBottom) ? BF_BOTTOM : 0);
  if (kind == bkSoft) flags |= BF_SOFT;
  if (kind == bkFlat) flags |= BF_FLAT;
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  // Each pixel of width is one more pass of the cut, outside in.
  for (int pass = 0; pass < width; ++pass) {
    const UINT edge = CutEdge(outer, true);
    if (edge) DrawEdge(dc, &r, edge, flags | BF_ADJUST);
  }
  for (int pass = 0; pass < width; ++pass) {
    const UINT edge = CutEdge(inner, false);
    if (edge) DrawEdge(dc, &r, edge, flags | BF_ADJUST);
  }
  ReleaseDC(window, dc);
}
