// The media analysis dialog: probes every new job's source in turn, lists the readable and the
// unreadable ones, deletes the jobs of the unreadable and offers a codec link when there are any.
#pragma once

#include <memory>
#include <vector>

#include "app/AppForm.h"
#include "engine/Forward.h"
#include "ex/Forward.h"
#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "vcl/Forward.h"

namespace tarnwick {

using TJobBatch = std::vector<std::unique_ptr<TConvertJob>>;

class TAnalysisVideoInfoForm : public TAppDialog {
 public:
  // The jobs are probed in place; those no back-end reads are deleted and removed from `jobs`,
  // which must outlive the form.
  TAnalysisVideoInfoForm(TComponent* owner, TJobBatch& jobs);
  // Writes AutoCloseAnalysisForm.
  ~TAnalysisVideoInfoForm() override;

  void btnCancelClick(TObject* sender);
  // The whole analysis, run by the timer's first tick once the dialog shows.
  void TimerTimer(TObject* sender);
  // Of the refused sources: those the system could not give (missing, not a file, unreadable,
  // empty) and those read but in no format a back-end takes.
  int UnreadableCount() const { return unreadable_; }
  int UnsupportedCount() const { return unsupported_; }

  TspSkinStdLabel* lblFileName = nullptr;
  TspSkinStdLabel* lblProgress = nullptr;
  TspSkinGauge* Gauge = nullptr;
  TspSkinListBox* lbSupported = nullptr;
  TspSkinStdLabel* lblSupportedNum = nullptr;
  TspSkinListBox* lbNotSupported = nullptr;
  TspSkinStdLabel* lblNotSupportedNum = nullptr;
  TExURLLabel* lblDownloadCodecInfo = nullptr;
  TspSkinButton* btnCancel = nullptr;
  TspSkinCheckRadioBox* chkAutoClose = nullptr;
  TTimer* Timer = nullptr;

 protected:
  void DoShow() override;
  void KeyDown(WORD& key, TShiftState shift) override;

 private:
  TJobBatch& jobs_;
  int total_ = 0;
  bool cancelled_ = false;
  int unreadable_ = 0;
  int unsupported_ = 0;
};

// Where "Download codec!" leads.
inline constexpr const char* kCodecDownloadURL = "https://tarnwick.example/codecs/";

}  // namespace tarnwick
