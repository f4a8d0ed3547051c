// Audiences: target bit-rate profiles with one property bag per stream, loaded as templates
// from text files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Objects.h"

namespace realsdk::standin {

class Audience final : public PropertyObject<IAudience> {
 public:
  Audience() = default;
  std::uint32_t GetStreamCount() override;
  Result GetStream(std::uint32_t index, IPropertyBag** stream) override;

  void addStream(Ref<PropertyBag> stream);
  // A deep copy: changes to the copy or its streams leave this audience alone.
  Ref<Audience> clone() const;
  // The first stream whose "pluginType" is the given one.
  Ref<PropertyBag> streamOfType(const std::string& pluginType) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Ref<PropertyBag>> streams_;
};

// Parses one template: "key=value" lines for the audience, "[pluginType]" lines opening a
// stream, "#" comments. Values read as integers, then as numbers, else as texts. Empty on a
// malformed line or a missing "name"; error says why.
std::optional<Ref<Audience>> ParseAudienceTemplate(const std::string& text, std::string* error);

class AudienceEnumerator final : public Implements<IAudienceEnumerator> {
 public:
  // Loads every "*.aud" file of the folder in file-name order; kNotFound when none loads.
  Result LoadTemplates(const char* folder) override;
  std::uint32_t GetCount() override;
  Result GetAudience(std::uint32_t index, IAudience** audience) override;

 private:
  std::mutex mutex_;
  std::vector<Ref<Audience>> audiences_;
};

}  // namespace realsdk::standin
