// The date helpers of the skinned month calendar.
#pragma once

#include <cstdint>

#include "vcl/SysUtils.h"

namespace SPUtils {

std::uint16_t ExtractDay(TDateTime date);
std::uint16_t ExtractMonth(TDateTime date);
std::uint16_t ExtractYear(TDateTime date);
bool IsLeapYear(int year);
// 28 to 31; 29 for February of a leap year; 0 for a month outside 1..12.
int DaysPerMonth(int year, int month);

}  // namespace SPUtils
