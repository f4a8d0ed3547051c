// Video encoder set-up with its roundings and snaps, and the frame loop.
#include "encode/VideoTrack.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "win32/Log.h"

namespace brisklet::encode {
namespace {

// Opens a video encoder for a container and feeds it converted pictures. Create settles pixel
// format, size and frame rate by what the encoder takes, opens it, adds the stream and prepares
// one scaler. For each frame, Convert fills a pooled picture using one worker's scaler, and
// EncodePicture sends it at its slot, repeating the picture before it where slots were skipped.
// Flush comes last. Convert does not touch the encoder, while EncodePicture and Flush share it and
// the last picture.
constexpr platform::Logger kVideoTrackLog("Brisklet");
// Rows of a picture start this far apart at least, as the scaler's and encoders' vector code wants.
constexpr int kPictureAlignment = 64;

bool EncoderTakes(const AVCodec* encoder, AVPixelFormat format) {
  if (encoder->pix_fmts == nullptr) return true;
  for (const AVPixelFormat* each = encoder->pix_fmts; *each != AV_PIX_FMT_NONE; ++each)
    if (*each == format) return true;
  return false;
}

// The output size the encoder can take; {0, 0} when none.
PictureSize EncoderSize(const VideoCodecDescriptor& codec, AVPixelFormat format, int width, int height) {
  PictureSize size{width, height};
  if (codec.sizeRule == SizeRule::H263Sizes) {
    // The nearest legal size wins by width difference plus height difference, and a tie keeps the
    // earlier entry. For a request of 320x240, a legal 352x288 is 32 + 48 = 80 away.
    size = H263Sizes().front();
    for (const PictureSize& legal : H263Sizes())
      if (std::abs(legal.width - width) + std::abs(legal.height - height) <
          std::abs(size.width - width) + std::abs(size.height - height))
        size = legal;
  } else if (const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format)) {
    // Rounds down to whole chroma samples: with 4:2:0 both steps are 2, so 853x481 becomes
    // 852x480. A width of 1 becomes 0 and is turned down below.
    const int across = 1 << descriptor->log2_chroma_w;
    const int down = 1 << descriptor->log2_chroma_h;
    size = {width / across * across, height / down * down};
  }
  if (size.width < 1 || size.height < 1) return {0, 0};
  if (size.width != width || size.height != height)
    kVideoTrackLog.printf("output size %dx%d rounded to %dx%d for %s", width, height, size.width, size.height, codec.encoder);
  return size;
}

AVRational EncoderFrameRate(const AVCodec* encoder, double framesPerSecond) {
  // 29.97 becomes 2997/100 here; an encoder that lists 30000/1001 as its nearest rate gets that
  // instead, and the rest of the track then counts in the snapped rate.
  const AVRational wanted = av_d2q(framesPerSecond, 65535);
  if (encoder->supported_framerates == nullptr) return wanted;
  const AVRational snapped = encoder->supported_framerates[av_find_nearest_q_idx(wanted, encoder->supported_framerates)];
  if (av_cmp_q(snapped, wanted) != 0)
    kVideoTrackLog.printf("frame rate %.3f snapped to %.3f for %s", framesPerSecond, av_q2d(snapped), encoder->name);
  return snapped;
}

int ClampToInt(std::int64_t value) { return value > INT_MAX ? INT_MAX : int(value); }

// A rate that was not given leaves the encoder's default alone, unlike a given 0. The context's
// size and time base must be set before this call, as the limit below is worked out from them.
void ApplyRateControl(AVCodecContext* context, const RateControl& rate, const VideoCodecDescriptor& codec) {
  if (rate.maxRate) context->rc_max_rate = *rate.maxRate;
  if (rate.minRate) context->rc_min_rate = *rate.minRate;
  if (rate.bufferSize) context->rc_buffer_size = ClampToInt(*rate.bufferSize);
  if (rate.tolerance) context->bit_rate_tolerance = ClampToInt(*rate.tolerance);
  if (codec.stuffsToMinimumRate && context->rc_min_rate > 0) {
    // A still picture at a high constant rate is padded up to the minimum rate, and one frame's
    // padding must fit into the packet these encoders allot to a frame (10000 bytes and 64 a
    // macroblock); past that they refuse the frame.
    const std::int64_t macroblocks = std::int64_t((context->width + 15) / 16) * ((context->height + 15) / 16);
    const double framesPerSecond = 1 / av_q2d(context->time_base);
    // Eight bits a byte, with a fifth kept in reserve. At 352x288 and 25 frames per second there
    // are 22 * 18 = 396 macroblocks, hence 35344 bytes a frame and a limit of about 5.66 million
    // bits per second.
    const auto highest = std::int64_t(0.8 * 8 * double(10000 + 64 * macroblocks) * framesPerSecond);
    if (context->rc_min_rate > highest) {
      kVideoTrackLog.printf("minimum video rate %lld lowered to %lld for %s at %dx%d: still pictures cannot be padded further",
                  static_cast<long long>(context->rc_min_rate), static_cast<long long>(highest), codec.encoder,
                  context->width, context->height);
      context->rc_min_rate = highest;
    }
  }
}

// The container's own tag for the codec stays unless the asked one is in the container's list.
void ApplyVideoTag(AVStream* stream, const AVOutputFormat* format, std::uint32_t tag) {
  if (tag == 0) return;
  char text[AV_FOURCC_MAX_STRING_SIZE] = {};
  av_fourcc_make_string(text, tag);
  // A tag that the container lists for another codec is refused too, since readers would pick the
  // wrong decoder by it.
  if (format->codec_tag != nullptr && av_codec_get_id(format->codec_tag, tag) == stream->codecpar->codec_id) {
    stream->codecpar->codec_tag = tag;
  } else {
    kVideoTrackLog.printf("the %s container does not take the video tag %s: its own tag is written", format->name, text);
  }
}

}  // namespace

std::unique_ptr<VideoTrack> VideoTrack::Create(const VideoCodecDescriptor& codec, const VideoRequest& request,
                                               const SessionOptions& options, MuxedOutput& output) {
  if (codec.substitution != nullptr) kVideoTrackLog(codec.substitution);
  const AVCodec* encoder = avcodec_find_encoder_by_name(codec.encoder);
  if (encoder == nullptr) {
    kVideoTrackLog.printf("this FFmpeg has no %s encoder", codec.encoder);
    return nullptr;
  }
  // Only a plain 0 refuses: a negative answer means that the container cannot tell, and the
  // attempt goes on.
  if (avformat_query_codec(output.format(), encoder->id, FF_COMPLIANCE_NORMAL) == 0) {
    kVideoTrackLog.printf("the %s container cannot hold %s video", output.format()->name, codec.encoder);
    return nullptr;
  }
  // The fallback is the first format the encoder lists; an encoder without a list takes any
  // format, so the null list is not read here.
  const AVPixelFormat pixelFormat =
      EncoderTakes(encoder, codec.pixelFormat) ? codec.pixelFormat : encoder->pix_fmts[0];
  const PictureSize size = EncoderSize(codec, pixelFormat, request.outWidth, request.outHeight);
  if (size.width == 0) {
    kVideoTrackLog.printf("output size %dx%d is too small for %s", request.outWidth, request.outHeight, codec.encoder);
    return nullptr;
  }
  const AVRational frameRate = EncoderFrameRate(encoder, request.framesPerSecond);

  AvCodecContextPtr context(avcodec_alloc_context3(encoder));
  if (!context) return nullptr;
  context->width = size.width;
  context->height = size.height;
  context->pix_fmt = pixelFormat;
  // One tick is one frame, which lets Send use the slot number as the timestamp.
  context->time_base = av_inv_q(frameRate);
  context->framerate = frameRate;
  context->bit_rate = request.bitrate;
  if (pixelFormat == AV_PIX_FMT_YUVJ420P) context->color_range = AVCOL_RANGE_JPEG;
  ApplyRateControl(context.get(), options.rateControl, codec);
  if (options.displayAspect.num > 0) {
    // Pixel aspect is display aspect times height over width: 16:9 at 720x576 gives 9216/6480,
    // reduced to 64/45. The products are 64-bit so that they cannot overflow before the reduction.
    av_reduce(&context->sample_aspect_ratio.num, &context->sample_aspect_ratio.den,
              std::int64_t(options.displayAspect.num) * size.height, std::int64_t(options.displayAspect.den) * size.width,
              INT_MAX);
  }
  // As many threads as the machine has: video encoding is most of a conversion's work. Under the
  // thread sanitizer one: FFmpeg's frame threads hand pictures over through atomics of its own,
  // which the sanitizer cannot see in an uninstrumented library, and every report would be false.
#if defined(__SANITIZE_THREAD__)
  context->thread_count = 1;
#else
  context->thread_count = 0;
#endif
  // With B-frames, packets leave the encoder in another order than the pictures are shown in.
  if (!ContainerStoresReorderedFrames(output.format()->name)) context->max_b_frames = 0;
  if (options.bitexact) context->flags |= AV_CODEC_FLAG_BITEXACT;
  if (output.needsGlobalHeaders()) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

  const int error = OpenEncoder(context.get(), options.videoEncoder);
  if (error < 0) {
    kVideoTrackLog.printf("cannot open the %s encoder at %dx%d, %.3f frames per second, %d bits per second: %s",
                codec.encoder, size.width, size.height, av_q2d(frameRate), request.bitrate,
                AvErrorText(error).c_str());
    return nullptr;
  }

  // Added only once the encoder is open, so a refused encoder leaves no stream in the output.
  AVStream* stream = output.AddStream(context.get());
  if (stream == nullptr) return nullptr;
  stream->sample_aspect_ratio = context->sample_aspect_ratio;
  stream->avg_frame_rate = frameRate;
  ApplyVideoTag(stream, output.format(), options.videoTag);

  std::unique_ptr<VideoTrack> track(new VideoTrack(std::move(context), stream, frameRate));
  ScalerSetup& scaler = track->scalerSetup_;
  scaler.sourceFormat = request.sourceFormat;
  scaler.sourceWidth = request.sourceWidth;
  scaler.sourceHeight = request.sourceHeight;
  scaler.crop = request.crop;
  // The settled size and format, not the requested ones: the pictures must match what the encoder
  // was opened with.
  scaler.outWidth = size.width;
  scaler.outHeight = size.height;
  scaler.outFormat = pixelFormat;
  scaler.keepAspect = options.fixAspect;
  if (!track->SetupConverters(1)) return nullptr;
  return track;
}

// The picture fields read encoder_, as the parameter has been moved from by then. Members are
// initialized in the order of their declaration, so encoder_ has to be declared before them.
VideoTrack::VideoTrack(AvCodecContextPtr encoder, AVStream* stream, AVRational frameRate)
    : encoder_(std::move(encoder)), stream_(stream), clock_(frameRate), pictureFormat_(encoder_->pix_fmt),
      pictureWidth_(encoder_->width), pictureHeight_(encoder_->height), pictureRange_(encoder_->color_range),
      pictureAspect_(encoder_->sample_aspect_ratio) {}

// Gives each of count workers a scaler of its own. The new set is built aside, so a failure keeps
// the old one; no Convert may be running when it is swapped in. The pool is made once, as the
// picture size is fixed for the track's life.
bool VideoTrack::SetupConverters(int count) {
  if (!pictures_) {
    const int bytes = av_image_get_buffer_size(pictureFormat_, pictureWidth_, pictureHeight_, kPictureAlignment);
    if (bytes < 0) return false;
    pictures_ = std::make_unique<PicturePool>(std::size_t(bytes) + kPictureAlignment);
  }
  std::vector<PictureScaler> scalers(std::size_t(std::max(1, count)));
  for (PictureScaler& scaler : scalers)
    if (!scaler.Setup(scalerSetup_)) return false;
  scalers_ = std::move(scalers);
  return true;
}

// Workers may run at the same time only with different numbers, because a libswscale context
// serves one call at a time. On false the picture may be null or unfilled and must not be encoded.
bool VideoTrack::Convert(int worker, const std::uint8_t* frame, AvFramePtr& picture) {
  if (worker < 0 || std::size_t(worker) >= scalers_.size()) return false;
  // A buffer of its own for each picture, as the encoder may still hold the ones before; from
  // the pool, so that the same few are used again.
  picture.reset(av_frame_alloc());
  if (!picture) return false;
  picture->format = pictureFormat_;
  picture->width = pictureWidth_;
  picture->height = pictureHeight_;
  picture->color_range = pictureRange_;
  picture->sample_aspect_ratio = pictureAspect_;
  // The frame owns this reference, so freeing the frame on any path below lets the buffer go back
  // to the pool.
  picture->buf[0] = pictures_->Get();
  if (picture->buf[0] == nullptr) {
    kVideoTrackLog("no picture buffer");
    return false;
  }
  if (av_image_fill_arrays(picture->data, picture->linesize, picture->buf[0]->data, pictureFormat_, pictureWidth_,
                           pictureHeight_, kPictureAlignment) < 0)
    return false;
  if (!scalers_[std::size_t(worker)].Scale(frame, picture->data, picture->linesize)) {
    kVideoTrackLog("a frame could not be converted");
    return false;
  }
  return true;
}

// Both fields are set again on each call, as one frame may be sent for several slots; without a
// picture type the encoder chooses its own.
bool VideoTrack::Send(AVFrame* frame, std::int64_t slot, MuxedOutput& output) {
  frame->pts = slot;
  frame->pict_type = AV_PICTURE_TYPE_NONE;
  return output.Encode(encoder_.get(), frame, stream_);
}

bool VideoTrack::EncodePicture(AvFramePtr picture, const FrameClock::Placement& placement, MuxedOutput& output) {
  // A dropped frame counts as success and may come without a picture; previous_ stays as it was.
  if (!placement.keep) return true;
  if (!picture) return false;
  // At the very start there is no earlier picture: the first one fills the gap before it.
  AVFrame* filler = previous_ ? previous_.get() : picture.get();
  bool sent = true;
  // With slot 10 and fill 3 the filler goes to slots 7, 8 and 9, then the picture to 10. Send
  // stands before && so that it still runs after an earlier failure, which the result remembers.
  for (std::int64_t i = 0; i < placement.fill; ++i)
    sent = Send(filler, placement.slot - placement.fill + i, output) && sent;
  sent = Send(picture.get(), placement.slot, output) && sent;
  // Kept only after the sends, since filler may point to the old previous_. The picture's buffer
  // stays out of the pool until the next kept picture replaces it.
  previous_ = std::move(picture);
  return sent;
}

// A null frame tells the encoder to hand out the packets it still holds; it takes no more pictures
// afterwards.
bool VideoTrack::Flush(MuxedOutput& output) { return output.Encode(encoder_.get(), nullptr, stream_); }

}  // namespace brisklet::encode
