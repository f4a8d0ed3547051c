// The encoder libraries' recording stand-ins as tests hold them: libWmvStub.so (lists and results
// set by the test, calls written down) and the recording Quaverlin, each loaded from the program
// folder for the whole test so that its record outlives every binding that loads and frees it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "RecordingQuaverlin.h"
#include "win32/DynamicLibrary.h"
#include "win32/Paths.h"

namespace standins {

using Calls = std::vector<std::string>;

// The stand-in's path in the program folder: "lib<name>.so".
inline std::string StubPath(const char* name) { return platform::ProgramFolder() + "lib" + name + ".so"; }

// One of the Windows Media stand-ins (WmvStub, WmvStubNoTag), reset to its default lists.
class StubLibrary {
 public:
  explicit StubLibrary(const char* name) : module_(LoadLibrary(StubPath(name).c_str())) {
    if (!module_) return;
    reset_ = reinterpret_cast<void (*)()>(GetProcAddress(module_, "WmvStub_Reset"));
    setList_ = reinterpret_cast<void (*)(const char*, const char*)>(GetProcAddress(module_, "WmvStub_SetList"));
    setResult_ = reinterpret_cast<void (*)(const char*, int)>(GetProcAddress(module_, "WmvStub_SetResult"));
    calls_ = reinterpret_cast<const char* (*)()>(GetProcAddress(module_, "WmvStub_Calls"));
    if (reset_) reset_();
  }
  ~StubLibrary() {
    if (module_) FreeLibrary(module_);
  }
  StubLibrary(const StubLibrary&) = delete;
  StubLibrary& operator=(const StubLibrary&) = delete;
  bool ok() const { return reset_ && setList_ && setResult_ && calls_; }

  // Replaces a list ("video", "audio", "formats", "profiles").
  void SetList(const char* list, const Calls& items) {
    std::string joined;
    for (const std::string& item : items) joined += item + "\n";
    setList_(list, joined.c_str());
  }
  void SetResult(const char* entry, int result) { setResult_(entry, result); }
  Calls Recorded() const {
    Calls lines;
    std::istringstream text(calls_());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  // The calls that set something: what the library is told, without the reading of its lists.
  Calls Setters() const {
    Calls lines = Recorded();
    std::erase_if(lines, [](const std::string& line) { return line.rfind("Get", 0) == 0; });
    return lines;
  }
  void Forget() { reset_(); }  // also puts the default lists back

 private:
  HMODULE module_;
  void (*reset_)() = nullptr;
  void (*setList_)(const char*, const char*) = nullptr;
  void (*setResult_)(const char*, int) = nullptr;
  const char* (*calls_)() = nullptr;
};

// A recording Quaverlin of the program folder ("RecordingQuaverlin.dll"...), its state fresh.
class RecordingModule {
 public:
  explicit RecordingModule(const char* name) : module_(LoadLibrary(name)) {
    if (!module_) return;
    auto state = reinterpret_cast<RecordingQuaverlinStateFunction>(GetProcAddress(module_, "RecordingQuaverlin_State"));
    if (state) state_ = state();
    if (state_) *state_ = RecordingQuaverlinState{};
  }
  ~RecordingModule() {
    if (module_) FreeLibrary(module_);
  }
  RecordingModule(const RecordingModule&) = delete;
  RecordingModule& operator=(const RecordingModule&) = delete;

  RecordingQuaverlinState* operator->() const { return state_; }
  bool ok() const { return state_ != nullptr; }

 private:
  HMODULE module_;
  RecordingQuaverlinState* state_ = nullptr;
};

}  // namespace standins
