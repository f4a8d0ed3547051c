// What the skinned dialogs share.
#include "DialogParts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SpeedButton.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/PathRoutines.h"
#include "vcl/Bitmap.h"
#include "vcl/SysUtils.h"

namespace SkinDialogs {

// Supplies the parts skinned dialogs are put together from: form and frame setup, ready-made
// controls, tracking of the two skins, and folder tests. StartForm comes first, as it makes the
// frame that SkinFrame and SetOpeningSize work on. The control makers take an owner and, apart
// from AddPanel, a separate parent, and return a control already placed on that parent. The folder
// helpers work on plain path strings and share no state.
std::string Text(const TspSkinData* ctrlSkin, const char* key) {
  return SkinData::SkinText(ctrlSkin ? ctrlSkin->ResourceStrData() : nullptr, key);
}

void SetSkinSlot(TComponent* dialog, TspSkinData*& slot, TspSkinData* value, const TspSkinData* other) {
  // The notification is dropped when the old skin leaves this slot and is not in the other.
  // Setting the same skin again, or moving off one that `other` still names, keeps it.
  if (slot && slot != value && slot != other) slot->RemoveFreeNotification(dialog);
  slot = value;
  if (value) value->FreeNotification(dialog);
}

void ForgetSkin(const TComponent* component, TspSkinData*& skin, TspSkinData*& ctrlSkin) {
  // Two separate tests, because one skin may fill both slots.
  if (component == skin) skin = nullptr;
  if (component == ctrlSkin) ctrlSkin = nullptr;
}

void SkinFrame(TspSkinnedForm& frame, const FrameLook& look) {
  frame.SetBorderIcons(0);
  frame.SetSkinData(look.skin);
  frame.SetMenusSkinData(look.ctrlSkin);
  frame.SetAlphaBlendValue(look.alphaBlendValue);
  frame.AlphaBlendAnimation = look.alphaBlendAnimation;
  // Blending is switched on last, when its value and animation flag are already in place.
  frame.SetAlphaBlend(look.alphaBlend);
}

void SetOpeningSize(TForm& form, TspSkinnedForm& frame, const TspSkinData* skin, ClientSize remembered,
                    ClientSize fallback) {
  // Width and height fall back separately: remembered 500 x 0 with fallback 400 x 300 gives 500 x
  // 300. A skin whose least width is 520 then raises that to 520 x 300.
  int width = remembered.width > 0 ? remembered.width : fallback.width;
  int height = remembered.height > 0 ? remembered.height : fallback.height;
  // Skin data that is Empty sets no least size, just as a null skin does.
  if (skin && !skin->Empty) {
    width = std::max(width, frame.GetMinWidth());
    height = std::max(height, frame.GetMinHeight());
  }
  form.SetClientWidth(width);
  form.SetClientHeight(height);
}

std::unique_ptr<TFont> MakeDefaultFont() {
  auto font = std::make_unique<TFont>();
  font->SetName("Arial");
  font->SetHeight(14);
  font->SetStyle(TFontStyles{});
  return font;
}

TspSkinnedForm* StartForm(TForm& form, int clientWidth, int clientHeight) {
  form.KeyPreview = true;
  form.SetPosition(poScreenCenter);
  form.SetAutoScroll(false);
  form.SetClientWidth(clientWidth);
  form.SetClientHeight(clientHeight);
  return new TspSkinnedForm(&form);
}

TspSkinPanel* AddPanel(TForm& form, const char* name, TspSkinBorderStyle border, TAlign align, const TRect* bounds) {
  auto* panel = new TspSkinPanel(&form);
  panel->SetName(name);
  panel->SetBorderStyle(border);
  // The rectangle holds edges, not sizes: left 8 and right 108 make a width of 100. Bounds go in
  // before the alignment, which starts from them.
  if (bounds) panel->SetBounds(bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top);
  panel->SetAlign(align);
  panel->SetParent(&form);
  return panel;
}

TspSkinButton* AddCancelButton(TComponent* owner, TWinControl* parent, const TspSkinData* ctrlSkin,
                               const TRect& bounds) {
  auto* button = new TspSkinButton(owner);
  button->SetCaption(Text(ctrlSkin, "MSG_BTN_CANCEL"));
  button->SetCanFocused(true);
  button->SetDefaultHeight(25);
  button->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
  button->ModalResult = mrCancel;
  button->Cancel = true;
  button->SetParent(parent);
  return button;
}

TspSkinScrollBar* AddScrollBar(TComponent* owner, TWinControl* parent, bool vertical) {
  auto* bar = new TspSkinScrollBar(owner);
  // The horizontal branch sets no kind and relies on the one a new bar starts with.
  if (vertical) {
    bar->SetKind(sbVertical);
    bar->SetSkinDataName("vscrollbar");
    bar->SetDefaultWidth(19);
    bar->SetWidth(19);
    bar->SetAlign(alRight);
  } else {
    bar->SetSkinDataName("hscrollbar");
    bar->SetDefaultHeight(19);
    bar->SetHeight(19);
    bar->SetBothMarkerWidth(19);
    bar->SetAlign(alBottom);
  }
  bar->SetEnabled(false);
  bar->SetParent(parent);
  return bar;
}

TspSkinSpeedButton* AddToolButton(TComponent* owner, TWinControl* parent, const char* glyph, const std::string& hint,
                                  bool flat) {
  auto* button = new TspSkinSpeedButton(owner);
  SetUpToolButton(button, parent, glyph, hint, flat);
  return button;
}

void SetUpToolButton(TspSkinSpeedButton* button, TWinControl* parent, const char* glyph, const std::string& hint,
                     bool flat) {
  button->SetSkinDataName("toolbutton");
  button->SetBounds(0, 0, 27, 25);
  TBitmap picture;
  picture.LoadFromResourceName(nullptr, glyph);
  button->SetGlyph(&picture);
  // The bitmap is one picture, not a strip with a picture for each button state.
  button->SetNumGlyphs(1);
  button->SetHint(hint);
  button->SetShowHint(true);
  button->SetFlat(flat);
  button->SetParent(parent);
}

std::string InFolder(const std::string& folder, const std::string& text) {
  // The emptiness test guards text[0]; an empty text goes through JoinPathPart like a relative
  // one.
  return !text.empty() && text[0] == '/' ? text : JoinPathPart(folder, text);
}

// The leading "/" is tested first, because a relative name would otherwise be looked up from the
// program's current directory.
bool IsFileSystemFolder(const std::string& path) { return !path.empty() && path[0] == '/' && DirectoryExists(path); }

bool WithinFolder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return true;
  const auto clean = [](const std::string& text) {
    // Works on the text alone and does not follow symbolic links. "/a//b/../c/" becomes "/a/c/",
    // and the loop then drops the last slash; the size test keeps "/" itself.
    std::string normal = std::filesystem::path(text).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
  };
  const std::string inner = clean(path), outer = clean(folder);
  // The root needs its own case: the test at the end would look for a "/" right after the root's
  // own, and "/home" has an "h" there.
  if (outer == "/") return !inner.empty() && inner[0] == '/';
  if (inner == outer) return true;
  // A common prefix is not enough; the next character must be a "/". With folder "/srv/data",
  // "/srv/data/x" passes, while "/srv/database" has a "b" at that place and fails. The size test,
  // made first, keeps the index in range.
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

bool MakeNewFolder(const std::string& folder, const std::string& name) {
  const std::string path = JoinPathPart(folder, name);
  if (DirectoryExists(path)) return false;
  // Cleared so that an error left by an earlier call is not reported as this one's.
  errno = 0;
  if (!CreateDir(path)) {
    // Copied before the message is built, since that work may change errno. EIO stands in when the
    // failure left no code.
    const int error = errno ? errno : EIO;
    throw EInOutError("Cannot create the folder \"" + path + "\": " + std::strerror(error), error);
  }
  return true;
}

}  // namespace SkinDialogs
