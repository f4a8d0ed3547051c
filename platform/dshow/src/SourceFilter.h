// The source of a rendered file: the file reader with the decoders the framework picks,
// showing one output pin per kind of stream it decodes (the first video and the first audio
// stream), each offering the decoder's own uncompressed type.
#pragma once

#include "dshow/Filter.h"

namespace dshow {

class SourcePin final : public Pin {
 public:
  SourcePin(BaseFilter& owner, std::string name, const AM_MEDIA_TYPE& type);
  HRESULT GetMediaType(int position, AM_MEDIA_TYPE& type) const override;
  const AM_MEDIA_TYPE& OfferedType() const { return offered_; }

 private:
  AM_MEDIA_TYPE offered_;
};

class SourceFilter final : public BaseFilter {
 public:
  explicit SourceFilter(std::string path);
  void AddOutput(const char* name, const AM_MEDIA_TYPE& type);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace dshow
