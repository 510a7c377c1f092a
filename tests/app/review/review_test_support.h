/*
 * Gives the review tests a source they control and one game with fixed verdicts. FakeReviewSource
 * counts each request and suspends it until the test calls the matching answer function, which
 * stores the result, emits a signal and runs the event loop so that the waiting side has moved on
 * when the call returns. The builders below replay a game from SAN and attach verdicts ply by ply.
 * Many expected numbers in the tests come straight from that table, so a changed entry is felt in
 * several of them.
 */
#pragma once

#include "app/review/review_source.h"
#include "core/game.h"
#include "engine/review_summary.h"

#include <QCoreApplication>
#include <QCoroSignal>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace tolvera::test {

// A review source whose answers the test hands over when it likes.
class FakeReviewSource final : public ReviewSource {
    Q_OBJECT
public:
    // Raised by the calls themselves, so a test can tell a request that was never made from one
    // that was made and not answered.
    int reviews = 0;
    int evaluations = 0;
    int cancels = 0;
    bool lastForce = false;
    std::optional<Game> lastEvaluated;
    // Handed out as they are. Setting the progress tells nobody; a test that wants it shown emits
    // the source's progress signal itself.
    std::optional<double> progress;
    std::optional<QString> reason;

    // A QCoro task runs at once up to its first suspension, so the count and lastForce are set
    // when the call returns. The result is read only after the signal, and requests waiting
    // together all get the same one.
    QCoro::Task<std::optional<GameReview>> review(Game, int, bool force) override
    {
        ++reviews;
        lastForce = force;
        co_await qCoro(this, &FakeReviewSource::reviewAnswered);
        co_return m_review;
    }
    QCoro::Task<std::optional<PositionEvaluation>> evaluate(Game game, int) override
    {
        ++evaluations;
        lastEvaluated = std::move(game);
        co_await qCoro(this, &FakeReviewSource::evaluationAnswered);
        co_return m_evaluation;
    }
    // Only counts. A waiting request stays open, which lets a test answer it after the cancel.
    void cancelReviews() override { ++cancels; }
    [[nodiscard]] std::optional<double> reviewProgress() const override { return progress; }
    [[nodiscard]] std::optional<QString> unavailableReason() const override { return reason; }

    void answerReview(std::optional<GameReview> review)
    {
        // Stored before the signal, because the coroutine reads it on resuming. The signal is not
        // remembered: a request made later waits for the next answer.
        m_review = std::move(review);
        emit reviewAnswered();
        QCoreApplication::processEvents(); // the awaiting coroutine resumes from a queued call
    }
    void answerEvaluation(std::optional<PositionEvaluation> evaluation)
    {
        m_evaluation = std::move(evaluation);
        emit evaluationAnswered();
        QCoreApplication::processEvents();
    }

signals:
    void reviewAnswered();
    void evaluationAnswered();

private:
    std::optional<GameReview> m_review;
    std::optional<PositionEvaluation> m_evaluation;
};

// Each SAN is read in the position left by those before it, so the list must be legal from the
// first move on.
inline Game gameFromSan(std::initializer_list<std::string_view> sans)
{
    Game game;
    for (const auto san : sans)
        game.playSan(san);
    return game;
}

// 1.e4 e5 2.Nf3 f6 3.Nxe5 fxe5 4.Qh5+ g6 5.Qxe5+ Qe7 6.Qxh8, with verdicts chosen for the tests.
inline Game fixtureGame()
{
    return gameFromSan({"e4", "e5", "Nf3", "f6", "Nxe5", "fxe5", "Qh5+", "g6", "Qxe5+", "Qe7", "Qxh8"});
}

// The game's move at `ply` as a review holds it, before any verdict.
inline ReviewedMove reviewedMove(const Game& game, std::size_t ply)
{
    // The ply must lie within the game. White has the even plies, which holds because these games
    // begin at the normal starting position.
    ReviewedMove move;
    move.ply = int(ply);
    move.move = game.moves()[ply];
    move.san = game.sanMoves()[ply];
    move.color = ply % 2 == 0 ? PieceColor::white : PieceColor::black;
    move.accuracy = 90;
    return move;
}

// Every move of the game the engine's own choice, an even game throughout.
inline GameReview plainReview(const Game& game)
{
    // For tests that care about the length of a game and not about its verdicts.
    std::vector<ReviewedMove> moves;
    for (std::size_t i = 0; i < game.moves().size(); ++i) {
        ReviewedMove move = reviewedMove(game, i);
        move.classification = MoveClassification::best;
        move.whiteScoreAfter = EngineScore::makeCentipawns(20);
        move.winBefore = 50;
        move.phase = GamePhase::opening;
        moves.push_back(move);
    }
    return GameReview(std::move(moves), EngineScore::makeCentipawns(20), std::nullopt);
}

inline GameReview fixtureReview()
{
    const Game game = fixtureGame();
    struct Verdict {
        MoveClassification classification;
        const char* best;
        const char* bestSan;
        int whiteCentipawns;
    };
    using C = MoveClassification;
    // The position in the table is the ply, so it needs an entry for each of the eleven moves. A
    // null best move means that there is none to practise, as for the miss at ply 9; at plies 6
    // and 7 it is the played move itself.
    const Verdict verdicts[] = {
        {C::book, nullptr, nullptr, 30},     {C::book, nullptr, nullptr, 25},
        {C::book, nullptr, nullptr, 30},     {C::mistake, "b8c6", "Nc6", 150},
        {C::great, nullptr, nullptr, 160},   {C::blunder, "d8e7", "Qe7", 600},
        {C::best, "d1h5", "Qh5+", 590},     {C::best, "g7g6", "g6", 600},
        {C::brilliant, nullptr, nullptr, 650}, {C::miss, nullptr, nullptr, 700},
        {C::mistake, "e5c7", "Qxc7", 500},
    };
    std::vector<ReviewedMove> moves;
    for (std::size_t i = 0; i < game.moves().size(); ++i) {
        ReviewedMove move = reviewedMove(game, i);
        move.classification = verdicts[i].classification;
        if (verdicts[i].best) {
            move.bestMove = Move::fromUci(verdicts[i].best);
            move.bestSAN = verdicts[i].bestSan;
        }
        move.whiteScoreAfter = EngineScore::makeCentipawns(verdicts[i].whiteCentipawns);
        // The chance of winning before each move, in percent, against which a practised move is
        // measured.
        move.winBefore = 60;
        move.phase = i < 6 ? GamePhase::opening : GamePhase::middlegame;
        moves.push_back(move);
    }
    // Differs from the opening of the whole review on purpose of telling the two apart: C20 here,
    // C40 there.
    moves[0].opening = Opening{"C20", "King's Pawn Game", "e4"};
    GameReview review(std::move(moves), EngineScore::makeCentipawns(20), Opening{"C40", "Damiano Defense", "e4 e5 Nf3 f6"});
    // Keyed by ply: 8 is Qxe5+, the move the table calls brilliant.
    review.brilliance[8] = BrillianceNote{"practical", 1, {{"mate", 3}, {"only", std::nullopt}},
                                          EngineScore::makeCentipawns(135), std::nullopt, "Qxe5+ Qe7", 18, 80};
    return review;
}

} // namespace tolvera::test
