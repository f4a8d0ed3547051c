// A recording stand-in for Quaverlin, built as its own library so the binding loads it by name:
// every Real_* call is written down with its arguments, and each result can be set to fail.
#pragma once

#include <string>
#include <vector>

#include "quaverlin/Quaverlin.h"

struct RecordingQuaverlinState {
  // One line per call: "Name(h<session>,arguments...)"; sessions are numbered from 1.
  std::vector<std::string> calls;
  // The last record handed to Real_SetManualSettingsParams.
  RealManualSettings settings{};
  std::vector<std::string> audioCodecNames;

  bool createHandles = true;
  BOOL destinationResult = TRUE;
  BOOL mediaProfileResult = TRUE;
  BOOL tagResult = TRUE;
  BOOL beginResult = TRUE;
  BOOL endResult = TRUE;
  BOOL sampleResult = TRUE;
  DWORD outputSize = 0;
  int sessionsCreated = 0;
};

// The library's one state; the test resets it by assigning a fresh one.
using RecordingQuaverlinStateFunction = RecordingQuaverlinState* (*)();
extern "C" QUAVERLIN_EXPORT RecordingQuaverlinState* RecordingQuaverlin_State();
