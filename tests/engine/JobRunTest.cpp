// jobrun as a user runs it: what it prints, its exit code, and what it leaves on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "testsupport/FileSizeLimit.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/Paths.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MediaFixture;

// The last line of a text.
std::string LastLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // With the trailing newlines gone, the last newline left is the one in front of the last line:
  // "a\nb\n" gives "b". A text without any newline comes back whole, and an empty one stays empty.
  const size_t newline = text.find_last_of('\n');
  return newline == std::string::npos ? text : text.substr(newline + 1);
}

// Each test gets a data folder of its own with a small AVI profile in it, and starts jobrun as a
// child process, so only exit codes, printed text and files can be checked.
class JobRun : public ::testing::Test {
 protected:
  JobRun() {
    // The source's own size and rate, so that the runs stay small.
    testsupport::WriteFile(profile,
                           "[ProfileCommon]\nProfileName=small\nVideoFormat=AVI\n[AVIProfile]\nWidth=0\nHeight=0\n"
                           "FrameRate=25\nVideoBitrate=400000\n");
  }

  // The list is taken by value, so putting the program's path in front leaves the caller's copy as
  // it was.
  testsupport::ProcessResult Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), platform::ProgramFolder() + "jobrun");
    return testsupport::RunProcess(arguments);
  }

  static std::string Fixture(MediaFixture fixture) { return testsupport::FixturePath(fixture); }

  testsupport::DataFolderScope data;  // the child inherits TARNWICK_DATA_DIR
  // Declared after data because its initialiser uses data. The constructor's body, which writes
  // this file, runs once both are ready.
  std::string profile = data / "small.pf";
};

TEST_F(JobRun, ACompletedJobPrintsItsStateAndTheNameItWrote) {
  // The wanted name is already in use, so the job has to pick another: out.avi becomes out_1.avi,
  // and the output line must give the name really written.
  testsupport::WriteFile(data / "out.avi", "taken");
  const auto result = Run({"--trim", "0", "1", "--title", "Named", profile, Fixture(MediaFixture::kAvi), data / "out.avi"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "state: Completed\noutput: " + (data / "out_1.avi") + "\n");
  const testsupport::ProbedFile probed = testsupport::Ffprobe(data / "out_1.avi");
  ASSERT_TRUE(probed.ok);
  // The count comes first because at() throws on a missing key. A lost tag then reads as an empty
  // string and fails as a plain mismatch.
  EXPECT_EQ(probed.tags.count("title") ? probed.tags.at("title") : "", "Named");
}

// The writer's temporary name holds its process id, which anyone can guess: a link planted there
// before the job starts (a shell that executes jobrun keeps its own id) is left as it is, and the
// file it names too.
TEST_F(JobRun, ALinkPlantedUnderTheWritersTemporaryNameIsNotWrittenThrough) {
  testsupport::WriteFile(data / "note.txt", "a user's note");
  // In the script $1 is the note and $2 the data folder; "sh" only fills $0. $$ is the shell's
  // process id, and exec keeps that id for jobrun, so the link has the very name the writer will
  // use. The echo to stderr tells the test this name, and shift 2 leaves just jobrun's command
  // line in "$@".
  const std::string script =
      "ln -s \"$1\" \"$2/.clip.converting-$$.avi\" && echo \"$2/.clip.converting-$$.avi\" >&2 && shift 2 && exec \"$@\"";
  const auto result = testsupport::RunProcess({"/bin/sh", "-c", script, "sh", data / "note.txt", data.path(),
                                               platform::ProgramFolder() + "jobrun", "--trim", "0", "1", profile,
                                               Fixture(MediaFixture::kAvi), data / "clip.avi"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "state: Completed\noutput: " + (data / "clip.avi") + "\n");
  // The script echoes before it turns into jobrun, so the planted name is the first line of
  // stderr, ahead of anything jobrun reports.
  const std::string planted = result.errors.substr(0, result.errors.find('\n'));
  EXPECT_TRUE(fs::is_symlink(planted)) << planted;
  EXPECT_EQ(testsupport::ReadFile(data / "note.txt"), "a user's note");
  // symlink_status does not follow links, so a link moved into place as clip.avi would show up
  // here, where status would report the file behind it.
  EXPECT_EQ(fs::symlink_status(data / "clip.avi").type(), fs::file_type::regular);
  EXPECT_TRUE(testsupport::Ffprobe(data / "clip.avi").ok);
}

TEST_F(JobRun, TheChosenStreamsAreConverted) {
  // An audio stream is chosen and sound is turned off in the same run: --no-audio has to win, so
  // the output holds no audio stream at all.
  const auto result = Run({"--video-stream", "1", "--audio-stream", "1", "--no-audio", profile,
                           Fixture(MediaFixture::kMultiStream), data / "second.avi"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const testsupport::ProbedFile probed = testsupport::Ffprobe(data / "second.avi");
  ASSERT_NE(probed.firstOfType("video"), nullptr);
  // The profile's size of 0 keeps the source's own, so the width tells which video stream was
  // converted.
  EXPECT_EQ(probed.firstOfType("video")->getInt("width"), 96);
  EXPECT_EQ(probed.countOfType("audio"), 0);
}

// One run that must fail: the options go in front of the profile, the source and an output that
// must not appear.
struct Refusal {
  const char* name;
  std::vector<std::string> options;
  MediaFixture source;
  const char* reason;  // the start of stderr's last line after "jobrun: "
  // When false, standard output is not checked; these are the cases where the command line itself
  // is refused.
  bool printsState;
};

// Test parameters print as their case name.
void PrintTo(const Refusal& each, std::ostream* out) { *out << each.name; }

// JobRun already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class JobRunRefusal : public JobRun, public ::testing::WithParamInterface<Refusal> {};

TEST_P(JobRunRefusal, FailsWithOneLineAndNoOutput) {
  const Refusal& refusal = GetParam();
  std::vector<std::string> arguments = refusal.options;
  const std::string source = Fixture(refusal.source);
  arguments.insert(arguments.end(), {profile, source, data / "never.avi"});
  const auto result = Run(arguments);
  EXPECT_EQ(result.exitCode, 1);
  // rfind with position 0 can match only at the very start, so a result of 0 means "starts with".
  // The rest of the line is left open.
  EXPECT_EQ(LastLine(result.errors).rfind(std::string("jobrun: ") + refusal.reason, 0), 0u) << result.errors;
  if (refusal.printsState) {
    EXPECT_EQ(result.output.rfind("state: Failed\n", 0), 0u) << result.output;
  }
  EXPECT_FALSE(fs::exists(data / "never.avi"));
}

// The trim case ends before it starts. The crop case takes 100 + 100 columns from a picture 128
// wide, which leaves nothing to convert. The names become part of the test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobRunRefusal,
    ::testing::Values(Refusal{"text_file", {}, MediaFixture::kTextFile, "cannot read", true},
                      Refusal{"truncated_file", {}, MediaFixture::kTruncatedMp4, "cannot read", true},
                      Refusal{"forced_directshow", {"--decoder", "directshow"}, MediaFixture::kTextFile, "cannot read", true},
                      Refusal{"unknown_option", {"--speed", "2"}, MediaFixture::kAvi, "unknown option --speed", false},
                      Refusal{"bad_trim", {"--trim", "3", "1"}, MediaFixture::kAvi, "--trim takes", false},
                      Refusal{"crop_too_large", {"--crop", "100", "100", "0", "0"}, MediaFixture::kAvi,
                              "the output", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobRun, AProfileThatCannotBeLoadedOrAnOptionTheEngineRefusesFails) {
  const auto missing = Run({data / "missing.pf", Fixture(MediaFixture::kAvi), data / "never.avi"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(LastLine(missing.errors).rfind("jobrun: cannot load the profile", 0), 0u) << missing.errors;
  // This profile still loads. The unknown option is refused once the job is under way, which is
  // why a state line is expected here.
  testsupport::WriteFile(profile, testsupport::ReadFile(profile) + "[AdditionalParam]\nno_such_option=1\n");
  const auto refused = Run({profile, Fixture(MediaFixture::kAvi), data / "never.avi"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.output, "state: Failed\n");
  EXPECT_FALSE(fs::exists(data / "never.avi"));
}

TEST_F(JobRun, TheBuiltInDecoderCanBeForced) {
  const auto result = Run({"--decoder", "builtin", "--trim", "0.5", "1", profile, Fixture(MediaFixture::kMp4),
                           data / "forced.avi"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
}

}  // namespace

namespace {

using testsupport::FileSizeLimit;

// Runs every ending once for each back-end; the parameter is the value given to --decoder.
class JobRunEndings : public JobRun, public ::testing::WithParamInterface<const char*> {
 protected:
  testsupport::ProcessResult RunWith(std::vector<std::string> arguments) {
    // Goes in front of the test's own arguments, and Run then puts the program before it: jobrun
    // --decoder builtin --trim 10 12 and so on.
    arguments.insert(arguments.begin(), {"--decoder", GetParam()});
    return Run(arguments);
  }
};

// Endings that tell the truth, alike on both back-ends.
TEST_P(JobRunEndings, ATrimAfterTheEndFailsWithOneLineAndNoFile) {
  // The source lasts 4 s, so a trim from 10 to 12 lies wholly behind its end.
  const auto result = RunWith({"--trim", "10", "12", profile, Fixture(MediaFixture::kAvi), data / "late.avi"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "state: Failed\n");
  EXPECT_EQ(LastLine(result.errors).rfind("jobrun: the trim starts at 10.00 s, after the end of the source", 0), 0u)
      << result.errors;
  EXPECT_FALSE(fs::exists(data / "late.avi"));
}

TEST_P(JobRunEndings, ACutSourceConvertsWhatItHoldsWithAWarning) {
  const auto result = RunWith({profile, Fixture(MediaFixture::kCutMp4), data / "cut.avi"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "state: Completed\noutput: " + (data / "cut.avi") + "\n");
  // Where the data stops, against the 4 s the index promises.
  const std::string warning = LastLine(result.errors);
  const std::string prefix = "jobrun: warning: the source ended at ";
  // This must stop the test on a mismatch: the next line reads from prefix.size() characters in,
  // which would be past the end of a shorter warning.
  ASSERT_EQ(warning.rfind(prefix, 0), 0u) << result.errors;
  // atof stops at the first character that cannot belong to a number, so the words after the time
  // do no harm.
  const double ended = std::atof(warning.c_str() + prefix.size());
  EXPECT_GT(ended, 1.0) << warning;
  EXPECT_LT(ended, 3.0) << warning;
  EXPECT_NE(warning.find("of the 4.0"), std::string::npos) << warning;
  const testsupport::ProbedFile probed = testsupport::Ffprobe(data / "cut.avi");
  ASSERT_TRUE(probed.ok);
  EXPECT_GT(probed.countOfType("video"), 0);
}

TEST_P(JobRunEndings, AFullDiskLeavesNoFileAndNoOutputLine) {
  const std::string source = Fixture(MediaFixture::kAvi);  // made before the limit
  // Declared outside the block so that it outlives the limit, which covers the run alone.
  testsupport::ProcessResult result;
  {
    FileSizeLimit limit(16384);
    result = RunWith({profile, source, data / "full.avi"});
  }
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "state: Failed\n");
  EXPECT_FALSE(fs::exists(data / "full.avi"));
}

TEST_P(JobRunEndings, ANamedPipeIsRefusedWithoutOpeningIt) {
  const std::string pipe = data / "pipe.avi";
  // Without the pipe the run would fail for a missing file instead, so the test stops if it cannot
  // be made.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto result = RunWith({profile, pipe, data / "never.avi"});  // a blocking open would hang here
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "state: Failed\n");
  // Compared whole, path included, since the reason given is what tells this refusal from that of
  // an unreadable file.
  EXPECT_EQ(LastLine(result.errors), "jobrun: cannot read " + pipe + ": it is a named pipe, not a regular file");
  EXPECT_FALSE(fs::exists(data / "never.avi"));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, JobRunEndings, ::testing::Values("builtin", "directshow"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
