// Writing test skins: INI text, BMP and JPEG pictures of coloured rectangles.

#include "skintest/SkinBuilder.h"

// libjpeg's header needs the C standard I/O declarations first.
#include <stdio.h>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <filesystem>
#include <stdexcept>

#include "testsupport/TempDir.h"
#include "win32/Pictures.h"

namespace skintest {

namespace {

// Collects a skin as ordered INI sections plus a list of named file contents, and writes both out
// on request. Pictures are encoded to BMP or JPEG bytes as soon as they are added, with each
// pixel's colour taken from the picture's fills. Numbered lists go through one counter helper that
// reads and raises the section's count key, so entries and counts stay in step. The last functions
// build a broad sample skin, load a skin from disk and make a cursor file.
void Put16(std::string& out, unsigned v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
// The low half goes first, so 54 becomes the bytes 36 00 00 00 in hex.
void Put32(std::string& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The scan doesn't stop at the first match, so a later fill paints over an earlier one. Right and
// bottom edges are excluded: the rectangle 1,1,3,2 covers just the pixels (1,1) and (2,1).
std::uint32_t ColorAt(const PictureSpec& spec, int x, int y) {
  std::uint32_t color = spec.background;
  for (const auto& fill : spec.fills)
    if (x >= fill.rect.left && x < fill.rect.right && y >= fill.rect.top && y < fill.rect.bottom) color = fill.color;
  return color;
}

std::string EncodeBmp24(const PictureSpec& spec) {
  // BMP rows are padded to a multiple of 4 bytes: width 30 needs 90 bytes and takes 92.
  const unsigned rowSize = unsigned((spec.width * 3 + 3) / 4 * 4);
  const unsigned imageSize = rowSize * unsigned(spec.height);
  std::string out = "BM";
  // The file size is 54 header bytes plus the rows; a 30 x 20 picture gives 54 + 92 * 20 = 1894.
  Put32(out, 54 + imageSize);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, unsigned(spec.width));
  Put32(out, unsigned(spec.height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, imageSize);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // A positive height in the header means the bottom row is stored first.
  for (int y = spec.height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < spec.width; ++x) {
      const std::uint32_t c = ColorAt(spec, x, y);
      row += char(c & 0xFF);          // blue
      row += char((c >> 8) & 0xFF);   // green
      row += char((c >> 16) & 0xFF);  // red
    }
    row.resize(rowSize, '\0');
    out += row;
  }
  return out;
}

std::string EncodeJpeg(const PictureSpec& spec) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  // The standard error manager ends the process on a fatal libjpeg error, so there is no error
  // path below.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the memory itself; pointer and size are final only after
  // jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(spec.width);
  cinfo.image_height = JDIMENSION(spec.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that must be set before this call.
  jpeg_set_defaults(&cinfo);
  // JPEG is lossy even at this quality, so decoded colours can differ slightly from the specified
  // ones.
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(std::size_t(spec.width) * 3);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = int(cinfo.next_scanline);
    for (int x = 0; x < spec.width; ++x) {
      const std::uint32_t c = ColorAt(spec, x, y);
      row[std::size_t(x) * 3] = (c >> 16) & 0xFF;
      row[std::size_t(x) * 3 + 1] = (c >> 8) & 0xFF;
      row[std::size_t(x) * 3 + 2] = c & 0xFF;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The bytes are copied out before the free, because destroying the compressor leaves the output
  // buffer to the caller.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  free(buffer);
  return out;
}

}  // namespace

std::string EncodePicture(const PictureSpec& spec) {
  return spec.format == PictureSpec::Format::Jpeg ? EncodeJpeg(spec) : EncodeBmp24(spec);
}

// The counts start at 0, so the first object, control or active picture gets number 0.
SkinBuilder::SkinBuilder() {
  Set("VERSION", "skinname", "test skin");
  Set("PICTURES", "activepicturescount", "0");
  Set("FORMINFO", "borderwidth", "0");
  Set("SKINOBJECTS", "count", "0");
  Set("SKINCONTROLS", "count", "0");
}

// Finds a section by exact, case-sensitive name or appends an empty one. The reference points into
// the vector, so it is good only until another section is added or removed.
SkinBuilder::Section& SkinBuilder::SectionNamed(const std::string& name) {
  for (Section& section : sections_)
    if (section.name == name) return section;
  sections_.push_back(Section{name, {}});
  return sections_.back();
}

SkinBuilder& SkinBuilder::Set(const std::string& section, const std::string& key, const std::string& value) {
  Keys& keys = SectionNamed(section).keys;
  for (auto& [k, v] : keys)
    if (k == key) {
      v = value;
      return *this;
    }
  keys.emplace_back(key, value);
  return *this;
}

SkinBuilder& SkinBuilder::Set(const std::string& section, const Keys& keys) {
  for (const auto& [key, value] : keys) Set(section, key, value);
  return *this;
}

// Setting a key of the section afterwards creates it anew, at the end of the INI.
SkinBuilder& SkinBuilder::Remove(const std::string& section) {
  std::erase_if(sections_, [&](const Section& s) { return s.name == section; });
  return *this;
}

// Returns the old count and stores the next: a count of 2 gives number 2 and becomes 3. A missing
// key counts as 0, which is how SKINAREAS starts. A count that isn't a number makes stoi throw.
int SkinBuilder::NextIndex(const std::string& section, const std::string& countKey) {
  int count = 0;
  for (const auto& [k, v] : SectionNamed(section).keys)
    if (k == countKey) count = std::stoi(v);
  Set(section, countKey, std::to_string(count + 1));
  return count;
}

// The first call with "Close" and "stdbutton" writes 0=Close:stdbutton. Without keys no section is
// made, and a name already in use as a section has its keys merged into that one.
SkinBuilder& SkinBuilder::Object(const std::string& name, const std::string& type, const Keys& keys) {
  Set("SKINOBJECTS", std::to_string(NextIndex("SKINOBJECTS", "count")), name + ":" + type);
  if (!keys.empty()) Set(name, keys);
  return *this;
}

SkinBuilder& SkinBuilder::Control(const std::string& name, const std::string& type, const Keys& keys) {
  Set("SKINCONTROLS", std::to_string(NextIndex("SKINCONTROLS", "count")), name + ":" + type);
  if (!keys.empty()) Set(name, keys);
  return *this;
}

SkinBuilder& SkinBuilder::Area(const std::string& value) {
  Set("SKINAREAS", std::to_string(NextIndex("SKINAREAS", "count")), value);
  return *this;
}

// The picture is encoded now, so later changes to the spec have no effect. Without a key the file
// is written but the INI doesn't mention it.
SkinBuilder& SkinBuilder::Picture(const std::string& fileName, const PictureSpec& spec, const std::string& key) {
  files_.emplace_back(fileName, EncodePicture(spec));
  if (!key.empty()) Set("PICTURES", key, fileName);
  return *this;
}

SkinBuilder& SkinBuilder::ActivePicture(const std::string& fileName, const PictureSpec& spec) {
  files_.emplace_back(fileName, EncodePicture(spec));
  Set("PICTURES", std::to_string(NextIndex("PICTURES", "activepicturescount")), fileName);
  return *this;
}

SkinBuilder& SkinBuilder::File(const std::string& fileName, const std::string& bytes) {
  files_.emplace_back(fileName, bytes);
  return *this;
}

std::string SkinBuilder::Text() const {
  std::string text;
  for (const Section& section : sections_) {
    text += "[" + section.name + "]\n";
    for (const auto& [key, value] : section.keys) text += key + "=" + value + "\n";
    text += "\n";
  }
  return text;
}

std::string SkinBuilder::Write(const std::string& folder, const std::string& iniName) const {
  for (const auto& [name, bytes] : files_) {
    const std::filesystem::path path(folder + name);
    // File names may contain subfolders, which are created here.
    std::filesystem::create_directories(path.parent_path());
    testsupport::WriteFile(path.string(), bytes);
  }
  testsupport::WriteFile(folder + iniName, Text());
  return folder + iniName;
}

PictureSpec MarkedPicture(int width, int height, std::uint32_t color) {
  PictureSpec spec;
  spec.width = width;
  spec.height = height;
  spec.background = color;
  // The mark sits near the top left corner, so a flip moves it; it needs a picture of at least 3 x
  // 2 to show whole.
  spec.fills.push_back({RECT{1, 1, 3, 2}, 0x102030});
  return spec;
}

SkinBuilder RichSkin() {
  SkinBuilder builder;
  builder.Set("VERSION", {{"skinname", "Rich"}, {"skinauthor", "Me"}, {"authorurl", "u"}, {"skincomments", "c"}})
      .Picture("form.bmp", MarkedPicture(30, 20, 0xFF00FF), "picture")
      .Picture("mask.bmp", MarkedPicture(30, 20, 0), "mask")
      .ActivePicture("a0.bmp", MarkedPicture(8, 6, 0x00FF00))
      .Set("FORMINFO", {{"clientrect", "3,4,27,18"},
                        {"lefttoppoint", "3,4"},
                        {"righttoppoint", "27,4"},
                        {"leftbottompoint", "3,18"},
                        {"rightbottompoint", "27,18"},
                        {"hittestlefttoppoint", "2,2"},
                        {"hittestrighttoppoint", "28,2"},
                        {"hittestleftbottompoint", "2,19"},
                        {"hittestrightbottompoint", "28,19"},
                        {"stretchtype", "stvert"},
                        {"inactiveeffect", "ieinvert"},
                        {"statusbarname", "status bar"},
                        {"cursorindex", "2"},
                        {"buttonsrect", "-1,2,3,4"}})
      .Set("POPUPWINDOW", {{"windowpictureindex", "0"}, {"itemsrect", "1,1,5,5"}})
      .Set("HINTWINDOW", {{"fontname", "Verdana"}, {"fontstyle", "fsitalic"}})
      .Set("SKINCOLORS", {{"cbtnface", "12632256"}, {"cwindow", "-2147483643"}})
      .Area("FileList:1,2,3,4")
      .Area("Preview Area:5,6,7,8");
  // Objects are named obj0 to obj15 and controls "ctl " plus their type word, so the words both
  // lists share, such as "button", get separate sections.
  int i = 0;
  for (const char* word :
       {"menuitem", "mainmenubaritem", "mainmenuitem", "stdbutton", "mainmenubarbutton", "button", "caption",
        "trackbar", "gauge", "framegauge", "frameregulator", "label", "bitlabel", "switch", "animate", "userobject"})
    builder.Object(std::string("obj") + std::to_string(i++), word, {{"skinrect", "1,2,3,4"}, {"hint", "h"}});
  for (const char* word :
       {"slider",     "bevel",     "panel",    "expanel",      "menubutton", "button",   "checkradio",
        "gauge",      "splitter",  "trackbar", "label",        "stdlabel",   "bitlabel", "frameregulator",
        "framegauge", "animate",   "updown",   "switch",       "grid",       "tab",      "mainmenubar",
        "controlbar", "memo",      "edit",     "checklistbox", "listbox",    "combobox", "scrollbar",
        "spinedit",   "scrollbox", "treeview", "listview",     "richedit"})
    builder.Control(std::string("ctl ") + word, word,
                    {{"fontname", "Tahoma"}, {"skinrect", "2,3,4,5"}, {"fontstyle", "fsbold"}, {"pictureindex", "0"}});
  return builder;
}

// The skin object is returned even when the load reports false, so callers who care must pass
// `loaded`.
std::unique_ptr<TspSkinData> LoadSkin(const std::string& iniPath, bool* loaded) {
  auto skin = std::make_unique<TspSkinData>(nullptr);
  const bool result = skin->LoadFromFile(iniPath);
  if (loaded) *loaded = result;
  return skin;
}

std::string CursorFileBytes() {
  platform::pictures::IconFile file;
  file.cursor = true;
  platform::pictures::IconImage image;
  image.width = 8;
  image.height = 8;
  // One entry per pixel, 8 x 8 = 64, in both the colour and the mask.
  image.color.assign(64, 0xFF000000);
  image.mask.assign(64, 0);
  image.hotSpot = POINT{1, 2};
  file.images.push_back(image);
  const auto bytes = platform::pictures::EncodeIconFile(file);
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace skintest
