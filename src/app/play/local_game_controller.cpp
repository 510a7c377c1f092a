/*
 * Runs one game around its board. A move on the model reaches handleBoardMove, which settles the
 * clock and tells the coach, and then afterMove, which ends the game or asks the engine for a
 * reply. The reply is awaited in a coroutine and put on the same model. Endings without a move
 * come in through the model's gameChanged signal instead, and both routes meet in endGame, which
 * saves the game and then starts the quick review. The engine is not asked before setUp, and
 * tearDown breaks the loop by clearing m_active.
 */
#include "app/play/local_game_controller.h"

#include "app/rules/captured_pieces.h"
#include "app/play/versus_intro.h"
#include "board/board_sounds.h"
#include "board/outcome_text.h"
#include "board/theme_settings.h"
#include "common/language.h"
#include "common/settings.h"

#include <algorithm>

namespace tolvera {

namespace {

PieceColor colorFrom(int value)
{
    // Values other than 1, including the -1 for no colour, read as white.
    return value == 1 ? PieceColor::black : PieceColor::white;
}

} // namespace

// m_opponent is computed from m_setup in the initialiser list, so m_setup has to stay declared
// before it in the class.
LocalGameController::LocalGameController(GameSetup setup, BoardModel* model, LocalGameServices services,
                                         GameClock* clock, QObject* parent)
    : QObject(parent),
      m_setup(std::move(setup)),
      m_opponent(m_setup.opponent()),
      m_model(model),
      m_clock(clock),
      m_services(std::move(services)),
      m_userSummary{qtr("Siz"), 0, {}, Tint::accent(), std::nullopt}
{
    Q_ASSERT(m_model);
    if (!m_services.clock)
        m_services.clock = &Clock::system();
    if (!m_model->parent())
        m_model->setParent(this);
    if (!m_clock) {
        // An untimed game gets a clock too, built from a default TimeControl, so endGame and
        // resign can stop it without asking whether there is one. It is not started, and its flag
        // is not connected below.
        const TimeControl tc = m_setup.timeControl.value_or(TimeControl{});
        m_clock = new GameClock(tc.minutes, tc.increment, *m_services.clock, this);
    } else if (!m_clock->parent()) {
        m_clock->setParent(this);
    }
    // Moves already on a prepared board count as seen; otherwise a resignation before the next
    // move would not look like an outcome without a move in handleGameChanged.
    m_seenPly = m_model->game().moves().size();
    connect(m_model, &BoardModel::gameChanged, this, &LocalGameController::handleGameChanged);
    connect(m_model, &BoardModel::orientationChanged, this, &LocalGameController::gameStateChanged);
    if (m_setup.timeControl)
        connect(m_clock, &GameClock::flagFell, this, [this](PieceColor color) {
            // The flag only ends the game in the model; saving and the result modal follow from
            // the model's own change signal.
            if (m_model)
                m_model->flagTimeout(color);
        });
}

LocalGameController::~LocalGameController()
{
    // The board may outlive the screen (the shell can keep a prepared model): it must not call back.
    if (m_model) {
        // The move callback is not a Qt connection, so the disconnect below would leave it behind
        // with a dangling this.
        m_model->setOnMove({});
        disconnect(m_model, nullptr, this, nullptr);
    }
    tearDown();
}

void LocalGameController::setUserSummary(const PlayerSummary& summary)
{
    if (m_userSummary == summary)
        return;
    m_userSummary = summary;
    emit userSummaryChanged();
}

PlayerSummary LocalGameController::playerSummary(PieceColor color) const
{
    return m_setup.playerSummary(color, m_userSummary);
}

int LocalGameController::userColorValue() const
{
    return m_opponent ? int(m_opponent->userColor) : -1;
}

PieceColor LocalGameController::reviewColor() const
{
    // With two people on one board White stands in for the user, in the outcome, the review counts
    // and the versus data.
    return m_opponent ? m_opponent->userColor : PieceColor::white;
}

int LocalGameController::timeCategory() const
{
    return m_setup.timeControl ? int(m_setup.timeControl->category()) : -1;
}

QString LocalGameController::timeLabel() const
{
    // Not localised, like the preset labels.
    return m_setup.timeControl ? qtr("{0} daq", QString::number(m_setup.timeControl->minutes)) : QString();
}

QString LocalGameController::newGameTitle() const
{
    return GameOverSummary::newGameTitle(m_setup.timeControl ? std::optional(timeLabel()) : std::nullopt);
}

QString LocalGameController::emptyMovesText() const
{
    if (m_opponent && m_opponent->userColor == PieceColor::black)
        return qtr("Raqib birinchi yuradi");
    return qtr("Birinchi yurish oqlardan");
}

bool LocalGameController::isUserTurn() const
{
    // False throughout on one board, where no side belongs to the user.
    return m_opponent && m_model->position().sideToMove() == m_opponent->userColor;
}

QString LocalGameController::botStatusText() const
{
    return m_botUnavailable ? qtr("Bot hozir javob bermayapti. Qayta urinib ko'rilmoqda…") : QString();
}

Millis LocalGameController::retryDelay(int failures)
{
    // 0.5 s, 1 s, 2 s ... up to 30 s: a dead engine is retried, never hammered.
    constexpr Millis first{500};
    constexpr Millis longest{30'000};
    // Doubles once for each failure after the first: 1 gives 500 ms, 3 gives 2 s, and 7 gives 32
    // s, cut to 30 s. The loop stops at the limit, so a long run of failures cannot overflow the
    // delay.
    Millis delay = first;
    for (int i = 1; i < failures && delay < longest; ++i)
        delay *= 2;
    return std::min(delay, longest);
}

QString LocalGameController::resultTitle() const
{
    const auto& outcome = m_model->game().outcome();
    return outcome ? GameOverSummary::title(outcome->result) : QString();
}

QString LocalGameController::terminationText() const
{
    const auto& outcome = m_model->game().outcome();
    return outcome ? GameOverSummary::terminationText(outcome->termination) : QString();
}

QString LocalGameController::outcomeSentence() const
{
    const auto& outcome = m_model->game().outcome();
    return outcome ? localizedSentence(*outcome) : QString();
}

std::optional<PlayerOutcome> LocalGameController::userOutcome() const
{
    const auto& outcome = m_model->game().outcome();
    if (!outcome)
        return std::nullopt;
    return playerOutcome(*outcome, reviewColor());
}

int LocalGameController::userOutcomeValue() const
{
    const auto outcome = userOutcome();
    return outcome ? int(*outcome) : -1;
}

QVariantMap LocalGameController::reviewCountsValue() const
{
    QVariantMap map;
    for (const auto& [classification, count] : m_reviewCounts)
        map.insert(qstr(toString(classification)), count);
    return map;
}

QVariantList LocalGameController::statItemsValue() const
{
    return GameOverSummary::statItemList(m_reviewCounts);
}

void LocalGameController::setShowGameOverModal(bool show)
{
    if (m_showGameOverModal == show)
        return;
    m_showGameOverModal = show;
    emit showGameOverModalChanged();
}

void LocalGameController::setConfirmResign(bool value)
{
    if (m_confirmResign == value)
        return;
    m_confirmResign = value;
    emit confirmResignChanged();
}

void LocalGameController::setConfirmExit(bool value)
{
    if (m_confirmExit == value)
        return;
    m_confirmExit = value;
    emit confirmExitChanged();
}

void LocalGameController::setShowSettings(bool value)
{
    if (m_showSettings == value)
        return;
    m_showSettings = value;
    emit showSettingsChanged();
}

void LocalGameController::setShowVersus(bool value)
{
    if (m_showVersus == value)
        return;
    m_showVersus = value;
    emit showVersusChanged();
}

void LocalGameController::setPanelTab(int tab)
{
    // Values that are not the info tab select the moves tab, so a stray integer from QML cannot
    // produce an invalid enum.
    const PanelTab value = tab == int(PanelTab::info) ? PanelTab::info : PanelTab::moves;
    if (m_panelTab == value)
        return;
    m_panelTab = value;
    emit panelTabChanged();
}

bool LocalGameController::soundOn() const
{
    return Settings().boolean(BoardSounds::enabledKey, true);
}

void LocalGameController::setSoundOn(bool on)
{
    Settings settings;
    // A missing key reads as true, so the value alone would make turning sound on look like no
    // change. The contains check lets that first choice be written down.
    if (settings.boolean(BoardSounds::enabledKey, true) == on && settings.contains(BoardSounds::enabledKey))
        return;
    settings.setBoolean(BoardSounds::enabledKey, on);
    emit soundOnChanged();
}

QVariantMap LocalGameController::versusOpponent() const
{
    if (!m_opponent)
        return {};
    return {{"name", m_opponent->name},
            {"detail", qtr("~{0} Elo", m_opponent->elo)},
            {"color", int(opposite(m_opponent->userColor))},
            {"avatar", QString()}};
}

QVariantMap LocalGameController::versusMe() const
{
    return {{"name", m_userSummary.name},
            {"detail", QString()},
            {"color", int(reviewColor())},
            {"avatar", m_userSummary.avatar.value_or(QString())}};
}

QVariant LocalGameController::versusOpponentTheme(const QVariant& userTheme) const
{
    // A variant that holds no BoardTheme falls back to the emerald theme, so the opponent's half
    // can still be derived.
    const BoardTheme user = userTheme.canConvert<BoardTheme>() ? userTheme.value<BoardTheme>() : BoardTheme::emerald();
    return QVariant::fromValue(VersusIntro::opponentTheme(user, opponentName()));
}

QVariantMap LocalGameController::playerSummaryValue(int color) const
{
    const PieceColor side = colorFrom(color);
    QVariantMap value = playerSummary(side).toVariantMap();
    // False for both sides on one board, since there is no opponent to compare with.
    value.insert(QStringLiteral("isEngine"), m_opponent && side != m_opponent->userColor);
    return value;
}

QVariantList LocalGameController::capturedPieces(int color) const
{
    QVariantList list;
    for (const Piece& piece : tolvera::capturedPieces(m_model->position(), colorFrom(color)))
        list.append(QVariantMap{{"color", int(piece.color)}, {"kind", int(piece.kind)}});
    return list;
}

int LocalGameController::materialAdvantage(int color) const
{
    return tolvera::materialAdvantage(m_model->position(), colorFrom(color));
}

QString LocalGameController::takeBackOfferId() const
{
    if (!m_coach || isGameOver())
        return {};
    const auto& messages = m_coach->messages();
    // Searches from the newest message back, so an older offer cannot win over a later one. The
    // range from rbegin to latest then holds exactly the messages added after the offer.
    const auto latest = std::find_if(messages.rbegin(), messages.rend(), [](const auto& m) { return m.offersTakeback; });
    if (latest == messages.rend())
        return {};
    // A take-back since (its encouragement is the only later message made at ply 0) has already
    // undone that move; offering it again would take back other moves.
    if (std::any_of(messages.rbegin(), latest, [](const auto& m) { return m.ply == 0; }))
        return {};
    // One move may follow the offer: made at ply 11, it still stands at 12 moves and lapses at 13,
    // when a take-back would no longer reach the move it was about.
    if (latest->ply + 1 < moveCount())
        return {};
    return latest->id.toString(QUuid::WithoutBraces);
}

bool LocalGameController::coachOffersTakeBack(const QString& messageId) const
{
    const QString offered = takeBackOfferId();
    return !offered.isEmpty() && offered == messageId;
}

int LocalGameController::hintFrom() const
{
    // The coach may still hold a hint when the game ends, so the end of the game hides the arrow
    // here.
    const auto hint = m_coach && !isGameOver() ? m_coach->hintMove() : std::nullopt;
    return hint ? hint->from.index() : -1;
}

int LocalGameController::hintTo() const
{
    const auto hint = m_coach && !isGameOver() ? m_coach->hintMove() : std::nullopt;
    return hint ? hint->to.index() : -1;
}

int LocalGameController::rotatedPieceColor() const
{
    return m_opponent ? -1 : int(opposite(m_model->orientation()));
}

void LocalGameController::setUp()
{
    // Must be set before maybeTriggerEngineMove at the end, which does nothing while the screen is
    // inactive.
    m_active = true;
    if (m_services.feedback)
        m_model->setFeedback(m_services.feedback);
    Settings settings;
    m_model->setPremoveEnabled(ThemeSettings(settings).premoveEnabled());
    if (m_opponent) {
        m_model->setInteractiveSides(PieceColorSet{m_opponent->userColor});
        m_model->setOrientation(m_opponent->userColor);
        // setUp runs on every appearance, so an existing coach is kept together with its messages.
        // Without an evaluator there is no coach at all, and the game goes on as one against a
        // plain engine.
        if (m_opponent->coach && !m_coach && m_services.evaluator) {
            m_coach = new CoachSession(*m_opponent->coach, *m_services.evaluator, this);
            connect(m_coach, &CoachSession::hintMoveChanged, this, &LocalGameController::gameStateChanged);
            connect(m_coach, &CoachSession::messagesChanged, this, &LocalGameController::gameStateChanged);
            emit coachChanged();
        }
    }
    // In place before the engine is asked below, so that a quick first reply finds the callback
    // set.
    m_model->setOnMove([this](const Move&, const std::string&) { handleBoardMove(); });
    refreshCoachHint();
    maybeTriggerEngineMove();
}

void LocalGameController::tearDown()
{
    m_active = false;
    // A review still under way compares its own number with this one when it resumes, and drops
    // its result on a mismatch.
    ++m_reviewGeneration;
    if (m_clock)
        m_clock->stop();
    if (m_retryTimer) {
        m_retryTimer->stop();
        m_retryTimer->deleteLater();
        // Cleared at once, though the timer itself is deleted later: a set pointer would make
        // maybeTriggerEngineMove wait for a timer that has been stopped.
        m_retryTimer = nullptr;
    }
    // A dropped review returns before it resets this flag, so it has to be reset here.
    setReviewing(false);
}

void LocalGameController::handleBoardMove()
{
    const Game& game = m_model->game();
    // The move is already on the board, so whoever is not to move has just made it.
    const PieceColor mover = opposite(game.position().sideToMove());
    // Moves 1 and 2 are each side's first and add nothing; from move 3, White's second, the mover
    // gets the increment before the other side's time starts.
    if (m_setup.timeControl) {
        // Charging the mover may find its flag already down; then the game is over on time.
        if (!game.isOver())
            m_clock->tick();
        // Asked again because tick can raise the flag and end the game; game refers to the model's
        // own game, so the change shows here.
        if (game.isOver()) {
            m_clock->stop();
        } else {
            // Nobody's time runs before the first move, and each side's first move earns no increment.
            if (game.moves().size() >= 3)
                m_clock->adjust(mover, m_clock->increment());
            m_clock->start(game.position().sideToMove());
        }
    }
    // Comes before afterMove so that the coach hears of the user's last move before gameEnded. A
    // timeout during the tick above keeps to this order too: m_seenPly is still one behind, so
    // handleGameChanged leaves the ending to afterMove.
    if (m_coach && m_opponent && mover == m_opponent->userColor)
        m_coach->userMoved(game);
    afterMove();
}

// Tells an ending by move from one without by comparing the move count with m_seenPly. Mate on
// move 40 finds m_seenPly at 39 and is left to afterMove; a resignation after 40 moves finds 40
// and ends the game here. If afterMove has already run, the guard in endGame stops a second pass.
void LocalGameController::handleGameChanged()
{
    emit gameStateChanged();
    // The versus overlay depends on the move count as well as on its flag, so going back to an
    // empty board has to announce it again.
    if (m_model->game().moves().size() == 0 && m_showVersus)
        emit showVersusChanged();
    // An outcome without a move: resignation, agreed draw, fallen flag.
    if (m_model->game().isOver() && m_model->game().moves().size() == m_seenPly)
        endGame();
}

void LocalGameController::afterMove()
{
    // Brought up to date before anything else, so that a resignation or timeout from now on counts
    // as an ending without a move.
    m_seenPly = m_model->game().moves().size();
    emit showVersusChanged();
    if (m_model->game().isOver())
        endGame();
    refreshCoachHint();
    maybeTriggerEngineMove();
}

void LocalGameController::endGame()
{
    // Both routes can arrive for the same ending. The flag is set in processGameOver, after
    // saving, so the first call gets through and later ones stop here.
    if (m_hasProcessedGameOver || !m_model->game().isOver())
        return;
    m_clock->stop();
    const Game& game = m_model->game();
    if (m_coach && m_opponent)
        m_coach->gameEnded(game.outcome()->result, m_opponent->userColor, int(game.moves().size()));
    saveFinishedGame();
    processGameOver();
}

void LocalGameController::saveFinishedGame()
{
    const Game& game = m_model->game();
    // A game that ended before its first move leaves no record, though its result modal is still
    // shown.
    if (!game.isOver() || game.moves().empty() || !m_services.recorder)
        return;
    const PlayerSummary white = playerSummary(PieceColor::white);
    const PlayerSummary black = playerSummary(PieceColor::black);
    const std::optional<bool> userIsWhite =
        m_opponent ? std::optional(m_opponent->userColor == PieceColor::white) : std::nullopt;
    m_services.recorder->record(makeGameRecord(game, white.name, black.name, white.rating, black.rating,
                                               m_setup.eventName(), QDateTime::currentDateTime(), userIsWhite));
}

void LocalGameController::processGameOver()
{
    if (m_hasProcessedGameOver || !m_model->game().isOver())
        return;
    m_hasProcessedGameOver = true;
    setShowGameOverModal(true);
    emit gameStateChanged();
    // The new number also invalidates an earlier review that has not answered yet.
    reviewFinishedGame(m_model->game(), reviewColor(), ++m_reviewGeneration);
}

// Takes the game by value because the coroutine outlives the call: the model's game may change or
// vanish while the review is awaited.
QCoro::Task<void> LocalGameController::reviewFinishedGame(Game game, PieceColor color, std::uint64_t generation)
{
    if (game.moves().empty() || !m_services.reviews) {
        m_reviewCounts.clear();
        emit reviewChanged();
        co_return;
    }
    QPointer self(this);
    GameReviewSource& reviews = *m_services.reviews;
    setReviewing(true);
    const std::optional<GameReview> review = co_await reviews.review(game, quickReviewDepth);
    // The pointer is checked first, since reading m_reviewGeneration needs a living controller.
    if (!self || generation != m_reviewGeneration)
        co_return;
    // A review without a result leaves the counts empty. Classifications with no moves are left
    // out rather than stored as 0.
    m_reviewCounts.clear();
    if (review)
        for (MoveClassification c : allMoveClassifications)
            if (const int n = review->count(c, color); n >= 1)
                m_reviewCounts[c] = n;
    setReviewing(false);
    emit reviewChanged();
}

void LocalGameController::setReviewing(bool reviewing)
{
    if (m_isReviewing == reviewing)
        return;
    m_isReviewing = reviewing;
    emit reviewChanged();
}

void LocalGameController::refreshCoachHint()
{
    if (!m_coach || !m_opponent || isGameOver() || !isUserTurn())
        return;
    QPointer coach = m_coach;
    // The queued job may run after the position has changed or the coach is gone, so it carries
    // its own copy of the game and a weak pointer to the coach.
    m_coach->enqueue([coach, game = m_model->game()]() -> QCoro::Task<void> {
        if (coach)
            co_await coach->prefetch(game);
    });
}

void LocalGameController::requestCoachHint()
{
    if (!m_coach || isGameOver())
        return;
    QPointer coach = m_coach;
    m_coach->enqueue([coach, game = m_model->game()]() -> QCoro::Task<void> {
        if (coach)
            co_await coach->requestHint(game);
    });
}

void LocalGameController::maybeTriggerEngineMove()
{
    // May be called after any change, since it decides by itself whether a request is due.
    // m_botThinking keeps it to one request at a time, and a pending retry timer keeps other
    // callers from cutting the delay short.
    if (!m_active || !m_opponent || isGameOver() || m_botThinking || m_retryTimer)
        return;
    if (m_model->position().sideToMove() == m_opponent->userColor)
        return;
    // With no source to ask, no retry is scheduled; the status stays until a later call finds the
    // same or a source.
    if (!m_services.bots) {
        setBotUnavailable(true);
        return;
    }
    // Set before the call because a QCoro task runs at once up to its first suspension. A reply
    // that is ready immediately would otherwise clear the flag first and leave it stuck at true.
    setBotThinking(true);
    playEngineMove(m_model->game());
}

QCoro::Task<void> LocalGameController::playEngineMove(Game game)
{
    QPointer self(this);
    BotMoveSource& bots = *m_services.bots;
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    BotMoveRequest request{game, m_opponent->strength, minimumThinking, m_botFailures > 0};
    const std::optional<Move> move = co_await bots.botMove(std::move(request));
    if (!self)
        co_return;
    // Cleared ahead of the exits below: both the new request for a changed position and the later
    // retry are refused while it is set.
    setBotThinking(false);
    // Left the screen: the loop ends here. A reply that arrives after a return is played if it
    // still fits, like any other.
    if (!m_active)
        co_return;
    if (!move) {
        botFailed();
        co_return;
    }
    const Game& current = m_model->game();
    // The answer belongs to the game as it was when asked. If moves were made or taken back
    // meanwhile, it is dropped and the current position is looked at afresh, which asks again only
    // if the engine is to move.
    if (current.moves() != game.moves() || current.isOver()) {
        maybeTriggerEngineMove();
        co_return;
    }
    if (!current.position().isLegal(*move)) {
        // An engine that answers an illegal move is as broken as one that answers nothing.
        botFailed();
        co_return;
    }
    // Only a legal answer that fits the current game ends the run of failures, so the retry delay
    // keeps growing until then.
    m_botFailures = 0;
    setBotUnavailable(false);
    try {
        m_model->applyExternalMove(*move);
    } catch (const GameError&) {
    }
}

void LocalGameController::botFailed()
{
    ++m_botFailures;
    setBotUnavailable(true);
    // The timer comes from the same clock service as the game clock, so a substituted clock also
    // controls the retries.
    m_retryTimer = m_services.clock->createTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &ClockTimer::timeout, this, [this] {
        m_retryTimer->deleteLater();
        // Must be null before the next call, which returns early while a retry timer is set.
        m_retryTimer = nullptr;
        maybeTriggerEngineMove();
    });
    m_retryTimer->start(retryDelay(m_botFailures));
}

void LocalGameController::setBotThinking(bool thinking)
{
    if (m_botThinking == thinking)
        return;
    m_botThinking = thinking;
    emit botThinkingChanged();
    // canTakeBack depends on this flag but is announced through gameStateChanged.
    emit gameStateChanged();
}

void LocalGameController::setBotUnavailable(bool unavailable)
{
    if (m_botUnavailable == unavailable)
        return;
    m_botUnavailable = unavailable;
    emit botUnavailableChanged();
}

void LocalGameController::takeBack()
{
    // A finished game is saved and reviewed once; taking a move back would reopen it.
    if (isGameOver() || moveCount() == 0)
        return;
    m_model->undo();
    // Goes back to the user's own turn. As White after 1. e4 e5, the first undo leaves Black to
    // move with one move played, so e4 goes too. As Black after 1. e4 alone, one undo empties the
    // board; the second is skipped and the engine is asked for a new first move below.
    if (m_opponent && m_model->position().sideToMove() != m_opponent->userColor && moveCount() > 0)
        m_model->undo();
    // Lowered with the move count; left at the old value, a resignation right after a take-back
    // would not be recognised as an ending.
    m_seenPly = m_model->game().moves().size();
    if (m_coach)
        m_coach->didTakeBack();
    if (m_setup.timeControl) {
        // The side now to move is the one whose time runs; before any move nobody's does.
        if (moveCount() == 0)
            m_clock->stop();
        else
            m_clock->start(m_model->position().sideToMove());
    }
    emit showVersusChanged();
    refreshCoachHint();
    maybeTriggerEngineMove();
}

void LocalGameController::resign()
{
    setConfirmResign(false);
    // On one board the player whose turn it is resigns; against an engine it is the user, even
    // during the engine's turn.
    const PieceColor color = m_opponent ? m_opponent->userColor : m_model->position().sideToMove();
    m_model->resign(color);
    m_clock->stop();
}

void LocalGameController::agreeDraw()
{
    m_model->agreeDraw();
    m_clock->stop();
}

void LocalGameController::flipBoard()
{
    m_model->flip(true);
}

void LocalGameController::requestExit()
{
    // Confirmation is asked only when leaving would abandon a running game; an untouched board or
    // a finished game closes directly.
    if (!isGameOver() && moveCount() > 0)
        setConfirmExit(true);
    else
        emit exitRequested();
}

void LocalGameController::leave()
{
    setConfirmExit(false);
    emit exitRequested();
}

void LocalGameController::openReview()
{
    emit reviewRequested(
        {m_model->game(), playerSummary(PieceColor::white), playerSummary(PieceColor::black), reviewColor()});
}

void LocalGameController::rematch()
{
    emit rematchRequested(m_setup.rematch());
}

} // namespace tolvera

#include "moc_local_game_controller.cpp"
