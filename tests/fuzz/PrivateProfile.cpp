// Fuzz target of the INI document model and the private-profile functions reading a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFiles.h"
#include "win32/Ini.h"
#include "win32/IniDocument.h"

// Runs the input through the document model first, then through the profile functions on a file
// with the same text. The section and key names the document found drive the queries on the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // What the document writes, it reads back to the same document.
  platform::IniDocument document;
  document.Parse(text);
  const std::string saved = document.Serialize();
  platform::IniDocument again;
  again.Parse(saved);
  // The two written texts are compared, not the input, since the first parse may drop or reshape
  // what it reads.
  if (again.Serialize() != saved) std::abort();
  for (const std::string& section : document.SectionNames()) {
    for (const auto& [key, value] : document.Entries(section)) {
      platform::ParseIniInteger(value);
      platform::ParseIniFloat(value);
    }
  }

  // The buffer-limited calls, with buffers too small and large enough.
  const std::string path = fuzzsupport::WriteFile("fuzz.ini", text);
  const char* file = path.c_str();
  // Three bytes hold a one-letter section name with its two closing NULs, but a two-letter name
  // needs four, so the small buffer forces the cut-off path.
  std::vector<char> small(3), large(4096);
  GetPrivateProfileSectionNames(small.data(), DWORD(small.size()), file);
  GetPrivateProfileSectionNames(large.data(), DWORD(large.size()), file);
  for (const std::string& section : document.SectionNames()) {
    GetPrivateProfileSection(section.c_str(), small.data(), DWORD(small.size()), file);
    GetPrivateProfileSection(section.c_str(), large.data(), DWORD(large.size()), file);
    // A null key asks for the section's key names instead of a value.
    GetPrivateProfileString(section.c_str(), nullptr, "", large.data(), DWORD(large.size()), file);
    for (const std::string& key : document.KeyNames(section)) {
      // c_str() ends at the first NUL, so a name with one inside is looked up by its shorter front
      // part.
      GetPrivateProfileString(section.c_str(), key.c_str(), "", small.data(), DWORD(small.size()), file);
      GetPrivateProfileString(section.c_str(), key.c_str(), "", large.data(), DWORD(large.size()), file);
      GetPrivateProfileInt(section.c_str(), key.c_str(), 7, file);
    }
  }
  return 0;
}
