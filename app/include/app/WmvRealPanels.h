// The Windows Media and RealMedia settings panels, whose audio formats (and Windows Media system
// profiles) are the encoder libraries' own names, copied from the resource holder's lists; and
// the moves between each panel and a profile of its format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "app/FormatPanels.h"
#include "engine/Forward.h"
#include "vcl/Forward.h"

namespace tarnwick {

// The nineteen frame rates that both panels offer.
std::span<const PanelListItem> LibraryFrameRates();

// Replaces a list's items by the texts of `source` (none for null) and selects the first item when
// there is one: how the panels take the encoder libraries' names. The list's hint is the selected
// name, whole.
void LoadLibraryList(TspSkinComboBox* list, const TStrings* source);

// What the two library panels share: the frame rate list and the video bit rate, and the frame
// rate and version a profile had, kept for a list that shows none of its items.
class TLibraryPanel : public TSettingsPanel {
 public:
  TspSkinComboBox* cbFrameRate = nullptr;
  TspSkinSpinEdit* edtVideoBitrate = nullptr;

 protected:
  TLibraryPanel(TComponent* owner, TspSkinData* skin, TProfileFormat format, std::string prefix, double frameRate,
                int version)
      : TSettingsPanel(owner, skin, format, std::move(prefix)), shownFrameRate_(frameRate), shownVersion_(version) {}

  double shownFrameRate_;
  int shownVersion_;
};

class TWMVPanel : public TLibraryPanel {
 public:
  // Builds "WMVPanel" with its controls owned by `owner`; the name lists stay empty until loaded.
  TWMVPanel(TComponent* owner, TspSkinData* skin);

  // A system profile or audio format name that its list lacks shows the list's first item.
  void ProfileToControls(const TWMVProfile& profile);
  // Writes the panel into a profile (all but the name and the additional parameters); an empty
  // name list writes an empty name.
  void ControlsToProfile(TWMVProfile& profile) const;

  // chkUseSystemProfileClick: the system profile list, or the settings it stands for, enabled.
  void UseSystemProfileClick(TObject* sender);
  // chkWMVUseVBRClick: the quality edit enabled with "Use VBR".
  void UseVBRClick(TObject* sender);
  void InitControls() override;

  TspSkinCheckRadioBox* chkUseSystemProfile = nullptr;
  TspSkinComboBox* cbSystemProfile = nullptr;
  TspSkinComboBox* cbWMVVersion = nullptr;
  TspSkinCheckRadioBox* chkWMVUseVBR = nullptr;
  TspSkinSpinEdit* edtWMVVBRQuality = nullptr;
  TspSkinComboBox* cbWMVAudioFormat = nullptr;

 private:
  void Build();

};

class TRealPanel : public TLibraryPanel {
 public:
  // Builds "RealPanel" with its controls owned by `owner`; the audio format list stays empty
  // until loaded.
  TRealPanel(TComponent* owner, TspSkinData* skin);

  // An audio format name that the list lacks shows its first item.
  void ProfileToControls(const TRealProfile& profile);
  // Writes the panel into a profile (all but the name and the additional parameters).
  void ControlsToProfile(TRealProfile& profile) const;

  // cbRealVideoCodecChange: RealVideo 8 is constant bit rate only.
  void VideoCodecChange(TObject* sender);
  // rbRealUseCBRClick: the max bit-rate edit enabled with "Use VBR".
  void UseCBRClick(TObject* sender);
  void InitControls() override;

  TspSkinComboBox* cbRealVideoCodec = nullptr;
  TspSkinCheckRadioBox* rbRealUseCBR = nullptr;
  TspSkinCheckRadioBox* rbRealUseVBR = nullptr;
  TspSkinCheckRadioBox* chkRealVideoNoiseReduction = nullptr;
  TspSkinSpinEdit* edtRealVideoVBRMaxBitrate = nullptr;
  TspSkinComboBox* cbRealAudioFormat = nullptr;

 private:
  void Build();

  TypedRange typedRange_;
};

}  // namespace tarnwick
