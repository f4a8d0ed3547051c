// Stored files found damaged are set aside, never deleted nor overwritten: the user may still want
// what is in them.
#pragma once

#include <string>

struct KeptAside {
  std::string keptAs;  // where the damaged entry now is; empty when it could not be moved
  std::string error;   // why it could not be moved
  explicit operator bool() const { return !keptAs.empty(); }
};

// The first free name of `path` + ".bad", ".bad2", ".bad3"... so that each damaged copy is kept.
std::string FreeDamagedName(const std::string& path);
// Renames `path` (a file, a folder or anything else) to FreeDamagedName(path).
KeptAside KeepDamagedFile(const std::string& path);
