// Controls made from table rows.
#include "app/ControlTable.h"

#include <cassert>

#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "vcl/StdCtrls.h"

namespace tarnwick {

namespace {

// Turns table rows into live controls on a form. BuildControls takes the rows in order; for each,
// BuildControl has Make create and set up the control, then places it, gives it a parent and
// stores it in the row's field. The form owns each control and can find it by name, so a row may
// name an earlier row's control as its parent.
template <class T>
T* Create(TWinControl* form, TspSkinData* skin, const ControlRow& row) {
  auto* control = new T(form);
  control->SetName(row.name);
  control->SetSkinData(skin);
  return control;
}

// The control of the row's kind, named and set up but not yet placed.
TControl* Make(TWinControl* form, TspSkinData* skin, const ControlRow& row) {
  switch (row.kind) {
    case ControlKind::Label: {
      auto* label = Create<TspSkinStdLabel>(form, skin, row);
      // Width 0 means the label sizes itself to its caption, as a row placed with just {12, 34}
      // does; a width of 300 would stay fixed.
      label->SetAutoSize(row.place.width == 0);
      label->SetCaption(row.caption);
      return label;
    }
    case ControlKind::PlainLabel: {
      // TLabel is made without Create, which would hand it skin data. It never sizes itself, so
      // its row has to give a width and height.
      auto* label = new TLabel(form);
      label->SetName(row.name);
      label->SetCaption(row.caption);
      label->SetAutoSize(false);
      return label;
    }
    case ControlKind::Button: {
      auto* button = Create<TspSkinButton>(form, skin, row);
      button->SetCanFocused(true);
      button->SetCaption(row.caption);
      button->SetDefaultHeight(row.place.height);
      button->OnClick = row.event;
      return button;
    }
    case ControlKind::Check:
    case ControlKind::Radio: {
      auto* box = Create<TspSkinCheckRadioBox>(form, skin, row);
      if (row.kind == ControlKind::Radio) {
        box->SetRadio(true);
        // Radio rows share this one group number.
        box->GroupIndex = 1;
      }
      box->SetCaption(row.caption);
      box->OnClick = row.event;
      return box;
    }
    case ControlKind::Edit: {
      auto* edit = Create<TspSkinEdit>(form, skin, row);
      edit->OnChange = row.event;
      return edit;
    }
    case ControlKind::SpinEdit: {
      auto* edit = Create<TspSkinSpinEdit>(form, skin, row);
      edit->OnChange = row.event;
      return edit;
    }
    case ControlKind::ListCombo:
    case ControlKind::EditCombo: {
      auto* combo = Create<TspSkinComboBox>(form, skin, row);
      // Both combo kinds make the same class; the style alone decides whether text can be typed.
      combo->SetStyle(row.kind == ControlKind::EditCombo ? spcbEditStyle : spcbFixedStyle);
      combo->OnChange = row.event;
      return combo;
    }
    case ControlKind::GroupBox: {
      auto* box = Create<TspSkinGroupBox>(form, skin, row);
      box->SetCaption(row.caption);
      return box;
    }
    case ControlKind::Panel: {
      auto* panel = Create<TspSkinPanel>(form, skin, row);
      panel->SetBorderStyle(TspSkinBorderStyle::bvNone);
      panel->SetCaption("");
      return panel;
    }
    case ControlKind::Bevel: {
      auto* bevel = Create<TspSkinBevel>(form, skin, row);
      bevel->SetShape(bsTopLine);
      return bevel;
    }
    // Gauges and list boxes take no caption or event from their row.
    case ControlKind::Gauge: return Create<TspSkinGauge>(form, skin, row);
    case ControlKind::ListBox: return Create<TspSkinListBox>(form, skin, row);
  }
  // A new ControlKind needs its own case above, because BuildControl uses the result without a
  // null check.
  return nullptr;
}

}  // namespace

TWinControl* ControlParent::Resolve(TWinControl* form) const {
  // A control given directly wins over a name, and with neither the form itself is the parent.
  if (control_) return control_;
  if (!name_) return form;
  auto* parent = dynamic_cast<TWinControl*>(form->FindComponent(name_));
  assert(parent && "a row's parent is made before it");
  return parent;
}

TControl* BuildControl(TWinControl* form, TspSkinData* skin, const ControlRow& row) {
  TControl* control = Make(form, skin, row);
  const ControlPlace& place = row.place;
  // Only the position is set here: SetBounds would force the zero width and height onto a label
  // that sizes itself.
  if (row.kind == ControlKind::Label && place.width == 0) {
    control->SetLeft(place.left);
    control->SetTop(place.top);
  } else {
    control->SetBounds(place.left, place.top, place.width, place.height);
  }
  control->SetParent(row.parent.Resolve(form));
  // Assign stays outside the assert so that the field is still filled when NDEBUG removes the
  // check.
  [[maybe_unused]] const bool kept = row.slot.Assign(control);
  assert(kept && "a row's field has the type its kind makes");
  return control;
}

void BuildControls(TWinControl* form, TspSkinData* skin, std::span<const ControlRow> rows) {
  for (const ControlRow& row : rows) BuildControl(form, skin, row);
}

}  // namespace tarnwick
