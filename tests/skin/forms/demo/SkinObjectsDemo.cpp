// skinobjects_demo [seconds] [client]: a skinned form whose top band holds a track bar, a gauge, a
// switch, a label, an animation and a frame gauge, with object hints and a button with a hint in
// its client area, on the display host for a while (5 seconds by default), in frame mode or with
// "client" in client mode, for looking at them and driving them under Xvfb. The label shows the
// track bar's value while it is dragged. Not a test.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/controls/Button.h"
#include "skin/forms/SkinHint.h"
#include "skin/forms/SkinSwitchObjects.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"

namespace {

// The program skin's colours, so the demo looks like the program.
constexpr std::uint32_t kEdge = 0x343B48, kBand = 0x2A303B, kPanel = 0x242933, kClient = 0x1C2028;
constexpr std::uint32_t kGroove = 0x4A5260, kLit = 0x3D8BFD, kThumb = 0xD8DDE6, kEmpty = 0x15181E, kFill = 0x2FB36B;

// In client mode the face has no frame to lay the caption button out in: Close lies in the picture.
skintest::SkinBuilder DemoSkin(bool clientMode) {
  skintest::PictureSpec face;
  face.width = 400, face.height = 260, face.background = kEdge;
  face.fills = {{RECT{4, 0, 396, 26}, kBand},      {RECT{4, 26, 396, 104}, kPanel},   {RECT{4, 104, 396, 256}, kClient},
                {RECT{30, 46, 210, 50}, kGroove},  {RECT{20, 66, 220, 80}, kEdge},    {RECT{21, 67, 219, 79}, kEmpty},
                {RECT{240, 40, 272, 56}, kGroove}, {RECT{242, 42, 256, 54}, kClient}, {RECT{320, 38, 384, 54}, kEmpty}};
  if (clientMode) face.fills.push_back({RECT{376, 5, 392, 21}, 0xB03030});
  skintest::PictureSpec buttons;
  buttons.width = 48, buttons.height = 16, buttons.background = 0xB03030;
  buttons.fills = {{RECT{16, 0, 32, 16}, 0xE05050}, {RECT{32, 0, 48, 16}, 0x801818}};
  // Strips: the lit track (0,0)-(200,16) with the thumb at (200,0); the gauge fill (0,20)-(200,34);
  // the switch's "on" look at (0,40); four animation frames from (0,60); eleven meter frames from (0,80).
  skintest::PictureSpec strips;
  strips.width = 720, strips.height = 100, strips.background = kPanel;
  strips.fills = {{RECT{10, 6, 190, 10}, kLit},     {RECT{200, 0, 212, 16}, kThumb},  {RECT{0, 20, 200, 34}, kEdge},
                  {RECT{1, 21, 199, 33}, kFill},    {RECT{0, 40, 32, 56}, kGroove},   {RECT{16, 42, 30, 54}, kFill}};
  const std::uint32_t spin[] = {0xE8A33D, 0xD9534F, 0x5B6EE1, 0x35B04A};
  for (int n = 0; n < 4; ++n) {
    strips.fills.push_back({RECT{16 * n, 60, 16 * n + 16, 76}, kPanel});
    strips.fills.push_back({RECT{16 * n + 2 + n, 62, 16 * n + 8 + n, 74}, spin[n]});
  }
  for (int n = 0; n < 11; ++n) {
    strips.fills.push_back({RECT{64 * n, 80, 64 * n + 64, 96}, kEmpty});
    for (int bar = 0; bar < n; ++bar)
      strips.fills.push_back({RECT{64 * n + 2 + 6 * bar, 82, 64 * n + 6 + 6 * bar, 94}, bar < 7 ? kFill : 0xE8A33D});
  }
  skintest::SkinBuilder b;
  b.Picture("face.bmp", face, "picture")
      .ActivePicture("buttons.bmp", buttons)
      .ActivePicture("strips.bmp", strips)
      .Set("FORMINFO", {{"lefttoppoint", "60,104"},
                        {"righttoppoint", "340,104"},
                        {"leftbottompoint", "60,256"},
                        {"rightbottompoint", "340,256"},
                        {"clientrect", "4,104,396,256"},
                        {"captionrect", "4,0,396,26"},
                        {"borderwidth", "4"},
                        {"topstretch", "1"}})
      .Object("Caption", "caption",
              {{"skinrect", "4,0,300,26"}, {"textrect", "6,0,290,26"}, {"activepictureindex", "-1"}, {"fontname", "Arial"},
               {"fontheight", "14"}, {"fontcolor", "15790320"}, {"activefontcolor", "16777215"}})
      .Object("Close", "stdbutton",
              {{"command", "cmclose"}, {"skinrectinapicture", clientMode ? "0" : "1"},
               {"skinrect", clientMode ? "376,5,392,21" : "0,0,16,16"}, {"activeskinrect", "16,0,32,16"},
               {"downrect", "32,0,48,16"}, {"activepictureindex", "0"}})
      .Object("Volume", "trackbar",
              {{"skinrect", "20,40,220,56"}, {"activeskinrect", "0,0,200,16"}, {"buttonrect", "200,0,212,16"},
               {"beginpoint", "10,8"}, {"endpoint", "190,8"}, {"minvalue", "0"}, {"maxvalue", "100"},
               {"mousedownchangevalue", "1"}, {"activepictureindex", "1"}, {"hint", "Volume"}})
      .Object("Level", "gauge",
              {{"skinrect", "20,66,220,80"}, {"activeskinrect", "0,20,200,34"}, {"minvalue", "0"}, {"maxvalue", "100"},
               {"activepictureindex", "1"}})
      .Object("Power", "switch", {{"skinrect", "240,40,272,56"}, {"activeskinrect", "0,40,32,56"}, {"activepictureindex", "1"}})
      .Object("Status", "label",
              {{"skinrect", "240,64,390,82"}, {"activepictureindex", "-1"}, {"fontName", "Arial"}, {"fontheight", "13"},
               {"fontcolor", "11575704"}, {"activefontcolor", "16753242"}, {"alignment", "taleftjustify"},
               {"textvalue", "Converting..."}})
      .Object("Spin", "animate",
              {{"skinrect", "290,40,306,56"}, {"activeskinrect", "0,60,64,76"}, {"countframes", "4"}, {"cycle", "1"},
               {"timerinterval", "150"}, {"activepictureindex", "1"}})
      .Object("Meter", "framegauge",
              {{"skinrect", "320,38,384,54"}, {"activeskinrect", "0,80,704,96"}, {"countframes", "11"}, {"minvalue", "0"},
               {"maxvalue", "100"}, {"activepictureindex", "1"}});
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const auto folder = std::filesystem::temp_directory_path() / "tarnwick-skinobjects-demo";
  std::filesystem::create_directories(folder);
  const bool clientMode = argc > 2 && std::string(argv[2]) == "client";
  const std::string ini = DemoSkin(clientMode).Write(folder.string() + "/");
  {
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData skin(nullptr), program(nullptr);
    if (!skin.LoadFromFile(ini)) return 1;
    // The button in the program's dialog skin: the demo skin has no button record.
    const auto programSkin = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
    if (!program.LoadFromFile((programSkin / "Skin.ini").string())) return 1;
    // The main form, so that its Close button ends the demo as it ends the program.
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption("Skin objects");
    form->SetBounds(40, 40, 400, 260);  // the picture's own size: nothing stretches
    if (clientMode) form->SetBorderStyle(bsNone);
    auto* skinned = new TspSkinnedForm(form);
    skinned->AlwaysActive = true;
    if (clientMode) skinned->SetSupportNCArea(false);
    auto* hints = new TspSkinHint(form);
    skinned->SetSkinHint(hints);
    skinned->ShowObjectHint = true;
    skinned->SetSkinData(&skin);
    auto* convert = new TspSkinButton(form);
    convert->SetSkinData(&program);
    convert->SetParent(form);
    convert->SetCaption("Convert");
    convert->SetHint("Start converting the list");
    convert->SetShowHint(true);
    convert->SetBounds(clientMode ? 160 : 156, clientMode ? 170 : 66, 80, 25);
    form->Show();
    skinned->TrackBarSetValue("Volume", 60);
    skinned->SwitchSetState("Power", swsOn);
    skinned->AnimateStart("Spin");
    int level = 0;
    TTimer progress(nullptr);
    progress.SetInterval(100);
    progress.SetOnTimer([&](TObject*) {
      level += 2;
      if (level >= 100) progress.SetEnabled(false);
      skinned->GaugeSetValue("Level", level);
      skinned->FrameGaugeSetValue("Meter", level);
      skinned->LabelSetText("Status", "Converting... " + std::to_string(level) + "%");
    });
    skinned->OnTrackBarChangeValueEvent = [&](const std::string&, int value) {
      skinned->LabelSetText("Status", "Volume " + std::to_string(value));
    };
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) { Application->Terminate(); });
    Application->Run();
  }
  std::filesystem::remove_all(folder);
  return 0;
}
