// TSet: a set of values of an enumeration with at most 64 values, as the
// component state and border icons are ([biSystemMenu, biMinimize]).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <typename E>
class TSet {
    static_assert(std::is_enum_v<E>, "TSet holds values of an enumeration");

public:
    using Element = E;

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (const E value : values)
            Include(value);
    }

    constexpr bool Contains(E value) const { return (bits_ & bit(value)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }

    constexpr TSet& Include(E value) {
        bits_ |= bit(value);
        return *this;
    }
    constexpr TSet& Exclude(E value) {
        bits_ &= ~bit(value);
        return *this;
    }

    // The union.
    constexpr TSet operator+(TSet other) const {
        other.bits_ |= bits_;
        return other;
    }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr std::uint64_t bit(E value) {
        return std::uint64_t{1} << static_cast<unsigned>(value);
    }

    std::uint64_t bits_ = 0;
};
