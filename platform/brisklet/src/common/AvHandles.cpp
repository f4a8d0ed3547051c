// FFmpeg error texts.
#include "common/AvHandles.h"

namespace brisklet {

std::string AvErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

bool RenewPicture(AVFrame* frame) {
  if (frame->buf[0] && av_frame_is_writable(frame)) return true;
  // Saved first because av_frame_unref resets every field, and av_frame_get_buffer needs format
  // and size to allocate; its 0 lets FFmpeg choose the alignment.
  const int format = frame->format;
  const int width = frame->width;
  const int height = frame->height;
  av_frame_unref(frame);
  frame->format = format;
  frame->width = width;
  frame->height = height;
  return av_frame_get_buffer(frame, 0) >= 0;
}

}  // namespace brisklet
