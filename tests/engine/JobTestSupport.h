// Shared by the conversion tests: the shipped default profiles, and jobs ready to convert.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/ProfileManager.h"
#include "engine/VideoProfile.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"
#include "win32/Paths.h"

namespace jobtest {

inline std::string ShippedProfilePath(const std::string& name) {
  return platform::ProgramFolder() + "Profiles/" + name + ".pf";
}

// The shipped profile `name` as `Profile`. One that does not load as that class fails the test
// and gives a default profile of the class (or null for the abstract base), so that the test
// goes on to report what else is wrong.
template <class Profile = TVideoProfile>
std::unique_ptr<Profile> ShippedProfile(const std::string& name) {
  ProfileFile file = LoadProfileFile(ShippedProfilePath(name));
  EXPECT_EQ(file.status, ProfileFileStatus::Loaded) << name << ": " << file.reason;
  if (auto* loaded = dynamic_cast<Profile*>(file.profile.get())) {
    file.profile.release();
    return std::unique_ptr<Profile>(loaded);
  }
  ADD_FAILURE() << name << " is not a profile of the expected format";
  if constexpr (std::is_abstract_v<Profile>) {
    return nullptr;
  } else {
    return std::make_unique<Profile>(name, "");
  }
}

// A job for `source` with `profile` writing `output`, read through the decoder-mode table and
// queued, as the job list leaves it before converting.
inline std::unique_ptr<TConvertJob> ReadyJob(const std::string& source, std::unique_ptr<TVideoProfile> profile,
                                             const std::string& output) {
  auto job = std::make_unique<TConvertJob>(source);
  job->SetProfile(std::move(profile));
  job->OutputPath = output;
  EXPECT_TRUE(job->AnalyseSource()) << source;
  job->State = jsProcessing;
  return job;
}

// Conversions through the encoder-library bindings, made afresh for each test and freed after
// it, with a data folder of its own.
class EncoderLibraryJobTest : public ::testing::Test {
 protected:
  EncoderLibraryJobTest() {
    TDecoderModeMap::CreateGlobal();
    FreeEncoderLibraries();
    CreateEncoderLibraries();
  }
  ~EncoderLibraryJobTest() override { FreeEncoderLibraries(); }

  std::unique_ptr<TConvertJob> Job(testsupport::MediaFixture fixture, std::unique_ptr<TVideoProfile> profile,
                                   const std::string& output) {
    std::string error;
    const std::string source = testsupport::FixturePath(fixture, &error);
    EXPECT_TRUE(error.empty()) << error;
    return ReadyJob(source, std::move(profile), data / output);
  }

  testsupport::DataFolderScope data;
};

}  // namespace jobtest
