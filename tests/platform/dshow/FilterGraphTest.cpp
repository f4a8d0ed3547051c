// The graph model: what RenderFile builds, intelligent connect through the converters, removing
// filters, seeking positions, and the media detector.
#include <gtest/gtest.h>

#include <filesystem>

#include "dshow/FilterGraph.h"
#include "dshow/MediaDet.h"
#include "dshow/TransInPlaceFilter.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"

namespace {

using namespace dshow;
using testsupport::DescribeFixture;
using testsupport::FixturePath;
using testsupport::MediaFixture;

// Accepts one video subtype, or only 24-bit audio, which no converter makes.
class Picky final : public TransInPlaceFilter {
 public:
  explicit Picky(AM_MEDIA_TYPE wanted) : TransInPlaceFilter("Picky", false), wanted_(wanted) {}
  // Compares the major type and subtype, and for audio the bit depth. Size, rate and channels are
  // left open, so a test fills in just the fields it cares about and can see what the graph chose
  // for the rest.
  HRESULT CheckInputType(const AM_MEDIA_TYPE& type) override {
    if (type.majortype != wanted_.majortype || type.subtype != wanted_.subtype) return VFW_E_TYPE_NOT_ACCEPTED;
    if (type.majortype == MajorType::Audio && type.audio.bitsPerSample != wanted_.audio.bitsPerSample) {
      return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
  }
  // Leaves the sample as it is; these tests connect the filter but do not run it.
  HRESULT Transform(MediaSample*) override { return S_OK; }

 private:
  AM_MEDIA_TYPE wanted_;
};

// Null when the filter has no pin in that direction. The pin belongs to the filter, so it must not
// be used after the filter is gone.
Pin* FirstPin(BaseFilter& filter, PIN_DIRECTION direction) {
  for (Pin* pin : filter.EnumPins()) {
    if (pin->QueryDirection() == direction) return pin;
  }
  return nullptr;
}

// Looks through the names the filters carry in the graph; null when none matches, which is how the
// tests notice that a renderer was not added.
BaseFilter* FindByName(FilterGraph& graph, const std::string& objectName) {
  for (BaseFilter* filter : graph.EnumFilters()) {
    if (filter->ObjectName() == objectName) return filter;
  }
  return nullptr;
}

TEST(FilterGraphTest, RenderFileBuildsSourceAndDefaultRenderers) {
  const auto& fixture = DescribeFixture(MediaFixture::kMp4);
  FilterGraph graph;
  ASSERT_EQ(graph.RenderFile(FixturePath(fixture.id)), S_OK);
  BaseFilter* video = FindByName(graph, "Video Renderer");
  BaseFilter* audio = FindByName(graph, "Default Audio Device");
  ASSERT_TRUE(video && audio);
  AM_MEDIA_TYPE type;
  // The renderer's input pin tells which type the graph settled on, so the checks follow the
  // stream to its end and not just the source's offer.
  ASSERT_EQ(FirstPin(*video, PINDIR_INPUT)->ConnectionMediaType(type), S_OK);
  EXPECT_EQ(type.majortype, MajorType::Video);
  EXPECT_EQ(type.video.width, fixture.video[0].width);
  EXPECT_EQ(type.video.height, fixture.video[0].height);
  ASSERT_EQ(FirstPin(*audio, PINDIR_INPUT)->ConnectionMediaType(type), S_OK);
  EXPECT_EQ(int(type.audio.samplesPerSec), fixture.audio[0].sampleRate);
  REFERENCE_TIME duration = 0;
  ASSERT_EQ(graph.GetDuration(&duration), S_OK);
  // Durations count in fixed units, so dividing gives seconds. The tolerance allows for containers
  // that round or estimate their length.
  EXPECT_NEAR(double(duration) / kUnitsPerSecond, fixture.seconds, 0.2);
  // The failure is reported even though this graph has already rendered another file.
  EXPECT_EQ(graph.RenderFile(FixturePath(MediaFixture::kTextFile)), VFW_E_CANNOT_RENDER);
}

TEST(FilterGraphTest, ConnectInsertsConvertersOnlyWhereTheyHelp) {
  FilterGraph graph;
  ASSERT_EQ(graph.RenderFile(FixturePath(MediaFixture::kSixChannels)), S_OK);
  BaseFilter* video = FindByName(graph, "Video Renderer");
  BaseFilter* audio = FindByName(graph, "Default Audio Device");
  ASSERT_TRUE(video && audio);
  Pin* videoIn = FirstPin(*video, PINDIR_INPUT);
  // The upstream pin has to be fetched while the connection stands; after Disconnect the renderer
  // no longer leads to it.
  Pin* videoOut = videoIn->ConnectedTo();
  ASSERT_NE(videoOut, nullptr);
  EXPECT_EQ(graph.Connect(*videoOut, *videoIn), VFW_E_ALREADY_CONNECTED);

  // Splice a filter that only takes YUY2 in front of the renderer: a converter makes it fit.
  AM_MEDIA_TYPE yuy2;
  yuy2.majortype = MajorType::Video;
  yuy2.subtype = SubType::YUY2;
  auto picky = std::make_shared<Picky>(yuy2);
  ASSERT_EQ(graph.AddFilter(picky, "Picky"), S_OK);
  // Both ends are disconnected, one call per pin, since Connect turns down pins that are still
  // connected, as checked above.
  graph.Disconnect(*videoIn);
  graph.Disconnect(*videoOut);
  ASSERT_EQ(graph.Connect(*videoOut, picky->InputPin()), S_OK);
  AM_MEDIA_TYPE type;
  // Reads what was agreed at the filter's own input: with a converter in between, the upstream pin
  // may carry another type.
  picky->InputPin().ConnectionMediaType(type);
  EXPECT_EQ(type.subtype, SubType::YUY2);
  ASSERT_EQ(graph.Connect(picky->OutputPin(), *videoIn), S_OK);
  videoIn->ConnectionMediaType(type);
  EXPECT_EQ(type.subtype, SubType::YUY2) << "the in-place filter passes its input type on";

  // Audio converters make 16-bit PCM with at most two channels, never 24-bit.
  AM_MEDIA_TYPE pcm24;
  pcm24.majortype = MajorType::Audio;
  pcm24.subtype = SubType::PCM;
  pcm24.audio.bitsPerSample = 24;
  auto deep = std::make_shared<Picky>(pcm24);
  graph.AddFilter(deep, "Deep");
  Pin* audioIn = FirstPin(*audio, PINDIR_INPUT);
  Pin* audioOut = audioIn->ConnectedTo();
  graph.Disconnect(*audioIn);
  graph.Disconnect(*audioOut);
  // The failed attempt must leave the output pin unconnected, because the same pin is connected to
  // another filter just below.
  EXPECT_EQ(graph.Connect(*audioOut, deep->InputPin()), VFW_E_CANNOT_CONNECT);
  // Differs from the refused type in its bit depth alone, so the next success shows that the depth
  // was the reason for the failure.
  AM_MEDIA_TYPE pcm16 = pcm24;
  pcm16.audio.bitsPerSample = 16;
  auto fit = std::make_shared<Picky>(pcm16);
  graph.AddFilter(fit, "Fit");
  ASSERT_EQ(graph.Connect(*audioOut, fit->InputPin()), S_OK);
  fit->InputPin().ConnectionMediaType(type);
  // The filter does not look at channels, so the two come from the conversion and not from its own
  // demand.
  EXPECT_EQ(type.audio.channels, 2) << "six channels mixed down";

  // Removing a filter disconnects it on both sides.
  ASSERT_EQ(graph.RemoveFilter(*fit), S_OK);
  EXPECT_EQ(audioOut->ConnectedTo(), nullptr);
  EXPECT_EQ(graph.RemoveFilter(*fit), VFW_E_NOT_FOUND);
}

// A file is prerolled once for its media information and once more to decode it; the second
// takes what the first found only while the file is still the same.
TEST(FilterGraphTest, AFileChangedUnderItsNameIsReadAgain) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  // One path is used for every version of the file, and it has no extension, so the contents must
  // decide what it is.
  const std::string path = dir / "clip";
  const auto& first = DescribeFixture(MediaFixture::kAvi);
  const auto& second = DescribeFixture(MediaFixture::kOddSize);
  // Renders the path in a fresh graph and returns the width the video renderer receives, or 0 when
  // there is none. Since each call has its own graph, anything remembered between calls must be
  // held outside it.
  const auto widthOf = [&](HRESULT expected) {
    FilterGraph graph;
    EXPECT_EQ(graph.RenderFile(path), expected);
    BaseFilter* video = FindByName(graph, "Video Renderer");
    AM_MEDIA_TYPE type;
    if (!video || FirstPin(*video, PINDIR_INPUT)->ConnectionMediaType(type) != S_OK) return 0;
    return int(type.video.width);
  };
  // Written a second later than what was there, as a file system may keep whole seconds only.
  const auto replace = [&](const std::string& contents) {
    // The old time is read before writing, which would overwrite it. If the file was stamped
    // 12:00:05, the new one gets 12:00:06, even when both were written within the same second.
    const fs::file_time_type before = fs::last_write_time(path);
    testsupport::WriteFile(path, contents);
    fs::last_write_time(path, before + std::chrono::seconds(1));
  };

  fs::copy_file(FixturePath(first.id), path);
  EXPECT_EQ(widthOf(S_OK), first.video[0].width);
  // The second reading of an unchanged file must give the same answer, whether it is remembered or
  // read anew.
  EXPECT_EQ(widthOf(S_OK), first.video[0].width);

  replace(testsupport::ReadFile(FixturePath(second.id)));
  EXPECT_EQ(widthOf(S_OK), second.video[0].width) << "another file under the same name";

  // The same length, other bytes: no longer a video at all.
  replace(std::string(fs::file_size(path), 'x'));
  // Since the size is the same as before, the modification time is what gives the change away
  // here. Failing to render leaves no video renderer, hence the width 0.
  EXPECT_EQ(widthOf(VFW_E_CANNOT_RENDER), 0);

  fs::copy_file(FixturePath(first.id), path, fs::copy_options::overwrite_existing);
  EXPECT_EQ(widthOf(S_OK), first.video[0].width);
  // The file rendered just before, so a remembered result must not stand in for one that no longer
  // exists.
  fs::remove(path);
  EXPECT_EQ(widthOf(VFW_E_CANNOT_RENDER), 0) << "a file removed since";
}

TEST(FilterGraphTest, SeekingWhileStoppedStoresPositions) {
  FilterGraph graph;
  ASSERT_EQ(graph.RenderFile(FixturePath(MediaFixture::kAvi)), S_OK);
  // Reference times count 100 ns, so these are 10 s and 20 s.
  REFERENCE_TIME start = 100'000'000;
  REFERENCE_TIME stop = 200'000'000;
  const std::uint32_t flags = AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame;
  ASSERT_EQ(graph.SetPositions(&start, flags, &stop, flags), S_OK);
  REFERENCE_TIME position = 0;
  ASSERT_EQ(graph.GetCurrentPosition(&position), S_OK);
  // The position comes back exactly as it was set, not moved to a key frame, although the flag
  // asks for one: nothing has run yet.
  EXPECT_EQ(position, 100'000'000);
  // The start flag asks for a position but its pointer is null. The null stop goes with a flag
  // that asks for nothing.
  EXPECT_EQ(graph.SetPositions(nullptr, flags, nullptr, AM_SEEKING_NoPositioning), E_POINTER);
}

TEST(FilterGraphTest, EventsAreQueuedAndDroppedWithTheRun) {
  FilterGraph graph;
  long code = 0;
  LPARAM one = 0;
  LPARAM two = 0;
  // With a timeout of 0 an empty queue fails at once and does not wait. The graph needs no file
  // for its event queue to work.
  EXPECT_FALSE(SUCCEEDED(graph.GetEvent(&code, &one, &two, 0)));
  graph.NotifyEvent(EC_COMPLETE);
  ASSERT_EQ(graph.GetEvent(&code, &one, &two, 0), S_OK);
  EXPECT_EQ(code, EC_COMPLETE);
  // Left unread on purpose, so that there is something for Stop to drop.
  graph.NotifyEvent(EC_ERRORABORT);
  graph.Stop();
  EXPECT_FALSE(SUCCEEDED(graph.GetEvent(&code, &one, &two, 0))) << "a stop drops what the old run reported";
}

// Walks the streams by index and matches the video ones against the fixture's list, in the same
// order.
TEST(MediaDetTest, StreamsOfAFile) {
  const auto& fixture = DescribeFixture(MediaFixture::kMultiStream);
  MediaDet detector;
  ASSERT_EQ(detector.put_Filename(FixturePath(fixture.id)), S_OK);
  long count = 0;
  ASSERT_EQ(detector.get_OutputStreams(&count), S_OK);
  EXPECT_EQ(count, long(fixture.video.size() + fixture.audio.size()));
  int videos = 0;
  for (long i = 0; i < count; ++i) {
    AM_MEDIA_TYPE type;
    // Selects the stream that the following type and frame-rate calls are about, so it has to come
    // first in each round.
    ASSERT_EQ(detector.put_CurrentStream(i), S_OK);
    ASSERT_EQ(detector.get_StreamMediaType(&type), S_OK);
    // Audio streams count towards the total but have no frame rate to ask for.
    if (type.majortype != MajorType::Video) continue;
    double rate = 0;
    EXPECT_EQ(detector.get_FrameRate(&rate), S_OK);
    EXPECT_NEAR(rate, fixture.framesPerSecond, 0.01);
    EXPECT_EQ(type.video.width, fixture.video[size_t(videos)].width);
    ++videos;
  }
  // Without this a detector that reported no video at all would pass, since the checks in the loop
  // would not run.
  EXPECT_EQ(videos, int(fixture.video.size()));
  // Valid indices end at count - 1, so the count itself is the first one refused.
  EXPECT_EQ(detector.put_CurrentStream(count), E_INVALIDARG);
  EXPECT_EQ(detector.put_Filename(FixturePath(MediaFixture::kTextFile)), VFW_E_CANNOT_RENDER);
}

}  // namespace
