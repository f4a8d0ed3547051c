// Image lists: equal-sized images with masks or alpha kept under a handle, so that any window
// class can draw the list it is given (a tree view's icons, a list view's rows).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "win32/Types.h"

TARNWICK_DECLARE_HANDLE(HIMAGELIST);

// ImageList_Create flags: the colour depth is always 32 bits here; ILC_MASK keeps a mask.
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLORDDB = 0x00FE;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;

// Drawing styles.
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_BLEND25 = 0x0002;
inline constexpr UINT ILD_BLEND50 = 0x0004;
inline constexpr UINT ILD_MASK = 0x0010;
inline constexpr UINT ILD_IMAGE = 0x0020;
inline constexpr UINT ILD_FOCUS = ILD_BLEND25;
inline constexpr UINT ILD_SELECTED = ILD_BLEND50;
inline constexpr UINT ILD_BLEND = ILD_BLEND50;

// Colours of ImageList_DrawEx and the background colour: none (transparent), or the list's own
// (the background) and the highlight colour (the blend).
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// ImageList_Copy: copy the source image over the destination, or swap the two.
inline constexpr UINT ILCF_MOVE = 0x0000;
inline constexpr UINT ILCF_SWAP = 0x0001;

// Calls on a handle that is not a live list fail (-1, FALSE, null or CLR_NONE).
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
HIMAGELIST ImageList_Duplicate(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// A new size removes every image.
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
// Answers the previous colour.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
// Adds the images of `image`, one per icon width (at least one); where `mask` is white the image is
// transparent; a 32-bit image whose alpha carries transparency keeps it. Answers the first new
// index, -1 when nothing was added.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// As ImageList_Add, transparent where the image has `mask`'s colour.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
// The first image of `image` (and `mask`) in place of image `index`.
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
// Within one list.
BOOL ImageList_Copy(HIMAGELIST destination, int to, HIMAGELIST source, int from, UINT flags);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// `background`: CLR_NONE draws transparent pixels as they are, CLR_DEFAULT fills them with the
// list's background colour (none set: transparent), any other colour fills them with it.
// `blend`: the colour of ILD_BLEND25/50 (CLR_DEFAULT and CLR_NONE: the highlight colour).
// `width` and `height` of 0 draw the whole image; smaller values draw its top-left part.
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height, COLORREF background,
                      COLORREF blend, UINT style);
// The image as a new icon (the caller destroys it); null for an index outside the list.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

namespace platform {

// One image's own pixels, for drawing what the ILD_ styles do not (the class library's greyed look).
struct ImageListImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, alpha meaningful when `alpha`
  std::vector<std::uint8_t> clear;    // 1 where the image is transparent
  bool alpha = false;
};
std::optional<ImageListImage> GetImageListImage(HIMAGELIST list, int index);
// Makes `destination` a copy of `source` (size, background colour, images); its handle stays.
bool AssignImageList(HIMAGELIST destination, HIMAGELIST source);

}  // namespace platform
