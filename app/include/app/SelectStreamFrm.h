// The stream choice: which video and which audio stream of a source with several to convert.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/AppForm.h"
#include "engine/Forward.h"
#include "skin/boxctrls/Forward.h"

enum TDecoderKind : std::int32_t;

namespace tarnwick {

class TSelectStreamForm : public TAppDialog {
 public:
  // One line per video and per audio stream of `source`, the first of each selected.
  TSelectStreamForm(TComponent* owner, TVideoInfoReader* source);

  // The text of a stream's line, as the lists show it (streams counted from 1).
  static std::string VideoLine(int number, const TVideoInfoReader& source, int index);
  static std::string AudioLine(int number, const TVideoInfoReader& source, int index);

  TspSkinStdLabel* lblFileName = nullptr;
  // The chosen streams are their item indexes once the dialog is closed (also by Escape).
  TspSkinComboBox* cbVideoStream = nullptr;
  TspSkinComboBox* cbAudioStream = nullptr;
  TspSkinButton* btnOK = nullptr;
};

// Asks with the dialog on top of the application's forms and keeps the streams selected when it
// closed, however it closed.
void ChooseStreams(TComponent* owner, TVideoInfoReader& source, std::int32_t& videoIndex, std::int32_t& audioIndex);

// Probes the job's source (with `kind` first when given); with several streams asks which to
// convert when MultiStreamsMethod in LastSettings.ini is not 0, else keeps the first ones.
bool AnalyseJobSource(TConvertJob& job, std::optional<TDecoderKind> kind = std::nullopt);

}  // namespace tarnwick
