// FFmpeg error texts.
#include "common/AvHandles.h"

namespace brisklet {

std::string AvErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

}  // namespace brisklet
