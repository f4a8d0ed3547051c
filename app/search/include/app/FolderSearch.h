// The folder search behind "Add Folder": a worker thread walks the folders (depth first, the last
// subfolder found searched next) and reports each folder it enters and each file whose extension
// is one of the masks' to a callback, which runs on the GUI thread through Synchronize.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vcl/FindFiles.h"
#include "vcl/Thread.h"

namespace tarnwick {

// One found file.
struct SearchResultItem {
  std::string path;  // folder and name
  std::string name;
  std::int64_t size = 0;
  std::int64_t time = 0;  // the packed modification date and time
  int attributes = 0;

  bool operator==(const SearchResultItem&) const = default;
};

// One condition on a found file; the dialog passes none.
class SearchLimit {
 public:
  virtual ~SearchLimit() = default;
  virtual bool Accepts(const SearchResultItem& item) const = 0;
};

// What the search tells its owner, on the GUI thread; nothing by default.
class SearchCallBackBase {
 public:
  virtual ~SearchCallBackBase() = default;
  virtual void FileFound(const std::string& path) {}
  virtual void FolderEntered(const std::string& path) {}
};

// A search's file types: the "File Type" entries with the masks each searches.
struct VideoFileType {
  const char* text;
  const char* masks;  // separated by ";"
};
const std::vector<VideoFileType>& VideoFileTypes();

class TSearchFileThread : public TThread {
 public:
  // Created suspended. `masks` and `folders` are lists separated by ";"; each folder gets a
  // trailing "/" and equal folders are searched once. The callback, results and limits are the
  // owner's and must outlive the thread.
  TSearchFileThread(SearchCallBackBase* callback, bool includeSubfolders, const std::string& folders,
                    const std::string& masks, std::vector<SearchResultItem>* results,
                    const std::vector<const SearchLimit*>* limits);

  // The folders still to search, last first (tests read it before the thread starts).
  const std::vector<std::string>& PendingFolders() const { return stack_; }

 protected:
  void Execute() override;

 private:
  // Each runs on the GUI thread while the worker waits; after termination they report nothing.
  void SyncFolder();
  void SyncFoundFile();
  bool OnStack(const std::string& folder) const;
  void SearchFolder(const std::string& folder);
  static std::vector<TSearchRec> List(const std::string& folder, const std::string& mask);

  SearchCallBackBase* callback_;
  bool includeSubfolders_;
  std::vector<std::string> stack_;
  int top_ = -1;  // the index of the last pending folder
  std::vector<std::string> masks_;
  std::string current_;
  std::vector<SearchResultItem>* results_;
  const std::vector<const SearchLimit*>* limits_;
  SearchResultItem item_;
};

// A search as its owner holds it.
class SearchFile {
 public:
  virtual ~SearchFile() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

// Owns its thread: Start ends and replaces a running one, Stop asks it to end (reports after it
// are dropped), and the destructor ends and joins it without firing the termination event.
class SearchFileMultithread : public SearchFile {
 public:
  SearchFileMultithread(SearchCallBackBase* callback, std::string masks, std::string folders,
                        std::vector<const SearchLimit*> limits, bool includeSubfolders,
                        std::vector<SearchResultItem>* results);
  ~SearchFileMultithread() override;

  void Start() override;
  void Stop() override;
  // Runs on the GUI thread once the thread has ended by itself or after Stop.
  TNotifyEvent OnTerminate;
  // Whether a thread exists and has not ended.
  bool Running() const;

 private:
  void EndThread();

  SearchCallBackBase* callback_;
  std::string masks_;
  std::string folders_;
  std::vector<const SearchLimit*> limits_;
  bool includeSubfolders_;
  std::vector<SearchResultItem>* results_;
  std::unique_ptr<TSearchFileThread> thread_;
};

}  // namespace tarnwick
