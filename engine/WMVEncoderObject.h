// The Windows Media encoder object: writes a WMV profile's file through the Windows Media encoder
// library binding, after a frame converter of the codec engine has scaled each frame to IYUV.
#pragma once

#include <cstdint>

#include "brisklet/Brisklet.h"
#include "engine/CodecEngine.h"
#include "engine/EncoderObject.h"
#include "engine/EncoderPipeline.h"

class TWMVProfile;
class WM9EncoderDllWarper;

// The library keeps one encode program-wide, so the object holds no handle of it: the encode is
// the one configured last, and jobs run one at a time. Between Open and Close frames and blocks
// go through the object's pipeline: converted on converter threads, encoded on a thread of its
// own in their order; a refused one fails the next call and Close. Without a binding nothing is written:
// Open fails and every other call answers false or 0.
class TWMVEncoderObject : public TEncoderObject {
 public:
  // `binding` is borrowed (the resource holder's, or null when the library is not available).
  TWMVEncoderObject(const TEncoderRequest& request, WM9EncoderDllWarper* binding);
  // Encodes what is queued, ends the library's encode (again, when Close already did) and frees
  // the converters.
  ~TWMVEncoderObject() override;

  // The set-up sequence with the profile; reads no result and reports nothing.
  void Configure(const TWMVProfile& profile);

  bool Open() override;
  bool Close() override;
  bool EncodeVideo(const void* frame, double startTime, double endTime) override;
  bool EncodeAudio(const void* data, std::int32_t length, double startTime, double endTime) override;
  std::int64_t OutputSize() override;

  // One output dimension: the profile's, or when 0 the source's minus the crop; cut to even.
  static std::int32_t OutputDimension(std::int32_t profileSize, std::int32_t sourceSize, std::int32_t cropBefore,
                                      std::int32_t cropAfter);

  FrameConverterPtr Converter;  // null when the engine gave none

 private:
  WM9EncoderDllWarper* Binding;
  std::int32_t PictureWidth = 0;  // the converted frames' size, set by Configure
  std::int32_t PictureHeight = 0;
  EncoderPipeline Pipeline;
};
