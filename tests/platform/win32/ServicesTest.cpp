// Replaceable services: fakes install and restore, the real launcher and power-off stay out of
// reach unless start-up installs them, and commands go out as argument vectors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"
#include "testsupport/Watchdog.h"
#include "win32/LogCapture.h"
#include "win32/Services.h"
#include "win32/Shell.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Calls services through platform::Service and runs the real launcher and power-off classes
// against small shell scripts. A ScopedService puts a recording fake in place for its own scope;
// its arrow operator reaches what the fake recorded and its switch for failing. XdgLauncher and
// SystemPowerOff are built directly instead, with scripts in a temporary folder that write down
// what they were given. Open returns once the opener has started, so a test has to wait for the
// openers before it reads a script's output or its failure.
TEST(MessageBoxService, DefaultButtonOfEachButtonSet) {
  struct Case {
    UINT flags;
    int answer;
  };
  // A default button beyond the end of the set falls back to the first: MB_YESNO with
  // MB_DEFBUTTON3 answers IDYES, and MB_OK with MB_DEFBUTTON2 answers IDOK. Icon bits do not
  // change the answer, and 0xE, which is no known button set, answers IDOK.
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_DEFBUTTON2, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
      {0xE, IDOK},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DefaultButtonFor(c.flags), c.answer) << std::hex << c.flags;
}

TEST(MessageBoxService, ConsoleBoxLogsTheTextAndAnswersTheDefault) {
  platform::LogCapture log;
  // Nobody is asked; the second button of Yes and No is the default here, so the answer is IDNO.
  EXPECT_EQ(platform::Service<platform::MessageBoxService>().Show("Disk full", "Tarnwick", MB_YESNO | MB_DEFBUTTON2),
            IDNO);
  ASSERT_EQ(log.lines.size(), 1u);
  // The caption comes first in the line, although Show takes the text first.
  EXPECT_EQ(log.lines[0], "Tarnwick: Disk full");
}

TEST(MessageBoxService, RecordingFakeIsInstalledAndRestored) {
  // The address is kept so that the end of the test can check that the very same object is back,
  // not just an equal one.
  platform::MessageBoxService* before = &platform::Service<platform::MessageBoxService>();
  {
    platform::ScopedService<platform::RecordingMessageBox> boxes;
    // One prepared answer for two calls: the first takes IDCANCEL, the second finds none left and
    // gets IDOK.
    boxes->answers = {IDCANCEL};
    auto& service = platform::Service<platform::MessageBoxService>();
    EXPECT_EQ(service.Show("a", "c", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(service.Show("b", "c", MB_OKCANCEL), IDOK);
    ASSERT_EQ(boxes->calls.size(), 2u);
    EXPECT_EQ(boxes->calls[1].text, "b");
    EXPECT_EQ(boxes->calls[1].flags, MB_OKCANCEL);
  }
  EXPECT_EQ(&platform::Service<platform::MessageBoxService>(), before);
}

TEST(CursorService, StateAndRecordingFake) {
  auto& real = platform::Service<platform::CursorService>();
  real.SetCursor(crHourGlass);
  EXPECT_EQ(real.GetCursor(), crHourGlass);
  // The real service outlives this test, so its cursor is put back.
  real.SetCursor(crDefault);
  platform::ScopedService<platform::RecordingCursor> cursor;
  platform::Service<platform::CursorService>().SetCursor(crHandPoint);
  // Only the cursor set after the fake was installed is in its history; the earlier ones went to
  // the real service.
  EXPECT_EQ(cursor->history, std::vector<TCursor>{crHandPoint});
}

TEST(LauncherAndPowerOff, RefuseUntilStartUpInstallsThem) {
  platform::LogCapture log;
  // No fake is installed here, so these calls reach the defaults, which refuse and log one line
  // each.
  EXPECT_FALSE(platform::Service<platform::LauncherService>().Open("/tmp"));
  EXPECT_FALSE(platform::Service<platform::PowerOffService>().PowerOff().accepted);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(LauncherAndPowerOff, RecordingFakesCanFail) {
  platform::ScopedService<platform::RecordingLauncher> launcher;
  platform::ScopedService<platform::RecordingPowerOff> power;
  EXPECT_TRUE(platform::Service<platform::LauncherService>().Open("/videos/out"));
  launcher->fail = true;
  EXPECT_FALSE(platform::Service<platform::LauncherService>().Open("https://example.invalid/"));
  // The target of the refused call is recorded as well, so a test can check what was attempted.
  EXPECT_EQ(launcher->opened, (std::vector<std::string>{"/videos/out", "https://example.invalid/"}));
  EXPECT_FALSE(platform::Service<platform::LauncherService>().OpenWith("*.htm"));
  EXPECT_EQ(launcher->openedWith, std::vector<std::string>{"*.htm"});
  EXPECT_TRUE(platform::Service<platform::PowerOffService>().PowerOff().accepted);
  power->fail = true;
  const platform::PowerOffAnswer refused = platform::Service<platform::PowerOffService>().PowerOff();
  EXPECT_FALSE(refused.accepted);
  // Compared with the fake's own field, so the wording can change without breaking this test.
  EXPECT_EQ(refused.reason, power->reason);
  EXPECT_EQ(power->requests, 2);
}

// A stand-in opener that writes each of its arguments on a line of its own.
std::string MakeRecorder(const testsupport::TempDir& dir) {
  const std::string script = dir / "recorder";
  // The output file is found from the script's own path, so it lands beside the script whatever
  // folder the script is started in. The quoted argument list keeps an argument with spaces on one
  // line.
  WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

TEST(XdgLauncher, PassesTheTargetAsOneArgumentWithoutAShell) {
  testsupport::TempDir dir;
  platform::XdgLauncher launcher(MakeRecorder(dir));
  // A shell would split this at the space, run a second command after the semicolon and expand the
  // substitutions. As a single argument it comes back unchanged on one line.
  const std::string target = dir / "a b; touch pwned $(touch pwned2) `x`";
  ASSERT_TRUE(launcher.Open(target));
  // Without this wait the script might not have written its file yet.
  launcher.WaitForOpeners();
  EXPECT_EQ(ReadFile(dir / "args"), target + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

TEST(XdgLauncher, StartsTheOpenerInTheGivenFolderAndKeepsOurs) {
  testsupport::TempDir dir;
  const std::string script = dir / "pwd-recorder";
  WriteFile(script, "#!/bin/sh\npwd > \"$(dirname \"$0\")/where\"\n");
  ::chmod(script.c_str(), 0755);
  std::filesystem::create_directory(dir / "work");
  // The launcher may change the folder only for the opener; this process must stay where it was.
  const auto before = std::filesystem::current_path();
  platform::XdgLauncher launcher(script);
  ASSERT_TRUE(launcher.Open(dir / "work/clip.avi", dir / "work"));
  launcher.WaitForOpeners();
  EXPECT_EQ(ReadFile(dir / "where"), (dir / "work") + "\n");
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(XdgLauncher, LeadingDashIsNotTakenForAnOption) {
  testsupport::TempDir dir;
  platform::XdgLauncher launcher(MakeRecorder(dir));
  ASSERT_TRUE(launcher.Open("--help"));
  launcher.WaitForOpeners();
  // The added ./ turns the target into a relative path, which an opener cannot read as an option.
  EXPECT_EQ(ReadFile(dir / "args"), "./--help\n");
}

TEST(XdgLauncher, MissingProgramOrEmptyTargetFails) {
  platform::LogCapture log;
  platform::XdgLauncher missing("/nonexistent/opener");
  // A program that cannot be started is reported by Open itself, not later through
  // TakeFailedOpens.
  EXPECT_FALSE(missing.Open("/tmp"));
  testsupport::TempDir dir;
  platform::XdgLauncher launcher(MakeRecorder(dir));
  EXPECT_FALSE(launcher.Open(""));
  EXPECT_EQ(log.lines.size(), 2u);
}

// An opener without a handler for the target exits with an error: that is said once, and the
// ended opener is reaped when asked, not left a zombie until the next Open.
TEST(XdgLauncher, AnOpenerThatFailsIsReportedOnceAndReaped) {
  testsupport::TempDir dir;
  const std::string script = dir / "no-handler";
  // The shell writes its own process number, which lets the test ask the system about exactly this
  // child.
  WriteFile(script, "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nexit 3\n");
  ::chmod(script.c_str(), 0755);
  platform::LogCapture log;
  platform::XdgLauncher launcher(script);
  ASSERT_TRUE(launcher.Open(dir / "folder"));
  // Waits for the opener's end without reaping it.
  siginfo_t info{};
  // WNOWAIT leaves the ended child in place, so the reaping is left to the launcher. Waiting first
  // also means that OpenersRunning meets a process that has surely ended.
  ASSERT_EQ(::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
  const pid_t pid = std::stoi(ReadFile(dir / "pid"));
  // This query also does the reaping.
  EXPECT_FALSE(launcher.OpenersRunning());
  // -1 means the process is no longer a child of this one. Zero would mean it still runs, and its
  // own number would mean it had been left for this call to reap.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "the ended opener was not reaped";
  EXPECT_EQ(launcher.TakeFailedOpens(), (std::vector<platform::FailedOpen>{{dir / "folder", "no program here opens it"}}));
  // Taking the failures empties the list.
  EXPECT_TRUE(launcher.TakeFailedOpens().empty()) << "said once";
  EXPECT_EQ(log.lines.size(), 1u);
}

// The reason said is the opener's own: xdg-open's exit code, a signal. A wait for the openers
// returns once they ended, or at its time-out while one still runs.
TEST(XdgLauncher, AFailureNamesTheOpenersReasonAndAWaitEndsWithTheOpeners) {
  struct Case {
    const char* script;
    std::string reason;
  };
  // Exit codes 2, 3 and 4 have wording of their own, and 9 shows the general form with the number.
  // The last script kills its own shell, so there is a signal to name and no exit code.
  const Case cases[] = {
      {"exit 2", "it does not exist"},
      {"exit 3", "no program here opens it"},
      {"exit 4", "the program that opens it failed"},
      {"exit 9", "the opener failed with exit code 9"},
      {"kill -9 $$", "the opener was ended by signal 9"},
  };
  platform::LogCapture log;
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    const std::string script = dir / "opener";
    WriteFile(script, std::string("#!/bin/sh\n") + c.script + "\n");
    ::chmod(script.c_str(), 0755);
    platform::XdgLauncher launcher(script);
    ASSERT_TRUE(launcher.Open(dir.path()));
    // These scripts end at once, so the limit is only reached if the wait misses their end.
    EXPECT_TRUE(launcher.WaitForOpeners(20000)) << c.script;
    EXPECT_EQ(launcher.TakeFailedOpens(), (std::vector<platform::FailedOpen>{{dir.path(), c.reason}})) << c.script;
  }
  testsupport::TempDir dir;
  const std::string slow = dir / "slow";
  // With exec the sleep replaces the shell, so the process the launcher started is itself the one
  // that keeps running.
  WriteFile(slow, "#!/bin/sh\nexec sleep 1\n");
  ::chmod(slow.c_str(), 0755);
  platform::XdgLauncher launcher(slow);
  ASSERT_TRUE(launcher.Open(dir.path()));
  // The limit of 50 runs out long before the one-second sleep does.
  EXPECT_FALSE(launcher.WaitForOpeners(50)) << "the opener still runs";
  EXPECT_TRUE(launcher.OpenersRunning());
  // Lets the sleep finish before the launcher and the folder go away.
  launcher.WaitForOpeners();
}

TEST(XdgLauncher, AnOpenerThatSucceedsIsNoFailure) {
  testsupport::TempDir dir;
  platform::XdgLauncher launcher(MakeRecorder(dir));
  ASSERT_TRUE(launcher.Open(dir / "folder"));
  launcher.WaitForOpeners();
  EXPECT_FALSE(launcher.OpenersRunning());
  // Exit code 0 leaves no entry, so the list holds failures only.
  EXPECT_TRUE(launcher.TakeFailedOpens().empty());
}

TEST(XdgLauncher, OpenWithStartsNothingAndSaysSo) {
  platform::LogCapture log;
  testsupport::TempDir dir;
  platform::XdgLauncher launcher(MakeRecorder(dir));
  EXPECT_FALSE(launcher.OpenWith("*.htm"));
  // If an opener had been started by mistake, this gives it time to write its file, so the missing
  // file below means something.
  launcher.WaitForOpeners();
  EXPECT_FALSE(std::filesystem::exists(dir / "args"));
  EXPECT_EQ(log.lines.size(), 1u);
}

// A refusal carries its reason for the screen: the command's last words on standard error (as
// systemctl's "Access denied" when the user may not power off), else how it ended.
TEST(SystemPowerOff, SuccessFollowsTheCommandsExitCodeAndARefusalSaysWhy) {
  testsupport::TempDir dir;
  const std::string script = dir / "systemctl";
  // Two messages go to standard error, the last one padded with spaces and followed by an empty
  // line. The expected reason is the last line that has text, with the spaces around it removed.
  WriteFile(script,
            "#!/bin/sh\necho 'Failed to power off system via logind: Access denied' >&2\n"
            "printf '  Call to PowerOff failed: Interactive authentication required.  \\n\\n' >&2\nexit 1\n");
  ::chmod(script.c_str(), 0755);
  struct Case {
    std::vector<std::string> command;
    bool accepted;
    std::string reason;
  };
  // Words on standard error win over the exit code. The silent command is described by its code,
  // the killed one as ended abnormally, and one that never started by the system's error text.
  const Case cases[] = {
      {{"true"}, true, ""},
      {{script, "poweroff"}, false, "Call to PowerOff failed: Interactive authentication required."},
      {{"false"}, false, "false ended with exit code 1"},
      {{"sh", "-c", "kill -9 $$"}, false, "sh ended abnormally"},
      {{"/nonexistent/systemctl", "poweroff"}, false,
       "/nonexistent/systemctl could not be started: No such file or directory"},
  };
  for (const Case& c : cases) {
    platform::LogCapture log;
    // PowerOff returns only after the command has ended, as its answer depends on the exit code.
    const platform::PowerOffAnswer answer = platform::SystemPowerOff(c.command).PowerOff();
    EXPECT_EQ(answer.accepted, c.accepted) << c.command.front();
    EXPECT_EQ(answer.reason, c.reason) << c.command.front();
    // A refusal is logged once; an accepted request logs nothing.
    EXPECT_EQ(log.lines.size(), c.accepted ? 0u : 1u) << c.command.front();
  }
}

// The command never waits on the program's own input: a systemctl that asks for a password there
// would hold the window up with the question out of sight. Here the input is a pipe that never
// ends; the command is given an empty one.
TEST(SystemPowerOff, TheCommandDoesNotReadTheProgramsInput) {
  // The write end stays open in this process and nothing is written to it, so a read from the pipe
  // would block and never see the end of the input.
  int never[2];
  ASSERT_EQ(::pipe(never), 0);
  // Keeps the real standard input so that it can be put back after the call.
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(::dup2(never[0], STDIN_FILENO), STDIN_FILENO);
  // If the command did read the pipe, the call below would hang; the watchdog is there to name the
  // cause.
  testsupport::Watchdog watchdog("the power-off command waited on the program's input");
  const platform::PowerOffAnswer answer =
      platform::SystemPowerOff({"sh", "-c", "read answer; echo \"read '$answer'\" >&2; exit 1"}).PowerOff();
  ::dup2(saved, STDIN_FILENO);
  for (int fd : {saved, never[0], never[1]}) ::close(fd);
  EXPECT_FALSE(answer.accepted);
  // The read met the end of an empty input at once, so the script echoes an empty answer.
  EXPECT_EQ(answer.reason, "read ''");
}

}  // namespace

// ShellExecuteA opens through the launcher; other verbs, nothing to open and a refused launch
// answer SE_ERR_NOASSOC (32 or below is a failure).
struct ShellCase {
  const char* name;
  const char* verb;
  const char* file;
  bool launcherFails;
  bool opens;
};
// GoogleTest uses this to show the row by name in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const ShellCase& row, std::ostream* out) { *out << row.name; }

class ShellExecuteRows : public ::testing::TestWithParam<ShellCase> {};

TEST_P(ShellExecuteRows, OpensThroughTheLauncher) {
  const ShellCase& row = GetParam();
  platform::ScopedService<platform::RecordingLauncher> launcher;
  launcher->fail = row.launcherFails;
  platform::LogCapture log;
  // The returned handle is really a number, so it is converted before it is compared with 32.
  const auto answer = reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, row.verb, row.file, nullptr, nullptr, 1));
  if (row.opens) {
    EXPECT_GT(answer, 32);
    EXPECT_TRUE(log.lines.empty());
  } else {
    EXPECT_EQ(answer, SE_ERR_NOASSOC);
    EXPECT_EQ(log.lines.size(), 1u);
  }
  // Reaching the launcher is not the same as opening: the refused row gets there and still fails.
  // The null checks come before the strings are read, and a null verb counts as open.
  const bool reached = row.file && *row.file && (!row.verb || std::string(row.verb) == "open" ||
                                                 std::string(row.verb) == "Open");
  EXPECT_EQ(launcher->opened.size(), reached ? 1u : 0u);
}

TEST(ShellExecuteDirectory, HandsTheFolderToTheLauncher) {
  platform::ScopedService<platform::RecordingLauncher> launcher;
  ShellExecuteA(nullptr, "open", "/videos/out/a.avi", nullptr, "/videos/out", 1);
  ShellExecuteA(nullptr, nullptr, "/videos/b.avi", nullptr, nullptr, 1);
  EXPECT_EQ(launcher->opened, (std::vector<std::string>{"/videos/out/a.avi", "/videos/b.avi"}));
  // The folders line up with the opened targets by position, and a null folder arrives as an empty
  // string.
  EXPECT_EQ(launcher->openedIn, (std::vector<std::string>{"/videos/out", ""}));
}

// The print and nothing rows fail before the launcher is called, while refused fails because the
// launcher says no; all three give the same answer to the caller.
INSTANTIATE_TEST_SUITE_P(Rows, ShellExecuteRows,
                         ::testing::Values(ShellCase{"open", "Open", "mailto:someone@example.invalid", false, true},
                                           ShellCase{"no_verb", nullptr, "/videos/out", false, true},
                                           ShellCase{"print", "print", "/videos/out", false, false},
                                           ShellCase{"nothing", "open", "", false, false},
                                           ShellCase{"refused", "open", "/videos/out", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });
