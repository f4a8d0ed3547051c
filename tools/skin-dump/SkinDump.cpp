// skin-dump: loads a skin INI file with its pictures, or a compressed stored skin (.skn), and prints
// the model (sections, pictures with sizes, areas, records by class with their values). Exits 1
// with the reason when the skin does not load, 2 on wrong usage. How the skins of the program are
// checked. With --record-keys it prints the listing of the record tables instead.

#include <cstdio>
#include <cstring>
#include <string>

#include "skin/data/SkinData.h"
#include "skin/data/SkinDescription.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

constexpr const char* kRequired[] = {"VERSION", "PICTURES", "FORMINFO", "SKINOBJECTS", "SKINCONTROLS"};

int Usage() {
  std::fprintf(stderr, "usage: skin-dump SKIN.ini | SKIN.skn | --record-keys\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) return Usage();
  const std::string path = argv[1];
  if (path == "--record-keys") {
    const std::string text = SkinData::DescribeRecordTables();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  try {
    TspSkinData skin(nullptr);
    if (SameText(ExtractFileExt(path), ".skn")) {
      if (!skin.LoadFromCompressedFile(path)) {
        std::fprintf(stderr, "skin-dump: %s does not load: its version is above 3\n", path.c_str());
        return 1;
      }
    } else if (!skin.LoadFromFile(path)) {
      // Say which required section is missing: the load itself only refuses.
      std::string missing;
      try {
        TMemIniFile ini(path);
        for (const char* section : kRequired)
          if (!ini.SectionExists(section)) missing += std::string(missing.empty() ? "" : ", ") + "[" + section + "]";
      } catch (const Exception& e) {
        missing = e.Message;
      }
      std::fprintf(stderr, "skin-dump: %s does not load: %s\n", path.c_str(),
                   missing.empty() ? "the file cannot be read" : ("required section missing: " + missing).c_str());
      return 1;
    }
    const std::string text = SkinData::DescribeSkin(skin);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::printf("records: %zu objects, %zu controls, %zu areas, %zu active pictures\n", skin.ObjectRecords.size(),
                skin.ControlRecords.size(), skin.AreaRecords.size(), skin.ActivePictures.size());
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "skin-dump: %s does not load: %s\n", path.c_str(), e.Message.c_str());
    return 1;
  }
}
