// The product's name, version and addresses, in one place for the splash and the about box.
#pragma once

#include <string>

namespace tarnwick {

inline constexpr const char* kVersion = "2.6.0";
inline constexpr const char* kBuild = "20071016";
inline constexpr const char* kCopyright = "Copyright (C) 2007 The Tarnwick developers. All rights reserved.";
inline constexpr const char* kWebSite = "https://tarnwick.example.org/";
inline constexpr const char* kSupportAddress = "support@tarnwick.example.org";

// "Version: 2.6.0(Build: 20071016)": the splash and the about box show the same text.
inline std::string VersionText() { return std::string("Version: ") + kVersion + "(Build: " + kBuild + ")"; }

}  // namespace tarnwick
