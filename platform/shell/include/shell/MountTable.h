// The mounted file systems that the shell lists under "Computer": read from /proc/self/mounts, or
// from a table file a test gives, with the kernel's pseudo file systems left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::shell {

struct MountEntry {
  std::string source;     // device or remote name ("/dev/sda1", "server:/export")
  std::string directory;  // mount point, no trailing "/" except for "/" itself
  std::string type;       // file-system type ("ext4", "nfs")
};

// Parses mount-table lines ("source directory type options ..."), decoding the octal escapes
// (\040 for a space) of the first three fields. Malformed lines are skipped. Keeps every entry.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// True for the kernel's own file systems and for mounts below /proc, /sys, /dev and /run, which a
// user never browses to.
bool IsPseudoMount(const MountEntry& entry);

// True for file systems whose source names a remote host (NFS, SMB/CIFS, SSHFS, ...).
bool IsNetworkFileSystem(const std::string& type);

// What kind of drive a mount is, by the values GetDriveType answers.
enum class DriveKind { Removable = 2, Fixed = 3, Remote = 4, CDRom = 5, RamDisk = 6 };
// Network file systems are remote, iso9660 and udf CD-ROMs, tmpfs and ramfs RAM disks, a device
// whose disk says so in /sys/class/block removable, anything else fixed.
DriveKind DriveKindOf(const MountEntry& entry);
// /sys/class/block/<device>/removable, or its disk's for a partition.
bool IsRemovableDevice(const std::string& source);

// The table file read by CurrentMounts; an empty path restores /proc/self/mounts. For tests.
void SetMountTableFile(std::string path);

// The mounts a user can browse, in table order; a directory mounted over twice appears once, at
// its last mount. A table that cannot be read gives none.
std::vector<MountEntry> CurrentMounts();

// The browsable mount that holds an absolute path (the longest mount point that is a prefix of it
// at a "/"), none when no mount holds it.
std::optional<MountEntry> MountOf(const std::string& path);

// The file-system label of a mount's device: the name of the link in labelFolder that resolves to
// the device, with its escapes (\x20) decoded; empty when there is none.
std::string MountLabel(const MountEntry& entry, const std::string& labelFolder = "/dev/disk/by-label");

}  // namespace platform::shell
