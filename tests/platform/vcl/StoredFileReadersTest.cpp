// The class library's readers of files by name (file streams, string lists, both INI files, pictures)
// refuse a named pipe, a device or a giant file in a stored file's place at once, with the reason,
// instead of waiting on the pipe or reading the device until memory runs out.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/NotAFile.h"
#include "testsupport/TempDir.h"
#include "testsupport/Watchdog.h"
#include "vcl/Bitmap.h"
#include "vcl/IniFiles.h"
#include "vcl/Stream.h"
#include "vcl/Strings.h"

namespace {

// The message of what `read` raises; empty when it raises nothing.
template <class Read>
std::string Raised(Read read) {
  try {
    read();
  } catch (const Exception& error) {
    return error.Message.empty() ? "(an empty message)" : error.Message;
  }
  return {};
}

TEST(StoredFileReaders, RefuseWhatIsNoRegularFileWithItsReason) {
  std::vector<testsupport::NotAFile> entries(testsupport::NotAFiles().begin(), testsupport::NotAFiles().end());
  entries.insert(entries.end(), testsupport::OtherNotAFiles().begin(), testsupport::OtherNotAFiles().end());
  for (const testsupport::NotAFile& entry : entries) {
    SCOPED_TRACE(entry.name);
    testsupport::TempDir dir;
    const std::string path = dir / "stored.bmp";
    ASSERT_TRUE(entry.make(path));
    testsupport::Watchdog watchdog(std::string("reading ") + entry.name, {path});
    // The stream only opens: a giant regular file is its reader's to judge.
    const bool giant = std::string(entry.why).rfind("is larger", 0) == 0;
    const std::string stream = Raised([&] { TFileStream file(path, fmOpenRead); });
    if (giant) {
      EXPECT_EQ(stream, "");
    } else {
      EXPECT_EQ(stream.rfind("Cannot open file \"" + path + "\". It " + entry.why, 0), 0u) << stream;
    }
    for (const std::string& raised : {
             Raised([&] { TStringList lines; lines.LoadFromFile(path); }),
             Raised([&] { TMemIniFile ini(path); }),
             Raised([&] { TBitmap picture; picture.LoadFromFile(path); }),
         }) {
      EXPECT_NE(raised.find(path), std::string::npos) << raised;
      EXPECT_NE(raised.find(entry.why), std::string::npos) << raised;
    }
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("s", "k", "fallback"), "fallback");
    EXPECT_NE(Raised([&] { ini.WriteString("s", "k", "v"); }), "") << "what was not read is not written";
  }
}

}  // namespace
