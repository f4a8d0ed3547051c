// The codec engine table: the real entry points by default, replaceable by tests.
#include "engine/CodecEngine.h"

namespace {

CodecEngineEntries& Installed() {
  static CodecEngineEntries entries = RealCodecEngine();
  return entries;
}

}  // namespace

CodecEngineEntries RealCodecEngine() {
  return {Brisklet_CreateEncodeSession, Brisklet_FreeEncodeSession, Brisklet_CreateDecoder, Brisklet_FreeDecoder};
}

const CodecEngineEntries& CodecEngine() { return Installed(); }

CodecEngineEntries SetCodecEngine(const CodecEngineEntries& entries) {
  CodecEngineEntries previous = Installed();
  Installed() = entries;
  return previous;
}
