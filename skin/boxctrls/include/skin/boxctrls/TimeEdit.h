// The skinned time edit: a mask edit for a time of day to the minute, second or millisecond, in
// which typing can never leave an impossible time; read and written as text or as milliseconds
// since midnight.
#pragma once

#include <string>

#include "skin/boxctrls/MaskEdit.h"

class TspSkinTimeEdit : public TspSkinMaskEdit {
 public:
  explicit TspSkinTimeEdit(TComponent* owner);

  bool ShowSeconds() const { return showSeconds_; }
  // Off gives hours and minutes; on, milliseconds when shown, else seconds. The text is emptied.
  void SetShowSeconds(bool value);
  bool ShowMilliseconds() const { return showMilliseconds_; }
  // On gives the milliseconds layout, off the seconds one. The text is emptied.
  void SetShowMilliseconds(bool value);
  std::string GetTime() { return Text(); }
  // Writes the parts of `value` in the current layout; no range test.
  void SetTime(const std::string& value);
  // The time as milliseconds since midnight; 0 when a shown part is no number.
  int GetMilliseconds();
  // Written in the milliseconds layout's form whatever the layout; no range test.
  void SetMilliseconds(int value);
  // The parts of the text, each made sound and held within a day's range.
  void DecodeTime(int& hours, int& minutes, int& seconds, int& milliseconds);
  // A valid time is written in the current layout; anything else changes nothing.
  void EncodeTime(int hours, int minutes, int seconds, int milliseconds);
  static bool IsValidTime(int hours, int minutes, int seconds, int milliseconds);
  // The key filter bound to OnKeyPress: a digit that would make the time invalid goes.
  void FilterKey(char32_t& key);

  // An incomplete time is kept as it stands: the check never reports.
  void ValidateEdit() override {}

 private:
  enum class Layout { HoursMinutes, Seconds, Milliseconds };
  void SetLayout(Layout layout);
  std::string Format(Layout layout, int hours, int minutes, int seconds, int milliseconds) const;
  // The number at 1-based `position` of `length` characters of `text`, blanks read as '0'; false
  // when it is no number. A part the layout does not show reads 0.
  static bool Part(const std::string& text, int position, int length, int& value);

  bool showSeconds_ = true;
  bool showMilliseconds_ = false;
};
