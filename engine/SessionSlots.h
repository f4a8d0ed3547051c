// The map from a decoding library's session to the decoder that drives it, for the two libraries
// whose callbacks are plain functions without a context. Each decoder with an open session holds
// one numbered slot, and the slot's own set of plain functions finds the decoder again.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

template <typename Decoder, std::size_t Count>
class SessionSlots {
 public:
  static constexpr std::size_t kCount = Count;
  static constexpr int kNone = -1;

  // A free slot now held by `decoder`; kNone when all are held. Any thread.
  int Take(Decoder* decoder) {
    for (std::size_t slot = 0; slot < Count; ++slot) {
      Decoder* expected = nullptr;
      if (slots_[slot].compare_exchange_strong(expected, decoder, std::memory_order_acq_rel)) return int(slot);
    }
    return kNone;
  }
  // Only once the session is gone: no callback of it can still come.
  void Release(int slot) {
    if (slot >= 0 && std::size_t(slot) < Count) slots_[std::size_t(slot)].store(nullptr, std::memory_order_release);
  }
  // The decoder holding `slot`, or null; what it wrote before Take is visible.
  Decoder* At(std::size_t slot) const { return slots_[slot].load(std::memory_order_acquire); }

 private:
  std::array<std::atomic<Decoder*>, Count> slots_{};
};
