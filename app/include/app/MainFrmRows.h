// What a job-list row shows: the time text, the cell texts of a job and the progress cell that
// stands in the "Status" column while a job converts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/JobColumns.h"
#include "vcl/Colors.h"
#include "engine/Forward.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"

namespace tarnwick {

// Whole seconds of a duration, cut toward zero; nothing below 0 or beyond the counter.
std::uint32_t WholeSeconds(double seconds);
// Whole seconds as "hh:mm:ss " (hours not cut at 24, a trailing blank).
std::string FormatTime(std::uint32_t seconds);
// The "Target Format" text of a profile: "3GP"/"3GP2", "AVI", "MPEG1"/"MPEG2", "MP4"/"MP4-AVC(H.264)",
// "WMV", "RealMedia", "MOV", "FLV".
std::string TargetFormatText(const TVideoProfile& profile);
// The text of one cell of `job`'s row; "-" for what an unanalysed job cannot tell.
std::string JobCellText(const TConvertJob& job, JobColumn column);
// Why `job`'s last run failed, in the conversion's words; empty unless the job is "Failed", or is
// being previewed with the reason of its last run (a preview shows "Previewing" over the state
// it gives back; the reason lasts until the job is converted again). The row's hint and the job's
// report keep it after the end-of-run message is gone.
std::string JobFailureCause(const TConvertJob& job);
// `hint` ("short|long") with a failed job's cause as a line of its own under the short part and
// after the long one; as it was for any other job.
std::string WithFailureCause(const TConvertJob& job, const std::string& hint);
// Widths of a text's pieces: `ends[i]` is the width of its first i + 1 bytes (the bytes of one
// character share its end, as GetTextExtentExPoint gives them), `dots` that of "...".
struct TextExtents {
  std::vector<int> ends;
  int dots = 0;
};
// `path` as it fits in `width`: whole when it fits; else "..." and the path's end, the file's
// name whole after as much of its folders' end as fits ("...day two/harbour.mp4"); else the
// file's name alone, which may still be too wide (drawn with DT_PATH_ELLIPSIS, it then loses its
// middle).
std::string FitPathText(std::string_view path, int width, const TextExtents& extents);

// The percentage shown on a progress cell: "12.34%".
std::string ProgressText(double fraction);

// The progress bar of a converting job's status cell: a highlight frame filled with `track`, the
// done part green, the percentage over both (inverted on a light track, white on a dark one);
// drawn one pixel above `cell`. A negative fraction counts as 0, one past 1 as 1.
void DrawProgressCell(TCanvas* canvas, const TRect& cell, double fraction, TColor track = clWhite);

// The fill of a selected row of `list`: its skin's highlight, else a blue that white reads on.
TColor RowHighlight(TCustomListView* list);

// What a mark must read at against the face it stands on to be seen.
inline constexpr double kFocusFrameRatio = 3.0;
// The frame round a focused empty `list`: its highlight, lightened until it reads at
// kFocusFrameRatio on the list's face and on `around`, where the frame also stands.
TColor FocusFrameColour(TCustomListView* list, TColor around);

// How a row is drawn: filled as selected, and framed as the row the keys act on.
struct RowState {
  bool selected = false;
  bool focused = false;
};

// One owner-drawn report row as the program's lists draw it: the selection fill across the list in
// the skin's highlight (or the list's own colours), the list's first small image, then each
// column's `text`, ellipsed to the column (`pathColumns` by FitPathText), and a dotted frame round
// a focused row. `drawCell` may draw a cell itself (true: done).
void DrawReportRow(TCustomListView* list, TListItem* item, TRect rect, RowState state,
                   const std::function<std::string(int column)>& text,
                   const std::function<bool(TCanvas* canvas, int column, const TRect& cell)>& drawCell = {},
                   std::span<const int> pathColumns = {});

}  // namespace tarnwick
