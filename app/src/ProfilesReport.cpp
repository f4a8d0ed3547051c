// The start-up message about the profiles folder: skipped, renamed and put-back profiles.
#include "app/ProfilesReport.h"

#include <algorithm>
#include <utility>

#include "app/OutputFormats.h"

namespace tarnwick {

namespace {

// Collects what happened to the profile files at start-up and words it as one message of
// paragraphs. The Add methods turn the profile manager's lists into paragraphs, Text joins them
// with blank lines, and a single flag notes whether any of them was trouble. Long lists go through
// FilesByReason, which groups files sharing a reason and limits the number of lines. Formats are
// named by their sheet caption, or "?" when the format table has no row for them.
std::string PageName(TProfileFormat format) {
  const OutputFormatInfo* row = OutputFormatOf(format);
  return row ? row->sheetCaption : "?";
}

std::string FilesCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

}  // namespace

// The last word is joined by `last`, the others by commas: A, B, C with "or" gives "A, B or C".
// One word comes back alone, and an empty list gives an empty text.
std::string JoinedWords(const std::vector<std::string>& words, const char* last) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? std::string(" ") + last + " " : ", ";
    text += words[i];
  }
  return text;
}

// Each pair is a path and its reason. Say one reason has five files and two others have one each:
// that needs 6 + 1 + 1 = 8 lines. With a limit of 5, one line is kept for the count, three go to
// the reasons and one names a file, so the text ends with "...and 4 more files".
std::string FilesByReason(const std::vector<std::pair<std::string, std::string>>& files, std::size_t lines) {
  struct Group {
    std::string reason;
    std::vector<std::string> paths;
  };
  std::vector<Group> groups;
  for (const auto& file : files) {
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.reason == file.second; });
    // Inserting may move the vector's storage, so the iterator is taken anew from insert. Groups
    // stay in the order their reasons were first met.
    if (group == groups.end()) group = groups.insert(groups.end(), Group{file.second, {}});
    group->paths.push_back(file.first);
  }
  std::size_t whole = 0;
  // A reason with one file shares a line with its path; otherwise there is a heading plus a line
  // for each file.
  for (const Group& group : groups) whole += group.paths.size() == 1 ? 1 : 1 + group.paths.size();
  // Every reason gets its line while there is room for them all; the files of the reasons of
  // several share what is left, one line being kept to count those not named.
  const bool cut = whole > lines;
  // The test for zero keeps the unsigned subtraction from wrapping round.
  std::size_t room = cut ? (lines > 0 ? lines - 1 : 0) : whole;
  const std::size_t shownGroups = std::min(groups.size(), room);
  room -= shownGroups;
  std::string text;
  const auto line = [&text](const std::string& part) { text += (text.empty() ? "" : "\n") + part; };
  std::size_t named = 0;
  for (std::size_t g = 0; g < shownGroups; ++g) {
    const Group& group = groups[g];
    if (group.paths.size() == 1) {
      line(group.paths.front() + ": " + group.reason);
      ++named;
      continue;
    }
    line(group.reason + " (" + FilesCount(group.paths.size()) + "):");
    // `room` is shared by all groups, so earlier reasons use it up first and later ones may show
    // only their heading.
    for (std::size_t i = 0; i < group.paths.size() && room > 0; ++i, --room) {
      line("    " + group.paths[i]);
      ++named;
    }
  }
  // Counts the files of groups that got no line at all as well as those cut from a shown group.
  if (const std::size_t more = files.size() - named; more > 0)
    line("...and " + std::to_string(more) + (more == 1 ? " more file" : " more files") + ", not named here.");
  return text;
}

std::string FormatsText(const std::vector<TProfileFormat>& formats) {
  std::vector<std::string> names;
  for (TProfileFormat format : formats) names.push_back(PageName(format));
  return JoinedWords(names, "or");
}

void ProfilesReport::Add(std::string paragraph, bool trouble) {
  paragraphs_.push_back(std::move(paragraph));
  // Once set, the flag stays set: a later harmless paragraph does not clear it.
  trouble_ = trouble_ || trouble;
}

void ProfilesReport::AddSkipped(const std::vector<TProfileManager::SkippedFile>& skipped) {
  if (skipped.empty()) return;
  std::vector<std::pair<std::string, std::string>> files;
  for (const TProfileManager::SkippedFile& file : skipped) files.emplace_back(file.path, file.reason);
  Add((skipped.size() == 1 ? "A profile file was skipped and is not listed:\n\n"
                           : "Some profile files were skipped and are not listed:\n\n") +
      FilesByReason(files));
}

void ProfilesReport::AddRenamed(const std::vector<TProfileManager::RenamedFile>& renamed) {
  if (renamed.size() == 1) {
    Add("The profile file " + renamed.front().path + " gives its profile no name: it is listed as \"" +
        renamed.front().name + "\".");
    return;
  }
  if (renamed.empty()) return;
  std::vector<std::pair<std::string, std::string>> files;
  // The quoted name serves as the reason, so files that were given the same name are grouped under
  // it.
  for (const TProfileManager::RenamedFile& file : renamed) files.emplace_back(file.path, "\"" + file.name + "\"");
  Add("Some profile files give their profile no name: each is listed under the name of its file.\n\n" +
      FilesByReason(files));
}

// Writes one paragraph for each distinct notWritten text, so formats that share an outcome are
// named together. An empty list adds nothing.
void ProfilesReport::AddStockProfiles(const std::vector<TProfileManager::StockProfile>& stock) {
  // Those written, then those that could not be, by reason.
  std::vector<std::pair<std::string, std::vector<const TProfileManager::StockProfile*>>> groups;
  for (const TProfileManager::StockProfile& profile : stock) {
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == profile.notWritten; });
    if (group == groups.end()) group = groups.insert(groups.end(), {profile.notWritten, {}});
    group->second.push_back(&profile);
  }
  // Only the group with an empty reason, the profiles that were written, moves to the front; the
  // stable sort leaves the failures in the order they were met.
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first.empty() && !b.first.empty(); });
  for (const auto& [why, profiles] : groups) {
    std::vector<TProfileFormat> formats;
    for (const TProfileManager::StockProfile* profile : profiles) formats.push_back(profile->format);
    const bool one = profiles.size() == 1;
    std::string text = "There was no " + FormatsText(formats) + " profile";
    const std::string which = one ? "its default profile \"" + profiles.front()->name + "\"" : "their default profiles";
    if (why.empty()) {
      text += ": " + which + (one ? " is" : " are") + " put back in " + folder_ + ".";
    } else {
      text += ", and " + which + " could not be written to " + folder_ + " (" + why + "): " + (one ? "it is" : "they are") +
              " listed for this run only.";
    }
    Add(std::move(text));
  }
}

std::string ProfilesReport::Text() const {
  std::string text;
  for (const std::string& paragraph : paragraphs_) text += (text.empty() ? "" : "\n\n") + paragraph;
  return text;
}

// Worded for a profile put back after the last of its format went. An empty notWritten means the
// file was written, so its path is given; otherwise the text names the folder and the reason.
std::string StockProfileBackText(const TProfileManager::StockProfile& stock, const std::string& folder) {
  const std::string page = PageName(stock.format);
  std::string text = "That was the last " + page + " profile: its default profile \"" + stock.name + "\" is put back";
  if (stock.notWritten.empty()) return text + " in " + stock.path + ", so that " + page + " keeps a profile.";
  return text + " for this run, so that " + page + " keeps a profile; it could not be written to " + folder + " (" +
         stock.notWritten + ").";
}

}  // namespace tarnwick
