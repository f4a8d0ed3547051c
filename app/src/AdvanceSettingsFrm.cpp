// The per-job settings dialog, built in code: its pages, the trim markers, the stream and aspect
// choices, the output page and OK.
#include "app/AdvanceSettingsFrm.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/AppCommon.h"
#include "app/ControlTable.h"
#include "app/ConversionQueue.h"
#include "app/LastSettings.h"
#include "app/MainFrmRows.h"
#include "app/OutputFormats.h"
#include "app/OutputSettingsFrm.h"
#include "app/PreviewModel.h"
#include "app/ResourceFrm.h"
#include "app/SelectStreamFrm.h"
#include "app/Settings.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "ex/ExEdit.h"
#include "ex/ExPanel.h"
#include "ex/ExSplit.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Notebook.h"
#include "skin/controls/Panel.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "skin/controls/StdLabel.h"
#include "skin/controls/TrackBar.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/SkinTabs.h"
#include "vcl/Bitmap.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/IniFiles.h"
#include "vcl/Picture.h"
#include "vcl/SysUtils.h"
#include "win32/Paths.h"
#include "vcl/Timer.h"
#include "win32/Windows.h"

namespace tarnwick {

namespace {

constexpr int kAdvanceSettingsClientWidth = 752, kAdvanceSettingsClientHeight = 543;
constexpr int kOtherPageWidth = 705, kOtherPageHeight = 690;
constexpr int kMarkerSize = 9;
// The side panel's width on the cropping page, and the least the preview keeps beside it when the
// streams page widens the panel to show its lines whole.
constexpr int kSidePanelWidth = 210, kLeastPreviewWidth = 240;
// The stream fields' distance from the page's edges.
constexpr int kStreamFieldMargin = 8;
// The dialog skin's face, under the Ex panels so that the skin's light captions read on them.
constexpr TColor kSkinFace = TColor(0x332924);
constexpr const char* kAspectHint = "Set aspect ratio (4:3, 16:9 or 1.3333, 1.7777).";

// A downward triangle in `color` on a transparent square.
void PaintMarker(TImage* image, TColor color) {
  TBitmap* b = image->Picture()->Bitmap();
  b->SetSize(kMarkerSize, kMarkerSize);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clFuchsia);
  c->FillRect(TRect{0, 0, kMarkerSize, kMarkerSize});
  c->Pen()->SetColor(color);
  for (int row = 0; row < kMarkerSize; ++row) {
    const int half = (kMarkerSize - 1 - row) / 2;
    c->MoveTo(4 - half, row);
    c->LineTo(5 + half, row);
  }
  image->SetTransparent(true);
}

// A decimal number at the start of `text` (blanks before it skipped): [sign] digits [. digits]
// [e [sign] digits]; 0 when none stands there. Never reads past the text.
double LeadingDecimal(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digitsAt = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  bool digits = i > digitsAt;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    digits = digits || i > fraction;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponent = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    if (j > exponent) i = j;
  }
  std::string number = text.substr(start, i - start);
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

// A decimal integer from `at` (blanks before it skipped, a sign allowed); `end` is where it stops.
// False when no digit stands there. Values beyond the range saturate.
bool LeadingInteger(const std::string& text, std::size_t at, long long& value, std::size_t& end) {
  std::size_t i = at;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t digitsAt = i;
  long long result = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int digit = text[i] - '0';
    result = result > (std::numeric_limits<long long>::max() - digit) / 10 ? std::numeric_limits<long long>::max()
                                                                         : result * 10 + digit;
  }
  if (i == digitsAt) return false;
  value = negative ? -result : result;
  end = i;
  return true;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsAuto(const std::string& text) { return Lowered(Trim(text)) == "auto"; }

template <class T>
T* Named(T* control, const char* name, TWinControl* parent) {
  control->SetName(name);
  control->SetParent(parent);
  return control;
}

TExPanel* NewExPanel(TComponent* owner, const char* name, TAlign align, int extent, TWinControl* parent) {
  auto* panel = new TExPanel(owner);
  panel->SetName(name);
  panel->SetCaption("");
  panel->SetColor(kSkinFace);
  if (align == alTop || align == alBottom) panel->SetHeight(extent);
  panel->SetAlign(align);
  panel->SetParent(parent);
  return panel;
}

// The side panel's bar in the dialog skin's shades: the classic light grip with dark blue arrows
// stood out of the dark face as a seam. A ring round the face, lighter while the pointer is on it,
// the arrows pointing where a click moves the bar and the grip's dots in the skin's light text.
class TSkinnedSizePanel final : public TExSizePanel {
 public:
  using TExSizePanel::TExSizePanel;

 protected:
  void PaintHotSpot(THighlight highlight) override {
    if (Align() != alLeft && Align() != alRight) {
      TExSizePanel::PaintHotSpot(highlight);
      return;
    }
    TCanvas* canvas = Canvas();
    const TRect spot = HotSpotRect();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(kHotSpotRing);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(highlight == THighlight::On ? kHotSpotLit : kSkinFace);
    canvas->Rectangle(spot);
    canvas->Pen()->SetColor(kHotSpotMarks);
    canvas->Brush()->SetColor(kHotSpotMarks);
    const int m = spot.left + (spot.right - spot.left) / 2;
    const bool left = (Align() == alLeft) != HotSpotClosed();
    const int tip = left ? m - 1 : m + 1, base = left ? m + 1 : m - 1;
    const TPoint top[] = {{base, spot.top + 6}, {tip, spot.top + 8}, {base, spot.top + 10}};
    const TPoint bottom[] = {{base, spot.bottom - 6}, {tip, spot.bottom - 8}, {base, spot.bottom - 10}};
    canvas->Polygon(top);
    canvas->Polygon(bottom);
    for (int y = spot.top + 15; y <= spot.bottom - 17; y += 3) canvas->SetPixels(m, y, kHotSpotMarks);
  }

 private:
  static constexpr TColor kHotSpotRing = TColor(0x63524A), kHotSpotLit = TColor(0x4A3E36),
                          kHotSpotMarks = TColor(0xC4B6AE);
};

// The strips above and below the preview are parted from what follows by a groove along their
// bottom edge alone: the panel's own raised frame on every side drew light boxes on the dark face.
void GrooveBelow(TExPanel* panel) {
  panel->SetBorderOuter(fsGroove);
  panel->SetBorderSides(TSides{sdBottom});
}

}  // namespace

std::string TAdvanceForm::FormatTime(double seconds) {
  const double whole = seconds > 0 ? std::min(std::trunc(seconds), 4294967295.0) : 0;
  return tarnwick::FormatTime(std::uint32_t(whole));
}

TAdvanceForm::TAdvanceForm(TComponent* owner, DecoderBase* decoder, TConvertJob* job)
    : TAppDialog(owner, DialogSkin()), job_(job), previewDecoder_(decoder) {
  BeginLoading();
  SetName("AdvanceForm");
  SetCaption("Advance Settings");
  HandleNeeded();
  SetClientWidth(kAdvanceSettingsClientWidth);
  SetClientHeight(kAdvanceSettingsClientHeight);
  Constraints()->SetMinWidth(620);
  Constraints()->SetMinHeight(570);

  BtnPanel = new TspSkinPanel(this);
  BtnPanel->SetName("BtnPanel");
  BtnPanel->SetCaption("");
  BtnPanel->SetBorderStyle(TspSkinBorderStyle::bvNone);
  BtnPanel->SetSkinData(Skin());
  BtnPanel->SetHeight(52);
  BtnPanel->SetAlign(alBottom);
  BtnPanel->SetParent(this);
  btnOk = AddButton("btnOk", "OK", mrNone, Bounds(kAdvanceSettingsClientWidth - 200, 12, 90, 29));
  btnOk->SetParent(BtnPanel);
  btnOk->SetAnchors(TAnchors{akTop, akRight});
  btnOk->OnClick = [this](TObject*) { btnOkClick(); };
  btnCancel = AddButton("btnCancel", "Cancel", mrCancel, Bounds(kAdvanceSettingsClientWidth - 100, 12, 90, 29));
  btnCancel->SetParent(BtnPanel);
  btnCancel->SetAnchors(TAnchors{akTop, akRight});

  PageControl = new TspSkinPageControl(this);
  PageControl->SetName("PageControl");
  PageControl->SetSkinData(Skin());
  PageControl->SetAlign(alClient);
  PageControl->SetParent(this);
  auto sheet = [this](const char* name, const char* caption) {
    auto* page = new TspSkinTabSheet(this);
    page->SetName(name);
    page->SetPageControl(PageControl);
    page->SetCaption(caption);
    return page;
  };
  tbVisualAdjust = sheet("tbVisualAdjust", "Edit");
  tsOutputSettings = sheet("tsOutputSettings", "Output Settings");
  tbDetail = sheet("tbDetail", "Detail");
  PageControl->SetActivePageIndex(0);

  BuildEditPage();
  BuildDetailPage();

  PreviewTimer = new TTimer(this);
  PreviewTimer->SetName("PreviewTimer");
  PreviewTimer->SetEnabled(false);
  PreviewTimer->SetInterval(200);
  PreviewTimer->SetOnTimer([this](TObject*) { PreviewTimerTimer(); });
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetName("SaveDialog");
  EndLoading();
  // The notebook shows its first page only when asked once it is loaded.
  spSkinNotebook->SetPageIndex(1);
  spSkinNotebook->SetPageIndex(0);

  // 1. The remembered size of the "Edit" page.
  {
    TIniFile ini(LastSettingsFileName());
    savedWidth_ = ReadLastInteger(ini, "AdvanceSettingsFormWidth");
    savedHeight_ = ReadLastInteger(ini, "AdvanceSettingsFormHeight");
  }
  // 2. The clip being edited, never -1 here.
  const double duration = Duration();
  const TTrimSpan trim = job_ ? job_->Settings.TrimSpan(duration) : TTrimSpan{0, duration};
  trimStart_ = trim.Start;
  trimEnd_ = trim.End;
  markerMaxX_ = TrackBarPanel->Width() - 20;
  // 3. The track bar in hundredths of a second.
  tbPreview->SetMaxValue(int(std::min(std::trunc(duration * 100), double(std::numeric_limits<int>::max()))));
  // Page Up and Page Down cross a tenth of the clip (at least a second).
  tbPreview->PageSize = std::max(100, tbPreview->MaxValue() / 10);
  double position = 0;
  if (previewDecoder_) previewDecoder_->GetPosition(position);
  {
    const TNotifyEvent change = tbPreview->OnChange;
    tbPreview->OnChange = nullptr;
    tbPreview->SetValue(int(std::trunc(std::max(position, 0.0) * 100)));
    tbPreview->OnChange = change;
  }
  // 4. Crops, the flag and the file name.
  if (job_) {
    WithCropHandlersDetached([this] {
      edtCropLeft->SetValue(job_->Settings.CropLeft);
      edtCropRight->SetValue(job_->Settings.CropRight);
      edtCropTop->SetValue(job_->Settings.CropTop);
      edtCropBottom->SetValue(job_->Settings.CropBottom);
    });
    chkFixAspectRatio->SetChecked(job_->Settings.FixAspectRatio);
  }
  BuildOutputPage();
  if (job_) edtName->SetText(job_->OutputPath);
  // 5, 6. The streams, chosen before their handlers are attached.
  FillStreams();
  // 7.
  UpdateClipHint();
  UpdateTimeLabels();
  PlaceTrimMarkers();
  TrackBarPanelResize();
  // 9. The aspect text.
  if (job_ && !job_->Settings.AspectRatio.empty()) {
    cbAspectRatio->SetText(job_->Settings.AspectRatio);
    chkSpecifyAspectRatio->SetChecked(true);
  } else {
    cbAspectRatio->SetItemIndex(0);
    chkSpecifyAspectRatio->SetChecked(false);
  }
  chkSpecifyAspectRatioClick();
}

TAdvanceForm::~TAdvanceForm() = default;

void TAdvanceForm::BuildEditPage() {
  TspSkinData* skin = Skin();
  ExPanel6 = NewExPanel(this, "ExPanel6", alTop, 33, tbVisualAdjust);
  GrooveBelow(ExPanel6);
  const TNotifyEvent modeClick = Handler(this, &TAdvanceForm::chkSourceMovieClick);
  const ControlRow previewMode[] = {
      {ControlKind::Label, "lblPreviewMode", ExPanel6, {10, 9}, "Preview Mode:"},
      {ControlKind::Radio, "chkSourceMovie", ExPanel6, {100, 6, 110, 20}, "Source Movie", chkSourceMovie, modeClick},
      {ControlKind::Radio, "chkOutputMovie", ExPanel6, {220, 6, 110, 20}, "Output Movie", chkOutputMovie, modeClick},
  };
  BuildControls(this, skin, previewMode);
  {
    const TNotifyEvent click = chkSourceMovie->OnClick;
    chkSourceMovie->OnClick = nullptr;
    chkSourceMovie->SetChecked(true);
    chkSourceMovie->OnClick = click;
  }

  BuildTrackBarPanel();
  BuildSidePanel();
  BuildPreviewImage();
}

void TAdvanceForm::BuildTrackBarPanel() {
  TspSkinData* skin = Skin();
  ExPanel1 = NewExPanel(this, "ExPanel1", alBottom, 54, tbVisualAdjust);
  TrackBarPanel = NewExPanel(this, "TrackBarPanel", alTop, 56, ExPanel1);
  GrooveBelow(ExPanel1);
  GrooveBelow(TrackBarPanel);
  TrackBarPanel->OnResize = [this](TObject*) { TrackBarPanelResize(); };
  BuildControl(this, skin, {ControlKind::Button, "btnPlayPause", TrackBarPanel, {10, 4, 47, 29}, "Play", btnPlayPause,
                            Handler(this, &TAdvanceForm::btnPlayPauseClick)});
  tbPreview = Named(new TspSkinTrackBar(this), "tbPreview", TrackBarPanel);
  tbPreview->SetSkinData(skin);
  tbPreview->SetBounds(64, 13, std::max(10, TrackBarPanel->Width() - 75), 20);
  // A click on the track seeks there, as a drag of the thumb does.
  tbPreview->JumpWhenClick = true;
  // The arrows step the preview: the bar is a Tab stop of the dialog.
  tbPreview->SetCanFocused(true);
  tbPreview->OnChange = [this](TObject*) { tbPreviewChange(); };
  auto marker = [&](const char* name, TColor color) {
    auto* image = Named(new TImage(this), name, TrackBarPanel);
    image->SetBounds(64, 2, kMarkerSize, kMarkerSize);
    PaintMarker(image, color);
    image->SetCursor(crHandPoint);
    image->SetShowHint(true);
    image->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState, int x, int) {
      imgStartTimeMouseDown(sender, button, x);
    };
    image->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState, int, int) {
      imgStartTimeMouseUp(sender, button);
    };
    return image;
  };
  imgStartTime = marker("imgStartTime", TColor(0x00A000));
  imgEndTime = marker("imgEndTime", TColor(0x0000C0));
  imgStartTime->OnMouseMove = [this](TObject*, TShiftState, int x, int) { imgStartTimeMouseMove(x); };
  imgEndTime->OnMouseMove = [this](TObject*, TShiftState, int x, int) { imgEndTimeMouseMove(x); };
  StartEndTimeShape = Named(new TShape(this), "StartEndTimeShape", TrackBarPanel);
  StartEndTimeShape->SetBounds(74, 4, 10, 5);
  StartEndTimeShape->Brush()->SetColor(clLime);
  StartEndTimeShape->Pen()->SetColor(clGray);
  StartEndTimeShape->SetShowHint(true);
  struct TimeLabel {
    const char* captionName;
    const char* caption;
    int left;
    TspSkinStdLabel** value;
    const char* valueName;
  };
  const TimeLabel times[] = {{"lblStartTimeCaption", "Start Time:", 10, &lblStartTime, "lblStartTime"},
                             {"lblEndTimeCaption", "End Time:", 160, &lblEndTime, "lblEndTime"},
                             {"lblClipLenghtCaption", "Clip Length:", 305, &lblClipLenght, "lblClipLenght"},
                             {"lblCurrentTimeCaption", "Current Time:", 460, &lblCurrentTime, "lblCurrentTime"}};
  for (const TimeLabel& row : times) {
    TspSkinStdLabel* caption = AddLabel(row.captionName, row.caption, row.left, 37, TrackBarPanel);
    *row.value = AddLabel(row.valueName, FormatTime(0), row.left + caption->Width() + 6, 37, TrackBarPanel);
  }
}

// The resizable side panel's two notebook pages: cropping and aspect, and the streams.
void TAdvanceForm::BuildSidePanel() {
  TspSkinData* skin = Skin();
  ExSizePanel1 = Named(new TSkinnedSizePanel(this), "ExSizePanel1", tbVisualAdjust);
  ExSizePanel1->SetCaption("");
  ExSizePanel1->SetColor(kSkinFace);
  ExSizePanel1->SetWidth(kSidePanelWidth);
  ExSizePanel1->SetAlign(alRight);
  ExSizePanel1->SetSizeBarWidth(7);
  ExSizePanel1->SetHotSpotVisible(true);
  ExSizePanel1->SetHotSpotSizePercent(10);
  ExSizePanel1->LockBar = true;
  spSkinNotebook = Named(new TspSkinNotebook(this), "spSkinNotebook", ExSizePanel1);
  spSkinNotebook->SetSkinDataName("panel");
  spSkinNotebook->SetSkinData(skin);
  spSkinNotebook->ButtonSkinDataName = "resizebutton";
  spSkinNotebook->SetButtonsMode(true);
  spSkinNotebook->SetAlign(alClient);
  spSkinNotebook->Pages()->Clear();
  spSkinNotebook->Pages()->Add("Cropping && Aspect Ratio");
  spSkinNotebook->Pages()->Add("Mulit-AV Streams Option");
  spSkinNotebook->SetPageIndex(0);
  spSkinNotebook->OnPageChanged = [this](TObject*) { PlaceStreamFields(); };
  BuildCropPage(spSkinNotebook->Page(0));

  TWinControl* streamPage = spSkinNotebook->Page(1);
  const ControlRow streams[] = {
      {ControlKind::Label, "lblVideoStreams", streamPage, {8, 10}, "Video Streams:"},
      {ControlKind::ListCombo, "cbVideoStream", streamPage, {8, 28, 182, 21}, "", cbVideoStream},
      {ControlKind::Label, "lblAudioStreams", streamPage, {8, 60}, "Audio Streams:"},
      {ControlKind::ListCombo, "cbAudioStream", streamPage, {8, 78, 182, 21}, "", cbAudioStream},
  };
  BuildControls(this, skin, streams);
}

void TAdvanceForm::BuildCropPage(TWinControl* cropPage) {
  TspSkinData* skin = Skin();
  const ControlRow cropping[] = {
      {ControlKind::Label, "lblLeft", cropPage, {8, 15}, "Left"},
      {ControlKind::SpinEdit, "edtCropLeft", cropPage, {48, 12, 50, 20}, "", edtCropLeft},
      {ControlKind::Label, "lblRight", cropPage, {100, 15}, "Right"},
      {ControlKind::SpinEdit, "edtCropRight", cropPage, {140, 12, 50, 20}, "", edtCropRight},
      {ControlKind::Label, "lblTop", cropPage, {8, 43}, "Top"},
      {ControlKind::SpinEdit, "edtCropTop", cropPage, {48, 40, 50, 20}, "", edtCropTop},
      {ControlKind::Label, "lblBottom", cropPage, {100, 43}, "Bottom"},
      {ControlKind::SpinEdit, "edtCropBottom", cropPage, {140, 40, 50, 20}, "", edtCropBottom},
      {ControlKind::Button, "btnAutoCrop", cropPage, {8, 72, 88, 25}, "Auto Crop", btnAutoCrop,
       Handler(this, &TAdvanceForm::btnAutoCropClick)},
      {ControlKind::Button, "btnReset", cropPage, {102, 72, 88, 25}, "Reset Crop", btnReset,
       Handler(this, &TAdvanceForm::btnResetClick)},
      {ControlKind::Check, "chkFixAspectRatio", cropPage, {8, 108, 180, 20}, "Fix Aspect Ratio", chkFixAspectRatio,
       Handler(this, &TAdvanceForm::chkFixAspectRatioClick)},
      {ControlKind::Check, "chkSpecifyAspectRatio", cropPage, {8, 132, 180, 20}, "Set Aspect Ratio",
       chkSpecifyAspectRatio, Handler(this, &TAdvanceForm::chkSpecifyAspectRatioClick)},
      {ControlKind::Label, "lblAR", cropPage, {8, 162}, "AR:"},
      {ControlKind::EditCombo, "cbAspectRatio", cropPage, {40, 159, 148, 21}, "", cbAspectRatio},
  };
  BuildControls(this, skin, cropping);
  for (TspSkinSpinEdit* edit : {edtCropLeft, edtCropRight, edtCropTop, edtCropBottom}) {
    edit->SetMinValue(0);
    edit->SetMaxValue(10000);
    edit->SetMaxLength(10);
    // Hooked once the limits are set: a limit that moves the value reports a change.
    edit->OnChange = [this](TObject*) { edtCropLeftChange(); };
  }
  for (const char* item : {"Auto", "4:3", "5:4", "16:9", "185:100", "235:100"}) cbAspectRatio->Items()->Add(item);
  cbAspectRatio->SetText("Auto");
  cbAspectRatio->SetHint(kAspectHint);
  cbAspectRatio->SetShowHint(true);
  TspSkinStdLabel* note = AddLabel("lblNote", "Note:", 8, 194, cropPage);
  note->UseSkinFont = false;
  note->DefaultFont()->SetStyle(TFontStyles{fsBold});
  TspSkinStdLabel* noteText = AddLabel("lblNoteText",
                                       "           Set Aspect Ratio with custom\n"
                                       "size in the above field, The symbols\n"
                                       "must be 4:3, 16:9 or 1.3333, 1.7777.",
                                       8, 194, cropPage);
  noteText->SetAutoSize(false);
  noteText->SetWordWrap(true);
  noteText->SetBounds(8, 194, 186, 48);
}

void TAdvanceForm::BuildPreviewImage() {
  ExPanel = NewExPanel(this, "ExPanel", alClient, 0, tbVisualAdjust);
  // The preview stands on the dialog's own panel (the light grey of the classic look where no
  // skin is loaded); the picture's margins take the same colour.
  const bool skinned = Skin() && !Skin()->Empty && Skin()->SkinColors;
  ExPanel->SetColor(skinned ? Skin()->SkinColors->cbtnface : TColor(0xBCBCBC));
  ExPanel->SetBorderOuter(fsLowered);
  PreviewImage = Named(new Bmp32::TImage32(this), "PreviewImage", ExPanel);
  PreviewImage->SetAlign(alClient);
  PreviewImage->SetBitmapAlign(Bmp32::baTopLeft);
  PreviewImage->SetScale(1);
  PreviewImage->SetColor(TColor(0x3C3C3C));
  // No layers: the pointer follows the image's own Cursor instead of the screen's.
  PreviewImage->Layers()->SetMouseEvents(false);
  PreviewImage->OnResize = [this](TObject*) { PreviewImageResize(); };
  PreviewImage->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState shift, int x, int y,
                                     Bmp32::TCustomLayer*) { PreviewImageMouseDown(button, shift, x, y); };
  PreviewImage->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y, Bmp32::TCustomLayer*) {
    PreviewImageMouseMove(shift, x, y);
  };
  PreviewImage->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int, Bmp32::TCustomLayer*) {
    PreviewImageMouseUp();
  };
}

void TAdvanceForm::BuildOutputPage() {
  // The output settings dialog for this job, never shown: its page stands on "Output Settings".
  OutputPage = TForm::Create<TOutputSettingsForm>(this, job_);
  TspSkinPanel* page = OutputPage->MainPanel;
  // Its own size, whatever the sheet measures while the dialog is built.
  const int width = page->Width(), height = page->Height();
  page->SetAlign(alNone);
  page->SetParent(tsOutputSettings);
  page->SetBounds(0, 0, width, height);
  pageFormatClick_ = OutputPage->rbAVI->OnClick;
  for (const OutputFormatInfo& format : OutputFormats())
    OutputPage->Radio(format.format)->OnClick = [this](TObject* sender) { OnPageFormatClick(sender); };
  tsOutputSettings->OnResize = [this](TObject*) { tsOutputSettingsResize(); };

  ExPanel2 = NewExPanel(this, "ExPanel2", alBottom, 48, tsOutputSettings);
  ExPanel2->SetBorderOuter(fsNone);
  AddLabel("lblOutputFile", "Output File:", 12, 16, ExPanel2);
  edtName = Named(new TspSkinEdit(this), "edtName", ExPanel2);
  edtName->SetSkinData(Skin());
  edtName->SetBounds(90, 12, 480, 21);
  btnBrowse = AddButton("btnBrowse", "Browse", mrNone, Bounds(580, 10, 90, 25));
  btnBrowse->SetParent(ExPanel2);
  btnBrowse->OnClick = [this](TObject*) { btnBrowseClick(); };
  tsOutputSettingsResize();
}

void TAdvanceForm::BuildDetailPage() {
  DetailMemo = Named(new TExMemo(this), "DetailMemo", tbDetail);
  DetailMemo->SetAlign(alClient);
  DetailMemo->SetReadOnly(true);
  DetailMemo->SetScrollBars(ssVertical);
  DetailMemo->Font()->SetName("Fixedsys");
  // The report reads as the skin's fields do: its face and text, with a light page only unskinned.
  if (Skin() && !Skin()->Empty && Skin()->SkinColors) {
    DetailMemo->SetColor(Skin()->SkinColors->cwindow);
    DetailMemo->Font()->SetColor(Skin()->SkinColors->cwindowtext);
  } else {
    DetailMemo->SetColor(TColor(0xEAEAEA));
  }
  DetailMemo->SetFrameStyle(fsLowered);
}

void TAdvanceForm::FillStreams() {
  const TNotifyEvent none;
  cbVideoStream->OnChange = none;
  cbAudioStream->OnChange = none;
  if (job_) {
    const TVideoInfoReader& source = job_->Source;
    for (int i = 0; i < source.GetVideoStreamCount(); ++i)
      cbVideoStream->Items()->Add(TSelectStreamForm::VideoLine(i + 1, source, i));
    for (int i = 0; i < source.GetAudioStreamCount(); ++i)
      cbAudioStream->Items()->Add(TSelectStreamForm::AudioLine(i + 1, source, i));
    auto select = [](TspSkinComboBox* combo, std::int32_t index) {
      combo->SetItemIndex(index >= 0 && index < combo->Items()->Count() ? index : -1);
    };
    select(cbVideoStream, job_->Settings.VideoStreamIndex);
    select(cbAudioStream, job_->Settings.AudioStreamIndex);
  }
  cbVideoStream->OnChange = [this](TObject*) { cbVideoStreamChange(); };
  cbAudioStream->OnChange = [this](TObject*) { cbAudioStreamChange(); };
  PlaceStreamFields();
}

int TAdvanceForm::StreamFieldWidth() const {
  TBitmap measure;
  measure.SetSize(1, 1);
  int width = 0;
  for (TspSkinComboBox* combo : {cbVideoStream, cbAudioStream}) {
    measure.Canvas()->Font()->Assign(combo->Font());
    // The closed field shows its text between a margin and the drop-down button.
    const int frame = std::max(20, int(combo->ButtonArea().right - combo->ButtonArea().left)) + 12;
    for (int i = 0; i < combo->Items()->Count(); ++i)
      width = std::max(width, measure.Canvas()->TextWidth(combo->Items()->Strings(i)) + frame);
  }
  return width;
}

void TAdvanceForm::PlaceStreamFields() {
  // The stream lines end with the codec: while their page shows, the side panel takes the room
  // they need from the preview, within the dialog.
  int panelWidth = kSidePanelWidth;
  if (spSkinNotebook->PageIndex() == 1) {
    const int frame = ExSizePanel1->Width() - spSkinNotebook->Page(1)->ClientWidth();
    const int wanted = StreamFieldWidth() + 2 * kStreamFieldMargin + frame;
    panelWidth = std::clamp(wanted, kSidePanelWidth, std::max(kSidePanelWidth, tbVisualAdjust->ClientWidth() - kLeastPreviewWidth));
  }
  if (ExSizePanel1->Width() != panelWidth) ExSizePanel1->SetWidth(panelWidth);
  const int fieldWidth = spSkinNotebook->Page(1)->ClientWidth() - 2 * kStreamFieldMargin;
  for (TspSkinComboBox* combo : {cbVideoStream, cbAudioStream})
    combo->SetWidth(std::max(fieldWidth, kSidePanelWidth - 28));
}

double TAdvanceForm::Duration() const {
  const double duration = job_ ? job_->Source.GetDuration() : 0;
  return std::isfinite(duration) && duration > 0 ? duration : 0;
}

void TAdvanceForm::DoCreate() {
  TAppDialog::DoCreate();
  FormCreate();
}

void TAdvanceForm::FormCreate() {
  PreviewTimer->SetEnabled(true);
  PageControl->OnChange = [this](TObject*) { PageControlChange(); };
  PageControlChange();
}

void TAdvanceForm::DoDestroy() {
  FormDestroy();
  TAppDialog::DoDestroy();
}

void TAdvanceForm::FormDestroy() {
  PreviewTimer->SetEnabled(false);
  const int width = savedWidth_, height = savedHeight_;
  WriteLastSettingsGuarded([&](TIniFile& ini) {
    WriteLastInteger(ini, "AdvanceSettingsFormWidth", width);
    WriteLastInteger(ini, "AdvanceSettingsFormHeight", height);
  });
  if (OutputPage) {
    for (const OutputFormatInfo& format : OutputFormats()) OutputPage->Radio(format.format)->OnClick = pageFormatClick_;
    TOutputSettingsForm* page = OutputPage;
    OutputPage = nullptr;
    page->Free();
  }
}

void TAdvanceForm::Resize() {
  TAppDialog::Resize();
  FormResize();
}

void TAdvanceForm::FormResize() {
  // Only the sizes the user gives the "Edit" page are remembered, and only once the dialog stands.
  if (!PageControl || !PreviewTimer || !PreviewTimer->Enabled()) return;
  if (PageControl->ActivePage() != tbVisualAdjust) return;
  savedWidth_ = Width();
  savedHeight_ = Height();
}

void TAdvanceForm::PageControlChange() {
  ApplyOutputSettings();
  const bool leavingEdit = editPageActive_;
  editPageActive_ = PageControl->ActivePage() == tbVisualAdjust;
  if (editPageActive_) {
    SkinnedForm()->Sizeable = true;
    SetBounds(Left(), Top(), savedWidth_, savedHeight_);
    if (OutputPage) chkFixAspectRatio->SetChecked(OutputPage->chkFixAspectRatio->Checked());
  } else {
    if (btnPlayPause->Tag == 1) {
      if (previewDecoder_) previewDecoder_->Pause();
      btnPlayPause->Tag = 0;
    }
    // Fixed before it is sized, so that the window manager learns the new size as the fixed one.
    SkinnedForm()->Sizeable = false;
    SetBounds(Left(), Top(), kOtherPageWidth, kOtherPageHeight);
    // Only what "Edit" shows goes to the page: going on from "Output Settings" to "Detail" keeps
    // what the user chose there.
    if (OutputPage && leavingEdit) OutputPage->chkFixAspectRatio->SetChecked(chkFixAspectRatio->Checked());
  }
  if (PageControl->ActivePage() == tbDetail) FillDetails(ShownProfile());
}

void TAdvanceForm::tsOutputSettingsResize() {
  if (!OutputPage) return;
  // The page keeps its own size, centred in what the file line leaves of the sheet.
  TspSkinPanel* page = OutputPage->MainPanel;
  const int free = tsOutputSettings->ClientHeight() - (ExPanel2 ? ExPanel2->Height() : 0);
  page->SetLeft(std::max(0, (tsOutputSettings->ClientWidth() - page->Width()) / 2));
  page->SetTop(std::max(0, (free - page->Height()) / 2));
}

int TAdvanceForm::MarkerLeft(double seconds) const {
  const double duration = Duration();
  if (duration <= 0) return markerMinX_;
  const double left = seconds / duration * (markerMaxX_ - markerMinX_) + markerMinX_;
  return int(std::trunc(std::clamp(left, -1e9, 1e9)));
}

void TAdvanceForm::UpdateTimeLabels() {
  lblStartTime->SetCaption(FormatTime(trimStart_));
  lblEndTime->SetCaption(FormatTime(trimEnd_));
  lblClipLenght->SetCaption(FormatTime(trimEnd_ - trimStart_));
}

void TAdvanceForm::UpdateClipHint() {
  const std::string hint = "Start Time:  " + FormatTime(trimStart_) + "\nEnd Time:    " + FormatTime(trimEnd_) +
                           "\nClip Lenght: " + FormatTime(trimEnd_ - trimStart_);
  imgStartTime->SetHint(hint);
  imgEndTime->SetHint(hint);
  StartEndTimeShape->SetHint(hint);
}

void TAdvanceForm::PlaceTrimMarkers() {
  // A source without a known length keeps the markers at the ends.
  const bool known = Duration() > 0;
  imgStartTime->SetLeft(known ? MarkerLeft(trimStart_) : markerMinX_);
  imgEndTime->SetLeft(known ? MarkerLeft(trimEnd_) : markerMaxX_);
  const int left = imgStartTime->Left() + imgStartTime->Width() + 1;
  StartEndTimeShape->SetBounds(left, imgStartTime->Top() + 2, std::max(0, imgEndTime->Left() - left - 1),
                               StartEndTimeShape->Height());
}

void TAdvanceForm::TrackBarPanelResize() {
  if (!tbPreview || !imgStartTime || !StartEndTimeShape) return;
  tbPreview->SetWidth(std::max(10, TrackBarPanel->Width() - 75));
  markerMinX_ = 64;
  markerMaxX_ = TrackBarPanel->Width() - 20;
  PlaceTrimMarkers();
}

void TAdvanceForm::imgStartTimeMouseDown(TObject* sender, TMouseButton button, int x) {
  if (button != mbLeft) return;
  // The grab offset, kept 1 or more so that a press on the marker's first column still drags.
  if (auto* marker = dynamic_cast<TImage*>(sender)) marker->Tag = std::max(1, x);
}

void TAdvanceForm::imgStartTimeMouseUp(TObject* sender, TMouseButton button) {
  if (button != mbLeft) return;
  if (auto* marker = dynamic_cast<TImage*>(sender)) marker->Tag = 0;
}

void TAdvanceForm::imgStartTimeMouseMove(int x) { MoveMarker(imgStartTime, x); }

void TAdvanceForm::imgEndTimeMouseMove(int x) { MoveMarker(imgEndTime, x); }

void TAdvanceForm::MoveMarker(TImage* marker, int x) {
  if (marker->Tag == 0) return;
  const double duration = Duration();
  if (duration <= 0) return;  // nothing to place a time on
  const int width = markerMaxX_ - markerMinX_;
  if (width <= 0) return;
  const int wanted = marker->Left() + x - int(marker->Tag);
  double time = 0;
  if (marker == imgStartTime) {
    const int upper = MarkerLeft(trimEnd_ - 1);
    const int left = wanted <= markerMinX_ ? markerMinX_ : std::min(wanted, upper);
    if (left == marker->Left() && left != markerMinX_) return;
    trimStart_ = std::max(0.0, duration * (left - markerMinX_) / width);
    time = trimStart_;
  } else {
    const int lower = MarkerLeft(trimStart_ + 1);
    const int left = wanted <= lower ? lower : std::min(wanted, markerMaxX_);
    if (left == marker->Left() && left != markerMaxX_) return;
    trimEnd_ = std::min(duration, duration * (left - markerMinX_) / width);
    time = trimEnd_;
  }
  tbPreview->SetValue(int(std::trunc(time * 100)));
  if (previewDecoder_) SeekPreviewDecoder(*previewDecoder_, time, reinterpret_cast<void*>(Handle()));
  PlaceTrimMarkers();
  UpdateTimeLabels();
  UpdateClipHint();
}

void TAdvanceForm::PreviewTimerTimer() {
  const TNotifyEvent change = tbPreview->OnChange;
  tbPreview->OnChange = nullptr;
  double position = 0;
  if (previewDecoder_) previewDecoder_->GetPosition(position);
  lblCurrentTime->SetCaption(FormatTime(position));
  tbPreview->SetValue(int(std::trunc(std::clamp(position, 0.0, 2e7) * 100)));
  tbPreview->OnChange = change;
  const bool running = previewDecoder_ && previewDecoder_->GetState() == dsPreviewing;
  btnPlayPause->SetCaption(running ? "Pause" : "Play");
  btnPlayPause->Tag = running ? 1 : 0;
}

void TAdvanceForm::tbPreviewChange() {
  const bool running = PreviewTimer->Enabled();
  PreviewTimer->SetEnabled(false);
  const double seconds = tbPreview->Value() * 0.01;
  if (previewDecoder_) SeekPreviewDecoder(*previewDecoder_, seconds, reinterpret_cast<void*>(Handle()));
  // The time goes with the thumb at once: a held key restarts the timer before it ever ticks.
  lblCurrentTime->SetCaption(FormatTime(seconds));
  PreviewTimer->SetEnabled(running);
}

void TAdvanceForm::btnPlayPauseClick() {
  if (!previewDecoder_) return;
  // The decoder's state now, not the button's from the timer's last tick: a preview that End sent
  // to its end has stopped since, and the click that reads "Play" must play, not pause.
  const TDecoderState state = previewDecoder_->GetState();
  if (state == dsPreviewing) {
    previewDecoder_->Pause();
    btnPlayPause->Tag = 0;
    return;
  }
  double position = 0;
  previewDecoder_->GetPosition(position);
  // A preview that ran to its end may stop on its last picture, a frame short of the length.
  if (state == dsStopped || std::trunc(position) == std::trunc(Duration())) previewDecoder_->SetPosition(0);
  previewDecoder_->StartPreview(reinterpret_cast<void*>(Handle()));
}

void TAdvanceForm::cbVideoStreamChange() {
  if (previewDecoder_) previewDecoder_->SetVideoStream(cbVideoStream->ItemIndex());
}

void TAdvanceForm::cbAudioStreamChange() {
  if (previewDecoder_) previewDecoder_->SetAudioStream(cbAudioStream->ItemIndex());
}

void TAdvanceForm::chkSpecifyAspectRatioClick() {
  cbAspectRatio->SetEnabled(chkSpecifyAspectRatio->Enabled() && chkSpecifyAspectRatio->Checked());
}

bool TAdvanceForm::CheckAspectRatio() {
  const std::string text = cbAspectRatio->Text();
  if (IsAuto(text)) return true;
  double ratio = 0;
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos) {
    long long numerator = 0, denominator = 0;
    std::size_t end = 0;
    if (LeadingInteger(text, 0, numerator, end) && end == colon &&
        LeadingInteger(text, colon + 1, denominator, end) && numerator > 0 && denominator > 0)
      ratio = double(numerator) / double(denominator);
  } else {
    ratio = LeadingDecimal(text);
  }
  return ratio != 0 && !std::isnan(ratio);
}

void TAdvanceForm::ApplyOutputSettings() {
  if (!OutputPage) return;
  if (TVideoProfile* profile = OutputPage->CreateProfile()) profile_ = profile->Clone();
}

TVideoProfile* TAdvanceForm::ShownProfile() const {
  if (profile_) return profile_.get();
  return job_ ? job_->GetProfile() : nullptr;
}

void TAdvanceForm::OnPageFormatClick(TObject* sender) {
  if (pageFormatClick_) pageFormatClick_(sender);
  ApplyOutputSettings();
  if (TVideoProfile* profile = ShownProfile(); profile && !edtName->Text().empty())
    edtName->SetText(ChangeFileExt(edtName->Text(), profile->DefaultExt()));
}

void TAdvanceForm::btnBrowseClick() {
  const std::string extension = ExtractFileExt(edtName->Text());
  SaveDialog->DefaultExt = extension;
  SaveDialog->Filter = "*" + extension + "|*" + extension;
  SaveDialog->FileName = edtName->Text();
  if (SaveDialog->Execute()) edtName->SetText(SaveDialog->FileName);
}

void TAdvanceForm::btnOkClick() {
  if (!CheckAspectRatio()) {
    AppMessageBox("Invalid Aspect Ratio!", kProductName, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!job_) {
    ModalResult = mrOk;
    return;
  }
  // A bare name would be written relative to wherever the program was started: it goes into the
  // output folder, and without one the dialog says what it needs and stays.
  const std::string target = ResolveOutputFile(edtName->Text(), OutputFolder, platform::HomeFolder());
  if (target.empty()) {
    const std::string typed = edtName->Text();
    const bool named = !LooksEmpty(ExtractFileName(typed));
    AppMessageBox(named ? "The output file \"" + typed +
                              "\" has no folder, and no output folder is set in the main window.\nType the "
                              "file's whole path in \"Output File\", or set the output folder first."
                        : std::string("Type a name for the output file in \"Output File\"."),
                  kProductName, MB_OK | MB_ICONINFORMATION);
    PageControl->SetActivePage(tsOutputSettings);
    PageControlChange();
    if (edtName->CanFocus()) edtName->SetFocus();
    return;
  }
  const std::string aspect = cbAspectRatio->Text();
  job_->Settings.AspectRatio = IsAuto(aspect) ? std::string() : aspect;
  job_->Settings.TrimStart = std::trunc(trimStart_) == 0 ? TJobSettings::kNotSet : trimStart_;
  job_->Settings.TrimEnd = std::trunc(trimEnd_) == std::trunc(Duration()) ? TJobSettings::kNotSet : trimEnd_;
  job_->Settings.CropLeft = CropValue(edtCropLeft);
  job_->Settings.CropRight = CropValue(edtCropRight);
  job_->Settings.CropTop = CropValue(edtCropTop);
  job_->Settings.CropBottom = CropValue(edtCropBottom);
  job_->Settings.FixAspectRatio = chkFixAspectRatio->Checked();
  if (OutputPage) job_->Settings.NoAudio = OutputPage->chkDisableAudio->Checked();
  job_->Settings.VideoStreamIndex = cbVideoStream->ItemIndex();
  job_->Settings.AudioStreamIndex = cbAudioStream->ItemIndex();
  job_->OutputPath = target;
  job_->State = jsQueue;
  ApplyOutputSettings();
  if (profile_) job_->SetProfile(std::move(profile_));
  ModalResult = mrOk;
}

}  // namespace tarnwick
