// skinpanels_demo [seconds] [unskinned]: two expandable panels (one rolling up, one rolling
// sideways, each holding a few controls) over a test skin with an "expanel" record, and a buttons
// bar of three sections with more items than fit on the program's dialog skin (or the built-in
// look), on the display host for a while (30 seconds by default), for looking at them under Xvfb.
// Not a test.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/controls/Button.h"
#include "skin/controls/ButtonsBar.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/ExPanel.h"
#include "skin/controls/Panel.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/DemoPalette.h"
#include "testsupport/TempDir.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"

namespace {

using skintest::PictureSpec;

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// A dark face with a lighter caption band, the two rolled strips and the caption buttons' pieces.
skintest::SkinBuilder PanelSkin() {
  PictureSpec spec{260, 120, 0x30363E, {}, PictureSpec::Format::Bmp};
  spec.fills.push_back({R(0, 0, 80, 24), 0x46505C});     // caption band
  spec.fills.push_back({R(4, 24, 76, 76), 0x262B32});    // client
  spec.fills.push_back({R(0, 80, 80, 104), 0x46505C});   // rolled up
  spec.fills.push_back({R(80, 0, 104, 80), 0x46505C});   // rolled sideways
  const std::uint32_t close[] = {0x8A3A3A, 0xC04848, 0x702828}, roll[] = {0x3A5A8A, 0x4878C0, 0x284870};
  for (int state = 0; state < 3; ++state) {
    spec.fills.push_back({R(120, state * 16, 136, state * 16 + 16), close[state]});
    spec.fills.push_back({R(124, state * 16 + 7, 132, state * 16 + 9), 0xF0F0F0});
    spec.fills.push_back({R(140, state * 16, 156, state * 16 + 16), roll[state]});
    spec.fills.push_back({R(145, state * 16 + 6, 151, state * 16 + 10), 0xF0F0F0});
  }
  auto rect = [](int l, int t, int r, int b) {
    return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
  };
  skintest::SkinBuilder b;
  b.ActivePicture("expanel.bmp", spec);
  b.Control("expanel", "expanel",
            {{"pictureindex", "0"}, {"maskpictureindex", "-1"}, {"cursorindex", "-1"},
             {"skinrect", rect(0, 0, 80, 80)}, {"clientrect", rect(4, 24, 76, 76)},
             {"lefttoppoint", "4,24"}, {"righttoppoint", "76,24"}, {"leftbottompoint", "4,76"},
             {"rightbottompoint", "76,76"}, {"captionrect", rect(4, 4, 76, 20)},
             {"rollvskinrect", rect(0, 80, 80, 104)}, {"rollleftoffset", "4"}, {"rollrightoffset", "4"},
             {"rollvcaptionrect", rect(4, 4, 76, 20)}, {"rollhskinrect", rect(80, 0, 104, 80)},
             {"rolltopoffset", "4"}, {"rollbottomoffset", "4"}, {"rollhcaptionrect", rect(4, 4, 20, 76)},
             {"closebuttonrect", rect(120, 0, 136, 16)}, {"closebuttonactiverect", rect(120, 16, 136, 32)},
             {"closebuttondownrect", rect(120, 32, 136, 48)}, {"vrollbuttonrect", rect(140, 0, 156, 16)},
             {"vrollbuttonactiverect", rect(140, 16, 156, 32)}, {"vrollbuttondownrect", rect(140, 32, 156, 48)},
             {"vrestorebuttonrect", rect(140, 0, 156, 16)}, {"hrollbuttonrect", rect(140, 0, 156, 16)},
             {"hrestorebuttonrect", rect(140, 0, 156, 16)}, {"fontname", "Arial"}, {"fontheight", "14"},
             {"fontcolor", "15790320"}});
  return b;
}

template <class T>
T* Place(TComponent* owner, TWinControl* parent, const TRect& r, TspSkinData* skin) {
  auto* c = new T(owner);
  c->SetParent(parent);
  c->SetSkinData(skin);
  c->SetBoundsRect(r);
  return c;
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
  testsupport::TempDir temp;
  {
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData dialogData(nullptr), panelData(nullptr);
    if (!unskinned && !dialogData.LoadFromFile((folder / "Skin.ini").string())) return 1;
    if (!unskinned && !panelData.LoadFromFile(PanelSkin().Write(temp.path()))) return 1;
    TspSkinData* dialog = unskinned ? nullptr : &dialogData;
    TspSkinData* panels = unskinned ? nullptr : &panelData;

    auto* form = new TForm(Application);
    form->SetCaption("Skinned panels");
    // The program's dialog frame, so the demo shows the program's look, not the built-in caption.
    (new TspSkinnedForm(form))->SetSkinData(dialog);
    form->SetBounds(40, 40, 640, 420);
    auto* back = Place<TspSkinPanel>(form, form, Rect(0, 0, 640, 420), dialog);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);

    auto* bar = new TspSkinButtonsBar(form);
    bar->SetParent(back);
    bar->SetWidth(170);
    for (const char* name : {"Convert", "Profiles", "Help"}) {
      TspButtonBarSection* section = bar->Sections()->Add();
      section->SetText(name);
      for (int i = 1; i <= 6; ++i) section->Items()->Add()->SetText(std::string(name) + " task " + std::to_string(i));
    }
    bar->SetSkinData(dialog);

    auto* up = Place<TspSkinExPanel>(form, back, Bounds(190, 20, 220, 170), panels);
    up->SetCaption("Rolls up");
    for (int i = 0; i < 3; ++i) {
      auto* box = Place<TspSkinCheckRadioBox>(form, up, Bounds(12, 34 + i * 28, 180, 22), dialog);
      box->SetCaption("Option " + std::to_string(i + 1));
    }
    auto* side = Place<TspSkinExPanel>(form, back, Bounds(430, 20, 190, 360), panels);
    side->SetCaption("Rolls sideways");
    side->SetRollKind(rkRollHorizontal);
    auto* ok = Place<TspSkinButton>(form, side, Bounds(20, 40, 120, 28), dialog);
    ok->SetCaption("Apply");
    auto* cancel = Place<TspSkinButton>(form, side, Bounds(20, 80, 120, 28), dialog);
    cancel->SetCaption("Reset");

    form->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 30) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
