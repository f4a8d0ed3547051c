// The operations that every format class implements the same way over its field table: load,
// save, compare, clone and the size estimate. A format class derives from
// TFormatProfile<itself, its format>, lists its fields in Fields() and resets them in its constructor.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ProfileFields.h"
#include "engine/ProfileFormats.h"
#include "engine/VideoProfile.h"

template <class Self, TProfileFormat kFormat>
class TFormatProfile : public TVideoProfile {
 public:
  bool Load() override {
    return LoadAs(kFormat, [this](const TCustomIniFile& ini, const std::string& section) {
      ReadFields(self(), Self::Fields(), ini, section);
    });
  }

  bool Save(const std::string& path) override {
    return SaveAs(path, [this](TCustomIniFile& ini, const std::string& section) {
      WriteFields(self(), Self::Fields(), ini, section);
    });
  }

  bool IsEqual(const TVideoProfile& other) const override {
    if (!SameKindAndName(other)) return false;
    auto same = dynamic_cast<const Self*>(&other);
    return same && EqualFields(self(), *same, Self::Fields());
  }

  std::unique_ptr<TVideoProfile> Clone() const override { return std::make_unique<Self>(self()); }

  // The format's encoder object, created and configured by the class's NewEncoderObject; null for
  // a format whose encoder object does not exist yet.
  std::unique_ptr<TEncoderObject> CreateEncoderObject(const TEncoderRequest& request) const override {
    if constexpr (requires(const Self& profile) { profile.NewEncoderObject(request); }) {
      return self().NewEncoderObject(request);
    } else {
      return nullptr;
    }
  }

  // Video plus audio bits per second, times the duration, in bytes. Formats that name their audio
  // by text and carry no audio bitrate add the class's fixed kAudioAllowance instead.
  std::int64_t EstimateSize(double seconds) const override {
    std::int64_t audio = 0;
    if constexpr (requires(const Self& s) { s.AudioBitrate; }) {
      audio = std::max<std::int32_t>(self().AudioBitrate, 0);
    } else {
      audio = Self::kAudioAllowance;
    }
    return EstimateBytes(std::int64_t(std::max<std::int32_t>(self().VideoBitrate, 0)) + audio, seconds);
  }

 protected:
  TFormatProfile(std::string profileName, std::string fileName)
      : TVideoProfile(std::move(profileName), std::move(fileName)) {
    Format = kFormat;
    defaultExt_ = FormatInfo(kFormat).defaultExt;
  }
  TFormatProfile(const TFormatProfile&) = default;

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
  Self& self() { return static_cast<Self&>(*this); }
};
