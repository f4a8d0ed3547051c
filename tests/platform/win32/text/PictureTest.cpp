// Picture codecs on valid files: BMP of every depth and header, checked against ffmpeg's reading and
// writing of the same files; BMP images inside a stream; JPEG and PNG; icon and cursor files.
#include <cstdlib>

#include "PictureTestSupport.h"

namespace {

using namespace picturetest;
namespace pictures = platform::pictures;

// Compares pixel by pixel and stops at the first difference, so a wrong picture does not print
// thousands of failures. The length is checked first to keep the index inside both arrays. Without
// `withAlpha` the top byte is masked off, for formats where the two decoders may report alpha
// differently.
void ExpectSameColours(const std::vector<std::uint32_t>& expected, const Picture& actual, bool withAlpha) {
  ASSERT_EQ(expected.size(), actual.pixels.size());
  const std::uint32_t mask = withAlpha ? 0xFFFFFFFF : 0x00FFFFFF;
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(expected[i] & mask, actual.pixels[i] & mask) << "pixel " << i;
}

TEST(Bmp, OwnFilesReadBackAndFfmpegReadsThemTheSame) {
  testsupport::TempDir dir;
  // The odd widths make most rows need padding to four bytes: 13 pixels at 1 bit take 2 bytes, 11
  // at 4 bits take 6, 17 at 8 bits take 17 and 9 at 24 bits take 27. At 32 bits there is nothing
  // to pad.
  struct Row {
    int bits;
    Picture picture;
  } rows[] = {
      {1, PalettePicture(13, 5, 2)},       {4, PalettePicture(11, 6, 16)},
      {8, PalettePicture(17, 4, 200)},     {24, CoordinatePicture(9, 7)},
      {32, CoordinatePicture(6, 5, true)},
  };
  std::vector<std::pair<std::string, Bytes>> files;
  std::vector<Picture> decodedOurs;
  for (Row& row : rows) {
    SCOPED_TRACE(row.bits);
    auto file = pictures::EncodeBmp(row.picture, row.bits);
    ASSERT_TRUE(file);
    // Reading our own file back shows that encoder and decoder agree with each other. A mistake
    // made alike in both would pass here, which is why ffmpeg reads the same files afterwards.
    auto back = pictures::DecodeBmp(*file, "own.bmp");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.picture->width, row.picture.width);
    EXPECT_EQ(back.picture->height, row.picture.height);
    EXPECT_EQ(back.picture->sourceBitsPerPixel, row.bits);
    EXPECT_EQ(back.picture->hasAlpha, row.bits == 32);
    ExpectSameColours(row.picture.pixels, *back.picture, row.bits == 32);
    files.emplace_back("own" + std::to_string(row.bits) + ".bmp", *file);
    // Kept in step with `files`, since the loop below pairs both lists with ffmpeg's results by
    // index.
    decodedOurs.push_back(*back.picture);
  }
  const auto theirs = FfmpegDecode(dir, files);
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].first);
    ExpectSameColours(theirs[i], decodedOurs[i], false);
  }
  std::string error;
  // The encoder must refuse a picture with more colours than the depth can hold, and explain why
  // through the optional error argument.
  EXPECT_FALSE(pictures::EncodeBmp(PalettePicture(4, 4, 3), 1, &error));
  EXPECT_FALSE(error.empty()) << "three colours do not fit in one bit";
}

TEST(Bmp, FilesFfmpegWritesReadAsFfmpegReadsThem) {
  testsupport::TempDir dir;
  const Picture source = CoordinatePicture(10, 6);
  // Windows' low-bit formats; 4-4-4 is left out, as ffmpeg widens it without repeating the bits.
  const std::vector<std::string> formats{"bgr24", "bgra", "rgb565le", "rgb555le", "pal8", "gray", "monob", "rgb4_byte"};
  // The comparison is with ffmpeg's own reading and not with `source`, because formats such as
  // rgb565le lose colour bits when written.
  const auto [files, theirs] = FfmpegRoundTrip(dir, source, formats, ".bmp");
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(formats[i]);
    auto ours = pictures::DecodeBmp(files[i], formats[i]);
    ASSERT_TRUE(ours) << ours.error;
    ExpectSameColours(theirs[i], *ours.picture, false);
  }
}

TEST(Bmp, HeadersOfEveryVersionAndRowOrder) {
  // A core header (12 bytes, three-byte colour table), 1 bit, 3 x 2.
  DibSpec core;
  // The core header has 16-bit sizes and no compression field, and its colour table entries take
  // three bytes where later headers use four.
  core.headerSize = 12;
  core.width = 3;
  core.height = 2;
  core.bitCount = 1;
  core.palette = {0x102030, 0xA0B0C0};
  core.pixels = {0x40, 0, 0, 0, 0xA0, 0, 0, 0};  // bottom row 010, top row 101
  auto decoded = pictures::DecodeBmp(MakeBmp(core), "core.bmp");
  ASSERT_TRUE(decoded) << decoded.error;
  // The top row is the second one stored: 0xA0 is 1010 0000, so its pixels are 1 0 1 and the first
  // has palette entry 1. The bottom row, 0x40, gives 0 1 0, which puts entry 1 at (1, 1).
  EXPECT_EQ(decoded.picture->at(0, 0), 0xFFA0B0C0u);
  EXPECT_EQ(decoded.picture->at(1, 0), 0xFF102030u);
  EXPECT_EQ(decoded.picture->at(1, 1), 0xFFA0B0C0u);

  // Top-down 24 bits: the first stored row is the top one.
  DibSpec top;
  top.width = 1;
  top.height = -2;
  // One pixel per row stored as blue, green, red and a padding byte, so 1, 2, 3 is read as
  // 0xFF030201. The negative height puts it in row 0; with a positive one the two rows would swap.
  top.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
  decoded = pictures::DecodeBmp(MakeBmp(top), "top.bmp");
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.picture->at(0, 0), 0xFF030201u);
  EXPECT_EQ(decoded.picture->at(0, 1), 0xFF060504u);

  // 16 bits, 5-6-5 bit fields after a plain header.
  DibSpec fields;
  fields.width = 2;
  fields.bitCount = 16;
  fields.compression = 3;
  fields.masks = {0xF800, 0x07E0, 0x001F};
  fields.headerSize = 40;
  Bytes dib = MakeDib(fields);
  // Two little-endian 16-bit pixels, 0xF800 and 0x07E0: the highest value in the red field and in
  // the green field, which must widen to a full 255.
  fields.pixels = {0x00, 0xF8, 0xE0, 0x07};
  // The masks are cleared before building the file because they are inserted by hand below, at
  // offset 14 + 40 = 54.
  fields.masks.clear();
  Bytes file = MakeBmp(fields);
  // Put the masks between header and pixels, where a plain header keeps them.
  file.insert(file.begin() + 14 + 40, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0});
  // Inserting twelve bytes moves the pixels, so the file size at offset 2 and the pixel offset at
  // 10 have to be rewritten. The pixels now begin at 66.
  Put32(file, 2, std::uint32_t(file.size()));
  Put32(file, 10, 14 + 40 + 12);
  decoded = pictures::DecodeBmp(file, "565.bmp");
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.picture->at(0, 0), 0xFFFF0000u);
  EXPECT_EQ(decoded.picture->at(1, 0), 0xFF00FF00u);

  // A version 5 header with an alpha mask.
  DibSpec v5;
  v5.headerSize = 124;
  v5.bitCount = 32;
  v5.compression = 3;
  v5.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  // Read as a little-endian number these bytes are 0x80112233, and the fourth mask takes 0x80 as
  // the alpha. That mask is also what makes the decoder report alpha.
  v5.pixels = {0x33, 0x22, 0x11, 0x80};
  decoded = pictures::DecodeBmp(MakeBmp(v5), "v5.bmp");
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.picture->at(0, 0), 0x80112233u);
  EXPECT_TRUE(decoded.picture->hasAlpha);
}

TEST(Bmp, RunLengthCompressionWithDeltaAndAbsoluteRuns) {
  DibSpec rle8;
  rle8.width = 4;
  rle8.height = 3;
  rle8.bitCount = 8;
  rle8.compression = 1;
  rle8.palette = {0x000000, 0x0000FF, 0x00FF00};
  // A pair is a count and a colour index, while a leading 0 introduces a command: 0 ends the line,
  // 1 ends the bitmap, 2 moves by the next two bytes, and 3 or more copies that many indexes,
  // padded to an even number of bytes.
  rle8.pixels = {
      4, 1, 0, 0,                    // bottom row: four of colour 1; end of line
      0, 3, 2, 0, 1, 0, 1, 2, 0, 0,  // absolute 2 0 1 (padded), then one of colour 2; end of line
      0, 2, 2, 0, 2, 2, 0, 1,        // delta two right, two of colour 2; end of bitmap
  };
  auto decoded = pictures::DecodeBmp(MakeBmp(rle8), "rle8.bmp");
  ASSERT_TRUE(decoded) << decoded.error;
  const std::uint32_t k = 0xFF000000, blue = 0xFF0000FF, green = 0xFF00FF00;
  // Listed from the top row down, whereas the runs start with the bottom row. The two pixels
  // skipped by the delta were not drawn and come out as opaque black, the colour of index 0.
  const std::vector<std::uint32_t> expected8{k, k, green, green, green, k, blue, green, blue, blue, blue, blue};
  EXPECT_EQ(decoded.picture->pixels, expected8);

  DibSpec rle4 = rle8;
  rle4.bitCount = 4;
  rle4.compression = 2;
  rle4.height = 1;
  rle4.pixels = {3, 0x12, 0, 0, 0, 1};  // 1 2 1, then an absolute run would follow; end
  // In 4-bit runs the two halves of the byte alternate, so three pixels of 0x12 are 1 2 1, or
  // blue, green, blue.
  rle4.pixels = {3, 0x12, 0, 1};
  rle4.width = 3;
  decoded = pictures::DecodeBmp(MakeBmp(rle4), "rle4.bmp");
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.picture->pixels, (std::vector<std::uint32_t>{blue, green, blue}));
  // An absolute run packs two indexes to a byte, so three take 0x21 and 0x10 with the last half
  // unused. Two bytes are already even and need no padding.
  rle4.pixels = {0, 3, 0x21, 0x10, 0, 1};  // absolute 2 1 1
  decoded = pictures::DecodeBmp(MakeBmp(rle4), "rle4abs.bmp");
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.picture->pixels, (std::vector<std::uint32_t>{green, blue, blue}));
}

// Reads two images in a row from one stream. A successful read moves the position by the size in
// the image's own header, and the next read starts there, so the images need no table or
// separator.
TEST(Bmp, ImagesInAStreamAreReadFromTheirPositionAndSizedByTheirHeader) {
  auto first = pictures::EncodeBmp(PalettePicture(5, 3, 4), 8);
  auto second = pictures::EncodeBmp(CoordinatePicture(2, 2), 24);
  Bytes stream{0xAA};  // something before
  stream.insert(stream.end(), first->begin(), first->end());
  stream.insert(stream.end(), second->begin(), second->end());
  stream.insert(stream.end(), {'t', 'a', 'i', 'l'});
  // Skips the single byte put in front, which proves that offsets inside the image count from its
  // start and not from that of the stream.
  std::size_t position = 1;
  auto a = pictures::DecodeBmpAt(stream, position, "skin stream");
  ASSERT_TRUE(a) << a.error;
  EXPECT_EQ(a.picture->width, 5);
  EXPECT_EQ(position, 1 + first->size());
  auto b = pictures::DecodeBmpAt(stream, position, "skin stream");
  ASSERT_TRUE(b) << b.error;
  EXPECT_EQ(b.picture->width, 2);
  // Four bytes remain, the word "tail". They do not begin with a BMP signature, so the third read
  // must fail, name the stream and leave the position here.
  EXPECT_EQ(position, stream.size() - 4);
  auto c = pictures::DecodeBmpAt(stream, position, "skin stream");
  EXPECT_FALSE(c);
  EXPECT_NE(c.error.find("skin stream"), std::string::npos);
  EXPECT_EQ(position, stream.size() - 4) << "a failed read leaves the position";
}

TEST(Jpeg, FfmpegFilesDecodeToTheirColours) {
  testsupport::TempDir dir;
  // Red on the left and blue on the right. The edge at 16 falls on a border between 8 x 8 blocks,
  // so no block has to hold both colours at full resolution.
  Picture source = Picture::Filled(32, 16, 0xFFFF0000);
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 32; ++x) source.at(x, y) = 0xFF0000FF;
  const std::vector<std::string> formats{"yuvj444p", "yuvj420p", "gray"};
  const auto [files, theirs] = FfmpegRoundTrip(dir, source, formats, ".jpg", {"-q:v", "1"});
  for (std::size_t f = 0; f < files.size(); ++f) {
    SCOPED_TRACE(formats[f]);
    auto decoded = pictures::DecodeJpeg(files[f], "frame.jpg");
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.picture->width, 32);
    EXPECT_EQ(decoded.picture->height, 16);
    EXPECT_FALSE(decoded.picture->hasAlpha);
    // Two decoders of one file agree up to their rounding, away from the colour edge where they
    // upsample chroma differently.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        // Columns 12 to 19 around the edge are skipped, since with yuvj420p the halved chroma is
        // spread differently there by different decoders.
        if (x >= 12 && x < 20) continue;
        const std::size_t i = std::size_t(y * 32 + x);
        // Visits blue, green and red at shifts 0, 8 and 16. Alpha is left out, and a difference of
        // 3 in 255 is allowed for rounding.
        for (int c = 0; c < 24; c += 8)
          ASSERT_NEAR(int((theirs[f][i] >> c) & 0xFF), int((decoded.picture->pixels[i] >> c) & 0xFF), 3) << x << "," << y;
      }
    // Agreement with ffmpeg alone would not show that the colours are the right ones, so a point
    // well inside each half is checked against the source. The grey file has no colours left to
    // check.
    if (formats[f] != "gray") {
      EXPECT_NEAR(int((decoded.picture->at(4, 8) >> 16) & 0xFF), 255, 8);
      EXPECT_NEAR(int(decoded.picture->at(28, 8) & 0xFF), 255, 8);
    }
  }
}

TEST(Png, AlphaSurvivesBothWaysAndColourTypesAreReported) {
  testsupport::TempDir dir;
  const Picture source = CoordinatePicture(7, 5, true);
  // Pairs an ffmpeg pixel format with the colour type number PNG stores for it: 0 is grey, 3
  // palette, 4 grey with alpha and 6 colour with alpha.
  const std::vector<std::pair<std::string, int>> types{{"rgba", 6}, {"gray", 0}, {"pal8", 3}, {"ya8", 4}};
  std::vector<Encoding> encodings;
  for (const auto& [format, type] : types) encodings.push_back({format + ".png", {"-pix_fmt", format}});
  const auto files = FfmpegEncode(dir, source, encodings);
  const Bytes& theirs = files[0];
  auto decoded = pictures::DecodePng(theirs, "rgba.png");
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_TRUE(decoded.picture->hasAlpha);
  EXPECT_EQ(decoded.picture->pngColorType, 6);
  // PNG loses nothing, so the pixels must match the source exactly, alpha included.
  EXPECT_EQ(decoded.picture->pixels, source.pixels);

  auto ours = pictures::EncodePng(source);
  ASSERT_TRUE(ours);
  // An opaque picture should be written without an alpha channel, as colour type 2, and read back
  // with its alpha bytes full.
  auto opaque = CoordinatePicture(3, 3);
  auto plain = pictures::DecodePng(*pictures::EncodePng(opaque), "rgb.png");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain.picture->hasAlpha);
  EXPECT_EQ(plain.picture->pngColorType, 2);
  EXPECT_EQ(plain.picture->pixels, opaque.pixels);

  std::vector<std::pair<std::string, Bytes>> again{{"ours.png", *ours}};
  // Starts at 1 because our own file takes the place of the rgba one at index 0. That keeps
  // `reference[i]` in line with `files[i]` and `types[i]` in the loop below.
  for (std::size_t i = 1; i < files.size(); ++i) again.emplace_back(types[i].first + ".again.png", files[i]);
  const auto reference = FfmpegDecode(dir, again);
  EXPECT_EQ(reference[0], source.pixels) << "ffmpeg reads our PNG";
  for (std::size_t i = 1; i < files.size(); ++i) {
    SCOPED_TRACE(types[i].first);
    auto read = pictures::DecodePng(files[i], types[i].first);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.picture->pngColorType, types[i].second);
    // Alpha is compared for type 4 only, the one format left in this loop whose pixels carry an
    // alpha channel of their own.
    ExpectSameColours(reference[i], *read.picture, types[i].second == 4);
  }
  // The signature picks the decoder.
  EXPECT_TRUE(pictures::DecodePicture(theirs, "any"));
  // The name "any" has no extension to go by, so the decoder has to be chosen from the first bytes
  // of the data.
  EXPECT_TRUE(pictures::DecodePicture(*pictures::EncodeBmp(opaque, 24), "any"));
}

TEST(IconFiles, IconsAndCursorsRoundTripWithMaskAndHotSpot) {
  pictures::IconFile file;
  file.cursor = true;
  pictures::IconImage image;
  image.width = 5;
  image.height = 4;
  image.hotSpot = POINT{3, 2};
  // Every third pixel is masked and has colour 0, the others are opaque, which is the form the
  // decoder returns. The factor 0x0C0A08 keeps the channels apart: at i = 19 they are 228, 190 and
  // 152, so none carries into the next.
  for (int i = 0; i < 20; ++i) {
    image.mask.push_back(i % 3 == 0);
    image.color.push_back(i % 3 == 0 ? 0x00000000u : 0xFF000000u | std::uint32_t(i * 0x0C0A08));
  }
  file.images.push_back(image);
  pictures::IconImage alpha = image;
  alpha.hasAlpha = true;
  alpha.hotSpot = POINT{0, 1};
  // Alpha rises by 12 from one pixel to the next and reaches 19 * 12 = 228, which still fits its
  // byte.
  for (std::size_t i = 0; i < alpha.color.size(); ++i) alpha.color[i] = (alpha.color[i] & 0xFFFFFF) | ((i * 12) << 24);
  // The mask is derived from the alpha so that both agree. Only pixel 0 has alpha 0, so it is the
  // only one masked.
  for (std::size_t i = 0; i < alpha.mask.size(); ++i) alpha.mask[i] = (alpha.color[i] >> 24) == 0;
  file.images.push_back(alpha);

  auto bytes = pictures::EncodeIconFile(file);
  ASSERT_TRUE(bytes);
  auto back = pictures::DecodeIconFile(*bytes, "pointer.cur");
  ASSERT_TRUE(back) << back.error;
  EXPECT_TRUE(back.file->cursor);
  ASSERT_EQ(back.file->images.size(), 2u);
  for (std::size_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const auto& got = back.file->images[n];
    const auto& want = file.images[n];
    EXPECT_EQ(got.width, 5);
    EXPECT_EQ(got.height, 4);
    // The two images have different hot spots, (3, 2) and (0, 1), so mixing up their directory
    // entries would show here.
    EXPECT_EQ(got.hotSpot.x, want.hotSpot.x);
    EXPECT_EQ(got.hotSpot.y, want.hotSpot.y);
    EXPECT_EQ(got.mask, want.mask);
    EXPECT_EQ(got.hasAlpha, want.hasAlpha);
    EXPECT_EQ(got.color, want.color);
  }
}

TEST(IconFiles, PngImagesAndPalettedDibsInIcons) {
  // An icon file whose first image is a PNG and whose second is a 4-bit DIB with its mask.
  const Picture png = CoordinatePicture(3, 2, true);
  const Bytes pngBytes = *pictures::EncodePng(png);
  DibSpec dib;
  dib.width = 2;
  dib.height = 4;  // image and mask
  dib.bitCount = 4;
  dib.palette = {0xFF0000, 0x00FF00};
  dib.colorsUsed = 2;
  // Two 4-bit pixels fit in one byte and each row is padded to four. The mask rows follow in the
  // same bottom-up order with one bit per pixel, highest bit first.
  dib.pixels = {0x01, 0, 0, 0, 0x10, 0, 0, 0,    // bottom row: 0 1; top row: 1 0
                0x40, 0, 0, 0, 0x80, 0, 0, 0};  // mask bottom: .X ; top: X.
  const Bytes dibBytes = MakeDib(dib);
  // 6 bytes of directory and two entries of 16, at offsets 6 and 22. An entry keeps the image's
  // size at + 8 and its offset at + 12. Width and height stay zero, so the sizes expected below
  // must come from the images themselves.
  Bytes file(6 + 32, 0);
  Put16(file, 2, 1);
  Put16(file, 4, 2);
  Put32(file, 6 + 8, std::uint32_t(pngBytes.size()));
  // The current length of the file is where the next image will land, so the offset has to be
  // written before the bytes are appended. The second image follows the same order.
  Put32(file, 6 + 12, std::uint32_t(file.size()));
  file.insert(file.end(), pngBytes.begin(), pngBytes.end());
  Put32(file, 22 + 8, std::uint32_t(dibBytes.size()));
  Put32(file, 22 + 12, std::uint32_t(file.size()));
  file.insert(file.end(), dibBytes.begin(), dibBytes.end());
  auto decoded = pictures::DecodeIconFile(file, "mixed.ico");
  ASSERT_TRUE(decoded) << decoded.error;
  ASSERT_EQ(decoded.file->images.size(), 2u);
  EXPECT_FALSE(decoded.file->cursor);
  EXPECT_EQ(decoded.file->images[0].color, png.pixels);
  EXPECT_TRUE(decoded.file->images[0].hasAlpha);
  const auto& small = decoded.file->images[1];
  EXPECT_EQ(small.width, 2);
  EXPECT_EQ(small.height, 2);
  // From the top row down: 0x80 gives 1 0 and 0x40 gives 0 1. The stored height of 4 has become 2,
  // as half of the rows were mask.
  EXPECT_EQ(small.mask, (std::vector<std::uint8_t>{1, 0, 0, 1}));
  // The top row's index byte 0x10 means entries 1 and 0, so its right pixel takes entry 0, which
  // is red, and gets full alpha because its mask bit is 0.
  EXPECT_EQ(small.color[1], 0xFFFF0000u) << "opaque pixels keep their colour with full alpha";
  EXPECT_EQ(small.color[0] >> 24, 0u) << "masked pixels carry no alpha";
}

TEST(PictureFiles, MissingFilesAreNamedInTheError) {
  testsupport::TempDir dir;
  const std::string path = dir / "nowhere.bmp";
  auto result = pictures::LoadPictureFile(path);
  EXPECT_FALSE(result);
  // The error must contain the full path, so that a user can tell which file was not found.
  EXPECT_NE(result.error.find(path), std::string::npos);
  auto icon = pictures::LoadIconFile(path);
  EXPECT_FALSE(icon);
  const std::string text = dir / "text.bmp";
  // This file exists and can be read, but its content has no known signature. The .bmp ending must
  // not be enough to have it accepted, and the error again names the path.
  testsupport::WriteFile(text, "not a picture at all");
  result = pictures::LoadPictureFile(text);
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find(text), std::string::npos);
}

}  // namespace
