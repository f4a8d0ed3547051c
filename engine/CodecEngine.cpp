// The codec engine table: the real entry points by default, replaceable by tests.
#include "engine/CodecEngine.h"

#include "engine/LateLibraries.h"
#include "win32/Log.h"

namespace {

CodecEngineEntries& Installed() {
  static CodecEngineEntries entries = RealCodecEngine();
  return entries;
}

}  // namespace

CodecEngineEntries RealCodecEngine() {
  return {late::Brisklet_CreateEncodeSession, late::Brisklet_FreeEncodeSession, late::Brisklet_CreateDecoder,
          late::Brisklet_FreeDecoder};
}

const CodecEngineEntries& CodecEngine() { return Installed(); }

CodecEngineEntries SetCodecEngine(const CodecEngineEntries& entries) {
  CodecEngineEntries previous = Installed();
  Installed() = entries;
  return previous;
}

EngineDecoderPtr CreateEngineDecoder(const std::string& path) {
  EngineDecoderPtr decoder(CodecEngine().CreateDecoder(path.c_str()));
  if (!decoder) platform::Log("engine", "the codec engine gave no decoder for " + path);
  return decoder;
}

BriskletDecodeParams EngineDecodeParams(std::int32_t formatCode) {
  BriskletDecodeParams params{};
  params.flag1 = 1;
  params.flag2 = 1;
  params.requestedFormat = formatCode;
  return params;
}
