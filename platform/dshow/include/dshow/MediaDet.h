// The media detector (IMediaDet): the streams of a file with their media types, frame rates and
// lengths, from one preroll of the file, without building a graph.
#pragma once

#include <string>
#include <vector>

#include "dshow/Types.h"

namespace dshow {

class MediaDet {
 public:
  // Discovers the file; a file the framework cannot read fails (VFW_E_CANNOT_RENDER).
  HRESULT put_Filename(const std::string& path);
  HRESULT get_OutputStreams(long* count) const;
  HRESULT put_CurrentStream(long index);
  HRESULT get_StreamMediaType(AM_MEDIA_TYPE* type) const;
  HRESULT get_FrameRate(double* framesPerSecond) const;
  HRESULT get_StreamLength(double* seconds) const;

 private:
  struct Stream {
    AM_MEDIA_TYPE type;
    double framesPerSecond = 0;
  };
  std::vector<Stream> streams_;
  double length_ = 0;
  long current_ = 0;
};

}  // namespace dshow
