#pragma once

#include "board/board_model.h"
#include "content/puzzle.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tolvera {

class BoardSounds;
class Clock;
class ClockTimer;

// What the status line says.
struct PuzzleMessage {
    enum class Kind { yourTurn, hint, keepGoing, wrong, solved, revealed };
    Kind kind = Kind::yourTurn;
    PieceColor solver = PieceColor::white; // yourTurn only
    bool showsTarget = false;              // hint only

    static PuzzleMessage yourTurn(PieceColor solver) { return {Kind::yourTurn, solver, false}; }
    static PuzzleMessage hint(bool showsTarget) { return {Kind::hint, PieceColor::white, showsTarget}; }
    static PuzzleMessage of(Kind kind) { return {kind, PieceColor::white, false}; }
    bool operator==(const PuzzleMessage&) const = default;
};

// Solves one puzzle at a time on its own board: the opponent's opening move after a pause, the
// learner's moves judged by the run, the replies, two-step hints, the revealed solution, and one
// report per puzzle to the owner. Main thread only; every wait runs on the injected Clock.
class PuzzleSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A puzzle session belongs to the screen that solves with it")

    Q_PROPERTY(tolvera::BoardModel* model READ model CONSTANT)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool hasRun READ hasRun NOTIFY runChanged)
    Q_PROPERTY(QList<int> hintSquares READ hintSquareIndexes NOTIFY hintSquaresChanged)
    Q_PROPERTY(qint64 wrongCount READ wrongCount NOTIFY wrongCountChanged)
    Q_PROPERTY(bool hasSolutionArrow READ hasSolutionArrow NOTIFY solutionArrowChanged)
    Q_PROPERTY(int solutionFrom READ solutionFrom NOTIFY solutionArrowChanged)
    Q_PROPERTY(int solutionTo READ solutionTo NOTIFY solutionArrowChanged)
    // The status line: style is "preparing", "yourTurn", "hint", "keepGoing", "wrong", "solved" or
    // "revealed"; the disc of yourTurn is white when solverIsWhite.
    Q_PROPERTY(QString statusStyle READ statusStyle NOTIFY messageChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY messageChanged)
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY messageChanged)
    Q_PROPERTY(bool solverIsWhite READ solverIsWhite NOTIFY messageChanged)
    // The action buttons.
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY phaseChanged)
    Q_PROPERTY(bool actionsEnabled READ actionsEnabled NOTIFY phaseChanged)
    Q_PROPERTY(bool canHint READ canHint NOTIFY canHintChanged)
    Q_PROPERTY(QString hintTitle READ hintTitle NOTIFY hintSquaresChanged)
    Q_PROPERTY(QString hintSymbol READ hintSymbol NOTIFY hintSquaresChanged)
    // The solution moves once revealed, else empty.
    Q_PROPERTY(QString solutionText READ solutionText NOTIFY phaseChanged)
    // The loaded puzzle, for the information block.
    Q_PROPERTY(QString puzzleTitle READ puzzleTitle NOTIFY runChanged)
    Q_PROPERTY(QString puzzleId READ puzzleId NOTIFY runChanged)
    Q_PROPERTY(QString movesToFindText READ movesToFindText NOTIFY runChanged)

public:
    enum class Phase { idle, settingUp, solving, solved, revealed };
    Q_ENUM(Phase)

    using Finished = std::function<void(const PuzzleRun& run, bool solved)>;

    static constexpr int setupDelayMs = 650;
    static constexpr int replyDelayMs = 450;
    static constexpr double greatDelay = 0.15;

    // sounds may be null (silent): it also receives the board's events.
    PuzzleSession(Clock& clock, std::shared_ptr<BoardSounds> sounds, QObject* parent = nullptr);
    ~PuzzleSession() override;

    [[nodiscard]] BoardModel* model() const { return m_model; }
    [[nodiscard]] const std::optional<PuzzleRun>& run() const { return m_run; }
    [[nodiscard]] bool hasRun() const { return m_run.has_value(); }
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const std::optional<PuzzleMessage>& message() const { return m_message; }
    [[nodiscard]] const QList<Square>& hintSquares() const { return m_hintSquares; }
    [[nodiscard]] qint64 wrongCount() const { return m_wrongCount; }
    [[nodiscard]] std::optional<Move> solutionArrow() const { return m_solutionArrow; }
    // A set-up move or reply waits on the clock (or was put aside while the view was away).
    [[nodiscard]] bool hasPendingStep() const;

    void setOnFinished(Finished onFinished) { m_onFinished = std::move(onFinished); }

    // Starts a puzzle; one that cannot be played leaves everything but the phase (idle) as it was.
    void load(const Puzzle& puzzle);
    // The board's move filter and move hook.
    bool submitMove(const Move& move);
    void moveDidPlay();

    Q_INVOKABLE void hint();
    // Gives the puzzle up. A reply still waiting is played first, so the arrow fits the board.
    Q_INVOKABLE void revealSolution();
    // Drops the pending step for good.
    Q_INVOKABLE void cancelPendingStep();
    // The solving view went away: the pending step waits for it instead of being lost, so a puzzle
    // left during its set-up (or before a reply) goes on when the view comes back.
    Q_INVOKABLE void viewDisappeared();
    Q_INVOKABLE void viewAppeared();

    // The board's sideways shake after a wrong move, at animated value t (wrongCount as it runs).
    Q_INVOKABLE static double shakeOffset(double travel, double shakes, double t);
    // The side of the board in the wide column: as large as fits under the status line, never below 240.
    Q_INVOKABLE static double boardSide(double availableWidth, double availableHeight);

    [[nodiscard]] QList<int> hintSquareIndexes() const;
    [[nodiscard]] bool hasSolutionArrow() const { return m_solutionArrow.has_value(); }
    [[nodiscard]] int solutionFrom() const { return m_solutionArrow ? m_solutionArrow->from.index() : -1; }
    [[nodiscard]] int solutionTo() const { return m_solutionArrow ? m_solutionArrow->to.index() : -1; }
    [[nodiscard]] QString statusStyle() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString statusSymbol() const;
    [[nodiscard]] bool solverIsWhite() const;
    [[nodiscard]] bool isFinished() const { return m_phase == Phase::solved || m_phase == Phase::revealed; }
    [[nodiscard]] bool actionsEnabled() const { return m_phase == Phase::solving; }
    [[nodiscard]] bool canHint() const { return actionsEnabled() && m_hintSquares.size() < 2; }
    [[nodiscard]] QString hintTitle() const;
    [[nodiscard]] QString hintSymbol() const;
    [[nodiscard]] QString solutionText() const;
    [[nodiscard]] QString puzzleTitle() const;
    [[nodiscard]] QString puzzleId() const;
    [[nodiscard]] QString movesToFindText() const;

signals:
    void runChanged();
    void phaseChanged();
    void messageChanged();
    void hintSquaresChanged();
    // The phase and the hints used both decide it.
    void canHintChanged();
    void wrongCountChanged();
    void solutionArrowChanged();

private:
    enum class Step { none, setup, reply };

    void setPhase(Phase phase);
    void setMessage(std::optional<PuzzleMessage> message);
    void setHintSquares(QList<Square> squares);
    void setSolutionArrow(std::optional<Move> arrow);
    void setRun(PuzzleRun run);
    void schedule(Step step);
    void runStep();
    void playSetupMove();
    void playReply();
    void applyQuietly(const Move& move);
    void finish(bool solved);

    std::shared_ptr<BoardSounds> m_sounds;
    BoardModel* m_model;
    ClockTimer* m_timer;
    std::optional<PuzzleRun> m_run;
    Phase m_phase = Phase::idle;
    std::optional<PuzzleMessage> m_message;
    QList<Square> m_hintSquares;
    qint64 m_wrongCount = 0;
    std::optional<Move> m_solutionArrow;
    Finished m_onFinished;
    PieceColor m_solver = PieceColor::white;
    std::optional<Move> m_pendingReply; // judged correct, not yet handed to the reply step
    std::optional<Move> m_replyToPlay;  // the reply step's move
    bool m_justSolved = false;
    bool m_reported = false;
    Step m_step = Step::none;
    Step m_suspended = Step::none;
};

} // namespace tolvera
