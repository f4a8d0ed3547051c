// What a job-list row shows: the time text, the cell texts of a job and the progress cell that
// stands in the "Status" column while a job converts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "vcl/Colors.h"
#include "engine/Forward.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"

namespace tarnwick {

// The job list's columns in order.
enum JobColumn { jcSourceFile, jcFrameSize, jcDuration, jcTargetFormat, jcStatus, jcEstimate, jcOutputFile, jcProfile };
inline constexpr int kJobColumnCount = 8;

// Whole seconds of a duration, cut toward zero; nothing below 0 or beyond the counter.
std::uint32_t WholeSeconds(double seconds);
// Whole seconds as "hh:mm:ss " (hours not cut at 24, a trailing blank).
std::string FormatTime(std::uint32_t seconds);
// The "Target Format" text of a profile: "3GP"/"3GP2", "AVI", "MPEG1"/"MPEG2", "MP4"/"MP4-AVC(H.264)",
// "WMV", "RealMedia", "MOV", "FLV".
std::string TargetFormatText(const TVideoProfile& profile);
// The text of one cell of `job`'s row; "-" for what an unanalysed job cannot tell.
std::string JobCellText(const TConvertJob& job, JobColumn column);
// Why `job`'s last run failed, in the conversion's words; empty unless the job is "Failed". The
// row's hint and the job's report keep it after the end-of-run message is gone.
std::string JobFailureCause(const TConvertJob& job);
// `hint` ("short|long") with a failed job's cause as a line of its own under the short part and
// after the long one; as it was for any other job.
std::string WithFailureCause(const TConvertJob& job, const std::string& hint);
// What a column needs to show whole: its caption's width and its widest usual text's, in pixels
// of the list's font, margins not counted.
struct JobColumnWidths {
  int caption = 0;
  int text = 0;
};
// The widest text a column usually holds ("" for the paths and the profile, which take what is
// left).
std::string WidestJobCellText(JobColumn column);
// The columns' widths in a list `width` pixels wide: together no wider than the list, so no
// sideways scroll bar shows. The columns of short texts get what shows their caption and text
// whole; the source file, the output file and the profile share the rest, the source file first.
// An empty list shows none of the last three columns.
std::array<int, kJobColumnCount> FitJobColumns(int width, const std::array<JobColumnWidths, kJobColumnCount>& wanted,
                                               bool empty);

// The percentage shown on a progress cell: "12.34%".
std::string ProgressText(double fraction);

// The progress bar of a converting job's status cell: a highlight frame filled with `track`, the
// done part green, the percentage over both (inverted on a light track, white on a dark one);
// drawn one pixel above `cell`. A negative fraction counts as 0, one past 1 as 1.
void DrawProgressCell(TCanvas* canvas, const TRect& cell, double fraction, TColor track = clWhite);

// The fill of a selected row of `list`: its skin's highlight, else a blue that white reads on.
TColor RowHighlight(TCustomListView* list);

// How a row is drawn: filled as selected, and framed as the row the keys act on.
struct RowState {
  bool selected = false;
  bool focused = false;
};

// One owner-drawn report row as the program's lists draw it: the selection fill across the list in
// the skin's highlight (or the list's own colours), the list's first small image, then
// each column's `text`, ellipsed to the column (`pathColumns` in the path's middle, keeping the
// file's name), and a dotted frame round a focused row. `drawCell` may draw a cell itself (true:
// done).
void DrawReportRow(TCustomListView* list, TListItem* item, TRect rect, RowState state,
                   const std::function<std::string(int column)>& text,
                   const std::function<bool(TCanvas* canvas, int column, const TRect& cell)>& drawCell = {},
                   std::span<const int> pathColumns = {});

}  // namespace tarnwick
