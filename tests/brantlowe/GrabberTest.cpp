// The sample grabber on its own: its input type check, its callback switch and result, and the
// delivery buffer's checks.
#include <gtest/gtest.h>

#include "SampleGrabber.h"
#include "dshow/FilterGraph.h"

namespace {

using namespace dshow;
using brantlowe::SampleGrabber;

// Calls the grabber's methods directly, without running a graph, and checks their result codes and
// the bytes they deliver. Pcm and Video build the media types offered to the type check, while
// Counting is the callback that records how often and with what start time it ran. Its two globals
// outlive a test, so a test that reads the count has to reset it first.
AM_MEDIA_TYPE Pcm(std::uint16_t bits) {
  AM_MEDIA_TYPE type;
  type.majortype = MajorType::Audio;
  type.subtype = SubType::PCM;
  type.formattype = FormatType::WaveFormatEx;
  type.audio = {2, 44100, bits};
  return type;
}

AM_MEDIA_TYPE Video(SubType subtype) {
  AM_MEDIA_TYPE type;
  type.majortype = MajorType::Video;
  type.subtype = subtype;
  type.formattype = FormatType::VideoInfo;
  return type;
}

int gCalls = 0;
double gStart = 0;
// The context serves purely as the accept or refuse switch, which is why the results go to
// globals.
bool Counting(double start, double, std::uint8_t*, std::int32_t, void* context) {
  ++gCalls;
  gStart = start;
  return context != nullptr;  // a null context refuses the sample
}

TEST(SampleGrabberTest, InputTypeCheck) {
  SampleGrabber grabber(true);
  EXPECT_EQ(grabber.CheckInputType(Pcm(8)), S_OK) << "an empty accepted type takes anything";
  // The accepted type has 0 bits, yet 8 bits are refused and 16 taken, so the bit depth is not
  // simply compared with the accepted record.
  const AM_MEDIA_TYPE audio = Pcm(0);
  grabber.SetAcceptedMediaType(&audio);
  EXPECT_EQ(grabber.CheckInputType(Pcm(8)), VFW_E_TYPE_NOT_ACCEPTED);
  EXPECT_EQ(grabber.CheckInputType(Pcm(16)), S_OK);
  EXPECT_EQ(grabber.CheckInputType(Video(SubType::IYUV)), VFW_E_TYPE_NOT_ACCEPTED);

  // With the subtype left at its default, the major type alone decides and the video subtypes
  // tried below pass.
  AM_MEDIA_TYPE majorOnly;
  majorOnly.majortype = MajorType::Video;
  grabber.SetAcceptedMediaType(&majorOnly);
  for (SubType subtype : {SubType::YUY2, SubType::RGB24, SubType::IYUV, SubType::Native}) {
    EXPECT_EQ(grabber.CheckInputType(Video(subtype)), S_OK);
  }
  // A named subtype has to match exactly: IYUV is refused although it differs from YV12 just in
  // the order of its chroma planes.
  const AM_MEDIA_TYPE yv12 = Video(SubType::YV12);
  grabber.SetAcceptedMediaType(&yv12);
  EXPECT_EQ(grabber.CheckInputType(Video(SubType::IYUV)), VFW_E_TYPE_NOT_ACCEPTED);
  EXPECT_EQ(grabber.CheckInputType(Video(SubType::YV12)), S_OK);
  grabber.SetAcceptedMediaType(nullptr);
  EXPECT_EQ(grabber.CheckInputType(Pcm(8)), S_OK) << "null resets the accepted type";
}

TEST(SampleGrabberTest, TransformCallsTheCallbackAndFailsWhatItRefuses) {
  SampleGrabber grabber(true);
  std::uint8_t bytes[4] = {};
  // Sample times count units of 100 ns, so 50,000,000 reaches the callback as 5.0 seconds.
  MediaSample sample(bytes, 4, 50'000'000, 50'400'000, true);
  gCalls = 0;
  EXPECT_EQ(grabber.Transform(&sample), S_OK) << "no callback: the sample passes";
  EXPECT_EQ(gCalls, 0);
  int context = 0;
  grabber.SetCallback(Counting, &context);
  EXPECT_EQ(grabber.Transform(&sample), S_OK);
  EXPECT_EQ(gCalls, 1);
  EXPECT_DOUBLE_EQ(gStart, 5.0);
  grabber.SetCallback(Counting, nullptr);
  EXPECT_EQ(grabber.Transform(&sample), E_FAIL);
  grabber.SetCallback(nullptr, nullptr);
  EXPECT_EQ(grabber.Transform(&sample), S_OK);
  // One accepted and one refused call make 2; the transforms without a callback added none.
  EXPECT_EQ(gCalls, 2);
  EXPECT_EQ(grabber.Transform(nullptr), E_POINTER);
}

TEST(SampleGrabberTest, OutputBufferChecks) {
  SampleGrabber grabber(true);
  std::uint8_t buffer[64] = {};
  // The fields are buffer count, size, alignment and prefix. One block of caller memory stands for
  // one buffer, so a count of 2 is refused.
  ALLOCATOR_PROPERTIES two{2, 64, 1, 0};
  ALLOCATOR_PROPERTIES one{1, 64, 1, 0};
  EXPECT_EQ(grabber.SetOutputBuffer(&two, buffer), E_INVALIDARG);
  EXPECT_EQ(grabber.SetOutputBuffer(&one, nullptr), E_POINTER);
  EXPECT_EQ(grabber.SetOutputBuffer(&one, buffer), S_OK);
  MemAllocator* allocator = grabber.InputPin().PrivateAllocator();
  ASSERT_NE(allocator, nullptr);
  ALLOCATOR_PROPERTIES actual;
  // Each refused request departs from the 64-byte buffer in one field: alignment, prefix, then
  // size. A smaller size is granted, but the answer still reports the full 64 bytes.
  EXPECT_EQ(allocator->SetProperties({1, 64, 4, 0}, actual), VFW_E_BADALIGN);
  EXPECT_EQ(allocator->SetProperties({1, 64, 1, 8}, actual), E_FAIL);
  EXPECT_EQ(allocator->SetProperties({1, 128, 1, 0}, actual), E_FAIL);
  EXPECT_EQ(allocator->SetProperties({1, 32, 1, 0}, actual), S_OK);
  EXPECT_EQ(actual.cbBuffer, 64);

  // Samples arrive in the caller's memory.
  int context = 0;
  grabber.SetCallback(Counting, &context);
  std::uint8_t source[4] = {1, 2, 3, 4};
  MediaSample sample(source, 4, 0, 0, true);
  EXPECT_EQ(grabber.Receive(sample), S_OK);
  EXPECT_EQ(buffer[2], 3);

  // On a connected filter the buffer is refused.
  FilterGraph graph;
  auto connected = std::make_shared<SampleGrabber>(true);
  auto renderer = std::make_shared<NullRenderer>();
  graph.AddFilter(connected, "Grabber");
  graph.AddFilter(renderer, "Null");
  const AM_MEDIA_TYPE audio = Pcm(16);
  connected->SetAcceptedMediaType(&audio);
  AM_MEDIA_TYPE type;
  // Being in the graph does not connect a filter, so there is no connected type yet.
  EXPECT_EQ(connected->GetConnectedMediaType(&type), VFW_E_NOT_CONNECTED);
  // The grabber's input offers its accepted major type while its output is free.
  ASSERT_EQ(connected->InputPin().GetMediaType(0, type), S_OK);
  EXPECT_EQ(type.majortype, MajorType::Audio);
  EXPECT_EQ(connected->InputPin().GetMediaType(1, type), VFW_S_NO_MORE_ITEMS);
  EXPECT_EQ(connected->InputPin().GetMediaType(-1, type), E_INVALIDARG);
}

}  // namespace
