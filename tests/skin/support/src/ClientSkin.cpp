// The client-mode test skin.
#include "skintest/ClientSkin.h"

namespace skintest {

// Builds a skin in memory: a face picture, one active picture and the records and areas that point
// into them. The face holds the command buttons' normal look, so the active picture has only their
// active, down and disabled images. Nothing reaches the disk until the caller uses the returned
// builder's Write.
SkinBuilder ClientSkin() {
  PictureSpec face;
  face.width = 785, face.height = 521, face.background = kFace;
  face.fills = {{RECT{20, 40, 100, 64}, kFaceButton}, {RECT{110, 40, 190, 64}, kFaceButton}};
  // Row 0: the command buttons' active, down, disabled images (80 x 24 each); row 1: the standard
  // buttons' normal, active, down images (16 x 16 each).
  PictureSpec active;
  active.width = 240, active.height = 40, active.background = kButtonActive;
  // No fill covers 0,0,80,24, so the command buttons' active image is the bare background,
  // kButtonActive.
  active.fills = {{RECT{80, 0, 160, 24}, kButtonDown},
                  {RECT{160, 0, 240, 24}, kButtonDisabled},
                  {RECT{0, 24, 16, 40}, kStdNormal},
                  {RECT{16, 24, 32, 40}, kStdActive},
                  {RECT{32, 24, 48, 40}, kStdDown}};
  // Both command buttons share these image rectangles; only the place on the face differs, and it
  // must stay 80 x 24 to match them.
  auto command = [](const std::string& rect) {
    return Keys{{"skinrect", rect},         {"activeskinrect", "0,0,80,24"}, {"downrect", "80,0,160,24"},
                {"disableskinrsect", "160,0,240,24"}, {"activepictureindex", "0"}, {"groupindex", "-1"}};
  };
  auto standard = [](const std::string& cmd, const std::string& place) {
    return Keys{{"command", cmd},
                {"skinrect", place},
                {"skinrectinapicture", "0"},
                {"activeskinrect", "16,24,32,40"},
                {"downrect", "32,24,48,40"},
                {"activepictureindex", "0"}};
  };
  SkinBuilder b;
  // Object numbers follow the call order, from Close as 0 to Go as 4.
  b.Picture("face.bmp", face, "picture")
      .ActivePicture("objects.bmp", active)
      .Set("FORMINFO", {{"clientrect", "0,0,785,521"}})
      .Object("Close", "stdbutton", standard("cmclose", "760,6,776,22"))
      .Object("Minimize", "stdbutton", standard("cmminimize", "740,6,756,22"))
      .Object("Caption", "caption",
              {{"skinrect", "0,0,730,28"}, {"textrect", "8,0,722,28"}, {"activepictureindex", "-1"},
               {"fontname", "Arial"}, {"fontheight", "14"}})
      .Object("Add Files", "button", command("20,40,100,64"))
      .Object("Go", "button", command("110,40,190,64"))
      .Area("FileList:20,80,500,400")
      .Area("Preview:520,80,765,300")
      .Area("Progress:20,420,765,440");
  return b;
}

}  // namespace skintest
