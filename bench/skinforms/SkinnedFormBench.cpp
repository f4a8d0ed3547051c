// Painting a 400 x 300 dialog skinned in frame mode with the program's dialog skin (its frame
// through CM_BENCPAINT and its client background), against a plain copy of a surface that size.
#include <cstdio>

#include "../support/Timing.h"
#include "ProgramSkin.h"
#include "host/Session.h"
#include "skin/data/SkinMessages.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"

int main() {
  auto session = platform::StartHeadless({}, platform::ClockChoice::Virtual);
  if (!session) return 1;
  ApplicationScope scope;
  Application->Initialize();
  TspSkinData skin(nullptr);
  if (!bench::LoadProgramSkin(skin, "Skin.ini", "skinforms_bench")) return 1;
  TForm* form = TForm::CreateNew(Application);
  form->SetCaption("Output settings");
  auto* skinned = new TspSkinnedForm(form);
  skinned->AlwaysActive = true;
  skinned->SetSkinData(&skin);
  form->SetBounds(0, 0, 400, 300);
  TBitmap frame(400, 300), client(400, 300), source(400, 300), copy(400, 300);
  HDC frameDC = frame.Canvas()->Handle(), clientDC = client.Canvas()->Handle();
  const double skinnedPaint = bench::MedianMicrosecondsPerRun(
      [&] {
        SendMessage(form->Handle(), CM_BENCPAINT, reinterpret_cast<WPARAM>(frameDC), kBeNcPaintParam);
        SendMessage(form->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(clientDC), 0);
      },
      10, 50);
  const double plain = bench::MedianMicrosecondsPerRun(
      [&] { copy.Canvas()->CopyRect(Rect(0, 0, 400, 300), source.Canvas(), Rect(0, 0, 400, 300)); }, 10, 50);
  std::printf("skinned dialog 400x300, frame and client: %.1f us, plain copy %.1f us, ratio %.2f\n", skinnedPaint,
              plain, skinnedPaint / plain);
  delete form;
  return 0;
}
