#pragma once

#include "app/play/coach_feedback.h"
#include "app/rules/coach_profile.h"
#include "app/play/position_evaluator.h"

#include <QObject>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolvera {

struct CoachMessage {
    QUuid id;
    QString text;
    CoachTone tone = CoachTone::info;
    // The game's number of moves when the message was made; 0 for the greeting and the encouragement.
    int ply = 0;
    bool offersTakeback = false;

    friend bool operator==(const CoachMessage&, const CoachMessage&) = default;
};

// The live coach of one coach game: greets, rates the user's moves, gives hints and closes the
// game. Its engine work runs as one queue, one step after the other, so evaluations never overlap
// and comments come in move order. Main thread only. Steps still queued when the coach is
// destroyed are dropped.
class CoachSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The game screen creates its coach")

    // Each message as {id, text, tone (0 praise, 1 info, 2 warning, 3 hint), ply, offersTakeback}.
    Q_PROPERTY(QVariantList messages READ messageList NOTIFY messagesChanged)
    Q_PROPERTY(int hintFrom READ hintFrom NOTIFY hintMoveChanged)
    Q_PROPERTY(int hintTo READ hintTo NOTIFY hintMoveChanged)
    Q_PROPERTY(bool isThinking READ isThinking NOTIFY isThinkingChanged)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    static constexpr int evaluationDepth = 12;
    using Step = std::function<QCoro::Task<void>()>;

    // The evaluator must outlive the coach.
    CoachSession(CoachProfile profile, PositionEvaluator& evaluator, QObject* parent = nullptr);

    [[nodiscard]] const CoachProfile& profile() const { return m_profile; }
    [[nodiscard]] const std::vector<CoachMessage>& messages() const { return m_messages; }
    [[nodiscard]] std::optional<Move> hintMove() const { return m_hintMove; }
    [[nodiscard]] bool isThinking() const { return m_isThinking; }
    [[nodiscard]] int userMoves() const { return m_userMoves; }
    [[nodiscard]] QString name() const { return m_profile.name; }
    [[nodiscard]] QString title() const { return m_profile.title; }
    // Nothing queued and nothing running.
    [[nodiscard]] bool isIdle() const { return !m_draining; }

    // Appends a step to the queue; it starts once every earlier step has finished.
    void enqueue(Step step);
    // Right after each user move, with the game after it: clears the hint and queues its review.
    void userMoved(const Game& game);
    // After the user's move has been taken back.
    void didTakeBack();
    // Once, when the game is over.
    void gameEnded(std::optional<GameResult> result, PieceColor userColor, int ply);

    // Steps, to be queued.
    QCoro::Task<void> prefetch(Game game);
    QCoro::Task<void> requestHint(Game game);
    QCoro::Task<void> reviewMove(Game before, Game after, int userMoves);

signals:
    void messagesChanged();
    void hintMoveChanged();
    void isThinkingChanged();

private:
    [[nodiscard]] QVariantList messageList() const;
    [[nodiscard]] int hintFrom() const { return m_hintMove ? m_hintMove->from.index() : -1; }
    [[nodiscard]] int hintTo() const { return m_hintMove ? m_hintMove->to.index() : -1; }
    void setHintMove(std::optional<Move> move);
    void setThinking(bool thinking);
    void append(QString text, CoachTone tone, int ply, bool offersTakeback);
    QCoro::Task<void> drain();
    QCoro::Task<std::optional<PositionEvaluation>> evaluation(Game game);

    CoachProfile m_profile;
    PositionEvaluator* m_evaluator;
    std::vector<CoachMessage> m_messages;
    std::optional<Move> m_hintMove;
    bool m_isThinking = false;
    std::unordered_map<std::string, PositionEvaluation> m_cache;
    std::deque<Step> m_queue;
    bool m_draining = false;
    int m_userMoves = 0;
};

} // namespace tolvera
