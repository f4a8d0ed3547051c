// Colour bars in every frame format, and pictures and samples read back with ffmpeg.
#include "TestPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "testsupport/Process.h"

namespace brisklet_test {
namespace {

// Makes the synthetic pictures and tone that tests feed to a session, and reads encoded files back
// for comparison. BarColour defines the picture; BarFrame samples it into each frame layout,
// through ToYuv where the layout is YUV, so a decoded pixel can be checked against the same
// function with Near. Reading back runs ffmpeg and cuts its raw standard output into pictures or
// samples. The functions share no state beyond this constant table of two rows of four bars.
constexpr Rgb kBars[2][4] = {
    {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16}},  // white, yellow, cyan, green
    {{235, 16, 235}, {235, 16, 16}, {16, 16, 235}, {16, 16, 16}},      // magenta, red, blue, black
};

// Rounding and limiting come before the narrowing cast, which would otherwise wrap: 256 would
// become 0.
std::uint8_t Clamp(double value) { return std::uint8_t(std::clamp(int(std::lround(value)), 0, 255)); }

}  // namespace

// BT.601 conversion to limited range. For the white bar (235, 235, 235) luma is 16 + 219 * 235 /
// 255, rounded to 218, and both chroma values are 128 because their weights sum to zero.
Yuv ToYuv(const Rgb& c) {
  return {Clamp(16 + (65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255),
          Clamp(128 + (-37.797 * c.r - 74.203 * c.g + 112.0 * c.b) / 255),
          Clamp(128 + (112.0 * c.r - 93.786 * c.g - 18.214 * c.b) / 255)};
}

// Multiplying before dividing keeps the integer arithmetic exact: at width 160, x = 39 gives
// column 0 and x = 40 gives column 1. Coordinates outside the picture take the nearest bar.
Rgb BarColour(int x, int y, int width, int height) {
  const int column = std::clamp(x * 4 / width, 0, 3);
  const int row = std::clamp(y * 2 / height, 0, 1);
  return kBars[row][column];
}

// Rows are packed without padding, and an unknown format yields an empty vector. Chroma sizes
// round up, so a width of 5 has 3 chroma columns.
std::vector<std::uint8_t> BarFrame(int format, int width, int height) {
  const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  std::vector<std::uint8_t> frame;
  switch (format) {
    case 1: {  // YUY2: Y0 U Y1 V, rows top to bottom
      frame.resize(std::size_t(chromaWidth) * 4 * height);
      for (int y = 0; y < height; ++y)
        for (int pair = 0; pair < chromaWidth; ++pair) {
          const Yuv left = ToYuv(BarColour(pair * 2, y, width, height));
          // With an odd width the last pair has no right pixel, so the left one is repeated.
          const Yuv right = ToYuv(BarColour(std::min(pair * 2 + 1, width - 1), y, width, height));
          std::uint8_t* at = &frame[(std::size_t(y) * chromaWidth + pair) * 4];
          at[0] = std::uint8_t(left.y);
          at[1] = std::uint8_t((left.u + right.u + 1) / 2);
          at[2] = std::uint8_t(right.y);
          at[3] = std::uint8_t((left.v + right.v + 1) / 2);
        }
      break;
    }
    case 2:
    case 3: {  // B G R (X), the picture's last row first
      const int bytes = format == 2 ? 3 : 4;
      // Filling with zeros also settles the fourth byte of format 3, which the loop does not
      // write.
      frame.assign(std::size_t(width) * height * bytes, 0);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const Rgb colour = BarColour(x, y, width, height);
          std::uint8_t* at = &frame[(std::size_t(height - 1 - y) * width + x) * bytes];
          at[0] = std::uint8_t(colour.b);
          at[1] = std::uint8_t(colour.g);
          at[2] = std::uint8_t(colour.r);
        }
      break;
    }
    case 4:
    case 5: {  // Y, then U V (IYUV) or V U (YV12)
      // At 160x120 this is 19200 luma bytes and 4800 for each chroma plane, 28800 in all.
      const std::size_t luma = std::size_t(width) * height, chroma = std::size_t(chromaWidth) * chromaHeight;
      frame.resize(luma + 2 * chroma);
      std::uint8_t* u = &frame[format == 5 ? luma : luma + chroma];
      std::uint8_t* v = &frame[format == 5 ? luma + chroma : luma];
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) frame[std::size_t(y) * width + x] = std::uint8_t(ToYuv(BarColour(x, y, width, height)).y);
      for (int y = 0; y < chromaHeight; ++y)
        for (int x = 0; x < chromaWidth; ++x) {
          // Chroma takes the top left pixel of each 2x2 block without averaging. At 160x120 the
          // bars meet on even coordinates, so no block mixes two colours.
          const Yuv colour = ToYuv(BarColour(x * 2, y * 2, width, height));
          u[std::size_t(y) * chromaWidth + x] = std::uint8_t(colour.u);
          v[std::size_t(y) * chromaWidth + x] = std::uint8_t(colour.v);
        }
      break;
    }
    default: break;
  }
  return frame;
}

// Expects the bottom-up B G R order that BarFrame writes for formats 2 and 3, and undoes the flip
// so that y counts from the top.
Rgb PixelOfRgbFrame(const std::vector<std::uint8_t>& frame, int bytesPerPixel, int width, int height, int x, int y) {
  const std::uint8_t* at = &frame[(std::size_t(height - 1 - y) * width + x) * bytesPerPixel];
  return {at[2], at[1], at[0]};
}

std::vector<std::vector<std::uint8_t>> DecodeRgbFrames(const std::string& path, int width, int height,
                                                        int maxFrames) {
  const testsupport::ProcessResult result =
      testsupport::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0", "-vsync", "passthrough",
                               "-frames:v", std::to_string(maxFrames), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
  std::vector<std::vector<std::uint8_t>> frames;
  const std::size_t bytes = std::size_t(width) * height * 3;
  // The check on bytes prevents an endless loop when a dimension is 0. An incomplete last picture
  // is dropped, and a failed decode shows up as missing pictures.
  for (std::size_t offset = 0; bytes > 0 && offset + bytes <= result.output.size(); offset += bytes)
    frames.emplace_back(result.output.begin() + std::ptrdiff_t(offset),
                        result.output.begin() + std::ptrdiff_t(offset + bytes));
  return frames;
}

Rgb PixelOfDecoded(const std::vector<std::uint8_t>& picture, int width, int x, int y) {
  const std::uint8_t* at = &picture[(std::size_t(y) * width + x) * 3];
  return {at[0], at[1], at[2]};
}

std::vector<std::int16_t> DecodeMonoSamples(const std::string& path) {
  const testsupport::ProcessResult result = testsupport::RunProcess(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:a:0", "-ac", "1", "-f", "s16le", "-"});
  // Halving the byte count drops a stray odd byte.
  std::vector<std::int16_t> samples(result.output.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), result.output.data(), samples.size() * 2);
  return samples;
}

bool Near(const Rgb& actual, const Rgb& expected, int tolerance) {
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

std::string Describe(const Rgb& colour) {
  return "(" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b) + ")";
}

std::vector<std::uint8_t> ToneBlock(int rate, int channels, std::int64_t first, int count) {
  std::vector<std::uint8_t> block(std::size_t(count) * channels * 2);
  for (int i = 0; i < count; ++i) {
    // The phase follows the absolute sample number, not the position in the block, so consecutive
    // blocks join without a jump. The peak of 8000 stays well inside the 16-bit range.
    const auto sample = std::int16_t(std::lround(8000 * std::sin(2 * M_PI * 440.0 * double(first + i) / rate)));
    for (int channel = 0; channel < channels; ++channel)
      std::memcpy(&block[(std::size_t(i) * channels + channel) * 2], &sample, 2);
  }
  return block;
}

}  // namespace brisklet_test
