// The program's table of the output formats, with each format's panel moves, job-list text and
// report lines.
#include "app/OutputFormats.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "ReportLine.h"
#include "app/FormatPanels.h"
#include "app/ThreeGPPanel.h"
#include "app/WmvRealPanels.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/WmvRealProfiles.h"

namespace tarnwick {

namespace {

// ---- panels ----

template <TProfileFormat Format>
TSettingsPanel* MakeFormatPanel(TComponent* owner, TspSkinData* skin) {
  // The format is a template argument because the table holds plain function pointers, which
  // cannot carry a value. This lets the one class TFormatPanel serve AVI, MPEG, MP4, MOV and FLV,
  // each with its own maker.
  return new TFormatPanel(owner, skin, Format);
}

// For the formats with a panel class of their own: 3GP, WMV and Real.
template <class Panel>
TSettingsPanel* MakePanel(TComponent* owner, TspSkinData* skin) {
  return new Panel(owner, skin);
}

// Loads a profile into a panel through the base types that the table's signature uses. A profile
// of another class gives false and leaves the panel untouched. The panel's class is not checked,
// so it must be the one made by the same table row.
template <class Panel, class Profile>
bool ProfileToPanel(TSettingsPanel& panel, const TVideoProfile& profile) {
  const auto* own = dynamic_cast<const Profile*>(&profile);
  if (!own) return false;
  static_cast<Panel&>(panel).ProfileToControls(*own);
  return true;
}

// The way back from the controls to the profile, with the same rules: false and an unchanged
// profile on a class mismatch, and a panel that must come from the same row.
template <class Panel, class Profile>
bool PanelToProfile(const TSettingsPanel& panel, TVideoProfile& profile) {
  auto* own = dynamic_cast<Profile*>(&profile);
  if (!own) return false;
  static_cast<const Panel&>(panel).ControlsToProfile(*own);
  return true;
}

// ---- the job list's "Target Format" ----

template <const char* Text>
std::string FixedText(const TVideoProfile&) {
  // The text is a template argument, so the function keeps the signature of the TargetText
  // functions, which do look at the profile.
  return Text;
}
// These are named arrays because a string literal cannot be a template argument for FixedText.
constexpr char kAVIText[] = "AVI", kWMVText[] = "WMV", kRealText[] = "RealMedia", kMOVText[] = "MOV",
               kFLVText[] = "FLV";

// A profile of another class falls back to the plain "3GP", as does a Format3GP of 0.
std::string TargetText3GP(const TVideoProfile& profile) {
  auto* p = dynamic_cast<const T3GPProfile*>(&profile);
  return p && p->Format3GP != 0 ? "3GP2" : "3GP";
}

// Any version other than 0 reads as MPEG2; a profile of another class reads as MPEG1.
std::string TargetTextMPEG(const TVideoProfile& profile) {
  auto* p = dynamic_cast<const TMPEGProfile*>(&profile);
  return p && p->MPEGVersion != 0 ? "MPEG2" : "MPEG1";
}

// Codec 3 is the H.264(AVC) entry of kVideoMP4, so the two must change together. The other codecs
// share the plain "MP4".
std::string TargetTextMP4(const TVideoProfile& profile) {
  auto* p = dynamic_cast<const TMP4Profile*>(&profile);
  return p && p->MP4VideoCodec == 3 ? "MP4-AVC(H.264)" : "MP4";
}

// ---- the per-job report ----

using Lines = std::vector<std::string>;

// The name of `code` in `names`; empty outside it.
template <std::size_t N>
const char* CodeName(const char* const (&names)[N], int code) {
  // The sign is tested before the cast, since a negative code would turn into a huge unsigned
  // value. For the three names of kVideo3GP, codes 0 to 2 give a name, while 3 and -1 give the
  // empty text.
  return code >= 0 && std::size_t(code) < N ? names[code] : "";
}

// Divides by 1000, not 1024, and drops the remainder: 128000 gives 128, 1500999 gives 1500 and 999
// gives 0.
int Kbps(std::int32_t bitsPerSecond) { return bitsPerSecond / 1000; }

// In this and the following name tables the position is the code stored in the profile. Inserting
// or reordering names changes what existing codes report; new ones belong at the end.
constexpr const char* kVideo3GP[] = {"H.263", "MPEG4", "XVID"};
constexpr const char* kAudio3GP[] = {"AMR Narrow-Band", "AMR Wide-Band", "AAC"};
// The positions differ between formats: H.264 is 7 here but 3 in kVideoMP4 and kVideoMOV, so each
// Details function must use its own format's table.
constexpr const char* kVideoAVI[] = {"MPEG4",       "DIVX",        "XVID",  "MS-MPEG4 V1", "MS-MPEG4 V2",
                                     "MS-MPEG4 V3", "Motion JPEG", "H.264", "ZLIB",        "RAW Video"};
constexpr const char* kAudioAVI[] = {"MP3", "PCM", "ADPCM", "A-LAW", "U-LAW", "AC3", "MP2", "OGG Vorbis", "AAC"};
constexpr const char* kMPEGVersion[] = {"MPEG 1", "MPEG 2"};
// Indexed by MPEGAudioType, not by the codes of kAudioAVI: AC3 is 1 here and 5 there.
constexpr const char* kAudioMPEG[] = {"MPEG-1 Audio Layer2", "AC3", "Linear PCM"};
constexpr const char* kVideoMP4[] = {"MPEG4", "DIVX", "XVID", "H.264(AVC)"};
constexpr const char* kWMVVersion[] = {"Window Media Video 7", "Window Media Video 8", "Window Media Video 9"};
// Indexed from 0, so a RealVersion of 2 is reported as "Real Video 10".
constexpr const char* kRealVersion[] = {"Real Video 8", "Real Video 9", "Real Video 10"};
constexpr const char* kVideoMOV[] = {"MPEG4", "DIVX", "XVID", "H.264(AVC)", "Motion JPEG", "Sorenson 1"};

// The label is padded by hand to 23 characters before the colon, as in the other report lines, so
// the values stand in one column. The rate is rounded to two decimals: 23.976 prints as 23.98.
void FrameRateLine(Lines& lines, double rate) { lines.push_back(ReportLine(" Output FrameRate      : %.2f fps", rate)); }

// Constant bitrate gives one line and variable bitrate two. A bitrate of 1500000 without VBR
// prints "1500 kbps(CBR)"; with VBR and a maximum of 3000000 it prints "1500 kbps(VBR)" and then a
// line with 3000 kbps.
void BitrateLines(Lines& lines, std::int32_t bitrate, bool vbr, std::int32_t maxBitrate) {
  lines.push_back(ReportLine(" Output VideoBitrate   : %d kbps(%s)", Kbps(bitrate), vbr ? "VBR" : "CBR"));
  if (vbr) lines.push_back(ReportLine(" Output MaxBitrate     : %d kbps", Kbps(maxBitrate)));
}

// Shared by the formats that store frequency, channels and bitrate as numbers. WMV and Real print
// the name of an audio format instead. The frequency stays in Hz; only the bitrate is scaled.
void AudioLines(Lines& lines, std::int32_t frequency, std::int32_t channels, std::int32_t bitrate) {
  lines.push_back(ReportLine(" Output Audio Frequency: %d Hz", frequency));
  lines.push_back(ReportLine(" Output Audio Channels : %d", channels));
  lines.push_back(ReportLine(" Output Audio Bitrate  : %d kbps", Kbps(bitrate)));
}

// The report lines of a profile of class `Profile`; nothing for a profile of another class.
template <class Profile, void (*Add)(const Profile&, const std::string&, Lines&)>
void DetailLines(const TVideoProfile& profile, Lines& lines) {
  // Add is a template argument, so each table row gets a plain function taking the base profile,
  // while the Details function receives its exact class. The extension is asked of the profile
  // here and handed on.
  if (auto* p = dynamic_cast<const Profile*>(&profile)) Add(*p, profile.DefaultExt(), lines);
}

// Has its own bitrate lines instead of BitrateLines, because it reports a tolerance and no CBR or
// VBR mode.
void Details3GP(const T3GPProfile& p, const std::string& ext, Lines& lines) {
  lines.push_back(ReportLine(" Output Format         : 3GP(%s)", ext));
  // Uses the same test against 0 as TargetText3GP, so the job list and the report agree on the
  // variant.
  lines.push_back(p.Format3GP == 0 ? " 3GP Format            : 3GPP - 3rd Generation Partnership Project"
                                   : " 3GP Format            : 3GPP - 3rd Generation Partnership Project 2");
  FrameRateLine(lines, p.FrameRate);
  lines.push_back(ReportLine(" Output VideoCodec     : %s", CodeName(kVideo3GP, p.VideoCodec)));
  lines.push_back(ReportLine(" Output VideoBitrate   : %d kbps", Kbps(p.VideoBitrate)));
  lines.push_back(ReportLine(" Output VideoBitrate Tolerance : %d kbps", Kbps(p.VideoBitrateTolerance)));
  lines.push_back(ReportLine(" Output AudioCodec     : %s ", CodeName(kAudio3GP, p.AudioCodec)));
  AudioLines(lines, p.AudioFrequency, p.AudioChannels, p.AudioBitrate);
}

// Both codecs are looked up by code; one outside the tables leaves the value blank but keeps its
// line.
void DetailsAVI(const TAVIProfile& p, const std::string& ext, Lines& lines) {
  lines.push_back(ReportLine(" Output Format         : AVI(%s)", ext));
  FrameRateLine(lines, p.FrameRate);
  lines.push_back(ReportLine(" Output VideoCodec     : %s", CodeName(kVideoAVI, p.AVIVideoCodec)));
  BitrateLines(lines, p.VideoBitrate, p.UseVBR, p.VideoVBRMaxBitrate);
  lines.push_back(ReportLine(" Output AudioCodec     : %s ", CodeName(kAudioAVI, p.AVIAudioCodec)));
  AudioLines(lines, p.AudioFrequency, p.AudioChannels, p.AudioBitrate);
}

// Reports the MPEG version where other formats name a video codec.
void DetailsMPEG(const TMPEGProfile& p, const std::string& ext, Lines& lines) {
  lines.push_back(ReportLine(" Output Format         : MPEG(%s)", ext));
  FrameRateLine(lines, p.FrameRate);
  lines.push_back(ReportLine(" Output MPEG Version   : %s", CodeName(kMPEGVersion, p.MPEGVersion)));
  BitrateLines(lines, p.VideoBitrate, p.UseVBR, p.VideoVBRMaxBitrate);
  lines.push_back(ReportLine(" Output AudioCodec     : %s ", CodeName(kAudioMPEG, p.MPEGAudioType)));
  AudioLines(lines, p.AudioFrequency, p.AudioChannels, p.AudioBitrate);
}

// The audio codec is fixed text, since it is not looked up from the profile; only the video codec
// varies.
void DetailsMP4(const TMP4Profile& p, const std::string& ext, Lines& lines) {
  lines.push_back(ReportLine(" Output Format         : MP4(%s)", ext));
  FrameRateLine(lines, p.FrameRate);
  lines.push_back(ReportLine(" Output VideoCodec     : %s", CodeName(kVideoMP4, p.MP4VideoCodec)));
  BitrateLines(lines, p.VideoBitrate, p.UseVBR, p.VideoVBRMaxBitrate);
  lines.push_back(" Output AudioCodec     : AAC ");
  AudioLines(lines, p.AudioFrequency, p.AudioChannels, p.AudioBitrate);
}

void DetailsWMV(const TWMVProfile& p, const std::string& ext, Lines& lines) {
  lines.push_back(ReportLine(" Output Format         : WMV(%s)", ext));
  // A system profile is reported by name alone. The return skips the frame rate, bitrate and audio
  // lines, so such a report has just two lines.
  if (p.UseSystemProfile) {
    lines.push_back(ReportLine(" Use System Profile    : %s", p.SystemProfileName));
    return;
  }
  FrameRateLine(lines, p.FrameRate);
  lines.push_back(ReportLine(" Output WMV Version    : %s", CodeName(kWMVVersion, p.WMV_Version)));
  lines.push_back(ReportLine(" Output VideoBitrate   : %d kbps(%s)", Kbps(p.VideoBitrate), p.UseVBR ? "VBR" : "CBR"));
  // With VBR the second line is a quality figure, not a maximum bitrate, which is why BitrateLines
  // is not used here.
  if (p.UseVBR) lines.push_back(ReportLine(" Output Video Quality  : %d", p.VBRVideoQuality));
  lines.push_back(ReportLine(" Output Audio Format   : %s", p.AudioFormatName));
}

// The extension argument is left unnamed because the report derives it from UseVBR: ".rmvb" for
// variable bitrate and ".rm" for constant.
void DetailsReal(const TRealProfile& p, const std::string&, Lines& lines) {
  lines.push_back(ReportLine(" Output Format         : Real Video(%s)", p.UseVBR ? ".rmvb" : ".rm"));
  FrameRateLine(lines, p.FrameRate);
  lines.push_back(ReportLine(" Output VideoCodec     : %s", CodeName(kRealVersion, p.RealVersion)));
  lines.push_back(ReportLine(" Output VideoBitrate   : %d kbps(%s)", Kbps(p.VideoBitrate), p.UseVBR ? "VBR" : "CBR"));
  if (p.UseVBR) lines.push_back(ReportLine(" Output MaxBitrate     : %d kbps", Kbps(p.VideoVBRMaxBitrate)));
  lines.push_back(ReportLine(" Video Noise Reduction : %s", ReportYesNo(p.VideoNoiseReduction)));
  lines.push_back(ReportLine(" Output Audio Format   : %s", p.AudioFormatName));
}

// Follows the same order as DetailsMP4, but its codes go through kVideoMOV, which has two more
// names.
void DetailsMOV(const TMOVProfile& p, const std::string& ext, Lines& lines) {
  lines.push_back(ReportLine(" Output Format         : MOV(%s)", ext));
  FrameRateLine(lines, p.FrameRate);
  lines.push_back(ReportLine(" Output VideoCodec     : %s", CodeName(kVideoMOV, p.MOVVideoCodec)));
  BitrateLines(lines, p.VideoBitrate, p.UseVBR, p.VideoVBRMaxBitrate);
  lines.push_back(" Output AudioCodec     : AAC ");
  AudioLines(lines, p.AudioFrequency, p.AudioChannels, p.AudioBitrate);
}

// Both codecs are fixed text, so no code is looked up.
void DetailsFLV(const TFLVProfile& p, const std::string& ext, Lines& lines) {
  lines.push_back(ReportLine(" Output Format         : FLV(%s)", ext));
  FrameRateLine(lines, p.FrameRate);
  lines.push_back(" Output VideoCodec     : Sorenson Spark");
  lines.push_back(" Output AudioCodec     : MP3 ");
  AudioLines(lines, p.AudioFrequency, p.AudioChannels, p.AudioBitrate);
}

// ---- the table ----

// Places: sheet, New item, column of the format row, tile.
const std::array<OutputFormatInfo, 8> kOutputFormats = {{
    {pf3GP, "ts3GP", "3GP", 6, "mnuNew3GPProfile", "New 3GP Profile", 5, "New 3GP Profile", 6, "Image3GP", "rb3GP",
     "3GP,3G2", "3GP Video Settings", "FORMAT_3GP", 0, "Last3GPProfile", &MakePanel<T3GPPanel>,
     &ProfileToPanel<T3GPPanel, T3GPProfile>, &PanelToProfile<T3GPPanel, T3GPProfile>, &TargetText3GP,
     &DetailLines<T3GPProfile, &Details3GP>},
    {pfAVI, "tsAVI", "AVI", 0, "mnuNewAVIProfile", "New AVI Profile", 0, "New AVI Profile", 0, "ImageAVI", "rbAVI",
     "AVI", "AVI Video Settings", "FORMAT_AVI", 1, "LastAVIProfile", &MakeFormatPanel<pfAVI>,
     &ProfileToPanel<TFormatPanel, TAVIProfile>, &PanelToProfile<TFormatPanel, TAVIProfile>, &FixedText<kAVIText>,
     &DetailLines<TAVIProfile, &DetailsAVI>},
    {pfMPEG, "tsMPEG", "MPEG1/2", 4, "mnuNewMPEGProfile", "New MPEG Profile", 4, "New MPEG Profile", 1, "ImageMPEG",
     "rbMPEG", "MPEG", "MPEG Video Settings", "FORMAT_MPEG", 5, "LastMPEGProfile", &MakeFormatPanel<pfMPEG>,
     &ProfileToPanel<TFormatPanel, TMPEGProfile>, &PanelToProfile<TFormatPanel, TMPEGProfile>, &TargetTextMPEG,
     &DetailLines<TMPEGProfile, &DetailsMPEG>},
    {pfMP4, "tsMP4", "MP4", 3, "mnuNewMP4Profile", "New MP4 Profile", 3, "New MP4 Profile", 5, "ImageMP4", "rbMP4",
     "MP4", "MP4 Video Settings", "FORMAT_MP4", 4, "LastMP4Profile", &MakeFormatPanel<pfMP4>,
     &ProfileToPanel<TFormatPanel, TMP4Profile>, &PanelToProfile<TFormatPanel, TMP4Profile>, &TargetTextMP4,
     &DetailLines<TMP4Profile, &DetailsMP4>},
    {pfWMV, "tsWMV", "WMV", 1, "mnuNewWMVProfile", "New WMV Profile", 1, "New WMV Profile", 2, "ImageWMV", "rbWMV",
     "WMV", "WMV Video Settings", "FORMAT_WMV", 7, "LastWMVProfile", &MakePanel<TWMVPanel>,
     &ProfileToPanel<TWMVPanel, TWMVProfile>, &PanelToProfile<TWMVPanel, TWMVProfile>, &FixedText<kWMVText>,
     &DetailLines<TWMVProfile, &DetailsWMV>},
    {pfReal, "tsReal", "RM/RMVB", 2, "mnuNewRealProfile", "New RealVideo Profile", 2, "New Real Profile", 3,
     "ImageReal", "rbReal", "RMVB", "Real Video Settings", "FORMAT_RM", 6, "LastRealProfile", &MakePanel<TRealPanel>,
     &ProfileToPanel<TRealPanel, TRealProfile>, &PanelToProfile<TRealPanel, TRealProfile>, &FixedText<kRealText>,
     &DetailLines<TRealProfile, &DetailsReal>},
    {pfMOV, "tsMOV", "MOV", 5, "mnuNewMOVProfile", "New MOV Profile", 6, "New MOV Profile", 4, "ImageMov", "rbMOV",
     "MOV", "MOV Video Settings", "FORMAT_MOV", 3, "LastMOVProfile", &MakeFormatPanel<pfMOV>,
     &ProfileToPanel<TFormatPanel, TMOVProfile>, &PanelToProfile<TFormatPanel, TMOVProfile>, &FixedText<kMOVText>,
     &DetailLines<TMOVProfile, &DetailsMOV>},
    {pfFLV, "tsFLV", "FLV", 7, "mnuNewFLVProfile", "New FLV Profile", 7, "New FLV Profile", 7, "ImageFLV", "rbFLV",
     "FLV", "FLV Video Settings", "FORMAT_FLV", 2, "LastFLVProfile", &MakeFormatPanel<pfFLV>,
     &ProfileToPanel<TFormatPanel, TFLVProfile>, &PanelToProfile<TFormatPanel, TFLVProfile>, &FixedText<kFLVText>,
     &DetailLines<TFLVProfile, &DetailsFLV>},
}};

}  // namespace

// The span refers to the constant table itself, so it and pointers to its rows stay valid while
// the program runs.
std::span<const OutputFormatInfo> OutputFormats() { return kOutputFormats; }

// Uses the format's value directly as the row index, so the rows of kOutputFormats must stay in
// the order of the TProfileFormat values. With eight rows, a value of 8 or more gives null, which
// callers have to expect.
const OutputFormatInfo* OutputFormatOf(TProfileFormat format) {
  return format < kOutputFormats.size() ? &kOutputFormats[format] : nullptr;
}

// Lists the rows in the order of one of the table's place numbers, chosen by a pointer to the
// member. By the tile places, for example, 3GP (0) and AVI (1) come first, then FLV (2) and MOV
// (3), and WMV (7) is last.
std::vector<const OutputFormatInfo*> OutputFormatsBy(int OutputFormatInfo::*place) {
  std::vector<const OutputFormatInfo*> rows;
  for (const OutputFormatInfo& row : kOutputFormats) rows.push_back(&row);
  // Only the pointers are sorted, so the table keeps the order that OutputFormatOf needs. The sort
  // is stable: rows with equal places would stay in table order.
  std::stable_sort(rows.begin(), rows.end(),
                   [place](const OutputFormatInfo* a, const OutputFormatInfo* b) { return a->*place < b->*place; });
  return rows;
}

}  // namespace tarnwick
