// The 3GP settings panel: its lists are rebuilt from the format's tables whenever the video or
// audio codec changes, each item standing for an index of its table; and the moves between the
// panel and a 3GP profile.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/FormatPanels.h"

class T3GPProfile;

namespace tarnwick {

// One item of a rebuilt list: its text and the index of the table entry it stands for.
struct TableItem {
  const char* text;
  int index;
};

class T3GPPanel : public TSettingsPanel {
 public:
  // Builds "My3GPPanel" with its controls owned by `owner`, the codec lists on "H263" and "AMR-NB"
  // with the lists derived from them.
  T3GPPanel(TComponent* owner, TspSkinData* skin);

  // Shows a profile: the codec lists rebuilt for its codecs, the size as its preset (else the last
  // one), the other values as their items; a value no item holds leaves its list without a
  // selection and is written back unchanged.
  void ProfileToControls(const T3GPProfile& profile);
  // Writes the panel into a profile (all but the name and the additional parameters).
  void ControlsToProfile(T3GPProfile& profile) const;

  // cb3GPVideoCodecChange: the frame-size and frame-rate lists for the chosen video codec.
  void VideoCodecChange(TObject* sender);
  // cb3GPAudioCodecChange: the frequency, channel and audio bit-rate lists for the audio codec.
  void AudioCodecChange(TObject* sender);
  void InitControls() override;

  // The table index that item `item` of a rebuilt list (sizes, frame rates, frequencies, audio
  // bit rates) stands for; -1 for none.
  int TableIndex(const TspSkinComboBox* list, int item) const;

  // The tables the lists pick from, in bits per second and frames per second.
  static std::span<const double> FrameRateTable();
  static std::span<const std::int32_t> FrequencyTable();
  static std::span<const std::int32_t> AudioBitrateTable();
  static std::span<const PanelListItem> VideoBitrates();

  TspSkinComboBox* cb3GPFormat = nullptr;
  TspSkinComboBox* cbVideoCodec = nullptr;
  TspSkinComboBox* cbFrameRate = nullptr;
  TspSkinComboBox* cbVideoBitrate = nullptr;
  TspSkinSpinEdit* edtBitrateTolerance = nullptr;
  TspSkinComboBox* cbAudioCodec = nullptr;
  TspSkinComboBox* cbFrequency = nullptr;
  TspSkinComboBox* cbChannels = nullptr;
  TspSkinComboBox* cbAudioBitrate = nullptr;

 private:
  // What the profile shown last holds, for the lists left without a selection.
  struct Shown {
    std::int32_t width = 0, height = 0;
    int format = 0;
    double frameRate = 0;
    int codec = 0;
    std::int32_t videoBitrate = 0;
    int audioCodec = 0;
    std::int32_t frequency = 0;
    std::int32_t channels = 0;
    std::int32_t audioBitrate = 0;
  };
  void Build();
  // Replaces a list's items by `items` (their table indexes kept) and selects item `selected`.
  void Fill(TspSkinComboBox* list, std::span<const TableItem> items, int selected);
  std::vector<int>& IndexesOf(const TspSkinComboBox* list);
  // The table entry the selected item stands for; `fallback` without a selection.
  template <class T>
  T Selected(const TspSkinComboBox* list, std::span<const T> table, T fallback) const;
  // Selects the item standing for the first table entry equal to `value`; `otherwise` when none.
  template <class T>
  void SelectValue(TspSkinComboBox* list, std::span<const T> table, T value, int otherwise);

  std::vector<int> sizeIndexes_, frameRateIndexes_, frequencyIndexes_, audioBitrateIndexes_;
  Shown shown_;
};

}  // namespace tarnwick
