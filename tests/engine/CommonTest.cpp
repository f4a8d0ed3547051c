// The shared helpers: splitting, replacing, folders, regular source files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Common.h"
#include "testsupport/TempDir.h"

namespace {

// Copies the list into a vector, so that a case can be compared with its expected items in one
// step.
std::vector<std::string> Split(const std::string& text, char separator) {
  TStringList list;
  SplitString(text, separator, list);
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
  return items;
}

TEST(SplitString, TrimsItemsKeepsInnerSpacesAndDropsEmptyOnes) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {" *.avi ; *.mpg;;*.wmv ", {"*.avi", "*.mpg", "*.wmv"}},
      {"a  b", {"a  b"}},
      {";;a;", {"a"}},
      {"", {}},
      {"   ", {}},
      {" ; ; ", {}},
      {"x;  y  z  ;", {"x", "y  z"}},
  };
  // The quotes around the text make blanks visible when a case fails.
  for (const Case& c : cases) EXPECT_EQ(Split(c.text, ';'), c.items) << '"' << c.text << '"';
}

TEST(SplitString, AppendsToWhatTheListHolds) {
  TStringList list;
  list.Add("first");
  SplitString("a;b", ';', list);
  // Text ends each item with a line break, the last one too.
  EXPECT_EQ(list.Text(), "first\r\na\r\nb\r\n");
}

TEST(ReplaceFirst, OnlyTheFirstCaseSensitiveOccurrence) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
  };
  // An empty search text leaves the input alone. A plain std::string::find would match it at
  // position 0 and give "Xabc".
  const Case cases[] = {
      {"44 Kbps Music (music)", "(music)", "", "44 Kbps Music "},
      {"abcabc", "b", "X", "aXcabc"},
      {"abc", "B", "X", "abc"},
      {"abc", "zz", "X", "abc"},
      {"abc", "", "X", "abc"},
      {"", "a", "X", ""},
      {"abc", "abc", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceFirst(c.text, c.find, c.replacement), c.expected) << c.text;
}

TEST(Folders, PersonalFolderIsTheXdgDocumentsFolderCreatedWhenMissing) {
  testsupport::TempDir home;
  const char* oldHome = std::getenv("HOME");
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because setenv may invalidate the pointers that getenv returned.
  const std::string savedHome = oldHome ? oldHome : "";
  const std::string savedConfig = oldConfig ? oldConfig : "";
  ::setenv("HOME", home.path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  std::filesystem::create_directories(home / ".config");
  // $HOME stands for the temporary home here, so the expected folder is its Papers.
  testsupport::WriteFile(home / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  const std::string folder = GetPersonalFolder();
  // A variable that was not set before is removed again, since an empty value is not the same as
  // none.
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
  if (oldConfig) ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(folder, home / "Papers");
  // The test never makes Papers, so GetPersonalFolder must have.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
