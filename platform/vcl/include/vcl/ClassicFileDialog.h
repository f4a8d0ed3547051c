// The plain file and folder dialogs in the classic look: the file dialog service the application
// installs until a skinned one takes its place.
#pragma once

#include <string>

#include "vcl/FileDialogService.h"

namespace platform {

// Shows each request as a modal form built in code: a "Look in" line with an Up button, the
// folder's entries (folders first, then the files the current filter's masks match, each group
// sorted by name without regard to case; dot entries only with ofForceShowHidden), the file name
// field and the filter choice with Open/Save and Cancel; SelectDirectory lists folders only. The
// checks the options ask for (a missing file or path, replacing an existing file) are asked through
// the message box service while the dialog stays open.
class ClassicFileDialog final : public FileDialogService {
 public:
  FileDialogAnswer Ask(const FileDialogRequest& request) override;

  // The height of a row of the entry list; rows start at the top of its client area.
  static constexpr int kRowHeight = 18;
};

// Makes the classic dialog the file dialog service unless another than the default is in place.
void InstallClassicFileDialog();

// True when `name` matches one of `masks` ("*.avi;*.mp4"): "*" any run, "?" one character,
// letters compared without regard to case (UTF-8 aware). "*.*" and "*" match every name; empty
// masks match nothing.
bool MatchesFileMasks(const std::string& name, const std::string& masks);

}  // namespace platform
