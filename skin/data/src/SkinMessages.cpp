// The ordered list of forms that receive the skin-change messages.

#include "skin/data/SkinMessages.h"

#include <vector>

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

bool SkinFormList::IsForm(const TComponent* component) {
  if (!component) return false;
  for (const Entry& e : Entries())
    if (e.form == component) return true;
  return false;
}

void SkinFormList::Send(const TComponent* owner, UINT message, WPARAM wParam, LPARAM lParam) {
  // A copy: receivers may add or remove forms while they handle the message.
  const std::vector<Entry> entries = Entries();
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
