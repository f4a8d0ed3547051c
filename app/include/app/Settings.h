// The remembered settings of LastSettings.ini (section [LastSettings]): one table of the keys
// with their types and defaults, and the typed reads and writes each window makes through
// its own TIniFile on the file.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TCustomIniFile;
class TIniFile;

namespace tarnwick {

enum class SettingKind { Text, YesNo, Integer };

struct LastSetting {
  const char* key;
  SettingKind kind;
  int defaultNumber;        // yes/no (0 or 1) and integer keys
  const char* defaultText;  // text keys; OutputFolder's default is the videos folder instead
  // An empty value is never written (the file keeps the value it has) and one found reads as the
  // default: for a folder that something is written into, empty would mean wherever the program
  // was started.
  bool neverEmpty = false;
};

// Every key of the file, in the order the file documents them.
const std::vector<LastSetting>& LastSettings();
// The row of `key`; std::invalid_argument for a key the table lacks (a typo in code).
const LastSetting& FindLastSetting(const std::string& key);
// The default of a row as text ("1" for a yes, the folder for OutputFolder).
std::string LastSettingDefault(const LastSetting& setting);

// Reads of one key with its default when it is missing or not a number (or empty, for a key that
// is never empty); a yes/no key is yes when its number is not 0. std::invalid_argument when the
// key is not of that kind.
std::string ReadLastText(const TCustomIniFile& ini, const std::string& key);
bool ReadLastYesNo(const TCustomIniFile& ini, const std::string& key);
int ReadLastInteger(const TCustomIniFile& ini, const std::string& key);
// Writes; a yes/no as "0" or "1". A refused write raises EIniFileException ("Unable to write to ...").
// An empty text for a key that is never empty writes nothing.
void WriteLastText(TCustomIniFile& ini, const std::string& key, const std::string& value);
void WriteLastYesNo(TCustomIniFile& ini, const std::string& key, bool value);
void WriteLastInteger(TCustomIniFile& ini, const std::string& key, int value);

// Where Add Files first opens: the remembered folder while it exists, else the user's videos
// folder, else the home folder.
std::string AddFilesStartFolder(const std::string& remembered);

// Runs `write` over a TIniFile on LastSettingsFileName(). A refused write ends it and is shown,
// with the file and the reason, through the application's exception display, never thrown:
// windows call it from destructors and FormDestroy. It is shown the first time only, until
// ForgetSettingsWriteFailure: a file that cannot be written fails every write of the session
// alike. True when every write went through.
bool WriteLastSettingsGuarded(const std::function<void(TIniFile& ini)>& write);
// Lets the next refused write of LastSettings.ini be shown again: each run of the program starts
// with it.
void ForgetSettingsWriteFailure();
// What start-up says of a LastSettings.ini that cannot be read (a named pipe, a socket, a device,
// a giant file, one without read permission): the paragraph of its start-up report; empty when it
// reads or is missing. Then no refused write of the run is shown again: it was said here.
std::string LastSettingsStartUpTrouble();

}  // namespace tarnwick
