// skinbars_demo [seconds] [unskinned]: a control bar of three bands, a cool bar with text and image
// bands, a scrolling tool bar of speed buttons with images, a bevel and a label, and a vertical
// scroll panel, over a test skin with "controlbar", "toolpanel" and "resizebutton" records and the
// program's dialog skin (or the built-in look), on the display host for a while (30 seconds by
// default), for looking at them under Xvfb. Not a test.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "host/Start.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollPanel.h"
#include "skin/controls/SkinBars.h"
#include "skin/controls/SpeedButton.h"
#include "skin/controls/StdLabel.h"
#include "skin/controls/ToolBar.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/DemoPalette.h"
#include "testsupport/TempDir.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Timer.h"

namespace {

using skintest::PictureSpec;

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
std::string Rc(int l, int t, int r, int b) {
  return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
}

// One picture: the bar's face (0,0)-(40,40) with a light edge around a dark client, a band item
// (40,0)-(100,24) whose 12-pixel grip zone carries two ridges, a grip strip, a tool panel and the
// three faces of the arrow buttons.
skintest::SkinBuilder BarsSkin() {
  PictureSpec spec{200, 80, 0x2A303A, {}, PictureSpec::Format::Bmp};
  spec.fills.push_back({R(0, 0, 40, 40), 0x58667A});     // frame
  spec.fills.push_back({R(3, 3, 37, 37), 0x232831});     // client tile
  spec.fills.push_back({R(3, 3, 37, 4), 0x262C36});      // a faint line in the tile
  spec.fills.push_back({R(40, 0, 100, 24), 0x3A4250});   // band item
  spec.fills.push_back({R(40, 0, 100, 2), 0x5A6578});    // its top light
  spec.fills.push_back({R(40, 22, 100, 24), 0x1A1E25});  // its bottom shade
  spec.fills.push_back({R(43, 4, 45, 20), 0x8A96AA});    // grip ridges
  spec.fills.push_back({R(47, 4, 49, 20), 0x8A96AA});
  spec.fills.push_back({R(100, 0, 106, 24), 0x3A4250});  // vertical grip strip
  spec.fills.push_back({R(101, 4, 103, 20), 0x8A96AA});
  spec.fills.push_back({R(110, 0, 114, 24), 0x3A4250});  // horizontal grip strip
  spec.fills.push_back({R(0, 40, 60, 80), 0x303846});    // tool panel
  spec.fills.push_back({R(2, 42, 58, 78), 0x28303C});
  spec.fills.push_back({R(120, 0, 136, 16), 0x44506A});  // arrow normal
  spec.fills.push_back({R(120, 16, 136, 32), 0x5A6C94});  // hot
  spec.fills.push_back({R(120, 32, 136, 48), 0x2E3850});  // down
  skintest::SkinBuilder b;
  b.ActivePicture("bars.bmp", spec);
  b.Control("controlbar", "controlbar",
            {{"pictureindex", "0"}, {"maskpictureindex", "-1"}, {"cursorindex", "-1"}, {"skinrect", Rc(0, 0, 40, 40)},
             {"clientrect", Rc(3, 3, 37, 37)}, {"lefttoppoint", "3,3"}, {"righttoppoint", "37,3"},
             {"leftbottompoint", "3,37"}, {"rightbottompoint", "37,37"}, {"itemrect", Rc(40, 0, 100, 24)},
             {"bgpictureindex", "-1"}, {"hgriprect", Rc(110, 0, 114, 24)}, {"vgriprect", Rc(100, 0, 106, 24)},
             {"gripoffset1", "3"}, {"gripoffset2", "3"}, {"itemoffset1", "3"}, {"itemoffset2", "3"}});
  b.Control("toolpanel", "panel",
            {{"pictureindex", "0"}, {"maskpictureindex", "-1"}, {"cursorindex", "-1"}, {"skinrect", Rc(0, 40, 60, 80)},
             {"clientrect", Rc(2, 2, 58, 38)}, {"lefttoppoint", "2,2"}, {"righttoppoint", "58,2"},
             {"leftbottompoint", "2,38"}, {"rightbottompoint", "58,38"}, {"bgpictureindex", "-1"}});
  b.Control("resizebutton", "button",
            {{"pictureindex", "0"}, {"maskpictureindex", "-1"}, {"cursorindex", "-1"}, {"skinrect", Rc(120, 0, 136, 16)},
             {"activeskinrect", Rc(120, 16, 136, 32)}, {"downskinrect", Rc(120, 32, 136, 48)},
             {"clientrect", Rc(2, 2, 14, 14)}, {"lefttoppoint", "2,2"}, {"righttoppoint", "14,2"},
             {"leftbottompoint", "2,14"}, {"rightbottompoint", "14,14"}, {"fontcolor", "15790320"},
             {"activefontcolor", "16777215"}, {"downfontcolor", "12632256"}});
  b.Set("SKINCOLORS", {{"cbtntext", "15790320"}, {"cbtnhighlight", "11184810"}, {"cbtnshadow", "1315860"}});
  return b;
}

// Sixteen-pixel squares of `colors` with a light mark, one per image.
std::unique_ptr<TImageList> Images(std::initializer_list<TColor> colors) {
  auto list = std::make_unique<TImageList>(nullptr);
  list->SetWidth(16);
  list->SetHeight(16);
  for (TColor color : colors) {
    TBitmap b;
    b.SetSize(16, 16);
    b.Canvas()->Brush()->SetColor(color);
    b.Canvas()->FillRect(Rect(0, 0, 16, 16));
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(4, 6, 12, 10));
    list->Add(&b, nullptr);
  }
  return list;
}

template <class T>
T* Place(TComponent* owner, TWinControl* parent, const TRect& r) {
  auto* c = new T(owner);
  c->SetParent(parent);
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
    TspSkinData dialogData(nullptr), barsData(nullptr);
    if (!unskinned && !dialogData.LoadFromFile((folder / "Skin.ini").string())) return 1;
    if (!unskinned && !barsData.LoadFromFile(BarsSkin().Write(temp.path()))) return 1;
    TspSkinData* dialog = unskinned ? nullptr : &dialogData;
    TspSkinData* bars = unskinned ? nullptr : &barsData;
    auto images = Images({TColor(0x3060D0), TColor(0x30A050), TColor(0xC07030), TColor(0x9040A0), TColor(0x2090C0)});
    auto hot = Images({TColor(0x5080F0), TColor(0x50C070), TColor(0xE09050), TColor(0xB060C0), TColor(0x40B0E0)});

    auto* form = new TForm(Application);
    form->SetCaption("Skinned bars");
    // The program's dialog frame, so the demo shows the program's look, not the built-in caption.
    (new TspSkinnedForm(form))->SetSkinData(dialog);
    form->SetBounds(40, 40, 640, 420);
    auto* back = Place<TspSkinPanel>(form, form, Rect(0, 0, 640, 420));
    back->SetSkinData(dialog);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);

    // The tool bar: narrower than its content, scrolling on hovered arrows.
    auto* tools = Place<TspSkinToolBar>(form, back, Bounds(10, 10, 300, 30));
    tools->SetSkinData(dialog);
    tools->SetCanScroll(true);
    tools->SetHotScroll(true);
    tools->SetScrollOffset(40);
    tools->SetImages(images.get());
    tools->SetHotImages(hot.get());
    auto* caption = Place<TspSkinStdLabel>(form, tools, Bounds(6, 0, 60, 16));
    caption->SetCaption("Actions:");
    caption->SetSkinData(dialog);
    const char* names[] = {"Add", "Remove", "Convert", "Stop", "Options"};
    int x = 70;
    for (int i = 0; i < 5; ++i) {
      auto* button = Place<TspSkinSpeedButton>(form, tools, Bounds(x, 0, 80, 24));
      button->SetSkinData(dialog);
      button->SetImageIndex(i);
      button->SetCaption(names[i]);
      x += 82;
      if (i == 1) {
        auto* divider = Place<TspSkinBevel>(form, tools, Bounds(x, 0, 6, 20));
        divider->SetSkinData(dialog);
        divider->SetDividerMode(true);
        x += 8;
      }
    }

    // The control bar: three bands on two rows.
    auto* controlBar = Place<TspSkinControlBar>(form, back, Bounds(10, 60, 300, 80));
    controlBar->SetSkinBevel(true);
    controlBar->SetSkinData(bars);
    const char* bands[] = {"Open", "Save", "Queue"};
    for (int i = 0; i < 3; ++i) {
      auto* button = Place<TspSkinButton>(form, controlBar, Bounds(20 + i * 95, i == 2 ? 34 : 4, 80, 24));
      button->SetSkinData(dialog);
      button->SetCaption(bands[i]);
    }

    // The cool bar: a text band, an image band, and a band with both.
    auto* coolBar = Place<TspSkinCoolBar>(form, back, Bounds(330, 10, 290, 80));
    coolBar->SetAlign(alNone);
    coolBar->SetBoundsRect(Bounds(330, 10, 290, 90));
    coolBar->SetImages(images.get());
    coolBar->Font()->SetColor(clWhite);
    coolBar->SetSkinData(bars);
    const char* texts[] = {"Profile", "", "Output"};
    for (int i = 0; i < 3; ++i) {
      auto* button = Place<TspSkinButton>(form, coolBar, Bounds(0, 0, 100, 24));
      button->SetSkinData(dialog);
      button->SetCaption(i == 1 ? "Preview" : "Choose");
      TCoolBand* band = coolBar->Bands()->FindBand(button);
      band->SetText(texts[i]);
      band->SetImageIndex(i == 0 ? -1 : i + 1);
      band->SetMinHeight(26);
    }
    coolBar->UpdateBands();

    // The vertical scroll panel: more buttons than fit.
    auto* column = Place<TspSkinScrollPanel>(form, back, Bounds(10, 160, 140, 200));
    column->SetScrollType(stVertical);
    column->SetSkinDataName("toolpanel");
    column->CanFocused = true;
    column->SetScrollOffset(30);
    column->SetSkinData(bars);
    for (int i = 0; i < 9; ++i) {
      auto* button = Place<TspSkinButton>(form, column, Bounds(8, 6 + i * 30, 110, 26));
      button->SetSkinData(dialog);
      button->SetCaption("Job " + std::to_string(i + 1));
    }

    form->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 30) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
