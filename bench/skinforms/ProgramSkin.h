// The skinned-form benchmarks' skins: the program's own, painted beside the executable by the
// skins target.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "skin/data/SkinData.h"

namespace bench {

// Loads Skin/Tarnwick/`name` into `skin`; says why on stderr when it does not load.
inline bool LoadProgramSkin(TspSkinData& skin, const std::string& name, const char* program) {
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::string ini = (folder / "Skin/Tarnwick" / name).string();
  if (skin.LoadFromFile(ini)) return true;
  std::fprintf(stderr, "%s: %s does not load (build the skins target)\n", program, ini.c_str());
  return false;
}

}  // namespace bench
