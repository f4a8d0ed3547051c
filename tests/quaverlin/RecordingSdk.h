// A recording fake of the RealMedia encoding SDK, injected into Quaverlin in-process: every call
// that configures the job is written down as one line, and switches make it misbehave.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "realsdk/EncodingSdk.h"

namespace fake {

struct FakeCodec {
  std::string longName;
  std::string preferredType;  // empty: the property is missing
  std::string codecName;
  std::int64_t flavor = 0;
};

struct Switches {
  std::string failOn;             // a recorded line starting with this fails (kFail)
  bool fireStarted = true;
  bool fireAnalysisDone = true;
  bool fireFinished = true;
  std::uint32_t finishedValue = 0; // nonzero: the job gave up
  bool templatesLoad = true;
  int templateCount = 3;
  std::vector<FakeCodec> codecs{{"Voice Codec", "voice", "vc", 0},
                                {"44 Kbps Music - RealAudio", "music", "mc", 1},
                                {"5.1 Multichannel Codec", "music", "mc", 2}};
  std::string writesFile = "/fake/out.rm";  // announced by event 229 on start; empty: none
};

class Recorder {
 public:
  void add(std::string line);
  std::vector<std::string> lines();
  // The lines that start with one of the prefixes, in order.
  std::vector<std::string> linesStartingWith(const std::vector<std::string>& prefixes);
  void clear();
  bool fails(const std::string& line);

  Switches switches;
  int factoriesAlive = 0;
  int jobsAlive = 0;

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

Recorder& TheRecorder();

// Installs the fake in Quaverlin with fresh switches and an empty record, and uninstalls it.
class FakeSdkScope {
 public:
  FakeSdkScope();
  ~FakeSdkScope();
};

}  // namespace fake
