// The stand-in's audio codecs: one descriptor per codec the SDK lists, and the objects that
// list them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Objects.h"

namespace realsdk::standin {

// What a listed codec is really written as.
enum class AudioEncoding { kAc3, kRealAudio144 };

struct AudioCodecDescriptor {
  const char* longName;       // "CodecLongName"
  const char* preferredType;  // "AudioCodecPreferedType": "music" or "voice"
  const char* codecName;      // "codecName" of the codec's instantiation properties
  std::uint32_t flavor;       // "codecFlavor"
  AudioEncoding encoding;
  int bitrate;                // bits per second actually written
  int channels;               // most channels the codec carries
};

// Every codec, in listing order.
std::span<const AudioCodecDescriptor> AudioCodecs();

// The codec with this name and flavor, or null.
const AudioCodecDescriptor* FindAudioCodec(const std::string& codecName, std::uint32_t flavor);

// The codec manager: answers for the codec enumerator.
class CodecManager final : public Implements<ICodecEnumerator> {
 public:
  Result ListCodecs(IPropertyBag* filter, ICodecList** list) override;

 protected:
  void* QueryExtra(const Guid& iid) override;
};

}  // namespace realsdk::standin
