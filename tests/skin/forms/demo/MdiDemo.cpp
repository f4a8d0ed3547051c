// skinforms_mdi_demo [tile|cascade] [seconds]: a skinned MDI main form with five skinned children,
// tiled or cascaded, on the display host for a while (5 seconds by default), printing each child's
// place and its window-menu item, for looking at it under Xvfb. Not a test.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"

// Starts an X11 session, loads the skin, builds the main form and its children, arranges them and
// then runs the message loop until a timer closes the main form. The listing is printed after the
// arranging, so it shows the resulting places and not the starting bounds. A failed start or skin
// load returns 1 before any form is created.
int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const bool cascade = argc > 1 && std::strcmp(argv[1], "cascade") == 0;
  // Resolved from the running executable, so the working directory doesn't matter.
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  {
    // The inner block destroys the scope and all declared after it before session goes.
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData skin(nullptr);
    if (!skin.LoadFromFile((folder / "Skin.ini").string())) return 1;
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetName("main");
    main->SetCaption("Tarnwick MDI");
    main->SetFormStyle(fsMDIForm);
    auto* windowMenu = new TMenuItem(main);
    windowMenu->SetCaption("&Window");
    main->SetWindowMenu(windowMenu);
    auto* mainSkinned = new TspSkinnedForm(main);
    mainSkinned->SetSkinData(&skin);
    mainSkinned->PositionInMonitor = sppDesktopCenter;
    main->SetBounds(0, 0, 800, 560);
    main->Show();
    for (int i = 0; i < 5; ++i) {
      auto* child = new TForm(Application);
      child->AfterConstruction();
      child->SetName("child" + std::to_string(i));
      child->SetCaption("Document " + std::to_string(i + 1));
      child->SetFormStyle(fsMDIChild);
      (new TspSkinnedForm(child))->SetSkinData(&skin);
      // Starting places step by 20: the fifth child (i = 4) begins at 80,80. The arranging below
      // replaces them.
      child->SetBounds(20 * i, 20 * i, 260, 180);
      child->Show();
    }
    if (cascade)
      mainSkinned->Cascade();
    else
      mainSkinned->Tile();
    std::printf("main at %d,%d %dx%d\n", main->Left(), main->Top(), main->Width(), main->Height());
    for (int i = 0; i < main->MDIChildCount(); ++i) {
      TForm* child = main->MDIChildren(i);
      std::printf("%s at %d,%d %dx%d\n", child->Name().c_str(), child->Left(), child->Top(), child->Width(),
                  child->Height());
    }
    // Nothing here adds items to windowMenu; those listed come from the form code.
    for (int i = 0; i < windowMenu->Count(); ++i)
      std::printf("item %s \"%s\"%s\n", windowMenu->Items(i)->Name().c_str(), windowMenu->Items(i)->Caption().c_str(),
                  windowMenu->Items(i)->Checked() ? " checked" : "");
    // Piped output is buffered, so without this the listing could wait until exit.
    std::fflush(stdout);
    TTimer quit(nullptr);
    // The seconds are the second argument, so a mode must precede them: "tile 8" gives 8000 ms.
    quit.SetInterval(unsigned(argc > 2 ? std::atoi(argv[2]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) { main->Close(); });
    Application->Run();
  }
  return 0;
}
