// Writes the seed corpus of the stored-skin fuzz target (tests/fuzz/corpus/stored_skin) into a
// folder: skins made by the test skin builder, packed as .skn files the way the tests pack them, and
// their inflated payloads ("P" and the payload, the target's second form of input).

#include <cstdio>
#include <string>

#include "skin/data/CompressedStoredSkin.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/TempDir.h"

namespace {

void WriteSeeds(const skintest::SkinBuilder& builder, const std::string& name, const std::string& out) {
  testsupport::TempDir folder;
  TspCompressedStoredSkin stored(nullptr);
  stored.LoadFromIniFile(builder.Write(folder.path()));
  stored.SaveToCompressFile(out + "seed-" + name + ".skn");
  TMemoryStream payload;
  payload.WriteByte('P');
  stored.DeCompressToStream(payload);
  payload.SaveToFile(out + "seed-" + name + ".payload");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stored-skin-seeds FOLDER/\n");
    return 2;
  }
  std::string out = argv[1];
  if (out.empty() || out.back() != '/') out += '/';
  try {
    skintest::SkinBuilder minimal;
    WriteSeeds(minimal, "minimal", out);

    skintest::SkinBuilder small;
    small.Picture("form.bmp", skintest::MarkedPicture(6, 4, 0xFF00FF), "picture")
        .Picture("mask.bmp", skintest::MarkedPicture(6, 4, 0), "mask")
        .Picture("roll.bmp", skintest::MarkedPicture(6, 2, 0x00FF00), "rolluppicture")
        .ActivePicture("a.bmp", skintest::MarkedPicture(3, 3, 0x0000FF))
        .Area("FileList:1,2,3,4")
        .Object("close", "button", {{"skinrect", "1,1,3,3"}})
        .Control("edit", "edit", {{"skinrect", "0,0,2,2"}, {"fontname", "Tahoma"}});
    WriteSeeds(small, "small", out);

    WriteSeeds(skintest::RichSkin(), "rich", out);
  } catch (const Exception& e) {
    std::fprintf(stderr, "stored-skin-seeds: %s\n", e.Message.c_str());
    return 1;
  }
  return 0;
}
