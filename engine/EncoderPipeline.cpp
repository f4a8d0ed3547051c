// Converter threads and the encoding thread of an encoder library's pipeline.
#include "engine/EncoderPipeline.h"

#include <algorithm>
#include <cstring>

#include "engine/EncoderObject.h"
#include "engine/LateLibraries.h"
#include "framelayout/FrameLayout.h"
#include "win32/Threads.h"

int EncoderPipeline::ConverterThreadsFor(std::int32_t width, std::int32_t height) {
#if defined(__SANITIZE_THREAD__)
  // FFmpeg's scaler is not instrumented: one thread, so that nothing it shares can be misread.
  (void)width;
  (void)height;
  return 1;
#else
  // Pixels one converter thread keeps up with while the library encodes: one up to 1080p, more only
  // for larger frames, as each thread holds a frame and its picture more.
  constexpr std::int64_t kPixelsPerConverterThread = 1920 * 1080;
  constexpr int kMostConverterThreads = 4;
  // Multiplied in 64 bits so that large sizes cannot overflow; a width or height of zero or less
  // counts as 1.
  const std::int64_t pixels = std::int64_t(std::max(width, 1)) * std::max(height, 1);
  // 3840x2160 is 8294400 pixels, four times the share of one thread, so 4 are wanted; 1280x720
  // divides to 0, which the clamp below raises to 1.
  const int wanted = int(std::min<std::int64_t>(kMostConverterThreads, pixels / kPixelsPerConverterThread));
  const int cores = int(platform::UsableProcessors());
  // One processor is left over where there are several: 4 wanted on 4 processors gives 3. The
  // inner max keeps the upper bound at 1 on a single processor, since std::clamp is undefined when
  // its bounds cross.
  return std::clamp(wanted, 1, std::max(1, cores - 1));
#endif
}

bool EncoderPipeline::Start(const ConverterFactory& makeConverter, int converterThreads, std::size_t pictureBytes,
                            VideoSink video, AudioSink audio) {
  // Ends an earlier run first: assigning to a std::thread that is still joinable would terminate
  // the program.
  Finish();
  // Collected locally, so that a null from the factory returns before any thread exists; the
  // earlier run has ended by then all the same.
  std::vector<FrameConverterPtr> converters;
  for (int i = 0; i < std::max(1, converterThreads); ++i) {
    FrameConverterPtr converter = makeConverter();
    if (!converter) return false;
    converters.push_back(std::move(converter));
  }
  {
    std::lock_guard lock(mutex_);
    video_ = std::move(video);
    audio_ = std::move(audio);
    converters_ = std::move(converters);
    pictureBytes_ = pictureBytes;
    queue_.clear();
    running_ = true;
    finishing_ = false;
    failed_ = false;
  }
  // Started after the flags are reset: a loop that still saw finishing_ from the last run, with an
  // empty queue, would return at once.
  encoder_ = std::thread([this] { EncodeLoop(); });
  // The raw pointers stay valid because converters_ is left alone until Finish has joined these
  // threads.
  for (const FrameConverterPtr& converter : converters_)
    converterThreads_.emplace_back([this, each = converter.get()] { ConvertLoop(each); });
  return true;
}

bool EncoderPipeline::StartUnconverted(VideoSink video, AudioSink audio) {
  Finish();
  {
    std::lock_guard lock(mutex_);
    video_ = std::move(video);
    audio_ = std::move(audio);
    // An empty converters_ is what marks this mode: Push then queues frames as Ready, and
    // EncodeLoop hands on the pushed data instead of a converted picture.
    converters_.clear();
    pictureBytes_ = 0;
    queue_.clear();
    running_ = true;
    finishing_ = false;
    failed_ = false;
  }
  encoder_ = std::thread([this] { EncodeLoop(); });
  return true;
}

bool EncoderPipeline::StartFor(const TEncoderObject& object, std::int32_t pictureWidth, std::int32_t pictureHeight,
                               VideoSink video, AudioSink audio) {
  if (FramesAreThePictures(object.Request.SourceFormat, object.Request.SourceWidth, object.Request.SourceHeight,
                           object.Request.CropLeft, object.Request.CropRight, object.Request.CropTop,
                           object.Request.CropBottom, pictureWidth, pictureHeight))
    return StartUnconverted(std::move(video), std::move(audio));
  // Capturing by reference is enough here, as Start calls the factory before it returns and does
  // not keep it.
  const auto makeConverter = [&object, pictureWidth, pictureHeight] {
    FrameConverterPtr converter(late::Brisklet_CreateFrameConverter());
    if (converter) SetUpConverter(*converter, object, pictureWidth, pictureHeight);
    return converter;
  };
  return Start(makeConverter, ConverterThreadsFor(object.Request.SourceWidth, object.Request.SourceHeight),
               framelayout::FrameBytes(framelayout::kIYUV, pictureWidth, pictureHeight), std::move(video),
               std::move(audio));
}

void EncoderPipeline::SetUpConverter(BriskletFrameConverter& converter, const TEncoderObject& object,
                                     std::int32_t pictureWidth, std::int32_t pictureHeight) {
  // The four values after the crop are reserved by the codec engine.
  converter.Setup(pictureWidth, pictureHeight, object.Request.SourceWidth, object.Request.SourceHeight,
                  object.Request.SourceFormat, object.Request.FixAspect ? 1 : 0, object.Request.CropLeft,
                  object.Request.CropRight, object.Request.CropTop, object.Request.CropBottom, 0, 0, 0, 0);
}

bool EncoderPipeline::FramesAreThePictures(std::int32_t sourceFormat, std::int32_t sourceWidth,
                                           std::int32_t sourceHeight, std::int32_t cropLeft, std::int32_t cropRight,
                                           std::int32_t cropTop, std::int32_t cropBottom, std::int32_t pictureWidth,
                                           std::int32_t pictureHeight) {
  // The checks above zero matter because two sizes of 0x0 would otherwise count as equal. A
  // 1920x1080 source for 1280x720 pictures fails here and goes through converters.
  return sourceFormat == framelayout::kIYUV && cropLeft == 0 && cropRight == 0 && cropTop == 0 && cropBottom == 0 &&
         sourceWidth > 0 && sourceHeight > 0 && sourceWidth == pictureWidth && sourceHeight == pictureHeight;
}

bool EncoderPipeline::PushVideo(const void* frame, std::size_t bytes, double start, double end) {
  if (frame == nullptr || bytes == 0) return false;
  return Push(true, frame, bytes, start, end);
}

bool EncoderPipeline::PushAudio(const void* data, std::int32_t bytes, double start, double end) {
  // A negative length would turn into a huge size in the cast below. Unlike an empty frame, an
  // empty audio block is accepted and reaches the sink with 0 bytes.
  if (bytes < 0 || (data == nullptr && bytes > 0)) return false;
  return Push(false, data, std::size_t(bytes), start, end);
}

bool EncoderPipeline::Push(bool video, const void* data, std::size_t bytes, double start, double end) {
  std::unique_lock lock(mutex_);
  // With 3 converters 4 items fit, without converters 1. The item being encoded has already left
  // the queue and does not count.
  const std::size_t capacity = kCapacity + converters_.size();
  // Failure and finishing also end the wait, or a caller blocked on a full queue might sleep on
  // after the threads that empty it are gone.
  changed_.wait(lock, [&] { return failed_ || finishing_ || queue_.size() < capacity; });
  if (failed_ || finishing_ || !running_) return false;
  ItemPtr item;
  // A reused item's buffers keep their capacity, so frames of the same size need no new
  // allocation. The fields set below replace what its last use left behind.
  if (!spare_.empty()) {
    item = std::move(spare_.back());
    spare_.pop_back();
  } else {
    item = std::make_shared<Item>();
  }
  item->video = video;
  item->state = video && !converters_.empty() ? ItemState::Waiting : ItemState::Ready;
  item->start = start;
  item->end = end;
  item->data.resize(bytes);
  if (bytes > 0) std::memcpy(item->data.data(), data, bytes);
  queue_.push_back(std::move(item));
  // Pushing callers, converters and the encoding thread all wait on this one condition; waking a
  // single waiter could pick one that has nothing to do.
  changed_.notify_all();
  return true;
}

// The flags finishing_ and failed_ stay as they are afterwards, so later pushes are refused and a
// second call gives the same answer. Without any start before it, the result is true.
bool EncoderPipeline::Finish() {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    changed_.notify_all();
  }
  // Joined without the mutex, which both loops need in order to leave.
  if (encoder_.joinable()) encoder_.join();
  for (std::thread& thread : converterThreads_) thread.join();
  converterThreads_.clear();
  std::vector<FrameConverterPtr> converters;  // freed after the lock is let go
  std::lock_guard lock(mutex_);
  converters.swap(converters_);
  queue_.clear();
  running_ = false;
  return !failed_;
}

void EncoderPipeline::ConvertLoop(BriskletFrameConverter* converter) {
  std::unique_lock lock(mutex_);
  for (;;) {
    ItemPtr next;
    // Takes the oldest waiting frame. The search and the change to Converting happen under one
    // hold of the lock, so two converters cannot take the same frame. Waiting frames come before
    // finishing_, so Finish still gets them converted.
    changed_.wait(lock, [&] {
      if (failed_) return true;
      const auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                        [](const ItemPtr& item) { return item->state == ItemState::Waiting; });
      if (waiting != queue_.end()) {
        next = *waiting;
        return true;
      }
      return finishing_;
    });
    if (!next) return;  // finishing with nothing left to convert, or failed
    next->state = ItemState::Converting;
    lock.unlock();
    // Each converter thread has its converter: frames convert side by side, each on its own.
    const std::uint8_t* output =
        converter->Convert(next->data.data()) != 0 ? converter->GetOutput() : nullptr;
    // The converter's output lasts until its next frame: the encoding thread gets a copy.
    if (output != nullptr) next->picture.assign(output, output + pictureBytes_);
    const bool converted = output != nullptr;
    lock.lock();
    // Set under the lock once the picture is complete, which makes it visible to the encoding
    // thread. A Failed item ends the run when it reaches the front, so items queued before it are
    // still encoded.
    next->state = converted ? ItemState::Ready : ItemState::Failed;
    changed_.notify_all();
  }
}

void EncoderPipeline::EncodeLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Looks at the front alone, which keeps the order of pushing: if the second frame is converted
    // before the first, it waits, and so does audio queued behind them. After a failure the thread
    // sleeps until Finish.
    changed_.wait(lock, [&] {
      if (failed_) return finishing_;
      if (queue_.empty()) return finishing_;
      const ItemState front = queue_.front()->state;
      return front == ItemState::Ready || front == ItemState::Failed;
    });
    if (failed_ || queue_.empty()) return;  // finishing
    ItemPtr item = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();  // room for the next push while this one is encoded
    bool encoded = item->state == ItemState::Ready;
    if (encoded) {
      // Without converters a frame is its own picture.
      const std::vector<std::uint8_t>& picture = converters_.empty() ? item->data : item->picture;
      // Let go during the sink's call, so pushes and conversions go on meanwhile; the popped item
      // belongs to this thread now.
      lock.unlock();
      encoded = item->video ? video_(picture.data(), item->start, item->end)
                            : audio_(item->data.data(), std::int32_t(item->data.size()), item->start, item->end);
      lock.lock();
    }
    if (!encoded) {
      failed_ = true;
      queue_.clear();  // the output is lost anyway; a converter still at work holds its own item
    }
    // Keeps at most as many spare items as the queue can hold; a further one is freed with its
    // buffers.
    if (spare_.size() < kCapacity + converters_.size()) spare_.push_back(std::move(item));
    changed_.notify_all();
  }
}
