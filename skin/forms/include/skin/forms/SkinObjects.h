// The live skin objects of a skinned form (caption buttons, buttons, the caption) and the base of
// the non-visual components that follow a skin.
#pragma once

#include <functional>
#include <string>

#include "skin/data/ObjectRecords.h"
#include "skin/data/SkinData.h"
#include "skin/forms/Forward.h"
#include "skin/forms/SkinObjectHost.h"
#include "vcl/Canvas.h"
#include "vcl/Component.h"
#include "vcl/Controls.h"
#include "vcl/Forward.h"

// A non-visual component that follows a skin; the skinned form tells every one it owns around a
// skin change, whatever skin it follows.
class TspSkinComponent : public TComponent {
 public:
  explicit TspSkinComponent(TComponent* owner) : TComponent(owner) {}
  TspSkinData* SkinData() const { return skinData_; }
  virtual void SetSkinData(TspSkinData* value) { skinData_ = value; }
  virtual void BeforeChangeSkinData() {}
  virtual void ChangeSkinData() {}
  // True for the skin component of a frame, which the form's relay tells whatever its skin.
  virtual bool IsFrameSkin() const { return false; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TspSkinData* skinData_ = nullptr;
};

// One object of the skin's object list as it lives on a form.
class TspActiveSkinObject : public TspHostedObject {
 public:
  TspActiveSkinObject(TspSkinnedForm* form, const TspDataSkinObject* record);
  ~TspActiveSkinObject() override = default;

  void Draw(TCanvas* canvas, bool update) override;
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseUp(int x, int y, TMouseButton button) override;
  virtual void MouseMove(int x, int y);
  // Drawn again only when it has an active image; the form hears of the mouse either way.
  void MouseEnter() override;
  void MouseLeave() override;

  // Starts as the record's hint; the form puts the skin's text for the current language in.
  std::string hint;
  // Names other code reads, bound to the record.
  const int& cursorindex;
  const bool& rollup;
  const bool& skinrectinapicture;

 protected:
  // The form component that owns the object, the form picture and the skin it was made with.
  TspSkinnedForm* skinForm_;
  TBitmap* formPicture_ = nullptr;
  TspSkinData* skin_ = nullptr;

  const TspDataSkinObject& ObjectRecord() const { return RecordAs<TspDataSkinObject>(); }
  // Follows the mouse in or out and tells the form, drawing nothing.
  void NoteHover(bool inside);
  // Copies `source` of `picture` stretched onto ObjectRect.
  void CopyImage(TCanvas* canvas, TBitmap* picture, const TRect& source) const;
  // The base rule with the given normal and active images; `normalInActive` takes the normal image
  // from the active picture rather than the form's.
  void DrawStates(TCanvas* canvas, bool update, const TRect& normal, const TRect& active, bool normalInActive);
};

// A push button of the skin.
class TspSkinButtonObject : public TspActiveSkinObject {
 public:
  TspSkinButtonObject(TspSkinnedForm* form, const TspDataSkinButton* record);
  void Draw(TCanvas* canvas, bool update) override;
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseUp(int x, int y, TMouseButton button) override;
  void MouseEnter() override;
  void MouseLeave() override;
  bool CanMorphing() const override;
  void SetDown(bool value);
  // Drops the linked menu's items down from the button.
  void TrackMenu();

  bool FIsDown = false;
  bool FMenuUpward = false;
  TMenuItem* FLinkedMenuItem = nullptr;

 protected:
  const TspDataSkinButton& ButtonRecord() const { return RecordAs<TspDataSkinButton>(); }
};

// A caption button that runs a window command; without a record it draws the built-in look.
class TspSkinStdButtonObject : public TspSkinButtonObject {
 public:
  TspSkinStdButtonObject(TspSkinnedForm* form, const TspDataSkinStdButton* record);
  // A default caption button of the built-in frame.
  TspSkinStdButtonObject(TspSkinnedForm* form, const std::string& name, TStdCommand command);
  void Draw(TCanvas* canvas, bool update) override;
  void DefaultDraw(TCanvas* canvas);
  void DblClick() override;
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseUp(int x, int y, TMouseButton button) override;
  bool CanMorphing() const override;
  void DoCommand();
  bool RestoreState() const;
  // The window command as every command object of the form runs it.
  static void RunCommand(TspSkinnedForm* form, TStdCommand command);
  // Whether the command's window state is in effect (the restore images show then).
  static bool RestoreStateOf(const TspSkinnedForm* form, TStdCommand command);

  const TStdCommand& command;

 private:
  // False for a caption button of the built-in frame, which reads a record of its own.
  bool hasSkin_ = false;
  const TspDataSkinStdButton& StdRecord() const { return RecordAs<TspDataSkinStdButton>(); }
};

// The form's caption text over its place in the frame.
class TspSkinCaptionObject : public TspActiveSkinObject {
 public:
  TspSkinCaptionObject(TspSkinnedForm* form, TspDataSkinCaption* record);
  void Draw(TCanvas* canvas, bool update) override;
  // In client mode the caption drags the form.
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseUp(int x, int y, TMouseButton button) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // Stores the text without drawing; a caption other than the default one shows it from then on.
  void SimpleSetTextValue(const std::string& text) {
    FShownText = text;
    textSet_ = true;
  }
  void SetTextValue(const std::string& text);
  // The text drawn: the form's caption for the default caption or until a text is set.
  std::string ShownText() const;
  // The skin's caption record the object reads; a default one for an object made without.
  const TspDataSkinCaption& Record() const { return RecordAs<TspDataSkinCaption>(); }

  bool defaultcaption = false;
  std::string FShownText;
  // Milliseconds counted toward the next frame, and the frame shown: 0 and framecount + 1 show none.
  int FAnimElapsed = 0;
  int FAnimFrame = 0;

  // Skin effects on, a skin in use and a strip of frames in a readable active picture.
  bool EnableAnimation() const;
  // The form's animation timer steps the frames; true while the caption still has steps to go.
  bool AnimationStep() override;

 private:
  bool textSet_ = false;
  void DrawText(TCanvas* canvas, int dx, int dy, bool active);
  // The caption's image of the object's size from a source rectangle of a picture, keeping the
  // frame corners when the form stretches its picture.
  void Compose(TBitmap& image, TBitmap* picture, const TRect& source, bool horizontalOnly) const;
  int StretchKind() const;
  TRect AnimationFrameRect() const;
  bool HasActiveImage() const;
  void DrawImage(TCanvas* canvas, TBitmap& image, bool active, bool inactiveEffect);
  void DrawStraight(TCanvas* canvas);
};
