// The generic encoder-module descriptor: an audio-only RealMedia encoder driving one
// library-wide session.
#include <climits>
#include <cstring>

#include "RealEncodeSession.h"
#include "quaverlin/Quaverlin.h"
#include "win32/Log.h"

namespace quaverlin {
namespace {

// Drives one encode at a time through a descriptor of three callbacks. The init callback clears
// the shared session, loads the SDK, stores audio-only settings and begins; the encode callback
// turns a channel and sample count into bytes and passes the block on; the end callback finishes
// the file. All three reach the same session, so a second init ends whatever the first left
// running. Standard exceptions become return codes or log lines here.
constexpr platform::Logger kEncoderModuleLog("quaverlin");
constexpr char kModuleName[] = "Real Media Encoder";
constexpr char kFileFilter[] = "Real Audio Files [*.ra]|*.ra";

EncoderModuleInfo gModuleInfo{};
char gFileFilter[sizeof kFileFilter]{};

RealEncodeSession& ModuleSession() {
  static RealEncodeSession session;
  return session;
}

// The member pointer picks which table entry to call, so one helper serves title and author. A
// missing source, table, entry or text gives "".
const char* TagText(const EncoderTagSource* tags, const char* (*EncoderTagSourceTable::*operation)(const EncoderTagSource*)) {
  if (!tags || !tags->table || !(tags->table->*operation)) return "";
  const char* text = (tags->table->*operation)(tags);
  return text ? text : "";
}

int ModuleInit(const char* outputPath, const EncoderTagSource* tags, EncoderAudioRecord* record,
               const EncoderModuleOption* options, int optionCount) {
  try {
    if (!record) {
      kEncoderModuleLog("module begin without an audio record refused");
      return -1;
    }
    RealEncodeSession& session = ModuleSession();
    // Must come first: it ends a leftover encode, releases the SDK and clears the settings stored
    // below. LoadSdk must precede CreateJob, which needs the factory.
    session.ResetForNextFile();
    session.LoadSdk();
    session.InitOptionalSdkObjects(true);
    session.CreateJob();
    session.SetParamsMode(0);
    session.SetInputParms(false, true, 0, 0, 24.0, 2, record->inputSampleRate, record->inputChannels);
    session.SetTags(TagText(tags, &EncoderTagSourceTable::title), TagText(tags, &EncoderTagSourceTable::author), "",
                    "", "");
    session.SetDestination(outputPath);
    session.SetModes(0, 0);
    int audience = 0;
    if (optionCount > 0 && !options) kEncoderModuleLog("module options counted but not given: audience 0");
    for (int i = 0; options && i < optionCount; ++i) {
      // The first option with key 0 wins: keys 3, 0, 0 with values 7, 5, 9 select audience 5.
      // Without one, audience 0 stays.
      if (options[i].key == 0) {
        audience = options[i].value;
        break;
      }
    }
    session.SetAudiences(&audience, 1);
    // Must agree with the factor 2 in ModuleEncode, which also reads the outputChannels set here.
    record->bitsPerSample = 16;
    record->outputFormatTag = 1;
    record->outputSampleRate = record->inputSampleRate;
    record->outputChannels = record->inputChannels;
    record->outputBlockHint = 512;
    return realsdk::Succeeded(session.BeginEncoding()) ? 0 : -1;
  } catch (const std::exception& error) {
    kEncoderModuleLog.printf("module begin failed: %s", error.what());
    return -1;
  }
}

int ModuleEncode(EncoderAudioRecord* record) {
  try {
    if (!record) return -1;
    // Two bytes per sample: 2 channels x 1152 samples give 4608 bytes. The wide type lets a
    // product above INT_MAX be refused before the cast to int.
    const long long bytes = 2LL * record->outputChannels * record->samplesPerChannel;
    if (bytes < 0 || bytes > INT_MAX) {
      kEncoderModuleLog.printf("module block of %d channels x %d samples refused", record->outputChannels,
                  record->samplesPerChannel);
      return -1;
    }
    return realsdk::Succeeded(ModuleSession().EncodeSample(nullptr, record->data, int(bytes))) ? 0 : -1;
  } catch (const std::exception& error) {
    kEncoderModuleLog.printf("module encode failed: %s", error.what());
    return -1;
  }
}

int ModuleEnd(void*) {
  try {
    ModuleSession().EndEncoding();
  } catch (const std::exception& error) {
    kEncoderModuleLog.printf("module end failed: %s", error.what());
  }
  return 0;
}

}  // namespace
}  // namespace quaverlin

extern "C" EncoderModuleInfo* GetEncoderModule() {
  using namespace quaverlin;
  // The size counts the terminating null. The descriptor returned is static storage, refilled on
  // each call and not the caller's to free.
  std::memcpy(gFileFilter, kFileFilter, sizeof kFileFilter);
  gModuleInfo.reserved0 = 0;
  gModuleInfo.reserved1 = 0;
  gModuleInfo.kind = 1;
  gModuleInfo.name = kModuleName;
  gModuleInfo.fileFilter = gFileFilter;
  gModuleInfo.init = ModuleInit;
  gModuleInfo.encode = ModuleEncode;
  gModuleInfo.end = ModuleEnd;
  return &gModuleInfo;
}
