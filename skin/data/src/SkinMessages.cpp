// The ordered list of forms that receive the skin-change messages.

#include "skin/data/SkinMessages.h"

#include <algorithm>
#include <vector>

#include "vcl/Forms.h"
#include "win32/Messages.h"

namespace SkinData {

namespace {

struct Entry {
  int registration;
  const TComponent* form;
  SkinMessageReceiver receiver;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

int nextRegistration = 1;

}  // namespace

int SkinFormList::Add(const TComponent* form, SkinMessageReceiver receiver) {
  const int registration = nextRegistration++;
  Entries().push_back(Entry{registration, form, std::move(receiver)});
  return registration;
}

void SkinFormList::Remove(int registration) {
  auto& entries = Entries();
  std::erase_if(entries, [&](const Entry& e) { return e.registration == registration; });
}

namespace {

bool IsScreenForm(const TComponent* component) {
  if (!Screen) return false;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i) == component) return true;
  return false;
}

// The application's forms in Screen.Forms order, then the registered receivers. A form receives
// through its window (made first when it has none), so its subclasses see the message; one freed
// by an earlier receiver is skipped.
std::vector<Entry> Receivers() {
  std::vector<Entry> all;
  if (Screen)
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TForm* form = Screen->Forms(i);
      all.push_back(Entry{0, form, [form](UINT message, WPARAM wParam, LPARAM lParam) {
                            if (IsScreenForm(form)) SendMessage(form->Handle(), message, wParam, lParam);
                          }});
    }
  const auto& registered = Entries();
  all.insert(all.end(), registered.begin(), registered.end());
  return all;
}

}  // namespace

bool SkinFormList::IsForm(const TComponent* component) {
  if (!component) return false;
  if (IsScreenForm(component)) return true;
  return std::any_of(Entries().begin(), Entries().end(), [&](const Entry& e) { return e.form == component; });
}

void SkinFormList::Send(const TComponent* owner, UINT message, WPARAM wParam, LPARAM lParam) {
  // A copy: receivers may add or remove forms while they handle the message.
  const std::vector<Entry> entries = Receivers();
  const bool ownerIsForm = IsForm(owner);
  if (ownerIsForm)
    for (const Entry& e : entries)
      if (e.form == owner) {
        e.receiver(message, wParam, lParam);
        break;
      }
  for (const Entry& e : entries)
    if (!(ownerIsForm && e.form == owner)) e.receiver(message, wParam, lParam);
}

}  // namespace SkinData
