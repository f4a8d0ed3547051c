// menubuttons_demo [seconds] [unskinned]: a frame-mode form in the program's dialog skin (or the
// built-in look) with a row of menu buttons (a push button dropping a skinned menu from its track
// part, a speed button dropping a colour grid whose choice it shows, a new-style speed button with
// its strip at the bottom), a status bar and its size grip, a paint panel drawing a preview, and
// panels split by the three splitters, on the display host for a while (10 seconds by default),
// for looking at them and driving them under Xvfb. Not a test.
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/Start.h"
#include "skin/controls/PaintPanel.h"
#include "skin/controls/Splitters.h"
#include "skin/controls/StatusBar.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/ControlRecords.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinMenuButtons.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinnedForm.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"
#include "win32/Paths.h"

namespace {

template <class T>
T* Make(TForm* form, TWinControl* parent, TAlign align, TRect bounds, const char* caption = nullptr) {
  auto* control = new T(form);
  control->SetParent(parent);
  control->SetBoundsRect(bounds);
  control->SetAlign(align);
  if (caption) control->SetCaption(caption);
  return control;
}

// The dialog skin has no splitter or status-bar records: these add them over a picture of their
// own in the skin's colours, as a skin author would.
void AddRecords(TspSkinData& skin) {
  auto picture = std::make_unique<TBitmap>();
  picture->SetSize(64, 40);
  TCanvas* c = picture->Canvas();
  auto fill = [c](TRect r, TColor color) {
    c->Brush()->SetColor(color);
    c->FillRect(r);
  };
  const TColor dark = TColor(0x2B2520), face = TColor(0x453B33), light = TColor(0x6A5A4E), dot = TColor(0xB09A88);
  fill(Rect(0, 0, 64, 40), face);
  // The vertical strip (0..6) and the horizontal one (8..40, 0..6) with dark edges.
  fill(Rect(0, 0, 1, 32), dark);
  fill(Rect(5, 0, 6, 32), dark);
  fill(Rect(8, 0, 40, 1), dark);
  fill(Rect(8, 5, 40, 6), dark);
  // Grippers: dots along the strip.
  for (int i = 0; i < 5; ++i) fill(Rect(44 + i * 3 + 0, 1, 44 + i * 3 + 2, 3), dot);
  fill(Rect(44, 4, 64, 8), face);
  for (int i = 0; i < 5; ++i) fill(Rect(57, 10 + i * 3, 59, 12 + i * 3), dot);
  // The status bar: a light line on top of a dark band.
  fill(Rect(0, 18, 40, 40), dark);
  fill(Rect(0, 18, 40, 19), light);
  const int index = int(skin.ActivePictures.size());
  skin.ActivePictures.push_back(std::move(picture));
  if (skin.ActivePictureNames) skin.ActivePictureNames->Add("demo-splitters");

  auto v = std::make_unique<TspDataSkinSplitterControl>("vsplitter");
  v->pictureindex = index;
  v->maskpictureindex = -1;
  v->skinrect = Rect(0, 0, 6, 32);
  v->lefttoppoint = TPoint{0, 1};
  v->leftbottompoint = TPoint{0, 31};
  v->stretcheffect = true;
  v->gripperrect = Rect(57, 10, 59, 24);
  auto h = std::make_unique<TspDataSkinSplitterControl>("hsplitter");
  h->pictureindex = index;
  h->maskpictureindex = -1;
  h->skinrect = Rect(8, 0, 40, 6);
  h->lefttoppoint = TPoint{1, 0};
  h->righttoppoint = TPoint{31, 0};
  h->stretcheffect = true;
  h->gripperrect = Rect(44, 1, 58, 3);
  auto bar = std::make_unique<TspDataSkinPanelControl>("statusbar");
  bar->pictureindex = index;
  bar->maskpictureindex = -1;
  bar->skinrect = Rect(0, 18, 40, 40);
  bar->lefttoppoint = TPoint{2, 2};
  bar->righttoppoint = TPoint{38, 2};
  bar->leftbottompoint = TPoint{2, 20};
  bar->rightbottompoint = TPoint{38, 20};
  bar->clientrect = Rect(2, 2, 38, 20);
  bar->bgpictureindex = -1;
  skin.ControlRecords.push_back(std::move(v));
  skin.ControlRecords.push_back(std::move(h));
  skin.ControlRecords.push_back(std::move(bar));
}

}  // namespace

int main(int argc, char** argv) {
  const bool unskinned = argc > 2 && std::strcmp(argv[2], "unskinned") == 0;
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  ApplicationScope scope;
  Application->Initialize();
  TspSkinData skin(nullptr);
  if (!unskinned && !skin.LoadFromFile(platform::ProgramFolder() + "Skin/Tarnwick/Skin.ini")) return 1;
  if (!unskinned) AddRecords(skin);
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption("Menu buttons, splitters and status bar");
  form->SetBounds(40, 40, 560, 420);
  auto* skinned = new TspSkinnedForm(form);
  skinned->Sizeable = true;
  TspSkinData* use = unskinned ? nullptr : &skin;
  if (use) skinned->SetSkinData(use);

  auto* status = Make<TspSkinStatusBar>(form, form, alBottom, Bounds(0, 300, 560, 21), "Ready");
  status->SetSizeGrip(true);
  auto* ready = new TspSkinStdLabel(form);
  ready->SetParent(status);
  ready->SetBounds(8, 3, 200, 16);
  ready->SetCaption("Ready: drag the splitters or the grip");
  skinned->SetStatusBar(status);

  // The menu buttons on a bar along the top; what they choose shows in the status line.
  auto* bar = Make<TspSkinPanel>(form, form, alTop, Bounds(0, 0, 560, 38));
  auto* popup = new TspSkinPopupMenu(form);
  for (const char* caption : {"Fit to window", "Actual size", "Double size"}) {
    auto* item = new TMenuItem(popup);
    item->SetCaption(caption);
    item->OnClick = [ready, caption](TObject*) { ready->SetCaption(std::string("Zoom: ") + caption); };
    popup->Items()->Add(item);
  }
  auto* zoom = Make<TspSkinMenuButton>(form, bar, alNone, Bounds(8, 7, 110, 24), "Zoom");
  zoom->SetSkinPopupMenu(popup);
  zoom->SetTrackButtonMode(true);
  zoom->OnClick = [ready](TObject*) { ready->SetCaption("Zoom clicked (the arrow part opens the menu)"); };
  auto* swatches = new TCustomImageList(form);
  swatches->SetWidth(16);
  swatches->SetHeight(16);
  const TColor colors[] = {TColor(0x3050C0), TColor(0x40A040), TColor(0xC07030), TColor(0x30A0D0),
                           TColor(0x8040A0), TColor(0x2020E0), TColor(0xE0E0E0), TColor(0x202020)};
  for (TColor color : colors) {
    TBitmap swatch;
    swatch.SetSize(16, 16);
    swatch.Canvas()->Brush()->SetColor(color);
    swatch.Canvas()->FillRect(Rect(0, 0, 16, 16));
    swatches->Add(&swatch, nullptr);
  }
  auto* grid = new TspSkinImagesMenu(form);
  grid->SetImages(swatches);
  grid->SetColumnsCount(4);
  for (int i = 0; i < 8; ++i) grid->ImagesItems()->Add()->ImageIndex = i;
  grid->ItemIndex = 0;
  if (!unskinned) grid->SetSkinData(&skin);
  grid->OnChange = [ready, grid](TObject*) { ready->SetCaption("Colour " + std::to_string(grid->ItemIndex + 1)); };
  auto* colour = Make<TspSkinMenuSpeedButton>(form, bar, alNone, Bounds(126, 7, 86, 24), "Colour");
  colour->SetSkinImagesMenu(grid);
  colour->SetUseImagesMenuImage(true);
  auto* more = Make<TspSkinMenuSpeedButton>(form, bar, alNone, Bounds(220, 2, 44, 34), "Fit");
  more->SetNewStyle(true);
  more->SetTrackPosition(sptpBottom);
  more->SetTrackButtonMode(true);
  more->SetSkinPopupMenu(popup);

  auto* folders = Make<TspSkinPanel>(form, form, alLeft, Bounds(0, 0, 150, 200), "Folders");
  auto* left = Make<TspSkinSplitter>(form, form, alLeft, Bounds(150, 0, 6, 200));
  auto* rest = Make<TspSkinPanel>(form, form, alClient, Bounds(200, 0, 300, 200));
  rest->SetBorderStyle(TspSkinBorderStyle::bvNone);

  auto* preview = Make<TspSkinPaintPanel>(form, rest, alTop, Bounds(0, 0, 300, 130));
  preview->OnPanelPaint = [](TCanvas* canvas, const TRect& r) {
    // A preview: bands of colour with a frame, inside the panel's client rectangle.
    const TColor bands[] = {TColor(0x3050C0), TColor(0x40A040), TColor(0xC07030), TColor(0x30A0D0)};
    const int w = (r.right - r.left) / 4;
    for (int i = 0; i < 4; ++i) {
      canvas->Brush()->SetColor(bands[i]);
      canvas->FillRect(Rect(r.left + i * w, r.top, i == 3 ? r.right : r.left + (i + 1) * w, r.bottom));
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clWhite);
    canvas->TextOut(r.left + 8, r.top + 6, "Preview");
  };
  auto* middle = Make<TspSkinSplitterEx>(form, rest, alTop, Bounds(0, 130, 300, 6));
  auto* details = Make<TspSkinPanel>(form, rest, alClient, Bounds(0, 200, 200, 100), "Details");
  auto* notes = Make<TspSkinPanel>(form, rest, alRight, Bounds(250, 200, 100, 100), "Notes");
  auto* right = Make<TspCustomSplitter>(form, rest, alRight, Bounds(240, 200, 5, 100));
  right->SetColor(clBtnShadow);
  right->SetParentColor(false);
  for (TspSkinPanel* panel : {folders, details, notes}) panel->SetCaptionMode(true);
  middle->SetSkinDataName("hsplitter");
  if (use) {
    for (TspSkinClient* client : std::initializer_list<TspSkinClient*>{status, folders, rest, preview, middle, details,
                                                                        notes, right})
      client->ClientSetSkinData(use);
    left->SetSkinData(use);
    ready->SetSkinData(use);
    for (TspSkinClient* client : std::initializer_list<TspSkinClient*>{bar, zoom, colour, more})
      client->ClientSetSkinData(use);
  }
  form->Show();
  TTimer quit(nullptr);
  quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 10) * 1000);
  quit.SetOnTimer([&](TObject*) { Application->Terminate(); });
  Application->Run();
  return 0;
}
