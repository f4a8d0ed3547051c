// The program's own pictures, compiled in from res/: bitmaps, icons, cursors and PNG pictures found by name, as
// Windows finds resources in the program's module. Names compare without regard to case.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "win32/Pictures.h"
#include "win32/Types.h"

namespace platform::resources {

enum class ResourceKind { Bitmap, Icon, Cursor, Png };

struct Resource {
  std::string_view name;
  ResourceKind kind;
  std::span<const std::uint8_t> data;  // the file as it lies in res/
};

std::optional<Resource> FindResource(std::string_view name, ResourceKind kind);
std::vector<Resource> AllResources();

// A bitmap resource decoded; an error names the resource when it is missing or malformed.
pictures::PictureResult LoadResourceBitmap(std::string_view name);
// A PNG picture resource decoded (alpha kept); an error names the resource when it is missing or malformed.
pictures::PictureResult LoadResourcePng(std::string_view name);
// An icon or cursor resource decoded with all its images.
pictures::IconFileResult LoadResourceIcons(std::string_view name, ResourceKind kind);

}  // namespace platform::resources

// A bitmap resource as a 32-bit device bitmap; null (and a log line) when there is none by that name.
// Any module handle means the program's own; `name` may be an integer identifier (MAKEINTRESOURCE),
// which the program does not use and which finds nothing.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
