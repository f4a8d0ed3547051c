// What the skinned page control and the skinned tab control share over their class-library bases:
// the "tab" record's values, the tabs' height, the adjusted display area and tab rectangles,
// painting of frame, tab strip and tabs (or the built-in look), hover tracking and the skinned
// tab scroller that replaces the platform's own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "skin/controls/SkinClient.h"
#include "skin/data/SkinTypes.h"
#include "vcl/Canvas.h"
#include "vcl/Controls.h"
#include "vcl/TabCtrls.h"

class TspSkinData;
class TspSkinUpDown;

// Owner drawing of a tab's contents on the tab's own bitmap (Rct is that bitmap's rectangle).
using TspDrawSkinTabEvent =
    std::function<void(int TabIndex, const TRect& Rct, bool Active, bool MouseIn, TCanvas* Cnvs)>;

// The values a control copies from its "tab" record, with the fallbacks applied.
struct TspTabSkinValues {
  TRect SkinRect{}, ClientRect{}, TabRect{}, ActiveTabRect{}, FocusTabRect{}, MouseInTabRect{}, TabsBGRect{};
  TPoint LTPoint{}, RTPoint{}, LBPoint{}, RBPoint{};
  int TabLeftOffset = 0, TabRightOffset = 0;
  std::string FontName;
  int FontHeight = 0;
  TFontStyles FontStyle{};
  TColor FontColor = clBlack, ActiveFontColor = clBlack, FocusFontColor = clBlack, MouseInFontColor = clBlack;
  std::string UpDown;
  int BGPictureIndex = -1;
  bool TabStretchEffect = false, LeftStretch = false, TopStretch = false, RightStretch = false, BottomStretch = false;
  bool ShowFocus = false;
  int FocusOffsetX = 0, FocusOffsetY = 0;
  bool StretchEffect = false;
  TspStretchType StretchType = spstFull;

  // The frame margins that "clientrect" leaves inside "skinrect".
  int MarginLeft() const { return ClientRect.left; }
  int MarginTop() const { return ClientRect.top; }
  int MarginRight() const { return SkinRect.right - SkinRect.left - ClientRect.right; }
  int MarginBottom() const { return SkinRect.bottom - SkinRect.top - ClientRect.bottom; }
  // "clientrect" in the skin picture.
  TRect ClientPiece() const;
};

namespace SkinTabs {
// Fills W x H of `C` from `piece` of `picture`: tiled from (0, 0), or stretched by `type` with
// `stretch`. A piece without width or height, or no picture, draws nothing.
void FillByRule(TCanvas* C, TBitmap* picture, const TRect& piece, int W, int H, bool stretch, TspStretchType type);
}  // namespace SkinTabs

// Base is TPageControl or TTabControl; the two instances live in the library.
template <class Base>
class TspSkinTabsBase : public Base, public TspSkinClient {
 public:
  explicit TspSkinTabsBase(TComponent* owner);
  ~TspSkinTabsBase() override;

  bool TabsBGTransparent() const { return tabsBGTransparent_; }
  void SetTabsBGTransparent(bool value);
  TFont* DefaultFont() const { return defaultFont_.get(); }
  // Copies the font.
  void SetDefaultFont(const TFont* value);
  bool UseSkinFont = true;
  int DefaultItemHeight() const { return defaultItemHeight_; }
  void SetDefaultItemHeight(int value);
  TspSkinData* SkinData() const { return skinData_; }
  virtual void SetSkinData(TspSkinData* value);
  const std::string& SkinDataName() const { return skinDataName_; }
  void SetSkinDataName(const std::string& value) { skinDataName_ = value; }
  TspDrawSkinTabEvent OnDrawSkinTab;

  // After a skin change: reads the record again and takes its font, colour and tab height.
  virtual void ChangeSkinData();
  // Looks the record up and copies its values; unskinned (-1) without a fitting record.
  void GetSkinData();
  int SkinRecordIndex() const { return index_; }
  bool Skinned() const { return index_ != -1; }
  const TspTabSkinValues& SkinValues() const { return values_; }
  TBitmap* SkinPicture() const { return picture_; }

  void UpDateTabs();
  // A shown tab's rectangle as the window answers it; the first one 1 pixel further right in a
  // single row.
  TRect GetItemRect(int index);
  void SetItemSize(int width, int height);

  // Hover: finds the shown tab under the mouse (-1 for none); only it and the tab hovered before
  // repaint.
  void TestActive(int X, int Y);
  int HoverTab() const { return activeTab_; }

  // The skinned scroller, present while tabs are hidden in a single row.
  void CheckScroll();
  void ShowSkinUpDown();
  void HideSkinUpDown();
  int GetPosition();
  int GetInVisibleItemCount();
  void OnUpDownChange(TObject* Sender);
  TspSkinUpDown* SkinUpDown() const { return upDown_; }

  void Change2();
  void PaintWindow(HDC DC) override;
  void DrawTabs(TCanvas* C);
  void DrawTab(int TI, const TRect& Rct, bool Active, bool MouseIn, TCanvas* C);
  void PaintDefaultWindow(TCanvas* C);
  virtual void PaintSkinWindow(TCanvas* C) = 0;

  TspSkinData* ClientSkinData() const override { return skinData_; }
  void ClientBeforeChangeSkinData() override { index_ = -1; }
  void ClientChangeSkinData() override { ChangeSkinData(); }
  void ClientSetSkinData(TspSkinData* value) override { SetSkinData(value); }
  std::string ClientRecordName() const override { return skinDataName_; }
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateWnd() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void Change() override;

  // The items behind the tabs: pages or strings.
  virtual int ItemCount() const = 0;
  // The item of a shown tab, -1 for none.
  virtual int ItemOfTab(int tab) const = 0;
  virtual std::string ItemCaption(int item) const = 0;
  virtual int ItemImage(int item) const = 0;
  virtual bool ItemEnabled(int item) const = 0;
  // The selected item has a tab.
  virtual bool SelectedTabShown() = 0;
  virtual TSize ScrollerSize() const = 0;
  // A page control keeps no scroller in several rows.
  virtual bool ScrollerWanted() const { return true; }
  // Margins of the frame in the display-area adjustment.
  virtual void FrameMargins(int& L, int& T, int& R, int& B) const;
  // The frame around the display area: its margins added back.
  TRect FrameRect();
  int ShownTabCount();
  // Draws the frame's four strips around F from the record.
  void DrawSkinFrame(TCanvas* C, const TRect& F);
  // The background picture the record names, or none.
  TBitmap* BGPicture() const;

  TspSkinData* skinData_ = nullptr;
  TspTabSkinValues values_;
  TBitmap* picture_ = nullptr;
  int index_ = -1;

 private:
  void ApplyItemSize();
  // Takes the tab size again and lays the control out anew; the up-down follows and all repaints.
  void Relayout();
  void PlaceSkinUpDown();
  void AdjustDisplayRect(RECT& rect);
  void AdjustItemRect(RECT& rect);
  // Draws a tab at once on the window (hover changes).
  void DrawTabNow(int tab, bool mouseIn);

  bool tabsBGTransparent_ = false;
  std::unique_ptr<TFont> defaultFont_;
  int defaultItemHeight_ = 20;
  std::string skinDataName_ = "tab";
  int activeTab_ = -1, oldActiveTab_ = -1;
  TspSkinUpDown* upDown_ = nullptr;
  bool checkingScroll_ = false;
};

extern template class TspSkinTabsBase<TPageControl>;
extern template class TspSkinTabsBase<TTabControl>;
