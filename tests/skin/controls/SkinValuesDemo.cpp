// skinvalues_demo [seconds] [unskinned]: shows the frame-strip controls and a slider over a test
// skin of frame strips and a "slider" record, two sliders with the built-in pictures, and a radio
// group and a check group of three columns on the program's dialog skin (or the built-in look),
// on the display host for a while (30 seconds by default), for looking at them under Xvfb. The
// caption line under the controls shows their values. Not a test.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>

#include "host/Start.h"
#include "skin/controls/ButtonGroups.h"
#include "skin/controls/FrameControls.h"
#include "skin/controls/Panel.h"
#include "skin/controls/Slider.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/DemoPalette.h"
#include "testsupport/TempDir.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"

namespace {

using skintest::PictureSpec;

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

std::string RectText(int l, int t, int r, int b) {
  return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
}

// A horizontal strip of `frames` frames of w x h, each drawn by `frame(i, x0, spec)`.
template <class F>
PictureSpec Strip(int frames, int w, int h, std::uint32_t background, F frame) {
  PictureSpec spec{frames * w, h, background, {}, PictureSpec::Format::Bmp};
  for (int i = 0; i < frames; ++i) frame(i, i * w, spec);
  return spec;
}

// The frame strips and the slider record, in the order of their pictures.
skintest::SkinBuilder ValuesSkin() {
  skintest::SkinBuilder b;
  int picture = 0;
  auto frameRecord = [&](const std::string& name, const std::string& type, int frames, int w, int h,
                         const PictureSpec& spec, skintest::Keys extra = {}) {
    b.ActivePicture(name + ".bmp", spec);
    skintest::Keys keys{{"pictureindex", std::to_string(picture++)},
                        {"maskpictureindex", "-1"},
                        {"cursorindex", "-1"},
                        {"skinrect", RectText(0, 0, frames * w, h)},
                        {"framescount", std::to_string(frames)},
                        {"framesplacement", "fphorizontal"}};
    keys.insert(keys.end(), extra.begin(), extra.end());
    b.Control(name, type, keys);
  };
  // A switch: a knob sliding up a dark track from red (off) to green (on).
  const std::uint32_t switchColours[] = {0xC03030, 0xC07830, 0x90B030, 0x30B040};
  frameRecord("switch", "switch", 4, 30, 50, Strip(4, 30, 50, 0x404850, [&](int i, int x, PictureSpec& s) {
                s.fills.push_back({R(x + 11, 4, x + 19, 46), 0x181818});
                s.fills.push_back({R(x + 5, 32 - i * 9, x + 25, 44 - i * 9), switchColours[i]});
              }));
  // An animation: a block running round the frame's edge.
  frameRecord("animate", "animate", 8, 40, 40, Strip(8, 40, 40, 0x283038, [](int i, int x, PictureSpec& s) {
                const int px[] = {4, 16, 28, 28, 28, 16, 4, 4}, py[] = {4, 4, 4, 16, 28, 28, 28, 16};
                s.fills.push_back({R(x + px[i], py[i], x + px[i] + 8, py[i] + 8), 0xF0C040});
              }));
  // A gauge: a bar rising in ten steps.
  frameRecord("framegauge", "framegauge", 11, 30, 80, Strip(11, 30, 80, 0x202830, [](int i, int x, PictureSpec& s) {
                s.fills.push_back({R(x + 8, 6, x + 22, 74), 0x101418});
                if (i > 0) s.fills.push_back({R(x + 8, 74 - i * 68 / 10, x + 22, 74), 0x30A0E0});
              }));
  // A knob: an indicator swept from 30 to 330 degrees clockwise from straight down.
  frameRecord("knob", "frameregulator", 37, 60, 60, Strip(37, 60, 60, 0x383838, [](int i, int x, PictureSpec& s) {
                s.fills.push_back({R(x + 8, 8, x + 52, 52), 0x70787F});
                s.fills.push_back({R(x + 12, 12, x + 48, 48), 0x8A929A});
                const double a = (30.0 + i * 300.0 / 36.0) * std::numbers::pi / 180.0;
                const int cx = 30 - int(std::lround(15 * std::sin(a))), cy = 30 + int(std::lround(15 * std::cos(a)));
                s.fills.push_back({R(x + cx - 4, cy - 4, x + cx + 4, cy + 4), 0xF04020});
              }),
              {{"kind", "rkround"}});
  // A linear regulator: a handle along a track.
  frameRecord("fader", "frameregulator", 11, 120, 24, Strip(11, 120, 24, 0x303840, [](int i, int x, PictureSpec& s) {
                s.fills.push_back({R(x + 6, 10, x + 114, 14), 0x101010});
                s.fills.push_back({R(x + 6 + i * 10, 3, x + 14 + i * 10, 21), 0xE0E0E0});
              }),
              {{"kind", "rkhorizontal"}});
  // The slider record: a ruler with dark ends and two thumb states, normal and pressed. Each piece
  // keeps a row or column of the picture's magenta at its bottom-left, the colour it is drawn
  // transparent by.
  PictureSpec slider{120, 64, 0xFF00FF, {}, PictureSpec::Format::Bmp};
  slider.fills = {{R(0, 0, 60, 8), 0x6A7480},    {R(0, 0, 4, 8), 0x303840},      {R(56, 0, 60, 8), 0x303840},
                  {R(0, 10, 12, 28), 0xD8D8D8},  {R(12, 10, 24, 28), 0x5080F0},  {R(71, 0, 79, 60), 0x6A7480},
                  {R(71, 0, 79, 4), 0x303840},   {R(71, 56, 79, 60), 0x303840},  {R(80, 0, 98, 12), 0xD8D8D8},
                  {R(98, 0, 116, 12), 0x5080F0}};
  b.ActivePicture("slider.bmp", slider);
  b.Control("slider", "slider",
            {{"pictureindex", std::to_string(picture++)},
             {"maskpictureindex", "-1"},
             {"cursorindex", "-1"},
             {"hrulerrect", RectText(0, 0, 60, 9)},
             {"hthumbrect", RectText(0, 10, 24, 29)},
             {"vrulerrect", RectText(70, 0, 79, 60)},
             {"vthumbrect", RectText(80, 0, 116, 13)},
             {"edgesize", "4"},
             {"bgcolor", std::to_string(0x403830)},
             {"pointscolor", std::to_string(0xC0C0C0)}});
  return b;
}

template <class T>
T* Place(TComponent* owner, TWinControl* parent, TRect r, TspSkinData* skin, const std::string& name = {}) {
  auto* c = new T(owner);
  c->SetParent(parent);
  if (!name.empty()) c->SetSkinDataName(name);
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
    TspSkinData dialogData(nullptr), valuesData(nullptr);
    if (!unskinned && !dialogData.LoadFromFile((folder / "Skin.ini").string())) return 1;
    if (!valuesData.LoadFromFile(ValuesSkin().Write(temp.path()))) return 1;
    TspSkinData* dialog = unskinned ? nullptr : &dialogData;
    TspSkinData* values = &valuesData;

    auto* form = new TForm(Application);
    form->SetCaption("Skinned values");
    // The program's dialog frame, so the demo shows the program's look, not the built-in caption.
    (new TspSkinnedForm(form))->SetSkinData(dialog);
    form->SetBounds(40, 40, 720, 520);
    auto* back = Place<TspSkinPanel>(form, form, Rect(0, 0, 720, 520), dialog);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);

    auto* frames = Place<TspSkinGroupBox>(form, back, Bounds(15, 10, 440, 210), dialog);
    frames->SetCaption("Frame strips");
    auto* sw = Place<TspSkinSwitch>(form, frames, Bounds(20, 40, 30, 50), values, "switch");
    auto* anim = Place<TspSkinAnimate>(form, frames, Bounds(70, 45, 40, 40), values, "animate");
    anim->CycleMode = true;
    anim->SetTimerInterval(120);
    anim->SetActive(true);
    auto* gauge = Place<TspSkinFrameGauge>(form, frames, Bounds(130, 35, 30, 80), values, "framegauge");
    auto* knob = Place<TspSkinFrameRegulator>(form, frames, Bounds(180, 40, 60, 60), values, "knob");
    auto* fader = Place<TspSkinFrameRegulator>(form, frames, Bounds(260, 58, 120, 24), values, "fader");
    auto* skinnedSlider = Place<TspSkinSlider>(form, frames, Bounds(20, 130, 240, 50), values);
    auto* skinnedVertical = Place<TspSkinSlider>(form, frames, Bounds(380, 100, 40, 100), values);
    skinnedVertical->SetOrientation(soVertical);
    skinnedVertical->SetBounds(380, 100, 40, 100);

    auto* plain = Place<TspSkinGroupBox>(form, back, Bounds(465, 10, 240, 210), dialog);
    plain->SetCaption("Built-in pictures");
    auto* hslider = Place<TspSkinSlider>(form, plain, Bounds(10, 40, 160, 40), nullptr);
    auto* vslider = Place<TspSkinSlider>(form, plain, Bounds(180, 30, 40, 170), nullptr);
    // The built-in pictures' rulers show the slider's colour through: the program skin's groove
    // rather than the system face, so they sit in the dark group.
    for (TspSkinSlider* s : {hslider, vslider}) s->SetColor(testsupport::demo::kEdge);
    vslider->SetOrientation(soVertical);
    vslider->SetBounds(180, 30, 40, 170);
    vslider->SetOptions({soShowFocus, soShowPoints});
    vslider->SetValue(70);

    auto* radio = Place<TspSkinRadioGroup>(form, back, Bounds(15, 230, 690, 110), dialog);
    radio->SetCaption("Output format");
    radio->SetColumns(3);
    for (const char* item : {"MP4 (H.264)", "AVI (MPEG-4)", "FLV", "Windows Media", "RealMedia", "3GP", "MOV"})
      radio->Items()->Add(item);
    radio->SetItemIndex(0);
    auto* check = Place<TspSkinCheckGroup>(form, back, Bounds(15, 350, 690, 110), dialog);
    check->SetCaption("When done");
    check->SetColumns(3);
    for (const char* item : {"Open the output folder", "Play a sound", "Shut down", "Keep the source", "Log to a file"})
      check->Items()->Add(item);
    check->SetCheckedStatus(1, true);
    check->Button(4)->SetEnabled(false);

    auto* status = new TLabel(form);
    status->SetParent(back);
    status->SetBounds(20, 470, 680, 20);
    status->SetTransparent(true);
    status->Font()->SetColor(unskinned ? clWindowText : TColor(0xE0E0E0));
    auto show = [&](TObject*) {
      status->SetCaption("switch " + std::to_string(sw->State()) + "  gauge " + std::to_string(gauge->Value()) +
                         "  knob " + std::to_string(knob->Value()) + "  fader " + std::to_string(fader->Value()) +
                         "  sliders " + std::to_string(skinnedSlider->Value()) + " " +
                         std::to_string(skinnedVertical->Value()) + " " + std::to_string(hslider->Value()) + " " +
                         std::to_string(vslider->Value()) + "  format " + std::to_string(radio->ItemIndex()) +
                         "  checked " + std::to_string(check->ItemIndex()));
    };
    knob->OnChange = show;
    fader->OnChange = show;
    sw->OnChange = show;
    for (TspSkinSlider* s : {skinnedSlider, skinnedVertical, hslider, vslider}) s->OnChange = show;
    radio->OnClick = show;
    check->OnClick = show;
    // The gauge follows the knob.
    knob->OnChange = [&](TObject* sender) {
      gauge->SetValue(knob->Value());
      show(sender);
    };
    show(nullptr);

    form->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 30) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
