// skincalendar_demo [seconds] [unskinned]: two month calendars, one starting its weeks on Sunday
// and one on Monday with bold days, on the program's dialog skin (or the built-in look), on the
// display host for a while (30 seconds by default), for looking at them under Xvfb. Not a test.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/Start.h"
#include "skin/controls/Panel.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/MonthCalendar.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const bool unskinned = argc > 2 && std::strcmp(argv[2], "unskinned") == 0;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  {
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData dialogData(nullptr);
    if (!unskinned && !dialogData.LoadFromFile((folder / "Skin.ini").string())) return 1;
    TspSkinData* dialog = unskinned ? nullptr : &dialogData;

    auto* form = new TForm(Application);
    form->SetCaption("Skinned calendars");
    // The program's dialog frame, so the demo shows the program's look, not the built-in caption.
    (new TspSkinnedForm(form))->SetSkinData(dialog);
    form->SetBounds(40, 40, 520, 260);
    auto* back = new TspSkinPanel(form);
    back->SetParent(form);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);
    back->SetSkinData(dialog);
    auto* sunday = new TspSkinMonthCalendar(form);
    sunday->SetParent(back);
    sunday->SetBounds(15, 15, 230, 190);
    sunday->SetSkinData(dialog);
    auto* monday = new TspSkinMonthCalendar(form);
    monday->SetParent(back);
    monday->SetBounds(265, 15, 230, 190);
    monday->SetFirstDayOfWeek(Mon);
    monday->SetBoldDays(true);
    monday->SetSkinData(dialog);

    form->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 30) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
