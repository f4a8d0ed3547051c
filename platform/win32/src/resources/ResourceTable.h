// The table of the program's own pictures that the build generates from res/ (see resources.cmake).
#pragma once

#include <cstddef>

#include "win32/Resources.h"

namespace platform::resources {

struct ResourceRecord {
  const char* name;  // null in the row that ends the table
  ResourceKind kind;
  const unsigned char* data;
  std::size_t size;
};

extern const ResourceRecord kResourceTable[];

}  // namespace platform::resources
