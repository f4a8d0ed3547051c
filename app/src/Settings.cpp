// The remembered-settings table and its typed reads and writes.
#include "app/Settings.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/LastSettings.h"
#include "app/OutputFormats.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win32/AtomicFile.h"
#include "win32/IniDocument.h"
#include "win32/Log.h"
#include "win32/Paths.h"
#include "win32/StoredFile.h"

namespace tarnwick {

namespace {

const platform::Logger kSettingsLog("app");

const LastSetting& Checked(const std::string& key, SettingKind kind) {
  const LastSetting& setting = FindLastSetting(key);
  if (setting.kind != kind) throw std::invalid_argument("LastSettings.ini key of another type: " + key);
  return setting;
}

// Lines that are not keys (noise, a damaged write) would otherwise stay in the file for good, the
// settings appended after them: the file is written again from the keys that were read.
void RewriteWithoutNoise(const std::string& path) {
  platform::IniDocument read;
  if (read.LoadFile(path) != platform::IniDocument::LoadStatus::Loaded) return;
  platform::IniDocument rebuilt;
  for (const std::string& section : read.SectionNames()) {
    if (!platform::IniDocument::IsValidSectionName(section)) continue;
    for (const auto& [key, value] : read.Entries(section)) {
      // A repeated key reads as its first line.
      if (!platform::IniDocument::IsValidKeyName(key) || rebuilt.Value(section, key)) continue;
      rebuilt.SetValue(section, key, value);
    }
  }
  const std::string text = rebuilt.Serialize();
  if (text == read.Serialize()) return;
  kSettingsLog.printf("%s held lines that are not settings: written again from its settings", path.c_str());
  if (const platform::SaveResult saved = platform::SaveFileAtomically(path, text); !saved)
    throw EIniFileException("Unable to write to " + path + ".");
}

// A refused write of the settings was shown in this run: the next ones only leave a log line.
bool settingsWriteFailureShown = false;

// Why `path` cannot be written: its present contents are saved again, which never loses the old
// file. Empty when that went through (the refusal was of a value, not of the file).
std::string WhyUnwritable(const std::string& path) {
  const platform::StoredFileText file = platform::ReadStoredFile(path);
  if (file.state == platform::StoredFileState::Refused) return file.why.Said();
  const platform::SaveResult saved = platform::SaveFileAtomically(path, file.text);
  return saved ? std::string() : saved.error;
}

}  // namespace

const std::vector<LastSetting>& LastSettings() {
  // MultiStreamsMethod reads as 0 everywhere: "let the user choose" only once chosen.
  static const std::vector<LastSetting> table = [] {
    std::vector<LastSetting> rows = {
      {"OutputFolder", SettingKind::Text, 0, "", true},
      {"PreviewMovie", SettingKind::YesNo, 1, ""},
      {"IncludedSubdir", SettingKind::YesNo, 0, ""},
      {"AutoCloseAnalysisForm", SettingKind::YesNo, 1, ""},
      {"MultiStreamsMethod", SettingKind::Integer, 0, ""},
      {"AdvanceSettingsFormWidth", SettingKind::Integer, 705, ""},
      {"AdvanceSettingsFormHeight", SettingKind::Integer, 740, ""},
      {"FixAspectRatio", SettingKind::YesNo, 0, ""},
      {"DisableAudio", SettingKind::YesNo, 0, ""},
    };
    // The profile last chosen for each format, in the formats' order.
    for (const OutputFormatInfo& format : OutputFormats())
      rows.push_back({format.lastProfileKey, SettingKind::Text, 0, ""});
    rows.push_back({"LastVideoFormat", SettingKind::Integer, 1, ""});
    // Where Add Files opens when a session starts: the folder of the last file chosen.
    rows.push_back({"AddFilesFolder", SettingKind::Text, 0, ""});
    return rows;
  }();
  return table;
}

const LastSetting& FindLastSetting(const std::string& key) {
  for (const LastSetting& setting : LastSettings())
    if (key == setting.key) return setting;
  throw std::invalid_argument("no such LastSettings.ini key: " + key);
}

std::string LastSettingDefault(const LastSetting& setting) {
  if (std::string(setting.key) == "OutputFolder") return platform::XdgUserFolder("VIDEOS");
  if (setting.kind == SettingKind::Text) return setting.defaultText;
  return std::to_string(setting.defaultNumber);
}

std::string ReadLastText(const TCustomIniFile& ini, const std::string& key) {
  const LastSetting& setting = Checked(key, SettingKind::Text);
  if (!ini.ValueExists(kLastSettingsSection, key)) return LastSettingDefault(setting);
  std::string value = ini.ReadString(kLastSettingsSection, key, "");
  if (value.empty() && setting.neverEmpty) return LastSettingDefault(setting);
  return value;
}

bool ReadLastYesNo(const TCustomIniFile& ini, const std::string& key) {
  const LastSetting& setting = Checked(key, SettingKind::YesNo);
  return ini.ReadInteger(kLastSettingsSection, key, setting.defaultNumber) != 0;
}

int ReadLastInteger(const TCustomIniFile& ini, const std::string& key) {
  const LastSetting& setting = Checked(key, SettingKind::Integer);
  return ini.ReadInteger(kLastSettingsSection, key, setting.defaultNumber);
}

void WriteLastText(TCustomIniFile& ini, const std::string& key, const std::string& value) {
  const LastSetting& setting = Checked(key, SettingKind::Text);
  if (value.empty() && setting.neverEmpty) {
    kSettingsLog.printf("%s is not remembered empty: the value before stays", key.c_str());
    return;
  }
  ini.WriteString(kLastSettingsSection, key, value);
}

void WriteLastYesNo(TCustomIniFile& ini, const std::string& key, bool value) {
  Checked(key, SettingKind::YesNo);
  ini.WriteInteger(kLastSettingsSection, key, value ? 1 : 0);
}

void WriteLastInteger(TCustomIniFile& ini, const std::string& key, int value) {
  Checked(key, SettingKind::Integer);
  ini.WriteInteger(kLastSettingsSection, key, value);
}

std::string AddFilesStartFolder(const std::string& remembered) {
  for (const std::string& folder : {remembered, platform::XdgUserFolder("VIDEOS"), platform::HomeFolder()}) {
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(folder, error)) return folder;
  }
  return platform::HomeFolder();
}

bool WriteLastSettingsGuarded(const std::function<void(TIniFile& ini)>& write) {
  try {
    RewriteWithoutNoise(LastSettingsFileName());
    TIniFile ini(LastSettingsFileName());
    write(ini);
    return true;
  } catch (const Exception& error) {
    kSettingsLog.printf("settings not saved: %s", error.Message.c_str());
    if (settingsWriteFailureShown) return false;
    settingsWriteFailureShown = true;
    std::string text = error.Message;
    if (const std::string why = WhyUnwritable(LastSettingsFileName()); !why.empty()) {
      if (!text.empty() && text.back() == '.') text.pop_back();
      text += ": " + why + ".";
    }
    if (Application) Application->ShowException(Exception(text));
  }
  return false;
}

void ForgetSettingsWriteFailure() { settingsWriteFailureShown = false; }

std::string LastSettingsStartUpTrouble() {
  const std::string path = LastSettingsFileName();
  const platform::StoredFileText file = platform::ReadStoredFile(path);
  if (file.state != platform::StoredFileState::Refused) return {};
  // Every write of the run would be refused alike: said here, with the other stored files, and
  // left to the log at each write, as after a refused write that was shown.
  settingsWriteFailureShown = true;
  kSettingsLog.printf("%s is not used: %s", path.c_str(), file.why.Said().c_str());
  return "The remembered settings file " + path + " is not used: " + file.why.Said() +
         ".\nThe program starts with its default settings, and what is set in this run is not remembered.";
}

}  // namespace tarnwick
