#include "testsupport/DemoFrame.h"

#include <cstdio>
#include <string>

#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"

namespace testsupport::demo {

bool UseProgramFrame(TForm* form) {
  const std::string skinFile = DialogSkinFile();
  // Owned by the form, so that the skin lives exactly as long as the frame that draws from it.
  auto* skin = new TspSkinData(form);
  if (skinFile.empty() || !skin->LoadFromFile(skinFile)) {
    std::fprintf(stderr, "the dialog skin %s does not load: the demo keeps the classic frame\n", skinFile.c_str());
    return false;
  }
  (new TspSkinnedForm(form))->SetSkinData(skin);
  return true;
}

}  // namespace testsupport::demo
