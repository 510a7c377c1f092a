#pragma once

// Direction and target tables shared by move generation, the attack test and the exchange
// evaluator. All constexpr, so they exist before any code runs and are never rebuilt.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tolvera::tables {

using Bitboard = std::uint64_t;

struct Delta {
    int file;
    int rank;
};

inline constexpr std::array<Delta, 8> knightOffsets{
    {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}}};
// Rook rays, then bishop rays: also the queen's rays and the king's steps.
inline constexpr std::array<Delta, 8> rayDirections{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
inline constexpr int firstRookRay = 0;
inline constexpr int firstBishopRay = 4;

constexpr Bitboard bit(int square) { return Bitboard{1} << square; }

constexpr bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Squares reached from each square by a list of offsets, off-board results skipped, table order kept.
struct TargetList {
    std::array<std::int8_t, 8> squares{};
    int count = 0;
};

constexpr std::array<TargetList, 64> makeTargets(const std::array<Delta, 8>& offsets)
{
    std::array<TargetList, 64> result{};
    for (int s = 0; s < 64; ++s) {
        auto& list = result[static_cast<std::size_t>(s)];
        for (const Delta d : offsets) {
            const int f = (s & 7) + d.file;
            const int r = (s >> 3) + d.rank;
            if (onBoard(f, r))
                list.squares[static_cast<std::size_t>(list.count++)] = static_cast<std::int8_t>(f + 8 * r);
        }
    }
    return result;
}

inline constexpr std::array<TargetList, 64> knightTargets = makeTargets(knightOffsets);
inline constexpr std::array<TargetList, 64> kingTargets = makeTargets(rayDirections);

constexpr std::array<Bitboard, 64> makeMasks(const std::array<TargetList, 64>& targets)
{
    std::array<Bitboard, 64> result{};
    for (std::size_t s = 0; s < 64; ++s)
        for (int i = 0; i < targets[s].count; ++i)
            result[s] |= bit(targets[s].squares[static_cast<std::size_t>(i)]);
    return result;
}

inline constexpr std::array<Bitboard, 64> knightMask = makeMasks(knightTargets);
inline constexpr std::array<Bitboard, 64> kingMask = makeMasks(kingTargets);

// pawnAttackers[c][s]: squares from which a pawn of colour c attacks s.
constexpr std::array<std::array<Bitboard, 64>, 2> makePawnAttackers()
{
    std::array<std::array<Bitboard, 64>, 2> result{};
    for (int c = 0; c < 2; ++c) {
        const int behind = c == 0 ? -1 : 1;
        for (int s = 0; s < 64; ++s)
            for (const int df : {-1, 1}) {
                const int f = (s & 7) + df;
                const int r = (s >> 3) + behind;
                if (onBoard(f, r))
                    result[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)] |= bit(f + 8 * r);
            }
    }
    return result;
}

inline constexpr std::array<std::array<Bitboard, 64>, 2> pawnAttackers = makePawnAttackers();

// rays[d][s]: the squares from s outward along direction d, s excluded.
constexpr std::array<std::array<Bitboard, 64>, 8> makeRays()
{
    std::array<std::array<Bitboard, 64>, 8> result{};
    for (std::size_t d = 0; d < 8; ++d)
        for (int s = 0; s < 64; ++s) {
            int f = (s & 7) + rayDirections[d].file;
            int r = (s >> 3) + rayDirections[d].rank;
            while (onBoard(f, r)) {
                result[d][static_cast<std::size_t>(s)] |= bit(f + 8 * r);
                f += rayDirections[d].file;
                r += rayDirections[d].rank;
            }
        }
    return result;
}

inline constexpr std::array<std::array<Bitboard, 64>, 8> rays = makeRays();

// A direction whose index step is positive meets its nearest square at the lowest bit.
constexpr bool isPositiveDirection(std::size_t d)
{
    return rayDirections[d].rank > 0 || (rayDirections[d].rank == 0 && rayDirections[d].file > 0);
}

// The nearest occupied square along direction d from s, or -1.
inline int firstBlocker(std::size_t d, int s, Bitboard occupancy)
{
    const Bitboard hits = rays[d][static_cast<std::size_t>(s)] & occupancy;
    if (hits == 0)
        return -1;
    return isPositiveDirection(d) ? std::countr_zero(hits) : 63 - std::countl_zero(hits);
}

constexpr std::array<Bitboard, 64> makeUnion(std::size_t firstDirection)
{
    std::array<Bitboard, 64> result{};
    for (std::size_t s = 0; s < 64; ++s)
        for (std::size_t d = firstDirection; d < firstDirection + 4; ++d)
            result[s] |= rays[d][s];
    return result;
}

inline constexpr std::array<Bitboard, 64> rookRayMask = makeUnion(firstRookRay);
inline constexpr std::array<Bitboard, 64> bishopRayMask = makeUnion(firstBishopRay);

// line[a][b]: every square of the ray from a through b (b included), or 0 when they share no line.
constexpr std::array<std::array<Bitboard, 64>, 64> makeLines()
{
    std::array<std::array<Bitboard, 64>, 64> result{};
    for (std::size_t d = 0; d < 8; ++d)
        for (std::size_t a = 0; a < 64; ++a)
            for (std::size_t b = 0; b < 64; ++b)
                if (rays[d][a] & bit(static_cast<int>(b)))
                    result[a][b] = rays[d][a];
    return result;
}

inline constexpr std::array<std::array<Bitboard, 64>, 64> lines = makeLines();

} // namespace tolvera::tables
