// The 3GP settings panel: its tables, the lists each codec offers, and the moves between panel
// and profile.
#include "app/ThreeGPPanel.h"

#include <cmath>

#include "engine/CodecEngineProfiles.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/StdLabel.h"

namespace tarnwick {

namespace {

// Shows a 3GP profile in combo boxes whose contents depend on the chosen codecs, and reads the
// choices back. Master tables hold the real values; each codec offers a subset of them as items
// that carry a table index, and the panel remembers the index behind each item on show. A codec
// change refills the dependent lists, so a codec has to be selected before anything in its lists
// is. The last values shown are kept in shown_, which fills in for a combo without a selection
// when the profile is written.
constexpr double k3GPFrameRates[] = {11.988, 12.5, 14.985, 15.0, 18.0, 20.0, 23.98, 25.0, 29.97, 30.0};
// The item lists below refer to these entries by position: "16000 Hz" carries 5, and entry 5 is
// 16000. Inserting or reordering entries means renumbering the items too.
constexpr std::int32_t k3GPFrequencies[] = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
// One table serves all three audio codecs, so a codec's items may skip entries: AMR-NB goes from
// index 2 (5900) to 4 (6700), because 6600 at index 3 belongs to AMR-WB.
constexpr std::int32_t k3GPAudioBitrates[] = {4750,  5150,  5900,  6600,  6700,  7400,  7950,   8850,   10200,
                                              12200, 12650, 14250, 15850, 18250, 19850, 20000,  23050,  23850,
                                              24000, 32000, 48000, 56000, 64000, 96000, 112000, 128000};
constexpr PanelListItem k3GPVideoBitrates[] = {
    {"40 kbps", 40000},   {"64 kbps", 64000},   {"75 kbps", 75000},   {"80 kbps", 80000},   {"85 kbps", 85000},
    {"96 kbps", 96000},   {"120 kbps", 120000}, {"128 kbps", 128000}, {"144 kbps", 144000}, {"160 kbps", 160000},
    {"192 kbps", 192000}, {"240 kbps", 240000}, {"256 kbps", 256000}, {"288 kbps", 288000}, {"336 kbps", 336000},
    {"384 kbps", 384000}, {"432 kbps", 432000}, {"480 kbps", 480000}, {"512 kbps", 512000}};
constexpr int kInitialVideoBitrate = 3;  // "80 kbps"

constexpr const char* k3GPFormats[] = {"3GPP - 3rd Generation Partnership Project (*.3gp)",
                                       "3GPP2 - 3rd Generation Partnership Project 2 (*.3g2)"};
constexpr const char* k3GPVideoCodecs[] = {"H263", "MPEG4", "XVID"};
constexpr const char* k3GPAudioCodecs[] = {"AMR-NB", "AMR-WB", "AAC"};
// Positions in the codec name arrays above, and also the codec numbers a profile stores. MPEG4,
// XVID and AAC need no constant, because the change handlers treat whatever is not named here as
// the remaining case.
constexpr int kH263 = 0, kAMRNB = 0, kAMRWB = 1;

// What each codec offers: the items and the one selected after a rebuild.
struct CodecLists {
  // For a video codec the three lists are frame sizes, frame rates and nothing; for an audio codec
  // they are frequencies, channels and bitrates.
  std::span<const TableItem> first;
  int firstSelected;
  std::span<const TableItem> second;
  int secondSelected;
  std::span<const TableItem> third;
  int thirdSelected;
};

// The numbers index FrameSizePresets(pf3GP), not this array: the third H263 item stands for preset
// 6.
constexpr TableItem kH263Sizes[] = {{"128 x 96(SQCIF)", 0}, {"176 x 144 (QCIF)", 2}, {"352 x 288 (CIF)", 6}};
constexpr TableItem kMPEG4Sizes[] = {{"128 x 96(SQCIF)", 0}, {"160 x 120", 1},        {"176 x 144 (QCIF)", 2},
                                     {"220 x 176", 3},       {"240 x 192", 4},        {"320 x 240(QVGA)", 5},
                                     {"352 x 288 (CIF)", 6}};
// Both rate lists start at table entry 0 and skip none, so an item's position equals its table
// index. ProfileToControls relies on that when it selects a rate.
constexpr TableItem kH263Rates[] = {{"11.988 fps", 0}, {"12.5 fps", 1}, {"14.985 fps", 2}, {"15.00 fps", 3}};
constexpr TableItem kMPEG4Rates[] = {{"11.988 fps", 0}, {"12.5 fps", 1},  {"14.985 fps", 2}, {"15.00 fps", 3},
                                     {"18.00 fps", 4},  {"20.00 fps", 5}, {"23.98 fps", 6},  {"25 fps", 7},
                                     {"29.97 fps", 8},  {"30 fps", 9}};
// The selected numbers are positions in the list, not table indexes. H263 starts on item 1 and
// MPEG4 on item 2, yet both are "176 x 144 (QCIF)", preset 2; rate item 3 is 15 fps in both.
constexpr CodecLists kH263Lists{kH263Sizes, 1, kH263Rates, 3, {}, 0};
constexpr CodecLists kMPEG4Lists{kMPEG4Sizes, 2, kMPEG4Rates, 3, {}, 0};

// Channels have no value table: the item's position plus one is the channel count, so mono has to
// stay first and stereo second.
constexpr TableItem kMono[] = {{"1 (Mono)", 0}};
constexpr TableItem kMonoStereo[] = {{"1 (Mono)", 0}, {"2 (Stereo)", 1}};
constexpr TableItem kAMRNBFrequencies[] = {{"8000 Hz", 8}};
constexpr TableItem kAMRWBFrequencies[] = {{"16000 Hz", 5}};
constexpr TableItem kAACFrequencies[] = {{"48000 Hz", 0}, {"44100 Hz", 1}, {"32000 Hz", 2},
                                         {"24000 Hz", 3}, {"22050 Hz", 4}, {"16000 Hz", 5},
                                         {"12000 Hz", 6}, {"11025 Hz", 7}, {"8000 Hz", 8}};
constexpr TableItem kAMRNBBitrates[] = {{"4.75 kbps", 0}, {"5.15 kbps", 1}, {"5.9 kbps", 2},  {"6.7 kbps", 4},
                                        {"7.4 kbps", 5},  {"7.95 kbps", 6}, {"10.2 kbps", 8}, {"12.2 kbps", 9}};
constexpr TableItem kAMRWBBitrates[] = {{"6.6 kbps", 3},   {"8.85 kbps", 7},  {"12.65 kbps", 10},
                                        {"14.25 kbps", 11}, {"15.85 kbps", 12}, {"18.25 kbps", 13},
                                        {"19.85 kbps", 14}, {"23.05 kbps", 16}, {"23.85 kbps", 17}};
constexpr TableItem kAACBitrates[] = {{"24 kbps", 18}, {"32 kbps", 19}, {"48 kbps", 20},  {"56 kbps", 21},
                                      {"64 kbps", 22}, {"96 kbps", 23}, {"112 kbps", 24}, {"128 kbps", 25}};
constexpr CodecLists kAMRNBLists{kAMRNBFrequencies, 0, kMono, 0, kAMRNBBitrates, 7};
constexpr CodecLists kAMRWBLists{kAMRWBFrequencies, 0, kMono, 0, kAMRWBBitrates, 8};
constexpr CodecLists kAACLists{kAACFrequencies, 4, kMonoStereo, 1, kAACBitrates, 2};

// The panel's rows: the format above, then the video and the audio group.
constexpr int kFormatTop = 20;
constexpr int kFormatWidth = 400;

}  // namespace

T3GPPanel::T3GPPanel(TComponent* owner, TspSkinData* skin)
    : TSettingsPanel(owner, skin, pf3GP, "3GP", "My3GPPanel") {
  // InitControls reads the combos and runs their handlers, so the controls have to exist first.
  Build();
  InitControls();
}

std::span<const double> T3GPPanel::FrameRateTable() { return k3GPFrameRates; }
std::span<const std::int32_t> T3GPPanel::FrequencyTable() { return k3GPFrequencies; }
std::span<const std::int32_t> T3GPPanel::AudioBitrateTable() { return k3GPAudioBitrates; }
std::span<const PanelListItem> T3GPPanel::VideoBitrates() { return k3GPVideoBitrates; }

// Lays out the format row and the two groups. The combos that depend on a codec are created empty
// here and get their items from the change handlers.
void T3GPPanel::Build() {
  const PanelLayout& layout = kPanelLayout;
  AddLabel(this, "lbl3GPFormat", "3GP Format:", layout.labelLeft + 6, kFormatTop);
  cb3GPFormat = AddCombo(this, "cb3GPFormat", std::span<const char* const>(k3GPFormats),
                         layout.videoFieldLeft + 6, kFormatTop, kFormatWidth);

  auto* video = AddGroup("gb3GPVideo", "Video Format:", layout.videoGroup);
  const int left = layout.videoFieldLeft, width = layout.videoFieldWidth;
  int row = layout.rowTop;
  // Adds the label, returns the row's top for the field beside it and moves row on by one pitch.
  // The order of the calls is therefore the order on the panel.
  auto rowOf = [&](const char* name, const char* caption) {
    AddLabel(video, name, caption, layout.labelLeft, row);
    const int top = row;
    row += layout.rowPitch;
    return top;
  };
  int top = rowOf("lbl3GPVideoCodec", "Video Codec:");
  cbVideoCodec = AddCombo(video, "cb3GPVideoCodec", std::span<const char* const>(k3GPVideoCodecs), left, top, width);
  top = rowOf("lbl3GPFrameSize", "Frame Size:");
  cbFrameSize = AddCombo(video, "cb3GPFrameSize", left, top, width);
  top = rowOf("lbl3GPFrameRate", "Frame Rate:");
  cbFrameRate = AddCombo(video, "cb3GPFrameRate", left, top, width);
  top = rowOf("lbl3GPVideoBitrate", "Video Bitrate:");
  cbVideoBitrate = AddCombo(video, "cb3GPVideoBitrate", VideoBitrates(), left, top, width);
  top = rowOf("lbl3GPBitrateTolerance", "Bitrate Tolerance:");
  edtBitrateTolerance = AddSpin(video, "edt3GPBitrateTolerance", left, top, width, 512, 10, 60, 3);
  AddLabel(video, "lbl3GPToleranceKbps", "kbps", left + width + layout.unitGap, top);

  auto* audio = AddGroup("gb3GPAudio", "Audio Format:", layout.audioGroup);
  const int audioLeft = layout.audioFieldLeft, audioWidth = layout.audioFieldWidth;
  // Both lambdas advance this same variable, so it goes back to the top for the second group.
  row = layout.rowTop;
  auto audioRow = [&](const char* name, const char* caption) {
    AddLabel(audio, name, caption, layout.labelLeft, row);
    const int at = row;
    row += layout.rowPitch;
    return at;
  };
  top = audioRow("lbl3GPAudioCodec", "Audio Codec:");
  cbAudioCodec =
      AddCombo(audio, "cb3GPAudioCodec", std::span<const char* const>(k3GPAudioCodecs), audioLeft, top, audioWidth);
  top = audioRow("lbl3GPFrequency", "Frequency:");
  cbFrequency = AddCombo(audio, "cb3GPFrequency", audioLeft, top, audioWidth);
  top = audioRow("lbl3GPChannels", "Channels:");
  cbChannels = AddCombo(audio, "cb3GPChannels", audioLeft, top, audioWidth);
  top = audioRow("lbl3GPAudioBitrate", "Audio Bitrate:");
  cbAudioBitrate = AddCombo(audio, "cb3GPAudioBitrate", audioLeft, top, audioWidth);

  // The description's choices.
  cb3GPFormat->SetItemIndex(0);
  // The codecs are chosen before the handlers are attached below, which leaves the first filling
  // of the lists to InitControls.
  cbVideoCodec->SetItemIndex(kH263);
  cbVideoBitrate->SetItemIndex(kInitialVideoBitrate);
  cbAudioCodec->SetItemIndex(kAMRNB);
  cbVideoCodec->OnChange = [this](TObject* sender) { VideoCodecChange(sender); };
  cbAudioCodec->OnChange = [this](TObject* sender) { AudioCodecChange(sender); };
}

void T3GPPanel::InitControls() {
  // The lists are built from the codecs at once, so that every item stands for the table entry
  // its text names before any profile is shown.
  VideoCodecChange(cbVideoCodec);
  AudioCodecChange(cbAudioCodec);
  const auto sizes = FrameSizePresets(pf3GP);
  // Seeds shown_ from the starting selections, so ControlsToProfile has fallbacks even before a
  // profile was shown. With H263, item 1 gives preset 2, whose width and height are taken.
  const int size = TableIndex(cbFrameSize, cbFrameSize->ItemIndex());
  shown_.width = size >= 0 ? sizes[std::size_t(size)].width : 0;
  shown_.height = size >= 0 ? sizes[std::size_t(size)].height : 0;
  shown_.format = cb3GPFormat->ItemIndex();
  shown_.frameRate = Selected<double>(cbFrameRate, k3GPFrameRates, 0);
  shown_.codec = cbVideoCodec->ItemIndex();
  shown_.videoBitrate = std::int32_t(ListValue(cbVideoBitrate, k3GPVideoBitrates, 0));
  shown_.audioCodec = cbAudioCodec->ItemIndex();
  shown_.frequency = Selected<std::int32_t>(cbFrequency, k3GPFrequencies, 0);
  shown_.channels = cbChannels->ItemIndex() + 1;
  shown_.audioBitrate = Selected<std::int32_t>(cbAudioBitrate, k3GPAudioBitrates, 0);
}

// Any list other than the first three gets the audio bitrate indexes, so cbChannels must not be
// passed here; Fill tests for it beforehand.
std::vector<int>& T3GPPanel::IndexesOf(const TspSkinComboBox* list) {
  if (list == cbFrameSize) return sizeIndexes_;
  if (list == cbFrameRate) return frameRateIndexes_;
  if (list == cbFrequency) return frequencyIndexes_;
  return audioBitrateIndexes_;
}

// Turns an item's position into its master table index, or -1 when the list keeps no indexes,
// nothing is selected or the position is out of range. With AAC, bitrate item 2 gives 20, the
// entry for 48000.
int T3GPPanel::TableIndex(const TspSkinComboBox* list, int item) const {
  const std::vector<int>* indexes = list == cbFrameSize   ? &sizeIndexes_
                                    : list == cbFrameRate  ? &frameRateIndexes_
                                    : list == cbFrequency  ? &frequencyIndexes_
                                    : list == cbAudioBitrate ? &audioBitrateIndexes_
                                                             : nullptr;
  if (!indexes || item < 0 || std::size_t(item) >= indexes->size()) return -1;
  return (*indexes)[std::size_t(item)];
}

// Replaces a list's items and its indexes in the same loop, so item n keeps its table index at
// position n. A starting position beyond the items, as with an empty span, leaves nothing
// selected.
void T3GPPanel::Fill(TspSkinComboBox* list, std::span<const TableItem> items, int selected) {
  std::vector<int>* indexes = list == cbChannels ? nullptr : &IndexesOf(list);
  Quietly(list, [&] {
    list->Items()->Clear();
    if (indexes) indexes->clear();
    for (const TableItem& item : items) {
      list->Items()->Add(item.text);
      if (indexes) indexes->push_back(item.index);
    }
    list->SetItemIndex(selected < int(items.size()) ? selected : -1);
  });
}

// Follows the selected item through TableIndex to its value in the table, and gives the fallback
// when either step finds nothing.
template <class T>
T T3GPPanel::Selected(const TspSkinComboBox* list, std::span<const T> table, T fallback) const {
  const int index = TableIndex(list, list->ItemIndex());
  return index >= 0 && std::size_t(index) < table.size() ? table[std::size_t(index)] : fallback;
}

// Searches the items on offer rather than the whole table, so the list has to be filled for the
// right codec first. 48000 is in the bitrate table, but AMR-NB does not offer it, so the position
// passed as otherwise is selected.
template <class T>
void T3GPPanel::SelectValue(TspSkinComboBox* list, std::span<const T> table, T value, int otherwise) {
  const std::vector<int>& indexes = IndexesOf(list);
  int found = otherwise;
  for (std::size_t item = 0; item < indexes.size(); ++item) {
    const int index = indexes[item];
    if (index >= 0 && std::size_t(index) < table.size() && table[std::size_t(index)] == value) {
      found = int(item);
      break;
    }
  }
  list->SetItemIndex(found);
}

// Refills sizes and rates, which drops the current choice of both in favour of the codec's
// starting items. No selection (-1) counts as MPEG4 here.
void T3GPPanel::VideoCodecChange(TObject*) {
  const CodecLists& lists = cbVideoCodec->ItemIndex() == kH263 ? kH263Lists : kMPEG4Lists;
  Fill(cbFrameSize, lists.first, lists.firstSelected);
  Fill(cbFrameRate, lists.second, lists.secondSelected);
}

void T3GPPanel::AudioCodecChange(TObject*) {
  const int codec = cbAudioCodec->ItemIndex();
  const CodecLists& lists = codec == kAMRNB ? kAMRNBLists : codec == kAMRWB ? kAMRWBLists : kAACLists;
  Fill(cbFrequency, lists.first, lists.firstSelected);
  Fill(cbChannels, lists.second, lists.secondSelected);
  Fill(cbAudioBitrate, lists.third, lists.thirdSelected);
}

// Each codec is set and its lists refilled before the values that depend on it are selected; in
// the other order the refill would replace them with the codec's starting items.
void T3GPPanel::ProfileToControls(const T3GPProfile& profile) {
  // Keeps the profile's own values, including those the lists can't show. They are matched to the
  // fields of Shown by position, so the order here has to follow its declaration.
  shown_ = Shown{profile.Width,        profile.Height,         profile.Format3GP,     profile.FrameRate,
                 profile.VideoCodec,   profile.VideoBitrate,   profile.AudioCodec,    profile.AudioFrequency,
                 profile.AudioChannels, profile.AudioBitrate};
  // A position the list doesn't have clears the selection, and ControlsToProfile then writes the
  // value kept in shown_.
  auto item = [](TspSkinComboBox* list, int index) {
    list->SetItemIndex(index >= 0 && index < list->Items()->Count() ? index : -1);
  };
  item(cbVideoCodec, profile.VideoCodec);
  // Called directly, so the lists fit the codec whether or not setting the index ran the handler.
  VideoCodecChange(cbVideoCodec);
  item(cb3GPFormat, profile.Format3GP);

  const auto sizes = FrameSizePresets(pf3GP);
  // A size that isn't on offer falls to the last item. A 320 x 240 profile under H263 shows "352 x
  // 288 (CIF)", and that item's preset is what ControlsToProfile then writes.
  int size = cbFrameSize->Items()->Count() - 1;
  for (int i = 0; i < cbFrameSize->Items()->Count(); ++i) {
    const int index = TableIndex(cbFrameSize, i);
    if (index >= 0 && sizes[std::size_t(index)].width == profile.Width && sizes[std::size_t(index)].height == profile.Height) {
      size = i;
      break;
    }
  }
  cbFrameSize->SetItemIndex(size);

  // The item at the table's index, when the list is that long.
  int rate = -1;
  for (std::size_t i = 0; i < std::size(k3GPFrameRates); ++i) {
    // The comparison is exact, so only a rate stored as the same double is found. 25.0 gives 7:
    // item 7 under MPEG4, but past the four H263 items, where nothing is selected and shown_
    // carries 25.0 through.
    if (k3GPFrameRates[i] == profile.FrameRate) {
      rate = int(i);
      break;
    }
  }
  item(cbFrameRate, rate);
  cbVideoBitrate->SetItemIndex(FindValue(k3GPVideoBitrates, profile.VideoBitrate));
  // The profile holds a thousand times the number in the kbps field: 60000 shows as 60.
  edtBitrateTolerance->SetValue(profile.VideoBitrateTolerance / 1000);

  item(cbAudioCodec, profile.AudioCodec);
  AudioCodecChange(cbAudioCodec);
  // An unlisted frequency or bitrate falls to the last item, so with AMR-NB a profile's 44100
  // shows as 8000 Hz, the one item there.
  SelectValue<std::int32_t>(cbFrequency, k3GPFrequencies, profile.AudioFrequency, cbFrequency->Items()->Count() - 1);
  item(cbChannels, profile.AudioChannels - 1);
  SelectValue<std::int32_t>(cbAudioBitrate, k3GPAudioBitrates, profile.AudioBitrate,
                            cbAudioBitrate->Items()->Count() - 1);
}

// Reads the controls back into the profile. A combo without a selection yields the matching value
// in shown_, so showing a profile and writing it again keeps values that left a list unselected.
void T3GPPanel::ControlsToProfile(T3GPProfile& profile) const {
  const auto sizes = FrameSizePresets(pf3GP);
  const int size = TableIndex(cbFrameSize, cbFrameSize->ItemIndex());
  profile.Width = size >= 0 ? sizes[std::size_t(size)].width : shown_.width;
  profile.Height = size >= 0 ? sizes[std::size_t(size)].height : shown_.height;
  auto item = [](const TspSkinComboBox* list, int fallback) {
    // The fallback is applied before the callers narrow to eight bits, where a -1 would turn into
    // 255.
    return list->ItemIndex() >= 0 ? list->ItemIndex() : fallback;
  };
  profile.Format3GP = std::uint8_t(item(cb3GPFormat, shown_.format));
  profile.FrameRate = Selected<double>(cbFrameRate, k3GPFrameRates, shown_.frameRate);
  profile.VideoCodec = std::uint8_t(item(cbVideoCodec, shown_.codec));
  profile.VideoBitrate = std::int32_t(ListValue(cbVideoBitrate, k3GPVideoBitrates, shown_.videoBitrate));
  profile.VideoBitrateTolerance = Kbps(edtBitrateTolerance);
  profile.AudioCodec = std::uint8_t(item(cbAudioCodec, shown_.audioCodec));
  profile.AudioFrequency = Selected<std::int32_t>(cbFrequency, k3GPFrequencies, shown_.frequency);
  profile.AudioChannels = cbChannels->ItemIndex() >= 0 ? cbChannels->ItemIndex() + 1 : shown_.channels;
  profile.AudioBitrate = Selected<std::int32_t>(cbAudioBitrate, k3GPAudioBitrates, shown_.audioBitrate);
}

}  // namespace tarnwick
