// Shared pieces of the Quaverlin tests.
#include "SessionTestSupport.h"

#include <algorithm>
#include <cmath>

#include "framelayout/FrameLayout.h"
#include "testsupport/NumberedFrames.h"

namespace quaverlintest {

// Builds the input for the encoder tests: a settings record, picture frames and sine audio. Each
// frame starts as the I420 picture from testsupport::NumberedFrameI420 and is repacked here, so
// one size and number show the same picture in every format. Plane offsets, row lengths and buffer
// sizes come from framelayout, and the functions keep no state between calls.
RealManualSettings TypicalManualSettings() {
  RealManualSettings settings{};
  settings.UseVBR = 0;
  settings.VideoCodec = 1;
  settings.NoiseReductionLevel = 2;
  settings.MaxFrameRate = 15.0;
  settings.Bitrate = 300;
  settings.VBRMaxBitrate = 400;
  settings.AverageBitrate = 250;
  settings.Quality = 90;
  settings.AudioCodecIndex = 1;
  settings.MaxStartupLatency = 4.0;
  settings.MaxKeyFrameInterval = 10.0;
  settings.EncodingComplexity = 0;
  settings.BlackLevelPrefilter = 1;
  settings.AudioGainPrefilter = 1;
  return settings;
}

std::vector<std::uint8_t> NumberedFrame(int format, int width, int height, int number) {
  const std::vector<std::uint8_t> i420 = testsupport::NumberedFrameI420(width, height, number);
  const framelayout::PlanarOffsets source = framelayout::PlaneOffsets(framelayout::kIYUV, width, height);
  const std::size_t chromaWidth = framelayout::ChromaWidth(width);
  auto luma = [&](int x, int y) { return i420[source.y + std::size_t(y) * width + x]; };
  // One chroma sample serves a block of 2 x 2 pixels, so both coordinates are halved: pixel (5, 3)
  // reads column 2 of chroma row 1.
  auto u = [&](int x, int y) { return i420[source.u + std::size_t(y / 2) * chromaWidth + x / 2]; };
  auto v = [&](int x, int y) { return i420[source.v + std::size_t(y / 2) * chromaWidth + x / 2]; };
  std::vector<std::uint8_t> frame(framelayout::FrameBytes(format, width, height));
  switch (format) {
    case framelayout::kIYUV: return i420;
    case framelayout::kYV12: {
      const framelayout::PlanarOffsets target = framelayout::PlaneOffsets(framelayout::kYV12, width, height);
      const std::size_t chroma = chromaWidth * framelayout::ChromaHeight(height);
      std::copy_n(i420.begin() + std::ptrdiff_t(source.y), std::size_t(width) * height, frame.begin() + std::ptrdiff_t(target.y));
      std::copy_n(i420.begin() + std::ptrdiff_t(source.u), chroma, frame.begin() + std::ptrdiff_t(target.u));
      std::copy_n(i420.begin() + std::ptrdiff_t(source.v), chroma, frame.begin() + std::ptrdiff_t(target.v));
      return frame;
    }
    case framelayout::kYUY2: {
      const std::size_t row = framelayout::RowBytes(framelayout::kYUY2, width);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 2) {
          // Two pixels share four bytes, so the pair starting at x = 6 begins at byte 12 of its
          // row.
          std::uint8_t* out = &frame[std::size_t(y) * row + std::size_t(x) * 2];
          out[0] = luma(x, y);
          out[1] = u(x, y);
          // With an odd width the last pair has no second pixel and repeats its own luma: at width
          // 5, x = 4 stores luma 4 twice.
          out[2] = x + 1 < width ? luma(x + 1, y) : luma(x, y);
          out[3] = v(x, y);
        }
      return frame;
    }
    default: {  // RGB24 and RGB32, the last picture row first
      const int bytes = format == framelayout::kRGB24 ? 3 : 4;
      const std::size_t row = framelayout::RowBytes(format, width);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          // Luma counts from 16 and chroma from 128, so a pixel of (16, 128, 128) comes out black.
          const double c = 1.164 * (luma(x, y) - 16), d = u(x, y) - 128, e = v(x, y) - 128;
          // The sums can leave 0 to 255, and converting such a double to a byte would be
          // undefined.
          auto clamp = [](double value) { return std::uint8_t(std::clamp(value, 0.0, 255.0)); };
          // The vertical flip: at height 4, picture row 0 lands in buffer row 3.
          std::uint8_t* out = &frame[std::size_t(height - 1 - y) * row + std::size_t(x) * bytes];
          // Bytes go out in the order blue, green, red.
          out[0] = clamp(c + 2.018 * d);
          out[1] = clamp(c - 0.391 * d - 0.813 * e);
          out[2] = clamp(c + 1.596 * e);
          if (bytes == 4) out[3] = 0;
        }
      return frame;
    }
  }
}

std::vector<std::int16_t> Sine(int rate, int channels, long first, int count, double amplitude) {
  std::vector<std::int16_t> samples(std::size_t(count) * channels);
  for (int i = 0; i < count; ++i) {
    // The phase follows the absolute sample number, so a block starting where the previous one
    // ended continues the wave without a jump.
    const double value = amplitude * 32767 * std::sin(2 * M_PI * 440.0 * double(first + i) / rate);
    for (int c = 0; c < channels; ++c) samples[std::size_t(i) * channels + c] = std::int16_t(value);
  }
  return samples;
}

}  // namespace quaverlintest
