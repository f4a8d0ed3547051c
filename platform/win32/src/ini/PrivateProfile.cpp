// The private-profile functions: each call reads the file into a document; each write saves the
// whole document again. One lock serialises them, so a read-modify-write is never interleaved.
#include "win32/Ini.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "win32/AtomicFile.h"
#include "win32/IniDocument.h"
#include "win32/Log.h"
#include "win32/StoredFile.h"

namespace platform {
namespace {

// Implements the private-profile calls on top of IniDocument, with the file itself as the only
// state between calls. Reads take the lock, load the file and copy the answer out of a temporary
// document. Writes go through EditFile, which loads, applies an edit and saves only if the edit
// reports a change. The exported functions at the end turn null arguments into listing or
// deleting, and pack results into the caller's buffer through CopyList or CopyValue.
constexpr Logger kPrivateProfileLog("ini");

std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

// Takes no lock itself; callers hold FileMutex. A missing file gives an empty document silently,
// an unreadable one gives an empty document and a log entry, so readers see both as having no
// values.
IniDocument Load(const std::string& fileName) {
  IniDocument document;
  FileRefusal error;
  if (document.LoadFile(fileName, &error) == IniDocument::LoadStatus::Unreadable) {
    kPrivateProfileLog.printf("cannot read %s: %s", fileName.c_str(), error.Text().c_str());
  }
  return document;
}

// Runs an edit on the file's document and saves it when the edit changed something.
template <class Edit>
bool EditFile(const std::string& fileName, Edit edit) {
  if (fileName.empty()) {
    kPrivateProfileLog("write refused: no file name");
    return false;
  }
  // Held from the load to the end of the save. The mutex is not recursive, so an edit must work on
  // the document it is given and not call the ReadProfile functions.
  std::lock_guard lock(FileMutex());
  IniDocument document;
  FileRefusal error;
  // Unlike a read, a write stops here: saving after a failed load would replace the file's
  // contents with an almost empty document. A missing file is fine and is created by the save.
  if (document.LoadFile(fileName, &error) == IniDocument::LoadStatus::Unreadable) {
    kPrivateProfileLog.printf("cannot read %s before writing it: %s", fileName.c_str(), error.Text().c_str());
    return false;
  }
  // Nothing changed counts as success, and the file is left untouched.
  if (!edit(document)) return true;
  return bool(SaveFileAtomically(fileName, document.Serialize()));
}

// Copies a zero-separated list into a caller's buffer with the private-profile truncation rules.
DWORD CopyList(const std::vector<std::string>& items, char* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  // One byte has no room for the two closing zeros, and size - 2 below would wrap around.
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  DWORD used = 0;
  for (const std::string& item : items) {
    // The 2 covers the item's own zero and the one that ends the list. "ab" and "cd" need 7 bytes:
    // with size 7 both fit and 6 is returned; with size 6 only "c" of the second is copied and 4
    // is returned.
    if (used + item.size() + 2 > size) {
      // Too small: keep what fits, end the list with two zeros, report size - 2.
      DWORD room = size - 2 > used ? size - 2 - used : 0;
      std::memcpy(buffer + used, item.data(), std::min<size_t>(room, item.size()));
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + used, item.data(), item.size());
    used += DWORD(item.size());
    buffer[used++] = '\0';
  }
  // The check above always leaves this byte free, and the returned count does not include it.
  buffer[used] = '\0';
  // An empty list still ends in two zeros, for callers that scan for the pair.
  if (used == 0) buffer[1] = '\0';
  return used;
}

// Cuts the value to size - 1 characters and always ends it with a zero: "abcdef" into 5 bytes
// gives "abcd" and returns 4. A size of 0 must leave first, as size - 1 would wrap.
DWORD CopyValue(const std::string& value, char* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  DWORD count = DWORD(std::min<size_t>(value.size(), size - 1));
  std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return count;
}

}  // namespace

std::optional<std::string> ReadProfileValue(const std::string& fileName, const std::string& section,
                                            const std::string& key) {
  std::lock_guard lock(FileMutex());
  // The value is returned as its own string, so it outlives the temporary document.
  return Load(fileName).Value(section, key);
}

std::vector<std::string> ReadProfileSectionNames(const std::string& fileName) {
  std::lock_guard lock(FileMutex());
  return Load(fileName).SectionNames();
}

std::vector<std::string> ReadProfileKeyNames(const std::string& fileName, const std::string& section) {
  std::lock_guard lock(FileMutex());
  return Load(fileName).KeyNames(section);
}

std::vector<std::pair<std::string, std::string>> ReadProfileSection(const std::string& fileName,
                                                                    const std::string& section) {
  std::lock_guard lock(FileMutex());
  return Load(fileName).Entries(section);
}

bool WriteProfileValue(const std::string& fileName, const std::string& section, const std::string& key,
                       const std::string& value) {
  // Checked before the file is touched, because SetValue stores whatever it gets and a line break
  // in a value would become an extra line in the file.
  if (!IniDocument::IsValidSectionName(section) || !IniDocument::IsValidKeyName(key) ||
      !IniDocument::IsValidValue(value)) {
    kPrivateProfileLog.printf("write refused in %s: [%s] %s cannot be stored in an INI file", fileName.c_str(), section.c_str(),
                key.c_str());
    return false;
  }
  return EditFile(fileName, [&](IniDocument& document) {
    // Writing the value already there skips the save. A missing key gives nullopt, which equals no
    // string, so storing an empty value under a new key still writes.
    if (document.Value(section, key) == value) return false;
    document.SetValue(section, key, value);
    return true;
  });
}

bool DeleteProfileKey(const std::string& fileName, const std::string& section, const std::string& key) {
  // Deleting a key that is not there succeeds without a save, so it does not create a missing file
  // either.
  return EditFile(fileName, [&](IniDocument& document) { return document.DeleteKey(section, key); });
}

bool DeleteProfileSection(const std::string& fileName, const std::string& section) {
  return EditFile(fileName, [&](IniDocument& document) { return document.DeleteSection(section); });
}

}  // namespace platform

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* fileName) {
  const std::string file = fileName ? fileName : "";
  // A null section asks for all section names, whatever key is; a null key asks for the key names
  // of the section.
  if (!section) return platform::CopyList(platform::ReadProfileSectionNames(file), buffer, size);
  if (!key) return platform::CopyList(platform::ReadProfileKeyNames(file, section), buffer, size);
  std::optional<std::string> value = platform::ReadProfileValue(file, section, key);
  if (!value) {
    // The default is used only when the key is missing; a key with an empty value returns the
    // empty value. Trailing blanks of the default are dropped, leading ones stay.
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.pop_back();
    return platform::CopyValue(fallback, buffer, size);
  }
  return platform::CopyValue(*value, buffer, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
  if (!section || !key || !fileName) return UINT(defaultValue);
  std::optional<std::string> value = platform::ReadProfileValue(fileName, section, key);
  if (!value) return UINT(defaultValue);
  // A value that is not a number as a whole, such as "12abc", gives the default. Negative results
  // are converted to unsigned, so the caller has to cast back.
  return UINT(platform::ParseIniInteger(*value).value_or(defaultValue));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName) {
  if (!fileName || !*fileName) return FALSE;
  if (!section) return key || value ? FALSE : TRUE;  // a flush: nothing is cached
  // Order matters: a null key deletes the whole section even if a value is given, and a null value
  // deletes just the key.
  if (!key) return platform::DeleteProfileSection(fileName, section) ? TRUE : FALSE;
  if (!value) return platform::DeleteProfileKey(fileName, section, key) ? TRUE : FALSE;
  return platform::WriteProfileValue(fileName, section, key, value) ? TRUE : FALSE;
}

DWORD GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* fileName) {
  if (!section || !fileName) return platform::CopyList({}, buffer, size);
  std::vector<std::string> lines;
  // Lines are rebuilt from parsed entries, so comments are left out and blanks around "=" do not
  // appear.
  for (auto& [key, value] : platform::ReadProfileSection(fileName, section)) lines.push_back(key + "=" + value);
  return platform::CopyList(lines, buffer, size);
}

DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* fileName) {
  // A null file name gives an empty list, still terminated in the buffer.
  return platform::CopyList(fileName ? platform::ReadProfileSectionNames(fileName) : std::vector<std::string>{},
                            buffer, size);
}
