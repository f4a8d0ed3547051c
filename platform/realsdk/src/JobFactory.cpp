// The session library's two entry points and the factory that makes every other object.
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "AudioCodecs.h"
#include "Audiences.h"
#include "EncodingJob.h"
#include "Plugins.h"
#include "Samples.h"
#include "common/FfmpegLog.h"
#include "win32/Log.h"

namespace realsdk::standin {
namespace {

// Holds one process-wide folder table and gives out job factories that turn an interface
// identifier into a new object. SetDLLAccessPath has to store at least one folder before
// HXTCreateJobFactory succeeds. Each object is made with one reference, which passes to the
// caller; descriptions of plug-ins go on to BuildPlugin.
constexpr platform::Logger kJobFactoryLog("realsdk");

struct AccessPaths {
  std::mutex mutex;
  std::map<std::string, std::string> folders;  // "DT_Codecs" -> folder, ...
};

AccessPaths& Paths() {
  static AccessPaths paths;
  return paths;
}

// The cast to I* comes before the conversion to void*, because the caller turns the void* back
// into an I* and a base's address can differ from the object's. detach() leaves the reference with
// the caller.
template <class I, class T>
void* Hand(Ref<T> object) {
  return static_cast<I*>(object.detach());
}

class JobFactory final : public Implements<IJobFactory> {
 public:
  Result CreateInstance(const Guid& iid, void** object) override {
    if (!object) return kPointer;
    *object = nullptr;
    if (iid == kIidEncodingJob) {
      *object = Hand<IEncodingJob>(MakeObject<EncodingJob>());
    } else if (iid == kIidPropertyBag || iid == kIidMediaProfileSettings) {
      *object = Hand<IPropertyBag>(MakeObject<PropertyBag>());
    } else if (iid == kIidOutputProfile) {
      *object = Hand<IOutputProfile>(MakeObject<OutputProfile>());
    } else if (iid == kIidAudienceEnumerator) {
      *object = Hand<IAudienceEnumerator>(MakeObject<AudienceEnumerator>());
    } else if (iid == kIidSampleAllocator) {
      *object = Hand<ISampleAllocator>(MakeObject<SampleAllocator>());
    } else if (iid == kIidCodecManager || iid == kIidCodecEnumerator) {
      *object = Hand<ICodecEnumerator>(MakeObject<CodecManager>());
    } else if (iid == kIidToolsFolder) {
      *object = Hand<IToolsFolder>(MakeObject<ToolsFolder>());
    } else if (iid == kIidEncodeContext) {
      *object = Hand<IEncodeContext>(MakeObject<EncodeContext>());
    } else {
      return kNoInterface;
    }
    return kOk;
  }

  Result BuildInstance(const Guid& iid, IPropertyBag* description, void** object) override {
    return BuildPlugin(iid, description, object);
  }
};

}  // namespace
}  // namespace realsdk::standin

using namespace realsdk;

// Takes entries that each end in a zero, with an empty entry closing the list: "A=x\0B=y\0\0"
// gives A -> x and B -> y. The new table is built aside and replaces the old one whole, so a
// refused entry leaves the earlier folders in place.
extern "C" REALSDK_ENTRY Result SetDLLAccessPath(const char* folderList) {
  if (!folderList || !*folderList) return kInvalidArgument;
  std::map<std::string, std::string> folders;
  for (const char* entry = folderList; *entry; entry += std::strlen(entry) + 1) {
    const char* equals = std::strchr(entry, '=');
    // An empty key is refused, while an empty folder passes.
    if (!equals || equals == entry) {
      standin::kJobFactoryLog.printf("folder list entry \"%s\" refused: expected key=folder", entry);
      return kInvalidArgument;
    }
    // The first '=' splits the entry, so a folder may contain more of them; a repeated key keeps
    // its last folder.
    folders[std::string(entry, equals)] = equals + 1;
  }
  std::lock_guard lock(standin::Paths().mutex);
  standin::Paths().folders = std::move(folders);
  return kOk;
}

extern "C" REALSDK_ENTRY Result HXTCreateJobFactory(IJobFactory** factory) {
  if (!factory) return kPointer;
  *factory = nullptr;
  {
    std::lock_guard lock(standin::Paths().mutex);
    if (standin::Paths().folders.empty()) {
      standin::kJobFactoryLog("the job factory needs SetDLLAccessPath first");
      return kUnexpected;
    }
  }
  brisklet::RouteFfmpegLog();  // before the factory's jobs make FFmpeg objects
  *factory = standin::MakeObject<standin::JobFactory>().detach();
  return kOk;
}
