// The application message hook, in a chain that may come apart in any order.
#include "skin/forms/AppMessageHook.h"

// The application's handler while hooked. A link whose owner let go passes messages on.
struct TspAppMessageHook::Call {
  std::shared_ptr<Link> link;
  void operator()(MSG& message, bool& handled) const {
    // Copies: the handler may close its menu, which lets go of the hook running now.
    const std::shared_ptr<Link> kept = link;
    if (TMessageEvent handler = kept->handler) {
      handler(message, handled);
    } else if (TMessageEvent saved = kept->saved) {
      saved(message, handled);
    }
  }
};

void TspAppMessageHook::Hook(TMessageEvent handler) {
  if (link_ || !Application) return;
  link_ = std::make_shared<Link>(Link{std::move(handler), Application->OnMessage});
  Application->OnMessage = Call{link_};
}

void TspAppMessageHook::UnHook() {
  if (!link_) return;
  const std::shared_ptr<Link> link = std::move(link_);
  const Call* current = Application ? Application->OnMessage.target<Call>() : nullptr;
  if (current && current->link == link) {
    Application->OnMessage = link->saved;
  } else {
    // Another hook stands in front: giving the application the saved handler would drop that one,
    // and once it let go it would put this hook back for good, taking every key.
    link->handler = nullptr;
  }
}
