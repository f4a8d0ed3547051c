// What a source holds, as the engine reports it: the media information record and, for each
// reported stream, the container stream it stands for.
#pragma once

#include <vector>

#include "brisklet/Brisklet.h"
#include "decode/MediaInput.h"

namespace brisklet::decode {

struct ProbedMedia {
  BriskletMediaInfo info{};
  std::vector<int> videoStreams;  // container stream index of each video entry
  std::vector<int> audioStreams;  // container stream index of each audio entry
  // Clockwise quarter turns (0, 90, 180, 270) that show each video entry upright; the entry's
  // size is the displayed one.
  std::vector<int> videoRotations;
};

// The clockwise turn in degrees (0, 90, 180 or 270) that a stream's display matrix asks for, as
// players apply it; 0 without a matrix or for other angles.
int DisplayRotation(const AVStream* stream);

// Fills everything afresh from an open input. Streams that cannot be decoded are left out
// (each with a log line); valid when at least one video or audio stream remains.
ProbedMedia ProbeMedia(const MediaInput& input, int formatCode);

// Display aspect ratio in lowest terms from the stored size and the pixel aspect; 0:1 when the
// source does not say.
void DisplayAspect(int width, int height, AVRational pixelAspect, int* numerator, int* denominator);

// Channels of the audio blocks that the decoders hand out for a source with this many.
inline int DeliveredChannels(int sourceChannels) { return sourceChannels >= 2 ? 2 : 1; }

}  // namespace brisklet::decode
