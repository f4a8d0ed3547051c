// TVideoProfile, the base of the profile classes: one output format's encoding settings under a
// name, stored as a .pf file.
// Each format class adds its settings as a table of fields (ProfileFields.h) and implements the
// virtual operations with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EncoderObject.h"

class TCustomIniFile;

// One byte; also the row of both format tables and the index of every per-format array.
enum TProfileFormat : std::uint8_t {
  pf3GP = 0,
  pfAVI = 1,
  pfMPEG = 2,
  pfMP4 = 3,
  pfWMV = 4,
  pfReal = 5,
  pfMOV = 6,
  pfFLV = 7,
};

class TVideoProfile {
 public:
  TVideoProfile(std::string profileName, std::string fileName);
  virtual ~TVideoProfile();
  TVideoProfile& operator=(const TVideoProfile&) = delete;

  // Reads the file named by FileName. ProfileName is taken from the file (default "Unknow")
  // before the format is checked; false when the format word is not the class's own or the
  // file cannot be read.
  virtual bool Load() = 0;
  // Load from `text`, the contents of a profile file, instead of the file; FileName stays.
  bool LoadFromText(const std::string& text);
  // Writes the whole profile to `path`, or to a free default file name when `path` is empty
  // (DefaultFileName, with "_1", "_2"... before ".pf" when that name belongs to another file).
  // The file is replaced through a temporary file and a rename; only after that succeeded is the
  // previous FileName removed (when it is another file) and FileName set. On failure nothing on
  // disk and nothing in the object has changed but SaveError.
  virtual bool Save(const std::string& path) = 0;
  // Why the last Save failed (for example "Unable to write to <file>"), for the user; empty after
  // a Save that succeeded.
  const std::string& SaveError() const { return saveError_; }
  // Same format, same ProfileName and the same settings (as each class defines them).
  virtual bool IsEqual(const TVideoProfile& other) const = 0;
  // A new profile of the same class with every field copied; shares nothing with this one.
  virtual std::unique_ptr<TVideoProfile> Clone() const = 0;
  // The format's encoder object for one conversion, configured from this profile and the
  // request; owned by the caller. The profile is left as it is.
  virtual std::unique_ptr<TEncoderObject> CreateEncoderObject(const TEncoderRequest& request) const = 0;
  // Expected bytes of an output of `seconds`; never negative.
  virtual std::int64_t EstimateSize(double seconds) const;
  // The output file's extension with its dot; the one way everybody reads it.
  virtual std::string DefaultExt() const;

  // Sets the first option of that exact name (case counts), or appends it.
  void SetAdditionalParam(const std::string& name, const std::string& value);
  // The data folder + "Profiles/" + ProfileName (with / \ : * ? " < > | replaced by "_") + ".pf".
  std::string DefaultFileName() const;
  // Removes FileName from disk when it is a regular file (a link to one: the link); a file that is
  // gone or cannot go is not an error here, and whatever else took its place stays.
  void DeleteProfileFile();

  std::string FileName;
  TProfileFormat Format = pfAVI;
  std::string ProfileName;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::string> ParamNames;
  std::vector<std::string> ParamValues;

 protected:
  TVideoProfile(const TVideoProfile&) = default;

  using ReadSettings = std::function<void(const TCustomIniFile& ini, const std::string& section)>;
  using WriteSettings = std::function<void(TCustomIniFile& ini, const std::string& section)>;
  // The load and save frames that every format shares: [ProfileCommon], the format section
  // through the callback, [AdditionalParam].
  bool LoadAs(TProfileFormat format, const ReadSettings& readSettings);
  bool SaveAs(const std::string& path, const WriteSettings& writeSettings);
  // The default file name, or the first free "_n" variant of it.
  std::string FreeDefaultFileName() const;
  // Format and ProfileName equal.
  bool SameKindAndName(const TVideoProfile& other) const;
  // (bits per second) x seconds / 8, truncated; 0 for negative or unknown inputs.
  static std::int64_t EstimateBytes(std::int64_t bitsPerSecond, double seconds);

  std::string defaultExt_;  // set by the format class; read through DefaultExt()
  std::string saveError_;

 private:
  const std::string* loadText_ = nullptr;  // what LoadAs reads in place of the file, while set
};
