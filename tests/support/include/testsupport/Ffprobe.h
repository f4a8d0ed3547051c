// What an independent tool sees in a media file: ffprobe's view of the container and streams.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ProbedStream {
  std::map<std::string, std::string> fields;  // ffprobe's stream keys: codec_name, width, ...
  std::map<std::string, std::string> tags;    // stream tags, lower-case keys
  std::string get(const std::string& key) const;
  int getInt(const std::string& key) const;
  double getDouble(const std::string& key) const;  // 0 when absent or "N/A"
};

struct ProbedFile {
  bool ok = false;                           // ffprobe read the file
  std::map<std::string, std::string> format; // format_name, duration, size, ...
  std::map<std::string, std::string> tags;   // container tags, lower-case keys
  std::vector<ProbedStream> streams;
  const ProbedStream* firstOfType(const std::string& codecType) const;  // "video" or "audio"
  int countOfType(const std::string& codecType) const;
};

ProbedFile Ffprobe(const std::string& path);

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

}  // namespace testsupport
