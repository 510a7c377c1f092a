/*
 * Scores the position on the board as one number from the side to move's point of view. Piece
 * values and square tables are merged at compile time into one lookup, which a single walk over
 * the occupied squares adds up twice, once with middlegame and once with endgame numbers. That
 * walk also gathers pawn, bishop and phase data, which the later steps turn into bonuses and
 * penalties. Last, the two sums are blended by how much material is left. The searcher's state is
 * only read.
 */
#include "engine/native/searcher.h"

#include <bit>

namespace tolvera {

namespace {

using Table = std::array<int, 64>;

// Written from the owner's side: first row is the far rank, files a to h.
constexpr Table pawnMg{
    0, 0, 0, 0, 0, 0, 0, 0,
    50, 50, 50, 50, 50, 50, 50, 50,
    10, 10, 20, 30, 30, 20, 10, 10,
    5, 5, 10, 25, 25, 10, 5, 5,
    0, 0, 0, 20, 20, 0, 0, 0,
    5, -5, -10, 0, 0, -10, -5, 5,
    5, 10, 10, -20, -20, 10, 10, 5,
    0, 0, 0, 0, 0, 0, 0, 0};
// Each row holds one number, so in the endgame only a pawn's advance counts, not its file.
constexpr Table pawnEg{
    0, 0, 0, 0, 0, 0, 0, 0,
    80, 80, 80, 80, 80, 80, 80, 80,
    50, 50, 50, 50, 50, 50, 50, 50,
    30, 30, 30, 30, 30, 30, 30, 30,
    20, 20, 20, 20, 20, 20, 20, 20,
    10, 10, 10, 10, 10, 10, 10, 10,
    5, 5, 5, 5, 5, 5, 5, 5,
    0, 0, 0, 0, 0, 0, 0, 0};
constexpr Table knightPst{
    -50, -40, -30, -30, -30, -30, -40, -50,
    -40, -20, 0, 0, 0, 0, -20, -40,
    -30, 0, 10, 15, 15, 10, 0, -30,
    -30, 5, 15, 20, 20, 15, 5, -30,
    -30, 0, 15, 20, 20, 15, 0, -30,
    -30, 5, 10, 15, 15, 10, 5, -30,
    -40, -20, 0, 5, 5, 0, -20, -40,
    -50, -40, -30, -30, -30, -30, -40, -50};
constexpr Table bishopPst{
    -20, -10, -10, -10, -10, -10, -10, -20,
    -10, 0, 0, 0, 0, 0, 0, -10,
    -10, 0, 5, 10, 10, 5, 0, -10,
    -10, 5, 5, 10, 10, 5, 5, -10,
    -10, 0, 10, 10, 10, 10, 0, -10,
    -10, 10, 10, 10, 10, 10, 10, -10,
    -10, 5, 0, 0, 0, 0, 5, -10,
    -20, -10, -10, -10, -10, -10, -10, -20};
constexpr Table rookPst{
    0, 0, 0, 0, 0, 0, 0, 0,
    5, 10, 10, 10, 10, 10, 10, 5,
    -5, 0, 0, 0, 0, 0, 0, -5,
    -5, 0, 0, 0, 0, 0, 0, -5,
    -5, 0, 0, 0, 0, 0, 0, -5,
    -5, 0, 0, 0, 0, 0, 0, -5,
    -5, 0, 0, 0, 0, 0, 0, -5,
    0, 0, 0, 5, 5, 0, 0, 0};
constexpr Table queenPst{
    -20, -10, -10, -5, -5, -10, -10, -20,
    -10, 0, 0, 0, 0, 0, 0, -10,
    -10, 0, 5, 5, 5, 5, 0, -10,
    -5, 0, 5, 5, 5, 5, 0, -5,
    0, 0, 5, 5, 5, 5, 0, -5,
    -10, 5, 5, 5, 5, 5, 0, -10,
    -10, 0, 5, 0, 0, 0, 0, -10,
    -20, -10, -10, -5, -5, -10, -10, -20};
// The two king tables pull opposite ways: on g1 a white king gets 30 here and -30 in kingEg, while
// on e4 it gets -40 here and 40 there.
constexpr Table kingMg{
    -30, -40, -40, -50, -50, -40, -40, -30,
    -30, -40, -40, -50, -50, -40, -40, -30,
    -30, -40, -40, -50, -50, -40, -40, -30,
    -30, -40, -40, -50, -50, -40, -40, -30,
    -20, -30, -30, -40, -40, -30, -30, -20,
    -10, -20, -20, -20, -20, -20, -20, -10,
    20, 20, 0, 0, 0, 0, 20, 20,
    20, 30, 10, 0, 0, 10, 30, 20};
constexpr Table kingEg{
    -50, -40, -30, -20, -20, -30, -40, -50,
    -30, -20, -10, 0, 0, -10, -20, -30,
    -30, -10, 20, 30, 30, 20, -10, -30,
    -30, -10, 30, 40, 40, 30, -10, -30,
    -30, -10, 30, 40, 40, 30, -10, -30,
    -30, -10, 20, 30, 30, 20, -10, -30,
    -30, -30, 0, 0, 0, 0, -30, -30,
    -50, -30, -30, -30, -30, -30, -30, -50};
// Fills slot 0 of the table lists so that a piece type from 1 to 6 can index them directly.
constexpr Table zeros{};

// Indexed by piece type, pawn 1 to king 6. The king counts 0, as one on each side would cancel
// out.
constexpr std::array<int, 7> mgValue{0, 100, 320, 330, 500, 900, 0};
constexpr std::array<int, 7> egValue{0, 120, 300, 320, 530, 950, 0};
// A full starting set adds up to 24: eight minor pieces give 8, four rooks 8 and two queens 8.
constexpr std::array<int, 7> phaseWeight{0, 0, 1, 1, 2, 4, 0};
// Indexed by ranks advanced from the owner's back rank. A pawn cannot stand on either end rank, so
// those entries are 0.
constexpr std::array<int, 8> passedBonus{0, 10, 15, 25, 45, 75, 120, 0};

constexpr std::array<const Table*, 7> mgTables{&zeros, &pawnMg, &knightPst, &bishopPst, &rookPst, &queenPst, &kingMg};
constexpr std::array<const Table*, 7> egTables{&zeros, &pawnEg, &knightPst, &bishopPst, &rookPst, &queenPst, &kingEg};

struct Combined {
    // Value plus table entry per piece code and square, so the walk needs one lookup per piece.
    std::array<std::array<int, 64>, 16> mg{};
    std::array<std::array<int, 64>, 16> eg{};
};

constexpr Combined makeCombined()
{
    Combined c{};
    for (int color = 0; color < 2; ++color) {
        for (int type = 1; type <= 6; ++type) {
            // Codes are 1 to 6 for white and 9 to 14 for black, so code >> 3 gives the colour and
            // code & 7 the type. The other rows stay zero.
            const int code = type + 8 * color;
            for (int sq = 0; sq < 64; ++sq) {
                // White reads the table upside down (rank 1 is its last row); black reads it as is.
                const int index = color == 0 ? (7 - sq / 8) * 8 + sq % 8 : sq;
                // A white knight on b1 (square 1) reads index 57, which holds -40, and gets 320 -
                // 40 = 280. A black knight on b8 is square 57 and gets the same.
                c.mg[code][sq] = mgValue[type] + (*mgTables[type])[index];
                c.eg[code][sq] = egValue[type] + (*egTables[type])[index];
            }
        }
    }
    return c;
}

constexpr Combined combined = makeCombined();

} // namespace

int Searcher::evaluate() const
{
    std::array<int, 2> mg{0, 0};
    std::array<int, 2> eg{0, 0};
    std::array<int, 2> bishops{0, 0};
    std::array<std::array<int, 8>, 2> pawnsOnFile{};
    // The start values lie off the board, so a file without such a pawn can never block a passed
    // pawn in the test below.
    std::array<int, 8> lowestWhitePawn{8, 8, 8, 8, 8, 8, 8, 8};
    std::array<int, 8> highestBlackPawn{-1, -1, -1, -1, -1, -1, -1, -1};
    int phase = 0;
    std::uint64_t pawnSquares = 0;

    for (std::uint64_t all = m_occupied[0] | m_occupied[1]; all != 0; all &= all - 1) {
        const int sq = std::countr_zero(all);
        const int code = m_board[sq];
        const int color = code >> 3;
        const int type = code & 7;
        mg[color] += combined.mg[code][sq];
        eg[color] += combined.eg[code][sq];
        phase += phaseWeight[type];
        if (type == 1) {
            const int file = sq % 8;
            const int rank = sq / 8;
            ++pawnsOnFile[color][file];
            if (color == 0) {
                if (rank < lowestWhitePawn[file])
                    lowestWhitePawn[file] = rank;
            } else if (rank > highestBlackPawn[file]) {
                highestBlackPawn[file] = rank;
            }
            pawnSquares |= std::uint64_t{1} << sq;
        } else if (type == 3) {
            ++bishops[color];
        }
    }

    // This needs a second walk, because a pawn can only be judged once the file data of both sides
    // is complete.
    for (std::uint64_t pawns = pawnSquares; pawns != 0; pawns &= pawns - 1) {
        const int sq = std::countr_zero(pawns);
        const int color = m_board[sq] >> 3;
        const int file = sq % 8;
        const int rank = sq / 8;
        bool blocked = false;
        for (int f = file - 1; f <= file + 1; ++f) {
            if (f < 0 || f > 7)
                continue;
            // The rearmost enemy pawn of a file is enough to decide. A white pawn on e5 (rank 4)
            // is blocked by a black one on d7 (rank 6) but not by one on d5, since 4 > 4 fails.
            if (color == 0 ? highestBlackPawn[f] > rank : lowestWhitePawn[f] < rank) {
                blocked = true;
                break;
            }
        }
        if (!blocked) {
            // A black pawn on a3 has rank 2, so it reads entry 5: 75 for the endgame and 37 for
            // the middlegame.
            const int bonus = passedBonus[color == 0 ? rank : 7 - rank];
            mg[color] += bonus / 2;
            eg[color] += bonus;
        }
        // The neighbour may stand on any rank. A pawn on the a or h file has only one neighbouring
        // file to look at.
        const bool leftFriend = file > 0 && pawnsOnFile[color][file - 1] > 0;
        const bool rightFriend = file < 7 && pawnsOnFile[color][file + 1] > 0;
        if (!leftFriend && !rightFriend) {
            mg[color] -= 10;
            eg[color] -= 15;
        }
    }

    for (int color = 0; color < 2; ++color) {
        for (int file = 0; file < 8; ++file) {
            const int n = pawnsOnFile[color][file];
            if (n >= 2) {
                // Only the extra pawns cost: three on a file lose 20 and 40.
                mg[color] -= 10 * (n - 1);
                eg[color] -= 20 * (n - 1);
            }
        }
        if (bishops[color] >= 2) {
            mg[color] += 30;
            eg[color] += 50;
        }
    }

    // Promotions can lift the phase above 24, which would give the endgame sum a negative weight.
    if (phase > 24)
        phase = 24;
    // With phase 12, a middlegame lead of 40 and an endgame lead of 80 give (480 + 960) / 24 = 60.
    // White to move then gets 70 and black to move -50, as the 10 goes to whoever is to move.
    const int score = ((mg[0] - mg[1]) * phase + (eg[0] - eg[1]) * (24 - phase)) / 24;
    return m_side == 0 ? score + 10 : -score + 10;
}

} // namespace tolvera
