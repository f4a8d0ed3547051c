// Shared helpers of the painting calls: handle checks with their log lines, and rectangle arithmetic.
#pragma once

#include <memory>

#include "Objects.h"
#include "win32/DeviceContext.h"
#include "win32/Log.h"

namespace platform::gdi {

inline constexpr Logger kGdiLog("gdi");

// The DC behind `hdc`, or null with one log line naming the caller.
std::shared_ptr<DeviceContext> DcFrom(HDC hdc, const char* caller);
// The region behind `hrgn`, or null with one log line naming the caller.
std::shared_ptr<RegionObject> RegionFrom(HRGN hrgn, const char* caller);
// The brush behind `hbrush`, including (HBRUSH)(COLOR_xxx + 1); null with a log line.
std::shared_ptr<BrushObject> BrushFrom(HBRUSH hbrush, const char* caller);

// SetSysColors' table half: validates every index first (false and unchanged on a bad one), then
// stores the colours and recolours the system colour brushes behind their handles.
bool StoreSystemColors(int count, const int* elements, const COLORREF* values);

inline bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
         a.bottom < b.bottom ? a.bottom : b.bottom};
  if (IsEmpty(r)) return RECT{};
  return r;
}
inline RECT Normalized(const RECT& r) {
  return RECT{r.left < r.right ? r.left : r.right, r.top < r.bottom ? r.top : r.bottom,
              r.left < r.right ? r.right : r.left, r.top < r.bottom ? r.bottom : r.top};
}

}  // namespace platform::gdi
