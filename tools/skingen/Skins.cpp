// The skins' one layout table. Every object, area and record comes from a row here; the pictures
// are painted from the same rows, so the INI text and the pictures cannot disagree.

#include "Skins.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "Glyphs.h"
#include "Raster.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/RecordKinds.h"
#include "skin/data/SkinPictures.h"
#include "skin/data/WindowRecords.h"
#include "vcl/IniFiles.h"

namespace skingen {

namespace {

// The palette of the face.
const Rgba kBack = Hex(0x1c2028), kBackLow = Hex(0x171a21), kPanel = Hex(0x242933), kPanelEdge = Hex(0x343b48),
           kTitleTop = Hex(0x2a303b), kTitleBottom = Hex(0x20252e), kText = Hex(0xe8ebf1), kMuted = Hex(0x98a1b0),
           kAccent = Hex(0x3d8bfd), kAccentDeep = Hex(0x2567d1), kDanger = Hex(0xd9534f), kDangerDeep = Hex(0xa83531),
           kHover = Hex(0x333a47), kDown = Hex(0x14171d), kDisabled = Hex(0x737c8c), kField = Hex(0x15181e);
// The accent as text (a label's hover, the calendar's captions): 4.5:1 on the panel.
const Rgba kAccentText = Hex(0x5aa2ff);
// The one colour of a selected item, in lists, menus and drop-downs alike, under white text. The
// dotted focus frame inverts it: its dots read at 3:1 on it only as dark a blue as this.
const Rgba kSelection = Hex(0x1c52c4);
// The frame of a text field, list or drop-down, 3:1 against the panels it stands on: an empty field
// is more than a dark slot. A field that holds the focus is ringed twice in the accent.
const Rgba kFieldEdge = Hex(0x6e788a);
// The scroll thumb on its groove (3:1 and more), lit under the pointer.
const Rgba kThumb = Hex(0x6e788a), kThumbHot = Hex(0x8a93a3), kGroove = Hex(0x1a1d24);
// A tool button's caption at rest. Its 11 px glyphs are too thin for any pixel to take the whole
// colour, so it is lighter than the muted text: the most covered pixels of the weakest caption
// ("Clear") read 6.5:1 on the face, as the muted colour itself would.
const Rgba kToolCaption = Hex(0xaab2bf);
// The edge of check and radio boxes: 3:1 against the panel, enabled or not.
const Rgba kBoxEdge = Hex(0x8a93a3), kBoxEdgeDisabled = Hex(0x737c8c);


constexpr int kFaceWidth = 785, kFaceHeight = 521;
// The room at the hint band's left that holds the status dot.
constexpr int kStatusDotRoom = 18;

enum class Row { Caption, Minimize, Close, Button, Area, Label };
enum class Look { Tool, Small, Primary, Danger, Plain, Title };

struct FaceRow {
  Row kind;
  const char* id;
  TRect rect;
  Look look;
  Glyph glyph;
  const char* caption;  // drawn into the picture
  const char* hint;
};

TRect R(int l, int t, int r, int b) { return TRect{l, t, r, b}; }
TRect Tool(int i) { return R(10 + i * 50, 38, 56 + i * 50, 86); }
TRect Preview(int i) { return R(531 + i * 41, 262, 569 + i * 41, 292); }

// The main window: one row per object, area and drawn label.
const std::vector<FaceRow>& MainFace() {
  static const std::vector<FaceRow> rows = {
      {Row::Caption, "Caption", R(0, 0, 730, 30), Look::Title, Glyph::None, nullptr, nullptr},
      {Row::Minimize, "Minimize", R(735, 6, 755, 26), Look::Title, Glyph::Minimize, nullptr, "Minimize"},
      {Row::Close, "Close", R(758, 6, 778, 26), Look::Title, Glyph::Close, nullptr, "Close"},
      {Row::Button, "Add Files", Tool(0), Look::Tool, Glyph::AddFile, "Add", "Add video files"},
      {Row::Button, "Add Folder", Tool(1), Look::Tool, Glyph::AddFolder, "Folder", "Add every video in a folder"},
      {Row::Button, "DeleteFiles", Tool(2), Look::Tool, Glyph::Remove, "Remove", "Remove the selected jobs"},
      {Row::Button, "Clear Jobs", Tool(3), Look::Tool, Glyph::Clear, "Clear", "Remove all jobs"},
      {Row::Button, "Up", Tool(4), Look::Tool, Glyph::Up, "Up", "Move the selected job up"},
      {Row::Button, "Down", Tool(5), Look::Tool, Glyph::Down, "Down", "Move the selected job down"},
      {Row::Button, "Setting", Tool(6), Look::Tool, Glyph::Settings, "Settings", "Output settings"},
      {Row::Button, "EditProfile", Tool(7), Look::Tool, Glyph::Profile, "Profile", "Edit the profile"},
      {Row::Button, "Option", Tool(8), Look::Tool, Glyph::Options, "Options", "Program options"},
      {Row::Button, "Menu", Tool(9), Look::Tool, Glyph::Menu, "Menu", "More commands"},
      {Row::Area, "FileList", R(10, 92, 520, 420), Look::Plain, Glyph::None, nullptr, nullptr},
      {Row::Label, "ProfileLabel", R(10, 428, 76, 452), Look::Plain, Glyph::None, "Profile:", nullptr},
      {Row::Area, "OutputProfile", R(80, 428, 420, 452), Look::Plain, Glyph::None, nullptr, nullptr},
      {Row::Label, "OutputLabel", R(10, 460, 76, 484), Look::Plain, Glyph::None, "Output:", nullptr},
      {Row::Area, "OutputFolder", R(80, 460, 360, 484), Look::Plain, Glyph::None, nullptr, nullptr},
      {Row::Button, "Browse", R(366, 458, 420, 486), Look::Plain, Glyph::Browse, nullptr, "Choose the output folder"},
      {Row::Button, "Go", R(428, 428, 520, 452), Look::Primary, Glyph::None, "Convert", "Convert the checked jobs"},
      {Row::Button, "Stop", R(428, 460, 520, 484), Look::Danger, Glyph::None, "Stop", "Stop converting"},
      {Row::Area, "PreviewArea", R(531, 38, 775, 222), Look::Plain, Glyph::None, nullptr, nullptr},
      {Row::Area, "PreviewTrackBar", R(541, 230, 720, 250), Look::Plain, Glyph::None, nullptr, nullptr},
      {Row::Button, "Jump", R(724, 228, 775, 252), Look::Plain, Glyph::Jump, nullptr, "Jump to the position"},
      {Row::Button, "Preview", Preview(0), Look::Small, Glyph::Play, nullptr, "Play the preview"},
      {Row::Button, "PausePreview", Preview(1), Look::Small, Glyph::Pause, nullptr, "Pause the preview"},
      {Row::Button, "StopPreview", Preview(2), Look::Small, Glyph::Stop, nullptr, "Stop the preview"},
      {Row::Button, "StartPoint", Preview(3), Look::Small, Glyph::StartMark, nullptr, "Set the start point"},
      {Row::Button, "EndPoint", Preview(4), Look::Small, Glyph::EndMark, nullptr, "Set the end point"},
      {Row::Button, "iPodMenu", Preview(5), Look::Small, Glyph::Device, nullptr, "Player profiles"},
      {Row::Area, "ConvertInfoArea", R(531, 300, 775, 486), Look::Plain, Glyph::None, nullptr, nullptr},
      // The hint line's text starts after the status dot that its band shows at the left.
      {Row::Area, "HintMessageArea", R(28, 494, 775, 514), Look::Plain, Glyph::None, nullptr, nullptr},
  };
  return rows;
}

Box B(const TRect& r) { return Box{float(r.left), float(r.top), float(r.right), float(r.bottom)}; }
Box Inset(const Box& b, float d) { return Box{b.left + d, b.top + d, b.right - d, b.bottom - d}; }

enum class State { Normal, Hover, Down, Disabled };

// One skin button in one state, painted over whatever lies under it.
void PaintButton(Raster& r, const FaceRow& row, const TRect& at, State state) {
  const Box box = B(at);
  const bool off = state == State::Disabled;
  const TextState textState = off ? TextState::Disabled : TextState::Enabled;
  Rgba ink = off ? kDisabled : kText;
  switch (row.look) {
    case Look::Primary:
    case Look::Danger: {
      const bool primary = row.look == Look::Primary;
      Rgba top = primary ? kAccent : kDanger, bottom = primary ? kAccentDeep : kDangerDeep;
      if (state == State::Hover) top = Mix(top, Hex(0xffffff), 0.18f), bottom = Mix(bottom, Hex(0xffffff), 0.15f);
      if (state == State::Down) std::swap(top, bottom), top = Mix(top, Hex(0), 0.2f);
      top = UnderWhiteText(top), bottom = UnderWhiteText(bottom);
      if (off) top = bottom = Hex(0x262b35);
      r.RoundRect(box, 5, top, bottom);
      r.RoundFrame(box, 5, 1, off ? kPanelEdge : Rgba{255, 255, 255, 40});
      r.Text(state == State::Down ? Box{box.left, box.top + 1, box.right, box.bottom + 1} : box, row.caption, 13, true,
             off ? kDisabled : Hex(0xffffff), Align::Center, textState);
      return;
    }
    case Look::Title: {
      if (state == State::Hover || state == State::Down) {
        const Rgba fill = row.kind == Row::Close ? (state == State::Down ? kDangerDeep : kDanger)
                                                 : (state == State::Down ? kDown : kHover);
        r.RoundRect(box, 4, fill);
      }
      DrawGlyph(r, row.glyph, Inset(box, 2), off ? kDisabled : (state == State::Normal ? kMuted : kText));
      return;
    }
    default: break;
  }
  // Tool, small and plain buttons: a flat face that lights up.
  const float radius = 6;
  if (state == State::Hover) {
    r.RoundRect(box, radius, Hex(0x394150), Hex(0x2f3642));
    r.RoundFrame(box, radius, 1, Rgba{kAccent.r, kAccent.g, kAccent.b, 150});
  } else if (state == State::Down) {
    r.RoundRect(box, radius, kDown);
    r.RoundFrame(box, radius, 1, kAccent);
  } else if (row.look != Look::Tool) {
    r.RoundRect(box, radius, Hex(0x2c323d), Hex(0x262b35));
    r.RoundFrame(box, radius, 1, kPanelEdge);
  }
  const float shift = state == State::Down ? 1 : 0;
  if (row.look == Look::Tool) {
    const Box icon{box.left + 11 + shift, box.top + 4 + shift, box.right - 11 + shift, box.top + 28 + shift};
    DrawGlyph(r, row.glyph, icon, off ? kDisabled : Hex(0xdfe4ec));
    r.Text(Box{box.left - 2 + shift, box.top + 31 + shift, box.right + 2 + shift, box.bottom - 2 + shift}, row.caption,
           11, false, off ? kDisabled : (state == State::Normal ? kToolCaption : kText), Align::Center, textState);
  } else {
    const float side = std::min(box.right - box.left, box.bottom - box.top) - 10;
    const float cx = (box.left + box.right) / 2 + shift, cy = (box.top + box.bottom) / 2 + shift;
    DrawGlyph(r, row.glyph, Box{cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2}, ink);
  }
}

void PaintPanel(Raster& r, const TRect& rect, float radius, const Rgba& fill) {
  const Box box = B(rect);
  r.Shadow(Inset(box, -1), radius + 1, 3, Rgba{0, 0, 0, 70});
  r.RoundRect(Inset(box, -1), radius + 1, kPanelEdge);
  r.RoundRect(box, radius, fill);
}

// The face under the buttons: bands, panels and the fixed labels.
Raster PaintFaceBackground() {
  Raster r(kFaceWidth, kFaceHeight, kBack);
  r.VerticalGradient(Box{0, 30, kFaceWidth, kFaceHeight}, kBack, kBackLow);
  r.VerticalGradient(Box{0, 0, kFaceWidth, 30}, kTitleTop, kTitleBottom);
  r.Fill(Box{0, 30, kFaceWidth, 31}, Hex(0x0f1115));
  // The mark at the title's left; the caption object draws the title text at run time.
  r.RoundRect(Box{8, 6, 26, 24}, 5, kAccent, kAccentDeep);
  DrawGlyph(r, Glyph::Play, Box{11, 9, 23, 21}, Hex(0xffffff));
  r.Fill(Box{0, 0, kFaceWidth, 1}, Hex(0x3a4250));
  r.RoundFrame(Box{0, 0, kFaceWidth, kFaceHeight}, 0, 1, Hex(0x0c0e12));
  for (const FaceRow& row : MainFace()) {
    const std::string id = row.id;
    if (row.kind == Row::Label) {
      r.Text(B(row.rect), row.caption, 13, true, kMuted, Align::Right);
    } else if (row.kind != Row::Area) {
      continue;
    } else if (id == "FileList") {
      PaintPanel(r, row.rect, 5, kField);
    } else if (id == "OutputProfile" || id == "OutputFolder") {
      // The field drawn there brings its own frame: a second, darker one round it would stand
      // between the frame and the face and take the edge's contrast.
      r.RoundRect(B(row.rect), 4, kField);
    } else if (id == "PreviewArea") {
      PaintPanel(r, row.rect, 4, Hex(0x000000));
      const TRect& a = row.rect;
      const float cx = (a.left + a.right) / 2.0f, cy = (a.top + a.bottom) / 2.0f;
      DrawGlyph(r, Glyph::Film, Box{cx - 24, cy - 30, cx + 24, cy + 18}, Hex(0x2b313c));
      r.Text(Box{float(a.left), cy + 18, float(a.right), cy + 36}, "Preview", 12, false, kMuted);
    } else if (id == "PreviewTrackBar") {
      // The groove, and below it the plain band the trim markers and the span bar use.
      const TRect& a = row.rect;
      const float mid = (a.top + a.bottom) / 2.0f;
      r.RoundRect(Box{float(a.left), mid - 2, float(a.right), mid + 2}, 2, Hex(0x0f1115));
      r.RoundFrame(Box{float(a.left), mid - 2, float(a.right), mid + 2}, 2, 1, kPanelEdge);
    } else if (id == "ConvertInfoArea") {
      // No words here: the face shows whether or not jobs are listed or a run has ended.
      PaintPanel(r, row.rect, 5, kPanel);
      const TRect& a = row.rect;
      const float cx = (a.left + a.right) / 2.0f, cy = (a.top + a.bottom) / 2.0f;
      r.Ring(cx, cy, 34, 6, Hex(0x2f3541));
      r.Ring(cx, cy, 34, 6, Rgba{kAccent.r, kAccent.g, kAccent.b, 60});
      DrawGlyph(r, Glyph::Film, Box{cx - 18, cy - 18, cx + 18, cy + 18}, Hex(0x4a5260));
    } else if (id == "HintMessageArea") {
      const TRect band = R(row.rect.left - kStatusDotRoom, row.rect.top, row.rect.right, row.rect.bottom);
      r.RoundRect(B(band), 3, Hex(0x181b22));
      r.Circle(band.left + 10, band.top + 10, 3.5f, Hex(0x3ccf6e));
    }
  }
  return r;
}

// Packs state images into one sheet: a column per button, a row per state, under a band as high as
// the title that holds the minimize button's normal image at its place on the face. That button is
// not painted into the face: where minimizing cannot happen (no window manager) the form hides it,
// and the title shows plain.
struct Sheet {
  std::vector<std::pair<const FaceRow*, int>> columns;  // row, left
  int width = 0, height = 0;
  int band = 0;  // the title band's height; the state rows start below it
  int StateTop(int state) const { return band + state * height; }
};

// Whether the object's normal image comes from the sheet's title band rather than the face.
bool NormalInSheet(const FaceRow& row) { return row.kind == Row::Minimize; }

Sheet LayOutSheet() {
  Sheet s;
  for (const FaceRow& row : MainFace()) {
    if (row.kind == Row::Button || row.kind == Row::Minimize || row.kind == Row::Close) {
      s.columns.emplace_back(&row, s.width);
      s.width += SPUtils::RectWidth(row.rect);
      s.height = std::max(s.height, int(SPUtils::RectHeight(row.rect)));
    }
    if (NormalInSheet(row)) s.band = std::max(s.band, int(row.rect.bottom));
  }
  for (const FaceRow& row : MainFace())
    if (NormalInSheet(row)) s.width = std::max(s.width, int(row.rect.right));
  return s;
}

constexpr State kSheetStates[] = {State::Hover, State::Down, State::Disabled};

// The controls' picture: one tile per image, placed left to right in rows.
class Atlas {
 public:
  explicit Atlas(int width) : raster_(width, 512, kPanel) {}
  TRect Take(int w, int h) {
    if (x_ + w + 2 > raster_.Width()) x_ = 2, y_ += rowHeight_ + 2, rowHeight_ = 0;
    const TRect r{x_, y_, x_ + w, y_ + h};
    x_ += w + 2;
    rowHeight_ = std::max(rowHeight_, h);
    return r;
  }
  Raster& Pixels() { return raster_; }
  int UsedHeight() const { return y_ + rowHeight_ + 2; }

 private:
  Raster raster_;
  int x_ = 2, y_ = 2, rowHeight_ = 0;
};

void NinePart(TspDataSkinCustomControl& c, const TRect& tile, int corner) {
  const int w = SPUtils::RectWidth(tile), h = SPUtils::RectHeight(tile);
  c.skinrect = tile;
  c.lefttoppoint = TPoint{corner, corner};
  c.righttoppoint = TPoint{w - corner, corner};
  c.leftbottompoint = TPoint{corner, h - corner};
  c.rightbottompoint = TPoint{w - corner, h - corner};
  c.clientrect = TRect{corner, corner, w - corner, h - corner};
  c.stretcheffect = false;
  c.stretchtype = spstFull;
}

void Font(std::string& name, int& height, TColor& color, const Rgba& c) {
  name = "Arial";
  height = 13;
  color = ToTColor(c);
}

TRect FieldTile(Atlas& a, int w, int h, bool active) {
  const TRect t = a.Take(w, h);
  a.Pixels().Fill(B(t), kPanel);
  a.Pixels().RoundRect(B(t), 4, active ? kAccent : kFieldEdge);
  a.Pixels().RoundRect(Inset(B(t), active ? 2 : 1), active ? 2 : 3, kField);
  return t;
}

TRect ButtonTile(Atlas& a, int w, int h, State s, bool flat = false) {
  const TRect t = a.Take(w, h);
  Raster& r = a.Pixels();
  r.Fill(B(t), kPanel);
  const Box box = B(t);
  switch (s) {
    case State::Normal:
      if (!flat) r.RoundRect(box, 4, Hex(0x3a4150), Hex(0x313744)), r.RoundFrame(box, 4, 1, Hex(0x465063));
      break;
    case State::Hover:
      r.RoundRect(box, 4, Hex(0x444d5e), Hex(0x394150));
      r.RoundFrame(box, 4, 1, kAccent);
      break;
    case State::Down: r.RoundRect(box, 4, kDown), r.RoundFrame(box, 4, 1, kAccent); break;
    case State::Disabled: r.RoundRect(box, 4, Hex(0x2b303a)), r.RoundFrame(box, 4, 1, Hex(0x353b46)); break;
  }
  return t;
}

TRect GlyphTile(Atlas& a, int w, int h, Glyph g, State s) {
  const TRect t = ButtonTile(a, w, h, s);
  DrawGlyph(a.Pixels(), g, Inset(B(t), 2), s == State::Disabled ? kDisabled : kText);
  return t;
}

TRect CheckTile(Atlas& a, bool radio, bool checked, State s) {
  const TRect t = a.Take(14, 14);
  Raster& r = a.Pixels();
  r.Fill(B(t), kPanel);
  const Rgba edge = s == State::Hover ? kAccent : (s == State::Disabled ? kBoxEdgeDisabled : kBoxEdge);
  const Rgba fill = checked && s != State::Disabled ? kAccent : kField;
  // Whole pixels of edge: a half-covered one reads half as strong.
  const Box box = B(t);
  if (radio) {
    r.Circle(t.left + 7, t.top + 7, 7.0f, edge);
    r.Circle(t.left + 7, t.top + 7, 5.5f, checked && s != State::Disabled ? kAccent : kField);
    if (checked) r.Circle(t.left + 7, t.top + 7, 2.5f, s == State::Disabled ? kDisabled : Hex(0xffffff));
  } else {
    r.RoundRect(box, 3, edge);
    r.RoundRect(Inset(box, 1), 2, fill);
    if (checked) DrawGlyph(r, Glyph::Check, Inset(B(t), 2), s == State::Disabled ? kDisabled : Hex(0xffffff));
  }
  return t;
}

struct ControlSet {
  std::unique_ptr<TBitmap> picture;
  std::vector<std::unique_ptr<TspDataSkinControl>> records;
};

// The [SKINCONTROLS] records both skins carry, cut from one controls picture at `index`.
ControlSet BuildControls(int index) {
  Atlas a(256);
  ControlSet set;
  auto add = [&](const char* name, const char* word) -> TspDataSkinControl& {
    auto record = SkinData::CreateControlRecord(word, name);
    if (!record) throw std::logic_error(std::string("skingen: no record class for ") + word);
    record->pictureindex = index;
    record->maskpictureindex = -1;
    record->cursorindex = -1;
    set.records.push_back(std::move(record));
    return *set.records.back();
  };
  // Push buttons (four looks), shared by the button-like records.
  const TRect bn = ButtonTile(a, 60, 24, State::Normal), bh = ButtonTile(a, 60, 24, State::Hover),
              bd = ButtonTile(a, 60, 24, State::Down), bx = ButtonTile(a, 60, 24, State::Disabled);
  const TRect fn = ButtonTile(a, 40, 24, State::Normal, true), fh = ButtonTile(a, 40, 24, State::Hover),
              fd = ButtonTile(a, 40, 24, State::Down), fx = ButtonTile(a, 40, 24, State::Disabled, true);
  const TRect headTile = a.Take(60, 20);
  a.Pixels().VerticalGradient(B(headTile), Hex(0x333a46), Hex(0x2a303a));
  a.Pixels().Fill(Box{float(headTile.left), float(headTile.bottom - 1), float(headTile.right), float(headTile.bottom)},
                  kPanelEdge);
  // The divider between two column captions: 3:1 against the face, or no column shows where it ends.
  a.Pixels().Fill(Box{float(headTile.right - 1), float(headTile.top + 4), float(headTile.right), float(headTile.bottom - 4)},
                  kBoxEdge);
  auto button = [&](const char* name, const TRect& n, const TRect& h, const TRect& d, const TRect& x, int corner,
                    const char* word = "button") -> TspDataSkinButtonControl& {
    auto& b = static_cast<TspDataSkinButtonControl&>(add(name, word));
    NinePart(b, n, corner);
    Font(b.fontname, b.fontheight, b.fontcolor, kText);
    b.activefontcolor = b.downfontcolor = ToTColor(Hex(0xffffff));
    b.disabledfontcolor = ToTColor(kDisabled);
    b.activeskinrect = h, b.downskinrect = d, b.disabledskinrect = x;
    b.showfocus = true;
    return b;
  };
  button("button", bn, bh, bd, bx, 6);
  button("resizebutton", bn, bh, bd, bx, 6);
  button("HeadButton", headTile, headTile, headTile, headTile, 4);
  button("toolbutton", fn, fh, fd, fx, 6);
  const TRect marker = a.Take(8, 8);
  DrawGlyph(a.Pixels(), Glyph::ArrowDown, B(marker), kText);
  auto& menu = static_cast<TspDataSkinMenuButtonControl&>(button("toolmenubutton", fn, fh, fd, fx, 6, "menubutton"));
  menu.trackbuttonrect = TRect{28, 0, 40, 24};
  menu.menumarkerrect = menu.menumarkeractiverect = menu.menumarkerdownrect = menu.menumarkerflatrect = marker;
  menu.menumarkertransparentcolor = ToTColor(kPanel);

  // Check and radio boxes.
  for (bool radio : {false, true}) {
    auto& c = static_cast<TspDataSkinCheckRadioControl&>(add(radio ? "radiobox" : "checkbox", "checkradio"));
    const TRect back = a.Take(60, 18);
    a.Pixels().Fill(B(back), kPanel);
    NinePart(c, back, 2);
    Font(c.fontname, c.fontheight, c.fontcolor, kText);
    c.activefontcolor = ToTColor(Hex(0xffffff));
    // A flat box (the groups' items) writes its text in the frame colour: the normal text colour.
    c.framefontcolor = c.fontcolor;
    c.unenabledfontcolor = ToTColor(kDisabled);
    c.activeskinrect = back;
    c.checkimagearea = TRect{0, 2, 14, 16};
    c.textarea = TRect{18, 0, 60, 18};
    c.checkimagerect = CheckTile(a, radio, true, State::Normal);
    c.uncheckimagerect = CheckTile(a, radio, false, State::Normal);
    c.activecheckimagerect = CheckTile(a, radio, true, State::Hover);
    c.activeuncheckimagerect = CheckTile(a, radio, false, State::Hover);
    c.unenabledcheckimagerect = CheckTile(a, radio, true, State::Disabled);
    c.unenableduncheckimagerect = CheckTile(a, radio, false, State::Disabled);
  }

  // Text fields and lists.
  const TRect field = FieldTile(a, 60, 22, false), fieldActive = FieldTile(a, 60, 22, true);
  const TRect comboN = GlyphTile(a, 18, 18, Glyph::ArrowDown, State::Normal),
              comboH = GlyphTile(a, 18, 18, Glyph::ArrowDown, State::Hover),
              comboD = GlyphTile(a, 18, 18, Glyph::ArrowDown, State::Down),
              comboX = GlyphTile(a, 18, 18, Glyph::ArrowDown, State::Disabled);
  for (const char* name : {"edit", "tooledit"}) {
    auto& e = static_cast<TspDataSkinEditControl&>(add(name, "edit"));
    NinePart(e, field, 4);
    e.activeskinrect = fieldActive;
    Font(e.fontname, e.fontheight, e.fontcolor, kText);
    e.activefontcolor = ToTColor(Hex(0xffffff));
    e.disabledfontcolor = ToTColor(kDisabled);
  }
  const TRect listTile = FieldTile(a, 60, 60, false);
  {
    auto& m = static_cast<TspDataSkinMemoControl&>(add("memo", "memo"));
    NinePart(m, listTile, 4);
    m.activeskinrect = listTile;
    Font(m.fontname, m.fontheight, m.fontcolor, kText);
    m.activefontcolor = ToTColor(Hex(0xffffff));
    m.disabledfontcolor = ToTColor(kDisabled);
    m.bgcolor = m.activebgcolor = ToTColor(kField);
  }
  // The spin buttons are only 10 high: their arrows fill the whole tile to stay readable.
  const auto spinTile = [&a](Glyph g, State s) {
    const TRect t = ButtonTile(a, 16, 10, s);
    DrawGlyph(a.Pixels(), g, B(t), kText);
    return t;
  };
  const TRect spinUpN = spinTile(Glyph::ArrowUp, State::Normal), spinUpH = spinTile(Glyph::ArrowUp, State::Hover),
              spinUpD = spinTile(Glyph::ArrowUp, State::Down), spinDnN = spinTile(Glyph::ArrowDown, State::Normal),
              spinDnH = spinTile(Glyph::ArrowDown, State::Hover), spinDnD = spinTile(Glyph::ArrowDown, State::Down);
  {
    // The field holds its two buttons at the right end, in the fixed right piece, so the face
    // keeps them as it stretches; the button rectangles are the control's own.
    auto& s = static_cast<TspDataSkinSpinEditControl&>(add("spinedit", "spinedit"));
    const TRect spin = FieldTile(a, 60, 22, false), spinActive = FieldTile(a, 60, 22, true);
    for (const TRect& face : {spin, spinActive}) {
      a.Pixels().Copy(a.Pixels(), spinUpN.left, spinUpN.top, 16, 10, face.left + 42, face.top + 1);
      a.Pixels().Copy(a.Pixels(), spinDnN.left, spinDnN.top, 16, 10, face.left + 42, face.top + 11);
    }
    NinePart(s, spin, 4);
    s.righttoppoint.x = s.rightbottompoint.x = 40;
    s.clientrect.right = 40;
    s.activeskinrect = spinActive;
    Font(s.fontname, s.fontheight, s.fontcolor, kText);
    s.activefontcolor = ToTColor(Hex(0xffffff));
    s.disabledfontcolor = ToTColor(kDisabled);
    s.upbuttonrect = TRect{42, 1, 58, 11}, s.activeupbuttonrect = spinUpH, s.downupbuttonrect = spinUpD;
    s.downbuttonrect = TRect{42, 11, 58, 21}, s.activedownbuttonrect = spinDnH, s.downdownbuttonrect = spinDnD;
  }
  {
    // The edit whose button opens a dialog: the button lies in the fixed right piece, so the face
    // keeps it as it stretches; the hover and pressed faces are laid over it.
    const auto browseTile = [&a](State s) {
      const TRect t = ButtonTile(a, 18, 18, s);
      DrawGlyph(a.Pixels(), Glyph::Browse, B(t), kText);
      return t;
    };
    const TRect browseN = browseTile(State::Normal), browseH = browseTile(State::Hover),
                browseD = browseTile(State::Down), browseX = browseTile(State::Disabled);
    auto& e = static_cast<TspDataSkinEditControl&>(add("buttonedit", "edit"));
    const TRect face = FieldTile(a, 60, 22, false), faceActive = FieldTile(a, 60, 22, true);
    for (const TRect& f : {face, faceActive})
      a.Pixels().Copy(a.Pixels(), browseN.left, browseN.top, 18, 18, f.left + 40, f.top + 2);
    NinePart(e, face, 4);
    e.righttoppoint.x = e.rightbottompoint.x = 38;
    e.clientrect.right = 38;
    e.activeskinrect = faceActive;
    Font(e.fontname, e.fontheight, e.fontcolor, kText);
    e.activefontcolor = ToTColor(Hex(0xffffff));
    e.disabledfontcolor = ToTColor(kDisabled);
    e.buttonrect = TRect{40, 2, 58, 20};
    e.activebuttonrect = browseH, e.downbuttonrect = browseD, e.unenabledbuttonrect = browseX;
  }
  const TRect itemTile = a.Take(60, 18), activeItemTile = a.Take(60, 18);
  a.Pixels().Fill(B(itemTile), kField);
  a.Pixels().Fill(B(activeItemTile), kField);
  a.Pixels().RoundRect(B(activeItemTile), 3, kSelection);
  {
    // The drop-down button lies in the right corner piece, so the face keeps it as it stretches.
    auto& c = static_cast<TspDataSkinComboBox&>(add("combobox", "combobox"));
    const TRect combo = FieldTile(a, 60, 22, false), comboActive = FieldTile(a, 60, 22, true);
    for (const TRect& face : {combo, comboActive})
      a.Pixels().Copy(a.Pixels(), comboN.left, comboN.top, 18, 18, face.left + 40, face.top + 2);
    NinePart(c, combo, 4);
    c.righttoppoint.x = c.rightbottompoint.x = 38;
    // The item area is as high as the item and button pieces and centred on the face like them,
    // so that the item's text stands in the middle of the box.
    c.clientrect = TRect{4, 2, 38, 20};
    c.activeskinrect = comboActive;
    Font(c.fontname, c.fontheight, c.fontcolor, kText);
    c.activefontcolor = c.focusfontcolor = ToTColor(Hex(0xffffff));
    c.itemrect = itemTile, c.activeitemrect = c.focusitemrect = activeItemTile;
    c.itemleftoffset = c.itemrightoffset = 3;
    c.itemtextrect = TRect{4, 0, 56, 18};
    c.buttonrect = TRect{40, 2, 58, 20};
    c.activebuttonrect = comboH, c.downbuttonrect = comboD, c.unenabledbuttonrect = comboX;
    c.listboxname = "listbox";
    c.showfocus = true;
  }
  {
    auto& l = static_cast<TspDataSkinListBox&>(add("listbox", "listbox"));
    NinePart(l, listTile, 4);
    Font(l.fontname, l.fontheight, l.fontcolor, kText);
    l.activefontcolor = l.focusfontcolor = ToTColor(Hex(0xffffff));
    l.itemrect = itemTile, l.activeitemrect = l.focusitemrect = activeItemTile;
    l.itemleftoffset = l.itemrightoffset = 3;
    l.itemtextrect = TRect{4, 0, 56, 18};
    l.captionfontname = "Arial", l.captionfontheight = 13, l.captionfontcolor = ToTColor(kText);
    l.hscrollbarname = "hscrollbar", l.vscrollbarname = "vscrollbar", l.bothhscrollbarname = "bothhscrollbar";
  }
  for (const char* name : {"listview", "treeview"}) {
    auto& base = add(name, name);
    base.skinrect = listTile;
    if (auto* v = dynamic_cast<TspDataSkinListView*>(&base)) {
      Font(v->fontname, v->fontheight, v->fontcolor, kText);
      v->bgcolor = ToTColor(kField);
    } else if (auto* t = dynamic_cast<TspDataSkinTreeView*>(&base)) {
      Font(t->fontname, t->fontheight, t->fontcolor, kText);
      t->bgcolor = ToTColor(kField);
    }
  }

  // Scroll bars: horizontal, vertical, and the corner piece both bars share.
  for (int kind = 0; kind < 3; ++kind) {
    const bool vertical = kind == 1;
    auto& s = static_cast<TspDataSkinScrollBarControl&>(
        add(kind == 0 ? "hscrollbar" : kind == 1 ? "vscrollbar" : "bothhscrollbar", "scrollbar"));
    const TRect track = vertical ? a.Take(14, 60) : a.Take(60, 14);
    a.Pixels().Fill(B(track), kGroove);
    // The arrows sit in the end pieces; only the span between them stretches, along the bar alone:
    // the bar keeps the picture's thickness, so an end piece never repeats a slice of its arrow.
    s.skinrect = track;
    if (vertical) {
      s.lefttoppoint = TPoint{0, 14}, s.leftbottompoint = TPoint{0, 46};
      s.righttoppoint = s.rightbottompoint = TPoint{0, 0};
      s.clientrect = TRect{0, 14, 14, 46};
    } else {
      s.lefttoppoint = TPoint{14, 0}, s.righttoppoint = TPoint{46, 0};
      s.leftbottompoint = s.rightbottompoint = TPoint{0, 0};
      s.clientrect = TRect{14, 0, 46, 14};
    }
    s.trackarea = vertical ? TRect{0, 14, 14, 46} : TRect{14, 0, 46, 14};
    // The up button raises the position: it sits at the far end (right, or bottom) and points there.
    const Glyph up = vertical ? Glyph::ArrowDown : Glyph::ArrowRight, down = vertical ? Glyph::ArrowUp : Glyph::ArrowLeft;
    s.upbuttonrect = vertical ? TRect{0, 46, 14, 60} : TRect{46, 0, 60, 14};
    s.downbuttonrect = TRect{0, 0, 14, 14};
    const TRect upNormal = GlyphTile(a, 14, 14, up, State::Normal), downNormal = GlyphTile(a, 14, 14, down, State::Normal);
    s.activeupbuttonrect = GlyphTile(a, 14, 14, up, State::Hover);
    s.downupbuttonrect = GlyphTile(a, 14, 14, up, State::Down);
    s.activedownbuttonrect = GlyphTile(a, 14, 14, down, State::Hover);
    s.downdownbuttonrect = GlyphTile(a, 14, 14, down, State::Down);
    // The normal arrows are part of the track's face, in its corner pieces.
    a.Pixels().Copy(a.Pixels(), upNormal.left, upNormal.top, 14, 14, track.left + s.upbuttonrect.left,
                    track.top + s.upbuttonrect.top);
    a.Pixels().Copy(a.Pixels(), downNormal.left, downNormal.top, 14, 14, track.left + s.downbuttonrect.left,
                    track.top + s.downbuttonrect.top);
    for (int look = 0; look < 3; ++look) {
      const TRect thumb = vertical ? a.Take(14, 24) : a.Take(24, 14);
      a.Pixels().Fill(B(thumb), kGroove);
      a.Pixels().RoundRect(Inset(B(thumb), 2), 3, look == 0 ? kThumb : look == 1 ? kThumbHot : kAccent);
      (look == 0 ? s.thumbrect : look == 1 ? s.activethumbrect : s.downthumbrect) = thumb;
    }
    s.thumboffset1 = s.thumboffset2 = 5;
  }
  {
    // A 28 x 16 face of two buttons, down (left arrow) then up (right arrow); the button rectangles
    // are places on the face, the active and pressed ones pieces of the picture.
    auto& u = static_cast<TspDataSkinUpDownControl&>(add("hupdown", "updown"));
    const TRect downNormal = GlyphTile(a, 14, 16, Glyph::ArrowLeft, State::Normal);
    const TRect upNormal = GlyphTile(a, 14, 16, Glyph::ArrowRight, State::Normal);
    u.skinrect = a.Take(28, 16);
    a.Pixels().Copy(a.Pixels(), downNormal.left, downNormal.top, 14, 16, u.skinrect.left, u.skinrect.top);
    a.Pixels().Copy(a.Pixels(), upNormal.left, upNormal.top, 14, 16, u.skinrect.left + 14, u.skinrect.top);
    u.downbuttonrect = TRect{0, 0, 14, 16};
    u.upbuttonrect = TRect{14, 0, 28, 16};
    u.activeupbuttonrect = GlyphTile(a, 14, 16, Glyph::ArrowRight, State::Hover);
    u.downupbuttonrect = GlyphTile(a, 14, 16, Glyph::ArrowRight, State::Down);
    u.activedownbuttonrect = GlyphTile(a, 14, 16, Glyph::ArrowLeft, State::Hover);
    u.downdownbuttonrect = GlyphTile(a, 14, 16, Glyph::ArrowLeft, State::Down);
  }

  // Panels, group box, bevel, labels.
  const TRect panelTile = a.Take(60, 40);
  a.Pixels().Fill(B(panelTile), kPanel);
  a.Pixels().RoundFrame(B(panelTile), 4, 1, kPanelEdge);
  const TRect toolTile = a.Take(60, 40);
  a.Pixels().VerticalGradient(B(toolTile), Hex(0x2a303a), Hex(0x232831));
  const TRect groupTile = a.Take(80, 60);
  a.Pixels().Fill(B(groupTile), kPanel);
  a.Pixels().RoundFrame(Box{float(groupTile.left), groupTile.top + 8.0f, float(groupTile.right), float(groupTile.bottom)},
                        5, 1, kPanelEdge);
  for (auto [name, tile, caption] : {std::tuple{"panel", panelTile, false}, std::tuple{"toolpanel", toolTile, false},
                                     std::tuple{"groupbox", groupTile, true}}) {
    auto& p = static_cast<TspDataSkinPanelControl&>(add(name, "panel"));
    NinePart(p, tile, caption ? 10 : 5);
    if (caption) p.clientrect = TRect{8, 20, SPUtils::RectWidth(tile) - 8, SPUtils::RectHeight(tile) - 8};
    if (caption) p.lefttoppoint.y = p.righttoppoint.y = 20;
    Font(p.fontname, p.fontheight, p.fontcolor, kText);
    p.fontstyle = TFontStyles{fsBold};
    p.captionrect = caption ? TRect{10, 0, 70, 16} : TRect{};
    p.bgpictureindex = -1;
  }
  {
    auto& b = static_cast<TspDataSkinBevel&>(add("bevel", "bevel"));
    b.skinrect = TRect{};
    b.lightcolor = ToTColor(Hex(0x3d4453));
    b.darkcolor = ToTColor(Hex(0x12151a));
  }
  {
    auto& l = static_cast<TspDataSkinStdLabelControl&>(add("stdlabel", "stdlabel"));
    l.skinrect = TRect{};
    Font(l.fontname, l.fontheight, l.fontcolor, kText);
    l.activefontcolor = ToTColor(kAccentText);
  }

  // Progress and track bars.
  {
    auto& g = static_cast<TspDataSkinGaugeControl&>(add("gauge", "gauge"));
    const TRect frame = FieldTile(a, 60, 16, false);
    NinePart(g, frame, 4);
    g.progressarea = TRect{3, 3, 57, 13};
    g.progressrect = a.Take(20, 10);
    a.Pixels().VerticalGradient(B(g.progressrect), Hex(0x5aa2ff), kAccentDeep);
    g.progressstretch = true;
    Font(g.fontname, g.fontheight, g.fontcolor, Hex(0xffffff));
  }
  {
    auto& t = static_cast<TspDataSkinTrackBarControl&>(add("htrackbar", "trackbar"));
    const TRect track = a.Take(80, 20);
    a.Pixels().Fill(B(track), kPanel);
    a.Pixels().RoundRect(Box{track.left + 4.0f, track.top + 8.0f, track.right - 4.0f, track.top + 12.0f}, 2, kField);
    NinePart(t, track, 8);
    t.activeskinrect = track;
    t.trackarea = TRect{4, 0, 76, 20};
    for (int look = 0; look < 2; ++look) {
      const TRect knob = a.Take(12, 18);
      a.Pixels().Fill(B(knob), kPanel);
      a.Pixels().RoundRect(Inset(B(knob), 1), 3, look ? Hex(0x7db3ff) : Hex(0xd8dde6), look ? kAccent : Hex(0xaab2c0));
      (look ? t.activebuttonrect : t.buttonrect) = knob;
    }
    t.buttontransparent = true;
    t.buttontransparentcolor = ToTColor(kPanel);
  }

  // Tabs.
  {
    auto& t = static_cast<TspDataSkinTabControl&>(add("tab", "tab"));
    const TRect client = a.Take(60, 60);
    a.Pixels().Fill(B(client), kPanel);
    a.Pixels().RoundFrame(B(client), 3, 1, kPanelEdge);
    t.skinrect = client;
    t.clientrect = TRect{4, 4, 56, 56};
    t.lefttoppoint = TPoint{4, 4}, t.righttoppoint = TPoint{56, 4};
    t.leftbottompoint = TPoint{4, 56}, t.rightbottompoint = TPoint{56, 56};
    auto tab = [&](bool active) {
      const TRect r = a.Take(60, 24);
      a.Pixels().Fill(B(r), kBack);
      a.Pixels().RoundRect(Box{float(r.left), float(r.top), float(r.right), r.bottom + 6.0f}, 5,
                           active ? Hex(0x2e3440) : Hex(0x22262e));
      if (active) a.Pixels().Fill(Box{r.left + 4.0f, float(r.top), r.right - 4.0f, r.top + 2.0f}, kAccent);
      return r;
    };
    t.tabrect = tab(false);
    t.activetabrect = t.focustabrect = tab(true);
    // The bar behind the tabs is tiled with the faces' own background.
    t.tabsbgrect = a.Take(8, SPUtils::RectHeight(t.tabrect));
    a.Pixels().Fill(B(t.tabsbgrect), kBack);
    t.mouseintabrect = t.tabrect;
    t.tableftoffset = t.tabrightoffset = 6;
    Font(t.fontname, t.fontheight, t.fontcolor, kMuted);
    t.activefontcolor = t.focusfontcolor = t.mouseinfontcolor = ToTColor(kText);
    // The focused tab's face is the active one: a dotted frame tells the keyboard is on the tabs.
    t.showfocus = true;
    t.focusoffsetx = t.focusoffsety = 3;
    t.updown = "hupdown";
    t.bgpictureindex = -1;
  }

  // The splitter beside a pane: a dark groove with a light grip of three dots in its middle.
  {
    auto& v = static_cast<TspDataSkinSplitterControl&>(add("vsplitter", "splitter"));
    const TRect strip = a.Take(10, 40);
    a.Pixels().Fill(B(strip), kBack);
    a.Pixels().Fill(Box{strip.left + 4.0f, float(strip.top), strip.left + 6.0f, float(strip.bottom)}, kBackLow);
    v.skinrect = strip;
    v.lefttoppoint = TPoint{0, 2}, v.righttoppoint = TPoint{10, 2};
    v.leftbottompoint = TPoint{0, 38}, v.rightbottompoint = TPoint{10, 38};
    v.clientrect = TRect{0, 2, 10, 38};
    v.stretcheffect = false;
    v.gripperrect = a.Take(6, 22);
    a.Pixels().Fill(B(v.gripperrect), kBack);
    for (int dot = 0; dot < 3; ++dot) {
      const float top = v.gripperrect.top + 2.0f + dot * 7.0f;
      a.Pixels().RoundRect(Box{v.gripperrect.left + 1.0f, top, v.gripperrect.left + 5.0f, top + 4.0f}, 2, Hex(0x6b7588));
    }
    v.grippertransparent = true;
    v.grippertransparentcolor = ToTColor(kBack);
  }
  // The scroll box: the field's colour behind what it scrolls, in a thin frame.
  {
    auto& b = static_cast<TspDataSkinScrollBoxControl&>(add("scrollbox", "scrollbox"));
    const TRect box = a.Take(40, 40);
    a.Pixels().Fill(B(box), kBackLow);
    a.Pixels().RoundFrame(B(box), 2, 1, kPanelEdge);
    NinePart(b, box, 2);
    b.bgpictureindex = -1;
  }

  set.picture = a.Pixels().Crop(0, 0, a.Pixels().Width(), a.UsedHeight()).ToBitmap();
  return set;
}

void AddPicture(TspSkinData& skin, const std::string& name, std::unique_ptr<TBitmap> bitmap) {
  skin.ActivePictureNames->Add(name);
  skin.ActivePictures.push_back(std::move(bitmap));
}

void AddControls(TspSkinData& skin) {
  const int index = int(skin.ActivePictures.size());
  ControlSet set = BuildControls(index);
  AddPicture(skin, "controls.bmp", std::move(set.picture));
  for (auto& record : set.records) skin.ControlRecords.push_back(std::move(record));
}

void SetColours(TspSkinColors& c) {
  c.cbtnface = ToTColor(kPanel);
  c.cbtntext = ToTColor(kText);
  c.cwindow = ToTColor(kField);
  c.cwindowtext = ToTColor(kText);
  c.chighlight = ToTColor(kSelection);
  c.chighlighttext = ToTColor(Hex(0xffffff));
  c.cbtnhighlight = ToTColor(Hex(0x3d4453));
  c.cbtnshadow = ToTColor(Hex(0x12151a));
  c.c3dlight = ToTColor(kPanelEdge);
  c.c3ddkshadow = ToTColor(Hex(0x0b0d10));
}

// The popup menu frame, the item looks and the hint frame: one picture each.
void AddMenuAndHint(TspSkinData& skin) {
  // The window's whole picture is its frame, so the item faces live in a picture of their own.
  const int frameIndex = int(skin.ActivePictures.size());
  Raster frame(120, 34, Hex(0x0d0f13));
  frame.Fill(Box{1, 1, 119, 33}, Hex(0x262b35));
  AddPicture(skin, "menuframe.bmp", frame.ToBitmap());
  const int menuIndex = int(skin.ActivePictures.size());
  Raster menu(120, 80, Hex(0x0d0f13));
  menu.Fill(Box{1, 1, 119, 39}, Hex(0x262b35));
  menu.Fill(Box{0, 40, 120, 60}, Hex(0x262b35));  // item
  menu.Fill(Box{0, 60, 120, 80}, Hex(0x262b35));
  menu.RoundRect(Box{2, 60, 118, 80}, 3, kSelection);  // hovered item
  const int dividerTop = 36;
  menu.Fill(Box{6, float(dividerTop), 114, float(dividerTop + 1)}, kPanelEdge);
  AddPicture(skin, "menu.bmp", menu.ToBitmap());
  TspDataSkinPopupWindow& p = *skin.PopupWindow;
  p.windowpictureindex = frameIndex;
  p.maskpictureindex = -1;
  p.cursorindex = -1;
  p.lefttoppoint = TPoint{4, 4}, p.righttoppoint = TPoint{116, 4};
  p.leftbottompoint = TPoint{4, 30}, p.rightbottompoint = TPoint{116, 30};
  p.itemsrect = TRect{3, 3, 117, 31};
  p.scrollmarkercolor = ToTColor(kMuted);
  p.scrollmarkeractivecolor = ToTColor(Hex(0xffffff));
  // The menus look the record up by this exact name.
  auto item = SkinData::CreateObjectRecord("menuitem", "menuitem");
  auto& m = static_cast<TspDataSkinMenuItem&>(*item);
  m.skinrect = TRect{0, 40, 120, 60};
  m.activeskinrect = TRect{0, 60, 120, 80};
  m.activepictureindex = menuIndex;
  m.cursorindex = -1;
  // Inside the picture's dark frame column on either side: the separator is stretched from it.
  m.dividerrect = TRect{1, dividerTop - 2, 119, dividerTop + 3};
  m.dividerleftoffset = m.dividerrightoffset = 5;
  m.itemleftoffset = m.itemrightoffset = 4;
  m.fontname = "Arial";
  m.fontheight = 13;
  m.fontcolor = ToTColor(kText);
  m.activefontcolor = ToTColor(Hex(0xffffff));
  m.unenabledfontcolor = ToTColor(kDisabled);
  m.textrect = TRect{26, 0, 110, 20};
  m.imagerect = TRect{4, 2, 20, 18};
  m.stretcheffect = m.dividerstretcheffect = m.inactivestretcheffect = false;
  skin.ObjectRecords.push_back(std::move(item));

  const int hintIndex = int(skin.ActivePictures.size());
  Raster hint(40, 24, Hex(0x0d0f13));
  hint.Fill(Box{0, 0, 40, 24}, Hex(0x0d0f13));
  hint.VerticalGradient(Box{1, 1, 39, 23}, Hex(0x343b48), Hex(0x2b313c));
  AddPicture(skin, "hint.bmp", hint.ToBitmap());
  TspDataSkinHintWindow& h = *skin.HintWindow;
  h.windowpictureindex = hintIndex;
  h.maskpictureindex = -1;
  h.lefttoppoint = TPoint{4, 4}, h.righttoppoint = TPoint{36, 4};
  h.leftbottompoint = TPoint{4, 20}, h.rightbottompoint = TPoint{36, 20};
  h.clientrect = TRect{4, 4, 36, 20};
  h.fontname = "Arial";
  h.fontheight = 13;
  h.fontcolor = ToTColor(kText);
}

void SetVersion(TspSkinData& skin, const std::string& name) {
  skin.skinname = name;
  skin.skinauthor = "Tarnwick";
  skin.skincomments = "Made by tools/skingen";
}

}  // namespace

std::unique_ptr<TspSkinData> BuildMainSkin() {
  auto skin = std::make_unique<TspSkinData>(nullptr);
  SetVersion(*skin, "Tarnwick main window");
  const Raster background = PaintFaceBackground();
  Raster face = background;
  const Sheet sheet = LayOutSheet();
  Raster states(sheet.width, sheet.StateTop(3));
  for (const auto& [row, left] : sheet.columns) {
    const int w = SPUtils::RectWidth(row->rect), h = SPUtils::RectHeight(row->rect);
    if (NormalInSheet(*row)) {
      states.Copy(background, row->rect.left, row->rect.top, w, h, row->rect.left, row->rect.top);
      PaintButton(states, *row, row->rect, State::Normal);
    } else {
      PaintButton(face, *row, row->rect, State::Normal);
    }
    for (int s = 0; s < 3; ++s) {
      const int top = sheet.StateTop(s);
      states.Copy(background, row->rect.left, row->rect.top, SPUtils::RectWidth(row->rect), SPUtils::RectHeight(row->rect), left, top);
      PaintButton(states, *row, TRect{left, top, left + SPUtils::RectWidth(row->rect), top + SPUtils::RectHeight(row->rect)}, kSheetStates[s]);
    }
  }
  skin->picture = "mainskin.bmp";
  skin->PictureBitmap = face.ToBitmap();
  const int sheetIndex = 0;
  AddPicture(*skin, "mainbuttons.bmp", states.ToBitmap());

  // Client mode: the face does not scale, so the client is exactly the picture.
  skin->lefttoppoint = skin->righttoppoint = skin->leftbottompoint = skin->rightbottompoint = TPoint{0, 0};
  skin->hittestlefttoppoint = skin->hittestrighttoppoint = TPoint{0, 0};
  skin->hittestleftbottompoint = skin->hittestrightbottompoint = TPoint{0, 0};
  skin->clientrect = TRect{0, 0, kFaceWidth, kFaceHeight};
  skin->captionrect = TRect{0, 0, kFaceWidth, 30};
  skin->buttonsrect = TRect{730, 0, kFaceWidth, 30};
  skin->cursorindex = -1;

  for (const auto& [row, left] : sheet.columns) {
    const int w = SPUtils::RectWidth(row->rect), h = SPUtils::RectHeight(row->rect);
    auto state = [&, left = left](int s) { return TRect{left, sheet.StateTop(s), left + w, sheet.StateTop(s) + h}; };
    const char* word = row->kind == Row::Button ? "button" : "stdbutton";
    auto record = SkinData::CreateObjectRecord(word, row->id);
    auto& b = static_cast<TspDataSkinButton&>(*record);
    b.skinrect = row->rect;
    b.activeskinrect = state(0);
    b.downrect = state(1);
    b.disableskinrsect = state(2);
    b.activepictureindex = sheetIndex;
    b.cursorindex = -1;
    b.hint = row->hint;
    b.skinrectinapicture = NormalInSheet(*row);
    if (auto* std = dynamic_cast<TspDataSkinStdButton*>(&b))
      std->command = row->kind == Row::Close ? cmClose : cmMinimize;
    skin->ObjectRecords.push_back(std::move(record));
  }
  for (const FaceRow& row : MainFace()) {
    if (row.kind == Row::Area) skin->AddSkinArea(row.id, row.rect);
    if (row.kind != Row::Caption) continue;
    auto record = SkinData::CreateObjectRecord("caption", row.id);
    auto& c = static_cast<TspDataSkinCaption&>(*record);
    c.skinrect = row.rect;
    c.activepictureindex = -1;
    c.cursorindex = -1;
    c.textrect = TRect{32, 0, 400, 30};
    c.fontname = "Arial";
    c.fontheight = 14;
    c.fontstyle = TFontStyles{fsBold};
    c.fontcolor = ToTColor(kMuted);
    c.activefontcolor = ToTColor(kText);
    c.alignment = taLeftJustify;
    c.defaultcaption = true;
    c.hint = "Tarnwick";
    skin->ObjectRecords.insert(skin->ObjectRecords.begin(), std::move(record));
  }
  AddMenuAndHint(*skin);
  AddControls(*skin);
  SetColours(*skin->SkinColors);
  skin->Empty = false;
  return skin;
}

std::unique_ptr<TspSkinData> BuildDialogSkin() {
  auto skin = std::make_unique<TspSkinData>(nullptr);
  SetVersion(*skin, "Tarnwick dialogs");
  constexpr int W = 200, H = 120, Band = 28, Edge = 4;
  Raster frame(W, H, Hex(0x0c0e12));
  frame.Fill(Box{1, 1, W - 1, H - 1}, kPanel);
  frame.VerticalGradient(Box{1, 1, W - 1, Band}, kTitleTop, kTitleBottom);
  frame.Fill(Box{1, 1, W - 1, 2}, Hex(0x3a4250));
  frame.Fill(Box{Edge, Band - 1, W - Edge, Band}, Hex(0x0f1115));
  frame.RoundRect(Box{8, 7, 22, 21}, 4, kAccent, kAccentDeep);
  DrawGlyph(frame, Glyph::Play, Box{10, 9, 20, 19}, Hex(0xffffff));
  const TRect close{172, 4, 192, 24};
  const FaceRow closeRow{Row::Close, "Close", close, Look::Title, Glyph::Close, nullptr, "Close"};
  PaintButton(frame, closeRow, close, State::Normal);
  skin->picture = "dialogframe.bmp";
  skin->PictureBitmap = frame.ToBitmap();

  Raster states(20 * 3, 20, kTitleBottom);
  for (int s = 0; s < 3; ++s) {
    states.Copy(frame, close.left, close.top, 20, 20, s * 20, 0);
    PaintButton(states, closeRow, TRect{s * 20, 0, s * 20 + 20, 20}, kSheetStates[s]);
  }
  AddPicture(*skin, "dialogbuttons.bmp", states.ToBitmap());
  Raster client(64, 64, kPanel);
  AddPicture(*skin, "dialogback.bmp", client.ToBitmap());
  skin->bgpictureindex = 1;

  skin->lefttoppoint = TPoint{60, 40};
  skin->righttoppoint = TPoint{140, 40};
  skin->leftbottompoint = TPoint{60, 100};
  skin->rightbottompoint = TPoint{140, 100};
  skin->hittestlefttoppoint = skin->lefttoppoint;
  skin->hittestrighttoppoint = skin->righttoppoint;
  skin->hittestleftbottompoint = skin->leftbottompoint;
  skin->hittestrightbottompoint = skin->rightbottompoint;
  skin->clientrect = TRect{Edge, Band, W - Edge, H - Edge};
  skin->borderwidth = Edge;
  skin->captionrect = TRect{28, 0, 160, Band};
  // The caption buttons are laid out from this rectangle's top right: the close button's own place,
  // so that its state images fall on the button the picture shows.
  skin->buttonsrect = close;
  skin->startcursorindex = 1;
  skin->cursorindex = -1;

  auto caption = SkinData::CreateObjectRecord("caption", "Caption");
  auto& c = static_cast<TspDataSkinCaption&>(*caption);
  c.skinrect = TRect{28, 0, 160, Band};
  c.activepictureindex = -1;
  c.cursorindex = -1;
  c.textrect = TRect{0, 0, 132, Band};
  c.fontname = "Arial";
  c.fontheight = 13;
  c.fontstyle = TFontStyles{fsBold};
  c.fontcolor = ToTColor(kMuted);
  c.activefontcolor = ToTColor(kText);
  c.alignment = taLeftJustify;
  c.defaultcaption = true;
  skin->ObjectRecords.push_back(std::move(caption));
  auto closeRecord = SkinData::CreateObjectRecord("stdbutton", "Close");
  auto& b = static_cast<TspDataSkinStdButton&>(*closeRecord);
  b.command = cmClose;
  b.skinrectinapicture = true;
  b.skinrect = close;
  b.activeskinrect = TRect{0, 0, 20, 20};
  b.downrect = TRect{20, 0, 40, 20};
  b.disableskinrsect = TRect{40, 0, 60, 20};
  b.activepictureindex = 0;
  b.cursorindex = -1;
  b.hint = "Close";
  skin->ObjectRecords.push_back(std::move(closeRecord));

  AddMenuAndHint(*skin);
  AddControls(*skin);
  SetColours(*skin->SkinColors);
  skin->Empty = false;
  return skin;
}

std::string PaintedTextLines(const TspSkinData& skin, const std::string& iniName) {
  std::string lines;
  auto list = [&](const std::string& name, const TBitmap* bitmap) {
    for (const PaintedText& t : PaintedTextOf(bitmap)) {
      char head[160];
      std::snprintf(head, sizeof head, "%s %s %d %d %d %d %06X %d %d %d ", iniName.c_str(), name.c_str(), t.left, t.top,
                    t.width, t.height,
                    unsigned(ToRgb(t.asked)), t.pixels, t.bold ? 1 : 0, t.state == TextState::Disabled ? 1 : 0);
      lines += head;
      for (std::uint8_t c : t.coverage) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        lines += kHex[c >> 4];
        lines += kHex[c & 15];
      }
      lines += ' ' + t.text + '\n';
    }
  };
  list(skin.picture, skin.PictureBitmap.get());
  for (int i = 0; i < skin.ActivePictureNames->Count(); ++i)
    list(skin.ActivePictureNames->Strings(i), skin.ActivePictures[std::size_t(i)].get());
  return lines;
}

void WriteSkin(TspSkinData& skin, const std::string& folder, const std::string& iniName) {
  auto write = [&](const std::string& name, TBitmap* bitmap) {
    if (name.empty() || !bitmap) return;
    if (!SkinData::IsSafeSkinName(name)) throw std::logic_error("skingen: unsafe picture name " + name);
    SkinData::SaveBitmapAsBmp(*bitmap, folder + name);
  };
  write(skin.picture, skin.PictureBitmap.get());
  for (int i = 0; i < skin.ActivePictureNames->Count(); ++i)
    write(skin.ActivePictureNames->Strings(i), skin.ActivePictures[std::size_t(i)].get());
  // A skin without cursors carries no [CURSORS] section, so its load leaves every cursor slot alone.
  TMemIniFile ini(folder + iniName, TMemIniStart::Empty);
  skin.SaveToCustomIniFile(ini);
  if (skin.CursorNames->Count() == 0) ini.EraseSection("CURSORS");
  ini.UpdateFile();
}

}  // namespace skingen
