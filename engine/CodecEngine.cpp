// The codec engine table: the real entry points by default, replaceable by tests.
#include "engine/CodecEngine.h"

#include <cstring>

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

std::string EngineDecoderError(BriskletDecoder& decoder) {
  const int length = decoder.GetLastError(nullptr, 0);
  if (length <= 0) return {};
  std::string reason(std::size_t(length) + 1, '\0');
  decoder.GetLastError(reason.data(), length + 1);
  // A reason that changed between the two calls is cut where the copy ended.
  reason.resize(std::strlen(reason.c_str()));
  return reason;
}

BriskletDecodeParams EngineDecodeParams(std::int32_t formatCode) {
  BriskletDecodeParams params{};
  params.flag1 = 1;
  params.flag2 = 1;
  params.requestedFormat = formatCode;
  return params;
}
