/*
 * Two small value types that keep a set in the bits of an integer, one for squares and one for
 * piece colours. Members map to a bit through a private helper, so inserting twice changes nothing
 * and comparing two sets compares one number. Both start empty and work in constant expressions,
 * apart from the calls that build lists.
 */
#pragma once

#include "core/piece.h"
#include "core/square.h"

#include <QList>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tolvera {

// A set of squares in one word: what the board marks as targets, without allocating per read.
class SquareSet {
public:
    constexpr SquareSet() = default;
    constexpr SquareSet(std::initializer_list<Square> squares)
    {
        for (Square s : squares)
            insert(s);
    }

    constexpr void insert(Square s) { m_bits |= bit(s); }
    [[nodiscard]] constexpr bool contains(Square s) const { return (m_bits & bit(s)) != 0; }
    [[nodiscard]] constexpr bool isEmpty() const { return m_bits == 0; }
    [[nodiscard]] constexpr int size() const { return std::popcount(m_bits); }

    // In square order a1 ... h8.
    [[nodiscard]] std::vector<Square> squares() const
    {
        std::vector<Square> out;
        // b & (b - 1) clears the lowest set bit, so the loop runs once per member in rising order.
        // Bits 10100 yield index 2, then 4.
        for (std::uint64_t b = m_bits; b != 0; b &= b - 1)
            out.push_back(Square(std::countr_zero(b)));
        return out;
    }
    [[nodiscard]] QList<int> indexes() const
    {
        QList<int> out;
        for (std::uint64_t b = m_bits; b != 0; b &= b - 1)
            out.push_back(std::countr_zero(b));
        return out;
    }

    friend constexpr bool operator==(SquareSet, SquareSet) = default;

private:
    // The index must lie in 0 to 63, as a shift by 64 or more is undefined. The one is widened
    // first, because an int could not hold the upper squares.
    static constexpr std::uint64_t bit(Square s) { return std::uint64_t(1) << s.index(); }
    std::uint64_t m_bits = 0;
};

// The colours whose pieces the user may move; empty locks the board.
class PieceColorSet {
public:
    constexpr PieceColorSet() = default;
    constexpr PieceColorSet(std::initializer_list<PieceColor> colors)
    {
        for (PieceColor c : colors)
            insert(c);
    }
    static constexpr PieceColorSet both() { return {PieceColor::white, PieceColor::black}; }
    // Bit 1 white, bit 2 black; other bits are ignored.
    static constexpr PieceColorSet fromBits(int bits)
    {
        PieceColorSet set;
        // The mask drops foreign bits, so 7 becomes 3 and equals both(). Otherwise sets with the
        // same colours could compare unequal.
        set.m_bits = static_cast<std::uint8_t>(bits & 3);
        return set;
    }

    constexpr void insert(PieceColor c) { m_bits = static_cast<std::uint8_t>(m_bits | bit(c)); }
    constexpr void remove(PieceColor c) { m_bits = static_cast<std::uint8_t>(m_bits & ~bit(c)); }
    [[nodiscard]] constexpr bool contains(PieceColor c) const { return (m_bits & bit(c)) != 0; }
    [[nodiscard]] constexpr bool isEmpty() const { return m_bits == 0; }
    [[nodiscard]] constexpr int bits() const { return m_bits; }

    friend constexpr bool operator==(PieceColorSet, PieceColorSet) = default;

private:
    // The bit number is the enumerator's value, so fromBits and bits depend on white being 0 and
    // black 1.
    static constexpr std::uint8_t bit(PieceColor c) { return static_cast<std::uint8_t>(1u << static_cast<int>(c)); }
    std::uint8_t m_bits = 0;
};

} // namespace tolvera
