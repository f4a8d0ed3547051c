// The demos' system colour table: the one the program sets while it runs, from the dialog skin.
#include "testsupport/DemoPalette.h"

#include <cstdio>
#include <filesystem>

#include "skin/data/SkinSystemColors.h"

namespace testsupport::demo {

std::string DialogSkinFile() {
  std::error_code error;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  return error ? std::string() : (folder / "Skin" / "Tarnwick" / "Skin.ini").string();
}

void ApplyDarkSystemColors() {
  const std::string skinFile = DialogSkinFile();
  const SkinData::SystemColorTable table = SkinData::SkinFileSystemColors(skinFile);
  if (table.empty()) {
    std::fprintf(stderr, "the dialog skin %s gives no dark colours: the classic parts keep the light table\n",
                 skinFile.c_str());
    return;
  }
  SkinData::SetSystemColors(table);
}

}  // namespace testsupport::demo
