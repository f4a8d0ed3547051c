// The skinned list view: the class library's list view with the skin's font and colours, no
// frame or native bars, two linked skinned scroll bars kept in step in every view style, and its
// column header taken over and painted from a skinned button record.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "skin/controls/HeaderSection.h"
#include "skin/controls/SkinViewBinding.h"
#include "vcl/ListView.h"
#include "win32/Messages.h"

using TspDrawHeaderSectionEvent =
    std::function<void(TCanvas* Cnvs, TListColumn* Column, bool Pressed, const TRect& R)>;

class TspSkinCustomListView : public TspSkinFramelessView<TspSkinCustomListView, TCustomListView> {
 public:
  explicit TspSkinCustomListView(TComponent* owner);
  ~TspSkinCustomListView() override;

  // The header's button record ("resizebutton" by default).
  std::string HeaderSkinDataName = "resizebutton";
  // Draws a section's caption in place of the built-in one.
  TspDrawHeaderSectionEvent OnDrawHeaderSection;

  void ChangeSkinData();

  // The header window while it is taken over, else null.
  HWND HeaderHandle() const { return header_; }
  int HeaderRecordIndex() const { return headerRecordIndex_; }
  // The section shown pressed, -1 for none.
  int ActiveSection() const { return headerPressed_ ? activeSection_ : -1; }
  void DrawHeaderSection(TCanvas* canvas, TListColumn* column, bool first, bool pressed, const TRect& rect);
  TRect GetHeaderSectionRect(int index);
  // Paints into `dc`, which stays the caller's; 0 paints between BeginPaint and EndPaint.
  void PaintHeader(HDC dc);
  void HGetSkinData();
  // Brings the linked bars in step with the window's scroll state.
  void SyncScrollBars();

  bool ClientRecordFits(const TspDataSkinControl& record) const override;

  void WndProc(TMessage& message) override;

 private:
  // The header's copy of the skin's record goes with the skin.
  void SkinFreed() override;
  void VScrolled() override;
  void HScrolled() override;
  void TakeOverHeader(HWND header);
  void ReleaseHeader();
  LRESULT HeaderWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  void HeaderPressAt(int x, int y);
  void InvalidateHeader();
  int SectionAt(int x, int y);
  int ItemHeight();

  // Set while the view scrolls itself because a linked bar moved.
  bool fromScrollBar_ = false;
  int lastVPosition_ = 0;
  int lastHPosition_ = 0;

  HWND header_ = nullptr;
  WNDPROC previousHeaderProc_;
  int activeSection_ = -1;
  // The left button went down on a section (not a divider) and is held.
  bool headerDown_ = false;
  // ... and the pointer is over that section, so it shows pressed.
  bool headerPressed_ = false;
  int headerRecordIndex_ = -1;
  SkinControls::HeaderSkin headerSkin_;
};

class TspSkinListView : public TspSkinCustomListView {
 public:
  explicit TspSkinListView(TComponent* owner) : TspSkinCustomListView(owner) {}
};
