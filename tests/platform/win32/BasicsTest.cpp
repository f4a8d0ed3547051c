// Logging, program and data folders, libraries by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testsupport/TempDir.h"
#include "win32/DynamicLibrary.h"
#include "win32/Log.h"
#include "win32/Paths.h"

namespace {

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
  if (std::filesystem::exists(platform::ProgramFolder() + "DecoderMode.cfg")) {
    EXPECT_TRUE(std::filesystem::exists(data / "DecoderMode.cfg"));
  }
}

TEST(DynamicLibrary, WindowsNamesMapToSharedObjectsInProgramFolder) {
  EXPECT_EQ(platform::LibraryFileFor("Quaverlin.dll"), platform::ProgramFolder() + "libQuaverlin.so");
  EXPECT_EQ(platform::LibraryFileFor("Gossamel.DLL"), platform::ProgramFolder() + "libGossamel.so");
  EXPECT_EQ(platform::LibraryFileFor("/opt/x/liby.so"), "/opt/x/liby.so");
}

TEST(DynamicLibrary, MissingLibraryAndSymbolGiveNull) {
  auto previous = platform::SetLogSink([](std::string_view, std::string_view) {});
  EXPECT_EQ(LoadLibrary("NoSuchLibrary.dll"), nullptr);
  platform::SetLogSink(previous);
  HMODULE self = LoadLibrary("libTarnwickWin32.so");
  ASSERT_NE(self, nullptr);
  EXPECT_NE(GetProcAddress(self, "_ZN8platform13ProgramFolderB5cxx11Ev"), nullptr);
  EXPECT_EQ(GetProcAddress(self, "NoSuchSymbol"), nullptr);
  EXPECT_TRUE(FreeLibrary(self));
}

}  // namespace
