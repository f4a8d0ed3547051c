// The preview hook that hands one frame of the running conversion to a frame mailbox.
#pragma once

#include <cstdint>

#include "engine/Decoder.h"

namespace tarnwick {

// A preview hook whose `user` is a FrameMailbox. On the decoder's thread it posts the frame and
// returns false, which takes it off the running job: one frame per installation. It touches
// nothing else.
bool PostOneFrame(void* user, std::uint8_t* frame, std::int32_t width, std::int32_t height, TVideoFormatCode format);

}  // namespace tarnwick
