// TspAppMessageHook: a handler standing in front of the application's message handler while a
// menu or pop-up is open. Hooks of several forms and pop-ups may let go in any order: one that
// lets go while another stands in front of it stays in the chain and passes every message on,
// so that it neither drops the other's hook nor comes back once that one lets go.
#pragma once

#include <memory>

#include "vcl/Forms.h"

class TspAppMessageHook {
 public:
  TspAppMessageHook() = default;
  TspAppMessageHook(const TspAppMessageHook&) = delete;
  TspAppMessageHook& operator=(const TspAppMessageHook&) = delete;
  ~TspAppMessageHook() { UnHook(); }

  bool Hooked() const { return link_ != nullptr; }
  // At most once: a second hook over the first would save the hook itself.
  void Hook(TMessageEvent handler);
  // The application gets back the handler this hook stood in front of, unless another hook
  // stands in front of this one.
  void UnHook();
  // The handler this hook stands in front of; empty when unhooked or when there was none. A copy,
  // so that it outlives a handler that lets go of the hook.
  TMessageEvent Saved() const { return link_ ? link_->saved : nullptr; }

 private:
  // Shared with the callable the application holds.
  struct Link {
    TMessageEvent handler;
    TMessageEvent saved;
  };
  struct Call;
  std::shared_ptr<Link> link_;
};
