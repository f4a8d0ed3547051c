// TCustomRichEdit: the memo over the platform's rich-text class.
#include "vcl/ComCtrls.h"
#include "win32/Edit.h"

void TCustomRichEdit::CreateParams(TCreateParams& params) {
  TCustomMemo::CreateParams(params);
  CreateSubClass(params, kRichEditClassName);
}
