// The recording fake SDK: small objects that write their configuration calls down.
#include "RecordingSdk.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <variant>

#include "quaverlin/QuaverlinTesting.h"
#include "realsdk/SdkRef.h"

namespace fake {
namespace {

using realsdk::Guid;
using realsdk::IObject;
using realsdk::Ref;
using realsdk::Result;

// The %g format drops trailing zeros, so a rate of 24.0 is recorded as "24", which is the text the
// tests compare with.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Reference counting and identifiers for every fake object.
template <class... Interfaces>
class Fake : public Interfaces... {
 public:
  // answer() finds the pointer without counting it, and the AddRef here gives the caller a
  // reference of its own. An unknown identifier sets the output to null and returns kNoInterface.
  Result QueryInterface(const Guid& iid, void** object) override {
    if (!object) return realsdk::kPointer;
    *object = answer(iid);
    if (!*object) return realsdk::kNoInterface;
    AddRef();
    return realsdk::kOk;
  }
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override {
    // The new count is kept in a local, because the object, and the counter with it, is gone after
    // the delete.
    const std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Protected, so outside code cannot delete an object directly or put one on the stack. Objects
  // live on the heap and end through Release.
  virtual ~Fake() = default;
  // An implementation must cast to the requested interface before returning. The result is a bare
  // void pointer, and in a class with several interfaces each base can have a different address.
  virtual void* answer(const Guid& iid) = 0;

 private:
  // A new object already carries its creator's reference. That is why Ref::Adopt is put around
  // new, and why a plain new can be handed straight to a caller that will release it.
  std::atomic<std::uint32_t> references_{1};
};

// A property bag that records "<label>.<name>=<value>" for every set, unless its label is empty.
template <class Interface = realsdk::IPropertyBag>
class FakeBag : public Fake<Interface> {
 public:
  using Value = std::variant<std::string, std::int64_t, double, Ref<IObject>>;
  // The label decides whether sets are written down. Bags with an empty label stay silent, and
  // their contents are shown when something is built from them.
  explicit FakeBag(std::string label) : label_(std::move(label)) {}

  Result SetString(const char* name, const char* value) override { return set(name, std::string(value), value); }
  Result SetInteger(const char* name, std::int64_t value) override {
    return set(name, value, std::to_string(value));
  }
  Result SetDouble(const char* name, double value) override { return set(name, value, Number(value)); }
  // The bag takes its own reference to the object. An object has no text form here, so the line
  // shows the fixed word "object".
  Result SetObject(const char* name, IObject* value) override {
    return set(name, Ref<IObject>::Retain(value), "object");
  }
  // The stored type must match: a property set as a number is kNotFound here. The text returned
  // belongs to the bag and lasts until the property is replaced or the bag is destroyed.
  Result GetString(const char* name, const char** value) override {
    auto it = values_.find(name);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return realsdk::kNotFound;
    *value = std::get<std::string>(it->second).c_str();
    return realsdk::kOk;
  }
  Result GetInteger(const char* name, std::int64_t* value) override {
    auto it = values_.find(name);
    if (it == values_.end() || !std::holds_alternative<std::int64_t>(it->second)) return realsdk::kNotFound;
    *value = std::get<std::int64_t>(it->second);
    return realsdk::kOk;
  }
  Result GetDouble(const char* name, double* value) override {
    auto it = values_.find(name);
    if (it == values_.end() || !std::holds_alternative<double>(it->second)) return realsdk::kNotFound;
    *value = std::get<double>(it->second);
    return realsdk::kOk;
  }
  // Copies the stored Ref and detaches the copy, so the caller gets a reference to release and the
  // bag keeps its own. Other getters in the fake hand out objects in the same way.
  Result GetObject(const char* name, IObject** value) override {
    auto it = values_.find(name);
    if (it == values_.end() || !std::holds_alternative<Ref<IObject>>(it->second)) return realsdk::kNotFound;
    *value = Ref<IObject>(std::get<Ref<IObject>>(it->second)).detach();
    return realsdk::kOk;
  }

  // "{name=value ...}" of the text and number properties, sorted by name.
  std::string contents() const {
    std::string text = "{";
    for (const auto& [name, value] : values_) {
      // A length above 1 means an entry already follows the opening brace, so a space is needed
      // before the next one.
      if (text.size() > 1) text += ' ';
      // The name is written whatever the type is; an object property shows nothing after its
      // equals sign.
      text += name + "=";
      if (auto s = std::get_if<std::string>(&value)) text += *s;
      if (auto i = std::get_if<std::int64_t>(&value)) text += std::to_string(*i);
      if (auto d = std::get_if<double>(&value)) text += Number(*d);
    }
    return text + "}";
  }
  const std::map<std::string, Value>& values() const { return values_; }
  void setLabel(std::string label) { label_ = std::move(label); }
  // Stores a value without recording it and without a chance to fail. It is meant for preset data
  // and copies, which must not show up as calls made by the library.
  void put(const std::string& name, Value value) { values_[name] = std::move(value); }

 protected:
  void* answer(const Guid& iid) override {
    if (iid == realsdk::kIidObject || iid == realsdk::kIidPropertyBag)
      return static_cast<realsdk::IPropertyBag*>(static_cast<Interface*>(this));
    return nullptr;
  }

 private:
  // The line is recorded before the failure check, so a failing set still appears in the log, but
  // its value is not stored. With the label "settings", setting audioMode to music gives
  // "settings.audioMode=music".
  Result set(const char* name, Value value, const std::string& shown) {
    if (!label_.empty()) {
      const std::string line = label_ + "." + name + "=" + shown;
      TheRecorder().add(line);
      if (TheRecorder().fails(line)) return realsdk::kFail;
    }
    values_[name] = std::move(value);
    return realsdk::kOk;
  }

  std::string label_;
  std::map<std::string, Value> values_;
};

// Records a line and answers kFail when the switches say so.
Result Record(const std::string& line) {
  // Recording comes first, so a test can see the call that was made to fail.
  TheRecorder().add(line);
  return TheRecorder().fails(line) ? realsdk::kFail : realsdk::kOk;
}

class FakeSample final : public Fake<realsdk::IMediaSample> {
 public:
  // The buffer starts at full capacity and filled with zeros. The used length is separate and
  // stays 0 until SetLength, so the recorded byte count is what the library declared.
  explicit FakeSample(std::size_t capacity) : data_(capacity) {}
  std::uint8_t* Data() override { return data_.data(); }
  std::size_t Capacity() override { return data_.size(); }
  std::size_t Length() override { return length_; }
  Result SetLength(std::size_t length) override {
    length_ = length;
    return realsdk::kOk;
  }
  Result SetTimes(std::int64_t start, std::int64_t end) override {
    start_ = start;
    end_ = end;
    return realsdk::kOk;
  }
  Result SetFlags(std::uint32_t flags) override {
    flags_ = flags;
    return realsdk::kOk;
  }
  std::vector<std::uint8_t> data_;
  std::size_t length_ = 0;
  std::int64_t start_ = 0, end_ = 0;
  std::uint32_t flags_ = 0;

 protected:
  void* answer(const Guid& iid) override {
    return iid == realsdk::kIidObject ? static_cast<realsdk::IMediaSample*>(this) : nullptr;
  }
};

class FakeAllocator final : public Fake<realsdk::ISampleAllocator> {
 public:
  Result CreateSample(std::size_t capacity, realsdk::IMediaSample** sample) override {
    *sample = new FakeSample(capacity);
    return realsdk::kOk;
  }

 protected:
  void* answer(const Guid& iid) override {
    return iid == realsdk::kIidSampleAllocator ? static_cast<realsdk::ISampleAllocator*>(this) : nullptr;
  }
};

// Declared early because a pin keeps a pointer to its job. FakePin::WriteSample follows after
// FakeJob, since it calls into the complete class.
class FakeJob;

// Both pins: the sink and either format, recorded as "<pin>.<call> <value>".
class FakePin final : public Fake<realsdk::ISampleSink, realsdk::IAudioFormat, realsdk::IVideoFormat> {
 public:
  FakePin(std::string name, FakeJob* job) : name_(std::move(name)), job_(job) {}
  Result SetStreamEnabled(std::uint32_t enabled) override {
    // Kept apart from the recorded line, because the input answers hasAudio and hasVideo from it
    // and the job uses it to decide which pins it must wait for.
    enabled_ = enabled != 0;
    return Record(name_ + ".enable " + std::to_string(enabled));
  }
  Result WriteSample(realsdk::IMediaSample* sample) override;
  Result SetSampleRate(std::uint32_t rate) override { return Record(name_ + ".rate " + std::to_string(rate)); }
  Result SetSampleFormat(std::uint32_t format) override { return Record(name_ + ".format " + std::to_string(format)); }
  Result SetChannelLayout(std::uint32_t mask) override { return Record(name_ + ".layout " + std::to_string(mask)); }
  Result SetDimensions(std::uint32_t w, std::uint32_t h) override {
    return Record(name_ + ".size " + std::to_string(w) + "x" + std::to_string(h));
  }
  Result SetPixelFormat(std::uint32_t format) override { return Record(name_ + ".pixel " + std::to_string(format)); }
  Result SetFrameRate(double rate) override { return Record(name_ + ".frameRate " + Number(rate)); }

  bool enabled_ = false;
  bool ended_ = false;
  std::string name_;
  // A plain pointer without a reference. The job owns the input and the input owns the pins, so a
  // counted pointer back would form a ring and the job would never be destroyed. It is null until
  // the input is set on a job.
  FakeJob* job_;

 protected:
  void* answer(const Guid& iid) override {
    // A pin offers just the format interface that fits its name: asking the audio pin for the
    // video format ends in kNoInterface.
    if (iid == realsdk::kIidObject || iid == realsdk::kIidSampleSink) return static_cast<realsdk::ISampleSink*>(this);
    if (iid == realsdk::kIidAudioFormat && name_ == "audioPin") return static_cast<realsdk::IAudioFormat*>(this);
    if (iid == realsdk::kIidVideoFormat && name_ == "videoPin") return static_cast<realsdk::IVideoFormat*>(this);
    return nullptr;
  }
};

class FakeInput final : public FakeBag<realsdk::IInputPlugin> {
 public:
  explicit FakeInput(FakeJob* job)
      : FakeBag("input"), audio_(Ref<FakePin>::Adopt(new FakePin("audioPin", job))),
        video_(Ref<FakePin>::Adopt(new FakePin("videoPin", job))) {}
  // These two names are answered from the live state of the pins, not from stored properties. The
  // letter at position 3 is 'A' in hasAudio and 'V' in hasVideo, which picks the pin.
  Result GetInteger(const char* name, std::int64_t* value) override {
    if (std::strcmp(name, "hasAudio") == 0 || std::strcmp(name, "hasVideo") == 0) {
      *value = (name[3] == 'A' ? audio_ : video_)->enabled_ ? 1 : 0;
      return Record(std::string("input.get ") + name);
    }
    return FakeBag::GetInteger(name, value);
  }
  Result GetPin(const char* name, IObject** pin) override {
    if (std::strcmp(name, "audioInputPin") == 0) {
      *pin = static_cast<realsdk::ISampleSink*>(Ref<FakePin>(audio_).detach());
    } else if (std::strcmp(name, "videoInputPin") == 0) {
      *pin = static_cast<realsdk::ISampleSink*>(Ref<FakePin>(video_).detach());
    } else {
      return realsdk::kNotFound;
    }
    return Record(std::string("input.pin ") + name);
  }
  Result AddPrefilter(realsdk::IPrefilter* prefilter) override;

  Ref<FakePin> audio_;
  Ref<FakePin> video_;
};

class FakePrefilter final : public FakeBag<realsdk::IPrefilter> {
 public:
  FakePrefilter() : FakeBag("prefilter") {}
};

// Placed after FakePrefilter, because the cast needs the complete class. The prefilter is not
// kept; its properties are written into the line, and an object of another kind shows as "?".
Result FakeInput::AddPrefilter(realsdk::IPrefilter* prefilter) {
  auto* own = dynamic_cast<FakePrefilter*>(prefilter);
  return Record("input.addPrefilter " + (own ? own->contents() : std::string("?")));
}

class FakeDestination final : public FakeBag<realsdk::IDestination> {
 public:
  FakeDestination() : FakeBag("destination") {}
};

class FakeOutput final : public FakeBag<realsdk::IOutputProfile> {
 public:
  FakeOutput() : FakeBag("output") {}
  // The line shows the destination's properties as they are at this moment, so those set later do
  // not appear in it. The destination is not kept.
  Result AddDestination(realsdk::IDestination* destination) override {
    auto* own = dynamic_cast<FakeDestination*>(destination);
    std::string shown = own ? own->contents() : "?";
    return Record("output.addDestination " + shown);
  }
};

class FakeAudience final : public FakeBag<realsdk::IAudience> {
 public:
  // A template carries a name and two streams, each known by its pluginType. The empty labels keep
  // reads and changes of the templates themselves out of the log.
  explicit FakeAudience(int number) : FakeBag("") {
    put("name", "Audience " + std::to_string(number));
    for (const char* type : {"videoStream", "audioStream"}) {
      auto stream = Ref<FakeBag<>>::Adopt(new FakeBag<>(""));
      stream->put("pluginType", std::string(type));
      streams_.push_back(stream);
    }
  }
  // A copy that records under "audience" and its streams under their types.
  Ref<FakeAudience> recordingCopy() const {
    // Changes made to the copy leave the template as it was, and a template that is added twice
    // gives two independent copies.
    auto copy = Ref<FakeAudience>::Adopt(new FakeAudience(*this));
    copy->setLabel("audience");
    copy->streams_.clear();
    for (const auto& stream : streams_) {
      // The stream's own type becomes its label, so a property set on the copied sound stream is
      // recorded as "audioStream.<name>=<value>".
      auto streamCopy = Ref<FakeBag<>>::Adopt(new FakeBag<>(std::get<std::string>(stream->values().at("pluginType"))));
      for (const auto& [name, value] : stream->values()) streamCopy->put(name, value);
      copy->streams_.push_back(streamCopy);
    }
    return copy;
  }
  std::uint32_t GetStreamCount() override { return std::uint32_t(streams_.size()); }
  Result GetStream(std::uint32_t index, realsdk::IPropertyBag** stream) override {
    if (index >= streams_.size()) return realsdk::kInvalidArgument;
    *stream = Ref<FakeBag<>>(streams_[index]).detach();
    return realsdk::kOk;
  }
  std::vector<Ref<FakeBag<>>> streams_;

 private:
  // Builds a fresh base and copies just the properties. The reference count must not be copied, as
  // the new object starts with its own single reference; the streams are left for recordingCopy to
  // fill.
  FakeAudience(const FakeAudience& other) : FakeBag("") {
    for (const auto& [name, value] : other.values()) put(name, value);
  }
};

class FakeTemplates final : public Fake<realsdk::IAudienceEnumerator> {
 public:
  Result LoadTemplates(const char* folder) override {
    std::string shown = folder;
    // Keeps the part after the last slash, so the line does not depend on where the SDK root is:
    // "/x/audiences" becomes "audiences". Without a slash, npos + 1 is 0 and the whole text stays.
    shown = shown.substr(shown.rfind('/') + 1);
    if (Result r = Record("templates.load " + shown); realsdk::Failed(r)) return r;
    // Unlike a failure chosen through failOn, this one answers kNotFound, and it comes after the
    // load has been recorded.
    if (!TheRecorder().switches.templatesLoad) return realsdk::kNotFound;
    for (int i = 0; i < TheRecorder().switches.templateCount; ++i)
      audiences_.push_back(Ref<FakeAudience>::Adopt(new FakeAudience(i)));
    return realsdk::kOk;
  }
  std::uint32_t GetCount() override { return std::uint32_t(audiences_.size()); }
  Result GetAudience(std::uint32_t index, realsdk::IAudience** audience) override {
    if (index >= audiences_.size()) {
      // A request past the end is recorded with "missing" at the end, so a test can tell a wrong
      // index from a template that was really fetched.
      Record("templates.get " + std::to_string(index) + " missing");
      return realsdk::kInvalidArgument;
    }
    *audience = Ref<FakeAudience>(audiences_[index]).detach();
    return Record("templates.get " + std::to_string(index));
  }

 protected:
  void* answer(const Guid& iid) override {
    return iid == realsdk::kIidAudienceEnumerator ? static_cast<realsdk::IAudienceEnumerator*>(this) : nullptr;
  }

 private:
  std::vector<Ref<FakeAudience>> audiences_;
};

class FakeMedia final : public Fake<realsdk::IMediaProfile> {
 public:
  Result SetSettings(realsdk::IPropertyBag*) override { return Record("media.settings"); }
  Result AddAudience(realsdk::IAudience* audience) override {
    auto* own = dynamic_cast<FakeAudience*>(audience);
    if (!own) return realsdk::kInvalidArgument;
    const char* name = "";
    own->GetString("name", &name);
    if (Result r = Record(std::string("media.addAudience ") + name); realsdk::Failed(r)) return r;
    // Stores a recording copy, not the template that was passed in. What GetAudience hands back
    // later is this copy, and changes to it show up under the "audience" label.
    audiences_.push_back(own->recordingCopy());
    return realsdk::kOk;
  }
  std::uint32_t GetAudienceCount() override { return std::uint32_t(audiences_.size()); }
  Result GetAudience(std::uint32_t index, realsdk::IAudience** audience) override {
    if (index >= audiences_.size()) return realsdk::kInvalidArgument;
    *audience = Ref<FakeAudience>(audiences_[index]).detach();
    return realsdk::kOk;
  }

 protected:
  void* answer(const Guid& iid) override {
    return iid == realsdk::kIidObject ? static_cast<realsdk::IMediaProfile*>(this) : nullptr;
  }

 private:
  std::vector<Ref<FakeAudience>> audiences_;
};

class FakeEvents final : public Fake<realsdk::IEventManager> {
 public:
  Result Subscribe(realsdk::IEventSink* sink) override {
    // Holds a reference to the sink until the same sink is unsubscribed, so the sink stays alive
    // as long as events can reach it.
    sink_ = Ref<realsdk::IEventSink>::Retain(sink);
    return Record("events.subscribe");
  }
  Result Unsubscribe(realsdk::IEventSink* sink) override {
    if (sink_.get() == sink) sink_.reset();
    return Record("events.unsubscribe");
  }
  // The line is recorded before the sink runs, so whatever the sink causes comes after it. The
  // sink is called on the current thread, before StartEncoding or WriteSample returns; without a
  // sink the event is just logged.
  void fire(std::uint32_t type, std::uint32_t value = 0, const char* text = "") {
    TheRecorder().add("event " + std::to_string(type));
    if (sink_) sink_->OnEvent(type, value, text, 0);
  }

 protected:
  void* answer(const Guid& iid) override {
    return iid == realsdk::kIidObject ? static_cast<realsdk::IEventManager*>(this) : nullptr;
  }

 private:
  Ref<realsdk::IEventSink> sink_;
};

class FakeJob final : public FakeBag<realsdk::IEncodingJob> {
 public:
  FakeJob()
      : FakeBag("job"), metadata_(Ref<FakeBag<>>::Adopt(new FakeBag<>("metadata"))),
        media_(Ref<FakeMedia>::Adopt(new FakeMedia)), events_(Ref<FakeEvents>::Adopt(new FakeEvents)) {
    // Counted here and taken back in the destructor, so a count above 0 after a test means that a
    // reference to a job was not released.
    ++TheRecorder().jobsAlive;
  }
  ~FakeJob() override { --TheRecorder().jobsAlive; }
  Result GetMetadata(realsdk::IPropertyBag** metadata) override {
    *metadata = Ref<FakeBag<>>(metadata_).detach();
    return realsdk::kOk;
  }
  Result SetInput(realsdk::IInputPlugin* input) override {
    input_ = Ref<FakeInput>::Retain(dynamic_cast<FakeInput*>(input));
    // The pins were built without a job; this gives both of them the way back that pinEnded needs.
    // An input of a foreign class leaves input_ null.
    if (input_) input_->audio_->job_ = input_->video_->job_ = this;
    return Record("job.setInput");
  }
  Result GetInput(realsdk::IInputPlugin** input) override {
    *input = Ref<FakeInput>(input_).detach();
    return *input ? realsdk::kOk : realsdk::kNotFound;
  }
  Result SetOutputProfile(realsdk::IOutputProfile* profile) override {
    output_ = Ref<FakeOutput>::Retain(dynamic_cast<FakeOutput*>(profile));
    return Record("job.setOutput");
  }
  Result GetMediaProfile(realsdk::IMediaProfile** profile) override {
    *profile = Ref<FakeMedia>(media_).detach();
    return realsdk::kOk;
  }
  Result GetEventManager(realsdk::IEventManager** manager) override {
    *manager = Ref<FakeEvents>(events_).detach();
    return realsdk::kOk;
  }
  Result StartEncoding() override {
    // A failure chosen for "job.start" returns before either event is fired.
    if (Result r = Record("job.start"); realsdk::Failed(r)) return r;
    const Switches& switches = TheRecorder().switches;
    // The output file event comes before the started event. Both are fired before this call
    // returns, and each can be turned off through the switches.
    if (!switches.writesFile.empty()) events_->fire(realsdk::kEventOutputFile, 0, switches.writesFile.c_str());
    if (switches.fireStarted) events_->fire(realsdk::kEventStarted);
    return realsdk::kOk;
  }

  // Called by the pins: the end of every enabled pin ends a pass.
  void pinEnded() {
    // A disabled pin does not hold up the end. With audio alone, its end-of-stream is enough; with
    // both pins enabled, the first one returns here and the second one goes on.
    for (FakePin* pin : {input_->audio_.get(), input_->video_.get()})
      if (pin->enabled_ && !pin->ended_) return;
    // Cleared so that the pins can end once more in the second pass.
    input_->audio_->ended_ = input_->video_->ended_ = false;
    std::int64_t twoPass = 0;
    // The variable keeps its 0 when the property was never set, which means a single pass.
    GetInteger("enableTwoPass", &twoPass);
    const Switches& switches = TheRecorder().switches;
    // With two passes, the first end fires the analysis event and the second end falls through to
    // the finished event. With one pass, the first end already fires the finished event.
    if (twoPass && !analysisDone_) {
      analysisDone_ = true;
      if (switches.fireAnalysisDone) events_->fire(realsdk::kEventAnalysisDone);
    } else if (switches.fireFinished) {
      events_->fire(realsdk::kEventFinished, switches.finishedValue);
    }
  }

 private:
  Ref<FakeBag<>> metadata_;
  Ref<FakeInput> input_;
  Ref<FakeOutput> output_;
  Ref<FakeMedia> media_;
  Ref<FakeEvents> events_;
  bool analysisDone_ = false;
};

// A data sample gives a line such as "audio 0-24 4608 bytes". An end-of-stream sample shows just
// its start time, as in "audio eos 24".
Result FakePin::WriteSample(realsdk::IMediaSample* sample) {
  auto* own = dynamic_cast<FakeSample*>(sample);
  if (!own) return realsdk::kInvalidArgument;
  const std::string kind = name_ == "audioPin" ? "audio" : "video";
  if (own->flags_ & realsdk::kSampleEndOfStream) {
    Result r = Record(kind + " eos " + std::to_string(own->start_));
    // Must be set before pinEnded, which looks at it. The line above is recorded earlier still, so
    // the end-of-stream stands before the event that it sets off.
    ended_ = true;
    job_->pinEnded();
    return r;
  }
  return Record(kind + " " + std::to_string(own->start_) + "-" + std::to_string(own->end_) + " " +
                std::to_string(own->length_) + " bytes");
}

class FakeToolsFolder final : public Fake<realsdk::IToolsFolder> {
 public:
  Result SetFolder(const char* folder) override { return Record(std::string("tools.setFolder ") + folder); }
  Result Close() override { return Record("tools.close"); }

 protected:
  void* answer(const Guid& iid) override {
    return iid == realsdk::kIidToolsFolder ? static_cast<realsdk::IToolsFolder*>(this) : nullptr;
  }
};

class FakeEncodeContext final : public Fake<realsdk::IEncodeContext> {
 public:
  Result Open(std::uint32_t options) override { return Record("context.open " + std::to_string(options)); }
  Result Close() override { return Record("context.close"); }

 protected:
  void* answer(const Guid& iid) override {
    return iid == realsdk::kIidEncodeContext ? static_cast<realsdk::IEncodeContext*>(this) : nullptr;
  }
};

class FakeCodecList final : public Fake<realsdk::ICodecList> {
 public:
  // Reads the switches when the list is made, so a test that changes the codecs affects the next
  // ListCodecs call and not a list already handed out.
  FakeCodecList() {
    for (const FakeCodec& codec : TheRecorder().switches.codecs) {
      auto info = Ref<FakeBag<>>::Adopt(new FakeBag<>(""));
      info->put("CodecLongName", codec.longName);
      // An empty type leaves the property out altogether, so the reader gets kNotFound and not an
      // empty text.
      if (!codec.preferredType.empty()) info->put("AudioCodecPreferedType", codec.preferredType);
      auto props = Ref<FakeBag<>>::Adopt(new FakeBag<>(""));
      props->put("codecName", codec.codecName);
      props->put("codecFlavor", codec.flavor);
      auto object = Ref<FakeBag<>>::Adopt(new FakeBag<>(""));
      // Takes a second reference, because info and props are local and give theirs up at the end
      // of the round. The cast to the property bag interface comes first, so the conversion to
      // IObject starts from a known base.
      object->put("CodecSpecificInfo", Ref<IObject>::Retain(static_cast<realsdk::IPropertyBag*>(info.get())));
      object->put("instantiationProps", Ref<IObject>::Retain(static_cast<realsdk::IPropertyBag*>(props.get())));
      codecs_.push_back(object);
    }
  }
  std::uint32_t GetCount() override { return std::uint32_t(codecs_.size()); }
  Result GetCodec(std::uint32_t index, realsdk::IPropertyBag** codec) override {
    if (index >= codecs_.size()) return realsdk::kInvalidArgument;
    *codec = Ref<FakeBag<>>(codecs_[index]).detach();
    return realsdk::kOk;
  }

 protected:
  void* answer(const Guid& iid) override {
    return iid == realsdk::kIidObject ? static_cast<realsdk::ICodecList*>(this) : nullptr;
  }

 private:
  std::vector<Ref<FakeBag<>>> codecs_;
};

class FakeCodecs final : public Fake<realsdk::ICodecEnumerator> {
 public:
  Result ListCodecs(realsdk::IPropertyBag* filter, realsdk::ICodecList** list) override {
    // Stays empty when there is no filter or the filter has no pluginType. With one, the line
    // reads like "codecs.list audioStream".
    const char* type = "";
    if (filter) filter->GetString("pluginType", &type);
    if (Result r = Record(std::string("codecs.list ") + type); realsdk::Failed(r)) return r;
    *list = new FakeCodecList;
    return realsdk::kOk;
  }

 protected:
  void* answer(const Guid& iid) override {
    // One object answers for both identifiers, so the manager that the factory creates can be
    // asked for the enumerator and gives itself.
    if (iid == realsdk::kIidCodecManager || iid == realsdk::kIidCodecEnumerator)
      return static_cast<realsdk::ICodecEnumerator*>(this);
    return nullptr;
  }
};

class FakeFactory final : public Fake<realsdk::IJobFactory> {
 public:
  FakeFactory() { ++TheRecorder().factoriesAlive; }
  ~FakeFactory() override { --TheRecorder().factoriesAlive; }

  // Makes the object first and records "create <what>" afterwards. A failure chosen for "create
  // job" therefore builds a job and releases it again, and the count of living jobs returns to its
  // old value.
  Result CreateInstance(const Guid& iid, void** object) override {
    std::string what;
    if (iid == realsdk::kIidEncodingJob) {
      what = "job";
      *object = static_cast<realsdk::IEncodingJob*>(new FakeJob);
    } else if (iid == realsdk::kIidPropertyBag) {
      what = "bag";
      *object = static_cast<realsdk::IPropertyBag*>(new FakeBag<>(""));
    } else if (iid == realsdk::kIidMediaProfileSettings) {
      what = "settings";
      *object = static_cast<realsdk::IPropertyBag*>(new FakeBag<>("settings"));
    } else if (iid == realsdk::kIidOutputProfile) {
      what = "output";
      *object = static_cast<realsdk::IOutputProfile*>(new FakeOutput);
    } else if (iid == realsdk::kIidAudienceEnumerator) {
      what = "templates";
      *object = static_cast<realsdk::IAudienceEnumerator*>(new FakeTemplates);
    } else if (iid == realsdk::kIidSampleAllocator) {
      what = "allocator";
      *object = static_cast<realsdk::ISampleAllocator*>(new FakeAllocator);
    } else if (iid == realsdk::kIidCodecManager) {
      what = "codecs";
      *object = static_cast<realsdk::ICodecEnumerator*>(new FakeCodecs);
    } else if (iid == realsdk::kIidToolsFolder) {
      what = "tools";
      *object = static_cast<realsdk::IToolsFolder*>(new FakeToolsFolder);
    } else if (iid == realsdk::kIidEncodeContext) {
      what = "context";
      *object = static_cast<realsdk::IEncodeContext*>(new FakeEncodeContext);
    } else {
      *object = nullptr;
      return realsdk::kNoInterface;
    }
    if (what == "bag") return realsdk::kOk;  // plain bags show up where they are built
    const Result r = Record("create " + what);
    if (realsdk::Failed(r)) {
      // The new object has a single reference, so this release destroys it, and the caller is left
      // with a null pointer.
      static_cast<IObject*>(*object)->Release();
      *object = nullptr;
    }
    return r;
  }

  // Records the description along with the kind, for example "build input {isRealTime=0
  // pluginType=mediaSinkInput}". A description that is not a plain bag of this fake shows as "?".
  Result BuildInstance(const Guid& iid, realsdk::IPropertyBag* description, void** object) override {
    auto* bag = dynamic_cast<FakeBag<>*>(description);
    const std::string contents = bag ? bag->contents() : "?";
    std::string what;
    if (iid == realsdk::kIidInputPlugin) {
      what = "input";
      *object = static_cast<realsdk::IInputPlugin*>(new FakeInput(nullptr));
    } else if (iid == realsdk::kIidPrefilter) {
      what = "prefilter";
      auto* prefilter = new FakePrefilter;
      // The description's properties are copied over, so they appear again when the prefilter is
      // added to the input; destinations below are treated the same way.
      if (bag)
        for (const auto& [name, value] : bag->values()) prefilter->put(name, value);
      *object = static_cast<realsdk::IPrefilter*>(prefilter);
    } else if (iid == realsdk::kIidDestination) {
      what = "destination";
      auto* destination = new FakeDestination;
      if (bag)
        for (const auto& [name, value] : bag->values()) destination->put(name, value);
      *object = static_cast<realsdk::IDestination*>(destination);
    } else {
      return realsdk::kNoInterface;
    }
    const Result r = Record("build " + what + " " + contents);
    if (realsdk::Failed(r)) {
      static_cast<IObject*>(*object)->Release();
      *object = nullptr;
    }
    return r;
  }

 protected:
  void* answer(const Guid&) override { return nullptr; }
};

Result FakeSetDllAccessPath(const char* list) {
  std::string shown;
  // The list is a row of strings, each with its own terminator, closed by an empty string. Each
  // step passes the text and its terminator.
  for (const char* entry = list; *entry; entry += std::strlen(entry) + 1) {
    std::string text = entry;
    if (!shown.empty()) shown += "|";
    // Keeps the part up to the equals sign and the last part of the path:
    // "Key=/fake/RealCommon/sub" becomes "Key=sub", so the line is free of the SDK root.
    shown += text.substr(0, text.find('=') + 1) + text.substr(text.rfind('/') + 1);
  }
  return Record("SetDLLAccessPath " + shown);
}

Result FakeCreateJobFactory(realsdk::IJobFactory** factory) {
  if (Result r = Record("HXTCreateJobFactory"); realsdk::Failed(r)) return r;
  *factory = new FakeFactory;
  return realsdk::kOk;
}

}  // namespace

void Recorder::add(std::string line) {
  // The lock allows calls from several threads; each line is added whole, in the order in which
  // the threads get the lock.
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<std::string> Recorder::lines() {
  // Returns a copy made under the lock, so the caller can go through it while other threads keep
  // recording.
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> Recorder::linesStartingWith(const std::vector<std::string>& prefixes) {
  std::vector<std::string> chosen;
  for (const std::string& line : lines())
    for (const std::string& prefix : prefixes)
      if (line.rfind(prefix, 0) == 0) {
        chosen.push_back(line);
        // Stops at the first prefix that fits, so a line that matches several of them is listed
        // once.
        break;
      }
  return chosen;
}

void Recorder::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

bool Recorder::fails(const std::string& line) {
  // Matches the beginning of the line, so "create job" is enough and arguments may follow. The
  // check for an empty text is needed because an empty prefix would match each line and make every
  // call fail.
  return !switches.failOn.empty() && line.rfind(switches.failOn, 0) == 0;
}

Recorder& TheRecorder() {
  // Created on first use and shared by the fake objects and the tests in the process, which is why
  // each scope has to reset it.
  static Recorder recorder;
  return recorder;
}

FakeSdkScope::FakeSdkScope() {
  // Puts the switches back and empties the log before the entry points are installed, so a test
  // starts without traces of the one before. A test sets its own switches after this.
  TheRecorder().switches = Switches();
  TheRecorder().clear();
  quaverlin::testing::SdkEntryPoints entries{FakeSetDllAccessPath, FakeCreateJobFactory};
  quaverlin::testing::SetSdkEntryPoints(&entries);
  quaverlin::testing::SetSdkRoot("/fake/RealCommon/");
  // Lists built through other entry points would otherwise answer the first query without reaching
  // the fake.
  quaverlin::testing::ResetSdkLists();
}

FakeSdkScope::~FakeSdkScope() {
  quaverlin::testing::SetSdkEntryPoints(nullptr);
  quaverlin::testing::SetSdkRoot("");
  quaverlin::testing::ResetSdkLists();
  // Puts back value-initialised wait limits, so limits that a test has changed do not carry over
  // into the next one.
  quaverlin::testing::SetWaitLimits({});
}

}  // namespace fake
