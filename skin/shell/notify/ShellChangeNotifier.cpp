// The folder change notifier and its inotify worker thread.
#include "skin/shell/ShellChangeNotifier.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "vcl/SysUtils.h"

namespace {

// Each kind of change has its own bit, so a filter set becomes the OR of its members: file names
// and folder names together give 0x1 | 0x2 = 0x3.
constexpr std::uint32_t kFileName = 0x1, kDirName = 0x2, kAttributes = 0x4, kSize = 0x8, kLastWrite = 0x10,
                        kSecurity = 0x100;
constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// One inotify instance with a watch per folder it follows.
class Watcher {
 public:
  ~Watcher() {
    if (fd_ >= 0) close(fd_);
  }
  // False when the root cannot be watched (missing, no permission, watch limit reached).
  bool Open(const std::string& root, bool subTree, std::uint32_t flags) {
    // Non-blocking, because Drain reads until the queue is empty and must get an error there
    // instead of waiting for the next event.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return false;
    subTree_ = subTree;
    flags_ = flags;
    // IN_ONLYDIR makes the kernel refuse a path that is not a folder, so a root that names a file
    // makes Open fail.
    mask_ = ChangeFlagsToInotifyMask(flags) | IN_ONLYDIR;
    if (!Add(root)) return false;
    // The root is watched before its content is listed, so a folder created in between turns up in
    // an event, in the listing or in both.
    if (subTree_) AddBelow(root);
    return true;
  }
  int fd() const { return fd_; }

  // Reads every queued event; true when one of them is a change. New folders below a sub-tree
  // watch get watches of their own, and so do the folders already inside them.
  bool Drain() {
    bool changed = false;
    // The kernel fills the buffer with inotify_event records of varying length, which are read in
    // place and so need their alignment.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      // An empty queue makes the read fail with EAGAIN, which is the normal way out of the loop.
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // The step covers the header and the padded name after it. It is taken before any continue
        // below, so a skipped record cannot hold the inner loop.
        at += ssize_t(sizeof(inotify_event) + event->len);
        if (InotifyEventIsChange(flags_, event->mask)) changed = true;
        if (event->mask & IN_IGNORED) {
          // The kernel sends IN_IGNORED once a watch has ended, for example because its folder was
          // deleted, so the descriptor no longer stands for a path.
          paths_.erase(event->wd);
          continue;
        }
        if (subTree_ && (event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0) {
          auto it = paths_.find(event->wd);
          if (it == paths_.end()) continue;
          const std::string folder = it->second + "/" + event->name;
          if (Add(folder)) AddBelow(folder);
        }
      }
    }
    return changed;
  }

 private:
  bool Add(const std::string& folder) {
    const int wd = inotify_add_watch(fd_, folder.c_str(), mask_);
    if (wd < 0) return false;
    // Adding a folder that is already watched returns the same descriptor, so one met by both an
    // event and a listing keeps a single entry.
    paths_[wd] = folder;
    return true;
  }
  // Links to folders are not followed: a loop would add watches without end.
  void AddBelow(const std::string& folder) {
    std::error_code error;
    namespace fs = std::filesystem;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      if (it->is_symlink(error) || !it->is_directory(error)) continue;
      // A folder that got no watch is not entered either, so the walk goes on with its siblings.
      if (!Add(it->path().string())) it.disable_recursion_pending();
    }
  }

  int fd_ = -1;
  bool subTree_ = false;
  std::uint32_t flags_ = 0;
  std::uint32_t mask_ = 0;
  std::unordered_map<int, std::string> paths_;
};

}  // namespace

std::uint32_t NotifyFiltersToFlags(TNotifyFilters filters) {
  std::uint32_t flags = 0;
  if (filters.Contains(nfFileNameChange)) flags |= kFileName;
  if (filters.Contains(nfDirNameChange)) flags |= kDirName;
  if (filters.Contains(nfAttributeChange)) flags |= kAttributes;
  if (filters.Contains(nfSizeChange)) flags |= kSize;
  if (filters.Contains(nfWriteChange)) flags |= kLastWrite;
  if (filters.Contains(nfSecurityChange)) flags |= kSecurity;
  return flags;
}

// The mask can be wider than the request: with kLastWrite alone it still holds IN_CREATE and
// IN_MOVED_TO, which Drain needs to follow new folders. InotifyEventIsChange then keeps those
// extra events from being reported.
std::uint32_t ChangeFlagsToInotifyMask(std::uint32_t flags) {
  std::uint32_t mask = IN_CREATE | IN_MOVED_TO;  // new folders are followed whatever is reported
  if (flags & (kFileName | kDirName)) mask |= kNameEvents;
  if (flags & (kAttributes | kSecurity)) mask |= IN_ATTRIB;
  if (flags & (kSize | kLastWrite)) mask |= IN_MODIFY | IN_CLOSE_WRITE;
  return mask;
}

bool InotifyEventIsChange(std::uint32_t flags, std::uint32_t mask) {
  // On overflow the kernel has dropped events, so what happened is unknown and a change is assumed
  // whatever the flags ask for.
  if (mask & IN_Q_OVERFLOW) return true;
  if (mask & kNameEvents) {
    // IN_ISDIR tells whether the name belongs to a folder. A new file under kDirName alone is
    // therefore no change, while a new folder is.
    const std::uint32_t names = (mask & IN_ISDIR) ? kDirName : kFileName;
    if (flags & names) return true;
  }
  if ((mask & IN_ATTRIB) && (flags & (kAttributes | kSecurity))) return true;
  if ((mask & (IN_MODIFY | IN_CLOSE_WRITE)) && (flags & (kSize | kLastWrite))) return true;
  return false;
}

// The thread is created suspended, so that the notifier can hand over the folder options before
// Execute first reads them.
TspShellChangeThread::TspShellChangeThread(TThreadMethod changeEvent)
    : TThread(true), changeEvent_(std::move(changeEvent)) {
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) throw EThread("Thread creation error");
}

TspShellChangeThread::~TspShellChangeThread() {
  // The base joins the worker; it must end before its descriptor goes.
  Stop();
  if (!Suspended()) WaitFor();
  close(wakeFd_);
}

void TspShellChangeThread::SetDirectoryOptions(const std::string& directory, bool watchSubTree,
                                               std::uint32_t notifyFilter) {
  {
    std::lock_guard lock(optionsMutex_);
    options_ = Options{directory, watchSubTree, notifyFilter};
    optionsChanged_ = true;
  }
  // The options are stored before the wake, so the worker finds them when poll returns.
  Wake();
}

void TspShellChangeThread::Wake() {
  const std::uint64_t one = 1;
  // The write adds one to the eventfd counter and the worker's read sets it back to zero, so
  // several wakes before that read count as one.
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

// Both flags are set before the wake. In the other order the worker could use up the wake, find
// itself not terminated and go back into a poll without a timeout.
void TspShellChangeThread::Stop() {
  stopping_.store(true);
  Terminate();
  Wake();
}

TspShellChangeThread::Options TspShellChangeThread::TakeOptions() {
  std::lock_guard lock(optionsMutex_);
  optionsChanged_ = false;
  return options_;
}

void TspShellChangeThread::ReportChange() {
  // Counted on the worker before the handler is considered, so changes are counted even when no
  // handler runs.
  changesSeen_.fetch_add(1);
  // Runs on the GUI thread; after Stop the call turns into nothing.
  Synchronize([this] {
    if (!stopping_.load() && changeEvent_) changeEvent_();
  });
}

void TspShellChangeThread::Execute() {
  auto watcher = std::make_unique<Watcher>();
  {
    const Options options = TakeOptions();
    if (!watcher->Open(options.directory, options.watchSubTree, options.flags)) return;
  }
  watching_.store(true);
  while (!Terminated()) {
    // Built anew on each pass, because a change of options replaces the watcher and with it the
    // descriptor.
    pollfd fds[2] = {{watcher->fd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Emptying the counter keeps the next poll from returning at once for a wake already dealt
    // with.
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
    }
    if (Terminated()) break;
    // One drain gives at most one report, however many events were queued.
    if ((fds[0].revents & POLLIN) && watcher->Drain()) ReportChange();
    bool changed = false;
    {
      std::lock_guard lock(optionsMutex_);
      changed = optionsChanged_;
    }
    if (changed) {
      const Options options = TakeOptions();
      // New options get a new inotify instance, and the assignment destroys the former one, which
      // closes its descriptor and so removes its watches.
      watcher = std::make_unique<Watcher>();
      if (!watcher->Open(options.directory, options.watchSubTree, options.flags)) break;
    }
  }
  watching_.store(false);
}

TspCustomShellChangeNotifier::TspCustomShellChangeNotifier(TComponent* owner)
    : TComponent(owner), filters_{nfFileNameChange, nfDirNameChange}, root_("/") {
  Start();
}

TspCustomShellChangeNotifier::~TspCustomShellChangeNotifier() {
  // The thread's destructor stops it and joins it (running a pending Synchronize meanwhile,
  // which the stop turns into nothing).
  thread_.reset();
}

void TspCustomShellChangeNotifier::Start() {
  // Without a handler there is nobody to tell, so no thread is made; SetOnChange calls this again
  // when a handler arrives.
  if (!onChange_ || thread_) return;
  auto thread = std::make_unique<TspShellChangeThread>(onChange_);
  thread->SetDirectoryOptions(root_, watchSubTree_, NotifyFiltersToFlags(filters_));
  thread->Start();
  thread_ = std::move(thread);
}

void TspCustomShellChangeNotifier::Change() {
  // Before the thread exists the values just stay in the members, and Start passes them on.
  if (thread_) thread_->SetDirectoryOptions(root_, watchSubTree_, NotifyFiltersToFlags(filters_));
}

void TspCustomShellChangeNotifier::SetRoot(const std::string& value) {
  if (SameText(value, root_)) return;
  root_ = value;
  Change();
}

void TspCustomShellChangeNotifier::SetNotifyFilters(TNotifyFilters value) {
  filters_ = value;
  Change();
}

void TspCustomShellChangeNotifier::SetWatchSubTree(bool value) {
  watchSubTree_ = value;
  Change();
}

void TspCustomShellChangeNotifier::SetOnChange(TThreadMethod value) {
  onChange_ = std::move(value);
  // A running thread is kept and gets the new handler. An empty handler does not end it:
  // ReportChange checks before calling.
  if (thread_)
    thread_->SetChangeEvent(onChange_);
  else
    Start();
}
