// Reading a folder for the dialogs, the file masks, and the path arithmetic they share.
#include "FolderEntries.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "vcl/ClassicFileDialog.h"
#include "vcl/SysUtils.h"
#include "win32/Log.h"
#include "win32/Paths.h"
#include "win32/Utf8.h"

namespace platform {
namespace {

// Code points lower-cased where SysUtils knows a simple mapping.
std::u32string Folded(const std::string& text) {
  // Names and masks are both compared in this form. Working on code points lets a "?" in Glob
  // stand for one whole character, not for one byte of a UTF-8 sequence.
  const std::string lower = AnsiLowerCase(text);
  std::u32string result;
  for (size_t at = 0; at < lower.size();) {
    const utf8::Decoded decoded = utf8::DecodeAt(lower, at);
    result.push_back(decoded.codePoint);
    at += decoded.length;
  }
  return result;
}

// Glob with "*" and "?", iterative with one back-track point, so no mask can blow up.
bool Glob(const std::u32string& name, const std::u32string& mask) {
  // starMask is the position of the latest star, npos before the first one; starName is where the
  // name goes on behind what that star has taken so far.
  size_t n = 0, m = 0, starMask = std::u32string::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == U'*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::u32string::npos) {
      // After a mismatch the star takes one more character and the mask is tried again from just
      // behind it. For "a.b.c" against "*.c", the first "." matches, "b" fails against "c", and
      // the star grows until it covers "a.b".
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == U'*') ++m;
  // Mask characters still left here mean the name was too short, as with "ab" against "ab?".
  return m == mask.size();
}

}  // namespace

bool MatchesFileMasks(const std::string& name, const std::string& masks) {
  const std::u32string folded = Folded(name);
  size_t start = 0;
  while (start <= masks.size()) {
    // The last mask needs no closing ";", because min turns npos into the end of the text. An
    // empty list gives one empty part, which is skipped, so it matches no file.
    const size_t end = std::min(masks.find(';', start), masks.size());
    const std::string mask = Trim(masks.substr(start, end - start));
    // Files without an extension are files too.
    if (mask == "*.*" || mask == "*") return true;
    if (!mask.empty() && Glob(folded, Folded(mask))) return true;
    start = end + 1;
  }
  return false;
}

namespace dialogs {
namespace {

const Logger kFolderEntriesLog("dialogs");

bool NameLess(const FolderEntry& a, const FolderEntry& b) {
  if (a.folder != b.folder) return a.folder;
  const int byText = AnsiCompareText(a.name, b.name);
  // Names that differ only in case, such as "Readme" and "README", compare equal as text. The
  // plain comparison then decides, so their order does not depend on how the folder was read.
  return byText != 0 ? byText < 0 : a.name < b.name;
}

}  // namespace

std::vector<FolderEntry> ReadFolder(const std::string& folder, const std::string& masks, bool showHidden,
                                    ListedKinds kinds) {
  namespace fs = std::filesystem;
  std::vector<FolderEntry> entries;
  std::error_code error;
  fs::directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, error);
  if (error) {
    kFolderEntriesLog.printf("folder \"%s\" not listed: %s", folder.c_str(), error.message().c_str());
    return entries;
  }
  // The error_code form of increment reports a failure without throwing. The loop then ends, and
  // the entries read up to there are still sorted and returned.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || (!showHidden && name[0] == '.')) continue;
    // Kept apart from `error`, so that one entry whose status cannot be read counts as a file and
    // does not end the listing.
    std::error_code statusError;
    // Links count as what they point at; a broken link is a file that cannot be opened.
    const bool isFolder = it->is_directory(statusError);
    if (isFolder) {
      entries.push_back({name, true});
    } else if (kinds == ListedKinds::FoldersAndFiles && MatchesFileMasks(name, masks)) {
      entries.push_back({name, false});
    }
  }
  if (error) kFolderEntriesLog.printf("folder \"%s\" listed in part: %s", folder.c_str(), error.message().c_str());
  std::sort(entries.begin(), entries.end(), NameLess);
  return entries;
}

std::string FolderPath(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The loop above stops at one character, so "//" arrives here as "/" and gets no second slash;
  // an empty folder counts as the root.
  if (path.empty()) return "/";
  return path == "/" ? path : path + "/";
}

std::string ParentFolder(const std::string& folder) {
  std::string path = FolderPath(folder);
  if (path == "/") return path;
  path.pop_back();
  // The trailing slash has to go first, or rfind would find that one: "/usr/lib/" becomes
  // "/usr/lib", the slash is at 4, and the result is "/usr/".
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "/" : path.substr(0, slash + 1);
}

std::string ResolveTyped(const std::string& folder, const std::string& typed) {
  std::string path;
  if (!typed.empty() && typed[0] == '/') {
    path = typed;
  } else if (typed == "~" || typed.compare(0, 2, "~/") == 0) {
    // The min keeps a lone "~", one character long, from making substr throw. The rest is joined
    // without a separator, so HomeFolder has to supply the slash between them.
    path = HomeFolder() + typed.substr(std::min<size_t>(typed.size(), 2));
  } else {
    path = FolderPath(folder) + typed;
  }
  // Resolve "." and ".." by name: the user means the folder shown, not where a link leads.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      // A ".." with nothing left to remove stays at the root. "/usr/lib/../share/" leaves "usr"
      // and "share" and gives "/usr/share/".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  if (result.empty()) return "/";
  // Joining the parts loses a typed trailing slash, so it is put back for the caller to see.
  const bool trailing = path.size() > 1 && path.back() == '/';
  return trailing ? result + "/" : result;
}

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  if (error || current.empty()) return HomeFolder();
  return FolderPath(current.string());
}

}  // namespace dialogs
}  // namespace platform
