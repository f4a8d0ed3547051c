// The shared pieces of every profile: the load and save frames, the default file name and the
// extra options.
#include "engine/VideoProfile.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/ProfileFormats.h"
#include "vcl/IniFiles.h"
#include "win32/IniDocument.h"
#include "win32/Log.h"
#include "win32/Paths.h"
#include "win32/StoredFile.h"

namespace fs = std::filesystem;

namespace {

// Stores and restores encoding profiles as INI text: a common section, one section for the format
// and one for extra options. A format class calls LoadAs or SaveAs with a callback that handles
// only its own section, and the frames here do the rest. FileName ties the two directions
// together: loading reads it, and a successful save moves it to the new target and removes the
// file it named before. INI errors stop here and become a false result with a log line.
constexpr platform::Logger kVideoProfileLog("engine");
constexpr const char* kCommonSection = "ProfileCommon";
constexpr const char* kParamSection = "AdditionalParam";
constexpr const char* kUnknownName = "Unknow";

// True when both paths name one file (or, for files that do not exist, one path).
bool SameFile(const std::string& a, const std::string& b) {
  // An empty name matches nothing, so for a profile without a file every existing default name
  // counts as taken.
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  // equivalent compares the files themselves, so two spellings of one file match, but it needs
  // both to exist. Otherwise the normalised paths are compared: "a/./b.pf" matches "a/b.pf".
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error);
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

}  // namespace

TVideoProfile::TVideoProfile(std::string profileName, std::string fileName)
    : FileName(std::move(fileName)), ProfileName(std::move(profileName)) {}

TVideoProfile::~TVideoProfile() = default;

std::int64_t TVideoProfile::EstimateSize(double) const { return 0; }

std::string TVideoProfile::DefaultExt() const { return defaultExt_; }

void TVideoProfile::SetAdditionalParam(const std::string& name, const std::string& value) {
  for (size_t i = 0; i < ParamNames.size(); ++i) {
    if (ParamNames[i] == name) {
      ParamValues[i] = value;
      return;
    }
  }
  // The two vectors run in parallel: value i belongs to name i, so they must grow together.
  ParamNames.push_back(name);
  ParamValues.push_back(value);
}

std::string TVideoProfile::DefaultFileName() const {
  std::string name = ProfileName;
  for (char& c : name) {
    // Keeps the name a single path component: "TV: 16/9" gives "TV_ 16_9.pf". Different profiles
    // can therefore share a default name ("a:b" and "a?b" both give "a_b.pf"), which
    // FreeDefaultFileName resolves.
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  }
  return platform::DataFolder() + "Profiles/" + name + ".pf";
}

std::string TVideoProfile::FreeDefaultFileName() const {
  const std::string base = DefaultFileName();
  auto isFree = [this](const std::string& path) {
    std::error_code error;
    // The profile's own file counts as free, so saving again overwrites it instead of adding a
    // "_1" copy.
    return !fs::exists(path, error) || SameFile(path, FileName);
  };
  if (isFree(base)) return base;
  const std::string stem = base.substr(0, base.size() - 3);  // without ".pf"
  for (unsigned n = 1;; ++n) {
    std::string candidate = stem + "_" + std::to_string(n) + ".pf";
    if (isFree(candidate)) {
      kVideoProfileLog.printf("profile \"%s\" saved as %s: its default file name belongs to another profile",
                  ProfileName.c_str(), candidate.c_str());
      return candidate;
    }
  }
}

void TVideoProfile::DeleteProfileFile() {
  if (FileName.empty()) return;
  // What took the file's place (a named pipe, a folder) is not the profile's to remove.
  if (const platform::FileRefusal other = platform::NotARegularFile(FileName); other.Refused()) {
    kVideoProfileLog.printf("%s is left as it is: %s", FileName.c_str(), other.Said().c_str());
    return;
  }
  std::error_code error;
  if (!fs::is_regular_file(FileName, error)) return;  // gone, a link to nothing included
  fs::remove(FileName, error);
}

bool TVideoProfile::SameKindAndName(const TVideoProfile& other) const {
  return Format == other.Format && ProfileName == other.ProfileName;
}

std::int64_t TVideoProfile::EstimateBytes(std::int64_t bitsPerSecond, double seconds) {
  // Written as a negation so that a NaN duration also gives 0; `seconds <= 0` would let it
  // through.
  if (bitsPerSecond <= 0 || !(seconds > 0)) return 0;
  // Example: 1,000,000 bits per second for 60 seconds gives 7,500,000 bytes.
  long double bytes = static_cast<long double>(bitsPerSecond) * seconds * 0.125L;
  constexpr long double kMax = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
  // Converting a value beyond the integer's range is undefined, so it is capped first. The
  // comparison must be strict, because kMax may round up to 2^63, which no longer fits.
  if (!(bytes < kMax)) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(bytes);
}

bool TVideoProfile::LoadFromText(const std::string& text) {
  // Load takes no argument, so this pointer carries the text through the format class to LoadAs.
  // It is cleared afterwards because the string belongs to the caller and the next Load must read
  // the file again.
  loadText_ = &text;
  const bool loaded = Load();
  loadText_ = nullptr;
  return loaded;
}

bool TVideoProfile::LoadAs(TProfileFormat format, const ReadSettings& readSettings) {
  try {
    TMemIniFile ini(loadText_ ? std::string() : FileName, loadText_ ? TMemIniStart::Empty : TMemIniStart::LoadFile);
    if (loadText_) {
      TStringList lines;
      lines.SetText(*loadText_);
      ini.SetStrings(lines);
    }
    ProfileName = ini.ReadString(kCommonSection, "ProfileName", kUnknownName);
    const std::string word = platform::FoldCase(ini.ReadString(kCommonSection, "VideoFormat", ""));
    // On a refusal only ProfileName has changed; the settings, the options and Format are still
    // the old ones.
    if (!platform::EqualsIgnoreCase(word, FormatInfo(format).videoFormatWord)) return false;
    readSettings(ini, FormatInfo(format).section);
    ParamNames.clear();
    ParamValues.clear();
    TStringList lines;
    ini.ReadSectionValues(kParamSection, lines);
    for (int i = 0; i < lines.Count(); ++i) {
      // Each line's own value, so repeated names keep theirs.
      ParamNames.push_back(lines.Names(i));
      ParamValues.push_back(lines.ValueFromIndex(i));
    }
    Format = format;
    return true;
  } catch (const EIniFileException& exception) {
    kVideoProfileLog.printf("cannot load the profile %s: %s", FileName.c_str(), exception.Message.c_str());
    return false;
  }
}

bool TVideoProfile::SaveAs(const std::string& path, const WriteSettings& writeSettings) {
  const std::string target = path.empty() ? FreeDefaultFileName() : path;
  try {
    if (path.empty()) {
      std::error_code error;
      fs::create_directories(fs::path(target).parent_path(), error);
    }
    // A fresh document: nothing of whatever the target held survives into the new file.
    TMemIniFile ini(target, TMemIniStart::Empty);
    ini.WriteString(kCommonSection, "ProfileName", ProfileName);
    ini.WriteString(kCommonSection, "VideoFormat", FormatInfo(Format).videoFormatWord);
    writeSettings(ini, FormatInfo(Format).section);
    for (size_t i = 0; i < ParamNames.size(); ++i) ini.WriteString(kParamSection, ParamNames[i], ParamValues[i]);
    // The writes above only fill the document in memory. A failure here throws before FileName or
    // the previous file is touched.
    ini.UpdateFile();
  } catch (const EIniFileException& exception) {
    kVideoProfileLog.printf("profile \"%s\" not saved: %s", ProfileName.c_str(), exception.Message.c_str());
    saveError_ = exception.Message;
    return false;
  }
  saveError_.clear();
  // This must run before FileName changes, since DeleteProfileFile removes whatever FileName
  // names. SameFile keeps the file just written from being deleted when the target is only another
  // spelling of it.
  if (!FileName.empty() && !SameFile(FileName, target)) DeleteProfileFile();
  FileName = target;
  return true;
}
