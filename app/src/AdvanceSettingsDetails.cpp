// The per-job dialog's "Detail" report: the source and its streams, the output, the profile's
// settings in words, the crop and the tags.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ReportLine.h"
#include "app/AdvanceSettingsFrm.h"
#include "app/MainFrmRows.h"
#include "app/OutputFormats.h"
#include "app/ResourceFrm.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileManager.h"
#include "ex/ExEdit.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "vcl/SysUtils.h"

namespace tarnwick {

// Each output format describes its own settings through the format table; a profile whose format
// is not in the table adds no lines.
void TAdvanceForm::AddFormatLines(const TVideoProfile& profile, std::vector<std::string>& lines) {
  if (const OutputFormatInfo* format = OutputFormatOf(profile.Format)) format->detailLines(profile, lines);
}

// Builds the whole report in a list and then replaces the memo's text. It runs again whenever the
// "Detail" page is opened. The output name and crops come from the dialog's fields and show edits
// not yet confirmed, while the flags and tags come from the job's settings, which btnOkClick
// updates. Both job_ and the profile may be null.
void TAdvanceForm::FillDetails(const TVideoProfile* profile) {
  std::vector<std::string> lines;
  const TVideoInfoReader* source = job_ ? &job_->Source : nullptr;
  // A chosen index outside the source's streams counts as no stream of that kind.
  const std::int32_t videoIndex = job_ ? job_->Settings.VideoStreamIndex : -1,
                     audioIndex = job_ ? job_->Settings.AudioStreamIndex : -1;
  // The index counts from 0, so with two streams 0 and 1 are valid and 2 gives null. Without a job
  // the index is -1, but the null source already ends the test.
  const VideoStreamInfo* video =
      source && videoIndex >= 0 && videoIndex < source->GetVideoStreamCount() ? source->GetVideoStream(videoIndex) : nullptr;
  const AudioStreamInfo* audio =
      source && audioIndex >= 0 && audioIndex < source->GetAudioStreamCount() ? source->GetAudioStream(audioIndex) : nullptr;
  const std::string path = source ? source->GetFileName() : std::string();

  lines.push_back(" =======================   File Information     ============================== ");
  lines.push_back(ReportLine(" Source File           : %s", path));
  // This overload reports failure through the error code instead of throwing, so an empty path or
  // a file that has gone reads "unknown" and the report goes on.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // Integer division rounds down: 5,000,000 bytes show as 4 MB, and a file under 1,048,576 bytes
  // as 0 MB.
  lines.push_back(error ? std::string(" File Size             : unknown")
                        : ReportLine(" File Size             : %d MB", std::int64_t(size / 1048576)));
  lines.push_back(ReportLine(" Duration              : %s", FormatTime(source ? source->GetDuration() : 0)));
  // These two lines tell whether a valid stream is chosen, not whether the file has one: a source
  // with streams but an index of -1 counts as having none.
  lines.push_back(ReportLine(" Video Stream          : %s", ReportYesNo(video != nullptr)));
  lines.push_back(ReportLine(" Audio Stream          : %s", ReportYesNo(audio != nullptr)));
  if (video) {
    lines.push_back(" =======================   Video Information    ============================== ");
    lines.push_back(ReportLine(" Video Size            : %d x %d pixels", video->Width, video->Height));
    lines.push_back(ReportLine(" Aspect Ratio          : %d : %d", video->AspectNumerator, video->AspectDenominator));
    lines.push_back(ReportLine(" Video FrameRate       : %.3f fps", video->FramesPerSecond));
  }
  if (audio) {
    lines.push_back(" =======================   Audio Information    ============================== ");
    lines.push_back(ReportLine(" Audio Sample Rate     : %d Hz", audio->SampleRate));
    lines.push_back(ReportLine(" Audio Sample Channels : %d", audio->Channels));
  }
  lines.push_back(" =======================   Output Information   ============================== ");
  lines.push_back(ReportLine(" Output File           : %s", edtName->Text()));
  lines.push_back(ReportLine(" Fix Aspect Ratio      : %s", ReportYesNo(job_ && job_->Settings.FixAspectRatio)));
  lines.push_back(ReportLine(" Disable Audio         : %s", ReportYesNo(job_ && job_->Settings.NoAudio)));
  // Once the end-of-run message is closed, the report still says why the job failed.
  if (const std::string cause = job_ ? JobFailureCause(*job_) : std::string(); !cause.empty())
    lines.push_back(ReportLine(" Failed Because        : %s", cause));
  lines.push_back(" =======================    Encoder Settings    ============================== ");
  if (profile) {
    // The last stored profile of the same name decides the mark.
    bool changed = false;
    // Without a profile manager, or without a stored profile of this name, the mark stays off.
    if (ResourceForm && ResourceForm->ProfileManager()) {
      const TProfileManager& manager = *ResourceForm->ProfileManager();
      for (int i = 0; i < manager.GetCount(); ++i) {
        const TVideoProfile* stored = manager.GetProfile(i);
        if (stored && stored->ProfileName == profile->ProfileName) changed = !stored->IsEqual(*profile);
      }
    }
    lines.push_back(ReportLine(" Profile Name          : %s%s", profile->ProfileName, changed ? "(Changed)" : ""));
    // With no video stream chosen both sizes are 0, so a profile that keeps the source size prints
    // "0 pixels(Original Width)".
    const int sourceWidth = video ? video->Width : 0, sourceHeight = video ? video->Height : 0;
    // A width of 0 in the profile means the source's own. For a source 1280 wide, 0 and 1280 both
    // print "1280 pixels(Original Width)", while 640 prints "640 pixels" alone. Height works the
    // same way.
    const bool originalWidth = profile->Width == 0 || profile->Width == sourceWidth;
    const bool originalHeight = profile->Height == 0 || profile->Height == sourceHeight;
    lines.push_back(ReportLine(" Output Width          : %d pixels", profile->Width ? profile->Width : sourceWidth) +
                    (originalWidth ? "(Original Width)" : ""));
    lines.push_back(ReportLine(" Output Height         : %d pixels", profile->Height ? profile->Height : sourceHeight) +
                    (originalHeight ? "(Original Height)" : ""));
    AddFormatLines(*profile, lines);
  }
  lines.push_back(" ======================= Additional Information ============================== ");
  // Read from the spin edits through CropValue, as btnOkClick does, so these are the crops that OK
  // would store.
  lines.push_back(ReportLine(" Crop Left             : %d pixels", CropValue(edtCropLeft)));
  lines.push_back(ReportLine(" Crop Right            : %d pixels", CropValue(edtCropRight)));
  lines.push_back(ReportLine(" Crop Top              : %d pixels", CropValue(edtCropTop)));
  lines.push_back(ReportLine(" Crop Bottom           : %d pixels", CropValue(edtCropBottom)));
  lines.push_back(ReportLine(" Title                 : %s", job_ ? job_->Settings.Tags.Title : std::string()));
  lines.push_back(ReportLine(" Author                : %s", job_ ? job_->Settings.Tags.Author : std::string()));
  lines.push_back(ReportLine(" Copyright             : %s", job_ ? job_->Settings.Tags.Copyright : std::string()));
  lines.push_back(ReportLine(" Comment               : %s", job_ ? job_->Settings.Tags.Comment : std::string()));
  lines.push_back(ReportLine(" Year                  : %s", job_ ? job_->Settings.Tags.Year : std::string()));

  // The update bracket keeps the memo from redrawing for each line, and Clear drops the report of
  // the previous visit, which would otherwise stay above the new one.
  DetailMemo->Lines()->BeginUpdate();
  DetailMemo->Lines()->Clear();
  for (const std::string& line : lines) DetailMemo->Lines()->Add(line);
  DetailMemo->Lines()->EndUpdate();
}

}  // namespace tarnwick
