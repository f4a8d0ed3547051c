// What an independent tool sees in a media file: ffprobe's view of the container and streams.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ProbedStream {
  std::map<std::string, std::string> fields;  // ffprobe's stream keys: codec_name, width, ...
  std::map<std::string, std::string> tags;    // stream tags, lower-case keys
  std::string get(const std::string& key) const;
  int getInt(const std::string& key) const;
  // A number, or a rate ("30000/1001") or ratio ("12:11") as its quotient; 0 when absent, "N/A"
  // or over a zero.
  double getDouble(const std::string& key) const;
};

// One packet's time as ffprobe lists it with the streams.
struct ProbedPacketTime {
  int streamIndex = -1;
  double ptsTime = 0;
  double durationTime = 0;
};

struct ProbedFile {
  bool ok = false;                           // ffprobe read the file
  std::map<std::string, std::string> format; // format_name, duration, size, ...
  std::map<std::string, std::string> tags;   // container tags, lower-case keys
  std::vector<ProbedStream> streams;
  std::vector<ProbedPacketTime> packets;     // only with ProbeDepth::kFramesAndPackets
  const ProbedStream* firstOfType(const std::string& codecType) const;  // "video" or "audio"
  int countOfType(const std::string& codecType) const;
  // Seconds of the first stream of the type, from its first packet's start to its last packet's
  // end (kFramesAndPackets); 0 without such a stream or packets.
  double packetSeconds(const std::string& codecType) const;
};

enum class ProbeDepth {
  kHeaders,           // format and streams
  kFramesAndPackets,  // also every packet's time, and each stream's decoded frames (nb_read_frames)
};

// One ffprobe run per call: starting it costs far more than reading a small file, so a test that
// needs frames or packets asks for them in the same run.
ProbedFile Ffprobe(const std::string& path, ProbeDepth depth = ProbeDepth::kHeaders);

// One packet as ffprobe lists it.
struct ProbedPacket {
  int streamIndex = -1;
  std::string codecType;  // "video" or "audio"
  double ptsTime = 0;
  long long position = -1;  // byte offset of the packet's data in the file; -1 when unknown
  int size = 0;
  bool keyFrame = false;
};

// Every packet of the file in file order.
std::vector<ProbedPacket> FfprobePackets(const std::string& path);

// Decodes one video stream (0 = the first) with ffmpeg to raw frames of the given pixel format
// ("yuv420p", "bgr24", ...) and size, frameBytes each.
std::vector<std::string> DecodeRawFrames(const std::string& path, const std::string& pixelFormat, int width,
                                         int height, size_t frameBytes, int videoStream = 0);

// Decodes the first video stream to raw gray (Y) frames of the stream's size, one string per frame.
std::vector<std::string> DecodeLumaFrames(const std::string& path, int width, int height, int maxFrames = 100000);

struct DecodedLumaAndSound {
  std::vector<std::string> frames;   // as DecodeLumaFrames gives them
  std::vector<std::int16_t> samples; // the first audio stream, mono, signed 16-bit
};

// DecodeLumaFrames and the first audio stream at `sampleRate` in one ffmpeg run (a second run
// only for a file that lacks one of the two streams).
DecodedLumaAndSound DecodeLumaAndSound(const std::string& path, int width, int height, int sampleRate);

}  // namespace testsupport
