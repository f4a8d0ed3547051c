// The time edit: its three mask layouts, the digit filter that keeps a valid time, and the time as
// text or milliseconds.
#include "skin/boxctrls/TimeEdit.h"

#include <algorithm>
#include <cstdio>

#include "vcl/SysUtils.h"

namespace {

// Edits a time as fixed-width masked text, and converts it to and from separate parts or
// milliseconds. The text is the only store of the time: readers cut it at 1-based positions, hours
// at 1, minutes at 4, seconds at 7 and milliseconds at 10, and Format writes the same places.
// FilterKey tests a key against the text it would produce. The masks are indexed by Layout, so
// their order must match the enum.
constexpr const char* kMasks[] = {"!90:00;1; ", "!90:00:00;1; ", "!90:00:00.000;1; "};

char Separator() { return FormatSettings().TimeSeparator; }

// Pads but does not cut: 7 in three digits gives "007", while 100 in two digits stays "100" and
// would shift the parts behind it.
std::string Padded(int value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
  return buffer;
}

}  // namespace

TspSkinTimeEdit::TspSkinTimeEdit(TComponent* owner) : TspSkinMaskEdit(owner) {
  SetEditMask(kMasks[1]);
  SetText(Format(Layout::Seconds, 0, 0, 0, 0));
  OnKeyPress = [this](TObject*, char32_t& key) { FilterKey(key); };
}

std::string TspSkinTimeEdit::Format(Layout layout, int hours, int minutes, int seconds, int milliseconds) const {
  std::string text = Padded(hours, 2) + Separator() + Padded(minutes, 2);
  if (layout != Layout::HoursMinutes) text += Separator() + Padded(seconds, 2);
  if (layout == Layout::Milliseconds) text += "." + Padded(milliseconds, 3);
  return text;
}

// Resets the time to zero; the mask goes in first so that the new text meets the layout it was
// written for.
void TspSkinTimeEdit::SetLayout(Layout layout) {
  SetEditMask(kMasks[int(layout)]);
  SetText(Format(layout, 0, 0, 0, 0));
}

void TspSkinTimeEdit::SetShowSeconds(bool value) {
  // An unchanged value must return here, because SetLayout would wipe the time entered so far.
  if (value == showSeconds_) return;
  showSeconds_ = value;
  if (!value) SetLayout(Layout::HoursMinutes);
  else SetLayout(showMilliseconds_ ? Layout::Milliseconds : Layout::Seconds);
}

void TspSkinTimeEdit::SetShowMilliseconds(bool value) {
  if (value == showMilliseconds_) return;
  showMilliseconds_ = value;
  // Off always returns to seconds, whatever ShowSeconds says.
  SetLayout(value ? Layout::Milliseconds : Layout::Seconds);
}

// Reads a part by its 1-based position. A start past the end fails before substr could throw, and
// a refused part leaves value as it was.
bool TspSkinTimeEdit::Part(const std::string& text, int position, int length, int& value) {
  if (position - 1 >= int(text.size())) return false;
  std::string part = text.substr(std::size_t(position - 1), std::size_t(length));
  // Blanks of the mask count as zeros, so "1 " reads as 10, not 1.
  std::replace(part.begin(), part.end(), ' ', '0');
  if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return TryStrToInt(part, value);
}

bool TspSkinTimeEdit::IsValidTime(int hours, int minutes, int seconds, int milliseconds) {
  // 24:00:00.000 is accepted as the end of the day; anything later, such as 24:00:01, is not.
  if (hours == 24 && minutes == 0 && seconds == 0 && milliseconds == 0) return true;
  return hours >= 0 && hours <= 23 && minutes >= 0 && minutes < 60 && seconds >= 0 && seconds < 60 &&
         milliseconds >= 0 && milliseconds < 1000;
}

void TspSkinTimeEdit::SetTime(const std::string& value) {
  int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
  // The characters between the parts are not looked at. One unreadable shown part turns the whole
  // time into zeros.
  const bool read = Part(value, 1, 2, hours) && Part(value, 4, 2, minutes) &&
                    (!showSeconds_ || Part(value, 7, 2, seconds)) &&
                    (!showMilliseconds_ || Part(value, 10, 3, milliseconds));
  const Layout layout =
      showMilliseconds_ ? Layout::Milliseconds : showSeconds_ ? Layout::Seconds : Layout::HoursMinutes;
  SetText(read ? Format(layout, hours, minutes, seconds, milliseconds) : Format(layout, 0, 0, 0, 0));
}

int TspSkinTimeEdit::GetMilliseconds() {
  const std::string text = Text();
  int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
  if (!Part(text, 1, 2, hours) || !Part(text, 4, 2, minutes)) return 0;
  if (showSeconds_ && !Part(text, 7, 2, seconds)) return 0;
  if (showMilliseconds_ && !Part(text, 10, 3, milliseconds)) return 0;
  // 01:02:03.004 gives 62 minutes, 3723 seconds and then 3723004. Even 99:99:99.999 gives
  // 362439999, which fits an int.
  return ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

void TspSkinTimeEdit::SetMilliseconds(int value) {
  // The reverse of the sum in GetMilliseconds: 3723004 splits into 1, 62 % 60 = 2, 3723 % 60 = 3
  // and 4.
  SetText(Format(Layout::Milliseconds, value / 3600000, value / 60000 % 60, value / 1000 % 60, value % 1000));
}

// Reads each part on its own, so a bad one does not spoil the others as it does in
// GetMilliseconds. Each is capped: 75 minutes come out as 59.
void TspSkinTimeEdit::DecodeTime(int& hours, int& minutes, int& seconds, int& milliseconds) {
  const std::string text = Text();
  // A part with a stray character reads as zero.
  const auto sound = [&text](int position, int length, bool shown) {
    int value = 0;
    if (shown) Part(text, position, length, value);
    return value;
  };
  hours = std::min(sound(1, 2, true), 23);
  minutes = std::min(sound(4, 2, true), 59);
  seconds = std::min(sound(7, 2, showSeconds_), 59);
  milliseconds = std::min(sound(10, 3, showMilliseconds_), 999);
}

void TspSkinTimeEdit::EncodeTime(int hours, int minutes, int seconds, int milliseconds) {
  // An invalid time leaves the present text alone.
  if (!IsValidTime(hours, minutes, seconds, milliseconds)) return;
  const Layout layout =
      showMilliseconds_ ? Layout::Milliseconds : showSeconds_ ? Layout::Seconds : Layout::HoursMinutes;
  SetText(Format(layout, hours, minutes, seconds, milliseconds));
}

// Tries the key on a copy of the text and sets it to 0 when the result is no valid time. With
// "12:30:00" and the caret at 0, a 2 gives 22:30:00 and passes; a 3 gives 32:30:00 and is dropped.
void TspSkinTimeEdit::FilterKey(char32_t& key) {
  // Enter and Backspace pass unchecked.
  if (key == 13 || key == 8) return;
  // A digit typed over a selection replaces its first character only.
  if (HandleAllocated() && SelLength() > 1) SetSelLength(1);
  std::string text = Text();
  const int caret = HandleAllocated() ? SelStart() : 0;
  // Other keys leave the copy unchanged, so they pass or fail with the text as it stands.
  if (key >= U'0' && key <= U'9' && caret >= 0 && caret < int(text.size())) text[std::size_t(caret)] = char(key);
  int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
  const bool read = Part(text, 1, 2, hours) && Part(text, 4, 2, minutes) &&
                    (!showSeconds_ || Part(text, 7, 2, seconds)) &&
                    (!showMilliseconds_ || Part(text, 10, 3, milliseconds));
  if (!read || !IsValidTime(hours, minutes, seconds, milliseconds)) key = 0;
}
