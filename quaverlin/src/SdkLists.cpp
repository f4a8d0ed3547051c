// Building the audience and codec lists from a private copy of the SDK.
#include "SdkLists.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "SdkLibrary.h"
#include "quaverlin/Quaverlin.h"
#include "win32/Log.h"
#include "win32/Paths.h"

namespace quaverlin {
namespace {

// Builds the audience and codec name lists by starting a separate copy of the SDK, preparing a job
// that never runs, and reading names from its enumerators. The first query that finds its count at
// -1 calls build under the list mutex; later queries answer from the stored vectors. ListBuild
// owns the SDK objects for the length of one build, so nothing of the SDK stays loaded afterwards.
// The audience names are also written to a file in the data folder on the way.
constexpr platform::Logger kSdkListsLog("quaverlin");

using realsdk::Failed;
using realsdk::Succeeded;

// Gives an empty string for a null bag, a failed lookup or a null value, so callers can use the
// result unchecked. The text is copied, so it outlives the bag.
std::string TextProperty(realsdk::IPropertyBag* bag, const char* name) {
  const char* value = nullptr;
  if (bag && Succeeded(bag->GetString(name, &value)) && value) return value;
  return {};
}

// Null covers a missing bag, a missing property and an object that is not a property bag.
Ref<realsdk::IPropertyBag> ObjectProperty(realsdk::IPropertyBag* bag, const char* name) {
  Ref<realsdk::IObject> object;
  if (!bag || Failed(bag->GetObject(name, object.put()))) return nullptr;
  return object.query<realsdk::IPropertyBag>(realsdk::kIidPropertyBag);
}

// Writes the whole file beside itself and renames it over the old one.
void WriteAudienceFile(const std::vector<std::string>& names) {
  const std::string path = platform::DataFolder() + "Audiences.Lst";
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << SdkLists::AudienceFileText(names);
    // Flushing here brings a write error to light before the rename. On failure the partial
    // temporary file is removed and the old list stays as it was.
    if (!out.flush()) {
      kSdkListsLog.printf("cannot write %s", path.c_str());
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return;
    }
  }
  // The inner block has closed the stream by now, so the rename puts a complete file in place.
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) kSdkListsLog.printf("cannot write %s: %s", path.c_str(), error.message().c_str());
}

// The SDK objects of one list build, released in reverse order of creation.
struct ListBuild {
  FolderList folderList{};
  HMODULE module = nullptr;
  Ref<realsdk::IJobFactory> factory;
  Ref<realsdk::IEncodingJob> job;

  // Members would be destroyed only after this body, when the library is already gone. The
  // references are therefore dropped by hand first, since releasing them runs code inside the
  // library.
  ~ListBuild() {
    job.reset();
    factory.reset();
    UnloadSdk(module);
  }

  // Any failed step gives null, and the half-filled bag is released with its reference. The
  // factory must exist already.
  Ref<realsdk::IPropertyBag> bag(std::initializer_list<std::pair<const char*, const char*>> texts) {
    Ref<realsdk::IPropertyBag> made;
    if (Failed(factory->CreateInstance(realsdk::kIidPropertyBag, made.putVoid()))) return nullptr;
    for (const auto& [name, value] : texts)
      if (Failed(made->SetString(name, value))) return nullptr;
    return made;
  }

  // An input, an output and a media profile, as a session gives them, so that the SDK can list.
  Result prepareJob() {
    // The order is job, input with both pins, output profile with a destination, then media
    // profile settings. The first failure ends the method, and the ListBuild destructor cleans up
    // whatever was made by then.
    Result r = factory->CreateInstance(realsdk::kIidEncodingJob, job.putVoid());
    if (Failed(r)) return r;
    Ref<realsdk::IPropertyBag> inputBag = bag({{"pluginType", "mediaSinkInput"}});
    if (!inputBag || Failed(r = inputBag->SetInteger("isRealTime", 0))) return realsdk::kFail;
    Ref<realsdk::IInputPlugin> input;
    if (Failed(r = factory->BuildInstance(realsdk::kIidInputPlugin, inputBag.get(), input.putVoid()))) return r;
    if (Failed(r = job->SetInput(input.get()))) return r;
    Ref<realsdk::IObject> pin;
    if (Failed(r = input->GetPin("audioInputPin", pin.put()))) return r;
    auto audioSink = pin.query<realsdk::ISampleSink>(realsdk::kIidSampleSink, &r);
    // The query can return no sink while r still reads as success, so that case is turned into
    // kFail.
    if (!audioSink || Failed(r = audioSink->SetStreamEnabled(1))) return Failed(r) ? r : realsdk::kFail;
    auto audioFormat = pin.query<realsdk::IAudioFormat>(realsdk::kIidAudioFormat, &r);
    if (!audioFormat) return r;
    // Layout 3 is the two-channel mask, the same value that a session's ChannelLayout gives for 2
    // channels.
    if (Failed(r = audioFormat->SetSampleRate(44100)) || Failed(r = audioFormat->SetSampleFormat(1032)) ||
        Failed(r = audioFormat->SetChannelLayout(3)))
      return r;
    if (Failed(r = input->GetPin("videoInputPin", pin.put()))) return r;
    auto videoSink = pin.query<realsdk::ISampleSink>(realsdk::kIidSampleSink, &r);
    if (!videoSink || Failed(r = videoSink->SetStreamEnabled(1))) return Failed(r) ? r : realsdk::kFail;
    auto videoFormat = pin.query<realsdk::IVideoFormat>(realsdk::kIidVideoFormat, &r);
    if (!videoFormat) return r;
    // Fixed sample values: no frame is ever sent, so they need not match a real source.
    if (Failed(r = videoFormat->SetDimensions(320, 240)) || Failed(r = videoFormat->SetPixelFormat(0)) ||
        Failed(r = videoFormat->SetFrameRate(24.0)))
      return r;

    Ref<realsdk::IOutputProfile> output;
    if (Failed(r = factory->CreateInstance(realsdk::kIidOutputProfile, output.putVoid()))) return r;
    if (Failed(r = job->SetOutputProfile(output.get()))) return r;
    // The job never starts, so nothing is ever written to this name.
    const std::string unused = (std::filesystem::temp_directory_path() / "tarnwick-list-probe.rm").string();
    Ref<realsdk::IPropertyBag> destinationBag =
        bag({{"pluginType", "fileDestination"}, {"pluginName", "rn-file-realmedia"}, {"filename", unused.c_str()}});
    if (!destinationBag) return realsdk::kFail;
    Ref<realsdk::IDestination> destination;
    if (Failed(r = factory->BuildInstance(realsdk::kIidDestination, destinationBag.get(), destination.putVoid())))
      return r;
    if (Failed(r = output->AddDestination(destination.get()))) return r;

    Ref<realsdk::IMediaProfile> media;
    if (Failed(r = job->GetMediaProfile(media.put()))) return r;
    Ref<realsdk::IPropertyBag> settings;
    if (Failed(r = factory->CreateInstance(realsdk::kIidMediaProfileSettings, settings.putVoid()))) return r;
    if (Failed(r = settings->SetString("videoMode", "normal")) || Failed(r = settings->SetString("audioMode", "music")))
      return r;
    return media->SetSettings(settings.get());
  }
};

}  // namespace

// One instance serves the whole process; the language makes its first construction safe to race
// for.
SdkLists& SdkLists::Instance() {
  static SdkLists lists;
  return lists;
}

std::string SdkLists::CodecDisplayName(const std::string& longName, const std::string& preferredType) {
  return longName + "(" + preferredType + ")";
}

std::string SdkLists::AudienceFileText(const std::vector<std::string>& names) {
  std::string text;
  // The names "A" and "B" give "A", CR LF, "B". An empty list gives an empty text.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += names[i];
  }
  return text;
}

// Call with mutex_ held. A count that is still -1 at the end makes the next query for that list
// build again, and such a rebuild covers both lists and the file.
void SdkLists::build() {
  audienceNames_.clear();
  codecNames_.clear();
  audienceCount_ = codecCount_ = -1;
  ListBuild sdk;
  if (Failed(LoadSdk(sdk.folderList, &sdk.module, &sdk.factory)) || Failed(sdk.prepareJob())) {
    kSdkListsLog("the audience and codec lists stay empty: the SDK did not prepare a job");
    return;
  }

  Ref<realsdk::IAudienceEnumerator> enumerator;
  const std::string templates = SdkRoot() + "audiences";
  std::vector<std::string> names;
  if (Succeeded(sdk.factory->CreateInstance(realsdk::kIidAudienceEnumerator, enumerator.putVoid())) &&
      Succeeded(enumerator->LoadTemplates(templates.c_str()))) {
    audienceCount_ = int(enumerator->GetCount());
    for (int i = 0; i < audienceCount_; ++i) {
      Ref<realsdk::IAudience> audience;
      // A template that cannot be read still adds an empty name, so that a name's position stays
      // equal to its template index.
      std::string name;
      if (Succeeded(enumerator->GetAudience(std::uint32_t(i), audience.put())))
        name = TextProperty(audience.get(), "name");
      names.push_back(name);
    }
  } else {
    kSdkListsLog.printf("no audience templates could be loaded from %s", templates.c_str());
  }
  // This also runs when no templates were loaded, and the file is then empty. It is not reached
  // when the SDK failed to prepare a job, so the earlier file survives that case.
  WriteAudienceFile(names);
  audienceNames_ = std::move(names);

  Ref<realsdk::IObject> manager;
  // From here on a failure costs only the codec list, because the audience names are already
  // stored.
  if (Failed(sdk.factory->CreateInstance(realsdk::kIidCodecManager, manager.putVoid()))) return;
  auto codecs = manager.query<realsdk::ICodecEnumerator>(realsdk::kIidCodecEnumerator);
  Ref<realsdk::IPropertyBag> filter = sdk.bag({{"pluginType", "audioStream"}});
  Ref<realsdk::ICodecList> list;
  if (!codecs || !filter || Failed(codecs->ListCodecs(filter.get(), list.put()))) {
    kSdkListsLog("the SDK did not list its audio codecs");
    return;
  }
  codecCount_ = int(list->GetCount());
  for (int i = 0; i < codecCount_; ++i) {
    Ref<realsdk::IPropertyBag> codec;
    // Stopping at the first unreadable codec keeps the names before it at their SDK indexes. The
    // name list may then be shorter than codecCount_, which is why copyName checks against the
    // names and not the count.
    if (Failed(list->GetCodec(std::uint32_t(i), codec.put()))) break;
    Ref<realsdk::IPropertyBag> info = ObjectProperty(codec.get(), "CodecSpecificInfo");
    if (!info) break;
    codecNames_.push_back(
        CodecDisplayName(TextProperty(info.get(), "CodecLongName"), TextProperty(info.get(), "AudioCodecPreferedType")));
  }
}

int SdkLists::audienceCount() {
  // The lock is held through a whole build, so a second thread waits and then finds the finished
  // list instead of loading the SDK as well.
  std::lock_guard lock(mutex_);
  if (audienceCount_ == -1) build();
  return audienceCount_;
}

int SdkLists::codecCount() {
  std::lock_guard lock(mutex_);
  if (codecCount_ == -1) build();
  return codecCount_;
}

// Call with mutex_ held, since names refers to one of the guarded vectors. The index is checked
// before the buffer, so a wrong index is refused without a log line.
bool SdkLists::copyName(const std::vector<std::string>& names, int index, char* buffer, const char* what) {
  if (index < 0 || std::size_t(index) >= names.size()) return false;
  if (!buffer) {
    kSdkListsLog.printf("%s name %d asked without a buffer", what, index);
    return false;
  }
  const std::string& name = names[std::size_t(index)];
  // One byte is kept for the closing zero: a name exactly as long as the buffer loses its last
  // byte, and one a byte shorter fits whole.
  const std::size_t length = std::min(name.size(), kRealNameBufferSize - 1);
  if (length < name.size()) kSdkListsLog.printf("%s name %d cut to %zu bytes", what, index, length);
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
  return true;
}

bool SdkLists::audienceName(int index, char* buffer) {
  std::lock_guard lock(mutex_);
  if (audienceCount_ == -1) build();
  return copyName(audienceNames_, index, buffer, "audience");
}

bool SdkLists::codecName(int index, char* buffer) {
  std::lock_guard lock(mutex_);
  if (codecCount_ == -1) build();
  return copyName(codecNames_, index, buffer, "audio codec");
}

void SdkLists::setCodecCount(int count) {
  std::lock_guard lock(mutex_);
  codecCount_ = count;
}

// Setting both counts to -1 makes the next query build from the SDK again, for instance after a
// test has changed the entry points or the root.
void SdkLists::reset() {
  std::lock_guard lock(mutex_);
  audienceNames_.clear();
  codecNames_.clear();
  audienceCount_ = codecCount_ = -1;
}

namespace testing {
void ResetSdkLists() { SdkLists::Instance().reset(); }
}  // namespace testing

}  // namespace quaverlin
