// The skinned edit: the inner edit with its own non-client frame from the skin's edit record (or a
// flat two-pixel frame), the client background from the middle of the same picture, text colours
// that follow focus and hover, and an optional push button at its right end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skin/boxctrls/CustomEdit.h"
#include "skin/controls/SkinClientOf.h"
#include "skin/data/Forward.h"
#include "vcl/Forward.h"

class TspDataSkinEditControl;

class TspSkinCustomEdit : public TspCustomEdit, public TspSkinClientOf<TspSkinCustomEdit> {
 public:
  // Hit codes of the edit button and of the frame around the text.
  static constexpr int kButtonHit = 6;
  static constexpr int kFrameHit = 7;
  // lParam of CM_BENCPAINT that asks for the frame, and the answer.
  static constexpr LPARAM kFramePaintCode = 16802;

  explicit TspSkinCustomEdit(TComponent* owner);
  ~TspSkinCustomEdit() override;

  TColor DefaultColor() const { return defaultColor_; }
  void SetDefaultColor(TColor value);
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  bool UseSkinFont = true;
  int DefaultWidth() const { return defaultWidth_; }
  void SetDefaultWidth(int value);
  int DefaultHeight() const { return defaultHeight_; }
  void SetDefaultHeight(int value);
  bool ButtonMode() const { return buttonMode_; }
  void SetButtonMode(bool value);
  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  std::string SkinDataName = "edit";
  bool AlphaBlend() const { return alphaBlend_; }
  void SetAlphaBlend(bool value);
  std::uint8_t AlphaBlendValue() const { return alphaBlendValue_; }
  void SetAlphaBlendValue(std::uint8_t value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnButtonClick;

  void GetSkinData();
  void ChangeSkinData();
  int SkinRecordIndex() const { return recordIndex_; }
  // Window coordinates (the frame's top-left corner is the origin), set by CalcRects.
  void CalcRects();
  TRect ButtonRect() const { return buttonRect_; }
  TRect EditRect() const { return editRect_; }
  bool ButtonPressed() const { return buttonPressed_; }
  bool ButtonActive() const { return buttonActive_; }
  bool MouseIn() const { return mouseIn_; }
  int CalcEditHeight();
  void AdjustEditHeight();
  void InvalidateNC();

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  bool ClientTakesCancelMode() const override { return true; }

  void Invalidate() override;
  void SetBounds(int left, int top, int width, int height) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool Skinned() const { return record_ != nullptr; }
  TRect StateRect();
  void PaintFrame(HDC dc);
  void DrawFrame(TBitmap* bitmap);
  void DrawNinePartFrame(TBitmap* bitmap);
  void DrawEditBackground(HDC dc);
  void DrawDisabledText(HDC dc);
  void ApplyFontColor();
  TColor SkinFontColor() const;
  TColor SkinActiveFontColor() const;
  TColor SkinDisabledFontColor() const;
  // Window coordinates of a screen point.
  TPoint WindowPoint(LPARAM screen);
  bool HandleButtonMessage(TMessage& message);
  void ClearButtonLooks();

  TColor defaultColor_ = clWindow;
  std::unique_ptr<TFont> defaultFont_;
  int defaultWidth_ = 0;
  int defaultHeight_ = 0;
  bool buttonMode_ = false;
  TspSkinData* skinData_ = nullptr;
  bool alphaBlend_ = false;
  std::uint8_t alphaBlendValue_ = 0;
  TAlignment alignment_ = taLeftJustify;

  int recordIndex_ = -1;
  // The edit record in use, or null; owned by the skin.
  const TspDataSkinEditControl* record_ = nullptr;
  TBitmap* picture_ = nullptr;
  TRect buttonRect_{};
  TRect editRect_{};
  bool buttonPressed_ = false;
  bool buttonActive_ = false;
  bool mouseIn_ = false;
  // Follows WM_SETFOCUS and WM_KILLFOCUS, which Focused() lags behind.
  bool hasFocus_ = false;
};

class TspSkinEdit : public TspSkinCustomEdit {
 public:
  explicit TspSkinEdit(TComponent* owner) : TspSkinCustomEdit(owner) {}
};
