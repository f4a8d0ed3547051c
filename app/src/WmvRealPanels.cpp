// The Windows Media and RealMedia settings panels: layout, handlers and the moves between panel
// and profile.
#include "app/WmvRealPanels.h"

#include "engine/WmvRealProfiles.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "vcl/Strings.h"

namespace tarnwick {

namespace {

// Runs two settings panels, Windows Media and RealMedia, that show a profile in controls and write
// it back. Both fill their audio name lists from string lists handed in from outside, and store
// the chosen names as text rather than positions. Click and change handlers keep fields that don't
// apply disabled; they read the controls instead of their sender, so the code also calls them
// directly after setting values. Version and frame rate of the last profile are remembered as
// fallbacks for a combo without a selection.
constexpr PanelListItem kLibraryFrameRates[] = {
    {"1.0 fps", 1.0},    {"2.0 fps", 2.0},    {"3.0 fps", 3.0},     {"4.0 fps", 4.0},    {"5.0 fps", 5.0},
    {"6.0 fps", 6.0},    {"7.0 fps", 7.0},    {"8.0 fps", 8.0},     {"9.0 fps", 9.0},    {"10.00 fps", 10.0},
    {"11.00 fps", 11.0}, {"12.00 fps", 12.0}, {"15.00 fps", 15.0},  {"20.00 fps", 20.0}, {"23.97 fps", 23.97},
    {"24.00 fps", 24.0}, {"25.00 fps", 25.0}, {"29.97 fps", 29.97}, {"30.00 fps", 30.0}};
constexpr const char* kWMVVersions[] = {"Windows Media Video 7", "Windows Media Video 8", "Windows Media Video 9"};
constexpr const char* kRealVersions[] = {"Real Video 8 (CBR)", "Real Video 9 (CBR & VBR)",
                                         "Real Video 10 (CBR & VBR)"};
// A position in kRealVersions and also the number a profile stores as RealVersion, since the panel
// passes one straight to the other.
constexpr int kRealVideo8 = 0;

// The right column of the two panels: a group for the library's names, under the system profile
// group on the Windows Media panel. That panel's video group is as narrow as its fields and units
// allow, so that its right column holds the system profiles' long names whole.
constexpr TRect kWMVVideoGroup{6, 64, 302, 256};
constexpr int kWMVVideoFieldWidth = 150;
// Starts 6 to the right of the video group's edge at 302. The audio group below begins 6 under
// this one and ends at 256, level with the video group.
constexpr TRect kSystemProfileGroup{308, 64, 603, 150};
constexpr TRect kWMVAudioGroup{308, 156, 603, 256};
constexpr int kNameListLeft = 10, kNameListWidth = 241;
// 603 - 308 - 2 * 10 = 275, which leaves the same margin on both sides of the list.
constexpr int kWMVNameListWidth = kSystemProfileGroup.right - kSystemProfileGroup.left - 2 * kNameListLeft;
// The RealMedia video group holds six rows.
constexpr int kRealRowPitch = 27;

// Finds the first item with exactly this text, or gives -1.
int FindText(const TspSkinComboBox* list, const std::string& text) {
  for (int i = 0; i < list->Items()->Count(); ++i) {
    if (list->Items()->Strings(i) == text) return i;
  }
  return -1;
}

// Gives an empty string when nothing is selected, and the panels store that as the name.
std::string SelectedText(const TspSkinComboBox* list) {
  const int index = list->ItemIndex();
  return index >= 0 && index < list->Items()->Count() ? list->Items()->Strings(index) : std::string();
}

// A library's names run longer than their field ("Older players (Windows Media Video 7), 300 Kbps
// (320 x 240, 15 fps)"), and the panel has no wider room for it: the field's hint reads it whole.
void HintSelectedName(TspSkinComboBox* list) {
  list->SetHint(SelectedText(list));
  list->SetShowHint(true);
}

// A list of the library's names, its hint following the user's choice.
TspSkinComboBox* NameList(TspSkinComboBox* list) {
  // The lambda copies the pointer, so it stays valid after this function returns. Assigning
  // another OnChange to the list would stop its hint from following the choice.
  list->OnChange = [list](TObject*) { HintSelectedName(list); };
  return list;
}

// The first item, then the item of that name when the list holds it.
void SelectName(TspSkinComboBox* list, const std::string& name) {
  // A name the list doesn't hold leaves the first item selected, and the panel later writes that
  // item's name to the profile. With an empty list nothing is selected and the hint is empty.
  if (list->Items()->Count() > 0) list->SetItemIndex(0);
  const int found = FindText(list, name);
  if (found >= 0) list->SetItemIndex(found);
  HintSelectedName(list);
}

// Counterpart of SelectItem below: version 5 in a list of three leaves no selection, and with the
// remembered version as fallback 5 is written back.
int SelectedOr(const TspSkinComboBox* list, int fallback) {
  return list->ItemIndex() >= 0 ? list->ItemIndex() : fallback;
}

void SelectItem(TspSkinComboBox* list, int index) {
  list->SetItemIndex(index >= 0 && index < list->Items()->Count() ? index : -1);
}

}  // namespace

std::span<const PanelListItem> LibraryFrameRates() { return kLibraryFrameRates; }

// Replaces the names and selects the first, so an earlier choice is lost and a profile's name has
// to be selected after this. A null source just empties the list.
void LoadLibraryList(TspSkinComboBox* list, const TStrings* source) {
  Quietly(list, [&] {
    list->Items()->Clear();
    if (source) {
      for (int i = 0; i < source->Count(); ++i) list->Items()->Add(source->Strings(i));
    }
    if (list->Items()->Count() > 0) list->SetItemIndex(0);
  });
  // Refreshed by hand once the list is filled, so the hint doesn't depend on the list's OnChange
  // running.
  HintSelectedName(list);
}

// The 23.97 and the 1 match the frame rate and version that Build selects at the end; change them
// together.
TWMVPanel::TWMVPanel(TComponent* owner, TspSkinData* skin) : TLibraryPanel(owner, skin, pfWMV, "WMV", 23.97, 1) {
  Build();
  InitControls();
}

void TWMVPanel::Build() {
  const PanelLayout& layout = kPanelLayout;
  BuildFrameSize();

  auto* video = AddGroup("WMVVideoGroup", "Video Format", kWMVVideoGroup);
  const int left = layout.videoFieldLeft, width = kWMVVideoFieldWidth;
  int row = layout.rowTop;
  AddLabel(video, "lblWMVFrameRate", "Frame Rate:", layout.labelLeft, row);
  cbFrameRate = AddCombo(video, "cbWMVFrameRate", LibraryFrameRates(), left, row, width);
  row += layout.rowPitch;
  AddLabel(video, "lblWMVVideoBitrate", "Video Bitrate:", layout.labelLeft, row);
  edtVideoBitrate = AddSpin(video, "edtWMVVideoBitrate", left, row, width, 100000, 100, 768, 10);
  AddLabel(video, "lblWMVVideoKbps", "kbps", left + width + layout.unitGap, row);
  row += layout.rowPitch;
  AddLabel(video, "lblWMVVersion", "WMV Version", layout.labelLeft, row);
  // No unit label follows in this row, so the list can be 20 wider than the fields: 170 instead of
  // 150.
  cbWMVVersion = AddCombo(video, "cbWMVVersion", std::span<const char* const>(kWMVVersions), left, row, width + 20);
  row += layout.rowPitch;
  chkWMVUseVBR = AddCheck(video, "chkWMVUseVBR", "Use VBR", left, row, 120);
  row += layout.rowPitch;
  AddLabel(video, "lblWMVVBRQuality", "VBR Quality:", layout.labelLeft, row);
  edtWMVVBRQuality = AddSpin(video, "edtWMVVBRQuality", left, row, width, 100, 1, 90, 3, 1);

  auto* system = AddGroup("WMVSystemProfileGroup", "System Profile", kSystemProfileGroup);
  chkUseSystemProfile = AddCheck(system, "chkUseSystemProfile", "Use System Profile", kNameListLeft, 26, 200);
  cbSystemProfile = NameList(AddCombo(system, "cbSystemProfile", kNameListLeft, 54, kWMVNameListWidth));
  auto* audio = AddGroup("WMVAudioGroup", "Audio Format:", kWMVAudioGroup);
  cbWMVAudioFormat = NameList(AddCombo(audio, "cbWMVAudioFormat", kNameListLeft, layout.rowTop, kWMVNameListWidth));

  cbFrameRate->SetItemIndex(FindValue(LibraryFrameRates(), 23.97));
  cbWMVVersion->SetItemIndex(1);
  chkUseSystemProfile->OnClick = [this](TObject* sender) { UseSystemProfileClick(sender); };
  chkWMVUseVBR->OnClick = [this](TObject* sender) { UseVBRClick(sender); };
}

// Runs the handlers once, so that the enabled states fit the starting values before the user
// clicks anything.
void TWMVPanel::InitControls() {
  FrameSizeChange(cbFrameSize);
  UseSystemProfileClick(chkUseSystemProfile);
}

// The system profile list and the manual settings exclude each other: one side is enabled while
// the other is disabled. The frame rate is not among the controls switched here.
void TWMVPanel::UseSystemProfileClick(TObject*) {
  const bool system = chkUseSystemProfile->Checked();
  cbSystemProfile->SetEnabled(system);
  for (TControl* control : std::initializer_list<TControl*>{cbFrameSize, edtWidth, edtHeight, cbWMVVersion,
                                                            edtVideoBitrate, chkWMVUseVBR, edtWMVVBRQuality,
                                                            cbWMVAudioFormat}) {
    control->SetEnabled(!system);
  }
  // The loop enables the quality field along with the rest, so this has to come after it to
  // disable the field again when VBR is off.
  UseVBRClick(chkWMVUseVBR);
}

void TWMVPanel::UseVBRClick(TObject*) {
  // Testing Enabled as well covers the system profile: it disables the check box, which may still
  // be ticked, and the quality field has to be off then too.
  edtWMVVBRQuality->SetEnabled(chkWMVUseVBR->Enabled() && chkWMVUseVBR->Checked());
}

void TWMVPanel::ProfileToControls(const TWMVProfile& profile) {
  // Kept for ControlsToProfile, which passes them as fallbacks for the frame rate and version
  // combos.
  shownFrameRate_ = profile.FrameRate;
  shownVersion_ = profile.WMV_Version;
  chkUseSystemProfile->SetChecked(profile.UseSystemProfile);
  // Without a system profile the list keeps the selection it has.
  if (profile.UseSystemProfile) SelectName(cbSystemProfile, profile.SystemProfileName);
  ShowSize(profile.Width, profile.Height);
  SelectItem(cbWMVVersion, profile.WMV_Version);
  cbFrameRate->SetItemIndex(FindValue(LibraryFrameRates(), profile.FrameRate));
  edtVideoBitrate->SetValue(profile.VideoBitrate / 1000);
  chkWMVUseVBR->SetChecked(profile.UseVBR);
  // ControlsToProfile stores 0 as the quality when VBR is off, so that number isn't shown; the
  // field gets 90 instead, ready for when the box is ticked.
  edtWMVVBRQuality->SetValue(profile.UseVBR ? profile.VBRVideoQuality : 90);
  SelectName(cbWMVAudioFormat, profile.AudioFormatName);
  // Comes last because the enabled states depend on both check boxes set above; it brings
  // UseVBRClick with it.
  UseSystemProfileClick(chkUseSystemProfile);
}

void TWMVPanel::ControlsToProfile(TWMVProfile& profile) const {
  WriteSize(profile);
  profile.UseSystemProfile = chkUseSystemProfile->Checked();
  // The selected name is written whether or not the system profile box is ticked.
  profile.SystemProfileName = SelectedText(cbSystemProfile);
  profile.WMV_Version = std::uint8_t(SelectedOr(cbWMVVersion, shownVersion_));
  profile.FrameRate = ListValue(cbFrameRate, LibraryFrameRates(), shownFrameRate_);
  profile.VideoBitrate = Kbps(edtVideoBitrate);
  profile.UseVBR = chkWMVUseVBR->Checked();
  profile.VBRVideoQuality = profile.UseVBR ? std::int32_t(edtWMVVBRQuality->Value()) : 0;
  profile.AudioFormatName = SelectedText(cbWMVAudioFormat);
}

// As on the other panel, 11.0 and 0 repeat the frame rate and version that Build selects.
TRealPanel::TRealPanel(TComponent* owner, TspSkinData* skin) : TLibraryPanel(owner, skin, pfReal, "Real", 11.0, 0) {
  Build();
  InitControls();
}

void TRealPanel::Build() {
  const PanelLayout& layout = kPanelLayout;
  BuildFrameSize();

  auto* video = AddGroup("RealVideoGroup", "Video Format", layout.videoGroup);
  const int left = layout.videoFieldLeft, width = layout.videoFieldWidth;
  const int unitLeft = left + width + layout.unitGap;
  int row = layout.rowTop;
  AddLabel(video, "lblRealFrameRate", "Frame Rate:", layout.labelLeft, row);
  cbFrameRate = AddCombo(video, "cbRealFrameRate", LibraryFrameRates(), left, row, width);
  row += kRealRowPitch;
  AddLabel(video, "lblRealVideoBitrate", "Video Bitrate:", layout.labelLeft, row);
  edtVideoBitrate = AddSpin(video, "edtRealVideoBitrate", left, row, width, 100000, 50, 768, 10);
  AddLabel(video, "lblRealVideoKbps", "kbps", unitLeft, row);
  row += kRealRowPitch;
  AddLabel(video, "lblRealVersion", "Real Version", layout.labelLeft, row);
  cbRealVideoCodec =
      AddCombo(video, "cbRealVideoCodec", std::span<const char* const>(kRealVersions), left, row, width + 48);
  row += kRealRowPitch;
  rbRealUseCBR = AddRadio(video, "rbRealUseCBR", "Use CBR", layout.labelLeft, row, 92, 1, true);
  rbRealUseVBR = AddRadio(video, "rbRealUseVBR", "Use VBR", left, row, 92, 1, false);
  row += kRealRowPitch;
  AddLabel(video, "lblRealMaxBitrate", "Max Bitrate:", layout.labelLeft, row);
  edtRealVideoVBRMaxBitrate = AddSpin(video, "edtRealVideoVBRMaxBitrate", left, row, width, 100000, 50, 1500, 10);
  AddLabel(video, "lblRealMaxKbps", "kbps", unitLeft, row);
  row += kRealRowPitch;
  chkRealVideoNoiseReduction =
      AddCheck(video, "chkRealVideoNoiseReduction", "Video Noise Reduction", layout.labelLeft, row, 200);

  auto* audio = AddGroup("RealAudioGroup", "Audio Format:", layout.audioGroup);
  cbRealAudioFormat = NameList(AddCombo(audio, "cbRealAudioFormat", kNameListLeft, layout.rowTop, kNameListWidth));

  cbFrameRate->SetItemIndex(FindValue(LibraryFrameRates(), 11.0));
  cbRealVideoCodec->SetItemIndex(kRealVideo8);
  cbRealVideoCodec->OnChange = [this](TObject* sender) { VideoCodecChange(sender); };
  // One handler serves both radios and, below, the bitrate field, since it works out the mode from
  // the controls each time.
  rbRealUseCBR->OnClick = rbRealUseVBR->OnClick = [this](TObject* sender) { UseCBRClick(sender); };
  edtVideoBitrate->OnChange = [this](TObject* sender) { UseCBRClick(sender); };
}

void TRealPanel::InitControls() {
  FrameSizeChange(cbFrameSize);
  VideoCodecChange(cbRealVideoCodec);
}

// Real Video 8 allows constant bitrate only, so both radios are locked with CBR checked. Going
// back to a later version unlocks them but leaves CBR checked, even if VBR was chosen before.
void TRealPanel::VideoCodecChange(TObject*) {
  if (cbRealVideoCodec->ItemIndex() == kRealVideo8) {
    rbRealUseCBR->SetEnabled(false);
    rbRealUseVBR->SetEnabled(false);
    rbRealUseCBR->SetChecked(true);
  } else {
    rbRealUseCBR->SetEnabled(true);
    rbRealUseVBR->SetEnabled(true);
  }
  // The else branch changes which radios are enabled but checks neither, so the bitrate fields are
  // brought into line by this call.
  UseCBRClick(rbRealUseCBR);
}

void TRealPanel::UseCBRClick(TObject*) {
  // RealVideo 8 keeps the edit off whatever the radios say.
  FollowBitrateMode(rbRealUseVBR->Enabled() && rbRealUseVBR->Checked(), edtVideoBitrate, edtRealVideoVBRMaxBitrate,
                    nullptr, typedRange_);
}

void TRealPanel::ProfileToControls(const TRealProfile& profile) {
  shownFrameRate_ = profile.FrameRate;
  shownVersion_ = profile.RealVersion;
  ShowSize(profile.Width, profile.Height);
  // The version's handler is called at the end, when the radios and bitrates hold this profile's
  // values. Running it here would apply the new version to the previous profile's settings.
  Quietly(cbRealVideoCodec, [&] { SelectItem(cbRealVideoCodec, profile.RealVersion); });
  cbFrameRate->SetItemIndex(FindValue(LibraryFrameRates(), profile.FrameRate));
  edtVideoBitrate->SetValue(profile.VideoBitrate / 1000);
  chkRealVideoNoiseReduction->SetChecked(profile.VideoNoiseReduction);
  if (profile.UseVBR) {
    rbRealUseVBR->SetChecked(true);
    edtRealVideoVBRMaxBitrate->SetValue(profile.VideoVBRMaxBitrate / 1000);
  } else {
    rbRealUseCBR->SetChecked(true);
    // Without VBR the maximum follows the video bitrate, the same rule ControlsToProfile uses when
    // it writes.
    edtRealVideoVBRMaxBitrate->SetValue(profile.VideoBitrate / 1000);
  }
  SelectName(cbRealAudioFormat, profile.AudioFormatName);
  // Setting the fields above can run UseCBRClick, which hands typedRange_ on. Clearing the flag
  // after them and before the last call keeps earlier values from carrying over into this profile.
  typedRange_.held = false;
  // With Real Video 8 this checks CBR even if the profile asked for VBR, so UseVBR is then written
  // back as false.
  VideoCodecChange(cbRealVideoCodec);
}

void TRealPanel::ControlsToProfile(TRealProfile& profile) const {
  WriteSize(profile);
  profile.RealVersion = std::uint8_t(SelectedOr(cbRealVideoCodec, shownVersion_));
  profile.FrameRate = ListValue(cbFrameRate, LibraryFrameRates(), shownFrameRate_);
  profile.VideoBitrate = Kbps(edtVideoBitrate);
  profile.UseVBR = rbRealUseVBR->Checked();
  // With CBR the maximum is written as the video bitrate: 768 in that field sets both, whatever
  // the maximum field holds.
  profile.VideoVBRMaxBitrate = profile.UseVBR ? Kbps(edtRealVideoVBRMaxBitrate) : Kbps(edtVideoBitrate);
  profile.VideoNoiseReduction = chkRealVideoNoiseReduction->Checked();
  profile.AudioFormatName = SelectedText(cbRealAudioFormat);
}

}  // namespace tarnwick
