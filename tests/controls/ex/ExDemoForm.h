// A demo form of the Ex controls, built in code with the loading protocol: a headline, a black
// preview panel holding an image, the blinking hint line, a link, the eleven frame styles and the
// details pane with its hot spot, a row of Ex buttons, and a memo, an edit and a panel sharing one
// frame controller; under the preview a size panel that is a dock site with a docked client, and a
// floating panel that the pointer drags into it. The demo-form test checks its pixels; ex_demo
// shows it on X11.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "ex/ExButton.h"
#include "ex/ExDockManager.h"
#include "ex/ExEdit.h"
#include "ex/ExLabel.h"
#include "ex/ExSplit.h"
#include "vcl/Bitmap.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"

namespace extest {

struct DemoControls {
  TExLabel* headline = nullptr;
  TExPanel* preview = nullptr;
  TImage* image = nullptr;
  TExLabel* hint = nullptr;
  TExURLLabel* link = nullptr;
  TExSizePanel* details = nullptr;
  std::array<TExPanel*, 11> frames{};
  // The button row: OK (default), Cancel (cancel), MP4 and AVI (one group, MP4 down), a hot-tracked
  // one and one with a raised caption.
  TExPanel* buttonRow = nullptr;
  TExButton* ok = nullptr;
  TExButton* cancel = nullptr;
  std::array<TExButton*, 2> group{};
  TExButton* hot = nullptr;
  TExButton* raised = nullptr;
  // On the preview beside the picture: a memo and an edit with a hot frame and a focus colour, and
  // a panel, all linked to one frame controller.
  TExFrameController* frameController = nullptr;
  TExMemo* memo = nullptr;
  TExEdit* edit = nullptr;
  TExPanel* linked = nullptr;
  // Under the preview: a size panel aligned to the bottom, a dock site using a dock manager, with
  // the job panel docked into it; the queue panel floats on the preview until dragged into it.
  TExSizePanel* dock = nullptr;
  TExPanel* job = nullptr;
  TExPanel* queue = nullptr;
};

// Lets the pointer drag `floating` about its parent; released over `site`, it docks there. The
// class library starts no dock by dragging: the demo does it, as a program would, from code.
inline void DragToDock(TExPanel* floating, TWinControl* site) {
  struct Drag {
    bool on = false;
    TPoint grab{};
  };
  auto drag = std::make_shared<Drag>();
  floating->OnMouseDown = [floating, drag](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft || floating->Parent() == nullptr) return;
    drag->on = true;
    drag->grab = Point(x, y);
  };
  floating->OnMouseMove = [floating, drag](TObject*, TShiftState, int x, int y) {
    if (!drag->on) return;
    floating->SetBounds(floating->Left() + x - drag->grab.x, floating->Top() + y - drag->grab.y, floating->Width(),
                        floating->Height());
  };
  floating->OnMouseUp = [floating, site, drag](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft || !drag->on) return;
    drag->on = false;
    const TPoint at = floating->ClientToScreen(Point(x, y));
    const TPoint origin = site->ClientToScreen(Point(0, 0));
    const bool over = at.x >= origin.x && at.y >= origin.y && at.x < origin.x + site->Width() &&
                      at.y < origin.y + site->Height();
    if (TDockTree* tree = site->DockManager(); over && tree) tree->InsertControl(floating);
  };
}

inline const char* const kFrameStyleNames[] = {"fsNone",       "fsFlat",  "fsGroove",   "fsBump",
                                               "fsLowered",    "fsButtonDown", "fsRaised", "fsButtonUp",
                                               "fsStatus",     "fsPopup", "fsFlatBold"};

// The preview picture: a blue-to-green ramp over 160 x 90 pixels.
inline void DrawPreviewPicture(TBitmap& bitmap) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(160, 90);
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 160; ++x) bitmap.Canvas()->SetPixels(x, y, TColor(((x * 255 / 159) << 8) | ((255 - y * 2) << 16)));
  }
}

// Fills `form` (client size 760 x 460 or more); every control is owned by the form.
inline DemoControls BuildDemoForm(TWinControl* form, TComponent* owner) {
  DemoControls demo;
  owner->BeginLoading();

  auto* top = new TExPanel(owner);
  top->SetParent(form);
  top->SetAlign(alTop);
  top->SetHeight(44);
  top->SetBorderOuter(fsGroove);
  top->SetBorderSides({sdBottom});

  demo.headline = new TExLabel(owner);
  demo.headline->SetParent(top);
  demo.headline->SetBounds(12, 8, 300, 28);
  demo.headline->SetCaption("Tarnwick video converter");
  demo.headline->Font()->SetName("Verdana");
  demo.headline->Font()->SetHeight(-20);
  demo.headline->Font()->SetStyle({fsBold});
  demo.headline->Font()->SetColor(clNavy);
  demo.headline->SetTextStyle(tsRecessed);
  demo.headline->SetLightTextStyle(true);
  demo.headline->SetBlinkIntervalOff(200);
  demo.headline->SetBlinkIntervalOn(200);

  demo.buttonRow = new TExPanel(owner);
  demo.buttonRow->SetParent(form);
  demo.buttonRow->SetAlign(alBottom);
  demo.buttonRow->SetHeight(40);
  demo.buttonRow->SetBorderOuter(fsNone);
  int x = 10;
  auto button = [&](const char* caption) {
    auto* made = new TExButton(owner);
    made->SetParent(demo.buttonRow);
    made->SetBounds(x, 8, 80, 25);
    made->SetCaption(caption);
    x += 90;
    return made;
  };
  demo.ok = button("OK");
  demo.ok->SetDefault(true);
  demo.ok->ModalResult = mrOk;
  demo.cancel = button("Cancel");
  demo.cancel->Cancel = true;
  demo.cancel->ModalResult = mrCancel;
  demo.group[0] = button("MP4");
  demo.group[1] = button("AVI");
  for (TExButton* member : demo.group) member->SetGroupIndex(1);
  demo.group[0]->SetDown(true);
  demo.hot = button("Hot track");
  demo.hot->SetHotTrack(true);
  demo.raised = button("Raised");
  demo.raised->SetTextStyle(tsRaised);
  demo.raised->Font()->SetStyle({fsBold});
  demo.raised->Font()->SetColor(clNavy);

  auto* bottom = new TExPanel(owner);
  bottom->SetParent(form);
  bottom->SetAlign(alBottom);
  bottom->SetHeight(28);
  bottom->SetBorderOuter(fsGroove);
  bottom->SetBorderSides({sdTop});

  demo.hint = new TExLabel(owner);
  demo.hint->SetParent(bottom);
  demo.hint->SetBounds(10, 7, 240, 16);
  demo.hint->SetCaption("Converting clip.avi to MP4...");
  demo.hint->SetTextStyle(tsRecessed);
  demo.hint->SetLightTextStyle(true);
  demo.hint->Font()->SetColor(clBlack);
  demo.hint->SetBlinkColor(clRed);
  demo.hint->SetBlinkIntervalOff(200);
  demo.hint->SetBlinkIntervalOn(200);
  demo.hint->SetBlinking(true);

  demo.link = new TExURLLabel(owner);
  demo.link->SetParent(bottom);
  demo.link->SetBounds(300, 7, 200, 16);
  demo.link->SetCaption("https://tarnwick.example/");

  demo.details = new TExSizePanel(owner);
  demo.details->SetParent(form);
  demo.details->SetAlign(alRight);
  demo.details->SetWidth(210);
  demo.details->SetSizeBarWidth(7);
  demo.details->SetHotSpotVisible(true);
  demo.details->SetHotSpotSizePercent(10);
  demo.details->LockBar = true;
  for (int i = 0; i < 11; ++i) {
    auto* frame = new TExPanel(owner);
    frame->SetParent(demo.details);
    frame->SetBounds(18 + (i % 2) * 94, 8 + (i / 2) * 44, 86, 36);
    frame->SetBorderOuter(TFrameStyle(i));
    frame->SetCaption(kFrameStyleNames[i]);
    demo.frames[size_t(i)] = frame;
  }

  demo.preview = new TExPanel(owner);
  demo.preview->SetParent(form);
  demo.preview->SetAlign(alClient);
  demo.preview->SetBorderOuter(fsNone);
  demo.preview->SetColor(clBlack);

  demo.image = new TImage(owner);
  demo.image->SetParent(demo.preview);
  demo.image->SetBounds(20, 20, 160, 90);
  TBitmap picture;
  DrawPreviewPicture(picture);
  demo.image->Picture()->SetGraphic(&picture);

  demo.frameController = new TExFrameController(owner);
  demo.frameController->SetFrameStyle(fsFlat);
  demo.frameController->SetFrameColor(TColor(0x808080));
  demo.frameController->SetFrameHotColor(TColor(0xC07000));
  demo.frameController->SetFrameHotTrack(true);
  demo.frameController->SetColor(TColor(0xEAEAEA));
  demo.frameController->SetFocusColor(TColor(0xE0FFFF));
  demo.memo = new TExMemo(owner);
  demo.memo->SetParent(demo.preview);
  demo.memo->SetBounds(200, 20, 200, 90);
  demo.memo->SetScrollBars(ssVertical);
  demo.memo->Lines()->SetText("File Name : clip.avi\nDuration  : 00:01:05\nVideo     : Yes\nAudio     : Yes\n");
  demo.memo->SetFrameController(demo.frameController);
  demo.edit = new TExEdit(owner);
  demo.edit->SetParent(demo.preview);
  demo.edit->SetBounds(20, 125, 160, 22);
  demo.edit->SetText("clip.mp4");
  demo.edit->TabOnEnter = true;
  demo.edit->SetFrameController(demo.frameController);
  demo.linked = new TExPanel(owner);
  demo.linked->SetParent(demo.preview);
  demo.linked->SetBounds(200, 125, 200, 40);
  demo.linked->SetCaption("Linked panel");
  demo.linked->SetFrameController(demo.frameController);
  demo.frameController->SetFrameVisible(true);

  demo.dock = new TExSizePanel(owner);
  demo.dock->SetParent(demo.preview);
  demo.dock->SetAlign(alBottom);
  demo.dock->SetHeight(96);
  demo.dock->SetSizeBarWidth(5);
  demo.dock->SetBorderOuter(fsNone);
  demo.dock->SetDockSite(true);
  demo.dock->SetUseDockManager(true);
  auto dockable = [&](const char* caption, TColor color) {
    auto* made = new TExPanel(owner);
    made->SetParent(demo.preview);
    made->SetCaption(caption);
    made->SetColor(color);
    made->SetBorderOuter(fsFlat);
    return made;
  };
  demo.job = dockable("Job details", TColor(0xF0F0F0));
  demo.queue = dockable("Queue", TColor(0xE8F4FF));
  demo.queue->SetBounds(420, 20, 110, 70);

  owner->EndLoading();
  demo.dock->DockManager()->InsertControl(demo.job);
  DragToDock(demo.queue, demo.dock);
  return demo;
}

}  // namespace extest
