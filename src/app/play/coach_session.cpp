/*
 * Runs the live coach: a user move becomes a queued review step that evaluates the position before
 * and after it, classifies the move and appends a comment. Steps are coroutines awaited one at a
 * time by a single drain loop, and they share a cache of evaluations. Since the coach can be
 * destroyed during an await, code that resumes checks a QPointer before touching members. The
 * takeback and closing messages skip the queue and are appended at once.
 */
#include "app/play/coach_session.h"

#include "common/language.h"
#include "engine/game_reviewer.h"

#include <QPointer>
#include <QVariantMap>

namespace tolvera {

CoachSession::CoachSession(CoachProfile profile, PositionEvaluator& evaluator, QObject* parent)
    : QObject(parent), m_profile(std::move(profile)), m_evaluator(&evaluator)
{
    // Pushed directly rather than through append, as nothing can be connected to the signal during
    // construction.
    m_messages.push_back({QUuid::createUuid(), m_profile.intro, CoachTone::info, 0, false});
}

QVariantList CoachSession::messageList() const
{
    QVariantList list;
    for (const auto& m : m_messages)
        list.append(QVariantMap{{"id", m.id.toString(QUuid::WithoutBraces)},
                                {"text", m.text},
                                {"tone", int(m.tone)},
                                {"ply", m.ply},
                                {"offersTakeback", m.offersTakeback}});
    return list;
}

void CoachSession::setHintMove(std::optional<Move> move)
{
    // Setting the same value again emits nothing, so bindings are not woken needlessly.
    if (m_hintMove == move)
        return;
    m_hintMove = move;
    emit hintMoveChanged();
}

void CoachSession::setThinking(bool thinking)
{
    if (m_isThinking == thinking)
        return;
    m_isThinking = thinking;
    emit isThinkingChanged();
}

void CoachSession::append(QString text, CoachTone tone, int ply, bool offersTakeback)
{
    m_messages.push_back({QUuid::createUuid(), std::move(text), tone, ply, offersTakeback});
    emit messagesChanged();
}

void CoachSession::enqueue(Step step)
{
    m_queue.push_back(std::move(step));
    // Only one drain loop may run. If one is active it will reach the new step by itself;
    // otherwise the step starts now, inside this call, and runs until it first suspends.
    if (!m_draining)
        drain();
}

QCoro::Task<void> CoachSession::drain()
{
    QPointer self(this);
    m_draining = true;
    while (!m_queue.empty()) {
        // Moved into the coroutine's frame so the callable and its captures stay alive while it is
        // awaited, even as new steps are pushed onto the queue.
        Step step = std::move(m_queue.front());
        m_queue.pop_front();
        co_await step();
        // Once the coach is gone the queue is gone too, so the loop must leave without clearing
        // the flag.
        if (!self)
            co_return;
    }
    m_draining = false;
}

QCoro::Task<std::optional<PositionEvaluation>> CoachSession::evaluation(Game game)
{
    // Keyed by the full FEN, so the same board with different move counters is a separate entry.
    std::string key = game.position().fen();
    if (const auto it = m_cache.find(key); it != m_cache.end())
        co_return it->second;
    QPointer self(this);
    PositionEvaluator& evaluator = *m_evaluator;
    std::optional<PositionEvaluation> result = co_await evaluator.evaluate(game, evaluationDepth);
    // Failures are not cached, so a later request for the same position asks the evaluator again.
    if (self && result)
        m_cache.emplace(std::move(key), *result);
    co_return result;
}

void CoachSession::userMoved(const Game& game)
{
    setHintMove(std::nullopt);
    // The count goes up here and is not lowered by a takeback, so a replayed move counts as a new
    // one. The step captures the number now because further moves may come before it runs.
    const int n = ++m_userMoves;
    Game before(game.startingPosition());
    try {
        // Replays all moves but the last to get the position the user faced. Writing i + 1 < size
        // avoids the unsigned wrap that size - 1 would give on an empty list.
        for (std::size_t i = 0; i + 1 < game.moves().size(); ++i)
            before.play(game.moves()[i]);
    } catch (const GameError&) {
    }
    enqueue([this, before, after = game, n] { return reviewMove(before, after, n); });
}

QCoro::Task<void> CoachSession::prefetch(Game game)
{
    co_await evaluation(std::move(game));
}

QCoro::Task<void> CoachSession::reviewMove(Game before, Game after, int userMoves)
{
    QPointer self(this);
    setThinking(true);
    // Immediate when an earlier prefetch has already cached this position.
    const auto first = co_await evaluation(before);
    if (!self)
        co_return;
    // If either evaluation is missing the move gets no comment, but the thinking state is still
    // cleared below.
    if (first) {
        const auto second = co_await evaluation(after);
        if (!self)
            co_return;
        if (second) {
            if (const auto reviewed = GameReviewer::reviewLastMove(after, *first, *second)) {
                std::optional<QString> bestSAN;
                // The best move is named only when it differs from the one played; otherwise the
                // coach would suggest the user's own move.
                if (reviewed->bestSAN && !(reviewed->bestMove && *reviewed->bestMove == reviewed->move))
                    bestSAN = qstr(*reviewed->bestSAN);
                if (auto comment = CoachFeedback::message(reviewed->classification, bestSAN, m_profile.minSeverity,
                                                          userMoves))
                    append(comment->text, comment->tone, int(after.moves().size()), comment->offersTakeback);
            }
        }
    }
    setThinking(false);
}

QCoro::Task<void> CoachSession::requestHint(Game game)
{
    QPointer self(this);
    setThinking(true);
    const auto result = co_await evaluation(game);
    if (!self)
        co_return;
    const Position& position = game.position();
    // The move is checked against this game's position before it is highlighted or written in
    // notation; without a legal one no hint appears.
    if (result && result->bestMove && position.isLegal(*result->bestMove)) {
        setHintMove(result->bestMove);
        append(qtr("Maslahat: {0} yurishini ko'rib chiqing.", qstr(position.san(*result->bestMove))), CoachTone::hint,
               int(game.moves().size()), false);
    }
    setThinking(false);
}

void CoachSession::didTakeBack()
{
    setHintMove(std::nullopt);
    append(qtr("Yaxshi, qayta urinib ko'ring!"), CoachTone::info, 0, false);
}

void CoachSession::gameEnded(std::optional<GameResult> result, PieceColor userColor, int ply)
{
    // A hint left on the board would point at a move that can no longer be played.
    setHintMove(std::nullopt);
    append(CoachFeedback::gameOverMessage(result, userColor), CoachTone::info, ply, false);
}

} // namespace tolvera

#include "moc_coach_session.cpp"
