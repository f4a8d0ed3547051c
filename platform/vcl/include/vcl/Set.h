// TSet: the class library's small sets of enumeration values (component state, styles, shift state).
#pragma once

#include <cstdint>
#include <initializer_list>

// A set of up to 64 values of the enumeration E (values 0..63).
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  // Starts from the zero in bits_ and ORs each value in, so order and duplicates in the list make
  // no difference.
  constexpr TSet(std::initializer_list<E> values) {
    for (E value : values) bits_ |= Bit(value);
  }

  constexpr bool Contains(E value) const { return (bits_ & Bit(value)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TSet& Include(E value) {
    bits_ |= Bit(value);
    return *this;
  }
  constexpr TSet& Exclude(E value) {
    bits_ &= ~Bit(value);
    return *this;
  }
  constexpr TSet operator+(TSet other) const { return FromBits(bits_ | other.bits_); }
  // Values of `other` that this set lacks are ignored: bits 5 less bits 12 leave 1.
  constexpr TSet operator-(TSet other) const { return FromBits(bits_ & ~other.bits_); }
  constexpr TSet operator*(TSet other) const { return FromBits(bits_ & other.bits_); }
  constexpr TSet& operator+=(TSet other) {
    bits_ |= other.bits_;
    return *this;
  }
  constexpr TSet& operator-=(TSet other) {
    bits_ &= ~other.bits_;
    return *this;
  }
  constexpr bool operator==(const TSet&) const = default;
  constexpr std::uint64_t Bits() const { return bits_; }
  // Takes the word unmasked, so a caller with foreign flags must cut them off first, as
  // OwnerDrawStateFromItemState does with 0x1FFF.
  static constexpr TSet FromBits(std::uint64_t bits) {
    TSet set;
    set.bits_ = bits;
    return set;
  }

 private:
  // The one is widened before the shift so that values above 31 work; a value of 64 or more is
  // undefined behaviour. ssCtrl, value 2, gives 4.
  static constexpr std::uint64_t Bit(E value) { return std::uint64_t(1) << static_cast<unsigned>(value); }
  std::uint64_t bits_ = 0;
};
