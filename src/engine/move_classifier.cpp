/*
 * Judges each move of a game by comparing the evaluation before it with the one after it.
 * Evaluations are seen from the side to move, so the score after a move is negated to get the
 * mover's view. The drop in win percent decides most classes, while book, forced and brilliant
 * moves are tested first and the order of those tests matters. Previous results are consulted too,
 * so moves must be handled in game order.
 */
#include "engine/move_classifier.h"

#include "core/game.h"

#include <algorithm>
#include <cmath>

namespace tolvera {

namespace {

// Brings mates and centipawns onto one scale: 1500 becomes 1000 and a mate for the side becomes
// 1000. Mate 0 gives -1000, since the side to move is then already mated.
std::int64_t clipped(const EngineScore& score)
{
    if (score.isMate())
        return score.value > 0 ? 1000 : -1000;
    return std::clamp<std::int64_t>(score.value, -1000, 1000);
}

// Adds up both sides' pieces without pawns and kings, so the phase depends on the pieces left and
// not on who is ahead.
int pieceSum(const Position& position)
{
    int sum = 0;
    for (const Square s : Square::all()) {
        const auto piece = position.piece(s);
        if (piece && piece->kind != PieceKind::pawn && piece->kind != PieceKind::king)
            sum += value(piece->kind);
    }
    return sum;
}

bool isMiss(MoveClassification c)
{
    return c == MoveClassification::mistake || c == MoveClassification::blunder || c == MoveClassification::miss;
}

} // namespace

std::optional<PositionEvaluation> PositionEvaluation::terminal(const Position& position)
{
    if (position.isCheckmate())
        return PositionEvaluation{EngineScore::makeMate(0), std::nullopt, std::nullopt, {}};
    if (position.isStalemate() || position.isInsufficientMaterial())
        return PositionEvaluation{EngineScore::makeCentipawns(0), std::nullopt, std::nullopt, {}};
    return std::nullopt;
}

// The endgame test comes first, so even a book move counts as endgame once the sum is below 27.
// Ply counts from zero: 20 is reached after ten moves by each side.
GamePhase gamePhaseOf(const Position& before, int ply, bool isBook)
{
    const int sum = pieceSum(before);
    if (sum < 27)
        return GamePhase::endgame;
    if (isBook)
        return GamePhase::opening;
    if (ply >= 20 || sum < 52)
        return GamePhase::middlegame;
    return GamePhase::opening;
}

namespace MoveClassifier {

const Thresholds& Thresholds::standard()
{
    static const Thresholds thresholds;
    return thresholds;
}

double accuracy(double loss)
{
    // A loss of 0 gives about 100 and a loss of 10 about 63.6. For large losses the formula falls
    // below zero, hence the clamp.
    return std::clamp(103.1668 * std::exp(-0.04354 * loss) - 3.1669, 0.0, 100.0);
}

GameReview classify(const Game& game, const std::vector<PositionEvaluation>& given, const Thresholds& t)
{
    const std::vector<Position>& positions = game.positions();
    const std::vector<Move>& moves = game.moves();
    const std::vector<std::string>& sans = game.sanMoves();
    const OpeningBook& book = OpeningBook::shared();

    // A list that does not match the positions belongs to another game: use none of it.
    const std::vector<PositionEvaluation> placeholders(positions.size(), PositionEvaluation::placeholder());
    const std::vector<PositionEvaluation>& evals = given.size() == positions.size() ? given : placeholders;

    std::vector<ReviewedMove> reviewed;
    reviewed.reserve(moves.size());
    // Move d leads from position d to position d + 1, so there must be one more position than
    // moves.
    for (std::size_t d = 0; d < moves.size(); ++d) {
        const Position& p = positions[d];
        const Position& q = positions[d + 1];
        const PositionEvaluation& e = evals[d];
        const PositionEvaluation& f = evals[d + 1];
        const Move& move = moves[d];
        const PieceColor mover = p.sideToMove();

        const EngineScore before = e.best;
        const double winBefore = before.winPercent();
        const bool mates = q.isCheckmate();
        // A mating move is scored as mate in 1 for the mover without using the evaluation of q, so
        // it is rated correctly even against placeholders.
        const EngineScore afterScore = mates ? EngineScore::makeMate(1) : f.best.negated();
        const double winAfter = mates ? 100.0 : afterScore.winPercent();
        const bool isBest = e.bestMove && *e.bestMove == move;
        const bool isBook = book.isBookMove(sans, std::ptrdiff_t(d));
        const GamePhase phase = gamePhaseOf(p, int(d), isBook);
        // Both scores are clipped first, so 1500 falling to 800 costs 200, not 700. A rise costs 0
        // and no move costs more than 1000.
        const std::int64_t cpLoss = std::clamp<std::int64_t>(clipped(before) - clipped(afterScore), 0, 1000);
        const ReviewedMove* previous = d > 0 ? &reviewed.back() : nullptr;
        // The search after the move may like it better than the one before did; such a gain counts
        // as no loss.
        const double loss = std::max(winBefore - winAfter, 0.0);
        const MoveList legal = p.legalMoves();

        std::optional<Opening> opening;
        MoveClassification c = MoveClassification::best;

        // Each test can only rule the move out, and the material search comes late, after the
        // cheaper tests. A move with no alternative or out of check never qualifies.
        const auto brilliant = [&] {
            if (legal.size() <= 1 || p.isInCheck())
                return false;
            if (!e.bestMove)
                return false;
            // Without mate or a finished game, the position after must come with a best move, or
            // its score is not taken as evidence.
            if (!(mates || f.bestMove || PositionEvaluation::terminal(q)))
                return false;
            if (loss > (isBest ? t.brilliantLossBest : t.brilliantLossNear))
                return false;
            if (winAfter < t.brilliantMinWinAfter)
                return false;
            // What the mover had without this move: the second line if the best move was played,
            // otherwise the best move's value. If that is already high enough, the sacrifice was
            // not needed.
            const double alternative = isBest ? e.secondBest.value_or(e.best).winPercent() : winBefore;
            if (!(alternative < t.brilliantMaxAlternative))
                return false;
            // f is seen from the opponent, so a negative mate means that the opponent is being
            // mated.
            const bool deliversMate = f.best.isMate() && f.best.value < 0;
            const int sacrificed = MoveClassifier::sacrificedMaterial(positions, d, move.from, move.to, move.promotion,
                                                                      deliversMate, t.sacrifice);
            if (sacrificed < t.sacrifice)
                return false;
            if (before.isMate())
                return before.value > 0;
            const int m = p.material(mover) - p.material(opposite(mover));
            // Compares the score in pawns with the material balance before the move. With 3
            // sacrificed the limit is -1.5: a side 2 ahead passes at a score of 100 (1 - 2 = -1)
            // but fails at 0 (-2).
            return double(before.value) / 100.0 - double(m) > -0.5 * double(sacrificed);
        };

        if (isBook) {
            c = MoveClassification::book;
            // The opening is looked up from the moves up to and including this one, so d = 2
            // passes three moves.
            opening = book.opening(std::vector<std::string>(sans.begin(), sans.begin() + std::ptrdiff_t(d) + 1));
        } else if (legal.size() == 1) {
            c = MoveClassification::forced;
        } else if (brilliant()) {
            c = MoveClassification::brilliant;
        } else if (isBest) {
            // The move takes a piece on the square the opponent has just moved to. Such an obvious
            // reply stays best and cannot become great.
            const bool recapture = d > 0 && move.to == moves[d - 1].to && p.piece(move.to).has_value();
            if (recapture || !e.secondBest || winBefore >= 97)
                c = MoveClassification::best;
            else
                c = winBefore - e.secondBest->winPercent() >= t.onlyMoveGap ? MoveClassification::great
                                                                            : MoveClassification::best;
        } else if (loss < 0.25) {
            // Not the engine's choice, but too close to it to be told apart.
            c = MoveClassification::best;
        } else if (loss <= t.excellent) {
            c = MoveClassification::excellent;
        } else if (loss <= t.good) {
            c = MoveClassification::good;
        } else if (loss <= t.inaccuracy) {
            c = MoveClassification::inaccuracy;
        } else if (winBefore >= 70 && winAfter < 70 && previous && isMiss(previous->classification)) {
            // The opponent has just erred and the mover lets the advantage go, for example from 85
            // to 60. It stands before mistake and blunder, which would otherwise claim the move.
            c = MoveClassification::miss;
        } else if (loss <= t.mistake) {
            c = MoveClassification::mistake;
        } else {
            c = MoveClassification::blunder;
        }

        ReviewedMove r;
        r.ply = int(d);
        r.move = move;
        r.san = sans[d];
        r.color = mover;
        r.classification = c;
        r.winBefore = winBefore;
        r.winAfter = winAfter;
        r.accuracy = accuracy(loss);
        r.bestMove = e.bestMove;
        // The notation is made only for a move that is legal here, as the evaluation comes from
        // the caller.
        if (e.bestMove && p.isLegal(*e.bestMove))
            r.bestSAN = p.san(*e.bestMove);
        r.whiteScoreAfter = mover == PieceColor::white ? afterScore : afterScore.negated();
        r.opening = std::move(opening);
        r.centipawnLoss = int(cpLoss);
        r.phase = phase;
        reviewed.push_back(std::move(r));
    }

    EngineScore initial = EngineScore::makeCentipawns(0);
    // The first evaluation is from the starting side's view, so it is negated when black moves
    // first.
    if (!evals.empty())
        initial = game.startingPosition().sideToMove() == PieceColor::white ? evals.front().best
                                                                            : evals.front().best.negated();
    return GameReview(std::move(reviewed), initial, book.opening(sans));
}

} // namespace MoveClassifier

} // namespace tolvera
