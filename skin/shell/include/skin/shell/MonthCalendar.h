// The skinned month calendar: one month as a grid of day numbers under its name and year, four
// repeating arrow buttons stepping by month and by year, and a left click on a number choosing it.
#pragma once

#include <array>

#include "skin/controls/Panel.h"
#include "skin/controls/SpeedButton.h"
#include "vcl/SysUtils.h"

enum TspDaysOfWeek { Sun, Mon, Tue, Wed, Thu, Fri, Sat };

class TspSkinMonthCalendar : public TspSkinPanel {
 public:
  explicit TspSkinMonthCalendar(TComponent* owner);
  ~TspSkinMonthCalendar() override;

  TDateTime Date() const { return date_; }
  void SetDate(TDateTime value);
  bool TodayDefault() const { return todayDefault_; }
  void SetTodayDefault(bool value);
  TspDaysOfWeek FirstDayOfWeek() const { return firstDayOfWeek_; }
  void SetFirstDayOfWeek(TspDaysOfWeek value);
  bool BoldDays() const { return boldDays_; }
  void SetBoldDays(bool value);
  TNotifyEvent OnNumberClick;

  // 0 outside the grid or on a cell without a number; else the day under (x, y) as last painted.
  int DayNumFromPoint(int x, int y) const;
  int GetMonthOffset() const;
  int DaysThisMonth() const;
  void OffsetMonth(int delta);
  void OffsetYear(int delta);
  void PriorMButtonClick(TObject* sender);
  void NextMButtonClick(TObject* sender);
  void PriorYButtonClick(TObject* sender);
  void NextYButtonClick(TObject* sender);
  void ArangeControls();
  // The four arrows: previous month, next month, previous year, next year.
  TspSkinSpeedButton* Button(int index) const { return buttons_[std::size_t(index)]; }
  TColor NumberColor() const { return numberColor_; }
  TColor CaptionColor() const { return captionColor_; }

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;
  void SetCaptionMode(bool value);
  void SetDefaultCaptionHeight(int value);
  void Loaded() override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Paint() override;

 private:
  void DrawCalendar(TCanvas* canvas);
  void DrawFrame(const TRect& cell, TCanvas* canvas);
  TRect CalendarRect();
  void SetDay(int year, int month, int day);
  // The arrows' pictures in the ink of the skin's button face.
  void LoadButtonGlyphs();

  TDateTime date_ = 0;
  bool todayDefault_ = false;
  TspDaysOfWeek firstDayOfWeek_ = Sun;
  bool boldDays_ = false;
  TColor numberColor_ = clBlack;
  TColor captionColor_ = clBlack;
  std::array<TspSkinSpeedButton*, 4> buttons_{};
  // The last painting's geometry, for hit testing.
  TRect paintedRect_{};
  int cellWidth_ = 0;
  int rowHeight_ = 0;
  int lineY_ = 0;
};
