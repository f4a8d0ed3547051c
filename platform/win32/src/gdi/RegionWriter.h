// Builds a banded region band by band, merging each band with an identical one right above it.
#pragma once

#include <cstdint>
#include <vector>

#include "win32/Region.h"

namespace platform::gdi {

struct Span {
  LONG left;
  LONG right;
};

class RegionWriter {
 public:
  // Bands must arrive top to bottom without overlap; spans sorted, disjoint and not touching.
  void AddBand(LONG top, LONG bottom, const std::vector<Span>& spans);
  // One pixel row from spans in any order, overlapping or not; rows must arrive top to bottom.
  void AddRow(LONG y, std::vector<Span>& spans);
  Region Finish();

 private:
  Region region_;
  std::size_t lastBandStart_ = SIZE_MAX;
};

}  // namespace platform::gdi
