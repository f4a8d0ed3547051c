// TspFormSystemMenu: a skinned form's system menu: the one built afresh for each showing, owned by
// the form's component, or a user menu that takes its place.
#pragma once
#include "vcl/Forward.h"

class TspFormSystemMenu {
 public:
  // Creates the built menu, owned by `owner`, which also hears when a user menu goes.
  void Create(TComponent* owner);

  TPopupMenu* Built() const { return built_; }
  TPopupMenu* User() const { return user_; }
  void SetUser(TPopupMenu* value);
  // The user menu is going.
  void Forget(TComponent* component);

  // The built menu emptied, to be filled for the current state.
  TMenuItem* ClearBuilt();
  // The user menu without the standard items of an earlier showing, to have them put in afresh.
  // The built menu is emptied first: its items carry the same names and the same owner.
  TMenuItem* ClearUserStandardItems();

 private:
  TComponent* owner_ = nullptr;
  TPopupMenu* built_ = nullptr;  // owned by owner_
  TPopupMenu* user_ = nullptr;
};
