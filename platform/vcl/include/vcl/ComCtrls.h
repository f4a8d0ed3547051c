// The common controls of the class library: the rich edit (TCustomRichEdit, TRichEdit) over the
// platform's rich-text class, plain text on the memo's engine.
#pragma once

#include "vcl/StdCtrls.h"

// A memo whose window bars behave as the rich-text control's: a bar whose content fits is not
// shown (GetScrollBarInfo reports it invisible). The text stays plain: PlainText is kept for
// the form description.
class TCustomRichEdit : public TCustomMemo {
 public:
  explicit TCustomRichEdit(TComponent* owner) : TCustomMemo(owner) {}
  bool PlainText = false;

 protected:
  void CreateParams(TCreateParams& params) override;
};

class TRichEdit : public TCustomRichEdit {
 public:
  explicit TRichEdit(TComponent* owner) : TCustomRichEdit(owner) {}
};
