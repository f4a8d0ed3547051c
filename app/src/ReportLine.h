// The per-job report's line formatting, shared by the report and the formats' own lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vcl/SysUtils.h"

namespace tarnwick {

// The report reads the same whatever the process's locale settings are.
template <class... Args>
std::string ReportLine(const std::string& format, Args&&... args) {
  static const TFormatSettings kSettings = [] {
    TFormatSettings settings;
    settings.DecimalSeparator = '.';
    settings.ThousandSeparator = ',';
    return settings;
  }();
  return FormatArgs(format, std::vector<TVarRec>{TVarRec(std::forward<Args>(args))...}, kSettings);
}

inline const char* ReportYesNo(bool value) { return value ? "Yes" : "No"; }

}  // namespace tarnwick
