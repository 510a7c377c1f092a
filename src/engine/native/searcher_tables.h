/*
 * Builds the lookup tables for hashing, castling rights and piece movement, so that move code
 * needs no edge-of-board arithmetic while running. Squares are numbered rank * 8 + file, with a1
 * as 0 and h8 as 63, and each table relies on that.
 */
#pragma once

#include <array>
#include <cstdint>

// Constant tables of the built-in engine's board, all computed at compile time.
namespace tolvera::native {

// The key array is laid out in blocks: 16 piece codes times 64 squares, then 16 castling states, 8
// en-passant keys and one for the side.
inline constexpr int pieceKeyCount = 1024;
inline constexpr int castlingKeyBase = 1024;
inline constexpr int enPassantKeyBase = 1040;
inline constexpr int sideKeyIndex = 1048;
inline constexpr int zobristKeyCount = 1049;

constexpr std::array<std::uint64_t, zobristKeyCount> makeZobristKeys()
{
    std::array<std::uint64_t, zobristKeyCount> keys{};
    // The fixed start value gives the same keys in every build.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (auto& key : keys) {
        state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        key = z ^ (z >> 31);
    }
    return keys;
}

inline constexpr std::array<std::uint64_t, zobristKeyCount> zobrist = makeZobristKeys();

constexpr std::uint64_t pieceKey(int code, int square)
{
    // Code 10 on square 57 reads key 697. A code above 15 would run into the castling keys.
    return zobrist[static_cast<std::size_t>(code * 64 + square)];
}

// Each entry has a 0 bit for every right tied to its square. e1 holds 12, clearing both bits that
// a1 (13) and h1 (14) clear singly.
constexpr std::array<int, 64> makeCastlingMask()
{
    std::array<int, 64> mask{};
    for (auto& m : mask)
        m = 15;
    mask[0] = 13;  // a1
    mask[4] = 12;  // e1
    mask[7] = 14;  // h1
    mask[56] = 7;  // a8
    mask[60] = 3;  // e8
    mask[63] = 11; // h8
    return mask;
}

inline constexpr std::array<int, 64> castlingMask = makeCastlingMask();

struct StepTable {
    // Only the first count[sq] entries are valid; the rest stay 0, which would read as a1.
    std::array<std::array<std::int8_t, 8>, 64> targets{};
    std::array<std::int8_t, 64> count{};
};

constexpr StepTable makeSteps(const std::array<std::array<int, 2>, 8>& offsets)
{
    StepTable table{};
    for (int sq = 0; sq < 64; ++sq) {
        const int file = sq % 8;
        const int rank = sq / 8;
        int n = 0;
        for (const auto& o : offsets) {
            const int f = file + o[0];
            const int r = rank + o[1];
            // File and rank are tested apart, so a step off the h file cannot wrap to the next
            // rank. A knight on a1 keeps just 17 and 10.
            if (f >= 0 && f < 8 && r >= 0 && r < 8)
                table.targets[static_cast<std::size_t>(sq)][static_cast<std::size_t>(n++)] = static_cast<std::int8_t>(r * 8 + f);
        }
        table.count[static_cast<std::size_t>(sq)] = static_cast<std::int8_t>(n);
    }
    return table;
}

inline constexpr StepTable knightSteps = makeSteps(
    {{{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}}});
inline constexpr StepTable kingSteps = makeSteps(
    {{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}});

// Directions 0-3 move like a rook, 4-7 like a bishop.
inline constexpr std::array<std::array<int, 2>, 8> directions{
    {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

// Squares run outward from the start, so a walk can end at the first occupied one. From a1,
// direction 0 gives 8, 16 up to 56, and direction 1 has length 0.
struct RayTable {
    std::array<std::array<std::array<std::int8_t, 7>, 8>, 64> squares{};
    std::array<std::array<std::int8_t, 8>, 64> length{};
};

constexpr RayTable makeRays()
{
    RayTable table{};
    for (int sq = 0; sq < 64; ++sq) {
        for (std::size_t d = 0; d < 8; ++d) {
            int f = sq % 8 + directions[d][0];
            int r = sq / 8 + directions[d][1];
            int n = 0;
            while (f >= 0 && f < 8 && r >= 0 && r < 8) {
                table.squares[static_cast<std::size_t>(sq)][d][static_cast<std::size_t>(n++)] = static_cast<std::int8_t>(r * 8 + f);
                f += directions[d][0];
                r += directions[d][1];
            }
            table.length[static_cast<std::size_t>(sq)][d] = static_cast<std::int8_t>(n);
        }
    }
    return table;
}

inline constexpr RayTable rays = makeRays();

} // namespace tolvera::native
