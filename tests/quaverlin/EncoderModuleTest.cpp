// The generic encoder-module descriptor: its fields, the audience chosen from the option pairs,
// the host record it writes, and block sizes.
#include <gtest/gtest.h>

#include "RecordingSdk.h"
#include "SessionTestSupport.h"

namespace {

using fake::TheRecorder;
using Lines = std::vector<std::string>;

const char* Title(const EncoderTagSource*) { return "Song"; }
const char* Author(const EncoderTagSource*) { return "Singer"; }
// The middle entry is null, so a tag source may leave a slot without a function. The two filled
// slots come back in the audio-only test as metadata.Title=Song and metadata.Author=Singer.
const EncoderTagSourceTable kTagTable{Title, nullptr, Author};
const EncoderTagSource kTags{&kTagTable};

// Fields other than the rate and channel count start at zero, so the bit depth, format tag and
// block hint checked after init must have been written by init.
EncoderAudioRecord Record(int rate, int channels) {
  EncoderAudioRecord record{};
  record.inputSampleRate = rate;
  record.inputChannels = channels;
  return record;
}

TEST(EncoderModule, DescriptorIsFilledOnEveryCall) {
  EncoderModuleInfo* info = GetEncoderModule();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->reserved0, 0);
  EXPECT_EQ(info->reserved1, 0);
  EXPECT_EQ(info->kind, 1);
  EXPECT_STREQ(info->name, "Real Media Encoder");
  EXPECT_STREQ(info->fileFilter, "Real Audio Files [*.ra]|*.ra");
  // Spoils two fields of the descriptor. The next call must return the same address with both
  // fields written again, so a host's changes do not last beyond a new GetEncoderModule call.
  info->kind = 99;
  info->init = nullptr;
  EXPECT_EQ(GetEncoderModule(), info);
  EXPECT_EQ(info->kind, 1);
  EXPECT_NE(info->init, nullptr);
  EXPECT_NE(info->encode, nullptr);
  EXPECT_NE(info->end, nullptr);
}

// Key 5 is passed over, and the first pair with key 0 wins: {0, 2} stands before {0, 1}, so
// template 2 is fetched. With no key 0, or no options, template 0 is used.
TEST(EncoderModule, OptionKeyZeroChoosesTheAudience) {
  const struct {
    std::vector<EncoderModuleOption> options;
    const char* chosen;
  } cases[] = {
      {{{5, 9}, {0, 2}, {0, 1}}, "templates.get 2"},
      {{{5, 9}}, "templates.get 0"},
      {{}, "templates.get 0"},
  };
  for (const auto& c : cases) {
    fake::FakeSdkScope sdk;
    EncoderAudioRecord record = Record(44100, 2);
    EncoderModuleInfo* info = GetEncoderModule();
    ASSERT_EQ(info->init("/out/a.ra", &kTags, &record, c.options.empty() ? nullptr : c.options.data(),
                         int(c.options.size())),
              0);
    EXPECT_EQ(TheRecorder().linesStartingWith({"templates.get"}), Lines{c.chosen});
    // The module functions take no session handle, so the session opened by init must be ended
    // here, before the next round resets the recorder and calls init again.
    EXPECT_EQ(info->end(nullptr), 0);
  }
}

TEST(EncoderModule, AudioOnlyEncodeWritesTheRecordAndSendsWholeBlocks) {
  fake::FakeSdkScope sdk;
  EncoderModuleInfo* info = GetEncoderModule();
  EncoderAudioRecord record = Record(48000, 2);
  ASSERT_EQ(info->init("/out/a.ra", &kTags, &record, nullptr, 0), 0);
  EXPECT_EQ(record.bitsPerSample, 16);
  EXPECT_EQ(record.outputFormatTag, 1);
  EXPECT_EQ(record.outputSampleRate, 48000);
  EXPECT_EQ(record.outputChannels, 2);
  EXPECT_EQ(record.outputBlockHint, 512);
  EXPECT_TRUE(TheRecorder().linesStartingWith({"videoPin."}).empty());
  // The lines come back in the order they were recorded, not in the order of the prefixes. The
  // expected list therefore also fixes that the tools folder and the context come before the
  // metadata.
  EXPECT_EQ(TheRecorder().linesStartingWith({"metadata.Title", "metadata.Author", "tools.", "context."}),
            (Lines{"tools.setFolder ./tools", "context.open 0", "metadata.Title=Song", "metadata.Author=Singer"}));

  // One block is 1152 samples times 2 channels times 2 bytes, or 4608 bytes. At 48000 Hz it lasts
  // 24 ms, which gives the recorded times 0-24 and 24-48.
  std::vector<std::int16_t> samples(2 * 1152);
  record.data = samples.data();
  record.samplesPerChannel = 1152;
  EXPECT_EQ(info->encode(&record), 0);
  EXPECT_EQ(info->encode(&record), 0);
  EXPECT_EQ(info->end(nullptr), 0);
  // The end-of-stream sample carries 24, the start time of the last block, not its end at 48.
  // Event 1 follows it because the fake job finishes once its enabled pin has ended.
  EXPECT_EQ(TheRecorder().linesStartingWith({"audio ", "event ", "events.", "context.close", "tools.close"}),
            (Lines{"events.subscribe", "event 229", "event 0", "audio 0-24 4608 bytes", "audio 24-48 4608 bytes",
                   "audio eos 24", "event 1", "events.unsubscribe", "context.close", "tools.close"}));
  EXPECT_EQ(TheRecorder().factoriesAlive, 0);
  EXPECT_EQ(info->encode(&record), -1) << "after the end";
}

TEST(EncoderModule, ASecondFileLoadsTheSdkAgain) {
  fake::FakeSdkScope sdk;
  EncoderModuleInfo* info = GetEncoderModule();
  // Both rounds share one recorder that is not cleared in between, so the lines of the two files
  // add up to two factories and two title lines. A null tag source still sets an empty title.
  for (int file = 0; file < 2; ++file) {
    EncoderAudioRecord record = Record(22050, 1);
    ASSERT_EQ(info->init("/out/a.ra", nullptr, &record, nullptr, 0), 0);
    EXPECT_EQ(info->end(nullptr), 0);
  }
  EXPECT_EQ(TheRecorder().linesStartingWith({"HXTCreateJobFactory"}).size(), 2u);
  EXPECT_EQ(TheRecorder().linesStartingWith({"metadata.Title="}), (Lines{"metadata.Title=", "metadata.Title="}));
}

TEST(EncoderModule, RefusesWhatItCannotEncode) {
  fake::FakeSdkScope sdk;
  quaverlintest::LogCapture log;
  EncoderModuleInfo* info = GetEncoderModule();
  EXPECT_EQ(info->init("/out/a.ra", nullptr, nullptr, nullptr, 0), -1);
  EncoderAudioRecord record = Record(44100, 3);  // three channels have no layout
  EXPECT_EQ(info->init("/out/a.ra", nullptr, &record, nullptr, 0), -1);
  EXPECT_EQ(info->encode(nullptr), -1);
  // No init succeeded, yet end returns 0: ending without an open session counts as success.
  EXPECT_EQ(info->end(nullptr), 0);
}

}  // namespace
