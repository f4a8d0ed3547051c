// Numbered test pictures: bits as large luma blocks in the top half.
#include "testsupport/NumberedFrames.h"

#include <cstdio>
#include <fstream>

#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace testsupport {
namespace {

// Draws pictures that carry their own number and reads that number back after encoding, so tests
// can tell which frame they received. The top half shows 16 bits as a 4 x 4 grid of bright and
// dark cells, large enough to survive compression and scaling; the bottom half holds luma and
// colour ramps. WriteNumberedFrames stores such pictures as raw I420, and MakeNumberedClip has
// ffmpeg encode them with an optional tone. Numbers wrap at 65536.
constexpr int kBits = 16;

// Bit shown by a pixel of the top half: a 4 x 4 grid of cells, row by row.
int BitAt(int x, int y, int width, int height) {
  // At 128x96 a cell is 32x12, so pixel (40, 13) lies in row 1, column 1 and shows bit 5.
  const int half = height / 2;
  return (y * 4 / half) * 4 + x * 4 / width;
}

}  // namespace

// Chroma sizes round up for odd pictures: 99x75 has planes of 50x38, 11225 bytes in total. The
// fill value 128 is neutral chroma, which keeps the top half grey.
std::vector<std::uint8_t> NumberedFrameI420(int width, int height, int number) {
  const size_t chromaWidth = size_t(width + 1) / 2;
  const size_t chromaHeight = size_t(height + 1) / 2;
  std::vector<std::uint8_t> frame(size_t(width) * height + 2 * chromaWidth * chromaHeight, 128);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t luma;
      if (y < height / 2) {
        luma = ((number >> BitAt(x, y, width, height)) & 1) ? 235 : 16;
      } else {
        // Rises from 16 at the left edge to 235 at the right; the divisor guards a width of 1.
        luma = std::uint8_t(16 + (x * 219) / (width > 1 ? width - 1 : 1));
      }
      frame[size_t(y) * width + x] = luma;
    }
  }
  // Colour in the bottom half (U rises, V falls left to right), so that swapped chroma planes show.
  const size_t uPlane = size_t(width) * height, vPlane = uPlane + chromaWidth * chromaHeight;
  // Rounds up, so a chroma row that straddles both halves stays neutral: at height 75 the colour
  // starts in row 19.
  for (size_t y = size_t(height / 2 + 1) / 2; y < chromaHeight; ++y)
    for (size_t x = 0; x < chromaWidth; ++x) {
      const auto ramp = std::uint8_t(16 + (x * 224) / (chromaWidth > 1 ? chromaWidth - 1 : 1));
      frame[uPlane + y * chromaWidth + x] = ramp;
      frame[vPlane + y * chromaWidth + x] = std::uint8_t(256 - ramp);
    }
  return frame;
}

// Returns -1 if the picture is too small for the grid or a cell is neither clearly bright nor
// clearly dark.
int ReadFrameNumber(const std::uint8_t* luma, int width, int height, int stride) {
  const int half = height / 2;
  if (width < 4 || half < 4) return -1;
  int number = 0;
  for (int bit = 0; bit < kBits; ++bit) {
    const int column = bit % 4;
    const int row = bit / 4;
    // Average the middle half of the cell.
    const int x0 = column * width / 4 + width / 16, x1 = (column + 1) * width / 4 - width / 16;
    // Leaving out the borders avoids blur from neighbouring cells: at 128x96 bit 5 averages x 40
    // to 55 and y 15 to 20.
    const int y0 = row * half / 4 + half / 16, y1 = (row + 1) * half / 4 - half / 16;
    long sum = 0, count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        sum += luma[size_t(y) * stride + x];
        ++count;
      }
    if (count == 0) return -1;
    const long average = sum / count;
    // Cells are drawn at 235 or 16, so an average from 81 to 170 means the bit cannot be trusted.
    if (average > 170) {
      number |= 1 << bit;
    } else if (average > 80) {
      return -1;
    }
  }
  return number;
}

int ReadFrameNumber(const std::string& luma, int width, int height) {
  if (luma.size() < size_t(width) * height) return -1;
  return ReadFrameNumber(reinterpret_cast<const std::uint8_t*>(luma.data()), width, height, width);
}

bool WriteNumberedFrames(const std::string& path, int width, int height, int count) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < count; ++i) {
    std::vector<std::uint8_t> frame = NumberedFrameI420(width, height, i);
    out.write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
  }
  // A failed open or write leaves the stream in a failed state, so one check after the loop covers
  // them.
  return bool(out);
}

// The pitch is 440 Hz in the first second, 550 in the next, and so on. Channel counts other than 1
// and 6 give stereo.
std::string NumberedToneSource(int rate, int channels, double seconds) {
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.6f", seconds);
  const std::string layout = channels == 1 ? "mono" : channels == 6 ? "5.1" : "stereo";
  // A tone whose pitch changes each second.
  return "aevalsrc=sin(2*PI*(440+110*floor(t))*t):s=" + std::to_string(rate) + ":c=" + layout + ":d=" + duration;
}

// Sounds 1000 Hz for the first tenth of each second, then silence. The quotes keep the filter
// parser from splitting the expression at its commas.
std::string BeepToneSource(int rate, int channels, double seconds) {
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.6f", seconds);
  const std::string layout = channels == 1 ? "mono" : "stereo";
  return "aevalsrc='if(lt(mod(t,1),0.1),0.8*sin(2*PI*1000*t),0)':s=" + std::to_string(rate) + ":c=" + layout +
         ":d=" + duration;
}

bool MakeNumberedClip(const std::string& path, int width, int height, double fps, int count, int audioRate,
                      int audioChannels, const std::vector<std::string>& extraArgs) {
  TempDir scratch;
  const std::string raw = scratch / "frames.yuv";
  if (!WriteNumberedFrames(raw, width, height, count)) return false;
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.6f", fps);
  std::vector<std::string> args{"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s",
                                std::to_string(width) + "x" + std::to_string(height), "-r", rate, "-i", raw};
  // The tone lasts as long as the pictures: 50 frames at 25 per second give 2 seconds.
  if (audioRate > 0)
    args.insert(args.end(), {"-f", "lavfi", "-i", NumberedToneSource(audioRate, audioChannels, count / fps)});
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  args.push_back(path);
  return RunFfmpeg(args);
}

}  // namespace testsupport
