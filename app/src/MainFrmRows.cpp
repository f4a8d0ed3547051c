// The job list's cell texts and its progress cell.
#include "app/MainFrmRows.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/OutputFormats.h"
#include "engine/ConvertJob.h"
#include "skin/controls/SkinListView.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Colors.h"
#include "vcl/ImgList.h"
#include "vcl/ListView.h"
#include "vcl/SysUtils.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/SysColors.h"
#include "win32/Text.h"

namespace tarnwick {

std::string FormatTime(std::uint32_t seconds) {
  return Format("%.2u:%.2u:%.2u ", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string TargetFormatText(const TVideoProfile& profile) {
  const OutputFormatInfo* format = OutputFormatOf(profile.Format);
  return format ? format->targetFormatText(profile) : "";
}

std::uint32_t WholeSeconds(double seconds) {
  if (!(seconds > 0)) return 0;
  return std::uint32_t(std::min(seconds, 4294967295.0));
}

std::string JobCellText(const TConvertJob& job, JobColumn column) {
  const TVideoProfile* profile = job.GetProfile();
  switch (column) {
    case jcSourceFile: return job.Source.GetFileName();
    case jcFrameSize: {
      if (!job.Analysed) return "-";
      // An index outside the source's streams (-1 for a source without video) names no size.
      const VideoStreamInfo* stream = job.Settings.VideoStreamIndex >= 0 && job.Settings.VideoStreamIndex < job.Source.GetVideoStreamCount()
                                          ? job.Source.GetVideoStream(job.Settings.VideoStreamIndex)
                                          : nullptr;
      if (!stream) return "-";
      return Format("%d x %d", stream->Width, stream->Height);
    }
    case jcDuration: return job.Analysed ? FormatTime(WholeSeconds(job.Source.GetDuration())) : "-";
    case jcTargetFormat: return profile ? TargetFormatText(*profile) : "";
    case jcStatus: return JobStateText(job.State.load());
    case jcEstimate:
      if (!job.Analysed || !profile) return "-";
      return Format("%d KB", profile->EstimateSize(job.Source.GetDuration()) / 1024);
    case jcOutputFile: return job.OutputPath;
    case jcProfile: return profile ? profile->ProfileName : "";
  }
  return "";
}

std::string JobFailureCause(const TConvertJob& job) {
  const TJobState state = job.State.load();
  if (state != jsFailed && state != jsPreviewing) return {};
  const std::string reason = job.GetFailureReason();
  if (state == jsPreviewing) return reason;
  return reason.empty() ? std::string("the conversion failed") : reason;
}

std::string WithFailureCause(const TConvertJob& job, const std::string& hint) {
  const std::string cause = JobFailureCause(job);
  if (cause.empty() || hint.empty()) return hint;
  const std::string line = "Failed: " + cause;
  const std::size_t bar = hint.find('|');
  if (bar == std::string::npos) return hint + "\n" + line + "|" + hint + "   " + line;
  return hint.substr(0, bar) + "\n" + line + hint.substr(bar) + "   " + line;
}

namespace {

// A path's bytes with their widths: the width of any piece, and where characters start.
class MeasuredText {
 public:
  MeasuredText(std::string_view text, const TextExtents& extents) : text_(text), extents_(extents) {}
  // The width of the bytes [from, to).
  int Width(std::size_t from, std::size_t to) const { return End(to) - End(from); }
  bool StartsCharacter(std::size_t at) const {
    return at == 0 || at >= text_.size() || (static_cast<unsigned char>(text_[at]) & 0xC0) != 0x80;
  }
  std::size_t NextCharacter(std::size_t at) const {
    do ++at;
    while (!StartsCharacter(at));
    return at;
  }

 private:
  int End(std::size_t bytes) const {
    const std::size_t last = std::min(bytes, extents_.ends.size());
    return last == 0 ? 0 : extents_.ends[last - 1];
  }
  std::string_view text_;
  const TextExtents& extents_;
};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string FitPathText(std::string_view path, int width, const TextExtents& extents) {
  const MeasuredText measured(path, extents);
  const std::size_t end = path.size();
  if (measured.Width(0, end) <= width) return std::string(path);
  std::size_t name = end;
  while (name > 0 && !IsSeparator(path[name - 1])) --name;
  if (name > 0) {
    // The folders give way from their start: the first cut at which the rest fits after the dots.
    std::size_t cut = 1;
    while (cut < name && (!measured.StartsCharacter(cut) || extents.dots + measured.Width(cut, end) > width)) ++cut;
    if (cut < name) {
      // A folder's last letter or two say nothing: such a piece goes whole.
      if (!IsSeparator(path[cut - 1]) && !IsSeparator(path[cut])) {
        std::size_t next = cut;
        int letters = 0;
        while (!IsSeparator(path[next])) {
          next = measured.NextCharacter(next);
          ++letters;
        }
        if (letters < 3) cut = next;
      }
      return "..." + std::string(path.substr(cut));
    }
  }
  return std::string(path.substr(name));
}

std::string ProgressText(double fraction) { return Format("%.2f%%", fraction * 100.0); }

void DrawProgressCell(TCanvas* canvas, const TRect& cell, double fraction, TColor track) {
  if (!(fraction > 0)) fraction = 0;
  fraction = std::min(fraction, 1.0);
  const int cellWidth = int(cell.right - cell.left), cellHeight = int(cell.bottom - cell.top);
  if (cellWidth <= 0 || cellHeight <= 0) return;
  const int width = cellWidth + 1, height = cellHeight + 1;

  TBitmap bar(width, height);
  TCanvas* c = bar.Canvas();
  c->Pen()->SetColor(clHighlight);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(track);
  c->Rectangle(TRect{0, 0, width, height});
  const int done = std::min(int(cellWidth * fraction), width - 1);
  if (done > 1) {
    c->Brush()->SetColor(TColor(0x008000));
    c->FillRect(TRect{1, 1, done, height - 1});
  }

  const std::string percent = ProgressText(fraction);
  RECT box{0, 0, width, height};
  const COLORREF rgb = ColorToRGB(track);
  const bool lightTrack = (GetRValue(rgb) * 299 + GetGValue(rgb) * 587 + GetBValue(rgb) * 114) / 1000 > 128;
  if (lightTrack) {
    // White text on the frame colour, combined by XOR: it reads inverted over the green and the white.
    TBitmap text(width, height);
    TCanvas* t = text.Canvas();
    t->Brush()->SetStyle(bsSolid);
    t->Brush()->SetColor(clWindowFrame);
    t->FillRect(TRect{0, 0, width, height});
    t->Font()->Assign(canvas->Font());
    t->Font()->SetColor(clWhite);
    t->Brush()->SetStyle(bsClear);
    DrawText(t->Handle(), percent.c_str(), int(percent.size()), &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    BitBlt(c->Handle(), 0, 0, width, height, t->Handle(), 0, 0, SRCINVERT);
  } else {
    // On a dark track white text reads over both parts as it stands.
    c->Font()->Assign(canvas->Font());
    c->Font()->SetColor(clWhite);
    c->Brush()->SetStyle(bsClear);
    DrawText(c->Handle(), percent.c_str(), int(percent.size()), &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }

  canvas->Draw(int(cell.left), int(cell.top) - 1, &bar);
}

namespace {

void DrawCells(TCustomListView* list, TRect rect, int imageWidth, const std::function<std::string(int column)>& text,
               const std::function<bool(TCanvas* canvas, int column, const TRect& cell)>& drawCell,
               std::span<const int> pathColumns);

// Without a skin: a blue on which white text reads at better than 4.5:1.
constexpr TColor kSelectedFill = TColor(0x00D16725);

struct RowColours {
  TColor fill, text, selectedFill, selectedText;
};

// The list's own colours (a skinned list has its record's), and the skin's highlight for the
// selection.
RowColours ColoursOf(TCustomListView* list) {
  RowColours colours{list->Color(), list->Font()->Color(), kSelectedFill, clWhite};
  auto* skinned = dynamic_cast<TspSkinCustomListView*>(list);
  const TspSkinData* skin = skinned ? skinned->SkinData() : nullptr;
  if (skin && !skin->Empty && skin->SkinColors) {
    colours.selectedFill = skin->SkinColors->chighlight;
    colours.selectedText = skin->SkinColors->chighlighttext;
  }
  return colours;
}

}  // namespace

TColor RowHighlight(TCustomListView* list) { return ColoursOf(list).selectedFill; }

TColor FocusFrameColour(TCustomListView* list, TColor around) {
  // The selection blue fills a row behind white text; as a thin line on the dark face it needs
  // to be lighter to be seen.
  const TColor from = ColorToRGB(RowHighlight(list));
  const auto reads = [&](TColor c) {
    return ContrastRatio(c, list->Color()) >= kFocusFrameRatio && ContrastRatio(c, around) >= kFocusFrameRatio;
  };
  for (int step = 0; step <= 20; ++step) {
    const auto part = [&](int shift) {
      const int a = int((from >> shift) & 0xFF);
      return TColor((a + (255 - a) * step / 20) << shift);
    };
    const TColor c = TColor(part(0) | part(8) | part(16));
    if (reads(c)) return c;
  }
  return clWhite;
}

void DrawReportRow(TCustomListView* list, TListItem* item, TRect rect, RowState state,
                   const std::function<std::string(int column)>& text,
                   const std::function<bool(TCanvas* canvas, int column, const TRect& cell)>& drawCell,
                   std::span<const int> pathColumns) {
  const bool selected = state.selected;
  const TRect whole{rect.left + 1, rect.top, list->ClientWidth() - 1, rect.bottom};
  TCanvas* c = list->Canvas();
  const RowColours colours = ColoursOf(list);
  c->Brush()->SetStyle(bsSolid);
  // The selection fills the visible row; the icon and the cells keep the row's own place, so that
  // a selected row's texts neither shift nor lose what lies past the list's edge.
  c->Brush()->SetColor(selected ? colours.selectedFill : colours.fill);
  c->FillRect(selected ? whole : rect);
  int imageWidth = 0;
  if (TCustomImageList* images = list->SmallImages()) {
    imageWidth = images->Width();
    images->Draw(c, int(rect.left) + 2, int(rect.top + rect.bottom - images->Height()) / 2 + 1, 0);
  }
  c->Font()->SetColor(selected ? colours.selectedText : colours.text);
  c->Brush()->SetStyle(bsClear);
  if (!item) return;

  DrawCells(list, rect, imageWidth, text, drawCell, pathColumns);
  // The keys' row, while the list holds the focus: a dotted frame inside the row.
  if (state.focused && whole.right - whole.left > 2) c->DrawFocusRect(whole);
}

namespace {

TextExtents MeasureText(HDC dc, const std::string& text) {
  TextExtents extents;
  extents.ends.resize(text.size());
  SIZE size{};
  GetTextExtentExPoint(dc, text.c_str(), int(text.size()), 0, nullptr, extents.ends.data(), &size);
  GetTextExtentPoint32(dc, "...", 3, &size);
  extents.dots = int(size.cx);
  return extents;
}

void DrawCells(TCustomListView* list, TRect rect, int imageWidth, const std::function<std::string(int column)>& text,
               const std::function<bool(TCanvas* canvas, int column, const TRect& cell)>& drawCell,
               std::span<const int> pathColumns) {
  TCanvas* c = list->Canvas();
  TListColumns* columns = list->Columns();
  if (columns->Count() == 0) return;
  auto cell = [&](int column, TRect box, TAlignment alignment) {
    std::string value = text(column);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    // A path gives up its start first, so that the file's name and the folders nearest it show;
    // a name too long even alone gives up its middle.
    if (std::find(pathColumns.begin(), pathColumns.end(), column) != pathColumns.end()) {
      value = FitPathText(value, int(box.right - box.left), MeasureText(c->Handle(), value));
      format |= DT_PATH_ELLIPSIS;
    }
    if (alignment == taCenter) format |= DT_CENTER;
    RECT r{box.left, box.top, box.right, box.bottom};
    DrawText(c->Handle(), value.c_str(), int(value.size()), &r, format);
  };
  // Each width asked once: asking is a message through the list's whole window procedure.
  std::vector<int> widths(std::size_t(columns->Count()));
  for (int k = 0; k < columns->Count(); ++k) widths[std::size_t(k)] = columns->Items(k)->Width();
  // The caption after the icon, up to the first column's edge.
  cell(0, TRect{rect.left + imageWidth + 4, rect.top, rect.left + widths[0], rect.bottom},
       columns->Items(0)->Alignment());
  int x = int(rect.left);
  for (int k = 0; k + 1 < columns->Count(); ++k) {
    TListColumn* column = columns->Items(k + 1);
    x += widths[std::size_t(k)];
    TRect box{x, rect.top, std::min<LONG>(x + widths[std::size_t(k) + 1], rect.right - 1), rect.bottom};
    if (box.right <= box.left) continue;
    if (drawCell && drawCell(c, k + 1, box)) continue;
    cell(k + 1, TRect{box.left + 4, box.top, box.right - 2, box.bottom}, column->Alignment());
  }
}

}  // namespace

}  // namespace tarnwick
