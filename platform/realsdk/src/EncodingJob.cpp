// The job object: holds its parts until it starts, then hands the plan to its engine.
#include "EncodingJob.h"

#include "EncodePlan.h"
#include "win32/Log.h"

namespace realsdk::standin {
namespace {

// Holds the parts of a job and starts its engine once. The setters accept only this SDK's own
// objects and refuse changes after a successful StartEncoding, which builds the plan, locks the
// input's formats and passes the plan on. mutex_ guards the input, the output and the started
// flag; the metadata, media profile and event manager are set in the constructor and never
// replaced, so their getters take no lock.
constexpr platform::Logger kEncodingJobLog("realsdk");

template <class I, class T>
Result HandOut(const Ref<T>& object, I** out) {
  // The caller receives a reference of its own, detached from a temporary; an empty part gives
  // null and kNotFound.
  if (!out) return kPointer;
  *out = Ref<T>(object).detach();
  return *out ? kOk : kNotFound;
}

}  // namespace

EncodingJob::EncodingJob()
    : metadata_(MakeObject<PropertyBag>()),
      media_(MakeObject<MediaProfile>()),
      events_(MakeObject<EventManager>()),
      engine_(std::make_shared<JobEngine>(events_)) {}

// Closed explicitly, so the file is finished now even if something else still shares the engine.
EncodingJob::~EncodingJob() { engine_->close(); }

Result EncodingJob::GetMetadata(IPropertyBag** metadata) { return HandOut(metadata_, metadata); }

Result EncodingJob::SetInput(IInputPlugin* input) {
  InputPlugin* own = OwnObject<InputPlugin>(input);
  // A null result covers two cases: no pointer was given, or the object is not one of the SDK's
  // own.
  if (!own) return input ? kInvalidArgument : kPointer;
  std::lock_guard lock(mutex_);
  if (started_) return kUnexpected;
  input_ = Ref<InputPlugin>::Retain(own);
  input_->attach(engine_);
  return kOk;
}

Result EncodingJob::GetInput(IInputPlugin** input) {
  std::lock_guard lock(mutex_);
  return HandOut(input_, input);
}

Result EncodingJob::SetOutputProfile(IOutputProfile* profile) {
  OutputProfile* own = OwnObject<OutputProfile>(profile);
  if (!own) return profile ? kInvalidArgument : kPointer;
  std::lock_guard lock(mutex_);
  if (started_) return kUnexpected;
  output_ = Ref<OutputProfile>::Retain(own);
  return kOk;
}

Result EncodingJob::GetMediaProfile(IMediaProfile** profile) { return HandOut(media_, profile); }

Result EncodingJob::GetEventManager(IEventManager** manager) { return HandOut(events_, manager); }

Result EncodingJob::StartEncoding() {
  std::lock_guard lock(mutex_);
  if (started_) return kUnexpected;
  if (!input_) {
    kEncodingJobLog("cannot start: the job has no input");
    return kInvalidArgument;
  }
  EncodePlan plan;
  std::string error;
  if (Result r = BuildEncodePlan(*input_.get(), output_.get(), *media_.get(), metadata_->properties(), properties(),
                                 &plan, &error);
      Failed(r)) {
    kEncodingJobLog.printf("cannot start: %s", error.c_str());
    return r;
  }
  input_->lockFormats();
  if (Result r = engine_->start(std::move(plan)); Failed(r)) return r;
  // Set only after the engine has started, so a failed attempt leaves the setters open and can be
  // repeated.
  started_ = true;
  return kOk;
}

}  // namespace realsdk::standin
