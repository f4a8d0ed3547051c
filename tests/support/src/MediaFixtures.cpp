// The shared media fixtures: one recipe per file, made with ffmpeg on first use.
#include "testsupport/MediaFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "testsupport/NumberedFrames.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

#include <unistd.h>

namespace testsupport {
namespace {

// Builds media files for tests from a table of recipes and shares them between processes through
// one folder. FixturePath looks in the per-process cache, then in the shared folder, and only then
// calls Make, which works in a scratch folder before the result is renamed into place. Make feeds
// numbered pictures and generated tones to ffmpeg with the recipe's codec arguments, and the
// Finish value selects a last step such as cutting the file or marking a rotation. Failures are
// cached too, so a fixture that cannot be made is tried once per process.
enum class Finish { kNone, kCutToHalf, kText, kRotate };

// Couples the description that tests see with the arguments that make the file. Make takes sizes,
// rates and durations from info, so the two must agree: a codec named in info has to be the one
// that codecArgs selects.
struct Recipe {
  MediaFixtureInfo info;
  std::vector<std::string> codecArgs;  // after the stream maps, before the output
  Finish finish = Finish::kNone;
  bool beep = false;  // BeepToneSource instead of the rising tone
};

// Shortens recipes with one video and one audio stream at 25 frames per second. The frame count
// and the seconds are passed separately and must fit each other, as 100 frames and 4 seconds do.
MediaFixtureInfo Field(MediaFixture id, const char* name, const char* fileName, int frames, double seconds,
                       FixtureVideoStream video, FixtureAudioStream audio, double start = 0, int rotation = 0) {
  MediaFixtureInfo info{id, name, fileName, true, 25, frames, seconds, {video}, {audio}};
  info.startSeconds = start;
  info.rotation = rotation;
  return info;
}

// The extra arguments follow the common ones, so for an option given twice ffmpeg uses the
// caller's value.
std::vector<std::string> H264(std::vector<std::string> more) {
  std::vector<std::string> args = {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

using V = FixtureVideoStream;
using A = FixtureAudioStream;
using M = MediaFixture;

// Picture n sits at n / rate in every file: the AVI recipes keep the muxer from shifting the
// pictures to make room for the MP3 encoder's delay.
const std::vector<Recipe>& Recipes() {
  // Built once on first use and never changed, so references into it stay valid for the rest of
  // the process. The order matters: MediaFixtures stops after kTextFile, so a recipe added below
  // that entry is reachable by its id but does not appear in that list.
  static const std::vector<Recipe> recipes = {
      {{M::kAvi, "avi", "clip.avi", true, 25, 100, 4, {V{128, 96, "mpeg4"}}, {A{44100, 2, "mp3"}}},
       {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "libmp3lame", "-b:a", "128k", "-avoid_negative_ts", "disabled"}},
      {{M::kMp4, "mp4", "clip.mp4", true, 25, 100, 4, {V{128, 96, "mpeg4"}}, {A{44100, 2, "aac"}}},
       {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "aac", "-b:a", "128k"}},
      {{M::kMkv, "mkv", "clip.mkv", true, 25, 100, 4, {V{128, 96, "h264"}}, {A{48000, 2, "vorbis"}}},
       {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p", "-c:a", "libvorbis"}},
      {{M::kFlv, "flv", "clip.flv", true, 25, 50, 2, {V{128, 96, "flv1"}}, {A{22050, 1, "mp3"}}},
       {"-c:v", "flv", "-q:v", "3", "-c:a", "libmp3lame", "-b:a", "64k"}},
      {{M::kMpeg, "mpeg", "clip.mpg", true, 25, 50, 2, {V{128, 96, "mpeg1video"}}, {A{44100, 2, "mp2"}}},
       {"-c:v", "mpeg1video", "-q:v", "3", "-c:a", "mp2", "-b:a", "192k", "-f", "mpeg"}},
      {{M::kWmv, "wmv", "clip.wmv", true, 25, 50, 2, {V{128, 96, "wmv2"}}, {A{44100, 2, "wmav2"}}},
       {"-c:v", "wmv2", "-q:v", "3", "-c:a", "wmav2", "-b:a", "128k"}},
      {{M::k3gp, "3gp", "clip.3gp", true, 25, 50, 2, {V{128, 96, "h263"}}, {A{8000, 1, "amr_nb"}}},
       {"-c:v", "h263", "-q:v", "3", "-c:a", "libopencore_amrnb", "-b:a", "12.2k"}},
      {{M::kMultiStream, "multi_stream", "multi.mkv", true, 25, 50, 2, {V{160, 120, "mpeg4"}, V{96, 64, "mpeg4"}},
        {A{44100, 2, "aac"}, A{22050, 1, "mp3"}}},
       {"-c:v", "mpeg4", "-q:v", "3", "-c:a:0", "aac", "-c:a:1", "libmp3lame", "-b:a:1", "64k"}},
      {{M::kSixChannels, "six_channels", "six.mp4", true, 25, 50, 2, {V{128, 96, "mpeg4"}}, {A{48000, 6, "aac"}}},
       {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "aac", "-b:a", "256k"}},
      {{M::kAudioOnly, "audio_only", "tone.m4a", true, 0, 0, 4, {}, {A{44100, 2, "aac"}}},
       {"-c:a", "aac", "-b:a", "128k"}},
      {{M::kVideoOnly, "video_only", "silent.mp4", true, 25, 50, 2, {V{128, 96, "h264"}}, {}},
       {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p"}},
      {{M::kAnamorphic, "anamorphic", "anamorphic.mkv", true, 25, 5, 0.2, {V{720, 576, "mpeg4"}}, {}},
       {"-c:v", "mpeg4", "-q:v", "5", "-aspect", "16:9"}},
      {{M::kOddSize, "odd_size", "odd.mkv", true, 25, 25, 1, {V{99, 75, "ffv1"}}, {}}, {"-c:v", "ffv1"}},
      {{M::kTruncatedMp4, "truncated_mp4", "truncated.mp4", false, 25, 100, 4, {V{128, 96, "mpeg4"}},
        {A{44100, 2, "aac"}}},
       {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "aac", "-b:a", "128k"},
       Finish::kCutToHalf},
      {{M::kTruncatedAvi, "truncated_avi", "truncated.avi", true, 25, 100, 4, {V{128, 96, "mpeg4"}},
        {A{44100, 2, "mp3"}}},
       {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "libmp3lame", "-b:a", "128k", "-avoid_negative_ts", "disabled"},
       Finish::kCutToHalf},
      {{M::kTextFile, "text_file", "notes.txt", false, 0, 0, 0, {}, {}}, {}, Finish::kText},
      {Field(M::kTsKeyEverySecond, "ts_key_every_second", "keys.ts", 100, 4, V{128, 96, "h264"}, A{48000, 2, "aac"}),
       H264({"-g", "25", "-x264-params", "scenecut=0", "-c:a", "aac", "-f", "mpegts"}), Finish::kNone, true},
      {Field(M::kTsOneKey, "ts_one_key", "onekey.ts", 100, 4, V{128, 96, "h264"}, A{48000, 2, "aac"}),
       H264({"-g", "1000", "-x264-params", "scenecut=0", "-c:a", "aac", "-f", "mpegts"}), Finish::kNone, true},
      {Field(M::kPsAt10, "ps_at_10", "at10.mpg", 100, 4, V{128, 96, "mpeg2video"}, A{48000, 2, "mp2"}, 10),
       {"-c:v", "mpeg2video", "-q:v", "3", "-c:a", "mp2", "-b:a", "192k", "-output_ts_offset", "10", "-f", "mpeg"},
       Finish::kNone, true},
      {Field(M::kMp4At10, "mp4_at_10", "at10.mp4", 100, 4, V{128, 96, "h264"}, A{48000, 2, "aac"}, 10),
       H264({"-c:a", "aac", "-output_ts_offset", "10"}), Finish::kNone, true},
      {Field(M::kMkvAt10, "mkv_at_10", "at10.mkv", 100, 4, V{128, 96, "h264"}, A{48000, 2, "vorbis"}, 10),
       H264({"-c:a", "libvorbis", "-output_ts_offset", "10"}), Finish::kNone, true},
      {Field(M::kMp4EmptyEdit30, "mp4_empty_edit_30", "edit30.mp4", 50, 2, V{128, 96, "h264"}, A{48000, 2, "aac"}, 30),
       H264({"-c:a", "aac", "-output_ts_offset", "30"}), Finish::kNone, true},
      {Field(M::kWide, "wide", "wide.mp4", 50, 2, V{192, 108, "h264"}, A{48000, 2, "aac"}), H264({"-c:a", "aac"}),
       Finish::kNone, true},
      {Field(M::kRotated90, "rotated_90", "rot90.mp4", 50, 2, V{128, 96, "h264"}, A{48000, 2, "aac"}, 0, 90),
       H264({"-c:a", "aac"}), Finish::kRotate, true},
      {Field(M::kRotated270, "rotated_270", "rot270.mp4", 50, 2, V{128, 96, "h264"}, A{48000, 2, "aac"}, 0, 270),
       H264({"-c:a", "aac"}), Finish::kRotate, true},
      {Field(M::kDnxhr, "dnxhr", "dnxhr.mov", 25, 1, V{256, 144, "dnxhd"}, A{48000, 2, "pcm_s16le"}),
       {"-c:v", "dnxhd", "-profile:v", "dnxhr_sq", "-pix_fmt", "yuv422p", "-c:a", "pcm_s16le"}, Finish::kNone, true},
      {Field(M::kMjpegFullRange, "mjpeg_full_range", "camera.avi", 50, 2, V{128, 96, "mjpeg"},
             A{48000, 2, "pcm_s16le"}),
       {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-q:v", "2", "-c:a", "pcm_s16le"}, Finish::kNone, true},
      {Field(M::kCutMp4, "cut_mp4", "cut.mp4", 100, 4, V{128, 96, "h264"}, A{48000, 2, "aac"}),
       H264({"-c:a", "aac", "-movflags", "+faststart"}), Finish::kCutToHalf, true},
      {Field(M::kPsChroma422, "ps_chroma_422", "chroma422.mpg", 25, 1, V{128, 96, "mpeg2video"}, A{48000, 2, "mp2"}),
       {"-c:v", "mpeg2video", "-pix_fmt", "yuv422p", "-q:v", "3", "-c:a", "mp2", "-b:a", "192k", "-f", "mpeg"},
       Finish::kNone, true},
      {Field(M::kH263Cif, "h263_cif", "cif.3gp", 50, 2, V{352, 288, "h263"}, A{8000, 1, "amr_nb"}),
       {"-c:v", "h263", "-q:v", "3", "-aspect", "4:3", "-c:a", "libopencore_amrnb", "-b:a", "12.2k"}, Finish::kNone,
       true},
  };
  return recipes;
}

// Returns a reference into the static table. An enum value without a recipe is a programming error
// and throws, unlike a failed ffmpeg run, which is reported as text.
const Recipe& RecipeOf(MediaFixture fixture) {
  for (const Recipe& recipe : Recipes())
    if (recipe.info.id == fixture) return recipe;
  throw std::logic_error("unknown media fixture");
}

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Writes the finished fixture to path and keeps its intermediate files in folder, which must end
// with a slash because names are appended directly. On failure it fills error, which must not be
// null, and returns false.
bool Make(const Recipe& recipe, const std::string& folder, const std::string& path, std::string* error) {
  const MediaFixtureInfo& info = recipe.info;
  // Text needs no ffmpeg, so this fixture can be made even where ffmpeg is missing.
  if (recipe.finish == Finish::kText) {
    WriteFile(path, "Shopping list\n- milk\n- bread\n\nThis file holds no pictures and no sound.\n");
    return true;
  }
  std::vector<std::string> args;
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.6f", info.framesPerSecond);
  // Inputs are added with video first and audio after, an order on which the mapping below relies.
  // The stream index in the raw file's name keeps two video streams of one fixture apart.
  for (size_t i = 0; i < info.video.size(); ++i) {
    const FixtureVideoStream& video = info.video[i];
    const std::string raw = folder + info.name + "_" + std::to_string(i) + ".yuv";
    if (!WriteNumberedFrames(raw, video.width, video.height, info.frameCount)) {
      *error = "cannot write " + raw;
      return false;
    }
    // Raw video has no header, so format, size and rate must come before the -i they describe.
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", Size(video.width, video.height), "-r",
                             rate, "-i", raw});
  }
  for (const FixtureAudioStream& audio : info.audio) {
    const std::string tone = recipe.beep ? BeepToneSource(audio.sampleRate, audio.channels, info.seconds)
                                         : NumberedToneSource(audio.sampleRate, audio.channels, info.seconds);
    // The lavfi input generates the tone inside ffmpeg, so no sound file is needed.
    args.insert(args.end(), {"-f", "lavfi", "-i", tone});
  }
  // Without explicit maps ffmpeg would pick one video and one audio stream. With them, input i
  // becomes output stream i: multi_stream has pictures in inputs 0 and 1 and sound in 2 and 3, so
  // -c:a:1 applies to input 3.
  const size_t inputs = info.video.size() + info.audio.size();
  for (size_t i = 0; i < inputs; ++i) args.insert(args.end(), {"-map", std::to_string(i)});
  args.insert(args.end(), recipe.codecArgs.begin(), recipe.codecArgs.end());
  // These finishes need a complete file to start from, so ffmpeg writes it under another name
  // first. "whole_" goes in front because ffmpeg picks the container from the extension, which has
  // to stay at the end.
  const bool twoSteps = recipe.finish == Finish::kCutToHalf || recipe.finish == Finish::kRotate;
  const std::string made = twoSteps ? folder + "whole_" + info.fileName : path;
  args.push_back(made);
  std::string errors;
  const bool ok = RunFfmpeg(args, &errors);
  // The raw pictures are removed before the result is checked, so a failed run does not leave them
  // behind either.
  for (size_t i = 0; i < info.video.size(); ++i)
    std::filesystem::remove(folder + info.name + "_" + std::to_string(i) + ".yuv");
  if (!ok) {
    *error = "ffmpeg could not make " + info.fileName + ": " + errors;
    return false;
  }
  if (recipe.finish == Finish::kRotate) {
    // The pictures stay as stored; the container says how to turn them (a display matrix).
    const bool turned = RunFfmpeg({"-i", made, "-map", "0", "-c", "copy", "-metadata:s:v:0",
                                   "rotate=" + std::to_string(info.rotation), path},
                                  &errors);
    std::filesystem::remove(made);
    if (!turned) {
      *error = "ffmpeg could not turn " + info.fileName + ": " + errors;
      return false;
    }
  }
  // Keeps the first half of the bytes, rounded down. What survives depends on the layout: with
  // +faststart the MP4 index sits at the front and remains, while without it the index is written
  // last and is lost.
  if (recipe.finish == Finish::kCutToHalf) {
    const std::string whole = ReadFile(made);
    WriteFile(path, whole.substr(0, whole.size() / 2));
    std::filesystem::remove(made);
  }
  return true;
}

// Raise when the pictures, tones or recipes change, so that no stale shared fixture is used.
constexpr int kFixtureVersion = 2;

// The mutex guards both maps. A fixture gets an entry in paths once its file is in place, or in
// errors once making it has failed, and later calls reuse that outcome.
struct Cache {
  std::mutex mutex;
  std::map<MediaFixture, std::string> paths;
  std::map<MediaFixture, std::string> errors;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Every test case runs in a process of its own, so fixtures are shared between processes in one
// folder below the temporary folder, named after the recipes. Each file is made in a private folder
// and renamed into place, so a reader never sees a half-written fixture.
std::string SharedFolder() {
  // The key covers file names, frame counts, finishes and codec arguments. Picture sizes, audio
  // rates, durations, rotation and the beep flag are not in it, so a change to those alone needs a
  // higher kFixtureVersion to get a new folder.
  std::string key = std::to_string(kFixtureVersion);
  for (const Recipe& recipe : Recipes()) {
    key += recipe.info.fileName + std::to_string(recipe.info.frameCount) + std::to_string(int(recipe.finish));
    for (const std::string& arg : recipe.codecArgs) key += arg;
  }
  char name[96];
  // The user id gives each user a separate folder, so one does not depend on write access to
  // another's. The longest result is 45 characters, well within the buffer.
  std::snprintf(name, sizeof name, "tarnwick-fixtures-%u-%016zx", unsigned(::getuid()), std::hash<std::string>{}(key));
  const std::string folder = (std::filesystem::temp_directory_path() / name).string() + "/";
  // A folder that already exists is the normal case and no error. If it really cannot be created,
  // the rename in FixturePath fails and reports it.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace

// Copies the descriptions once, up to and including the text file, which is pushed before the loop
// breaks.
const std::vector<MediaFixtureInfo>& MediaFixtures() {
  static const std::vector<MediaFixtureInfo> all = [] {
    std::vector<MediaFixtureInfo> infos;
    for (const Recipe& recipe : Recipes()) {
      infos.push_back(recipe.info);
      if (recipe.info.id == MediaFixture::kTextFile) break;
    }
    return infos;
  }();
  return all;
}

const MediaFixtureInfo& DescribeFixture(MediaFixture fixture) { return RecipeOf(fixture).info; }

// Returns an empty string on failure and stores the reason if error is given. The lock is held
// while the file is made, so a second thread asking for any fixture waits instead of making the
// same one twice.
std::string FixturePath(MediaFixture fixture, std::string* error) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  if (auto found = cache.paths.find(fixture); found != cache.paths.end()) return found->second;
  if (auto failed = cache.errors.find(fixture); failed != cache.errors.end()) {
    if (error) *error = failed->second;
    return {};
  }
  // Initialised on the first call that gets past the cache, so the folder is not created before a
  // fixture is needed.
  static const std::string shared = SharedFolder();
  const Recipe& recipe = RecipeOf(fixture);
  const std::string path = shared + recipe.info.fileName;
  std::error_code ignored;
  // Another process may have made the file already. Two processes can also both find it missing;
  // each then makes its own copy and the later rename replaces the earlier file.
  if (!std::filesystem::exists(path, ignored)) {
    TempDir scratch;
    const std::string made = scratch / recipe.info.fileName;
    std::string reason;
    if (!Make(recipe, scratch.path(), made, &reason)) {
      cache.errors[fixture] = reason;
      if (error) *error = reason;
      return {};
    }
    // A rename within one filesystem is atomic but cannot cross to another, so the scratch and
    // shared folders must lie on the same one. Success clears the error code, so a value left by
    // exists does not count as a failure here.
    std::filesystem::rename(made, path, ignored);
    if (ignored) {
      cache.errors[fixture] = "cannot place " + path + ": " + ignored.message();
      if (error) *error = cache.errors[fixture];
      return {};
    }
  }
  cache.paths[fixture] = path;
  return path;
}

// For use inside a test: a failure is recorded with its reason, but the test goes on with an empty
// path because EXPECT does not stop it.
std::string Fixture(MediaFixture fixture) {
  std::string error;
  std::string path = FixturePath(fixture, &error);
  EXPECT_FALSE(path.empty()) << error;
  return path;
}

}  // namespace testsupport
