// Audience templates and their enumerator.
#include "Audiences.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "win32/Log.h"
#include "win32/StoredFile.h"

namespace realsdk::standin {
namespace {

constexpr platform::Logger kAudiencesLog("realsdk");

// Carriage return counts as blank, so templates with CRLF line ends parse alike. For "  a b\r" the
// first kept index is 2 and the last 4, giving the 3 characters "a b".
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Picks the property kind from the text: "20" becomes an integer, "29.97" a double, "cbr" a
// string. The key "name" skips the number tests, so an audience called "56" keeps a text name that
// the parser's final check can find. An empty value is stored as an empty string.
void SetParsedValue(PropertyStore& store, const std::string& key, const std::string& value) {
  if (key != "name" && !value.empty()) {
    char* end = nullptr;
    errno = 0;
    const long long integer = std::strtoll(value.c_str(), &end, 10);
    // The whole value must be consumed: "29.97" stops at the dot and goes on to strtod. An integer
    // too big for 64 bits sets errno, which is why it is cleared first, and ends up as a double.
    if (errno == 0 && *end == '\0') {
      store.SetInteger(key.c_str(), integer);
      return;
    }
    const double number = std::strtod(value.c_str(), &end);
    if (*end == '\0') {
      store.SetDouble(key.c_str(), number);
      return;
    }
  }
  store.SetString(key.c_str(), value.c_str());
}

}  // namespace

std::uint32_t Audience::GetStreamCount() {
  std::lock_guard lock(mutex_);
  return std::uint32_t(streams_.size());
}

Result Audience::GetStream(std::uint32_t index, IPropertyBag** stream) {
  if (!stream) return kPointer;
  *stream = nullptr;
  std::lock_guard lock(mutex_);
  if (index >= streams_.size()) return kInvalidArgument;
  *stream = Ref<PropertyBag>(streams_[index]).detach();
  return kOk;
}

void Audience::addStream(Ref<PropertyBag> stream) {
  std::lock_guard lock(mutex_);
  streams_.push_back(std::move(stream));
}

// Copies properties by kind and gives each stream a new bag built from the old one's properties. A
// property holding an object is passed on as the same object, not duplicated.
Ref<Audience> Audience::clone() const {
  Ref<Audience> copy = MakeObject<Audience>();
  for (const auto& [name, value] : properties().snapshot()) {
    if (const std::string* text = std::get_if<std::string>(&value)) copy->SetString(name.c_str(), text->c_str());
    if (const std::int64_t* integer = std::get_if<std::int64_t>(&value)) copy->SetInteger(name.c_str(), *integer);
    if (const double* number = std::get_if<double>(&value)) copy->SetDouble(name.c_str(), *number);
    if (const Ref<IObject>* object = std::get_if<Ref<IObject>>(&value)) copy->SetObject(name.c_str(), object->get());
  }
  // addStream locks the copy's own mutex, not this one, so calling it with this lock held cannot
  // deadlock.
  std::lock_guard lock(mutex_);
  for (const Ref<PropertyBag>& stream : streams_) copy->addStream(MakeObject<PropertyBag>(stream->properties()));
  return copy;
}

Ref<PropertyBag> Audience::streamOfType(const std::string& pluginType) const {
  std::lock_guard lock(mutex_);
  for (const Ref<PropertyBag>& stream : streams_)
    if (stream->properties().stringValue("pluginType") == pluginType) return stream;
  return nullptr;
}

// Keys before the first heading go to the audience, later ones to the most recently opened stream.
// The first malformed line rejects the whole template.
std::optional<Ref<Audience>> ParseAudienceTemplate(const std::string& text, std::string* error) {
  Ref<Audience> audience = MakeObject<Audience>();
  Ref<PropertyBag> stream;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counted before blanks and comments are skipped, so error messages give the line's real
    // position in the text.
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[') {
      // The size test refuses "[]", which would name no stream type. "[videoStream]" has 13
      // characters, and the 11 between the brackets become the type.
      if (line.back() != ']' || line.size() < 3) {
        if (error) *error = "line " + std::to_string(number) + ": unclosed stream heading";
        return std::nullopt;
      }
      stream = MakeObject<PropertyBag>();
      stream->SetString("pluginType", line.substr(1, line.size() - 2).c_str());
      // The audience shares this bag, so keys parsed afterwards into stream show up in the
      // audience too.
      audience->addStream(stream);
      continue;
    }
    const auto equals = line.find('=');
    // Only the first equals sign splits, so a value may contain more of them. The line is already
    // trimmed, so a sign at position 0 means an empty key.
    if (equals == std::string::npos || equals == 0) {
      if (error) *error = "line " + std::to_string(number) + ": expected key=value";
      return std::nullopt;
    }
    SetParsedValue(stream ? stream->properties() : audience->properties(), Trim(line.substr(0, equals)),
                   Trim(line.substr(equals + 1)));
  }
  // A "name" under a stream heading belongs to that stream and does not satisfy this check.
  if (!audience->properties().stringValue("name").value_or("").size()) {
    if (error) *error = "no name";
    return std::nullopt;
  }
  return audience;
}

Result AudienceEnumerator::LoadTemplates(const char* folder) {
  if (!folder) return kPointer;
  namespace fs = std::filesystem;
  std::error_code failure;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, failure))
    if (entry.path().extension() == ".aud") files.push_back(entry.path());
  if (failure) {
    kAudiencesLog.printf("cannot read audience templates in %s: %s", folder, failure.message().c_str());
    return kNotFound;
  }
  // Directory order is unspecified; sorting keeps the audience indexes the same from one load to
  // the next.
  std::sort(files.begin(), files.end());
  // Filled aside and moved in only at the end, so a failed load leaves the earlier list in place.
  // One bad template is logged and skipped without failing the rest.
  std::vector<Ref<Audience>> loaded;
  for (const fs::path& file : files) {
    // A pipe or a device among the templates is skipped, never waited on.
    const platform::StoredFileText text = platform::ReadStoredFile(file.string());
    if (text.state != platform::StoredFileState::Opened) {
      kAudiencesLog.printf("audience template %s skipped: %s", file.c_str(), text.why.Said().c_str());
      continue;
    }
    std::string error;
    if (auto audience = ParseAudienceTemplate(text.text, &error)) {
      loaded.push_back(std::move(*audience));
    } else {
      kAudiencesLog.printf("audience template %s skipped: %s", file.c_str(), error.c_str());
    }
  }
  if (loaded.empty()) {
    kAudiencesLog.printf("no audience templates in %s", folder);
    return kNotFound;
  }
  std::lock_guard lock(mutex_);
  audiences_ = std::move(loaded);
  return kOk;
}

std::uint32_t AudienceEnumerator::GetCount() {
  std::lock_guard lock(mutex_);
  return std::uint32_t(audiences_.size());
}

// Hands out the stored audience itself, not a clone, so property changes made through it are seen
// by later callers. An index holds only until the next successful load.
Result AudienceEnumerator::GetAudience(std::uint32_t index, IAudience** audience) {
  if (!audience) return kPointer;
  *audience = nullptr;
  std::lock_guard lock(mutex_);
  if (index >= audiences_.size()) return kInvalidArgument;
  *audience = Ref<Audience>(audiences_[index]).detach();
  return kOk;
}

}  // namespace realsdk::standin
