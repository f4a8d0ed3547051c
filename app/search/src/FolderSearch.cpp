// The folder walk on its worker thread and the search object that owns it.
#include "app/FolderSearch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/Common.h"
#include "vcl/FindFiles.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"

namespace tarnwick {

namespace {

// Walks folders on a worker thread and hands each find to its owner on the GUI thread. Execute
// takes the last pending folder off a stack and reports it, and SearchFolder then pushes its
// subfolders and matches its files against the masks and limits. The worker fills current_ and
// item_ and then waits in Synchronize, so the GUI thread reads them while they stand still; the
// result list is touched only there. The owning search object keeps the limits the thread points
// to and joins the old thread before starting another.
std::vector<std::string> Split(const std::string& text) {
  TStringList list;
  SplitString(text, ';', list);
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

// ".mpg" of "*.mpg", in lower case; empty when the mask has no extension.
std::string LowerExtension(const std::string& name) {
  // The last dot counts: "a.b.AVI" gives ".avi". Masks and file names both pass through here, so
  // their extensions compare without regard to case.
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : LowerCase(name.substr(dot));
}

// Takes the path without a trailing "/", which would make the system look at the link's target
// instead. A failed query counts as no link.
bool IsLinkedFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_symlink(path, error);
}

}  // namespace

const std::vector<VideoFileType>& VideoFileTypes() {
  static const std::vector<VideoFileType> types{
      {"All Supported Video Files",
       "*.avi;*.wmv;*.asf;*.mpg;*.mpeg;*.mov;*.qt;*.vob;*.rmvb;*.rm;*.mp4;*.mkv;*.ogm;*.flv;*.3gp;*.3g2"},
      {"AVI Files(*.avi)", "*.avi"},
      {"Windows Media Files(*.wmv, *.asf)", "*.wmv;*.asf"},
      {"MPEG1/2 Files(*.mpg, *.mpeg)", "*.mpg;*.mpeg"},
      {"Quick Time Files(*.mov, *.qt)", "*.mov;*.qt"},
      {"DVD Files(*.vob)", "*.vob"},
      {"Real Video(*.rmvb, *.rm)", "*.rmvb;*.rm"},
      {"MPEG4 Files(*.mp4)", "*.mp4"},
      {"Matroska Files(*.mkv)", "*.mkv"},
      {"OGM Files(*.ogm)", "*.ogm"},
      {"Flash Video Files(*.flv)", "*.flv"},
      {"3GPP Video Files(*.3gp,*.3g2)", "*.3gp;*.3g2"},
  };
  return types;
}

// TSearchFileThread

TSearchFileThread::TSearchFileThread(SearchCallBackBase* callback, bool includeSubfolders, const std::string& folders,
                                     const std::string& masks, std::vector<SearchResultItem>* results,
                                     const std::vector<const SearchLimit*>* limits)
    : TThread(true),
      callback_(callback),
      includeSubfolders_(includeSubfolders),
      masks_(Split(masks)),
      results_(results),
      limits_(limits) {
  for (const std::string& folder : Split(folders)) {
    const std::string withSlash = IncludeTrailingPathDelimiter(folder);
    // Equality is by text once the slash is added: "/v" and "/v/" are one folder, "/v/../v" is
    // another.
    if (OnStack(withSlash)) continue;
    stack_.push_back(withSlash);
    top_ = int(stack_.size()) - 1;
  }
}

bool TSearchFileThread::OnStack(const std::string& folder) const {
  return std::find(stack_.begin(), stack_.end(), folder) != stack_.end();
}

void TSearchFileThread::Execute() {
  while (top_ >= 0 && !Terminated()) {
    // A copy, because the slot is cleared below and pushing subfolders may overwrite or reallocate
    // the stack while SearchFolder still uses the name.
    current_ = stack_[size_t(top_)];
    Synchronize([this] { SyncFolder(); });
    // Slots above top_ stay empty, so OnStack, which looks through the whole vector, finds no
    // folder already taken off.
    stack_[size_t(top_)].clear();
    --top_;
    SearchFolder(current_);
  }
}

// The entries of `folder` matching `mask`, in name order: the file system lists them in an order of
// its own, and a walk in name order is the same on every machine.
std::vector<TSearchRec> TSearchFileThread::List(const std::string& folder, const std::string& mask) {
  std::vector<TSearchRec> entries;
  TSearchRec found;
  if (FindFirst(folder + mask, faAnyFile, found) == 0) {
    do entries.push_back(found);
    while (FindNext(found) == 0);
  }
  FindClose(found);
  for (TSearchRec& entry : entries) entry.FindHandle.reset();
  std::sort(entries.begin(), entries.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
  return entries;
}

void TSearchFileThread::SearchFolder(const std::string& folder) {
  if (includeSubfolders_) {
    for (const TSearchRec& entry : List(folder, "*")) {
      if (!(entry.Attr & faDirectory)) continue;
      // A link to a folder could lead back to an ancestor, and the walk would never end.
      if (IsLinkedFolder(folder + entry.Name)) continue;
      const std::string candidate = folder + entry.Name + "/";
      // Only pending folders are known here. With "/v;/v/sub", "/v/sub/" is searched first and
      // again under "/v/"; SyncFoundFile then drops its unchanged files.
      if (OnStack(candidate)) continue;
      ++top_;
      // The vector only grows, and top_ marks its used part: from one slot, a third pending folder
      // (top_ 2) takes the size from 2 to 4.
      if (top_ >= int(stack_.size())) stack_.resize(std::max<size_t>(1, stack_.size() * 2));
      stack_[size_t(top_)] = candidate;
    }
  }
  for (const std::string& mask : masks_) {
    const std::string extension = LowerExtension(mask);
    for (const TSearchRec& entry : List(folder, mask)) {
      if (entry.Attr & faDirectory) continue;
      // The extension itself, not a longer one that merely starts with it.
      if (LowerExtension(entry.Name) != extension) continue;
      item_ = SearchResultItem{folder + entry.Name, entry.Name, entry.Size, entry.Time, entry.Attr};
      // Limits run on the worker thread, not the GUI thread; an empty list accepts every file.
      const bool accepted = std::all_of(limits_->begin(), limits_->end(),
                                        [this](const SearchLimit* limit) { return limit->Accepts(item_); });
      if (accepted) Synchronize([this] { SyncFoundFile(); });
    }
  }
}

void TSearchFileThread::SyncFolder() {
  // Asked again here because the owner may have stopped the search while this call was waiting for
  // the GUI thread.
  if (Terminated()) return;
  callback_->FolderEntered(current_);
}

void TSearchFileThread::SyncFoundFile() {
  if (Terminated()) return;
  // A file matching two masks is reported once. Start does not empty the list, so files left from
  // an earlier run are not reported again.
  if (std::find(results_->begin(), results_->end(), item_) != results_->end()) return;
  results_->push_back(item_);
  callback_->FileFound(item_.path);
}

// SearchFileMultithread

SearchFileMultithread::SearchFileMultithread(SearchCallBackBase* callback, std::string masks, std::string folders,
                                             std::vector<const SearchLimit*> limits, bool includeSubfolders,
                                             std::vector<SearchResultItem>* results)
    : callback_(callback),
      masks_(std::move(masks)),
      folders_(std::move(folders)),
      limits_(std::move(limits)),
      includeSubfolders_(includeSubfolders),
      results_(results) {}

SearchFileMultithread::~SearchFileMultithread() { EndThread(); }

void SearchFileMultithread::EndThread() {
  if (!thread_) return;
  // The owner is going: its termination event must not run into it.
  thread_->OnTerminate = nullptr;
  thread_->Terminate();
  thread_->WaitFor();
  thread_.reset();
}

void SearchFileMultithread::Start() {
  // The old worker must be gone first, or two would report into the same results.
  EndThread();
  thread_ = std::make_unique<TSearchFileThread>(callback_, includeSubfolders_, folders_, masks_, results_, &limits_);
  // Set before the thread runs, so that even a quick end is reported. The owner's handler is
  // looked up only when the event fires.
  thread_->OnTerminate = [this](TObject* sender) {
    if (OnTerminate) OnTerminate(sender);
  };
  thread_->Start();
}

void SearchFileMultithread::Stop() {
  // Does not wait: the worker finishes its current folder first, and Running stays true until it
  // has ended.
  if (thread_) thread_->Terminate();
}

bool SearchFileMultithread::Running() const { return thread_ && !thread_->Finished(); }

}  // namespace tarnwick
