// The media libraries loaded at their first use: each entry point looks itself up once.
#include "engine/LateLibraries.h"

#include <mutex>

#include "win32/DynamicLibrary.h"

namespace late {
namespace {

// One library, opened once by its Windows name and never closed (its codecs keep process-wide
// state, and its objects may outlive any one user).
class Library {
 public:
  // Keeps the pointer and not a copy, so the name must outlive the object, as the string literals
  // below do. Nothing is loaded yet.
  explicit Library(const char* fileName) : fileName_(fileName) {}
  HMODULE Module() {
    // Threads that arrive during the first load wait here until it has finished, so none of them
    // reads `module_` too early. A load that gives null counts as done as well: it is not tried
    // again, and later calls get the same null.
    std::call_once(once_, [this] { module_ = LoadLibrary(fileName_); });
    return module_;
  }
  // `Function` is the entry point's own type; null when the library or the entry is missing
  // (LoadLibrary logged the first).
  template <class Function>
  Function* Entry(const char* name) {
    HMODULE module = Module();
    // GetProcAddress gives an address without the entry's real type, so the cast is right only
    // while the header that declares `Function` matches the library that is loaded. A mismatch
    // would not be noticed here.
    return module ? reinterpret_cast<Function*>(GetProcAddress(module, name)) : nullptr;
  }

 private:
  const char* fileName_;
  std::once_flag once_;
  HMODULE module_ = nullptr;
};

// A static inside the function is built at the first call, once even when threads race for it, so
// code that runs before main may use it too. The two accessors below work the same way.
Library& Brisklet() {
  static Library library("Brisklet.dll");
  return library;
}
Library& Brantlowe() {
  static Library library("Brantlowe.dll");
  return library;
}
Library& Pallidor() {
  static Library library("Pallidor.dll");
  return library;
}

}  // namespace

// Each entry point is looked up on its first call; `decltype(::name)` names the library's own
// declaration without referring to its symbol, so nothing ties the program to the library at link
// time.
#define LATE_ENTRY(library, name) \
  static auto* const entry = library().Entry<decltype(::name)>(#name)

void Preload() {
  // Module() shares its once flag with the entry points, so a call made while this runs waits for
  // the same load and does not begin another. The entry points themselves are still looked up at
  // their own first calls. Libraries load in the order listed, and one that fails does not stop
  // the next.
  for (Library* library : {&Brisklet(), &Brantlowe(), &Pallidor()}) library->Module();
}

BriskletEncodeSession* Brisklet_CreateEncodeSession(const char* outputPath) {
  // The static `entry` keeps the result of the lookup for the rest of the process, null included.
  // The first call goes through Brisklet(), Module() and GetProcAddress; later calls only test the
  // pointer. The macro turns the name into the string that is looked up, so it has to match the
  // library's exported name exactly.
  LATE_ENTRY(Brisklet, Brisklet_CreateEncodeSession);
  return entry ? entry(outputPath) : nullptr;
}
void Brisklet_FreeEncodeSession(BriskletEncodeSession* session) {
  LATE_ENTRY(Brisklet, Brisklet_FreeEncodeSession);
  // A null session stops here, so a caller may hand back what a failed create returned without
  // testing it. The other Brisklet free functions do the same.
  if (entry && session) entry(session);
}
BriskletFrameConverter* Brisklet_CreateFrameConverter() {
  LATE_ENTRY(Brisklet, Brisklet_CreateFrameConverter);
  return entry ? entry() : nullptr;
}
void Brisklet_FreeFrameConverter(BriskletFrameConverter* converter) {
  LATE_ENTRY(Brisklet, Brisklet_FreeFrameConverter);
  if (entry && converter) entry(converter);
}
BriskletPixelConverter* Brisklet_CreatePixelConverter() {
  LATE_ENTRY(Brisklet, Brisklet_CreatePixelConverter);
  return entry ? entry() : nullptr;
}
void Brisklet_FreePixelConverter(BriskletPixelConverter* converter) {
  LATE_ENTRY(Brisklet, Brisklet_FreePixelConverter);
  if (entry && converter) entry(converter);
}
BriskletDecoder* Brisklet_CreateDecoder(const char* sourcePath) {
  LATE_ENTRY(Brisklet, Brisklet_CreateDecoder);
  return entry ? entry(sourcePath) : nullptr;
}
void Brisklet_FreeDecoder(BriskletDecoder* decoder) {
  LATE_ENTRY(Brisklet, Brisklet_FreeDecoder);
  if (entry && decoder) entry(decoder);
}

bool DS_GetMediaInfo(const char* path, DecodeMediaInfo* info) {
  LATE_ENTRY(Brantlowe, DS_GetMediaInfo);
  // False means either that the entry is missing or that the library itself refused; the caller
  // cannot tell which. When the entry is missing, `info` is not written.
  return entry && entry(path, info);
}
BrantloweHandle DS_CreateBrantloweHandle() {
  LATE_ENTRY(Brantlowe, DS_CreateBrantloweHandle);
  return entry ? entry() : nullptr;
}
bool DS_FreeBrantloweHandle(BrantloweHandle handle) {
  LATE_ENTRY(Brantlowe, DS_FreeBrantloweHandle);
  // The handle is passed on as it is, null included, here and in the other calls that take one.
  return entry && entry(handle);
}
bool DS_SetBrantloweParameters(BrantloweHandle handle, DecodeParams* params) {
  LATE_ENTRY(Brantlowe, DS_SetBrantloweParameters);
  return entry && entry(handle, params);
}
bool DS_GetMediaInfoFromHandle(BrantloweHandle handle, DecodeMediaInfo* info) {
  LATE_ENTRY(Brantlowe, DS_GetMediaInfoFromHandle);
  return entry && entry(handle, info);
}
bool DS_SetDecodeRange(BrantloweHandle handle, double startSeconds, double endSeconds) {
  LATE_ENTRY(Brantlowe, DS_SetDecodeRange);
  return entry && entry(handle, startSeconds, endSeconds);
}
bool DS_SetDisplayWindow(BrantloweHandle handle, HWND parent) {
  LATE_ENTRY(Brantlowe, DS_SetDisplayWindow);
  return entry && entry(handle, parent);
}
bool DS_StartDecode(BrantloweHandle handle) {
  LATE_ENTRY(Brantlowe, DS_StartDecode);
  return entry && entry(handle);
}
bool DS_Pause(BrantloweHandle handle) {
  LATE_ENTRY(Brantlowe, DS_Pause);
  return entry && entry(handle);
}
bool DS_Stop(BrantloweHandle handle) {
  LATE_ENTRY(Brantlowe, DS_Stop);
  return entry && entry(handle);
}
bool DS_GetCurrentPosition(BrantloweHandle handle, double* seconds) {
  LATE_ENTRY(Brantlowe, DS_GetCurrentPosition);
  return entry && entry(handle, seconds);
}
bool DS_SetCurrentPosition(BrantloweHandle handle, double seconds) {
  LATE_ENTRY(Brantlowe, DS_SetCurrentPosition);
  return entry && entry(handle, seconds);
}
std::int32_t DS_GetState(BrantloweHandle handle) {
  LATE_ENTRY(Brantlowe, DS_GetState);
  // Without the library the state reads as stopped, so a loop that polls until decoding stops
  // comes to an end.
  return entry ? entry(handle) : DS_STATE_STOPPED;
}

PallidorConverter* Pallidor_CreateConverter(int width, int height) {
  LATE_ENTRY(Pallidor, Pallidor_CreateConverter);
  return entry ? entry(width, height) : nullptr;
}
int Pallidor_Convert(PallidorConverter* converter, const std::uint8_t* source, std::uint8_t* target, int flags) {
  LATE_ENTRY(Pallidor, Pallidor_Convert);
  // With no entry the result is 0 and `target` keeps its old contents.
  return entry ? entry(converter, source, target, flags) : 0;
}
void Pallidor_FreeConverter(PallidorConverter* converter) {
  LATE_ENTRY(Pallidor, Pallidor_FreeConverter);
  if (entry) entry(converter);
}

#undef LATE_ENTRY

}  // namespace late
