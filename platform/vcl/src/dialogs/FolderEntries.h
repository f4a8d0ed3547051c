// What a dialog lists of a folder: its sub-folders and the files its masks match, read without
// ever failing, and the path arithmetic of the dialogs.
#pragma once

#include <string>
#include <vector>

namespace platform::dialogs {

struct FolderEntry {
  std::string name;
  bool folder = false;
};

enum class ListedKinds { FoldersAndFiles, FoldersOnly };

// Folders first, then files matching `masks`, each group sorted by name without regard to case.
// Dot entries only with `showHidden`. An unreadable or missing folder lists nothing (one log line).
std::vector<FolderEntry> ReadFolder(const std::string& folder, const std::string& masks, bool showHidden,
                                    ListedKinds kinds);

// `folder` with exactly one trailing "/" ("/" stays "/").
std::string FolderPath(const std::string& folder);
// The folder above (with a trailing "/"); "/" for "/".
std::string ParentFolder(const std::string& folder);
// `typed` as a full path: absolute as it is, "~" from the home folder, else below `folder`;
// "." and ".." parts are resolved by name, without following links.
std::string ResolveTyped(const std::string& folder, const std::string& typed);
// The process's current folder, else the home folder.
std::string CurrentFolder();

}  // namespace platform::dialogs
