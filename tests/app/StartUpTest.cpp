// The program's start-up on the headless host: the splash's steps, the holder's contents, a skin
// that cannot be read, the services and the orderly end.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/AppCommon.h"
#include "app/MainFrm.h"
#include "app/ResourceFrm.h"
#include "bitmap32/Library.h"
#include "ex/ExThemes.h"
#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/OutputFiles.h"
#include "engine/OutputJournal.h"
#include "engine/ProfileManager.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinMessage.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/SkinBuilder.h"
#include "vcl/FileDialogService.h"
#include "vcl/ClassicFileDialog.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win32/HelpService.h"
#include "win32/Paths.h"

namespace {

using apptest::ProgramTest;
using apptest::RunAndClose;
using tarnwick::AppMessageBox;
using tarnwick::kProductName;
using tarnwick::ResourceForm;
using tarnwick::TCoverForm;
using tarnwick::TMainForm;

class ProgramStartUp : public ProgramTest {};

// Writes down the names of the components it watches as they go.
class Departures : public TComponent {
 public:
  Departures() : TComponent(nullptr) {}
  std::vector<std::string> gone;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == opRemove) gone.push_back(component->Name());
    TComponent::Notification(component, operation);
  }
};

TEST_F(ProgramStartUp, EndsInReverseOrderWithTheHolderLastAndUndoesTheLibraryStartUp) {
  Departures departures;
  bool librariesRan = false;
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm& mainForm) {
    departures.FreeNotification(&mainForm);
    departures.FreeNotification(ResourceForm);
    librariesRan = Bmp32::GraphicsLibrary::Started() && ExUnitsStartCount() > 0;
  });
  EXPECT_EQ(departures.gone, (std::vector<std::string>{"MainForm", "ResourceForm"}));
  EXPECT_TRUE(librariesRan);
  EXPECT_FALSE(Bmp32::GraphicsLibrary::Started());
  EXPECT_EQ(ExUnitsStartCount(), 0);
}

TEST_F(ProgramStartUp, SplashShowsEachStatusBeforeItsStepAndGoesOnceTheMainWindowExists) {
  struct Painted {
    std::string status;
    bool mainWindow;
  };
  std::vector<Painted> painted;
  TCoverForm::OnPainted() = [&](TCoverForm& cover) {
    painted.push_back({cover.lblInfoText->Caption(), Application->MainForm() != nullptr});
    EXPECT_TRUE(cover.Visible());
    EXPECT_EQ(cover.lblVersion->Caption(), "Version: 2.6.0(Build: 20071016)");
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
  };
  bool looped = false;
  const int status = RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm& mainForm) {
    looped = true;
    EXPECT_EQ(Application->Title(), "Tarnwick");
    EXPECT_EQ(Application->HintPause, 0);
    EXPECT_EQ(Application->MainForm(), &mainForm);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    for (int i = 0; i < Screen->FormCount(); ++i)
      EXPECT_EQ(dynamic_cast<TCoverForm*>(Screen->Forms(i)), nullptr) << "the splash outlived start-up";
    EXPECT_EQ(mainForm.SkinnedForm()->SkinData(), ResourceForm->MainSkinData);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(looped);

  std::vector<std::string> statuses;
  for (const Painted& p : painted) {
    EXPECT_FALSE(p.mainWindow) << "painted after the main window existed: " << p.status;
    if (statuses.empty() || statuses.back() != p.status) statuses.push_back(p.status);
  }
  const std::vector<std::string> expected = {"", "Loading Main UI resources...", "Loading Other UI resources...",
                                             "Loading Profiles...", "Starting..."};
  EXPECT_EQ(statuses, expected);
  EXPECT_EQ(ResourceForm, nullptr);
  EXPECT_TRUE(boxes->calls.empty()) << boxes->calls.front().text;
}

TEST_F(ProgramStartUp, HolderHasBothSkinsTheProfilesAndTheDecoderModes) {
  GlobalDecoderModeMap = TDecoderModeMap();
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm&) {
    ASSERT_NE(ResourceForm, nullptr);
    EXPECT_FALSE(ResourceForm->MainSkinData->Empty);
    EXPECT_FALSE(ResourceForm->FormSkinData->Empty);
    EXPECT_NE(ResourceForm->MainSkinData->GetIndex("Close"), -1) << "the main skin's close button";
    // The fresh data folder received the shipped profiles and table, and both were read.
    EXPECT_GT(ResourceForm->ProfileManager()->GetCount(), 0);
    EXPECT_EQ(ProfilesFolder(), data.path() + "Profiles/");
    EXPECT_GT(GlobalDecoderModeMap.GetCount(), 0);
  });
  EXPECT_EQ(WM9Encoder(), nullptr) << "the bindings go with the holder";
  EXPECT_EQ(RealEncoder(), nullptr);
}

TEST_F(ProgramStartUp, RemembersTheOutputFolderAndPreviewSwitch) {
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm& mainForm) {
    EXPECT_EQ(mainForm.ConversionQueue().OutputFolder(), platform::XdgUserFolder("VIDEOS"));
    EXPECT_TRUE(mainForm.PreviewMovie());
    mainForm.ConversionQueue().SetOutputFolder(data.path() + "out/");
  });
  const std::string written = testsupport::ReadFile(data / "LastSettings.ini");
  EXPECT_NE(written.find("OutputFolder=" + data.path() + "out/"), std::string::npos) << written;
  EXPECT_NE(written.find("PreviewMovie=1"), std::string::npos) << written;
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm& mainForm) {
    EXPECT_EQ(mainForm.ConversionQueue().OutputFolder(), data.path() + "out/");
    EXPECT_TRUE(std::filesystem::is_directory(data.path() + "out/")) << "a remembered folder is made again";
  });
}

// The remembered folder as start-up finds it: one that cannot be made is said on screen, once; an
// empty one (as an earlier version could leave it) is the videos folder, never the folder the
// program was started from.
TEST_F(ProgramStartUp, ARememberedFolderThatCannotBeMadeIsSaidOnceAndAnEmptyOneIsTheVideosFolder) {
  testsupport::WriteFile(data / "notes.txt", "the user's notes");
  struct Case {
    const char* name;
    std::string remembered;
    std::string folder;
    std::string said;  // empty: nothing
  };
  const Case cases[] = {
      {"under a file", data / "notes.txt/converted/", data / "notes.txt/converted/",
       "The output folder " + data / "notes.txt/converted/" + " cannot be made: a file is in the way."},
      {"empty", "", platform::XdgUserFolder("VIDEOS"), ""},
      {"made again", data / "gone/out/", data / "gone/out/", ""},
  };
  for (const Case& c : cases) {
    testsupport::WriteFile(data / "LastSettings.ini", "[LastSettings]\nOutputFolder=" + c.remembered + "\n");
    boxes->calls.clear();
    std::vector<std::string> whileRunning;
    RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm& mainForm) {
      EXPECT_EQ(mainForm.ConversionQueue().OutputFolder(), c.folder) << c.name;
      host().PumpUntilIdle();
      for (const auto& call : boxes->calls) whileRunning.push_back(call.text);
    });
    EXPECT_EQ(whileRunning, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said})
        << c.name << ": said as the window shows";
    EXPECT_EQ(boxes->calls.size(), whileRunning.size()) << c.name << ": said once";
    EXPECT_EQ(testsupport::ReadFile(data / "notes.txt"), "the user's notes");
    if (c.said.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(c.folder)) << c.name;
    }
  }
}

// A killed run left its hidden file in a shared output folder, recorded in the journal; beside
// it lie hidden files of the same kind that the journal does not record, another computer's
// conversion among them. Start-up removes the recorded one and says so, counting only it.
TEST_F(ProgramStartUp, RemovesOnlyTheUnfinishedOutputsTheJournalRecords) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  testsupport::TempDir shared;
  const std::string recorded = TemporaryOutputPath(shared / "clip.avi", dead);
  const std::string othersLive = TemporaryOutputPath(shared / "their clip.mp4", dead);
  const std::string unrecorded = shared / ".old.converting-999999999.avi";
  for (const std::string& file : {recorded, othersLive, unrecorded}) testsupport::WriteFile(file, "x");
  testsupport::WriteFile(data / "LastSettings.ini", "[LastSettings]\nOutputFolder=" + shared.path() + "\n");
  TOutputJournal(data / "UnfinishedOutputs.lst").Record(recorded, dead);
  std::vector<std::string> said;
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm&) {
    host().PumpUntilIdle();
    for (const auto& call : boxes->calls) said.push_back(call.text);
  });
  EXPECT_EQ(said, std::vector<std::string>{"1 unfinished output file that an interrupted conversion left was removed."});
  EXPECT_FALSE(std::filesystem::exists(recorded));
  EXPECT_TRUE(std::filesystem::exists(othersLive));
  EXPECT_TRUE(std::filesystem::exists(unrecorded));
}

// A skin whose picture is a text file: the error names it, no main window, the skin unchanged.
class UnreadableSkin : public ProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableSkin, IsShownAndEndsStartUpWithoutAMainWindow) {
  testsupport::TempDir skins;
  const std::string broken = GetParam();
  for (const char* name : {"MainSkin.ini", "Skin.ini"}) {
    if (broken == name) {
      skintest::SkinBuilder().File("face.bmp", "this is text, not a picture").Set("PICTURES", "picture", "face.bmp")
          .Write(skins.path(), name);
    } else {
      std::filesystem::copy_file(tarnwick::ProgramSkinFolder() + name, skins / name);
    }
  }
  // The good skin's pictures stand beside it.
  for (const auto& entry : std::filesystem::directory_iterator(tarnwick::ProgramSkinFolder()))
    if (entry.path().extension() != ".ini")
      std::filesystem::copy_file(entry.path(), skins / entry.path().filename().string(),
                                 std::filesystem::copy_options::skip_existing);
  bool looped = false;
  bool skinEmpty = false;
  TCoverForm::OnPainted() = [&](TCoverForm&) {
    if (ResourceForm) skinEmpty = (broken == "Skin.ini" ? ResourceForm->FormSkinData : ResourceForm->MainSkinData)->Empty;
  };
  const int status = RunAndClose(skins.path(), [&](TMainForm&) { looped = true; });
  EXPECT_NE(status, 0);
  EXPECT_FALSE(looped);
  EXPECT_TRUE(skinEmpty) << "the skin took something of the broken file";
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_NE(boxes->calls[0].text.find("face.bmp"), std::string::npos) << boxes->calls[0].text;
  EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");
  EXPECT_EQ(ResourceForm, nullptr);
  EXPECT_EQ(Screen->FormCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EitherSkin, UnreadableSkin, ::testing::Values("MainSkin.ini", "Skin.ini"));

// A program folder without its skin starts in the plain look and says so once, naming the files.
TEST_F(ProgramStartUp, AMissingSkinFileChangesNothingAndStartUpGoesOnSayingSo) {
  testsupport::TempDir empty;
  bool looped = false;
  EXPECT_EQ(RunAndClose(empty.path(), [&](TMainForm&) {
              looped = true;
              EXPECT_TRUE(ResourceForm->MainSkinData->Empty);
              EXPECT_TRUE(ResourceForm->FormSkinData->Empty);
            }),
            0);
  EXPECT_TRUE(looped);
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_NE(boxes->calls[0].text.find(empty.path() + "MainSkin.ini"), std::string::npos) << boxes->calls[0].text;
  EXPECT_NE(boxes->calls[0].text.find(empty.path() + "Skin.ini"), std::string::npos) << boxes->calls[0].text;
  EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");

  // A whole skin says nothing.
  boxes->calls.clear();
  RunAndClose(tarnwick::ProgramSkinFolder(), [](TMainForm&) {});
  EXPECT_TRUE(boxes->calls.empty());
}

// A main skin that is there but damaged is said like a missing one, and the main window draws its
// built-in look rather than a face without caption, tool bar or Convert button.
TEST_F(ProgramStartUp, ADamagedMainSkinIsSaidAndTheBuiltInLookDrawn) {
  const std::string whole = testsupport::ReadFile(tarnwick::ProgramSkinFolder() + "MainSkin.ini");
  const size_t objects = whole.find("[SKINOBJECTS]");
  ASSERT_NE(objects, std::string::npos);
  struct Case {
    const char* name;
    std::string contents;
    std::string why;
  };
  const Case cases[] = {
      {"noise", std::string(700, '\x07') + "\x01\x02", "it lacks a section that every skin has"},
      {"cut before its objects", whole.substr(0, objects), "it lacks a section that every skin has"},
      {"objects emptied", whole.substr(0, objects) + "[SKINOBJECTS]\r\ncount=0\r\n[SKINCONTROLS]\r\ncount=0\r\n",
       "it holds no \"Caption\" object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir skin;
    std::filesystem::copy(tarnwick::ProgramSkinFolder(), skin.path(), std::filesystem::copy_options::recursive);
    testsupport::WriteFile(skin / "MainSkin.ini", c.contents);
    boxes->calls.clear();
    EXPECT_EQ(RunAndClose(skin.path(), [&](TMainForm&) {
                EXPECT_TRUE(ResourceForm->MainSkinData->Empty) << "the built-in look";
                EXPECT_FALSE(ResourceForm->FormSkinData->Empty);
              }),
              0);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text, "The program's skin is damaged:\n" + (skin / "MainSkin.ini") + ": " + c.why +
                                        "\n\nThe windows show without it. Build or install the program again to restore it.");
  }
}

TEST_F(ProgramStartUp, HeadlessStartUpLeavesTheConsoleBoxTheClassicFileDialogAndTheTestsFakes) {
  // The recording box of the fixture stays: start-up replaces only the platform's own.
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm&) {
    EXPECT_NE(dynamic_cast<platform::RecordingMessageBox*>(&platform::Service<platform::MessageBoxService>()), nullptr);
    EXPECT_NE(dynamic_cast<platform::ClassicFileDialog*>(&platform::Service<platform::FileDialogService>()), nullptr);
  });
  platform::ScopedService<platform::RecordingFileDialog> dialogs;
  platform::ScopedService<platform::ConsoleMessageBox> console;
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm&) {
    EXPECT_EQ(&platform::Service<platform::FileDialogService>(), &*dialogs);
    EXPECT_EQ(&platform::Service<platform::MessageBoxService>(), &*console) << "nobody could answer a skinned box";
  });
}

TEST_F(ProgramStartUp, HelpOpensTheProgramFoldersPageThroughTheLauncher) {
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm&) {
    EXPECT_EQ(Application->HelpFile, platform::ProgramFolder() + "Tarnwick.html");
    EXPECT_TRUE(Application->HelpCommand(HELP_FINDER, 0));
  });
  EXPECT_EQ(launcher->opened, std::vector<std::string>{platform::ProgramFolder() + "Tarnwick.html"});
  EXPECT_NE(dynamic_cast<platform::NoHelp*>(&platform::Service<platform::HelpService>()), nullptr)
      << "the program's help stays after it ended";
}

TEST_F(ProgramStartUp, ASkinnedMessageBoxAsksWithTheProgramsFlagsAndAnswersYes) {
  ApplicationScope application;
  Application->Initialize();
  TspSkinData skin(nullptr);
  ASSERT_TRUE(skin.LoadFromFile(tarnwick::ProgramSkinFolder() + "Skin.ini"));
  platform::ScopedService<TspSkinMessageBox> skinned(&skin, &skin);
  // The box runs a modal loop: the script presses Yes once it shows.
  int answer = 0;
  host().SetScript({[&] {
    TForm* shown = Screen->ActiveForm();
    ASSERT_NE(shown, nullptr);
    auto* yes = dynamic_cast<TControl*>(shown->FindComponent("Yes"));
    ASSERT_NE(yes, nullptr);
    shown->ModalResult = mrYes;
  }});
  answer = AppMessageBox("Convert the list now?", kProductName, 68);
  EXPECT_EQ(answer, IDYES);
}

}  // namespace
