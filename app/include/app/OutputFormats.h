// The program's side of the output formats, one row per format: how the profile editor, the
// output settings, the job list, the per-job report and the remembered settings show, edit and
// name it. The engine's own table (engine/ProfileFormats.h) says how a format is stored and
// written; this one holds what only the program knows. Adding a format is adding a row here too.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/Forward.h"
#include "engine/VideoProfile.h"
#include "skin/data/Forward.h"
#include "vcl/Forward.h"

namespace tarnwick {

class TSettingsPanel;

struct OutputFormatInfo {
  TProfileFormat format;
  // The profile editor: the format's sheet and its place among the sheets, the New menu's item
  // and its place in the menu, and the name a new profile of the format starts with.
  const char* sheetName;
  const char* sheetCaption;
  int sheet;
  const char* newItemName;
  const char* newItemCaption;
  int newItem;
  const char* newProfileName;
  // The output settings dialog's format row: the column (left to right, as the banner shows the
  // formats), the click image and the radio over it, and the title over the settings panel.
  int column;
  const char* imageName;
  const char* radioName;
  const char* radioCaption;
  const char* settingsTitle;
  // The format's tile, a picture of the program's resources, and its place in the main window's
  // list of tiles.
  const char* tile;
  int tileIndex;
  // The LastSettings.ini key of the profile last chosen for the format.
  const char* lastProfileKey;
  // The settings panel, owned by `owner`, and the moves between it and a profile of the format
  // (all but the name and the additional parameters); false for a profile of another class.
  TSettingsPanel* (*createPanel)(TComponent* owner, TspSkinData* skin);
  bool (*profileToPanel)(TSettingsPanel& panel, const TVideoProfile& profile);
  bool (*panelToProfile)(const TSettingsPanel& panel, TVideoProfile& profile);
  // The job list's "Target Format" text and the per-job report's lines of the format's settings.
  std::string (*targetFormatText)(const TVideoProfile& profile);
  void (*detailLines)(const TVideoProfile& profile, std::vector<std::string>& lines);
};

// All formats in TProfileFormat order.
std::span<const OutputFormatInfo> OutputFormats();
// The row of `format`; null for a number outside the table.
const OutputFormatInfo* OutputFormatOf(TProfileFormat format);
// The rows ordered by one of their places (&OutputFormatInfo::sheet, ::newItem, ::column,
// ::tileIndex).
std::vector<const OutputFormatInfo*> OutputFormatsBy(int OutputFormatInfo::*place);

}  // namespace tarnwick
