// The program's start-up on the headless host: the splash's steps, the holder's contents, skin
// files that cannot be used, the services and the orderly end.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/AppCommon.h"
#include "app/BuiltInSkins.h"
#include "app/MainFrm.h"
#include "app/ResourceFrm.h"
#include "bitmap32/Library.h"
#include "ex/ExThemes.h"
#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/OutputFiles.h"
#include "engine/OutputJournal.h"
#include "engine/ProfileManager.h"
#include "skin/data/CompressedStoredSkin.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinDescription.h"
#include "skin/forms/SkinMessage.h"
#include "skin/forms/SkinnedForm.h"
#include "testsupport/NotAFile.h"
#include "vcl/FileDialogService.h"
#include "vcl/Bitmap.h"
#include "vcl/ClassicFileDialog.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Stream.h"
#include "win32/Surface.h"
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

// Starts and closes the whole program through RunAndClose, whose callback gets the main form while
// the program runs. What exists only during the run, such as the holder in ResourceForm, is
// checked or copied out inside the callback; what the end must leave behind is checked after the
// call returns. Message boxes are recorded in the fixture's boxes, and the fixture's data folder
// lasts from one run to the next within a test, so a second run meets what the first one wrote.
// The skin cases damage a copy of the skin folder and compare the result with a run on the whole
// one. The last test drives a message box without the program.
class ProgramStartUp : public ProgramTest {};

// Writes down the names of the components it watches as they go.
class Departures : public TComponent {
 public:
  // Has no owner, so nothing but the scope of the test destroys it. It has to be declared outside
  // the run, because the notifications it waits for come while the program is ending.
  Departures() : TComponent(nullptr) {}
  std::vector<std::string> gone;

 protected:
  // The name is copied at once, since the component is on its way out and cannot be asked later.
  // Passing the call on lets TComponent do its own bookkeeping for the departing component.
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == opRemove) gone.push_back(component->Name());
    TComponent::Notification(component, operation);
  }
};

TEST_F(ProgramStartUp, EndsInReverseOrderWithTheHolderLastAndUndoesTheLibraryStartUp) {
  Departures departures;
  bool librariesRan = false;
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm& mainForm) {
    // Both forms exist only while the program runs, so the watch is registered from inside the
    // callback.
    departures.FreeNotification(&mainForm);
    departures.FreeNotification(ResourceForm);
    // Read during the run, so that the checks after it prove an undoing: without this, libraries
    // that had never been started would pass them too.
    librariesRan = Bmp32::GraphicsLibrary::Started() && ExUnitsStartCount() > 0;
  });
  // Comparing the whole list checks the order and also that each form reported its going exactly
  // once.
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
  // The hook is called from the splash's own painting, in the middle of start-up, so the checks
  // inside it see the state of that moment. The caption is copied because the label is gone by the
  // time the list is examined.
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
    // Counterpart of the hourglass checked in the paint hook: the wait cursor has to be taken back
    // before the program is in use.
    EXPECT_EQ(Screen->Cursor(), crDefault);
    // The test holds no pointer to the splash, so it goes through the forms on the screen by type;
    // a null cast means that the form is something else.
    for (int i = 0; i < Screen->FormCount(); ++i)
      EXPECT_EQ(dynamic_cast<TCoverForm*>(Screen->Forms(i)), nullptr) << "the splash outlived start-up";
    // Compares pointers: the main window must use the holder's own skin object, not another one
    // with equal contents.
    EXPECT_EQ(mainForm.SkinnedForm()->SkinData(), ResourceForm->MainSkinData);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(looped);

  std::vector<std::string> statuses;
  for (const Painted& p : painted) {
    EXPECT_FALSE(p.mainWindow) << "painted after the main window existed: " << p.status;
    // Drops only consecutive repeats, since one status may be painted several times. Paints of "",
    // "" and "Starting..." give two entries, while a status that came back after another one would
    // be listed again and fail the comparison.
    if (statuses.empty() || statuses.back() != p.status) statuses.push_back(p.status);
  }
  // The leading empty string stands for a paint before any status is set, so the splash has to be
  // on screen before the first loading step is announced.
  const std::vector<std::string> expected = {"", "Loading Main UI resources...", "Loading Other UI resources...",
                                             "Loading Profiles...", "Starting..."};
  EXPECT_EQ(statuses, expected);
  EXPECT_EQ(ResourceForm, nullptr);
  // The streamed text is evaluated only when the expectation fails, which is when the list has an
  // element, so front() is never called on an empty list.
  EXPECT_TRUE(boxes->calls.empty()) << boxes->calls.front().text;
}

TEST_F(ProgramStartUp, HolderHasBothSkinsTheProfilesAndTheDecoderModes) {
  // The map is a global that outlives a run. Emptying it first makes the count checked below the
  // work of this start-up and not of an earlier test in the same process.
  GlobalDecoderModeMap = TDecoderModeMap();
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm&) {
    // A failing ASSERT inside the callback leaves only the callback; the program still closes and
    // the checks after the run are still made.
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
    // Only the object in memory is changed here. The file is read after the run has ended, and the
    // second run has to find the same folder through it.
    mainForm.ConversionQueue().SetOutputFolder(data.path() + "out/");
  });
  const std::string written = testsupport::ReadFile(data / "LastSettings.ini");
  EXPECT_NE(written.find("OutputFolder=" + data.path() + "out/"), std::string::npos) << written;
  EXPECT_NE(written.find("PreviewMovie=1"), std::string::npos) << written;
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm& mainForm) {
    EXPECT_EQ(mainForm.ConversionQueue().OutputFolder(), data.path() + "out/");
    // The test itself never creates this folder, so finding it there shows that the program did.
    EXPECT_TRUE(std::filesystem::is_directory(data.path() + "out/")) << "a remembered folder is made again";
  });
}

// The remembered folder as start-up finds it: one that cannot be made is said on screen, once; an
// empty one (as an earlier version could leave it) is the videos folder, never the folder the
// program was started from.
TEST_F(ProgramStartUp, ARememberedFolderThatCannotBeMadeIsSaidOnceAndAnEmptyOneIsTheVideosFolder) {
  // A regular file in the middle of a path makes the folder below it impossible to create:
  // notes.txt/converted/ would need notes.txt to be a folder. The contents are compared after each
  // run to show that the file in the way was not replaced.
  testsupport::WriteFile(data / "notes.txt", "the user's notes");
  struct Case {
    const char* name;
    std::string remembered;
    // What OutputFolder() returns during the run. In the case with a file in the way it is still
    // the remembered path, so the message does not go along with a silent change of folder.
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
    // Written anew for each case, so that settings left by the run before cannot decide this one.
    testsupport::WriteFile(data / "LastSettings.ini", "[LastSettings]\nOutputFolder=" + c.remembered + "\n");
    boxes->calls.clear();
    std::vector<std::string> whileRunning;
    RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm& mainForm) {
      EXPECT_EQ(mainForm.ConversionQueue().OutputFolder(), c.folder) << c.name;
      // Pumping first lets boxes that come up through the message loop be recorded before they are
      // copied.
      host().PumpUntilIdle();
      for (const auto& call : boxes->calls) whileRunning.push_back(call.text);
    });
    EXPECT_EQ(whileRunning, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said})
        << c.name << ": said as the window shows";
    // The second count is taken after the close, so a message repeated while the program ends
    // would make it larger.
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
  // Forking a child that ends at once gives a process id that really existed. It has to be waited
  // for as well, because an unreaped child keeps its id in use.
  const pid_t dead = ::fork();
  // Uses _exit so that the child neither runs the parent's exit handlers nor flushes its copied
  // output buffers.
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  testsupport::TempDir shared;
  const std::string recorded = TemporaryOutputPath(shared / "clip.avi", dead);
  // Carries the same dead process id as the recorded file, so neither the form of the name nor the
  // id can tell the two apart; only the journal entry does.
  const std::string othersLive = TemporaryOutputPath(shared / "their clip.mp4", dead);
  const std::string unrecorded = shared / ".old.converting-999999999.avi";
  for (const std::string& file : {recorded, othersLive, unrecorded}) testsupport::WriteFile(file, "x");
  testsupport::WriteFile(data / "LastSettings.ini", "[LastSettings]\nOutputFolder=" + shared.path() + "\n");
  // The entry is made before the program starts, as a killed run would have left it, and it names
  // just one of the three files. The message must therefore say 1, not 3.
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

// A copy of the program's skin folder that a test may damage. Each skin file of the copy names
// itself as such, so that a skin read from the copy is told from the built-in one.
class SkinFolderCopy {
 public:
  // The mark goes right after the nine characters of "skinname=", so that "skinname=Tarnwick
  // dialogs" becomes "skinname=copy of Tarnwick dialogs". The rest of the file is left alone, and
  // the skin must still load and look the same.
  SkinFolderCopy() {
    std::filesystem::copy(tarnwick::ProgramSkinFolder(), path(), std::filesystem::copy_options::recursive);
    for (const char* name : {"MainSkin.ini", "Skin.ini"}) {
      std::string text = testsupport::ReadFile(dir_ / name);
      const std::size_t line = text.find("skinname=");
      EXPECT_NE(line, std::string::npos);
      text.insert(line + 9, "copy of ");
      testsupport::WriteFile(dir_ / name, text);
    }
  }
  const std::string& path() const { return dir_.path(); }
  std::string operator/(const std::string& name) const { return dir_ / name; }

 private:
  testsupport::TempDir dir_;
};

// The seed is fixed, so each run damages a file with the same bytes and a failure can be repeated.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(118);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = char(random() & 0xFF);
  return bytes;
}

// Replaces the first occurrence only. Text that is not found is reported and returned unchanged,
// so a pattern that no longer matches the skin file shows up here instead of leaving a case
// without its damage.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// The main window as composed once start-up is over.
std::vector<std::uint32_t> MainWindowPixels(platform::host::HeadlessHost& host, TMainForm& form) {
  // Shown and pumped until idle so that the window has been painted before it is captured.
  form.Show();
  host.PumpUntilIdle();
  const std::shared_ptr<platform::gdi::Surface> shot = host.CaptureWindow(form.Handle());
  std::vector<std::uint32_t> pixels;
  // No capture gives an empty list. The reference run asserts that its list is not empty, so two
  // failed captures cannot pass as equal pictures.
  if (!shot) return pixels;
  // Goes row by row and keeps the low 24 bits of each pixel, so the top byte takes no part in the
  // comparison.
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x) pixels.push_back(shot->Pixel(x, y) & 0xFFFFFF);
  return pixels;
}

// A skin file beside the program that cannot be used never stops the program: it is said once,
// naming the file and why, and the skin the program carries stands in for it, so that the main
// window shows whole, exactly as with its own skin, and the skin files that are whole still load.
TEST_F(ProgramStartUp, ADamagedSkinIsSaidOnceAndTheBuiltInCopyStandsInForIt) {
  std::vector<std::uint32_t> whole;
  ASSERT_EQ(
      RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm& form) { whole = MainWindowPixels(host(), form); }), 0);
  ASSERT_FALSE(whole.empty());
  ASSERT_TRUE(boxes->calls.empty()) << "a whole skin says nothing";

  const std::string main = testsupport::ReadFile(tarnwick::ProgramSkinFolder() + "MainSkin.ini");
  // Holds the text that comes before the [SKINOBJECTS] section, not the objects. One case writes
  // it as it is, another adds sections that count no objects.
  const std::string objects = main.substr(0, main.find("[SKINOBJECTS]"));
  // Bits that can be tested one by one: kBoth is 1 + 2, so both tests hold for it, while kDialog &
  // kMain is 0 and the main skin is then expected from the copy.
  enum StandsIn { kMain = 1, kDialog = 2, kBoth = 3 };
  struct Case {
    const char* name;
    std::function<void(const SkinFolderCopy& skins)> damage;
    int standsIn;
    // Skin files listed in the message without a reason. A deleted picture does not belong here:
    // it goes into damaged under its own name, because the skin file that needs it is still there.
    std::vector<std::string> missing;
    std::vector<std::pair<std::string, std::string>> damaged;  // file, why
  };
  // Returns a function that is run later, once the case has its copy of the folder. It captures by
  // value because the parameters are gone by then.
  const auto write = [](const char* file, std::string contents) {
    return [=](const SkinFolderCopy& skins) { testsupport::WriteFile(skins / file, contents); };
  };
  // remove_all takes a single file or a whole tree, so the same helper serves the case that passes
  // an empty name to delete the folder itself.
  const auto remove = [](const char* file) {
    return [=](const SkinFolderCopy& skins) { std::filesystem::remove_all(skins / file); };
  };
  const std::string noSection = "it lacks a section that every skin has";
  const std::string notAPicture = "the skin's picture is damaged: neither a BMP nor a JPEG picture";
  // A BMP file header takes 14 bytes, so 20 bytes leave only the first 6 of the information
  // header. The file is still recognised as a BMP but cannot be read further.
  const std::string header = testsupport::ReadFile(tarnwick::ProgramSkinFolder() + "mainskin.bmp").substr(0, 20);
  const Case cases[] = {
      {"main picture deleted", remove("mainskin.bmp"), kMain, {}, {{"mainskin.bmp", "the skin's picture is missing"}}},
      {"main picture of random bytes", write("mainskin.bmp", RandomBytes(5000)), kMain, {},
       {{"mainskin.bmp", notAPicture}}},
      {"main picture cut inside its header", write("mainskin.bmp", header), kMain, {},
       {{"mainskin.bmp", "the skin's picture is damaged: its information header is cut short"}}},
      {"main picture a named pipe",
       [](const SkinFolderCopy& skins) {
         // The copy already has a regular file of this name, and a pipe cannot be created over an
         // existing entry.
         std::filesystem::remove(skins / "mainskin.bmp");
         ASSERT_TRUE(testsupport::NotAFiles()[0].make(skins / "mainskin.bmp"));
       },
       kMain, {}, {{"mainskin.bmp", "the skin's picture is a named pipe, not a regular file"}}},
      {"a picture both skins name deleted", remove("controls.bmp"), kBoth, {},
       {{"controls.bmp", "the skin's picture is missing"}}},
      {"dialog picture of text", write("dialogframe.bmp", "this is text, not a picture"), kDialog, {},
       {{"dialogframe.bmp", notAPicture}}},
      {"main skin of noise", write("MainSkin.ini", std::string(700, '\x07') + "\x01\x02"), kMain, {},
       {{"MainSkin.ini", noSection}}},
      {"main skin of random bytes", write("MainSkin.ini", RandomBytes(30000)), kMain, {},
       {{"MainSkin.ini", noSection}}},
      {"main skin emptied", write("MainSkin.ini", ""), kMain, {}, {{"MainSkin.ini", noSection}}},
      {"main skin cut before its objects", write("MainSkin.ini", objects), kMain, {}, {{"MainSkin.ini", noSection}}},
      {"main skin without objects",
       write("MainSkin.ini", objects + "[SKINOBJECTS]\r\ncount=0\r\n[SKINCONTROLS]\r\ncount=0\r\n"), kMain, {},
       {{"MainSkin.ini", "it holds no \"Caption\", \"Add Files\" or \"Go\" object"}}},
      {"main skin without its Convert button",
       write("MainSkin.ini", Replaced(Replaced(main, "=Go:button", "=Went:button"), "[Go]", "[Went]")), kMain, {},
       {{"MainSkin.ini", "it holds no \"Go\" object"}}},
      {"main skin with a value that does not read",
       write("MainSkin.ini", Replaced(main, "clientrect=0,0,", "clientrect=wide,")), kMain, {},
       {{"MainSkin.ini", "it cannot be read: [FORMINFO] clientrect: '' is not a valid integer value"}}},
      {"main skin naming a picture outside its folder",
       write("MainSkin.ini", Replaced(main, "picture=mainskin.bmp", "picture=../mainskin.bmp")), kMain, {},
       {{"MainSkin.ini", "it names a picture outside its folder: ../mainskin.bmp"}}},
      {"main skin deleted", remove("MainSkin.ini"), kMain, {"MainSkin.ini"}, {}},
      {"dialog skin of noise", write("Skin.ini", RandomBytes(30000)), kDialog, {}, {{"Skin.ini", noSection}}},
      {"dialog skin deleted", remove("Skin.ini"), kDialog, {"Skin.ini"}, {}},
      {"skin folder deleted", remove(""), kBoth, {"MainSkin.ini", "Skin.ini"}, {}},
      {"main picture deleted and dialog skin emptied",
       [&](const SkinFolderCopy& skins) {
         remove("mainskin.bmp")(skins);
         write("Skin.ini", "")(skins);
       },
       kBoth, {}, {{"mainskin.bmp", "the skin's picture is missing"}, {"Skin.ini", noSection}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps the damage of one from adding to the next.
    SkinFolderCopy skins;
    c.damage(skins);
    boxes->calls.clear();
    bool looped = false;
    const auto inLoop = [&](TMainForm& form) {
      looped = true;
      const TspSkinData& mainSkin = *ResourceForm->MainSkinData;
      const TspSkinData& dialogSkin = *ResourceForm->FormSkinData;
      // The built-in skin has the plain name and the copied file the marked one, so the name tells
      // which was loaded. With kDialog the main skin must still come from the copy: damage to one
      // skin may not displace the other.
      EXPECT_EQ(mainSkin.skinname, c.standsIn & kMain ? "Tarnwick main window" : "copy of Tarnwick main window");
      EXPECT_EQ(dialogSkin.skinname, c.standsIn & kDialog ? "Tarnwick dialogs" : "copy of Tarnwick dialogs");
      for (const char* object : {"Caption", "Add Files", "Go", "Close"})
        EXPECT_GE(mainSkin.GetIndex(object), 0) << object;
      // Compared inside EXPECT_TRUE, so a mismatch reports the sentence and not a dump of pixel
      // values.
      EXPECT_TRUE(MainWindowPixels(host(), form) == whole) << "the main window does not look as with its own skin";
    };
    EXPECT_EQ(RunAndClose(skins.path(), inLoop), 0);
    EXPECT_TRUE(looped);
    // Builds the whole expected message: missing files, then damaged ones with their reasons, then
    // the closing advice. For the deleted main skin this gives the missing heading, the path of
    // MainSkin.ini on the next line and the advice after a blank line.
    std::string text;
    if (!c.missing.empty()) text = "The program's skin is missing:";
    for (const std::string& file : c.missing) text += "\n" + skins / file;
    if (!c.damaged.empty()) text += std::string(text.empty() ? "" : "\n\n") + "The program's skin is damaged:";
    for (const auto& [file, why] : c.damaged) text += "\n" + skins / file + ": " + why;
    text +=
        "\n\nThe windows show in the program's built-in skin. Build or install the program again to restore the "
        "skin files.";
    // One box even where both skins are affected. It is an ASSERT because the next lines index the
    // first call.
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text, text);
    EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");
    EXPECT_EQ(ResourceForm, nullptr);
  }
}

// The copy the program carries is the skin the build installs: the same records, the same pictures.
TEST_F(ProgramStartUp, TheBuiltInSkinsAreTheInstalledOnes) {
  const std::pair<const char*, std::span<const std::uint8_t>> skins[] = {{"MainSkin.ini", tarnwick::BuiltInMainSkin()},
                                                                         {"Skin.ini", tarnwick::BuiltInDialogSkin()}};
  for (const auto& [file, bytes] : skins) {
    SCOPED_TRACE(file);
    TspSkinData installed(nullptr);
    ASSERT_TRUE(installed.LoadFromFile(tarnwick::ProgramSkinFolder() + file));
    // The carried bytes go through two stages, from the stream into a stored skin and from there
    // into skin data, while the installed skin is read from its ini file. Both ways must end in
    // the same result.
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
    TspCompressedStoredSkin stored(nullptr);
    stored.LoadFromCompressStream(stream);
    TspSkinData carried(nullptr);
    ASSERT_TRUE(carried.LoadCompressedStoredSkin(&stored));
    EXPECT_EQ(SkinData::DescribeSkin(carried), SkinData::DescribeSkin(installed));
    // Has to stop the test on a difference, because the loop below uses one index for both lists.
    ASSERT_EQ(carried.ActivePictures.size(), installed.ActivePictures.size());
    EXPECT_TRUE(carried.PictureBitmap->ToPicture().pixels == installed.PictureBitmap->ToPicture().pixels);
    for (std::size_t i = 0; i < carried.ActivePictures.size(); ++i)
      EXPECT_TRUE(carried.ActivePictures[i]->ToPicture().pixels == installed.ActivePictures[i]->ToPicture().pixels)
          << "active picture " << i;
  }
}

TEST_F(ProgramStartUp, HeadlessStartUpLeavesTheConsoleBoxTheClassicFileDialogAndTheTestsFakes) {
  // The recording box of the fixture stays: start-up replaces only the platform's own.
  RunAndClose(tarnwick::ProgramSkinFolder(), [&](TMainForm&) {
    // The services are asked for while the program runs, so the casts see what start-up left in
    // place.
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
  // The fixture's launcher records what it is asked to open. Comparing the whole list shows that
  // the page was opened once and nothing else was.
  EXPECT_EQ(launcher->opened, std::vector<std::string>{platform::ProgramFolder() + "Tarnwick.html"});
  EXPECT_NE(dynamic_cast<platform::NoHelp*>(&platform::Service<platform::HelpService>()), nullptr)
      << "the program's help stays after it ended";
}

TEST_F(ProgramStartUp, ASkinnedMessageBoxAsksWithTheProgramsFlagsAndAnswersYes) {
  // The program is not run here, so the test sets up its own application. Locals are destroyed in
  // reverse order: the message box service goes first, then the skin it points to, then the
  // application.
  ApplicationScope application;
  Application->Initialize();
  TspSkinData skin(nullptr);
  ASSERT_TRUE(skin.LoadFromFile(tarnwick::ProgramSkinFolder() + "Skin.ini"));
  platform::ScopedService<TspSkinMessageBox> skinned(&skin, &skin);
  // The box runs a modal loop: the script presses Yes once it shows.
  int answer = 0;
  // The script has to be in place before the box is opened, because AppMessageBox does not return
  // until the box has been answered.
  host().SetScript({[&] {
    TForm* shown = Screen->ActiveForm();
    ASSERT_NE(shown, nullptr);
    auto* yes = dynamic_cast<TControl*>(shown->FindComponent("Yes"));
    ASSERT_NE(yes, nullptr);
    // Setting the modal result ends the box's loop as a press of the button would. The button is
    // looked up only to prove that the box offers it.
    shown->ModalResult = mrYes;
  }});
  answer = AppMessageBox("Convert the list now?", kProductName, 68);
  EXPECT_EQ(answer, IDYES);
}

}  // namespace
