// skinstates_demo [seconds]: three frame-mode forms in the program's dialog skin on the display
// host for a while (5 seconds by default): one with its system menu open, one minimized into the
// icon row and one rolled up, for looking at them under Xvfb. Not a test.
#include <cstdlib>
#include <string>

#include "host/Start.h"
#include "skin/forms/SkinnedForm.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "win32/Paths.h"
#include "vcl/Timer.h"

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  ApplicationScope scope;
  Application->Initialize();
  TspSkinData skin(nullptr);
  if (!skin.LoadFromFile(platform::ProgramFolder() + "Skin/Tarnwick/Skin.ini")) return 1;
  auto make = [&](const std::string& caption, int left, int top) {
    auto* form = new TForm(Application);
    form->SetCaption(caption);
    form->SetBounds(left, top, 360, 220);
    auto* skinned = new TspSkinnedForm(form);
    skinned->SetSkinData(&skin);
    form->SetBounds(left, top, 360, 220);
    form->Show();
    return skinned;
  };
  TspSkinnedForm* withMenu = make("System menu", 40, 40);
  TspSkinnedForm* minimized = make("Minimized", 440, 40);
  TspSkinnedForm* rolled = make("Rolled up", 440, 300);
  TTimer step(nullptr);
  step.SetInterval(300);
  step.SetOnTimer([&](TObject*) {
    step.SetEnabled(false);
    minimized->SetWindowState(wsMinimized);
    rolled->SetRollUpState(true);
    withMenu->OwnerForm()->BringToFront();
    withMenu->TrackSystemMenu(120, 60);
  });
  TTimer quit(nullptr);
  quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
  quit.SetOnTimer([&](TObject*) { Application->Terminate(); });
  Application->Run();
  return 0;
}
