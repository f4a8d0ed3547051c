// Where the program's files live: the program folder (beside the executable, read-only parts)
// and the data folder (files the program writes or edits).
#pragma once

#include <string>

namespace platform {

// Folder of the running executable, with a trailing "/".
std::string ProgramFolder();

// Folder for LastSettings.ini, DecoderMode.cfg, Profiles/ and Audiences.Lst, with a trailing "/".
// TARNWICK_DATA_DIR when set; else the program folder when it is writable; else
// $XDG_CONFIG_HOME/tarnwick/ (~/.config/tarnwick/). Created when missing. A data folder without
// Profiles/ or DecoderMode.cfg receives a copy of the program folder's defaults. Evaluated on
// every call, so tests may change TARNWICK_DATA_DIR between cases.
std::string DataFolder();

// An XDG user folder ("VIDEOS", "DOCUMENTS", ...) with a trailing "/": user-dirs.dirs first,
// else the XDG defaults: ~/Videos, ~/Documents, ~/Downloads, ~/Public and so on.
std::string XdgUserFolder(const std::string& kind);

// Home folder with a trailing "/".
std::string HomeFolder();

}  // namespace platform
