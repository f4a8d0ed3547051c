// The library's exported surface: every name resolves by name, null handles are refused, a
// session that cannot get a job gives no handle, and the audience index limit.
#include <gtest/gtest.h>

#include <functional>

#include "RecordingSdk.h"
#include "SessionTestSupport.h"
#include "quaverlin/QuaverlinTesting.h"
#include "testsupport/TempDir.h"
#include "win32/DynamicLibrary.h"

namespace {

using fake::TheRecorder;

TEST(Exports, EveryEntryPointResolvesByName) {
  // Loading the library at run time makes the lookups go through its export table, so a name that
  // is merely linked into the test does not count.
  HMODULE library = LoadLibrary("Quaverlin.dll");
  ASSERT_NE(library, nullptr);
  for (const char* name :
       {"GetEncoderModule", "Real_CreateEncoderHandle", "Real_FreeEncoderHandle", "Real_SetInputParms",
        "Real_SetupDestinationFile", "Real_SetupMediaProfile", "Real_SetUse2Pass", "Real_GetAvailableAudiencesCount",
        "Real_GetAvailableAudiencesName", "Real_SetupAudiences", "Real_SetupTag", "Real_BeginEncoding",
        "Real_EndEncoding", "Real_EncodeSample", "Real_EncodeVideoSample", "Real_EncodeAudioSample",
        "Real_StartDo2Pass", "Real_GetOutputSize", "Real_SetManualSettingsParams", "Real_GetAudioCodecCount",
        "Real_GetAudioCodecName", "Real_SetParamsMode"})
    EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
  // The session class stays inside.
  EXPECT_EQ(GetProcAddress(library, "_ZN9quaverlin17RealEncodeSession12BeginEncodingEv"), nullptr);
  FreeLibrary(library);
}

TEST(Exports, NullHandlesAreRefusedByEveryFunction) {
  quaverlintest::LogCapture log;
  RealManualSettings settings{};
  const int index = 0;
  // The same buffer serves as sample data for the encode calls. Its text is compared at the end to
  // show that a refused call wrote nothing into it.
  char buffer[kRealNameBufferSize] = "untouched";
  Real_FreeEncoderHandle(nullptr);
  EXPECT_EQ(Real_SetInputParms(nullptr, 1, 1, 16, 16, 25.0, 5, 44100, 2), -1);
  EXPECT_FALSE(Real_SetupDestinationFile(nullptr, "x.rm"));
  EXPECT_FALSE(Real_SetupMediaProfile(nullptr, 0, 0));
  EXPECT_FALSE(Real_SetUse2Pass(nullptr, 1));
  EXPECT_FALSE(Real_SetupAudiences(nullptr, &index, 1));
  EXPECT_FALSE(Real_SetupTag(nullptr, "", "", "", "", ""));
  EXPECT_FALSE(Real_BeginEncoding(nullptr));
  EXPECT_FALSE(Real_EndEncoding(nullptr));
  EXPECT_FALSE(Real_EncodeSample(nullptr, buffer, buffer, 4));
  EXPECT_FALSE(Real_EncodeVideoSample(nullptr, buffer, 0, 0.1));
  EXPECT_FALSE(Real_EncodeAudioSample(nullptr, buffer, 4, 0, 0.1));
  EXPECT_LT(Real_StartDo2Pass(nullptr), 0);
  EXPECT_EQ(Real_GetOutputSize(nullptr), 0u);
  Real_SetManualSettingsParams(nullptr, &settings);
  // This call returns 1 even for a null handle, so a result of 1 does not tell the caller that the
  // mode was taken.
  EXPECT_EQ(Real_SetParamsMode(nullptr, 1), 1);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_TRUE(log.Contains("Real_BeginEncoding: null handle refused"));
}

TEST(Exports, NoHandleWhenTheSdkFailsToLoadOrMakeAJob) {
  // The later stages fail when more has been built: "create job" needs a factory, and
  // "events.subscribe" needs a job as well. The zero counts below show that the objects already
  // made are released again.
  for (const char* failing : {"SetDLLAccessPath", "HXTCreateJobFactory", "create job", "events.subscribe"}) {
    SCOPED_TRACE(failing);
    fake::FakeSdkScope sdk;
    // Must come after the FakeSdkScope, whose constructor puts the switches back to their
    // defaults.
    TheRecorder().switches.failOn = failing;
    quaverlintest::LogCapture log;
    EXPECT_EQ(Real_CreateEncoderHandle(), nullptr);
    EXPECT_EQ(TheRecorder().factoriesAlive, 0);
    EXPECT_EQ(TheRecorder().jobsAlive, 0);
  }
}

TEST(Exports, AMissingSdkLibraryGivesNoHandleAndEmptyLists) {
  testsupport::TempDir empty;
  testsupport::DataFolderScope data;
  // There is no FakeSdkScope here, so the library is looked for under this empty folder and the
  // load itself fails.
  quaverlin::testing::SetSdkRoot(empty.path());
  // Drops lists that an earlier test may have built; the counts of -1 below must come from the
  // failed load.
  quaverlin::testing::ResetSdkLists();
  quaverlintest::LogCapture log;
  EXPECT_EQ(Real_CreateEncoderHandle(), nullptr);
  EXPECT_EQ(Real_GetAudioCodecCount(nullptr), -1);
  EXPECT_EQ(Real_GetAvailableAudiencesCount(nullptr), -1);
  EXPECT_TRUE(log.Contains("cannot be loaded"));
  quaverlin::testing::SetSdkRoot("");
  quaverlin::testing::ResetSdkLists();
}

TEST(Exports, AudienceIndexesAreLimitedToOneHundred) {
  fake::FakeSdkScope sdk;
  quaverlintest::Handle h;
  // 101 entries are one above the limit. They all hold the same index, and duplicates are kept:
  // the accepted call with 100 entries ends in 100 media.addAudience lines.
  std::vector<int> indexes(101, 1);
  quaverlintest::LogCapture log;
  EXPECT_FALSE(Real_SetupAudiences(h, indexes.data(), 101));
  EXPECT_FALSE(Real_SetupAudiences(h, indexes.data(), 0));
  EXPECT_FALSE(Real_SetupAudiences(h, nullptr, 1));
  EXPECT_TRUE(log.Contains("101 audience indexes refused"));
  // The three refusals before this leave the session usable, so a valid list is still accepted
  // afterwards.
  EXPECT_TRUE(Real_SetupAudiences(h, indexes.data(), 100));
  Real_SetInputParms(h, 0, 1, 0, 0, 0.0, 2, 44100, 2);
  Real_SetParamsMode(h, 0);
  // Two templates have the indexes 0 and 1, which makes the repeated index 1 the last valid one.
  TheRecorder().switches.templateCount = 2;
  ASSERT_TRUE(Real_BeginEncoding(h));
  EXPECT_EQ(TheRecorder().linesStartingWith({"media.addAudience"}).size(), 100u);
}

}  // namespace
