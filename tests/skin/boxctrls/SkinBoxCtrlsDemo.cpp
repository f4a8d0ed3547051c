// skinboxctrls_demo [seconds] [unskinned]: shows the skinned edit, list and combo controls (for now
// the up/down in both orientations, with and without the skin's size, three edits, three spin
// edits, a track edit, an overfull scroll box, two media lists with caption bars, a check list,
// fixed, edit-style, image and MRU combo boxes) on the display host with the program's dialog skin
// for a while (5 seconds by default), for looking at them under Xvfb; a second window below holds
// the two skinned memos and, inside a skinned frame, the rich edit, each with two linked bars.
// Not a test.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "host/Start.h"
#include "skin/boxctrls/CheckListBox.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/ComboBoxEx.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/boxctrls/ScrollBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SkinMemo.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/boxctrls/TrackEdit.h"
#include "skin/boxctrls/UpDown.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinRichEdit.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinFrame.h"
#include "skin/forms/SkinnedForm.h"
#include "testsupport/DemoPalette.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Timer.h"
#include "DemoScrollBars.h"

namespace {

template <class T>
T* Place(TComponent* owner, TWinControl* parent, TRect r, TspSkinData* skin) {
  auto* c = new T(owner);
  c->SetParent(parent);
  c->SetBoundsRect(r);
  c->SetSkinData(skin);
  return c;
}

// An up/down with a label that shows its position.
void UpDownWithLabel(TComponent* owner, TWinControl* parent, TRect r, TspSkinData* skin, TUDOrientation orientation,
                     bool useSkinSize, const std::string& what) {
  auto* label = new TspSkinStdLabel(owner);
  // A fixed size: sizing to the text measures on the screen's device context at every step.
  label->SetAutoSize(false);
  label->SetParent(parent);
  label->SetBounds(r.left, r.top - 22, 240, 18);
  label->SetSkinData(skin);
  auto* updown = new TspSkinUpDown(owner);
  updown->UseSkinSize = useSkinSize;
  updown->SetOrientation(orientation);
  updown->SetSkinDataName(orientation == udVertical ? "vupdown" : "hupdown");
  updown->SetParent(parent);
  updown->SetBoundsRect(r);
  updown->SetSkinData(skin);
  updown->SetMax(20);
  auto show = [label, updown, what](TObject*) { label->SetCaption(what + ": " + std::to_string(updown->Position())); };
  updown->OnChange = show;
  show(nullptr);
}

// A caption above a control.
void Caption(TComponent* owner, TWinControl* parent, int x, int y, const std::string& text, TspSkinData* skin) {
  auto* label = new TspSkinStdLabel(owner);
  label->SetAutoSize(false);
  label->SetParent(parent);
  label->SetBounds(x, y, 280, 18);
  label->SetSkinData(skin);
  label->SetCaption(text);
}

// A vertical and a horizontal bar beside and below `r`.
std::pair<TspSkinScrollBar*, TspSkinScrollBar*> BarsFor(TComponent* owner, TWinControl* parent, TRect r,
                                                         TspSkinData* skin) {
  return {boxdemo::LinkedBar(owner, parent, sbVertical, Rect(r.right, r.top, r.right + 16, r.bottom), skin),
          boxdemo::LinkedBar(owner, parent, sbHorizontal, Rect(r.left, r.bottom, r.right, r.bottom + 16), skin)};
}

// A conversion log of `lines` lines, some too wide for the memos.
std::string LogText(int lines, const std::string& what) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    if (i > 1) text += "\r\n";
    text += what + " " + std::to_string(i) + ": clip" + std::to_string(i) + ".avi";
    if (i % 7 == 0) text += " -> /home/user/Videos/converted/clip" + std::to_string(i) + "_640x480_h264_aac.mp4 (done)";
  }
  return text;
}

// The memos' window: both skinned memos and, in a skinned frame, the rich edit.
TForm* MemoForm(TspSkinData* skin) {
  auto* form = new TForm(Application);
  form->SetCaption("Skinned memos");
  form->SetBounds(40, 590, 1000, 420);
  auto* frame = new TspSkinnedForm(form);
  frame->SetSkinData(skin);
  auto* back = Place<TspSkinPanel>(form, form, Rect(0, 0, 1000, 420), skin);
  back->SetAlign(alClient);
  back->SetBorderStyle(TspSkinBorderStyle::bvNone);

  Caption(form, back, 20, 12, "Memo (own frame and background)", skin);
  const TRect memoRect = Bounds(20, 34, 280, 250);
  auto* memo = Place<TspSkinMemo>(form, back, memoRect, skin);
  memo->SetWordWrap(false);
  memo->SetText(LogText(300, "Job"));
  auto [memoV, memoH] = BarsFor(form, back, memoRect, skin);
  memo->SetVScrollBar(memoV);
  memo->SetHScrollBar(memoH);

  Caption(form, back, 340, 12, "Second memo (window paints)", skin);
  const TRect memo2Rect = Bounds(340, 34, 280, 250);
  // This memo draws no frame of its own: it stands in a framed panel, as the program places one.
  // Its frame is the field frame's colour, which the first memo's skin draws.
  auto* memo2Frame = new TPanel(form);
  memo2Frame->SetParent(back);
  memo2Frame->SetBoundsRect(memo2Rect);
  memo2Frame->SetBevelOuter(bvNone);
  memo2Frame->SetColor(TColor(RGB(0x6E, 0x78, 0x8A)));
  auto* memo2 = Place<TspSkinMemo2>(form, memo2Frame, Rect(1, 1, memo2Rect.right - memo2Rect.left - 1, memo2Rect.bottom - memo2Rect.top - 1), skin);
  memo2->SetWordWrap(false);
  memo2->SetText(LogText(200, "Step"));
  auto [memo2V, memo2H] = BarsFor(form, back, memo2Rect, skin);
  memo2->SetVScrollBar(memo2V);
  memo2->SetHScrollBar(memo2H);

  // The rich edit in a frame that paints its background and hands its controls the skin.
  auto* richFrame = new TFrame(form);
  richFrame->SetParent(back);
  richFrame->SetBounds(660, 12, 320, 300);
  auto* frameSkin = new TspSkinFrame(richFrame);
  frameSkin->SetSkinData(skin);
  Caption(richFrame, richFrame, 10, 0, "Rich edit in a skinned frame", nullptr);
  const TRect richRect = Bounds(10, 22, 280, 250);
  auto* rich = new TspSkinRichEdit(richFrame);
  rich->SetParent(richFrame);
  rich->SetBoundsRect(richRect);
  rich->SkinSupport = true;
  rich->SetWordWrap(false);
  rich->SetText(LogText(120, "Note"));
  auto [richV, richH] = BarsFor(richFrame, richFrame, richRect, nullptr);
  rich->SetVScrollBar(richV);
  rich->SetHScrollBar(richH);
  frameSkin->SetCtrlsSkinData(skin);

  // Disables and enables the first memo.
  auto* toggle = Place<TspSkinButton>(form, back, Bounds(20, 330, 160, 25), skin);
  toggle->SetCaption("Disable the memo");
  toggle->OnClick = [memo, toggle](TObject*) {
    memo->SetEnabled(!memo->Enabled());
    toggle->SetCaption(memo->Enabled() ? "Disable the memo" : "Enable the memo");
  };
  return form;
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
    form->SetCaption("Skinned box controls");
    form->SetBounds(40, 40, 1000, 540);
    // The dialog skin's frame, and the menu host of the edits' context menus.
    auto* frame = new TspSkinnedForm(form);
    frame->SetSkinData(skin);
    auto* back = Place<TspSkinPanel>(form, form, Rect(0, 0, 1000, 540), skin);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);

    UpDownWithLabel(form, back, Bounds(20, 40, 40, 20), skin, udHorizontal, true, "Horizontal");
    UpDownWithLabel(form, back, Bounds(270, 40, 20, 40), skin, udVertical, true, "Vertical");
    UpDownWithLabel(form, back, Bounds(20, 140, 48, 22), skin, udHorizontal, false, "Horizontal, any size");
    UpDownWithLabel(form, back, Bounds(270, 140, 22, 48), skin, udVertical, false, "Vertical, any size");

    // Edits: one to type in, one with its button, one disabled.
    auto* typed = Place<TspSkinEdit>(form, back, Bounds(20, 230, 150, 20), skin);
    typed->SetText("Output folder");
    auto* withButton = Place<TspSkinEdit>(form, back, Bounds(190, 230, 150, 20), skin);
    withButton->SetButtonMode(true);
    withButton->SetText("Profile");
    auto* disabled = Place<TspSkinEdit>(form, back, Bounds(360, 230, 140, 20), skin);
    disabled->SetText("Disabled");
    disabled->SetEnabled(false);
    // Spin edits: a whole number as the program's fields have them, a decimal one, one of any size.
    auto* width = Place<TspSkinSpinEdit>(form, back, Bounds(520, 40, 100, 20), skin);
    width->SetMaxValue(10000);
    width->Increment = 10;
    width->SetValue(640);
    auto* rate = Place<TspSkinSpinEdit>(form, back, Bounds(520, 90, 100, 20), skin);
    rate->SetValueType(vtFloat);
    rate->Increment = 0.25;
    rate->SetValue(29.97);
    auto* tall = Place<TspSkinSpinEdit>(form, back, Bounds(520, 140, 120, 30), skin);
    tall->UseSkinSize = false;
    tall->SetSkinData(skin);
    tall->SetBounds(520, 140, 120, 30);
    tall->SetValue(5);
    // A number with a track bar that drops down wider than the edit, growing to the left.
    auto* level = new TspSkinTrackEdit(form);
    level->SetParent(back);
    level->SetBounds(560, 230, 100, 20);
    level->SetSkinData(skin);
    level->MinValue = 0;
    level->MaxValue = 255;
    level->SetValue(128);
    level->TrackBarWidth = 180;
    level->PopupKind = tbpLeft;
    level->SetJumpWhenClick(true);
    auto* levelLabel = Place<TspSkinStdLabel>(form, back, Bounds(560, 212, 75, 16), skin);
    levelLabel->SetAutoSize(false);
    levelLabel->SetBounds(560, 212, 75, 16);  // sized again: the automatic size had shrunk it to the empty caption
    levelLabel->SetCaption("Brightness");
    // A 16 x 16 file picture (magenta is transparent) for every item of the media lists.
    auto* images = new TImageList(form);
    images->SetWidth(16);
    images->SetHeight(16);
    {
      TBitmap picture;
      picture.SetSize(16, 16);
      TCanvas* c = picture.Canvas();
      c->Brush()->SetColor(TColor(0xFF00FF));
      c->FillRect(Rect(0, 0, 16, 16));
      c->Brush()->SetColor(TColor(0xF0F0F0));
      c->Pen()->SetColor(TColor(0x404040));
      c->Rectangle(Rect(2, 1, 14, 15));
      c->Brush()->SetColor(TColor(0xC06020));
      c->FillRect(Rect(4, 5, 12, 11));
      images->AddMasked(&picture, TColor(0xFF00FF));
    }
    // Media lists: a caption bar, many items with extended selection, one of them wider than the box.
    for (int column = 0; column < 2; ++column) {
      auto* list = Place<TspSkinListBox>(form, back, Bounds(20 + column * 240, 290, 220, 220), skin);
      list->SetCaptionMode(true);
      list->SetCaption(column == 0 ? "Supported files" : "Unsupported files");
      list->SetImages(images);
      list->SetImageIndex(0);
      list->SetMultiSelect(true);
      list->SetExtendedSelect(true);
      list->SetHorizontalExtent(column == 0);
      list->Items()->BeginUpdate();
      for (int i = 1; i <= 40; ++i) list->Items()->Add((column == 0 ? "clip" : "other") + std::to_string(i) + ".avi");
      if (column == 0) list->Items()->Add("a very long file name that needs the horizontal bar to be read.mpg");
      list->Items()->EndUpdate();
      list->UpDateScrollBar();
    }
    // A check list with a caption bar and a grayed item.
    // The dialog skin has no check-list record: its list-box record skins the frame and the items.
    auto* checks = Place<TspSkinCheckListBox>(form, back, Bounds(500, 290, 220, 220), nullptr);
    checks->SetSkinDataName("listbox");
    checks->SetSkinData(skin);
    checks->SetCaptionMode(true);
    checks->SetCaption("Streams");
    const char* streams[] = {"Video: mpeg4 640x480", "Audio: mp3 stereo", "Audio: ac3 5.1", "Subtitles", "Chapters",
                             "Cover picture", "Attachments", "Data track", "Commentary", "Second angle",
                             "Teletext", "Closed captions"};
    for (const char* stream : streams) checks->Items()->Add(stream);
    checks->SetChecked(0, true);
    checks->SetChecked(1, true);
    checks->SetState(3, cbGrayed);
    checks->UpDateScrollBar();

    // Combo boxes: two fixed ones and an editable year.
    auto* format = Place<TspSkinComboBox>(form, back, Bounds(760, 40, 220, 20), skin);
    for (const char* f : {"AVI", "MPEG-1", "MPEG-2", "MPEG-4", "3GP", "Windows Media", "RealMedia", "Flash video",
                          "QuickTime", "Matroska", "Ogg"})
      format->Items()->Add(f);
    format->SetItemIndex(3);
    auto* sampleRate = Place<TspSkinComboBox>(form, back, Bounds(760, 90, 220, 20), skin);
    for (const char* r : {"8000 Hz", "11025 Hz", "22050 Hz", "44100 Hz", "48000 Hz"}) sampleRate->Items()->Add(r);
    sampleRate->SetItemIndex(3);
    auto* year = Place<TspSkinComboBox>(form, back, Bounds(760, 140, 120, 20), skin);
    for (int y = 1990; y <= 2010; ++y) year->Items()->Add(std::to_string(y));
    year->SetStyle(spcbEditStyle);
    year->SetText("2004");
    // The profile chooser: 329 wide, a list 600 wide, a picture per profile.
    auto* profiles = Place<TspSkinComboBoxEx>(form, back, Bounds(640, 190, 329, 20), skin);
    profiles->SetImages(images);
    profiles->ListBoxWidth = 600;
    const char* names[] = {"AVI - DivX 640x480, MP3 128 kbit/s", "MPEG-1 - VCD 352x288", "MPEG-2 - DVD 720x576",
                           "MP4 - H.264 1280x720, AAC", "3GP - mobile 176x144, AMR", "Windows Media - 800 kbit/s",
                           "RealMedia - 450 kbit/s", "Flash video - 320x240"};
    for (const char* name : names) {
      TspComboExItem* item = profiles->ItemsEx()->Add();
      item->SetCaption(name);
      item->SetImageIndex(0);
    }
    profiles->ItemsEx()->GetItem(2)->Indent = 2;
    profiles->SetItemIndex(3);
    // The last used output folders.
    auto* recent = Place<TspSkinMRUComboBox>(form, back, Bounds(700, 240, 220, 20), skin);
    for (const char* folder : {"/home/user/Videos", "/media/usb/clips", "/tmp"}) recent->AddMRUItem(folder);
    recent->AddMRUItem("/media/USB/clips");
    recent->SetItemIndex(0);

    // An overfull scroll box: six framed panels in two columns, scrolled by two linked bars.
    auto* box = boxdemo::PlaceOverfullBox(form, back, Bounds(760, 290, 200, 200), skin).box;
    form->Show();
    box->UpdateScrollRange();
    typed->SetFocus();
    MemoForm(skin)->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
