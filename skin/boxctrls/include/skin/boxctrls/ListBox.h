// The skinned list box: the owner-drawn inner list window TspListBox and the nine-part container
// TspSkinCustomListBox around it, which mirrors the inner list's own scroll state in skinned
// scroll bars made and freed as the state asks and can show a caption bar with three buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "skin/controls/SkinControl.h"
#include "skin/data/ControlRecords.h"
#include "vcl/Alignment.h"
#include "vcl/Forward.h"
#include "vcl/StdCtrls.h"

// Draws an item's content onto the item bitmap over the background already made; no sender.
using TspDrawSkinItemEvent = std::function<void(TCanvas* Cnvs, int Index, int ItemWidth, int ItemHeight,
                                                const TRect& TxtRect, TOwnerDrawState State)>;
// The width an owner drawing takes for item `Index` on `Cnvs`, which holds the list's font; the
// handler may change the canvas's font.
using TspMeasureSkinItemEvent = std::function<int(TCanvas* Cnvs, int Index)>;

namespace SkinListBox {
// The tab stops of up to ten lines of pixel widths: a line of digits gives its value (clamped to
// kMaxTabStop), an empty line or one with anything else gives 0.
constexpr int kMaxTabStop = 1 << 20;
std::vector<int> TabStops(const TStrings* tabWidths);
}  // namespace SkinListBox

// The window that shows a skinned list box's items. It has no non-client area, so the native
// bars take no room while their scroll state stays readable for the owner's skinned bars.
class TspListBox : public TListBox {
  // The caption's check button clicks the list.
  friend class TspSkinCustomListBox;

 public:
  explicit TspListBox(TComponent* owner);

  // Pixels by which images and plain texts shift left (the owner's horizontal bar).
  int ScrollOffset = 0;
  // The skinned list box that owns the window; set by the owner at once.
  TspSkinCustomListBox* OwnerListBox = nullptr;

  void SetBounds(int left, int top, int width, int height) override;
  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;

  TOwnerDrawState GetState(int index);
  // The three item routines: the built-in look, the skin at its item height, the skin stretched.
  void DrawDefaultItem(TCanvas* Cnvs, int Index, const TRect& R, TOwnerDrawState State);
  void DrawSkinItem(TCanvas* Cnvs, int Index, const TRect& R, TOwnerDrawState State);
  void DrawStretchSkinItem(TCanvas* Cnvs, int Index, const TRect& R, TOwnerDrawState State);
  void PaintBG(HDC dc);
  void PaintBGWH(TCanvas* Cnvs, int W, int H, int X, int Y);
  // What a descendant draws beside each item's text in the look in force (the check list's box),
  // beyond the item's own margins.
  virtual int ItemMarkWidth() const { return 0; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void PaintWindow(HDC dc) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void Click() override;

 protected:
  enum class ItemLook { Default, Skin, Stretch };
  // What a descendant draws on an item before its content (the check list's check box), with the
  // item's font and colours set; it may narrow the text rectangle TR. `item` is the item bitmap.
  virtual void DrawItemCheck(TCanvas*, int /*Index*/, const TRect& /*item*/, TRect& /*TR*/, ItemLook) {}
  // The width of the built-in look's column left of the item area.
  virtual int CheckColumnWidth() const { return 0; }
  // Image and text of an item on `canvas` in TR (plain text) or `tabbed` (tabbed text).
  void DrawImageAndText(TCanvas* canvas, int Index, const TRect& TR, const TRect& tabbed);

 private:
  void DrawItemWith(TCanvas* Cnvs, int Index, const TRect& R, TOwnerDrawState State);
  void PaintItems(HDC dc, bool columns);
  void DrawTabbedString(const std::string& S, TCanvas* Cnvs, const TRect& R, int Offset);
};

// A button of the caption bar: where the last paint put it, and whether the mouse is over it or
// holds it.
struct TspCaptionButton {
  TRect Place{};
  bool MouseIn = false;
  bool Down = false;
};

// The skinned list box: a nine-part frame ("listbox" records) or a 1-pixel built-in frame around
// the inner list, with a main and a horizontal skinned scroll bar that exist only while needed,
// and in caption mode a caption bar with up, down and check buttons that repeat while held.
class TspSkinCustomListBox : public TspSkinCustomControl {
 public:
  // The caption buttons' indexes.
  enum { kUpButton = 0, kDownButton = 1, kCheckButton = 2 };

  explicit TspSkinCustomListBox(TComponent* owner);
  ~TspSkinCustomListBox() override;

  TspListBox* ListBox() const { return listBox_; }
  TspSkinScrollBar* ScrollBar() const { return scrollBar_; }
  TspSkinScrollBar* HScrollBar() const { return hScrollBar_; }

  TStrings* Items() const;
  void SetItems(const TStrings* value);
  int ItemIndex() const;
  void SetItemIndex(int value);
  bool Selected(int index) const;
  void SetSelected(int index, bool value);
  int SelCount() const;
  int TopIndex() const;
  void SetTopIndex(int value);
  int ItemHeight() const;
  void SetItemHeight(int value);
  bool MultiSelect() const;
  void SetMultiSelect(bool value);
  bool ExtendedSelect() const;
  void SetExtendedSelect(bool value);
  bool Sorted() const;
  // The window is made again: the main bar goes first and comes back with the next update.
  void SetSorted(bool value);
  int Columns() const;
  void SetColumns(int value);
  void Clear();

  // Rows the control's height shows exactly (0: any height).
  int RowCount() const { return rowCount_; }
  void SetRowCount(int value);
  bool HorizontalExtent() const { return horizontalExtent_; }
  void SetHorizontalExtent(bool value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  // 0 or more: that image on every item; -1: item N shows image N.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  TStrings* TabWidths() const { return tabWidths_.get(); }
  int DefaultItemHeight() const { return defaultItemHeight_; }
  void SetDefaultItemHeight(int value);
  bool UseSkinItemHeight = true;

  // The caption bar. Caption is the control's own.
  bool CaptionMode() const { return captionMode_; }
  void SetCaptionMode(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // Owned; with two glyphs side by side the second shows while the control is disabled.
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(const TBitmap* value);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int value);
  int Spacing() const { return spacing_; }
  void SetSpacing(int value);
  int DefaultCaptionHeight() const { return defaultCaptionHeight_; }
  void SetDefaultCaptionHeight(int value);
  TFont* DefaultCaptionFont() const { return defaultCaptionFont_.get(); }
  const TspCaptionButton& CaptionButton(int index) const { return buttons_[std::size_t(index)]; }
  TRect CaptionPlace() const { return captionPlace_; }
  // Replace the buttons' own actions (stepping the selection, the check button's action).
  TNotifyEvent OnUpButtonClick;
  TNotifyEvent OnDownButtonClick;
  TNotifyEvent OnCheckButtonClick;

  // The inner window's own font, tab place, drag settings and menu.
  TFont* ListBoxFont() const { return listBox_->Font(); }
  void SetListBoxFont(const TFont* value) { listBox_->Font()->Assign(value); }
  TTabOrder ListBoxTabOrder() const { return listBox_->TabOrder(); }
  void SetListBoxTabOrder(TTabOrder value) { listBox_->SetTabOrder(value); }
  bool ListBoxTabStop() const { return listBox_->TabStop(); }
  void SetListBoxTabStop(bool value) { listBox_->SetTabStop(value); }
  TDragMode ListBoxDragMode() const { return listBox_->DragMode; }
  void SetListBoxDragMode(TDragMode value) { listBox_->DragMode = value; }
  TDragKind ListBoxDragKind() const { return listBox_->DragKind; }
  void SetListBoxDragKind(TDragKind value) { listBox_->DragKind = value; }
  TCursor ListBoxDragCursor() const { return listBox_->DragCursor; }
  void SetListBoxDragCursor(TCursor value) { listBox_->DragCursor = value; }
  TPopupMenu* ListBoxPopupMenu() const { return listBox_->PopupMenu(); }
  void SetListBoxPopupMenu(TPopupMenu* value) { listBox_->SetPopupMenu(value); }
  // The inner window's drag events: the inner window is their sender.
  const TDragDropEvent& OnListBoxDragDrop() const { return listBox_->OnDragDrop; }
  void SetOnListBoxDragDrop(TDragDropEvent value) { listBox_->OnDragDrop = std::move(value); }
  const TDragOverEvent& OnListBoxDragOver() const { return listBox_->OnDragOver; }
  void SetOnListBoxDragOver(TDragOverEvent value) { listBox_->OnDragOver = std::move(value); }
  const TStartDragEvent& OnListBoxStartDrag() const { return listBox_->OnStartDrag; }
  void SetOnListBoxStartDrag(TStartDragEvent value) { listBox_->OnStartDrag = std::move(value); }
  const TEndDragEvent& OnListBoxEndDrag() const { return listBox_->OnEndDrag; }
  void SetOnListBoxEndDrag(TEndDragEvent value) { listBox_->OnEndDrag = std::move(value); }

  TspDrawSkinItemEvent OnDrawItem;
  // What OnDrawItem draws is measured by this, where it is more than the item's text.
  TspMeasureSkinItemEvent OnMeasureItemWidth;
  TNotifyEvent OnListBoxClick;
  TNotifyEvent OnListBoxDblClick;
  TNotifyEvent OnListBoxEnter;
  TNotifyEvent OnListBoxExit;
  TMouseEvent OnListBoxMouseDown;
  TMouseEvent OnListBoxMouseUp;
  TMouseMoveEvent OnListBoxMouseMove;
  TKeyEvent OnListBoxKeyDown;
  TKeyPressEvent OnListBoxKeyPress;
  // The inner window does not forward key releases: only a descendant's call fires it.
  TKeyEvent OnListBoxKeyUp;

  // The control height that shows exactly `rows` items.
  int CalcHeight(int rows);
  // The control width that shows every item whole with `rows` rows in view: the widest item, the
  // item's margins, the frame and, with fewer rows than items, the vertical bar.
  int CalcWidthForItems(int rows);
  // Places the bars and the inner window.
  void CalcRects();
  // Mirrors the inner window's native scroll state in the skinned bars.
  void UpDateScrollBar();
  // The width item `index` needs in `canvas`, for the horizontal extent: its text; a descendant
  // that draws more beside the text measures that too.
  virtual int GetFullItemWidth(int index, TCanvas* canvas);

  // The list-box record in force, read in place (null while unskinned or on a record of another
  // class); refreshed by every lookup and forgotten with the skin.
  const TspDataSkinListBox* ListRecord() const { return record_; }
  TRect ListRect() const { return listRect_; }

  // What the inner window forwards; the descendants may veto its messages in ListBoxWProc.
  virtual void ListBoxWProc(TMessage& message, bool& proceed);
  virtual void ListBoxCreateWnd() {}
  virtual void ListBoxMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void ListBoxMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void ListBoxMouseMove(TShiftState shift, int x, int y);
  virtual void ListBoxKeyDown(WORD& key, TShiftState shift);
  virtual void ListBoxKeyPress(char32_t& key);
  virtual void ListBoxKeyUp(WORD& key, TShiftState shift);
  virtual void ListBoxClick();
  virtual void ListBoxDblClick();
  virtual void ListBoxEnter();
  virtual void ListBoxExit();

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void SetBounds(int left, int top, int width, int height) override;
  void Dispatch(TMessage& message) override;
  // Whether a list-box record is in force (the item keys are read only then).
  bool ItemsSkinned() const { return SkinRecordIndex != -1 && record_ != nullptr; }

 protected:
  // Makes the inner window of a descendant's own class.
  using TspMakeList = TspListBox* (*)(TspSkinCustomListBox* owner);
  TspSkinCustomListBox(TComponent* owner, TspMakeList makeList);

  void DefaultFontChange() override;
  void CreateParams(TCreateParams& params) override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void Notification(TComponent* component, TOperation operation) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

  // The check button's own action; the list box clicks the inner list.
  virtual void CheckButtonAction();
  // Whether a held button's event fires wherever the mouse is released (else only over it).
  virtual bool ButtonEventOnAnyRelease() const { return false; }
  // The character set of the unskinned caption font follows the skin's text table.
  virtual bool CaptionTakesSkinCharset() const { return true; }

 private:
  // Caption bar (ListBoxCaption.cpp).
  void DrawCaption(TCanvas* canvas, const TRect& place, int textY, bool skinned);
  void DrawButton(TCanvas* canvas, int index);
  void TestActive(int x, int y);
  void ButtonDown(int index);
  void ButtonUp(int index);
  void ButtonEnter(int index);
  void ButtonLeave(int index);
  void StartTimer(unsigned interval);
  void StopTimer();
  void RepeatStep();
  void ClearHotButtons();
  TNotifyEvent& ButtonEvent(int index);

  void ShowScrollBar();
  void ShowHScrollBar();
  void HideScrollBar();
  void HideHScrollBar();
  void SBChange(TObject* sender);
  void HSBChange(TObject* sender);
  int MaxItemWidth();

  TspListBox* listBox_ = nullptr;
  TspSkinScrollBar* scrollBar_ = nullptr;
  TspSkinScrollBar* hScrollBar_ = nullptr;
  TRect listRect_{};
  int rowCount_ = 0;
  bool horizontalExtent_ = false;
  bool updatingSkin_ = false;
  const TspDataSkinListBox* record_ = nullptr;
  TCustomImageList* images_ = nullptr;
  int imageIndex_ = -1;
  std::unique_ptr<TStringList> tabWidths_;
  int defaultItemHeight_ = 20;

  bool captionMode_ = false;
  TAlignment alignment_ = taLeftJustify;
  std::unique_ptr<TBitmap> glyph_;
  int numGlyphs_ = 1;
  int spacing_ = 2;
  int defaultCaptionHeight_ = 20;
  std::unique_ptr<TFont> defaultCaptionFont_;
  TspCaptionButton buttons_[3];
  int oldActiveButton_ = -1;
  int activeButton_ = -1;
  int captureButton_ = -1;
  TRect captionPlace_{};
  // 0: no repeat, 1: stepping up, 2: stepping down.
  int repeatMode_ = 0;
  bool firstTick_ = false;
  bool timerRunning_ = false;
};

class TspSkinListBox : public TspSkinCustomListBox {
 public:
  explicit TspSkinListBox(TComponent* owner) : TspSkinCustomListBox(owner) {}
};
