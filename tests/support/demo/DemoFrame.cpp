#include "testsupport/DemoFrame.h"

#include <cstdio>
#include <filesystem>

#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Forms.h"

namespace testsupport::demo {

bool UseProgramFrame(TForm* form) {
  std::error_code error;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "Skin" / "Tarnwick";
  // Owned by the form, so that the skin lives exactly as long as the frame that draws from it.
  auto* skin = new TspSkinData(form);
  if (error || !skin->LoadFromFile((folder / "Skin.ini").string())) {
    std::fprintf(stderr, "the dialog skin in %s does not load: the demo keeps the classic frame\n", folder.c_str());
    return false;
  }
  (new TspSkinnedForm(form))->SetSkinData(skin);
  return true;
}

}  // namespace testsupport::demo
