// The stream choice dialog, built in code.
#include "app/SelectStreamFrm.h"

#include <algorithm>
#include <cstring>

#include "app/ControlTable.h"
#include "app/LastSettings.h"
#include "app/ResourceFrm.h"
#include "engine/ConvertJob.h"
#include "engine/VideoInfoReader.h"
#include "skin/controls/Button.h"
#include "skin/controls/StdLabel.h"
#include "skin/boxctrls/ComboBox.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win32/Log.h"

namespace tarnwick {

namespace {

// Settles which video and audio stream of a job's source are converted. AnalyseJobSource reads the
// source first and asks the user only when the job has several streams and the remembered
// MultiStreamsMethod is not 0. ChooseStreams then runs the dialog modally and writes the two
// selected list positions into the job's settings. The dialog adds one line per stream in index
// order, because a list position is used directly as the stream index.
const platform::Logger kSelectStreamLog("app");

constexpr int kSelectStreamClientWidth = 500, kSelectStreamClientHeight = 150;
constexpr int kStreamFieldLeft = 110, kStreamFieldWidth = 375;

// A name that fills all 32 bytes may have no closing null, so the scan is bounded by the array and
// yields at most 32 characters.
std::string CodecName(const char (&name)[32]) { return std::string(name, strnlen(name, sizeof name)); }

}  // namespace

// `number` is the count shown from 1, `index` the reader's from 0: index 0 at 1920 x 1080 and 25
// fps begins "Video Stream 1 : 1920 x 1080" and shows "25.000 fps".
std::string TSelectStreamForm::VideoLine(int number, const TVideoInfoReader& source, int index) {
  const VideoStreamInfo* stream = source.GetVideoStream(index);
  if (!stream) return {};
  return Format("Video Stream %d : %d x %d (%d : %d), %.3f fps, Video Codec: %s", number, stream->Width,
                stream->Height, stream->AspectNumerator, stream->AspectDenominator, stream->FramesPerSecond,
                CodecName(stream->Name));
}

std::string TSelectStreamForm::AudioLine(int number, const TVideoInfoReader& source, int index) {
  const AudioStreamInfo* stream = source.GetAudioStream(index);
  if (!stream) return {};
  return Format("Audio Stream %d : %d Hz, %d channels, Audio Codec: %s", number, stream->SampleRate,
                stream->Channels, CodecName(stream->Name));
}

TSelectStreamForm::TSelectStreamForm(TComponent* owner, TVideoInfoReader* source)
    : TAppDialog(owner, DialogSkin()) {
  BeginLoading();
  SetName("SelectStreamForm");
  // The form shows its caption as it stands: one ampersand.
  SetCaption("Select a video & audio stream ");
  HandleNeeded();
  SetClientWidth(kSelectStreamClientWidth);
  SetClientHeight(kSelectStreamClientHeight);

  // The last member of a row names the field that receives the control, so those pointers may be
  // used only after BuildControls. The button is centred: (500 - 90) / 2 = 205.
  const ControlRow rows[] = {
      {ControlKind::Label, "lblFile", nullptr, {12, 14}, "File:"},
      {ControlKind::Label, "lblFileName", nullptr, {kStreamFieldLeft, 14, kStreamFieldWidth, 16}, "", lblFileName},
      {ControlKind::Label, "lblVideoStreams", nullptr, {12, 46}, "Video Streams:"},
      {ControlKind::ListCombo, "cbVideoStream", nullptr, {kStreamFieldLeft, 42, kStreamFieldWidth, 22}, "",
       cbVideoStream},
      {ControlKind::Label, "lblAudioStreams", nullptr, {12, 80}, "Audio Streams:"},
      {ControlKind::ListCombo, "cbAudioStream", nullptr, {kStreamFieldLeft, 76, kStreamFieldWidth, 22}, "",
       cbAudioStream},
      {ControlKind::Button, "btnOK", nullptr, {(kSelectStreamClientWidth - 90) / 2, 112, 90, 25}, "&OK", btnOK},
  };
  BuildControls(this, Skin(), rows);
  // An ampersand in a file name must show as itself, not underline the next letter.
  lblFileName->SetShowAccelChar(false);
  lblFileName->SetShowHint(true);
  btnOK->ModalResult = mrOk;
  btnOK->SetDefault(true);
  EndLoading();

  if (source) {
    lblFileName->SetCaption(source->GetFileName());
    lblFileName->SetHint(source->GetFileName());
    // A stream the reader does not return still adds an empty line; skipping it would shift every
    // later position away from its stream index.
    for (int i = 0; i < source->GetVideoStreamCount(); ++i) cbVideoStream->Items()->Add(VideoLine(i + 1, *source, i));
    for (int i = 0; i < source->GetAudioStreamCount(); ++i) cbAudioStream->Items()->Add(AudioLine(i + 1, *source, i));
  }
  if (cbVideoStream->Items()->Count() > 0) cbVideoStream->SetItemIndex(0);
  if (cbAudioStream->Items()->Count() > 0) cbAudioStream->SetItemIndex(0);
}

void ChooseStreams(TComponent* owner, TVideoInfoReader& source, std::int32_t& videoIndex, std::int32_t& audioIndex) {
  TOwnedComponent<TSelectStreamForm> form(TForm::Create<TSelectStreamForm>(owner, &source));
  form->ShowModal();
  // Escape and the close button keep what is selected: the first streams unless the user chose.
  videoIndex = std::max(0, form->cbVideoStream->ItemIndex());
  // A list without lines has position -1, which is stored as 0.
  audioIndex = std::max(0, form->cbAudioStream->ItemIndex());
}

// The result tells only whether the analysis succeeded, whatever the user picks.
bool AnalyseJobSource(TConvertJob& job, std::optional<TDecoderKind> kind) {
  const bool read = kind ? job.AnalyseSourceWithDecoder(*kind) : job.AnalyseSource();
  if (!read || !job.HasSeveralStreams()) return read;
  // Stays 0 when the settings cannot be read, so the dialog is not shown.
  int method = 0;
  try {
    method = TIniFile(LastSettingsFileName()).ReadInteger(kLastSettingsSection, "MultiStreamsMethod", 0);
  } catch (const EIniFileException& exception) {
    kSelectStreamLog.printf("MultiStreamsMethod not read (%s): the first streams are converted", exception.Message.c_str());
  }
  if (method != 0) ChooseStreams(Application, job.Source, job.Settings.VideoStreamIndex, job.Settings.AudioStreamIndex);
  return read;
}

}  // namespace tarnwick
