// Test pictures that carry their frame number: 16 large luma blocks, one per bit, readable back
// after lossy compression and scaling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// An I420 frame (Y, U, V planes, chroma ceil(w/2) x ceil(h/2)) showing the number in the top
// half of the picture as 16 bit blocks (white = 1, black = 0) on a 4 x 4 grid; the bottom half is
// a fixed colour ramp.
std::vector<std::uint8_t> NumberedFrameI420(int width, int height, int number);

// Reads the number back from a luma plane of any size (the same layout, scaled); -1 when the
// blocks are not clearly black or white.
int ReadFrameNumber(const std::uint8_t* luma, int width, int height, int stride);
int ReadFrameNumber(const std::string& luma, int width, int height);

// Writes count numbered I420 frames (0 to count - 1) into a raw file; true on success.
bool WriteNumberedFrames(const std::string& path, int width, int height, int count);

// An ffmpeg lavfi source (use with -f lavfi -i) of a sine tone whose pitch rises each second, at
// the given rate and channels (1, 2 or 6 as 5.1) for the given seconds.
std::string NumberedToneSource(int rate, int channels, double seconds);

// Writes a raw I420 file of count numbered frames and encodes it with ffmpeg into path, with a
// sine tone of the given rate and channels when audioRate > 0. extraArgs go before the output
// (codecs, container options). True on success.
// An ffmpeg lavfi source of a 1 kHz beep of 0.1 s at every whole second, silence between: with
// the pictures numbered from 0 at 0 s, each beep starts with a picture whose number is a multiple
// of the frame rate.
std::string BeepToneSource(int rate, int channels, double seconds);

bool MakeNumberedClip(const std::string& path, int width, int height, double fps, int count, int audioRate,
                      int audioChannels, const std::vector<std::string>& extraArgs);

}  // namespace testsupport
