// The encoding job: metadata, input, output profile, media profile and events, and the engine
// that runs once the job starts.
#pragma once

#include <memory>

#include "EventManager.h"
#include "JobEngine.h"
#include "Objects.h"
#include "Plugins.h"

namespace realsdk::standin {

class EncodingJob final : public PropertyObject<IEncodingJob> {
 public:
  EncodingJob();
  ~EncodingJob() override;

  Result GetMetadata(IPropertyBag** metadata) override;
  Result SetInput(IInputPlugin* input) override;
  Result GetInput(IInputPlugin** input) override;
  Result SetOutputProfile(IOutputProfile* profile) override;
  Result GetMediaProfile(IMediaProfile** profile) override;
  Result GetEventManager(IEventManager** manager) override;
  Result StartEncoding() override;

 private:
  std::mutex mutex_;
  Ref<PropertyBag> metadata_;
  Ref<InputPlugin> input_;
  Ref<OutputProfile> output_;
  Ref<MediaProfile> media_;
  Ref<EventManager> events_;
  std::shared_ptr<JobEngine> engine_;
  bool started_ = false;
};

}  // namespace realsdk::standin
