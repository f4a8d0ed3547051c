// A full paint of the program's main window face in client mode (the 785 x 521 main skin with its
// command buttons, through WM_ERASEBKGND), against a plain copy of a surface that size.
#include <cstdio>

#include "../support/Timing.h"
#include "ProgramSkin.h"
#include "host/Session.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"

int main() {
  auto session = platform::StartHeadless({}, platform::ClockChoice::Virtual);
  if (!session) return 1;
  ApplicationScope scope;
  Application->Initialize();
  TspSkinData skin(nullptr);
  if (!bench::LoadProgramSkin(skin, "MainSkin.ini", "skinforms_client_bench")) return 1;
  TForm* form = TForm::CreateNew(Application);
  form->SetBorderStyle(bsNone);
  auto* skinned = new TspSkinnedForm(form);
  skinned->SetSupportNCArea(false);
  skinned->SetSkinData(&skin);
  form->HandleNeeded();
  const int w = form->ClientWidth(), h = form->ClientHeight();
  int buttons = 0;
  for (int i = 0; i < skinned->ObjectCount(); ++i)
    if (dynamic_cast<TspSkinButtonObject*>(skinned->Object(i))) ++buttons;
  TBitmap face(w, h), source(w, h), copy(w, h);
  HDC faceDC = face.Canvas()->Handle();
  const double paint = bench::MedianMicrosecondsPerRun(
      [&] { SendMessage(form->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(faceDC), 0); }, 10, 50);
  const double plain = bench::MedianMicrosecondsPerRun(
      [&] { copy.Canvas()->CopyRect(Rect(0, 0, w, h), source.Canvas(), Rect(0, 0, w, h)); }, 10, 50);
  std::printf("client-mode face %dx%d with %d button objects: %.1f us, plain copy %.1f us, ratio %.2f\n", w, h,
              buttons, paint, plain, paint / plain);
  delete form;
  return 0;
}
