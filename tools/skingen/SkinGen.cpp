// skingen: paints the program's skins and pictures. `skingen PROGRAM_FOLDER` writes
// Skin/Tarnwick/ there; `--res FOLDER` also writes the pictures kept in res/; `--stored FOLDER`
// also packs each painted skin into a compressed stored skin there; `--painted FILE` lists where
// the skins' pictures hold text (PaintedTextLines), for the check that reads the windows.

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "Artwork.h"
#include "Raster.h"
#include "Skins.h"
#include "skin/data/CompressedStoredSkin.h"
#include "win32/AtomicFile.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: skingen [--res RES_FOLDER] [--stored SKN_FOLDER] [--painted FILE] PROGRAM_FOLDER\n");
  return 2;
}

std::string Folder(std::string path) { return path.empty() || path.back() == '/' ? path : path + "/"; }

}  // namespace

int main(int argc, char** argv) {
  std::string res, stored, painted, program;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--res") == 0 && i + 1 < argc) {
      res = Folder(argv[++i]);
    } else if (std::strcmp(argv[i], "--stored") == 0 && i + 1 < argc) {
      stored = Folder(argv[++i]);
    } else if (std::strcmp(argv[i], "--painted") == 0 && i + 1 < argc) {
      painted = argv[++i];
    } else if (argv[i][0] != '-' && program.empty()) {
      program = Folder(argv[i]);
    } else {
      return Usage();
    }
  }
  if (program.empty()) return Usage();
  try {
    skingen::PinFonts();
    const std::string skins = program + "Skin/Tarnwick/";
    std::filesystem::create_directories(skins);
    const auto mainSkin = skingen::BuildMainSkin(), dialogSkin = skingen::BuildDialogSkin();
    skingen::WriteSkin(*mainSkin, skins, "MainSkin.ini");
    skingen::WriteSkin(*dialogSkin, skins, "Skin.ini");
    if (!painted.empty()) {
      const platform::SaveResult saved = platform::SaveFileAtomically(
          painted, skingen::PaintedTextLines(*mainSkin, "MainSkin.ini") + skingen::PaintedTextLines(*dialogSkin, "Skin.ini"));
      if (!saved) throw std::runtime_error("cannot write " + painted + ": " + saved.error);
    }
    if (!res.empty()) skingen::WriteArtwork(res);
    // Packed from the files just written, so that the stored skin holds what the folder holds.
    if (!stored.empty()) {
      std::filesystem::create_directories(stored);
      for (const char* name : {"MainSkin", "Skin"}) {
        TspCompressedStoredSkin packed(nullptr);
        if (!packed.LoadFromIniFile(skins + name + ".ini"))
          throw std::runtime_error(std::string(name) + ".ini does not pack");
        packed.SaveToCompressFile(stored + name + ".skn");
      }
    }
    // No picture ships text that its user cannot read: 4.5:1, 3:1 for large text.
    int illegible = 0;
    for (const skingen::TextReading& r : skingen::TextReadings()) {
      if (r.ratio >= r.needed) continue;
      ++illegible;
      std::fprintf(stderr, "skingen: \"%s\" reads %.2f:1 against its background as painted (needs %.1f; #%06X asked)\n",
                   r.text.c_str(), double(r.ratio), double(r.needed), unsigned(skingen::ToRgb(r.asked)));
    }
    if (illegible) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skingen: %s\n", e.what());
    return 1;
  }
  return 0;
}
