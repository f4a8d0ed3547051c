// FFmpeg's own log lines reach the platform log whole, under "brisklet", warnings and errors only.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include <string>
#include <thread>
#include <vector>

#include "DecodeRecorder.h"
#include "LogCapture.h"
#include "testsupport/MediaFixtures.h"

namespace {

using decodetest::DecoderPtr;

// The hook goes in the way the program puts it in: through an entry point of the engine.
class FfmpegLog : public testing::Test {
 protected:
  // The decoder is a temporary that dies at the end of this statement, so the hook has to outlive
  // the decoder whose creation installed it. The tests below that never create a decoder depend on
  // that.
  void SetUp() override { DecoderPtr decoder(Brisklet_CreateDecoder("")); }
};

TEST_F(FfmpegLog, AnErrorWhileOpeningASourceReachesTheSink) {
  brisklet_test::LogCapture log;
  decodetest::DecodeRecorder recorder;
  const std::string path = testsupport::FixturePath(testsupport::MediaFixture::kTruncatedMp4);
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  const BriskletDecodeParams params = recorder.Params(5);
  EXPECT_NE(decoder->Open(&params), 0);
  std::vector<std::string> found;
  // Every matching line is collected instead of stopping at the first, so a message delivered
  // twice fails as surely as one that is lost.
  for (const std::string& line : log.Lines())
    if (line.find("moov atom not found") != std::string::npos) found.push_back(line);
  ASSERT_EQ(found.size(), 1u) << log.All();
  // With position 0, rfind only matches at the start of the line. The expected text stops at "0x"
  // because the address after it changes from run to run.
  EXPECT_EQ(found[0].rfind("brisklet: [mov,mp4,m4a,3gp,3g2,mj2 @ 0x", 0), 0u) << found[0];
}

TEST_F(FfmpegLog, WarningsAndErrorsPassQuieterLevelsDoNot) {
  brisklet_test::LogCapture log;
  for (int level : {AV_LOG_PANIC, AV_LOG_FATAL, AV_LOG_ERROR, AV_LOG_WARNING, AV_LOG_INFO, AV_LOG_VERBOSE,
                    AV_LOG_DEBUG, AV_LOG_TRACE})
    av_log(nullptr, level, "level %d\n", level);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"brisklet: level 0", "brisklet: level 8", "brisklet: level 16",
                                                   "brisklet: level 24"}));
}

TEST_F(FfmpegLog, ALineLoggedInPiecesArrivesWholeWithOnePrefix) {
  // The class has to be static: a default member initializer of the local struct below may not use
  // an automatic variable of the function.
  static const AVClass kClass = [] {
    AVClass avClass{};
    avClass.class_name = "probe";
    // This callback returns class_name, which is how "probe" gets into the bracketed prefix.
    avClass.item_name = av_default_item_name;
    avClass.version = LIBAVUTIL_VERSION_INT;
    return avClass;
  }();
  struct Context {
    // FFmpeg reads the first pointer of a logging context as its AVClass, so this member must stay
    // first.
    const AVClass* avClass = &kClass;
  } context;
  const std::string longText(3000, 'x');  // more than one formatting buffer holds
  brisklet_test::LogCapture log;
  av_log(&context, AV_LOG_WARNING, "first, ");
  av_log(&context, AV_LOG_WARNING, "second\n");
  av_log(nullptr, AV_LOG_ERROR, "%s\n", longText.c_str());
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u) << log.All();
  EXPECT_EQ(lines[0].rfind("brisklet: [probe @ 0x", 0), 0u) << lines[0];
  // "brisklet: " takes 10 characters, so the one allowed "[probe" begins at index 10. A search
  // from 12 finds only a second one.
  EXPECT_EQ(lines[0].find("[probe", 12), std::string::npos) << lines[0];
  // 15 is the length of "] first, second"; the address before it varies.
  EXPECT_EQ(lines[0].substr(lines[0].size() - 15), "] first, second");
  EXPECT_EQ(lines[1], "brisklet: " + longText);
}

TEST_F(FfmpegLog, ThreadsLoggingAtOnceKeepTheirLinesApart) {
  constexpr int kThreads = 4;
  constexpr int kLines = 100;
  brisklet_test::LogCapture log;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int line = 0; line < kLines; ++line) {
        // Each line takes two calls, so another thread can log between them. Pieces must therefore
        // be joined per thread.
        av_log(nullptr, AV_LOG_WARNING, "thread %d line %d, ", t, line);
        av_log(nullptr, AV_LOG_WARNING, "end\n");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Lines of different threads may mix in any order, but those of one thread must count up from 0
  // without a gap.
  std::vector<int> next(kThreads, 0);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), std::size_t(kThreads * kLines));
  for (const std::string& line : lines) {
    int t = -1;
    int number = -1;
    // sscanf returns 2 once both numbers are read, whatever follows them, so the full comparison
    // below is still needed.
    ASSERT_EQ(std::sscanf(line.c_str(), "brisklet: thread %d line %d, end", &t, &number), 2) << line;
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    EXPECT_EQ(number, next[std::size_t(t)]++) << line;
    EXPECT_EQ(line, "brisklet: thread " + std::to_string(t) + " line " + std::to_string(number) + ", end");
  }
}

}  // namespace
