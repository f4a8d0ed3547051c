// The date edit: the locale's date layout and mask, the per-key and complete-text checks, the text
// taken into the calendar, and the popup calendar's drop-down, placement, fade and closing.
#include "skin/shell/DateEdit.h"

#include <algorithm>

#include "skin/draw/PlatformChecks.h"
#include "vcl/ControlMessages.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"
#include "win32/Screen.h"
#include "win32/Utf8.h"
#include "win32/WindowRole.h"
#include "win32/Windows.h"

namespace {

// Opacity added on each timer step; a rise to 200 takes 20 steps, about a fifth of a second at the
// interval below.
constexpr int kCalendarFadeStep = 10;
// Window timers run at 10 ms at the finest.
constexpr unsigned kCalendarFadeInterval = 10;

// Read anew on each call, so a changed locale setting takes effect at once.
char Separator() { return FormatSettings().DateSeparator; }

// The three numbers of this date can be told apart in any order, and each is the largest its part
// may hold. The layout is read from it, and its parts also serve as upper limits in the checks.
std::string SampleDate() { return DateToStr(EncodeDate(9999, 12, 31)); }

// Every character a digit or the date separator (or, while typing, a blank).
bool DigitsOnly(const std::string& s, bool blankAllowed) {
  return std::all_of(s.begin(), s.end(), [&](char c) {
    return (c >= '0' && c <= '9') || c == Separator() || (blankAllowed && c == ' ');
  });
}

// The text's first three parts at the date separator; missing parts stay empty.
void SplitDate(const std::string& text, std::string (&parts)[3]) {
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    parts[i].clear();
    // A start beyond the end means that no parts are left; substr would throw there. "1/2" gives
    // "1", "2" and an empty part, and anything after a third separator is cut off by the search
    // for it.
    if (start > text.size()) continue;
    const std::size_t end = text.find(Separator(), start);
    parts[i] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() + 1 : end + 1;
  }
}

// A part of digits as a number; false for an empty part, anything else, or one too long.
bool PartValue(const std::string& part, int& value) {
  // Nine digits always fit an int, so the conversion cannot overflow. On failure the caller's
  // value is left untouched.
  if (part.empty() || part.size() > 9 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  value = std::stoi(part);
  return true;
}

bool HasBlank(const std::string& s) { return s.find(' ') != std::string::npos; }

// Pads 7 to "07" for two digits; a longer number is never cut.
std::string Padded(int value, std::size_t digits) {
  std::string text = std::to_string(value);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

// The month part's number: the first month whose name matches in any letter case, 1 when none.
int DecodeMonth(const std::string& text) {
  for (int m = 1; m <= 12; ++m)
    if (SameText(spDateText::MonthName(m), text)) return m;
  return 1;
}

// Needed beside DecodeMonth, whose answer of 1 does not tell January from an unknown name.
bool IsMonth(const std::string& text) {
  for (int m = 1; m <= 12; ++m)
    if (SameText(spDateText::MonthName(m), text)) return true;
  return false;
}

}  // namespace

// --- the locale's layout ---------------------------------------------------------------------

spDateText::Layout spDateText::ReadLayout() {
  // Positions count from 1, so users of the layout subtract 1 to index the parts. "12/31/9999"
  // gives month 1, day 2, year 3. A part with anything but digits in it must be the month written
  // as a name.
  Layout layout;
  SplitDate(SampleDate(), layout.parts);
  for (int i = 0; i < 3; ++i) {
    const std::string& part = layout.parts[i];
    if (part.empty()) continue;
    if (!DigitsOnly(part, false)) {
      layout.month = i + 1;
      layout.monthNames = true;
    } else if (part == "12") {
      layout.month = i + 1;
    } else if (part == "31") {
      layout.day = i + 1;
    } else if (part == "99" || part == "9999") {
      layout.year = i + 1;
    }
  }
  return layout;
}

// For "12/31/9999" the result is "!99/99/0000;1; ". The 1 keeps the separators in the text, which
// SplitDate relies on, and the closing space makes unfilled places blanks, which is what HasBlank
// looks for.
std::string spDateText::DateMask() {
  const Layout layout = ReadLayout();
  std::string mask = "!";
  for (int i = 0; i < 3; ++i) {
    const char slot = i + 1 == layout.day ? '9' : i + 1 == layout.month ? (layout.monthNames ? 'L' : '9') : '0';
    if (i > 0) mask += '/';
    mask += std::string(layout.parts[i].size(), slot);
  }
  return mask + ";1; ";
}

// Formats the first day of the month and takes the part that is not digits, so the name is spelled
// exactly as the locale writes it in a date. With numeric months the result is empty.
std::string spDateText::MonthName(int m) {
  std::string parts[3];
  SplitDate(DateToStr(EncodeDate(9999, m, 1)), parts);
  for (const std::string& part : parts)
    if (!DigitsOnly(part, false)) return part;
  return {};
}

bool spDateText::IsValidPartialText(const std::string& candidate) {
  const Layout layout = ReadLayout();
  // Two copies are split: the one without blanks gives the values, the one with blanks shows which
  // parts are still unfinished.
  std::string stripped = candidate;
  stripped.erase(std::remove(stripped.begin(), stripped.end(), ' '), stripped.end());
  std::string parts[3], typed[3];
  SplitDate(stripped, parts);
  SplitDate(candidate, typed);
  // A month name not yet typed leaves only digits so far: that is no mismatch, or no key could
  // ever start a date in such a layout.
  const bool nameToCome = layout.monthNames && HasBlank(typed[layout.month - 1]);
  if (!nameToCome && DigitsOnly(SampleDate(), true) != DigitsOnly(stripped, true)) return false;
  const std::string& year = parts[layout.year - 1];
  const std::string& month = parts[layout.month - 1];
  const std::string& day = parts[layout.day - 1];
  int sampleYear = 0, value = 0;
  PartValue(layout.parts[layout.year - 1], sampleYear);
  // The sample's year is the limit, 99 or 9999 depending on the layout.
  const bool yearOk = PartValue(year, value) && value >= 0 && value <= sampleYear;
  bool monthOk = layout.monthNames;
  if (!monthOk && month.size() == 1) monthOk = month[0] >= '0' && month[0] < '2';
  if (!monthOk && month.size() > 1) monthOk = PartValue(month, value) && value > 0 && value <= 12;
  bool dayOk = false;
  if (day.size() == 1) dayOk = day[0] >= '0' && day[0] < '4';
  if (day.size() > 1) dayOk = PartValue(day, value) && value > 0 && value <= 31;
  // With no blanks left, every part has to hold. Before that only finished parts count: in a
  // month-first layout "13/  /    " fails on its month, while "1 /  /    " passes.
  if (!HasBlank(candidate)) return yearOk && monthOk && dayOk;
  // A part still being typed may hold anything so far.
  return (yearOk || HasBlank(typed[layout.year - 1])) && (monthOk || HasBlank(typed[layout.month - 1])) &&
         (dayOk || HasBlank(typed[layout.day - 1]));
}

// Checks shape and ranges only, not the length of the month, so 31 February passes here and is
// turned down by the conversion in CheckValidDate.
bool spDateText::IsValidText(const std::string& text) {
  if (HasBlank(text)) return false;
  const Layout layout = ReadLayout();
  // Both must be all digits or both contain a name; a numeric date does not fit a layout with
  // month names.
  if (DigitsOnly(SampleDate(), false) != DigitsOnly(text, false)) return false;
  std::string parts[3];
  SplitDate(text, parts);
  if (parts[0].empty() || parts[1].empty() || parts[2].empty()) return false;
  int year = 0, day = 0, sampleYear = 0;
  if (!PartValue(parts[layout.year - 1], year)) return false;
  PartValue(layout.parts[layout.year - 1], sampleYear);
  // Year 0 exists only as a two-digit year.
  if (year == 0 && layout.parts[layout.year - 1].size() != 2) return false;
  if (layout.monthNames) {
    const std::string& month = parts[layout.month - 1];
    // The name must be as long as the sample's, since the mask has a fixed number of letter
    // places.
    if (month.size() != layout.parts[layout.month - 1].size() || !IsMonth(month)) return false;
    return PartValue(parts[layout.day - 1], day) && day > 0 && day <= 31 && year <= sampleYear;
  }
  int month = 0;
  if (!PartValue(parts[layout.month - 1], month) || !PartValue(parts[layout.day - 1], day)) return false;
  if (month <= 0 || day <= 0) return false;
  for (int i = 0; i < 3; ++i) {
    int value = 0, limit = 0;
    // Each part is held against the same part of the sample date, which gives 12, 31 and 99 or
    // 9999 wherever they stand.
    if (!PartValue(parts[i], value) || !PartValue(layout.parts[i], limit) || value > limit) return false;
  }
  return true;
}

// --- TspPopupCalendar --------------------------------------------------------------------------

TspPopupCalendar::TspPopupCalendar(TComponent* owner) : TspSkinMonthCalendar(owner) {
  IncludeControlStyle(csNoDesignVisible);
  IncludeControlStyle(csReplicatable);
}

void TspPopupCalendar::CreateParams(TCreateParams& params) {
  TspSkinMonthCalendar::CreateParams(params);
  // Assigned rather than added, so the child style set by the base is dropped and the calendar can
  // reach beyond the form. The tool window style keeps it off the taskbar.
  params.Style = WS_POPUP;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.WindowClass.style = CS_SAVEBITS | CS_DROPSHADOW;
  params.Role = WindowRole::DropDownList;
  TCustomForm* form = OwnerWindow ? GetParentForm(OwnerWindow) : nullptr;
  // For a pop-up window this is the owner, above which Windows keeps it. The form's handle is used
  // only if it already exists, so that asking for it does not create the window here.
  params.WndParent = form && form->HandleAllocated() ? form->Handle() : nullptr;
}

void TspPopupCalendar::Dispatch(TMessage& message) {
  if (message.Msg == WM_MOUSEACTIVATE) {
    // A click on the pop-up leaves the edit's form active, so the edit keeps the focus while the
    // user picks a day.
    message.Result = MA_NOACTIVATE;
    return;
  }
  TspSkinMonthCalendar::Dispatch(message);
}

// --- TspSkinDateEdit ---------------------------------------------------------------------------

TspSkinDateEdit::TspSkinDateEdit(TComponent* owner)
    : TspSkinCustomEdit(owner), fadeTimer_(std::make_unique<TTimer>(nullptr)) {
  SetEditMask(spDateText::DateMask());
  SetButtonMode(true);
  SkinDataName = "buttonedit";
  calendar_ = new TspPopupCalendar(this);
  calendar_->OwnerWindow = this;
  // Goes to the calendar directly, so no text is written and no event fires. DropDown takes a date
  // of 0 as none chosen yet.
  calendar_->SetDate(0);
  calendar_->SetVisible(false);
  calendar_->OnNumberClick = [this](TObject*) { CloseUp(true); };
  OnButtonClick = [this](TObject*) { ButtonClick(); };
  // A press inside the calendar must not close it, or it would be gone before the day click could
  // be accepted. Any other cause closes it and discards the choice.
  OnCancelMode = [this](TControl* cause) {
    const bool fromCalendar =
        calendar_ && cause && (cause == static_cast<TControl*>(calendar_) || calendar_->ContainsControl(cause));
    if (!fromCalendar) CloseUp(false);
  };
  OnKeyPress = [this](TObject*, char32_t& key) { FilterKey(key); };
  fadeTimer_->SetEnabled(false);
  fadeTimer_->SetInterval(kCalendarFadeInterval);
  fadeTimer_->SetOnTimer([this](TObject*) { FadeStep(); });
}

TspSkinDateEdit::~TspSkinDateEdit() {
  StopFade();
  delete calendar_;
  // The pointer is cleared because the base destructors still run after this, and many methods
  // here test it.
  calendar_ = nullptr;
}

void TspSkinDateEdit::Loaded() {
  TspSkinCustomEdit::Loaded();
  // The locale may differ from the one at construction.
  SetEditMask(spDateText::DateMask());
  if (todayDefault_) SetDate(Now());
}

TDateTime TspSkinDateEdit::Date() const { return calendar_ ? calendar_->Date() : 0; }

void TspSkinDateEdit::WriteDateText() {
  // Each number padded to its part's width, so that the mask takes every digit in its place.
  const spDateText::Layout layout = spDateText::ReadLayout();
  int year = 0, month = 0, day = 0;
  DecodeDate(Date(), year, month, day);
  std::string parts[3];
  parts[layout.day - 1] = Padded(day, layout.parts[layout.day - 1].size());
  parts[layout.month - 1] =
      layout.monthNames ? spDateText::MonthName(month) : Padded(month, layout.parts[layout.month - 1].size());
  const std::size_t yearDigits = layout.parts[layout.year - 1].size();
  // With a two-digit year only the last two digits are shown, so 2024 becomes "24".
  parts[layout.year - 1] = Padded(yearDigits == 2 ? year % 100 : year, yearDigits);
  // Tells Change that this text comes from the calendar, so it is not parsed back into it. The
  // flag must be cleared on an exception too, or later typing would no longer reach the calendar.
  internalUpdate_ = true;
  try {
    SetText(parts[0] + Separator() + parts[1] + Separator() + parts[2]);
  } catch (...) {
    internalUpdate_ = false;
    throw;
  }
  internalUpdate_ = false;
}

void TspSkinDateEdit::SetDate(TDateTime value) {
  if (!calendar_) return;
  calendar_->SetDate(value);
  // During loading only the calendar takes the date. The event below fires in either case, even
  // when the date is the same as before.
  if (!ComponentState().Contains(csLoading)) WriteDateText();
  if (OnDateChange) OnDateChange(this);
}

// Switching it on sets today's date at once; switching it off leaves the date alone.
void TspSkinDateEdit::SetTodayDefault(bool value) {
  todayDefault_ = value;
  if (value) SetDate(Now());
}

// These accessors hold no copies; the calendar itself stores the settings.
int TspSkinDateEdit::CalendarWidth() const { return calendar_->Width(); }
void TspSkinDateEdit::SetCalendarWidth(int value) { calendar_->SetWidth(value); }
int TspSkinDateEdit::CalendarHeight() const { return calendar_->Height(); }
void TspSkinDateEdit::SetCalendarHeight(int value) { calendar_->SetHeight(value); }
TFont* TspSkinDateEdit::CalendarFont() const { return calendar_->DefaultFont(); }
void TspSkinDateEdit::SetCalendarFont(const TFont* value) { calendar_->DefaultFont()->Assign(value); }
bool TspSkinDateEdit::CalendarBoldDays() const { return calendar_->BoldDays(); }
void TspSkinDateEdit::SetCalendarBoldDays(bool value) { calendar_->SetBoldDays(value); }
bool TspSkinDateEdit::CalendarUseSkinFont() const { return calendar_->UseSkinFont; }
void TspSkinDateEdit::SetCalendarUseSkinFont(bool value) { calendar_->UseSkinFont = value; }
std::string TspSkinDateEdit::CalendarSkinDataName() const { return calendar_->SkinDataName(); }
void TspSkinDateEdit::SetCalendarSkinDataName(const std::string& value) { calendar_->SetSkinDataName(value); }
TspDaysOfWeek TspSkinDateEdit::FirstDayOfWeek() const { return calendar_->FirstDayOfWeek(); }
void TspSkinDateEdit::SetFirstDayOfWeek(TspDaysOfWeek value) { calendar_->SetFirstDayOfWeek(value); }

bool TspSkinDateEdit::IsDateInput() { return spDateText::IsValidText(Text()); }

// Tries the key on a copy of the text and clears it if the result could not become a date. Enter
// and Backspace pass unchecked, as they add no character.
void TspSkinDateEdit::FilterKey(char32_t& key) {
  if (key == 13 || key == 8) return;
  std::u32string text = platform::utf8::ToCodePoints(EditText());
  std::size_t at = std::size_t(std::max(0, SelStart()));
  // Typing on a separator goes to the place after it, as the mask puts it there.
  while (at < text.size() && text[at] == char32_t(static_cast<unsigned char>(Separator()))) ++at;
  if (at < text.size())
    text[at] = key;
  else
    text.push_back(key);
  if (!spDateText::IsValidPartialText(platform::utf8::FromCodePoints(text))) key = 0;
}

// Expects text that IsValidText has accepted. The event is raised only if the calendar's date
// really changed.
void TspSkinDateEdit::CheckValidDate() {
  if (!calendar_) return;
  const TDateTime kept = calendar_->Date();
  const std::string text = Text();
  if (DigitsOnly(text, false)) {
    // A date that does not exist raises the conversion error here; the calendar keeps its date.
    calendar_->SetDate(StrToDate(text));
  } else {
    // Dates with a month name are put together part by part, with the name looked up by
    // DecodeMonth.
    const spDateText::Layout layout = spDateText::ReadLayout();
    std::string parts[3];
    SplitDate(text, parts);
    calendar_->SetDate(EncodeDate(StrToInt(parts[layout.year - 1]), DecodeMonth(parts[layout.month - 1]),
                                  StrToInt(parts[layout.day - 1])));
  }
  if (calendar_->Date() != kept && OnDateChange) OnDateChange(this);
}

void TspSkinDateEdit::Change() {
  TspSkinCustomEdit::Change();
  // Unfinished text is ignored, so while the user types the calendar keeps the last complete date.
  if (!internalUpdate_ && spDateText::IsValidText(Text())) CheckValidDate();
}

bool TspSkinDateEdit::CalendarShown() const { return calendar_ && calendar_->Visible(); }

bool TspSkinDateEdit::Fading() const { return fadeTimer_->Enabled(); }

// The focus is taken before the calendar opens; losing it later is one of the things that close
// the calendar again.
void TspSkinDateEdit::ButtonClick() {
  if (CanFocus() && !Focused()) SetFocus();
  if (CalendarShown())
    CloseUp(false);
  else
    DropDown();
}

void TspSkinDateEdit::DropDown() {
  if (!calendar_ || CalendarShown() || !Parent()) return;
  TspPopupCalendar& calendar = *calendar_;
  if (!todayDefault_) {
    // Kept so that closing without a choice can bring it back. If there is no date yet and the
    // text is unfinished, the calendar opens on today, but 0 is what gets restored.
    savedDate_ = calendar.Date();
    if (savedDate_ == 0 && HasBlank(Text())) calendar.SetDate(Now());
  }
  // Left and Top are relative to the parent, so the parent does the conversion; without one there
  // is no position, hence the check above.
  const TPoint origin = Parent()->ClientToScreen(Point(Left(), Top()));
  // On a screen 1080 high, an edit at 1000 with height 21 and a calendar of 200 would reach 1221,
  // so the calendar goes to 800 instead.
  int y = origin.y + Height();
  // Above the edit when the screen has no room below; it never shifts sideways.
  if (GetSystemMetrics(SM_CYSCREEN) < y + calendar.Height()) y = origin.y - calendar.Height();
  calendar.SetSkinData(SkinData());
  calendar.HandleNeeded();
  const HWND window = calendar.Handle();
  StopFade();
  const bool layered = CalendarAlphaBlend && SPUtils::CheckW2KWXP();
  const bool animate = layered && CalendarAlphaBlendAnimation;
  if (layered) {
    SetWindowLong(window, GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) | LONG(WS_EX_LAYERED));
    // The opacity is set before the window is shown; otherwise a fading calendar would flash up
    // fully opaque first.
    fadeAlpha_ = animate ? 0 : CalendarAlphaBlendValue;
    SPUtils::SetAlphaBlendTransparent(window, BYTE(fadeAlpha_));
  }
  // Shown above other windows without activating it, so the edit keeps the focus. The zero size is
  // ignored because of SWP_NOSIZE.
  SetWindowPos(window, HWND_TOPMOST, origin.x, y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  // The window is already on screen; this sets the flag that CalendarShown reads, which FadeStep
  // needs to keep going.
  calendar.TControl::SetVisible(true);
  // The fade rises on timer steps of the one clock; the message loop keeps running meanwhile.
  if (animate && fadeAlpha_ < CalendarAlphaBlendValue) fadeTimer_->SetEnabled(true);
}

void TspSkinDateEdit::StopFade() { fadeTimer_->SetEnabled(false); }

void TspSkinDateEdit::FadeStep() {
  if (!CalendarShown() || !calendar_->HandleAllocated()) {
    StopFade();
    return;
  }
  // The last step is cut to the target: with a target of 225, 220 goes to 225 and the timer stops.
  fadeAlpha_ = std::min(int(CalendarAlphaBlendValue), fadeAlpha_ + kCalendarFadeStep);
  SPUtils::SetAlphaBlendTransparent(calendar_->Handle(), BYTE(fadeAlpha_));
  if (fadeAlpha_ >= CalendarAlphaBlendValue) StopFade();
}

// Closes the calendar and either takes its date into the text or returns to the date it had when
// it opened. Calling it while the calendar is closed does no more than stop the timer.
void TspSkinDateEdit::CloseUp(bool AcceptChanges) {
  StopFade();
  if (!CalendarShown()) return;
  if (calendar_->HandleAllocated()) {
    const HWND window = calendar_->Handle();
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (CalendarAlphaBlend && SPUtils::CheckW2KWXP())
      SetWindowLong(window, GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) & ~LONG(WS_EX_LAYERED));
  }
  // Cleared before the handlers and the focus change below, so that a CloseUp called from them
  // returns at once.
  calendar_->TControl::SetVisible(false);
  if (AcceptChanges) {
    WriteDateText();
    if (OnDateChange) OnDateChange(this);
    // A chosen day brings the focus back; a close caused elsewhere leaves it where it goes.
    if (CanFocus() && !Focused()) SetFocus();
  } else if (!todayDefault_) {
    // Only the calendar is set back; the text was not touched while it was open. With
    // todayDefault_ on, no date was saved, so the calendar keeps the one it has.
    calendar_->SetDate(savedDate_);
  }
}

void TspSkinDateEdit::Dispatch(TMessage& message) {
  // The edit handles the message first, and the calendar reacts afterwards.
  TspSkinCustomEdit::Dispatch(message);
  switch (message.Msg) {
    case WM_KEYDOWN:
      // Any key closes an open calendar without taking its date.
      CloseUp(false);
      break;
    case WM_KILLFOCUS: {
      // For this message WParam is the window that receives the focus; if that is the calendar
      // itself, it stays open.
      const HWND to = reinterpret_cast<HWND>(message.WParam);
      const bool toCalendar = calendar_ && calendar_->HandleAllocated() && to == calendar_->Handle();
      // Without todayDefault_ an unfinished entry is left as typed, since CloseUp does not write
      // the text when it discards the choice.
      if (CalendarShown() || !todayDefault_) {
        if (!toCalendar) CloseUp(false);
      } else if (calendar_) {
        // An unfinished entry gives way to the calendar's date.
        WriteDateText();
      }
      break;
    }
    default:
      break;
  }
}
