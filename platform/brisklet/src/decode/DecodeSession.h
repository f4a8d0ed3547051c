// The media work of one decode: reads packets of the chosen streams, decodes them, times the
// pictures and audio blocks in media seconds, keeps what lies in the range and hands it to a
// sink. Runs on one thread; the control (pause, stop, pacing) belongs to the sink's owner.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>

#include "decode/AudioPacker.h"
#include "common/AvHandles.h"
#include "decode/FramePacker.h"
#include "decode/MediaInput.h"
#include "decode/MediaProbe.h"

namespace brisklet::decode {

class DecodeSink {
 public:
  // Each returns false to stop handing out items for now (a stop or seek is waiting); the
  // buffers are valid only during the call.
  virtual bool DeliverVideo(double startSeconds, double stopSeconds, std::uint8_t* frame) = 0;
  virtual bool DeliverAudio(double startSeconds, double stopSeconds, std::uint8_t* data, int byteLength) = 0;

 protected:
  ~DecodeSink() = default;
};

struct SessionSetup {
  int formatCode = 5;
  int videoEntry = -1;  // entry of the probed media to decode; -1 = none
  int audioEntry = -1;
  double rangeStart = -1.0;  // below 0 = start of the file
  double rangeEnd = -1.0;    // below 0 = end of the file
  bool inputUsed = false;    // an earlier decode moved the input: go back to the start first
};

class DecodeSession {
 public:
  enum class Status { More, End, Failed, Interrupted };

  // Opens the decoders of the chosen streams and goes to the range start.
  bool Open(MediaInput& input, const ProbedMedia& media, const SessionSetup& setup);

  // The next items start at this media position (never before the range start).
  void SeekTo(double seconds);

  // Reads one packet and hands out what it gives; End once the range or the file is done.
  Status Step(DecodeSink& sink);

  // Damaged packets that were skipped so far.
  int skipped() const { return skipped_; }
  // The start of the last picture decoded since the last seek, kept or dropped; false when none
  // was.
  bool LastVideoStart(double* seconds) const;

 private:
  struct Track {
    int streamIndex = -1;
    AvCodecContextPtr codec;
    AVRational timeBase{0, 1};
    double framesPerSecond = 0;
    bool done = false;
    bool haveNext = false;
    double nextTime = 0;   // where the next item should start when the stream has no time
    double lastStart = -std::numeric_limits<double>::infinity();
    int errorsInARow = 0;
    // After a seek: the first packet still to be checked for landing at or before the target
    // (for video, a key frame there; the packets before it cannot be decoded).
    bool checkLanding = false;
    bool active() const { return codec != nullptr; }
  };

  bool OpenTrack(Track& track, int streamIndex, double framesPerSecond);
  Track* TrackOf(int streamIndex);
  bool AllDone() const;
  Status Decode(Track& track, const AVPacket* packet, DecodeSink& sink);
  Status Receive(Track& track, DecodeSink& sink);
  Status EmitVideo(Track& track, DecodeSink& sink);
  Status EmitAudio(Track& track, double frameTime, DecodeSink& sink);
  Status DeliverAudioBlock(Track& track, double frameTime, DecodeSink& sink);
  Status Finish(DecodeSink& sink);
  // True when the item lands late after a seek and the seek was redone further back.
  bool RedoLateSeek(double itemTime, double itemDuration);
  enum class Landing { Decode, Skip, Redone };
  // Whether a packet read after a seek lands early enough to decode from: containers without an
  // index (MPEG transport and program streams) land anywhere, not on a key frame before the target.
  Landing CheckLanding(Track& track, const AVPacket& packet);
  void SeekFurtherBack();
  // Decodes the sound held back while the video's landing was unknown; More when all went.
  Status ReleaseHeld(DecodeSink& sink);
  void SeekBefore(double seconds);
  double Seconds(std::int64_t timestamp, AVRational timeBase) const;

  MediaInput* input_ = nullptr;
  Track video_;
  Track audio_;
  FramePacker framePacker_;
  AudioPacker audioPacker_;
  AvPacketPtr packet_;
  // Sound read after a seek before the video showed where it landed: decoded once it has, so
  // that nothing is handed out from a seek that is then redone.
  std::deque<AvPacketPtr> held_;
  int seeks_ = 0;
  AvFramePtr frame_;
  double startOffset_ = 0;
  bool previewing_ = false;  // pictures are shown as they come: no codec threads
  double rangeStart_ = 0;
  double rangeEnd_ = std::numeric_limits<double>::infinity();
  double discardBefore_ = 0;  // items before this time are dropped
  bool readAnything_ = false;
  bool checkSeek_ = false;    // the first item after a seek shows whether it landed early enough
  double seekTarget_ = 0;
  double seekBackoff_ = 1.0;
  int readErrorsInARow_ = 0;
  int skipped_ = 0;
};

}  // namespace brisklet::decode
