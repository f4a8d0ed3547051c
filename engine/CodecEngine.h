// The codec engine's entry points as the conversion core reaches them: one table that tests may
// replace with recording or misbehaving fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "brisklet/Brisklet.h"
#include "engine/LateLibraries.h"

struct CodecEngineEntries {
  BriskletEncodeSession* (*CreateEncodeSession)(const char* outputPath);
  void (*FreeEncodeSession)(BriskletEncodeSession* session);
  BriskletDecoder* (*CreateDecoder)(const char* sourcePath);
  void (*FreeDecoder)(BriskletDecoder* decoder);
};

// The table in force: the real engine unless a test installed another.
const CodecEngineEntries& CodecEngine();

// Installs `entries` and returns the table it replaces. Only while no session or decoder of the
// engine is alive: each object must go back through the table that made it.
CodecEngineEntries SetCodecEngine(const CodecEngineEntries& entries);

// The real engine, libBrisklet.so.
CodecEngineEntries RealCodecEngine();

// Owners of the engine's objects, which go back through the table in force (see SetCodecEngine).
struct EngineDecoderFree {
  void operator()(BriskletDecoder* decoder) const { CodecEngine().FreeDecoder(decoder); }
};
struct EngineSessionFree {
  void operator()(BriskletEncodeSession* session) const { CodecEngine().FreeEncodeSession(session); }
};
struct FrameConverterFree {
  void operator()(BriskletFrameConverter* converter) const { late::Brisklet_FreeFrameConverter(converter); }
};
using EngineDecoderPtr = std::unique_ptr<BriskletDecoder, EngineDecoderFree>;
using EngineSessionPtr = std::unique_ptr<BriskletEncodeSession, EngineSessionFree>;
using FrameConverterPtr = std::unique_ptr<BriskletFrameConverter, FrameConverterFree>;

// An engine decoder for `path` from the table in force; null (with a log line) when it gives none.
EngineDecoderPtr CreateEngineDecoder(const std::string& path);
// Why the engine decoder's last open, prepare or run failed, in its own words; empty when it
// did not say.
std::string EngineDecoderError(BriskletDecoder& decoder);
// Decode parameters for the frame format `formatCode`, without callbacks.
BriskletDecodeParams EngineDecodeParams(std::int32_t formatCode);
