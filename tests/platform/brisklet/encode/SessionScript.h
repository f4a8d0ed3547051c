// Drives an encoder session the way the program's encoder objects do: the configuration calls
// in a profile's order, the five tags, BeginEncode, then a clip of colour bars and a tone.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "brisklet/Brisklet.h"

namespace brisklet_test {

struct SessionFree {
  void operator()(BriskletEncodeSession* session) const { Brisklet_FreeEncodeSession(session); }
};
using SessionPtr = std::unique_ptr<BriskletEncodeSession, SessionFree>;

enum class RateOptions { Bounds, Tolerance, None };

struct ProfileCalls {
  std::string container = "avi";
  std::string video = "mpeg4";  // empty: no SetVideoCodec call
  bool divx = false;            // "xvid" plus the DIVX codec tag
  std::string audio = "mp3";    // empty: no SetAudioCodec call
  int width = 160;
  int height = 120;
  int videoBitrate = 800000;
  double framesPerSecond = 15;
  RateOptions rate = RateOptions::Bounds;
  int audioRate = 44100;
  int audioChannels = 2;
  int audioBitrate = 128000;
  bool bitexact = true;  // every format but MPEG sets it
  bool fixAspect = false;
  std::vector<std::pair<std::string, std::string>> extra;
};

struct SourceClip {
  int format = 5;
  int width = 160;
  int height = 120;
  double framesPerSecond = 15;
  int sampleRate = 44100;
  int channels = 2;
  int cropLeft = 0;
  int cropRight = 0;
  int cropTop = 0;
  int cropBottom = 0;
};

struct Tags {
  std::string title, author, copyright, comment, year;
};

// The configuration calls; the first failing result, or 0.
BriskletResult Configure(BriskletEncodeSession& session, const ProfileCalls& profile, const SourceClip& source);

// Tags and BeginEncode, as the encoder object opens; the first failing result, or 0.
BriskletResult Open(BriskletEncodeSession& session, const Tags& tags = {});

// Feeds seconds of frames (colour bars) and audio (tone blocks of one frame's length each);
// false at the first failing call.
bool FeedClip(BriskletEncodeSession& session, const SourceClip& source, double seconds, bool withAudio = true);

// Configure, Open, FeedClip, EndEncode; true when every call succeeded.
bool EncodeClip(const std::string& path, const ProfileCalls& profile, const SourceClip& source, double seconds,
                const Tags& tags = {});

}  // namespace brisklet_test
