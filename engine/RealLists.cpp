// The module's audio codec list, filtered into the names that profiles store.
#include "engine/RealLists.h"

#include <cstdint>
#include <functional>

#include "engine/Common.h"
#include "engine/RealEncoderDllWarper.h"
#include "vcl/Strings.h"

namespace {

// Calls `each` with every codec index and its offered name, skipping the codecs never offered.
// Stops when `each` returns false.
void ForEachOfferedCodec(RealEncoderDllWarper& binding, const std::function<bool(int, const std::string&)>& each) {
  const int count = binding.GetAudioCodecCount();
  for (int index = 0; index < count; ++index) {
    char buffer[kRealNameBufferSize] = {};
    binding.GetAudioCodecName(index, buffer);
    buffer[kRealNameBufferSize - 1] = '\0';  // the module bounds its copies; this binding never trusts that
    const std::optional<std::string> name = RealAudioFormatName(buffer);
    if (name && !each(index, *name)) return;
  }
}

}  // namespace

std::optional<std::string> RealAudioFormatName(const std::string& moduleName) {
  if (moduleName.find("(voice)") != std::string::npos || moduleName.find("Multichannel") != std::string::npos)
    return std::nullopt;
  return Trim(ReplaceFirst(moduleName, "(music)", ""));
}

int FindRealAudioCodec(RealEncoderDllWarper* binding, const std::string& audioFormatName) {
  if (!binding) return 0;
  const std::string wanted = Trim(audioFormatName);
  int found = 0;
  ForEachOfferedCodec(*binding, [&](int index, const std::string& name) {
    if (name != wanted) return true;
    found = index;
    return false;
  });
  return found;
}

int FillRealAudioFormats(RealEncoderDllWarper* binding, TStrings& list) {
  list.BeginUpdate();
  list.Clear();
  if (binding) {
    ForEachOfferedCodec(*binding, [&](int index, const std::string& name) {
      // The codec index rides in the object slot, as the lists of the windows keep it.
      list.AddObject(name, reinterpret_cast<TObject*>(std::intptr_t(index)));
      return true;
    });
  }
  list.EndUpdate();
  return list.Count() > 0 ? 0 : -1;
}
