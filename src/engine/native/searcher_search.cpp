/*
 * Chooses a move by searching to depth 1, 2, 3 and so on until a limit, a stop request or a
 * settled result ends it. Each pass runs alphaBeta from the root, which calls itself on a board
 * changed in place and hands over to the quiescence search when its depth is used up. Scores are
 * from the view of the side to move, so a child's score is negated and its window swapped. Every
 * successful makeMove is paired with an unmakeMove, also when stopping. Once m_stopped is set, the
 * scores on their way back mean nothing and are thrown away.
 */
#include "engine/native/searcher.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tolvera {

using namespace movecode;

namespace {

constexpr std::array<int, 7> orderValue{0, 100, 320, 330, 500, 900, 20000};

// Milliseconds to nanoseconds after start, saturating so that absurd limits cannot wrap around.
std::int64_t deadlineAfter(std::int64_t start, std::int64_t ms)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    if (ms <= 0)
        return start;
    // Dividing the room left, rather than multiplying first, keeps the test itself from
    // overflowing. A negative start counts as 0 here for the same reason.
    if (ms > (max - std::max<std::int64_t>(start, 0)) / 1'000'000)
        return max;
    return start + ms * 1'000'000;
}

} // namespace

// 128 bits: nodes * 1e9 overflows 64 bits after about 9.2e9 nodes, a long analysis.
std::int64_t Searcher::nodesPerSecond(std::int64_t nodes, std::int64_t elapsedNs)
{
    __extension__ using Wide = unsigned __int128;
    // Elapsed time counts as at least 1 ns, so a reading of zero cannot divide by zero.
    const Wide nps = static_cast<Wide>(static_cast<std::uint64_t>(std::max<std::int64_t>(nodes, 0))) * 1'000'000'000u
        / static_cast<std::uint64_t>(std::max<std::int64_t>(elapsedNs, 1));
    constexpr auto max = static_cast<Wide>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(nps > max ? max : nps);
}

// Sets m_stopped but never clears it; iterativeDeepening does that at its start. The nodes call
// this only every nodeCheckInterval nodes, so a node limit can be passed by less than one
// interval.
bool Searcher::checkTime()
{
    if ((m_stopFlag && m_stopFlag->value()) || (m_hardDeadline && nowNs() > *m_hardDeadline)
        || (m_nodeLimit && m_nodes >= *m_nodeLimit))
        m_stopped = true;
    return m_stopped;
}

// Sorts moves into bands that must not overlap: table move, captures, queen promotion, two
// killers, history, then other promotions. Among captures the victim counts first: pawn takes
// queen gives 2,000,000 + 9,000 - 1 = 2,008,999, queen takes pawn 2,000,995.
int Searcher::scoreMove(std::int32_t m, std::int32_t ttMove, int ply) const
{
    if (m == ttMove)
        return 3'000'000;
    const int promo = promotion(m);
    if (m & (captureFlag | enPassantFlag)) {
        // The target square of an en-passant capture is empty, so the victim has to be named as a
        // pawn.
        const int victim = (m & enPassantFlag) ? 1 : (m_board[to(m)] & 7);
        const int attacker = m_board[from(m)] & 7;
        return 2'000'000 + 10 * orderValue[victim] - attacker + (promo == 5 ? 9'000 : 0);
    }
    if (promo != 0)
        return promo == 5 ? 1'900'000 : -1'000;
    if (m == m_killers[ply * 2])
        return 1'800'000;
    if (m == m_killers[ply * 2 + 1])
        return 1'700'000;
    return m_historyScores[from(m) * 64 + to(m)];
}

// Row ply holds its line from index ply up to m_pvLength[ply]. The move goes in front of the
// child's line: at ply 2 with a child length of 5, entries 3 and 4 are copied and the length
// becomes 5. Call it before another child overwrites the row below.
void Searcher::updatePV(int ply, std::int32_t m)
{
    const int next = m_pvLength[ply + 1];
    std::int32_t* row = m_pvTable.get() + ply * tableRows;
    const std::int32_t* childRow = m_pvTable.get() + (ply + 1) * tableRows;
    row[ply] = m;
    for (int i = ply + 1; i < next; ++i)
        row[i] = childRow[i];
    m_pvLength[ply] = next > ply + 1 ? next : ply + 1;
}

namespace {

// Swaps the best-scored remaining move into place k; of equal scores the earlier one stays first.
void pickNext(MoveCodeList& moves, std::array<int, MoveCodeList::capacity>& scores, int k)
{
    int best = k;
    for (int i = k + 1; i < moves.size; ++i) {
        if (scores[i] > scores[best])
            best = i;
    }
    if (best != k) {
        std::swap(moves.codes[k], moves.codes[best]);
        std::swap(scores[k], scores[best]);
    }
}

} // namespace

// Returns the best score found, which may lie outside alpha and beta, or 0 once stopped. A caller
// must therefore test m_stopped before using the result.
int Searcher::alphaBeta(int depth, int alpha, int beta, int ply, bool allowNull)
{
    // This comes before any return, so the parent cannot copy a stale line from an earlier node.
    m_pvLength[ply] = ply;
    if (m_nodes % nodeCheckInterval == 0)
        checkTime();
    if (m_stopped)
        return 0;
    ++m_nodes;

    const bool isPV = beta - alpha >= 2;
    if (ply > 0) {
        // The root skips these draw tests because it has to produce a move.
        if (m_halfmove >= 100 || isRepetition() || isInsufficientMaterial())
            return 0;
        if (ply >= maxPly)
            return evaluate();
        // Being mated here scores ply - mateScore, and mating with the next move scores mateScore
        // - 1 - ply. No result can be outside that range, so a window beyond it is settled at
        // once.
        alpha = std::max(alpha, ply - mateScore);
        beta = std::min(beta, mateScore - 1 - ply);
        if (alpha >= beta)
            return alpha;
    }
    // Kept because alpha rises in the loop, while the bound type stored at the end depends on the
    // starting value.
    const int alphaAtEntry = alpha;

    const bool check = inCheck();
    if (check)
        ++depth;
    // The node is already counted, so this enters below the counting wrapper. A side in check has
    // just gained a ply and is searched on instead.
    if (depth <= 0)
        return quiescenceNode(alpha, beta, ply);

    // The mask picks a slot correctly only if ttSize is a power of two. Deeper nodes may overwrite
    // the slot, so its move is copied out before the recursion.
    TTEntry& entry = m_tt[m_hash & (ttSize - 1)];
    std::int32_t ttMove = 0;
    if (entry.key == m_hash) {
        ttMove = entry.move;
        if (ply > 0 && !isPV && entry.depth >= depth) {
            int score = entry.score;
            // Mate scores are stored as distance from the node, not the root. A root-based
            // mateScore - 7 at ply 4 is stored as mateScore - 3, and read at ply 6 it becomes
            // mateScore - 9.
            if (score > mateBound)
                score -= ply;
            else if (score < -mateBound)
                score += ply;
            // Bound 0 is exact, 1 a lower limit and 2 an upper limit, so the last two only help on
            // their own side of the window.
            if (entry.bound == 0 || (entry.bound == 1 && score >= beta) || (entry.bound == 2 && score <= alpha))
                return score;
        }
    }

    if (!isPV && !check) {
        const int eval = evaluate();
        // Near the leaves a large lead is trusted without searching: at depth 2 it must be 240
        // above beta.
        if (depth <= 3 && std::abs(beta) < mateBound && eval - 120 * depth >= beta)
            return eval;
        // If passing the turn still keeps the score at beta, a real move should too. That
        // reasoning fails where having to move is a burden, common in pawn endings, hence the test
        // for pieces. The reply gets allowNull false, so two passes never follow each other.
        if (depth >= 3 && allowNull && eval >= beta && sideHasPieces(m_side)) {
            makeNullMove();
            const int score = -alphaBeta(depth - 3 - (depth >= 6 ? 1 : 0), -beta, -beta + 1, ply + 1, false);
            unmakeNullMove();
            if (m_stopped)
                return 0;
            // A mate found after a pass is not proven for real play, so only beta is claimed.
            if (score >= beta)
                return score < mateBound ? score : beta;
        }
    }

    MoveCodeList& moves = m_plyLists[ply].moves;
    auto& scores = m_plyLists[ply].scores;
    generateMoves(moves, false);
    for (int i = 0; i < moves.size; ++i)
        scores[i] = scoreMove(moves[i], ttMove, ply);

    int bestScore = -infinity;
    std::int32_t bestMove = 0;
    int legal = 0;
    for (int k = 0; k < moves.size; ++k) {
        pickNext(moves, scores, k);
        const std::int32_t m = moves[k];
        if (ply == 0 && std::find(m_excludedRootMoves.begin(), m_excludedRootMoves.end(), m) != m_excludedRootMoves.end())
            continue;
        // A refused move is not unmade here, so makeMove must itself leave the board unchanged
        // when it returns false.
        if (!makeMove(m))
            continue;
        ++legal;
        const bool quiet = (m & (captureFlag | enPassantFlag)) == 0 && promotion(m) == 0;
        int score;
        if (legal == 1) {
            score = -alphaBeta(depth - 1, -beta, -alpha, ply + 1, true);
        } else {
            int reduction = 0;
            // Late quiet moves are searched less deeply: moves 4 to 8 lose one ply and later ones
            // two, each one less in a PV node. After makeMove, inCheck() asks about the opponent,
            // so checking moves keep full depth.
            if (quiet && depth >= 3 && legal >= 4 && !check && !inCheck())
                reduction = 2 - (isPV ? 1 : 0) - (legal < 9 ? 1 : 0);
            // Later moves only have to be shown no better than alpha, which a window of width 1
            // does cheaply. One that beats alpha is repeated at full depth if it was reduced, then
            // with the full window if it also stays below beta.
            score = -alphaBeta(depth - 1 - reduction, -alpha - 1, -alpha, ply + 1, true);
            if (score > alpha && reduction > 0)
                score = -alphaBeta(depth - 1, -alpha - 1, -alpha, ply + 1, true);
            if (score > alpha && score < beta)
                score = -alphaBeta(depth - 1, -beta, -alpha, ply + 1, true);
        }
        unmakeMove();
        if (m_stopped)
            return 0;

        if (score > bestScore) {
            bestScore = score;
            bestMove = m;
            if (score > alpha) {
                updatePV(ply, m);
                if (score >= beta) {
                    if (quiet) {
                        // Without this test the same move could fill both slots.
                        if (m_killers[ply * 2] != m) {
                            m_killers[ply * 2 + 1] = m_killers[ply * 2];
                            m_killers[ply * 2] = m;
                        }
                        std::int32_t& history = m_historyScores[from(m) * 64 + to(m)];
                        // The cap keeps history scores below the killer band in scoreMove.
                        history = std::min(history + depth * depth, 400'000);
                    }
                    break;
                }
                alpha = score;
            }
        }
    }

    if (legal == 0) {
        if (ply > 0)
            return check ? ply - mateScore : 0;
        // Tells iterativeDeepening that the excluded moves were all there were, which is neither
        // mate nor stalemate.
        if (m_excludedRootMoves.size > 0)
            return -infinity;
        return check ? -mateScore : 0;
    }

    // A root search with excluded moves has not seen the best ones, so its result must not enter
    // the table.
    if (ply > 0 || m_excludedRootMoves.size == 0) {
        int stored = bestScore;
        if (stored > mateBound)
            stored += ply;
        else if (stored < -mateBound)
            stored -= ply;
        stored = std::clamp(stored, -32768, 32767);
        entry.key = m_hash;
        entry.move = bestMove;
        entry.score = static_cast<std::int16_t>(stored);
        entry.depth = static_cast<std::int8_t>(std::min(depth, 127));
        entry.bound = static_cast<std::int8_t>(bestScore >= beta ? 1 : bestScore <= alphaAtEntry ? 2 : 0);
    }
    return bestScore;
}

int Searcher::quiescence(int alpha, int beta, int ply)
{
    m_pvLength[ply] = ply;
    if (m_nodes % nodeCheckInterval == 0)
        checkTime();
    if (m_stopped)
        return 0;
    ++m_nodes;
    return quiescenceNode(alpha, beta, ply);
}

int Searcher::quiescenceNode(int alpha, int beta, int ply)
{
    if (ply >= maxPly)
        return evaluate();

    const bool check = inCheck();
    int bestScore;
    MoveCodeList& moves = m_plyLists[ply].moves;
    auto& scores = m_plyLists[ply].scores;
    if (check) {
        bestScore = -infinity;
        generateMoves(moves, false);
    } else {
        // Outside check the side may decline the moves tried here, so the static score is a floor
        // for the result. In check there is no such choice, and all replies are generated.
        const int standPat = evaluate();
        if (standPat >= beta)
            return standPat;
        alpha = std::max(alpha, standPat);
        bestScore = standPat;
        generateMoves(moves, true);
    }
    if (moves.size == 0)
        return check ? ply - mateScore : bestScore;

    for (int i = 0; i < moves.size; ++i)
        scores[i] = scoreMove(moves[i], 0, ply);
    int legal = 0;
    for (int k = 0; k < moves.size; ++k) {
        pickNext(moves, scores, k);
        const std::int32_t m = moves[k];
        if (!makeMove(m))
            continue;
        ++legal;
        const int score = -quiescence(-beta, -alpha, ply + 1);
        unmakeMove();
        if (m_stopped)
            return 0;
        if (score > bestScore) {
            bestScore = score;
            if (score > alpha) {
                updatePV(ply, m);
                alpha = score;
                if (score >= beta)
                    break;
            }
        }
    }
    // Outside check only part of the moves were generated, so finding none legal does not prove
    // stalemate.
    if (legal == 0 && check)
        return ply - mateScore;
    return bestScore;
}

// Returns the best move of the last accepted depth, or 0 if there is no legal move. Expects the
// position to be set up already.
std::int32_t Searcher::iterativeDeepening(const Limits& limits, int multiPV, std::shared_ptr<StopFlag> stop,
                                          const Report& report)
{
    m_stopFlag = std::move(stop);
    m_stopped = false;
    m_nodes = 0;
    m_nodeLimit = limits.maxNodes;
    const std::int64_t start = nowNs();
    m_hardDeadline.reset();
    std::optional<std::int64_t> softDeadline;
    if (limits.hardMs)
        m_hardDeadline = deadlineAfter(start, *limits.hardMs);
    if (limits.softMs)
        softDeadline = deadlineAfter(start, *limits.softMs);

    std::fill(m_historyScores.get(), m_historyScores.get() + 64 * 64, 0);
    m_killers.fill(0);
    m_excludedRootMoves.size = 0;

    MoveCodeList rootMoves;
    legalMoves(rootMoves);
    if (rootMoves.size == 0)
        return 0;
    // A fallback in case the search is stopped before depth 1 gives a line.
    std::int32_t best = rootMoves[0];

    const int lines = multiPV < 2 ? 1 : std::min(multiPV, rootMoves.size);
    const int maxDepth = std::max(limits.maxDepth, 1);
    const bool singleReply = rootMoves.size == 1 && limits.hardMs.has_value();

    std::vector<Line> results;
    results.reserve(static_cast<std::size_t>(lines));
    for (int depth = 1;; ++depth) {
        m_excludedRootMoves.size = 0;
        results.clear();
        for (int i = 0; i < lines; ++i) {
            const int score = alphaBeta(depth, -infinity, infinity, 0, false);
            if (m_stopped || score == -infinity || m_pvLength[0] == 0)
                break;
            Line line;
            line.depth = depth;
            line.score = score;
            line.moves.assign(m_pvTable.get(), m_pvTable.get() + m_pvLength[0]);
            results.push_back(std::move(line));
            // Excluding the move makes the next pass find the next best line.
            m_excludedRootMoves.push(results.back().moves.front());
        }
        m_excludedRootMoves.size = 0;

        // From depth 2 on, an incomplete set of lines is dropped and the previous depth's move
        // stands. At depth 1 a partial set is still better than the fallback.
        if (results.empty() || (m_stopped && static_cast<int>(results.size()) < lines && depth >= 2))
            break;
        best = results.front().moves.front();

        const std::int64_t elapsed = std::max<std::int64_t>(nowNs() - start, 1);
        for (std::size_t i = 0; i < results.size(); ++i) {
            results[i].multipv = static_cast<int>(i) + 1;
            results[i].nodes = m_nodes;
            results[i].nps = nodesPerSecond(m_nodes, elapsed);
            if (report)
                report(results[i]);
        }

        const int topScore = results.front().score;
        if (m_stopped)
            break;
        // A score of mateScore - 5 is a mate at ply 5; once depth 6 is done, searching on is not
        // worthwhile.
        if (std::abs(topScore) > mateBound && mateScore - std::abs(topScore) < depth)
            break;
        if (singleReply)
            break;
        // The soft limit is tested only between depths, while the hard one can interrupt a depth.
        if (softDeadline && nowNs() > *softDeadline)
            break;
        if (depth >= maxDepth)
            break;
    }
    return best;
}

} // namespace tolvera
