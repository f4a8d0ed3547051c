// Pallidor, the colour converter of the preview: YUY2 frames of a fixed size into RGB32, rows
// last row first (the frame layout of framelayout/FrameLayout.h). No exception leaves it.
#pragma once

#include <cstdint>

extern "C" {

struct PallidorConverter;

#define PALLIDOR_EXPORT __attribute__((visibility("default")))

// A converter for YUY2 frames of width x height; null when the size cannot be converted.
PALLIDOR_EXPORT PallidorConverter* Pallidor_CreateConverter(int width, int height);

// Converts one tightly packed YUY2 frame into width x height B G R A pixels (alpha 255), the
// picture's last row first. flags is reserved: 0. Non-zero on success.
PALLIDOR_EXPORT int Pallidor_Convert(PallidorConverter* converter, const std::uint8_t* source,
                                     std::uint8_t* target, int flags);

// Null allowed.
PALLIDOR_EXPORT void Pallidor_FreeConverter(PallidorConverter* converter);

}  // extern "C"
