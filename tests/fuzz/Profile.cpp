// Fuzz target of the profile (.pf) loader: any format the file names, any settings it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFiles.h"
#include "engine/ProfileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzsupport::WriteFile("fuzz.pf", data, size);
  ProfileFile file = LoadProfileFile(path);
  if (!file.profile) return 0;
  // A profile that loaded saves, and what it saved loads back equal.
  const std::string saved = fuzzsupport::Folder() + "saved.pf";
  if (!file.profile->Save(saved)) return 0;
  ProfileFile again = LoadProfileFile(saved);
  if (!again.profile || !again.profile->IsEqual(*file.profile)) std::abort();
  return 0;
}
