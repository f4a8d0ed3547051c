// Reading the mount table and telling browsable mounts from the kernel's own.
#include "shell/MountTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace platform::shell {
namespace {

// Reads the mount table and answers questions about it: which mounts a user can browse, which one
// holds a path, and what label and kind of drive a mount has. CurrentMounts reads the file anew on
// each call, parses it with ParseMountTable and drops the kernel's mounts; MountOf builds on its
// result. The path of the table is the only shared state that changes, and the mutex guards it
// while it is set or copied.
std::mutex tableMutex;
std::string tableFile;  // empty: /proc/self/mounts

// "\040" and friends: the table escapes space, tab, newline and backslash as three octal digits.
std::string DecodeOctalEscapes(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash without three octal digits after it is kept as it stands. For \040 the digits
    // give 0 * 64 + 4 * 8 + 0 = 32, a space.
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + static_cast<long>(i) + 1, field.begin() + static_cast<long>(i) + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// "\x20" escapes of udev's link names.
std::string DecodeHexEscapes(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2])) && std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      out += static_cast<char>(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

// Compares whole path parts: "/mnt/ab" is not below "/mnt/a", because the character after the
// folder must be a slash. The root already ends in its slash and needs a case of its own.
bool IsBelow(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            (folder == "/" || path[folder.size()] == '/'));
}

}  // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
  std::vector<MountEntry> entries;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string source, directory, type;
    if (!(fields >> source >> directory >> type) || source.front() == '#') continue;
    // Decoding comes after the split at blanks, or a space within a mount point would break the
    // field in two.
    MountEntry entry{DecodeOctalEscapes(source), DecodeOctalEscapes(directory), DecodeOctalEscapes(type)};
    if (entry.directory.empty() || entry.directory.front() != '/') continue;
    while (entry.directory.size() > 1 && entry.directory.back() == '/') entry.directory.pop_back();
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool IsPseudoMount(const MountEntry& entry) {
  static constexpr std::array<std::string_view, 24> kernelTypes = {
      "proc",     "sysfs",     "devtmpfs",  "devpts",  "securityfs", "cgroup",   "cgroup2", "pstore",
      "bpf",      "debugfs",   "tracefs",   "configfs", "fusectl",   "mqueue",   "hugetlbfs", "autofs",
      "binfmt_misc", "efivarfs", "selinuxfs", "rpc_pipefs", "nsfs",   "ramfs",    "nfsd",    "fuse.gvfsd-fuse"};
  if (std::find(kernelTypes.begin(), kernelTypes.end(), entry.type) != kernelTypes.end()) return true;
  for (const char* system : {"/proc", "/sys", "/dev", "/run"}) {
    // Mounts in these folders are dropped whatever their type, a tmpfs on /dev/shm included.
    if (IsBelow(entry.directory, system)) return true;
  }
  return false;
}

bool IsNetworkFileSystem(const std::string& type) {
  static constexpr std::array<std::string_view, 9> networkTypes = {"nfs", "nfs4", "cifs", "smb3", "smbfs",
                                                                   "fuse.sshfs", "9p", "afs", "ncpfs"};
  return std::find(networkTypes.begin(), networkTypes.end(), type) != networkTypes.end();
}

void SetMountTableFile(std::string path) {
  std::lock_guard lock(tableMutex);
  tableFile = std::move(path);
}

std::vector<MountEntry> CurrentMounts() {
  std::string file;
  {
    // Only the name is copied under the lock, so reading the file does not hold up
    // SetMountTableFile.
    std::lock_guard lock(tableMutex);
    file = tableFile.empty() ? "/proc/self/mounts" : tableFile;
  }
  std::ifstream in(file);
  std::stringstream text;
  // A file that cannot be opened gives empty text, and so no mounts.
  text << in.rdbuf();
  std::vector<MountEntry> mounts;
  for (MountEntry& entry : ParseMountTable(text.str())) {
    if (IsPseudoMount(entry)) continue;
    // A later mount on the same directory covers the earlier one, so the last one is kept.
    std::erase_if(mounts, [&](const MountEntry& earlier) { return earlier.directory == entry.directory; });
    mounts.push_back(std::move(entry));
  }
  return mounts;
}

std::optional<MountEntry> MountOf(const std::string& path) {
  std::optional<MountEntry> best;
  for (MountEntry& entry : CurrentMounts()) {
    // The longest directory wins: for "/mnt/disk/a", a mount on "/mnt/disk" beats the one on "/".
    if (IsBelow(path, entry.directory) && (!best || entry.directory.size() > best->directory.size())) {
      best = std::move(entry);
    }
  }
  return best;
}

std::string MountLabel(const MountEntry& entry, const std::string& labelFolder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path device = fs::weakly_canonical(entry.source, error);
  if (error) return {};
  for (fs::directory_iterator it(labelFolder, error), end; !error && it != end; it.increment(error)) {
    std::error_code linkError;
    // The entries of the label folder are links named after labels, so the one that leads to the
    // mount's device gives the name.
    if (fs::weakly_canonical(it->path(), linkError) == device && !linkError) {
      return DecodeHexEscapes(it->path().filename().string());
    }
  }
  return {};
}

bool IsRemovableDevice(const std::string& source) {
  namespace fs = std::filesystem;
  if (source.rfind("/dev/", 0) != 0) return false;
  std::error_code error;
  const fs::path device = fs::canonical(source, error);
  if (error) return false;
  fs::path folder = fs::canonical(fs::path("/sys/class/block") / device.filename(), error);
  if (error) return false;
  // A partition's folder has no removable file of its own, so the search climbs: from sdb1 it
  // reaches sdb, whose flag decides. The path has to be canonical for this, because parent_path
  // works on the text alone and knows nothing of links.
  for (; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
    std::ifstream flag(folder / "removable");
    char value = 0;
    if (flag >> value) return value == '1';
  }
  return false;
}

DriveKind DriveKindOf(const MountEntry& entry) {
  // The type is checked before the device, so a network share or an optical disc never reaches the
  // lookup under /sys.
  if (IsNetworkFileSystem(entry.type)) return DriveKind::Remote;
  if (entry.type == "iso9660" || entry.type == "udf") return DriveKind::CDRom;
  if (entry.type == "tmpfs" || entry.type == "ramfs") return DriveKind::RamDisk;
  if (IsRemovableDevice(entry.source)) return DriveKind::Removable;
  return DriveKind::Fixed;
}

}  // namespace platform::shell
