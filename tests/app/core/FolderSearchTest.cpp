// The folder search on its worker thread: which files a file type finds, the order folders are
// walked, one report per file, links to folders not followed, a folder gone before its turn
// skipped, and stopping or freeing a running search.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/FolderSearch.h"
#include "testsupport/TempDir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders first, since an ofstream makes none and would fail without a
// word. The default content is a single byte, which the size check on x.mpg counts on.
void Touch(const std::string& path, const std::string& content = "x") {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << content;
}

// Records the reports in order, as the dialog would show them.
class Recorder : public SearchCallBackBase {
 public:
  void FileFound(const std::string& path) override { files.push_back(path); }
  void FolderEntered(const std::string& path) override {
    // The path is stored before the hook runs, so a hook that reads folders.size() already counts
    // the folder being reported.
    folders.push_back(path);
    if (onFolder) onFolder(path);
  }
  std::vector<std::string> files, folders;
  std::function<void(const std::string&)> onFolder;
};

// The text must match a type's text exactly. An unknown one marks the test as failed but doesn't
// stop it: the caller goes on with empty masks.
std::string Masks(const char* text) {
  for (const VideoFileType& type : VideoFileTypes())
    if (std::string(type.text) == text) return type.masks;
  ADD_FAILURE() << "no file type " << text;
  return {};
}

// Runs a search to its end on this (the GUI) thread, which runs the reports while it waits.
std::vector<SearchResultItem> Search(Recorder& recorder, const std::string& folders, const std::string& masks,
                                  bool subfolders) {
  // The thread is handed the addresses of results and limits, so both are declared before it and
  // outlive it.
  std::vector<SearchResultItem> results;
  const std::vector<const SearchLimit*> limits;
  TSearchFileThread thread(&recorder, subfolders, folders, masks, &results, &limits);
  thread.Start();
  thread.WaitFor();
  return results;
}

TEST(FolderSearchThreads, AFileTypeFindsItsExtensionsInAnyCaseAndNoLongerOne) {
  testsupport::TempDir dir;
  // x.mpga is there to catch a match by prefix: it begins with .mpg but is neither of the type's
  // extensions.
  for (const char* name : {"x.mpg", "x.MPEG", "x.mpga", "y.avi", "z.Mpg"}) Touch(dir / name);
  fs::create_directories(dir / "folder.mpg");
  Recorder recorder;
  const auto results = Search(recorder, dir.path(), Masks("MPEG1/2 Files(*.mpg, *.mpeg)"), false);
  // The mask *.mpg gives x.mpg and z.Mpg, then *.mpeg gives x.MPEG. Sorting by name alone would
  // put x.MPEG ahead of z.Mpg.
  EXPECT_EQ(recorder.files, (std::vector<std::string>{dir / "x.mpg", dir / "z.Mpg", dir / "x.MPEG"}))
      << "mask order, then name order; a folder named like a video is no file";
  // An assertion that ends the test, because the lines below index results[0].
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].name, "x.mpg");
  EXPECT_EQ(results[0].size, 1);
  EXPECT_EQ(VideoFileTypes().size(), 12u);
}

TEST(FolderSearchThreads, SubfoldersAreWalkedLastFoundFirstAndOnlyWhenAsked) {
  testsupport::TempDir dir;
  const std::string a = dir / "A/";
  Touch(a + "a.avi");
  Touch(a + "B/b.avi");
  Touch(a + "C/c.avi");
  Touch(a + "C/D/d.avi");
  {
    Recorder recorder;
    Search(recorder, a, "*.avi", false);
    EXPECT_EQ(recorder.folders, (std::vector<std::string>{a}));
    EXPECT_EQ(recorder.files, (std::vector<std::string>{a + "a.avi"}));
  }
  Recorder recorder;
  Search(recorder, dir / "A", "*.avi", true);  // the trailing "/" is added
  // A finds B, then C. C is taken first and finds D, which is now the last found and so goes
  // before B.
  EXPECT_EQ(recorder.folders, (std::vector<std::string>{a, a + "C/", a + "C/D/", a + "B/"}));
  EXPECT_EQ(recorder.files, (std::vector<std::string>{a + "a.avi", a + "C/c.avi", a + "C/D/d.avi", a + "B/b.avi"}));
}

TEST(FolderSearchThreads, AFolderNamedTwiceIsSearchedOnceAndEachFileReportedOnce) {
  testsupport::TempDir dir;
  Touch(dir / "one.avi");
  Recorder recorder;
  // The folder is named three times, with spaces around the second semicolon. The two masks differ
  // only in case, so both fit one.avi.
  const auto results = Search(recorder, dir.path() + ";" + dir.path() + " ; " + dir / "", "*.avi;*.AVI", false);
  EXPECT_EQ(recorder.folders.size(), 1u);
  EXPECT_EQ(recorder.files, (std::vector<std::string>{dir / "one.avi"})) << "two masks, one file";
  EXPECT_EQ(results.size(), 1u);
}

TEST(FolderSearchThreads, ALinkBackToAnAncestorIsNotFollowedButLinkedFilesAreFound) {
  testsupport::TempDir dir;
  Touch(dir / "top/clip.avi");
  // A walk that followed this link would enter top/loop, then top/loop/loop, and so on.
  fs::create_directory_symlink(dir / "top", dir / "top/loop");
  fs::create_symlink(dir / "top/clip.avi", dir / "top/linked.avi");
  Recorder recorder;
  Search(recorder, dir / "top", "*.avi", true);
  EXPECT_EQ(recorder.folders, (std::vector<std::string>{dir / "top/"}));
  EXPECT_EQ(recorder.files, (std::vector<std::string>{dir / "top/clip.avi", dir / "top/linked.avi"}));
}

TEST(FolderSearchThreads, AFolderRemovedWhileWaitingIsSkippedAndTheSearchGoesOn) {
  testsupport::TempDir dir;
  const std::string a = dir / "A/";
  Touch(a + "B/b.avi");
  Touch(a + "C/c.avi");
  Recorder recorder;
  // C is entered first; B, still waiting on the stack, goes meanwhile.
  recorder.onFolder = [&](const std::string& folder) {
    if (folder == a + "C/") fs::remove_all(a + "B");
  };
  Search(recorder, a, "*.avi", true);
  // B is still reported as entered although it is gone by then; only its file is missing.
  EXPECT_EQ(recorder.folders, (std::vector<std::string>{a, a + "C/", a + "B/"}));
  EXPECT_EQ(recorder.files, (std::vector<std::string>{a + "C/c.avi"}));
}

TEST(FolderSearchThreads, AStoppedSearchReportsNothingMoreAndEndsByItself) {
  testsupport::TempDir dir;
  for (int i = 0; i < 30; ++i) Touch(dir / ("f" + std::to_string(i) + "/clip.avi"));
  Recorder recorder;
  std::vector<SearchResultItem> results;
  // Masks come before folders here, the reverse of the order TSearchFileThread takes them in.
  SearchFileMultithread search(&recorder, "*.avi", dir.path(), {}, true, &results);
  int ended = 0;
  search.OnTerminate = [&](TObject*) { ++ended; };
  SearchFileMultithread* stopper = &search;
  recorder.onFolder = [&](const std::string&) {
    // Stop is called from inside a report, at the third of 31 folders (the root and its 30), so
    // plenty is left that must not be reported.
    if (recorder.folders.size() == 3) stopper->Stop();
  };
  search.Start();
  // The pump's part: reports and the thread's end, until the end was told (bounded).
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The time limit turns a search that never ends into a failed check below instead of a hung
  // test.
  while (ended == 0 && std::chrono::steady_clock::now() < limit) {
    if (!TThread::CheckSynchronize()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(search.Running());
  EXPECT_EQ(recorder.folders.size(), 3u) << "no report after the stop";
  // The root holds no clip of its own, so three entered folders can give two files at most.
  EXPECT_LE(recorder.files.size(), 2u);
  EXPECT_EQ(ended, 1) << "the end is told once";
}

TEST(FolderSearchThreads, FreeingARunningSearchJoinsItWithoutTellingTheOwner) {
  testsupport::TempDir dir;
  for (int i = 0; i < 50; ++i) Touch(dir / ("f" + std::to_string(i) + "/clip.avi"));
  Recorder recorder;
  std::vector<SearchResultItem> results;
  int ended = 0;
  {
    // The inner block frees the search at its closing brace, while recorder, results and ended
    // live on to show any late call.
    SearchFileMultithread search(&recorder, "*.avi", dir.path(), {}, true, &results);
    search.OnTerminate = [&](TObject*) { ++ended; };
    search.Start();
    search.Start();  // a second start ends the first thread before it makes another
  }
  EXPECT_EQ(ended, 0);
  // How many files were reported before the end depends on timing, so the count is noted here and
  // not fixed.
  const size_t reported = recorder.files.size();
  // Runs whatever is still queued for this thread; a report left behind by the freed search would
  // add to the count.
  while (TThread::CheckSynchronize()) {
  }
  EXPECT_EQ(recorder.files.size(), reported) << "nothing reaches the owner once the search is gone";
}

}  // namespace
}  // namespace tarnwick
