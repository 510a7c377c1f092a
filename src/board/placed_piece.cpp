/*
 * Turns a position into a list of placed pieces whose ids carry over from the previous list. It
 * first collects the occupied squares as targets, then runs passes from the strictest match to the
 * loosest, and a claimed target or old piece is out of play for later passes. Targets still open
 * at the end get fresh ids, and old pieces left over simply drop out, as a captured one does.
 */
#include "placed_piece.h"

#include <algorithm>
#include <cstdlib>

namespace tolvera::PiecePlacement {

namespace {

int distance(Square a, Square b)
{
    // Counts king steps, so a1 to c2 is max(2, 1) = 2.
    return std::max(std::abs(a.file() - b.file()), std::abs(a.rank() - b.rank()));
}

struct Target {
    Square square;
    Piece piece;
    bool open = true;
};

} // namespace

std::vector<PlacedPiece> update(const std::vector<PlacedPiece>& old, const Position& position, int& nextId)
{
    std::vector<Target> targets;
    targets.reserve(32);
    for (Square square : Square::all())
        if (const auto piece = position.piece(square))
            targets.push_back({square, *piece});

    // Remaining old pieces keep the old list's order, so on equal distance the earliest wins.
    std::vector<PlacedPiece> remaining = old;
    std::vector<PlacedPiece> result;
    result.reserve(targets.size());

    // One pass: each open target takes the nearest remaining candidate; ties go to the earliest.
    const auto pass = [&](auto&& isCandidate) {
        for (Target& target : targets) {
            if (!target.open)
                continue;
            auto best = remaining.end();
            int bestDistance = 0;
            for (auto it = remaining.begin(); it != remaining.end(); ++it) {
                if (!isCandidate(*it, target))
                    continue;
                const int d = distance(it->square, target.square);
                if (best == remaining.end() || d < bestDistance) {
                    best = it;
                    bestDistance = d;
                }
            }
            if (best == remaining.end())
                continue;
            // The id is read before the erase, which invalidates best.
            result.push_back({best->id, target.piece, target.square});
            remaining.erase(best);
            target.open = false;
        }
    };

    // Pieces that did not move claim their ids first. With rooks on c1 and h1 and the latter going
    // to b1, a nearest-first search handling b1 would take the c1 rook's id.
    pass([](const PlacedPiece& p, const Target& t) { return p.square == t.square && p.piece == t.piece; });
    pass([](const PlacedPiece& p, const Target& t) { return p.piece == t.piece; });
    // A promotion and its take-back keep one identity.
    pass([](const PlacedPiece& p, const Target& t) {
        return p.piece.color == t.piece.color
            && (p.piece.kind == PieceKind::pawn || t.piece.kind == PieceKind::pawn);
    });
    // nextId must lie above the ids in old, or two pieces would share one.
    for (Target& target : targets)
        if (target.open)
            result.push_back({nextId++, target.piece, target.square});

    std::sort(result.begin(), result.end(), [](const PlacedPiece& a, const PlacedPiece& b) { return a.id < b.id; });
    return result;
}

} // namespace tolvera::PiecePlacement

#include "moc_placed_piece.cpp"
