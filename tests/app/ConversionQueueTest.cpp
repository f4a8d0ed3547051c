// The conversion queue without a window: the list's changes and their announcements, typed output
// folders and the targets they give, the run over the fake engine with its temporary names, the
// stop with each answer, closing mid-run, and the progress line's readings against the virtual
// clock.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "FakeCodecEngine.h"
#include "app/ConversionQueue.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/VideoProfile.h"
#include "testsupport/FilePermissions.h"
#include "testsupport/TempDir.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

namespace {

using tarnwick::JobOptions;
using tarnwick::JobsChange;
using tarnwick::ResolveOutputFolder;
using tarnwick::RunEnd;
using tarnwick::TConversionQueue;
namespace fs = std::filesystem;

// A queue of jobs named by single letters ("/in/a.mov", ...) that records what it announces.
struct ListedQueue {
  explicit ListedQueue(const std::string& names) {
    queue.SetOutputFolder("/out");
    for (char name : names) {
      auto job = std::make_unique<TConvertJob>(std::string("/in/") + name + ".mov");
      job->SetProfile(std::make_unique<TAVIProfile>("avi", ""));
      job->OutputPath = queue.MakeTargetPath(*job);
      queue.AddJob(std::move(job));
    }
    queue.OnJobRemoving = [this](const TConvertJob& job) {
      // Whoever refers to a leaving job still finds it in the list.
      bool listed = false;
      for (const auto& each : queue.Jobs()) listed = listed || each.get() == &job;
      leaving += listed ? Name(job) : "?";
    };
    queue.OnJobsChanged = [this](const JobsChange& change) {
      static const char* const kinds[] = {"Added", "Removed", "Moved", "Cleared", "Requeued", "Retargeted"};
      announced.push_back(std::string(kinds[change.kind]) + " " + std::to_string(change.row) + " " +
                          std::to_string(change.count) + " of " + std::to_string(queue.Jobs().size()));
    };
  }
  static std::string Name(const TConvertJob& job) { return fs::path(job.Source.GetFileName()).stem(); }
  std::string Order() const {
    std::string order;
    for (const auto& job : queue.Jobs()) order += Name(*job);
    return order;
  }
  TConversionQueue queue;
  std::vector<std::string> announced;
  std::string leaving;
};

// Each change the view asks for on the list "abcde": the order it leaves, the one announcement it
// makes (none when it refuses), and the jobs announced as leaving.
TEST(ConversionQueueList, EachChangeLeavesTheOrderAndIsAnnouncedOnce) {
  struct Case {
    const char* name;
    std::function<bool(TConversionQueue&)> change;
    const char* order;
    const char* announced;  // empty: nothing
    const char* leaving;
  };
  auto remove = [](std::vector<int> rows) { return [rows](TConversionQueue& q) { return q.Remove(rows); }; };
  auto move = [](int from, int to) { return [from, to](TConversionQueue& q) { return q.Move(from, to); }; };
  const Case cases[] = {
      {"remove two", remove({1, 3}), "ace", "Removed 3 2 of 3", "bd"},
      {"remove unordered, twice, outside", remove({3, 1, 1, 9, -1}), "ace", "Removed 3 2 of 3", "bd"},
      {"remove every row", remove({4, 0, 2, 1, 3}), "", "Removed 4 5 of 0", "abcde"},
      {"remove none listed", remove({5, -1}), "abcde", "", ""},
      {"remove nothing", remove({}), "abcde", "", ""},
      {"up", move(1, 0), "bacde", "Moved 0 1 of 5", ""},
      {"down", move(3, 4), "abced", "Moved 4 1 of 5", ""},
      {"first to last", move(0, 4), "bcdea", "Moved 4 1 of 5", ""},
      {"last to second", move(4, 1), "aebcd", "Moved 1 1 of 5", ""},
      {"up from the first", move(0, -1), "abcde", "", ""},
      {"down from the last", move(4, 5), "abcde", "", ""},
      {"to itself", move(2, 2), "abcde", "", ""},
      {"clear", [](TConversionQueue& q) { return q.Clear(); }, "", "Cleared -1 5 of 0", "abcde"},
      {"add two",
       [](TConversionQueue& q) {
         TConversionQueue::JobVector batch;
         batch.push_back(std::make_unique<TConvertJob>("/in/f.mov"));
         batch.push_back(std::make_unique<TConvertJob>("/in/g.mov"));
         const TAVIProfile profile("avi", "");
         return q.Add(batch, &profile, JobOptions{}) == 5 && batch.empty();
       },
       "abcdefg", "Added 5 2 of 7", ""},
      {"add none",
       [](TConversionQueue& q) {
         TConversionQueue::JobVector batch;
         EXPECT_EQ(q.Add(batch, nullptr, JobOptions{}), 5) << "the row after the last";
         return false;
       },
       "abcde", "", ""},
      {"requeue two",
       [](TConversionQueue& q) {
         q.Requeue({4, 1}, TAVIProfile("avi", ""), std::nullopt);
         return true;
       },
       "abcde", "Requeued 1 2 of 5", ""},
      {"new folder", [](TConversionQueue& q) { q.SetOutputFolder("/elsewhere"); return true; }, "abcde",
       "Retargeted 0 5 of 5", ""},
  };
  for (const Case& c : cases) {
    ListedQueue list("abcde");
    list.announced.clear();
    const bool done = c.change(list.queue);
    EXPECT_EQ(done, *c.announced != '\0') << c.name;
    EXPECT_EQ(list.Order(), c.order) << c.name;
    EXPECT_EQ(list.announced, *c.announced ? std::vector<std::string>{c.announced} : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(list.leaving, c.leaving) << c.name;
  }
}

// New jobs wait in the queue, each with a profile of its own and its target in the output folder,
// whatever they were made with; the batch's own profiles stay when none is given.
TEST(ConversionQueueList, AddedJobsAreQueuedWithTheirOwnProfileAndATargetInTheFolder) {
  ListedQueue list("ab");
  const TAVIProfile chosen("chosen avi", "");
  TConversionQueue::JobVector batch;
  for (const char* source : {"/in/x.mp4", "/in/y.name.mkv"}) {
    auto job = std::make_unique<TConvertJob>(source);
    job->State = jsFailed;
    job->OutputPath = "/somewhere/else.flv";
    batch.push_back(std::move(job));
  }
  EXPECT_EQ(list.queue.Add(batch, &chosen, JobOptions{.disableAudio = true, .fixAspectRatio = false}), 2);
  ASSERT_EQ(list.Order(), "abxy.name");
  for (int row : {2, 3}) {
    const TConvertJob& job = *list.queue.Job(row);
    EXPECT_EQ(job.State, jsQueue) << row;
    ASSERT_NE(job.GetProfile(), nullptr);
    EXPECT_TRUE(job.GetProfile()->IsEqual(chosen)) << row;
    EXPECT_NE(job.GetProfile(), &chosen) << "each job owns a copy";
    EXPECT_TRUE(job.Settings.NoAudio) << row;
    EXPECT_FALSE(job.Settings.FixAspectRatio) << row;
  }
  EXPECT_NE(list.queue.Job(2)->GetProfile(), list.queue.Job(3)->GetProfile());
  EXPECT_EQ(list.queue.Job(2)->OutputPath, "/out/x.avi");
  EXPECT_EQ(list.queue.Job(3)->OutputPath, "/out/y.name.avi");

  auto own = std::make_unique<TConvertJob>("/in/z.mov");
  own->SetProfile(std::make_unique<TAVIProfile>("own", ""));
  const TVideoProfile* ownProfile = own->GetProfile();
  batch.push_back(std::move(own));
  list.queue.Add(batch, nullptr, JobOptions{});
  EXPECT_EQ(list.queue.Job(4)->GetProfile(), ownProfile);
  EXPECT_EQ(list.queue.Job(4)->OutputPath, "/out/z.avi");
  EXPECT_TRUE(list.queue.Job(4)->Settings.FixAspectRatio);
}

// A new profile for chosen jobs puts them back in the queue with its extension on their own
// target names; the audio and aspect choices change only when given, and a converting job keeps
// what its file is being written with.
TEST(ConversionQueueList, RequeuedJobsTakeTheProfileAndKeepTheirTargetsName) {
  ListedQueue list("abc");
  list.queue.Job(0)->State = jsCompleted;
  list.queue.Job(0)->OutputPath = "/out/my name.avi";
  list.queue.Job(1)->State = jsProcessing;
  list.queue.Job(2)->State = jsFailed;
  list.queue.Job(2)->Settings.NoAudio = true;
  const TVideoProfile* converting = list.queue.Job(1)->GetProfile();
  const TMOVProfile mov("mov", "");
  list.queue.Requeue({0, 1, 2}, mov, std::nullopt);
  EXPECT_EQ(list.queue.Job(0)->State, jsQueue);
  EXPECT_EQ(list.queue.Job(0)->OutputPath, "/out/my name.mov");
  EXPECT_TRUE(list.queue.Job(0)->GetProfile()->IsEqual(mov));
  EXPECT_EQ(list.queue.Job(1)->State, jsProcessing);
  EXPECT_EQ(list.queue.Job(1)->GetProfile(), converting);
  EXPECT_EQ(list.queue.Job(1)->OutputPath, "/out/b.avi");
  EXPECT_TRUE(list.queue.Job(2)->Settings.NoAudio) << "no options given";
  list.queue.Requeue({2}, mov, JobOptions{.disableAudio = false, .fixAspectRatio = false});
  EXPECT_FALSE(list.queue.Job(2)->Settings.NoAudio);
  EXPECT_FALSE(list.queue.Job(2)->Settings.FixAspectRatio);
  EXPECT_EQ(list.announced, (std::vector<std::string>{"Requeued 0 2 of 3", "Requeued 2 1 of 3"}));
}

TEST(OutputFolder, TypedTextResolvesToAnAbsoluteFolderEndingInOneSeparator) {
  struct Case {
    const char* typed;
    const char* folder;
  };
  const Case cases[] = {
      {"/videos/out/", "/videos/out/"},
      {"/videos/out", "/videos/out/"},  // no longer glued to the file name
      {"/videos//out///", "/videos/out/"},
      {"/videos/a/../out/./", "/videos/out/"},
      {"/", "/"},
      {"~", "/home/u/"},
      {"~/Out", "/home/u/Out/"},
      {"Out", "/home/u/Out/"},  // never under the folder the program was started from
      {"Out Folder/with spaces", "/home/u/Out Folder/with spaces/"},
      {"./Out", "/home/u/Out/"},
      {"~user/x", "/home/u/~user/x/"},
      {"", ""},
      // A box that looks empty is empty, never a folder named of blanks in the home folder.
      {" ", ""},
      {"   \t ", ""},
      {"\n", ""},
      {"\xC2\xA0", ""},                  // no-break space
      {" \xE3\x80\x80\xE2\x80\x8B ", ""},  // ideographic and zero-width spaces
      {" Out", "/home/u/ Out/"},          // blanks around a name are part of it
      {"\xC2\xA0x", "/home/u/\xC2\xA0x/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveOutputFolder(c.typed, "/home/u"), c.folder) << c.typed;
}

// A file name typed for one job: without a folder it goes into the output folder, never wherever
// the program was started; with no output folder it stands for no file unless its own folder is
// absolute. A name that looks empty stands for none.
TEST(OutputFolder, AJobsTypedFileNameResolvesIntoTheOutputFolder) {
  struct Case {
    const char* typed;
    const char* folder;
    const char* target;
  };
  const Case cases[] = {
      {"clip.avi", "/videos/out/", "/videos/out/clip.avi"},
      {"sub/clip.avi", "/videos/out/", "/videos/out/sub/clip.avi"},
      {"../clip.avi", "/videos/out/", "/videos/clip.avi"},
      {"./clip.avi", "/videos/out/", "/videos/out/clip.avi"},
      {"/elsewhere//clip.avi", "/videos/out/", "/elsewhere/clip.avi"},
      {"~/clip.avi", "/videos/out/", "/home/u/clip.avi"},
      {" clip.avi", "/videos/out/", "/videos/out/ clip.avi"},
      {"/elsewhere/clip.avi", "", "/elsewhere/clip.avi"},
      {"clip.avi", "", ""},
      {"sub/clip.avi", "", ""},
      {"", "/videos/out/", ""},
      {"   ", "/videos/out/", ""},
      {"/elsewhere/", "/videos/out/", ""},
      {"/elsewhere/ \xC2\xA0", "/videos/out/", ""},
      {"/elsewhere/..", "/videos/out/", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tarnwick::ResolveOutputFile(c.typed, c.folder, "/home/u"), c.target) << c.typed << " in " << c.folder;
}

class ConversionQueueTest : public apptest::ProgramTest {
 protected:
  void SetUp() override {
    apptest::ProgramTest::SetUp();
    testsupport::WriteFile(sources / "clip one.avi", "read by the fake engine only");
    testsupport::WriteFile(sources / "two.mov", "read by the fake engine only");
    testsupport::WriteFile(sources / "three", "read by the fake engine only");
  }
  TConvertJob& Add(const std::string& name, TJobState state = jsQueue) {
    auto job = std::make_unique<TConvertJob>(sources / name);
    EXPECT_TRUE(job->AnalyseSourceWithDecoder(dkBuiltIn)) << name;
    job->SetProfile(std::make_unique<TAVIProfile>("avi", ""));
    job->State = state;
    job->OutputPath = queue.MakeTargetPath(*job);
    TConvertJob& added = *job;
    queue.AddJob(std::move(job));
    return added;
  }
  // A fresh list of two jobs written into `folder`: "clip one.avi", then "two.mov".
  std::pair<TConvertJob*, TConvertJob*> TwoJobsInto(const std::string& folder) {
    queue.Clear();
    queue.SetOutputFolder(folder);
    TConvertJob& first = Add("clip one.avi");
    return {&first, &Add("two.mov")};
  }
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const auto& job : queue.Jobs()) targets.push_back(job->OutputPath);
    return targets;
  }
  std::vector<std::string> Files(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  enginetest::FakeCodecEngine engine;
  testsupport::TempDir sources;
  testsupport::TempDir output;
  TConversionQueue queue;
};

// Typing a path one character at a time: after every keystroke each target is the folder typed
// so far and the source's own name, never a name built on the previous target.
TEST_F(ConversionQueueTest, EveryPrefixTypedGivesTargetsFromTheSourceNames) {
  queue.SetOutputFolder(output.path());
  Add("clip one.avi");
  Add("two.mov");
  Add("three");
  const std::string typed = output / "new folder/sub";
  for (size_t length = 1; length <= typed.size(); ++length) {
    queue.SetOutputFolder(typed.substr(0, length));
    const std::string folder = queue.OutputFolder();
    ASSERT_EQ(folder.back(), '/') << typed.substr(0, length);
    EXPECT_EQ(Targets(), (std::vector<std::string>{folder + "clip one.avi", folder + "two.avi", folder + "three.avi"}))
        << typed.substr(0, length);
  }
  EXPECT_EQ(queue.OutputFolder(), typed + "/");
  EXPECT_EQ(queue.TypedOutputFolder(), typed);
}

// A name given to one job in its settings survives every retyping of the folder, the same folder
// included; each target moves into the new folder under its own name. A converting job's target
// stays where its file will be renamed to.
TEST_F(ConversionQueueTest, RetypingTheFolderMovesTargetsAndKeepsTheirNames) {
  queue.SetOutputFolder(output.path());
  TConvertJob& renamed = Add("clip one.avi");
  TConvertJob& plain = Add("two.mov");
  TConvertJob& converting = Add("three");
  renamed.OutputPath = output / "myname.flv";
  converting.State = jsPaused;
  const std::string before = converting.OutputPath;
  struct Case {
    const char* name;
    std::string typed;
  };
  const Case cases[] = {
      {"the same folder", output.path()},
      {"another folder", output / "other"},
      {"typed partly", output / "o"},
      {"back again", output.path()},
  };
  for (const Case& c : cases) {
    queue.SetOutputFolder(c.typed);
    const std::string folder = queue.OutputFolder();
    EXPECT_EQ(folder, ResolveOutputFolder(c.typed, "/")) << c.name;
    EXPECT_EQ(renamed.OutputPath, folder + "myname.flv") << c.name;
    EXPECT_EQ(plain.OutputPath, folder + "two.avi") << c.name;
    EXPECT_EQ(converting.OutputPath, before) << c.name;
  }
}

// A folder typed that does not exist is made when the run reaches each job; one that cannot be
// made or written into fails the jobs with the reason, which the queue keeps for the view. With no
// folder at all the jobs fail too: nothing is written wherever the program was started from.
TEST_F(ConversionQueueTest, TheRunMakesATypedFolderOrFailsItsJobsWithTheReason) {
  struct Case {
    const char* name;
    std::string folder;
    std::string reason;  // empty: both jobs convert
  };
  testsupport::WriteFile(output / "a file", "in the way");
  testsupport::FolderWithMode locked(output / "locked", 0555);
  testsupport::TempDir startedIn;
  const Case cases[] = {
      {"missing, with spaces", output / "made here/and deeper", ""},
      {"without a separator", output / "plain", ""},
      {"under a file", output / "a file/sub", "the output folder " + output / "a file/sub/ cannot be made: a file is in the way"},
      {"a file itself", output / "a file", "the output folder " + output / "a file/ cannot be made: a file is in the way"},
      {"not to be written into", locked.path(),
       "the output folder " + locked.path() + "/ cannot be written into: Permission denied"},
      {"none", "", "no output folder is set"},
  };
  testsupport::ObeyFilePermissions ordinary;
  ASSERT_TRUE(ordinary.Active()) << "this thread writes into any folder";
  for (const Case& c : cases) {
    // What a run writes where it was not told lands here, not wherever the tests were started.
    testsupport::CurrentFolderScope current(startedIn.path());
    ASSERT_TRUE(current.Changed());
    queue.Clear();
    queue.SetOutputFolder(c.folder);
    TConvertJob& first = Add("clip one.avi");
    TConvertJob& second = Add("two.mov");
    EXPECT_EQ(queue.Run(), RunEnd::Finished) << c.name;
    EXPECT_TRUE(Files(startedIn.path()).empty()) << c.name << ": written where the program was started";
    if (c.reason.empty()) {
      EXPECT_EQ(first.State, jsCompleted) << c.name << ": " << first.GetFailureReason();
      EXPECT_EQ(second.State, jsCompleted) << c.name;
      EXPECT_EQ(Files(c.folder), (std::vector<std::string>{"clip one.avi", "two.avi"})) << c.name;
      EXPECT_TRUE(queue.Failures().empty()) << c.name;
    } else {
      EXPECT_EQ(first.State, jsFailed) << c.name;
      EXPECT_EQ(second.State, jsFailed) << c.name;
      ASSERT_EQ(queue.Failures().size(), 2u) << c.name;
      EXPECT_EQ(queue.Failures()[0].source, sources / "clip one.avi");
      // A path through a file is said as such, not as the system's "Not a directory"; a folder
      // that refuses new files is said with the system's reason, not blamed on the settings.
      EXPECT_EQ(queue.Failures()[0].reason, c.reason) << c.name;
      EXPECT_EQ(queue.Failures()[1].reason, c.reason) << c.name;
    }
  }
  EXPECT_TRUE(Files(locked.path()).empty()) << "nothing left in the folder that refused the files";
}

// Run holds the job it converts and counts its rows: while it is on the stack, a removal, a move
// or a clear would free the converting job under it or shift the rows it reports. They are
// refused; the run converts every job as listed.
TEST_F(ConversionQueueTest, WhileARunGoesOnTheListOnlyGrows) {
  queue.SetOutputFolder(output.path());
  TConvertJob& first = Add("clip one.avi");
  TConvertJob& second = Add("two.mov");
  std::vector<std::string> refused;
  queue.OnJobStarting = [&](int index) {
    if (!queue.Remove({index})) refused.push_back("remove");
    if (!queue.Move(0, 1)) refused.push_back("move");
    if (!queue.Clear()) refused.push_back("clear");
  };
  EXPECT_EQ(queue.Run(), RunEnd::Finished);
  EXPECT_EQ(refused, (std::vector<std::string>{"remove", "move", "clear", "remove", "move", "clear"}));
  ASSERT_EQ(queue.Jobs().size(), 2u);
  EXPECT_EQ(queue.Job(0), &first);
  EXPECT_EQ(first.State, jsCompleted) << first.GetFailureReason();
  EXPECT_EQ(second.State, jsCompleted) << second.GetFailureReason();
  EXPECT_TRUE(queue.Remove({0})) << "once the run is over";
}

TEST_F(ConversionQueueTest, OnlyQueuedJobsConvertAndAJobAddedMeanwhileConvertsToo) {
  queue.SetOutputFolder(output.path());
  TConvertJob& done = Add("clip one.avi", jsCompleted);
  TConvertJob& failed = Add("two.mov", jsFailed);
  Add("three");
  std::vector<int> started;
  queue.OnJobStarting = [&](int index) {
    started.push_back(index);
    if (index == 2) Add("clip one.avi").OutputPath = output / "late.avi";
  };
  EXPECT_EQ(queue.Run(), RunEnd::Finished);
  EXPECT_EQ(started, (std::vector<int>{2, 3}));
  EXPECT_EQ(done.State, jsCompleted);
  EXPECT_EQ(failed.State, jsFailed);
  EXPECT_EQ(Files(output.path()), (std::vector<std::string>{"late.avi", "three.avi"}));
  EXPECT_FALSE(queue.IsRunning());
}

// The stop question's answer, given while the job is held at a quarter: YES ends the run with
// the job back in the queue and its partial file under a name that says so; NO lets it finish.
// Meanwhile no file ever has the target's name (a kill would leave nothing that looks finished),
// and the progress line keeps the job's real reading, its clock standing while the question is open.
TEST_F(ConversionQueueTest, StopWithEachAnswer) {
  struct Case {
    const char* name;
    bool answer;
    RunEnd end;
    TJobState state;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"YES", true, RunEnd::Stopped, jsQueue, {"clip one.partial.avi"}},
      {"NO", false, RunEnd::Finished, jsCompleted, {"clip one.avi", "two.avi"}},
  };
  engine.source.duration = 20.0;
  engine.source.frames = 500;
  for (const Case& c : cases) {
    const testsupport::TempDir folder;
    const auto jobs = TwoJobsInto(folder.path());
    TConvertJob& job = *jobs.first;
    TConvertJob& next = *jobs.second;
    engine.source.holdBefore = 126;
    bool asked = false;
    host().SetScript({[&] {
      enginetest::FakeDecoder* decoder = engine.WaitForRun();
      ASSERT_TRUE(decoder && decoder->WaitHeld()) << c.name;
      engine.source.holdBefore = -1;
      EXPECT_FALSE(fs::exists(job.OutputPath)) << c.name;
      EXPECT_EQ(Files(folder.path()).size(), 1u) << c.name << ": only the hidden temporary file";
      clock().Advance(4000);
      const std::uint64_t usedBefore = queue.Tick().usedMs;
      EXPECT_DOUBLE_EQ(queue.Progress().fraction, 0.25);
      const bool stopped = queue.Stop([&] {
        asked = true;
        EXPECT_EQ(job.State, jsPaused);
        clock().Advance(30000);  // the user thinks it over
        EXPECT_EQ(queue.Tick().usedMs, usedBefore) << "the clock stands while the question is open";
        return c.answer;
      });
      EXPECT_EQ(stopped, c.answer);
      EXPECT_EQ(queue.Progress().usedMs, usedBefore) << c.name;
      EXPECT_DOUBLE_EQ(queue.Progress().fraction, 0.25) << c.name << ": the job's real share, not its end";
      EXPECT_DOUBLE_EQ(queue.Progress().positionSeconds, 5.0) << c.name;
      decoder->Release();
    }});
    EXPECT_EQ(queue.Run(), c.end) << c.name;
    EXPECT_TRUE(host().ScriptDone()) << c.name;
    EXPECT_TRUE(asked);
    EXPECT_EQ(job.State, c.state) << c.name << ": " << job.GetFailureReason();
    EXPECT_EQ(next.State, c.answer ? jsQueue : jsCompleted) << c.name;
    EXPECT_EQ(Files(folder.path()), c.files) << c.name;
    EXPECT_FALSE(queue.IsRunning());
  }
}

TEST_F(ConversionQueueTest, StopWithoutARunAsksNothing) {
  Add("clip one.avi");
  bool asked = false;
  EXPECT_FALSE(queue.Stop([&] { return asked = true; }));
  EXPECT_FALSE(asked);
}

// The program closing (the message loop's quit) mid-run stops the job as a stop would: it waits
// in the queue again, its partial file under its partial name. A quit that comes as the job's
// last frame is written finds the job's wait already over: the job is complete. Either way no
// later job starts (no partial file of it).
TEST_F(ConversionQueueTest, ClosingMidRunOrAsAJobEndsStartsNothingMore) {
  struct Case {
    const char* name;
    bool quitAsTheJobEnds;
    TJobState state;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"mid-run", false, jsQueue, {"clip one.partial.avi"}},
      {"as the job ends", true, jsCompleted, {"clip one.avi"}},
  };
  for (const Case& c : cases) {
    const testsupport::TempDir folder;
    const auto jobs = TwoJobsInto(folder.path());
    TConvertJob& job = *jobs.first;
    TConvertJob& next = *jobs.second;
    engine.source.holdBefore = 10;
    // Mid-run the decoder stays held: the stop that the quit brings releases it.
    host().SetScript({[&] {
      enginetest::FakeDecoder* decoder = engine.WaitForRun();
      ASSERT_TRUE(decoder && decoder->WaitHeld()) << c.name;
      PostQuitMessage(0);
      if (c.quitAsTheJobEnds) {
        decoder->Release();
        ASSERT_TRUE(decoder->WaitHeld()) << "the run has ended, its end reported";
      }
    }});
    EXPECT_EQ(queue.Run(), RunEnd::Closing) << c.name;
    EXPECT_TRUE(host().ScriptDone()) << c.name;
    EXPECT_EQ(job.State, c.state) << c.name << ": " << job.GetFailureReason();
    EXPECT_EQ(next.State, jsQueue) << c.name;
    EXPECT_EQ(Files(folder.path()), c.files) << c.name;
    // The quit is the outer loop's to see.
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
}

// Time Used is the run's wall-clock time across jobs; Remain Time is the current job's own time
// so far scaled by what is left of it; the frames are those since the last reading.
TEST_F(ConversionQueueTest, TheReadingsFollowTheClockNotTheCallsOfTheTick) {
  queue.SetOutputFolder(output.path());
  engine.source.duration = 20.0;
  engine.source.frames = 500;
  Add("clip one.avi");
  Add("two.mov");
  std::vector<tarnwick::RunProgress> readings;
  int job = 0;
  // Each job is held at its quarter; the script for it is set as it starts.
  queue.OnJobStarting = [&](int index) {
    job = index;
    engine.source.holdBefore = 126;
    readings.push_back(queue.Progress());
    host().SetScript({[&, index] {
      enginetest::FakeDecoder* decoder = engine.WaitForRun();
      ASSERT_TRUE(decoder && decoder->WaitHeld());
      engine.source.holdBefore = -1;
      clock().Advance(index == 0 ? 3000 : 1000);
      for (int tick = 0; tick < (index == 0 ? 5 : 1); ++tick) readings.push_back(queue.Tick());
      decoder->Release();
    }});
  };
  const std::uint64_t start = clock().NowMs();
  EXPECT_EQ(queue.Run(), RunEnd::Finished);
  EXPECT_TRUE(host().ScriptDone());
  ASSERT_EQ(readings.size(), 8u);
  EXPECT_EQ(readings[0].jobIndex, 0);
  EXPECT_EQ(readings[0].fraction, 0);
  EXPECT_FALSE(readings[0].remainMs) << "no estimate before any progress";
  EXPECT_EQ(readings[0].lengthSeconds, 20.0);
  const tarnwick::RunProgress& first = readings[1];
  EXPECT_DOUBLE_EQ(first.fraction, 0.25);
  EXPECT_DOUBLE_EQ(first.positionSeconds, 5.0);
  EXPECT_EQ(first.framesSinceLastTick, 126);
  const std::uint64_t used = first.usedMs;
  EXPECT_GE(used, 3000u);
  ASSERT_TRUE(first.remainMs);
  EXPECT_EQ(*first.remainMs, used * 3) << "three quarters left at the quarter's pace";
  for (int tick = 2; tick <= 5; ++tick) {
    EXPECT_EQ(readings[size_t(tick)].usedMs, used) << "calling the tick does not make time";
    EXPECT_EQ(readings[size_t(tick)].framesSinceLastTick, 0);
  }
  // The second job: the run's time goes on, the estimate starts from the job's own time.
  const tarnwick::RunProgress& second = readings[6];
  EXPECT_EQ(second.jobIndex, 1);
  EXPECT_EQ(second.fraction, 0);
  const tarnwick::RunProgress& later = readings[7];
  EXPECT_DOUBLE_EQ(later.fraction, 0.25);
  EXPECT_GE(later.usedMs, used + 1000);
  const std::uint64_t jobUsed = later.usedMs - second.usedMs;
  ASSERT_TRUE(later.remainMs);
  EXPECT_EQ(*later.remainMs, jobUsed * 3);
  EXPECT_LE(later.usedMs, clock().NowMs() - start);
  EXPECT_EQ(queue.Progress().fraction, 1) << "a completed job reads whole";
}

}  // namespace
