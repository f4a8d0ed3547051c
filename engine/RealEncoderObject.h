// The RealMedia encoder object: writes one .rm file through Quaverlin's binding, in manual mode,
// with each frame first cropped and scaled to IYUV by a frame converter of the codec engine.
#pragma once

#include <cstdint>
#include <memory>

#include "brisklet/Brisklet.h"
#include "engine/CodecEngine.h"
#include "engine/EncoderObject.h"
#include "engine/EncoderPipeline.h"
#include "quaverlin/Quaverlin.h"

class RealEncoderDllWarper;
class TRealProfile;

// Between Open and Close frames and blocks go through the object's pipeline: converted on
// converter threads, handed to the session on a thread of its own in their order; a refused one
// fails the next call and Close.
class TRealEncoderObject : public TEncoderObject {
 public:
  // `binding` is borrowed (the holder's, null when RealMedia output is unavailable) and must
  // outlive the object. Creates the frame converter.
  TRealEncoderObject(const TEncoderRequest& request, RealEncoderDllWarper* binding);
  // Encodes what is queued and ends a running encode once; the module session stays with the
  // binding.
  ~TRealEncoderObject() override;

  // Opens a fresh session in the binding and sets it up from `profile`; false when the binding
  // is missing or refused the output size, the destination or the media profile.
  bool Configure(const TRealProfile& profile);

  bool Open() override;
  bool Close() override;
  bool EncodeVideo(const void* frame, double startTime, double endTime) override;
  bool EncodeAudio(const void* data, std::int32_t length, double startTime, double endTime) override;
  std::int64_t OutputSize() override;

  // The record Configure hands to the module for `profile` and the chosen audio codec.
  static RealManualSettings ManualSettingsFor(const TRealProfile& profile, std::int32_t audioCodecIndex);
  // The output size for a profile size of `profileSize` (0 = the source's minus the crop),
  // rounded down to a multiple of 4.
  static std::int32_t OutputDimension(std::int32_t profileSize, std::int32_t sourceSize, std::int32_t cropBefore,
                                      std::int32_t cropAfter);

  FrameConverterPtr Converter;  // null when the engine gave none
  bool Closed = true;  // no encode of this object running

 private:
  RealEncoderDllWarper* binding_;
  bool configured_ = false;  // the last Configure ran to its end: Open may begin
  std::int32_t pictureWidth_ = 0;  // the converted frames' size, set by Configure
  std::int32_t pictureHeight_ = 0;
  EncoderPipeline pipeline_;
};
