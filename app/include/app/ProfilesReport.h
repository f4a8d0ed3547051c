// What the profiles folder (and the remembered settings file) gave to say at start-up, in one
// message: each file with its path and what was wrong, each reason once, and a long list cut to
// what a message box shows with the number of files left out said.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/ProfileManager.h"

namespace tarnwick {

// The most lines one list of files takes in the message; the files beyond are counted, not named
// (each is named on standard error by the scan).
inline constexpr std::size_t kReportListLines = 16;

class ProfilesReport {
 public:
  explicit ProfilesReport(std::string folder) : folder_(std::move(folder)) {}

  // A paragraph of its own; `trouble` gives the message its warning icon.
  void Add(std::string paragraph, bool trouble = true);
  void AddSkipped(const std::vector<TProfileManager::SkippedFile>& skipped);
  void AddRenamed(const std::vector<TProfileManager::RenamedFile>& renamed);
  void AddStockProfiles(const std::vector<TProfileManager::StockProfile>& stock);

  bool Empty() const { return paragraphs_.empty(); }
  bool Trouble() const { return trouble_; }
  std::string Text() const;

 private:
  std::string folder_;
  std::vector<std::string> paragraphs_;
  bool trouble_ = false;
};

// Lines of `path: reason` for the files, grouped by reason in the order the reasons first come:
// a reason of one file stands after it; one of several files heads them once with their number.
// At most `lines` lines: when all do not fit, each reason keeps its line (as many as fit), the
// files of the reasons of several share the others, and the last says how many are not named.
std::string FilesByReason(const std::vector<std::pair<std::string, std::string>>& files,
                          std::size_t lines = kReportListLines);

// "A", "A or B", "A, B or C" with `last` ("or", "and") before the last word.
std::string JoinedWords(const std::vector<std::string>& words, const char* last);

// The formats by the profile editor's page names: "MPEG1/2", "AVI or FLV", "AVI, MP4 or FLV".
std::string FormatsText(const std::vector<TProfileFormat>& formats);

// What the profile editor says when deleting the last profile of a format put its stock profile back.
std::string StockProfileBackText(const TProfileManager::StockProfile& stock, const std::string& folder);

}  // namespace tarnwick
