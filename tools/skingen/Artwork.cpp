// The program's pictures outside the skins. Names are the resource names the program looks up.

#include "Artwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Glyphs.h"
#include "Raster.h"
#include "skin/data/SkinPictures.h"
#include "vcl/PngImage.h"
#include "vcl/Stream.h"

namespace skingen {

namespace {

const Rgba kAccent = Hex(0x3d8bfd), kAccentDeep = Hex(0x2567d1), kText = Hex(0xe8ebf1), kMuted = Hex(0x98a1b0);
// The main window's tool bar glyphs are drawn in this ink.
const Rgba kToolInk = Hex(0xdfe4ec);

struct Format {
  const char* name;  // also the badge text
  std::uint32_t colour;
};
// The banner's order; the PNG icons use their own order below.
const Format kBannerFormats[] = {{"AVI", 0x3d8bfd}, {"MPEG", 0x8e6cf0}, {"WMV", 0x27a4c9}, {"RMVB", 0xe5534b},
                                 {"MOV", 0x9aa3b2}, {"MP4", 0x2fb36b},  {"3GP", 0xf0a030}, {"FLV", 0xe0663a}};
constexpr int kBannerX[] = {5, 82, 162, 241, 319, 398, 479, 557};
const Format kIconFormats[] = {{"3GP", 0xf0a030}, {"AVI", 0x3d8bfd}, {"FLV", 0xe0663a}, {"MOV", 0x9aa3b2},
                               {"MP4", 0x2fb36b}, {"MPEG", 0x8e6cf0}, {"RM", 0xe5534b}, {"WMV", 0x27a4c9}};
const char* kIconNames[] = {"FORMAT_3GP", "FORMAT_AVI", "FORMAT_FLV",  "FORMAT_MOV",
                            "FORMAT_MP4", "FORMAT_MPEG", "FORMAT_RM", "FORMAT_WMV"};

void WriteBmp(const Raster& r, const std::string& path) {
  auto bitmap = r.ToBitmap();
  SkinData::SaveBitmapAsBmp(*bitmap, path);
}

void WritePng(const Raster& r, const std::string& path) {
  TPngImage png;
  png.CreateBlank(COLOR_RGBALPHA, 8, r.Width(), r.Height());
  for (int y = 0; y < r.Height(); ++y) {
    std::uint8_t* alpha = png.AlphaScanline(y);
    for (int x = 0; x < r.Width(); ++x) {
      const Rgba& p = r.At(x, y);
      png.SetPixels(x, y, ToTColor(p));
      alpha[x] = std::uint8_t(std::lround(std::clamp(p.a, 0.0f, 255.0f)));
    }
  }
  TFileStream file(path, fmCreate);
  png.SaveToStream(file);
}

void Put16(std::vector<std::uint8_t>& b, unsigned v) { b.push_back(v & 0xff), b.push_back((v >> 8) & 0xff); }
void Put32(std::vector<std::uint8_t>& b, unsigned v) { Put16(b, v & 0xffff), Put16(b, v >> 16); }

void WriteBytes(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("skingen: cannot write " + path);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("skingen: cannot write " + path);
}

// An icon file of 32-bit images with their AND masks.
void WriteIco(const std::vector<Raster>& images, const std::string& path) {
  std::vector<std::uint8_t> out, data;
  Put16(out, 0), Put16(out, 1), Put16(out, unsigned(images.size()));
  std::size_t offset = 6 + 16 * images.size();
  std::vector<std::vector<std::uint8_t>> blobs;
  for (const Raster& r : images) {
    std::vector<std::uint8_t> b;
    const int w = r.Width(), h = r.Height(), maskStride = ((w + 31) / 32) * 4;
    Put32(b, 40), Put32(b, unsigned(w)), Put32(b, unsigned(h * 2)), Put16(b, 1), Put16(b, 32), Put32(b, 0);
    Put32(b, unsigned(w * h * 4 + maskStride * h)), Put32(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, 0);
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x) {
        const Rgba& p = r.At(x, y);
        for (float v : {p.b, p.g, p.r, p.a}) b.push_back(std::uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))));
      }
    for (int y = h - 1; y >= 0; --y) {
      std::vector<std::uint8_t> row(std::size_t(maskStride), 0);
      for (int x = 0; x < w; ++x)
        if (r.At(x, y).a < 1) row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
      b.insert(b.end(), row.begin(), row.end());
    }
    out.push_back(std::uint8_t(w)), out.push_back(std::uint8_t(h)), out.push_back(0), out.push_back(0);
    Put16(out, 1), Put16(out, 32), Put32(out, unsigned(b.size())), Put32(out, unsigned(offset));
    offset += b.size();
    blobs.push_back(std::move(b));
  }
  for (auto& b : blobs) out.insert(out.end(), b.begin(), b.end());
  WriteBytes(out, path);
}

// A picture of 8 bits a pixel as the skinned controls take it, the bottom-left pixel's colour
// shown transparent. Edges are blended onto `face`, pixels mostly uncovered take the key colour.
void WriteKeyedBmp(const Raster& r, const Rgba& face, const std::string& path) {
  const Rgba key = Hex(0xff00ff);
  const int w = r.Width(), h = r.Height();
  std::vector<std::uint32_t> palette{0xff00ff}, pixels;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgba& p = r.At(x, y);
      const bool clear = p.a < 90 || (x == 0 && y == h - 1);
      const std::uint32_t c = std::uint32_t(ToTColor(clear ? key : Mix(face, Rgba{p.r, p.g, p.b, 255}, p.a / 255)));
      auto at = std::find(palette.begin(), palette.end(), c);
      if (at == palette.end()) at = palette.insert(palette.end(), c);
      pixels.push_back(std::uint32_t(at - palette.begin()));
    }
    while (pixels.size() % 4) pixels.push_back(0);  // rows are padded to four bytes
  }
  std::vector<std::uint8_t> b;
  const unsigned offset = 14 + 40 + 4 * unsigned(palette.size()), size = offset + unsigned(pixels.size());
  b.push_back('B'), b.push_back('M'), Put32(b, size), Put32(b, 0), Put32(b, offset);
  Put32(b, 40), Put32(b, unsigned(w)), Put32(b, unsigned(h)), Put16(b, 1), Put16(b, 8), Put32(b, 0);
  Put32(b, unsigned(pixels.size())), Put32(b, 3780), Put32(b, 3780), Put32(b, unsigned(palette.size())), Put32(b, 0);
  for (std::uint32_t c : palette)  // TColor is 0x00BBGGRR; the table holds blue, green, red, 0
    b.push_back(std::uint8_t(c >> 16)), b.push_back(std::uint8_t(c >> 8)), b.push_back(std::uint8_t(c)), b.push_back(0);
  for (std::uint32_t i : pixels) b.push_back(std::uint8_t(i));
  WriteBytes(b, path);
}

// A tool bar glyph as the skinned speed buttons take it, on the tool bar's face.
void WriteToolGlyph(Glyph glyph, const std::string& path) {
  Raster r(16, 16);
  DrawGlyph(r, glyph, Box{0, 0, 16, 16}, kToolInk);
  WriteKeyedBmp(r, Hex(0x272c36), path);
}

// The slider's built-in pictures in the program's colours: two thumb states side by side (normal,
// pressed) and the ruler tiles, a groove with a tick at its start. Same sizes as ever, since the
// slider lays itself out from them; everything but the thumbs and the groove is transparent.
void WriteSliderPictures(const std::string& res) {
  const Rgba face = Hex(0x4a5260), thumb = Hex(0xb8bfcc), pressed = Hex(0xe8ebf1);
  const Rgba lit = Hex(0xf4f6f9), edge = Hex(0x343b48), well = Hex(0x15181e), tick = Hex(0xb8bfcc);
  Raster h(18, 17);
  for (float s : {0.0f, 9.0f}) {
    const float xy[] = {s, 0, s + 9, 0, s + 9, 12, s + 4.5f, 17, s, 12};
    h.Polygon(xy, s == 0 ? thumb : pressed);
    h.Fill(Box{s, 0, s + 8, 1}, lit);
    h.Fill(Box{s, 0, s + 1, 12}, lit);
    h.Fill(Box{s + 8, 0, s + 9, 12}, edge);
  }
  WriteKeyedBmp(h, face, res + "bitmaps/SP_HTB.bmp");
  Raster v(38, 9);
  for (float s : {0.0f, 19.0f}) {
    v.Fill(Box{s, 0, s + 19, 9}, edge);
    v.Fill(Box{s + 1, 1, s + 18, 8}, s == 0 ? thumb : pressed);
    v.Fill(Box{s + 1, 0, s + 18, 1}, lit);
  }
  WriteKeyedBmp(v, face, res + "bitmaps/SP_VTB.bmp");
  Raster hr(10, 8);
  hr.Fill(Box{0, 3, 10, 4}, well);
  hr.Fill(Box{0, 4, 10, 5}, Hex(0x6a7484));
  hr.Fill(Box{0, 0, 1, 2}, tick);
  WriteKeyedBmp(hr, face, res + "bitmaps/SP_HRL.bmp");
  Raster vr(8, 10);
  vr.Fill(Box{3, 0, 4, 10}, well);
  vr.Fill(Box{4, 0, 5, 10}, Hex(0x6a7484));
  vr.Fill(Box{6, 0, 8, 1}, tick);
  WriteKeyedBmp(vr, face, res + "bitmaps/SP_VRL.bmp");
}

// A format badge: a rounded tile of the format's colour with its name.
void Badge(Raster& r, const Box& box, const Format& f, int textPixels) {
  const Rgba c = Hex(f.colour);
  r.RoundRect(box, (box.bottom - box.top) / 5, UnderWhiteText(Mix(c, Hex(0xffffff), 0.12f)),
              UnderWhiteText(Mix(c, Hex(0), 0.25f)));
  r.Text(box, f.name, textPixels, true, Hex(0xffffff));
}

Raster Splash() {
  Raster r(553, 260);
  r.VerticalGradient(Box{0, 0, 553, 260}, Hex(0x232936), Hex(0x12151b));
  for (int i = 0; i < 7; ++i)
    r.Ring(440, 190, 60.0f + i * 28, 10, Rgba{kAccent.r, kAccent.g, kAccent.b, 14.0f + i * 2});
  r.RoundRect(Box{40, 70, 110, 140}, 16, kAccent, kAccentDeep);
  DrawGlyph(r, Glyph::Play, Box{55, 85, 95, 125}, Hex(0xffffff));
  r.Text(Box{128, 70, 500, 115}, "Tarnwick", 44, true, kText, Align::Left);
  r.Text(Box{130, 114, 500, 140}, "Video Converter", 20, false, kMuted, Align::Left);
  r.Fill(Box{40, 168, 330, 170}, Rgba{kAccent.r, kAccent.g, kAccent.b, 160});
  r.Text(Box{40, 178, 400, 198}, "AVI  MPEG  WMV  RealMedia  MOV  MP4  3GP  FLV", 13, false, kMuted, Align::Left);
  r.Fill(Box{0, 0, 553, 1}, Hex(0x3a4250));
  return r;
}

Raster Banner() {
  Raster r(637, 83);
  r.VerticalGradient(Box{0, 0, 637, 83}, Hex(0x2a303b), Hex(0x1c2028));
  r.Fill(Box{0, 82, 637, 83}, Hex(0x0f1115));
  for (int i = 0; i < 8; ++i) {
    const float x = float(kBannerX[i]);
    Badge(r, Box{x + 10, 10, x + 61, 52}, kBannerFormats[i], 13);
    r.Text(Box{x, 56, x + 71, 76}, kBannerFormats[i].name, 12, false, kMuted);
  }
  return r;
}

Raster TrimMarker(bool start) {
  // A pin pointing down at the frame; hard edges, so the colour key never blends into it.
  Raster r(9, 9, Hex(0xff00ff));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      if (y <= 4 || std::abs(x - 4) <= 8 - y) r.At(x, y) = start ? Hex(0x2fb36b) : Hex(0xe5534b);
  for (int y = 1; y <= 3; ++y) r.At(4, y) = Hex(0xffffff);
  return r;
}

Raster ListBackground() {
  // "FileList" is 510 x 328; the header takes about 20 rows.
  Raster r(506, 304, Hex(0x15181e));
  const float cx = 253, cy = 130;
  r.RoundFrame(Box{cx - 150, cy - 80, cx + 150, cy + 90}, 12, 2, Hex(0x2f3541));
  DrawGlyph(r, Glyph::Film, Box{cx - 30, cy - 62, cx + 30, cy - 2}, Hex(0x3a4250));
  DrawGlyph(r, Glyph::ArrowDown, Box{cx + 14, cy - 30, cx + 36, cy - 8}, kAccent);
  r.Text(Box{cx - 150, cy + 8, cx + 150, cy + 34}, "Drop video files here", 18, true, Hex(0xb8c0cd));
  r.Text(Box{cx - 150, cy + 36, cx + 150, cy + 56}, "or press Add to choose them", 13, false, kMuted);
  return r;
}

Raster IconOf(Glyph g, int size, const Rgba& c) {
  Raster r(size, size);
  DrawGlyph(r, g, Box{0, 0, float(size), float(size)}, c);
  return r;
}

Raster VideoFileIcon(int size) {
  Raster r = IconOf(Glyph::File, size, Hex(0xdfe4ec));
  const float s = size / 24.0f;
  r.Polygon(std::vector<float>{9 * s, 11 * s, 16 * s, 15 * s, 9 * s, 19 * s}, kAccent);
  return r;
}

// The program's mark, as the splash shows it: the accent tile with a white play sign.
Raster ProgramIcon(int size) {
  Raster r(size, size);
  const float s = size / 32.0f;
  r.RoundRect(Box{1 * s, 1 * s, 31 * s, 31 * s}, 7 * s, kAccent, kAccentDeep);
  DrawGlyph(r, Glyph::Play, Box{8 * s, 8 * s, 24 * s, 24 * s}, Hex(0xffffff));
  return r;
}

// A program without a picture of its own: a dark window with the accent title band.
Raster ApplicationIcon(int size) {
  Raster r(size, size);
  const float s = size / 32.0f;
  r.RoundRect(Box{2 * s, 4 * s, 30 * s, 28 * s}, 3 * s, Hex(0x8a93a3));
  r.RoundRect(Box{3 * s, 5 * s, 29 * s, 27 * s}, 2 * s, Hex(0x242933));
  r.Fill(Box{3 * s, 5 * s, 29 * s, 10 * s}, kAccent);
  return r;
}

}  // namespace

void WriteArtwork(const std::string& res) {
  for (const char* sub : {"bitmaps", "png", "icons"}) std::filesystem::create_directories(res + sub);
  WriteBmp(Splash(), res + "bitmaps/SPLASH.bmp");
  WriteBmp(Banner(), res + "bitmaps/OUTPUT_BANNER.bmp");
  WriteBmp(TrimMarker(true), res + "bitmaps/TRIM_START.bmp");
  WriteBmp(TrimMarker(false), res + "bitmaps/TRIM_END.bmp");
  WriteBmp(ListBackground(), res + "bitmaps/LIST_BACKGROUND.bmp");
  for (int i = 0; i < 8; ++i) {
    Raster icon(16, 16);
    Badge(icon, Box{0, 1, 16, 15}, kIconFormats[i], 7);
    WritePng(icon, res + "png/" + kIconNames[i] + ".png");
  }
  Raster row(16, 16);
  row.RoundRect(Box{1, 2, 15, 14}, 2, kAccent, kAccentDeep);
  DrawGlyph(row, Glyph::Play, Box{4, 4, 12, 12}, Hex(0xffffff));
  WritePng(row, res + "png/JOB_ROW.png");
  struct ShellIcon {
    const char* name;
    Glyph glyph;
    std::uint32_t colour;
  };
  const ShellIcon shell[] = {{"SHELL_FOLDER", Glyph::Folder, 0xf0c050},  {"SHELL_OPENFOLDER", Glyph::Browse, 0xf0c050},
                             {"SHELL_FILE", Glyph::File, 0xdfe4ec},      {"SHELL_DRIVE", Glyph::Drive, 0xb8c0cd},
                             {"SHELL_HOME", Glyph::Home, 0x6aa8ff},      {"SHELL_COMPUTER", Glyph::Computer, 0xb8c0cd}};
  for (const ShellIcon& s : shell)
    WriteIco({IconOf(s.glyph, 16, Hex(s.colour)), IconOf(s.glyph, 32, Hex(s.colour))}, res + "icons/" + s.name + ".ico");
  WriteIco({VideoFileIcon(16), VideoFileIcon(32)}, res + "icons/SHELL_VIDEOFILE.ico");
  // The message boxes' icons, large first as the system's are.
  const ShellIcon message[] = {{"IDI_ASTERISK", Glyph::Information, 0x3d8bfd},
                               {"IDI_EXCLAMATION", Glyph::Warning, 0xf0a030},
                               {"IDI_HAND", Glyph::Error, 0xe5534b},
                               {"IDI_QUESTION", Glyph::Question, 0x3d8bfd}};
  for (const ShellIcon& m : message)
    WriteIco({IconOf(m.glyph, 32, Hex(m.colour)), IconOf(m.glyph, 16, Hex(m.colour))}, res + "icons/" + m.name + ".ico");
  WriteIco({ProgramIcon(32), ProgramIcon(16)}, res + "icons/MAINICON.ico");
  WriteIco({ApplicationIcon(32), ApplicationIcon(16)}, res + "icons/IDI_APPLICATION.ico");
  // The file and folder dialogs' tool bars.
  const std::pair<const char*, Glyph> tools[] = {{"SP_BACK", Glyph::Back},
                                                 {"SP_UP", Glyph::FolderUp},
                                                 {"SP_NEWFOLDER", Glyph::AddFolder},
                                                 {"SP_LVSTYLE", Glyph::ListStyle}};
  for (const auto& [name, glyph] : tools) WriteToolGlyph(glyph, res + "bitmaps/" + name + ".bmp");
  WriteSliderPictures(res);
}

}  // namespace skingen
