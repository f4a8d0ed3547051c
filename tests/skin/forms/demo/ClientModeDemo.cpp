// skinforms_client_demo [seconds]: shows a window skinned in client mode with the program's main
// skin on the display host for a while (5 seconds by default), printing the name of every skin
// object clicked and the window's place after each drag, for looking at it under Xvfb. Not a test.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/Start.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  {
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData skin(nullptr);
    if (!skin.LoadFromFile((folder / "MainSkin.ini").string())) return 1;
    auto* form = new TForm(Application);
    form->SetCaption("Tarnwick");
    form->SetBorderStyle(bsNone);
    form->SetBounds(40, 40, 785, 521);
    auto* skinned = new TspSkinnedForm(form);
    skinned->SetSupportNCArea(false);
    skinned->SetSkinData(&skin);
    skinned->OnMouseUpEvent = [&](const std::string& id, int, int, const TRect&, TMouseButton) {
      std::printf("clicked %s; window at %d,%d\n", id.c_str(), form->Left(), form->Top());
      std::fflush(stdout);
    };
    form->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
