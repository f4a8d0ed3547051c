// The program's own images: every name the code asks for exists, every image decodes, and the glyph
// bitmaps have the sizes and depths the controls expect.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "win32/LogCapture.h"
#include "win32/Resources.h"

namespace {

using platform::resources::FindResource;
using platform::resources::ResourceKind;

// `call` holds the function name without its parenthesis, the form that Exists compares.
struct Asked {
  std::string name;
  std::string call;
};

// The string literals passed first to the calls that load images by name, in C++ source text.
std::vector<Asked> NamesAskedFor(const std::string& text) {
  // The trailing parenthesis belongs to the search text, so a longer identifier that merely begins
  // with one of these names does not match.
  static const char* const kCalls[] = {"LoadResourceBitmap(", "LoadBitmap(",  "LoadCursor(",
                                       "LoadIcon(",           "LoadImage(",   "LoadFromResourceName(",
                                       "LoadResourceIcons("};
  std::vector<Asked> asked;
  for (const char* call : kCalls) {
    for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
      // Rejects a match that is the tail of a longer identifier, such as LoadIcon inside
      // MyLoadIcon. A preceding ':', '>' or '.' is accepted, so qualified and member calls count.
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
      // The first literal before the call's closing parenthesis.
      int depth = 0;
      // Starts on the call's own opening parenthesis, which raises the depth to 1. Nested calls
      // are entered: LoadImage(nullptr, Join("a", "b"), ...) yields "a".
      for (std::size_t i = at + std::strlen(call) - 1; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        // The call closed without a literal, so its name is computed at run time and nothing is
        // recorded.
        if (text[i] == ')' && --depth == 0) break;
        if (text[i] == '"') {
          const std::size_t end = text.find('"', i + 1);
          if (end == std::string::npos) break;
          asked.push_back({text.substr(i + 1, end - i - 1), std::string(call, std::strlen(call) - 1)});
          break;
        }
      }
    }
  }
  // Results are grouped by the order of kCalls and only then by position in the text.
  return asked;
}

bool Exists(const Asked& asked) {
  if (asked.call == "LoadCursor") return bool(FindResource(asked.name, ResourceKind::Cursor));
  if (asked.call == "LoadIcon") return bool(FindResource(asked.name, ResourceKind::Icon));
  // The kind these two load depends on other arguments, which the scanner does not record, so a
  // resource of any of the three kinds is enough.
  if (asked.call == "LoadImage" || asked.call == "LoadResourceIcons")
    return FindResource(asked.name, ResourceKind::Bitmap) || FindResource(asked.name, ResourceKind::Icon) ||
           FindResource(asked.name, ResourceKind::Cursor);
  return bool(FindResource(asked.name, ResourceKind::Bitmap));
}

TEST(Resources, TheScannerFindsTheNamesOfEveryLoadingCall) {
  const std::string sample =
      "Glyph->LoadFromResourceName(HInstance, \"SP_BACK\");\n"
      "cursor = LoadCursor(HInstance, \"NOT_THERE\"); MyLoadIcon(\"IGNORED\");\n"
      "auto b = platform::resources::LoadResourceBitmap(name);  // no literal: nothing to check\n"
      "LoadImage(nullptr, Join(\"a\", \"b\"), IMAGE_BITMAP, 0, 0, 0);\n";
  const auto asked = NamesAskedFor(sample);
  // Fatal, because the lines below index the result. The order is that of kCalls: LoadCursor,
  // LoadImage, then LoadFromResourceName, although SP_BACK comes first in the sample.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].name, "NOT_THERE");
  EXPECT_FALSE(Exists(asked[0]));
  EXPECT_EQ(asked[1].name, "a");
  EXPECT_EQ(asked[2].name, "SP_BACK");
  EXPECT_TRUE(Exists(asked[2]));
}

TEST(Resources, EveryNameTheCodeAsksForExists) {
  namespace fs = std::filesystem;
  const fs::path root = TARNWICK_SOURCE_DIR;
  int files = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    // Test sources ask for missing names on purpose, so they must not be scanned. The rfind at
    // position 0 is a prefix test that also skips directories such as "build-debug".
    if (it->is_directory() && (name == "tests" || name == "bench" || name == ".git" || name.rfind("build", 0) == 0 ||
                               name == "res")) {
      // Must happen before the iterator advances, as the increment is what would descend into the
      // directory.
      it.disable_recursion_pending();
      continue;
    }
    const std::string extension = it->path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    ++files;
    for (const Asked& asked : NamesAskedFor(text.str()))
      EXPECT_TRUE(Exists(asked)) << it->path() << " asks " << asked.call << " for \"" << asked.name
                                 << "\", which res/ does not hold";
  }
  // Without this a wrong root holding no sources would pass, since the loop would have nothing to
  // check.
  EXPECT_GT(files, 10) << "the source tree was found";
}

// The names and sizes that the skinned controls load.
TEST(Resources, TheControlsGlyphsHaveTheirSizesAndDepths) {
  struct Row {
    const char* name;
    // `bits` is compared with sourceBitsPerPixel, the depth of the stored image, not that of the
    // decoded pixels.
    int width, height, bits;
  } rows[] = {
      {"SP_BACK", 16, 16, 8},         {"SP_UP", 16, 16, 8},           {"SP_NEWFOLDER", 16, 16, 8},
      {"SP_LVSTYLE", 16, 16, 8},      {"SP_STRETCH", 16, 16, 8},      {"SP_PLAY", 16, 16, 4},
      {"SP_STOP", 16, 16, 4},         {"SP_PRIORMONTH", 16, 16, 8},   {"SP_NEXTMONTH", 16, 16, 8},
      {"SP_PRIORYEAR", 16, 16, 8},    {"SP_NEXTYEAR", 16, 16, 8},     {"SP_FLOPPY", 16, 16, 8},
      {"SP_HARD", 16, 16, 8},         {"SP_CDROM", 16, 16, 8},        {"SP_NETWORK", 16, 16, 4},
      {"SP_RAM", 16, 11, 4},          {"SP_OPENFOLDER", 16, 15, 8},   {"SP_CLOSEDFOLDER", 16, 15, 8},
      {"SP_CURRENTFOLDER", 16, 15, 8}, {"SP_BB_UP", 11, 11, 8},       {"SP_BB_DOWN", 11, 11, 8},
      {"SP_HTB", 18, 17, 8},          {"SP_HRL", 10, 8, 8},           {"SP_VTB", 38, 9, 8},
      {"SP_VRL", 8, 10, 8},           {"SP_GRAD_HORZ_IN", 40, 16, 24}, {"SP_GRAD_VERT_INOUT", 40, 16, 24},
      {"SP_BRUSH_CLEAR", 44, 16, 8},  {"SP_BRUSH_DCROSS", 44, 16, 8}, {"SP_PEN_DASHDOTDOT", 44, 15, 8},
      {"SP_PEN1", 40, 16, 8},         {"SP_PEN6", 40, 16, 8},         {"SP_SHADOW1", 20, 20, 8},
      {"SP_SHADOW21", 20, 20, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto picture = platform::resources::LoadResourceBitmap(row.name);
    // Fatal, because the checks below dereference the loaded picture. It ends the whole test, so
    // later rows are not tried after a failed load.
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(picture.picture->width, row.width);
    EXPECT_EQ(picture.picture->height, row.height);
    EXPECT_EQ(picture.picture->sourceBitsPerPixel, row.bits);
  }
  for (const char* cursor : {"EXSPLIT_HORZ", "EXSPLIT_HORZHOTSPOT", "EXSPLIT_VERT", "EXSPLIT_VERTHOTSPOT",
                             "EXCOMMON_HANDCURSOR"}) {
    SCOPED_TRACE(cursor);
    auto file = platform::resources::LoadResourceIcons(cursor, ResourceKind::Cursor);
    ASSERT_TRUE(file) << file.error;
    // The flag tells a cursor file from an icon file, which the same loader also returns.
    EXPECT_TRUE(file.file->cursor);
  }
}

TEST(Resources, EveryResourceDecodesAndLookupIgnoresCase) {
  // Walks the whole table, so a newly added resource is covered without editing this test. Kinds
  // other than Bitmap and Png go to the icon and cursor loader.
  for (const auto& resource : platform::resources::AllResources()) {
    SCOPED_TRACE(std::string(resource.name));
    if (resource.kind == ResourceKind::Bitmap) {
      EXPECT_TRUE(platform::resources::LoadResourceBitmap(resource.name));
    } else if (resource.kind == ResourceKind::Png) {
      EXPECT_TRUE(platform::resources::LoadResourcePng(resource.name));
    } else {
      auto file = platform::resources::LoadResourceIcons(resource.name, resource.kind);
      ASSERT_TRUE(file) << file.error;
      EXPECT_EQ(file.file->cursor, resource.kind == ResourceKind::Cursor);
    }
  }
  EXPECT_TRUE(FindResource("sp_back", ResourceKind::Bitmap));
  EXPECT_FALSE(FindResource("SP_BACK", ResourceKind::Cursor)) << "kinds are separate";
  // Installed only after the loop above, so the single line expected below belongs to the failed
  // lookup alone.
  platform::LogCapture log;
  auto missing = platform::resources::LoadResourceBitmap("SP_NOWHERE");
  EXPECT_FALSE(missing);
  // The error must name the resource, so that a failed load can be traced to the caller's string.
  EXPECT_NE(missing.error.find("SP_NOWHERE"), std::string::npos);
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
