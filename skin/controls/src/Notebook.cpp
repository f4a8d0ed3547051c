// The skinned notebook, its pages, page buttons and page list, and their streaming.
#include "skin/controls/Notebook.h"

#include <algorithm>

#include "skin/controls/BarKeyboard.h"
#include "vcl/ClassRegistry.h"
#include "vcl/ControlMessages.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "win32/Rects.h"
#include "win32/Input.h"

// ---- TspSkinPage ----

TspSkinPage::TspSkinPage(TComponent* owner) : TspSkinPanel(owner) {
  // A page starts hidden because one page shows at a time: ShowPage makes a page visible and
  // SetPageIndex hides the one it replaces.
  SetVisible(false);
  IncludeControlStyle(csNoDesignVisible);
  SetAlign(alClient);
  SetBorderStyle(TspSkinBorderStyle::bvNone);
}

// A page read from a stream enters the notebook's list here, so the order in the stream becomes
// the page index. Pages made in code are listed by TspPageAccess::Insert instead. The dynamic_cast
// gives null for another kind of parent, and the page then joins no list.
void TspSkinPage::ReadState(TReader& reader) {
  if (auto* notebook = dynamic_cast<TspSkinNotebook*>(reader.Parent)) notebook->pages_.push_back(this);
  TspSkinPanel::ReadState(reader);
}

// Both values are written only when they differ from their defaults, an empty caption and an image
// index of -1.
void TspSkinPage::DefineProperties(TFiler& filer) {
  TspSkinPanel::DefineProperties(filer);
  filer.DefineProperty(
      "Caption", [this](TReader& r) { SetCaption(r.ReadString()); },
      [this](TWriter& w) { w.WriteString(Caption()); }, !Caption().empty());
  filer.DefineProperty(
      "ImageIndex", [this](TReader& r) { ImageIndex = r.ReadInteger(); },
      [this](TWriter& w) { w.WriteInteger(ImageIndex); }, ImageIndex != -1);
}

void TspSkinPage::Dispatch(TMessage& message) {
  // A page's bare area passes the mouse on to the notebook beneath.
  if (message.Msg == WM_NCHITTEST && !ComponentState().Contains(csDesigning)) {
    // With HTTRANSPARENT the system offers the hit to the window beneath in the same thread. The
    // designer is left out of this so that a page can still be picked with the mouse.
    message.Result = HTTRANSPARENT;
    return;
  }
  TspSkinPanel::Dispatch(message);
}

// ---- TspPageButton ----

TspPageButton::TspPageButton(TComponent* owner, int pageIndex, TspSkinNotebook* notebook)
    : TspSkinSpeedButton(owner), pageIndex_(pageIndex), notebook_(notebook) {
  SetNumGlyphs(1);
  SetSpacing(5);
  SetSkinDataName(notebook->ButtonSkinDataName);
}

// The page changes before the inherited click runs, so a click handler already sees the new page.
// SetPageIndex docks the existing buttons anew and does not rebuild them.
void TspPageButton::ButtonClick() {
  notebook_->SetPageIndex(pageIndex_);
  TspSkinSpeedButton::ButtonClick();
}

// The notebook holds the keyboard focus on behalf of its buttons. A button counts as focused when
// the notebook has the focus and the keyboard mark is on its page.
bool TspPageButton::ButtonFocused() {
  return notebook_->ButtonsMode() && notebook_->Focused() && pageIndex_ == notebook_->KeyboardPage();
}

void TspPageButton::Paint() {
  TspSkinSpeedButton::Paint();
  // The keyboard's place, framed as the skin's focused push buttons are.
  if (!ButtonFocused()) return;
  TRect r = ClientRect();
  // The frame lies three pixels inside the edge: a button of 150 by 25 gets it from 3,3 to 147,22.
  InflateRect(&r, -3, -3);
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->Font()->SetColor(clBtnText);
  Canvas()->DrawFocusRect(r);
}

// ---- TspPageAccess ----

int TspPageAccess::GetCount() const { return notebook_->PageCount(); }

std::string TspPageAccess::Get(int index) const {
  if (index < 0 || index >= GetCount()) IndexError(index);
  return notebook_->Page(index)->Caption();
}

TObject* TspPageAccess::GetObject(int index) const {
  if (index < 0 || index >= GetCount()) IndexError(index);
  return notebook_->Page(index);
}

// A new caption changes neither the order nor the number of pages, so one button is refreshed and
// the rest stay as they are.
void TspPageAccess::Put(int index, const std::string& text) {
  if (index < 0 || index >= GetCount()) IndexError(index);
  notebook_->Page(index)->SetCaption(text);
  if (notebook_->buttonsMode_) notebook_->UpdateButton(index, text);
}

int TspPageAccess::Add(const std::string& text) {
  const int index = GetCount();
  Insert(index, text);
  return index;
}

// An index equal to the count is allowed and appends, which is how Add uses it. The notebook owns
// the new page, and outside loading the page becomes the one shown.
void TspPageAccess::Insert(int index, const std::string& text) {
  if (index < 0 || index > GetCount()) IndexError(index);
  auto* page = new TspSkinPage(notebook_);
  page->SetParent(notebook_);
  page->SetCaption(text);
  notebook_->pages_.insert(notebook_->pages_.begin() + index, page);
  // The shown page moved one place up.
  if (notebook_->pageIndex_ >= index) ++notebook_->pageIndex_;
  // With page 1 showing and an insert at 0, the stored index has just become 2. This call
  // therefore hides the right page when it shows the new one at 0.
  notebook_->SetPageIndex(index);
  // Each button keeps the page index it was built with, so a shift in the list calls for a full
  // rebuild.
  if (notebook_->buttonsMode_) notebook_->UpdateButtons();
}

void TspPageAccess::Delete(int index) {
  if (index < 0 || index >= GetCount()) IndexError(index);
  auto& pages = notebook_->pages_;
  TspSkinPage* page = pages[std::size_t(index)];
  // The page leaves the list before it is freed, so the removal notice sent by Free finds nothing
  // more to erase.
  pages.erase(pages.begin() + index);
  // The stored index keeps naming the page that shows, or none when that page went.
  int& current = notebook_->pageIndex_;
  if (current == index) {
    current = -1;
  } else if (current > index) {
    --current;
  }
  page->Free();
  // The first page shows after a deletion. With A, B and C and C showing, deleting B turns the
  // index from 2 to 1, then A is shown and C hidden. When no page is left, the call returns early
  // and the index stays -1.
  notebook_->SetPageIndex(0);
  if (notebook_->buttonsMode_) notebook_->UpdateButtons();
}

void TspPageAccess::Clear() {
  // The list is moved out before the pages are freed. Each Free comes back through Notification,
  // which erases from pages_, and that must not be the vector being walked.
  auto pages = std::move(notebook_->pages_);
  notebook_->pages_.clear();
  notebook_->pageIndex_ = -1;
  for (TspSkinPage* page : pages) page->Free();
  if (notebook_->buttonsMode_) notebook_->UpdateButtons();
}

// The two pages trade places and those between them stay put: A B C D after Move(0, 3) reads D B C
// A. The shown page does not change, so no page is hidden or shown.
void TspPageAccess::Move(int currentIndex, int newIndex) {
  if (currentIndex == newIndex) return;
  if (currentIndex < 0 || currentIndex >= GetCount()) IndexError(currentIndex);
  if (newIndex < 0 || newIndex >= GetCount()) IndexError(newIndex);
  auto& pages = notebook_->pages_;
  std::swap(pages[std::size_t(currentIndex)], pages[std::size_t(newIndex)]);
  // The index follows the page that shows.
  int& current = notebook_->pageIndex_;
  if (current == currentIndex) {
    current = newIndex;
  } else if (current == newIndex) {
    current = currentIndex;
  }
  if (notebook_->buttonsMode_) notebook_->UpdateButtons();
}

// ---- TspSkinNotebook ----

TspSkinNotebook::TspSkinNotebook(TComponent* owner) : TspSkinPanel(owner) {
  // The static runs its initialiser once per process. Streaming finds a class by its name, so the
  // page class has to be registered before a stored notebook is read.
  static const bool registered = [] {
    RegisterClass(ClassOf<TspSkinPage>());
    return true;
  }();
  (void)registered;
  // Controls belong on the pages, so the notebook does not accept them itself.
  ExcludeControlStyle(csAcceptsControls);
  ExcludeControlStyle(csCaptureMouse);
  ExcludeControlStyle(csClickEvents);
  SetBorderStyle(TspSkinBorderStyle::bvFrame);
  SetBounds(Left(), Top(), 150, 150);
  // The access object must exist before Add, which works on this notebook's page list through it.
  access_ = std::make_unique<TspPageAccess>(this);
  access_->Add("Default");
  SetPageIndex(0);
  ExcludeStyle(csInheritable);
}

TspSkinNotebook::~TspSkinNotebook() {
  // The pages and buttons are owned components: the base frees them.
  pages_.clear();
  buttons_.clear();
}

void TspSkinNotebook::CreateParams(TCreateParams& params) {
  TspSkinPanel::CreateParams(params);
  // The notebook's own painting leaves out the areas of its child windows, so it does not draw
  // over the pages.
  params.Style |= WS_CLIPCHILDREN;
}

std::string TspSkinNotebook::ActivePage() const { return access_->Get(pageIndex_); }

// IndexOf gives -1 for an unknown caption, and outside loading SetPageIndex ignores that, so the
// shown page stays.
void TspSkinNotebook::SetActivePage(const std::string& value) { SetPageIndex(access_->IndexOf(value)); }

void TspSkinNotebook::SetButtonsMode(bool value) {
  buttonsMode_ = value;
  // Its page buttons are one Tab stop, the arrows choosing the page.
  SetTabStop(value);
  if (value) {
    UpdateButtons();
  } else {
    FreeButtons();
  }
}

void TspSkinNotebook::SetImages(TCustomImageList* value) {
  images_ = value;
  // The image list may have another owner. FreeNotification makes its removal reach Notification,
  // which clears the pointer.
  if (value) value->FreeNotification(this);
  if (buttonsMode_) UpdateButtons();
}

void TspSkinNotebook::SetPages(const TStrings* value) {
  access_->Assign(value);
  if (buttonsMode_) UpdateButtons();
}

// The index must be valid, as it is not checked here, and pageIndex_ is left to the caller. The
// skin data is set before the page becomes visible.
void TspSkinNotebook::ShowPage(int index) {
  TspSkinPage* page = pages_[std::size_t(index)];
  page->BringToFront();
  page->SetSkinData(SkinData());
  page->SetVisible(true);
  page->SetAlign(alClient);
}

void TspSkinNotebook::SetPageIndex(int value) {
  // While loading, the pages may not have been read yet, so the index is stored unchecked.
  // ReadState tests it once the children are in.
  if (ComponentState().Contains(csLoading)) {
    pageIndex_ = value;
    return;
  }
  if (value == pageIndex_ || value < 0 || value >= PageCount()) return;
  TCustomForm* form = GetParentForm(this);
  // A hidden control keeping the focus would take keys unseen, so it moves into the page shown. The
  // notebook's own focus (its page buttons chosen by the arrows) stays.
  const bool focusInPage =
      form && form->ActiveControl() && form->ActiveControl() != this && ContainsControl(form->ActiveControl());
  // The notebook holds the focus while the pages change over, and SelectFirst below passes it on
  // into the new page.
  if (focusInPage && CanFocus()) form->SetActiveControl(this);
  // The new page comes up before the old one is hidden, so the bare notebook does not show between
  // them.
  ShowPage(value);
  if (pageIndex_ >= 0 && pageIndex_ < PageCount()) pages_[std::size_t(pageIndex_)]->SetVisible(false);
  pageIndex_ = value;
  keyboardPage_ = value;
  if (focusInPage && form->ActiveControl() == this) SelectFirst();
  if (buttonsMode_) {
    // Buttons up to the shown page dock at the top, later ones at the bottom. Going from page 3 to
    // page 1, button 3 moves down first and then button 2; going back, 2 moves up before 3. The
    // opposite directions of the loops keep the buttons in page order.
    for (int i = ButtonCount() - 1; i >= 0; --i)
      if (buttons_[std::size_t(i)]->PageIndex() > value && buttons_[std::size_t(i)]->Align() != alBottom)
        buttons_[std::size_t(i)]->SetAlign(alBottom);
    for (int i = 0; i < ButtonCount(); ++i)
      if (buttons_[std::size_t(i)]->PageIndex() <= value && buttons_[std::size_t(i)]->Align() != alTop)
        buttons_[std::size_t(i)]->SetAlign(alTop);
  }
  // The event comes last, when the index, the focus and the buttons already match the new page.
  if (OnPageChanged) OnPageChanged(this);
}

void TspSkinNotebook::FreeButtons() {
  // Moved out for the same reason as in Clear: freeing a button makes Notification erase from
  // buttons_.
  auto buttons = std::move(buttons_);
  buttons_.clear();
  for (TspPageButton* button : buttons) button->Free();
}

void TspSkinNotebook::UpdateButtons() {
  // Without pages no button is left behind.
  FreeButtons();
  for (int n = 0; n < PageCount(); ++n) {
    auto* button = new TspPageButton(this, n, this);
    buttons_.push_back(button);
    // Placed below everything first, each docks after the buttons already on its side.
    button->SetTop(Height());
    // With five pages and page 2 showing, buttons 0 to 2 dock at the top and 3 and 4 at the
    // bottom, the page lying between them. With an index of -1 all of them go to the bottom.
    button->SetAlign(n <= pageIndex_ ? alTop : alBottom);
    button->SetParent(this);
    button->SetDefaultHeight(25);
    button->SetSkinData(SkinData());
    TspSkinPage* page = Page(n);
    button->SetCaption(page->Caption());
    // An image index beyond the end of the list gives a button without a picture.
    if (page->ImageIndex != -1 && images_ && page->ImageIndex < images_->Count()) {
      button->ImageList = images_;
      button->SetImageIndex(page->ImageIndex);
    } else {
      button->ImageList = nullptr;
      button->SetImageIndex(-1);
    }
  }
}

void TspSkinNotebook::UpdateButton(int index, const std::string& caption) {
  for (TspPageButton* button : buttons_) {
    if (button->PageIndex() != index) continue;
    button->SetCaption(caption);
    button->ImageList = images_;
    button->SetImageIndex(Page(index)->ImageIndex);
    button->Repaint();
  }
}

// A request to bring one of the pages into view switches to that page; other controls take the
// inherited way.
void TspSkinNotebook::ShowControl(TControl* control) {
  for (int i = 0; i < PageCount(); ++i) {
    if (pages_[std::size_t(i)] == control) {
      SetPageIndex(i);
      return;
    }
  }
  TspSkinPanel::ShowControl(control);
}

// Only the pages are handed out for storing, in list order, which is the order ReadState puts them
// back in. The buttons are left out because Loaded builds them again.
void TspSkinNotebook::GetChildren(const TGetChildProc& proc, TComponent*) {
  for (TspSkinPage* page : pages_) proc(page);
}

void TspSkinNotebook::DefineProperties(TFiler& filer) {
  TspSkinPanel::DefineProperties(filer);
  filer.DefineProperty(
      "ButtonsMode", [this](TReader& r) { SetButtonsMode(r.ReadBoolean()); },
      [this](TWriter& w) { w.WriteBoolean(buttonsMode_); }, buttonsMode_);
  filer.DefineProperty(
      "ButtonSkinDataName", [this](TReader& r) { ButtonSkinDataName = r.ReadString(); },
      [this](TWriter& w) { w.WriteString(ButtonSkinDataName); }, ButtonSkinDataName != "toolbutton");
  filer.DefineProperty(
      "PageIndex", [this](TReader& r) { SetPageIndex(r.ReadInteger()); },
      [this](TWriter& w) { w.WriteInteger(pageIndex_); }, pageIndex_ != 0);
}

void TspSkinNotebook::ReadState(TReader& reader) {
  // The stored pages replace the constructor's "Default" page.
  access_->Clear();
  TspSkinPanel::ReadState(reader);
  // The properties and pages have been read by now, so the stored index can be tested. ShowPage is
  // called directly because SetPageIndex only stores its value during loading.
  if (pageIndex_ >= 0 && pageIndex_ < PageCount()) {
    ShowPage(pageIndex_);
  } else {
    pageIndex_ = -1;
  }
}

void TspSkinNotebook::Loaded() {
  TspSkinPanel::Loaded();
  if (pageIndex_ >= 0 && pageIndex_ < PageCount()) pages_[std::size_t(pageIndex_)]->SetSkinData(SkinData());
  // Captions, images and pages are complete at this point, so the buttons are built from the final
  // values.
  if (buttonsMode_) UpdateButtons();
  SkinControls::NotebookHandlesNeeded(this);
}

void TspSkinNotebook::Notification(TComponent* component, TOperation operation) {
  TspSkinPanel::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == images_) {
    // The pointer is cleared before the rebuild, so no new button is given the image list that is
    // going away.
    images_ = nullptr;
    if (buttonsMode_) UpdateButtons();
  }
  // A page or button freed from outside leaves the lists.
  std::erase(pages_, component);
  std::erase(buttons_, component);
}

namespace SkinControls {

// Creates the window handle of every page, hidden ones included, without letting the pages align
// their children meanwhile.
void NotebookHandlesNeeded(TspSkinNotebook* notebook) {
  if (!notebook) return;
  for (int i = 0; i < notebook->PageCount(); ++i) {
    TspSkinPage* page = notebook->Page(i);
    page->DisableAlign();
    try {
      page->HandleNeeded();
      TControlState state = page->ControlState();
      // EnableAlign realigns when this flag is set, so a request raised while the handle was
      // created is dropped first.
      state.Exclude(csAlignmentNeeded);
      page->SetControlState(state);
    } catch (...) {
      // DisableAlign and EnableAlign count in pairs, so the failing path has to restore the level
      // too before it passes the exception on.
      page->EnableAlign();
      throw;
    }
    page->EnableAlign();
  }
}

}  // namespace SkinControls

void TspSkinNotebook::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      if (!buttonsMode_) break;
      // Without this answer a dialog would use the arrow keys to move between controls, and
      // KeyDown would not get them.
      message.Result = DLGC_WANTARROWS;
      return;
    case CM_WANTSPECIALKEY:
      // Enter on a page button shows its page rather than pressing the dialog's default button.
      if (!buttonsMode_ || message.WParam != VK_RETURN) break;
      message.Result = 1;
      return;
    case WM_SETFOCUS:
      // The keyboard mark starts on the shown page each time the notebook gets the focus.
      keyboardPage_ = pageIndex_;
      [[fallthrough]];
    case WM_KILLFOCUS:
      // The inherited handling goes first, then the buttons are redrawn, since their focus frame
      // depends on whether the notebook is focused.
      TspSkinPanel::Dispatch(message);
      for (TspPageButton* button : buttons_) button->Invalidate();
      return;
    default:
      break;
  }
  TspSkinPanel::Dispatch(message);
}

// Moves only the mark, and the page stays until a press key is used. All buttons are redrawn, as
// both the old and the new place change.
void TspSkinNotebook::SetKeyboardPage(int index) {
  keyboardPage_ = index;
  for (TspPageButton* button : buttons_) button->Invalidate();
}

void TspSkinNotebook::KeyDown(WORD& key, TShiftState shift) {
  TspSkinPanel::KeyDown(key, shift);
  // Keys held with Shift, Ctrl or Alt are left to others.
  if (!buttonsMode_ || PageCount() == 0 || !shift.Empty()) return;
  const int at = KeyboardPage();
  if (SkinControls::TspBarKeyboard::IsPressKey(key)) {
    SetPageIndex(at);
    // The buttons docked anew: the mark is drawn again on the shown page's button.
    SetKeyboardPage(pageIndex_);
  } else if (const int to = SkinControls::TspBarKeyboard::Step(key, at, PageCount()); to >= 0) {
    SetKeyboardPage(to);
  } else {
    return;
  }
  // Zero marks the key as handled. Keys that neither press nor step have returned above with their
  // value kept.
  key = 0;
}
