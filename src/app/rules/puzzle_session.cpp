/*
 * Runs one puzzle on a board: load() shows the starting position, a delayed setup step plays the
 * first move, and the user then solves from there. A user's move is judged in submitMove, which
 * leaves flags for moveDidPlay to act on once the move is on the board. Setup and replies share
 * one timer, with m_step naming the step it is waiting for and m_suspended holding a step parked
 * while the view is away. Solving or revealing ends the puzzle and reports it once per load.
 */
#include "puzzle_session.h"

#include "board/board_model.h"
#include "board/board_sounds.h"
#include "common/clock.h"
#include "common/language.h"
#include "core/errors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolvera {

PuzzleSession::PuzzleSession(Clock& clock, std::shared_ptr<BoardSounds> sounds, QObject* parent)
    : QObject(parent),
      m_sounds(std::move(sounds)),
      m_model(new BoardModel(Game(Position::start()), this)),
      m_timer(clock.createTimer(this))
{
    // One timeout stands for one step; schedule() starts the timer again for the next.
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &PuzzleSession::runStep);
    if (m_sounds)
        m_model->setFeedback(m_sounds);
    // The board is our child, so these never outlive the session.
    m_model->setMoveFilter([this](const Move& move) { return submitMove(move); });
    m_model->setOnMove([this](const Move&, const std::string&) { moveDidPlay(); });
}

// The board is a child object, deleted by the QObject base after this class's members are gone, so
// its callbacks into the session are removed first.
PuzzleSession::~PuzzleSession()
{
    m_model->setMoveFilter({});
    m_model->setOnMove({});
}

// A step parked by viewDisappeared still counts as pending.
bool PuzzleSession::hasPendingStep() const
{
    return m_step != Step::none || m_suspended != Step::none;
}

void PuzzleSession::load(const Puzzle& puzzle)
{
    // Without this, a step scheduled for the previous puzzle could fire on the new one.
    cancelPendingStep();
    auto run = PuzzleRun::start(puzzle);
    const auto solver = puzzle.playerColor();
    std::optional<Position> position;
    try {
        position = Position::fromFen(stdstr(puzzle.fen));
    } catch (const FENError&) {
    }
    if (!run || !solver || !position) {
        setPhase(Phase::idle);
        return;
    }
    setRun(std::move(*run));
    m_solver = *solver;
    m_pendingReply.reset();
    m_replyToPlay.reset();
    m_justSolved = false;
    m_reported = false;
    setHintSquares({});
    setSolutionArrow(std::nullopt);
    setMessage(std::nullopt);
    setPhase(Phase::settingUp);
    // The board stays locked until playSetupMove has put the first move on it.
    m_model->setInteractiveSides({});
    m_model->setOrientation(m_solver);
    m_model->setGame(Game(*position));
    schedule(Step::setup);
}

bool PuzzleSession::submitMove(const Move& move)
{
    if (m_phase != Phase::solving || !m_run)
        return false;
    // The move is tried on a copy and stored through setRun, so that runChanged is emitted. This
    // happens for a wrong move too.
    PuzzleRun run = *m_run;
    const PuzzleRun::Response response = run.submit(move);
    setRun(std::move(run));
    setHintSquares({});
    if (std::holds_alternative<PuzzleRun::Solved>(response)) {
        // Just a flag: the phase, the sound and the report wait for moveDidPlay, when the solving
        // move is on the board.
        m_justSolved = true;
        return true;
    }
    if (const auto* correct = std::get_if<PuzzleRun::Correct>(&response)) {
        // The reply is held back until the user's own move has been played.
        m_pendingReply = correct->reply;
        setMessage(PuzzleMessage::of(PuzzleMessage::Kind::keepGoing));
        return true;
    }
    ++m_wrongCount;
    emit wrongCountChanged();
    setMessage(PuzzleMessage::of(PuzzleMessage::Kind::wrong));
    return false;
}

void PuzzleSession::moveDidPlay()
{
    if (m_justSolved) {
        // m_justSolved stays set until the next load, so the phase check keeps a further move from
        // announcing the solution again.
        if (m_phase != Phase::solving)
            return;
        setPhase(Phase::solved);
        setMessage(PuzzleMessage::of(PuzzleMessage::Kind::solved));
        m_model->setInteractiveSides({});
        if (m_sounds)
            m_sounds->play(SoundEffect::great, greatDelay);
        // Comes last because the owner may load the next puzzle from inside the call, and anything
        // set afterwards would land on that puzzle.
        finish(true);
    } else if (m_pendingReply) {
        // Emptying m_pendingReply keeps the same reply from being scheduled twice; the board is
        // then locked until it has been played.
        m_replyToPlay = std::exchange(m_pendingReply, std::nullopt);
        m_model->setInteractiveSides({});
        schedule(Step::reply);
    }
}

void PuzzleSession::hint()
{
    // Two marked squares are the full hint, so there is nothing more to give.
    if (m_phase != Phase::solving || !m_run || m_hintSquares.size() >= 2)
        return;
    PuzzleRun run = *m_run;
    const auto from = run.useHint();
    if (!from)
        return;
    // The first request marks the square to move from and the second adds the target. A correct or
    // wrong attempt clears the squares, so the next hint starts again with one.
    if (m_hintSquares.isEmpty()) {
        setHintSquares({*from});
        setMessage(PuzzleMessage::hint(false));
    } else {
        setHintSquares({*from, run.expectedMove()->to});
        setMessage(PuzzleMessage::hint(true));
    }
    setRun(std::move(run));
}

void PuzzleSession::revealSolution()
{
    if (m_phase != Phase::solving || !m_run || !m_run->expectedMove())
        return;
    // The run has already played the reply; the board must too, or the arrow would point at a
    // position the board does not show.
    if (m_replyToPlay && (m_step == Step::reply || m_suspended == Step::reply)) {
        // The waiting step is cancelled, parked or not, and its reply played at once, so the timer
        // cannot play it again later.
        m_timer->stop();
        m_step = Step::none;
        m_suspended = Step::none;
        playReply();
    }
    setSolutionArrow(m_run->expectedMove());
    setHintSquares({});
    setPhase(Phase::revealed);
    setMessage(PuzzleMessage::of(PuzzleMessage::Kind::revealed));
    // Must follow playReply, which hands the board back to the side to move.
    m_model->setInteractiveSides({});
    finish(false);
}

void PuzzleSession::cancelPendingStep()
{
    m_timer->stop();
    m_step = Step::none;
    m_suspended = Step::none;
}

void PuzzleSession::viewDisappeared()
{
    if (m_step == Step::none)
        return;
    m_timer->stop();
    // The step is parked rather than dropped, and viewAppeared schedules it again with its full
    // delay, not the remainder.
    m_suspended = std::exchange(m_step, Step::none);
}

void PuzzleSession::viewAppeared()
{
    if (m_suspended == Step::none)
        return;
    schedule(std::exchange(m_suspended, Step::none));
}

double PuzzleSession::shakeOffset(double travel, double shakes, double t)
{
    // Gives as many full sine waves as there are shakes while t runs from 0 to 1, so a whole
    // number of shakes ends back at zero. With travel 8 and 3 shakes, t = 1/12 is the first peak,
    // at 8.
    return travel * std::sin(t * std::numbers::pi * shakes * 2);
}

double PuzzleSession::boardSide(double availableWidth, double availableHeight)
{
    // Height gives up 76 before the smaller side is taken: 800 by 600 gives 524. The floor of 240
    // applies even where the space is smaller, so 300 by 200 gives 240.
    return std::max(240.0, std::min(availableWidth, availableHeight - 76));
}

void PuzzleSession::schedule(Step step)
{
    m_step = step;
    m_timer->start(Millis(step == Step::setup ? setupDelayMs : replyDelayMs));
}

void PuzzleSession::runStep()
{
    // Cleared before the step is played, so the session no longer reports it as pending while the
    // board changes.
    const Step step = std::exchange(m_step, Step::none);
    if (step == Step::setup)
        playSetupMove();
    else if (step == Step::reply && m_phase == Phase::solving)
        playReply();
}

void PuzzleSession::playSetupMove()
{
    if (!m_run)
        return;
    applyQuietly(m_run->puzzle().firstMove());
    // Unlocked after the setup move is applied, and for the solver's side alone.
    m_model->setInteractiveSides({m_solver});
    setPhase(Phase::solving);
    setMessage(PuzzleMessage::yourTurn(m_solver));
}

void PuzzleSession::playReply()
{
    // Taking the reply out makes a second call harmless: it plays nothing and just sets the
    // interactive side again.
    if (const auto reply = std::exchange(m_replyToPlay, std::nullopt))
        applyQuietly(*reply);
    m_model->setInteractiveSides({m_model->position().sideToMove()});
}

// The run replayed the same line from the same FEN, so a refusal here cannot happen in practice;
// it is not worth stopping the puzzle for.
void PuzzleSession::applyQuietly(const Move& move)
{
    try {
        m_model->applyExternalMove(move);
    } catch (const GameError&) {
    }
}

void PuzzleSession::finish(bool solved)
{
    if (m_reported || !m_run)
        return;
    // Set before the callback, because a load() inside it resets the flag for the next puzzle;
    // setting it afterwards would suppress that puzzle's report.
    m_reported = true;
    if (m_onFinished) {
        const PuzzleRun run = *m_run; // the owner may load the next puzzle from inside the call
        m_onFinished(run, solved);
    }
}

void PuzzleSession::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    // canHint is compared before and after the change, so its signal goes out when the answer
    // really differs. setHintSquares does the same.
    const bool couldHint = canHint();
    m_phase = phase;
    emit phaseChanged();
    if (canHint() != couldHint)
        emit canHintChanged();
}

void PuzzleSession::setMessage(std::optional<PuzzleMessage> message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}

void PuzzleSession::setHintSquares(QList<Square> squares)
{
    if (squares == m_hintSquares)
        return;
    const bool couldHint = canHint();
    m_hintSquares = std::move(squares);
    emit hintSquaresChanged();
    if (canHint() != couldHint)
        emit canHintChanged();
}

void PuzzleSession::setSolutionArrow(std::optional<Move> arrow)
{
    // Unlike the setters above, this one notifies even when the arrow is unchanged.
    m_solutionArrow = arrow;
    emit solutionArrowChanged();
}

void PuzzleSession::setRun(PuzzleRun run)
{
    m_run = std::move(run);
    emit runChanged();
}

QList<int> PuzzleSession::hintSquareIndexes() const
{
    QList<int> indexes;
    for (const Square square : m_hintSquares)
        indexes << square.index();
    return indexes;
}

QString PuzzleSession::statusStyle() const
{
    // No message means the puzzle is still being set up, since load() clears it and playSetupMove
    // sets the first one. The text and the symbol treat this case alike.
    if (!m_message)
        return QStringLiteral("preparing");
    switch (m_message->kind) {
    case PuzzleMessage::Kind::yourTurn: return QStringLiteral("yourTurn");
    case PuzzleMessage::Kind::hint: return QStringLiteral("hint");
    case PuzzleMessage::Kind::keepGoing: return QStringLiteral("keepGoing");
    case PuzzleMessage::Kind::wrong: return QStringLiteral("wrong");
    case PuzzleMessage::Kind::solved: return QStringLiteral("solved");
    case PuzzleMessage::Kind::revealed: return QStringLiteral("revealed");
    }
    return {};
}

QString PuzzleSession::statusText() const
{
    if (!m_message)
        return qtr("Masala tayyorlanmoqda…");
    switch (m_message->kind) {
    case PuzzleMessage::Kind::yourTurn:
        return qtr("{0} yuradi · eng yaxshi yurishni toping",
                   m_message->solver == PieceColor::white ? qtr("Oq") : qtr("Qora"));
    case PuzzleMessage::Kind::hint:
        return m_message->showsTarget ? qtr("Maslahat: figura va boradigan katak belgilandi")
                                      : qtr("Maslahat: yonayotgan figura bilan yuring");
    case PuzzleMessage::Kind::keepGoing: return qtr("To'g'ri! Davom eting");
    case PuzzleMessage::Kind::wrong: return qtr("Bu emas, boshqa yurishni sinab ko'ring");
    case PuzzleMessage::Kind::solved: return qtr("Masala yechildi!");
    case PuzzleMessage::Kind::revealed: return qtr("Yechim taxtada ko'rsatilgan");
    }
    return {};
}

QString PuzzleSession::statusSymbol() const
{
    if (!m_message)
        return QStringLiteral("hourglass");
    switch (m_message->kind) {
    // The empty symbol leaves the user's turn without a named icon; solverIsWhite tells which
    // colour is to play.
    case PuzzleMessage::Kind::yourTurn: return {};
    case PuzzleMessage::Kind::hint: return QStringLiteral("lightbulb.max.fill");
    case PuzzleMessage::Kind::keepGoing: return QStringLiteral("checkmark.circle.fill");
    case PuzzleMessage::Kind::wrong: return QStringLiteral("xmark.circle.fill");
    case PuzzleMessage::Kind::solved: return QStringLiteral("checkmark.seal.fill");
    case PuzzleMessage::Kind::revealed: return QStringLiteral("lightbulb.fill");
    }
    return {};
}

bool PuzzleSession::solverIsWhite() const
{
    // White is the answer while there is no message.
    return !m_message || m_message->solver == PieceColor::white;
}

QString PuzzleSession::hintTitle() const
{
    return m_hintSquares.isEmpty() ? qtr("Maslahat") : qtr("Yana maslahat");
}

QString PuzzleSession::hintSymbol() const
{
    return m_hintSquares.isEmpty() ? QStringLiteral("lightbulb") : QStringLiteral("lightbulb.max");
}

QString PuzzleSession::solutionText() const
{
    // Stays empty until the solution is revealed, so it gives nothing away while the user is
    // solving.
    if (m_phase != Phase::revealed || !m_run)
        return {};
    return m_run->puzzle().solutionSAN().join(QStringLiteral("  "));
}

QString PuzzleSession::puzzleTitle() const
{
    return m_run ? qtr("Masala · {0}", m_run->puzzle().rating) : QString();
}

QString PuzzleSession::puzzleId() const
{
    return m_run ? QStringLiteral("#") + m_run->puzzle().id : QString();
}

QString PuzzleSession::movesToFindText() const
{
    return m_run ? qtr("{0} yurish topishingiz kerak", m_run->puzzle().solutionLength()) : QString();
}

} // namespace tolvera

#include "moc_puzzle_session.cpp"
