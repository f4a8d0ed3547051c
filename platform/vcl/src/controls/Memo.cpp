// TCustomMemo and its lines: the multi-line edit over the platform's edit class.
#include "vcl/ControlInput.h"
#include "vcl/StdCtrls.h"
#include "win32/Edit.h"

// --- TMemoStrings --------------------------------------------------------------------------------

std::vector<std::string> TMemoStrings::Split() const {
  // Within an update the pending lines are the current ones, so each edit sees those made before
  // it.
  if (updating_) return pending_;
  std::vector<std::string> lines;
  const std::string& text = memo_->Text();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size()) {
      // CR LF counts as one break, a lone CR or LF as one too: "a\r\n\r\nb" gives "a", "" and "b".
      pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
      // A break at the very end starts a line that is still empty: it is not counted.
    }
  }
  return lines;
}

void TMemoStrings::Store(const std::vector<std::string>& lines) {
  // Within an update the memo's text is left alone; dirty_ records that there is something to
  // write at the end.
  if (updating_) {
    pending_ = lines;
    dirty_ = true;
    return;
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  // Outside an update each change replaces the whole text, so many edits are cheaper inside one
  // update.
  memo_->SetText(text);
}

void TMemoStrings::SetUpdateState(bool updating) {
  if (updating) {
    // Has to run before updating_ is set, or Split would return the old pending_ instead of the
    // memo's text.
    pending_ = Split();
    dirty_ = false;
    updating_ = true;
    return;
  }
  // Cleared first, so that Store writes to the memo and not into pending_ again. An update without
  // changes leaves the text untouched.
  updating_ = false;
  if (dirty_) Store(pending_);
  pending_.clear();
  dirty_ = false;
}

int TMemoStrings::GetCount() const { return int(Split().size()); }

std::string TMemoStrings::Get(int index) const {
  const std::vector<std::string> lines = Split();
  // The access below is unchecked, so this relies on IndexError not returning.
  if (index < 0 || index >= int(lines.size())) IndexError(index);
  return lines[std::size_t(index)];
}

void TMemoStrings::Put(int index, const std::string& text) {
  std::vector<std::string> lines = Split();
  if (index < 0 || index >= int(lines.size())) IndexError(index);
  lines[std::size_t(index)] = text;
  Store(lines);
}

void TMemoStrings::Insert(int index, const std::string& text) {
  std::vector<std::string> lines = Split();
  // An index equal to the count is allowed here and appends.
  if (index < 0 || index > int(lines.size())) IndexError(index);
  lines.insert(lines.begin() + index, text);
  Store(lines);
}

void TMemoStrings::Delete(int index) {
  std::vector<std::string> lines = Split();
  if (index < 0 || index >= int(lines.size())) IndexError(index);
  lines.erase(lines.begin() + index);
  Store(lines);
}

void TMemoStrings::Clear() { Store({}); }

// --- TCustomMemo ---------------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* owner)
    : TCustomEdit(owner), lines_(std::make_unique<TMemoStrings>(this)) {
  SetBounds(Left(), Top(), 185, 89);
  SetAutoSize(false);
  SetControlStyle(ControlStyle() - TControlStyle{csFixedHeight});
}

TCustomMemo::~TCustomMemo() {
  Destroying();
  destroyingControl_ = true;
}

void TCustomMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  // A multi-line edit wraps its lines when it lacks ES_AUTOHSCROLL, so the style is removed first
  // and put back only without word wrap.
  params.Style &= ~DWORD(ES_AUTOHSCROLL);
  params.Style |= ES_MULTILINE;
  if (!wordWrap_) params.Style |= ES_AUTOHSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) params.Style |= WS_HSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) params.Style |= WS_VSCROLL;
  if (alignment_ == taRightJustify) params.Style |= ES_RIGHT;
  if (alignment_ == taCenter) params.Style |= ES_CENTER;
}

void TCustomMemo::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  // The edit class reads this style at creation, so a live window must be rebuilt; otherwise
  // CreateParams picks the value up later.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
  if (value == scrollBars_) return;
  scrollBars_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomMemo::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomMemo::KeyPress(char32_t& key) {
  // The base class goes first, so the test below sees the key as it left it; setting 0 then
  // swallows the key.
  TCustomEdit::KeyPress(key);
  if ((key == '\r' && !WantReturns) || (key == '\t' && !WantTabs)) key = 0;
}

void TCustomMemo::Dispatch(TMessage& message) {
  if (message.Msg == WM_GETDLGCODE && !destroyingControl_) {
    // The base class fills in Result first; the bits are then adjusted to the memo's options.
    TCustomEdit::Dispatch(message);
    if (WantTabs) message.Result |= DLGC_WANTTAB;
    else message.Result &= ~DLGC_WANTTAB;
    // Without DLGC_WANTALLKEYS the dialog handling can take Enter for its default button.
    if (!WantReturns) message.Result &= ~DLGC_WANTALLKEYS;
    return;
  }
  TCustomEdit::Dispatch(message);
}
