// The pictures of a skin: how a name in the INI file becomes a file inside the skin's folder, how a
// file becomes a bitmap (by its content: JPEG or BMP), and how a bitmap is written back.
#pragma once

#include <memory>
#include <string>

#include "vcl/Forward.h"
#include "vcl/Stream.h"
#include "win32/Pictures.h"

namespace SkinData {

// The bitmaps a skin holds.
using TspSkinBitmap = TBitmap;

bool BitmapEmpty(const TspSkinBitmap* bitmap);
int BitmapWidth(const TspSkinBitmap* bitmap);
int BitmapHeight(const TspSkinBitmap* bitmap);

// False for an absolute name or one with a ".." component: a skin never reaches outside its folder.
bool IsSafeSkinName(const std::string& name);
// The file `name` (with "\" read as "/") inside `folder`: the exact name when it exists, else the
// one entry of its folder that matches without regard to case. Raises EFOpenError naming the file
// for an unsafe name, no match, or several matches.
std::string ResolveSkinFile(const std::string& folder, const std::string& name);

// The picture formats a reader takes: skin folders hold BMP and JPEG files; a stored skin carries
// BMP images only, so packing a folder takes BMP files only.
enum class SkinPictureFormats { BmpOrJpeg, BmpOnly };

// Reads a picture file by its content: FF D8 FF is JPEG, "BM" is BMP. Raises EFOpenError when the
// file cannot be read, EInvalidGraphic naming the file when it is not of an accepted format or
// does not decode.
std::unique_ptr<TspSkinBitmap> LoadSkinBitmap(const std::string& path,
                                              SkinPictureFormats formats = SkinPictureFormats::BmpOrJpeg);
// The picture `name` that `key` of [section] names, inside `folder`; the error (EFOpenError or
// EInvalidGraphic) names the INI file, the key and the cause.
std::unique_ptr<TspSkinBitmap> LoadNamedPicture(const TCustomIniFile& ini, const std::string& folder,
                                                const std::string& section, const std::string& key,
                                                const std::string& name,
                                                SkinPictureFormats formats = SkinPictureFormats::BmpOrJpeg);
// Writes a 24-bit BMP through a temporary file and a rename; raises EFCreateError naming the file.
void SaveBitmapAsBmp(TspSkinBitmap& bitmap, const std::string& path);

}  // namespace SkinData

namespace SPUtils {
// A guess from the name alone: ".jpg" or ".jpeg" anywhere in it, case-sensitively. The skin loader
// looks at the content instead, since a skin's file names can lie.
bool IsJpegFile(const std::string& fileName);
// Decodes a JPEG file or stream (positioned at the data) into `bitmap`, which takes its size. Raises
// EFOpenError or EInvalidGraphic, the bitmap keeping its content, when it cannot.
void LoadFromJpegFile(TBitmap& bitmap, const std::string& fileName);
void LoadFromJpegStream(TBitmap& bitmap, TStream& stream);
// The bitmap takes the decoded image's size and pixels.
void LoadFromJPegImage(TBitmap& bitmap, const TJPEGImage& image);
}  // namespace SPUtils
