// The media files that decoder, conversion and probe tests share: made with the ffmpeg
// command-line tool on first use and kept for the rest of the test process in one temporary
// folder. Pictures carry their frame number (NumberedFrames.h), numbered from 0 at 0 s; the
// tone rises in pitch each second.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

enum class MediaFixture {
  kAvi,           // MPEG-4 part 2 + MP3, 4 s
  kMp4,           // MPEG-4 part 2 + AAC, 4 s
  kMkv,           // H.264 with B-frames + Vorbis, 4 s
  kFlv,           // Sorenson H.263 + MP3 mono, 2 s
  kMpeg,          // MPEG-1 video + MP2 in a program stream, 2 s
  kWmv,           // Windows Media Video 8 + Audio 2, 2 s
  k3gp,           // H.263 + AMR-NB, 2 s
  kMultiStream,   // two video streams of different sizes, two audio streams, 2 s
  kSixChannels,   // 5.1 audio beside video, 2 s
  kAudioOnly,     // AAC, 4 s
  kVideoOnly,     // H.264, 2 s
  kAnamorphic,    // 720 x 576 stored, shown at 16:9, 0.2 s
  kOddSize,       // 99 x 75, lossless, 1 s
  kTruncatedMp4,  // index at the end, cut to half its size: no reader can use it
  kTruncatedAvi,  // cut to half its size: readable up to the cut
  kTextFile,      // plain text, not media
  // Sources met in the field. Each beeps at every whole second (BeepToneSource).
  kTsKeyEverySecond,  // H.264 with a key frame every 25 pictures + AAC in an MPEG transport stream, 4 s
  kTsOneKey,          // the same with the first picture the only key frame
  kPsAt10,            // MPEG-2 + MP2 in a program stream whose time stamps start at 10 s, 4 s
  kMp4At10,           // H.264 + AAC in MP4 starting at 10 s (an empty edit in front), 4 s
  kMkvAt10,           // H.264 + Vorbis in Matroska starting at 10 s, 4 s
  kMp4EmptyEdit30,    // H.264 + AAC in MP4 behind an empty edit of 30 s, 2 s
  kWide,              // 192 x 108, square pixels (16:9), H.264 + AAC in MP4, 2 s
  kRotated90,         // 128 x 96 stored, shown turned 90 degrees clockwise (a phone's portrait video), 2 s
  kRotated270,        // the same turned 270 degrees
  kDnxhr,             // DNxHR SQ (4:2:2) 256 x 144 + PCM in MOV, 1 s
  kMjpegFullRange,    // full-range (JPEG) MJPEG + PCM in AVI, as cameras write it, 2 s
  kCutMp4,            // MP4 with its index in front, cut to half: the index promises 4 s, the data holds 2
  kPsChroma422,       // MPEG-2 of the 4:2:2 profile + MP2 in a program stream, as studios write it, 1 s
  kH263Cif,           // H.263 at CIF size with its 12:11 pixels (4:3) + AMR-NB in 3GP, as phones wrote it, 2 s
};

struct FixtureVideoStream {
  int width = 0;
  int height = 0;
  std::string codec;  // FFmpeg's codec name, as a probe reports it
};

struct FixtureAudioStream {
  int sampleRate = 0;
  int channels = 0;
  std::string codec;
};

struct MediaFixtureInfo {
  MediaFixture id;
  std::string name;      // short, for test names: "avi", "multi_stream"
  std::string fileName;  // with the extension that the container goes by
  bool readable = true;  // false: a decoder must refuse it
  double framesPerSecond = 0;
  int frameCount = 0;    // pictures written (before any cut); 0 without video
  double seconds = 0;    // nominal length (before any cut)
  std::vector<FixtureVideoStream> video;
  std::vector<FixtureAudioStream> audio;
  double startSeconds = 0;  // the first time stamp in the file
  int rotation = 0;         // clockwise turn that shows the pictures upright
};

// Test parameters print as the fixture's name.
inline void PrintTo(const MediaFixtureInfo& info, std::ostream* out) { *out << info.name; }

// Every fixture up to kTextFile, in the order of MediaFixture: what every decoder test runs over.
// The sources met in the field after it have tests of their own.
const std::vector<MediaFixtureInfo>& MediaFixtures();
const MediaFixtureInfo& DescribeFixture(MediaFixture fixture);

// The fixture's file, made on first use (safe from several threads). Empty, with the reason in
// *error when given, when ffmpeg could not make it.
std::string FixturePath(MediaFixture fixture, std::string* error = nullptr);
// The same, failing the running test with the reason when ffmpeg could not make it.
std::string Fixture(MediaFixture fixture);

}  // namespace testsupport
