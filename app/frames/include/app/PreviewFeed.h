// The preview decoder's sink in the main window's preview: it keeps the format's size and frame
// format and hands each frame to the GUI thread through a frame mailbox.
#pragma once

#include <atomic>
#include <cstdint>

#include "app/FrameMailbox.h"
#include "engine/Decoder.h"

namespace tarnwick {

// Given to the preview decoder (DecoderBase::SetSink) before it starts, and kept until the
// decoder is stopped and joined. Its calls come on the decoder's thread: they only keep the format
// (none without video) and copy the frame in; a frame of an unknown format or no size is dropped.
// They touch no window object. It takes no sound: the preview's sound plays, it is not delivered.
class PreviewFeed final : public DecoderSink {
 public:
  explicit PreviewFeed(FrameMailbox::WakeCall wake = {});
  PreviewFeed(const PreviewFeed&) = delete;
  PreviewFeed& operator=(const PreviewFeed&) = delete;
  ~PreviewFeed() = default;

  Calls TakenCalls() const override;
  bool OnDecodeOpen(SourceFormatInfo* info) override;
  bool OnVideoFrame(double startSeconds, double stopSeconds, std::uint8_t* frame) override;
  bool OnAudioSamples(double startSeconds, double stopSeconds, std::uint8_t* data, std::int32_t byteLength) override;
  bool OnDecodeEnd() override;

  FrameMailbox& Mailbox() { return mailbox_; }

 private:
  std::atomic<int> width_{0}, height_{0}, format_{0};
  FrameMailbox mailbox_;
};

}  // namespace tarnwick
