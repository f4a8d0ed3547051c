// The skinned memos over the class library's memo: TspSkinMemo paints its own frame and background
// from the skin's "memo" record, keeps the text inside the record's client rectangle and filters
// editing with its own ReadOnly; TspSkinMemo2 takes only fonts and colours from the record and
// lets the window paint. Both drive two linked skinned scroll bars, follow hover and focus with the
// record's active colours, draw their text themselves while disabled and open the edits' skinned
// context menu.
#pragma once

#include <memory>
#include <string>

#include "skin/controls/Forward.h"
#include "skin/controls/LinkedScrollBar.h"
#include "skin/controls/SkinClientOf.h"
#include "skin/data/Forward.h"
#include "skin/data/SkinTypes.h"
#include "skin/forms/Forward.h"
#include "vcl/Forward.h"
#include "vcl/StdCtrls.h"

// What both memos share: the skin and the record's font and colours, the linked bars, hover and
// focus, the wheel, the context menu and the disabled text.
class TspSkinMemoBase : public TMemo, public TspSkinClientOf<TspSkinMemoBase> {
 public:
  explicit TspSkinMemoBase(TComponent* owner);
  ~TspSkinMemoBase() override;

  // The font while unskinned, or while UseSkinFont is off.
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  bool UseSkinFont = true;
  bool UseSkinFontColor = true;
  TspSkinData* SkinData() const { return skinData_; }
  // Applies a loaded skin at once; an empty one waits for its load.
  void SetSkinData(TspSkinData* value);
  std::string SkinDataName = "memo";
  TspSkinScrollBar* VScrollBar() const { return vBar_.Bar(); }
  virtual void SetVScrollBar(TspSkinScrollBar* value);
  TspSkinScrollBar* HScrollBar() const { return hBar_.Bar(); }
  virtual void SetHScrollBar(TspSkinScrollBar* value);
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  virtual void ChangeSkinData() = 0;
  // Copies the window's scroll state into the linked bars (range 0 and disabled when it fits).
  void UpDateScrollRange();
  int SkinRecordIndex() const { return recordIndex_; }
  bool MouseIn() const { return mouseIn_; }
  // The skinned context menu of the last request, until its command was dispatched.
  TspSkinPopupMenu* SysPopupMenu() const { return popupMenu_; }

  bool ClientRecordFits(const TspDataSkinControl& record) const override;

  void Dispatch(TMessage& message) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void Change() override;

  // Reads the record again: its index and the copy of its keys; false without a memo record.
  virtual void GetSkinData();
  bool Skinned() const { return recordIndex_ != -1; }
  // Step 1 to 4 of applying a skin: the font, its colour by the focus, the background and the
  // character set.
  void ApplySkinFont();
  void ApplyCharset(TFont* font) const;
  // The editing filter of TspSkinMemo; the second memo leaves it to the window.
  virtual bool BlocksEditing() const { return false; }
  // The read-only state the context menu shows.
  virtual bool MenuReadOnly() const { return TMemo::ReadOnly(); }
  // Runs after a message that may have changed the text or its place.
  virtual void AfterEdit() {}
  // The hover or focus colours (`active`) are applied.
  virtual void ShowActive(bool active, bool invalidate) = 0;
  // Where the disabled text starts.
  virtual TRect DisabledTextRect() = 0;
  // The colour of the disabled text.
  virtual TColor DisabledFontColor() const;
  void DrawDisabledText(HDC dc);
  void ScrollFromBar(bool vertical);

  // The copy of the record's keys.
  std::string fontname_;
  TFontStyles fontstyle_{};
  int fontheight_ = 0;
  TColor fontcolor_ = clBlack;
  TColor activefontcolor_ = clBlack;
  TColor bgcolor_ = clWindow;
  TColor activebgcolor_ = clWindow;

 private:
  void ShowContextMenu(TMessage& message);
  void FreeContextMenu();
  void DefaultFontChanged();
  void Wheel(TMessage& message);

  TspSkinData* skinData_ = nullptr;
  int recordIndex_ = -1;
  std::unique_ptr<TFont> defaultFont_;
  TspLinkedScrollBar vBar_{*this};
  TspLinkedScrollBar hBar_{*this};
  bool mouseIn_ = false;
  bool mouseDown_ = false;
  TspSkinPopupMenu* popupMenu_ = nullptr;  // owned by the memo as a component
};

class TspSkinMemo : public TspSkinMemoBase {
 public:
  explicit TspSkinMemo(TComponent* owner);
  ~TspSkinMemo() override;

  // Paints background and frame under the text, which floats over them.
  bool BitMapBG() const { return bitMapBG_; }
  // Recreates the window.
  void SetBitMapBG(bool value);
  // The background from the parent's image.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  // How much of the memo's own background covers the parent's image: 0 none, 255 all of it.
  int AlphaBlendValue() const { return alphaBlendValue_; }
  void SetAlphaBlendValue(int value);
  // Blocks typing (copying goes on), Delete, cut, paste, clear and undo; the window stays
  // editable, so the caret and the selection keep working.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }

  void ChangeSkinData() override;
  // Gives the window the text rectangle inside the frame.
  void AdjustTextBorders();
  // The text rectangle last given to the window.
  TRect TextRect() const { return textRect_; }
  void DrawMemoBackGround(TCanvas* canvas);
  void SkinFramePaint(TCanvas* canvas);
  void Invalidate() override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void GetSkinData() override;
  bool BlocksEditing() const override { return readOnly_; }
  bool MenuReadOnly() const override { return readOnly_; }
  void AfterEdit() override;
  void ShowActive(bool active, bool invalidate) override;
  TRect DisabledTextRect() override { return textRect_; }

 private:
  bool OwnErase() const;
  // Background, frame and text at once on `dc`.
  void PaintWhole(HDC dc);
  TRect ActiveRect() const;

  bool bitMapBG_ = true;
  bool transparent_ = false;
  int alphaBlendValue_ = 0;
  bool readOnly_ = false;
  TRect textRect_{};
  // Set while an erase inside BeginPaint has painted everything.
  bool erased_ = false;
  // The frame geometry of the record.
  TBitmap* picture_ = nullptr;  // the skin's
  TPoint lefttoppoint_{}, righttoppoint_{}, leftbottompoint_{}, rightbottompoint_{};
  TRect clientrect_{}, skinrect_{}, activeskinrect_{};
  bool leftstretch_ = false, topstretch_ = false, rightstretch_ = false, bottomstretch_ = false;
  bool stretcheffect_ = false;
  TspStretchType stretchtype_{};
};

class TspSkinMemo2 : public TspSkinMemoBase {
 public:
  explicit TspSkinMemo2(TComponent* owner);

  void ChangeSkinData() override;
  void SetVScrollBar(TspSkinScrollBar* value) override;
  void SetHScrollBar(TspSkinScrollBar* value) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void ShowActive(bool active, bool invalidate) override;
  TRect DisabledTextRect() override;
};
