// skin-render: renders the control record NAME (or FORM, POPUPWINDOW, HINTWINDOW) of a skin at a
// given size through the face and region routines, or (FRAME) a frame-mode dialog of that size as
// the skinned form paints it, writes the face as a 24-bit BMP and, with --mask, the region's
// rectangles as a black (inside) and white picture. Exits 1 with the reason
// when the skin, the record or its picture is missing, 2 on wrong usage.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/Session.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/SkinPictures.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinRegion.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"

namespace {

// Draws one skin record at a chosen size and saves the result as a picture. main takes one of two
// paths: FRAME goes to RenderFrame, which builds a skinned dialog on a headless host and has it
// paint itself, while FindFace turns any other name into a Face, a common form for records of
// different classes. main then shifts the corner points of that Face to the new size and passes
// old and new points to the image and region routines. Both paths use RegionRects to list the
// region and WriteMask to draw it. Usage and Fail print to stderr and return the exit code.
int Usage() {
  std::fprintf(stderr,
               "usage: skin-render [--state normal|active|down|disabled] [--mask OUT.bmp] SKIN.ini NAME WIDTH HEIGHT "
               "OUT.bmp\n       NAME is a control record, FORM, POPUPWINDOW, HINTWINDOW or FRAME (a dialog as the "
               "skinned form paints it)\n");
  return 2;
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& why) {
  std::fprintf(stderr, "skin-render: %s\n", why.c_str());
  return 1;
}

// What the face and region routines need of a record.
struct Face {
  // Both bitmaps are borrowed from the skin, so a Face must not outlive it. A null mask means that
  // the record gets no region.
  TBitmap* picture = nullptr;
  TBitmap* mask = nullptr;
  TRect skinrect{};
  TPoint LT{}, RT{}, LB{}, RB{};
  TRect Cl{};
  // For the four edges, false means that the piece repeats along its edge instead of being
  // stretched; ZeroSteps looks at just those edges.
  bool left = false, top = false, right = false, bottom = false, client = false;
  TspStretchType type = spstFull;
};

// An index out of range, an unset slot and an empty bitmap all give null, so callers need a single
// test.
TBitmap* ActivePicture(TspSkinData& skin, int index) {
  if (index < 0 || index >= int(skin.ActivePictures.size())) return nullptr;
  TBitmap* picture = skin.ActivePictures[std::size_t(index)].get();
  return picture && !picture->Empty() ? picture : nullptr;
}

TBitmap* NonEmpty(TBitmap* bitmap) { return bitmap && !bitmap->Empty() ? bitmap : nullptr; }

// Works for any type with these member names, here the skin model, the popup and hint windows and
// the control records. Pictures, skinrect and Cl are left to the caller, because the records name
// or store them differently.
template <class Record>
void TakeFrame(Face& face, const Record& r) {
  face.LT = r.lefttoppoint;
  face.RT = r.righttoppoint;
  face.LB = r.leftbottompoint;
  face.RB = r.rightbottompoint;
  face.left = r.leftstretch;
  face.top = r.topstretch;
  face.right = r.rightstretch;
  face.bottom = r.bottomstretch;
  face.client = r.stretcheffect;
  face.type = r.stretchtype;
}

// A missing picture gives an empty rectangle, so FindFace can call this before it reports the
// picture as missing.
TRect Whole(TBitmap* picture) { return picture ? Rect(0, 0, picture->Width(), picture->Height()) : TRect{}; }

// Fills `face` for the record, or returns why it cannot.
std::string FindFace(TspSkinData& skin, const std::string& name, const std::string& state, Face& face) {
  if (name == "FORM") {
    // The inactive picture serves only the state "normal", and only if the skin has one; in every
    // other case the main picture is used.
    face.picture = NonEmpty(state == "normal" && NonEmpty(skin.InActivePictureBitmap.get())
                                ? skin.InActivePictureBitmap.get()
                                : skin.PictureBitmap.get());
    face.mask = NonEmpty(skin.MaskBitmap.get());
    face.skinrect = Whole(face.picture);
    TakeFrame(face, static_cast<TspSkinModel&>(skin));
    face.Cl = skin.clientrect;
    return face.picture ? "" : "the skin has no form picture";
  }
  if (name == "POPUPWINDOW" || name == "HINTWINDOW") {
    const bool popup = name == "POPUPWINDOW";
    const int pictureIndex = popup ? skin.PopupWindow->windowpictureindex : skin.HintWindow->windowpictureindex;
    const int maskIndex = popup ? skin.PopupWindow->maskpictureindex : skin.HintWindow->maskpictureindex;
    face.picture = ActivePicture(skin, pictureIndex);
    face.mask = ActivePicture(skin, maskIndex);
    face.skinrect = Whole(face.picture);
    if (popup) {
      TakeFrame(face, *skin.PopupWindow);
      face.Cl = skin.PopupWindow->itemsrect;
    } else {
      TakeFrame(face, *skin.HintWindow);
      face.Cl = skin.HintWindow->clientrect;
    }
    return face.picture ? "" : "the " + name + " record's picture " + std::to_string(pictureIndex) + " is missing";
  }
  const int index = skin.GetControlIndex(name);
  if (index < 0) return "the skin has no control record \"" + name + "\"";
  auto* record = dynamic_cast<TspDataSkinCustomControl*>(skin.ControlRecords[std::size_t(index)].get());
  if (!record) return "the record \"" + name + "\" has no nine-part frame";
  face.picture = ActivePicture(skin, record->pictureindex);
  if (!face.picture)
    return "the record \"" + name + "\"'s picture " + std::to_string(record->pictureindex) + " is missing";
  // A missing mask is no error, unlike a missing picture: it stays null and main reports that
  // there is no region.
  face.mask = ActivePicture(skin, record->maskpictureindex);
  face.skinrect = record->skinrect;
  TakeFrame(face, *record);
  face.Cl = record->clientrect;
  // Only button records have rectangles for other states; other records ignore the state.
  if (auto* button = dynamic_cast<TspDataSkinButtonControl*>(record)) {
    const TRect* other = state == "active" ? &button->activeskinrect
                         : state == "down" ? &button->downskinrect
                         : state == "disabled" ? &button->disabledskinrect
                                               : nullptr;
    // A button without a rectangle for the requested state keeps its normal one.
    if (other && !SPUtils::IsNullRect(*other)) face.skinrect = *other;
  }
  return "";
}

// The pieces that repeat with a step that is not positive: they are skipped when drawn.
std::vector<std::string> ZeroSteps(const Face& f) {
  // The step is the distance between two corner points: with LT.x 10 and RT.x 50 the top edge
  // repeats 40 pixels, with RT.x 10 it has nothing to repeat. The caller only warns about these
  // pieces.
  std::vector<std::string> pieces;
  if (!f.top && f.RT.x - f.LT.x <= 0) pieces.push_back("top edge");
  if (!f.bottom && f.RB.x - f.LB.x <= 0) pieces.push_back("bottom edge");
  if (!f.left && f.LB.y - f.LT.y <= 0) pieces.push_back("left edge");
  if (!f.right && f.RB.y - f.RT.y <= 0) pieces.push_back("right edge");
  if (SPUtils::IsNullRect(f.Cl)) pieces.push_back("client");
  return pieces;
}

std::vector<RECT> RegionRects(HRGN region) {
  std::vector<RECT> rects;
  // The first call, without a buffer, returns the size needed; the second fills the buffer. If
  // either fails, the list stays empty.
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<std::uint8_t> bytes(size);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  if (size >= sizeof(RGNDATAHEADER) && GetRegionData(region, size, data) == size) {
    // The rectangles follow the header directly, and nCount tells how many there are.
    const auto* first = reinterpret_cast<const RECT*>(bytes.data() + sizeof(RGNDATAHEADER));
    rects.assign(first, first + data->rdh.nCount);
  }
  return rects;
}

void WriteMask(const std::vector<RECT>& rects, int W, int H, const std::string& path) {
  TBitmap mask(W, H);
  mask.SetPixelFormat(pf24bit);
  TCanvas* canvas = mask.Canvas();
  // The whole area is painted white before the rectangles go in black, so an empty list gives an
  // all-white picture.
  canvas->Brush()->SetColor(TColor(0xFFFFFF));
  canvas->FillRect(Rect(0, 0, W, H));
  canvas->Brush()->SetColor(TColor(0));
  for (const RECT& r : rects) canvas->FillRect(r);
  SkinData::SaveBitmapAsBmp(mask, path);
}

// A dialog of W x H skinned in frame mode on the headless host: its frame through CM_BENCPAINT and
// its client background, with the window region it gets.
int RenderFrame(const std::string& iniPath, int W, int H, const std::string& out, const std::string& maskPath) {
  // Declared first so that it is destroyed last, after the application scope and the skin that are
  // used while it runs.
  auto session = platform::StartHeadless({}, platform::ClockChoice::Virtual);
  if (!session) return Fail("the headless host does not start");
  ApplicationScope scope;
  Application->Initialize();
  TspSkinData skin(nullptr);
  if (!skin.LoadFromFile(iniPath)) return Fail(iniPath + " does not load as a skin");
  TForm* form = TForm::CreateNew(Application);
  form->SetCaption("Dialog");
  auto* skinned = new TspSkinnedForm(form);
  skinned->AlwaysActive = true;
  skinned->SetSkinData(&skin);
  form->SetBounds(0, 0, W, H);
  if (form->Width() != W || form->Height() != H)
    std::fprintf(stderr, "skin-render: warning: the dialog's limits make it %d x %d\n", form->Width(), form->Height());
  // The form may have changed the requested size, so the picture and the mask use the size it
  // really has.
  const int w = form->Width(), h = form->Height();
  TBitmap face(w, h);
  face.SetPixelFormat(pf24bit);
  HDC dc = face.Canvas()->Handle();
  RECT client{};
  GetClientRect(form->Handle(), &client);
  POINT origin{0, 0};
  ClientToScreen(form->Handle(), &origin);
  const TRect bounds = form->BoundsRect();
  const int saved = SaveDC(dc);
  // WM_ERASEBKGND paints in client coordinates, but the bitmap covers the whole window, so the
  // origin moves by the client area's offset. If the client area starts 4 right of and 24 below
  // the window's corner, client point 0,0 lands on pixel 4,24.
  SetViewportOrgEx(dc, origin.x - bounds.left, origin.y - bounds.top, nullptr);
  SendMessage(form->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  // Takes the shift back before the frame is painted, because the frame starts at the window's own
  // corner.
  RestoreDC(dc, saved);
  SendMessage(form->Handle(), CM_BENCPAINT, reinterpret_cast<WPARAM>(dc), kBeNcPaintParam);
  SkinData::SaveBitmapAsBmp(face, out);
  // GetWindowRgn copies into an existing region, so an empty one is made first. For a window
  // without a region it returns ERROR and the list stays empty.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  std::vector<RECT> rects;
  if (GetWindowRgn(form->Handle(), region) != ERROR) rects = RegionRects(region);
  DeleteObject(region);
  std::printf("region: %zu rectangles\n", rects.size());
  if (!maskPath.empty()) WriteMask(rects, w, h, maskPath);
  // Deleted while the skin still exists, because the skinned form was given a pointer to it.
  delete form;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string state = "normal", maskPath;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that lacks its value as the last word fails this test and ends in the "--" branch
    // below, which shows the usage.
    if (arg == "--state" && i + 1 < argc) {
      state = argv[++i];
      if (state != "normal" && state != "active" && state != "down" && state != "disabled") return Usage();
    } else if (arg == "--mask" && i + 1 < argc) {
      maskPath = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      args.push_back(arg);
    }
  }
  if (args.size() != 5) return Usage();
  const std::string& iniPath = args[0];
  const std::string& name = args[1];
  char* end = nullptr;
  const long width = std::strtol(args[2].c_str(), &end, 10);
  // strtol stops at the first character that is not part of the number, so "12px" leaves *end set.
  // An empty text gives 0 and fails the range test.
  if (*end || width <= 0 || width > 16384) return Fail("width must be 1 to 16384, not \"" + args[2] + "\"");
  const long height = std::strtol(args[3].c_str(), &end, 10);
  if (*end || height <= 0 || height > 16384) return Fail("height must be 1 to 16384, not \"" + args[3] + "\"");
  const int W = int(width), H = int(height);
  try {
    if (name == "FRAME") return RenderFrame(iniPath, W, H, args[4], maskPath);
    TspSkinData skin(nullptr);
    if (!skin.LoadFromFile(iniPath)) return Fail(iniPath + " does not load as a skin");
    Face f;
    const std::string missing = FindFace(skin, name, state, f);
    if (!missing.empty()) return Fail(missing);
    // These are warnings only; the picture is still drawn without the pieces.
    for (const std::string& piece : ZeroSteps(f))
      std::fprintf(stderr, "skin-render: warning: %s of \"%s\" has no extent and is skipped\n", piece.c_str(),
                   name.c_str());

    // The growth over the source size moves the right and bottom points, while the top left corner
    // stays. A skinrect 100 wide drawn at W = 160 gives dw = 60, so RT.x 80 becomes 140 and the
    // right corner keeps its width of 20. A smaller target gives a negative dw and moves the
    // points inwards.
    const int dw = W - SPUtils::RectWidth(f.skinrect), dh = H - SPUtils::RectHeight(f.skinrect);
    const TPoint NewLT = f.LT, NewRT{f.RT.x + dw, f.RT.y}, NewLB{f.LB.x, f.LB.y + dh},
                 NewRB{f.RB.x + dw, f.RB.y + dh};
    // The left and top margins of the client area stay, and so does its distance from the right
    // and bottom edges.
    const TRect NewCl = Rect(f.Cl.left, f.Cl.top, f.Cl.right + dw, f.Cl.bottom + dh);
    TBitmap face;
    face.SetPixelFormat(pf24bit);
    SPUtils::CreateSkinImage({.Source = {f.LT, f.RT, f.LB, f.RB, f.Cl},
                              .Target = {NewLT, NewRT, NewLB, NewRB, NewCl},
                              .Stretch = {f.left, f.top, f.right, f.bottom, f.client, f.type}},
                             &face, f.picture, f.skinrect, W, H);
    SkinData::SaveBitmapAsBmp(face, args[4]);

    // Stays null when there is no mask. Otherwise CreateSkinRegion receives the handle to fill in,
    // and it is deleted here once its rectangles are read.
    HRGN region = nullptr;
    if (f.mask)
      SPUtils::CreateSkinRegion(region, {f.LT, f.RT, f.LB, f.RB, f.Cl}, {NewLT, NewRT, NewLB, NewRB, NewCl}, f.mask, W,
                                H);
    std::vector<RECT> rects;
    if (region) {
      rects = RegionRects(region);
      DeleteObject(region);
    }
    if (f.mask)
      std::printf("region: %zu rectangles\n", rects.size());
    else
      std::printf("region: none (the record has no mask)\n");
    if (!maskPath.empty()) {
      // Without a mask the whole face is the window.
      if (!f.mask) rects.push_back(RECT{0, 0, W, H});
      WriteMask(rects, W, H, maskPath);
    }
    return 0;
  } catch (const Exception& e) {
    // Also reports exceptions that leave RenderFrame, since it is called inside the same try
    // block.
    return Fail(e.Message);
  }
}
