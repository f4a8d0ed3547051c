// Replaceable system services: one current implementation per interface, installed at start-up or
// by a test. Tests install recording fakes with ScopedService and never reach the real ones.
#pragma once

#include <memory>
#include <utility>

namespace platform {

// The current implementation of a service interface. Each interface's header declares its
// specialisation; the reference stays valid until the next InstallService of that interface.
template <class Interface>
Interface& Service();

// Installs `next` as the current implementation and returns the previous one; a null `next`
// restores the built-in default. Install before use, not while other threads call the service.
template <class Interface>
std::unique_ptr<Interface> InstallService(std::unique_ptr<Interface> next);

// Installs a fake for the lifetime of the scope and restores the previous implementation after.
template <class Fake>
class ScopedService {
 public:
  using Interface = typename Fake::Interface;

  template <class... Args>
  explicit ScopedService(Args&&... args) {
    auto fake = std::make_unique<Fake>(std::forward<Args>(args)...);
    fake_ = fake.get();
    previous_ = InstallService<Interface>(std::move(fake));
  }
  ~ScopedService() { InstallService<Interface>(std::move(previous_)); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

  Fake& operator*() const { return *fake_; }
  Fake* operator->() const { return fake_; }

 private:
  Fake* fake_ = nullptr;
  std::unique_ptr<Interface> previous_;
};

}  // namespace platform
