// What a preroll of a file finds in it, in the graph's terms; shared by RenderFile and the media
// detector. Also the one GStreamer initialisation of the process.
#pragma once

#include <string>
#include <vector>

#include <gst/gst.h>

#include "dshow/Types.h"

namespace dshow {

struct DiscoveredStream {
  MajorType major = MajorType::None;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double framesPerSecond = 0;
  std::int32_t aspectX = 0;  // display aspect of the picture, reduced; 0:0 when unknown
  std::int32_t aspectY = 0;
  std::uint32_t channels = 0;
  std::uint32_t sampleRate = 0;
  bool decoded = true;   // false: the framework found no decoder (raw caps of the coded stream)
  bool turned = false;   // a picture shown turned or mirrored (its orientation tag)
  std::string codec;     // the caps name, for the log
};

struct Discovery {
  bool readable = false;
  std::string error;              // why not, for the log
  REFERENCE_TIME duration = -1;   // -1: unknown
  // The stream time of the file's first picture or sound (a file may start above zero): the
  // graph counts its times from here.
  REFERENCE_TIME start = 0;
  // false: a seek may land elsewhere; a range is then cut from a run from the start.
  bool seeksAccurately = true;
  std::vector<DiscoveredStream> streams;  // video and audio streams, in the file's order
};

void EnsureGstreamer();
// A file URI for a local path (relative paths are made absolute); empty on failure.
std::string FileUri(const std::string& path);
// The last file found readable is remembered: while its length and time of writing stay, it is
// not prerolled again.
Discovery Discover(const std::string& path);

// For "deep-element-added": one thread per FFmpeg decoder, for a preroll that decodes a picture
// or two.
void UseOneDecoderThread(GstBin* bin, GstBin* child, GstElement* element, gpointer unused);
// Decoder threads for pictures of this size, never more than the cores given. The decoders
// that hand their own pictures on (H.264) cost a thread the picture the codec holds for it (3 MB
// at 1080p): four up to 1080p, two above. The framework's other FFmpeg decoders
// keep a copy beside each (about 16 MB per thread at 1080p, 50 MB at 4K): two. Either way one
// for every two 1080p pictures' worth of pixels where that is more (8K). One or two threads fall
// behind a fast encoder from 720p on, as each picture waits for the one it refers to.
struct DecoderThreads {
  int handing = 1;  // decoders that hand their own pictures on
  int copying = 1;  // the framework's, which copy them
};
DecoderThreads DecoderThreadsFor(std::int32_t width, std::int32_t height, unsigned cores);
// For "deep-element-added", with the thread count as the user data (GINT_TO_POINTER): FFmpeg
// video decoders on that many threads, decoding into their own pictures. Pictures the framework
// lends them stay mapped while the codec keeps them as references, and the framework then copies
// every picture into newly allocated memory on its way out; the decoders' own pictures are copied
// once into buffers of a pool that are used again. Under the thread sanitizer one thread: the
// workers hand pictures over with atomics of an uninstrumented library that it cannot follow.
void UseDecoderThreads(GstBin* bin, GstBin* child, GstElement* element, gpointer threads);

}  // namespace dshow
