// Parsing, querying, editing and writing INI documents.
#include "win32/IniDocument.h"

#include <charconv>
#include <cmath>

#include "win32/StoredFile.h"

namespace platform {

// Turns INI text into an ordered list of sections and lines, answers lookups on it, edits it and
// writes it back as text. Lines before the first header go to preamble_, the others to their
// section, and text that is not a key stays in place as a plain line. index_ maps a case-folded
// section name to a position in sections_, so whatever adds or removes a section has to update
// both. Lookups and edits go through that index, then scan the section's lines in file order.
// Names and values are stored without outer blanks, which this trimming of spaces and tabs
// provides.
std::string_view TrimBlanks(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

// Accepts an optional sign, then decimal digits or hexadecimal after "$" or "0x". The whole text
// must be a number: "12abc", a lone "-" and "0x" all give nullopt, and blanks are not skipped
// here.
std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // Stopping before the end means trailing characters. A number too big for 64 bits arrives here
  // as an error, so the range checks below can rely on magnitude.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (base == 16) {
    // Hexadecimal is read as a 32-bit pattern, so "$FFFFFFFF" gives -1 instead of being out of
    // range.
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    auto value = std::int32_t(std::uint32_t(magnitude));
    // Negating in unsigned arithmetic avoids signed overflow for $80000000; "-$1" gives -1.
    return negative ? std::int32_t(0u - std::uint32_t(value)) : value;
  }
  if (negative) {
    // The negative side reaches one further than the positive: "-2147483648" is accepted,
    // "2147483648" is not. Negation is done in 64 bits because 2147483648 does not fit in an
    // int32.
    if (magnitude > 2147483648ull) return std::nullopt;
    return std::int32_t(-std::int64_t(magnitude));
  }
  if (magnitude > 2147483647ull) return std::nullopt;
  return std::int32_t(magnitude);
}

std::optional<double> ParseIniFloat(std::string_view text) {
  std::string copy(TrimBlanks(text));
  if (copy.empty()) return std::nullopt;
  // Either a point or a comma may be the decimal sign, so "1,5" is 1.5. Text with both, such as
  // "1.234,5", is ambiguous and refused.
  if (copy.find('.') != std::string::npos && copy.find(',') != std::string::npos) return std::nullopt;
  for (char& c : copy) {
    if (c == ',') c = '.';
  }
  const char* begin = copy.data();
  // from_chars does not accept a leading plus, so it is stepped over.
  if (*begin == '+') ++begin;
  double value = 0;
  auto [end, error] = std::from_chars(begin, copy.data() + copy.size(), value, std::chars_format::general);
  // "1,2,3" has become "1.2.3" and fails here, since parsing stops at the second point. Infinities
  // and NaN, which from_chars can read, are refused as well.
  if (error != std::errc() || end != copy.data() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// to_chars without a precision writes the shortest text that reads back as the same double, with a
// point whatever the locale.
std::string FormatIniFloat(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

IniDocument::LoadStatus IniDocument::LoadFile(const std::string& path, FileRefusal* error) {
  // Clearing first leaves the document empty when the file is missing or refused, so no earlier
  // contents survive a failed load. The error is filled in only for a refusal.
  Clear();
  StoredFileText file = ReadStoredFile(path, kStoredTextLimit);
  if (file.state == StoredFileState::Missing) return LoadStatus::NotFound;
  if (file.state == StoredFileState::Refused) {
    if (error) *error = file.why;
    return LoadStatus::Unreadable;
  }
  Parse(file.text);
  return LoadStatus::Loaded;
}

void IniDocument::Parse(std::string_view text) {
  Clear();
  // With the byte-order mark left in, a header on the first line would not begin with "[" and
  // would be kept as plain text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end;
    // CR LF counts as one line end; a lone CR or a lone LF ends a line too.
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;

    std::string_view line = TrimBlanks(raw);
    if (line.empty()) continue;
    if (line.front() == '[') {
      std::string_view name = line.substr(1);
      // Text after the "]" is dropped, and a header without "]" takes the rest of the line as its
      // name.
      name = TrimBlanks(name.substr(0, name.find(']')));
      // A repeated header continues the section already there, so both blocks become one at the
      // position of the first.
      if (Section* existing = FindSection(name)) {
        current = existing;
      } else {
        sections_.push_back({std::string(name), {}});
        index_.emplace(FoldCase(name), sections_.size() - 1);
        // push_back may move the sections, so the pointer is taken again from the vector after
        // each addition.
        current = &sections_.back();
      }
      continue;
    }
    Line entry;
    size_t equals = line.find('=');
    // A key needs a name before the first "=". Thus "a=b=c" is key "a" with value "b=c", while
    // ";a=b" and "=b" are kept whole as plain lines.
    if (line.front() != ';' && equals != std::string_view::npos && !TrimBlanks(line.substr(0, equals)).empty()) {
      entry.isKey = true;
      entry.key = std::string(TrimBlanks(line.substr(0, equals)));
      entry.value = std::string(TrimBlanks(line.substr(equals + 1)));
    } else {
      entry.value = std::string(line);
    }
    (current ? current->lines : preamble_).push_back(std::move(entry));
  }
}

// Output is normalised, not byte for byte what was parsed: every line ends in CR LF, blanks around
// "=" are gone, and blank lines do not return.
std::string IniDocument::Serialize() const {
  std::string out;
  auto writeLines = [&out](const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      if (line.isKey) out.append(line.key).append("=");
      out.append(line.value).append("\r\n");
    }
  };
  writeLines(preamble_);
  for (const Section& section : sections_) {
    out.append("[").append(section.name).append("]\r\n");
    writeLines(section.lines);
  }
  // A first line that itself starts with the byte-order mark (it stood after a blank line, which
  // is not kept) would lose the mark when read back: a mark of its own keeps it.
  if (out.compare(0, 3, "\xEF\xBB\xBF") == 0) out.insert(0, "\xEF\xBB\xBF");
  return out;
}

void IniDocument::Clear() {
  preamble_.clear();
  sections_.clear();
  index_.clear();
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
  auto found = index_.find(FoldCase(name));
  return found == index_.end() ? nullptr : &sections_[found->second];
}

// The pointer is good only until sections_ grows or shrinks; use it before adding or deleting a
// section.
IniDocument::Section* IniDocument::FindSection(std::string_view name) {
  auto found = index_.find(FoldCase(name));
  return found == index_.end() ? nullptr : &sections_[found->second];
}

void IniDocument::Reindex() {
  index_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) index_.emplace(FoldCase(sections_[i].name), i);
}

// The first matching key wins when a section holds duplicates. A key written as "key=" gives an
// empty string, which is distinct from nullopt for a missing key or section.
std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (!found) return std::nullopt;
  for (const Line& line : found->lines) {
    if (line.isKey && EqualsIgnoreCase(line.key, key)) return line.value;
  }
  return std::nullopt;
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& section : sections_) names.push_back(section.name);
  return names;
}

// Duplicate keys are listed as often as they occur, in file order; an unknown section gives an
// empty list.
std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* found = FindSection(section)) {
    for (const Line& line : found->lines) {
      if (line.isKey) names.push_back(line.key);
    }
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> IniDocument::Entries(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  if (const Section* found = FindSection(section)) {
    for (const Line& line : found->lines) {
      if (line.isKey) entries.emplace_back(line.key, line.value);
    }
  }
  return entries;
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

// A section holding nothing but comments or other plain lines counts as having no keys.
bool IniDocument::SectionHasKeys(std::string_view section) const {
  const Section* found = FindSection(section);
  if (!found) return false;
  for (const Line& line : found->lines) {
    if (line.isKey) return true;
  }
  return false;
}

// Does not check its arguments: the IsValid functions have to be asked first, or the written text
// may parse back differently.
void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  Section* found = FindSection(section);
  if (!found) {
    sections_.push_back({std::string(TrimBlanks(section)), {}});
    index_.emplace(FoldCase(TrimBlanks(section)), sections_.size() - 1);
    found = &sections_.back();
  }
  for (Line& line : found->lines) {
    if (line.isKey && EqualsIgnoreCase(line.key, key)) {
      // Only the first match changes, the same one Value reads. The key keeps its place and its
      // spelling.
      line.value = std::string(TrimBlanks(value));
      return;
    }
  }
  found->lines.push_back({std::string(TrimBlanks(key)), std::string(TrimBlanks(value)), true});
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  Section* found = FindSection(section);
  if (!found) return false;
  auto& lines = found->lines;
  // Every duplicate goes, because a remaining one would become the value that Value finds.
  auto removed = std::erase_if(lines, [&](const Line& line) { return line.isKey && EqualsIgnoreCase(line.key, key); });
  return removed > 0;
}

bool IniDocument::DeleteSection(std::string_view section) {
  auto found = index_.find(FoldCase(section));
  if (found == index_.end()) return false;
  sections_.erase(sections_.begin() + std::ptrdiff_t(found->second));
  // Erasing shifts each later section down by one, so the stored positions have to be rebuilt.
  Reindex();
  return true;
}

// A "]" would end the header early when read back, and a line break would split it.
bool IniDocument::IsValidSectionName(std::string_view name) {
  return !TrimBlanks(name).empty() && name.find_first_of("]\r\n") == std::string_view::npos;
}

// A leading "[" would read back as a header, a leading ";" as a comment, and "=" would cut the
// name short.
bool IniDocument::IsValidKeyName(std::string_view name) {
  std::string_view trimmed = TrimBlanks(name);
  return !trimmed.empty() && trimmed.front() != '[' && trimmed.front() != ';' &&
         name.find_first_of("=\r\n") == std::string_view::npos;
}

// "=" is allowed, since parsing splits at the first one only.
bool IniDocument::IsValidValue(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

}  // namespace platform
