// The journal of temporary outputs: its lines survive any path, damage loses nothing, and the
// start-up sweep removes only what a dead writer left under its own temporary names.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/OutputFiles.h"
#include "engine/OutputJournal.h"
#include "testsupport/NotAFile.h"
#include "testsupport/TempDir.h"
#include "testsupport/Watchdog.h"
#include "win32/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// A child process that waits to be killed; its id names a writer that is gone once Kill ran.
class DoomedWriter {
 public:
  DoomedWriter() {
    pid_ = ::fork();
    if (pid_ == 0) {
      for (;;) ::pause();
    }
  }
  ~DoomedWriter() { Kill(); }
  pid_t pid() const { return pid_; }
  void Kill() {
    if (pid_ <= 0 || killed_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    killed_ = true;
  }

 private:
  pid_t pid_ = -1;
  bool killed_ = false;
};

TEST(OutputJournal, LinesCarryAnyPathAndDamagedOnesAreSkipped) {
  const std::vector<OutputJournalEntry> entries = {
      {true, 42, "/v/.clip.converting-42.avi"},
      {false, 42, "/v/.clip.converting-42.avi"},
      {true, 7, "/odd folder/100% sure\nsecond line\r.x/.a b.converting-7.mp4"},
  };
  std::string text;
  for (const auto& entry : entries) text += OutputJournalLine(entry);
  int skipped = -1;
  const std::vector<OutputJournalEntry> back = ParseOutputJournal(text, &skipped);
  ASSERT_EQ(back.size(), entries.size());
  EXPECT_EQ(skipped, 0);
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].recorded, entries[i].recorded) << i;
    EXPECT_EQ(back[i].writer, entries[i].writer) << i;
    EXPECT_EQ(back[i].file, entries[i].file) << i;
  }
  const char* const damaged[] = {
      "+ 42 relative/.a.converting-42.avi\n",  // not absolute
      "* 42 /v/.a.converting-42.avi\n",        // no such sign
      "+42 /v/.a.converting-42.avi\n",
      "+ 0 /v/.a.converting-0.avi\n",
      "+ -3 /v/.a.converting-3.avi\n",
      "+ 99999999999 /v/.a.converting-1.avi\n",
      "+ 42 /v/%zz.avi\n",  // a bad escape
      "+ 42 /v/%4\n",
      "+ 42 /v/%00.avi\n",  // a NUL in a path
      "+ 42 \n",
      "\n",
      "+ 42 /v/.cut.converting-42.avi",  // no line end: a write cut short
  };
  for (const char* line : damaged) {
    EXPECT_TRUE(ParseOutputJournal(line, &skipped).empty()) << line;
    EXPECT_EQ(skipped, 1) << line;
  }
  // Damage between good lines loses none of them.
  EXPECT_EQ(ParseOutputJournal(OutputJournalLine(entries[0]) + "garbage\n" + OutputJournalLine(entries[2])).size(), 2u);
}

TEST(OutputJournal, AFileIsPendingFromItsRecordToItsForgetting) {
  const std::vector<OutputJournalEntry> entries = {
      {true, 1, "/a"}, {true, 2, "/b"}, {false, 1, "/a"}, {true, 3, "/c"}, {true, 1, "/a"}, {true, 2, "/b"},
  };
  const std::vector<OutputJournalEntry> pending = PendingOutputs(entries);
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0].file, "/a") << "in the order first recorded";
  EXPECT_EQ(pending[1].file, "/b");
  EXPECT_EQ(pending[2].file, "/c");
  EXPECT_TRUE(PendingOutputs({{true, 1, "/a"}, {false, 1, "/a"}}).empty());
  EXPECT_EQ(PendingOutputs({{true, 1, "/a"}, {false, 2, "/a"}}).size(), 1u) << "another writer's forgetting";
}

// A writer killed while it wrote into two folders: the next start removes both of its temporary
// files and nothing else: not a file the damaged journal names that is not that writer's
// temporary name, not a running writer's file (whose record stays), not a folder.
TEST(OutputJournal, AJournalLeftByAKilledWriterInTwoFoldersIsSweptAndTrustedNoFurther) {
  testsupport::TempDir data, first, second;
  DoomedWriter writer;
  ASSERT_GT(writer.pid(), 0);
  const pid_t dead = writer.pid();
  const pid_t running = ::getppid();
  TOutputJournal journal(data / "journal.lst");
  const std::string inFirst = TemporaryOutputPath(first / "clip.avi", dead);
  const std::string inSecond = TemporaryOutputPath(second / "own name.flv", dead);
  const std::string finished = TemporaryOutputPath(first / "done.avi", dead);
  const std::string users = first / "film.avi";
  const std::string othersName = TemporaryOutputPath(second / "other.avi", dead + 1);
  const std::string live = TemporaryOutputPath(second / "live.avi", running);
  const std::string folder = TemporaryOutputPath(first / "folder.avi", dead);
  for (const std::string& file : {inFirst, inSecond, finished, users, othersName, live}) {
    ASSERT_TRUE(journal.Record(file, file == live ? running : dead)) << file;
    if (file != finished) testsupport::WriteFile(file, "x");
  }
  ASSERT_TRUE(journal.Record(folder, dead));
  fs::create_directory(folder);
  // The finished one was renamed into place and forgotten; a line was cut short by the kill.
  ASSERT_TRUE(journal.Forget(finished, dead));
  testsupport::WriteFile(data / "journal.lst", testsupport::ReadFile(data / "journal.lst") + "garbage\n+ 12");
  // A record after the cut line is whole.
  const std::string late = TemporaryOutputPath(first / "late.mp4", dead);
  ASSERT_TRUE(journal.Record(late, dead));
  testsupport::WriteFile(late, "x");
  writer.Kill();

  platform::LogCapture log;
  EXPECT_EQ(journal.RemoveAbandoned(), 3);
  EXPECT_FALSE(fs::exists(inFirst));
  EXPECT_FALSE(fs::exists(inSecond));
  EXPECT_FALSE(fs::exists(late));
  for (const std::string& kept : {users, othersName, live}) EXPECT_TRUE(fs::exists(kept)) << kept;
  EXPECT_TRUE(fs::is_directory(folder));
  const std::vector<OutputJournalEntry> left = PendingOutputs(ParseOutputJournal(testsupport::ReadFile(data / "journal.lst")));
  ASSERT_EQ(left.size(), 1u) << "only the running writer's record stays";
  EXPECT_EQ(left[0].file, live);
  EXPECT_EQ(journal.RemoveAbandoned(), 0);
  EXPECT_TRUE(fs::exists(live));
}

TEST(OutputJournal, WithoutAJournalOrWhereNoneCanBeWrittenNothingIsLost) {
  testsupport::TempDir data;
  TOutputJournal none(data / "none.lst");
  EXPECT_EQ(none.RemoveAbandoned(), 0);
  EXPECT_FALSE(fs::exists(data / "none.lst"));
  platform::LogCapture log;
  TOutputJournal nowhere(data / "missing/journal.lst");
  EXPECT_FALSE(nowhere.Record("/v/.a.converting-1.avi", 1));
  EXPECT_EQ(log.lines.size(), 1u);
}

// A journal that is no regular file is neither waited on, nor written into, nor replaced: its
// records are lost for the run, the conversions go on, and it stays for the user to see.
TEST(OutputJournal, APipeALinkOrAGiantFileInTheJournalsPlaceHoldsNothingUp) {
  for (const testsupport::NotAFile& entry : testsupport::NotAFiles()) {
    SCOPED_TRACE(entry.name);
    testsupport::TempDir data;
    const std::string path = data / "journal.lst";
    ASSERT_TRUE(entry.make(path));
    struct stat made {};
    ASSERT_EQ(::lstat(path.c_str(), &made), 0);
    testsupport::Watchdog watchdog(std::string("a journal that is ") + entry.name, {path});
    platform::LogCapture log;
    TOutputJournal journal(path);
    EXPECT_EQ(journal.RemoveAbandoned(), 0);
    const bool giant = S_ISREG(made.st_mode);
    // A giant journal is an ordinary file all the same: read as far as a journal goes, it is then
    // rewritten with what it still holds, which is nothing.
    EXPECT_EQ(journal.Record("/v/.a.converting-1.avi", 1), giant);
    struct stat after {};
    if (!giant) {
      ASSERT_EQ(::lstat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT) << "it is as it was";
      EXPECT_FALSE(log.lines.empty()) << "the reason is in the log";
    }
  }
}

}  // namespace
