// File-system path routines on "/" paths, pure functions of their arguments and the file system.
#include "skin/shell/PathRoutines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "shell/MountTable.h"
#include "vcl/Canvas.h"
#include "vcl/SysUtils.h"

namespace {

// Removes the first folder of a directory part ("/a/b/" gives "/.../b/"), or the ".../" an earlier
// step put there. Only a leading ".../" is taken for that mark: folder names may begin with ".".
void TrimFirstDirectory(std::string& dir) {
  // A lone root is emptied, which is what ends the loop in MinimizeName.
  if (dir == "/") {
    dir.clear();
    return;
  }
  const bool rooted = !dir.empty() && dir.front() == '/';
  if (rooted) dir.erase(0, 1);
  // An earlier mark goes first, so that each call drops one real folder: "/.../b/c/" becomes
  // "/.../c/", not "/.../b/c/" again.
  if (dir.rfind(".../", 0) == 0) dir.erase(0, 4);
  if (const size_t slash = dir.find('/'); slash != std::string::npos) {
    dir = ".../" + dir.substr(slash + 1);
  } else {
    dir.clear();
  }
  if (rooted) dir.insert(0, "/");
}

// Folds "." and ".." and repeated "/" of an absolute path; ".." at the root stays at the root.
std::string Normalized(const std::string& path) {
  // The parts act as a stack: a name is pushed and ".." pops one, so "/a/../b//c/." becomes
  // "/b/c". No links are followed, as only the text is looked at.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// A rooted text ignores the base. Otherwise the two are joined, and a doubled "/" from a root base
// is folded away by Normalized.
std::string Resolved(const std::string& base, const std::string& text) {
  return Normalized(!text.empty() && text.front() == '/' ? text : base + "/" + text);
}

// What changing into the folder would need: a directory that may be searched.
void CheckEnterable(const std::string& folder) {
  struct stat info {};
  int error = 0;
  if (stat(folder.c_str(), &info) != 0) {
    // errno is saved at once, before another call can change it.
    error = errno;
  } else if (!S_ISDIR(info.st_mode)) {
    error = ENOTDIR;
  } else if (access(folder.c_str(), X_OK) != 0) {
    error = errno;
  }
  if (error != 0) {
    throw EInOutError("Cannot open the folder \"" + folder + "\": " + std::strerror(error), error);
  }
}

}  // namespace

bool ForceDirectories(const std::string& dir) {
  std::string path = dir;
  while (!path.empty() && path.back() == '/') path.pop_back();
  // A path of slashes alone is empty by now and counts as existing, which also ends the recursion.
  if (path.empty() || DirectoryExists(path)) return true;
  const std::string parent = ExtractFilePath(path);
  if (parent == path) return true;
  // Parents are made first. A failed CreateDir still counts as success if the folder is there by
  // then, for example because another process has just made it.
  return ForceDirectories(parent) && (CreateDir(path) || DirectoryExists(path));
}

// Shortens from the left until the text fits: "/a/b/f" goes through "/.../b/f", "/.../f" and
// ".../f" to "f". The file name itself is never cut, so the result may still be wider than maxLen.
std::string MinimizeName(const std::string& fileName, TCanvas* canvas, int maxLen) {
  std::string dir = ExtractFilePath(fileName);
  const std::string name = ExtractFileName(fileName);
  std::string result = fileName;
  while (!dir.empty() && canvas->TextWidth(result) > maxLen) {
    if (dir == "/.../") {
      dir = ".../";
    } else {
      TrimFirstDirectory(dir);
    }
    result = dir + name;
  }
  return result;
}

void ProcessPath(const std::string& editText, const std::string& baseDir, std::string& dirPart,
                 std::string& filePart) {
  std::string text = editText;
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  std::string folder = Normalized(baseDir.empty() ? "/" : baseDir);
  std::string file = ExtractFileName(text);
  if (text.size() > file.size()) {
    // "/name" stands at the root; "a/b/name" names the folder a/b.
    const std::string dirText = text.size() == file.size() + 1 ? "/" : text.substr(0, text.size() - file.size() - 1);
    folder = Resolved(folder, dirText);
  }
  CheckEnterable(folder);
  // A name without wildcards that is no existing file is tried as a folder, so "docs" or ".."
  // changes the folder and leaves the file part empty. If it is no folder either, CheckEnterable
  // throws.
  if (!file.empty() && file.find_first_of("*?") == std::string::npos && !FileExists(JoinPathPart(folder, file))) {
    const std::string inner = Resolved(folder, file);
    CheckEnterable(inner);
    folder = inner;
    file.clear();
  }
  dirPart = folder;
  filePart = file;
}

std::string JoinPathPart(const std::string& path, const std::string& name) {
  return !path.empty() && path.back() == '/' ? path + name : path + "/" + name;
}

std::string VolumeLabelText(const std::string& path) {
  std::string name;
  if (const auto mount = platform::shell::MountOf(path)) {
    name = platform::shell::MountLabel(*mount);
    // Without a label the mount directory's last name stands in, with "/" for the root. A path
    // with no mount gives "[]".
    if (name.empty()) name = mount->directory == "/" ? "/" : ExtractFileName(mount->directory);
  }
  return "[" + name + "]";
}

// A network mount shows its source without brackets; everything else gets the bracketed label.
std::string NetworkVolumeText(const std::string& path) {
  if (const auto mount = platform::shell::MountOf(path); mount && platform::shell::IsNetworkFileSystem(mount->type)) {
    return mount->source;
  }
  return VolumeLabelText(path);
}

// Counts slashes and not names, so "/a/b" gives 2 and "/a/b/" gives 3.
int PathDepth(const std::string& path) {
  return static_cast<int>(std::count(path.begin(), path.end(), '/'));
}
