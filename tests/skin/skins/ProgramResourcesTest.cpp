// The program's own pictures in the resource table: every name the windows look up, at its size.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "win32/Icons.h"
#include "win32/Resources.h"

using platform::resources::ResourceKind;

namespace {

// Looks pictures, icons and cursors up by name through the platform's resource functions and
// compares what comes back with fixed expectations. Bitmaps run from a table of names and sizes;
// the other kinds run from name lists inside their tests. Load results are tested as booleans
// before their picture or file is dereferenced, so an absent name fails with the loader's error or
// the name instead of a null access.
struct BitmapCase {
  const char* name;
  int width, height;
};

const BitmapCase kBitmaps[] = {
    {"SPLASH", 553, 260},          {"OUTPUT_BANNER", 637, 83},     {"TRIM_START", 9, 9},
    {"TRIM_END", 9, 9},            {"LIST_BACKGROUND", 506, 304},  {"SP_BACK", 16, 16},
    {"SP_UP", 16, 16},             {"SP_NEWFOLDER", 16, 16},       {"SP_LVSTYLE", 16, 16},
    {"SP_STRETCH", 16, 16},        {"SP_PLAY", 16, 16},            {"SP_STOP", 16, 16},
    {"SP_PRIORMONTH", 16, 16},     {"SP_NEXTMONTH", 16, 16},       {"SP_PRIORYEAR", 16, 16},
    {"SP_NEXTYEAR", 16, 16},       {"SP_FLOPPY", 16, 16},          {"SP_HARD", 16, 16},
    {"SP_CDROM", 16, 16},          {"SP_NETWORK", 16, 16},         {"SP_RAM", 16, 11},
    {"SP_OPENFOLDER", 16, 15},     {"SP_CLOSEDFOLDER", 16, 15},    {"SP_CURRENTFOLDER", 16, 15},
};

TEST(ProgramResources, EveryBitmapIsFoundAtItsSize) {
  for (const BitmapCase& c : kBitmaps) {
    SCOPED_TRACE(c.name);
    // The ASSERT below leaves the whole test, so the first name that does not load hides the ones
    // after it; a wrong size is only an EXPECT and lets the loop go on.
    auto picture = platform::resources::LoadResourceBitmap(c.name);
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(c.width, picture.picture->width);
    EXPECT_EQ(c.height, picture.picture->height);
  }
}

TEST(ProgramResources, TrimMarkersKeepTheirTransparentColourInTheCorners) {
  for (const char* name : {"TRIM_START", "TRIM_END"}) {
    auto picture = platform::resources::LoadResourceBitmap(name);
    ASSERT_TRUE(picture) << name;
    // Pixels are stored row by row from the top, so pixel (x, y) is at y * width + x. In a 9 by 9
    // marker the bottom-left pixel is 8 * 9 = 72 and the middle one 4 * 9 + 4 = 40. The mask drops
    // the top byte, leaving the colour alone to be compared.
    const auto& p = *picture.picture;
    // Bottom-left is where the transparent colour is read; the marker itself never uses it.
    const std::uint32_t key = p.pixels[std::size_t(p.height - 1) * p.width] & 0xffffff;
    EXPECT_EQ(0xff00ffu, key) << name;
    EXPECT_NE(key, p.pixels[std::size_t(4) * p.width + 4] & 0xffffff) << name << " has no marker in its middle";
  }
}

TEST(ProgramResources, FormatIconsDecodeAsSixteenBySixteen) {
  for (const char* name : {"FORMAT_3GP", "FORMAT_AVI", "FORMAT_FLV", "FORMAT_MOV", "FORMAT_MP4", "FORMAT_MPEG",
                           "FORMAT_RM", "FORMAT_WMV", "JOB_ROW"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(platform::resources::FindResource(name, ResourceKind::Bitmap)) << "PNG pictures are their own kind";
    auto picture = platform::resources::LoadResourcePng(name);
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(16, picture.picture->width);
    EXPECT_EQ(16, picture.picture->height);
  }
}

TEST(ProgramResources, ShellIconsHoldASmallAndALargeImage) {
  for (const char* name : {"SHELL_FOLDER", "SHELL_OPENFOLDER", "SHELL_FILE", "SHELL_VIDEOFILE", "SHELL_DRIVE",
                           "SHELL_HOME", "SHELL_COMPUTER", "MAINICON"}) {
    SCOPED_TRACE(name);
    auto file = platform::resources::LoadResourceIcons(name, ResourceKind::Icon);
    ASSERT_TRUE(file) << file.error;
    // A set, so the order of the images and several images of one size make no difference; further
    // sizes are allowed.
    std::set<std::pair<int, int>> sizes;
    for (const auto& image : file.file->images) sizes.insert({image.width, image.height});
    EXPECT_TRUE(sizes.count({16, 16}));
    EXPECT_TRUE(sizes.count({32, 32}));
    HICON icon = LoadIcon(nullptr, name);
    EXPECT_NE(nullptr, icon);
    if (icon) DestroyIcon(icon);
  }
}

TEST(ProgramResources, CursorsLoad) {
  for (const char* name : {"EXCOMMON_HANDCURSOR", "EXSPLIT_HORZ", "EXSPLIT_HORZHOTSPOT", "EXSPLIT_VERT",
                           "EXSPLIT_VERTHOTSPOT"}) {
    HCURSOR cursor = LoadCursor(nullptr, name);
    EXPECT_NE(nullptr, cursor) << name;
    if (cursor) DestroyCursor(cursor);
  }
}

}  // namespace
