// RealVideo G2 encoding of the input frames, for one pass of a one- or two-pass encode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "EncodePlan.h"
#include "FfmpegTypes.h"
#include "common/PictureWorker.h"

namespace realsdk::standin {

enum class EncodePass {
  kSingle,    // one pass
  kAnalysis,  // first of two: statistics only, nothing written
  kFinal,     // second of two: governed by the first pass's statistics
};

class VideoEncoder {
 public:
  // statistics: the analysis pass's statistics, read by kFinal.
  static std::unique_ptr<VideoEncoder> Open(const VideoPlan& plan, EncodePass pass, const std::string& statistics,
                                            bool globalHeader, std::string* error);
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // One input frame of VideoFrameBytes bytes starting at startMs. A frame that falls on the
  // written frame rate's slot of the previous one is dropped. False on an encoder failure.
  bool encode(const std::uint8_t* frame, std::int64_t startMs, const PacketSink& sink);
  // encode in two halves, for an encoder on a thread of its own: the frame scaled into `picture`,
  // then the picture encoded. Each half is called in the frames' order.
  using Prepared = brisklet::PictureWorker::Prepared;
  Prepared prepare(const std::uint8_t* frame, std::int64_t startMs, AVFrame& picture);
  bool encodePicture(AVFrame& picture, const PacketSink& sink);
  // Drains the encoder.
  bool finish(const PacketSink& sink);

  const AVCodecContext* context() const { return codec_; }
  // The analysis pass's statistics gathered so far.
  const std::string& statistics() const { return statisticsOut_; }
  std::int64_t framesDropped() const { return dropped_; }

 private:
  VideoEncoder() = default;
  bool drain(const PacketSink& sink);

  VideoPlan plan_;
  EncodePass pass_ = EncodePass::kSingle;
  AVCodecContext* codec_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVPixelFormat sourceFormat_ = AV_PIX_FMT_NONE;
  std::string statisticsIn_;
  std::string statisticsOut_;
  std::int64_t lastPts_ = INT64_MIN;
  std::int64_t dropped_ = 0;
};

}  // namespace realsdk::standin
