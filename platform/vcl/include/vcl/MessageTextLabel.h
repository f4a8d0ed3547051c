// The label of a message box's text: wrapped, it also breaks inside a word too wide for a line of
// its own (a long path or name), so that all of it shows within the box. The classic and the
// skinned message box each put it over their own label class.
#pragma once

#include "vcl/Controls.h"
#include "win32/Text.h"

template <class Label>
class TMessageTextLabel final : public Label {
 public:
  using Label::Label;

 protected:
  void DoDrawText(TRect& rect, UINT flags) override {
    Label::DoDrawText(rect, (flags & DT_WORDBREAK) ? flags | DT_EDITCONTROL : flags);
  }
};
