// The skinned URL edit: a skinned edit whose text is a link, underlined under a hand cursor while
// the pointer is over the text itself and opened with the user's program by a press there.
#pragma once

#include "skin/boxctrls/SkinEdit.h"

enum TspURLLinkType { spltHTTP, spltMail };

class TspSkinURLEdit : public TspSkinEdit {
 public:
  explicit TspSkinURLEdit(TComponent* owner);

  // What the link opens: spltHTTP the text itself, spltMail the text after "mailto:".
  TspURLLinkType LinkType = spltHTTP;
  // Off, the edit is a plain skinned edit.
  bool Execute = true;

  bool LinkHot() const { return linkHot_; }
  // Whether client point (x, y) lies on the text: inside the edit and left of the text's end.
  bool InText(int x, int y);
  void Dispatch(TMessage& message) override;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void SetLinkLook(bool hot);
  void OpenLink();

  int textWidth_ = 0;
  bool linkHot_ = false;
  bool leftPressed_ = false;
  bool linkIdle_ = true;
};
