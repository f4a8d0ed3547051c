// The shared helpers over the platform's folders and files.
#include "engine/Common.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <system_error>

#include "win32/Log.h"
#include "win32/Paths.h"
#include "win32/StoredFile.h"

// Edits text and vets paths for the engine. The functions keep no state between calls and report
// file-system faults through their return values: an empty folder name, or false with a reason.
std::string ReplaceFirst(const std::string& text, const std::string& find, const std::string& replacement) {
  if (find.empty()) return text;
  size_t at = text.find(find);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + replacement + text.substr(at + find.size());
}

void SplitString(const std::string& text, char separator, TStrings& list) {
  std::string item;
  bool inItem = false;
  // Spaces are held back until another character of the same item follows, so trailing ones are
  // dropped: "a  b ; ;c" split at ';' gives "a  b" and "c".
  size_t pendingSpaces = 0;
  for (char c : text) {
    // Tested before the separator, so a space given as separator never splits.
    if (c == ' ') {
      if (inItem) ++pendingSpaces;
    } else if (c != separator) {
      item.append(pendingSpaces, ' ');
      pendingSpaces = 0;
      item += c;
      inItem = true;
    } else if (inItem) {
      list.Add(item);
      item.clear();
      pendingSpaces = 0;
      inItem = false;
    }
  }
  // The last item has no separator after it to add it.
  if (!item.empty()) list.Add(item);
}

std::string GetPersonalFolder() {
  std::string folder = platform::XdgUserFolder("DOCUMENTS");
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return {};
  std::error_code error;
  // An existing folder sets no error, so the error decides, not the returned bool.
  std::filesystem::create_directories(folder, error);
  if (error) {
    platform::Logf("engine", "cannot create the documents folder %s: %s", folder.c_str(), error.message().c_str());
    return {};
  }
  return folder;
}

bool IsRegularSourceFile(const std::string& path, std::string* why) {
  // stat never opens the file: a pipe without a writer cannot block here.
  struct stat info {};
  std::string reason;
  if (::stat(path.c_str(), &info) != 0) {
    reason = errno == EACCES ? "permission denied" : "the file does not exist";
  } else if (const platform::FileKind kind = platform::FileKindOf(info.st_mode); kind != platform::FileKind::Regular) {
    // The kind is checked before the size: a pipe's size of 0 would otherwise be reported as an
    // empty file.
    reason = platform::FileRefusal::OfKind(kind).Said();
  } else if (::access(path.c_str(), R_OK) != 0) {
    // Said as the system says it, not taken for a format that no decoder knows.
    reason = "permission denied";
  } else if (info.st_size == 0) {
    reason = "the file is empty";
  }
  // On success `why` keeps its old content.
  if (!reason.empty() && why) *why = reason;
  return reason.empty();
}
