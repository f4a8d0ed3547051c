// The Windows Media encoder library binding: loading, binding all entry points, forwarding.
#include "engine/WM9EncoderDllWarper.h"

#include "win32/Log.h"

namespace {

// Binds an encoder library at run time and passes calls on to it, so the program can run without
// the library. The constructor resolves every name in WM9_ENTRY_POINTS and sets `loaded` only when
// none is missing; each forwarding method tests that flag through Forward or ForwardVoid.
// CreateWM9Encoder adds the initialisation and hands out a binding only when that succeeds. The
// destructor just unloads the library, so Uninit remains a separate call for the holder to make
// first.
constexpr platform::Logger kWM9EncoderDllWarperLog("engine");

// Calls `entry` with the arguments when the binding is complete; else the fallback result.
template <class Result, class Entry, class... Args>
Result Forward(bool loaded, Entry entry, Result fallback, Args... args) {
  // The fallback's type is also the return type, which is why callers pass typed zeros such as
  // WMV_BOOL(0). Only the chosen side is evaluated, so a null entry is not called.
  return loaded ? entry(args...) : fallback;
}

template <class Entry, class... Args>
void ForwardVoid(bool loaded, Entry entry, Args... args) {
  // Unbound, the call vanishes without a sign to the caller; IsLoaded is the way to find out.
  if (loaded) entry(args...);
}

}  // namespace

WM9EncoderDllWarper::WM9EncoderDllWarper(const char* libraryName) {
  module = LoadLibrary(libraryName);
  // Leaves `missing` empty and `loaded` false, the combination by which CreateWM9Encoder tells an
  // absent library from an incomplete one.
  if (!module) return;
  // A name that does not resolve leaves its field null; the binding is used only when none is.
#define WM9_RESOLVE(name)                                                                              \
  WMV_##name = reinterpret_cast<decltype(WMV_##name)>(GetProcAddress(module, "WMV_" #name));           \
  if (!WMV_##name) missing.push_back("WMV_" #name);
  // For Init this looks up "WMV_Init", casts the address to the type of the field WMV_Init and, on
  // null, records the name. The field types come from the library's header, so the casts hold only
  // while header and library agree on the signatures.
  WM9_ENTRY_POINTS(WM9_RESOLVE)
#undef WM9_RESOLVE
  loaded = missing.empty();
}

WM9EncoderDllWarper::~WM9EncoderDllWarper() {
  // Every bound pointer is dead after this, so objects that keep a plain pointer to the binding
  // must be finished first. Copying is disabled, which keeps the module from being freed twice.
  if (module) FreeLibrary(module);
}

// An answer of 0 can mean unbound or refused by the library; IsLoaded separates the two.
WMV_BOOL WM9EncoderDllWarper::Init() { return Forward(loaded, WMV_Init, WMV_BOOL(0)); }
void WM9EncoderDllWarper::Uninit() { ForwardVoid(loaded, WMV_Uninit); }

void WM9EncoderDllWarper::SetLanguage(int index) { ForwardVoid(loaded, WMV_SetLanguage, index); }
void WM9EncoderDllWarper::SetUseSMPTEStream(WMV_FLAG use) { ForwardVoid(loaded, WMV_SetUseSMPTEStream, use); }

// The counts answer 0 when unbound, so a loop over codecs or formats simply does not run.
int WM9EncoderDllWarper::GetAudioCodecCount() { return Forward(loaded, WMV_GetAudioCodecCount, 0); }
WMV_BOOL WM9EncoderDllWarper::GetAudioCodecName(int codec, char* buffer) {
  // Unbound, the buffer is left untouched, so check the result before reading it.
  return Forward(loaded, WMV_GetAudioCodecName, WMV_BOOL(0), codec, buffer);
}
int WM9EncoderDllWarper::GetAudioFormatCount(int codec) { return Forward(loaded, WMV_GetAudioFormatCount, 0, codec); }
WMV_BOOL WM9EncoderDllWarper::GetAudioFormat(int codec, int format, char* buffer) {
  return Forward(loaded, WMV_GetAudioFormat, WMV_BOOL(0), codec, format, buffer);
}
// The format is an index within the given codec's own list, as in GetAudioFormat; it means nothing
// with another codec.
void WM9EncoderDllWarper::SetAudioCodecAndFormat(int codec, int format) {
  ForwardVoid(loaded, WMV_SetAudioCodecAndFormat, codec, format);
}
void WM9EncoderDllWarper::SetAudioUseUncompressed(WMV_FLAG use) { ForwardVoid(loaded, WMV_SetAudioUseUncompressed, use); }
void WM9EncoderDllWarper::SetAudioBufferWindow(int milliseconds) {
  ForwardVoid(loaded, WMV_SetAudioBufferWindow, milliseconds);
}

int WM9EncoderDllWarper::GetVideoCodecCount() { return Forward(loaded, WMV_GetVideoCodecCount, 0); }
WMV_BOOL WM9EncoderDllWarper::GetVideoCodecName(int codec, char* buffer) {
  return Forward(loaded, WMV_GetVideoCodecName, WMV_BOOL(0), codec, buffer);
}
void WM9EncoderDllWarper::SetVideoCodec(int codec) { ForwardVoid(loaded, WMV_SetVideoCodec, codec); }
void WM9EncoderDllWarper::SetVideoUseUncompressed(WMV_FLAG use) { ForwardVoid(loaded, WMV_SetVideoUseUncompressed, use); }

// Nothing here checks the rate-control settings against each other; the caller has to send a
// consistent set, as TWMVEncoderObject::Configure does.
void WM9EncoderDllWarper::SetVideoUseVBR(WMV_FLAG use) { ForwardVoid(loaded, WMV_SetVideoUseVBR, use); }
void WM9EncoderDllWarper::SetVideoVBRMode(int mode) { ForwardVoid(loaded, WMV_SetVideoVBRMode, mode); }
void WM9EncoderDllWarper::SetVideoBufferWindow(int milliseconds) {
  ForwardVoid(loaded, WMV_SetVideoBufferWindow, milliseconds);
}
void WM9EncoderDllWarper::SetVideoBitrate(int bitsPerSecond) { ForwardVoid(loaded, WMV_SetVideoBitrate, bitsPerSecond); }
void WM9EncoderDllWarper::SetVideoQuality(int quality) { ForwardVoid(loaded, WMV_SetVideoQuality, quality); }
void WM9EncoderDllWarper::SetVideoVBRMaxBitrate(int bitsPerSecond) {
  ForwardVoid(loaded, WMV_SetVideoVBRMaxBitrate, bitsPerSecond);
}
void WM9EncoderDllWarper::SetVideoVBRMaxBuffer(int milliseconds) {
  ForwardVoid(loaded, WMV_SetVideoVBRMaxBuffer, milliseconds);
}
void WM9EncoderDllWarper::SetVideoVBRQuality(int quality) { ForwardVoid(loaded, WMV_SetVideoVBRQuality, quality); }
void WM9EncoderDllWarper::SetVideoWidth(int pixels) { ForwardVoid(loaded, WMV_SetVideoWidth, pixels); }
void WM9EncoderDllWarper::SetVideoHeight(int pixels) { ForwardVoid(loaded, WMV_SetVideoHeight, pixels); }
void WM9EncoderDllWarper::SetVideoFPS(double framesPerSecond) { ForwardVoid(loaded, WMV_SetVideoFPS, framesPerSecond); }
void WM9EncoderDllWarper::SetVideoSecsKeyframe(int seconds) { ForwardVoid(loaded, WMV_SetVideoSecsKeyframe, seconds); }

void WM9EncoderDllWarper::SetInputParms(WMV_FLAG hasVideo, WMV_FLAG hasAudio, int width, int height,
                                        double framesPerSecond, int frameFormat, int sampleRate, int channels) {
  // EncodeVideoSample passes neither size nor layout, so later frames must have the width, height
  // and format declared here.
  ForwardVoid(loaded, WMV_SetInputParms, hasVideo, hasAudio, width, height, framesPerSecond, frameFormat, sampleRate,
              channels);
}

WMV_BOOL WM9EncoderDllWarper::BeginEncoding() { return Forward(loaded, WMV_BeginEncoding, WMV_BOOL(0)); }
WMV_BOOL WM9EncoderDllWarper::EndEncoding() { return Forward(loaded, WMV_EndEncoding, WMV_BOOL(0)); }
WMV_BOOL WM9EncoderDllWarper::EncodeVideoSample(const std::uint8_t* frame, double start) {
  return Forward(loaded, WMV_EncodeVideoSample, WMV_BOOL(0), frame, start);
}
WMV_BOOL WM9EncoderDllWarper::EncodeAudioSample(const std::uint8_t* data, int bytes, double start) {
  return Forward(loaded, WMV_EncodeAudioSample, WMV_BOOL(0), data, bytes, start);
}
// The count is 32 bits wide, so the largest size it can express is 4,294,967,295 bytes.
std::uint32_t WM9EncoderDllWarper::GetOutputSize() { return Forward(loaded, WMV_GetOutputSize, std::uint32_t(0)); }
WMV_BOOL WM9EncoderDllWarper::SetupDestinationFile(const char* path) {
  return Forward(loaded, WMV_SetupDestinationFile, WMV_BOOL(0), path);
}

int WM9EncoderDllWarper::GetUseSystemProfileCount() { return Forward(loaded, WMV_GetUseSystemProfileCount, 0); }
WMV_BOOL WM9EncoderDllWarper::GetUseSystemProfileName(int index, char* buffer) {
  return Forward(loaded, WMV_GetUseSystemProfileName, WMV_BOOL(0), index, buffer);
}
void WM9EncoderDllWarper::SetUseSystemProfile(WMV_FLAG use, int index) {
  ForwardVoid(loaded, WMV_SetUseSystemProfile, use, index);
}

void WM9EncoderDllWarper::SetVideoTag(const char* title, const char* author, const char* copyright,
                                      const char* comment, const char* rating) {
  ForwardVoid(loaded, WMV_SetVideoTag, title, author, copyright, comment, rating);
}

std::unique_ptr<WM9EncoderDllWarper> CreateWM9Encoder(const char* libraryName) {
  // Gives LoadLibrary and the %s of the log lines below a real string in place of null.
  if (!libraryName) libraryName = "";
  auto binding = std::make_unique<WM9EncoderDllWarper>(libraryName);
  // Only the low byte of the answer decides: 0x01 is a success, 0x100 a refusal.
  if ((binding->Init() & 0xFF) != 0) return binding;
  // Unbound, Init answers 0 without reaching the library: nothing is initialised there.
  binding->Uninit();
  // IsLoaded has to be asked first: a complete binding has no missing names and would otherwise be
  // reported as not available.
  if (binding->IsLoaded()) {
    kWM9EncoderDllWarperLog.printf("the Windows Media encoder library %s did not initialise: WMV output cannot be written", libraryName);
  } else if (!binding->MissingEntryPoints().empty()) {
    std::string names;
    // The separator goes before each name but the first, as in "WMV_Init, WMV_Uninit".
    for (const std::string& name : binding->MissingEntryPoints()) names += (names.empty() ? "" : ", ") + name;
    kWM9EncoderDllWarperLog.printf("the Windows Media encoder library %s lacks %s: WMV output cannot be written", libraryName,
                names.c_str());
  } else {
    kWM9EncoderDllWarperLog.printf("the Windows Media encoder library %s is not available: WMV output cannot be written", libraryName);
  }
  // The binding is destroyed on the way out, which unloads the refused library.
  return nullptr;
}
