// ffprobe's flat key=value output parsed into streams, format and tags.
#include "testsupport/Ffprobe.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/AsciiCase.h"

namespace testsupport {
namespace {

// Runs ffprobe and ffmpeg through RunProcess and turns their text or raw bytes into structures
// that tests can compare. Ffprobe fills a ProbedFile from key=value lines, and the lookup methods
// of ProbedStream and ProbedFile then answer from it without another run. FfprobePackets lists
// packets with position, size and key flag from a run of its own. The decoders have ffmpeg write
// bare pictures and samples without headers, so the caller's sizes must match the bytes by which
// SplitFrames cuts them.
std::string Unquote(std::string value) {
  // The size check keeps a lone quote, which is both front and back, from being cut. Escapes
  // inside the quotes stay as they are.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

// Cuts on fixed offsets and drops a partial frame at the end: 250 bytes in frames of 100 give two
// frames.
std::vector<std::string> SplitFrames(const std::string& bytes, size_t frameBytes) {
  std::vector<std::string> frames;
  // With a step of zero the loop below would never advance.
  if (frameBytes == 0) return frames;
  for (size_t offset = 0; offset + frameBytes <= bytes.size(); offset += frameBytes)
    frames.push_back(bytes.substr(offset, frameBytes));
  return frames;
}

// The "gray" format stores one byte per pixel, so a frame takes width * height bytes. The
// passthrough option keeps ffmpeg from repeating or dropping pictures to hold a constant rate, and
// the final "-" sends them to standard output.
std::vector<std::string> LumaArguments(const std::string& path, int width, int height, int maxFrames) {
  return {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0", "-vsync", "passthrough",
          "-frames:v", std::to_string(maxFrames), "-f", "rawvideo", "-pix_fmt", "gray",
          "-s", std::to_string(width) + "x" + std::to_string(height), "-"};
}

// The output options that write the first audio stream as mono signed 16-bit samples.
std::vector<std::string> SoundArguments(int sampleRate, const std::string& output) {
  return {"-map", "0:a:0", "-ac", "1", "-ar", std::to_string(sampleRate), "-f", "s16le", output};
}

// An odd last byte is dropped, so 5 bytes give 2 samples. The bytes are copied in host order,
// which matches s16le on a little-endian machine.
std::vector<std::int16_t> Samples(const std::string& bytes) {
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

}  // namespace

// A missing key and an empty value look the same to the caller; the numeric getters turn both into
// 0.
std::string ProbedStream::get(const std::string& key) const {
  auto it = fields.find(key);
  return it == fields.end() ? std::string() : it->second;
}

int ProbedStream::getInt(const std::string& key) const { return std::atoi(get(key).c_str()); }

// "30000/1001" gives about 29.97, while "0/0" gives 0 instead of dividing by zero.
double ProbedStream::getDouble(const std::string& key) const {
  const std::string value = get(key);
  // Rates come as "30000/1001", aspect ratios as "12:11".
  const auto split = value.find_first_of("/:");
  if (split != std::string::npos) {
    const double denominator = std::atof(value.substr(split + 1).c_str());
    return denominator == 0 ? 0 : std::atof(value.substr(0, split).c_str()) / denominator;
  }
  return std::atof(value.c_str());
}

// The pointer leads into the streams vector, so it is valid only while that vector is neither
// resized nor destroyed.
const ProbedStream* ProbedFile::firstOfType(const std::string& codecType) const {
  for (const ProbedStream& stream : streams)
    if (stream.get("codec_type") == codecType) return &stream;
  return nullptr;
}

int ProbedFile::countOfType(const std::string& codecType) const {
  return int(std::count_if(streams.begin(), streams.end(),
                           [&](const ProbedStream& s) { return s.get("codec_type") == codecType; }));
}

// Measures from the first listed packet of the stream to the latest packet end, so a start offset
// does not count: packets from 10.0 whose last end is 14.0 give 4. It needs a ProbedFile read with
// kFramesAndPackets, since packet times are not requested otherwise.
double ProbedFile::packetSeconds(const std::string& codecType) const {
  const ProbedStream* stream = firstOfType(codecType);
  if (!stream) return 0;
  const int index = stream->getInt("index");
  double first = 0, end = 0;
  bool any = false;
  for (const ProbedPacketTime& packet : packets) {
    if (packet.streamIndex != index) continue;
    if (!any) first = packet.ptsTime;
    any = true;
    // The maximum is needed because packets are stored in decoding order, where the last one
    // listed need not be the last one shown.
    end = std::max(end, packet.ptsTime + packet.durationTime);
  }
  return any ? end - first : 0;
}

ProbedFile Ffprobe(const std::string& path, ProbeDepth depth) {
  ProbedFile file;
  std::vector<std::string> argv{"ffprobe", "-v", "error", "-show_format", "-show_streams"};
  if (depth == ProbeDepth::kFramesAndPackets)
    argv.insert(argv.end(), {"-count_frames", "-show_entries", "packet=stream_index,pts_time,duration_time"});
  argv.insert(argv.end(), {"-of", "flat", path});
  ProcessResult result = RunProcess(argv);
  if (result.exitCode != 0) return file;
  file.ok = true;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    // Splits at the first equals sign, so a value may contain more of them.
    auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    std::string value = Unquote(line.substr(equals + 1));
    if (key.rfind("streams.stream.", 0) == 0) {
      // 15 is the length of "streams.stream."; what remains looks like "0.codec_type" or
      // "0.tags.language".
      std::string rest = key.substr(15);
      auto dot = rest.find('.');
      if (dot == std::string::npos) continue;
      size_t index = size_t(std::atoi(rest.substr(0, dot).c_str()));
      // The index comes from the key, so the vector grows to fit: index 2 in an empty list makes
      // three entries.
      if (file.streams.size() <= index) file.streams.resize(index + 1);
      std::string name = rest.substr(dot + 1);
      if (name.rfind("tags.", 0) == 0) {
        // Tag names are folded, so lookups must use the folded spelling. Of two tags that differ
        // only in case, the later one wins.
        file.streams[index].tags[platform::FoldCase(name.substr(5))] = value;
      } else {
        file.streams[index].fields[name] = value;
      }
    } else if (key.rfind("packets.packet.", 0) == 0) {
      std::string rest = key.substr(15);
      auto dot = rest.find('.');
      if (dot == std::string::npos) continue;
      size_t index = size_t(std::atoi(rest.substr(0, dot).c_str()));
      if (file.packets.size() <= index) file.packets.resize(index + 1);
      std::string name = rest.substr(dot + 1);
      // Numbers that cannot be parsed, such as "N/A", become 0.
      if (name == "stream_index") file.packets[index].streamIndex = std::atoi(value.c_str());
      else if (name == "pts_time") file.packets[index].ptsTime = std::atof(value.c_str());
      else if (name == "duration_time") file.packets[index].durationTime = std::atof(value.c_str());
    } else if (key.rfind("format.", 0) == 0) {
      std::string name = key.substr(7);
      if (name.rfind("tags.", 0) == 0) {
        file.tags[platform::FoldCase(name.substr(5))] = value;
      } else {
        file.format[name] = value;
      }
    }
  }
  return file;
}

// The csv options drop the section name but keep the keys, so fields are matched by name and their
// column order does not matter.
std::vector<ProbedPacket> FfprobePackets(const std::string& path) {
  std::vector<ProbedPacket> packets;
  ProcessResult result = RunProcess({"ffprobe", "-v", "error", "-show_packets", "-show_entries",
                                     "packet=stream_index,codec_type,pts_time,pos,size,flags", "-of", "csv=p=0:nk=0",
                                     path});
  if (result.exitCode != 0) return packets;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    ProbedPacket packet;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) {
      const auto equals = field.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = field.substr(0, equals), value = field.substr(equals + 1);
      // An unknown position becomes -1 to keep it apart from offset 0, and atoll leaves room for
      // offsets beyond 2 GB.
      if (key == "stream_index") packet.streamIndex = std::atoi(value.c_str());
      else if (key == "codec_type") packet.codecType = value;
      else if (key == "pts_time") packet.ptsTime = std::atof(value.c_str());
      else if (key == "pos") packet.position = value == "N/A" ? -1 : std::atoll(value.c_str());
      else if (key == "size") packet.size = std::atoi(value.c_str());
      else if (key == "flags") packet.keyFrame = value.find('K') != std::string::npos;
    }
    packets.push_back(packet);
  }
  return packets;
}

// The frameBytes argument must fit pixelFormat at the output size: yuv420p at 128x96 takes 12288 *
// 3 / 2 = 18432 bytes. The videoStream index counts video streams alone, from 0. The exit code is
// not consulted, so pictures written before a failure are still returned.
std::vector<std::string> DecodeRawFrames(const std::string& path, const std::string& pixelFormat, int width,
                                         int height, size_t frameBytes, int videoStream) {
  ProcessResult result = RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map",
                                     "0:v:" + std::to_string(videoStream), "-vsync", "passthrough", "-sws_flags",
                                     "bilinear", "-f", "rawvideo", "-pix_fmt", pixelFormat, "-s",
                                     std::to_string(width) + "x" + std::to_string(height), "-"});
  return SplitFrames(result.output, frameBytes);
}

std::vector<std::string> DecodeLumaFrames(const std::string& path, int width, int height, int maxFrames) {
  return SplitFrames(RunProcess(LumaArguments(path, width, height, maxFrames)).output, size_t(width) * size_t(height));
}

// Decodes both streams in one ffmpeg run with two outputs: pictures on standard output and sound
// in a scratch file, because the two cannot share one pipe.
DecodedLumaAndSound DecodeLumaAndSound(const std::string& path, int width, int height, int sampleRate) {
  DecodedLumaAndSound decoded;
  TempDir folder;
  const std::string soundFile = folder / "sound.raw";
  std::vector<std::string> both = LumaArguments(path, width, height, 100000);
  const std::vector<std::string> sound = SoundArguments(sampleRate, soundFile);
  // The "-" that ends the luma arguments closes the first output, so the options appended here
  // apply to the second alone.
  both.insert(both.end(), sound.begin(), sound.end());
  const ProcessResult result = RunProcess(both);
  if (result.exitCode == 0) {
    decoded.frames = SplitFrames(result.output, size_t(width) * size_t(height));
    decoded.samples = Samples(ReadFile(soundFile));
    return decoded;
  }
  // ffmpeg writes nothing when a map finds no stream: each stream alone, as far as it goes.
  decoded.frames = DecodeLumaFrames(path, width, height);
  // If the file has no sound, this run yields no bytes and the samples stay empty.
  std::vector<std::string> alone = {"ffmpeg", "-nostdin", "-v", "error", "-i", path};
  const std::vector<std::string> toOutput = SoundArguments(sampleRate, "-");
  alone.insert(alone.end(), toOutput.begin(), toOutput.end());
  decoded.samples = Samples(RunProcess(alone).output);
  return decoded;
}

}  // namespace testsupport
