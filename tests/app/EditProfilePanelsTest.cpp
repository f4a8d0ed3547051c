// The profile editor's 3GP, WMV and RealMedia panels on the headless host: the lists the 3GP
// codecs rebuild and what their items store, the encoder libraries' names copied from the
// resource holder (and an empty list writing an empty name), RealVideo 8's constant bit rate,
// the three sheets' commits, and round trips of profiles through the panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/EditProfileFrm.h"
#include "app/FormatPanels.h"
#include "app/ResourceFrm.h"
#include "app/ThreeGPPanel.h"
#include "app/WmvRealPanels.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "engine/WmvRealProfiles.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/shell/SkinTabs.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/Strings.h"

namespace editprofilepanelstest {

using namespace tarnwick;

// The order of these lists matters: entry 0 is what a panel falls back to for an unknown name, so
// the round trips use entry 1 where a silent fallback has to show up as a difference.
const std::vector<std::string> kSystemProfiles = {"Windows Media Video 8 for Local Area Network (384 Kbps)",
                                                  "Windows Media Video 8 for Dial-up Modems (28.8 Kbps)"};
const std::vector<std::string> kWMVAudioFormats = {"64 kbps, 44 kHz, stereo CBR", "32 kbps, 22 kHz, mono CBR"};
const std::vector<std::string> kRealAudioFormats = {"44 Kbps Music - RealAudio", "20 Kbps Voice - RealAudio"};

// Clearing first makes this a replacement, so a test can call it again over the lists that SetUp
// filled.
void Fill(TStringList* list, const std::vector<std::string>& items) {
  list->Clear();
  for (const std::string& item : items) list->Add(item);
}

std::vector<std::string> Items(const TspSkinComboBox* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->Items()->Count(); ++i) items.push_back(list->Items()->Strings(i));
  return items;
}

// An index of -1 is given as "(none)", so a list without a selection can be compared like one with
// text and no item is read at -1.
std::string Selected(const TspSkinComboBox* list) {
  const int index = list->ItemIndex();
  return index >= 0 ? list->Items()->Strings(index) : "(none)";
}

// Selects by text and not by position, since the same text stands at different positions once a
// codec has rebuilt a list. A missing text fails here and leaves the selection as it was, instead
// of passing -1 on and clearing it.
void Choose(TspSkinComboBox* list, const std::string& text) {
  const int index = list->Items()->IndexOf(text);
  ASSERT_GE(index, 0) << text;
  list->SetItemIndex(index);
}

// The editor over the test's capability lists and no stored profiles.
class LibraryPanels : public apptest::ProgramDialog {
 protected:
  // The capability lists are filled before an editor exists, because the editor copies them when
  // it is created.
  void SetUp() override {
    apptest::ProgramDialog::SetUp();
    Fill(ResourceForm->cbSystemProfile(), kSystemProfiles);
    Fill(ResourceForm->cbWMVAudioFormat(), kWMVAudioFormats);
    Fill(ResourceForm->cbRealAudioFormat(), kRealAudioFormats);
  }
  void TearDown() override {
    // Members are destroyed only after TearDown has run, so without this reset the editor would
    // outlive the base fixture's teardown.
    editor_.reset();
    apptest::ProgramDialog::TearDown();
  }
  // The editor is created on first use, which lets a test change the capability lists or store
  // profiles beforehand. Anything changed after the first call needs an explicit reload.
  TEditProfileForm& Editor() {
    if (!editor_) editor_.reset(TForm::Create<TEditProfileForm>(Application));
    return *editor_;
  }
  // Reads a panel into a new profile with empty names. The profile's type decides which panel is
  // read, so its sheet needn't be the active one, and the values must come from the controls or
  // the type's defaults.
  template <class Profile>
  std::unique_ptr<Profile> Written() {
    auto profile = std::make_unique<Profile>("", "");
    Editor().ControlsToProfile(profile.get());
    return profile;
  }

  TOwnedComponent<TEditProfileForm> editor_;
};

TEST_F(LibraryPanels, The3GPCodecsRebuildTheirListsAndSelectTheirDefaults) {
  T3GPPanel& panel = *Editor().My3GPPanel;
  // What one video codec must offer: the full size list, the size selected by default, the number
  // of frame rates and the rate selected by default.
  struct VideoCase {
    const char* codec;
    std::vector<std::string> sizes;
    const char* size;
    int rates;
    const char* rate;
  };
  const VideoCase videoCases[] = {
      {"MPEG4",
       {"128 x 96(SQCIF)", "160 x 120", "176 x 144 (QCIF)", "220 x 176", "240 x 192", "320 x 240(QVGA)",
        "352 x 288 (CIF)"},
       "176 x 144 (QCIF)", 10, "15.00 fps"},
      {"H263", {"128 x 96(SQCIF)", "176 x 144 (QCIF)", "352 x 288 (CIF)"}, "176 x 144 (QCIF)", 4, "15.00 fps"},
      {"XVID",
       {"128 x 96(SQCIF)", "160 x 120", "176 x 144 (QCIF)", "220 x 176", "240 x 192", "320 x 240(QVGA)",
        "352 x 288 (CIF)"},
       "176 x 144 (QCIF)", 10, "15.00 fps"},
  };
  for (const VideoCase& c : videoCases) {
    SCOPED_TRACE(c.codec);
    // Choosing the codec is what rebuilds the lists. The default has to be found again each time:
    // 176 x 144 is item 2 for MPEG4 but item 1 for H263, so a carried-over index would select
    // another size.
    Choose(panel.cbVideoCodec, c.codec);
    EXPECT_EQ(Items(panel.cbFrameSize), c.sizes);
    EXPECT_EQ(Selected(panel.cbFrameSize), c.size);
    EXPECT_EQ(panel.cbFrameRate->Items()->Count(), c.rates);
    EXPECT_EQ(Selected(panel.cbFrameRate), c.rate);
    auto written = Written<T3GPProfile>();
    // The expected numbers are the same in each pass, since the three codecs share the default
    // size and rate although their lists differ in length.
    EXPECT_EQ(written->Width, 176);
    EXPECT_EQ(written->Height, 144);
    EXPECT_EQ(written->FrameRate, 15.0);
  }
  // Each item stores the table entry its text names: the largest H.263 size and the last rate.
  Choose(panel.cbVideoCodec, "H263");
  // In the H263 list this is item 2, where the longer MPEG4 list has 176 x 144. Getting 352 x 288
  // back shows that the position isn't looked up in the longer list.
  Choose(panel.cbFrameSize, "352 x 288 (CIF)");
  Choose(panel.cbFrameRate, "11.988 fps");
  auto written = Written<T3GPProfile>();
  EXPECT_EQ(written->Width, 352);
  EXPECT_EQ(written->Height, 288);
  EXPECT_EQ(written->FrameRate, 11.988);
  // H263 is stored as codec 0. The round trips further down use 1 for MPEG4 and 2 for XVID.
  EXPECT_EQ(written->VideoCodec, 0);

  // What one audio codec must offer, followed by the numbers a profile must store for its
  // defaults: hertz, bits per second and the channel count, so "12.2 kbps" pairs with 12200.
  struct AudioCase {
    const char* codec;
    std::vector<std::string> frequencies;
    const char* frequency;
    std::vector<std::string> channels;
    const char* channel;
    const char* bitrate;
    std::int32_t hz, bps;
    int count;
  };
  const AudioCase audioCases[] = {
      {"AMR-NB", {"8000 Hz"}, "8000 Hz", {"1 (Mono)"}, "1 (Mono)", "12.2 kbps", 8000, 12200, 1},
      {"AMR-WB", {"16000 Hz"}, "16000 Hz", {"1 (Mono)"}, "1 (Mono)", "23.85 kbps", 16000, 23850, 1},
      {"AAC",
       {"48000 Hz", "44100 Hz", "32000 Hz", "24000 Hz", "22050 Hz", "16000 Hz", "12000 Hz", "11025 Hz", "8000 Hz"},
       "22050 Hz", {"1 (Mono)", "2 (Stereo)"}, "2 (Stereo)", "48 kbps", 22050, 48000, 2},
  };
  for (const AudioCase& c : audioCases) {
    SCOPED_TRACE(c.codec);
    // A new audio codec replaces frequencies, channels and bit rates together. Going from AMR-WB
    // to AAC widens one frequency and mono to nine frequencies and a choice of stereo.
    Choose(panel.cbAudioCodec, c.codec);
    EXPECT_EQ(Items(panel.cbFrequency), c.frequencies);
    EXPECT_EQ(Selected(panel.cbFrequency), c.frequency);
    EXPECT_EQ(Items(panel.cbChannels), c.channels);
    EXPECT_EQ(Selected(panel.cbChannels), c.channel);
    EXPECT_EQ(Selected(panel.cbAudioBitrate), c.bitrate);
    auto audio = Written<T3GPProfile>();
    EXPECT_EQ(audio->AudioFrequency, c.hz);
    EXPECT_EQ(audio->AudioBitrate, c.bps);
    EXPECT_EQ(audio->AudioChannels, c.count);
  }
  // Rates with a fraction check the step from text to bits per second: 8.85 kbps must be stored as
  // 8850, with nothing cut off at the point.
  const std::pair<const char*, std::int32_t> amrwb[] = {{"6.6 kbps", 6600}, {"8.85 kbps", 8850}, {"19.85 kbps", 19850}};
  // The codec is chosen before its rates, because the choice rebuilds the bit rate list and
  // selects its default again.
  Choose(panel.cbAudioCodec, "AMR-WB");
  for (const auto& [text, bps] : amrwb) {
    Choose(panel.cbAudioBitrate, text);
    EXPECT_EQ(Written<T3GPProfile>()->AudioBitrate, bps) << text;
  }
  const std::pair<const char*, std::int32_t> amrnb[] = {{"4.75 kbps", 4750}, {"6.7 kbps", 6700}, {"10.2 kbps", 10200}};
  Choose(panel.cbAudioCodec, "AMR-NB");
  for (const auto& [text, bps] : amrnb) {
    Choose(panel.cbAudioBitrate, text);
    EXPECT_EQ(Written<T3GPProfile>()->AudioBitrate, bps) << text;
  }
}

// Before any 3GP profile is shown, a panel written as it stands stores what its lists read (the
// items are built from the codecs at once), not the first entry of each table.
TEST_F(LibraryPanels, AFresh3GPPanelWritesWhatItsListsShow) {
  T3GPPanel& panel = *Editor().My3GPPanel;
  EXPECT_EQ(Selected(panel.cbVideoCodec), "H263");
  EXPECT_EQ(Selected(panel.cbAudioCodec), "AMR-NB");
  // The panel works in thousands while profiles store bits per second: 80 kbps is written as 80000
  // and the tolerance of 60 as 60000.
  EXPECT_EQ(Selected(panel.cbVideoBitrate), "80 kbps");
  EXPECT_EQ(panel.edtBitrateTolerance->Value(), 60);
  auto written = Written<T3GPProfile>();
  EXPECT_EQ(written->Width, 176);
  EXPECT_EQ(written->Height, 144);
  EXPECT_EQ(written->FrameRate, 15.0);
  EXPECT_EQ(written->VideoBitrate, 80000);
  EXPECT_EQ(written->VideoBitrateTolerance, 60000);
  // These follow from the AMR-NB default, which offers just 8000 Hz and one channel.
  EXPECT_EQ(written->AudioFrequency, 8000);
  EXPECT_EQ(written->AudioChannels, 1);
  EXPECT_EQ(written->AudioBitrate, 12200);
  EXPECT_EQ(written->Format3GP, 0);
}

// Two fallbacks are told apart here. Size, frequency and audio bit rate move to the last item, and
// that item is written; frame rate and video bit rate are left without a selection, and the
// profile's own value is written back.
TEST_F(LibraryPanels, ValuesOutsideThe3GPListsSelectTheLastItemOrKeepTheShownValue) {
  TEditProfileForm& editor = Editor();
  T3GPProfile odd("Odd 3GP", "");
  odd.VideoCodec = 0;  // H263: three sizes, four rates
  // The MPEG4 list has 160 x 120, but the H263 list goes from 128 x 96 straight to 176 x 144, so
  // this size has no item.
  odd.Width = 160;
  odd.Height = 120;
  odd.FrameRate = 25.0;       // past the four H.263 rates
  odd.VideoBitrate = 100000;  // no such item
  odd.AudioCodec = 1;
  // The audio values belong to no AMR-WB item, so what is written is 16000 Hz and 23850 bits per
  // second instead of 44100 and 64000.
  odd.AudioFrequency = 44100;  // AMR-WB offers 16000 Hz only
  odd.AudioBitrate = 64000;
  editor.ProfileToControls3GP(&odd);
  T3GPPanel& panel = *editor.My3GPPanel;
  EXPECT_EQ(Selected(panel.cbFrameSize), "352 x 288 (CIF)");
  EXPECT_EQ(Selected(panel.cbFrameRate), "(none)");
  EXPECT_EQ(Selected(panel.cbVideoBitrate), "(none)");
  EXPECT_EQ(Selected(panel.cbFrequency), "16000 Hz");
  EXPECT_EQ(Selected(panel.cbAudioBitrate), "23.85 kbps");
  auto written = Written<T3GPProfile>();
  EXPECT_EQ(written->Width, 352);
  EXPECT_EQ(written->Height, 288);
  EXPECT_EQ(written->FrameRate, 25.0) << "a list without a selection keeps the shown value";
  // The rate of 100000 survives although no item shows it, so showing and saving such a profile
  // doesn't lose it.
  EXPECT_EQ(written->VideoBitrate, 100000);
  EXPECT_EQ(written->AudioFrequency, 16000);
  EXPECT_EQ(written->AudioBitrate, 23850);
  // Written starts from an empty name, so this name was carried over from the profile shown last.
  EXPECT_EQ(written->ProfileName, "Odd 3GP");
}

TEST_F(LibraryPanels, WMVNamesTheListsLackShowTheFirstAndQualityFollowsVBR) {
  TEditProfileForm& editor = Editor();
  TWMVPanel& panel = *editor.WMVPanel;
  EXPECT_EQ(Items(panel.cbSystemProfile), kSystemProfiles);
  EXPECT_EQ(Items(panel.cbWMVAudioFormat), kWMVAudioFormats);
  EXPECT_EQ(Selected(panel.cbFrameRate), "23.97 fps");
  EXPECT_EQ(panel.cbFrameRate->Items()->Count(), 19);
  EXPECT_EQ(panel.edtVideoBitrate->Value(), 768);
  EXPECT_EQ(panel.edtVideoBitrate->Increment, 100);
  EXPECT_EQ(Selected(panel.cbWMVVersion), "Windows Media Video 8");

  TWMVProfile unknown("Unknown names", "");
  // With a system profile in use the profile list is the only one of these settings left enabled;
  // the size, version, bit rate, VBR and audio format controls are greyed.
  unknown.UseSystemProfile = true;
  unknown.SystemProfileName = "No such system profile";
  unknown.AudioFormatName = "No such audio format";
  editor.ProfileToControlsWMV(&unknown);
  EXPECT_EQ(Selected(panel.cbSystemProfile), kSystemProfiles[0]);
  EXPECT_EQ(Selected(panel.cbWMVAudioFormat), kWMVAudioFormats[0]);
  EXPECT_TRUE(panel.cbSystemProfile->Enabled());
  // The vector's element type is spelled out because the controls are of different classes and
  // meet only in their common base.
  for (TControl* control : std::vector<TControl*>{panel.cbFrameSize, panel.edtWidth, panel.cbWMVVersion,
                                                  panel.edtVideoBitrate, panel.chkWMVUseVBR, panel.cbWMVAudioFormat}) {
    EXPECT_FALSE(control->Enabled()) << control->Name();
  }
  // Unticking swaps the two sides, but the quality edit stays disabled: it depends on the VBR box
  // as well.
  panel.chkUseSystemProfile->SetChecked(false);
  EXPECT_FALSE(panel.cbSystemProfile->Enabled());
  EXPECT_TRUE(panel.cbWMVAudioFormat->Enabled());
  EXPECT_FALSE(panel.edtWMVVBRQuality->Enabled()) << "no VBR";

  TWMVProfile constant("Constant", "");
  constant.UseVBR = false;
  // A quality of 40 has no meaning without VBR, so the edit shows 90 in its place and 0 is
  // written. Once VBR is ticked, the 90 on display is what gets written.
  constant.VBRVideoQuality = 40;
  editor.ProfileToControlsWMV(&constant);
  EXPECT_EQ(panel.edtWMVVBRQuality->Value(), 90);
  EXPECT_FALSE(panel.edtWMVVBRQuality->Enabled());
  EXPECT_EQ(Written<TWMVProfile>()->VBRVideoQuality, 0);
  panel.chkWMVUseVBR->SetChecked(true);
  EXPECT_TRUE(panel.edtWMVVBRQuality->Enabled());
  EXPECT_EQ(Written<TWMVProfile>()->VBRVideoQuality, 90);
}

// The system profile field cut "Dial-up modem, 56 Kbps (176 x 144, 15 fp": the Windows Media
// panel's right column starts where its video fields end, and the field shows such names whole
// closed, with the groups still apart and every video field inside its group. The one name longer
// than the panel has room for reads whole in the field's hint, chosen by a profile or by the user.
TEST_F(LibraryPanels, TheWMVSystemProfileFieldShowsTheLibrarysNamesWholeOrInItsHint) {
  const std::vector<std::string> names = {"Dial-up modem, 56 Kbps (176 x 144, 15 fps)",
                                          "ISDN, 128 Kbps (240 x 180, 15 fps)",
                                          "Pocket device, 150 Kbps (208 x 160, 15 fps)",
                                          "Broadband, 768 Kbps (480 x 360, 30 fps)",
                                          "Local network, 1.5 Mbps (640 x 480, 30 fps)",
                                          "High quality, 3 Mbps (720 x 480, 30 fps)"};
  // Kept apart from the other names because the expectations are opposite: those must fit the
  // closed field, this one must not.
  const std::string longest = "Older players (Windows Media Video 7), 300 Kbps (320 x 240, 15 fps)";
  std::vector<std::string> listed = names;
  listed.push_back(longest);
  // This replaces the fixture's lists before the editor is first created.
  Fill(ResourceForm->cbSystemProfile(), listed);
  TEditProfileForm& editor = Editor();
  TWMVPanel& panel = *editor.WMVPanel;
  // Loading again must replace the items and not append to them; the comparison below would find
  // the names doubled otherwise.
  editor.LoadSystemProfiles();
  ASSERT_EQ(Items(panel.cbSystemProfile), listed);
  // One pixel is enough, since the bitmap is never drawn on: its canvas only measures text. It
  // takes the field's own font, so the widths are the ones the field needs.
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->Font()->Assign(panel.cbSystemProfile->Font());
  // The closed field's text stands between a margin and its drop-down button.
  const int room = panel.cbSystemProfile->Width() - 26;
  for (const std::string& name : names) EXPECT_GE(room, measure.Canvas()->TextWidth(name)) << name;
  // This is a fatal check because the hint tests after it would prove nothing about cut names if
  // the longest one fitted.
  ASSERT_LT(room, measure.Canvas()->TextWidth(longest)) << "the long name fits: the hint is not needed";
  EXPECT_TRUE(panel.cbSystemProfile->ShowHint());
  EXPECT_EQ(panel.cbSystemProfile->Hint(), names[0]) << "the first name, selected as the list is loaded";
  TWMVProfile older("Older", "");
  older.UseSystemProfile = true;
  older.SystemProfileName = longest;
  editor.ProfileToControlsWMV(&older);
  EXPECT_EQ(panel.cbSystemProfile->Hint(), longest);
  // Selecting by index stands for the user's choice: the hint must follow it without a profile
  // being shown. The longest name was added after the six others, so names.size() is its index.
  panel.cbSystemProfile->SetItemIndex(1);
  EXPECT_EQ(panel.cbSystemProfile->Hint(), names[1]);
  panel.cbSystemProfile->SetItemIndex(int(names.size()));
  EXPECT_EQ(panel.cbSystemProfile->Hint(), longest);
  // The pointer resting on the field shows it.
  panel.chkUseSystemProfile->SetChecked(true);
  // The field can show a hint only if the pointer can reach it, so its sheet is made active and
  // the editor shown. The change handler is called directly after the page is set.
  editor.pcFormats->SetActivePage(editor.Sheets[1]);
  editor.pcFormatsChange(editor.pcFormats);
  editor.Show();
  host().PumpUntilIdle();
  // The mouse is moved in screen coordinates, so the point inside the field is converted first,
  // which needs the form to be on show already.
  input().MoveMouse(panel.cbSystemProfile->ClientToScreen(TPoint{40, 10}));
  host().PumpUntilIdle();
  // The first pump lets the move be handled and the wait begin. The clock then goes just past the
  // hint's pause, and the next pump shows the hint.
  host().AdvanceTime(Application->HintPause + 10);
  host().PumpUntilIdle();
  THintWindow* hint = Application->HintWindow();
  // The order of the checks matters: a missing hint window stops the chain, and HandleAllocated is
  // asked before Handle, since reading Handle would create the window.
  ASSERT_TRUE(hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle()));
  EXPECT_EQ(hint->Caption(), longest);

  // The parent of each field is the group it stands in, so the positions below compare whole
  // groups.
  TControl* system = panel.cbSystemProfile->Parent();
  TControl* audio = panel.cbWMVAudioFormat->Parent();
  TControl* video = panel.cbWMVVersion->Parent();
  EXPECT_GE(system->Left(), video->Left() + video->Width()) << "the groups overlap";
  EXPECT_EQ(audio->Left(), system->Left());
  EXPECT_LE(system->Left() + system->Width(), kFormatPanelWidth);
  // Goes through the video group's children instead of a fixed list, so a field added later is
  // checked too. Each must end at least 4 pixels before the group's right edge.
  for (int i = 0; i < static_cast<TWinControl*>(video)->ControlCount(); ++i) {
    TControl* field = static_cast<TWinControl*>(video)->Controls(i);
    EXPECT_LE(field->Left() + field->Width(), video->Width() - 4) << field->Name();
  }
  EXPECT_LE(panel.cbSystemProfile->Left() + panel.cbSystemProfile->Width(), system->Width());
}

TEST_F(LibraryPanels, RealVideo8ForcesConstantBitrate) {
  TEditProfileForm& editor = Editor();
  TRealPanel& panel = *editor.RealPanel;
  EXPECT_EQ(Selected(panel.cbFrameRate), "11.00 fps");
  EXPECT_EQ(panel.edtVideoBitrate->Value(), 768);
  EXPECT_EQ(Items(panel.cbRealAudioFormat), kRealAudioFormats);

  TRealProfile eight("Real 8 asked for VBR", "");
  // Version 0 is RealVideo 8. The profile asks for VBR with a maximum of 900 kbps, which the panel
  // must turn into constant rate at 450.
  eight.RealVersion = 0;
  eight.UseVBR = true;
  eight.VideoBitrate = 450000;
  eight.VideoVBRMaxBitrate = 900000;
  editor.ProfileToControlsReal(&eight);
  EXPECT_TRUE(panel.rbRealUseCBR->Checked());
  EXPECT_FALSE(panel.rbRealUseVBR->Enabled());
  EXPECT_FALSE(panel.edtRealVideoVBRMaxBitrate->Enabled());
  auto written = Written<TRealProfile>();
  EXPECT_FALSE(written->UseVBR);
  // The written maximum equals the video bit rate; the 900000 of the profile is dropped.
  EXPECT_EQ(written->VideoVBRMaxBitrate, 450000);
  EXPECT_EQ(panel.edtRealVideoVBRMaxBitrate->Value(), 450) << "the disabled edit shows the rate in use";
  // At a constant rate the maximum follows the bit rate edit at once, so 600 in one gives 600 in
  // the other.
  panel.edtVideoBitrate->SetValue(600);
  EXPECT_EQ(panel.edtRealVideoVBRMaxBitrate->Value(), 600);

  // RealVideo 9 makes VBR available but doesn't switch to it. The maximum can be edited only after
  // the VBR button is chosen, and is then independent of the bit rate: 1200 is stored as 1200000.
  Choose(panel.cbRealVideoCodec, "Real Video 9 (CBR & VBR)");
  EXPECT_TRUE(panel.rbRealUseVBR->Enabled());
  EXPECT_FALSE(panel.edtRealVideoVBRMaxBitrate->Enabled()) << "still CBR";
  panel.rbRealUseVBR->SetChecked(true);
  EXPECT_TRUE(panel.edtRealVideoVBRMaxBitrate->Enabled());
  panel.edtRealVideoVBRMaxBitrate->SetValue(1200);
  written = Written<TRealProfile>();
  EXPECT_TRUE(written->UseVBR);
  EXPECT_EQ(written->VideoVBRMaxBitrate, 1200000);
  EXPECT_EQ(written->RealVersion, 1);
  // Going back to version 8 has to undo a VBR choice the user already made, not just block a new
  // one.
  Choose(panel.cbRealVideoCodec, "Real Video 8 (CBR)");
  EXPECT_TRUE(panel.rbRealUseCBR->Checked());
  EXPECT_FALSE(Written<TRealProfile>()->UseVBR);
}

TEST_F(LibraryPanels, EmptyCapabilityListsWriteEmptyNames) {
  // The lists are emptied before Editor is first called, so the panels are built with nothing to
  // choose from.
  ResourceForm->cbSystemProfile()->Clear();
  ResourceForm->cbWMVAudioFormat()->Clear();
  ResourceForm->cbRealAudioFormat()->Clear();
  TEditProfileForm& editor = Editor();
  TWMVProfile wmv("System profile", "");
  wmv.UseSystemProfile = true;
  // The names are ones the fixture's lists do contain, so the empty results below come from the
  // emptied lists and not from the names being unknown.
  wmv.SystemProfileName = kSystemProfiles[0];
  wmv.AudioFormatName = kWMVAudioFormats[0];
  editor.ProfileToControlsWMV(&wmv);
  auto writtenWMV = Written<TWMVProfile>();
  // The flag stays set even though there is no system profile name to go with it.
  EXPECT_TRUE(writtenWMV->UseSystemProfile);
  EXPECT_EQ(writtenWMV->SystemProfileName, "");
  EXPECT_EQ(writtenWMV->AudioFormatName, "");
  TRealProfile real("Real", "");
  real.AudioFormatName = kRealAudioFormats[1];
  editor.ProfileToControlsReal(&real);
  EXPECT_EQ(Written<TRealProfile>()->AudioFormatName, "");
}

// Shown through the editor and written back, with the name and the additional parameters.
void ExpectRoundTrip(TEditProfileForm& editor, TVideoProfile& profile) {
  SCOPED_TRACE(profile.ProfileName);
  // One editor shows many profiles in turn, so a value left over from the previous profile would
  // appear here as a difference.
  editor.ShowProfile(&profile);
  EXPECT_TRUE(editor.Panel(profile.Format)->Visible());
  // The target is of the same format but has empty names, so the name and the parameters can match
  // only if they came through the editor.
  auto written = CreateProfile(profile.Format, "", "");
  editor.ControlsToProfile(written.get());
  EXPECT_TRUE(written->IsEqual(profile));
  // The width and the parameters are compared separately as well, so a difference in them is
  // reported with its values and not just as a failed IsEqual.
  EXPECT_EQ(written->Width, profile.Width);
  EXPECT_EQ(written->ParamNames, profile.ParamNames);
  EXPECT_EQ(written->ParamValues, profile.ParamValues);
}

TEST_F(LibraryPanels, ProfilesRoundTripThroughTheThreePanels) {
  TEditProfileForm& editor = Editor();
  std::vector<std::unique_ptr<TVideoProfile>> profiles;
  // Stores the profile and returns it under its own type, so that format-specific fields can be
  // set. The argument is empty after the move, hence the pointer is taken from the vector. It
  // stays valid as the vector grows, since only the owning pointers move.
  auto add = [&](auto profile) {
    profiles.push_back(std::move(profile));
    return static_cast<typename decltype(profile)::element_type*>(profiles.back().get());
  };
  add(std::make_unique<T3GPProfile>("3GP defaults", ""));
  {
    // The size, rate and frequency have to be ones the chosen codecs list. A value without an item
    // might be replaced, as the test of values outside the lists shows, and the round trip would
    // then fail.
    auto* p = add(std::make_unique<T3GPProfile>("3GP H263 SQCIF AMR-NB", ""));
    p->VideoCodec = 0;
    p->Width = 128;
    p->Height = 96;
    p->FrameRate = 11.988;
    p->VideoBitrate = 40000;
    p->VideoBitrateTolerance = 0;
    p->AudioCodec = 0;
    p->AudioFrequency = 8000;
    p->AudioBitrate = 4750;
    p->SetAdditionalParam("threads", "2");
  }
  {
    auto* p = add(std::make_unique<T3GPProfile>("3G2 XVID QVGA AMR-WB", ""));
    p->Format3GP = 1;
    p->VideoCodec = 2;
    p->Width = 320;
    p->Height = 240;
    p->FrameRate = 30.0;
    p->VideoBitrate = 512000;
    // Rates and tolerances are whole thousands because the panel edits them in kbps: 510000 is
    // shown as 510 and written back as 510000.
    p->VideoBitrateTolerance = 510000;
    p->AudioCodec = 1;
    p->AudioFrequency = 16000;
    p->AudioBitrate = 6600;
  }
  {
    auto* p = add(std::make_unique<T3GPProfile>("3GP MPEG4 AAC", ""));
    p->VideoCodec = 1;
    p->Width = 220;
    p->Height = 176;
    p->FrameRate = 23.98;
    p->AudioCodec = 2;
    p->AudioFrequency = 44100;
    // Stereo is possible here because AAC is the one audio codec of the three whose channel list
    // offers it.
    p->AudioChannels = 2;
    p->AudioBitrate = 128000;
  }
  {
    auto* p = add(std::make_unique<TWMVProfile>("WMV defaults without VBR", ""));
    p->VBRVideoQuality = 0;  // what the panel writes without VBR
  }
  {
    auto* p = add(std::make_unique<TWMVProfile>("WMV 9 VBR", ""));
    p->WMV_Version = 2;
    p->UseVBR = true;
    // The quality survives only because VBR is on; without it the panel would write 0.
    p->VBRVideoQuality = 55;
    p->FrameRate = 1.0;
    p->Width = 800;
    p->Height = 600;
    p->VideoBitrate = 2000000;
    p->AudioFormatName = kWMVAudioFormats[1];
    p->SetAdditionalParam("key", "value");
  }
  {
    auto* p = add(std::make_unique<TWMVProfile>("WMV system profile", ""));
    p->UseSystemProfile = true;
    // The second name is used on purpose: an unmatched name would show the first entry, and the
    // comparison would then catch it.
    p->SystemProfileName = kSystemProfiles[1];
    p->WMV_Version = 0;
    // The video fields are disabled while a system profile is used, yet their values must still be
    // written back unchanged.
    p->FrameRate = 30.0;
    p->VBRVideoQuality = 0;
  }
  add(std::make_unique<TRealProfile>("Real defaults", ""));
  {
    auto* p = add(std::make_unique<TRealProfile>("Real 9 VBR noise", ""));
    p->RealVersion = 1;
    p->UseVBR = true;
    p->VideoBitrate = 700000;
    // With VBR on, the maximum is a value of its own and may differ from the bit rate.
    p->VideoVBRMaxBitrate = 2000000;
    p->VideoNoiseReduction = true;
    p->FrameRate = 11.0;
    p->AudioFormatName = kRealAudioFormats[1];
  }
  {
    auto* p = add(std::make_unique<TRealProfile>("Real 10 CBR", ""));
    p->RealVersion = 2;
    p->VideoBitrate = 1500000;
    // At a constant rate the panel writes the bit rate as the maximum, so the two must be equal
    // for the profile to come back the same.
    p->VideoVBRMaxBitrate = 1500000;
    p->FrameRate = 29.97;
    // A size of 0 x 0 must come back as it is and not be replaced by a default size.
    p->Width = 0;
    p->Height = 0;
  }
  for (auto& profile : profiles) ExpectRoundTrip(editor, *profile);
}

// The three sheets list their stored profiles and a changed setting is offered for saving.
TEST_F(LibraryPanels, TheThreeSheetsShowTheirStoredProfilesAndAskForChanges) {
  // The folder is emptied first, so each of the three sheets finds just the profile saved below.
  std::filesystem::remove_all(data / "Profiles");
  std::filesystem::create_directories(data / "Profiles");
  {
    T3GPProfile mobile("Mobile 3GP", "");
    TWMVProfile wmv("Office WMV", "");
    // An audio name missing from the list would show as the first entry and so read as a change.
    // Naming the first entry, and a quality of 0 without VBR, keeps the profile equal to what its
    // panel writes.
    wmv.AudioFormatName = kWMVAudioFormats[0];
    wmv.VBRVideoQuality = 0;
    TRealProfile real("Stream Real", "");
    real.AudioFormatName = kRealAudioFormats[0];
    ASSERT_TRUE(mobile.Save(""));
    ASSERT_TRUE(wmv.Save(""));
    ASSERT_TRUE(real.Save(""));
    // The scan comes after the saves and before the editor is created, so the editor finds the
    // three profiles.
    ResourceForm->ProfileManager()->ScanProfiles();
  }
  TEditProfileForm& editor = Editor();
  struct Case {
    int sheet;
    const char* name;
    TSettingsPanel* panel;
  };
  const Case cases[] = {{1, "Office WMV", editor.WMVPanel}, {2, "Stream Real", editor.RealPanel},
                        {6, "Mobile 3GP", editor.My3GPPanel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaving a sheet is when its settings are compared with the stored profile. The empty call
    // list after each step shows that the sheet just left counted as unchanged.
    editor.pcFormats->SetActivePageIndex(c.sheet);
    editor.pcFormatsChange(editor.pcFormats);
    EXPECT_EQ(editor.edtName->Text(), c.name);
    EXPECT_TRUE(c.panel->Visible());
    EXPECT_TRUE(boxes->calls.empty()) << "a stored profile shown unchanged asks nothing";
  }
  // The 3GP sheet is still the active one from the last case, so this changes the profile on show.
  Choose(editor.My3GPPanel->cbVideoBitrate, "512 kbps");
  // The answer is queued before the page changes, because the question is asked while the change
  // is handled.
  boxes->answers = {IDYES};
  editor.pcFormats->SetActivePageIndex(0);
  editor.pcFormatsChange(editor.pcFormats);
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "Profile:Mobile 3GP\n has been modified ,Do you want to save it?");
  // The profile is loaded from its file again, which proves that Yes saved to disk: 512 kbps is
  // read back as 512000.
  T3GPProfile reread("", data / "Profiles/Mobile 3GP.pf");
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.VideoBitrate, 512000);
  skintest::ExpectSkinnedControlsResolve(&editor);
}

}  // namespace editprofilepanelstest
