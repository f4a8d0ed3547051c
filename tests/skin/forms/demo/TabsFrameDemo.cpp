// skintabs_demo [seconds]: an MDI main form with the program's dialog skin, a skinned tabs bar over
// three children (the middle one active) and a skinned frame at the bottom, on the display host for a
// while (5 seconds by default), for looking at them under Xvfb. Not a test.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinFrame.h"
#include "skin/forms/SkinMDITabsBar.h"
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
    if (!skin.LoadFromFile((folder / "Skin.ini").string())) return 1;
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetFormStyle(fsMDIForm);
    main->SetCaption("Tabs");
    main->SetBounds(40, 40, 640, 420);
    auto* skinned = new TspSkinnedForm(main);
    skinned->SetSkinData(&skin);
    auto* bar = new TspSkinMDITabsBar(main);
    bar->SetParent(main);
    bar->SetAlign(alTop);
    bar->SetSkinnedForm(skinned);
    bar->SetSkinData(&skin);
    auto* frame = new TFrame(main);
    frame->SetParent(main);
    frame->SetAlign(alBottom);
    frame->SetHeight(90);
    auto* frameSkin = new TspSkinFrame(frame);
    frameSkin->SetSkinData(&skin);
    main->Show();
    for (const char* caption : {"first.avi", "a rather long second title.mp4", "third.mov"}) {
      auto* child = new TForm(Application);
      child->AfterConstruction();
      child->SetFormStyle(fsMDIChild);
      child->SetCaption(caption);
      child->SetBounds(20, 20, 240, 160);
      (new TspSkinnedForm(child))->SetSkinData(&skin);
      child->Show();
      bar->AddTab(child);
    }
    main->MDIChildren(1)->BringToFront();
    bar->CheckActive();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) { main->Close(); });
    Application->Run();
    delete main;
  }
  return 0;
}
