// The DirectShow vocabulary of the layer: result codes, media types, pin directions, filter
// states, event codes and seeking flags, with the numbers DirectShow gives them.
#pragma once

#include <cstdint>

#include "framelayout/FrameLayout.h"

namespace dshow {

using HRESULT = std::int32_t;
using REFERENCE_TIME = std::int64_t;  // 100-nanosecond units

inline constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = std::int32_t(0x80004005u);
inline constexpr HRESULT E_POINTER = std::int32_t(0x80004003u);
inline constexpr HRESULT E_NOTIMPL = std::int32_t(0x80004001u);
inline constexpr HRESULT E_INVALIDARG = std::int32_t(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = std::int32_t(0x8007000Eu);
inline constexpr HRESULT E_UNEXPECTED = std::int32_t(0x8000FFFFu);
inline constexpr HRESULT VFW_E_BADALIGN = std::int32_t(0x8004020Eu);
inline constexpr HRESULT VFW_E_ALREADY_CONNECTED = std::int32_t(0x80040204u);
inline constexpr HRESULT VFW_E_NOT_CONNECTED = std::int32_t(0x80040209u);
inline constexpr HRESULT VFW_E_NO_ACCEPTABLE_TYPES = std::int32_t(0x80040207u);
inline constexpr HRESULT VFW_E_CANNOT_CONNECT = std::int32_t(0x80040217u);
inline constexpr HRESULT VFW_E_CANNOT_RENDER = std::int32_t(0x80040218u);
inline constexpr HRESULT VFW_E_NOT_FOUND = std::int32_t(0x80040216u);
inline constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = std::int32_t(0x8004022Au);
inline constexpr HRESULT VFW_E_WRONG_STATE = std::int32_t(0x80040227u);
inline constexpr HRESULT VFW_E_TIMEOUT = std::int32_t(0x8004022Eu);
inline constexpr HRESULT VFW_S_NO_MORE_ITEMS = 0x00040103;
inline constexpr HRESULT VFW_S_STATE_INTERMEDIATE = 0x00040237;

inline constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
inline constexpr bool FAILED(HRESULT result) { return result < 0; }

enum class MajorType { None, Video, Audio };
// Native: the decoder's own uncompressed output, fixed only when the graph runs.
enum class SubType { None, Native, YUY2, RGB24, RGB32, YV12, IYUV, PCM, Overlay };

// The uncompressed video subtypes and the frame format codes of the one layout they carry.
struct FrameSubType {
  SubType subtype;
  framelayout::FrameFormat format;
};
inline constexpr FrameSubType kFrameSubTypes[] = {
    {SubType::YUY2, framelayout::kYUY2}, {SubType::RGB24, framelayout::kRGB24}, {SubType::RGB32, framelayout::kRGB32},
    {SubType::YV12, framelayout::kYV12}, {SubType::IYUV, framelayout::kIYUV},
};

// None for a code outside the layout.
inline constexpr SubType SubTypeOfFrameFormat(int format) {
  for (const FrameSubType& row : kFrameSubTypes)
    if (row.format == format) return row.subtype;
  return SubType::None;
}

// 0 for a subtype that is no frame format.
inline constexpr int FrameFormatOf(SubType subtype) {
  for (const FrameSubType& row : kFrameSubTypes)
    if (row.subtype == subtype) return row.format;
  return 0;
}
enum class FormatType { None, VideoInfo, VideoInfo2, WaveFormatEx };

struct VideoFormat {
  std::int32_t width = 0;
  std::int32_t height = 0;
  REFERENCE_TIME avgTimePerFrame = 0;  // 0 when the rate is unknown
  // The picture's display aspect, reduced, as a VIDEOINFOHEADER2 gives it; 0:0 when unknown.
  std::int32_t pictAspectX = 0;
  std::int32_t pictAspectY = 0;
};

struct WaveFormat {
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint16_t bitsPerSample = 0;
};

struct AM_MEDIA_TYPE {
  MajorType majortype = MajorType::None;
  SubType subtype = SubType::None;
  FormatType formattype = FormatType::None;
  VideoFormat video;  // meaningful with VideoInfo or VideoInfo2
  WaveFormat audio;   // meaningful with WaveFormatEx
};

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };
enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

// Graph events.
inline constexpr long EC_COMPLETE = 0x01;
inline constexpr long EC_USERABORT = 0x02;
inline constexpr long EC_ERRORABORT = 0x03;
inline constexpr long EC_DEVICE_LOST = 0x1F;

// IMediaSeeking::SetPositions flags.
inline constexpr std::uint32_t AM_SEEKING_NoPositioning = 0;
inline constexpr std::uint32_t AM_SEEKING_AbsolutePositioning = 1;
inline constexpr std::uint32_t AM_SEEKING_PositioningBitsMask = 3;
inline constexpr std::uint32_t AM_SEEKING_SeekToKeyFrame = 4;

struct ALLOCATOR_PROPERTIES {
  std::int32_t cBuffers = 0;
  std::int32_t cbBuffer = 0;
  std::int32_t cbAlign = 0;
  std::int32_t cbPrefix = 0;
};

}  // namespace dshow
