// The encoder objects' call sequences, replayed.
#include "SessionScript.h"

#include <cmath>

#include "TestPictures.h"

namespace brisklet_test {

// Turns a profile and a source description into the calls that configure, open, feed and end a
// session. EncodeClip runs the whole sequence; tests that need to step in between call Configure,
// Open and FeedClip themselves, in that order. Configure and Open pass on the session's first
// non-zero result, while FeedClip and EncodeClip reduce it to false.
BriskletResult Configure(BriskletEncodeSession& session, const ProfileCalls& profile, const SourceClip& source) {
  BriskletResult result = 0;
  // The argument is evaluated before this runs, so later configuration calls are still made after
  // a failure; only the first non-zero result is kept.
  auto call = [&](BriskletResult each) {
    if (result == 0) result = each;
  };
  // For these two containers the video codec is set before the video parameters, for the others
  // after them.
  const bool mpegOrder = profile.container == "mpeg" || profile.container == "dvd";
  const std::string videoCodec = profile.divx ? "xvid" : profile.video;
  call(session.SetFormat(profile.container.c_str()));
  if (mpegOrder && !videoCodec.empty()) call(session.SetVideoCodec(videoCodec.c_str()));
  if (profile.bitexact) call(session.SetOption("bitexact", "1"));
  if (profile.fixAspect) call(session.SetOption("fix_aspect_ratio", "1"));
  call(session.SetVideoParams(profile.width, profile.height, profile.videoBitrate, profile.framesPerSecond,
                              source.width, source.height, source.format, source.cropLeft, source.cropRight,
                              source.cropTop, source.cropBottom, 0, 0, 0, 0));
  if (!mpegOrder && !videoCodec.empty()) {
    call(session.SetVideoCodec(videoCodec.c_str()));
    if (profile.divx) call(session.SetOption("vcodecTag", "DIVX"));
  }
  const std::string bitrate = std::to_string(profile.videoBitrate);
  // Bounds sets maximum, minimum and buffer size to the bitrate itself, 800000 by default;
  // Tolerance passes half of it, 400000.
  if (profile.rate == RateOptions::Bounds) {
    call(session.SetOption("video_rc_max_rate", bitrate.c_str()));
    call(session.SetOption("video_rc_min_rate", bitrate.c_str()));
    call(session.SetOption("video_rc_buffer_size", bitrate.c_str()));
  } else if (profile.rate == RateOptions::Tolerance) {
    call(session.SetOption("video_bit_rate_tolerance", std::to_string(profile.videoBitrate / 2).c_str()));
  }
  if (!profile.audio.empty()) call(session.SetAudioCodec(profile.audio.c_str()));
  call(session.SetAudioParams(profile.audioRate, profile.audioChannels, profile.audioBitrate, source.sampleRate,
                              source.channels));
  // Extras come last, so an "f" entry replaces the container chosen by the first call.
  for (const auto& [name, value] : profile.extra) {
    call(name == "f" ? session.SetFormat(value.c_str()) : session.SetOption(name.c_str(), value.c_str()));
  }
  return result;
}

BriskletResult Open(BriskletEncodeSession& session, const Tags& tags) {
  const std::pair<const char*, const std::string*> options[] = {{"str_title", &tags.title},
                                                                {"str_author", &tags.author},
                                                                {"str_copyright", &tags.copyright},
                                                                {"str_comment", &tags.comment},
                                                                {"rec_timestamp", &tags.year}};
  // Unlike Configure, this stops at the first refusal, so BeginEncode is not reached. Empty tags
  // are passed on as empty strings.
  for (const auto& [name, value] : options)
    if (BriskletResult result = session.SetOption(name, value->c_str()); result != 0) return result;
  return session.BeginEncode();
}

bool FeedClip(BriskletEncodeSession& session, const SourceClip& source, double seconds, bool withAudio) {
  const std::vector<std::uint8_t> frame = BarFrame(source.format, source.width, source.height);
  const int frames = int(std::lround(seconds * source.framesPerSecond));
  std::int64_t sample = 0;
  for (int i = 0; i < frames; ++i) {
    const double start = i / source.framesPerSecond;
    if (session.EncodeVideo(frame.data(), start) != 0) return false;
    if (!withAudio) continue;
    // The end comes from the frame index, not from adding up rounded lengths, so audio does not
    // drift from the pictures. At 15 frames per second each block has 2940 samples; at 29.97 the
    // first two have 1471 and 1472.
    const std::int64_t end = std::llround((i + 1) / source.framesPerSecond * source.sampleRate);
    const std::vector<std::uint8_t> block = ToneBlock(source.sampleRate, source.channels, sample, int(end - sample));
    if (session.EncodeAudio(block.data(), int(block.size()), double(sample) / source.sampleRate) != 0) return false;
    sample = end;
  }
  return true;
}

bool EncodeClip(const std::string& path, const ProfileCalls& profile, const SourceClip& source, double seconds,
                const Tags& tags) {
  SessionPtr session(Brisklet_CreateEncodeSession(path.c_str()));
  if (!session || Configure(*session, profile, source) != 0 || Open(*session, tags) != 0) return false;
  // Kept in a variable so that EndEncode is called even when feeding failed.
  const bool fed = FeedClip(*session, source, seconds);
  return session->EndEncode() == 0 && fed;
}

}  // namespace brisklet_test
