// The open and save dialogs and the folder question over the file dialog service.
#include "vcl/Dialogs.h"

#include "vcl/Strings.h"
#include "vcl/SysUtils.h"
#include "win32/Log.h"
#include "win32/MessageBoxService.h"
#include "win32/ServiceSlot.h"

namespace platform {
namespace {

detail::ServiceSlot<FileDialogService>& Slot() {
  static detail::ServiceSlot<FileDialogService> slot([] { return std::make_unique<UnavailableFileDialog>(); });
  return slot;
}

}  // namespace

template <>
FileDialogService& Service<FileDialogService>() {
  return Slot().Get();
}
template <>
std::unique_ptr<FileDialogService> InstallService<FileDialogService>(std::unique_ptr<FileDialogService> next) {
  return Slot().Install(std::move(next));
}

// Logs the title and returns an answer without files, which both Execute methods and
// SelectDirectory treat as a cancel, so a program without a dialog service carries on as if the
// user had backed out.
FileDialogAnswer UnavailableFileDialog::Ask(const FileDialogRequest& request) {
  Logf("dialogs", "file dialog \"%s\" not shown: no file dialog installed", request.title.c_str());
  return {};
}

// Stores the request, then plays back the queued answers in order, one per call. When the queue is
// empty the result is an answer without files, so a test that queues too few sees a cancelled
// dialog and not an error.
FileDialogAnswer RecordingFileDialog::Ask(const FileDialogRequest& request) {
  requests.push_back(request);
  if (answers.empty()) return {};
  FileDialogAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace platform

namespace {

const platform::Logger kDialogsLog("dialogs");

// "jpg" from "jpg", ".jpg" and "*.jpg".
std::string BareExtension(const std::string& extension) {
  size_t start = 0;
  if (extension.compare(0, 2, "*.") == 0) {
    start = 2;
  } else if (extension.compare(0, 1, ".") == 0) {
    start = 1;
  }
  return extension.substr(start);
}

}  // namespace

// ---- TCommonDialog ----

platform::FileDialogAnswer TCommonDialog::Ask(const platform::FileDialogRequest& request) {
  // The events surround each question to the service, not each Execute: a save dialog that is
  // asked again after a refused overwrite fires OnShow and OnClose once more.
  if (OnShow) OnShow(this);
  platform::FileDialogAnswer answer = platform::Service<platform::FileDialogService>().Ask(request);
  if (OnClose) OnClose(this);
  return answer;
}

// ---- TOpenDialog ----

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), files_(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

TStrings* TOpenDialog::Files() const { return files_.get(); }

// Splits at each bar and pairs the parts as label and masks: "Text|*.txt|All|*.*" gives four parts
// and two filters. An empty filter gives none.
std::vector<platform::FileDialogFilter> TOpenDialog::ParseFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The test allows start to equal the size, so a bar at the very end still yields an empty last
  // part.
  while (start <= filter.size() && !filter.empty()) {
    const size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<platform::FileDialogFilter> filters;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
  // An odd count leaves a label without masks, which is logged. The empty part after a closing
  // bar, as in "Text|*.txt|", also makes the count odd but is accepted silently.
  if (parts.size() % 2 == 1 && !(parts.size() > 1 && parts.back().empty())) {
    kDialogsLog.printf("filter entry \"%s\" has no file masks; left out", parts.back().c_str());
  }
  return filters;
}

platform::FileDialogRequest TOpenDialog::Request() const {
  platform::FileDialogRequest request;
  request.kind = Kind();
  request.title = Title;
  request.initialDir = InitialDir;
  request.fileName = FileName;
  request.filters = ParseFilter(Filter);
  request.filterIndex = FilterIndex;
  // Filter indexes count from 1. Anything outside the list becomes 1, even when there are no
  // filters at all.
  if (request.filterIndex < 1 || request.filterIndex > int(request.filters.size())) request.filterIndex = 1;
  request.defaultExt = BareExtension(DefaultExt);
  request.options = Options;
  return request;
}

// With DefaultExt "*.txt", "report" becomes "report.txt", while "report.doc" keeps its own
// extension.
std::string TOpenDialog::WithDefaultExt(const std::string& name) const {
  const std::string extension = BareExtension(DefaultExt);
  if (extension.empty() || name.empty() || !ExtractFileExt(name).empty()) return name;
  return name + "." + extension;
}

bool TOpenDialog::Accept(const platform::FileDialogAnswer& answer) {
  if (!answer.accepted) return false;
  if (answer.files.empty()) {
    kDialogsLog("a file dialog was accepted without a file; taken as cancelled");
    return false;
  }
  // Taken before FilterIndex changes, and already brought into range, so an answer that merely
  // repeats the index shown does not count as a change of type.
  const int requested = Request().filterIndex;
  if (answer.filterIndex > 0 && answer.filterIndex != requested) {
    FilterIndex = answer.filterIndex;
    // The handler runs before the names are completed below, so a DefaultExt it sets for the new
    // type is the one appended to them.
    if (OnTypeChange) OnTypeChange(this);
  } else {
    FilterIndex = requested;
  }
  files_->Clear();
  for (const std::string& file : answer.files) files_->Add(WithDefaultExt(file));
  FileName = files_->Strings(0);
  const std::string extension = BareExtension(DefaultExt);
  const std::string chosen = ExtractFileExt(FileName);
  // The extension is compared without its leading dot and without regard to case, so "photo.JPG"
  // matches a default of "jpg" and clears the flag.
  if (!extension.empty() && !SameText(chosen.empty() ? chosen : chosen.substr(1), extension)) {
    Options.Include(ofExtensionDifferent);
  } else {
    Options.Exclude(ofExtensionDifferent);
  }
  return true;
}

bool TOpenDialog::Execute() { return Accept(Ask(Request())); }

// ---- TSaveDialog ----

bool TSaveDialog::Execute() {
  platform::FileDialogRequest request = Request();
  for (;;) {
    platform::FileDialogAnswer answer = Ask(request);
    // A cancel or an answer without files has no name to check; Accept turns either into false.
    if (!answer.accepted || answer.files.empty()) return Accept(answer);
    // A service that has already asked about overwriting sets overwriteChecked, which keeps the
    // user from being asked twice.
    if (Options.Contains(ofOverwritePrompt) && !answer.overwriteChecked) {
      // The default extension is part of the name that would be overwritten.
      if (OnTypeChange && answer.filterIndex > 0 && answer.filterIndex != request.filterIndex) {
        FilterIndex = answer.filterIndex;
        OnTypeChange(this);
        request.filterIndex = answer.filterIndex;
        // The type change has been reported here, so the index is zeroed to keep Accept from
        // firing OnTypeChange a second time. Accept then keeps the FilterIndex set above.
        answer.filterIndex = 0;
      }
      const std::string name = WithDefaultExt(answer.files.front());
      if (FileExists(name)) {
        const int reply = platform::Service<platform::MessageBoxService>().Show(
            name + " already exists.\nDo you want to replace it?", Title.empty() ? "Save As" : Title,
            MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        if (reply != IDYES) {
          // On any reply but Yes the dialog opens again with the refused name filled in, extension
          // included.
          request.fileName = name;
          continue;
        }
      }
    }
    return Accept(answer);
  }
}

// ---- SelectDirectory ----

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
  platform::FileDialogRequest request;
  request.kind = platform::FileDialogKind::SelectDirectory;
  request.title = caption;
  request.initialDir = directory.empty() ? root : directory;
  request.root = root;
  platform::FileDialogAnswer answer = platform::Service<platform::FileDialogService>().Ask(request);
  if (!answer.accepted || answer.files.empty()) return false;
  directory = answer.files.front();
  return true;
}
