// The Windows Media codec names the program looks for, and the lists it reads from the library.
#include "engine/WmvLists.h"

#include <algorithm>
#include <array>

#include "engine/WM9EncoderDllWarper.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"

namespace {

// One name read from the library into a buffer of the size it writes to.
template <class Read>
std::string ReadName(Read read) {
  // Zero-filled, so a call that writes nothing yields an empty name instead of stray bytes.
  std::array<char, WMV_NAME_BUFFER_SIZE> buffer{};
  read(buffer.data());
  buffer.back() = '\0';  // a library that fills the whole buffer still ends here
  return std::string(buffer.data());
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Minor versions start at 1, so generation 8 gives 1 + 9 + 9 = 19 names; neither "Windows Media
// Video 8.0" nor a bare "Windows Media Video V8" is among them.
std::vector<std::string> VideoGeneration(int generation) {
  const std::string base = "Windows Media Video ";
  const std::string number = std::to_string(generation);
  std::vector<std::string> names{base + number};
  for (int minor = 1; minor <= 9; ++minor) names.push_back(base + number + "." + std::to_string(minor));
  for (int minor = 1; minor <= 9; ++minor) names.push_back(base + "V" + number + "." + std::to_string(minor));
  return names;
}

// Generations a profile version accepts: the one it names and every later one.
int FirstGeneration(int version) { return version >= 0 && version <= 2 ? 7 + version : 0; }

}  // namespace

const std::vector<std::string>& WMVAudioCodecNames() {
  // Built on the first call and kept from then on, so the returned reference stays valid: 3 bare
  // names plus 3 x 10 with a minor version make the 33.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const char* version : {"10", "9", "8"}) list.push_back(std::string("Windows Media Audio ") + version);
    for (const char* version : {"10", "9", "8"})
      for (int minor = 0; minor <= 9; ++minor)
        list.push_back(std::string("Windows Media Audio ") + version + "." + std::to_string(minor));
    return list;
  }();
  return names;
}

const std::vector<std::string>& WMVVideoCodecNames(int generation) {
  // All three generations are built on the first call, whichever is asked for; `none` stays empty
  // so that the default case also has a lasting object to refer to.
  static const std::vector<std::string> seven = VideoGeneration(7), eight = VideoGeneration(8),
                                        nine = VideoGeneration(9), none;
  switch (generation) {
    case 7: return seven;
    case 8: return eight;
    case 9: return nine;
    default: return none;
  }
}

int FindWMVAudioCodec(WM9EncoderDllWarper& binding) {
  const int count = binding.GetAudioCodecCount();
  for (int codec = 0; codec < count; ++codec) {
    const std::string name = ReadName([&](char* buffer) { binding.GetAudioCodecName(codec, buffer); });
    // The library's order decides, not that of the names: "Windows Media Audio 8" at index 0 wins
    // over "Windows Media Audio 10" at index 1. The name is compared untrimmed, unlike in the
    // other searches.
    if (Contains(WMVAudioCodecNames(), name)) return codec;
  }
  // 0 is also the index of the first codec, so a caller cannot tell a miss from a match there.
  return 0;
}

int FindWMVAudioFormat(WM9EncoderDllWarper& binding, int codec, const std::string& formatName) {
  const std::string wanted = Trim(formatName);
  const int count = binding.GetAudioFormatCount(codec);
  for (int format = 0; format < count; ++format) {
    const std::string text = ReadName([&](char* buffer) { binding.GetAudioFormat(codec, format, buffer); });
    if (Trim(text) == wanted) return format;
  }
  return 0;
}

int FindWMVVideoCodec(WM9EncoderDllWarper& binding, int version) {
  const int first = FirstGeneration(version);
  if (first == 0) return 0;
  const int count = binding.GetVideoCodecCount();
  // Codecs form the outer loop, so list position outranks the nearest generation. With version 1
  // and "Windows Media Video 7", "Windows Media Video 9", "Windows Media Video 8" listed, index 0
  // fits neither 8 nor 9 and index 1 is returned, although an 8 follows.
  for (int codec = 0; codec < count; ++codec) {
    const std::string name = Trim(ReadName([&](char* buffer) { binding.GetVideoCodecName(codec, buffer); }));
    for (int generation = first; generation <= 9; ++generation)
      if (Contains(WMVVideoCodecNames(generation), name)) return codec;
  }
  return 0;
}

int FindWMVSystemProfile(WM9EncoderDllWarper& binding, const std::string& profileName) {
  const std::string wanted = Trim(profileName);
  const int count = binding.GetUseSystemProfileCount();
  for (int index = 0; index < count; ++index) {
    const std::string name = ReadName([&](char* buffer) { binding.GetUseSystemProfileName(index, buffer); });
    if (Trim(name) == wanted) return index;
  }
  return 0;
}

int FillWMVSystemProfiles(WM9EncoderDllWarper* binding, TStrings& list) {
  if (!binding) return -1;
  const int count = binding->GetUseSystemProfileCount();
  // Nothing is cleared first, so items already in `list` stay and count towards the result.
  for (int index = 0; index < count; ++index)
    list.Add(ReadName([&](char* buffer) { binding->GetUseSystemProfileName(index, buffer); }));
  return list.Count() > 0 ? 0 : -1;
}

int FillWMVAudioFormats(WM9EncoderDllWarper* binding, TStrings& list) {
  if (!binding) return -1;
  // When no known name is listed this is 0, and the formats asked for are those of codec 0.
  const int codec = FindWMVAudioCodec(*binding);
  const int count = binding->GetAudioFormatCount(codec);
  for (int format = 0; format < count; ++format)
    list.Add(Trim(ReadName([&](char* buffer) { binding->GetAudioFormat(codec, format, buffer); })));
  return list.Count() > 0 ? 0 : -1;
}
