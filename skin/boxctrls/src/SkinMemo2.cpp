// The second skinned memo: fonts and colours from the "memo" record, the window's own painting and
// read-only state.
#include "skin/boxctrls/SkinMemo.h"
#include "skin/controls/ScrollBar.h"
#include "win32/Edit.h"
#include "win32/Windows.h"

TspSkinMemo2::TspSkinMemo2(TComponent* owner) : TspSkinMemoBase(owner) {}

void TspSkinMemo2::CreateParams(TCreateParams& params) {
  TspSkinMemoBase::CreateParams(params);
  params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
  params.Style &= ~DWORD(WS_BORDER);
  params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TspSkinMemo2::ChangeSkinData() {
  ApplySkinFont();
  for (TspSkinScrollBar* bar : {VScrollBar(), HScrollBar()})
    if (bar && bar->Align() != alNone && bar->Parent()) bar->Parent()->Realign();
  UpDateScrollRange();
}

void TspSkinMemo2::SetVScrollBar(TspSkinScrollBar* value) {
  TspSkinMemoBase::SetVScrollBar(value);
  UpDateScrollRange();
}

void TspSkinMemo2::SetHScrollBar(TspSkinScrollBar* value) {
  TspSkinMemoBase::SetHScrollBar(value);
  UpDateScrollRange();
}

void TspSkinMemo2::ShowActive(bool active, bool) {
  // The window paints itself in Color: changing it is enough.
  if (!Skinned()) return;
  if (UseSkinFontColor) Font()->SetColor(active ? activefontcolor_ : fontcolor_);
  SetColor(active ? activebgcolor_ : bgcolor_);
}

TRect TspSkinMemo2::DisabledTextRect() {
  RECT r{};
  if (HandleAllocated()) SendMessage(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r;
}
