// Writes a skin for a test: the INI file from sections, records by type and keys, and pictures
// generated as coloured rectangles, into a folder (usually a testsupport::TempDir).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skin/data/SkinData.h"

namespace skintest {

using Keys = std::vector<std::pair<std::string, std::string>>;

// A picture of one colour with rectangles painted over it (colours 0xRRGGBB).
struct PictureSpec {
  int width = 16;
  int height = 16;
  std::uint32_t background = 0xC0C0C0;
  struct Fill {
    RECT rect;
    std::uint32_t color;
  };
  std::vector<Fill> fills;
  enum class Format { Bmp, Jpeg } format = Format::Bmp;
};

class SkinBuilder {
 public:
  // The five required sections, each with one key, and no records.
  SkinBuilder();

  // Sets (or replaces) one key; sections and keys keep the order of their first setting.
  SkinBuilder& Set(const std::string& section, const std::string& key, const std::string& value);
  SkinBuilder& Set(const std::string& section, const Keys& keys);
  // Drops a whole section (to make a required one missing).
  SkinBuilder& Remove(const std::string& section);
  // A [SKINOBJECTS] or [SKINCONTROLS] line "name:type" and the keys of section [name].
  SkinBuilder& Object(const std::string& name, const std::string& type, const Keys& keys = {});
  SkinBuilder& Control(const std::string& name, const std::string& type, const Keys& keys = {});
  // A [SKINAREAS] line holding `value` as written ("name:l,t,r,b").
  SkinBuilder& Area(const std::string& value);
  // A picture file written with the skin; `key` in [PICTURES] names it when given.
  SkinBuilder& Picture(const std::string& fileName, const PictureSpec& spec, const std::string& key = "");
  // A picture file appended to the active pictures list.
  SkinBuilder& ActivePicture(const std::string& fileName, const PictureSpec& spec = {});
  // A file with exactly these bytes (lying pictures, cursors).
  SkinBuilder& File(const std::string& fileName, const std::string& bytes);

  // The INI text.
  std::string Text() const;
  // Writes the INI file and every file into `folder` (ending with "/"); returns the INI's path.
  std::string Write(const std::string& folder, const std::string& iniName = "skin.ini") const;

 private:
  struct Section {
    std::string name;
    Keys keys;
  };
  Section& SectionNamed(const std::string& name);
  int NextIndex(const std::string& section, const std::string& countKey);

  std::vector<Section> sections_;
  std::vector<std::pair<std::string, std::string>> files_;
};

// The bytes of a 24-bit BMP or a JPEG of the picture.
std::string EncodePicture(const PictureSpec& spec);
// A picture of one colour with a small rectangle of another, so that its orientation shows.
PictureSpec MarkedPicture(int width, int height, std::uint32_t color);
// A skin that uses every section and a record of every type word, with a form picture, a mask
// and one active picture. Its corner and hit-test points need no correction after reading, so a
// skin written back reads back the same.
SkinBuilder RichSkin();

// Loads the skin at `iniPath` into a new TspSkinData; the load's result in `loaded`.
// The bytes of a small valid cursor file (8 x 8, hot spot 1,2).
std::string CursorFileBytes();

std::unique_ptr<TspSkinData> LoadSkin(const std::string& iniPath, bool* loaded = nullptr);

}  // namespace skintest
