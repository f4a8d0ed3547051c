// How file and folder dialogs are shown, as a replaceable service: TOpenDialog, TSaveDialog and
// SelectDirectory describe the question, the current service asks the user. Application->Initialize
// installs the classic dialog (vcl/ClassicFileDialog.h) where no other is in place, until the
// skinned dialogs install themselves; before that the default asks nobody and answers "cancelled".
// Tests install RecordingFileDialog.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Set.h"
#include "win32/Service.h"

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden,
};
using TOpenOptions = TSet<TOpenOption>;

namespace platform {

enum class FileDialogKind { Open, Save, SelectDirectory };

struct FileDialogFilter {
  std::string description;
  std::string masks;  // "*.avi;*.wmv"
  bool operator==(const FileDialogFilter&) const = default;
};

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;
  std::string initialDir;
  // SelectDirectory: the folder the choice stays within; empty: anywhere.
  std::string root;
  std::string fileName;
  std::vector<FileDialogFilter> filters;
  int filterIndex = 1;  // counted from 1, within the filters when there are any
  std::string defaultExt;
  TOpenOptions options;
};

struct FileDialogAnswer {
  bool accepted = false;
  std::vector<std::string> files;  // full paths; one folder for SelectDirectory
  int filterIndex = 0;             // 0: the one asked for
  // The dialog already settled ofOverwritePrompt for the first file (asked when it existed), so
  // the save dialog does not ask again.
  bool overwriteChecked = false;
};

class FileDialogService {
 public:
  using Interface = FileDialogService;
  virtual ~FileDialogService() = default;
  // Asks the user; runs modally on the calling (GUI) thread.
  virtual FileDialogAnswer Ask(const FileDialogRequest& request) = 0;
};

template <>
FileDialogService& Service<FileDialogService>();
template <>
std::unique_ptr<FileDialogService> InstallService<FileDialogService>(std::unique_ptr<FileDialogService> next);

// The default until a dialog can be shown: one log line, cancelled.
class UnavailableFileDialog final : public FileDialogService {
 public:
  FileDialogAnswer Ask(const FileDialogRequest& request) override;
};

// Records every request and answers from `answers` in order, then "cancelled".
class RecordingFileDialog final : public FileDialogService {
 public:
  FileDialogAnswer Ask(const FileDialogRequest& request) override;
  // The user picks these files (with this filter entry, 0: unchanged) and presses OK.
  void Accept(std::vector<std::string> files, int filterIndex = 0) {
    answers.push_back({true, std::move(files), filterIndex});
  }
  void Cancel() { answers.push_back({}); }

  std::vector<FileDialogRequest> requests;
  std::deque<FileDialogAnswer> answers;
};

}  // namespace platform
