// The process-wide lists of audience template names and audio codec display names, built
// together from a private copy of the SDK on the first query, and the "Audiences.Lst" file.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace quaverlin {

class SdkLists {
 public:
  static SdkLists& Instance();

  // -1 while the list could not be counted.
  int audienceCount();
  int codecCount();
  // Copies the name into a buffer of kRealNameBufferSize bytes, cut to fit; false (buffer
  // untouched) for an index outside the list.
  bool audienceName(int index, char* buffer);
  bool codecName(int index, char* buffer);

  // A session's fresh count of the SDK's codecs.
  void setCodecCount(int count);
  void reset();

  // "%s(%s)": the long name followed by the preferred type in round brackets.
  static std::string CodecDisplayName(const std::string& longName, const std::string& preferredType);
  // The file's text: one name per line, CR LF between lines, none after the last.
  static std::string AudienceFileText(const std::vector<std::string>& names);

 private:
  SdkLists() = default;
  // Rebuilds both lists from the SDK; the lists are emptied first.
  void build();
  bool copyName(const std::vector<std::string>& names, int index, char* buffer, const char* what);

  std::mutex mutex_;
  std::vector<std::string> audienceNames_;
  std::vector<std::string> codecNames_;
  int audienceCount_ = -1;
  int codecCount_ = -1;
};

}  // namespace quaverlin
