// RealVideo G2 encoding: input frames scaled into 4:2:0 at the written size, timed on the
// written frame rate, encoded with rate control by bit rate, quality or pass-1 statistics.
#include "VideoEncoder.h"

#include <algorithm>
#include <cmath>

#include "RealMediaWriter.h"
#include "common/AvHandles.h"
#include "framelayout/FrameLayout.h"
#include "win32/Log.h"

namespace realsdk::standin {
namespace {

// Turns raw input frames into RealVideo packets for one encoding pass. Open builds the codec
// context, the scaler and a reusable frame from the plan. Each frame then goes through prepare,
// which assigns it a time slot and scales it, and encodePicture, which sends it to the codec and
// drains the finished packets into the sink. The last call is finish, which flushes the codec. An
// analysis pass also collects statistics text, which the final pass receives through Open.
constexpr platform::Logger kVideoEncoderLog("realsdk");

AVPixelFormat SourcePixelFormat(std::uint32_t pixelFormat) {
  switch (pixelFormat) {
    case kPixelYuy2: return AV_PIX_FMT_YUYV422;
    // The bytes lie blue first in memory, hence the BGR names; the fourth byte of a 32-bit pixel
    // is ignored.
    case kPixelRgb24: return AV_PIX_FMT_BGR24;
    case kPixelRgb32: return AV_PIX_FMT_BGR0;
    // The two differ only in the order of their chroma planes, which SourcePlanes settles through
    // its pointers.
    case kPixelI420:
    case kPixelYv12: return AV_PIX_FMT_YUV420P;
    default: return AV_PIX_FMT_NONE;
  }
}

// The planes of an input frame in the one frame layout: RGB rows bottom to top, YUV top to
// bottom, tightly packed.
void SourcePlanes(std::uint32_t pixelFormat, const std::uint8_t* frame, int width, int height,
                  const std::uint8_t* planes[4], int strides[4]) {
  switch (pixelFormat) {
    case kPixelYuy2:
      planes[0] = frame;
      strides[0] = int(framelayout::RowBytes(framelayout::kYUY2, width));
      break;
    case kPixelRgb24:
    case kPixelRgb32: {
      const int row = int(framelayout::RowBytes(pixelFormat == kPixelRgb24 ? framelayout::kRGB24 : framelayout::kRGB32, width));
      // The scaler reads top to bottom, so it starts at the last stored row and steps backwards.
      // With 240 rows of 960 bytes the plane begins at byte 229440 and the stride is -960.
      planes[0] = frame + std::size_t(height - 1) * std::size_t(row);
      strides[0] = -row;
      break;
    }
    default: {
      const int format = pixelFormat == kPixelYv12 ? framelayout::kYV12 : framelayout::kIYUV;
      const framelayout::PlanarOffsets offsets = framelayout::PlaneOffsets(format, width, height);
      planes[0] = frame + offsets.y;
      planes[1] = frame + offsets.u;
      planes[2] = frame + offsets.v;
      strides[0] = width;
      strides[1] = strides[2] = int(framelayout::ChromaWidth(width));
      break;
    }
  }
}

// The rate control keeps each picture within one packet of the container, with room to spare for
// the packet's own header.
constexpr std::int64_t kLargestPictureBits = 60000 * 8;
static_assert(kLargestPictureBits / 8 < RealMediaWriter::kLargestPacket);

// A rate control buffer of at most a packet's worth bounds the size of each picture. Without a
// peak rate it refills within one frame, so that it bounds nothing else. Where the rate leaves an
// average picture larger than the bound, the bound cannot hold: a peak rate keeps a second's
// buffer, and without one none is set.
void BoundPictureSize(AVCodecContext* context, double frameRate) {
  // At 25 frames per second the bound of 480000 bits holds for rates up to 12000000 bits per
  // second.
  const bool fits = frameRate > 0 && double(context->bit_rate) / frameRate <= double(kLargestPictureBits);
  if (!fits)
    kVideoEncoderLog.printf("at %lld bits per second and %g frames per second pictures may be larger than a RealMedia "
                "packet holds",
                static_cast<long long>(context->bit_rate), frameRate);
  if (context->rc_max_rate > 0) {
    const std::int64_t bound = fits ? kLargestPictureBits : INT32_MAX;
    // With a peak of 300000 the buffer is 300000 bits, less than the bound; a peak of 2000000 is
    // cut to 480000. INT32_MAX keeps the value within the int field.
    context->rc_buffer_size = int(std::min<std::int64_t>(context->rc_max_rate, bound));
    return;
  }
  if (!fits) return;
  context->rc_buffer_size = int(kLargestPictureBits);
  // At 25 frames per second this gives a peak of 12000000, which refills 480000 bits in each
  // frame's time.
  context->rc_max_rate = std::max(context->bit_rate, std::int64_t(std::ceil(double(kLargestPictureBits) * frameRate)));
}

// Quality 0 to 100 as a quantiser from 31 (worst) down to 2.
int QuantiserForQuality(int quality) { return std::clamp(31 - quality * 29 / 100, 2, 31); }

}  // namespace

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const VideoPlan& plan, EncodePass pass,
                                                 const std::string& statistics, bool globalHeader,
                                                 std::string* error) {
  // Owned from the start, so that every early return below releases through the destructor
  // whatever was already made.
  std::unique_ptr<VideoEncoder> encoder(new VideoEncoder);
  encoder->plan_ = plan;
  encoder->pass_ = pass;
  encoder->sourceFormat_ = SourcePixelFormat(plan.pixelFormat);
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_RV20);
  if (!codec || encoder->sourceFormat_ == AV_PIX_FMT_NONE) {
    *error = "no RealVideo G2 encoder";
    return nullptr;
  }
  AVCodecContext* context = encoder->codec_ = avcodec_alloc_context3(codec);
  encoder->frame_ = av_frame_alloc();
  encoder->packet_ = av_packet_alloc();
  if (!context || !encoder->frame_ || !encoder->packet_) {
    *error = "out of memory";
    return nullptr;
  }
  context->width = plan.width;
  context->height = plan.height;
  context->pix_fmt = AV_PIX_FMT_YUV420P;
  context->framerate = av_d2q(plan.frameRate, 65535);
  // One tick is one written frame, so timestamps count frame slots: 25 frames per second gives
  // 1/25.
  context->time_base = av_inv_q(context->framerate);
  context->gop_size = std::max(1, int(std::lround(plan.keyFrameSeconds * plan.frameRate)));
  context->max_b_frames = 0;
  context->mb_decision = plan.complexity == 0 ? FF_MB_DECISION_SIMPLE
                         : plan.complexity == 1 ? FF_MB_DECISION_BITS
                                                : FF_MB_DECISION_RD;
  switch (plan.rateMode) {
    case RateMode::kConstant:
      context->bit_rate = plan.bitrate;
      BoundPictureSize(context, plan.frameRate);
      break;
    case RateMode::kVariableBitrate:
      context->bit_rate = plan.bitrate;
      // A peak not above the average is left unset, and BoundPictureSize then derives one as it
      // does for a constant rate.
      if (plan.maxBitrate > plan.bitrate) context->rc_max_rate = plan.maxBitrate;
      BoundPictureSize(context, plan.frameRate);
      break;
    case RateMode::kVariableQuality:
      context->flags |= AV_CODEC_FLAG_QSCALE;
      // Quality 50 gives 31 - 14 = 17 in integer division; 0 gives 31 and 100 gives 2. The codec
      // expects the value in lambda units.
      context->global_quality = FF_QP2LAMBDA * QuantiserForQuality(plan.quality);
      break;
  }
  if (pass == EncodePass::kAnalysis) {
    context->flags |= AV_CODEC_FLAG_PASS1;
  } else if (pass == EncodePass::kFinal && plan.rateMode != RateMode::kVariableQuality) {
    if (statistics.empty()) {
      *error = "the analysis pass left no statistics";
      return nullptr;
    }
    encoder->statisticsIn_ = statistics;
    context->flags |= AV_CODEC_FLAG_PASS2;
    // The codec keeps a pointer, not a copy, so the text lives in a member that must stay
    // unchanged while the codec is in use.
    context->stats_in = encoder->statisticsIn_.data();
  } else if (pass == EncodePass::kFinal) {
    kVideoEncoderLog("a two-pass encode by quality needs no statistics: the second pass runs on quality alone");
  }
  if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (int result = avcodec_open2(context, codec, nullptr); result < 0) {
    *error = "cannot open the RealVideo G2 encoder: " + FfmpegError(result);
    return nullptr;
  }
  encoder->frame_->format = AV_PIX_FMT_YUV420P;
  encoder->frame_->width = plan.width;
  encoder->frame_->height = plan.height;
  if (av_frame_get_buffer(encoder->frame_, 0) < 0) {
    *error = "out of memory";
    return nullptr;
  }
  encoder->scaler_ = sws_getContext(plan.inputWidth, plan.inputHeight, encoder->sourceFormat_, plan.width,
                                    plan.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
  if (!encoder->scaler_) {
    *error = "cannot convert the input frames";
    return nullptr;
  }
  return encoder;
}

VideoEncoder::~VideoEncoder() {
  sws_freeContext(scaler_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  if (codec_) codec_->stats_in = nullptr;  // ours, not the encoder's
  avcodec_free_context(&codec_);
}

bool VideoEncoder::encode(const std::uint8_t* frame, std::int64_t startMs, const PacketSink& sink) {
  switch (prepare(frame, startMs, *frame_)) {
    case Prepared::Ready: return encodePicture(*frame_, sink);
    case Prepared::Dropped: return true;
    case Prepared::Failed: break;
  }
  return false;
}

VideoEncoder::Prepared VideoEncoder::prepare(const std::uint8_t* frame, std::int64_t startMs, AVFrame& picture) {
  // Rounds to the nearest slot. At 25 frames per second 79 ms is 1.975 and becomes slot 2; 90 ms
  // is 2.25 and becomes slot 2 as well, so the second frame is dropped.
  const std::int64_t pts =
      av_rescale_q_rnd(startMs, AVRational{1, 1000}, codec_->time_base, AVRounding(AV_ROUND_NEAR_INF));
  // Frames that go back in time are dropped too, since the codec needs rising timestamps. The
  // initial INT64_MIN lets the first frame through.
  if (pts <= lastPts_) {
    if (dropped_++ == 0)
      kVideoEncoderLog.printf("video frames closer than 1/%g s are dropped (first at %lld ms)", plan_.frameRate,
                  static_cast<long long>(startMs));
    return Prepared::Dropped;
  }
  // The picture may be the caller's own rather than frame_, so it takes its format and size from
  // there.
  picture.format = frame_->format;
  picture.width = frame_->width;
  picture.height = frame_->height;
  if (!brisklet::RenewPicture(&picture)) return Prepared::Failed;
  const std::uint8_t* planes[4] = {};
  int strides[4] = {};
  SourcePlanes(plan_.pixelFormat, frame, plan_.inputWidth, plan_.inputHeight, planes, strides);
  sws_scale(scaler_, planes, strides, 0, plan_.inputHeight, picture.data, picture.linesize);
  picture.pts = pts;
  // With a fixed quantiser the codec reads the quality from each frame, not just from the context.
  if (plan_.rateMode == RateMode::kVariableQuality) picture.quality = codec_->global_quality;
  // Moved on only after success, so a failed frame does not use up its slot.
  lastPts_ = pts;
  return Prepared::Ready;
}

bool VideoEncoder::encodePicture(AVFrame& picture, const PacketSink& sink) {
  if (int result = avcodec_send_frame(codec_, &picture); result < 0) {
    kVideoEncoderLog.printf("RealVideo G2 encoder refused a frame: %s", FfmpegError(result).c_str());
    return false;
  }
  return drain(sink);
}

bool VideoEncoder::finish(const PacketSink& sink) {
  // A null frame starts the flush. AVERROR_EOF means that it had already begun, which is no
  // failure.
  if (int result = avcodec_send_frame(codec_, nullptr); result < 0 && result != AVERROR_EOF) return false;
  return drain(sink);
}

bool VideoEncoder::drain(const PacketSink& sink) {
  for (;;) {
    const int result = avcodec_receive_packet(codec_, packet_);
    // The codec wants more input, or the flush is complete; either way nothing is left to fetch
    // now.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result < 0) {
      kVideoEncoderLog.printf("RealVideo G2 encoding failed: %s", FfmpegError(result).c_str());
      return false;
    }
    // The text in stats_out belongs to the packet just received, so it is appended before the next
    // one replaces it.
    if (pass_ == EncodePass::kAnalysis && codec_->stats_out) statisticsOut_ += codec_->stats_out;
    // An empty sink counts as success, so a pass can run without writing anything.
    const bool taken = !sink || sink(packet_, codec_->time_base);
    // Needed whether or not the sink took the data, because the same packet is filled again on the
    // next turn.
    av_packet_unref(packet_);
    if (!taken) return false;
  }
}

}  // namespace realsdk::standin
