/*
 * Estimates what a move costs its player by weighing the captures it leaves the opponent against
 * those the opponent had earlier. sacrificedMaterial runs threats on the position after the move
 * and, if the cost reaches the threshold, on the positions after the alternatives. threats nets
 * each capture against its best reply, and captureSearch values what follows that reply until
 * static exchange values end the recursion. Scores belong to the side to move, so each ply
 * subtracts the result of the next.
 */
#include "engine/sacrifice.h"

#include <algorithm>
#include <climits>

namespace tolvera::MoveClassifier {

namespace {

// Moves come from the position's own legal list, so they are played without a second legality test.
Position after(const Position& position, const Move& move)
{
    Position next = position;
    next.makeMove(move);
    return next;
}

int gainOf(const Position& position, const Move& move)
{
    return position.captureGain(move.from, move.to, move.promotion);
}

// previousWinning caches winningCaptures(*previous) and is filled on first need. It may be reused
// only with the same previous, or the discount would come from another position.
SquareValues threats(const Position& position, const Position* previous, bool recapturesOnly,
                     std::optional<SquareValues>& previousWinning)
{
    SquareValues out;
    // Depends on position alone, not on the capture tried, so it is worked out at most once per
    // call.
    std::optional<bool> mateWithoutCapture;
    const MoveList moves = position.legalMoves();
    for (const Move& m : moves) {
        if (!position.isCapture(m.from, m.to))
            continue;
        const Position answered = after(position, m);
        const int gain = gainOf(position, m);
        const bool check = answered.isInCheck();
        const MoveList replies = answered.legalMoves();

        // Starting at 0 lets the answerer decline, so a losing reply never lifts a capture above
        // its gain.
        int reply = 0;
        for (const Move& r : replies) {
            const bool capture = answered.isCapture(r.from, r.to);
            const bool considered = recapturesOnly ? r.to == m.to : (capture || check);
            if (!considered)
                continue;
            // A reply that takes 5 but then loses 3 nets 2, so a capture that gained 3 is worth 1.
            int i = gainOf(answered, r) - captureSearch(after(answered, r), 1);
            if (capture && r.to != m.to && previous) {
                // The answerer could already take there before: that piece was hanging anyway.
                if (!previousWinning)
                    previousWinning = winningCaptures(*previous);
                if (previousWinning->contains(r.to))
                    i -= 1;
            }
            reply = std::max(reply, i);
        }

        int value = gain - reply;
        // At reply 0 the capture already keeps its full gain. With gain 5, reply 3 and a mate that
        // takes nothing, the value is 5 if the capture allowed the mate, otherwise 2.
        if (reply >= 1) {
            int mateGain = -1;
            for (const Move& r : replies)
                if (after(answered, r).isCheckmate())
                    mateGain = std::max(mateGain, gainOf(answered, r));
            if (mateGain >= 0 && mateGain < reply) {
                if (!mateWithoutCapture) {
                    bool mates = false;
                    // Passing the turn shows whether the mate was there anyway; without a null
                    // move it counts as absent.
                    if (const auto passed = position.afterNullMove()) {
                        for (const Move& r : passed->legalMoves())
                            if (after(*passed, r).isCheckmate()) {
                                mates = true;
                                break;
                            }
                    }
                    mateWithoutCapture = mates;
                }
                // A mate that only the capture allowed costs just what the mating move takes.
                value = *mateWithoutCapture ? gain - reply : gain - mateGain;
            }
        }

        const auto stored = out.find(m.to);
        if (stored == out.end()) {
            if (value > 0)
                out.emplace(m.to, value);
        } else if (stored->second < value) {
            stored->second = value;
        }
    }
    return out;
}

int largest(const SquareValues& values)
{
    int best = 0;
    bool any = false;
    for (const auto& [square, v] : values) {
        best = any ? std::max(best, v) : v;
        any = true;
    }
    return best;
}

} // namespace

int captureSearch(const Position& position, int depth)
{
    const bool inCheck = position.isInCheck();
    const MoveList moves = position.legalMoves();
    if (moves.empty())
        return inCheck && depth > 0 ? -100 : 0;
    std::optional<int> value;
    // Out of check a side may decline to capture, so the result never drops below 0; in check it
    // can be negative.
    if (!inCheck)
        value = 0;
    for (const Move& x : moves) {
        if (!(position.isCapture(x.from, x.to) || (depth > 0 && inCheck)))
            continue;
        int g = 0;
        if (depth < 1)
            g = position.staticExchange(x).value_or(0);
        else
            g = gainOf(position, x) - captureSearch(after(position, x), depth - 1);
        if (!value || g > *value)
            value = g;
    }
    if (value)
        return *value;
    // Reached only in check, when no move qualified above.
    return depth < 1 ? 0 : -100;
}

SquareValues winningCaptures(const Position& position)
{
    std::map<Square, int> best;
    const MoveList moves = position.legalMoves();
    for (const Move& x : moves) {
        if (!position.isCapture(x.from, x.to))
            continue;
        const int v = position.staticExchange(x).value_or(0);
        const auto it = best.find(x.to);
        if (it == best.end())
            best.emplace(x.to, v);
        else
            it->second = std::max(it->second, v);
    }
    SquareValues out;
    for (const auto& [square, v] : best)
        if (v > 0)
            out.emplace(square, v);
    return out;
}

SquareValues captureThreats(const Position& position, const Position* previous, bool recapturesOnly)
{
    std::optional<SquareValues> previousWinning;
    return threats(position, previous, recapturesOnly, previousWinning);
}

int sacrificedMaterial(const std::vector<Position>& positions, std::size_t ply, Square from, Square to,
                       std::optional<PieceKind> promotion, bool deliversMate, int threshold)
{
    if (ply + 1 >= positions.size())
        return 0;
    const Position& before = positions[ply];
    const Position& afterMove = positions[ply + 1];

    SquareValues earlier;
    if (ply > 0)
        earlier = captureThreats(positions[ply - 1], ply >= 2 ? &positions[ply - 2] : nullptr, false);

    // Shared by all threats calls below, which all pass before as previous.
    std::optional<SquareValues> beforeWinning;
    const SquareValues exposed = threats(afterMove, &before, deliversMate, beforeWinning);
    int exposure = 0;
    for (const auto& [square, v] : exposed) {
        int e = 0;
        // The destination square gets no discount for earlier threats, since the moved piece has
        // only just arrived there.
        if (square != to) {
            if (const auto it = earlier.find(square); it != earlier.end())
                e = it->second;
        }
        exposure = std::max(exposure, v - e);
    }

    // A threat of 5 that was worth 2 earlier exposes 3; if the move captured 1, raw is 2. Raw is
    // negative when the move takes more than it exposes.
    const int raw = exposure - before.captureGain(from, to, promotion);
    // Skips a threats call for every legal move when the cost is already too small.
    if (raw < threshold)
        return raw;

    // What every move would have left hanging is the position's fault, not this move's.
    int least = INT_MAX;
    const MoveList moves = before.legalMoves();
    for (const Move& y : moves) {
        const int alternative = largest(threats(after(before, y), &before, false, beforeWinning)) - gainOf(before, y);
        least = std::min(least, alternative);
        // Once one alternative leaves nothing hanging, there is nothing to subtract.
        if (least <= 0)
            break;
    }
    // With raw 5 and least 2 the result is 3, which may fall below threshold.
    return raw - (least > 0 && least != INT_MAX ? least : 0);
}

} // namespace tolvera::MoveClassifier
