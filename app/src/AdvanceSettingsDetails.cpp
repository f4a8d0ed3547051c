// The per-job dialog's "Detail" report: the source and its streams, the output, the profile's
// settings in words, the crop and the tags.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/AdvanceSettingsFrm.h"
#include "app/ResourceFrm.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileManager.h"
#include "engine/WmvRealProfiles.h"
#include "ex/ExEdit.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "vcl/SysUtils.h"

namespace tarnwick {

namespace {

// The report reads the same whatever the process's locale settings are.
template <class... Args>
std::string Line(const std::string& format, Args&&... args) {
  static const TFormatSettings kSettings = [] {
    TFormatSettings settings;
    settings.DecimalSeparator = '.';
    settings.ThousandSeparator = ',';
    return settings;
  }();
  return FormatArgs(format, std::vector<TVarRec>{TVarRec(std::forward<Args>(args))...}, kSettings);
}

const char* YesNo(bool value) { return value ? "Yes" : "No"; }

// The name of `code` in `names`; empty outside it.
template <std::size_t N>
const char* CodeName(const char* const (&names)[N], int code) {
  return code >= 0 && std::size_t(code) < N ? names[code] : "";
}

int Kbps(std::int32_t bitsPerSecond) { return bitsPerSecond / 1000; }

constexpr const char* kVideo3GP[] = {"H.263", "MPEG4", "XVID"};
constexpr const char* kAudio3GP[] = {"AMR Narrow-Band", "AMR Wide-Band", "AAC"};
constexpr const char* kVideoAVI[] = {"MPEG4",       "DIVX",        "XVID",  "MS-MPEG4 V1", "MS-MPEG4 V2",
                                     "MS-MPEG4 V3", "Motion JPEG", "H.264", "ZLIB",        "RAW Video"};
constexpr const char* kAudioAVI[] = {"MP3", "PCM", "ADPCM", "A-LAW", "U-LAW", "AC3", "MP2", "OGG Vorbis", "AAC"};
constexpr const char* kMPEGVersion[] = {"MPEG 1", "MPEG 2"};
constexpr const char* kAudioMPEG[] = {"MPEG-1 Audio Layer2", "AC3", "Linear PCM"};
constexpr const char* kVideoMP4[] = {"MPEG4", "DIVX", "XVID", "H.264(AVC)"};
constexpr const char* kWMVVersion[] = {"Window Media Video 7", "Window Media Video 8", "Window Media Video 9"};
constexpr const char* kRealVersion[] = {"Real Video 8", "Real Video 9", "Real Video 10"};
constexpr const char* kVideoMOV[] = {"MPEG4", "DIVX", "XVID", "H.264(AVC)", "Motion JPEG", "Sorenson 1"};

using Lines = std::vector<std::string>;

void FrameRateLine(Lines& lines, double rate) { lines.push_back(Line(" Output FrameRate      : %.2f fps", rate)); }

void BitrateLines(Lines& lines, std::int32_t bitrate, bool vbr, std::int32_t maxBitrate) {
  lines.push_back(Line(" Output VideoBitrate   : %d kbps(%s)", Kbps(bitrate), vbr ? "VBR" : "CBR"));
  if (vbr) lines.push_back(Line(" Output MaxBitrate     : %d kbps", Kbps(maxBitrate)));
}

void AudioLines(Lines& lines, std::int32_t frequency, std::int32_t channels, std::int32_t bitrate) {
  lines.push_back(Line(" Output Audio Frequency: %d Hz", frequency));
  lines.push_back(Line(" Output Audio Channels : %d", channels));
  lines.push_back(Line(" Output Audio Bitrate  : %d kbps", Kbps(bitrate)));
}

}  // namespace

void TAdvanceForm::AddFormatLines(const TVideoProfile& profile, std::vector<std::string>& lines) {
  const std::string ext = profile.DefaultExt();
  if (auto* p = dynamic_cast<const T3GPProfile*>(&profile)) {
    lines.push_back(Line(" Output Format         : 3GP(%s)", ext));
    lines.push_back(p->Format3GP == 0 ? " 3GP Format            : 3GPP - 3rd Generation Partnership Project"
                                      : " 3GP Format            : 3GPP - 3rd Generation Partnership Project 2");
    FrameRateLine(lines, p->FrameRate);
    lines.push_back(Line(" Output VideoCodec     : %s", CodeName(kVideo3GP, p->VideoCodec)));
    lines.push_back(Line(" Output VideoBitrate   : %d kbps", Kbps(p->VideoBitrate)));
    lines.push_back(Line(" Output VideoBitrate Tolerance : %d kbps", Kbps(p->VideoBitrateTolerance)));
    lines.push_back(Line(" Output AudioCodec     : %s ", CodeName(kAudio3GP, p->AudioCodec)));
    AudioLines(lines, p->AudioFrequency, p->AudioChannels, p->AudioBitrate);
  } else if (auto* p = dynamic_cast<const TAVIProfile*>(&profile)) {
    lines.push_back(Line(" Output Format         : AVI(%s)", ext));
    FrameRateLine(lines, p->FrameRate);
    lines.push_back(Line(" Output VideoCodec     : %s", CodeName(kVideoAVI, p->AVIVideoCodec)));
    BitrateLines(lines, p->VideoBitrate, p->UseVBR, p->VideoVBRMaxBitrate);
    lines.push_back(Line(" Output AudioCodec     : %s ", CodeName(kAudioAVI, p->AVIAudioCodec)));
    AudioLines(lines, p->AudioFrequency, p->AudioChannels, p->AudioBitrate);
  } else if (auto* p = dynamic_cast<const TMPEGProfile*>(&profile)) {
    lines.push_back(Line(" Output Format         : MPEG(%s)", ext));
    FrameRateLine(lines, p->FrameRate);
    lines.push_back(Line(" Output MPEG Version   : %s", CodeName(kMPEGVersion, p->MPEGVersion)));
    BitrateLines(lines, p->VideoBitrate, p->UseVBR, p->VideoVBRMaxBitrate);
    lines.push_back(Line(" Output AudioCodec     : %s ", CodeName(kAudioMPEG, p->MPEGAudioType)));
    AudioLines(lines, p->AudioFrequency, p->AudioChannels, p->AudioBitrate);
  } else if (auto* p = dynamic_cast<const TMP4Profile*>(&profile)) {
    lines.push_back(Line(" Output Format         : MP4(%s)", ext));
    FrameRateLine(lines, p->FrameRate);
    lines.push_back(Line(" Output VideoCodec     : %s", CodeName(kVideoMP4, p->MP4VideoCodec)));
    BitrateLines(lines, p->VideoBitrate, p->UseVBR, p->VideoVBRMaxBitrate);
    lines.push_back(" Output AudioCodec     : AAC ");
    AudioLines(lines, p->AudioFrequency, p->AudioChannels, p->AudioBitrate);
  } else if (auto* p = dynamic_cast<const TWMVProfile*>(&profile)) {
    lines.push_back(Line(" Output Format         : WMV(%s)", ext));
    if (p->UseSystemProfile) {
      lines.push_back(Line(" Use System Profile    : %s", p->SystemProfileName));
    } else {
      FrameRateLine(lines, p->FrameRate);
      lines.push_back(Line(" Output WMV Version    : %s", CodeName(kWMVVersion, p->WMV_Version)));
      lines.push_back(Line(" Output VideoBitrate   : %d kbps(%s)", Kbps(p->VideoBitrate), p->UseVBR ? "VBR" : "CBR"));
      if (p->UseVBR) lines.push_back(Line(" Output Video Quality  : %d", p->VBRVideoQuality));
      lines.push_back(Line(" Output Audio Format   : %s", p->AudioFormatName));
    }
  } else if (auto* p = dynamic_cast<const TRealProfile*>(&profile)) {
    lines.push_back(Line(" Output Format         : Real Video(%s)", p->UseVBR ? ".rmvb" : ".rm"));
    FrameRateLine(lines, p->FrameRate);
    lines.push_back(Line(" Output VideoCodec     : %s", CodeName(kRealVersion, p->RealVersion)));
    lines.push_back(Line(" Output VideoBitrate   : %d kbps(%s)", Kbps(p->VideoBitrate), p->UseVBR ? "VBR" : "CBR"));
    if (p->UseVBR) lines.push_back(Line(" Output MaxBitrate     : %d kbps", Kbps(p->VideoVBRMaxBitrate)));
    lines.push_back(Line(" Video Noise Reduction : %s", YesNo(p->VideoNoiseReduction)));
    lines.push_back(Line(" Output Audio Format   : %s", p->AudioFormatName));
  } else if (auto* p = dynamic_cast<const TMOVProfile*>(&profile)) {
    lines.push_back(Line(" Output Format         : MOV(%s)", ext));
    FrameRateLine(lines, p->FrameRate);
    lines.push_back(Line(" Output VideoCodec     : %s", CodeName(kVideoMOV, p->MOVVideoCodec)));
    BitrateLines(lines, p->VideoBitrate, p->UseVBR, p->VideoVBRMaxBitrate);
    lines.push_back(" Output AudioCodec     : AAC ");
    AudioLines(lines, p->AudioFrequency, p->AudioChannels, p->AudioBitrate);
  } else if (auto* p = dynamic_cast<const TFLVProfile*>(&profile)) {
    lines.push_back(Line(" Output Format         : FLV(%s)", ext));
    FrameRateLine(lines, p->FrameRate);
    lines.push_back(" Output VideoCodec     : Sorenson Spark");
    lines.push_back(" Output AudioCodec     : MP3 ");
    AudioLines(lines, p->AudioFrequency, p->AudioChannels, p->AudioBitrate);
  }
}

void TAdvanceForm::FillDetails(const TVideoProfile* profile) {
  Lines lines;
  const TVideoInfoReader* source = job_ ? &job_->Source : nullptr;
  // A chosen index outside the source's streams counts as no stream of that kind.
  const std::int32_t videoIndex = job_ ? job_->VideoStreamIndex : -1, audioIndex = job_ ? job_->AudioStreamIndex : -1;
  const VideoStreamInfo* video =
      source && videoIndex >= 0 && videoIndex < source->GetVideoStreamCount() ? source->GetVideoStream(videoIndex) : nullptr;
  const AudioStreamInfo* audio =
      source && audioIndex >= 0 && audioIndex < source->GetAudioStreamCount() ? source->GetAudioStream(audioIndex) : nullptr;
  const std::string path = source ? source->GetFileName() : std::string();

  lines.push_back(" =======================   File Information     ============================== ");
  lines.push_back(Line(" Source File           : %s", path));
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  lines.push_back(error ? std::string(" File Size             : unknown")
                        : Line(" File Size             : %d MB", std::int64_t(size / 1048576)));
  lines.push_back(Line(" Duration              : %s", FormatTime(source ? source->GetDuration() : 0)));
  lines.push_back(Line(" Video Stream          : %s", YesNo(video != nullptr)));
  lines.push_back(Line(" Audio Stream          : %s", YesNo(audio != nullptr)));
  if (video) {
    lines.push_back(" =======================   Video Information    ============================== ");
    lines.push_back(Line(" Video Size            : %d x %d pixels", video->Width, video->Height));
    lines.push_back(Line(" Aspect Ratio          : %d : %d", video->AspectNumerator, video->AspectDenominator));
    lines.push_back(Line(" Video FrameRate       : %.3f fps", video->FramesPerSecond));
  }
  if (audio) {
    lines.push_back(" =======================   Audio Information    ============================== ");
    lines.push_back(Line(" Audio Sample Rate     : %d Hz", audio->SampleRate));
    lines.push_back(Line(" Audio Sample Channels : %d", audio->Channels));
  }
  lines.push_back(" =======================   Output Information   ============================== ");
  lines.push_back(Line(" Output File           : %s", edtName->Text()));
  lines.push_back(Line(" Fix Aspect Ratio      : %s", YesNo(job_ && job_->FixAspectRatio)));
  lines.push_back(Line(" Disable Audio         : %s", YesNo(job_ && job_->NoAudio)));
  lines.push_back(" =======================    Encoder Settings    ============================== ");
  if (profile) {
    // The last stored profile of the same name decides the mark.
    bool changed = false;
    if (ResourceForm && ResourceForm->ProfileManager()) {
      const TProfileManager& manager = *ResourceForm->ProfileManager();
      for (int i = 0; i < manager.GetCount(); ++i) {
        const TVideoProfile* stored = manager.GetProfile(i);
        if (stored && stored->ProfileName == profile->ProfileName) changed = !stored->IsEqual(*profile);
      }
    }
    lines.push_back(Line(" Profile Name          : %s%s", profile->ProfileName, changed ? "(Changed)" : ""));
    const int sourceWidth = video ? video->Width : 0, sourceHeight = video ? video->Height : 0;
    const bool originalWidth = profile->Width == 0 || profile->Width == sourceWidth;
    const bool originalHeight = profile->Height == 0 || profile->Height == sourceHeight;
    lines.push_back(Line(" Output Width          : %d pixels", profile->Width ? profile->Width : sourceWidth) +
                    (originalWidth ? "(Original Width)" : ""));
    lines.push_back(Line(" Output Height         : %d pixels", profile->Height ? profile->Height : sourceHeight) +
                    (originalHeight ? "(Original Height)" : ""));
    AddFormatLines(*profile, lines);
  }
  lines.push_back(" ======================= Additional Information ============================== ");
  lines.push_back(Line(" Crop Left             : %d pixels", CropValue(edtCropLeft)));
  lines.push_back(Line(" Crop Right            : %d pixels", CropValue(edtCropRight)));
  lines.push_back(Line(" Crop Top              : %d pixels", CropValue(edtCropTop)));
  lines.push_back(Line(" Crop Bottom           : %d pixels", CropValue(edtCropBottom)));
  lines.push_back(Line(" Title                 : %s", job_ ? job_->Title : std::string()));
  lines.push_back(Line(" Author                : %s", job_ ? job_->Author : std::string()));
  lines.push_back(Line(" Copyright             : %s", job_ ? job_->Copyright : std::string()));
  lines.push_back(Line(" Comment               : %s", job_ ? job_->Comment : std::string()));
  lines.push_back(Line(" Year                  : %s", job_ ? job_->Year : std::string()));

  DetailMemo->Lines()->BeginUpdate();
  DetailMemo->Lines()->Clear();
  for (const std::string& line : lines) DetailMemo->Lines()->Add(line);
  DetailMemo->Lines()->EndUpdate();
}

}  // namespace tarnwick
