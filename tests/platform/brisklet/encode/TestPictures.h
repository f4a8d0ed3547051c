// Test pictures for the converters and encoders: eight colour bars (two rows of four) written
// straight into each frame format of the layout, and ways to read pictures back out of files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brisklet_test {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

struct Yuv {
  int y = 0;
  int u = 0;
  int v = 0;
};

// Limited-range BT.601, the matrix of every YUV frame here.
Yuv ToYuv(const Rgb& colour);

// The bar colour at a picture position (top row of the picture is y = 0): four columns, two
// rows, every bar a different colour.
Rgb BarColour(int x, int y, int width, int height);

// The bars as one tightly packed frame of a format code (1 YUY2 ... 5 IYUV). Bar edges fall on
// even positions when width is a multiple of 8 and height a multiple of 4.
std::vector<std::uint8_t> BarFrame(int format, int width, int height);

// Reads a pixel of an RGB24/RGB32 frame of the layout (bottom-up rows) at picture position.
Rgb PixelOfRgbFrame(const std::vector<std::uint8_t>& frame, int bytesPerPixel, int width, int height, int x, int y);

// Decodes the video of a file into RGB pictures (top row first) of its own size.
std::vector<std::vector<std::uint8_t>> DecodeRgbFrames(const std::string& path, int width, int height,
                                                        int maxFrames);
Rgb PixelOfDecoded(const std::vector<std::uint8_t>& picture, int width, int x, int y);

// Decodes the first audio stream to mono 16-bit samples at its own rate.
std::vector<std::int16_t> DecodeMonoSamples(const std::string& path);

// True when every channel differs by at most tolerance.
bool Near(const Rgb& actual, const Rgb& expected, int tolerance);
std::string Describe(const Rgb& colour);

// Interleaved 16-bit tone samples: count frames of a 440 Hz sine starting at sample index first.
std::vector<std::uint8_t> ToneBlock(int rate, int channels, std::int64_t first, int count);

}  // namespace brisklet_test
