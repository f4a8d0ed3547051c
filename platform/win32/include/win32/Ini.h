// INI files with Windows private-profile semantics, over the one INI document model.
// Every write rewrites the whole file from the document through a temporary file and a rename.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win32/Types.h"

// Reads a value into `buffer` (at most size - 1 bytes and a terminating zero); the default, with
// trailing blanks trimmed, when the key is absent. With `section` null: the names of all sections;
// with `key` null: the key names of the section; each list item zero-terminated, the list ended by
// a second zero. Returns the number of bytes copied without the final zero (size - 1, or size - 2
// for a list, when the buffer was too small).
DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* fileName);

// An integer in decimal or hexadecimal ("$", "0x", "0X"); the default when the key is absent or
// its value is not such an integer.
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);

// Sets a value (appending key and section when absent). A null `value` deletes the key, a null
// `key` deletes the whole section; all null only flushes (nothing is cached). FALSE when the name
// or value cannot be written (a line break, "=" in a key, "]" in a section name) or the file cannot
// be saved; the file is then unchanged.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

// "key=value" lines of a section, each zero-terminated, the list ended by a second zero.
DWORD GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* fileName);
// Names of all sections, each zero-terminated, the list ended by a second zero.
DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* fileName);

namespace platform {

// The same operations without buffer limits, for C++ callers such as the class library's INI files.
std::optional<std::string> ReadProfileValue(const std::string& fileName, const std::string& section,
                                            const std::string& key);
std::vector<std::string> ReadProfileSectionNames(const std::string& fileName);
std::vector<std::string> ReadProfileKeyNames(const std::string& fileName, const std::string& section);
std::vector<std::pair<std::string, std::string>> ReadProfileSection(const std::string& fileName,
                                                                    const std::string& section);
bool WriteProfileValue(const std::string& fileName, const std::string& section, const std::string& key,
                       const std::string& value);
bool DeleteProfileKey(const std::string& fileName, const std::string& section, const std::string& key);
bool DeleteProfileSection(const std::string& fileName, const std::string& section);

}  // namespace platform
