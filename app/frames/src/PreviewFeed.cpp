// The preview decoder's sink.
#include "app/PreviewFeed.h"

namespace tarnwick {

PreviewFeed::PreviewFeed(FrameMailbox::WakeCall wake) : mailbox_(std::move(wake)) {}

DecoderSink::Calls PreviewFeed::TakenCalls() const {
  Calls calls;
  calls.audio = false;
  return calls;
}

bool PreviewFeed::OnDecodeOpen(SourceFormatInfo* info) {
  // With no info the size and format stay as they were, 0 in a new feed.
  if (!info) return true;
  const bool video = info->HasVideo != 0;
  // Zeros make Post drop any later frame, rather than copy it by an earlier source's size.
  width_ = video ? info->Width : 0;
  height_ = video ? info->Height : 0;
  format_ = video ? info->FormatCode : 0;
  return true;
}

bool PreviewFeed::OnVideoFrame(double, double, std::uint8_t* frame) {
  // Post's result is ignored, so a dropped frame still reports true.
  mailbox_.Post(frame, width_, height_, format_);
  return true;
}

bool PreviewFeed::OnAudioSamples(double, double, std::uint8_t*, std::int32_t) { return true; }

bool PreviewFeed::OnDecodeEnd() { return true; }

}  // namespace tarnwick
