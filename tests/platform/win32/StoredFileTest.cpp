// Stored files: what stands in a stored file's place without being one (a named pipe, a device, a
// giant file, a folder, a socket) is refused with its reason by every reader of this layer, at
// once and without reading it; the entry itself is left as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/NotAFile.h"
#include "testsupport/TempDir.h"
#include "testsupport/Watchdog.h"
#include "win32/AtomicFile.h"
#include "win32/Ini.h"
#include "win32/IniDocument.h"
#include "win32/Pictures.h"
#include "win32/StoredFile.h"

namespace {

using testsupport::NotAFile;

// The kind of entry at `path`, a link not followed: what a reader must leave as it was.
mode_t KindOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

std::vector<NotAFile> AllNotAFiles() {
  std::vector<NotAFile> all(testsupport::NotAFiles().begin(), testsupport::NotAFiles().end());
  all.insert(all.end(), testsupport::OtherNotAFiles().begin(), testsupport::OtherNotAFiles().end());
  return all;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(StoredFile, WhatIsNoRegularFileIsRefusedByEveryReaderAndLeftAsItWas) {
  for (const NotAFile& entry : AllNotAFiles()) {
    SCOPED_TRACE(entry.name);
    testsupport::TempDir dir;
    const std::string path = dir / "stored.ini";
    ASSERT_TRUE(entry.make(path));
    const mode_t kind = KindOf(path);
    testsupport::Watchdog watchdog(std::string("reading ") + entry.name, {path});

    const platform::StoredFileText text = platform::ReadStoredFile(path);
    EXPECT_EQ(text.state, platform::StoredFileState::Refused);
    EXPECT_TRUE(text.why.OfTheFile());
    EXPECT_TRUE(StartsWith(text.why.Text(), entry.why)) << text.why.Text();
    EXPECT_TRUE(text.text.empty());

    platform::IniDocument document;
    platform::FileRefusal error;
    EXPECT_EQ(document.LoadFile(path, &error), platform::IniDocument::LoadStatus::Unreadable);
    EXPECT_EQ(error, text.why);

    char buffer[64] = "untouched";
    EXPECT_EQ(GetPrivateProfileString("s", "k", "fallback", buffer, sizeof buffer, path.c_str()), 8u);
    EXPECT_STREQ(buffer, "fallback");
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 42, path.c_str()), 42u);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", path.c_str())) << "an edit of what was not read";

    std::vector<std::uint8_t> bytes;
    platform::FileRefusal picture;
    EXPECT_FALSE(platform::pictures::ReadWholeFile(path, bytes, picture));
    EXPECT_EQ(picture.Who(), text.why.Who()) << "only the limit is the reader's own";
    EXPECT_TRUE(StartsWith(picture.Text(), entry.why)) << picture.Text();
    EXPECT_TRUE(bytes.empty());

    EXPECT_EQ(KindOf(path), kind) << "the entry is as it was";
    // A whole new file may replace a giant one, but nothing replaces a pipe, a device or a folder.
    if (kind != S_IFREG) {
      EXPECT_FALSE(platform::SaveFileAtomically(path, "[s]\nk=v\n"));
      EXPECT_EQ(KindOf(path), kind);
    }
  }
}

TEST(StoredFile, TheSizeLimitIsTheReadersAndALinkIsFollowedUnlessRefused) {
  testsupport::TempDir dir;
  const std::string file = dir / "file.ini";
  testsupport::WriteFile(file, "[s]\nk=12345\n");
  const std::string link = dir / "link.ini";
  ASSERT_EQ(::symlink("file.ini", link.c_str()), 0);
  struct Case {
    const char* name;
    std::string path;
    int flags;
    std::uint64_t limit;
    platform::StoredFileState state;
    const char* why;
  };
  const Case cases[] = {
      {"a file within its limit", file, O_RDONLY, 12, platform::StoredFileState::Opened, ""},
      {"a file a byte past its limit", file, O_RDONLY, 11, platform::StoredFileState::Refused,
       "is larger than the 11 bytes accepted"},
      {"a link to a file, followed", link, O_RDONLY, 100, platform::StoredFileState::Opened, ""},
      {"a link where links are refused", link, O_RDONLY | O_NOFOLLOW, 100, platform::StoredFileState::Refused,
       "is a symbolic link, not a regular file"},
      {"nothing there", dir / "none.ini", O_RDONLY, 100, platform::StoredFileState::Missing,
       "No such file or directory"},
      {"nothing there, made", dir / "made.ini", O_RDWR | O_CREAT, 100, platform::StoredFileState::Opened, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::StoredFile opened = platform::OpenStoredFile(c.path, c.flags, c.limit);
    EXPECT_EQ(opened.State(), c.state);
    EXPECT_EQ(opened.Why().Text(), c.why);
    EXPECT_EQ(opened.IsOpen(), c.state == platform::StoredFileState::Opened);
  }
  // Opened, it reads as usual, and its descriptor blocks again (a read of a regular file never
  // returns EAGAIN, but the flag would leak into whoever takes the descriptor).
  platform::StoredFile opened = platform::OpenStoredFile(file, O_RDONLY);
  ASSERT_TRUE(opened.IsOpen());
  EXPECT_EQ(::fcntl(opened.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(::fcntl(opened.Descriptor(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  std::string contents = "before:";
  ASSERT_TRUE(opened.ReadToEnd(contents));
  EXPECT_EQ(contents, "before:[s]\nk=12345\n");
  EXPECT_EQ(opened.Size(), 12u);
}

// A file that grows past the limit after it was opened is refused too, and none of it is kept.
TEST(StoredFile, AFileGrownPastItsLimitWhileOpenIsRefused) {
  testsupport::TempDir dir;
  const std::string file = dir / "growing.ini";
  testsupport::WriteFile(file, "small");
  platform::StoredFile opened = platform::OpenStoredFile(file, O_RDONLY, 100);
  ASSERT_TRUE(opened.IsOpen());
  testsupport::WriteFile(file, std::string(300, 'x'));
  std::string contents = "kept";
  EXPECT_FALSE(opened.ReadToEnd(contents));
  EXPECT_EQ(contents, "kept");
  EXPECT_EQ(opened.Why(), platform::FileRefusal::OfSize(100));
  EXPECT_EQ(opened.Why().Text(), "is larger than the 100 bytes accepted");
}

// Whose reason it is decides the words, whatever the words are: a system's error that happens to
// start like one of ours is still said as the system's.
TEST(StoredFile, AReasonIsSaidByWhoseItIs) {
  using platform::FileKind;
  using platform::FileRefusal;
  struct Case {
    const char* name;
    FileRefusal why;
    const char* said;
    const char* sentence;
  };
  const Case cases[] = {
      {"a named pipe", FileRefusal::OfKind(FileKind::NamedPipe), "it is a named pipe, not a regular file",
       "It is a named pipe, not a regular file"},
      {"a folder", FileRefusal::OfKind(FileKind::Folder), "it is a folder", "It is a folder"},
      {"a device", FileRefusal::OfKind(FileKind::Device), "it is a device, not a regular file",
       "It is a device, not a regular file"},
      {"of another kind", FileRefusal::OfKind(FileKind::Other), "it is not a regular file", "It is not a regular file"},
      {"too large", FileRefusal::OfSize(std::uint64_t(16) << 20), "it is larger than the 16 MB accepted",
       "It is larger than the 16 MB accepted"},
      {"the system's", FileRefusal::OfSystem(EACCES), "it cannot be read: Permission denied", "Permission denied"},
      {"the system's, worded like ours", FileRefusal::OfSystem(EISDIR), "it cannot be read: Is a directory",
       "Is a directory"},
      {"nothing refused", FileRefusal(), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.why.Said(), c.said);
    EXPECT_EQ(c.why.Sentence(), c.sentence);
  }
  EXPECT_EQ(FileRefusal::OfKind(FileKind::Socket).Said("the picture"), "the picture is a socket, not a regular file");
  EXPECT_EQ(FileRefusal::OfSystem(EACCES).Said("the picture"), "the picture cannot be read: Permission denied");
}

}  // namespace
