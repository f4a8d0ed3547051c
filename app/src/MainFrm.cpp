// The main window's construction from its layout table, its start from the remembered settings,
// the skin-change links and its end.
#include "app/MainFrm.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "MainFrmLayout.h"
#include "app/AppCommon.h"
#include "app/ControlTable.h"
#include "app/LastSettings.h"
#include "app/MainFrmRows.h"
#include "app/OutputFormats.h"
#include "app/ResourceFrm.h"
#include "app/Settings.h"
#include "bitmap32/Bitmap32.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "engine/OutputFiles.h"
#include "skin/boxctrls/ComboBoxEx.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/TrackBar.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "skin/forms/SkinHint.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/PathRoutines.h"
#include "vcl/ActnList.h"
#include "vcl/Bitmap.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"
#include "vcl/ListView.h"
#include "vcl/Picture.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"
#include "win32/Input.h"
#include "win32/Log.h"
#include "win32/Paths.h"
#include "win32/Resources.h"

namespace tarnwick {

namespace {

const platform::Logger kMainFrmLog("app");

// In the data folder: the hidden files that runs are writing, so that a start after a kill finds
// them wherever they lie.
constexpr char kOutputJournalName[] = "UnfinishedOutputs.lst";

// The main skin's picture.
constexpr int kMainWidth = 785, kMainHeight = 521;

// Where each placed control sits before the skin's areas move the linked ones.
struct Placement {
  const char* name;
  int left, top, width, height;
};
constexpr Placement kLayout[] = {
    {"SkinPanelFileList", 10, 92, 510, 328},
    {"FileListBackgroundPanel", 0, 20, 488, 287},
    {"edtOutputFolder", 80, 460, 280, 24},
    {"cbOutputProfile", 80, 428, 340, 24},
    {"PreviewPanel", 531, 38, 244, 184},
    {"tbPreview", 541, 230, 179, 20},
    {"imgStartTime", 541, 245, 9, 9},
    {"imgEndTime", 711, 245, 9, 9},
    {"StartEndTimeShape", 541, 250, 179, 3},
    {"ConvertInfoPanel", 531, 300, 244, 186},
    {"Gauge", 88, 104, 148, 20},
    {"lblHintMessage", 28, 494, 747, 20},
};

}  // namespace

void PlaceMainFormControl(TControl* control) {
  for (const Placement& p : kLayout)
    if (control->Name() == p.name) {
      control->SetBounds(p.left, p.top, p.width, p.height);
      return;
    }
}

namespace {

// The job list's columns: caption and alignment (their widths are JobListColumnWidths').
struct ColumnSpec {
  const char* caption;
  TAlignment alignment;
};
constexpr ColumnSpec kColumns[kJobColumnCount] = {
    {"Source File", taLeftJustify},       {"Frame Size", taCenter}, {"Duration", taCenter},
    {"Target Format", taCenter},          {"Status", taCenter},     {"Estimate Output File Size", taLeftJustify},
    {"Output File", taLeftJustify},       {"Profile", taLeftJustify},
};

// Adds a PNG resource to `list`; a missing picture leaves a gap the list draws as nothing.
void AddPng(TImageList* list, const char* name) {
  platform::pictures::PictureResult picture = platform::resources::LoadResourcePng(name);
  if (!picture) {
    kMainFrmLog.printf("picture %s: %s", name, picture.error.c_str());
    TBitmap empty(list->Width(), list->Height());
    list->Add(&empty, nullptr);
    return;
  }
  TBitmap bitmap;
  bitmap.LoadFromPicture(*picture.picture);
  list->Add(&bitmap, nullptr);
}

// A 9-pixel trim marker: a triangle pointing up at the track bar.
void DrawMarker(TImage* image, TColor color) {
  TBitmap* b = image->Picture()->Bitmap();
  b->SetSize(9, 9);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clFuchsia);
  c->FillRect(TRect{0, 0, 9, 9});
  c->Pen()->SetColor(color);
  for (int row = 0; row < 9; ++row) {
    const int half = row / 2;
    c->MoveTo(4 - half, row);
    c->LineTo(5 + half, row);
  }
  // The backdrop, not the corner pixel (the triangle's base), is what shows through.
  b->SetTransparentColor(clFuchsia);
  image->SetTransparent(true);
}

}  // namespace

TMainForm::TMainForm(TComponent* owner) : TAppForm(owner) {
  BeginLoading();
  SetName("MainForm");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetAutoScroll(false);
  SetClientWidth(kMainWidth);
  SetClientHeight(kMainHeight);
  CreateComponents();
  CreateActions();
  CreateMenus();
  EndLoading();

  // 1. Captions that carry the product name.
  SetCaption(kProductName);
  actWeb->SetCaption(std::string(kProductName) + " On The Web");
  mnuWeb->SetCaption(actWeb->Caption());
  actAbout->SetCaption(std::string("About ") + kProductName);
  mnuAbout->SetCaption(actAbout->Caption());

  // 3. Dropped files reach the list through its replaced window procedure.
  OldFileListWndProc = lvFileList->WindowProc;
  lvFileList->WindowProc = [this](TMessage& message) { FileListWindowProc(message); };
  DragAcceptFiles(lvFileList->Handle(), TRUE);

  // 5. The trim markers under the track bar's ends.
  // Under the track bar's window, which would hide them, and above the preview's buttons.
  imgStartTime->SetTop(tbPreview->Top() + tbPreview->Height() + 1);
  imgStartTime->SetLeft(tbPreview->Left());
  imgEndTime->SetTop(imgStartTime->Top());
  imgEndTime->SetLeft(tbPreview->Left() + tbPreview->Width() - imgEndTime->Width());
  HookPreviewEvents();
  HookQueueEvents(true);

  // 6. The remembered folder, made again when it went away, and the logs folder.
  {
    TIniFile ini(LastSettingsFileName());
    const std::string folder = ReadLastText(ini, "OutputFolder");
    const TNotifyEvent change = edtOutputFolder->OnChange;
    edtOutputFolder->OnChange = nullptr;
    edtOutputFolder->SetText(folder);
    edtOutputFolder->OnChange = change;
    chkPreviewMovie->SetChecked(ReadLastYesNo(ini, "PreviewMovie"));
  }
  // Hooked after the setting is read: a click acts on a run, and there is none yet.
  chkPreviewMovie->OnClick = [this](TObject*) { chkPreviewMovieClick(); };
  Queue.SetOutputFolder(edtOutputFolder->Text());
  if (!Queue.OutputFolder().empty()) {
    if (const std::optional<std::string> fault = Queue.MakeOutputFolder()) {
      kMainFrmLog.printf("%s", fault->c_str());
      PostOutputFolderFault(*fault);
    }
  }
  // What a crash or a kill left of an output is never shown as finished work, wherever it lies;
  // the user is told once the window shows.
  Queue.SetJournal(platform::DataFolder() + kOutputJournalName);
  PostAbandonedOutputsRemoved(Queue.RemoveAbandonedOutputs());
  std::error_code error;
  std::filesystem::create_directories(platform::DataFolder() + "Logs", error);
  {
    // Chosen once the output folder is made, which on a fresh home is the videos folder the dialog
    // starts in. Once a file is chosen, the dialog starts beside it for the rest of the session.
    TIniFile ini(LastSettingsFileName());
    OpenDialog->InitialDir = AddFilesStartFolder(ReadLastText(ini, "AddFilesFolder"));
  }

  // 7. Long hints show in the hint line.
  ShowApplicationHint();
  Application->OnHint = [this](TObject*) { ShowApplicationHint(); };

  // 8. The chooser, the controls' state, and the chooser's choice applied once it closes.
  FillProfileCombo();
  UpdateControls();
  cbOutputProfile->OnCloseUp = [this](TObject*) { ApplyProfileToSelected(); };
  FormCreate();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::CreateComponents() {
  TspSkinData* mainSkin = ResourceForm ? ResourceForm->MainSkinData : nullptr;
  TspSkinData* dialogSkin = DialogSkin();

  spSkinHint = new TspSkinHint(this);
  spSkinHint->SetName("spSkinHint");
  spSkinHint->SetSkinData(mainSkin);

  DSF = new TspSkinnedForm(this);
  DSF->SetName("DSF");
  DSF->SetSupportNCArea(false);
  DSF->SetBorderIcons(kspBiSystemMenu | kspBiMinimize);
  DSF->SetSkinHint(spSkinHint);
  // The tool buttons are the skin's objects, not controls: their hints ("Add video files") come
  // only through the skinned hint, and only with object hints on.
  DSF->ShowObjectHint = true;
  DSF->SetMenusSkinData(mainSkin);
  DSF->OnMouseUpEvent = [this](const std::string& id, int x, int y, const TRect&, TMouseButton button) {
    DSFMouseUpEvent(id, x, y, button);
  };
  DSF->OnChangeSkinData = [this](TObject*) { ChangeSkinData(); };
  // The face has no system-menu button for Alt+Space to open the menu under: it opens at the
  // window's corner, where no window manager offers one either.
  OpenSystemMenuOnAltSpace(DSF, this);

  ImageList = new TImageList(this, 16, 16);
  ImageList->SetName("ImageList");
  AddPng(ImageList, "JOB_ROW");
  IconImageList = new TImageList(this, 16, 16);
  IconImageList->SetName("IconImageList");
  for (const OutputFormatInfo* format : OutputFormatsBy(&OutputFormatInfo::tileIndex))
    AddPng(IconImageList, format->tile);

  CreateJobList(dialogSkin);
  CreateOutputChoice(mainSkin);
  CreateExControls(mainSkin);
  CreateTrimMarkers(mainSkin);
  CreateConvertInfo(mainSkin);
  CreateTimersAndDialogs();

  // The skin last: applying it places the linked controls.
  DSF->SetSkinData(mainSkin);
}

void TMainForm::CreateJobList(TspSkinData* dialogSkin) {
  // The job list with its two bars, in the panel that the "FileList" area places.
  SkinPanelFileList = new TspSkinPanel(this);
  SkinPanelFileList->SetName("SkinPanelFileList");
  SkinPanelFileList->AreaName = "FileList";
  SkinPanelFileList->SetBorderStyle(TspSkinBorderStyle::bvNone);
  SkinPanelFileList->SetSkinData(dialogSkin);
  PlaceMainFormControl(SkinPanelFileList);
  SkinPanelFileList->SetParent(this);
  spSkinScrollBarV = new TspSkinScrollBar(this);
  spSkinScrollBarV->SetName("spSkinScrollBarV");
  spSkinScrollBarV->SetKind(sbVertical);
  spSkinScrollBarV->SetSkinDataName("vscrollbar");
  spSkinScrollBarV->SetWidth(19);
  spSkinScrollBarV->SetAlign(alRight);
  spSkinScrollBarV->SetSkinData(dialogSkin);
  spSkinScrollBarV->SetParent(SkinPanelFileList);
  spSkinScrollBarH = new TspSkinScrollBar(this);
  spSkinScrollBarH->SetName("spSkinScrollBarH");
  spSkinScrollBarH->SetHeight(19);
  spSkinScrollBarH->SetAlign(alBottom);
  spSkinScrollBarH->SetSkinData(dialogSkin);
  spSkinScrollBarH->SetParent(SkinPanelFileList);
  spSkinScrollBarH->OnMouseMove = [this](TObject*, TShiftState shift, int, int) {
    if (shift.Contains(ssLeft) && FileListBackgroundPanel->Visible()) FileListBackgroundPanel->Repaint();
  };
  lvFileList = new TspSkinListView(this);
  lvFileList->SetName("lvFileList");
  lvFileList->SkinDataName = "listview";
  lvFileList->HeaderSkinDataName = "HeadButton";
  lvFileList->SetAlign(alClient);
  lvFileList->SetViewStyle(vsReport);
  lvFileList->SetOwnerData(true);
  lvFileList->SetOwnerDraw(true);
  lvFileList->SetMultiSelect(true);
  lvFileList->SetRowSelect(true);
  lvFileList->SetReadOnly(true);
  lvFileList->SetHideSelection(false);
  lvFileList->SetSmallImages(ImageList);
  lvFileList->SetShowHint(true);
  for (int k = 0; k < kJobColumnCount; ++k) {
    TListColumn* column = lvFileList->Columns()->Add();
    column->SetCaption(kColumns[k].caption);
    column->SetWidth(kJobColumnWidths[size_t(k)]);
    column->SetAlignment(kColumns[k].alignment);
  }
  lvFileList->OnData = [this](TObject*, TListItem* item) { lvFileListData(item); };
  lvFileList->OnDrawItem = [this](TCustomListView*, TListItem* item, TRect rect, TOwnerDrawState state) {
    lvFileListDrawItem(item, rect, state.Contains(odSelected) || state.Contains(odFocused), state.Contains(odFocused));
  };
  lvFileList->OnDrawHeaderSection = [this](TCanvas* canvas, TListColumn* column, bool, const TRect& rect) {
    lvFileListDrawHeaderSection(canvas, column, rect);
  };
  lvFileList->SetVScrollBar(spSkinScrollBarV);
  lvFileList->SetHScrollBar(spSkinScrollBarH);
  lvFileList->SetSkinData(dialogSkin);
  lvFileList->SetParent(SkinPanelFileList);

  FileListBackgroundPanel = new TPanel(this);
  FileListBackgroundPanel->SetName("FileListBackgroundPanel");
  FileListBackgroundPanel->SetCaption("");
  FileListBackgroundPanel->SetBevelOuter(bvNone);
  PlaceMainFormControl(FileListBackgroundPanel);
  FileListBackgroundImage = new TImage(this);
  FileListBackgroundImage->SetName("FileListBackgroundImage");
  FileListBackgroundImage->SetAlign(alClient);
  FileListBackgroundImage->SetCenter(true);
  try {
    TBitmap* picture = FileListBackgroundImage->Picture()->Bitmap();
    picture->LoadFromResourceName(nullptr, "LIST_BACKGROUND");
    // A list larger than the picture shows its edge colour around it.
    listPictureEdge_ = picture->Canvas()->Pixels(0, 0);
    FileListBackgroundPanel->SetColor(listPictureEdge_);
  } catch (const Exception& e) {
    kMainFrmLog.printf("list background: %s", e.Message.c_str());
  }
  FileListBackgroundImage->SetParent(FileListBackgroundPanel);
}

void TMainForm::CreateOutputChoice(TspSkinData* mainSkin) {
  edtOutputFolder = new TspSkinEdit(this);
  edtOutputFolder->SetName("edtOutputFolder");
  edtOutputFolder->SetSkinData(mainSkin);
  PlaceMainFormControl(edtOutputFolder);
  edtOutputFolder->SetParent(this);
  edtOutputFolder->OnChange = [this](TObject*) { edtOutputFolderChange(); };

  cbOutputProfile = new TspSkinComboBoxEx(this);
  cbOutputProfile->SetName("cbOutputProfile");
  cbOutputProfile->AreaName = "OutputProfile";
  cbOutputProfile->SetSkinData(mainSkin);
  cbOutputProfile->SetImages(IconImageList);
  cbOutputProfile->ListBoxWidth = 600;
  PlaceMainFormControl(cbOutputProfile);
  cbOutputProfile->SetParent(this);
  cbOutputProfile->OnChange = [this](TObject*) { cbOutputProfileChange(); };
  cbOutputProfile->SetShowHint(true);
}

void TMainForm::CreateTrimMarkers(TspSkinData* mainSkin) {
  tbPreview = new TspSkinTrackBar(this);
  tbPreview->SetName("tbPreview");
  tbPreview->AreaName = "PreviewTrackBar";
  tbPreview->SetSkinData(mainSkin);
  tbPreview->SetMaxValue(100);
  // At its start: nothing is previewed yet.
  tbPreview->SetValue(0);
  PlaceMainFormControl(tbPreview);
  tbPreview->SetParent(this);

  imgStartTime = new TImage(this);
  imgStartTime->SetName("imgStartTime");
  imgStartTime->SetHint("Start Time");
  imgStartTime->SetShowHint(true);
  imgStartTime->SetVisible(false);
  PlaceMainFormControl(imgStartTime);
  DrawMarker(imgStartTime, TColor(0x00CC00));
  imgStartTime->SetParent(this);
  imgEndTime = new TImage(this);
  imgEndTime->SetName("imgEndTime");
  imgEndTime->SetHint("End Time");
  imgEndTime->SetShowHint(true);
  imgEndTime->SetVisible(false);
  PlaceMainFormControl(imgEndTime);
  DrawMarker(imgEndTime, TColor(0x0000CC));
  imgEndTime->SetParent(this);
  StartEndTimeShape = new TShape(this);
  StartEndTimeShape->SetName("StartEndTimeShape");
  StartEndTimeShape->SetVisible(false);
  PlaceMainFormControl(StartEndTimeShape);
  StartEndTimeShape->SetParent(this);
}

void TMainForm::CreateConvertInfo(TspSkinData* mainSkin) {
  ConvertInfoPanel = new TPanel(this);
  ConvertInfoPanel->SetName("ConvertInfoPanel");
  ConvertInfoPanel->SetCaption("");
  ConvertInfoPanel->SetBevelOuter(bvNone);
  ConvertInfoPanel->SetVisible(false);
  PlaceMainFormControl(ConvertInfoPanel);
  ConvertInfoPanel->SetParent(this);
  const ControlRow labels[] = {
      {ControlKind::PlainLabel, "lblTargetFileCaption", ConvertInfoPanel, {8, 10, 80, 16}, "Target File:"},
      {ControlKind::PlainLabel, "lblTargetFile", ConvertInfoPanel, {88, 10, 150, 16}, "", lblTargetFile},
      {ControlKind::PlainLabel, "lblTotalTimeCaption", ConvertInfoPanel, {8, 34, 80, 16}, "Total Time:"},
      {ControlKind::PlainLabel, "lblTotalTime", ConvertInfoPanel, {88, 34, 150, 16}, "", lblTotalTime},
      {ControlKind::PlainLabel, "lblRemainTimeCaption", ConvertInfoPanel, {8, 58, 80, 16}, "Remain Time:"},
      {ControlKind::PlainLabel, "lblRemainTime", ConvertInfoPanel, {88, 58, 150, 16}, "", lblRemainTime},
      {ControlKind::PlainLabel, "lblFPSCaption", ConvertInfoPanel, {8, 82, 80, 16}, "FPS:"},
      {ControlKind::PlainLabel, "lblFPS", ConvertInfoPanel, {88, 82, 150, 16}, "", lblFPS},
      {ControlKind::PlainLabel, "lblProgressCaption", ConvertInfoPanel, {8, 106, 80, 16}, "Progress:"},
  };
  BuildControls(this, mainSkin, labels);
  // The target's name shows whole, its folder gives way; the hint holds the whole path.
  lblTargetFile->SetEllipsisPosition(epPathEllipsis);
  lblTargetFile->SetShowHint(true);
  Gauge = new TspSkinGauge(this);
  Gauge->SetName("Gauge");
  Gauge->SetSkinData(mainSkin);
  Gauge->SetMaxValue(100);
  PlaceMainFormControl(Gauge);
  Gauge->SetParent(ConvertInfoPanel);
  const ControlRow choices[] = {
      {ControlKind::Check, "chkAutoShutdown", ConvertInfoPanel, {8, 136, 120, 20}, "Auto Shutdown", chkAutoShutdown},
      {ControlKind::Check, "chkPreviewMovie", ConvertInfoPanel, {8, 158, 120, 20}, "Preview Movie", chkPreviewMovie},
  };
  BuildControls(this, mainSkin, choices);
  chkPreviewMovie->SetChecked(true);
}

void TMainForm::CreateTimersAndDialogs() {
  auto timer = [this](const char* name, unsigned interval) {
    auto* t = new TTimer(this);
    t->SetName(name);
    t->SetEnabled(false);
    t->SetInterval(interval);
    return t;
  };
  ConvertInfoTimer = timer("ConvertInfoTimer", 1000);
  OpenerTimer = timer("OpenerTimer", 500);

  OpenDialog = new TOpenDialog(this);
  OpenDialog->SetName("OpenDialog");
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetName("SaveDialog");
  SaveDialog->Filter = "JPEG Files(*.jpg)|*.jpg|BMP Files(*.bmp)|*.bmp";
  SaveDialog->DefaultExt = "*.jpg";
  SaveDialog->Options.Include(ofOverwritePrompt);
  SaveDialog->OnTypeChange = [this](TObject*) { SaveDialog->DefaultExt = SaveDialog->FilterIndex == 0 ? "*.jpg" : "*.bmp"; };
}

void TMainForm::ChangeSkinData() {
  DSF->LinkControlToArea("OutputFolder", edtOutputFolder);
  LinkExControlsToAreas();
  DSF->LinkControlToArea("ConvertInfoArea", ConvertInfoPanel);
  // The run's panel and its labels in the skin's face colours, like the area it covers.
  if (const TspSkinData* skin = DSF->SkinData(); skin && !skin->Empty && skin->SkinColors) {
    ConvertInfoPanel->SetColor(skin->SkinColors->cbtnface);
    ConvertInfoPanel->Font()->SetColor(skin->SkinColors->cbtntext);
  }
}

void TMainForm::FormCreate() {
  // The picture shows under the header, in the list, while it is empty.
  FileListBackgroundPanel->SetParent(lvFileList);
  RECT header{};
  if (lvFileList->HeaderHandle()) GetWindowRect(lvFileList->HeaderHandle(), &header);
  FileListBackgroundPanel->SetBounds(0, int(header.bottom - header.top), lvFileList->ClientWidth(),
                                     lvFileList->ClientHeight() - int(header.bottom - header.top));
  FileListBackgroundPanel->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
}

void TMainForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  StopPreview();
  // No decoder wakes the form from here on; the jobs below stop theirs.
  liveFrameWindow_ = nullptr;
  chkPreviewMovie->OnClick = nullptr;
  // The rows are not drawn again: the list goes with the form.
  HookQueueEvents(false);
  Queue.Clear();
  FreeLiveFrame();
  ClearProfileCombo();
  if (Application) Application->OnHint = nullptr;
  // The controls outlive this part of the form while it is taken down: none calls back into it.
  lvFileList->WindowProc = OldFileListWndProc;
  lvFileList->OnData = nullptr;
  lvFileList->OnDrawItem = nullptr;
  lvFileList->OnDrawHeaderSection = nullptr;
  SetListEvents(false);
  spSkinScrollBarH->OnMouseMove = nullptr;
  edtOutputFolder->OnChange = nullptr;
  cbOutputProfile->OnChange = nullptr;
  cbOutputProfile->OnCloseUp = nullptr;
  DSF->OnMouseUpEvent = nullptr;
  DSF->OnChangeSkinData = nullptr;
  WriteLastSettingsGuarded([this](TIniFile& ini) {
    WriteLastText(ini, "OutputFolder", Queue.OutputFolder());
    WriteLastYesNo(ini, "PreviewMovie", chkPreviewMovie->Checked());
    if (!OpenDialog->FileName.empty())
      WriteLastText(ini, "AddFilesFolder", std::filesystem::path(OpenDialog->FileName).parent_path().string() + "/");
  });
}

bool TMainForm::PreviewMovie() const { return chkPreviewMovie->Checked(); }

}  // namespace tarnwick
