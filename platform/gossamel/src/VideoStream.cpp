// Video encoding: scaling with libswscale, times on the output grid, wmv1/wmv2 or raw frames.
#include "VideoStream.h"

#include <cmath>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "common/AvHandles.h"
#include "framelayout/FrameLayout.h"
#include "win32/Log.h"

namespace gossamel {
namespace {
// Turns raw planar frames into encoded packets on a muxer's video stream. Create opens the
// encoder, adds the stream and sets up a scaler if one is needed; it returns null when one of
// these cannot be had, so the later methods use codec_, packet_ and stream_ unchecked. A frame
// then passes through Prepare, which gives it a slot on the output grid and fills a picture, and
// EncodePicture, which encodes that picture. Flush comes last. lastPts_ links one Prepare to the
// next, which is why frames must come in order.
constexpr platform::Logger kVideoStreamLog("gossamel");
}

std::unique_ptr<VideoStream> VideoStream::Create(const Plan& plan, int inputFormat, AVFormatContext* muxer) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(plan.videoEncoder.c_str());
  if (!encoder) {
    kVideoStreamLog.printf("no %s encoder in this FFmpeg", plan.videoEncoder.c_str());
    return nullptr;
  }
  std::unique_ptr<VideoStream> self(new VideoStream);
  self->inputFormat_ = inputFormat;
  self->inputWidth_ = plan.inputWidth;
  self->inputHeight_ = plan.inputHeight;
  self->frameRate_ = plan.frameRate;

  self->codec_.reset(avcodec_alloc_context3(encoder));
  self->packet_.reset(av_packet_alloc());
  if (!self->codec_ || !self->packet_) return nullptr;

  AVCodecContext* c = self->codec_.get();
  const AVRational rate = av_d2q(plan.frameRate, 65535);
  c->width = plan.width;
  c->height = plan.height;
  c->pix_fmt = AVPixelFormat(plan.outputPixelFormat);
  // One tick is one output frame, so a pts is simply a frame number: 25 fps gives the rate 25/1
  // and the time base 1/25.
  c->time_base = av_inv_q(rate);
  c->framerate = rate;
  c->sample_aspect_ratio = AVRational{1, 1};
  c->gop_size = plan.keyframeInterval;
  c->max_b_frames = 0;
  c->bit_rate = plan.bitrate;
  switch (plan.rateMode) {
    case RateMode::kQuality:
      c->flags |= AV_CODEC_FLAG_QSCALE;
      // FFmpeg holds global_quality in lambda units, hence the factor: a quantiser of 4 becomes 4
      // * 118 = 472.
      c->global_quality = plan.quantiser * FF_QP2LAMBDA;
      break;
    case RateMode::kConstant:
      c->qmin = plan.minQuantiser;
      // Constant rate differs from the two modes below by its quantiser floor alone; the rate
      // ceiling and buffer size are shared.
      [[fallthrough]];
    case RateMode::kAverage:
    case RateMode::kPeakConstrained:
      c->rc_max_rate = plan.maxBitrate;
      c->rc_buffer_size = int(plan.bufferBits);
      break;
  }
  // Has to be set before avcodec_open2, since the encoder settles at opening whether its headers
  // go into extradata.
  if (muxer->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int result = avcodec_open2(c, encoder, nullptr);
  if (result < 0) {
    kVideoStreamLog.printf("cannot open the %s encoder at %d x %d: %s", plan.videoEncoder.c_str(), plan.width, plan.height,
                ErrorText(result).c_str());
    return nullptr;
  }

  self->stream_ = avformat_new_stream(muxer, nullptr);
  if (!self->stream_) return nullptr;
  self->stream_->time_base = c->time_base;
  self->stream_->avg_frame_rate = rate;
  avcodec_parameters_from_context(self->stream_->codecpar, c);
  // Must follow the parameter copy, which would overwrite the tag. Zero keeps the copied one.
  if (plan.videoTag) self->stream_->codecpar->codec_tag = plan.videoTag;
  if (!plan.language.empty()) av_dict_set(&self->stream_->metadata, "language", plan.language.c_str(), 0);

  // A difference in pixel format alone also needs the scaler: the plain copy in Prepare works only
  // when size and format both match.
  if (plan.inputWidth != plan.width || plan.inputHeight != plan.height ||
      plan.inputPixelFormat != plan.outputPixelFormat) {
    self->scaler_.reset(sws_getContext(plan.inputWidth, plan.inputHeight, AVPixelFormat(plan.inputPixelFormat),
                                       plan.width, plan.height, c->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!self->scaler_) {
      kVideoStreamLog.printf("cannot scale %d x %d to %d x %d", plan.inputWidth, plan.inputHeight, plan.width, plan.height);
      return nullptr;
    }
    if (plan.inputWidth != plan.width || plan.inputHeight != plan.height)
      kVideoStreamLog.printf("frames of %d x %d are scaled to %d x %d", plan.inputWidth, plan.inputHeight, plan.width,
                  plan.height);
  }
  return self;
}

brisklet::PictureWorker::Prepared VideoStream::Prepare(const std::uint8_t* frame, double start, AVFrame& picture) {
  using Prepared = brisklet::PictureWorker::Prepared;
  ++framesIn_;
  const double position = std::isfinite(start) && start > 0 ? start : 0.0;
  // With 10 fps output, starts of 0, 0.04 and 0.08 s give slots 0, 0 and 1, so the second frame is
  // dropped. lastPts_ begins at -1 to let slot 0 through.
  const int64_t pts = std::llround(position * frameRate_);
  if (pts <= lastPts_) {
    ++dropped_;
    return Prepared::Dropped;
  }

  // The caller's frame: Y, U, V planes whatever their storage order; chroma ceil(w/2) x ceil(h/2).
  const framelayout::PlanarOffsets offsets = framelayout::PlaneOffsets(inputFormat_, inputWidth_, inputHeight_);
  const std::uint8_t* planes[4] = {frame + offsets.y, frame + offsets.u, frame + offsets.v, nullptr};
  const int chromaWidth = int(framelayout::ChromaWidth(inputWidth_));
  // Rows are taken as packed, without padding: a width of 5 means strides of 5, 3 and 3.
  const int strides[4] = {inputWidth_, chromaWidth, chromaWidth, 0};

  picture.format = codec_->pix_fmt;
  picture.width = codec_->width;
  picture.height = codec_->height;
  if (!brisklet::RenewPicture(&picture)) return Prepared::Failed;
  if (scaler_) {
    sws_scale(scaler_.get(), planes, strides, 0, inputHeight_, picture.data, picture.linesize);
  } else {
    av_image_copy(picture.data, picture.linesize, planes, strides, AVPixelFormat(picture.format), picture.width,
                  picture.height);
  }
  picture.pts = pts;
  picture.quality = codec_->global_quality;  // fixed-quantiser encoders read it from each frame
  // Recorded only once the picture is filled, so a failed frame does not use up its slot.
  lastPts_ = pts;
  return Prepared::Ready;
}

bool VideoStream::EncodePicture(const AVFrame& picture, PacketSink& sink) {
  return EncodeAndDrain(codec_.get(), &picture, packet_.get(), stream_, sink);
}

// The null picture marks the end of input, so no EncodePicture may follow.
bool VideoStream::Flush(PacketSink& sink) { return EncodeAndDrain(codec_.get(), nullptr, packet_.get(), stream_, sink); }

}  // namespace gossamel
