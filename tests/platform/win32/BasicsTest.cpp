// Logging, program and data folders, libraries by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "testsupport/TempDir.h"
#include "win32/DynamicLibrary.h"
#include "win32/Log.h"
#include "win32/Paths.h"

namespace {

// Checks the log sink, the program and data folders, the XDG user folders and the loading of
// libraries by name. These depend on process-wide state, so each test that swaps the sink or an
// environment variable puts the old one back. In the log test the sink is restored before the
// assertions, because a failed ASSERT returns at once and would leave a sink that refers to a dead
// local vector.
TEST(Log, CaptureSinkReceivesSubsystemAndMessage) {
  std::vector<std::pair<std::string, std::string>> lines;
  auto previous = platform::SetLogSink([&](std::string_view s, std::string_view m) { lines.emplace_back(s, m); });
  platform::Logger log("engine");
  log.printf("clamped %d to %d", 500, 384);
  platform::SetLogSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, "engine");
  EXPECT_EQ(lines[0].second, "clamped 500 to 384");
}

TEST(Paths, ProgramFolderHoldsThisExecutable) {
  const std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "win32_tests"));
}

TEST(Paths, DataFolderFollowsOverrideAndReceivesDefaults) {
  testsupport::DataFolderScope data;
  EXPECT_EQ(platform::DataFolder(), data.path());
  // The defaults are expected in the data folder just when the build has placed this file beside
  // the executable.
  if (std::filesystem::exists(platform::ProgramFolder() + "DecoderMode.cfg")) {
    EXPECT_TRUE(std::filesystem::exists(data / "DecoderMode.cfg"));
  }
}

// Sets an environment variable for its lifetime and puts back the previous value.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied into a string before setenv, which may invalidate the pointer from
    // getenv.
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    // An empty optional means the variable did not exist, which differs from existing with an
    // empty value, so it is removed again.
    if (previous_) setenv(name_, previous_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(Paths, XdgUserFoldersFallBackToTheXdgDefaultNames) {
  testsupport::TempDir home;
  ScopedVariable homeVariable("HOME", home.path());
  ScopedVariable configVariable("XDG_CONFIG_HOME", home / "config");
  EXPECT_EQ(platform::XdgUserFolder("DOWNLOAD"), home / "Downloads/");
  EXPECT_EQ(platform::XdgUserFolder("PUBLICSHARE"), home / "Public/");
  EXPECT_EQ(platform::XdgUserFolder("VIDEOS"), home / "Videos/");
  EXPECT_EQ(platform::XdgUserFolder("DOCUMENTS"), home / "Documents/");

  // The same lookup now gives another answer, so the earlier fallback must not be cached. $HOME is
  // expanded and a final slash added: "$HOME/Fetched" becomes home / "Fetched/".
  std::filesystem::create_directories(home / "config");
  std::ofstream(home / "config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n";
  EXPECT_EQ(platform::XdgUserFolder("DOWNLOAD"), home / "Fetched/");
}

TEST(DynamicLibrary, WindowsNamesMapToSharedObjectsInProgramFolder) {
  EXPECT_EQ(platform::LibraryFileFor("Quaverlin.dll"), platform::ProgramFolder() + "libQuaverlin.so");
  // The extension is matched whatever its case, while the stem keeps its own.
  EXPECT_EQ(platform::LibraryFileFor("Gossamel.DLL"), platform::ProgramFolder() + "libGossamel.so");
  EXPECT_EQ(platform::LibraryFileFor("/opt/x/liby.so"), "/opt/x/liby.so");
}

TEST(DynamicLibrary, MissingLibraryAndSymbolGiveNull) {
  auto previous = platform::SetLogSink([](std::string_view, std::string_view) {});
  EXPECT_EQ(LoadLibrary("NoSuchLibrary.dll"), nullptr);
  platform::SetLogSink(previous);
  HMODULE self = LoadLibrary("libTarnwickWin32.so");
  ASSERT_NE(self, nullptr);
  // The symbol is looked up under its mangled C++ name, so moving or renaming that function breaks
  // this check.
  EXPECT_NE(GetProcAddress(self, "_ZN8platform13ProgramFolderB5cxx11Ev"), nullptr);
  EXPECT_EQ(GetProcAddress(self, "NoSuchSymbol"), nullptr);
  EXPECT_TRUE(FreeLibrary(self));
}

}  // namespace
