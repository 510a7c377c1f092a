/*
 * Keeps castling rights as a small set of bits, one for each colour and wing, with the usual set
 * operations and a hash for use as a key in unordered containers. Everything works on the one raw
 * byte, and apart from insert and remove the operations return new values.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/piece.h"

namespace tolvera {

// Four independent flags in one byte; any byte is accepted, only the low four bits mean something.
struct CastlingRights {
    std::uint8_t rawValue = 0;

    // Each flag is its own power of two, so rights combine without clashing: both white rights are
    // 1 | 2 = 3.
    static constexpr std::uint8_t whiteKingsideBit = 1;
    static constexpr std::uint8_t whiteQueensideBit = 2;
    static constexpr std::uint8_t blackKingsideBit = 4;
    static constexpr std::uint8_t blackQueensideBit = 8;

    static constexpr CastlingRights none() { return {0}; }
    static constexpr CastlingRights whiteKingside() { return {whiteKingsideBit}; }
    static constexpr CastlingRights whiteQueenside() { return {whiteQueensideBit}; }
    static constexpr CastlingRights blackKingside() { return {blackKingsideBit}; }
    static constexpr CastlingRights blackQueenside() { return {blackQueensideBit}; }
    static constexpr CastlingRights all() { return {15}; }
    static constexpr CastlingRights kingside(PieceColor c)
    {
        return c == PieceColor::white ? whiteKingside() : blackKingside();
    }
    static constexpr CastlingRights queenside(PieceColor c)
    {
        return c == PieceColor::white ? whiteQueenside() : blackQueenside();
    }

    constexpr bool isEmpty() const { return rawValue == 0; }
    // Asks for all of other's bits, not just one: 5 does not contain 3, because 5 & 3 is 1. The
    // empty set is contained in every value.
    constexpr bool contains(CastlingRights other) const { return (rawValue & other.rawValue) == other.rawValue; }
    constexpr bool isSubset(CastlingRights of) const { return (rawValue & of.rawValue) == rawValue; }
    constexpr bool isDisjoint(CastlingRights with) const { return (rawValue & with.rawValue) == 0; }
    constexpr void insert(CastlingRights other) { rawValue = static_cast<std::uint8_t>(rawValue | other.rawValue); }
    // The operators promote to int, hence the cast back to a byte. Removing a right that is not
    // held changes nothing: 4 without 3 stays 4.
    constexpr void remove(CastlingRights other) { rawValue = static_cast<std::uint8_t>(rawValue & ~other.rawValue); }

    friend constexpr CastlingRights operator|(CastlingRights a, CastlingRights b)
    {
        return {static_cast<std::uint8_t>(a.rawValue | b.rawValue)};
    }
    friend constexpr CastlingRights operator&(CastlingRights a, CastlingRights b)
    {
        return {static_cast<std::uint8_t>(a.rawValue & b.rawValue)};
    }
    // Leaves the rights held by exactly one side of the operator, which shows what changed between
    // two states: 15 ^ 12 = 3.
    friend constexpr CastlingRights operator^(CastlingRights a, CastlingRights b)
    {
        return {static_cast<std::uint8_t>(a.rawValue ^ b.rawValue)};
    }
    friend constexpr CastlingRights operator-(CastlingRights a, CastlingRights b)
    {
        return {static_cast<std::uint8_t>(a.rawValue & ~b.rawValue)};
    }
    // Compares the whole byte, high bits included, so 16 and 0 are unequal though neither holds a
    // right.
    friend constexpr bool operator==(CastlingRights, CastlingRights) = default;
};

} // namespace tolvera

// Hashes the same byte that equality compares, so equal values always hash alike.
template <>
struct std::hash<tolvera::CastlingRights> {
    std::size_t operator()(tolvera::CastlingRights r) const noexcept { return r.rawValue; }
};
