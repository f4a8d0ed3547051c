// The stages in front of an encoder library (Windows Media, RealMedia): pictures are converted by
// a few converter threads ahead of time, and one encoding thread hands pictures and audio blocks
// to the library in the order they came, while the decoder goes on.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/CodecEngine.h"

class TEncoderObject;

// Thread use: Start, Finish and the destructor on one thread (the GUI thread); PushVideo and
// PushAudio from the decoder's threads; the converters run on the converter threads, the sinks
// on the encoding thread only, so a library sees one caller at a time. A failure (a converter or
// a sink answering false) is answered by the next push and by Finish; after it nothing more is
// converted or encoded.
class EncoderPipeline {
 public:
  // Makes one set-up converter for one converter thread; null fails the start.
  using ConverterFactory = std::function<FrameConverterPtr()>;
  // The converted picture (the converter's output, valid during the call) with both times.
  using VideoSink = std::function<bool(const std::uint8_t* picture, double start, double end)>;
  using AudioSink = std::function<bool(const std::uint8_t* data, std::int32_t bytes, double start, double end)>;

  // Items waiting or in work at most, besides one per converter thread: memory stays bounded
  // whatever the source's length, and a large frame is held only a few times over. One is
  // enough: the libraries queue a picture of their own and encode it on a thread of theirs.
  static constexpr std::size_t kCapacity = 1;

  EncoderPipeline() = default;
  ~EncoderPipeline() { Finish(); }
  EncoderPipeline(const EncoderPipeline&) = delete;
  EncoderPipeline& operator=(const EncoderPipeline&) = delete;

  // Starts `converterThreads` converter threads (at least one) and the encoding thread; a
  // converted picture has `pictureBytes` bytes. False, with nothing started, when a converter
  // cannot be made.
  bool Start(const ConverterFactory& makeConverter, int converterThreads, std::size_t pictureBytes, VideoSink video,
             AudioSink audio);
  // Starts the encoding thread alone, for frames that are already the library's pictures: the
  // video sink gets each frame as it was pushed, with no converter's pass and no copy of its
  // output.
  bool StartUnconverted(VideoSink video, AudioSink audio);
  // Start or StartUnconverted, whichever fits the object's frames and pictures of this size:
  // converter threads for the frames' size, each with a converter of the codec engine set up by
  // SetUpConverter, IYUV pictures.
  bool StartFor(const TEncoderObject& object, std::int32_t pictureWidth, std::int32_t pictureHeight, VideoSink video,
                AudioSink audio);
  // Sets `converter` up for the object's frames, crop and aspect, making pictures of this size.
  static void SetUpConverter(BriskletFrameConverter& converter, const TEncoderObject& object,
                             std::int32_t pictureWidth, std::int32_t pictureHeight);
  // Whether frames of this layout are the library's pictures as they come (planar 4:2:0 in the
  // IYUV plane order, at the picture's size, nothing cropped), so that StartUnconverted fits.
  static bool FramesAreThePictures(std::int32_t sourceFormat, std::int32_t sourceWidth, std::int32_t sourceHeight,
                                   std::int32_t cropLeft, std::int32_t cropRight, std::int32_t cropTop,
                                   std::int32_t cropBottom, std::int32_t pictureWidth, std::int32_t pictureHeight);
  // Copies `bytes` bytes of a source frame into the queue, waiting while it is full. False when
  // not running or once anything has failed.
  bool PushVideo(const void* frame, std::size_t bytes, double start, double end);
  bool PushAudio(const void* data, std::int32_t bytes, double start, double end);
  // Converts and encodes what is queued (nothing more after a failure) and joins every thread;
  // whether everything pushed since Start was encoded. Again after the end: the same answer.
  bool Finish();

  // Converter threads for frames of this size on this machine: more for larger frames, never
  // more than the machine has, one under the thread sanitizer.
  static int ConverterThreadsFor(std::int32_t width, std::int32_t height);

 private:
  enum class ItemState { Waiting, Converting, Ready, Failed };
  struct Item {
    bool video = false;
    ItemState state = ItemState::Waiting;
    std::vector<std::uint8_t> data;  // the source frame or the audio block
    std::vector<std::uint8_t> picture;  // the converted frame
    double start = 0;
    double end = 0;
  };
  // Shared with a converter thread while it converts, so that a failure may drop the queue.
  using ItemPtr = std::shared_ptr<Item>;

  bool Push(bool video, const void* data, std::size_t bytes, double start, double end);
  void ConvertLoop(BriskletFrameConverter* converter);
  void EncodeLoop();

  VideoSink video_;
  AudioSink audio_;
  std::vector<FrameConverterPtr> converters_;  // one per converter thread; none when frames pass unconverted
  std::vector<std::thread> converterThreads_;
  std::thread encoder_;
  std::size_t pictureBytes_ = 0;
  std::mutex mutex_;  // guards everything below; no sink or converter runs while it is held
  std::condition_variable changed_;
  std::deque<ItemPtr> queue_;
  std::vector<ItemPtr> spare_;  // handled items, their buffers used again
  bool running_ = false;  // between Start and Finish
  bool finishing_ = false;
  bool failed_ = false;
};
