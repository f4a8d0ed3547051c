// The splash form, built in code.
#include "app/CoverFrm.h"

#include "app/ProductInfo.h"
#include "vcl/Bitmap.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"
#include "win32/WindowRole.h"
#include "win32/Windows.h"

namespace tarnwick {

namespace {

// Builds a borderless, centred splash window: a picture with two transparent, right-aligned labels
// over it. The constructor fills in the version text once; SetStatus then changes the lower label
// and repaints at once, so that progress shows while the caller is still busy. RepaintNow ends by
// calling the function held by OnPainted, if one is set.
struct CoverPlace {
  int left, top, width, height;
};
// Layout: the picture fills the form; the version at the top right, the status at the lower right.
constexpr int kCoverWidth = 553, kCoverHeight = 260;
constexpr CoverPlace kVersionPlace{233, 12, 300, 16};
constexpr CoverPlace kInfoText{153, 222, 380, 16};

}  // namespace

// One function shared by all cover forms: the reference lets a caller assign it, and it is empty
// until then.
std::function<void(TCoverForm&)>& TCoverForm::OnPainted() {
  static std::function<void(TCoverForm&)> painted;
  return painted;
}

void TCoverForm::CreateParams(TCreateParams& params) {
  TAppForm::CreateParams(params);
  params.Role = WindowRole::Splash;
}

TCoverForm::TCoverForm(TComponent* owner) : TAppForm(owner) {
  BeginLoading();
  SetName("CoverForm");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetCaption("Tarnwick");
  SetClientWidth(kCoverWidth);
  SetClientHeight(kCoverHeight);

  imgSplash = new TImage(this);
  imgSplash->SetName("imgSplash");
  imgSplash->SetBounds(0, 0, kCoverWidth, kCoverHeight);
  imgSplash->Picture()->Bitmap()->LoadFromResourceName(nullptr, "SPLASH");
  imgSplash->SetParent(this);

  lblVersion = new TLabel(this);
  lblVersion->SetName("lblVersion");
  lblVersion->SetAutoSize(false);
  lblVersion->SetTransparent(true);
  lblVersion->SetAlignment(taRightJustify);
  lblVersion->Font()->SetStyle(TFontStyles{fsBold});
  // Light on the dark picture.
  lblVersion->Font()->SetColor(TColor(0x00DCD2C8));
  lblVersion->SetBounds(kVersionPlace.left, kVersionPlace.top, kVersionPlace.width, kVersionPlace.height);
  lblVersion->SetParent(this);

  lblInfoText = new TLabel(this);
  lblInfoText->SetName("lblInfoText");
  lblInfoText->SetAutoSize(false);
  lblInfoText->SetTransparent(true);
  lblInfoText->SetAlignment(taRightJustify);
  lblInfoText->Font()->SetColor(clWhite);
  lblInfoText->SetBounds(kInfoText.left, kInfoText.top, kInfoText.width, kInfoText.height);
  lblInfoText->SetParent(this);
  EndLoading();

  lblVersion->SetCaption(VersionText());
}

void TCoverForm::SetStatus(const std::string& text) {
  lblInfoText->SetCaption(text);
  RepaintNow();
}

void TCoverForm::RepaintNow() {
  // Without a window there is nothing to redraw, and asking for Handle() is skipped; the function
  // below is still called.
  if (HandleAllocated()) {
    // RDW_UPDATENOW has the window painted before the call returns, so the new text does not wait
    // for the message loop.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  if (OnPainted()) OnPainted()(*this);
}

}  // namespace tarnwick
