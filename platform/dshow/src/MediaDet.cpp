// The media detector over the discovery of a file.
#include "dshow/MediaDet.h"

#include "Discovery.h"

namespace dshow {

// Answers questions about a file's streams from a single discovery, made when the file name is
// set. That call rebuilds the stream list and selects the first entry; put_CurrentStream selects
// another, and the getters for type and frame rate read the selected one. Indexes follow the order
// of discovery.
HRESULT MediaDet::put_Filename(const std::string& path) {
  // Reset before discovery, so a file that fails leaves no answers from the previous one.
  streams_.clear();
  current_ = 0;
  length_ = 0;
  const Discovery found = Discover(path);
  if (!found.readable) return VFW_E_CANNOT_RENDER;
  // In seconds: 25000000 units of 100 ns give 2.5, and an unknown duration gives 0.
  length_ = found.duration > 0 ? double(found.duration) / kUnitsPerSecond : 0;
  for (const DiscoveredStream& each : found.streams) {
    Stream stream;
    stream.type.majortype = each.major;
    if (each.major == MajorType::Video) {
      stream.type.formattype = FormatType::VideoInfo;
      stream.type.video.width = each.width;
      stream.type.video.height = each.height;
      stream.type.video.avgTimePerFrame =
          each.framesPerSecond > 0 ? REFERENCE_TIME(kUnitsPerSecond / each.framesPerSecond) : 0;
      stream.framesPerSecond = each.framesPerSecond;
    } else {
      stream.type.formattype = FormatType::WaveFormatEx;
      stream.type.audio.channels = std::uint16_t(each.channels);
      stream.type.audio.samplesPerSec = each.sampleRate;
      stream.type.audio.bitsPerSample = 16;
    }
    streams_.push_back(stream);
  }
  return S_OK;
}

HRESULT MediaDet::get_OutputStreams(long* count) const {
  if (!count) return E_POINTER;
  *count = long(streams_.size());
  return S_OK;
}

HRESULT MediaDet::put_CurrentStream(long index) {
  // Keeps current_ within the list, so the getters only need to check for an empty one.
  if (index < 0 || index >= long(streams_.size())) return E_INVALIDARG;
  current_ = index;
  return S_OK;
}

HRESULT MediaDet::get_StreamMediaType(AM_MEDIA_TYPE* type) const {
  if (!type) return E_POINTER;
  if (streams_.empty()) return E_FAIL;
  *type = streams_[size_t(current_)].type;
  return S_OK;
}

HRESULT MediaDet::get_FrameRate(double* framesPerSecond) const {
  if (!framesPerSecond) return E_POINTER;
  if (streams_.empty() || streams_[size_t(current_)].type.majortype != MajorType::Video) return E_FAIL;
  *framesPerSecond = streams_[size_t(current_)].framesPerSecond;
  return S_OK;
}

HRESULT MediaDet::get_StreamLength(double* seconds) const {
  if (!seconds) return E_POINTER;
  // The length is the whole file's, the same whichever stream is selected.
  if (streams_.empty()) return E_FAIL;
  *seconds = length_;
  return S_OK;
}

}  // namespace dshow
