// Rectangle and point helpers and the lenient digit-only parsing of rectangle and point values.

#include "skin/data/Geometry.h"

#include <array>

#include "vcl/SysUtils.h"

namespace SPUtils {

namespace {

bool PtInRectExclusive(const TRect& r, const TPoint& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Splits at "," keeping only digits; surplus fields are dropped so nothing is stored past the
// fields the value has.
template <std::size_t N>
std::array<int, N> ParseFields(const std::string& text) {
  std::array<std::string, N> fields;
  std::size_t current = 0;
  std::string accumulator;
  for (char c : text) {
    if (c == ',') {
      if (current < N) fields[current] = accumulator;
      accumulator.clear();
      ++current;
    } else if (c >= '0' && c <= '9') {
      accumulator += c;
    }
  }
  if (current < N) fields[current] = accumulator;
  std::array<int, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = StrToInt(fields[i]);
  return values;
}

}  // namespace

bool RectInRect(const TRect& inner, const TRect& outer) {
  return PtInRectExclusive(outer, TPoint{inner.left, inner.top}) &&
         PtInRectExclusive(outer, TPoint{inner.right, inner.bottom});
}

TRect RectToCenter(TRect& r, const TRect& bounds) {
  const int width = RectWidth(r);
  const int height = RectHeight(r);
  r.left = bounds.left + (RectWidth(bounds) - width) / 2;
  r.top = bounds.top + (RectHeight(bounds) - height) / 2;
  r.right = r.left + width;
  r.bottom = r.top + height;
  return r;
}

std::string SetRect(const TRect& r) {
  return IntToStr(r.left) + "," + IntToStr(r.top) + "," + IntToStr(r.right) + "," + IntToStr(r.bottom);
}

std::string SetPoint(const TPoint& p) { return IntToStr(p.x) + "," + IntToStr(p.y); }

TRect GetRect(const std::string& text) {
  const auto v = ParseFields<4>(text);
  return TRect{v[0], v[1], v[2], v[3]};
}

TPoint GetPoint(const std::string& text) {
  const auto v = ParseFields<2>(text);
  return TPoint{v[0], v[1]};
}

}  // namespace SPUtils
