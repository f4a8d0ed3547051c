// The resource holder's lists of encoder capabilities, over the engine tests' stand-in libraries.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "AppTestSupport.h"
#include "EncoderStandIns.h"
#include "app/MainFrm.h"
#include "app/ResourceFrm.h"
#include "engine/EncoderLibraries.h"
#include "engine/RealEncoderDllWarper.h"
#include "engine/WM9EncoderDllWarper.h"
#include "vcl/Strings.h"

namespace {

using standins::Calls;
using tarnwick::TResourceForm;

std::vector<std::string> Items(const TStrings& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

// Each item's object slot holds a plain number, the codec's index, not an address, so the pointer
// is cast back to an integer and must not be dereferenced.
std::vector<int> Objects(const TStrings& list) {
  std::vector<int> objects;
  for (int i = 0; i < list.Count(); ++i) objects.push_back(int(reinterpret_cast<std::intptr_t>(list.Objects(i))));
  return objects;
}

class HolderLists : public apptest::ProgramTest {
 protected:
  static void SetUpTestSuite() {
    // Kept loaded for the whole run: the stand-in's thread-local copy of its record must not be
    // unmapped under the leak checker, which walks every thread's storage at exit.
    static HMODULE kept = LoadLibrary(standins::StubPath("WmvStub").c_str());
    (void)kept;
  }
  void SetUp() override {
    apptest::ProgramTest::SetUp();
    ASSERT_TRUE(wmv.ok());
    ASSERT_TRUE(real.ok());
  }

  // Runs start-up with the stand-ins bound (or none), calling `check` with the holder in the loop.
  int StartWith(bool withLibraries, const std::function<void(TResourceForm&)>& check) {
    tarnwick::StartUpHooks hooks;
    // Swaps the bindings early enough in start-up for the holder's lists to be filled from them.
    // With `withLibraries` false both pointers stay null, and null is what gets installed.
    hooks.holderCreated = [&](TResourceForm&) {
      std::unique_ptr<WM9EncoderDllWarper> wmvBinding;
      std::unique_ptr<RealEncoderDllWarper> realBinding;
      if (withLibraries) {
        wmvBinding = CreateWM9Encoder(standins::StubPath("WmvStub").c_str());
        realBinding = std::make_unique<RealEncoderDllWarper>("RecordingQuaverlin.dll");
        realBinding->CreateEncoderHandle();
      }
      // The binding that was displaced comes back to the caller, which shuts it down here before
      // the pointer releases it. There may be none, hence the test.
      if (auto shipped = ReplaceWM9Encoder(std::move(wmvBinding))) shipped->Uninit();
      ReplaceRealEncoder(std::move(realBinding));
    };
    // Closing straight after the check ends the message loop, so that RunProgram returns and its
    // status can be compared.
    hooks.loopStarting = [&](tarnwick::TMainForm& mainForm) {
      check(*tarnwick::ResourceForm);
      mainForm.Close();
    };
    return tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks);
  }

  standins::StubLibrary wmv{"WmvStub"};
  standins::RecordingModule real{"RecordingQuaverlin.dll"};
};

// Index 2, "Windows Media Audio 9 Pro", is passed over, and index 3, "Windows Media Audio 9.2", is
// taken ahead of index 5, "Windows Media Audio 10". The formats are therefore asked of codec 3.
TEST_F(HolderLists, TheFirstWindowsMediaAudioCodecInListOrderGivesTheFormatsTrimmed) {
  wmv.SetList("audio", {"Voice", "Other", "Windows Media Audio 9 Pro", "Windows Media Audio 9.2", "Lossless",
                        "Windows Media Audio 10"});
  wmv.SetList("formats", {"  128 kbps, 44 kHz, stereo CBR ", "64 kbps, 44 kHz, stereo CBR"});
  wmv.SetList("profiles", {"Modem", " Broadband "});
  EXPECT_EQ(StartWith(true, [&](TResourceForm& holder) {
              EXPECT_EQ(Items(*holder.cbWMVAudioFormat()),
                        (std::vector<std::string>{"128 kbps, 44 kHz, stereo CBR", "64 kbps, 44 kHz, stereo CBR"}));
              EXPECT_EQ(Items(*holder.cbSystemProfile()), (std::vector<std::string>{"Modem", " Broadband "}))
                  << "profile names are listed as the library gives them";
            }),
            0);
  const Calls calls = wmv.Recorded();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GetAudioFormatCount(3)"), calls.end());
}

TEST_F(HolderLists, NoKnownCodecNameFallsBackToCodecZero) {
  wmv.SetList("audio", {"Voice", "Windows Media Audio 11"});
  StartWith(true, [&](TResourceForm& holder) { EXPECT_EQ(holder.cbWMVAudioFormat()->Count(), 3); });
  const Calls calls = wmv.Recorded();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GetAudioFormatCount(0)"), calls.end());
}

// Index 0 is a voice codec and index 2 a multichannel one, and both are left out, the latter
// despite its music mark. Items 0 and 1 of the list must then carry 1 and 3. Cutting the mark out
// of the middle of a name leaves both spaces around it, while the ends are trimmed.
TEST_F(HolderLists, RealMediaNamesLoseTheMusicMarkAndSkippedCodecsKeepTheOthersIndexes) {
  real->audioCodecNames = {"Voice Codec(voice)", " 44 Kbps (music) Stereo ", "5.1 Multichannel Codec(music)",
                           "RealAudio 8(music)"};
  StartWith(true, [&](TResourceForm& holder) {
    EXPECT_EQ(Items(*holder.cbRealAudioFormat()), (std::vector<std::string>{"44 Kbps  Stereo", "RealAudio 8"}));
    EXPECT_EQ(Objects(*holder.cbRealAudioFormat()), (std::vector<int>{1, 3}));
  });
}

TEST_F(HolderLists, WithNeitherLibraryBothBindingsAreNullTheListsEmptyAndStartUpCompletes) {
  // Shows that the callback really ran, since a status of 0 alone would not prove that the
  // expectations inside it were reached.
  bool checked = false;
  EXPECT_EQ(StartWith(false, [&](TResourceForm& holder) {
              checked = true;
              EXPECT_EQ(TResourceForm::WM9Encoder(), nullptr);
              EXPECT_EQ(TResourceForm::RealEncoder(), nullptr);
              EXPECT_EQ(holder.cbWMVAudioFormat()->Count(), 0);
              EXPECT_EQ(holder.cbSystemProfile()->Count(), 0);
              EXPECT_EQ(holder.cbRealAudioFormat()->Count(), 0);
            }),
            0);
  EXPECT_TRUE(checked);
  // Missing libraries must not raise a message box either.
  EXPECT_TRUE(boxes->calls.empty());
}

}  // namespace
