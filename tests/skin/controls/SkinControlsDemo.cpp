// skincontrols_demo [seconds] [unskinned]: shows the skinned buttons, check and radio boxes, panels,
// the notebook, gauges, track bars and scroll bars on the display host with the program's dialog skin for a while (5 seconds by
// default), for looking at them under Xvfb. Not a test.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "host/Start.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/Notebook.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SpeedButton.h"
#include "skin/controls/StdLabel.h"
#include "skin/controls/TrackBar.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/DrawSupport.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"

namespace {

// Builds one control in a fixed order: owner, parent, bounds, caption, then skin. What the caller
// sets on the returned pointer, such as another skin data name, therefore reaches a control that
// already has its skin. An empty caption is skipped, leaving whatever caption the class starts
// with, and a null skin is passed on as it is for the unskinned run.
template <class T>
T* Place(TComponent* owner, TWinControl* parent, TRect r, TspSkinData* skin, const std::string& caption = {}) {
  auto* c = new T(owner);
  c->SetParent(parent);
  c->SetBoundsRect(r);
  if (!caption.empty()) c->SetCaption(caption);
  c->SetSkinData(skin);
  return c;
}

// The program skin has no vertical gauge or track bar: the demo draws both records in the
// program skin's colours (a dark well, the accent fill, a groove and a light thumb), sized to
// the demo's controls so nothing stretches.
void AddVerticalRecords(skintest::MemorySkin& memory) {
  const TColor panel = testsupport::demo::kPanel, edge = TColor(RGB(0x34, 0x3B, 0x48));
  const TColor well = TColor(RGB(0x15, 0x18, 0x1E)), groove = testsupport::demo::kEdge;
  // One picture serves both records, side by side: the gauge at x 0 to 24, its fill at 30 to 50,
  // the track bar at 50 to 74 and the two thumbs at 80 to 96.
  auto picture = skintest::SolidBitmap(100, 200, panel);
  TCanvas* c = picture->Canvas();
  // The order matters: the well is painted over the edge rectangle one pixel further in, which
  // leaves a one-pixel border. The groove at 61 to 63 sits at 11 to 13 of the track's 24 columns,
  // its middle.
  const std::pair<TRect, TColor> parts[] = {
      {Rect(0, 0, 24, 200), edge},       {Rect(1, 1, 23, 199), well},       // the gauge's well
      {Rect(30, 0, 50, 20), testsupport::demo::kAccent},                    // its fill
      {Rect(61, 6, 63, 194), groove},                                       // the track's groove
      {Rect(80, 0, 96, 8), TColor(RGB(0xB8, 0xBF, 0xCC))},                  // the thumb
      {Rect(80, 10, 96, 18), TColor(RGB(0xE8, 0xEB, 0xF1))}};               // pressed
  for (const auto& [r, colour] : parts) {
    c->Brush()->SetColor(colour);
    c->FillRect(r);
  }
  // The move gives the picture away, so all drawing through its canvas has to be finished here.
  // Both records refer to it by the returned index.
  const int index = memory.AddPicture(std::move(picture));
  auto* gauge = memory.AddControl<TspDataSkinGaugeControl>("vgauge");
  gauge->pictureindex = index;
  gauge->maskpictureindex = gauge->cursorindex = -1;
  gauge->skinrect = gauge->clientrect = Rect(0, 0, 24, 200);
  // The area is 20 pixels wide, as is the fill cut from 30 to 50, so only the fill's height of 20
  // has to stretch along the 196 pixels.
  gauge->progressarea = Rect(2, 2, 22, 198);
  gauge->progressrect = Rect(30, 0, 50, 20);
  gauge->progressstretch = gauge->vertical = true;
  gauge->fontname = "Arial";
  gauge->fontheight = 11;
  gauge->fontcolor = TColor(RGB(0xE8, 0xEB, 0xF1));
  auto* track = memory.AddControl<TspDataSkinTrackBarControl>("vtrackbar");
  track->pictureindex = index;
  track->maskpictureindex = track->cursorindex = -1;
  track->skinrect = track->activeskinrect = Rect(50, 0, 74, 200);
  // These count from the record's own corner, not the picture's: x 0 here is x 50 in the picture.
  // The 4 pixels left out at each end are half the thumb's height of 8.
  track->clientrect = track->trackarea = Rect(0, 4, 24, 196);
  // Both thumbs measure 16 x 8, so pressing changes the colour and not the size.
  track->buttonrect = Rect(80, 0, 96, 8);
  track->activebuttonrect = Rect(80, 10, 96, 18);
  track->vertical = true;
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  // The word counts only as the second argument, so the seconds have to come before it, as in "5
  // unskinned".
  const bool unskinned = argc > 2 && std::strcmp(argv[2], "unskinned") == 0;
  // Going by the executable's own path finds the skin beside the program whatever the working
  // directory is.
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  {
    // The block destroys the timer, the skins and the application scope, in that order, while the
    // platform session declared outside it still exists.
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData skinData(nullptr);
    // An unskinned run never touches the skin file; otherwise a failed load ends the demo with
    // exit code 1.
    if (!unskinned && !skinData.LoadFromFile((folder / "Skin.ini").string())) return 1;
    TspSkinData* skin = unskinned ? nullptr : &skinData;
    skintest::MemorySkin vertical;
    AddVerticalRecords(vertical);
    auto* form = new TForm(Application);
    form->SetCaption("Skinned controls");
    // The program's dialog frame, so the demo shows the program's look, not the built-in caption.
    (new TspSkinnedForm(form))->SetSkinData(skin);
    form->SetBounds(40, 40, 620, 600);
    auto* back = Place<TspSkinPanel>(form, form, Rect(0, 0, 620, 600), skin);
    // Aligned to the client area, the panel follows the form's size. The bounds of the controls
    // placed on it count from its corner.
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);

    auto* ok = Place<TspSkinButton>(form, back, Bounds(20, 20, 75, 25), skin, "OK");
    ok->SetDefault(true);
    ok->SetCanFocused(true);
    auto* cancel = Place<TspSkinButton>(form, back, Bounds(105, 20, 75, 25), skin, "Cancel");
    cancel->Cancel = true;
    cancel->SetCanFocused(true);
    auto* browse = Place<TspSkinButton>(form, back, Bounds(190, 20, 90, 25), skin, "Browse...");
    browse->SetCanFocused(true);
    auto* disabled = Place<TspSkinButton>(form, back, Bounds(290, 20, 75, 25), skin, "Remove");
    disabled->SetEnabled(false);
    auto* tool = Place<TspSkinSpeedButton>(form, back, Bounds(380, 20, 75, 25), skin, "Tool");
    (void)tool;

    auto* group = Place<TspSkinGroupBox>(form, back, Bounds(20, 60, 270, 150), skin, "Options");
    auto* check1 = Place<TspSkinCheckRadioBox>(form, group, Bounds(15, 30, 230, 22), skin, "Keep aspect ratio");
    check1->SetFlat(false);
    check1->SetChecked(true);
    auto* check2 = Place<TspSkinCheckRadioBox>(form, group, Bounds(15, 56, 230, 22), skin, "Shut down when done");
    check2->SetFlat(false);
    auto* radio1 = Place<TspSkinCheckRadioBox>(form, group, Bounds(15, 82, 120, 22), skin, "Overwrite");
    // Check and radio boxes are one class: the data name picks the record to draw with and
    // SetRadio the behaviour, so a radio box needs both. The shared GroupIndex ties this one to
    // "Rename".
    radio1->SetSkinDataName("radiobox");
    radio1->SetRadio(true);
    radio1->GroupIndex = 1;
    radio1->SetFlat(false);
    radio1->SetChecked(true);
    auto* radio2 = Place<TspSkinCheckRadioBox>(form, group, Bounds(135, 82, 120, 22), skin, "Rename");
    radio2->SetSkinDataName("radiobox");
    radio2->SetRadio(true);
    radio2->GroupIndex = 1;
    radio2->SetFlat(false);
    // The one box on the form itself without SetFlat(false), so it keeps the class's own setting
    // beside the others.
    auto* flat = Place<TspSkinCheckRadioBox>(form, group, Bounds(15, 110, 230, 22), skin, "Flat check box");
    flat->SetChecked(true);

    auto* panel = Place<TspSkinPanel>(form, back, Bounds(20, 225, 270, 110), skin, "Panel");
    panel->SetCaptionMode(true);
    panel->SetCheckedMode(true);
    panel->SetChecked(true);
    panel->SetRollUpMode(true);
    // Its parent is the panel, so (15, 40) here is (35, 265) on the back panel.
    auto* inPanel = Place<TspSkinCheckRadioBox>(form, panel, Bounds(15, 40, 200, 22), skin, "Inside the panel");
    inPanel->SetFlat(false);

    auto* book = Place<TspSkinNotebook>(form, back, Bounds(310, 60, 290, 275), skin);
    book->ButtonSkinDataName = "resizebutton";
    // Clearing first makes the added pages 0, 1 and 2, whatever the notebook starts with. The
    // doubled ampersand stands for a single literal one in a VCL caption.
    book->Pages()->Clear();
    book->Pages()->Add("Cropping && Aspect Ratio");
    book->Pages()->Add("Multi-AV Streams Option");
    book->Pages()->Add("Tags");
    book->SetPageIndex(1);
    book->SetButtonsMode(true);
    // Page(1) exists only after the pages are added, and it is the page chosen above, so its
    // controls show at the start.
    auto* onPage = Place<TspSkinCheckRadioBox>(form, book->Page(1), Bounds(15, 15, 220, 22), skin, "Keep every audio stream");
    onPage->SetFlat(false);
    Place<TspSkinButton>(form, book->Page(1), Bounds(15, 50, 75, 25), skin, "Add")->SetCanFocused(true);

    // Value controls: a gauge at 66 % with its text, a vertical gauge, track bars, scroll bars and
    // a pair of bars sharing a corner.
    auto* gauge = Place<TspSkinGauge>(form, back, Bounds(20, 350, 270, 20), skin);
    gauge->SetMaxValue(3);
    gauge->SetValue(2);
    gauge->SetProgressText("Converting: ");
    gauge->SetShowProgressText(true);
    gauge->SetShowPercent(true);
    // The vertical controls take the drawn skin instead of the program's. The name set next must
    // match the one AddVerticalRecords registered, and 24 x 200 is that record's size.
    auto* vgauge = Place<TspSkinGauge>(form, back, Bounds(300, 350, 24, 200), unskinned ? nullptr : &vertical.Skin());
    vgauge->SetSkinDataName("vgauge");
    vgauge->SetVertical(true);
    vgauge->SetValue(40);
    vgauge->SetShowPercent(true);
    auto* seek = Place<TspSkinTrackBar>(form, back, Bounds(20, 385, 270, 20), skin);
    seek->JumpWhenClick = true;
    seek->SetValue(30);
    auto* vseek = Place<TspSkinTrackBar>(form, back, Bounds(340, 350, 24, 200), unskinned ? nullptr : &vertical.Skin());
    vseek->SetSkinDataName("vtrackbar");
    vseek->SetVertical(true);
    vseek->SetValue(70);
    auto* hbar = Place<TspSkinScrollBar>(form, back, Bounds(20, 420, 270, 19), skin);
    hbar->SetRange(0, 99, 20, 25);
    hbar->SetLargeChange(25);
    auto* vbar = Place<TspSkinScrollBar>(form, back, Bounds(380, 350, 19, 200), skin);
    // The name selects the record and the kind the direction; neither call here stands in for the
    // other.
    vbar->SetSkinDataName("vscrollbar");
    vbar->SetKind(sbVertical);
    vbar->SetRange(0, 99, 0, 40);
    // The pair: a list area with a vertical bar at its right and a horizontal one under it.
    auto* listArea = Place<TspSkinPanel>(form, back, Bounds(20, 455, 270, 120), skin);
    // The bars fill the 270 x 120 area's edges exactly: 251 + 19 = 270 across, and 101 + 19 = 120
    // down.
    auto* pairV = Place<TspSkinScrollBar>(form, listArea, Bounds(251, 0, 19, 101), skin);
    pairV->SetSkinDataName("vscrollbar");
    pairV->SetKind(sbVertical);
    pairV->SetRange(0, 50, 10, 10);
    auto* pairH = Place<TspSkinScrollBar>(form, listArea, Bounds(0, 101, 270, 19), skin);
    // The vertical bar's width. The horizontal bar runs the full 270 pixels, so its last 19, from
    // 251 on, lie under the vertical one.
    pairH->SetBothMarkerWidth(19);
    pairH->SetBoth(true);
    pairH->SetRange(0, 50, 5, 20);
    auto* status = Place<TspSkinStdLabel>(form, back, Bounds(420, 350, 190, 60), skin);
    // A fixed size: sizing to the text measures on the screen's device context at every step.
    status->SetAutoSize(false);
    // Set again because the label may have resized itself while auto-size was still on.
    status->SetBounds(420, 350, 190, 60);
    // The capture copies the control pointers. The sender is ignored and all four values are read
    // anew, so one handler serves every control it is assigned to.
    auto show = [=](TObject*) {
      status->SetCaption("Seek " + std::to_string(seek->Value()) + ", vertical " + std::to_string(vseek->Value()) +
                         "\nBar " + std::to_string(hbar->Position()) + ", vertical " +
                         std::to_string(vbar->Position()));
    };
    // Assigned after the starting values are set, so those calls don't reach the handler; the
    // direct call below fills the label the first time.
    seek->OnChange = show;
    vseek->OnChange = show;
    hbar->OnChange = show;
    vbar->OnChange = show;
    show(nullptr);

    form->Show();
    TTimer quit(nullptr);
    // Seconds to milliseconds: "10" gives 10000, and no argument gives 5000. The timer has to be
    // ready before Run, which holds this function until the application ends.
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
