// skinpages_demo [seconds] [unskinned]: shows the skinned page controls as the profile editor (eight
// sheets) and the per-job settings dialog (three sheets, tabs below) use them, and a tab control,
// on the display host with the program's dialog skin for a while (5 seconds by default), for
// looking at them under Xvfb. Not a test.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/Start.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/SkinTabs.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"

namespace {

template <class T>
T* Place(TComponent* owner, TWinControl* parent, TRect r, TspSkinData* skin, const std::string& caption = {}) {
  auto* c = new T(owner);
  c->SetParent(parent);
  c->SetBoundsRect(r);
  if (!caption.empty()) c->SetCaption(caption);
  c->SetSkinData(skin);
  return c;
}

TspSkinPageControl* Pages(TComponent* owner, TWinControl* parent, TRect r, TspSkinData* skin,
                          const std::vector<std::string>& captions) {
  auto* pages = Place<TspSkinPageControl>(owner, parent, r, skin);
  pages->SetDefaultItemHeight(20);
  for (const std::string& caption : captions) {
    auto* sheet = new TspSkinTabSheet(owner);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
    auto* check = Place<TspSkinCheckRadioBox>(owner, sheet, Bounds(12, 12, 260, 22), skin, caption + " settings");
    check->SetFlat(false);
    Place<TspSkinButton>(owner, sheet, Bounds(12, 44, 90, 25), skin, "Defaults")->SetCanFocused(true);
  }
  pages->SetActivePageIndex(0);
  return pages;
}

}  // namespace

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
    TspSkinData skinData(nullptr);
    if (!unskinned && !skinData.LoadFromFile((folder / "Skin.ini").string())) return 1;
    TspSkinData* skin = unskinned ? nullptr : &skinData;
    auto* form = new TForm(Application);
    form->SetCaption("Skinned pages");
    // The program's dialog frame, so the demo shows the program's look, not the built-in caption.
    (new TspSkinnedForm(form))->SetSkinData(skin);
    form->SetBounds(20, 20, 720, 640);
    auto* back = Place<TspSkinPanel>(form, form, Rect(0, 0, 720, 640), skin);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);

    Pages(form, back, Bounds(10, 10, 690, 280), skin, {"AVI", "WMV", "RM/RMVB", "MP4", "MPEG1/2", "MOV", "3GP", "FLV"});
    auto* job = Pages(form, back, Bounds(10, 305, 420, 270), skin, {"Edit", "Output Settings", "Detail"});
    job->SetTabPosition(tpBottom);
    auto* narrow = Pages(form, back, Bounds(440, 305, 200, 120), skin, {"Edit", "Output Settings", "Detail", "More"});
    (void)narrow;

    auto* tabs = Place<TspSkinTabControl>(form, back, Bounds(440, 435, 260, 140), skin);
    tabs->Tabs()->Add("Video");
    tabs->Tabs()->Add("Audio");
    tabs->Tabs()->Add("Tags");
    tabs->SetTabIndex(0);
    auto* onTabs = Place<TspSkinPanel>(form, tabs, Bounds(12, 40, 200, 60), skin, "Transparent panel");
    onTabs->SetTransparentMode(true);
    Place<TspSkinStdLabel>(form, onTabs, Bounds(10, 10, 180, 18), skin, "On the tab control's background");

    form->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
