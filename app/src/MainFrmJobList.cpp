// The main window's job list: its rows and header, selection, the profile chooser, the targets,
// and the commands on the list and its jobs (remove, move, clear, settings, decoder, folder).
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "app/AppCommon.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/OutputFormats.h"
#include "app/ResourceFrm.h"
#include "app/SelectStreamFrm.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "engine/ProfileManager.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/ComboBoxEx.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/SkinListView.h"
#include "skin/forms/SkinMenus.h"
#include "skin/shell/PathRoutines.h"
#include "vcl/ActnList.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/ListView.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "win32/Gdi.h"
#include "win32/ListView.h"
#include "win32/ScopedFlag.h"
#include "win32/Messages.h"
#include "win32/Text.h"
#include "win32/Windows.h"

namespace tarnwick {

namespace {

// Runs `body` with `event` detached, so that setting a control in code fires nothing.
template <class Event, class Body>
void Detached(Event& event, Body&& body) {
  Event saved = std::move(event);
  event = nullptr;
  body();
  event = std::move(saved);
}

}  // namespace

// ---- rows ----

void TMainForm::RefreshFileList() {
  lvFileList->Items()->SetCount(int(Jobs().size()));
  // The empty list's picture lies over the rows: it goes with the first row, whoever adds it,
  // or a click meant for a row lands on the picture.
  ShowEmptyListLook();
  lvFileList->Invalidate();
}

void TMainForm::ShowEmptyListLook() {
  FileListBackgroundPanel->SetVisible(Jobs().empty());
  FitJobListColumns();
  ShowEmptyListFocus();
}

void TMainForm::ShowEmptyListFocus() {
  const bool framed = Jobs().empty() && lvFileList->Focused();
  FileListBackgroundPanel->SetBorderWidth(framed ? 2 : 0);
  FileListBackgroundPanel->SetColor(framed ? FocusFrameColour(lvFileList, listPictureEdge_) : listPictureEdge_);
}

void TMainForm::FitJobListColumns() {
  if (!lvFileList->HandleAllocated()) return;
  TListColumns* columns = lvFileList->Columns();
  if (columns->Count() != kJobColumnCount) return;
  // Measured in the list's font on a canvas of its own: the list's canvas draws only in a paint.
  TBitmap measure(1, 1);
  TCanvas* canvas = measure.Canvas();
  canvas->Font()->Assign(lvFileList->Font());
  JobColumnWidths captions{}, current{};
  for (int k = 0; k < kJobColumnCount; ++k) {
    captions[size_t(k)] = canvas->TextWidth(columns->Items(k)->Caption());
    current[size_t(k)] = columns->Items(k)->Width();
  }
  const JobColumnWidths fitted = JobListColumnWidths(lvFileList->ClientWidth(), captions, Jobs().empty());
  const JobColumnWidths widths = columnWidths_.Next(current, fitted);
  for (int k = 0; k < kJobColumnCount; ++k) {
    if (current[size_t(k)] != widths[size_t(k)]) columns->Items(k)->SetWidth(widths[size_t(k)]);
  }
}

void TMainForm::HookQueueEvents(bool on) {
  if (!on) {
    Queue.OnJobRemoving = nullptr;
    Queue.OnJobsChanged = nullptr;
    return;
  }
  Queue.OnJobRemoving = [this](const TConvertJob& job) {
    // The preview never outlives its job.
    if (&job == preview_.Job()) StopPreview();
  };
  Queue.OnJobsChanged = [this](const JobsChange& change) { QueueJobsChanged(change); };
}

void TMainForm::QueueJobsChanged(const JobsChange& change) {
  if (change.kind != JobsChange::Removed && change.kind != JobsChange::Moved && change.kind != JobsChange::Cleared) {
    RefreshFileList();
    return;
  }
  // The selection is the window's to set here: the rows it showed are gone or moved.
  Detached(lvFileList->OnSelectItem, [&] {
    RefreshFileList();
    const int count = int(Jobs().size());
    if (change.kind == JobsChange::Removed) SelectOnly(count == 0 ? -1 : std::min(change.row, count - 1));
    if (change.kind == JobsChange::Moved) SelectOnly(change.row);
  });
}

void TMainForm::FileListWindowProc(TMessage& message) {
  if (message.Msg == WM_DROPFILES) {
    DropFiles(reinterpret_cast<HDROP>(message.WParam));
    return;
  }
  OldFileListWndProc(message);
}

void TMainForm::lvFileListData(TListItem* item) {
  const TConvertJob* job = Job(item->Index());
  if (!job) return;
  item->SetCaption(JobCellText(*job, jcSourceFile));
  item->SetImageIndex(0);
  item->SubItems()->Clear();
  for (int column = jcFrameSize; column < kJobColumnCount; ++column)
    item->SubItems()->Add(JobCellText(*job, JobColumn(column)));
}

void TMainForm::lvFileListDrawItem(TListItem* item, TRect rect, bool selected, bool focused) {
  TConvertJob* job = Job(item->Index());
  static constexpr int kPathColumns[] = {jcSourceFile, jcOutputFile};
  DrawReportRow(
      lvFileList, job ? item : nullptr, rect, {selected, focused},
      [&](int column) { return JobCellText(*job, JobColumn(column)); },
      [&](TCanvas* canvas, int column, const TRect& cell) {
        // A job paused while the stop question is open keeps its bar, frozen where it stands:
        // its state has no word of its own, and a blank cell would look like a job gone.
        const TJobState state = job->State.load();
        if (column != jcStatus || (state != jsProcessing && state != jsPaused)) return false;
        // The bar's track is the list's own field, a dark one on the program's skin.
        DrawProgressCell(canvas, cell, job->GetProgress(), lvFileList->Color());
        return true;
      },
      kPathColumns);
}

void TMainForm::lvFileListMouseMove(int x, int y) {
  TListItem* item = lvFileList->GetItemAt(x, y);
  const TConvertJob* job = item ? Job(item->Index()) : nullptr;
  std::string hint;
  if (job) {
    // Whole, one a line: two jobs whose cells read alike tell themselves apart here. The hint line
    // below the list has the pair on one line.
    const std::string source = job->Source.GetFileName();
    hint = "Source File: " + source + "\nOutput File: " + job->OutputPath + "|" + source + "  \xE2\x86\x92  " +
           job->OutputPath;
  }
  // A failed job's cause outlives the end-of-run message here.
  if (job) hint = WithFailureCause(*job, hint);
  lvFileList->SetHint(hint);
}

void TMainForm::lvFileListDrawHeaderSection(TCanvas* canvas, TListColumn* column, const TRect& rect) {
  if (!column) return;
  // The canvas holds the header record's text colour for this face.
  canvas->Brush()->SetStyle(bsClear);
  RECT r{rect.left + kJobCaptionLeft, rect.top, rect.right - kJobCaptionRight, rect.bottom};
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  if (column->Alignment() == taCenter) format |= DT_CENTER;
  const std::string text = column->Caption();
  DrawText(canvas->Handle(), text.c_str(), int(text.size()), &r, format);
}

std::vector<int> TMainForm::SelectedRows() const {
  std::vector<int> rows;
  TListItem* item = lvFileList->GetNextItem(nullptr, sdAll, TItemStates{isSelected});
  while (item) {
    rows.push_back(item->Index());
    item = lvFileList->GetNextItem(item, sdAll, TItemStates{isSelected});
  }
  return rows;
}

void TMainForm::SelectOnly(int index) {
  lvFileList->ClearSelection();
  if (index < 0 || index >= lvFileList->Items()->Count()) return;
  TListItem* item = lvFileList->Items()->Item(index);
  item->SetSelected(true);
  item->SetFocused(true);
}

void TMainForm::lvFileListSelectItem(TListItem* item, bool selected) {
  UpdateControls();
  imgStartTime->SetVisible(false);
  imgEndTime->SetVisible(false);
  StartEndTimeShape->SetVisible(false);
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  if (rows.size() > 1) {
    ShowChooserFor(nullptr);
  } else if (selected && item) {
    TConvertJob* job = Job(rows.front());
    ShowChooserFor(job);
    // The job's saved trim shows at once, not only once its preview starts.
    PlaceTrimMarkers(job);
  }
  lvFileList->Invalidate();
}

void TMainForm::ShowChooserFor(const TConvertJob* job) {
  platform::ScopedFlag sync(chooserSync_);
  Detached(cbOutputProfile->OnCloseUp, [&] {
    DropOwnSettingsItem();
    cbOutputProfile->SetItemIndex(-1);
    const TVideoProfile* own = job ? job->GetProfile() : nullptr;
    if (!own) return;
    for (int i = 0; i < int(comboProfiles_.size()); ++i)
      if (comboProfiles_[size_t(i)]->IsEqual(*own)) {
        cbOutputProfile->SetItemIndex(i);
        return;
      }
    // Settings that no listed profile holds (changed for this job, or a profile changed or deleted
    // since): shown as the job's own, never as none or as the last one shown.
    const OutputFormatInfo* format = OutputFormatOf(own->Format);
    comboProfiles_.push_back(own->Clone());
    TspComboExItem* added = cbOutputProfile->ItemsEx()->Add();
    added->SetCaption(own->ProfileName + kOwnSettingsSuffix);
    added->SetImageIndex(format ? format->tileIndex : -1);
    added->SetData(comboProfiles_.back().get());
    ownSettingsItem_ = true;
    cbOutputProfile->SetItemIndex(int(comboProfiles_.size()) - 1);
  });
}

void TMainForm::DropOwnSettingsItem() {
  if (!ownSettingsItem_) return;
  ownSettingsItem_ = false;
  cbOutputProfile->ItemsEx()->Delete(cbOutputProfile->ItemsEx()->Count() - 1);
  comboProfiles_.pop_back();
}

void TMainForm::ShowChooserForSelection() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  ShowChooserFor(rows.size() == 1 ? Job(rows.front()) : nullptr);
}

void TMainForm::lvFileListDblClick() {
  if (lvFileList->SelCount() == 1) actSetting->Execute();
}

// ---- the profile chooser ----

void TMainForm::FillProfileCombo() {
  if (fillingCombo_) return;
  fillingCombo_ = true;
  ClearProfileCombo();
  if (TProfileManager* manager = ResourceForm ? ResourceForm->ProfileManager() : nullptr) {
    for (const OutputFormatInfo& format : OutputFormats())
      for (int i = 0; i < manager->GetCount(); ++i) {
        TVideoProfile* profile = manager->GetProfile(i);
        if (profile->Format != format.format) continue;
        comboProfiles_.push_back(profile->Clone());
        TspComboExItem* item = cbOutputProfile->ItemsEx()->Add();
        item->SetCaption(profile->ProfileName);
        item->SetImageIndex(format.tileIndex);
        item->SetData(comboProfiles_.back().get());
      }
  }
  platform::ScopedFlag sync(chooserSync_);
  Detached(cbOutputProfile->OnCloseUp, [&] { cbOutputProfile->SetItemIndex(comboProfiles_.empty() ? -1 : 0); });
  fillingCombo_ = false;
}

void TMainForm::ClearProfileCombo() {
  cbOutputProfile->ItemsEx()->Clear();
  comboProfiles_.clear();
  ownSettingsItem_ = false;
}

TVideoProfile* TMainForm::ComboProfile(int index) const {
  return index >= 0 && index < int(comboProfiles_.size()) ? comboProfiles_[size_t(index)].get() : nullptr;
}

void TMainForm::cbOutputProfileChange() {
  cbOutputProfile->SetHint(cbOutputProfile->Text());
  // What the chooser shows is what the selected jobs get, whether the list, a key or the wheel
  // chose it; only the window's own showing of a job's profile applies nothing.
  if (!chooserSync_) ApplyProfileToSelected();
}

void TMainForm::ApplyProfileToSelected() {
  const std::vector<int> rows = SelectedRows();
  TVideoProfile* chosen = ComboProfile(cbOutputProfile->ItemIndex());
  if (rows.empty() || !chosen) return;
  Queue.Requeue(rows, *chosen, std::nullopt);
}

// ---- targets and the output folder ----

void TMainForm::ShowListSelectionAlways(bool always) {
  // The style is read whenever rows are drawn: changing it in place keeps the list's window,
  // and with it the drop target and the rows' state.
  if (!lvFileList->HandleAllocated()) return;
  const HWND list = lvFileList->Handle();
  const LONG style = GetWindowLong(list, GWL_STYLE);
  SetWindowLong(list, GWL_STYLE, always ? style | LVS_SHOWSELALWAYS : style & ~LONG(LVS_SHOWSELALWAYS));
  InvalidateRect(list, nullptr, TRUE);
}

void TMainForm::edtOutputFolderChange() {
  // Every target moves into the folder typed so far and keeps its file name.
  Queue.SetOutputFolder(edtOutputFolder->Text());
}

void TMainForm::actBrowseExecute() {
  StopPreview();
  std::string folder;
  if (!SelectDirectory("Select Directory", "", folder)) return;
  folder = IncludeTrailingPathDelimiter(folder);
  edtOutputFolder->SetText(folder);
  Queue.SetOutputFolder(edtOutputFolder->Text());
  if (const std::optional<std::string> fault = Queue.MakeOutputFolder())
    AppMessageBox("The folder cannot be used: " + *fault + ".", kProductName, MB_OK | MB_ICONINFORMATION);
}

// ---- commands on the list ----

void TMainForm::actDeleteExecute() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // Stopping the preview of a removed job fires nothing either.
  Detached(lvFileList->OnSelectItem, [&] { Queue.Remove(rows); });
  UpdateControls();
}

void TMainForm::actUpExecute() {
  // The queue refuses a move past either end.
  const std::vector<int> rows = SelectedRows();
  if (rows.size() == 1) Queue.Move(rows.front(), rows.front() - 1);
}

void TMainForm::actDownExecute() {
  const std::vector<int> rows = SelectedRows();
  if (rows.size() == 1) Queue.Move(rows.front(), rows.front() + 1);
}

void TMainForm::actClearTasksExecute() {
  // As at the stop question, Enter keeps what the user has: No is the default button.
  const UINT buttons = MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2;
  if (AppMessageBox("All tasks will clear, Are you sure?", "Clear Tasks", buttons) != IDYES) return;
  Detached(lvFileList->OnSelectItem, [&] { Queue.Clear(); });
  UpdateControls();
}

void TMainForm::actSelectAllExecute() { lvFileList->SelectAll(); }

void TMainForm::actSettingExecute() {
  StopPreview();
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    AppMessageBox("Please select some tasks!", kProductName, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (rows.size() == 1) {
    actAdvance->Execute();
  } else if (MainDialogs().outputSettings) {
    MainFormDialogs::OutputChoice choice;
    if (MainDialogs().outputSettings(this, choice) && choice.profile)
      Queue.Requeue(rows, *choice.profile, JobOptions{choice.disableAudio, choice.fixAspectRatio});
  }
  RefreshFileList();
}

namespace {

void ReadWithDecoder(TMainForm& form, TDecoderKind kind) {
  std::string dropped;
  {
    MyCursor hourglass;
    if (form.lvFileList->SelCount() == 1) {
      TConvertJob* job = form.Job(form.lvFileList->ItemIndex());
      const std::int32_t video = job ? job->Settings.VideoStreamIndex : 0,
                         audio = job ? job->Settings.AudioStreamIndex : 0;
      if (job && !AnalyseJobSource(*job, kind)) {
        AppMessageBox("Set Decoding Mode Faild!", kProductName, MB_OK | MB_ICONINFORMATION);
      } else if (job && job->Source.GetDecoderKind() == dkDirectShow) {
        // That back-end decodes the first streams only: a choice of another is said, not lost unseen.
        if (std::max(video, job->Settings.VideoStreamIndex) > 0)
          dropped += "video stream " + std::to_string(std::max(video, job->Settings.VideoStreamIndex) + 1);
        if (std::max(audio, job->Settings.AudioStreamIndex) > 0)
          dropped += (dropped.empty() ? "" : " and ") + std::string("audio stream ") +
                     std::to_string(std::max(audio, job->Settings.AudioStreamIndex) + 1);
        job->Settings.VideoStreamIndex = 0;
        job->Settings.AudioStreamIndex = 0;
      }
    }
  }
  if (!dropped.empty())
    AppMessageBox("The DirectShow decoder converts the first video and audio streams only: the choice of " + dropped +
                      " is dropped. The built-in decoder converts any stream.",
                  kProductName, MB_OK | MB_ICONINFORMATION);
  form.UpdateControls();
}

}  // namespace

void TMainForm::actDirectShowModeExecute() { ReadWithDecoder(*this, dkDirectShow); }
void TMainForm::actBuiltInDecoderModeExecute() { ReadWithDecoder(*this, dkBuiltIn); }

void TMainForm::actAllProfileExecute() {
  OpenDialog->Options.Exclude(ofAllowMultiSelect);
  if (!OpenDialog->Execute()) return;
  const std::string file = OpenDialog->FileName;
  TProfileManager* manager = ResourceForm ? ResourceForm->ProfileManager() : nullptr;
  if (!manager || manager->GetCount() == 0) return;
  // The media information is read once and must be there before any job is made.
  TVideoInfoReader source(file);
  {
    MyCursor hourglass;
    if (!source.Read()) {
      AppMessageBox("The file " + file + " cannot be read as a video.", kProductName, MB_OK | MB_ICONINFORMATION);
      return;
    }
  }
  TConversionQueue::JobVector jobs;
  for (int i = 0; i < manager->GetCount(); ++i) {
    auto job = std::make_unique<TConvertJob>(file);
    job->SetProfile(manager->GetProfile(i)->Clone());
    job->Source = source;
    job->Analysed = true;
    jobs.push_back(std::move(job));
  }
  // Each keeps the profile it was made with.
  Queue.Add(jobs, nullptr, JobOptions{.disableAudio = false, .fixAspectRatio = true});
  if (lvFileList->CanFocus()) lvFileList->SetFocus();
  UpdateControls();
}

}  // namespace tarnwick
