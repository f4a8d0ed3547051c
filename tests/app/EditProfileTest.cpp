// The profile editor on the headless host: its questions and what they store, the mended commits
// (in-place replacement, renames onto another name, failed writes, closing with edits), and the
// AVI, MPEG, MP4, MOV and FLV panels' handlers and round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/EditProfileFrm.h"
#include "app/FormatPanels.h"
#include "app/ResourceFrm.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ProfileManager.h"
#include "engine/ShippedData.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Panel.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinMenus.h"
#include "skin/shell/SkinTabs.h"
#include "skintest/SkinnedControlsCheck.h"
#include "win32/AtomicFile.h"

namespace editprofiletest {

namespace fs = std::filesystem;
using namespace tarnwick;

// These patterns are compared with the asked texts character for character, odd spacing and
// wording included, so a change of a question in the form has to be made here as well. Each holds
// one "%s" for the name.
const std::string kModified = "Profile:%s\n has been modified ,Do you want to save it?";
const std::string kSaveNew = "Do You Want To Save Profile:\n%s?";
const std::string kOverwrite = "There is already a Profile having the same name of %s,\nDo you want to overwrite it?";
const std::string kDelete = "Do you want delete profile:\n%s?";

// The question of a modified profile whose name changed.
std::string Renamed(const std::string& name, const std::string& from, const std::string& oldFile) {
  // The new name goes into the first line and the old one into the added sentence: Renamed("AVI
  // Two", "AVI Renamed", file) asks about "AVI Two" and says that the file of "AVI Renamed" goes.
  std::string text = kModified;
  text.replace(text.find("%s"), 2, name);
  return text + "\nIt is renamed from \"" + from + "\": the file " + oldFile +
         " goes, and the profile is stored under its new name.";
}

// Fills the one "%s" of a pattern, so Text(kDelete, "AVI One") ends in "profile:\nAVI One?". A
// pattern without "%s" makes find return npos, and replace then throws out_of_range.
std::string Text(const std::string& pattern, const std::string& name) {
  std::string text = pattern;
  text.replace(text.find("%s"), 2, name);
  return text;
}

// The editor over a profiles folder of the test's own: AVI "AVI One" and "AVI Two", MP4 "MP4 One",
// FLV "FLV One" (class defaults with a bit rate of their own), and no MPEG or MOV profile.
class ProfileEditor : public apptest::ProgramTest {
 protected:
  // The profiles are written before StartHolder runs, since the scan at its end is what brings
  // them into the manager. Bit rates are stored in bits per second, while the editor's fields
  // count in thousands: 1000000 is shown as 1000.
  void SetUp() override {
    apptest::ProgramTest::SetUp();
    fs::create_directories(profiles);
    Write<TAVIProfile>("AVI One", 1000000);
    Write<TAVIProfile>("AVI Two", 2000000);
    Write<TMP4Profile>("MP4 One", 900000);
    Write<TFLVProfile>("FLV One", 500000);
    StartHolder();
  }
  // Takes down in the reverse order of StartHolder: waiting messages run while their windows still
  // exist, then the resource form goes, then the Application that owns it, and the libraries last.
  void TearDown() override {
    host().PumpUntilIdle();
    if (ResourceForm) ResourceForm->Free();
    application_.reset();
    libraries_.reset();
    apptest::ProgramTest::TearDown();
  }
  // Each step builds on the one before: the Application needs the libraries, the resource form
  // needs the Application as owner, and the editor later needs the skin and the scanned profiles
  // that the resource form holds.
  void StartHolder() {
    libraries_ = std::make_unique<LibraryStartUp>();
    application_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    ResourceForm = TForm::Create<TResourceForm>(Application, ProgramSkinFolder());
    ASSERT_TRUE(ResourceForm->LoadFormSkin());
    ResourceForm->ProfileManager()->ScanProfiles();
  }

  // Stores a profile with its class defaults and the given bit rate. With no file name, Save gets
  // an empty path and names the file after the profile ("AVI One.pf"); a file name of its own lets
  // two profiles of one name lie side by side.
  template <class Profile>
  void Write(const std::string& name, std::int32_t bitrate, const std::string& file = "") {
    Profile profile(name, "");
    profile.VideoBitrate = bitrate;
    // A panel at a constant rate writes the bit rate as the maximum too, so the stored profile
    // starts with both equal. The test depends on the template parameter, so a class without the
    // field skips the line instead of failing to compile.
    if constexpr (requires { profile.VideoVBRMaxBitrate; }) profile.VideoVBRMaxBitrate = bitrate;
    ASSERT_TRUE(profile.Save(file.empty() ? "" : profiles + file));
  }

  // Each call makes a new editor that lives as long as the returned holder. Held in a local, it is
  // gone before TearDown takes the resource form and the Application away.
  TOwnedComponent<TEditProfileForm> Open() {
    return TOwnedComponent<TEditProfileForm>(TForm::Create<TEditProfileForm>(Application));
  }
  TProfileManager& manager() { return *ResourceForm->ProfileManager(); }
  // Compares the name alone, whatever the format, so an AVI and an MP4 profile both called "MP4
  // One" give two entries. The pointers are the manager's own and are not to be used after it has
  // dropped the profiles.
  std::vector<TVideoProfile*> Stored(const std::string& name) {
    std::vector<TVideoProfile*> found;
    for (int i = 0; i < manager().GetCount(); ++i) {
      if (manager().GetProfile(i)->ProfileName == name) found.push_back(manager().GetProfile(i));
    }
    return found;
  }
  // Sorted because a directory is listed in no fixed order. The order is by byte, so "FLV One.pf"
  // comes before "FLV One_1.pf" ('.' is below '_'). Any stray file left by a save would show up
  // here too.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(profiles)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The texts of the boxes shown since calls was last cleared, in the order they came up. A test
  // that checks several steps clears calls between them.
  std::vector<std::string> Asked() const {
    std::vector<std::string> texts;
    for (const auto& call : boxes->calls) texts.push_back(call.text);
    return texts;
  }
  // The profile stored in a file, as read back.
  template <class Profile>
  std::unique_ptr<Profile> Reread(const std::string& file) {
    // Reads from the disk and not from the manager, so it shows what a save really wrote, even
    // where the manager's entry says otherwise. Gives null when Load reports failure.
    auto profile = std::make_unique<Profile>("", profiles + file);
    return profile->Load() ? std::move(profile) : nullptr;
  }
  // Switches the page as the user does.
  static void ChoosePage(TEditProfileForm& form, int sheet) {
    // The sheet is switched first and the handler runs after it, so the handler finds the new page
    // already active. An editor that has to stay with its edits must therefore switch back, which
    // later tests check by the page index.
    form.pcFormats->SetActivePageIndex(sheet);
    form.pcFormatsChange(form.pcFormats);
  }
  platform::host::HeadlessInput input() { return platform::host::HeadlessInput(host()); }
  // Turns a point inside a control into screen coordinates, which is what the simulated mouse is
  // given. The control has to be placed on the screen already.
  static POINT Inside(TControl& control, int x, int y) {
    TPoint point = control.ClientToScreen(TPoint{x, y});
    return POINT{point.x, point.y};
  }
  // A point on the frame's close button, measured from the window's top right corner because the
  // frame is part of the window rectangle. With right at 800 and top at 50 it is (782, 64).
  static POINT CloseButton(TForm& form) {
    RECT window;
    GetWindowRect(form.Handle(), &window);
    return POINT{window.right - 18, window.top + 14};
  }

  // The trailing slash lets file names be appended directly, and the questions that quote a file's
  // path are compared with strings built this way.
  std::string profiles = data / "Profiles/";

 private:
  // Declared before the Application so that, even without the resets in TearDown, members
  // destroyed in reverse order take the Application down before the libraries.
  std::unique_ptr<LibraryStartUp> libraries_;
  std::unique_ptr<ApplicationScope> application_;
};

TEST_F(ProfileEditor, OpensOnTheFirstAVIProfileWithTheEightSheets) {
  auto form = Open();
  EXPECT_EQ(form->Caption(), "Tarnwick - Profile Editor");
  EXPECT_EQ(form->ClientWidth(), 694);
  EXPECT_EQ(form->ClientHeight(), 477);
  const char* captions[] = {"AVI", "WMV", "RM/RMVB", "MP4", "MPEG1/2", "MOV", "3GP", "FLV"};
  ASSERT_EQ(form->pcFormats->PageCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(form->pcFormats->Pages(i)->Caption(), captions[i]);
  EXPECT_EQ(form->pcFormats->ActivePageIndex(), 0);
  EXPECT_EQ(form->CurrentFormat(), pfAVI);
  ASSERT_EQ(form->cbProfiles->Items()->Count(), 2);
  EXPECT_EQ(form->cbProfiles->Items()->Strings(0), "AVI One");
  EXPECT_EQ(form->cbProfiles->ItemIndex(), 0);
  EXPECT_EQ(form->SelectedIndex(), 0);
  EXPECT_EQ(form->edtName->Text(), "AVI One");
  // The stored 1000000 bits per second, shown in thousands.
  EXPECT_EQ(form->AVIPanel->edtVideoBitrate->Value(), 1000);
  EXPECT_TRUE(form->AVIPanel->Visible());
  EXPECT_FALSE(form->MP4Panel->Visible());
  EXPECT_TRUE(form->EditingEnabled());
  // There is one info panel for all sheets, and it is moved to the page in view. Its parent
  // therefore tells which page the editor is really showing.
  EXPECT_EQ(form->ProfileInfoPanel->Parent(), form->pcFormats->Pages(0));
  EXPECT_EQ(form->btnNew->Caption(), "&New");
  EXPECT_EQ(form->btnSaveAs->Caption(), "&Copy");
  EXPECT_EQ(form->btnClose->Left(), 527);
  EXPECT_EQ(form->btnClose->Top(), 386);
  EXPECT_EQ(form->NewPopupMenu->Items()->Count(), 8);
  skintest::ExpectSkinnedControlsResolve(form.get());
  EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ProfileEditor, PagesWithoutProfilesShowTheEmptyItemAndCopyDoesNothing) {
  auto form = Open();
  ChoosePage(*form, 4);  // MPEG1/2
  ASSERT_EQ(form->cbProfiles->Items()->Count(), 1);
  EXPECT_EQ(form->cbProfiles->Items()->Strings(0), "No Profile in this category");
  // The list holds a placeholder, so its count is 1 even on an empty page and cannot tell that
  // there is no profile. The index of -1 does.
  EXPECT_EQ(form->SelectedIndex(), -1);
  EXPECT_EQ(form->edtName->Text(), "(empty)");
  EXPECT_FALSE(form->MPEGPanel->Visible());
  EXPECT_EQ(form->ProfileInfoPanel->Parent(), form->pcFormats->Pages(4));
  // With no profile selected there is nothing to copy, so the editor must not enter the
  // new-profile state with "(empty)" as a name.
  form->btnSaveAsClick(nullptr);
  EXPECT_FALSE(form->NewProfileMode());
  EXPECT_EQ(form->edtName->Text(), "(empty)");
  ChoosePage(*form, 3);  // MP4
  EXPECT_EQ(form->edtName->Text(), "MP4 One");
  EXPECT_TRUE(form->MP4Panel->Visible());
  EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ProfileEditor, ANewProfileWithAUsedNameAsksToOverwrite) {
  auto form = Open();
  form->NewProfile(pfAVI);
  EXPECT_TRUE(form->NewProfileMode());
  EXPECT_EQ(form->edtName->Text(), "New AVI Profile");
  form->edtName->SetText("AVI Two");
  form->AVIPanel->edtVideoBitrate->SetValue(3000);
  // Answers are used up in the order of the boxes: Yes to saving the new profile, then No to
  // overwriting the one that has its name.
  boxes->answers = {IDYES, IDNO};
  form->btnSaveClick(nullptr);
  EXPECT_EQ(Asked(), (std::vector<std::string>{Text(kSaveNew, "AVI Two"), Text(kOverwrite, "AVI Two")}));
  ASSERT_EQ(Stored("AVI Two").size(), 1u);
  EXPECT_EQ(Reread<TAVIProfile>("AVI Two.pf")->VideoBitrate, 2000000) << "No stores nothing";
  EXPECT_TRUE(form->NewProfileMode()) << "the new profile stays to be renamed or saved again";
  EXPECT_EQ(form->edtName->Text(), "AVI Two");
  EXPECT_EQ(form->AVIPanel->edtVideoBitrate->Value(), 3000);

  // The same edits saved again, now with Yes to both. The old entry is replaced in place: still
  // one "AVI Two" in the manager and four files, none with a numbered name beside it.
  boxes->calls.clear();
  boxes->answers = {IDYES, IDYES};
  form->btnSaveClick(nullptr);
  EXPECT_EQ(boxes->calls.size(), 2u);
  ASSERT_EQ(Stored("AVI Two").size(), 1u);
  EXPECT_EQ(Stored("AVI Two")[0]->FileName, profiles + "AVI Two.pf");
  EXPECT_EQ(Reread<TAVIProfile>("AVI Two.pf")->VideoBitrate, 3000000);
  EXPECT_EQ(Files(), (std::vector<std::string>{"AVI One.pf", "AVI Two.pf", "FLV One.pf", "MP4 One.pf"}));
  EXPECT_EQ(form->edtName->Text(), "AVI Two") << "Save shows the stored profile by its name";
  EXPECT_EQ(form->cbProfiles->Items()->Strings(form->cbProfiles->ItemIndex()), "AVI Two");
}

TEST_F(ProfileEditor, AChangedSettingAsksOnAPageChange) {
  // No comes first because it must leave the file at 1000000. After Yes the file holds 1234000,
  // and the check of the No round would no longer fit.
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "yes" : "no");
    auto form = Open();
    boxes->calls.clear();
    form->AVIPanel->edtVideoBitrate->SetValue(1234);
    boxes->answers = {answer};
    // Behind the question the new page shows the settings asked about, not an empty sheet.
    bool shownBehind = false;
    // Runs while the question is open and looks at the form behind it: the info panel must already
    // sit on the new page, with the AVI settings and the edited 1234 still in view.
    boxes->whileShown = [&](const platform::RecordingMessageBox::Call&) {
      shownBehind = form->ProfileInfoPanel->Parent() == form->pcFormats->ActivePage() &&
                    form->AVIPanel->Visible() && form->AVIPanel->edtVideoBitrate->Value() == 1234;
    };
    ChoosePage(*form, 3);
    // The callback refers to this round's form and flag, so it is taken out before they go out of
    // scope.
    boxes->whileShown = nullptr;
    EXPECT_TRUE(shownBehind);
    EXPECT_EQ(Asked(), std::vector<std::string>{Text(kModified, "AVI One")});
    ASSERT_EQ(Stored("AVI One").size(), 1u);
    EXPECT_EQ(Reread<TAVIProfile>("AVI One.pf")->VideoBitrate, answer == IDYES ? 1234000 : 1000000);
    EXPECT_EQ(Files().size(), 4u);
    EXPECT_EQ(form->edtName->Text(), "MP4 One");
  }
}

TEST_F(ProfileEditor, SavingAModifiedProfileTwiceKeepsOneFileOfItsName) {
  auto form = Open();
  // The second round matters most: a save that added a profile instead of replacing it would leave
  // a second entry or a second file of the name.
  for (int bitrate : {1500, 1750}) {
    form->AVIPanel->edtVideoBitrate->SetValue(bitrate);
    boxes->answers = {IDYES};
    form->btnSaveClick(nullptr);
    EXPECT_EQ(Files(), (std::vector<std::string>{"AVI One.pf", "AVI Two.pf", "FLV One.pf", "MP4 One.pf"}));
  }
  // One question for each save. A profile saved under its own name does not count as a clash with
  // itself, so no overwrite question comes.
  EXPECT_EQ(boxes->calls.size(), 2u);
  EXPECT_EQ(Reread<TAVIProfile>("AVI One.pf")->VideoBitrate, 1750000);
  ASSERT_EQ(Stored("AVI One").size(), 1u);
  EXPECT_EQ(form->edtName->Text(), "AVI One");
  EXPECT_EQ(form->AVIPanel->edtVideoBitrate->Value(), 1750);
}

TEST_F(ProfileEditor, RenamingAModifiedProfileMovesItsFileOrAsksToOverwrite) {
  auto form = Open();
  form->edtName->SetText("AVI Renamed");
  // A single answer is enough here: no AVI profile is called "AVI Renamed", so the rename is
  // confirmed and nothing has to be overwritten.
  boxes->answers = {IDYES};
  form->btnSaveClick(nullptr);
  EXPECT_EQ(Asked(), std::vector<std::string>{Renamed("AVI Renamed", "AVI One", profiles + "AVI One.pf")});
  EXPECT_EQ(Files(), (std::vector<std::string>{"AVI Renamed.pf", "AVI Two.pf", "FLV One.pf", "MP4 One.pf"}));
  EXPECT_TRUE(Stored("AVI One").empty());

  // Onto another stored name: No stores nothing, Yes leaves one entry and one file of that name.
  form->edtName->SetText("AVI Two");
  form->AVIPanel->edtVideoBitrate->SetValue(4000);
  boxes->calls.clear();
  // Yes to the rename and No to the overwrite. The first Yes must have no effect by itself: both
  // files stay, and "AVI Two" keeps 2000000.
  boxes->answers = {IDYES, IDNO};
  form->btnSaveClick(nullptr);
  EXPECT_EQ(Asked(), (std::vector<std::string>{Renamed("AVI Two", "AVI Renamed", profiles + "AVI Renamed.pf"),
                                               Text(kOverwrite, "AVI Two")}));
  EXPECT_EQ(Stored("AVI Renamed").size(), 1u);
  EXPECT_EQ(Reread<TAVIProfile>("AVI Two.pf")->VideoBitrate, 2000000);

  form->cbProfiles->SetItemIndex(form->cbProfiles->Items()->IndexOf("AVI Renamed"));
  form->edtName->SetText("AVI Two");
  form->AVIPanel->edtVideoBitrate->SetValue(4000);
  // Now both are confirmed. The file of the old name goes and "AVI Two" is replaced, so two AVI
  // profiles become one and the folder shrinks from four files to three.
  boxes->answers = {IDYES, IDYES};
  form->btnSaveClick(nullptr);
  EXPECT_TRUE(Stored("AVI Renamed").empty());
  ASSERT_EQ(Stored("AVI Two").size(), 1u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"AVI Two.pf", "FLV One.pf", "MP4 One.pf"}));
  EXPECT_EQ(Reread<TAVIProfile>("AVI Two.pf")->VideoBitrate, 4000000);
}

TEST_F(ProfileEditor, AFailedWriteShowsWhyAndKeepsTheStoredProfile) {
  auto form = Open();
  const std::string before = testsupport::ReadFile(profiles + "AVI One.pf");
  // The address is kept so that the check after the failure can tell the same entry from one that
  // was removed and built anew.
  TVideoProfile* stored = Stored("AVI One").at(0);
  form->AVIPanel->edtVideoBitrate->SetValue(1999);
  boxes->answers = {IDYES, IDOK};
  // A hook that returns true breaks off the write before the new file takes the old one's place.
  // The earlier hook is put back right after the save and before any ASSERT, so an early return
  // cannot leave it in force for later tests.
  auto previous = platform::SetAtomicSaveHook([](platform::AtomicSaveStage, const std::string&) { return true; });
  form->btnSaveClick(nullptr);
  platform::SetAtomicSaveHook(previous);
  ASSERT_EQ(boxes->calls.size(), 2u);
  // The second box is the failure message; the check looks for the part that names the file,
  // whatever stands around it.
  EXPECT_NE(boxes->calls[1].text.find("Unable to write to " + profiles + "AVI One.pf"), std::string::npos)
      << boxes->calls[1].text;
  ASSERT_EQ(Stored("AVI One").size(), 1u);
  EXPECT_EQ(Stored("AVI One")[0], stored);
  EXPECT_EQ(stored->FileName, profiles + "AVI One.pf");
  EXPECT_EQ(testsupport::ReadFile(profiles + "AVI One.pf"), before);
  EXPECT_EQ(Files().size(), 4u);
}

// A save never replaces nor deletes a profile of another format that has the same name: both are
// kept, each in a file of its own.
TEST_F(ProfileEditor, ANameOfAnotherFormatsProfileReplacesNothingOfThatFormat) {
  const std::string mp4 = testsupport::ReadFile(profiles + "MP4 One.pf");
  const std::string flv = testsupport::ReadFile(profiles + "FLV One.pf");
  auto form = Open();
  form->NewProfile(pfAVI);
  form->edtName->SetText("MP4 One");
  form->AVIPanel->edtVideoBitrate->SetValue(3000);
  // The second Yes is a spare. Should an overwrite question come up after all, it would be
  // accepted, and both the list of questions and the unchanged bytes of the MP4 file would give it
  // away.
  boxes->answers = {IDYES, IDYES};
  form->btnSaveClick(nullptr);
  EXPECT_EQ(Asked(), std::vector<std::string>{Text(kSaveNew, "MP4 One")}) << "no overwrite question";
  ASSERT_EQ(Stored("MP4 One").size(), 2u);
  EXPECT_EQ(testsupport::ReadFile(profiles + "MP4 One.pf"), mp4);
  // "MP4 One.pf" is taken by the MP4 profile, so the AVI profile of that name goes into a file
  // with a number added.
  EXPECT_EQ(Reread<TAVIProfile>("MP4 One_1.pf")->VideoBitrate, 3000000);

  // Renamed onto an FLV profile's name: moved, the FLV profile untouched.
  boxes->calls.clear();
  form->cbProfiles->SetItemIndex(form->cbProfiles->Items()->IndexOf("AVI One"));
  form->cbProfilesChange(form->cbProfiles);
  form->edtName->SetText("FLV One");
  boxes->answers = {IDYES, IDYES};
  form->btnSaveClick(nullptr);
  // One question, the rename itself. The name is in use by an FLV profile, but the clash counts
  // within a format, so "FLV One_1.pf" is written beside "FLV One.pf".
  EXPECT_EQ(Asked(), std::vector<std::string>{Renamed("FLV One", "AVI One", profiles + "AVI One.pf")});
  EXPECT_EQ(testsupport::ReadFile(profiles + "FLV One.pf"), flv);
  ASSERT_EQ(Stored("FLV One").size(), 2u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"AVI Two.pf", "FLV One.pf", "FLV One_1.pf", "MP4 One.pf", "MP4 One_1.pf"}));

  // Delete on the AVI page asks about the AVI profile of that name only.
  boxes->calls.clear();
  boxes->answers = {IDYES};
  form->btnDeleteProfileClick(nullptr);
  EXPECT_EQ(Asked(), std::vector<std::string>{Text(kDelete, "FLV One")});
  ASSERT_EQ(Stored("FLV One").size(), 1u);
  // Two profiles had this name; the one left must be the FLV one, which shows that the deletion
  // went by format and not by name alone.
  EXPECT_EQ(Stored("FLV One")[0]->Format, pfFLV);
  EXPECT_EQ(testsupport::ReadFile(profiles + "FLV One.pf"), flv);
}

// Renaming a shipped profile stores it under the new name and says that the shipped one is put
// back, as shipped, in its own file: a rename never costs the stock profile.
TEST_F(ProfileEditor, RenamingAShippedProfileSaysSoAndPutsTheShippedOneBack) {
  const std::string stockFile = profiles + "AVI MPEG-4 320x240.pf";
  const char* shipped = ShippedFileText("Profiles/AVI MPEG-4 320x240.pf");
  ASSERT_NE(shipped, nullptr);
  ASSERT_TRUE(platform::SaveFileAtomically(stockFile, shipped).ok);
  // The manager scanned the folder in SetUp, before the stock file was written, so its list is
  // emptied and read again.
  manager().Clear();
  manager().ScanProfiles();
  auto form = Open();
  ASSERT_EQ(form->cbProfiles->Items()->Strings(0), "AVI MPEG-4 320x240");
  // Taken from the editor and not written down as a number, so the test holds whatever bit rate
  // the shipped text has. The saved value is then (stockBitrate + 100) * 1000, as the field counts
  // in thousands.
  const int stockBitrate = form->AVIPanel->edtVideoBitrate->Value();
  form->edtName->SetText("My AVI");
  form->AVIPanel->edtVideoBitrate->SetValue(stockBitrate + 100);
  boxes->answers = {IDYES};
  form->btnSaveClick(nullptr);
  // The wording differs from Renamed: the old file does not go for good here, and the question
  // must say that the shipped profile returns and where.
  EXPECT_EQ(Asked(), std::vector<std::string>{Text(kModified, "My AVI") +
                                              "\nIt is renamed from \"AVI MPEG-4 320x240\" and stored under its new "
                                              "name. \"AVI MPEG-4 320x240\" is a shipped profile: it is put back as "
                                              "shipped in " + stockFile + "."});
  EXPECT_EQ(Reread<TAVIProfile>("My AVI.pf")->VideoBitrate, (stockBitrate + 100) * 1000);
  // Compared as raw text, so a stock profile written out again from its fields, with other line
  // ends or number formats, would not pass.
  EXPECT_EQ(testsupport::ReadFile(stockFile), shipped) << "byte for byte, CR LF kept";
  ASSERT_EQ(Stored("AVI MPEG-4 320x240").size(), 1u);
  EXPECT_EQ(Stored("AVI MPEG-4 320x240")[0]->FileName, stockFile);
  ASSERT_EQ(Stored("My AVI").size(), 1u);
  EXPECT_EQ(form->edtName->Text(), "My AVI") << "the renamed profile stays in view";
  EXPECT_EQ(form->cbProfiles->Items()->IndexOf("AVI MPEG-4 320x240"), 0) << "listed again";

  // Declined, nothing moves.
  boxes->calls.clear();
  form->cbProfiles->SetItemIndex(0);
  form->cbProfilesChange(form->cbProfiles);
  form->edtName->SetText("Other AVI");
  // Declining a rename leaves both sides alone: no file for the new name, and the stock file keeps
  // its bytes.
  boxes->answers = {IDNO};
  form->btnSaveClick(nullptr);
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_FALSE(fs::exists(profiles + "Other AVI.pf"));
  EXPECT_EQ(testsupport::ReadFile(stockFile), shipped);

  // Renaming a profile of the user's own says that its file goes, and puts nothing back.
  boxes->calls.clear();
  form->cbProfiles->SetItemIndex(form->cbProfiles->Items()->IndexOf("AVI Two"));
  form->cbProfilesChange(form->cbProfiles);
  form->edtName->SetText("AVI Three");
  boxes->answers = {IDYES};
  form->btnSaveClick(nullptr);
  EXPECT_EQ(Asked(), std::vector<std::string>{Renamed("AVI Three", "AVI Two", profiles + "AVI Two.pf")});
  EXPECT_FALSE(fs::exists(profiles + "AVI Two.pf"));
  EXPECT_TRUE(Stored("AVI Two").empty());
}

// A new profile whose write fails keeps its settings in the editor, to be saved again.
TEST_F(ProfileEditor, AFailedSaveOfANewProfileKeepsItsSettings) {
  auto form = Open();
  form->NewProfile(pfAVI);
  form->edtName->SetText("Fresh");
  form->AVIPanel->edtVideoBitrate->SetValue(3210);
  // Yes to saving, then OK to the message that the write failed.
  boxes->answers = {IDYES, IDOK};
  auto previous = platform::SetAtomicSaveHook([](platform::AtomicSaveStage, const std::string&) { return true; });
  form->btnSaveClick(nullptr);
  platform::SetAtomicSaveHook(previous);
  ASSERT_EQ(boxes->calls.size(), 2u);
  // The whole message is checked: the name, the file and the reason, the last being the text the
  // broken-off write reports.
  EXPECT_EQ(boxes->calls[1].text, "Profile:Fresh\n could not be saved:\nUnable to write to " + profiles +
                                      "Fresh.pf: interrupted before the rename");
  EXPECT_TRUE(Stored("Fresh").empty());
  EXPECT_TRUE(form->NewProfileMode());
  EXPECT_EQ(form->edtName->Text(), "Fresh");
  EXPECT_EQ(form->AVIPanel->edtVideoBitrate->Value(), 3210);

  boxes->calls.clear();
  boxes->answers = {IDYES};
  form->btnSaveClick(nullptr);
  // Asked as a new profile again, not as a modified one: the failed save did not turn the settings
  // into a stored profile.
  EXPECT_EQ(Asked(), std::vector<std::string>{Text(kSaveNew, "Fresh")});
  EXPECT_EQ(Reread<TAVIProfile>("Fresh.pf")->VideoBitrate, 3210000);
}

// A name of blanks or dots would be stored as a hidden ".pf" in place of the stock file.
TEST_F(ProfileEditor, ABlankNameIsRefusedWithAMessageAndTheStoredProfileStays) {
  const std::string refused =
      "The profile cannot be saved without a name.\nPlease type a name for it in \"Profile Name:\".";
  const std::string before = testsupport::ReadFile(profiles + "MP4 One.pf");
  {
    // The inner scope closes this editor before the second part opens another, so the two never
    // hold edits at the same time.
    auto form = Open();
    ChoosePage(*form, 3);  // MP4
    form->MP4Panel->edtVideoBitrate->SetValue(1234);
    // Empty, blanks, dots, and dots among blanks: none leaves a usable file name.
    for (const char* name : {"", "   ", "..", " . "}) {
      SCOPED_TRACE(std::string("name \"") + name + "\"");
      boxes->calls.clear();
      form->edtName->SetText(name);
      // Yes stands ready in case a save question comes, so a blank name that slipped through would
      // really be stored and show up in the list of files.
      boxes->answers = {IDYES, IDYES};
      form->btnSaveClick(nullptr);
      EXPECT_EQ(Asked(), std::vector<std::string>{refused});
      EXPECT_EQ(form->edtName->Text(), name) << "the edits stay to be named";
      EXPECT_EQ(form->MP4Panel->edtVideoBitrate->Value(), 1234);
      EXPECT_EQ(Files(), (std::vector<std::string>{"AVI One.pf", "AVI Two.pf", "FLV One.pf", "MP4 One.pf"}));
      EXPECT_EQ(testsupport::ReadFile(profiles + "MP4 One.pf"), before);
      ASSERT_EQ(Stored("MP4 One").size(), 1u);
    }
    // Named then, it is saved as the modified profile.
    boxes->calls.clear();
    form->edtName->SetText("MP4 Named");
    boxes->answers = {IDYES};
    form->btnSaveClick(nullptr);
    // The refusals changed nothing, so the profile is still the stored "MP4 One" with edits, and
    // naming it now is an ordinary rename.
    EXPECT_EQ(Asked(), std::vector<std::string>{Renamed("MP4 Named", "MP4 One", profiles + "MP4 One.pf")});
    EXPECT_EQ(Files(), (std::vector<std::string>{"AVI One.pf", "AVI Two.pf", "FLV One.pf", "MP4 Named.pf"}));
  }

  // A new profile left blank, on a page change: refused, nothing written, the page stays with it.
  auto form = Open();
  boxes->calls.clear();
  form->NewProfile(pfAVI);
  form->edtName->SetText(" ");
  boxes->answers = {IDYES, IDYES};
  // ChoosePage switches to the MP4 sheet before the handler runs, so the page index of 0 checked
  // below means that the editor went back to the unsaved profile.
  ChoosePage(*form, 3);
  EXPECT_EQ(Asked(), std::vector<std::string>{refused});
  EXPECT_TRUE(form->NewProfileMode());
  EXPECT_EQ(form->pcFormats->ActivePageIndex(), 0);
  EXPECT_EQ(form->edtName->Text(), " ");
  EXPECT_EQ(Files(), (std::vector<std::string>{"AVI One.pf", "AVI Two.pf", "FLV One.pf", "MP4 Named.pf"}));
  // Named and declined, it goes; the page changes then.
  form->edtName->SetText("Dropped");
  // No drops the new profile for good, which frees the editor to follow the page change that was
  // held back before.
  boxes->answers = {IDNO};
  ChoosePage(*form, 3);
  EXPECT_EQ(form->edtName->Text(), "MP4 Named");

  // Saved as new while blank: refused, still new, so naming it then stores a new profile.
  boxes->calls.clear();
  form->NewProfile(pfMP4);
  form->edtName->SetText("");
  form->btnSaveClick(nullptr);
  EXPECT_TRUE(form->NewProfileMode());
  form->edtName->SetText("MP4 Two");
  boxes->answers = {IDYES};
  form->btnSaveClick(nullptr);
  // Calls was cleared once before both attempts, so the refusal and the later question appear
  // together. The second asks about a new profile, and "MP4 Named", shown before it, is left as it
  // was.
  EXPECT_EQ(Asked(), (std::vector<std::string>{refused, Text(kSaveNew, "MP4 Two")}));
  EXPECT_EQ(Stored("MP4 Named").size(), 1u);
  EXPECT_EQ(Stored("MP4 Two").size(), 1u);
}

// Every way that asks to save keeps the edits that a declined overwrite or a failed write left
// unstored, in view and as they were (a new profile still new), for a rename and a second save.
TEST_F(ProfileEditor, EveryPathThatAsksKeepsTheEditsASaveLeftUnstored) {
  // One way for a save to leave edits unstored: the edits to make, the answers that lead there,
  // and what a later successful Save must ask and leave in the folder.
  struct Edit {
    const char* what;
    bool isNew;
    const char* name;
    std::vector<int> answers;  // to the questions of the first commit
    bool writeFails;
    std::vector<int> againAnswers;  // of the Save that then stores the edits
    std::vector<std::string> filesAfter;
  };
  // New and stored profiles, each with a declined overwrite and with a failed write. When "AVI
  // One" is renamed onto "AVI Two", the later Save removes its old file, so that row ends with
  // three files and the failed new one with five.
  const Edit edits[] = {
      {"a new profile, overwrite declined", true, "AVI Two", {IDYES, IDNO}, false, {IDYES, IDYES},
       {"AVI One.pf", "AVI Two.pf", "FLV One.pf", "MP4 One.pf"}},
      {"a new profile, write failed", true, "Fresh", {IDYES, IDOK}, true, {IDYES},
       {"AVI One.pf", "AVI Two.pf", "FLV One.pf", "Fresh.pf", "MP4 One.pf"}},
      {"a profile renamed onto another, overwrite declined", false, "AVI Two", {IDYES, IDNO}, false, {IDYES, IDYES},
       {"AVI Two.pf", "FLV One.pf", "MP4 One.pf"}},
      {"a modified profile, write failed", false, "AVI One", {IDYES, IDOK}, true, {IDYES},
       {"AVI One.pf", "AVI Two.pf", "FLV One.pf", "MP4 One.pf"}},
  };
  struct Path {
    const char* what;
    std::function<void(TEditProfileForm&)> run;
  };
  // The ways out of a profile being edited. Each is run with every row above, so a new button or
  // path that asks to save can be covered by one more entry here.
  const Path paths[] = {
      {"Save", [](TEditProfileForm& form) { form.btnSaveClick(nullptr); }},
      {"another profile chosen", [](TEditProfileForm& form) { form.cbProfiles->SetItemIndex(1); }},
      {"another page", [](TEditProfileForm& form) { ChoosePage(form, 3); }},
      {"New", [](TEditProfileForm& form) { form.NewProfile(pfMP4); }},
      {"Copy", [](TEditProfileForm& form) { form.btnSaveAsClick(nullptr); }},
      {"Delete", [](TEditProfileForm& form) { form.btnDeleteProfileClick(nullptr); }},
      {"Close", [](TEditProfileForm& form) { EXPECT_FALSE(form.CloseQuery()) << "the editor stays open"; }},
  };
  // Taken before the first row. Each row writes the same four names again, so this list is valid
  // for all of them.
  const std::vector<std::string> before = Files();
  for (const Edit& edit : edits) {
    for (const Path& path : paths) {
      SCOPED_TRACE(std::string(edit.what) + ", " + path.what);
      // Each row on the folder as the fixture made it.
      fs::remove_all(profiles);
      fs::create_directories(profiles);
      Write<TAVIProfile>("AVI One", 1000000);
      Write<TAVIProfile>("AVI Two", 2000000);
      Write<TMP4Profile>("MP4 One", 900000);
      Write<TFLVProfile>("FLV One", 500000);
      manager().Clear();
      manager().ScanProfiles();
      auto form = Open();
      if (edit.isNew) form->NewProfile(pfAVI);
      form->edtName->SetText(edit.name);
      form->AVIPanel->edtVideoBitrate->SetValue(3210);
      boxes->calls.clear();
      boxes->answers.assign(edit.answers.begin(), edit.answers.end());
      // Installed for every row and answering with the row's flag, so a row without a failing
      // write goes through the same steps with a hook that lets the save pass.
      auto previous = platform::SetAtomicSaveHook(
          [fails = edit.writeFails](platform::AtomicSaveStage, const std::string&) { return fails; });
      path.run(*form);
      platform::SetAtomicSaveHook(previous);
      // The exact number matters: Delete, for one, must stop after the commit that did not store,
      // and not go on to ask whether to delete the profile.
      EXPECT_EQ(boxes->calls.size(), edit.answers.size()) << "no question beyond the commit's";
      EXPECT_EQ(Files(), before);
      EXPECT_EQ(Reread<TAVIProfile>("AVI Two.pf")->VideoBitrate, 2000000);
      // For the path that changes the page this means the editor has switched back; for the
      // others, that it has not moved.
      EXPECT_EQ(form->pcFormats->ActivePageIndex(), 0);
      EXPECT_EQ(form->ProfileInfoPanel->Parent(), form->pcFormats->Pages(0));
      EXPECT_EQ(form->NewProfileMode(), edit.isNew);
      EXPECT_EQ(form->edtName->Text(), edit.name);
      EXPECT_EQ(form->AVIPanel->edtVideoBitrate->Value(), 3210);
      EXPECT_TRUE(form->AVIPanel->Visible());

      // Saved again, the edits are stored as what they were: a new profile or the changed one.
      boxes->calls.clear();
      // The kind of the edits must have survived. A stored profile that had become a new one would
      // be saved beside the old one, and filesAfter would not match.
      boxes->answers.assign(edit.againAnswers.begin(), edit.againAnswers.end());
      form->btnSaveClick(nullptr);
      EXPECT_EQ(boxes->calls.size(), edit.againAnswers.size());
      EXPECT_EQ(Files(), edit.filesAfter);
      const std::string file = std::string(edit.name) + ".pf";
      EXPECT_EQ(Reread<TAVIProfile>(file)->VideoBitrate, 3210000);
    }
  }
}

TEST_F(ProfileEditor, DeleteAsksForEachProfileOfTheNameUntilOneIsConfirmed) {
  // A second profile with the same name, in a file of its own, so that the manager lists "AVI One"
  // twice.
  Write<TAVIProfile>("AVI One", 7000000, "AVI One copy.pf");
  manager().Clear();
  manager().ScanProfiles();
  ASSERT_EQ(Stored("AVI One").size(), 2u);
  auto form = Open();
  // No to the first leads on to the next profile of that name, and Yes deletes that one. The two
  // questions read the same, since they give just the name.
  boxes->answers = {IDNO, IDYES};
  form->btnDeleteProfileClick(nullptr);
  EXPECT_EQ(Asked(), (std::vector<std::string>(2, Text(kDelete, "AVI One"))));
  ASSERT_EQ(Stored("AVI One").size(), 1u);
  // Five files with the additional copy, less the one deleted.
  EXPECT_EQ(Files().size(), 4u);

  boxes->calls.clear();
  boxes->answers = {IDNO};
  form->btnDeleteProfileClick(nullptr);
  EXPECT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(Stored("AVI One").size(), 1u) << "no deletion confirmed";
}

// A format never stays without a profile (a job of it would convert with the hidden panel's
// settings): deleting its last profile puts its stock profile back, says so and shows it.
TEST_F(ProfileEditor, DeletingTheLastOfAFormatPutsItsStockProfileBackAndShowsIt) {
  // Builds the notice without its end, because the two endings differ: a full stop when the stock
  // file was written, or a clause on why it could not be.
  const auto putBack = [&](const char* page, const std::string& name, const std::string& where) {
    return "That was the last " + std::string(page) + " profile: its default profile \"" + name + "\" is put back" + where +
           ", so that " + page + " keeps a profile";
  };
  auto form = Open();
  ChoosePage(*form, 7);  // FLV
  ASSERT_EQ(form->edtName->Text(), "FLV One");
  const std::string flv = profiles + "FLV Web Video 320x240.pf";
  // The Yes is for the deletion. The second box is a notice, with nothing to decide.
  boxes->answers = {IDYES};
  form->btnDeleteProfileClick(nullptr);
  EXPECT_EQ(Asked(), (std::vector<std::string>{Text(kDelete, "FLV One"), putBack("FLV", "FLV Web Video 320x240", " in " + flv) + "."}));
  EXPECT_EQ(form->pcFormats->ActivePageIndex(), 7);
  EXPECT_EQ(form->edtName->Text(), "FLV Web Video 320x240");
  EXPECT_TRUE(form->FLVPanel->Visible());
  EXPECT_EQ(testsupport::ReadFile(flv), ShippedFileText("Profiles/FLV Web Video 320x240.pf"));
  EXPECT_FALSE(fs::exists(profiles + "FLV One.pf"));

  // Not the last of its format: its neighbour in the manager's order shows, and nothing comes back.
  ChoosePage(*form, 0);
  boxes->calls.clear();
  // Deletes "AVI One" while "AVI Two" remains, so one question comes and no notice.
  boxes->answers = {IDYES};
  form->btnDeleteProfileClick(nullptr);
  EXPECT_EQ(form->edtName->Text(), "AVI Two");
  EXPECT_EQ(boxes->calls.size(), 1u);
  // "AVI Two" is now the last AVI profile, so its deletion brings the stock one back and selects
  // it.
  boxes->answers = {IDYES};
  form->btnDeleteProfileClick(nullptr);
  EXPECT_EQ(form->pcFormats->ActivePageIndex(), 0);
  EXPECT_EQ(form->edtName->Text(), "AVI MPEG-4 320x240");
  // The stock profile itself deleted comes back as shipped.
  boxes->answers = {IDYES};
  form->btnDeleteProfileClick(nullptr);
  EXPECT_EQ(form->edtName->Text(), "AVI MPEG-4 320x240");
  EXPECT_EQ(Stored("AVI MPEG-4 320x240").size(), 1u);
  // Three formats had a profile at the start and three have one now: AVI and FLV with their stock
  // files, MP4 with its own.
  EXPECT_EQ(Files(), (std::vector<std::string>{"AVI MPEG-4 320x240.pf", "FLV Web Video 320x240.pf", "MP4 One.pf"}));

  // A folder that takes no file: the stock profile is listed for this run all the same.
  ChoosePage(*form, 7);
  boxes->calls.clear();
  const platform::AtomicSaveHook previous =
      platform::SetAtomicSaveHook([](platform::AtomicSaveStage, const std::string&) { return true; });
  boxes->answers = {IDYES};
  form->btnDeleteProfileClick(nullptr);
  platform::SetAtomicSaveHook(previous);
  // The hook stops the write but not the deletion, so the notice has to say that the profile
  // exists for this run and why it has no file.
  EXPECT_EQ(Asked().back(), putBack("FLV", "FLV Web Video 320x240", " for this run") + "; it could not be written to " +
                                profiles + " (interrupted before the rename).");
  EXPECT_EQ(form->edtName->Text(), "FLV Web Video 320x240");
  ASSERT_EQ(Stored("FLV Web Video 320x240").size(), 1u);
  // An empty file name marks a profile that lives in the manager alone; the old file is gone and
  // none has taken its place.
  EXPECT_EQ(Stored("FLV Web Video 320x240")[0]->FileName, "");
  EXPECT_FALSE(fs::exists(flv));
  // A page change after the deletes runs on the refilled lists.
  ChoosePage(*form, 5);
  ChoosePage(*form, 0);
  EXPECT_EQ(form->cbProfiles->Items()->Strings(0), "AVI MPEG-4 320x240");
}

TEST_F(ProfileEditor, AFrameRateOutsideTheListClosesQuietlyAndSurvivesASave) {
  {
    // Values that the panel's lists do not offer, such as 17.5 frames a second and 12345 Hz. The
    // scan that follows brings the profile into the manager.
    TAVIProfile odd("AVI Odd", "");
    odd.FrameRate = 17.5;
    odd.AudioFrequency = 12345;
    odd.AudioBitrate = 100000;
    ASSERT_TRUE(odd.Save(""));
    manager().Clear();
    manager().ScanProfiles();
  }
  auto form = Open();
  form->cbProfiles->SetItemIndex(form->cbProfiles->Items()->IndexOf("AVI Odd"));
  // No entry is selected for such a value. Picking the nearest one instead would change the
  // profile by merely showing it.
  EXPECT_EQ(form->AVIPanel->cbFrameRate->ItemIndex(), -1);
  EXPECT_EQ(form->AVIPanel->cbFrequency->ItemIndex(), -1);
  // Comparing the controls with the profile must not take a missing selection for an edit, or
  // closing and page changes would ask about a profile nobody touched.
  EXPECT_TRUE(form->CloseQuery());
  ChoosePage(*form, 3);
  ChoosePage(*form, 0);
  EXPECT_TRUE(boxes->calls.empty());

  form->cbProfiles->SetItemIndex(form->cbProfiles->Items()->IndexOf("AVI Odd"));
  form->AVIPanel->edtVideoBitrate->SetValue(2222);
  boxes->answers = {IDYES};
  form->btnSaveClick(nullptr);
  auto saved = Reread<TAVIProfile>("AVI Odd.pf");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->VideoBitrate, 2222000);
  // Only the bit rate was edited. A list without a selection leaves the stored value as it is,
  // where writing an empty choice would lose the 17.5 and the 12345.
  EXPECT_EQ(saved->FrameRate, 17.5);
  EXPECT_EQ(saved->AudioFrequency, 12345);
  EXPECT_EQ(saved->AudioBitrate, 100000);
}

TEST_F(ProfileEditor, NewKeepsTheAdditionalParametersOfTheProfileShownBefore) {
  {
    TMP4Profile extra("MP4 Extra", "");
    // These parameters have no control checked here; the editor has to carry them from the shown
    // profile into the new one.
    extra.SetAdditionalParam("threads", "2");
    ASSERT_TRUE(extra.Save(""));
    manager().Clear();
    manager().ScanProfiles();
  }
  auto form = Open();
  ChoosePage(*form, 3);
  form->cbProfiles->SetItemIndex(form->cbProfiles->Items()->IndexOf("MP4 Extra"));
  form->NewProfile(pfMP4);
  form->edtName->SetText("MP4 Fresh");
  boxes->answers = {IDYES};
  form->btnSaveClick(nullptr);
  auto fresh = Reread<TMP4Profile>("MP4 Fresh.pf");
  ASSERT_NE(fresh, nullptr);
  // Names and values are two lists that belong together by position, so both are compared in full.
  EXPECT_EQ(fresh->ParamNames, std::vector<std::string>{"threads"});
  EXPECT_EQ(fresh->ParamValues, std::vector<std::string>{"2"});
}

// Closing with edits: the Close button, Escape and the frame's close button all ask first.
class ClosingTheEditor : public ProfileEditor {
 protected:
  // ShowModal returns only when the editor closes, so the step is given to the host as a script
  // that runs inside the modal loop, and it has to end in something that closes the form.
  // ScriptDone then proves that the step was run.
  int Run(const std::function<void(TEditProfileForm&)>& step) {
    auto form = Open();
    host().SetScript({[&] { step(*form); }});
    const int result = form->ShowModal();
    EXPECT_TRUE(host().ScriptDone());
    return result;
  }
};

TEST_F(ClosingTheEditor, CloseRightAfterCopyAsksAndStoresTheCopyOnYesOnly) {
  // No first, so that the Yes round finds no earlier copy and the name "AVI One - Copy" is free
  // both times.
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "yes" : "no");
    boxes->calls.clear();
    boxes->answers = {answer};
    Run([&](TEditProfileForm& form) {
      form.btnSaveAsClick(nullptr);
      // A real click and not a call of the handler, so the question must come from the way the
      // button closes the form. The copy counts as unsaved though no setting was changed.
      input().Click(Inside(*form.btnClose, 10, 10));
    });
    EXPECT_EQ(Asked(), std::vector<std::string>{Text(kSaveNew, "AVI One - Copy")});
    EXPECT_EQ(Stored("AVI One - Copy").size(), answer == IDYES ? 1u : 0u);
    EXPECT_EQ(fs::exists(profiles + "AVI One - Copy.pf"), answer == IDYES);
  }
}

TEST_F(ClosingTheEditor, EscapeAndTheFrameCloseButtonAskForAChangedBitrate) {
  // The click on the frame works out its point when it runs, because the window has its place on
  // the screen only once it is shown.
  const std::function<void(TEditProfileForm&)> closers[] = {
      [&](TEditProfileForm&) { input().Key(VK_ESCAPE); },
      [&](TEditProfileForm& form) { input().Click(CloseButton(form)); },
  };
  // Raised after each round. The first one stores 3100, and setting 3100 again in the second would
  // be no change and bring no question.
  int bitrate = 3100;
  for (const auto& close : closers) {
    boxes->calls.clear();
    boxes->answers = {IDYES};
    EXPECT_EQ(Run([&](TEditProfileForm& form) {
                form.AVIPanel->edtVideoBitrate->SetValue(bitrate);
                close(form);
              }),
              mrCancel);
    // The modal result is mrCancel even though the edits were saved: it tells how the window was
    // closed, not whether something was stored.
    EXPECT_EQ(Asked(), std::vector<std::string>{Text(kModified, "AVI One")});
    EXPECT_EQ(Reread<TAVIProfile>("AVI One.pf")->VideoBitrate, bitrate * 1000);
    bitrate += 100;
  }
}

// The panels alone, on a form of their own with the dialog skin.
class FormatPanel : public ProfileEditor {
 protected:
  void TearDown() override {
    // The panels use the skin data of the resource form, and their form is owned by the
    // Application, so it has to go before the base class frees both.
    form_.reset();
    ProfileEditor::TearDown();
  }
  // The panel of a format, made on first use.
  TFormatPanel& Make(TProfileFormat format) {
    // A format's panel is made once and then handed out again, so repeated calls with the same
    // format see the settings made before. The format is the index, which keeps its value below
    // the 8 places of the array.
    if (made_[format]) return *made_[format];
    if (!form_) {
      form_.reset(new TForm(Application));
      form_->SetBounds(0, 0, 700, 400);
    }
    // The form owns the panel and frees it, so the array holds a plain pointer that is valid as
    // long as form_ is.
    auto* panel = new TFormatPanel(form_.get(), ResourceForm->FormSkinData, format);
    panel->SetParent(form_.get());
    made_[format] = panel;
    return *panel;
  }
  // Gives a text for "no selection" as well, so a failing check prints "(none)" instead of asking
  // the list for entry -1.
  static std::string Selected(const TspSkinComboBox* list) {
    const int index = list->ItemIndex();
    return index >= 0 ? list->Items()->Strings(index) : "(none)";
  }
  TOwnedComponent<TForm> form_;
  TFormatPanel* made_[8] = {};
};

TEST_F(FormatPanel, ListsSizesAndControlsFollowTheirFormat) {
  // What sets a format's panel apart: the number of size presets without "Custom", a preset not
  // found in every format, and whether it has a codec list and a choice of constant or variable
  // rate.
  struct Case {
    TProfileFormat format;
    int presets;
    const char* extra;
    bool codec, bitrateMode;
  };
  const Case cases[] = {{pfAVI, 16, nullptr, true, true},
                        {pfMPEG, 18, "480 x 576", false, true},
                        {pfMP4, 17, "368 x 208", true, true},
                        {pfMOV, 17, "368 x 208", true, false},
                        {pfFLV, 17, "368 x 208", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.format));
    TFormatPanel& panel = Make(c.format);
    // "Custom" is the last entry, after the presets: AVI has 16 of them, so 17 entries with
    // "Custom" at index 16.
    ASSERT_EQ(panel.cbFrameSize->Items()->Count(), c.presets + 1);
    EXPECT_EQ(panel.cbFrameSize->Items()->Strings(c.presets), "Custom");
    if (c.extra) {
      EXPECT_GE(panel.cbFrameSize->Items()->IndexOf(c.extra), 0);
    }
    EXPECT_EQ(Selected(panel.cbFrameSize), "320 x 240(QVGA)");
    EXPECT_EQ(panel.edtWidth->Value(), 320);
    EXPECT_EQ(panel.edtHeight->Value(), 240);
    // A control that a format does not have is a null pointer, not a hidden one. Code that works
    // on panels of several formats has to test for it, as the check of the maximum rate below
    // does.
    EXPECT_EQ(panel.cbVideoCodec != nullptr, c.codec);
    EXPECT_EQ(panel.rbUseVBR != nullptr, c.bitrateMode);
    EXPECT_EQ(panel.edtVideoBitrate->Value(), 1500);
    EXPECT_EQ(Selected(panel.cbChannels), "2 (Stereo)");
    if (panel.edtVideoVBRMaxBitrate) {
      EXPECT_FALSE(panel.edtVideoVBRMaxBitrate->Enabled()) << "CBR to begin with";
    }
    // Every control lies inside the smaller of the two places a panel is shown in.
    std::function<void(TWinControl*, TPoint)> inside = [&](TWinControl* parent, TPoint origin) {
      for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* child = parent->Controls(i);
        const TRect r = child->BoundsRect();
        // Bounds are relative to the parent, so the parent's origin is added on the way down: a
        // child at (5, 8) in a box at (10, 20) lies at (15, 28) in the panel.
        const TPoint at{origin.x + r.left, origin.y + r.top};
        EXPECT_GE(at.x, 0) << child->Name();
        EXPECT_GE(at.y, 0) << child->Name();
        EXPECT_LE(at.x + child->Width(), kFormatPanelWidth) << child->Name();
        EXPECT_LE(at.y + child->Height(), kFormatPanelHeight) << child->Name();
        if (auto* box = dynamic_cast<TWinControl*>(child)) {
          // Combo boxes and spin edits are checked as a whole; their inner parts are left out.
          if (!dynamic_cast<TspSkinComboBox*>(box) && !dynamic_cast<TspSkinSpinEdit*>(box)) inside(box, at);
        }
      }
    };
    inside(&panel, TPoint{0, 0});
  }
  skintest::ExpectSkinnedControlsResolve(form_.get());
  EXPECT_EQ(Make(pfMPEG).cbFrameRate->Items()->Strings(0), "23.97 fps");
  EXPECT_EQ(Selected(Make(pfMPEG).cbAudioBitrate), "224 kbps");
  EXPECT_EQ(Selected(Make(pfMP4).cbFrequency), "48000 Hz");
  EXPECT_EQ(Selected(Make(pfAVI).cbFrequency), "44100 Hz");
  EXPECT_EQ(Selected(Make(pfFLV).cbFrameRate), "10.00 fps");
}

TEST_F(FormatPanel, CustomSetsZeroAndTypedSizesFindTheirPreset) {
  TFormatPanel& panel = Make(pfAVI);
  // "Custom" empties both fields, and the first size typed after it does not match yet: 320 x 0 is
  // no preset. Only with 240 in the height does the list move to the QVGA entry.
  panel.cbFrameSize->SetItemIndex(panel.cbFrameSize->Items()->IndexOf("Custom"));
  EXPECT_EQ(panel.edtWidth->Value(), 0);
  EXPECT_EQ(panel.edtHeight->Value(), 0);
  panel.edtWidth->SetValue(320);
  EXPECT_EQ(Selected(panel.cbFrameSize), "Custom");
  panel.edtHeight->SetValue(240);
  EXPECT_EQ(Selected(panel.cbFrameSize), "320 x 240(QVGA)");

  TFormatPanel& flv = Make(pfFLV);
  flv.edtWidth->SetValue(368);
  flv.edtHeight->SetValue(208);
  EXPECT_EQ(Selected(flv.cbFrameSize), "368 x 208");
  // Each change looks up the pair as it stands: 368 x 210 and 368 x 144 match nothing, and 176 x
  // 144 is QCIF. The list has to go back to "Custom" as well as find a preset.
  flv.edtHeight->SetValue(210);
  EXPECT_EQ(Selected(flv.cbFrameSize), "Custom");
  flv.edtHeight->SetValue(144);
  EXPECT_EQ(Selected(flv.cbFrameSize), "Custom");
  flv.edtWidth->SetValue(176);
  EXPECT_EQ(Selected(flv.cbFrameSize), "176 x 144 (QCIF)");
}

TEST_F(FormatPanel, LeavingASizeEditRoundsDownToTheCodecsStep) {
  TFormatPanel& panel = Make(pfAVI);
  // The rounding happens when the field loses the focus, and a window has to be shown to give the
  // focus to its controls.
  form_->Show();
  struct Case {
    const char* codec;
    int typed, left;
  };
  // H264 takes 350 down to 336, which is 21 times 16. MPEG4 keeps the even 350 and takes 351 down
  // by one. Rounding is downward, not to the nearest.
  for (const Case& c : {Case{"H264", 350, 336}, Case{"MPEG4", 350, 350}, Case{"MPEG4", 351, 350}}) {
    SCOPED_TRACE(std::string(c.codec) + " " + std::to_string(c.typed));
    panel.cbVideoCodec->SetItemIndex(panel.cbVideoCodec->Items()->IndexOf(c.codec));
    panel.edtWidth->SetFocus();
    panel.edtWidth->SetValue(c.typed);
    // Moving the focus to the height is what leaves the width; the pump lets any waiting messages
    // run before the value is read.
    panel.edtHeight->SetFocus();
    host().PumpUntilIdle();
    EXPECT_EQ(panel.edtWidth->Value(), c.left);
  }
}

TEST_F(FormatPanel, BitrateModeAndTheAVIAudioCodecEnableTheirControls) {
  TFormatPanel& mpeg = Make(pfMPEG);
  mpeg.rbUseVBR->SetChecked(true);
  EXPECT_TRUE(mpeg.edtVideoVBRMaxBitrate->Enabled());
  EXPECT_TRUE(mpeg.edtVideoVBRMinBitrate->Enabled());
  mpeg.edtVideoVBRMaxBitrate->SetValue(3000);
  mpeg.edtVideoVBRMinBitrate->SetValue(500);
  mpeg.edtVideoBitrate->SetValue(2000);
  mpeg.rbUseCBR->SetChecked(true);
  EXPECT_FALSE(mpeg.edtVideoVBRMaxBitrate->Enabled());
  EXPECT_FALSE(mpeg.edtVideoVBRMinBitrate->Enabled());
  TMPEGProfile written("", "");
  mpeg.ControlsToProfile(written);
  EXPECT_FALSE(written.UseVBR);
  // At a constant rate the typed range of 3000 and 500 is not written: the maximum becomes the bit
  // rate, 2000 times 1000, and the minimum 0.
  EXPECT_EQ(written.VideoVBRMaxBitrate, 2000000);
  EXPECT_EQ(written.VideoVBRMinBitrate, 0);
  // The disabled range shows the one a constant rate uses, following the bit rate, and what was
  // typed into it comes back with "Use VBR".
  EXPECT_EQ(mpeg.edtVideoVBRMaxBitrate->Value(), 2000);
  EXPECT_EQ(mpeg.edtVideoVBRMinBitrate->Value(), 0);
  // While the range is disabled it follows the bit rate; the typed 3000 and 500 are kept aside and
  // must not be overwritten by the 600.
  mpeg.edtVideoBitrate->SetValue(600);
  EXPECT_EQ(mpeg.edtVideoVBRMaxBitrate->Value(), 600);
  mpeg.rbUseVBR->SetChecked(true);
  EXPECT_EQ(mpeg.edtVideoVBRMaxBitrate->Value(), 3000);
  EXPECT_EQ(mpeg.edtVideoVBRMinBitrate->Value(), 500);
  mpeg.edtVideoBitrate->SetValue(700);
  EXPECT_EQ(mpeg.edtVideoVBRMaxBitrate->Value(), 3000) << "a variable range is the user's";
  // A fresh panel at a constant rate shows its bit rate, not the edits' first value.
  TFormatPanel& mp4 = Make(pfMP4);
  mp4.edtVideoBitrate->SetValue(600);
  EXPECT_EQ(mp4.edtVideoVBRMaxBitrate->Value(), 600);
  EXPECT_EQ(mp4.edtVideoVBRMinBitrate->Value(), 0);

  TFormatPanel& avi = Make(pfAVI);
  // For PCM, ADPCM, A-LAW and U-LAW the bit rate is not a free choice, so its list is disabled;
  // the compressed codecs at both ends of the table also show that it is enabled again.
  const std::pair<const char*, bool> codecs[] = {{"MP3", true}, {"PCM", false}, {"ADPCM", false}, {"A-LAW", false},
                                                 {"U-LAW", false}, {"AC3", true}, {"AAC", true}};
  for (const auto& [codec, enabled] : codecs) {
    avi.cbAudioCodec->SetItemIndex(avi.cbAudioCodec->Items()->IndexOf(codec));
    EXPECT_EQ(avi.cbAudioBitrate->Enabled(), enabled) << codec;
  }
}

// The flat radios of the panels write an enabled caption in the skin's text colour and a disabled
// one in its grey: of the caption's pixels, the one farthest from the background is that colour.
TEST_F(FormatPanel, EnabledAndDisabledRadiosDrawTheirCaptionsInTheSkinsColours) {
  TFormatPanel& mpeg = Make(pfMPEG);
  // Gives one radio of each state on the same panel, drawn over the same background.
  mpeg.rbMPEG1->SetEnabled(false);
  form_->Show();
  host().PumpUntilIdle();
  const TspSkinData& skin = *ResourceForm->FormSkinData;
  const int index = skin.GetControlIndex("radiobox");
  ASSERT_GE(index, 0);
  const auto* record = dynamic_cast<const TspDataSkinCheckRadioControl*>(skin.ControlRecords[std::size_t(index)].get());
  ASSERT_NE(record, nullptr);
  // A TColor keeps red in its lowest byte and the captured pixels keep it in the highest, so the
  // outer bytes change places: 0x0000FF becomes 0xFF0000.
  auto rgb = [](TColor color) {
    const auto c = std::uint32_t(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  };
  // Text has blended pixels at its edges, so no single point can be trusted to have the caption's
  // full colour. The pixel that differs most from the background stands for it.
  auto farthest = [&](TspSkinCheckRadioBox* box) {
    auto shot = host().CaptureWindow(box->Handle());
    EXPECT_TRUE(shot);
    // An ASSERT cannot be used in a lambda that returns a value, so the failure is recorded above
    // and 0 is returned.
    if (!shot) return 0u;
    // The top right corner serves as the background, which holds as long as the caption does not
    // reach it. The mask drops the highest byte.
    const std::uint32_t back = shot->Pixel(shot->width() - 1, 0) & 0xFFFFFF;
    auto distance = [&](std::uint32_t p) {
      // The sum of the differences of the three colour bytes, from 0 for equal colours to 765
      // between black and white.
      int d = 0;
      for (int shift : {0, 8, 16}) d += std::abs(int((p >> shift) & 0xFF) - int((back >> shift) & 0xFF));
      return d;
    };
    std::uint32_t best = back;
    for (int y = 0; y < shot->height(); ++y) {
      // Starts at 18 to pass over the radio's round mark, whose own colours could lie farther from
      // the background than the text.
      for (int x = 18; x < shot->width(); ++x) {
        const std::uint32_t p = shot->Pixel(x, y) & 0xFFFFFF;
        if (distance(p) > distance(best)) best = p;
      }
    }
    return best;
  };
  // Allows each colour byte to be off by up to 24: 0x101010 and 0x202020 differ by 16 and count as
  // near, 0x101010 and 0x303030 differ by 32 and do not.
  auto near = [](std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
    }
    return true;
  };
  const std::uint32_t enabled = farthest(mpeg.rbMPEG2), disabled = farthest(mpeg.rbMPEG1);
  EXPECT_TRUE(near(enabled, rgb(record->fontcolor))) << std::hex << enabled << " " << rgb(record->fontcolor);
  EXPECT_TRUE(near(disabled, rgb(record->unenabledfontcolor))) << std::hex << disabled << " "
                                                                << rgb(record->unenabledfontcolor);
  // Without this, two skin colours close to each other would let both checks above pass for radios
  // drawn alike.
  EXPECT_FALSE(near(enabled, disabled));
}

// Shows a profile and writes the panel into a fresh one of the class: the two are equal.
template <class Profile>
void ExpectRoundTrip(TFormatPanel& panel, const Profile& profile) {
  panel.ProfileToControls(profile);
  Profile written("", "");
  panel.ControlsToProfile(written);
  // The name is typed in the editor's own field and is not part of the panel, so it is copied over
  // before the two are compared.
  written.ProfileName = profile.ProfileName;
  EXPECT_TRUE(written.IsEqual(profile)) << profile.ProfileName;
  // Checked one by one as well, so a failure names the field. The frame rate is compared exactly:
  // the panel must give back the very value and not a rounded one.
  EXPECT_EQ(written.Width, profile.Width) << profile.ProfileName;
  EXPECT_EQ(written.FrameRate, profile.FrameRate) << profile.ProfileName;
  EXPECT_EQ(written.AudioBitrate, profile.AudioBitrate) << profile.ProfileName;
}

TEST_F(FormatPanel, ProfilesRoundTripThroughTheirPanels) {
  {
    // One panel shows all profiles of the block in turn, so a control that keeps something from
    // the profile before it also fails the comparison.
    TFormatPanel& panel = Make(pfAVI);
    TAVIProfile defaults("defaults", "");
    ExpectRoundTrip(panel, defaults);
    TAVIProfile vbr("vbr h264 firsts", "");
    vbr.UseVBR = true;
    vbr.VideoVBRMaxBitrate = 3000000;
    vbr.VideoVBRMinBitrate = 200000;
    vbr.AVIVideoCodec = 7;
    vbr.Width = 640;
    vbr.Height = 352;
    vbr.FrameRate = 1.0;
    vbr.AVIAudioCodec = 0;
    vbr.AudioFrequency = 48000;
    vbr.AudioChannels = 1;
    vbr.AudioBitrate = 64000;
    ExpectRoundTrip(panel, vbr);
    TAVIProfile lasts("lasts", "");
    lasts.AVIVideoCodec = 9;
    lasts.FrameRate = 30.0;
    lasts.AVIAudioCodec = 8;
    lasts.AudioFrequency = 8000;
    lasts.AudioBitrate = 384000;
    // The maximum is set together with the bit rate, because at a constant rate the panel writes
    // the bit rate into both. Left at its default, the profile could not come back equal.
    lasts.VideoBitrate = lasts.VideoVBRMaxBitrate = 100000000;
    // A size of 0 x 0 is what "Custom" shows, and it has to come back as 0 and not as a preset.
    lasts.Width = 0;
    lasts.Height = 0;
    ExpectRoundTrip(panel, lasts);
  }
  {
    TFormatPanel& panel = Make(pfMPEG);
    TMPEGProfile defaults("defaults", "");
    ExpectRoundTrip(panel, defaults);
    TMPEGProfile mpeg1("mpeg1 vbr", "");
    mpeg1.MPEGVersion = 0;
    mpeg1.UseVBR = true;
    mpeg1.VideoVBRMaxBitrate = 2500000;
    mpeg1.VideoVBRMinBitrate = 50000;
    mpeg1.MPEGAudioType = 1;
    mpeg1.FrameRate = 30.0;
    mpeg1.AudioFrequency = 32000;
    mpeg1.AudioBitrate = 448000;
    // The preset that the MPEG list has of its own, together with MPEG version 0 and a variable
    // rate.
    mpeg1.Width = 480;
    mpeg1.Height = 576;
    ExpectRoundTrip(panel, mpeg1);
    // The same profile with three fields changed, so the list controls have to move from one
    // choice to another while everything else stays.
    mpeg1.FrameRate = 23.97;
    mpeg1.AudioBitrate = 32000;
    mpeg1.AudioFrequency = 48000;
    ExpectRoundTrip(panel, mpeg1);
  }
  {
    TFormatPanel& panel = Make(pfMP4);
    TMP4Profile defaults("defaults", "");
    ExpectRoundTrip(panel, defaults);
    TMP4Profile h264("h264 vbr", "");
    h264.MP4VideoCodec = 3;
    h264.UseVBR = true;
    h264.VideoVBRMaxBitrate = 900000;
    h264.VideoVBRMinBitrate = 100000;
    // A rate with three decimals, where the lists show two: reading it back from the shown text
    // would lose the last digit and fail the exact comparison.
    h264.FrameRate = 14.985;
    h264.AudioFrequency = 8000;
    h264.AudioBitrate = 384000;
    ExpectRoundTrip(panel, h264);
    h264.FrameRate = 1.0;
    h264.AudioBitrate = 32000;
    ExpectRoundTrip(panel, h264);
  }
  {
    TFormatPanel& panel = Make(pfMOV);
    TMOVProfile defaults("defaults", "");
    ExpectRoundTrip(panel, defaults);
    // The MOV and FLV panels have no choice of rate mode, so these profiles vary only the codec,
    // size, frame rate and sound settings.
    TMOVProfile sorenson("sorenson", "");
    sorenson.MOVVideoCodec = 5;
    sorenson.FrameRate = 30.0;
    sorenson.AudioChannels = 1;
    sorenson.AudioBitrate = 384000;
    ExpectRoundTrip(panel, sorenson);
  }
  {
    TFormatPanel& panel = Make(pfFLV);
    TFLVProfile defaults("defaults", "");
    ExpectRoundTrip(panel, defaults);
    TFLVProfile ends("ends", "");
    ends.FrameRate = 10.0;
    ends.AudioBitrate = 256000;
    ends.AudioFrequency = 8000;
    ends.Width = 800;
    ends.Height = 600;
    ExpectRoundTrip(panel, ends);
    // The second pass moves the frame rate from 10 to 30 and the sound from 256000 to 64000, and
    // keeps the 800 x 600 size.
    ends.FrameRate = 30.0;
    ends.AudioBitrate = 64000;
    ExpectRoundTrip(panel, ends);
  }
}

}  // namespace editprofiletest
