// The job's settings: the trim span every reader goes through, and the encoder request that the
// settings make over a run's source, case by case.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Decoder.h"
#include "engine/JobSettings.h"

namespace {

// A 640 x 480 IYUV video at 25 fps, shown at 4:3, with stereo sound at 44.1 kHz.
TRunSource Clip() {
  // 640 x 480 at 4:3 means square pixels, so the aspect expected after a crop is simply the kept
  // width over the kept height. Each case changes only the fields it is about.
  TRunSource source;
  source.HasVideo = true;
  source.Width = 640;
  source.Height = 480;
  source.FormatCode = vfIYUV;
  source.FramesPerSecond = 25;
  source.AspectNumerator = 4;
  source.AspectDenominator = 3;
  source.HasAudio = true;
  source.SampleRate = 44100;
  source.Channels = 2;
  return source;
}

struct RequestCase {
  const char* name;
  // Changes the default settings and the clip in place before the request is made. The lambdas in
  // the table capture nothing, so they convert to this plain function pointer.
  void (*arrange)(TJobSettings& settings, TRunSource& source);
  bool noAudio;
  // Three outcomes are kept apart: a ratio, an empty string when bars fill up the frame, and no
  // value when no aspect can be given.
  std::optional<std::string> frameAspect;
};

// In the crop cases, 80 off each side leaves 480 x 480, hence 1:1, while 240 off the top and the
// bottom uses up all 480 lines and leaves no picture to have an aspect.
const RequestCase kRequestCases[] = {
    {"the source's aspect of the whole frame", [](TJobSettings&, TRunSource&) {}, false, "4:3"},
    {"the user's aspect before all", [](TJobSettings& s, TRunSource&) {
       // Both are set, to show that the user's ratio wins over the empty string that
       // FixAspectRatio gives alone.
       s.AspectRatio = "16:9";
       s.FixAspectRatio = true;
     }, false, "16:9"},
    {"square pixels for a frame with bars", [](TJobSettings& s, TRunSource&) { s.FixAspectRatio = true; }, false, ""},
    {"the kept area's aspect after a crop", [](TJobSettings& s, TRunSource&) { s.CropLeft = s.CropRight = 80; }, false,
     "1:1"},
    {"none when the crop keeps nothing", [](TJobSettings& s, TRunSource&) { s.CropTop = s.CropBottom = 240; }, false,
     std::nullopt},
    {"none when the source's aspect is unknown", [](TJobSettings&, TRunSource& v) { v.AspectNumerator = 0; }, false,
     std::nullopt},
    {"none for the blank picture of a source without video", [](TJobSettings& s, TRunSource& v) {
       // FixAspectRatio alone would give an empty string; without video there must be no value at
       // all.
       v.HasVideo = false;
       s.FixAspectRatio = true;
     }, false, std::nullopt},
    {"no sound when the user turns it off", [](TJobSettings& s, TRunSource&) { s.NoAudio = true; }, true, "4:3"},
    {"no sound when the source has none", [](TJobSettings&, TRunSource& v) { v.HasAudio = false; }, true, "4:3"},
};

TEST(MakeEncoderRequest, CarriesTheSourceTheCropTheAspectAndTheTags) {
  for (const RequestCase& each : kRequestCases) {
    SCOPED_TRACE(each.name);
    // Made afresh for each case, so that one case's changes do not reach the next.
    TJobSettings settings;
    settings.Tags = {"Title", "Author", "Copyright", "Comment", "1999"};
    TRunSource source = Clip();
    each.arrange(settings, source);
    const TEncoderRequest request = MakeEncoderRequest(settings, source);
    EXPECT_EQ(request.NoAudio, each.noAudio);
    EXPECT_EQ(request.FrameAspect, each.frameAspect);
    // The size is the source's before the crop; the crop travels beside it in fields of its own.
    EXPECT_EQ(request.SourceWidth, source.Width);
    EXPECT_EQ(request.SourceHeight, source.Height);
    EXPECT_EQ(request.SourceFormat, source.FormatCode);
    EXPECT_EQ(request.SourceFrameRate, source.FramesPerSecond);
    EXPECT_EQ(request.SourceSampleRate, source.SampleRate);
    EXPECT_EQ(request.SourceChannels, source.Channels);
    EXPECT_EQ(request.CropLeft, settings.CropLeft);
    EXPECT_EQ(request.CropRight, settings.CropRight);
    EXPECT_EQ(request.CropTop, settings.CropTop);
    EXPECT_EQ(request.CropBottom, settings.CropBottom);
    EXPECT_EQ(request.FixAspect, settings.FixAspectRatio);
    EXPECT_EQ(request.Tags.Title, "Title");
    EXPECT_EQ(request.Tags.Year, "1999");
    EXPECT_EQ(request.OutputFile, "") << "the job names the file it writes";
  }
}

// The crop scales the aspect by the share kept of each side: 16 x 717 x 576 to 11 x 720 x 575,
// which shortens by 144 to 45888:31625. Both terms are still too large, and a tenth of each,
// rounded, is 4589:3163.
TEST(MakeEncoderRequest, ShortensTheAspectOfAnOddCropToTermsBelowTenThousand) {
  TRunSource source = Clip();
  source.Width = 720;
  source.Height = 576;
  source.AspectNumerator = 16;
  source.AspectDenominator = 11;
  TJobSettings settings;
  settings.CropLeft = 3;
  settings.CropTop = 1;
  // 16:11 over the 717 x 575 kept of 720 x 576 is 45888:31625.
  EXPECT_EQ(MakeEncoderRequest(settings, source).FrameAspect, "4589:3163");
}

// The trim as set, whether it counts as a trim, and the span it must give over the file's length.
struct TrimCase {
  double start, end;
  bool trimmed;
  double spanStart, spanEnd;
};

// Setting either end makes it a trim. An unset start is read as 0 and an unset end as the
// duration: 2.5 with no end over 10 s gives 2.5 to 10, a length of 7.5.
TEST(JobSettingsTrim, AnEndNotSetIsTheFilesEnd) {
  constexpr double kDuration = 10;
  const TrimCase cases[] = {
      {TJobSettings::kNotSet, TJobSettings::kNotSet, false, 0, 10},
      {2.5, TJobSettings::kNotSet, true, 2.5, 10},
      {TJobSettings::kNotSet, 4, true, 0, 4},
      {1, 4, true, 1, 4},
      {0, TJobSettings::kNotSet, true, 0, 10},  // a start at 0 is set, and the same span
  };
  for (const TrimCase& each : cases) {
    SCOPED_TRACE(testing::Message() << each.start << " to " << each.end);
    TJobSettings settings;
    settings.TrimStart = each.start;
    settings.TrimEnd = each.end;
    EXPECT_EQ(settings.IsTrimmed(), each.trimmed);
    const TTrimSpan span = settings.TrimSpan(kDuration);
    // Exact comparison works because the ends are passed through or filled in, not computed, and
    // these values and their differences are exact in binary.
    EXPECT_EQ(span.Start, each.spanStart);
    EXPECT_EQ(span.End, each.spanEnd);
    EXPECT_EQ(span.Length(), each.spanEnd - each.spanStart);
  }
}

}  // namespace
