// The journal of temporary outputs: its lines survive any path, damage loses nothing, and the
// start-up sweep removes only what it records a dead writer of this machine left under its own
// temporary names.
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
      {true, 42, "/v/.clip.converting-42.avi", ""},
      {false, 42, "/v/.clip.converting-42.avi", ""},
      {true, 7, "/odd folder/100% sure\nsecond line\r.x/.a b.converting-7.mp4", ""},
      {true, 7, "/v/.clip.converting-7.avi", "9f2c4e1a7b3d5c60"},
      {false, 8, "/v/ @x/.clip.converting-8.avi", "host-2.lab_b"},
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
    EXPECT_EQ(back[i].machine, entries[i].machine) << i;
  }
  const char* const damaged[] = {
      "+ 42@ /v/.a.converting-42.avi\n",  // a machine sign without a machine
      "+ 42@a/b /v/.a.converting-42.avi\n",
      "+ 42@host%20 /v/.a.converting-42.avi\n",
      "+ 42@host\n",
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

// Whatever path a conversion writes under, the line the journal writes for it is one its reader
// reads back as the same record: a record the reader skipped as damaged would leave its file for
// good. A relative path is recorded where the system puts it; what no line can hold is refused
// and leaves the journal as it was.
TEST(OutputJournal, AJournalWrittenWithEveryKindOfPathReadsBackWhole) {
  testsupport::TempDir data;
  const std::string deep = std::string(200, 'd') + "/";
  std::string veryLong = "/v/";
  for (int i = 0; i < 40; ++i) veryLong += deep;  // far past PATH_MAX: the journal has no limit of its own
  veryLong += ".long.converting-9.mp4";
  struct Case {
    const char* name;
    std::string file;
    std::string recorded;  // empty: refused
  };
  const std::string here = fs::current_path().string() + "/";
  const Case cases[] = {
      {"spaces", "/my videos/ two  spaces /.a b.converting-9.avi", "/my videos/ two  spaces /.a b.converting-9.avi"},
      {"trailing blank", "/v/.end .converting-9.avi ", "/v/.end .converting-9.avi "},
      {"non-ASCII UTF-8", "/vidéos/日本語/.клип ü.converting-9.mp4", "/vidéos/日本語/.клип ü.converting-9.mp4"},
      {"line end", "/v/first\nsecond/.a.converting-9.avi", "/v/first\nsecond/.a.converting-9.avi"},
      {"carriage return", "/v/a\r\n/.a.converting-9.avi\r", "/v/a\r\n/.a.converting-9.avi\r"},
      {"tabs", "/v/\tin\t/.a\t.converting-9.avi", "/v/\tin\t/.a\t.converting-9.avi"},
      {"percent and escapes", "/v/100%/%0A%25/.a.converting-9.avi", "/v/100%/%0A%25/.a.converting-9.avi"},
      {"a line's form inside", "/v/\n- 9 /v/x/.a.converting-9.avi", "/v/\n- 9 /v/x/.a.converting-9.avi"},
      {"very long", veryLong, veryLong},
      {"relative", "out/.a.converting-9.avi", here + "out/.a.converting-9.avi"},
      {"bare name", ".src.converting-9.mp4", here + ".src.converting-9.mp4"},
      {"a NUL", std::string("/v/a") + '\0' + "b/.a.converting-9.avi", ""},
      {"empty", "", ""},
  };
  const std::string path = data / "journal.lst";
  TOutputJournal journal(path);
  std::vector<OutputJournalEntry> written;
  platform::LogCapture log;
  for (const Case& c : cases) {
    const std::string before = testsupport::ReadFile(path);
    EXPECT_EQ(journal.Record(c.file, 9), !c.recorded.empty()) << c.name;
    EXPECT_EQ(journal.Forget(c.file, 9), !c.recorded.empty()) << c.name;
    if (c.recorded.empty()) {
      EXPECT_EQ(testsupport::ReadFile(path), before) << c.name << ": a refused record writes nothing";
      continue;
    }
    written.push_back({true, 9, c.recorded, ThisMachine()});
    written.push_back({false, 9, c.recorded, ThisMachine()});
  }
  int skipped = -1;
  const std::vector<OutputJournalEntry> back = ParseOutputJournal(testsupport::ReadFile(path), &skipped);
  EXPECT_EQ(skipped, 0);
  ASSERT_EQ(back.size(), written.size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].recorded, written[i].recorded) << i;
    EXPECT_EQ(back[i].writer, 9) << i;
    EXPECT_EQ(back[i].file, written[i].file) << i;
    EXPECT_EQ(back[i].machine, ThisMachine()) << i;
  }
  EXPECT_TRUE(PendingOutputs(back).empty()) << "each record was forgotten";
  EXPECT_FALSE(ThisMachine().empty());
  EXPECT_FALSE(journal.Record("/v/.a.converting-0.avi", 0)) << "no process has the id 0";
}

TEST(OutputJournal, AFileIsPendingFromItsRecordToItsForgetting) {
  const std::vector<OutputJournalEntry> entries = {
      {true, 1, "/a", ""}, {true, 2, "/b", ""}, {false, 1, "/a", ""}, {true, 3, "/c", ""}, {true, 1, "/a", ""}, {true, 2, "/b", ""},
  };
  const std::vector<OutputJournalEntry> pending = PendingOutputs(entries);
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0].file, "/a") << "in the order first recorded";
  EXPECT_EQ(pending[1].file, "/b");
  EXPECT_EQ(pending[2].file, "/c");
  EXPECT_TRUE(PendingOutputs({{true, 1, "/a", ""}, {false, 1, "/a", ""}}).empty());
  EXPECT_EQ(PendingOutputs({{true, 1, "/a", ""}, {false, 2, "/a", ""}}).size(), 1u) << "another writer's forgetting";
  EXPECT_EQ(PendingOutputs({{true, 1, "/a", "here"}, {false, 1, "/a", "there"}}).size(), 1u)
      << "the same process id's forgetting on another machine";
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

// Hidden files that look like a dead writer's temporary output lie beside the one the journal
// records: another computer converting into the same shared folder (its process ids say nothing
// here), a copy of the user's, a run whose journal could not be written. Start-up removes the
// recorded one alone, and counts only it.
TEST(OutputJournal, OnlyWhatTheJournalRecordsIsRemovedNotTheFilesBesideIt) {
  testsupport::TempDir data, shared;
  DoomedWriter writer;
  ASSERT_GT(writer.pid(), 0);
  const pid_t dead = writer.pid();
  TOutputJournal journal(data / "journal.lst");
  const std::string recorded = TemporaryOutputPath(shared / "clip.avi", dead);
  ASSERT_TRUE(journal.Record(recorded, dead));
  const std::vector<std::string> beside = {
      TemporaryOutputPath(shared / "clip.avi", dead + 1),
      TemporaryOutputPath(shared / "other computer's.mp4", dead),
      TemporaryOutputPath(shared / "unrecorded", 999999999),
      shared / ".clip.converting-999999998.avi",
      shared / "clip.avi",
      shared / "clip.partial.avi",
  };
  for (const std::string& file : beside) testsupport::WriteFile(file, "x");
  testsupport::WriteFile(recorded, "x");
  writer.Kill();
  platform::LogCapture log;
  EXPECT_EQ(journal.RemoveAbandoned(), 1);
  EXPECT_FALSE(fs::exists(recorded));
  for (const std::string& file : beside) EXPECT_TRUE(fs::exists(file)) << file;
}

// A data folder that two computers share (a home on the network) holds one journal for both:
// another machine's records are its own start's to sweep, whatever process ids they name; a line
// without a machine was written here, by an earlier version.
TEST(OutputJournal, AnotherMachinesRecordsStayWithTheirFiles) {
  testsupport::TempDir data, shared;
  DoomedWriter writer;
  ASSERT_GT(writer.pid(), 0);
  const pid_t dead = writer.pid();
  writer.Kill();
  const std::string theirs = TemporaryOutputPath(shared / "theirs.avi", dead);
  const std::string older = TemporaryOutputPath(shared / "older.avi", dead);
  const std::string ours = TemporaryOutputPath(shared / "ours.avi", dead);
  for (const std::string& file : {theirs, older, ours}) testsupport::WriteFile(file, "x");
  const std::string other = ThisMachine() == "elsewhere" ? "elsewhere2" : "elsewhere";
  testsupport::WriteFile(data / "journal.lst", OutputJournalLine({true, dead, theirs, other}) +
                                                   OutputJournalLine({true, dead, older, ""}) +
                                                   OutputJournalLine({true, dead, ours, ThisMachine()}));
  TOutputJournal journal(data / "journal.lst");
  platform::LogCapture log;
  EXPECT_EQ(journal.RemoveAbandoned(), 2);
  EXPECT_TRUE(fs::exists(theirs));
  EXPECT_FALSE(fs::exists(older));
  EXPECT_FALSE(fs::exists(ours));
  const std::vector<OutputJournalEntry> left = PendingOutputs(ParseOutputJournal(testsupport::ReadFile(data / "journal.lst")));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].file, theirs);
  EXPECT_EQ(left[0].machine, other);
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
