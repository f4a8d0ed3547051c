// The media analysis dialog, built in code from rows.
#include "app/AnalysisVideoInfoFrm.h"

#include <string>

#include "app/AppCommon.h"
#include "app/ControlTable.h"
#include "app/LastSettings.h"
#include "app/ResourceFrm.h"
#include "app/SelectStreamFrm.h"
#include "app/Settings.h"
#include "engine/Common.h"
#include "engine/ConvertJob.h"
#include "ex/ExLabel.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/StdLabel.h"
#include "vcl/IniFiles.h"
#include "win32/CursorService.h"
#include "win32/Input.h"

namespace tarnwick {

namespace {

// Checks a batch of media files inside a dialog and sorts their names into a supported and an
// unsupported list. The constructor builds the controls and a stopped timer, DoShow starts the
// timer, and its one tick runs the whole loop. The loop pumps messages between files, so the
// button or Escape can set cancelled_, which ends it before the next file. Refused jobs leave
// jobs_; what remains is the readable ones plus those a cancel left unread.
constexpr int kAnalysisClientWidth = 475, kAnalysisClientHeight = 517;
constexpr int kTagClose = 1;

std::string Files(int count) { return std::to_string(count) + " files"; }

}  // namespace

// total_ keeps the batch's starting size, because TimerTimer shrinks jobs_ while the progress text
// and the gauge still count against the full number.
TAnalysisVideoInfoForm::TAnalysisVideoInfoForm(TComponent* owner, TJobBatch& jobs)
    : TAppDialog(owner, DialogSkin()), jobs_(jobs), total_(int(jobs.size())) {
  BeginLoading();
  SetName("AnalysisVideoInfoForm");
  SetCaption("Video Media Information Analysis");
  HandleNeeded();
  SetClientWidth(kAnalysisClientWidth);
  SetClientHeight(kAnalysisClientHeight);
  // inner is 475 - 24 = 451, so a full-width row spans 12 to 463, where the Cancel button also
  // ends (373 + 90).
  const int inner = kAnalysisClientWidth - 24;

  const ControlRow rows[] = {
      {ControlKind::Label, "lblFile", nullptr, {12, 12}, "File:"},
      {ControlKind::Label, "lblFileName", nullptr, {80, 12}, "", lblFileName},
      {ControlKind::Label, "lblProgressTitle", nullptr, {12, 34}, "Progress:"},
      {ControlKind::Label, "lblProgress", nullptr, {80, 34}, "", lblProgress},
      {ControlKind::Gauge, "Gauge", nullptr, {12, 56, inner, 20}, "", Gauge},
      {ControlKind::Label, "lbSupportedTitle", nullptr, {12, 88}, "File formats that are supported:"},
      {ControlKind::Label, "lblSupportedNum", nullptr, {inner - 50, 88}, Files(0), lblSupportedNum},
      {ControlKind::ListBox, "lbSupported", nullptr, {12, 108, inner, 140}, "", lbSupported},
      {ControlKind::Label, "lbNotSupportedTitle", nullptr, {12, 256}, "File formats that are not supported:"},
      {ControlKind::Label, "lblNotSupportedNum", nullptr, {inner - 50, 256}, Files(0), lblNotSupportedNum},
      {ControlKind::ListBox, "lbNotSupported", nullptr, {12, 276, inner, 140}, "", lbNotSupported},
      {ControlKind::Check, "chkAutoClose", nullptr, {12, 476, 300, 22}, "Auto close window after analysis complete",
       chkAutoClose},
      {ControlKind::Button, "btnCancel", nullptr, {kAnalysisClientWidth - 102, 474, 90, 27}, "Cancel", btnCancel,
       Handler(this, &TAnalysisVideoInfoForm::btnCancelClick)},
  };
  BuildControls(this, Skin(), rows);
  // Sized to its caption, the file's name would change its width with each file.
  lblFileName->SetAutoSize(false);
  lblFileName->SetWidth(inner - 68);

  lblDownloadCodecInfo = new TExURLLabel(this);
  lblDownloadCodecInfo->SetName("lblDownloadCodecInfo");
  lblDownloadCodecInfo->SetCaption("Download codec!");
  lblDownloadCodecInfo->SetURL(kCodecDownloadURL);
  // A light link on the dialog's dark face, blinking red to be noticed.
  lblDownloadCodecInfo->SetTransparent(true);
  lblDownloadCodecInfo->SetUnvisitedColor(TColor(RGB(0x6E, 0xB4, 0xFF)));
  lblDownloadCodecInfo->SetVisitedColor(TColor(RGB(0xC0, 0xA0, 0xF0)));
  lblDownloadCodecInfo->SetBlinkColor(clRed);
  lblDownloadCodecInfo->SetBlinking(true);
  lblDownloadCodecInfo->SetBounds(12, 426, 120, 16);
  lblDownloadCodecInfo->SetVisible(false);
  lblDownloadCodecInfo->SetParent(this);

  Timer = new TTimer(this);
  Timer->SetEnabled(false);
  Timer->SetInterval(10);
  Timer->SetOnTimer([this](TObject* sender) { TimerTimer(sender); });
  EndLoading();

  // Must follow BuildControls, which fills the Gauge and chkAutoClose fields through their rows'
  // slots.
  Gauge->SetMaxValue(total_);
  Gauge->SetValue(0);
  chkAutoClose->SetChecked(ReadLastYesNo(TIniFile(LastSettingsFileName()), "AutoCloseAnalysisForm"));
}

TAnalysisVideoInfoForm::~TAnalysisVideoInfoForm() {
  const bool autoClose = chkAutoClose->Checked();
  WriteLastSettingsGuarded([autoClose](TIniFile& ini) { WriteLastYesNo(ini, "AutoCloseAnalysisForm", autoClose); });
}

void TAnalysisVideoInfoForm::DoShow() {
  TAppDialog::DoShow();
  Timer->SetEnabled(true);
}

void TAnalysisVideoInfoForm::TimerTimer(TObject*) {
  // One tick is enough: left enabled, the timer could fire again inside ProcessMessages and start
  // a second loop over the same jobs.
  Timer->SetEnabled(false);
  size_t i = 0;
  // n counts files looked at, while i is the place in the shrinking batch. With three files and
  // the second refused, the third is read at i = 1 and shown as "3 / 3".
  int n = 0;
  while (i < jobs_.size() && !cancelled_) {
    ++n;
    TConvertJob& job = *jobs_[i];
    lblProgress->SetCaption(std::to_string(n) + " / " + std::to_string(total_));
    lblFileName->SetCaption(job.Source.GetFileName());
    // Lets the new captions paint and a waiting cancel click arrive; a cancel seen here still lets
    // this file be analysed and listed.
    Application->ProcessMessages();
    bool readable = false;
    {
      // The block limits the start cursor to the analysis itself: its destructor restores the
      // default before messages are pumped again.
      MyCursor starting(crAppStart);
      readable = AnalyseJobSource(job);
    }
    Application->ProcessMessages();
    if (readable) {
      lbSupported->Items()->Add(job.Source.GetFileName());
      lblSupportedNum->SetCaption(Files(lbSupported->Items()->Count()));
      job.Analysed = true;
      ++i;
    } else {
      // A file the system cannot give us (permission denied, empty) is said as such: no codec
      // to download would read it.
      // A damaged or streamless file is named with the codec engine's reason.
      std::string why;
      const bool fileFault = !IsRegularSourceFile(job.Source.GetFileName(), &why);
      if (!fileFault) why = job.Source.GetFailureReason();
      lbNotSupported->Items()->Add(why.empty() ? job.Source.GetFileName() : job.Source.GetFileName() + " (" + why + ")");
      lblNotSupportedNum->SetCaption(Files(lbNotSupported->Items()->Count()));
      // The name and reason are taken from job before this, as its entry goes here. i stays put
      // and now points at the following file.
      jobs_.erase(jobs_.begin() + std::ptrdiff_t(i));
      ++(fileFault ? unreadable_ : unsupported_);
      if (!fileFault) lblDownloadCodecInfo->SetVisible(true);
    }
    Gauge->SetValue(Gauge->Value() + 1);
    Application->ProcessMessages();
  }
  // With a refused file the dialog stays open even when the box is ticked, so the list and its
  // reasons can be read.
  if (chkAutoClose->Checked() && lbNotSupported->Items()->Count() == 0) Close();
  btnCancel->SetCaption("Close");
  // From here btnCancelClick closes the dialog instead of setting cancelled_.
  btnCancel->Tag = kTagClose;
}

void TAnalysisVideoInfoForm::btnCancelClick(TObject*) {
  if (btnCancel->Tag == kTagClose) Close();
  else cancelled_ = true;
}

// Escape takes the button's path rather than the base's mrCancel, so during the loop it asks for a
// stop and afterwards it closes.
void TAnalysisVideoInfoForm::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_ESCAPE) {
    key = 0;
    btnCancelClick(btnCancel);
    return;
  }
  TAppDialog::KeyDown(key, shift);
}

}  // namespace tarnwick
