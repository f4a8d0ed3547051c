// The preview decoder's callbacks and the feed they reach.
#include "app/PreviewFeed.h"

#include "engine/Decoder.h"

namespace tarnwick {

namespace {

std::atomic<PreviewFeed*> ActiveFeed{nullptr};

}  // namespace

PreviewFeed::PreviewFeed(FrameMailbox::WakeCall wake) : mailbox_(std::move(wake)) {}

void PreviewFeed::SetActive(PreviewFeed* feed) { ActiveFeed = feed; }

bool PreviewFeed::FormatCallback(SourceFormatInfo* info) {
  PreviewFeed* feed = ActiveFeed;
  if (!feed || !info) return true;
  const bool video = info->HasVideo != 0;
  feed->width_ = video ? info->Width : 0;
  feed->height_ = video ? info->Height : 0;
  feed->format_ = video ? info->FormatCode : 0;
  return true;
}

bool PreviewFeed::FrameCallback(double, double, std::uint8_t* frame) {
  if (PreviewFeed* feed = ActiveFeed) feed->mailbox_.Post(frame, feed->width_, feed->height_, feed->format_);
  return true;
}

bool PreviewFeed::EndCallback() { return true; }

}  // namespace tarnwick
