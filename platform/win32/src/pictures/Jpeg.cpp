// JPEG decoding through libjpeg. Errors leave libjpeg by longjmp; every C++ object that lives across
// the jump is created before setjmp and stays in scope, so no destructor is skipped.
#include <csetjmp>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "PictureInternal.h"

namespace platform::pictures {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  // libjpeg pads a cut-off file with grey and only warns; a cut-off picture is an error here.
  if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
    manager->truncated = true;
}

// Below this many pixels per byte of file any JPEG is plausible; above it the header lies.
constexpr std::uint64_t kPixelsPerByte = 4096;

}  // namespace

using namespace detail;

PictureResult DecodeJpeg(Bytes data, std::string_view name) {
  if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
    return FailPicture(Failure(name, "it is not a JPEG file (no start-of-image mark)"));

  Picture picture;
  std::vector<std::uint8_t> row;
  std::string problem;
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  errors.message[0] = 0;
  errors.truncated = false;
  jpeg_create_decompress(&info);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return FailPicture(Failure(name, "%s", errors.message));
  }
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  problem = SizeProblem(info.image_width, info.image_height);
  if (problem.empty() &&
      std::uint64_t(info.image_width) * info.image_height > std::max<std::uint64_t>(1u << 20, data.size() * kPixelsPerByte))
    problem = "its header claims " + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
              " pixels, more than its data can hold";
  if (!problem.empty()) {
    jpeg_destroy_decompress(&info);
    return FailPicture(Failure(name, "%s", problem.c_str()));
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  picture.width = int(info.output_width);
  picture.height = int(info.output_height);
  picture.sourceBitsPerPixel = 8 * info.num_components;
  picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
  row.resize(std::size_t(picture.width) * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    const int y = int(info.output_scanline);
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    std::uint32_t* target = &picture.pixels[std::size_t(y) * std::size_t(picture.width)];
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = &row[std::size_t(x) * 4];
      if (cmyk) {
        // Adobe writes inverted CMYK: each channel is already 255 - ink.
        const unsigned k = p[3];
        target[x] = 0xFF000000u | ((p[0] * k / 255) << 16) | ((p[1] * k / 255) << 8) | (p[2] * k / 255);
      } else {
        target[x] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
      }
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (errors.truncated) return FailPicture(Failure(name, "its JPEG data is cut short or corrupt"));
  return PictureResult{std::move(picture), {}};
}

}  // namespace platform::pictures
