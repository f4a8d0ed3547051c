// A file decoded by the framework's decoding bin as the decoder tests run it: every buffer of one
// kind of stream kept past the pipeline's end, with the caps they came in and the elements the
// bin made.
#pragma once

#include <gst/gst.h>

#include <string>
#include <vector>

namespace dshowtest {

struct DecodingOptions {
  const char* kind = "video/";        // the streams whose buffers are kept; others go to sinks of their own
  const char* sinkCaps = nullptr;     // what the kept streams' sink takes; null: anything
  bool stridesRead = false;           // the sink reads pictures by their strides (video meta)
  int threads = -1;                   // the pipeline's own picture decoders' threads; -1: as they are
  // A pipeline of our own instead of the decoding bin, as gst-launch describes one, with "%s"
  // where the file's name goes and a fakesink named "sink" whose buffers are kept.
  const char* chain = nullptr;
};

struct DecodingRun {
  DecodingRun() = default;
  DecodingRun(const DecodingRun&) = delete;
  DecodingRun& operator=(const DecodingRun&) = delete;
  ~DecodingRun();

  std::vector<GstBuffer*> buffers;
  std::vector<GstCaps*> bufferCaps;  // each buffer's
  GstCaps* caps = nullptr;           // the first buffer's
  std::vector<std::string> factories;
  bool reachedEnd = false;
  std::string error;  // why it did not, where the pipeline said
};

// Decodes the file to its end (a minute at most) into run.
void Decode(const std::string& path, const DecodingOptions& options, DecodingRun& run);

}  // namespace dshowtest
