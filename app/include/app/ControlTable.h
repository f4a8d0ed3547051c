// A dialog's plain controls from a table: each row names a control's kind, name, parent, place,
// caption, the form's field that keeps it and the handler of its one event.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "skin/data/Forward.h"
#include "vcl/Controls.h"

namespace tarnwick {

enum class ControlKind {
  Label,      // a skinned label, sized to its caption unless the row gives a width
  PlainLabel, // a label of the class library at the row's place, drawn without the skin
  Button,     // a push button that can take the focus; the handler hears OnClick
  Check,      // a check box; OnClick
  Radio,      // a radio of group 1; OnClick
  Edit,       // a one-line edit; OnChange
  SpinEdit,   // a number edit; OnChange
  ListCombo,  // a combo box that only picks from its list; OnChange
  EditCombo,  // a combo box whose text can be typed; OnChange
  GroupBox,   // a captioned frame for other rows
  Panel,      // a plain panel without border or caption, for other rows
  Bevel,      // a line along the top of its place
  Gauge,      // a progress bar
  ListBox,    // a list of lines
};

// Where a row's control is kept: a field of the form whose type the kind creates (checked).
class ControlSlot {
 public:
  ControlSlot() = default;
  template <class T>
  ControlSlot(T*& field)  // not explicit: rows name the field alone
      : field_(&field), assign_([](void* target, TControl* control) {
          *static_cast<T**>(target) = dynamic_cast<T*>(control);
          return *static_cast<T**>(target) != nullptr;
        }) {}

  // Stores `control`; false when the field's type does not match the control's.
  bool Assign(TControl* control) const { return !field_ || assign_(field_, control); }

 private:
  void* field_ = nullptr;
  bool (*assign_)(void*, TControl*) = nullptr;
};

// A row's parent: a control made by an earlier row or already on the form, by its name or itself;
// none: the form.
class ControlParent {
 public:
  // Not explicit: rows give the name, the control or nullptr alone.
  ControlParent(std::nullptr_t = nullptr) {}
  ControlParent(const char* name) : name_(name) {}
  ControlParent(TWinControl* control) : control_(control) {}

  TWinControl* Resolve(TWinControl* form) const;

 private:
  const char* name_ = nullptr;
  TWinControl* control_ = nullptr;
};

struct ControlPlace {
  int left = 0, top = 0, width = 0, height = 0;
};

// One control. The rows are created in order, so within a parent their order is the Tab order.
struct ControlRow {
  ControlKind kind;
  const char* name;
  ControlParent parent;
  ControlPlace place;
  std::string caption;
  ControlSlot slot = {};
  TNotifyEvent event = nullptr;
};

// Creates the rows' controls, owned by `form` and skinned by `skin`, in order.
void BuildControls(TWinControl* form, TspSkinData* skin, std::span<const ControlRow> rows);
// Creates one row's control and returns it.
TControl* BuildControl(TWinControl* form, TspSkinData* skin, const ControlRow& row);

// A handler calling `method` of `form`, with or without the sender.
template <class Form>
TNotifyEvent Handler(Form* form, void (Form::*method)()) {
  return [form, method](TObject*) { (form->*method)(); };
}
template <class Form>
TNotifyEvent Handler(Form* form, void (Form::*method)(TObject*)) {
  return [form, method](TObject* sender) { (form->*method)(sender); };
}

}  // namespace tarnwick
