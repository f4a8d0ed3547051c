// The codec engine table: the real entry points by default, replaceable by tests.
#include "engine/CodecEngine.h"

namespace {

CodecEngineEntries& Installed() {
  static CodecEngineEntries entries = RealCodecEngine();
  return entries;
}

}  // namespace

#ifdef TARNWICK_NO_BRISKLET_ENCODE
CodecEngineEntries RealCodecEngine() {
  return {[](const char*) -> BriskletEncodeSession* { return nullptr; }, [](BriskletEncodeSession*) {},
          Brisklet_CreateDecoder, Brisklet_FreeDecoder};
}
#else
CodecEngineEntries RealCodecEngine() {
  return {Brisklet_CreateEncodeSession, Brisklet_FreeEncodeSession, Brisklet_CreateDecoder, Brisklet_FreeDecoder};
}
#endif

const CodecEngineEntries& CodecEngine() { return Installed(); }

CodecEngineEntries SetCodecEngine(const CodecEngineEntries& entries) {
  CodecEngineEntries previous = Installed();
  Installed() = entries;
  return previous;
}
