// The RealMedia SDK stand-in through its own interfaces: codecs, audience templates, events and
// passes, the gain prefilter, and what it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "realsdk/EncodingSdk.h"
#include "realsdk/SdkRef.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/DynamicLibrary.h"
#include "win32/Log.h"
#include "win32/Paths.h"

namespace {

using namespace realsdk;

// Collects the job's events; waits for one with a time limit.
class EventLog final : public IEventSink {
 public:
  // The reference is added before the pointer is handed out, so the caller owes one Release. On an
  // unknown interface the output pointer is left as it was.
  Result QueryInterface(const Guid& iid, void** object) override {
    if (!(iid == kIidEventSink || iid == kIidObject)) return kNoInterface;
    AddRef();
    *object = static_cast<IEventSink*>(this);
    return kOk;
  }
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override {
    // The new count is kept in a local because the object may be gone after the delete, and
    // because reading the counter again could see another thread's change.
    const std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // Each event becomes one line of text that tests can compare: an output file is "229 " and its
  // name, the rest are type and value, such as "0 0". The mutex lets the job report while the test
  // thread reads.
  Result OnEvent(std::uint32_t type, std::uint32_t value, const char* text, std::uint32_t) override {
    std::lock_guard lock(mutex_);
    events_.push_back(type == kEventOutputFile ? "229 " + std::string(text) : std::to_string(type) + " " +
                                                                                std::to_string(value));
    changed_.notify_all();
    return kOk;
  }
  // Searches the whole list, so an event that came before the call is found at once. For the same
  // reason it cannot tell a second occurrence of an event from the first. Returns false after 30
  // seconds.
  bool waitFor(const std::string& event) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] {
      return std::find(events_.begin(), events_.end(), event) != events_.end();
    });
  }
  // Returns a copy made under the lock, so the caller can compare it while more events arrive.
  std::vector<std::string> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  // Private, so the object has to live on the heap and end through Release.
  ~EventLog() = default;
  // Starts at one for the creator, who gives that reference up once the event manager holds its
  // own.
  std::atomic<std::uint32_t> references_{1};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

// Loads the encoding library from the folder beside the test program and gets a job factory from
// it; the helpers below create their objects through that factory. The job helpers build a job
// ready to start, and the send helpers feed it one second of tone or a run of grey frames.
class StandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = platform::ProgramFolder() + "RealCommon/";
    library_ = LoadLibrary((root_ + "tools/libencsession.so").c_str());
    ASSERT_NE(library_, nullptr);
    auto setPath = reinterpret_cast<SetDllAccessPathFunction>(GetProcAddress(library_, "SetDLLAccessPath"));
    auto create = reinterpret_cast<CreateJobFactoryFunction>(GetProcAddress(library_, "HXTCreateJobFactory"));
    ASSERT_TRUE(setPath && create);
    // Two name=path entries with a zero byte between them. That byte is added as a one-character
    // std::string because a "\0" literal would be appended as empty text.
    const std::string list = "DT_EncSDK=" + root_ + "tools" + std::string(1, '\0') + "DT_Common=" + root_ + "common";
    std::vector<char> folders(list.begin(), list.end());
    // The first zero ends the last entry and the second ends the list.
    folders.insert(folders.end(), {'\0', '\0'});
    ASSERT_EQ(setPath(folders.data()), kOk);
    ASSERT_EQ(create(factory_.put()), kOk);
  }
  void TearDown() override {
    // The factory's code lives in the library, so its reference has to go before the library is
    // unloaded. TearDown also runs when SetUp stopped early, hence the null check on the next
    // line.
    factory_.reset();
    if (library_) FreeLibrary(library_);
  }

  // Creates an object by interface id. A failure is recorded but does not end the test, so the
  // caller may get an empty reference.
  template <class T>
  Ref<T> make(const Guid& iid) {
    Ref<T> object;
    EXPECT_EQ(factory_->CreateInstance(iid, object.putVoid()), kOk);
    return object;
  }
  Ref<IPropertyBag> bag(std::initializer_list<std::pair<const char*, const char*>> texts) {
    auto made = make<IPropertyBag>(kIidPropertyBag);
    for (const auto& [name, value] : texts) made->SetString(name, value);
    return made;
  }
  // Like make, but the property texts choose and configure what is built. The temporary bag lives
  // until BuildInstance has returned.
  template <class T>
  Ref<T> build(const Guid& iid, std::initializer_list<std::pair<const char*, const char*>> texts) {
    Ref<T> object;
    EXPECT_EQ(factory_->BuildInstance(iid, bag(texts).get(), object.putVoid()), kOk);
    return object;
  }

  // Calls `change` with each of the audience's streams of this plugin type.
  template <class Change>
  static void forEachStream(IAudience& audience, const char* pluginType, Change change) {
    for (std::uint32_t i = 0; i < audience.GetStreamCount(); ++i) {
      Ref<IPropertyBag> stream;
      audience.GetStream(i, stream.put());
      // Starts as a valid string, so strcmp has something to read if the stream sets no plugin
      // type.
      const char* type = "";
      stream->GetString("pluginType", &type);
      if (std::strcmp(type, pluginType) == 0) change(*stream.get());
    }
  }

  // A job with a mono 8 kHz audio pin, an I420 video pin at 10 fps (64x48 unless given) when
  // asked, and the given audience template (the first unless given) with the given audio codec.
  struct Job {
    Ref<IEncodingJob> job;
    Ref<ISampleSink> audio;
    // Empty unless the job was made with video, so sendFrames needs such a job.
    Ref<ISampleSink> video;
    Ref<IInputPlugin> input;
    // Not owned: the job's event manager keeps the log alive, so the pointer is good only while
    // the job is.
    EventLog* events = nullptr;
  };
  // Wires input, output file, audience and event log together but does not start the job, so a
  // test can still change settings or add prefilters before StartEncoding.
  Job makeJob(const std::string& file, bool withVideo, const char* audioCodec, std::uint32_t flavor,
              const std::string& tempDir = "", int width = 64, int height = 48, std::uint32_t audienceIndex = 0) {
    Job made;
    made.job = make<IEncodingJob>(kIidEncodingJob);
    made.input = build<IInputPlugin>(kIidInputPlugin, {{"pluginType", "mediaSinkInput"}});
    made.job->SetInput(made.input.get());
    // One variable serves both pins in turn; the sinks and formats queried from it hold their own
    // references.
    Ref<IObject> pin;
    made.input->GetPin("audioInputPin", pin.put());
    made.audio = pin.query<ISampleSink>(kIidSampleSink);
    made.audio->SetStreamEnabled(1);
    auto audioFormat = pin.query<IAudioFormat>(kIidAudioFormat);
    audioFormat->SetSampleRate(8000);
    audioFormat->SetSampleFormat(kSampleFormatPcm16);
    audioFormat->SetChannelLayout(4);
    if (withVideo) {
      made.input->GetPin("videoInputPin", pin.put());
      made.video = pin.query<ISampleSink>(kIidSampleSink);
      made.video->SetStreamEnabled(1);
      auto videoFormat = pin.query<IVideoFormat>(kIidVideoFormat);
      videoFormat->SetDimensions(std::uint32_t(width), std::uint32_t(height));
      videoFormat->SetPixelFormat(kPixelI420);
      videoFormat->SetFrameRate(10);
    }
    auto output = make<IOutputProfile>(kIidOutputProfile);
    made.job->SetOutputProfile(output.get());
    auto destination = build<IDestination>(kIidDestination, {{"pluginType", "fileDestination"},
                                                             {"pluginName", "rn-file-realmedia"},
                                                             {"filename", file.c_str()},
                                                             {"tempDir", tempDir.c_str()}});
    output->AddDestination(destination.get());
    auto templates = make<IAudienceEnumerator>(kIidAudienceEnumerator);
    EXPECT_EQ(templates->LoadTemplates((root_ + "audiences").c_str()), kOk);
    Ref<IAudience> audience;
    templates->GetAudience(audienceIndex, audience.put());
    Ref<IMediaProfile> media;
    made.job->GetMediaProfile(media.put());
    media->AddAudience(audience.get());
    // Read back from the profile, so that the codec set below reaches the audience the job will
    // use even if AddAudience took a copy.
    media->GetAudience(0, audience.put());
    // Every audio stream of the template gets the test's codec. The name is not checked here; an
    // unknown one is refused when the job starts.
    forEachStream(*audience.get(), "audioStream", [&](IPropertyBag& stream) {
      stream.SetString("codecName", audioCodec);
      stream.SetInteger("codecFlavor", flavor);
    });
    made.events = new EventLog;
    Ref<IEventManager> manager;
    made.job->GetEventManager(manager.put());
    // Subscribing before the start means that the earliest events are logged too.
    manager->Subscribe(made.events);
    made.events->Release();  // the manager holds it
    return made;
  }

  // Wraps the bytes in an SDK sample. Times are in milliseconds: 800 audio samples at 8 kHz run
  // from 0 to 100.
  Ref<IMediaSample> sample(const void* data, std::size_t bytes, std::int64_t start, std::int64_t end,
                           std::uint32_t flags = 0) {
    auto allocator = make<ISampleAllocator>(kIidSampleAllocator);
    Ref<IMediaSample> made;
    EXPECT_EQ(allocator->CreateSample(bytes, made.put()), kOk);
    // End-of-stream samples come with null data and no length, and memcpy must not be given a null
    // pointer.
    if (bytes) std::memcpy(made->Data(), data, bytes);
    made->SetLength(bytes);
    made->SetTimes(start, end);
    made->SetFlags(flags);
    return made;
  }
  // One second of a 440 Hz tone at 8 kHz mono, in ten blocks, then the end of stream.
  void sendTone(Job& job, double amplitude, bool end = true) {
    for (int block = 0; block < 10; ++block) {
      // 800 samples are 100 ms, so block 3 covers 300 to 400 ms. The sine's argument uses block *
      // 800 + i, which carries the phase across blocks and avoids clicks at the seams.
      std::vector<std::int16_t> samples(800);
      for (int i = 0; i < 800; ++i)
        samples[std::size_t(i)] = std::int16_t(amplitude * 32767 * std::sin(2 * M_PI * 440 * (block * 800 + i) / 8000.0));
      ASSERT_EQ(job.audio->WriteSample(sample(samples.data(), samples.size() * 2, block * 100, block * 100 + 100).get()),
                kOk);
    }
    // Without the end marker the stream stays open, so a test can look at a running job or release
    // it unfinished.
    if (end) {
      ASSERT_EQ(job.audio->WriteSample(sample(nullptr, 0, 1000, 1000, kSampleEndOfStream).get()), kOk);
    }
  }
  // Sends frames of 64x48 I420, 4608 bytes each, so the job must have been made with the default
  // size. Chroma stays at neutral 128 while luma rises by 10 a frame from 16: frame 9 has 106.
  // From frame 24 on, the luma would wrap past 255.
  void sendFrames(Job& job, int count, bool end = true) {
    std::vector<std::uint8_t> frame(64 * 48 * 3 / 2, 128);
    for (int i = 0; i < count; ++i) {
      std::fill_n(frame.begin(), 64 * 48, std::uint8_t(16 + i * 10));
      ASSERT_EQ(job.video->WriteSample(sample(frame.data(), frame.size(), i * 100, i * 100 + 100).get()), kOk);
    }
    if (end) {
      ASSERT_EQ(job.video->WriteSample(sample(nullptr, 0, count * 100, count * 100, kSampleEndOfStream).get()), kOk);
    }
  }

  // Ends in a slash, since the folder names are appended directly.
  std::string root_;
  HMODULE library_ = nullptr;
  Ref<IJobFactory> factory_;
  testsupport::TempDir folder_;
};

TEST_F(StandIn, CodecListHasMusicAndVoiceFormsAndTheProfileDefault) {
  // The codec manager is created as a plain object; its enumerator is a further interface of the
  // same object.
  auto manager = make<IObject>(kIidCodecManager);
  auto codecs = manager.query<ICodecEnumerator>(kIidCodecEnumerator);
  ASSERT_TRUE(codecs);
  Ref<ICodecList> list;
  ASSERT_EQ(codecs->ListCodecs(bag({{"pluginType", "audioStream"}}).get(), list.put()), kOk);
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
    Ref<IPropertyBag> codec;
    ASSERT_EQ(list->GetCodec(i, codec.put()), kOk);
    Ref<IObject> info;
    ASSERT_EQ(codec->GetObject("CodecSpecificInfo", info.put()), kOk);
    auto infoBag = info.query<IPropertyBag>(kIidPropertyBag);
    const char* longName = nullptr;
    const char* type = nullptr;
    ASSERT_EQ(infoBag->GetString("CodecLongName", &longName), kOk);
    ASSERT_EQ(infoBag->GetString("AudioCodecPreferedType", &type), kOk);
    // Joining name and preferred type into one string checks that both belong to the same codec,
    // not merely that each occurs somewhere in the list.
    names.push_back(std::string(longName) + "(" + type + ")");
  }
  auto has = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  EXPECT_TRUE(has("44 Kbps Music - RealAudio(music)"));
  EXPECT_TRUE(has("8 Kbps Voice - RealAudio(voice)"));
  EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                          [](const std::string& n) { return n.find("Multichannel") != std::string::npos; }));
  // Another plug-in type lists nothing.
  ASSERT_EQ(codecs->ListCodecs(bag({{"pluginType", "videoStream"}}).get(), list.put()), kOk);
  EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(StandIn, TemplatesLoadInFileOrderAndMalformedOnesAreSkipped) {
  // The second file is written before the first, so the order checked below has to come from the
  // names, not from creation. The other three must be left out: one has an unclosed section
  // header, one has no name and one has another extension.
  testsupport::WriteFile(folder_ / "02-b.aud", "name=Second\navgBitrate=1000\n[videoStream]\ncodecName=rv9\n");
  testsupport::WriteFile(folder_ / "01-a.aud", "# first\nname=First\nmaxFrameRate=7.5\n");
  testsupport::WriteFile(folder_ / "03-broken.aud", "name=Broken\n[videoStream\n");
  testsupport::WriteFile(folder_ / "04-nameless.aud", "avgBitrate=5\n");
  testsupport::WriteFile(folder_ / "notes.txt", "name=Ignored\n");
  auto templates = make<IAudienceEnumerator>(kIidAudienceEnumerator);
  // Silences the log while broken templates are read. The call returns the sink that was in place,
  // which is put back afterwards.
  auto previous = platform::SetLogSink([](std::string_view, std::string_view) {});
  ASSERT_EQ(templates->LoadTemplates(folder_.path().c_str()), kOk);
  platform::SetLogSink(previous);
  ASSERT_EQ(templates->GetCount(), 2u);
  Ref<IAudience> audience;
  const char* name = nullptr;
  templates->GetAudience(0, audience.put());
  audience->GetString("name", &name);
  EXPECT_STREQ(name, "First");
  double rate = 0;
  EXPECT_EQ(audience->GetDouble("maxFrameRate", &rate), kOk);
  // 7.5 has an exact binary form, so comparing for equality is sound.
  EXPECT_EQ(rate, 7.5);
  templates->GetAudience(1, audience.put());
  std::int64_t bitrate = 0;
  EXPECT_EQ(audience->GetInteger("avgBitrate", &bitrate), kOk);
  EXPECT_EQ(bitrate, 1000);
  // The single [videoStream] section gives one stream, while the avgBitrate above it belongs to
  // the audience itself.
  EXPECT_EQ(audience->GetStreamCount(), 1u);
  // With two templates the valid indexes are 0 and 1, so 2 is the first one that must fail.
  EXPECT_NE(templates->GetAudience(2, audience.put()), kOk);

  testsupport::TempDir empty;
  previous = platform::SetLogSink([](std::string_view, std::string_view) {});
  EXPECT_EQ(templates->LoadTemplates(empty.path().c_str()), kNotFound);
  platform::SetLogSink(previous);
}

TEST_F(StandIn, SinglePassNamesTheFileStartsAndFinishes) {
  const std::string file = folder_ / "voice.rm";
  Job job = makeJob(file, true, "ra144", 0);
  ASSERT_EQ(job.job->StartEncoding(), kOk);
  ASSERT_TRUE(job.events->waitFor("0 0"));
  // Both streams are sent with their end markers; the job finishes once it has them.
  sendTone(job, 0.3);
  sendFrames(job, 10);
  ASSERT_TRUE(job.events->waitFor("1 0"));
  // The whole list is compared, so a missing, extra or reordered event fails: the file is named
  // before the start is reported.
  EXPECT_EQ(job.events->events(), (std::vector<std::string>{"229 " + file, "0 0", "1 0"}));
  const testsupport::ProbedFile probe = testsupport::Ffprobe(file);
  ASSERT_TRUE(probe.ok);
  // ffprobe has its own spelling for the codec the job calls "ra144".
  EXPECT_EQ(probe.firstOfType("audio")->get("codec_name"), "ra_144");
  EXPECT_EQ(probe.firstOfType("video")->get("codec_name"), "rv20");
  EXPECT_EQ(job.audio->WriteSample(sample(nullptr, 0, 0, 0).get()), kUnexpected) << "after the end";
}

// The RealMedia muxer takes packets of up to 64 kB; a key picture of a detailed large frame,
// coded as the rate alone would have it, is larger.
TEST_F(StandIn, LargeDetailedPicturesFitTheContainersPackets) {
  constexpr int kWidth = 1280, kHeight = 720;
  // Index 7 needs at least eight templates in the audiences folder.
  for (const std::uint32_t audience : {0u, 7u}) {
    const std::string file = folder_ / ("large" + std::to_string(audience) + ".rm");
    Job job = makeJob(file, true, "ac3", 0, "", kWidth, kHeight, audience);
    ASSERT_EQ(job.job->StartEncoding(), kOk);
    // All the audio goes in before the first frame, so the job has to accept a full second of it
    // with no video yet.
    sendTone(job, 0.3);
    // A zone plate: detail up to the finest the picture holds, moving from frame to frame.
    std::vector<std::uint8_t> frame(kWidth * kHeight * 3 / 2, 128);
    for (int i = 0; i < 10; ++i) {
      // Luma is 128 plus or minus 127, so it stays within 1 to 255 and cannot wrap. Adding i to
      // the phase moves the rings with each frame.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          frame[std::size_t(y * kWidth + x)] =
              std::uint8_t(128 + 127 * std::sin(((x - 640) * (x - 640) + (y - 360) * (y - 360)) * 0.0005 + i));
      ASSERT_EQ(job.video->WriteSample(sample(frame.data(), frame.size(), i * 100, i * 100 + 100).get()), kOk)
          << "audience " << audience << ", frame " << i;
    }
    ASSERT_EQ(job.video->WriteSample(sample(nullptr, 0, 1000, 1000, kSampleEndOfStream).get()), kOk);
    ASSERT_TRUE(job.events->waitFor("1 0"));
    const testsupport::ProbedFile probe = testsupport::Ffprobe(file);
    ASSERT_TRUE(probe.ok);
    // The picture has to fit by coarser coding, not by being made smaller.
    EXPECT_EQ(probe.firstOfType("video")->get("width"), std::to_string(kWidth));
  }
}

// A rate whose average picture is larger than a packet leaves the pictures unbounded, but the
// peak rate still needs its buffer for the encoder to open.
TEST_F(StandIn, APeakRateAboveThePacketBoundStillEncodes) {
  const std::string file = folder_ / "peak.rm";
  Job job = makeJob(file, true, "ac3", 0);
  // makeJob has already attached the audience, so it is fetched from the job's own profile and
  // changed before the start.
  Ref<IMediaProfile> media;
  job.job->GetMediaProfile(media.put());
  Ref<IAudience> audience;
  media->GetAudience(0, audience.put());
  forEachStream(*audience.get(), "videoStream", [](IPropertyBag& stream) {
    stream.SetString("encodingType", "vbrBitrate");
    // At 10 frames a second this averages 1,000,000 bits, or 125,000 bytes, a picture, well above
    // a 64 kB packet. The peak of 12,000,000 allows 150,000 bytes.
    stream.SetInteger("avgBitrate", 10000000);
    stream.SetInteger("maxBitrate", 12000000);
  });
  auto previous = platform::SetLogSink([](std::string_view, std::string_view) {});
  ASSERT_EQ(job.job->StartEncoding(), kOk);
  platform::SetLogSink(previous);
  sendTone(job, 0.3);
  sendFrames(job, 10);
  ASSERT_TRUE(job.events->waitFor("1 0"));
  EXPECT_EQ(testsupport::Ffprobe(file).firstOfType("video")->get("codec_name"), "rv20");
}

TEST_F(StandIn, TwoPassesKeepStatisticsInTheTemporaryFolderUntilTheEnd) {
  const std::string file = folder_ / "twopass.rm";
  testsupport::TempDir temp;
  Job job = makeJob(file, true, "ac3", 0, temp.path());
  job.job->SetInteger("enableTwoPass", 1);
  ASSERT_EQ(job.job->StartEncoding(), kOk);
  sendTone(job, 0.3);
  // The video is left open, so the analysis pass is still running while the temporary folder is
  // examined. Its end marker is sent by hand further down.
  sendFrames(job, 10, false);
  std::vector<std::filesystem::path> statistics;
  for (const auto& entry : std::filesystem::directory_iterator(temp.path())) statistics.push_back(entry.path());
  ASSERT_EQ(statistics.size(), 1u);
  // rfind with start position 0 can match only at the beginning, which makes this a test for the
  // prefix "Temp".
  EXPECT_EQ(statistics[0].filename().string().rfind("Temp", 0), 0u);
  EXPECT_GT(std::filesystem::file_size(statistics[0]), 0u);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the analysis pass writes no file";
  ASSERT_EQ(job.video->WriteSample(sample(nullptr, 0, 1000, 1000, kSampleEndOfStream).get()), kOk);
  // "4 0" marks the end of the analysis pass. The same media is then sent again from time 0, so
  // the test must wait for it; earlier samples would still fall into the first pass.
  ASSERT_TRUE(job.events->waitFor("4 0"));
  sendTone(job, 0.3);
  sendFrames(job, 10);
  ASSERT_TRUE(job.events->waitFor("1 0"));
  // Here the start comes before the file name, the reverse of a single pass, because the output
  // file is opened only after the analysis.
  EXPECT_EQ(job.events->events(), (std::vector<std::string>{"0 0", "229 " + file, "4 0", "1 0"}));
  // The statistics must be gone by the time the finish is reported.
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
  EXPECT_EQ(testsupport::Ffprobe(file).firstOfType("video")->get("codec_name"), "rv20");
}

// Mean level of the decoded audio, from ffmpeg's own measurement.
double MeanVolume(const std::string& file) {
  // ffmpeg prints the volumedetect figures to its error stream, so that is the text searched; the
  // decoded audio itself goes to the null output.
  const testsupport::ProcessResult result = testsupport::RunProcess(
      {"ffmpeg", "-nostdin", "-hide_banner", "-i", file, "-af", "volumedetect", "-f", "null", "-"});
  const auto at = result.errors.find("mean_volume: ");
  // 13 is the length of "mean_volume: ", so atof starts at the number and stops before " dB". When
  // the text is missing the result is 0.0.
  return at == std::string::npos ? 0.0 : std::atof(result.errors.c_str() + at + 13);
}

TEST_F(StandIn, AudioGainPrefilterRaisesTheLevelBySixDecibels) {
  double level[2] = {};
  for (int withGain = 0; withGain < 2; ++withGain) {
    const std::string file = folder_ / ("gain" + std::to_string(withGain) + ".rm");
    Job job = makeJob(file, false, "ac3", 0);
    // The first run is the reference and the second adds the prefilter, which has to be on the
    // input before the start. 6 dB roughly doubles the amplitude, from 0.2 to 0.4, so the tone
    // stays clear of clipping.
    if (withGain) {
      auto gain = build<IPrefilter>(kIidPrefilter,
                                    {{"pluginType", "audioGainPrefilter"}, {"pluginName", "rn-prefilter-audiogain"}});
      gain->SetDouble("gain", 6.0);
      ASSERT_EQ(job.input->AddPrefilter(gain.get()), kOk);
    }
    ASSERT_EQ(job.job->StartEncoding(), kOk);
    sendTone(job, 0.2);
    ASSERT_TRUE(job.events->waitFor("1 0"));
    level[withGain] = MeanVolume(file);
  }
  // Comparing two files made with the same codec cancels its own effect on the level; 1 dB is left
  // for coding differences.
  EXPECT_NEAR(level[1] - level[0], 6.0, 1.0) << level[0] << " dB then " << level[1] << " dB";
}

TEST_F(StandIn, StartRefusesAnIncompleteOrUnknownSetUp) {
  auto previous = platform::SetLogSink([](std::string_view, std::string_view) {});
  {
    // Everything but the codec name is valid, and that name was accepted when it was set, so the
    // refusal must come from StartEncoding.
    Job job = makeJob(folder_ / "x.rm", false, "nosuch", 0);
    EXPECT_EQ(job.job->StartEncoding(), kInvalidArgument);
  }
  {
    Ref<IEncodingJob> job = make<IEncodingJob>(kIidEncodingJob);
    EXPECT_EQ(job->StartEncoding(), kInvalidArgument);  // no input
  }
  Ref<IPrefilter> prefilter;
  EXPECT_EQ(factory_->BuildInstance(kIidPrefilter, bag({{"pluginType", "sharpen"}}).get(), prefilter.putVoid()),
            kInvalidArgument);
  Ref<IObject> pin;
  auto input = build<IInputPlugin>(kIidInputPlugin, {{"pluginType", "mediaSinkInput"}});
  input->GetPin("videoInputPin", pin.put());
  auto video = pin.query<IVideoFormat>(kIidVideoFormat);
  // Each setter has to refuse a bad value itself, at the call, without waiting for the job to
  // start.
  EXPECT_EQ(video->SetDimensions(2, 2), kInvalidArgument);
  EXPECT_EQ(video->SetPixelFormat(99), kInvalidArgument);
  EXPECT_EQ(video->SetFrameRate(0), kInvalidArgument);
  // The pin variable now holds the audio pin, which the last two checks use.
  input->GetPin("audioInputPin", pin.put());
  EXPECT_EQ(pin.query<IAudioFormat>(kIidAudioFormat)->SetSampleFormat(8), kInvalidArgument);
  EXPECT_FALSE(pin.query<IVideoFormat>(kIidVideoFormat)) << "an audio pin has no video format";
  platform::SetLogSink(previous);
}

TEST_F(StandIn, ShortFramesAreRefusedAndAReleasedJobClosesItsFile) {
  const std::string file = folder_ / "early.rm";
  auto previous = platform::SetLogSink([](std::string_view, std::string_view) {});
  {
    Job job = makeJob(file, true, "ac3", 0);
    ASSERT_EQ(job.job->StartEncoding(), kOk);
    // 1536 bytes, where a 64x48 I420 frame takes 4608.
    std::vector<std::uint8_t> half(64 * 48 / 2);
    EXPECT_EQ(job.video->WriteSample(sample(half.data(), half.size(), 0, 100).get()), kInvalidArgument);
    // The refused frame must not spoil the job: these calls assert that full frames are still
    // accepted, starting again from time 0.
    sendFrames(job, 5, false);
    sendTone(job, 0.3, false);
  }  // released without the ends of stream
  platform::SetLogSink(previous);
  // The job is released by now, so ffprobe can read the file only if that release completed and
  // closed it.
  const testsupport::ProbedFile probe = testsupport::Ffprobe(file);
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.countOfType("video"), 1);
}

}  // namespace
