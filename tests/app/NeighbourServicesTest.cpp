// What the program's windows rely on of the conversion core and the skin library, one row per
// promise: the common routines, the skinned form, its menus and the skinned message box (on the
// shipped dialog skin where a skin is needed), the standard skinned controls (buttons, bars, the tree
// and list views among them) and the edit, list and combo controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "app/AppCommon.h"
#include "engine/Common.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "engine/DecoderModeMap.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "engine/RealEncoderDllWarper.h"
#include "engine/WM9EncoderDllWarper.h"
#include "engine/WmvRealProfiles.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/ComboBoxEx.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/boxctrls/ScrollBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/boxctrls/TrackEdit.h"
#include "skin/boxctrls/UpDown.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/PaintPanel.h"
#include "skin/controls/Panel.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinTreeView.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SpeedButton.h"
#include "skin/controls/Splitters.h"
#include "skin/controls/StdLabel.h"
#include "skin/controls/ToolBar.h"
#include "skin/controls/TrackBar.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinMenuButtons.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinMessage.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/ImgList.h"
#include "testsupport/GuiTest.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"
#include "vcl/Bitmap.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ListView.h"
#include "vcl/StdCtrls.h"
#include "win32/CursorService.h"
#include "win32/Paths.h"
#include "win32/MessageBoxService.h"
#include "win32/Service.h"

namespace {

using tarnwick::AppMessageBox;
using tarnwick::GetHelpFileName;
using tarnwick::kProductName;
using tarnwick::MyCursor;

// One promise: its words, and the check that it holds.
struct Row {
  // Run passes this text to SCOPED_TRACE, so a failing expectation names the promise it belongs to
  // and not just a source line. Word it as what the windows may rely on.
  const char* promise;
  // Receives the row's own form, already shown. A failed ASSERT inside a check returns from that
  // lambda only, so the rows after it still run.
  std::function<void(TForm& form)> check;
};

// Fixture for promises that need no skin. The rows of a test share one application, while each row
// gets a form of its own, so a control or handler that one row leaves on its form cannot reach the
// next.
class NeighbourServices : public testsupport::GuiTest {
 protected:
  // Runs the rows in order under a single ApplicationScope. Since that scope ends with Run, a test
  // should hand over its rows in one call rather than keep application state between calls.
  void Run(const std::vector<Row>& rows) {
    ApplicationScope application;
    Application->Initialize();
    for (const Row& row : rows) {
      SCOPED_TRACE(row.promise);
      // Owns the form for one pass of the loop. Controls a row creates with the form as owner go
      // away with it, which is why the rows do not delete them.
      TOwnedComponent<TForm> form(TForm::CreateNew(nullptr));
      form->SetBounds(10, 10, 400, 300);
      // The form is visible before the check starts, so controls placed on it can take the focus,
      // receive input and paint without further setup.
      form->Show();
      row.check(*form);
    }
  }
  // Creates a control owned by the form and parented to it, 150 by 24 at (10, 10). Two controls
  // placed on one form therefore cover each other, and a row that has to click or tell them apart
  // moves one, as with SetTop(60). The form frees the control, so callers keep only a plain
  // pointer.
  template <class T>
  static T* Place(TForm& form) {
    auto* control = new T(&form);
    control->SetBounds(10, 10, 150, 24);
    control->SetParent(&form);
    return control;
  }
  // Gives the middle of a control in screen coordinates, which is what the simulated mouse takes.
  // A control of Place's size yields its client point (75, 12) moved to the screen.
  static TPoint Centre(TControl& control) {
    return control.ClientToScreen(Point(control.Width() / 2, control.Height() / 2));
  }
};

// These rows exercise plain routines and objects, so they leave the form they are given unnamed.
TEST_F(NeighbourServices, TheConversionCoresCommonRoutines) {
  Run({
      {"AppMessageBox goes through the message-box service with the caption and flags given",
       [](TForm&) {
         // Replaces the message-box service for this row, so no real box waits for a user. The
         // answer has to be queued before the call, because AppMessageBox returns it straight
         // away.
         platform::ScopedService<platform::RecordingMessageBox> boxes;
         boxes->answers.push_back(IDYES);
         EXPECT_EQ(AppMessageBox("Go on?", kProductName, 68), IDYES);
         // An ASSERT and not an EXPECT, because the next lines index calls[0] and would read past
         // an empty list.
         ASSERT_EQ(boxes->calls.size(), 1u);
         // Compared with the literal text and not with kProductName, so that a change to the
         // constant is noticed here as well.
         EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");
         EXPECT_EQ(boxes->calls[0].flags, 68u);
       }},
      {"MyCursor shows the hourglass for its lifetime, then the default cursor",
       [](TForm&) {
         platform::ScopedService<platform::RecordingCursor> cursor;
         {
           // The inner block ends the object's life before the second check. Without it the
           // destructor would run only after the cursor had been compared with crDefault.
           MyCursor busy;
           EXPECT_EQ(cursor->GetCursor(), crHourGlass);
         }
         EXPECT_EQ(cursor->GetCursor(), crDefault);
       }},
      {"the RealMedia binding of a missing module is unbound and answers nothing",
       [](TForm&) {
         // Construction with a module that cannot be found must succeed. The object then reports
         // itself as not loaded and answers 0, so callers can ask it for codecs without a separate
         // guard.
         RealEncoderDllWarper binding("NoSuchRealModule.dll");
         EXPECT_FALSE(binding.Loaded());
         EXPECT_EQ(binding.GetAudioCodecCount(), 0);
       }},
      {"a new job is titled by its file name without the extension, untrimmed, on streams 0 and 0, queued, without "
       "a profile or a decoder",
       [](TForm&) {
         // Only the folder and the last extension are cut from the title, so the inner dot of
         // ".part1" stays. A cut at the first dot would give just "Holiday by the sea".
         TConvertJob job("/videos/Holiday by the sea.part1.mp4");
         EXPECT_EQ(job.Settings.Tags.Title, "Holiday by the sea.part1");
         // -1 marks an end that is not trimmed. 0 could not serve for that, since it is itself a
         // time in the clip.
         EXPECT_EQ(job.Settings.TrimStart, -1.0);
         EXPECT_EQ(job.Settings.TrimEnd, -1.0);
         EXPECT_EQ(job.Settings.VideoStreamIndex, 0);
         EXPECT_EQ(job.Settings.AudioStreamIndex, 0);
         EXPECT_EQ(job.State.load(), jsQueue);
         EXPECT_TRUE(job.OutputPath.empty());
         EXPECT_EQ(job.GetProfile(), nullptr);
         // With no decoder there is nothing to measure, so progress and position must be plain
         // zeros and the calls must not depend on a decoder being there.
         EXPECT_EQ(job.GetProgress(), 0.0);
         EXPECT_EQ(job.GetPosition(), 0.0);
       }},
      {"the decoder-mode table keeps one entry per extension whatever its case, and a missing file empties it and "
       "answers false",
       [](TForm&) {
         TDecoderModeMap modes;
         ASSERT_TRUE(modes.SetItem({".AVI", "first", dmDirectShowFirst}));
         // Differs from the entry above in case, text and mode. It has to replace that entry, so
         // the count stays 1 and the item read back is ".avi" with dmBuiltInOnly, not the first
         // mode.
         ASSERT_TRUE(modes.SetItem({".avi", "second", dmBuiltInOnly}));
         ASSERT_EQ(modes.GetCount(), 1);
         TDecoderModeMapItem item;
         ASSERT_TRUE(modes.GetItem(0, item));
         EXPECT_EQ(item.Extension, ".avi");
         EXPECT_EQ(item.DecoderMode, dmBuiltInOnly);
         // With one entry, index 1 is just past the end. The call answers false, so callers must
         // look at the result before they use the item.
         EXPECT_FALSE(modes.GetItem(1, item));
         testsupport::TempDir dir;
         // The table still holds one entry here. A failed load does not keep the old contents: the
         // count drops to 0, and removing ".avi" afterwards answers false because it is already
         // gone.
         EXPECT_FALSE(modes.LoadFromFile(dir / "DecoderMode.cfg"));
         EXPECT_EQ(modes.GetCount(), 0);
         EXPECT_FALSE(modes.RemoveItem(".avi"));
       }},
      {"SplitString splits at the separator and drops the blanks around each item",
       [](TForm&) {
         TStringList list;
         // The three items cover a blank on both sides, no blank at all, and several blanks before
         // with one after. Each must come out bare.
         SplitString(" mp4 ,avi,  flv ", ',', list);
         ASSERT_EQ(list.Count(), 3);
         EXPECT_EQ(list.Strings(0), "mp4");
         EXPECT_EQ(list.Strings(1), "avi");
         EXPECT_EQ(list.Strings(2), "flv");
       }},
  });
}

// The core's jobs, profiles, media information and decoders, as the windows use them; each on
// a real clip where a source is needed.
TEST_F(NeighbourServices, TheConversionCoresJobsProfilesMediaAndDecoders) {
  // Declared ahead of Run so that it is in force for each row. Profiles saved without a path land
  // below this folder, as the row about Save checks through its capture of data.
  testsupport::DataFolderScope data;
  Run({
      {"each format's profile starts with its format, an empty path and its own extension, 3GP2 included",
       [](TForm&) {
         // One line per format with the extension its profile must report. A format added to the
         // core needs a line here, since nothing in the loop would notice that it is absent.
         const struct {
           TProfileFormat format;
           const char* ext;
         } formats[] = {{pf3GP, ".3gp"}, {pfAVI, ".avi"}, {pfMPEG, ".mpg"}, {pfMP4, ".mp4"},
                        {pfWMV, ".wmv"}, {pfReal, ".rm"},  {pfMOV, ".mov"},  {pfFLV, ".flv"}};
         for (const auto& row : formats) {
           const std::unique_ptr<TVideoProfile> profile = CreateProfile(row.format, "New Profile", "");
           // Guards the dereferences below: a format for which CreateProfile gives nothing ends
           // the row here instead of crashing the test.
           ASSERT_NE(profile, nullptr);
           EXPECT_EQ(profile->Format, row.format);
           EXPECT_TRUE(profile->FileName.empty());
           EXPECT_EQ(profile->DefaultExt(), row.ext) << int(row.format);
         }
         // 3GP2 has no entry in the table above, because it is a setting of the 3GP profile.
         // Format3GP = 1 turns the extension from ".3gp" into ".3g2".
         T3GPProfile phone("", "");
         phone.Format3GP = 1;
         EXPECT_EQ(phone.DefaultExt(), ".3g2");
       }},
      {"Clone makes an equal profile that shares nothing, and IsEqual sees a changed setting",
       [](TForm&) {
         TAVIProfile original("Mine", "");
         original.VideoBitrate = 1234000;
         original.SetAdditionalParam("threads", "2");
         const std::unique_ptr<TVideoProfile> copy = original.Clone();
         // Checks the concrete type of the copy, not just its contents. The static_cast two lines
         // down is valid only because this held.
         ASSERT_NE(dynamic_cast<TAVIProfile*>(copy.get()), nullptr);
         EXPECT_TRUE(copy->IsEqual(original));
         // Changes the copy alone. The comparison must then fail while the original still has
         // 1234000, which shows both that IsEqual looks at the bit rate and that the two objects
         // are separate.
         static_cast<TAVIProfile&>(*copy).VideoBitrate = 1;
         EXPECT_FALSE(copy->IsEqual(original));
         EXPECT_EQ(original.VideoBitrate, 1234000);
         // Same name as the original but another format, so equality cannot rest on the name or on
         // the shared base settings alone.
         TMP4Profile other("Mine", "");
         EXPECT_FALSE(other.IsEqual(original));
       }},
      {"EstimateSize is the bit rates times the seconds over 8, truncated, 0 for no duration",
       [](TForm&) {
         TAVIProfile avi("", "");
         avi.VideoBitrate = 800000;
         // The odd 3 makes the division leave a remainder, so truncation can be seen: (800000 +
         // 128003) * 10 = 9280030 bits, over 8 is 1160003.75, and the expected size is 1160003
         // bytes.
         avi.AudioBitrate = 128003;
         EXPECT_EQ(avi.EstimateSize(10), (800000 + 128003) * 10 / 8);
         EXPECT_EQ(avi.EstimateSize(0), 0);
       }},
      {"Save with an empty path writes the default file, the name's forbidden characters as _",
       [&data](TForm&) {
         // Each forbidden character becomes its own underscore and runs are not merged: the ? and
         // the quote after it give the two underscores in "d__e", and the closing quote gives the
         // last one before ".pf".
         TFLVProfile flv("a/b:c*d?\"e\"", "");
         ASSERT_TRUE(flv.Save("")) << flv.SaveError();
         // Save also stores the path it chose in FileName, so the caller learns where the profile
         // went.
         EXPECT_EQ(flv.FileName, data / "Profiles/a_b_c_d__e_.pf");
         EXPECT_TRUE(std::filesystem::exists(flv.FileName));
       }},
      {"the profile manager reads every .pf of its folder, skips one that is no profile, keeps the list by format then "
       "name, and DeleteProfile removes the file and the entry",
       [](TForm&) {
         testsupport::TempDir folder;
         TMP4Profile b("b", "");
         // Two AVI profiles and one MP4, saved in the order b, z, a. The expected list a, z, b
         // matches neither the saving order nor a sort by name alone, so it proves that format is
         // compared before name.
         TAVIProfile z("z", ""), a("a", "");
         for (TVideoProfile* profile : std::initializer_list<TVideoProfile*>{&b, &z, &a})
           ASSERT_TRUE(profile->Save(folder / (profile->ProfileName + ".pf")));
         // Has the right extension but no profile inside. The folder now holds four .pf files, and
         // the scan must still end with three entries.
         testsupport::WriteFile(folder / "broken.pf", "not a profile");
         // Catches message boxes while the manager works, so that one could not stop the test. The
         // row makes no claim about whether a box appears.
         platform::ScopedService<platform::RecordingMessageBox> boxes;
         // The folder is passed with a closing slash. Constructing the manager reads nothing, as
         // the count of 0 shows; the list is filled only by ScanProfiles.
         TProfileManager manager(folder.path() + "/");
         EXPECT_EQ(manager.GetCount(), 0);
         manager.ScanProfiles();
         ASSERT_EQ(manager.GetCount(), 3);
         EXPECT_EQ(manager.GetProfile(0)->ProfileName, "a");
         EXPECT_EQ(manager.GetProfile(1)->ProfileName, "z");
         EXPECT_EQ(manager.GetProfile(2)->ProfileName, "b");
         // Copied before the deletion, because the profile that holds the path leaves the list
         // with DeleteProfile and its FileName must not be read afterwards.
         const std::string file = manager.GetProfile(0)->FileName;
         manager.DeleteProfile(0);
         EXPECT_EQ(manager.GetCount(), 2);
         EXPECT_FALSE(std::filesystem::exists(file));
         // The list is z, b at this point. The new AVI profile has to land in front of z, so
         // AddProfile keeps the sort order and does not append; indexes held from before the call
         // may be off by one.
         manager.AddProfile(std::make_unique<TAVIProfile>("c", ""));
         EXPECT_EQ(manager.GetProfile(0)->ProfileName, "c");
       }},
      {"SetProfile hands the profile to the job, which replaces the previous one",
       [](TForm&) {
         TConvertJob job("");
         job.SetProfile(std::make_unique<TAVIProfile>("first", ""));
         // The job takes ownership through the unique_ptr, so a pointer obtained earlier from
         // GetProfile must not be used after a second SetProfile.
         job.SetProfile(std::make_unique<TMP4Profile>("second", ""));
         ASSERT_NE(job.GetProfile(), nullptr);
         EXPECT_EQ(job.GetProfile()->ProfileName, "second");
       }},
      {"AnalyseSource reads a clip's duration and streams; a job without a decoder has no progress, position or "
       "effect of Pause",
       [](TForm&) {
         TConvertJob job(testsupport::Fixture(testsupport::MediaFixture::kAvi));
         ASSERT_TRUE(job.AnalyseSource());
         EXPECT_TRUE(job.Source.IsValid());
         // The tolerance allows for containers whose stated duration is not exactly that of the
         // content. Anything from 3.8 to 4.2 seconds passes.
         EXPECT_NEAR(job.Source.GetDuration(), 4.0, 0.2);
         EXPECT_TRUE(job.Source.HasVideo());
         EXPECT_TRUE(job.Source.HasAudio());
         ASSERT_NE(job.Source.GetVideoStream(0), nullptr);
         EXPECT_GT(job.Source.GetVideoStream(0)->Width, 0);
         EXPECT_EQ(job.GetProgress(), 0.0);
         EXPECT_EQ(job.GetPosition(), 0.0);
         // Analysing the source creates no decoder for the job, so there is nothing to pause and
         // the state must stay jsQueue instead of moving to a paused one.
         job.Pause();
         EXPECT_EQ(job.State.load(), jsQueue);
       }},
      {"AnalyseSourceWithDecoder forces the back-end, and CreateDecoder makes one of the kind that read the source, "
       "not yet running",
       [](TForm&) {
         // Both back-ends read the same clip, so whichever would be picked by default, one of the
         // two passes proves that the requested kind was really used.
         for (const TDecoderKind kind : {dkBuiltIn, dkDirectShow}) {
           TConvertJob job(testsupport::Fixture(testsupport::MediaFixture::kMp4));
           ASSERT_TRUE(job.AnalyseSourceWithDecoder(kind));
           EXPECT_EQ(job.Source.GetDecoderKind(), kind);
           const std::unique_ptr<DecoderBase> decoder = job.CreateDecoder();
           ASSERT_NE(decoder, nullptr);
           // The caller gets the decoder before it starts, which leaves room to set it up. The
           // check only rules out dsDecoding and does not fix the exact state.
           EXPECT_NE(decoder->GetState(), dsDecoding);
         }
       }},
      {"a text file is not media, and Convert of a missing source fails the job",
       [](TForm&) {
         TConvertJob text(testsupport::Fixture(testsupport::MediaFixture::kTextFile));
         EXPECT_FALSE(text.AnalyseSource());
         testsupport::TempDir folder;
         TConvertJob gone(folder / "gone.avi");
         // The job gets a profile and an output path in an existing folder, so that the missing
         // source is what makes it fail.
         gone.SetProfile(std::make_unique<TAVIProfile>("", ""));
         gone.OutputPath = folder / "out.avi";
         // Convert returns nothing here: the failure is read from State. It must also leave no
         // output file behind.
         gone.Convert();
         EXPECT_EQ(gone.State.load(), jsFailed);
         EXPECT_FALSE(std::filesystem::exists(folder / "out.avi"));
       }},
      {"the Windows Media binding of a missing library answers nothing and does not initialise",
       [](TForm&) {
         WM9EncoderDllWarper binding("NoSuchWindowsMediaLibrary.dll");
         // Init answers false instead of throwing, and the counts stay 0 even when asked about
         // codec 0, which does not exist here. Code that loops up to these counts simply does no
         // passes.
         EXPECT_FALSE(binding.Init());
         EXPECT_EQ(binding.GetAudioCodecCount(), 0);
         EXPECT_EQ(binding.GetAudioFormatCount(0), 0);
       }},
      {"the help file lies in the program folder, and the personal folder exists",
       [](TForm&) {
         // rfind with start position 0 can match only at the beginning, so a result of 0 means
         // that the help file's path starts with the program folder.
         EXPECT_EQ(GetHelpFileName().rfind(platform::ProgramFolder(), 0), 0u);
         const std::string personal = GetPersonalFolder();
         // An empty answer is accepted. Only a path that is given has to be an existing directory.
         EXPECT_TRUE(personal.empty() || std::filesystem::is_directory(personal)) << personal;
       }},
  });
}

// The forms here have a TspSkinnedForm but no skin data, so these rows cover what must work before
// a skin is loaded or without one.
TEST_F(NeighbourServices, TheSkinnedForm) {
  Run({
      {"LinkControlToArea with an area the skin lacks leaves the control where it is",
       [](TForm& form) {
         auto* skinned = new TspSkinnedForm(&form);
         auto* edit = Place<TEdit>(form);
         edit->SetAlign(alTop);
         // Taken after alTop has moved the edit, so the comparison is with its aligned place and
         // not with the bounds Place gave it.
         const TRect before = edit->BoundsRect();
         skinned->LinkControlToArea("NoSuchArea", edit);
         EXPECT_EQ(edit->Align(), alTop);
         EXPECT_EQ(edit->BoundsRect().left, before.left);
         EXPECT_EQ(edit->BoundsRect().top, before.top);
       }},
      {"SetEnabled of an unknown IDName does nothing",
       [](TForm& form) {
         auto* skinned = new TspSkinnedForm(&form);
         // Code may switch skin buttons by name without first asking whether the current skin has
         // them.
         EXPECT_NO_THROW(skinned->SetEnabled("NoSuchButton", false));
       }},
      {"the menus' blending settings reach the form's skinned menus",
       [](TForm& form) {
         auto* skinned = new TspSkinnedForm(&form);
         // The settings are made on the form component and read back from the menu object it
         // holds, so callers need not reach into SkinMenu themselves.
         skinned->SetMenusAlphaBlend(true);
         skinned->SetMenusAlphaBlendValue(150);
         skinned->SetMenusAlphaBlendAnimation(true);
         EXPECT_TRUE(skinned->SkinMenu()->AlphaBlend);
         EXPECT_EQ(skinned->SkinMenu()->AlphaBlendValue, 150);
         EXPECT_TRUE(skinned->SkinMenu()->AlphaBlendAnimation);
       }},
      {"the images menu accepts 1 to 50 columns and ignores other counts",
       [](TForm& form) {
         auto* grid = new TspSkinImagesMenu(&form);
         // The pairs build on each other, because a refused count leaves the previous one: 3 is
         // taken, 0 and 51 leave 3, 50 is taken, -1 leaves 50, 1 is taken. Reordering them changes
         // the expected values.
         for (const auto& [asked, kept] : {std::pair{3, 3}, {0, 3}, {51, 3}, {50, 50}, {-1, 50}, {1, 1}}) {
           grid->SetColumnsCount(asked);
           EXPECT_EQ(grid->ColumnsCount(), kept) << asked;
         }
       }},
      {"the images menu's selected item is the entry at ItemIndex, none out of range",
       [](TForm& form) {
         auto* grid = new TspSkinImagesMenu(&form);
         TspImagesMenuItem* first = grid->ImagesItems()->Add();
         TspImagesMenuItem* second = grid->ImagesItems()->Add();
         for (const auto& [index, item] : {std::pair<int, TspImagesMenuItem*>{1, second}, {0, first}, {2, nullptr}, {-1, nullptr}}) {
           // ItemIndex is a plain field that accepts any number, so the range check has to sit in
           // GetSelectedItem. With two entries, 2 and -1 lie just outside and must give nullptr.
           grid->ItemIndex = index;
           EXPECT_EQ(grid->GetSelectedItem(), item) << index;
         }
       }},
      {"a form's BorderIcons can be emptied, as the dialogs built in code do",
       [](TForm& form) {
         auto* skinned = new TspSkinnedForm(&form);
         // Zero stands for the empty set of icons and must be kept as it is, not replaced by a
         // default set.
         skinned->SetBorderIcons(0);
         EXPECT_EQ(skinned->BorderIcons(), TspBorderIcons(0));
       }},
  });
}

// The forms of this test carry no skin, so sizes, fonts and painting are those the controls fall
// back on by themselves.
TEST_F(NeighbourServices, TheStandardSkinnedControls) {
  Run({
      {"a radio's SetChecked fires OnClick only when it becomes checked",
       [](TForm& form) {
         auto* radio = Place<TspSkinCheckRadioBox>(form);
         // The same class serves as check box and radio. This switch decides which rules for
         // OnClick apply, so it comes before the handler and the first change.
         radio->SetRadio(true);
         int clicks = 0;
         radio->OnClick = [&](TObject*) { ++clicks; };
         radio->SetChecked(true);
         // Only the change to checked is counted, so the total stays 1. Otherwise a group in which
         // one radio unchecks another would report two clicks for one choice.
         radio->SetChecked(false);
         EXPECT_EQ(clicks, 1) << "unchecking is silent";
         EXPECT_FALSE(radio->Checked());
       }},
      {"checking a radio unchecks the others of its group",
       [](TForm& form) {
         auto* first = Place<TspSkinCheckRadioBox>(form);
         auto* second = Place<TspSkinCheckRadioBox>(form);
         for (auto* radio : {first, second}) {
           radio->SetRadio(true);
           // A shared GroupIndex ties the two together. The row relies on both having the same
           // parent as well, which Place sees to.
           radio->GroupIndex = 1;
         }
         first->SetChecked(true);
         second->SetChecked(true);
         EXPECT_FALSE(first->Checked());
       }},
      {"a check box's SetChecked fires OnClick on every change",
       [](TForm& form) {
         // Radio mode is left off. In contrast to the radio row above, the step back to unchecked
         // counts too, so two calls give two clicks.
         auto* box = Place<TspSkinCheckRadioBox>(form);
         int clicks = 0;
         box->OnClick = [&](TObject*) { ++clicks; };
         box->SetChecked(true);
         box->SetChecked(false);
         EXPECT_EQ(clicks, 2);
       }},
      {"the track bar's SetValue clamps and fires OnChange only on a change",
       [](TForm& form) {
         auto* bar = Place<TspSkinTrackBar>(form);
         bar->SetMinValue(0);
         bar->SetMaxValue(10);
         // Range and starting value are set before the handler is attached, so this setup does not
         // show up in the count.
         bar->SetValue(5);
         int changes = 0;
         bar->OnChange = [&](TObject*) { ++changes; };
         // 25 is clamped to 10, a change from 5 and thus one event. The following SetValue(10)
         // finds 10 already there and stays silent, so the total is 1.
         bar->SetValue(25);
         EXPECT_EQ(bar->Value(), 10);
         bar->SetValue(10);
         EXPECT_EQ(changes, 1);
       }},
      {"the gauge clamps its value to its maximum",
       [](TForm& form) {
         auto* gauge = Place<TspSkinGauge>(form);
         gauge->SetMaxValue(50);
         gauge->SetValue(80);
         EXPECT_EQ(gauge->Value(), 50);
         gauge->SetValue(-3);
         // The lower bound is read from the gauge, since the row sets only the maximum.
         EXPECT_EQ(gauge->Value(), gauge->MinValue());
       }},
      {"a speed button in colour mode fills its face inset by 2 with ColorValue, or bars it under its caption",
       [](TForm& form) {
         auto* button = Place<TspSkinSpeedButton>(form);
         button->SetBounds(10, 10, 60, 30);
         button->ColorMarker = true;
         button->ColorValue = clRed;
         TBitmap face;
         const auto paint = [&] {
           face.SetSize(button->Width(), button->Height());
           // WM_PAINT with a device context in wParam makes the control draw into that context.
           // The face lands in the bitmap, where single pixels can be read without looking at the
           // screen.
           button->Perform(WM_PAINT, reinterpret_cast<WPARAM>(face.Canvas()->Handle()), 0);
         };
         // Counts the pure red pixels of one row, which is enough to tell a row of the bar from a
         // row of caption text.
         const auto redInRow = [&](int y) {
           int count = 0;
           for (int x = 0; x < face.Width(); ++x) count += face.Canvas()->Pixels(x, y) == clRed;
           return count;
         };
         paint();
         EXPECT_EQ(face.Canvas()->Pixels(30, 15), clRed);
         // Together with the next check this fixes the inset exactly: (1, 1) is still outside the
         // colour and (2, 2) is its first pixel.
         EXPECT_NE(face.Canvas()->Pixels(1, 1), clRed) << "inset by 2";
         EXPECT_EQ(face.Canvas()->Pixels(2, 2), clRed);
         button->SetCaption("Text");
         paint();
         int barRows = 0;
         // A row counts as part of the bar from eleven red pixels on. Exactly three such rows must
         // remain of the 30, so the full fill must be gone once there is a caption.
         for (int y = 0; y < face.Height(); ++y) barRows += redInRow(y) > 10;
         EXPECT_EQ(barRows, 3) << "a three-pixel bar";
       }},
      {"a held speed button in repeat mode clicks once per RepeatInterval",
       [this](TForm& form) {
         auto* button = Place<TspSkinSpeedButton>(form);
         button->SetRepeatMode(true);
         button->SetRepeatInterval(100);
         int clicks = 0;
         button->OnClick = [&](TObject*) { ++clicks; };
         platform::host::HeadlessInput input(host());
         const TPoint centre = button->ClientToScreen(Point(button->Width() / 2, button->Height() / 2));
         input.MoveMouse(centre);
         input.Press(centre);
         host().PumpUntilIdle();
         // Time is the host's simulated clock, so nothing really waits. This first half second
         // takes in the press and any delay before repeating starts, and its clicks are set aside
         // in early.
         host().AdvanceTime(500);
         host().PumpUntilIdle();
         const int early = clicks;
         host().AdvanceTime(500);
         host().PumpUntilIdle();
         // Counts only the second half second: 500 ms at an interval of 100 gives 5 clicks. A
         // total from the moment of pressing would depend on the initial delay.
         EXPECT_EQ(clicks - early, 5);
         // Ends the repeating before the row is over, since clicks is a local that the handler
         // refers to.
         input.Release(centre);
         host().PumpUntilIdle();
       }},
      {"the panel's client area lies inside its border and below its caption bar",
       [](TForm& form) {
         auto* panel = Place<TspSkinPanel>(form);
         panel->SetBounds(10, 10, 200, 100);
         panel->SetBorderStyle(TspSkinBorderStyle::bvFrame);
         panel->SetCaptionMode(true);
         panel->SetDefaultCaptionHeight(20);
         TRect area = panel->ClientRect();
         // Shrinks the rectangle in place. The frame takes 1 pixel on each side and the caption 20
         // more at the top, so a 200 by 100 panel gives (1, 21) to (199, 99).
         panel->AdjustClientRect(area);
         EXPECT_EQ(area.left, 1);
         EXPECT_EQ(area.top, 21);
         EXPECT_EQ(area.right, 199);
         EXPECT_EQ(area.bottom, 99);
       }},
      {"the paint panel calls OnPanelPaint with its canvas whenever it paints",
       [this](TForm& form) {
         auto* panel = Place<TspSkinPaintPanel>(form);
         int paints = 0;
         // Attached before the first pump, so the panel's first paint is already counted.
         panel->OnPanelPaint = [&](TCanvas* canvas, const TRect& r) {
           ++paints;
           EXPECT_NE(canvas, nullptr);
           EXPECT_LE(r.right, panel->Width());
         };
         host().PumpUntilIdle();
         const int shown = paints;
         EXPECT_GT(shown, 0);
         // No pump follows, so the count can rise only if Repaint paints before it returns. A mere
         // invalidation would fail here.
         panel->Repaint();
         EXPECT_GT(paints, shown) << "Repaint paints at once";
       }},
      {"the splitter's default size is 10",
       [](TForm& form) { EXPECT_EQ((new TspSkinSplitter(&form))->DefaultSize, 10); }},
      {"the tool bar is a skinned panel of the toolpanel record, 25 pixels high",
       [](TForm& form) {
         // The bar is given no parent and no size, so the checks see what the constructor alone
         // sets up.
         auto* bar = new TspSkinToolBar(&form);
         EXPECT_EQ(bar->SkinDataName(), "toolpanel");
         EXPECT_EQ(bar->Height(), 25);
         EXPECT_NE(dynamic_cast<TspSkinPanel*>(bar), nullptr);
       }},
      {"the tool bar aligns to the top or the bottom with the border style and height its caller sets",
       [](TForm& form) {
         for (const TAlign align : {alTop, alBottom}) {
           auto* bar = new TspSkinToolBar(&form);
           bar->SetParent(&form);
           bar->SetAlign(align);
           bar->SetBorderStyle(TspSkinBorderStyle::bvFrame);
           bar->SetHeight(30);
           EXPECT_EQ(bar->BorderStyle(), TspSkinBorderStyle::bvFrame);
           EXPECT_EQ(bar->Width(), form.ClientWidth());
           EXPECT_EQ(bar->Height(), 30);
           // The height is set after the alignment, so a bottom bar has to move as well as grow:
           // its top is the client height less 30.
           EXPECT_EQ(bar->Top(), align == alTop ? 0 : form.ClientHeight() - 30);
           // Frees the bar within the pass, so that the next one is laid out on an empty form.
           bar->Free();
         }
       }},
      {"the menu speed button is a speed button of the toolmenubutton record",
       [](TForm& form) {
         auto* button = new TspSkinMenuSpeedButton(&form);
         EXPECT_EQ(button->SkinDataName(), "toolmenubutton");
         EXPECT_NE(dynamic_cast<TspSkinSpeedButton*>(button), nullptr);
       }},
      {"the menu speed button's drop-down part opens its popup menu, the rest clicks",
       [this](TForm& form) {
         // The popup has no window of its own to ask here. It opens through the SkinMenu of the
         // form's TspSkinnedForm, which is why the row creates one and later counts and hides the
         // menu there.
         auto* skinned = new TspSkinnedForm(&form);
         auto* popup = new TspSkinPopupMenu(&form);
         auto* item = new TMenuItem(popup);
         item->SetCaption("Red");
         popup->Items()->Add(item);
         auto* button = Place<TspSkinMenuSpeedButton>(form);
         // Divides the button into a main part and a drop-down part. The two clicks below aim at
         // one part each.
         button->SetTrackButtonMode(true);
         button->SetSkinPopupMenu(popup);
         int clicks = 0, shown = 0;
         button->OnClick = [&](TObject*) { ++clicks; };
         button->OnShowTrackMenu = [&](TObject*) { ++shown; };
         platform::host::HeadlessInput input(host());
         // Takes an x within the button and clicks at half its height. With a width of 150, x = 20
         // lies in the main part and 145 in the drop-down part at the right end.
         const auto click = [&](int x) {
           input.Click(button->ClientToScreen(Point(x, button->Height() / 2)));
           host().PumpUntilIdle();
         };
         click(20);
         EXPECT_EQ(clicks, 1);
         EXPECT_EQ(shown, 0);
         click(button->Width() - 5);
         EXPECT_EQ(shown, 1);
         EXPECT_TRUE(button->MenuOpen());
         EXPECT_GT(skinned->SkinMenu()->Count(), 0) << "the popup shows";
         // The count is still the 1 from the first click: opening the menu does not also fire
         // OnClick.
         EXPECT_EQ(clicks, 1);
         skinned->SkinMenu()->Hide();
         // MenuOpen is read only after the pending messages have run, as the button may hear of
         // the closed menu through them.
         host().PumpUntilIdle();
         EXPECT_FALSE(button->MenuOpen());
       }},
      {"the menu speed button forgets a freed popup menu and images menu",
       [](TForm& form) {
         auto* popup = new TspSkinPopupMenu(&form);
         auto* grid = new TspSkinImagesMenu(&form);
         auto* button = Place<TspSkinMenuSpeedButton>(form);
         button->SetSkinPopupMenu(popup);
         button->SetSkinImagesMenu(grid);
         // Both menus are freed while the button still refers to them. The getters must then give
         // nullptr, so the menus may be freed in any order relative to the button.
         popup->Free();
         grid->Free();
         EXPECT_EQ(button->SkinPopupMenu(), nullptr);
         EXPECT_EQ(button->SkinImagesMenu(), nullptr);
       }},
      {"a button's SetDefaultFont copies the font, and SetDefaultHeight sizes an unskinned button",
       [](TForm& form) {
         auto* button = Place<TspSkinButton>(form);
         TFont font;
         font.SetName("DejaVu Sans");
         font.SetSize(15);
         button->SetDefaultFont(&font);
         // Alters the caller's font after handing it over. A button that kept the pointer would
         // now report 30.
         font.SetSize(30);
         EXPECT_EQ(button->DefaultFont()->Size(), 15) << "a copy, not the caller's font";
         EXPECT_EQ(button->DefaultFont()->Name(), "DejaVu Sans");
         button->SetDefaultHeight(31);
         EXPECT_EQ(button->Height(), 31);
         // 0 means no default height. It must leave the 31 from before and not collapse the
         // button.
         button->SetDefaultHeight(0);
         EXPECT_EQ(button->Height(), 31) << "0 leaves the height";
       }},
      {"a button is a tab stop exactly when it can be focused",
       [](TForm& form) {
         auto* button = Place<TspSkinButton>(form);
         // Goes from off to on and back, so that a TabStop which only ever follows in one
         // direction would fail.
         for (const bool focusable : {false, true, false}) {
           button->SetCanFocused(focusable);
           EXPECT_EQ(button->TabStop(), focusable);
         }
       }},
      {"a button closes its modal form with its ModalResult: clicked, by Escape when Cancel, by Enter when default",
       [this](TForm&) {
         // Describes one way to press the button. The three cases use different results, so an
         // answer from the wrong path cannot pass as the right one.
         struct Case {
           const char* how;
           bool cancel, isDefault;
           UINT key;  // 0: a click
           int result;
         };
         for (const Case& c : {Case{"clicked", false, false, 0, mrOk}, Case{"Escape", true, false, VK_ESCAPE, mrCancel},
                               Case{"Enter", false, true, VK_RETURN, mrYes}}) {
           SCOPED_TRACE(c.how);
           TOwnedComponent<TForm> dialog(TForm::CreateNew(nullptr));
           dialog->SetBounds(50, 50, 300, 200);
           auto* button = Place<TspSkinButton>(*dialog);
           button->SetCanFocused(true);
           button->ModalResult = c.result;
           button->Cancel = c.cancel;
           button->SetDefault(c.isDefault);
           // Holds the focus in the keyboard cases. Escape and Enter then have to reach the button
           // through its Cancel and default settings and not because the button itself is focused.
           auto* edit = Place<TEdit>(*dialog);
           edit->SetTop(60);
           int clicks = 0;
           button->OnClick = [&](TObject*) { ++clicks; };
           platform::host::HeadlessInput input(host());
           // The script is set before ShowModal, because that call returns only when the dialog
           // closes. The input therefore has to come from inside the modal loop.
           host().SetScript({[&] {
             if (c.key) {
               edit->SetFocus();
               input.Key(c.key);
             } else {
               input.Click(Centre(*button));
             }
           }});
           EXPECT_EQ(dialog->ShowModal(), c.result);
           EXPECT_TRUE(host().ScriptDone());
           // Each way of pressing runs OnClick exactly once, so a handler does its work for the
           // keyboard as it does for the mouse.
           EXPECT_EQ(clicks, 1);
         }
       }},
      {"speed buttons of one group go down one at a time unless AllowAllUp is on",
       [](TForm& form) {
         auto* first = Place<TspSkinSpeedButton>(form);
         auto* second = Place<TspSkinSpeedButton>(form);
         for (auto* button : {first, second}) button->SetGroupIndex(1);
         first->SetDown(true);
         second->SetDown(true);
         EXPECT_FALSE(first->Down());
         // The state carries over from above: second is down and first is up. With AllowAllUp on,
         // pressing first no longer releases second.
         for (auto* button : {first, second}) button->SetAllowAllUp(true);
         first->SetDown(true);
         EXPECT_TRUE(second->Down()) << "with AllowAllUp the others stay down";
       }},
      {"the splitter's record is vsplitter",
       [](TForm& form) { EXPECT_EQ((new TspSkinSplitter(&form))->SkinDataName(), "vsplitter"); }},
      {"a bevel of the spacer shape takes its width in the row and paints nothing",
       [](TForm& form) {
         auto* spacer = new TspSkinBevel(&form);
         spacer->SetShape(bsSpacer);
         spacer->SetParent(&form);
         spacer->SetBounds(0, 0, 40, 20);
         spacer->SetAlign(alLeft);
         auto* next = new TPanel(&form);
         next->SetParent(&form);
         // Starts at 100, to the right of the spacer, so that it comes after it when both are
         // aligned left. Alignment then pulls it to 40, the width the spacer takes.
         next->SetBounds(100, 0, 60, 20);
         next->SetAlign(alLeft);
         EXPECT_EQ(spacer->Width(), 40);
         EXPECT_EQ(next->Left(), 40);
         TBitmap face;
         face.SetSize(40, 20);
         // Fills the bitmap white first, so that a single pixel drawn by the spacer would be found
         // by the loop below.
         face.Canvas()->Brush()->SetColor(clWhite);
         face.Canvas()->FillRect(Rect(0, 0, 40, 20));
         spacer->Perform(WM_PAINT, reinterpret_cast<WPARAM>(face.Canvas()->Handle()), 0);
         for (int y = 0; y < 20; ++y)
           for (int x = 0; x < 40; ++x) ASSERT_EQ(face.Canvas()->Pixels(x, y), clWhite) << x << "," << y;
       }},
      {"a standard label that sizes itself follows its caption",
       [](TForm& form) {
         auto* label = Place<TspSkinStdLabel>(form);
         label->SetAutoSize(true);
         label->SetCaption("Go");
         const int narrow = label->Width();
         label->SetCaption("Go to the output folder");
         // Only the growth is checked, because the exact widths depend on the font in use.
         EXPECT_GT(label->Width(), narrow);
       }},
      {"the tree view asks OnChanging before the selection moves and tells OnChange after",
       [this](TForm& form) {
         auto* tree = Place<TspSkinTreeView>(form);
         tree->SetBounds(10, 10, 200, 150);
         TTreeNode* first = tree->Items()->Add(nullptr, "Videos");
         TTreeNode* second = tree->Items()->Add(nullptr, "Music");
         // Selected before the handlers are attached, so the two lists record only what the arrow
         // key causes.
         tree->SetSelected(first);
         bool allow = false;
         std::vector<TTreeNode*> asked, changed;
         // The handler answers through its reference parameter. The first key press finds allow
         // false, so the selection must stay and OnChange must be silent.
         tree->OnChanging = [&](TObject*, TTreeNode* node, bool& allowChange) {
           asked.push_back(node);
           allowChange = allow;
         };
         tree->OnChange = [&](TObject*, TTreeNode* node) { changed.push_back(node); };
         tree->SetFocus();
         platform::host::HeadlessInput input(host());
         input.Key(VK_DOWN);
         host().PumpUntilIdle();
         EXPECT_EQ(tree->Selected(), first) << "refused";
         EXPECT_TRUE(changed.empty());
         allow = true;
         input.Key(VK_DOWN);
         host().PumpUntilIdle();
         EXPECT_EQ(tree->Selected(), second);
         // Both key presses asked about the same node, since the refused one did not move the
         // selection. Only the second press went on to OnChange.
         EXPECT_EQ(asked, (std::vector<TTreeNode*>{second, second}));
         EXPECT_EQ(changed, std::vector<TTreeNode*>{second});
       }},
      {"the tree view expands a node only when OnExpanding allows it",
       [](TForm& form) {
         auto* tree = Place<TspSkinTreeView>(form);
         tree->SetBounds(10, 10, 200, 150);
         TTreeNode* folder = tree->Items()->Add(nullptr, "Videos");
         // Gives the folder something to expand. The refused attempt must leave it closed, and the
         // same call must succeed once the handler allows it.
         tree->Items()->AddChild(folder, "Holiday");
         bool allow = false;
         tree->OnExpanding = [&](TObject*, TTreeNode*, bool& allowExpansion) { allowExpansion = allow; };
         folder->Expand(false);
         EXPECT_FALSE(folder->Expanded());
         allow = true;
         folder->Expand(false);
         EXPECT_TRUE(folder->Expanded());
       }},
      {"the tree and list views copy the default font they are given",
       [](TForm& form) {
         auto* tree = Place<TspSkinTreeView>(form);
         auto* list = Place<TspSkinListView>(form);
         TFont font;
         font.SetSize(17);
         tree->SetDefaultFont(&font);
         list->SetDefaultFont(&font);
         // Changes the shared source font after both views have it. Each must still report 17, so
         // one local font can set up several controls and then go out of scope.
         font.SetSize(9);
         EXPECT_EQ(tree->DefaultFont()->Size(), 17);
         EXPECT_EQ(list->DefaultFont()->Size(), 17);
       }},
      {"a report list view of owner data and owner drawing fetches each shown row through OnData and draws it",
       [this](TForm& form) {
         auto* list = new TspSkinListView(&form);
         list->SetBounds(10, 10, 300, 200);
         list->SetViewStyle(vsReport);
         TListColumn* column = list->Columns()->Add();
         column->SetCaption("File");
         column->SetWidth(200);
         list->SetOwnerData(true);
         list->SetOwnerDraw(true);
         list->SetParent(&form);
         // The rows have no stored captions. The view asks by index whenever it needs one, so the
         // handler must be able to answer for any index below the count at any time.
         list->OnData = [](TObject*, TListItem* item) { item->SetCaption("Job " + std::to_string(item->Index())); };
         std::vector<std::string> drawn;
         list->OnDrawItem = [&](TCustomListView*, TListItem* item, TRect, TOwnerDrawState) {
           drawn.push_back(item->Caption());
         };
         // With owner data, setting the count is all it takes to have three rows. No items are
         // added.
         list->Items()->SetCount(3);
         list->Invalidate();
         host().PumpUntilIdle();
         // Looks for each caption somewhere in the record. Order and repeats are left open, since
         // a row may be drawn more than once.
         for (const char* row : {"Job 0", "Job 1", "Job 2"})
           EXPECT_NE(std::find(drawn.begin(), drawn.end(), row), drawn.end()) << row;
         EXPECT_EQ(list->Items()->Count(), 3);
       }},
  });
}

TEST_F(NeighbourServices, TheSkinnedEditListAndComboControls) {
  Run({
      {"a spin edit clamps only when MinValue or MaxValue is not 0",
       [](TForm& form) {
         auto* spin = Place<TspSkinSpinEdit>(form);
         spin->SetValue(1234);
         EXPECT_EQ(spin->Value(), 1234) << "both ends 0: no range";
         // One end that is not 0 is enough to switch the range on. It is then 0 to 100, and 1234
         // is cut to 100.
         spin->SetMaxValue(100);
         spin->SetValue(1234);
         EXPECT_EQ(spin->Value(), 100);
       }},
      {"the up/down ignores a position outside its range and fires on any other",
       [](TForm& form) {
         auto* upDown = Place<TspSkinUpDown>(form);
         upDown->SetMin(0);
         upDown->SetMax(10);
         int changes = 0;
         upDown->OnChange = [&](TObject*) { ++changes; };
         // 11 is outside 0 to 10 and is ignored as a whole, neither clamped to 10 nor reported.
         // This differs from the track bar, which clamps.
         upDown->SetPosition(11);
         EXPECT_EQ(changes, 0);
         upDown->SetPosition(4);
         // Sets the same position again and still fires, which brings the count to 2. A handler
         // that sets the position itself has to allow for that.
         upDown->SetPosition(4);
         EXPECT_EQ(upDown->Position(), 4);
         EXPECT_EQ(changes, 2) << "also when unchanged";
       }},
      {"the up/down's Max lowers a Position above it",
       [](TForm& form) {
         auto* upDown = Place<TspSkinUpDown>(form);
         upDown->SetMin(0);
         upDown->SetMax(10);
         upDown->SetPosition(8);
         // Position 8 no longer fits and is drawn down to 5. The old value is not remembered, so
         // raising Max to 9 does not bring it back.
         upDown->SetMax(5);
         EXPECT_EQ(upDown->Position(), 5);
         upDown->SetMax(9);
         EXPECT_EQ(upDown->Position(), 5) << "raising it leaves the position";
       }},
      {"a combo's SetItemIndex fires OnChange only when the text changes",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBox>(form);
         combo->Items()->Add("same");
         // The same text twice lets the index move from 0 to 1 without a change of text. That step
         // must not fire, so the count is 1 after two calls and 2 once "other" is chosen.
         combo->Items()->Add("same");
         combo->Items()->Add("other");
         int changes = 0;
         combo->OnChange = [&](TObject*) { ++changes; };
         combo->SetItemIndex(0);
         combo->SetItemIndex(1);
         EXPECT_EQ(changes, 1);
         combo->SetItemIndex(2);
         EXPECT_EQ(changes, 2);
         EXPECT_EQ(combo->Text(), "other");
       }},
      {"a track edit clamps its value unless both ends are equal",
       [](TForm& form) {
         auto* edit = Place<TspSkinTrackEdit>(form);
         edit->MinValue = 0;
         edit->MaxValue = 20;
         edit->SetValue(30);
         EXPECT_EQ(edit->Value(), 20);
         // Both ends are now 0, and equal ends mean no range, so 30 is kept. The rule differs from
         // the spin edit's, where the test is whether an end is not 0.
         edit->MaxValue = 0;
         edit->SetValue(30);
         EXPECT_EQ(edit->Value(), 30);
       }},
      {"the extended combo's items keep a caption, an image index and a data pointer, its strings the captions",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBoxEx>(form);
         int payload[2] = {};
         const char* captions[] = {"MP4", "AVI"};
         for (int i = 0; i < 2; ++i) {
           TspComboExItem* item = combo->ItemsEx()->Add();
           item->SetCaption(captions[i]);
           // The image indexes are 3 and 4, unlike the item indexes 0 and 1, so the two cannot be
           // mixed up unnoticed. The data pointers are only stored and compared.
           item->SetImageIndex(i + 3);
           item->SetData(&payload[i]);
         }
         ASSERT_EQ(combo->Items()->Count(), 2);
         for (int i = 0; i < 2; ++i) {
           EXPECT_EQ(combo->Items()->Strings(i), captions[i]);
           EXPECT_EQ(combo->ItemsEx()->GetItem(i)->ImageIndex(), i + 3);
           EXPECT_EQ(combo->ItemsEx()->GetItem(i)->Data(), &payload[i]);
         }
         // A later change of caption has to show in Items too, so the strings are no snapshot
         // taken when the item was added.
         combo->ItemsEx()->GetItem(1)->SetCaption("FLV");
         EXPECT_EQ(combo->Items()->Strings(1), "FLV");
       }},
      {"the extended combo's ItemIndex shows the item's caption and fires OnChange when the text changes",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBoxEx>(form);
         for (const char* caption : {"MP4", "AVI"}) combo->ItemsEx()->Add()->SetCaption(caption);
         int changes = 0;
         combo->OnChange = [&](TObject*) { ++changes; };
         combo->SetItemIndex(1);
         EXPECT_EQ(combo->ItemIndex(), 1);
         EXPECT_EQ(combo->Text(), "AVI");
         // Choosing the current item again leaves the text alone, so the count stays at the 1 from
         // the first call.
         combo->SetItemIndex(1);
         EXPECT_EQ(changes, 1);
       }},
      {"the extended combo keeps its image list, forgets a freed one, and tells OnCloseUp after its list closes",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBoxEx>(form);
         for (const char* caption : {"MP4", "AVI"}) combo->ItemsEx()->Add()->SetCaption(caption);
         auto* images = new TCustomImageList(&form);
         combo->SetImages(images);
         EXPECT_EQ(combo->Images(), images);
         // Frees the list while the combo still uses it. The combo must drop its pointer, or its
         // next painting would use a freed object.
         images->Free();
         EXPECT_EQ(combo->Images(), nullptr);
         int closed = 0;
         combo->OnCloseUp = [&](TObject*) { ++closed; };
         combo->DropDown();
         EXPECT_TRUE(combo->IsPopupVisible());
         EXPECT_EQ(closed, 0);
         combo->CloseUp(true);
         EXPECT_FALSE(combo->IsPopupVisible());
         EXPECT_EQ(closed, 1);
       }},
      {"the scroll box takes its ranges from its children and shows a linked bar only when they overflow",
       [](TForm& form) {
         auto* box = Place<TspSkinScrollBox>(form);
         box->SetBounds(10, 10, 150, 100);
         box->SetBorderStyle(TspSkinBorderStyle::bvNone);
         // Both bars are children of the form and only linked to the box, so they do not count
         // towards the ranges taken from its children.
         auto* vertical = Place<TspSkinScrollBar>(form);
         vertical->SetKind(sbVertical);
         auto* horizontal = Place<TspSkinScrollBar>(form);
         box->SetVScrollBar(vertical);
         box->SetHScrollBar(horizontal);
         EXPECT_EQ(box->BorderStyle(), TspSkinBorderStyle::bvNone);
         auto* child = new TPanel(&form);
         child->SetParent(box);
         // 300 high in a box of 100 overflows, while 100 wide in 150 does not. The vertical bar
         // must therefore show with a Max of 299, one less than the content height, and the
         // horizontal one must hide.
         child->SetBounds(0, 0, 100, 300);
         box->UpdateScrollRange();
         EXPECT_TRUE(vertical->Visible());
         EXPECT_EQ(vertical->Max(), 299);
         EXPECT_FALSE(horizontal->Visible()) << "the width fits";
         child->SetHeight(50);
         // The range is worked out again on this call. The child is now 50 high and fits, so the
         // bar disappears.
         box->UpdateScrollRange();
         EXPECT_FALSE(vertical->Visible());
       }},
      {"an edit in button mode fires its button event for a click on the button, not on the text",
       [this](TForm& form) {
         auto* edit = Place<TspSkinEdit>(form);
         edit->SetButtonMode(true);
         edit->SetBounds(10, 10, 100, 20);
         host().PumpUntilIdle();
         int clicks = 0;
         edit->OnButtonClick = [&](TObject*) { ++clicks; };
         platform::host::HeadlessInput input(host());
         // The client area starts 2 pixels inside the window, so client point (-2, -2) is the
         // window's corner. The clicks are measured from there: 20 of 100 pixels across is text,
         // 90 is the button at the right end.
         const TPoint window = edit->ClientToScreen(Point(-2, -2));
         input.Click(TPoint{window.x + 20, window.y + 10});
         host().PumpUntilIdle();
         EXPECT_EQ(clicks, 0);
         input.Click(TPoint{window.x + 90, window.y + 10});
         host().PumpUntilIdle();
         EXPECT_EQ(clicks, 1);
       }},
      {"the list box keeps each item's object, also when sorted, and Clear leaves no selection",
       [](TForm& form) {
         auto* list = Place<TspSkinListBox>(form);
         list->SetBounds(10, 10, 150, 100);
         // Turns small numbers into recognisable pointers. They refer to no object and must only
         // be compared, not followed.
         const auto object = [](intptr_t n) { return reinterpret_cast<TObject*>(n); };
         list->Items()->AddObject("MPEG", object(2));
         list->Items()->AddObject("AVI", object(1));
         // Sorting happens after the items are in, so the strings change places and their objects
         // have to move along: AVI comes first and still has object 1.
         list->SetSorted(true);
         EXPECT_EQ(list->Items()->Strings(0), "AVI");
         EXPECT_EQ(list->Items()->Objects(0), object(1));
         EXPECT_EQ(list->Items()->Objects(1), object(2));
         list->SetItemIndex(1);
         EXPECT_EQ(list->ItemIndex(), 1);
         list->Clear();
         EXPECT_EQ(list->Items()->Count(), 0);
         EXPECT_EQ(list->ItemIndex(), -1);
       }},
      {"a multi-select list box keeps several items selected",
       [](TForm& form) {
         auto* list = Place<TspSkinListBox>(form);
         list->SetBounds(10, 10, 150, 100);
         for (const char* item : {"a", "b", "c"}) list->Items()->Add(item);
         // Switched on before anything is selected. Rows 0 and 2 are then chosen with a gap
         // between them, so the selection is not merely a range.
         list->SetMultiSelect(true);
         list->SetSelected(0, true);
         list->SetSelected(2, true);
         EXPECT_TRUE(list->Selected(0));
         EXPECT_FALSE(list->Selected(1));
         EXPECT_TRUE(list->Selected(2));
       }},
      {"a click on a list box row selects it and tells OnListBoxClick",
       [this](TForm& form) {
         auto* list = Place<TspSkinListBox>(form);
         list->SetBounds(10, 10, 150, 100);
         for (const char* item : {"a", "b", "c"}) list->Items()->Add(item);
         host().PumpUntilIdle();
         int clicks = 0, indexAtClick = -1;
         list->OnListBoxClick = [&](TObject*) {
           ++clicks;
           // Reads the index during the event and not afterwards, which proves that the selection
           // has already moved when the handler runs.
           indexAtClick = list->ItemIndex();
         };
         platform::host::HeadlessInput input(host());
         // One and a half rows down is the middle of the second row, index 1. The point is taken
         // from the inner ListBox, since the rows lie there and not directly in the outer control.
         input.Click(list->ListBox()->ClientToScreen(Point(10, list->ItemHeight() + list->ItemHeight() / 2)));
         host().PumpUntilIdle();
         EXPECT_EQ(clicks, 1);
         EXPECT_EQ(indexAtClick, 1);
       }},
      {"a list box descendant that measures its items wider gets the horizontal bar that width needs",
       [this](TForm& form) {
         struct Marked : TspSkinListBox {
           using TspSkinListBox::TspSkinListBox;
           // Adds 300 to the normal width, more than the 150 pixel box can show. Calling the base
           // method keeps the text's own width in the sum, so the bar's Max must come out above
           // 300.
           int GetFullItemWidth(int index, TCanvas* canvas) override {
             return TspSkinListBox::GetFullItemWidth(index, canvas) + 300;
           }
         };
         auto* list = Place<Marked>(form);
         list->SetBounds(10, 10, 150, 100);
         list->Items()->Add("a");
         list->SetHorizontalExtent(true);
         host().PumpUntilIdle();
         ASSERT_NE(list->HScrollBar(), nullptr);
         EXPECT_GT(list->HScrollBar()->Max(), 300);
       }},
      {"a combo's SetItemIndex fires OnChange, then OnClick",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBox>(form);
         for (const char* item : {"MP4", "AVI"}) combo->Items()->Add(item);
         // One list takes both events, so that their order can be checked as well as their number.
         std::vector<std::string> events;
         combo->OnChange = [&](TObject*) { events.push_back("change"); };
         combo->OnClick = [&](TObject*) { events.push_back("click"); };
         combo->SetItemIndex(1);
         EXPECT_EQ(events, (std::vector<std::string>{"change", "click"}));
       }},
      {"a combo has an edit field only in the edit style, and no selection without items",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBox>(form);
         EXPECT_EQ(combo->ItemIndex(), -1);
         combo->SetStyle(spcbEditStyle);
         EXPECT_NE(combo->Edit(), nullptr);
         combo->SetStyle(spcbFixedStyle);
         // Returning to the fixed style takes the field away. A pointer from Edit must not be kept
         // across SetStyle.
         EXPECT_EQ(combo->Edit(), nullptr);
       }},
      {"a spin edit's up button steps by Increment, which callers change at run time",
       [this](TForm& form) {
         auto* spin = Place<TspSkinSpinEdit>(form);
         spin->SetMaxValue(100);
         spin->SetValue(10);
         host().PumpUntilIdle();
         platform::host::HeadlessInput input(host());
         const TRect up = spin->ButtonRect(TspSkinSpinEdit::kUpButton);
         // The button's place is asked from the control and not assumed, so the click still hits
         // its middle if the layout changes.
         const TPoint at = spin->ClientToScreen(Point((up.left + up.right) / 2, (up.top + up.bottom) / 2));
         // The second case starts from the value the first one left: 10 + 1 = 11, then 11 + 5 =
         // 16. A new Increment must take effect at the next click.
         for (const auto& [increment, expected] : {std::pair{1.0, 11.0}, {5.0, 16.0}}) {
           spin->Increment = increment;
           input.Click(at);
           host().PumpUntilIdle();
           EXPECT_EQ(spin->Value(), expected) << increment;
         }
       }},
      {"a spin edit tells OnEditExit when the focus leaves its field",
       [](TForm& form) {
         auto* spin = Place<TspSkinSpinEdit>(form);
         auto* other = Place<TEdit>(form);
         other->SetTop(60);
         int exits = 0;
         spin->OnEditExit = [&](TObject*) { ++exits; };
         spin->SetFocus();
         // Gaining the focus must be silent. Only the move to the other edit counts as an exit.
         EXPECT_EQ(exits, 0);
         other->SetFocus();
         EXPECT_EQ(exits, 1);
       }},
      {"typing in a skinned edit tells OnKeyPress the character and OnChange the new text",
       [this](TForm& form) {
         auto* edit = Place<TspSkinEdit>(form);
         std::u32string pressed;
         int changes = 0;
         edit->OnKeyPress = [&](TObject*, char32_t& key) { pressed += key; };
         edit->OnChange = [&](TObject*) { ++changes; };
         edit->SetFocus();
         platform::host::HeadlessInput input(host());
         // The key comes with two UTF-8 bytes that form one character. OnKeyPress must deliver it
         // once as a single code point, Text must hold the same two bytes, and OnChange must fire
         // once, not once per byte.
         input.KeyWithText('E', "\xc3\xa9");
         host().PumpUntilIdle();
         EXPECT_EQ(pressed, U"\u00e9");
         EXPECT_EQ(edit->Text(), "\xc3\xa9");
         EXPECT_EQ(changes, 1);
       }},
      {"the up/down's record is hupdown by default",
       [](TForm& form) { EXPECT_EQ(Place<TspSkinUpDown>(form)->SkinDataName(), "hupdown"); }},
      {"a combo's list drawing handler draws each row of its open list, and OnComboBoxDrawItem the closed box",
       [this](TForm& form) {
         auto* combo = Place<TspSkinComboBox>(form);
         for (const char* item : {"MP4", "AVI", "FLV"}) combo->Items()->Add(item);
         combo->SetItemIndex(1);
         std::vector<int> rows, closed;
         // Attached through a setter, unlike OnComboBoxDrawItem below, which is a plain field.
         // This one draws the rows of the open list, the other the closed box.
         combo->SetOnListBoxDrawItem([&](TCanvas* canvas, int index, int, int height, const TRect&, TOwnerDrawState) {
           EXPECT_NE(canvas, nullptr);
           EXPECT_GT(height, 0);
           rows.push_back(index);
         });
         combo->OnComboBoxDrawItem = [&](TCanvas*, int index, int, int, const TRect&, TOwnerDrawState) {
           closed.push_back(index);
         };
         combo->Repaint();
         host().PumpUntilIdle();
         // Index 1 is the selected item, so the closed box must ask for that one. It may be drawn
         // more than once, hence the search instead of an exact list.
         EXPECT_NE(std::find(closed.begin(), closed.end(), 1), closed.end()) << "the closed box draws its item";
         combo->DropDown();
         host().PumpUntilIdle();
         for (const int row : {0, 1, 2}) EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
         combo->CloseUp(false);
       }},
      {"a combo's drop-down list is as high as DropDownCount rows",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBox>(form);
         // Ten items, more than either row count used below, so that DropDownCount and not the
         // number of items sets the height.
         for (int i = 0; i < 10; ++i) combo->Items()->Add("Item " + std::to_string(i));
         for (const int rows : {4, 6}) {
           combo->SetDropDownCount(rows);
           combo->DropDown();
           ASSERT_TRUE(combo->IsPopupVisible());
           EXPECT_EQ(combo->ListBox()->Height(), combo->ListBox()->CalcHeight(rows)) << rows;
           // Closes the list before the next pass, so that the new count is applied to a fresh
           // opening.
           combo->CloseUp(false);
         }
       }},
  });
}

// The same promises where they need a skin: the program's shipped dialog skin, loaded by its holder.
struct SkinnedRow {
  const char* promise;
  // Also gets the form's skinned component, which already has the skin, so a row need not look for
  // it among the form's components.
  std::function<void(TForm& form, TspSkinnedForm& skinned)> check;
};

// Fixture for promises that depend on a real skin. Each row gets a new form, but they all use the
// same skin data, so a row that reloads or alters the skin affects those after it.
class NeighbourServicesOnTheDialogSkin : public apptest::ProgramDialog {
 protected:
  // Fetches the skin from its holder at each call and does not own it. Rows pass it on and must
  // not free it.
  static TspSkinData* Skin() { return tarnwick::ResourceForm->FormSkinData; }
  void Run(const std::vector<SkinnedRow>& rows) {
    for (const SkinnedRow& row : rows) {
      SCOPED_TRACE(row.promise);
      TOwnedComponent<TForm> form(TForm::CreateNew(nullptr));
      form->SetBounds(100, 100, 400, 300);
      auto* skinned = new TspSkinnedForm(form.get());
      // Both the form's skin and the menus' skin are set before Show, so the form first appears
      // skinned.
      skinned->SetSkinData(Skin());
      skinned->SetMenusSkinData(Skin());
      form->Show();
      // Lets the messages caused by showing the form run first, so the checks meet a settled
      // window.
      host().PumpUntilIdle();
      row.check(*form, *skinned);
      // Clears what the check left pending while the form still exists, so nothing posted to it is
      // carried into the next row.
      host().PumpUntilIdle();
    }
  }
};

TEST_F(NeighbourServicesOnTheDialogSkin, TheSkinnedFormItsMenusAndTheMessageBox) {
  Run({
      {"GetMinWidth and GetMinHeight give what the skin allows unless MinWidth and MinHeight ask for more, and "
       "bound the user's resizing",
       [](TForm& form, TspSkinnedForm& skinned) {
         const int width = skinned.GetMinWidth(), height = skinned.GetMinHeight();
         EXPECT_GT(width, 0);
         EXPECT_GT(height, 0);
         EXPECT_LE(width, Skin()->PictureBitmap->Width());
         // Wider than the whole skin picture and so above what the skin asks for, which the check
         // before capped at that width. The larger value must win.
         skinned.MinWidth = Skin()->PictureBitmap->Width() + 50;
         skinned.MinHeight = height + 120;
         EXPECT_EQ(skinned.GetMinWidth(), skinned.MinWidth);
         EXPECT_EQ(skinned.GetMinHeight(), skinned.MinHeight);
         MINMAXINFO limits{};
         // Asks the window as Windows does before the user resizes it. ptMinTrackSize is the limit
         // the system then enforces, so the two minimums must arrive there.
         SendMessage(form.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
         EXPECT_EQ(limits.ptMinTrackSize.x, skinned.MinWidth);
         EXPECT_EQ(limits.ptMinTrackSize.y, skinned.MinHeight);
       }},
      {"the always-active switch draws the form as the active one while another form has the focus",
       [](TForm& form, TspSkinnedForm& skinned) {
         TOwnedComponent<TForm> other(TForm::CreateNew(nullptr));
         other->SetBounds(520, 100, 200, 150);
         other->Show();
         other->SetFocus();
         // Confirms the setting first: another form really is active, so the later true can only
         // come from AlwaysActive.
         EXPECT_NE(Screen->ActiveForm(), &form);
         EXPECT_FALSE(skinned.GetFormActive());
         skinned.AlwaysActive = true;
         EXPECT_TRUE(skinned.GetFormActive());
       }},
      {"a form that is not Sizeable offers no edge or corner to resize by",
       [](TForm& form, TspSkinnedForm& skinned) {
         // WM_NCHITTEST expects screen coordinates, so the form's position is added to the point
         // within it. The answer says which part of the window lies there.
         const auto hitAt = [&form](int x, int y) {
           return int(SendMessage(form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(form.Left() + x, form.Top() + y)));
         };
         const int w = form.Width(), h = form.Height();
         // Shows that the corner does resize while Sizeable is on. Without this the checks below
         // could pass on a form that had no resizing corner to begin with.
         EXPECT_EQ(hitAt(w - 1, h - 1), HTBOTTOMRIGHT);
         skinned.Sizeable = false;
         for (const auto& [x, y] : {std::pair{w - 1, h - 1}, {0, h / 2}, {w - 1, h / 2}, {w / 2, h - 1}}) {
           const int hit = hitAt(x, y);
           // The codes from HTLEFT to HTBOTTOMRIGHT are consecutive and cover the edges and
           // corners that resize, so any value outside that span is accepted.
           EXPECT_TRUE(hit < HTLEFT || hit > HTBOTTOMRIGHT) << x << "," << y << ": " << hit;
         }
       }},
      {"AlphaBlend and AlphaBlendValue make the form a layered window of that opacity",
       [](TForm& form, TspSkinnedForm& skinned) {
         // The value is set before blending is switched on and must be the one in force when the
         // window becomes layered.
         skinned.SetAlphaBlendValue(180);
         skinned.SetAlphaBlend(true);
         EXPECT_NE(GetWindowLongPtr(form.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
         BYTE alpha = 0;
         DWORD flags = 0;
         ASSERT_TRUE(GetLayeredWindowAttributes(form.Handle(), nullptr, &alpha, &flags));
         EXPECT_EQ(alpha, 180);
         EXPECT_NE(flags & LWA_ALPHA, 0u);
       }},
      {"OnMouseUpEvent tells the skin object a mouse button was released over, and nothing over the client area",
       [this](TForm& form, TspSkinnedForm& skinned) {
         std::vector<std::string> released;
         skinned.OnMouseUpEvent = [&](const std::string& idName, int, int, const TRect&, TMouseButton button) {
           released.push_back(idName);
           EXPECT_EQ(button, mbLeft);
         };
         auto in = input();
         in.Click(Inside(form, form.ClientWidth() / 2, form.ClientHeight() / 2));
         host().PumpUntilIdle();
         // The click in the middle of the client area must have left no entry, so the single one
         // expected below belongs to the close button alone.
         EXPECT_TRUE(released.empty());
         in.Click(CloseButton(form));
         host().PumpUntilIdle();
         ASSERT_EQ(released.size(), 1u);
         EXPECT_FALSE(released[0].empty());
       }},
      {"OnChangeSkinData comes once after each skin load, once the form has the new skin",
       [](TForm&, TspSkinnedForm& skinned) {
         int changes = 0, minHeightThen = 0;
         skinned.OnChangeSkinData = [&](TObject*) {
           ++changes;
           // Records the minimum height from inside the event. If the event came before the form
           // had taken over the new skin, this could differ from the value read afterwards.
           minHeightThen = skinned.GetMinHeight();
         };
         ASSERT_TRUE(tarnwick::ResourceForm->LoadFormSkin());
         EXPECT_EQ(changes, 1);
         EXPECT_EQ(minHeightThen, skinned.GetMinHeight());
         // A second load must add exactly one more event, so handlers do not pile up with each
         // change of skin.
         ASSERT_TRUE(tarnwick::ResourceForm->LoadFormSkin());
         EXPECT_EQ(changes, 2);
       }},
      {"a skinned popup menu's Popup shows it at the screen point given",
       [this](TForm& form, TspSkinnedForm& skinned) {
         auto* popup = new TspSkinPopupMenu(&form);
         auto* item = new TMenuItem(popup);
         item->SetCaption("Remove");
         popup->Items()->Add(item);
         popup->Popup(260, 180);
         host().PumpUntilIdle();
         // The popup is looked up in the form's own SkinMenu, and exactly one menu window must be
         // open before Window(0) is read.
         ASSERT_EQ(skinned.SkinMenu()->Count(), 1);
         RECT shown{};
         GetWindowRect(skinned.SkinMenu()->Window(0)->Handle(), &shown);
         EXPECT_EQ(shown.left, 260);
         EXPECT_EQ(shown.top, 180);
         skinned.SkinMenu()->Hide();
       }},
      {"the skinned message box answers with the modal result of the button pressed",
       [this](TForm&, TspSkinnedForm&) {
         TspSkinMessage message(nullptr);
         message.SetSkinData(Skin());
         message.SetCtrlSkinData(Skin());
         // Enter has to give Yes and Escape No, although the box is shown the same way both times.
         // The key alone decides the answer.
         for (const auto& [key, result] : {std::pair{UINT(VK_RETURN), mrYes}, {UINT(VK_ESCAPE), mrNo}}) {
           bool skinnedBox = false;
           // Runs inside MessageDlg, which does not return until the box closes. The key is
           // captured as a copy by name because a structured binding cannot be relied on in a
           // plain reference capture.
           host().SetScript({[&, key = key] {
             auto* box = dynamic_cast<TspMessageForm*>(Screen->ActiveForm());
             ASSERT_NE(box, nullptr);
             // Looks for a TspSkinnedForm among the box's components, which shows that the box
             // itself is skinned and not only its buttons.
             for (int i = 0; i < box->ComponentCount(); ++i)
               skinnedBox = skinnedBox || dynamic_cast<TspSkinnedForm*>(box->Components(i)) != nullptr;
             input().Key(key);
           }});
           EXPECT_EQ(message.MessageDlg("Remove the job?", mtConfirmation, {mbYes, mbNo}, 0), result);
           EXPECT_TRUE(host().ScriptDone());
           EXPECT_TRUE(skinnedBox);
         }
       }},
  });
}

TEST_F(NeighbourServicesOnTheDialogSkin, TheSkinnedControlBases) {
  Run({
      {"a skinned control finds its own record in its skin, -1 without a skin or a record of its name",
       [](TForm& form, TspSkinnedForm&) {
         auto* button = new TspSkinButton(&form);
         button->SetParent(&form);
         EXPECT_EQ(button->SkinRecordIndex, -1);
         button->SetSkinData(Skin());
         EXPECT_NE(button->SkinRecordIndex, -1);
         // The index must be the one the skin gives for the control's own record name, not just
         // some valid number.
         EXPECT_EQ(button->SkinRecordIndex, Skin()->GetControlIndex(button->SkinDataName()));
         button->SetSkinDataName("NoSuchRecord");
         // Hands over the same skin again after the rename. The lookup must now fail with -1 and
         // not leave the index of the old record in place.
         button->SetSkinData(Skin());
         EXPECT_EQ(button->SkinRecordIndex, -1);
       }},
      {"the scroll bars and the splitter find their records, hscrollbar, vscrollbar and vsplitter, in the skin",
       [](TForm& form, TspSkinnedForm&) {
         for (const auto& [kind, name] : {std::pair{sbHorizontal, "hscrollbar"}, {sbVertical, "vscrollbar"}}) {
           auto* bar = new TspSkinScrollBar(&form);
           bar->SetParent(&form);
           bar->SetKind(kind);
           // The bar's direction and its record name are set separately, so a caller that turns a
           // bar vertical names the matching record as well.
           bar->SetSkinDataName(name);
           bar->SetSkinData(Skin());
           EXPECT_NE(bar->SkinRecordIndex, -1) << name;
         }
         auto* splitter = new TspSkinSplitter(&form);
         splitter->SetParent(&form);
         splitter->SetSkinData(Skin());
         EXPECT_NE(Skin()->GetControlIndex(splitter->SkinDataName()), -1);
       }},
      {"a panel in transparent mode paints through PaintTransparent, one that is not does not",
       [](TForm& form, TspSkinnedForm&) {
         // Overrides the hook with a counter and paints nothing, so the row learns only whether
         // the panel went that way.
         struct Panel : TspSkinPanel {
           using TspSkinPanel::TspSkinPanel;
           int transparentPaints = 0;
           void PaintTransparent(TCanvas*) override { ++transparentPaints; }
         };
         for (const bool transparent : {false, true}) {
           auto* panel = new Panel(&form);
           panel->SetBounds(10, 10, 120, 60);
           panel->SetParent(&form);
           panel->SetSkinData(Skin());
           panel->SetTransparentMode(transparent);
           panel->Invalidate();
           // Carries out the pending paint at once, so the counter can be read without pumping
           // messages.
           panel->Update();
           EXPECT_EQ(panel->transparentPaints > 0, transparent) << transparent;
           delete panel;
         }
       }},
      {"a panel draws its unskinned face with its border around the face colour, and its skinned face from its record",
       [](TForm& form, TspSkinnedForm&) {
         // The using lines make the two drawing methods callable from the test, so each face can
         // be drawn into a bitmap without a paint message.
         struct Panel : TspSkinPanel {
           using TspSkinPanel::CreateControlDefaultImage;
           using TspSkinPanel::CreateControlSkinImage;
           using TspSkinPanel::TspSkinPanel;
         };
         auto* panel = new Panel(&form);
         panel->SetBounds(10, 10, 120, 60);
         panel->SetParent(&form);
         panel->SetBorderStyle(TspSkinBorderStyle::bvFrame);
         TBitmap plain, skinned;
         for (TBitmap* face : {&plain, &skinned}) face->SetSize(panel->Width(), panel->Height());
         panel->CreateControlDefaultImage(&plain);
         // (0, 0) lies on the border and (60, 30) in the middle of the 120 by 60 panel. Equal
         // colours would mean that no border was drawn.
         EXPECT_NE(plain.Canvas()->Pixels(0, 0), plain.Canvas()->Pixels(60, 30)) << "no border drawn";
         panel->SetSkinData(Skin());
         panel->CreateControlSkinImage(&skinned);
         bool differs = false;
         // Compares every third pixel in both directions and stops at the first difference, since
         // one is enough to tell the faces apart.
         for (int y = 0; y < plain.Height() && !differs; y += 3)
           for (int x = 0; x < plain.Width() && !differs; x += 3)
             differs = plain.Canvas()->Pixels(x, y) != skinned.Canvas()->Pixels(x, y);
         EXPECT_TRUE(differs) << "the skinned face is the unskinned one";
       }},
      {"a group box holds its controls inside its frame and below its caption",
       [](TForm& form, TspSkinnedForm&) {
         auto* group = new TspSkinGroupBox(&form);
         group->SetBounds(10, 10, 200, 120);
         group->SetParent(&form);
         group->SetSkinData(Skin());
         group->SetCaption("Audio");
         auto* check = new TspSkinCheckRadioBox(&form);
         check->SetParent(group);
         check->SetAlign(alTop);
         EXPECT_EQ(check->Parent(), group);
         TRect inside = group->ClientRect();
         // Works out the space the group leaves for its children. The check box aligned to the top
         // must lie within it and so clear the caption and the frame.
         group->AdjustClientRect(inside);
         EXPECT_GT(inside.top, 0);
         EXPECT_GE(check->Top(), inside.top);
         EXPECT_GE(check->Left(), inside.left);
         EXPECT_LE(check->Left() + check->Width(), inside.right);
       }},
      {"a track edit drops its bar TrackBarWidth wide, to the right from its left edge or with tbpLeft to the left "
       "from its right edge, and JumpWhenClick reaches the bar",
       [](TForm& form, TspSkinnedForm&) {
         auto* edit = new TspSkinTrackEdit(&form);
         // Leaves room on both sides for a bar twice as wide as the edit: it can run from 150 to
         // 310 or, with tbpLeft, from 70 to 230 within the form.
         edit->SetBounds(150, 40, 80, 20);
         edit->SetParent(&form);
         edit->SetSkinData(Skin());
         edit->TrackBarWidth = 160;
         edit->SetJumpWhenClick(true);
         for (const TspTrackBarPopupKind kind : {tbpRight, tbpLeft}) {
           edit->PopupKind = kind;
           edit->DropDown();
           ASSERT_TRUE(edit->TrackBarShown());
           // Both rectangles are screen positions, so the drop-down bar and the edit can be
           // compared although they are separate windows.
           RECT bar{}, box{};
           GetWindowRect(edit->TrackBar()->Handle(), &bar);
           GetWindowRect(edit->Handle(), &box);
           EXPECT_EQ(bar.right - bar.left, 160) << kind;
           if (kind == tbpRight)
             EXPECT_EQ(bar.left, box.left);
           else
             EXPECT_EQ(bar.right, box.right);
           EXPECT_TRUE(edit->TrackBar()->JumpWhenClick);
           edit->CloseUp();
         }
       }},
      {"a combo's ListBoxAlphaBlend makes its open list a layered window of ListBoxAlphaBlendValue",
       [](TForm& form, TspSkinnedForm&) {
         auto* combo = new TspSkinComboBox(&form);
         combo->SetBounds(10, 10, 150, 22);
         combo->SetParent(&form);
         combo->SetSkinData(Skin());
         for (const char* item : {"MP4", "AVI"}) combo->Items()->Add(item);
         // Set before the list opens, so the window must already be layered the first time it is
         // looked at.
         combo->ListBoxAlphaBlend = true;
         combo->ListBoxAlphaBlendValue = 190;
         combo->DropDown();
         HWND list = combo->ListBox()->Handle();
         EXPECT_NE(GetWindowLongPtr(list, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
         BYTE alpha = 0;
         ASSERT_TRUE(GetLayeredWindowAttributes(list, nullptr, &alpha, nullptr));
         EXPECT_EQ(alpha, 190);
         combo->CloseUp(false);
       }},
      {"the images menu tells OnMenuPopup before its grid opens and OnItemClick after the user picks an entry",
       [this](TForm& form, TspSkinnedForm&) {
         auto* images = new TCustomImageList(&form);
         images->SetWidth(16);
         images->SetHeight(16);
         TBitmap picture;
         picture.SetSize(16, 16);
         for (int i = 0; i < 3; ++i) images->Add(&picture, nullptr);
         auto* grid = new TspSkinImagesMenu(&form);
         grid->SetImages(images);
         grid->SetSkinData(Skin());
         for (int i = 0; i < 3; ++i) grid->ImagesItems()->Add()->ImageIndex = i;
         std::vector<std::string> events;
         // Notes whether the grid window exists at the moment of the event. The expected entry is
         // the plain "popup", which means that the handler may still change the menu before it is
         // built.
         grid->OnMenuPopup = [&](TObject*) { events.push_back(grid->PopupWindow() ? "popup, open" : "popup"); };
         grid->OnItemClick = [&](TObject*) { events.push_back("item " + std::to_string(grid->ItemIndex)); };
         grid->Popup(300, 200);
         ASSERT_NE(grid->PopupWindow(), nullptr);
         // The entry's rectangle is relative to the popup window, so the window's position is
         // added to get the screen point. The last entry is used because a default index of 0
         // could not be mistaken for it.
         const TRect cell = grid->PopupWindow()->GetItemRect(2);
         const POINT at{grid->PopupWindow()->Left() + (cell.left + cell.right) / 2,
                        grid->PopupWindow()->Top() + (cell.top + cell.bottom) / 2};
         platform::host::HeadlessInput input(host());
         // Moves over the entry before clicking, as a user would, so the grid can follow the mouse
         // before the button goes down.
         input.MoveMouse(at);
         input.Click(at);
         host().PumpUntilIdle();
         EXPECT_EQ(events, (std::vector<std::string>{"popup", "item 2"}));
         EXPECT_EQ(grid->PopupWindow(), nullptr);
       }},
      {"PaintWindow paints the whole skinned control into a device context",
       [](TForm& form, TspSkinnedForm&) {
         auto* button = new TspSkinButton(&form);
         button->SetParent(&form);
         button->SetSkinData(Skin());
         button->SetCaption("OK");
         TBitmap face;
         face.SetSize(button->Width(), button->Height());
         // Serves as a marker colour: a sampled pixel that is still fuchsia was not painted. The
         // samples sit one pixel in from two opposite corners and in the middle, so a face drawn
         // only in part is noticed.
         face.Canvas()->Brush()->SetColor(clFuchsia);
         face.Canvas()->FillRect(Rect(0, 0, face.Width(), face.Height()));
         button->PaintWindow(face.Canvas()->Handle());
         for (const TPoint corner : {Point(1, 1), Point(face.Width() - 2, face.Height() - 2),
                                     Point(face.Width() / 2, face.Height() / 2)})
           EXPECT_NE(face.Canvas()->Pixels(corner.x, corner.y), clFuchsia) << corner.x << "," << corner.y;
       }},
  });
}

}  // namespace
