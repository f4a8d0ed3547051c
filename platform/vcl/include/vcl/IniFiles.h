// The class library's INI files: TCustomIniFile, the file-backed TIniFile (every call goes
// through the private-profile functions) and the in-memory TMemIniFile (saved by UpdateFile).
// Both follow the one set of INI rules of win32/IniDocument.h.
#pragma once

#include <string>

#include "vcl/Object.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"
#include "win32/IniDocument.h"

class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

class TCustomIniFile : public TObject {
 public:
  // Values read are cut to this many bytes (at a UTF-8 character boundary), with a log line.
  static constexpr size_t MaxValueLength = 2047;

  explicit TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
  const std::string& FileName() const { return fileName_; }

  virtual std::string ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const = 0;
  // Raises EIniFileException when the value cannot be stored.
  virtual void WriteString(const std::string& section, const std::string& ident, const std::string& value) = 0;

  // Decimal, or hexadecimal after "$", "0x" or "0X"; the default for an absent key or another text.
  virtual int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
  virtual void WriteInteger(const std::string& section, const std::string& ident, int value);
  // True for any integer other than 0; written as "1" or "0".
  virtual bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
  virtual void WriteBool(const std::string& section, const std::string& ident, bool value);
  // Read with "." or "," as the decimal separator; always written with "." and enough digits to
  // read back the same value, whatever the locale.
  virtual double ReadFloat(const std::string& section, const std::string& ident, double defaultValue) const;
  virtual void WriteFloat(const std::string& section, const std::string& ident, double value);

  // Replace `strings` by the key names of a section (repeats included), the section names, or
  // the "key=value" lines of a section.
  virtual void ReadSection(const std::string& section, TStrings& strings) const = 0;
  virtual void ReadSections(TStrings& strings) const = 0;
  virtual void ReadSectionValues(const std::string& section, TStrings& strings) const = 0;
  virtual void EraseSection(const std::string& section) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& ident) = 0;
  virtual void UpdateFile() = 0;

  // A section without keys counts as absent.
  virtual bool SectionExists(const std::string& section) const;
  virtual bool ValueExists(const std::string& section, const std::string& ident) const;

 protected:
  // The value cut to MaxValueLength bytes.
  std::string CutValue(const std::string& section, const std::string& ident, std::string value) const;
  std::string fileName_;
};

class TIniFile : public TCustomIniFile {
 public:
  using TCustomIniFile::TCustomIniFile;

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const override;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, TStrings& strings) const override;
  void ReadSections(TStrings& strings) const override;
  void ReadSectionValues(const std::string& section, TStrings& strings) const override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  // Every write is already on disk.
  void UpdateFile() override {}
};

// How a TMemIniFile starts.
enum class TMemIniStart {
  LoadFile,  // read the file when it exists
  Empty,     // ignore what the file holds: the next UpdateFile writes only what was set
};

class TMemIniFile : public TCustomIniFile {
 public:
  // Raises EIniFileException when the file exists but cannot be read.
  explicit TMemIniFile(std::string fileName, TMemIniStart start = TMemIniStart::LoadFile);

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const override;
  // Raises EIniFileException for a name or value that an INI file cannot hold.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, TStrings& strings) const override;
  void ReadSections(TStrings& strings) const override;
  void ReadSectionValues(const std::string& section, TStrings& strings) const override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  // Writes the whole document through a temporary file and a rename; raises EIniFileException
  // "Unable to write to <file>" when that fails, and the old file is then unchanged.
  void UpdateFile() override;

  void Clear() { document_.Clear(); }
  // The document as lines of text, and back.
  void GetStrings(TStrings& strings) const;
  void SetStrings(const TStrings& strings);
  // Points the object at another file, reading it when `start` says so.
  void Rename(const std::string& fileName, TMemIniStart start);

 private:
  void Load();
  platform::IniDocument document_;
};
