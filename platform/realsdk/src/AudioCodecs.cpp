// The stand-in's audio codec table and its listing.
#include "AudioCodecs.h"

#include <array>
#include <cstring>
#include <vector>

namespace realsdk::standin {
namespace {

// Music codecs are written as AC-3 at the nearest legal rate at or above the listed one; the
// voice codec as RealAudio 1.0 (14.4K), which runs at 8 kbps.
constexpr std::array kCodecs{
    AudioCodecDescriptor{"8 Kbps Voice - RealAudio", "voice", "ra144", 0, AudioEncoding::kRealAudio144, 8000, 1},
    AudioCodecDescriptor{"32 Kbps Music - RealAudio", "music", "ac3", 0, AudioEncoding::kAc3, 32000, 1},
    AudioCodecDescriptor{"44 Kbps Music - RealAudio", "music", "ac3", 1, AudioEncoding::kAc3, 48000, 2},
    AudioCodecDescriptor{"64 Kbps Music - RealAudio", "music", "ac3", 2, AudioEncoding::kAc3, 64000, 2},
    AudioCodecDescriptor{"96 Kbps Music - RealAudio", "music", "ac3", 3, AudioEncoding::kAc3, 96000, 2},
    AudioCodecDescriptor{"128 Kbps Music - RealAudio", "music", "ac3", 4, AudioEncoding::kAc3, 128000, 2},
    AudioCodecDescriptor{"192 Kbps Music - RealAudio", "music", "ac3", 5, AudioEncoding::kAc3, 192000, 2},
    AudioCodecDescriptor{"256 Kbps 5.1 Multichannel Music - RealAudio", "music", "ac3", 6, AudioEncoding::kAc3,
                         256000, 6},
};

// Builds the nested bags a listed codec consists of. Only "pluginType" and "codecName" are strings
// on the outer bag, so those are what a ListCodecs filter can match; the long name lies one level
// down.
Ref<PropertyBag> MakeCodecObject(const AudioCodecDescriptor& codec) {
  Ref<PropertyBag> info = MakeObject<PropertyBag>();
  info->SetString("CodecLongName", codec.longName);
  info->SetString("AudioCodecPreferedType", codec.preferredType);
  Ref<PropertyBag> instantiation = MakeObject<PropertyBag>();
  instantiation->SetString("codecName", codec.codecName);
  instantiation->SetInteger("codecFlavor", codec.flavor);
  Ref<PropertyBag> object = MakeObject<PropertyBag>();
  object->SetString("pluginType", "audioStream");
  object->SetString("codecName", codec.codecName);
  object->SetObject("CodecSpecificInfo", info.get());
  object->SetObject("instantiationProps", instantiation.get());
  return object;
}

// The list is fixed at construction, so its methods read it without a lock.
class CodecList final : public Implements<ICodecList> {
 public:
  explicit CodecList(std::vector<Ref<PropertyBag>> codecs) : codecs_(std::move(codecs)) {}
  std::uint32_t GetCount() override { return std::uint32_t(codecs_.size()); }
  Result GetCodec(std::uint32_t index, IPropertyBag** codec) override {
    if (!codec) return kPointer;
    *codec = nullptr;
    if (index >= codecs_.size()) return kInvalidArgument;
    // This reference is the caller's; the list keeps its own, so the codec outlives the list if
    // the caller holds on to it.
    codecs_[index]->AddRef();
    *codec = codecs_[index].get();
    return kOk;
  }

 private:
  std::vector<Ref<PropertyBag>> codecs_;
};

}  // namespace

// The span views the constant table, so it stays valid for the whole run and nothing is copied.
std::span<const AudioCodecDescriptor> AudioCodecs() { return kCodecs; }

// Name and flavor together form the key, since seven entries share "ac3": "ac3" with flavor 2
// finds the 64000 bit/s entry.
const AudioCodecDescriptor* FindAudioCodec(const std::string& codecName, std::uint32_t flavor) {
  for (const AudioCodecDescriptor& codec : kCodecs)
    if (codecName == codec.codecName && flavor == codec.flavor) return &codec;
  return nullptr;
}

Result CodecManager::ListCodecs(IPropertyBag* filter, ICodecList** list) {
  if (!list) return kPointer;
  *list = nullptr;
  PropertyBag* own = OwnObject<PropertyBag>(filter);
  // A filter must be one of this library's own property bags, because its properties are read
  // directly through snapshot. Passing no filter is allowed and lists every codec.
  if (filter && !own) return kInvalidArgument;
  std::vector<Ref<PropertyBag>> matching;
  for (const AudioCodecDescriptor& codec : kCodecs) {
    // Made anew for each call, so a caller changing a listed codec affects neither the table nor
    // later listings.
    Ref<PropertyBag> object = MakeCodecObject(codec);
    bool matches = true;
    if (own) {
      for (const auto& [name, value] : own->properties().snapshot()) {
        const std::string* wanted = std::get_if<std::string>(&value);
        // String properties must all match, and one the codec lacks counts as a mismatch; filter
        // values of other kinds are ignored. A filter with "codecName" set to "ac3" leaves 7 of
        // the 8 entries, one with "ra144" a single entry. No match still succeeds, with an empty
        // list.
        if (wanted && object->properties().stringValue(name) != *wanted) matches = false;
      }
    }
    if (matches) matching.push_back(std::move(object));
  }
  *list = MakeObject<CodecList>(std::move(matching)).detach();
  return kOk;
}

void* CodecManager::QueryExtra(const Guid& iid) {
  // The cast comes before the conversion to void*, so the address is that of the ICodecEnumerator
  // interface the caller will use it as.
  if (iid == kIidCodecManager) return static_cast<ICodecEnumerator*>(this);
  return nullptr;
}

}  // namespace realsdk::standin
