// A decoder element's codec: made, opened for a stream's caps and freed.
#include "CodecSession.h"

#include <cstring>

#include "common/FfmpegLog.h"
#include "win32/Log.h"

namespace dshow {

namespace {

constexpr platform::Logger kSessionLog("dshow");

}  // namespace

// Both allocations are made before either is checked, so a failed start may leave one held until
// Stop or the next Start resets it.
bool CodecSession::Start() {
  brisklet::RouteFfmpegLog();
  packet.reset(av_packet_alloc());
  frame.reset(av_frame_alloc());
  return packet && frame;
}

void CodecSession::Stop() {
  context.reset();
  packet.reset();
  frame.reset();
}

bool CodecSession::Open(GstElement* element, AVCodecID id, const GstCaps* caps,
                        const std::function<void(AVCodecContext&)>& configure) {
  // The old codec goes before the new one is tried, so any failure below leaves context null,
  // which OnHandleFrame checks before it decodes.
  context.reset();
  const AVCodec* codec = avcodec_find_decoder(id);
  if (!codec) return false;
  // Held locally until it has opened: each early return frees it, extra data included.
  brisklet::AvCodecContextPtr opening(avcodec_alloc_context3(codec));
  if (!opening) return false;
  const GstStructure* structure = gst_caps_get_structure(caps, 0);
  if (const GValue* value = gst_structure_get_value(structure, "codec_data"); value && GST_VALUE_HOLDS_BUFFER(value)) {
    GstBuffer* data = gst_value_get_buffer(value);
    GstMapInfo map;
    if (!gst_buffer_map(data, &map, GST_MAP_READ)) return false;
    // FFmpeg's bit readers may run past the end, hence the zeroed padding; extradata_size leaves
    // it out, so 40 bytes of codec data are recorded as 40. The context frees this memory itself,
    // so it must come from FFmpeg's allocator.
    opening->extradata = static_cast<std::uint8_t*>(av_mallocz(map.size + AV_INPUT_BUFFER_PADDING_SIZE));
    if (opening->extradata) {
      std::memcpy(opening->extradata, map.data, map.size);
      opening->extradata_size = int(map.size);
    }
    gst_buffer_unmap(data, &map);
    // Tested only after the unmap, so that a failed allocation does not leave the buffer mapped.
    if (!opening->extradata) return false;
  } else if (const gchar* packing = gst_structure_get_string(structure, "stream-format");
             packing && (std::strcmp(packing, "avc") == 0 || std::strcmp(packing, "raw") == 0)) {
    kSessionLog.printf("%s: a stream packed as %s comes without its configuration", GST_ELEMENT_NAME(element), packing);
    return false;
  }
  // Must precede avcodec_open2, which sets up threading from the fields configure fills in.
  configure(*opening);
  const int opened = avcodec_open2(opening.get(), codec, nullptr);
  if (opened < 0) {
    kSessionLog.printf("%s: the codec does not open: %s", GST_ELEMENT_NAME(element), brisklet::AvErrorText(opened).c_str());
    return false;
  }
  context = std::move(opening);
  return true;
}

}  // namespace dshow
