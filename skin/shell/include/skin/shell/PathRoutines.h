// Free routines on file-system paths for the skinned file and folder dialogs and the directory
// list: creating a folder chain, shortening a path to a width, splitting typed text into folder
// and file, and the texts shown for mounted volumes. None reads or changes the current directory.
#pragma once

#include <string>

class TCanvas;

// Makes Dir and every missing parent. True when the folder exists afterwards; "/" and folders that
// exist answer true and make nothing. Raises nothing.
bool ForceDirectories(const std::string& dir);

// FileName made to fit maxLen pixels of the canvas by dropping leading folders one at a time, so
// the file's own name goes last: /a/b/file.txt gives /.../b/file.txt, /.../file.txt, .../file.txt
// and at last file.txt.
std::string MinimizeName(const std::string& fileName, TCanvas* canvas, int maxLen);

// Splits typed text into an absolute folder (dirPart) and a file name or pattern (filePart),
// resolving relative text against baseDir, the caller's folder. "[label]" (a volume label as the
// drive lists show it) is read without its brackets. A last part that names no file and holds no
// "*" or "?" is taken for a folder and joins dirPart. Raises EInOutError when a folder named by the
// text cannot be entered; dirPart and filePart are then unchanged.
void ProcessPath(const std::string& editText, const std::string& baseDir, std::string& dirPart,
                 std::string& filePart);

// Path + Name with one "/" between them.
std::string JoinPathPart(const std::string& path, const std::string& name);

// "[label]" for the volume mounted at or holding Path: its file-system label, else the name of its
// mount folder ("/" for the root). Never raises.
std::string VolumeLabelText(const std::string& path);

// The remote source ("server:/export") of a network file system holding Path; for a local one
// the same as VolumeLabelText.
std::string NetworkVolumeText(const std::string& path);

// The number of "/" in Path.
int PathDepth(const std::string& path);
