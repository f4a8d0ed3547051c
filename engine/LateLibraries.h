// The media libraries as the program reaches them: the codec engine (libBrisklet.so), the decoding
// sessions (libBrantlowe.so) and the colour converter (libPallidor.so) each pull in some 130
// shared libraries of FFmpeg and GStreamer, whose loading and relocation took a third of the
// program's start. They are loaded at their first call (or by Preload) instead: the entry points
// here have the libraries' own names and arguments. A library that cannot be loaded leaves one
// log line, and its entry points fail as the library's own do on failure (null, false).
#pragma once

#include <cstdint>

#include "brantlowe/Brantlowe.h"
#include "brisklet/Brisklet.h"
#include "pallidor/Pallidor.h"

namespace late {

// Loads every media library now, on the calling thread (any thread), unless loaded already.
void Preload();

BriskletEncodeSession* Brisklet_CreateEncodeSession(const char* outputPath);
void Brisklet_FreeEncodeSession(BriskletEncodeSession* session);
BriskletFrameConverter* Brisklet_CreateFrameConverter();
void Brisklet_FreeFrameConverter(BriskletFrameConverter* converter);
BriskletPixelConverter* Brisklet_CreatePixelConverter();
void Brisklet_FreePixelConverter(BriskletPixelConverter* converter);
BriskletDecoder* Brisklet_CreateDecoder(const char* sourcePath);
void Brisklet_FreeDecoder(BriskletDecoder* decoder);

bool DS_GetMediaInfo(const char* path, DecodeMediaInfo* info);
BrantloweHandle DS_CreateBrantloweHandle();
bool DS_FreeBrantloweHandle(BrantloweHandle handle);
bool DS_SetBrantloweParameters(BrantloweHandle handle, DecodeParams* params);
bool DS_GetMediaInfoFromHandle(BrantloweHandle handle, DecodeMediaInfo* info);
bool DS_SetDecodeRange(BrantloweHandle handle, double startSeconds, double endSeconds);
bool DS_SetDisplayWindow(BrantloweHandle handle, HWND parent);
bool DS_StartDecode(BrantloweHandle handle);
bool DS_Pause(BrantloweHandle handle);
bool DS_Stop(BrantloweHandle handle);
bool DS_GetCurrentPosition(BrantloweHandle handle, double* seconds);
bool DS_SetCurrentPosition(BrantloweHandle handle, double seconds);
std::int32_t DS_GetState(BrantloweHandle handle);

PallidorConverter* Pallidor_CreateConverter(int width, int height);
int Pallidor_Convert(PallidorConverter* converter, const std::uint8_t* source, std::uint8_t* target, int flags);
void Pallidor_FreeConverter(PallidorConverter* converter);

}  // namespace late
