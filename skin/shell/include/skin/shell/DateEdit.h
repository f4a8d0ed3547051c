// The date edit: a skinned button edit whose mask follows the locale's short date format, whose
// typed characters are checked against the date's parts, and whose button drops down a month
// calendar (TspPopupCalendar) under or above it; a day chosen there is taken into the edit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skin/boxctrls/SkinEdit.h"
#include "skin/shell/MonthCalendar.h"

class TTimer;

// The dropped-down calendar: a popup that never takes the activation.
class TspPopupCalendar : public TspSkinMonthCalendar {
 public:
  explicit TspPopupCalendar(TComponent* owner);

  // The window that owns the popup (the edit's form), so that it stays above it.
  TWinControl* OwnerWindow = nullptr;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
};

namespace spDateText {
// The locale's layout of a date: its parts in order, which is the day, month and year (1-based,
// 1 when not found), and whether the month is written as a name.
struct Layout {
  std::string parts[3];
  int day = 1, month = 1, year = 1;
  bool monthNames = false;
};
// From the text of 31 December 9999 in the locale's short date format.
Layout ReadLayout();
// The mask for the layout: "!" + the parts as placeholders, "/" between them, ";1; ".
std::string DateMask();
// Whether a candidate text with blanks could still become a date.
bool IsValidPartialText(const std::string& text);
// Whether the text is a complete date in the layout (no blank, parts within their ranges).
bool IsValidText(const std::string& text);
// The name of month `m` (1..12) as the locale writes it in a date; empty for numeric months.
std::string MonthName(int m);
}  // namespace spDateText

class TspSkinDateEdit : public TspSkinCustomEdit {
 public:
  explicit TspSkinDateEdit(TComponent* owner);
  ~TspSkinDateEdit() override;

  TDateTime Date() const;
  // Sets the calendar and, unless loading or following the calendar by TodayDefault, the text;
  // OnDateChange fires.
  void SetDate(TDateTime value);
  bool TodayDefault() const { return todayDefault_; }
  void SetTodayDefault(bool value);
  bool CalendarAlphaBlend = false;
  std::uint8_t CalendarAlphaBlendValue = 0;
  bool CalendarAlphaBlendAnimation = false;
  int CalendarWidth() const;
  void SetCalendarWidth(int value);
  int CalendarHeight() const;
  void SetCalendarHeight(int value);
  TFont* CalendarFont() const;
  void SetCalendarFont(const TFont* value);
  bool CalendarBoldDays() const;
  void SetCalendarBoldDays(bool value);
  bool CalendarUseSkinFont() const;
  void SetCalendarUseSkinFont(bool value);
  std::string CalendarSkinDataName() const;
  void SetCalendarSkinDataName(const std::string& value);
  TspDaysOfWeek FirstDayOfWeek() const;
  void SetFirstDayOfWeek(TspDaysOfWeek value);
  TNotifyEvent OnDateChange;

  TspPopupCalendar* Calendar() const { return calendar_; }
  bool CalendarShown() const;
  // True while the fade-in runs.
  bool Fading() const;
  bool IsDateInput();
  void DropDown();
  void CloseUp(bool AcceptChanges);
  // The key filter bound to OnKeyPress: a character that would make the date impossible goes.
  void FilterKey(char32_t& key);

  // An incomplete date is kept as it stands: the check never reports.
  void ValidateEdit() override {}
  void Dispatch(TMessage& message) override;

 protected:
  void Loaded() override;
  void Change() override;

 private:
  void ButtonClick();
  void CheckValidDate();
  void WriteDateText();
  void FadeStep();
  void StopFade();

  TspPopupCalendar* calendar_ = nullptr;  // owned by the edit as a component
  std::unique_ptr<TTimer> fadeTimer_;
  int fadeAlpha_ = 0;
  bool todayDefault_ = false;
  bool internalUpdate_ = false;
  TDateTime savedDate_ = 0;
};
