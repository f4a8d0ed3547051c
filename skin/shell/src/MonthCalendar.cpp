// The skinned month calendar: the arrows' layout and stepping, the grid painted over the panel's
// face and hit-tested with the geometry of the last painting.
#include "skin/shell/MonthCalendar.h"

#include <algorithm>
#include <string>

#include "skin/boxctrls/ResizeButton.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Dates.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/Glyphs.h"
#include "vcl/Bitmap.h"
#include "win32/Gdi.h"

using SPUtils::RectWidth;

namespace {

// This side length goes with the steps of 24 used in ArangeControls and DrawCalendar: each arrow
// is 23 wide and one pixel separates it from the next. Change the numbers together, or the arrows
// will overlap or run into the caption.
constexpr int kButtonSize = 23;
// Both limits are inclusive. OffsetYear leaves the date alone when a step would pass them.
constexpr int kFirstYear = 1761, kLastYear = 9999;

struct Ymd {
  int year = 0, month = 0, day = 0;
};

Ymd Split(TDateTime date) {
  Ymd d;
  DecodeDate(date, d.year, d.month, d.day);
  return d;
}

// The first `chars` characters of `text`, cut by characters, not bytes: locale names are UTF-8.
std::string FirstCharacters(const std::string& text, int chars) {
  // Each turn takes one lead byte and then its continuation bytes (those of the form 10xxxxxx), so
  // the cut never falls inside a character. For "Mié" and three characters the cut ends at 4,
  // because the last letter takes two bytes. A text shorter than asked for is returned whole.
  std::size_t cut = 0;
  for (int n = 0; cut < text.size() && n < chars; ++n) {
    ++cut;
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
  }
  return text.substr(0, cut);
}

}  // namespace

// The order in specs is the order of buttons_ everywhere: 0 prior month, 1 next month, 2 prior
// year, 3 next year. LoadButtonGlyphs and ArangeControls use the same indices, so a change here
// has to be made there too.
TspSkinMonthCalendar::TspSkinMonthCalendar(TComponent* owner) : TspSkinPanel(owner) {
  // The grid is drawn over the whole face, so the face is composed whole.
  BorderStripPaint = false;
  SetBorderStyle(TspSkinBorderStyle::bvFrame);
  SetBounds(Left(), Top(), 200, 150);
  date_ = ::Date();
  struct Spec {
    int interval;
    void (TspSkinMonthCalendar::*click)(TObject*);
  } specs[] = {{250, &TspSkinMonthCalendar::PriorMButtonClick},
               {250, &TspSkinMonthCalendar::NextMButtonClick},
               {100, &TspSkinMonthCalendar::PriorYButtonClick},
               {100, &TspSkinMonthCalendar::NextYButtonClick}};
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // The calendar is owner as well as parent of the arrows, so they are freed with it and the
    // destructor has nothing to do.
    auto* b = new TspSkinSpeedButton(this);
    b->SetParent(this);
    b->SetBounds(0, 0, kButtonSize, kButtonSize);
    b->SetSkinDataName("resizebutton");
    b->SetNumGlyphs(1);
    b->SetRepeatMode(true);
    b->SetRepeatInterval(specs[i].interval);
    // The member pointer is copied into the closure because specs is gone once the constructor
    // returns.
    b->OnClick = [this, click = specs[i].click](TObject* sender) { (this->*click)(sender); };
    buttons_[i] = b;
  }
  LoadButtonGlyphs();
  ArangeControls();
}

TspSkinMonthCalendar::~TspSkinMonthCalendar() = default;

void TspSkinMonthCalendar::SetDate(TDateTime value) {
  date_ = value;
  Repaint();
}

// Turning the flag on moves the date to today at once; turning it off keeps the date as it is.
void TspSkinMonthCalendar::SetTodayDefault(bool value) {
  todayDefault_ = value;
  if (value) SetDate(::Date());
}

void TspSkinMonthCalendar::SetFirstDayOfWeek(TspDaysOfWeek value) {
  firstDayOfWeek_ = value;
  Repaint();
}

void TspSkinMonthCalendar::SetBoldDays(bool value) {
  boldDays_ = value;
  Repaint();
}

// Today's date is set after the inherited Loaded, so with todayDefault_ on it replaces a date that
// was set while the component was loading.
void TspSkinMonthCalendar::Loaded() {
  TspSkinPanel::Loaded();
  if (todayDefault_) SetDate(::Date());
}

void TspSkinMonthCalendar::SetSkinData(TspSkinData* value) {
  TspSkinPanel::SetSkinData(value);
  for (TspSkinSpeedButton* b : buttons_) b->SetSkinData(value);
  LoadButtonGlyphs();
}

void TspSkinMonthCalendar::LoadButtonGlyphs() {
  static constexpr const char* kGlyphs[] = {"SP_PRIORMONTH", "SP_NEXTMONTH", "SP_PRIORYEAR", "SP_NEXTYEAR"};
  const TColor ink = SPUtils::ButtonInk(SkinData(), "resizebutton");
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // The buttons are filled in index order, so the first empty slot means that the rest are empty
    // too.
    if (!buttons_[i]) return;
    TBitmap glyph;
    glyph.LoadFromResourceName(nullptr, kGlyphs[i]);
    // The glyph is recoloured for the current skin, which is why both SetSkinData and
    // ChangeSkinData load the glyphs afresh instead of keeping the old ones.
    SPUtils::InkGlyph(&glyph, ink);
    buttons_[i]->SetGlyph(&glyph);
  }
}

void TspSkinMonthCalendar::ChangeSkinData() {
  if (TspSkinData* skin = SkinData()) {
    const int index = skin->GetControlIndex("stdlabel");
    if (index != -1) {
      if (auto* label = dynamic_cast<const TspDataSkinStdLabelControl*>(skin->ControlRecords[std::size_t(index)].get())) {
        // Day numbers take the label's normal colour; the caption, the weekday names and the line
        // under them take its active colour. A record of another type falls back to the control's
        // own font colour for both.
        numberColor_ = label->fontcolor;
        captionColor_ = label->activefontcolor;
      } else {
        numberColor_ = captionColor_ = Font()->Color();
      }
    }
  }
  TspSkinPanel::ChangeSkinData();
  LoadButtonGlyphs();
  ArangeControls();
}

void TspSkinMonthCalendar::SetCaptionMode(bool value) {
  TspSkinPanel::SetCaptionMode(value);
  ArangeControls();
  Repaint();
}

void TspSkinMonthCalendar::SetDefaultCaptionHeight(int value) {
  TspSkinPanel::SetDefaultCaptionHeight(value);
  ArangeControls();
  Repaint();
}

// The area inside the panel's border and caption, in control coordinates. Arrows and grid are both
// laid out from it, so whatever changes the caption has to call ArangeControls again.
TRect TspSkinMonthCalendar::CalendarRect() {
  TRect r = Rect(0, 0, Width(), Height());
  AdjustClientRect(r);
  return r;
}

void TspSkinMonthCalendar::ArangeControls() {
  // A resize or a caption change can arrive before the constructor has made the arrows; there is
  // nothing to place then.
  if (!buttons_[0]) return;
  const TRect r = CalendarRect();
  // With a rectangle from 0 to 200 the year arrows start at 1 and 176 and the month arrows at 25
  // and 152, so years are outermost and the space from 48 to 152 is left for the caption.
  buttons_[2]->SetBounds(r.left + 1, r.top + 1, kButtonSize, kButtonSize);
  buttons_[0]->SetBounds(r.left + 1 + 24, r.top + 1, kButtonSize, kButtonSize);
  buttons_[3]->SetBounds(r.right - 24, r.top + 1, kButtonSize, kButtonSize);
  buttons_[1]->SetBounds(r.right - 24 - 24, r.top + 1, kButtonSize, kButtonSize);
}

void TspSkinMonthCalendar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SIZE:
      // The panel handles the new size first, so that the arrows are placed in the rectangle that
      // results from it.
      TspSkinPanel::Dispatch(message);
      ArangeControls();
      return;
    case WM_ERASEBKGND:
      // Outside a paint cycle the complete face, grid included, is composed in a bitmap and copied
      // in one step, so no bare background shows. During WM_PAINT nothing is drawn here, as Paint
      // composes the face itself.
      if (!InWMPaint && Width() > 0 && Height() > 0) {
        GetSkinData();
        TBitmap face;
        face.SetSize(Width(), Height());
        if (SkinRecordIndex != -1) {
          CreateControlSkinImage(&face);
        } else {
          CreateControlDefaultImage(&face);
        }
        BitBlt(HDC(message.WParam), 0, 0, Width(), Height(), face.Canvas()->Handle(), 0, 0, SRCCOPY);
      }
      // A nonzero result tells Windows that the background is done, so it does not erase it again.
      message.Result = 1;
      return;
    default:
      break;
  }
  TspSkinPanel::Dispatch(message);
}

// Gives the day number that falls in the grid's top left cell, from -5 to 1; values below 1 are
// blank cells before the first of the month. DrawCalendar and DayNumFromPoint both count on from
// it.
int TspSkinMonthCalendar::GetMonthOffset() const {
  const Ymd d = Split(date_);
  // DayOfWeek counts Sunday as 1, the first day of the week Sunday as 0.
  const int k = (DayOfWeek(EncodeDate(d.year, d.month, 1)) - int(firstDayOfWeek_) + 7) % 7;
  // With weeks from Sunday, a month starting on Wednesday has k = 4 and offset -2, so column 3
  // holds day 1. One starting on Saturday has k = 0 and offset -5, which puts day 1 in column 6.
  return k == 0 ? -5 : 2 - k;
}

int TspSkinMonthCalendar::DaysThisMonth() const {
  const Ymd d = Split(date_);
  return SPUtils::DaysPerMonth(d.year, d.month);
}

// The day is cut to the length of the target month, since EncodeDate rejects a day that does not
// exist: 31 March stepped back in 2023 becomes 28 February. The cut day is kept, so stepping
// forward again gives 28 March.
void TspSkinMonthCalendar::SetDay(int year, int month, int day) {
  SetDate(EncodeDate(year, month, std::min(day, SPUtils::DaysPerMonth(year, month))));
}

// Wraps the month within the same year and is meant for steps of one; a larger delta would also
// land on 1 or 12. The year is carried by the month arrows' handlers.
void TspSkinMonthCalendar::OffsetMonth(int delta) {
  const Ymd d = Split(date_);
  int month = d.month + delta;
  if (month > 12) month = 1;
  if (month < 1) month = 12;
  SetDay(d.year, month, d.day);
}

void TspSkinMonthCalendar::OffsetYear(int delta) {
  const Ymd d = Split(date_);
  const int year = d.year + delta;
  if (year < kFirstYear || year > kLastYear) return;
  SetDay(year, d.month, d.day);
}

void TspSkinMonthCalendar::PriorMButtonClick(TObject*) {
  // The year has to move before the month, because after OffsetMonth the month is no longer 1.
  // From 31 January 2024 the date passes through 31 January 2023 to 31 December 2023.
  if (Split(date_).month == 1) OffsetYear(-1);
  OffsetMonth(-1);
  Click();
}

void TspSkinMonthCalendar::NextMButtonClick(TObject*) {
  if (Split(date_).month == 12) OffsetYear(1);
  OffsetMonth(1);
  Click();
}

void TspSkinMonthCalendar::PriorYButtonClick(TObject*) {
  OffsetYear(-1);
  Click();
}

void TspSkinMonthCalendar::NextYButtonClick(TObject*) {
  OffsetYear(1);
  Click();
}

// The panel's background-picture path would skip the grid: the face is always composed here.
void TspSkinMonthCalendar::Paint() { TspSkinCustomControl::Paint(); }

void TspSkinMonthCalendar::CreateControlDefaultImage(TBitmap* B) {
  TspSkinPanel::CreateControlDefaultImage(B);
  DrawCalendar(B->Canvas());
}

void TspSkinMonthCalendar::CreateControlSkinImage(TBitmap* B) {
  TspSkinPanel::CreateControlSkinImage(B);
  DrawCalendar(B->Canvas());
}

// Marks the selected day's cell. With a resizebutton record it draws the pressed button and leaves
// the canvas font in that button's pressed colour for the number; DrawCalendar puts the number
// colour back afterwards.
void TspSkinMonthCalendar::DrawFrame(const TRect& cell, TCanvas* canvas) {
  TspSkinData* skin = SkinData();
  if (skin && SkinRecordIndex != -1) {
    const int index = skin->GetControlIndex("resizebutton");
    const auto* button =
        index == -1 ? nullptr
                    : dynamic_cast<const TspDataSkinButtonControl*>(skin->ControlRecords[std::size_t(index)].get());
    if (button) {
      SkinBoxCtrls::DrawResizeButton(*skin, *button, canvas, cell, true, true);
      canvas->Font()->SetColor(button->downfontcolor);
      return;
    }
  }
  // A clear brush keeps the rectangle to an outline, so the panel's face stays visible inside the
  // cell.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(SkinRecordIndex != -1 ? captionColor_ : Font()->Color());
  canvas->Rectangle(cell);
}

void TspSkinMonthCalendar::DrawCalendar(TCanvas* canvas) {
  const bool skinned = SkinRecordIndex != -1;
  const TRect r = CalendarRect();
  SkinControls::SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), SkinData());
  canvas->Brush()->SetStyle(bsClear);
  TFontStyles bold = canvas->Font()->Style();
  bold.Include(fsBold);
  canvas->Font()->SetStyle(bold);
  if (skinned) canvas->Font()->SetColor(captionColor_);
  {
    // The month and year stand between the inner arrows; a name too long for the bold face there
    // ("September, 2026" in the date edit's pop-up) is written in the plain one.
    const std::string caption = FormatDateTime("MMMM, YYYY", date_);
    // The room is what the two month arrows leave between them, and the caption is centred in it,
    // not in the control.
    const int roomLeft = r.left + 1 + 24 + kButtonSize, roomRight = r.right - 24 - 24;
    if (canvas->TextWidth(caption) > roomRight - roomLeft) {
      TFontStyles plain = bold;
      plain.Exclude(fsBold);
      canvas->Font()->SetStyle(plain);
    }
    canvas->TextOut((roomLeft + roomRight) / 2 - canvas->TextWidth(caption) / 2, r.top + 3, caption);
    canvas->Font()->SetStyle(bold);
  }

  // The division drops the remainder: a width of 200 gives columns of 28, and the last pixels at
  // the right belong to no column.
  const int cw = (RectWidth(r) - 2) / 7;
  const TFormatSettings& settings = FormatSettings();
  for (int c = 0; c < 7; ++c) {
    const std::string name =
        FirstCharacters(settings.ShortDayNames[std::size_t((int(firstDayOfWeek_) + c) % 7)], 4);
    const int left = r.left + 1 + c * cw;
    canvas->TextOut(left + cw / 2 - canvas->TextWidth(name) / 2, r.top + 33, name);
  }
  const int line = r.top + 33 + canvas->TextHeight("Wq") + 1;
  canvas->Pen()->SetColor(canvas->Font()->Color());
  canvas->MoveTo(r.left + 1, line);
  canvas->LineTo(r.right - 1, line);

  TFontStyles numbers = canvas->Font()->Style();
  if (boldDays_) {
    numbers.Include(fsBold);
  } else {
    numbers.Exclude(fsBold);
  }
  canvas->Font()->SetStyle(numbers);
  const TColor numberInk = skinned ? numberColor_ : canvas->Font()->Color();
  canvas->Font()->SetColor(numberInk);
  // Six rows always fit a month, as the sixth row reaches at least day 31 even from offset -5.
  // With the line at 48 and the bottom at 150 a row is 16 high, and the rows run from 51 to 147.
  const int rh = (r.bottom - line - 4) / 6;
  // These four fields are what DayNumFromPoint tests against, so a click is matched to the grid as
  // last drawn, even if the size has changed since.
  paintedRect_ = r;
  cellWidth_ = cw;
  rowHeight_ = rh;
  lineY_ = line;
  // Despite its name, today is the day of date_, the selected one, not the current date.
  const int offset = GetMonthOffset(), days = DaysThisMonth(), today = Split(date_).day;
  for (int j = 1; j <= 6; ++j) {
    const int bottom = line + 3 + j * rh;
    for (int c = 0; c < 7; ++c) {
      const int n = offset + c + 7 * (j - 1);
      if (n < 1 || n > days) continue;
      const TRect cell = Rect(r.left + 1 + c * cw, bottom - rh, r.left + 1 + (c + 1) * cw, bottom);
      const std::string text = std::to_string(n);
      if (n == today) DrawFrame(cell, canvas);
      canvas->Brush()->SetStyle(bsClear);
      canvas->TextOut(cell.left + cw / 2 - canvas->TextWidth(text) / 2,
                      bottom - rh / 2 - canvas->TextHeight(text) / 2, text);
      // DrawFrame may have changed the font colour for this one number; without this the days
      // after it would keep that colour.
      if (n == today) canvas->Font()->SetColor(numberInk);
    }
  }
}

// Returns the day under the point, or 0 for the caption, the weekday names, blank cells and
// leftover pixels. Cell sizes of zero or less also give 0. The cell arithmetic has to stay the
// same as in DrawCalendar.
int TspSkinMonthCalendar::DayNumFromPoint(int x, int y) const {
  const TRect& r = paintedRect_;
  if (x < r.left || x >= r.right || y < r.top || y >= r.bottom || cellWidth_ <= 0 || rowHeight_ <= 0) return 0;
  const int offset = GetMonthOffset(), days = DaysThisMonth();
  for (int j = 1; j <= 6; ++j) {
    const int bottom = lineY_ + 3 + j * rowHeight_;
    // The upper edge counts and the lower one does not, so a point on a shared border belongs to
    // one row only.
    if (y < bottom - rowHeight_ || y >= bottom) continue;
    for (int c = 0; c < 7; ++c) {
      const int left = r.left + 1 + c * cellWidth_;
      if (x < left || x >= left + cellWidth_) continue;
      const int n = offset + c + 7 * (j - 1);
      return n >= 1 && n <= days ? n : 0;
    }
  }
  return 0;
}

void TspSkinMonthCalendar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinPanel::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  const int day = DayNumFromPoint(x, y);
  if (day == 0) return;
  const Ymd d = Split(date_);
  // The date is set before the event fires, so a handler already reads the clicked day.
  SetDate(EncodeDate(d.year, d.month, day));
  if (OnNumberClick) OnNumberClick(this);
}
