// The AVI, MPEG, MP4, MOV and FLV settings panels: their item tables, layout, handlers and the
// moves between panel and profile.
#include "app/FormatPanels.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/CodecEngineProfiles.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/StdLabel.h"

namespace tarnwick {

namespace {

// The frame-size tables: the shared 16 presets with the extra rows of MP4, MOV and FLV (368 x 208)
// and of MPEG (480 x 480, 480 x 576) after 352 x 288.
constexpr FrameSizePreset kAVISizes[] = {
    {"80 x 60", 80, 60},          {"96 x 72", 96, 72},           {"128 x 96(SQCIF)", 128, 96},
    {"160 x 120", 160, 120},      {"176 x 120", 176, 120},       {"176 x 144 (QCIF)", 176, 144},
    {"192 x 144", 192, 144},      {"240 x 180", 240, 180},       {"320 x 200", 320, 200},
    {"320 x 240(QVGA)", 320, 240}, {"352 x 240", 352, 240},      {"352 x 288 (CIF)", 352, 288},
    {"640 x 480(VGA)", 640, 480}, {"720 x 480", 720, 480},       {"720 x 576", 720, 576},
    {"800 x 600(SVGA)", 800, 600}};
// List items are added in table order and read back by index, so a row's position ties its text to
// its size. 368 x 208 is row 12 here, and the later presets stand one row lower than in the AVI
// table.
constexpr FrameSizePreset kMP4Sizes[] = {
    {"80 x 60", 80, 60},          {"96 x 72", 96, 72},           {"128 x 96(SQCIF)", 128, 96},
    {"160 x 120", 160, 120},      {"176 x 120", 176, 120},       {"176 x 144 (QCIF)", 176, 144},
    {"192 x 144", 192, 144},      {"240 x 180", 240, 180},       {"320 x 200", 320, 200},
    {"320 x 240(QVGA)", 320, 240}, {"352 x 240", 352, 240},      {"352 x 288 (CIF)", 352, 288},
    {"368 x 208", 368, 208},      {"640 x 480(VGA)", 640, 480},  {"720 x 480", 720, 480},
    {"720 x 576", 720, 576},      {"800 x 600(SVGA)", 800, 600}};
// 480 x 480 and 480 x 576 take rows 12 and 13, so 640 x 480 is row 14 here but row 12 in the AVI
// table. An index has a meaning only together with its own table.
constexpr FrameSizePreset kMPEGSizes[] = {
    {"80 x 60", 80, 60},          {"96 x 72", 96, 72},           {"128 x 96(SQCIF)", 128, 96},
    {"160 x 120", 160, 120},      {"176 x 120", 176, 120},       {"176 x 144 (QCIF)", 176, 144},
    {"192 x 144", 192, 144},      {"240 x 180", 240, 180},       {"320 x 200", 320, 200},
    {"320 x 240(QVGA)", 320, 240}, {"352 x 240", 352, 240},      {"352 x 288 (CIF)", 352, 288},
    {"480 x 480", 480, 480},      {"480 x 576", 480, 576},       {"640 x 480(VGA)", 640, 480},
    {"720 x 480", 720, 480},      {"720 x 576", 720, 576},       {"800 x 600(SVGA)", 800, 600}};
// 3GP's presets, the table its frame-size lists pick from by index.
constexpr FrameSizePreset k3GPSizes[] = {{"128 x 96(SQCIF)", 128, 96}, {"160 x 120", 160, 120},
                                         {"176 x 144 (QCIF)", 176, 144}, {"220 x 176", 220, 176},
                                         {"240 x 192", 240, 192},       {"320 x 240(QVGA)", 320, 240},
                                         {"352 x 288 (CIF)", 352, 288}};
// Added after the presets, so its index equals the number of presets; FrameSizeChange and
// SizeChange rely on that.
constexpr const char* kCustom = "Custom";
// Looked up by its exact text when the list is built, so each size table needs a row spelled just
// like this. It agrees with the 320 and 240 the size edits start with.
constexpr const char* kInitialSize = "320 x 240(QVGA)";

constexpr PanelListItem kAVIFrameRates[] = {
    {"1.0 fps", 1.0},     {"2.0 fps", 2.0},     {"3.0 fps", 3.0},     {"5.0 fps", 5.0},     {"10.00 fps", 10.0},
    {"12.00 fps", 12.0},  {"15.00 fps", 15.0},  {"20.00 fps", 20.0},  {"23.97 fps", 23.97}, {"24.00 fps", 24.0},
    {"25.00 fps", 25.0},  {"29.97 fps", 29.97}, {"30.00 fps", 30.0}};
constexpr PanelListItem kMPEGFrameRates[] = {
    {"23.97 fps", 23.97}, {"24.00 fps", 24.0}, {"25.00 fps", 25.0}, {"29.97 fps", 29.97}, {"30.00 fps", 30.0}};
constexpr PanelListItem kMP4FrameRates[] = {
    {"1.0 fps", 1.0},     {"2.0 fps", 2.0},     {"3.0 fps", 3.0},     {"5.0 fps", 5.0},       {"10.00 fps", 10.0},
    {"12.00 fps", 12.0},  {"14.985 fps", 14.985}, {"15.00 fps", 15.0}, {"20.00 fps", 20.0},  {"23.97 fps", 23.97},
    {"24.00 fps", 24.0},  {"25.00 fps", 25.0},  {"29.97 fps", 29.97}, {"30.00 fps", 30.0}};
constexpr PanelListItem kFLVFrameRates[] = {
    {"10.00 fps", 10.0}, {"12.00 fps", 12.0}, {"14.985 fps", 14.985}, {"15.00 fps", 15.0}, {"20.00 fps", 20.0},
    {"24.00 fps", 24.0}, {"25.00 fps", 25.0}, {"29.97 fps", 29.97},   {"30.00 fps", 30.0}};

// Highest first, unlike the bitrate tables, so the starting index 1 means 44100 Hz and 0 means
// 48000 Hz.
constexpr PanelListItem kAVIFrequencies[] = {{"48000 Hz", 48000}, {"44100 Hz", 44100}, {"32000 Hz", 32000},
                                             {"24000 Hz", 24000}, {"22050 Hz", 22050}, {"16000 Hz", 16000},
                                             {"11025 Hz", 11025}, {"8000 Hz", 8000}};
constexpr PanelListItem kMPEGFrequencies[] = {{"48000 Hz", 48000}, {"44100 Hz", 44100}, {"32000 Hz", 32000}};

// Values are in bits per second, as the profiles store them; only the text is in kbps.
constexpr PanelListItem kAVIAudioBitrates[] = {
    {"64 kbps", 64000},   {"80 kbps", 80000},   {"96 kbps", 96000},   {"112 kbps", 112000},
    {"128 kbps", 128000}, {"160 kbps", 160000}, {"192 kbps", 192000}, {"224 kbps", 224000},
    {"256 kbps", 256000}, {"320 kbps", 320000}, {"384 kbps", 384000}};
constexpr PanelListItem kMPEGAudioBitrates[] = {
    {"32 kbps", 32000},   {"48 kbps", 48000},   {"56 kbps", 56000},   {"64 kbps", 64000},   {"80 kbps", 80000},
    {"96 kbps", 96000},   {"112 kbps", 112000}, {"128 kbps", 128000}, {"160 kbps", 160000}, {"192 kbps", 192000},
    {"224 kbps", 224000}, {"256 kbps", 256000}, {"320 kbps", 320000}, {"384 kbps", 384000}, {"448 kbps", 448000}};
constexpr PanelListItem kMP4AudioBitrates[] = {
    {"32 kbps", 32000},   {"48 kbps", 48000},   {"56 kbps", 56000},   {"64 kbps", 64000},   {"80 kbps", 80000},
    {"96 kbps", 96000},   {"112 kbps", 112000}, {"128 kbps", 128000}, {"160 kbps", 160000}, {"192 kbps", 192000},
    {"224 kbps", 224000}, {"256 kbps", 256000}, {"320 kbps", 320000}, {"384 kbps", 384000}};
constexpr PanelListItem kFLVAudioBitrates[] = {
    {"64 kbps", 64000},   {"80 kbps", 80000},   {"96 kbps", 96000},   {"112 kbps", 112000}, {"128 kbps", 128000},
    {"160 kbps", 160000}, {"192 kbps", 192000}, {"224 kbps", 224000}, {"256 kbps", 256000}};

// The position is the codec number stored in the profile, so reordering would change what saved
// profiles mean. H264 stands at 7, which the AVI row of kTables repeats as its h264Item.
constexpr const char* kAVICodecs[] = {"MPEG4",      "DIVX",        "XVID", "MSMPEG4 V1", "MSMPEG4 V2",
                                      "MSMPEG4 V3", "Motion JPEG", "H264", "ZLIB",       "Uncompressed"};
// Also stored by position; H264(AVC) is item 3 both here and in the MOV list, matching h264Item in
// their rows.
constexpr const char* kMP4Codecs[] = {"MPEG4", "DIVX", "XVID", "H264(AVC)"};
constexpr const char* kMOVCodecs[] = {"MPEG4", "DIVX", "XVID", "H264(AVC)", "Motion JPEG", "Sorenson 1"};
// A list for display: the FLV moves neither read a codec number from the profile nor write one.
constexpr const char* kFLVCodecs[] = {"Sorenson Spark"};
// Stored by position too. AudioCodecChange depends on PCM, ADPCM, A-LAW and U-LAW being items 1 to
// 4.
constexpr const char* kAVIAudioCodecs[] = {"MP3", "PCM", "ADPCM", "A-LAW", "U-LAW", "AC3", "MP2", "OGG Vorbis", "AAC"};
constexpr const char* kMPEGAudioTypes[] = {"MPEG-1 Audio Layer2", "AC3"};
// The channel count is the item index plus one.
constexpr const char* kChannels[] = {"1 (Mono)", "2 (Stereo)"};

// What one format's panel holds and starts with.
struct PanelTable {
  TProfileFormat format;
  const char* prefix;  // the format in the component names
  std::span<const FrameSizePreset> sizes;
  std::span<const PanelListItem> frameRates;
  // An index into frameRates, not a rate: 8 in the AVI row gives 23.97 fps. Build uses this and
  // the other starting indexes without a range check, so each must lie inside its own table.
  int frameRateInitial;
  const char* videoGroup;
  const char* codecLabel;  // null: MPEG's version radios instead
  std::span<const char* const> codecs;
  // The index in codecs whose choice makes the size edits step by 16 instead of 2.
  int h264Item;  // -1: none
  // When true, Build adds the CBR and VBR radios and the maximum and minimum edits. The other
  // methods tell the two kinds of panel apart by testing the radio pointers for null.
  bool bitrateMode;
  const char* audioCodecLabel;  // null: no audio codec or type list
  std::span<const char* const> audioCodecs;
  std::span<const PanelListItem> frequencies;
  int frequencyInitial;
  std::span<const PanelListItem> audioBitrates;
  int audioBitrateInitial;
};

// One row per format that TFormatPanel serves. MP4, MOV and FLV share the size table and the AVI
// frequencies; a change to a shared table therefore reaches several panels.
const PanelTable kTables[] = {
    {pfAVI, "AVI", kAVISizes, kAVIFrameRates, 8, "Video Format:", "Video Codec:", kAVICodecs, 7, true, "Audio Codec:",
     kAVIAudioCodecs, kAVIFrequencies, 1, kAVIAudioBitrates, 4},
    {pfMPEG, "MPEG", kMPEGSizes, kMPEGFrameRates, 0, "Video Format", nullptr, {}, -1, true, "Audio Type:",
     kMPEGAudioTypes, kMPEGFrequencies, 1, kMPEGAudioBitrates, 10},
    {pfMP4, "MP4", kMP4Sizes, kMP4FrameRates, 9, "Video Format", "Video Codec", kMP4Codecs, 3, true, nullptr, {},
     kAVIFrequencies, 0, kMP4AudioBitrates, 7},
    {pfMOV, "MOV", kMP4Sizes, kMP4FrameRates, 9, "Video Format", "Video Codec", kMOVCodecs, 3, false, nullptr, {},
     kAVIFrequencies, 0, kMP4AudioBitrates, 7},
    {pfFLV, "FLV", kMP4Sizes, kFLVFrameRates, 0, "Video Format", "Video Codec", kFLVCodecs, -1, false, nullptr, {},
     kAVIFrequencies, 0, kFLVAudioBitrates, 4},
};

// A format without a row gets the AVI table, so the result is always a valid reference.
const PanelTable& TableOf(TProfileFormat format) {
  for (const PanelTable& table : kTables) {
    if (table.format == format) return table;
  }
  return kTables[0];
}


}  // namespace

// The same span fills the size list and later turns an item index back into a size, so both uses
// must ask for the same format. 3GP, WMV and Real have no row in kTables and are answered here.
std::span<const FrameSizePreset> FrameSizePresets(TProfileFormat format) {
  switch (format) {
    case pf3GP: return k3GPSizes;
    case pfWMV:
    case pfReal: return kAVISizes;
    default: return TableOf(format).sizes;
  }
}

// Turns the selected item into its value. With nothing selected the fallback is returned: callers
// pass the number last shown, so a profile value that has no item, such as 18 fps, is written back
// unchanged instead of being lost.
double ListValue(const TspSkinComboBox* list, std::span<const PanelListItem> items, double fallback) {
  const int index = list->ItemIndex();
  return index >= 0 && std::size_t(index) < items.size() ? items[std::size_t(index)].value : fallback;
}

// The reverse of ListValue. The result -1 goes straight to SetItemIndex and leaves the list
// without a selection.
int FindValue(std::span<const PanelListItem> items, double value) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].value == value) return int(i);
  }
  return -1;
}

std::int32_t Kbps(const TspSkinSpinEdit* edit) { return std::int32_t(std::trunc(edit->Value()) * 1000); }

TSettingsPanel::TSettingsPanel(TComponent* owner, TspSkinData* skin, TProfileFormat format, std::string prefix,
                               const std::string& name)
    : TspSkinPanel(owner), format_(format), skin_(skin), prefix_(std::move(prefix)) {
  // Reads the member prefix_, because the parameter has already been moved from.
  SetName(name.empty() ? prefix_ + "Panel" : name);
  SetBorderStyle(TspSkinBorderStyle::bvNone);
  SetCaption("");
  SetSkinData(skin);
  SetBounds(0, 0, kFormatPanelWidth, kFormatPanelHeight);
}

// The control is owned by the panel's owner and only parented to the panel. Names therefore share
// one space with the controls of the other panels under that owner, which is why callers put the
// format's prefix in them.
TspSkinGroupBox* TSettingsPanel::AddGroup(const std::string& name, const char* caption, TRect bounds) {
  auto* box = new TspSkinGroupBox(Owner());
  box->SetName(name);
  box->SetSkinData(skin_);
  box->SetCaption(caption);
  box->SetBoundsRect(bounds);
  box->SetParent(this);
  return box;
}

TspSkinStdLabel* TSettingsPanel::AddLabel(TWinControl* parent, const std::string& name, const char* caption, int left,
                                          int top) {
  auto* label = new TspSkinStdLabel(Owner());
  label->SetName(name);
  label->SetSkinData(skin_);
  label->SetAutoSize(true);
  label->SetCaption(caption);
  label->SetLeft(left);
  // Callers pass the top of the row, the same number they give the field beside it; the label is
  // set 3 pixels lower within the row.
  label->SetTop(top + 3);
  label->SetParent(parent);
  return label;
}

TspSkinComboBox* TSettingsPanel::AddCombo(TWinControl* parent, const std::string& name, int left, int top,
                                          int width) {
  auto* combo = new TspSkinComboBox(Owner());
  combo->SetName(name);
  combo->SetStyle(spcbFixedStyle);
  combo->SetSkinData(skin_);
  combo->SetBounds(left, top, width, kPanelLayout.rowHeight);
  combo->SetParent(parent);
  combo->SetDropDownCount(16);
  return combo;
}

// Keeps the order of the table, so that ItemIndex can be used as an index into the same items by
// ListValue and FindValue.
TspSkinComboBox* TSettingsPanel::AddCombo(TWinControl* parent, const std::string& name,
                                          std::span<const PanelListItem> items, int left, int top, int width) {
  TspSkinComboBox* combo = AddCombo(parent, name, left, top, width);
  for (const PanelListItem& item : items) combo->Items()->Add(item.text);
  return combo;
}

TspSkinComboBox* TSettingsPanel::AddCombo(TWinControl* parent, const std::string& name,
                                          std::span<const char* const> items, int left, int top, int width) {
  TspSkinComboBox* combo = AddCombo(parent, name, left, top, width);
  for (const char* item : items) combo->Items()->Add(item);
  return combo;
}

// The step given here is only the starting one: VideoCodecChange replaces the Increment of the
// size edits, and SizeEditExit rounds to whatever it is at that moment.
TspSkinSpinEdit* TSettingsPanel::AddSpin(TWinControl* parent, const std::string& name, int left, int top, int width,
                                         double max, double step, double initial, int maxLength, double min) {
  auto* spin = new TspSkinSpinEdit(Owner());
  spin->SetName(name);
  spin->SetSkinData(skin_);
  spin->SetBounds(left, top, width, kPanelLayout.rowHeight);
  spin->SetMinValue(min);
  spin->SetMaxValue(max);
  spin->Increment = step;
  spin->SetMaxLength(maxLength);
  spin->SimpleSetValue(initial);
  spin->SetParent(parent);
  return spin;
}

// Radios with different group indexes are independent though they share a parent: in the video
// group, 1 joins CBR with VBR and 2 joins MPEG1 with MPEG2.
TspSkinCheckRadioBox* TSettingsPanel::AddRadio(TWinControl* parent, const std::string& name, const char* caption,
                                               int left, int top, int width, int groupIndex, bool checked) {
  auto* radio = new TspSkinCheckRadioBox(Owner());
  radio->SetName(name);
  radio->SetSkinData(skin_);
  radio->SetRadio(true);
  radio->SetFlat(true);
  radio->GroupIndex = groupIndex;
  radio->SetCaption(caption);
  radio->SetBounds(left, top, width, kPanelLayout.rowHeight);
  radio->SetParent(parent);
  // Set last, when the radio already has its group and its parent.
  radio->SetChecked(checked);
  return radio;
}

TspSkinCheckRadioBox* TSettingsPanel::AddCheck(TWinControl* parent, const std::string& name, const char* caption,
                                               int left, int top, int width) {
  auto* check = new TspSkinCheckRadioBox(Owner());
  check->SetName(name);
  check->SetSkinData(skin_);
  check->SetFlat(true);
  check->SetCaption(caption);
  check->SetBounds(left, top, width, kPanelLayout.rowHeight);
  check->SetParent(parent);
  return check;
}

// Creates the size list and the two edits, which then follow each other: choosing a preset fills
// the edits through FrameSizeChange, and typing a size selects the preset through SizeChange.
void TSettingsPanel::BuildFrameSize() {
  auto* sizes = AddGroup(prefix_ + "FrameSizeGroup", "Frame Size", kPanelLayout.sizeGroup);
  const int top = kPanelLayout.sizeRowTop;
  cbFrameSize = AddCombo(sizes, "cb" + prefix_ + "FrameSize", 10, top, 190);
  for (const FrameSizePreset& preset : FrameSizePresets(format_)) cbFrameSize->Items()->Add(preset.text);
  cbFrameSize->Items()->Add(kCustom);
  AddLabel(sizes, "lbl" + prefix_ + "Width", "Width:", 224, top);
  edtWidth = AddSpin(sizes, "edt" + prefix_ + "Width", 272, top, 100, 10000, 2, 320, 10);
  AddLabel(sizes, "lbl" + prefix_ + "Height", "Height:", 400, top);
  edtHeight = AddSpin(sizes, "edt" + prefix_ + "Height", 452, top, 100, 10000, 2, 240, 10);
  // Selected before the handlers are attached, so this first choice runs none of them.
  cbFrameSize->SetItemIndex(cbFrameSize->Items()->IndexOf(kInitialSize));
  cbFrameSize->OnChange = [this](TObject* sender) { FrameSizeChange(sender); };
  edtWidth->OnChange = edtHeight->OnChange = [this](TObject* sender) { SizeChange(sender); };
  edtWidth->OnEditExit = edtHeight->OnEditExit = [this](TObject* sender) { SizeEditExit(sender); };
}

void TSettingsPanel::WriteSize(TVideoProfile& profile) const {
  profile.Width = std::int32_t(std::trunc(edtWidth->Value()));
  profile.Height = std::int32_t(std::trunc(edtHeight->Value()));
}

TFormatPanel::TFormatPanel(TComponent* owner, TspSkinData* skin, TProfileFormat format)
    : TSettingsPanel(owner, skin, format, TableOf(format).prefix) {
  // Build must come first, as InitControls uses the controls it creates.
  Build();
  InitControls();
}

// Lays out one panel from its table row, moving down by rowPitch for each line. Controls that the
// row leaves out are not created, so the other methods test their pointers or the format before
// using them.
void TFormatPanel::Build() {
  const PanelTable& table = TableOf(Format());
  const std::string prefix = table.prefix;
  BuildFrameSize();

  // Video.
  auto* video = AddGroup(prefix + "VideoGroup", table.videoGroup, kPanelLayout.videoGroup);
  const int fieldLeft = kPanelLayout.videoFieldLeft, fieldWidth = kPanelLayout.videoFieldWidth;
  const int unitLeft = fieldLeft + fieldWidth + kPanelLayout.unitGap;
  int row = kPanelLayout.rowTop;
  if (table.codecLabel) {
    AddLabel(video, "lbl" + prefix + "VideoCodec", table.codecLabel, kPanelLayout.labelLeft, row);
    cbVideoCodec = AddCombo(video, "cb" + prefix + "VideoCodec", table.codecs, fieldLeft, row, fieldWidth);
  } else {
    // With no codec label the first line holds the version radios instead, and cbVideoCodec is not
    // created.
    AddLabel(video, "lbl" + prefix + "Version", "MPEG Version", kPanelLayout.labelLeft, row);
    rbMPEG1 = AddRadio(video, "rbMPEG1", "MPEG1", fieldLeft, row, 76, 2, false);
    rbMPEG2 = AddRadio(video, "rbMPEG2", "MPEG2", fieldLeft + 84, row, 76, 2, true);
  }
  row += kPanelLayout.rowPitch;
  AddLabel(video, "lbl" + prefix + "FrameRate", "Frame Rate:", kPanelLayout.labelLeft, row);
  cbFrameRate = AddCombo(video, "cb" + prefix + "FrameRate", table.frameRates, fieldLeft, row, fieldWidth);
  row += kPanelLayout.rowPitch;
  AddLabel(video, "lbl" + prefix + "VideoBitrate", "Video Bitrate:", kPanelLayout.labelLeft, row);
  edtVideoBitrate = AddSpin(video, "edt" + prefix + "VideoBitrate", fieldLeft, row, fieldWidth, 100000, 50, 1500, 10);
  AddLabel(video, "lbl" + prefix + "VideoKbps", "kbps", unitLeft, row);
  if (table.bitrateMode) {
    row += kPanelLayout.rowPitch;
    rbUseCBR = AddRadio(video, "rb" + prefix + "UseCBR", "Use CBR", kPanelLayout.labelLeft, row, 92, 1, true);
    rbUseVBR = AddRadio(video, "rb" + prefix + "UseVBR", "Use VBR", fieldLeft, row, 92, 1, false);
    row += kPanelLayout.rowPitch;
    AddLabel(video, "lbl" + prefix + "MaxMinBitrate", "Max/Min Bitrate:", kPanelLayout.labelLeft, row);
    // Two edits share one field's width with 6 pixels between them. For a width of 160 each gets
    // 77, and the second starts at 160 - 77 = 83, which is 6 past the end of the first.
    const int half = (fieldWidth - 6) / 2;
    edtVideoVBRMaxBitrate =
        AddSpin(video, "edt" + prefix + "VideoVBRMaxBitrate", fieldLeft, row, half, 100000, 50, 1500, 10);
    edtVideoVBRMinBitrate =
        AddSpin(video, "edt" + prefix + "VideoVBRMinBitrate", fieldLeft + fieldWidth - half, row, half, 100000, 50, 1500, 10);
    AddLabel(video, "lbl" + prefix + "VBRKbps", "kbps", unitLeft, row);
  }

  // Audio.
  auto* audio = AddGroup(prefix + "AudioGroup", "Audio Format:", kPanelLayout.audioGroup);
  const int audioLeft = kPanelLayout.audioFieldLeft, audioWidth = kPanelLayout.audioFieldWidth;
  // The audio group has its own coordinates, so the rows start again from the top.
  row = kPanelLayout.rowTop;
  if (table.audioCodecLabel) {
    // These two names do not follow the pattern of prefix and field used for the other controls.
    const std::string name = Format() == pfAVI ? "cbAVI_AudioCodec" : "cbMPEGAudioType";
    AddLabel(audio, "lbl" + prefix + "AudioCodec", table.audioCodecLabel, kPanelLayout.labelLeft, row);
    cbAudioCodec = AddCombo(audio, name, table.audioCodecs, audioLeft, row, audioWidth);
    row += kPanelLayout.rowPitch;
  }
  AddLabel(audio, "lbl" + prefix + "Channels", "Channels:", kPanelLayout.labelLeft, row);
  cbChannels = AddCombo(audio, "cb" + prefix + "Channels", std::span<const char* const>(kChannels), audioLeft, row, audioWidth);
  row += kPanelLayout.rowPitch;
  AddLabel(audio, "lbl" + prefix + "Frequency", "Frequency:", kPanelLayout.labelLeft, row);
  cbFrequency = AddCombo(audio, "cb" + prefix + "Frequency", table.frequencies, audioLeft, row, audioWidth);
  row += kPanelLayout.rowPitch;
  AddLabel(audio, "lbl" + prefix + "AudioBitrate", "Audio Bitrate:", kPanelLayout.labelLeft, row);
  cbAudioBitrate = AddCombo(audio, "cb" + prefix + "AudioBitrate", table.audioBitrates, audioLeft, row, audioWidth);

  // The description's choices.
  cbFrameRate->SetItemIndex(table.frameRateInitial);
  if (cbVideoCodec) cbVideoCodec->SetItemIndex(0);
  if (cbAudioCodec) cbAudioCodec->SetItemIndex(0);
  cbChannels->SetItemIndex(1);
  cbFrequency->SetItemIndex(table.frequencyInitial);
  cbAudioBitrate->SetItemIndex(table.audioBitrateInitial);
  // Seeds the fallbacks with the values just selected, so they are defined before a profile is
  // shown. For AVI that is 23.97 fps, 44100 Hz, 2 channels and 128000; the 2 belongs to channel
  // item 1.
  shown_ = Shown{table.frameRates[std::size_t(table.frameRateInitial)].value,
                 std::int32_t(table.frequencies[std::size_t(table.frequencyInitial)].value), 2,
                 std::int32_t(table.audioBitrates[std::size_t(table.audioBitrateInitial)].value)};

  // The handlers are attached after the starting choices are made; InitControls then runs them
  // once on purpose.
  if (cbVideoCodec) cbVideoCodec->OnChange = [this](TObject* sender) { VideoCodecChange(sender); };
  if (rbUseCBR) {
    rbUseCBR->OnClick = rbUseVBR->OnClick = [this](TObject* sender) { UseCBRClick(sender); };
    // The bitrate edit shares the mode handler because in CBR mode the maximum has to follow each
    // change of the bitrate.
    edtVideoBitrate->OnChange = [this](TObject* sender) { UseCBRClick(sender); };
  }
  if (Format() == pfAVI) cbAudioCodec->OnChange = [this](TObject* sender) { AudioCodecChange(sender); };
}

// Runs the handlers by hand so that sizes, steps and enabled states agree with the current
// selections. The profile editor calls it again on its panels before it fills its profile list, so
// it has to stand being repeated.
void TFormatPanel::InitControls() {
  FrameSizeChange(cbFrameSize);
  if (cbVideoCodec) VideoCodecChange(cbVideoCodec);
  if (rbUseCBR) UseCBRClick(rbUseCBR);
  if (Format() == pfAVI) AudioCodecChange(cbAudioCodec);
}

void TSettingsPanel::FrameSizeChange(TObject*) {
  const auto sizes = FrameSizePresets(format_);
  const int index = cbFrameSize->ItemIndex();
  // No selection leaves the typed size alone.
  if (index < 0) return;
  // The one index past the presets is "Custom", which has no size of its own to look up.
  const bool preset = std::size_t(index) < sizes.size();
  const int width = preset ? sizes[std::size_t(index)].width : 0;
  const int height = preset ? sizes[std::size_t(index)].height : 0;
  // Written through Quietly because SizeChange, if it ran between the two writes, would compare
  // the new width with the old height and move the list to another item.
  Quietly(edtWidth, [&] { edtWidth->SetValue(width); });
  Quietly(edtHeight, [&] { edtHeight->SetValue(height); });
}

// Looks for the preset that has both numbers. 368 x 208 selects row 12 on the MP4 panel; the AVI
// table has no such row, so there the index stays 16, which is "Custom".
void TSettingsPanel::SizeChange(TObject*) {
  const auto sizes = FrameSizePresets(format_);
  const int width = int(std::trunc(edtWidth->Value())), height = int(std::trunc(edtHeight->Value()));
  int index = int(sizes.size());  // "Custom"
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].width == width && sizes[i].height == height) {
      index = int(i);
      break;
    }
  }
  Quietly(cbFrameSize, [&] { cbFrameSize->SetItemIndex(index); });
}

// Rounds a typed size down to a multiple of the edit's current step: with step 16, 330 becomes 330
// / 16 * 16 = 320. This waits until the edit is left, so that a half-typed number is not altered.
void TSettingsPanel::SizeEditExit(TObject* sender) {
  auto* edit = dynamic_cast<TspSkinSpinEdit*>(sender);
  if (!edit) return;
  const auto value = std::int64_t(std::trunc(edit->Value()));
  // At least 1, since a step below 1 would truncate to 0 and the remainder below would divide by
  // zero.
  const auto step = std::max<std::int64_t>(1, std::int64_t(std::trunc(edit->Increment)));
  if (value % step != 0) edit->SetValue(double(value / step * step));
}

void TFormatPanel::VideoCodecChange(TObject*) {
  const int h264 = TableOf(Format()).h264Item;
  // The test for a negative h264 comes first: it keeps the list pointer unused where there is no
  // such codec, and keeps an empty selection, also -1, from counting as a match. Only the step
  // changes here; a size already typed is rounded when its edit is next left.
  const double step = h264 >= 0 && cbVideoCodec->ItemIndex() == h264 ? 16 : 2;
  edtWidth->Increment = step;
  edtHeight->Increment = step;
}

// Switches the maximum and minimum between following the bitrate and being typed. Leaving VBR at
// 3000/500 with a bitrate of 1500 stores the pair in typed and shows 1500/0; going back to VBR
// restores 3000/500. The min pointer may be null.
void TSettingsPanel::FollowBitrateMode(bool variable, const TspSkinSpinEdit* bitrate, TspSkinSpinEdit* max,
                                       TspSkinSpinEdit* min, TypedRange& typed) {
  // The enabled state of max serves as the memory of the previous mode, so it must be read before
  // it is set at the end.
  const bool wasVariable = max->Enabled();
  // Saved before the next lines overwrite the numbers, and only on the actual change: repeated
  // calls in CBR mode would otherwise store the followed values over the typed ones.
  if (wasVariable && !variable) typed = TypedRange{max->Value(), min ? min->Value() : 0, true};
  if (!variable) {
    Quietly(max, [&] { max->SetValue(bitrate->Value()); });
    if (min) Quietly(min, [&] { min->SetValue(0); });
  } else if (!wasVariable && typed.held) {
    Quietly(max, [&] { max->SetValue(typed.max); });
    if (min) Quietly(min, [&] { min->SetValue(typed.min); });
    // The saved pair is used once; the edits hold the numbers from here on.
    typed.held = false;
  }
  max->SetEnabled(variable);
  if (min) min->SetEnabled(max->Enabled());
}

// Serves the radios and the bitrate edit alike. When the mode is VBR and has not changed, the call
// alters no numbers, so editing the bitrate leaves a typed range as it is.
void TFormatPanel::UseCBRClick(TObject*) {
  if (!rbUseVBR) return;
  FollowBitrateMode(rbUseVBR->Enabled() && rbUseVBR->Checked(), edtVideoBitrate, edtVideoVBRMaxBitrate,
                    edtVideoVBRMinBitrate, typedRange_);
}

void TFormatPanel::AudioCodecChange(TObject*) {
  if (Format() != pfAVI) return;
  const int index = cbAudioCodec->ItemIndex();
  // Items 1 to 4 (PCM, ADPCM, A-LAW, U-LAW) switch the bitrate list off. It keeps its selection,
  // and WriteCommon still stores that value.
  cbAudioBitrate->SetEnabled(!(index >= 1 && index <= 4));
}

void TSettingsPanel::ShowSize(std::int32_t width, std::int32_t height) {
  // The edits' change handler selects the matching preset or "Custom".
  edtWidth->SetValue(width);
  // The second write settles the preset. Going from 320 x 240 to 640 x 480, the first one leaves
  // 640 x 240, which matches no preset; only now do both numbers fit the VGA row.
  edtHeight->SetValue(height);
}

// Shows bitrates given in bits per second as whole kbps, 1500000 as 1500. Panels without the mode
// radios stop after the first edit, so the other arguments do not matter for them.
void TFormatPanel::ShowVideoBitrate(std::int32_t videoBitrate, bool useVBR, std::int32_t maxBitrate,
                                    std::int32_t minBitrate) {
  edtVideoBitrate->SetValue(videoBitrate / 1000);
  if (!rbUseCBR) return;
  if (useVBR) {
    // The radio comes before the numbers: if its click handler runs and restores an earlier typed
    // range, the two writes below replace it with this profile's.
    rbUseVBR->SetChecked(true);
    edtVideoVBRMaxBitrate->SetValue(maxBitrate / 1000);
    edtVideoVBRMinBitrate->SetValue(minBitrate / 1000);
  } else {
    rbUseCBR->SetChecked(true);
    edtVideoVBRMaxBitrate->SetValue(videoBitrate / 1000);
    edtVideoVBRMinBitrate->SetValue(0);
  }
  // What was typed for the profile shown before is not this one's.
  typedRange_.held = false;
  // Brings the enabled states in line with the chosen radio. With nothing held, a change to VBR
  // keeps the maximum and minimum just written.
  UseCBRClick(rbUseCBR);
}

// Remembers the raw numbers as well as selecting items, so a value without an item is not lost.
// The profile editor compares what the controls give back with the stored profile, and a lost
// value would look like an edit made by the user.
void TFormatPanel::ShowAudio(std::int32_t frequency, std::int32_t channels, std::int32_t audioBitrate) {
  const PanelTable& table = TableOf(Format());
  shown_.frequency = frequency;
  shown_.channels = channels;
  shown_.audioBitrate = audioBitrate;
  cbFrequency->SetItemIndex(FindValue(table.frequencies, frequency));
  // Item 0 is one channel and item 1 is two. A count of 6 selects nothing and stays in shown_
  // until it is written back.
  cbChannels->SetItemIndex(channels >= 1 && channels <= cbChannels->Items()->Count() ? channels - 1 : -1);
  cbAudioBitrate->SetItemIndex(FindValue(table.audioBitrates, audioBitrate));
}

// Shows what the formats have in common. A codec of -1 means the profile has none to show here:
// MPEG has no codec list, and the single item of FLV stays selected.
template <class Profile>
void TFormatPanel::ShowCommon(const Profile& profile, int codec) {
  const PanelTable& table = TableOf(Format());
  ShowSize(profile.Width, profile.Height);
  if (cbVideoCodec && codec >= 0) {
    shown_.codec = codec;
    // A number beyond the list selects nothing; shown_ holds it for the way back.
    cbVideoCodec->SetItemIndex(codec < cbVideoCodec->Items()->Count() ? codec : -1);
    // Called directly so that the size step fits the codec of the profile now shown, 16 for H264
    // and 2 otherwise.
    VideoCodecChange(cbVideoCodec);
  }
  shown_.frameRate = profile.FrameRate;
  cbFrameRate->SetItemIndex(FindValue(table.frameRates, profile.FrameRate));
}

// The way back from ShowCommon, ShowVideoBitrate and ShowAudio. Where a list has no selection, the
// number kept in shown_ is stored, so showing a profile must come before reading it back.
template <class Profile>
void TFormatPanel::WriteCommon(Profile& profile) const {
  const PanelTable& table = TableOf(Format());
  WriteSize(profile);
  profile.FrameRate = ListValue(cbFrameRate, table.frameRates, shown_.frameRate);
  profile.VideoBitrate = Kbps(edtVideoBitrate);
  // Compiled only for profile types that have a UseVBR member; the others could not name the
  // fields below.
  if constexpr (requires { profile.UseVBR; }) {
    if (rbUseVBR) {
      profile.UseVBR = rbUseVBR->Checked();
      // CBR is stored as a maximum equal to the bitrate and a minimum of 0, taken from the bitrate
      // edit itself: 1500 kbps gives 1500000 and 0. These are the numbers FollowBitrateMode shows
      // in that mode.
      profile.VideoVBRMaxBitrate = profile.UseVBR ? Kbps(edtVideoVBRMaxBitrate) : Kbps(edtVideoBitrate);
      profile.VideoVBRMinBitrate = profile.UseVBR ? Kbps(edtVideoVBRMinBitrate) : 0;
    }
  }
  profile.AudioFrequency = std::int32_t(ListValue(cbFrequency, table.frequencies, shown_.frequency));
  const int channels = cbChannels->ItemIndex();
  profile.AudioChannels = channels >= 0 ? channels + 1 : shown_.channels;
  profile.AudioBitrate = std::int32_t(ListValue(cbAudioBitrate, table.audioBitrates, shown_.audioBitrate));
}

void TFormatPanel::ProfileToControls(const TAVIProfile& profile) {
  ShowCommon(profile, profile.AVIVideoCodec);
  ShowVideoBitrate(profile.VideoBitrate, profile.UseVBR, profile.VideoVBRMaxBitrate, profile.VideoVBRMinBitrate);
  shown_.audioCodec = profile.AVIAudioCodec;
  // A codec number past the end of the list leaves it unselected; the line above has already kept
  // the number for ControlsToProfile.
  cbAudioCodec->SetItemIndex(profile.AVIAudioCodec < cbAudioCodec->Items()->Count() ? profile.AVIAudioCodec : -1);
  // Run directly so that the bitrate list is enabled or disabled for this profile's codec.
  AudioCodecChange(cbAudioCodec);
  ShowAudio(profile.AudioFrequency, profile.AudioChannels, profile.AudioBitrate);
}

// The version has no list, so its radios are set here and ShowCommon gets -1. Any version other
// than 0 shows as MPEG2.
void TFormatPanel::ProfileToControls(const TMPEGProfile& profile) {
  (profile.MPEGVersion != 0 ? rbMPEG2 : rbMPEG1)->SetChecked(true);
  ShowCommon(profile, -1);
  ShowVideoBitrate(profile.VideoBitrate, profile.UseVBR, profile.VideoVBRMaxBitrate, profile.VideoVBRMinBitrate);
  shown_.audioCodec = profile.MPEGAudioType;
  cbAudioCodec->SetItemIndex(profile.MPEGAudioType < cbAudioCodec->Items()->Count() ? profile.MPEGAudioType : -1);
  ShowAudio(profile.AudioFrequency, profile.AudioChannels, profile.AudioBitrate);
}

void TFormatPanel::ProfileToControls(const TMP4Profile& profile) {
  ShowCommon(profile, profile.MP4VideoCodec);
  ShowVideoBitrate(profile.VideoBitrate, profile.UseVBR, profile.VideoVBRMaxBitrate, profile.VideoVBRMinBitrate);
  ShowAudio(profile.AudioFrequency, profile.AudioChannels, profile.AudioBitrate);
}

void TFormatPanel::ProfileToControls(const TMOVProfile& profile) {
  ShowCommon(profile, profile.MOVVideoCodec);
  // This panel has no mode radios, so only the bitrate is used and the remaining arguments are
  // fillers.
  ShowVideoBitrate(profile.VideoBitrate, false, 0, 0);
  ShowAudio(profile.AudioFrequency, profile.AudioChannels, profile.AudioBitrate);
}

// No codec is handed over, so the list keeps the item Build selected.
void TFormatPanel::ProfileToControls(const TFLVProfile& profile) {
  ShowCommon(profile, -1);
  ShowVideoBitrate(profile.VideoBitrate, false, 0, 0);
  ShowAudio(profile.AudioFrequency, profile.AudioChannels, profile.AudioBitrate);
}

// Adds the two codec numbers to the common fields. Each is the item index or, with nothing
// selected, the number that was shown, narrowed to the byte the profile takes.
void TFormatPanel::ControlsToProfile(TAVIProfile& profile) const {
  WriteCommon(profile);
  profile.AVIVideoCodec = std::uint8_t(cbVideoCodec->ItemIndex() >= 0 ? cbVideoCodec->ItemIndex() : shown_.codec);
  profile.AVIAudioCodec = std::uint8_t(cbAudioCodec->ItemIndex() >= 0 ? cbAudioCodec->ItemIndex() : shown_.audioCodec);
}

void TFormatPanel::ControlsToProfile(TMPEGProfile& profile) const {
  WriteCommon(profile);
  // Stores 0 for MPEG1 and 1 for MPEG2, the two values the showing side tells apart by testing for
  // 0.
  profile.MPEGVersion = rbMPEG1->Checked() ? 0 : 1;
  profile.MPEGAudioType = std::uint8_t(cbAudioCodec->ItemIndex() >= 0 ? cbAudioCodec->ItemIndex() : shown_.audioCodec);
}

void TFormatPanel::ControlsToProfile(TMP4Profile& profile) const {
  WriteCommon(profile);
  // The index is the stored codec number, so H264(AVC) is written as 3.
  profile.MP4VideoCodec = std::uint8_t(cbVideoCodec->ItemIndex() >= 0 ? cbVideoCodec->ItemIndex() : shown_.codec);
}

void TFormatPanel::ControlsToProfile(TMOVProfile& profile) const {
  WriteCommon(profile);
  profile.MOVVideoCodec = std::uint8_t(cbVideoCodec->ItemIndex() >= 0 ? cbVideoCodec->ItemIndex() : shown_.codec);
}

// The common fields are all that is stored; the codec list is not read.
void TFormatPanel::ControlsToProfile(TFLVProfile& profile) const { WriteCommon(profile); }

}  // namespace tarnwick
