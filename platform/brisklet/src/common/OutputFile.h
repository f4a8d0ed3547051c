// The file a muxer writes, opened by us rather than by FFmpeg's file protocol: that one follows a
// link at the name and cannot be told not to, so a link planted under an output's name would send
// the whole file into the link's target.
#pragma once

extern "C" {
#include <libavformat/avio.h>
}

#include <string>

namespace brisklet {

// Opens `path` for writing into `*pb`, as avio_open with AVIO_FLAG_WRITE would, but refuses a link
// at the name (ELOOP) and never waits on a named pipe without a reader (ENXIO). A regular file there
// is emptied; it is created when missing. An FFmpeg error code (< 0) on failure, `*pb` untouched.
int OpenOutputFile(AVIOContext** pb, const std::string& path);

// Flushes, closes and frees what OpenOutputFile made and sets `*pb` to null; the first write,
// flush or close error, else 0. Null is allowed.
int CloseOutputFile(AVIOContext** pb);

}  // namespace brisklet
