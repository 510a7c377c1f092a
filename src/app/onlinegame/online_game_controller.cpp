/*
 * Keeps the board in step with the client's match and turns match changes into what the screen
 * shows. Every change arrives through onMatchChanged, which syncs the board, handles a new result
 * and sets the clock timer, then signals QML to read the getters again. User moves go the other
 * way: the board's filter calls submitMove, which asks the client. Until attach is called, and
 * again after detach, a change updates only the remembered game, result and timer. A finished game
 * is recorded at most once per process, then given a quick review whose late answers are dropped
 * by generation number.
 */
#include "app/onlinegame/online_game_controller.h"

#include "app/history/game_history.h"
#include "app/history/saved_game.h"
#include "app/rules/online_rules.h"
#include "app/rules/game_clock.h"
#include "app/rules/time_control.h"
#include "common/language.h"
#include "engine/review_summary.h"
#include "online/online_client.h"
#include "protocol/usernames.h"

#include <QDateTime>

namespace tolvera {

namespace {

// The depth passed to the review source for the review behind the result modal's counts.
constexpr int quickReviewDepth = 8;

int colorValue(Side side)
{
    return side == Side::white ? 0 : 1;
}

// Only squares and promotion are compared, so a difference in anything else a Move might hold does
// not make syncBoard rebuild the board.
bool sameMove(const Move& a, const Move& b)
{
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

} // namespace

// Built on the first call and kept until the process ends, so controllers created one after
// another share the same claims. The set has no lock of its own.
RecordedMatches& RecordedMatches::shared()
{
    static RecordedMatches matches;
    return matches;
}

// The initialisers read m_services, not the moved-from parameter, so m_services must stay declared
// before m_board and m_clockTimer.
OnlineGameController::OnlineGameController(OnlineGameServices services, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_board(new BoardModel(Game(), true, m_services.premoveEnabled(), this)),
      m_clockTimer(m_services.clock->createTimer(this))
{
    Q_ASSERT(m_services.client && m_services.history);
    OnlineClient& client = *m_services.client;
    // A match already there when the controller is made counts as seen. Without this, the next
    // change signal would take its old result for a new one and run handleResult.
    if (const OnlineMatch* current = match()) {
        m_lastResult = current->result;
        m_lastGame = current->identity();
    }
    // QML getters compute their values from the client on each read, so connection, friend and
    // league changes need only the one shared signal.
    connect(&client, &OnlineClient::matchChanged, this, &OnlineGameController::onMatchChanged);
    connect(&client, &OnlineClient::connectionChanged, this, &OnlineGameController::matchStateChanged);
    connect(&client, &OnlineClient::friendsChanged, this, &OnlineGameController::matchStateChanged);
    connect(&client, &OnlineClient::lastLeagueResultChanged, this, &OnlineGameController::matchStateChanged);
    connect(m_clockTimer, &ClockTimer::timeout, this, &OnlineGameController::clocksChanged);
    connect(m_board, &BoardModel::gameChanged, this, &OnlineGameController::matchStateChanged);
    updateClockTimer();
}

OnlineGameController::~OnlineGameController() = default;

// The pointer leads into the client's own optional and must not be kept across calls that can
// change the match. That is why each method fetches it anew.
const OnlineMatch* OnlineGameController::match() const
{
    const auto& m = m_services.client->match();
    return m ? &*m : nullptr;
}

void OnlineGameController::attach()
{
    m_board->setFeedback(m_services.feedback);
    // The board asks this filter before playing a user's move; a false answer refuses it.
    m_board->setMoveFilter([this](const Move& move) { return submitMove(move); });
    m_attached = true;
    syncBoard();
    // A result that arrived while no screen was shown is recorded now; the modal is not opened.
    if (const OnlineMatch* m = match(); m && m->result && m->result->reason != EndReason::aborted)
        recordOnce(*m);
}

// With m_attached false, onMatchChanged still remembers a new result but does not handle it. The
// next attach then records that game without opening the modal.
void OnlineGameController::detach()
{
    cancelReview();
    m_attached = false;
}

bool OnlineGameController::submitMove(const Move& move)
{
    // The board plays an accepted move itself once the filter answers; syncing meanwhile would play it twice.
    m_submitting = true;
    const bool accepted = m_services.client->sendMove(move);
    m_submitting = false;
    // Queued so that it runs from the event loop, after the board has played the move. It picks up
    // whatever the match gained meanwhile. Having this as context makes Qt drop the call if the
    // controller is destroyed first.
    if (accepted)
        QMetaObject::invokeMethod(this, [this] { syncBoard(); }, Qt::QueuedConnection);
    return accepted;
}

// Compares the match with what was last seen, since the signal does not say what changed. When a
// new game replaces a finished one, the identity differs, so the versus flag is set again, and the
// result goes from a value to none. handleResult then runs but returns early, as there is no
// result to record.
void OnlineGameController::onMatchChanged()
{
    const OnlineMatch* m = match();
    const std::optional<QString> id = m ? std::optional(m->identity()) : std::nullopt;
    const std::optional<OnlineMatch::Result> result = m ? m->result : std::nullopt;
    if (id != m_lastGame) {
        m_lastGame = id;
        m_showVersus = true;
        emit showVersusChanged();
    }
    if (m_attached && !m_submitting)
        syncBoard();
    if (result != m_lastResult) {
        // Stored before handling, and also while detached, so a further change with the same
        // result does not count as new.
        m_lastResult = result;
        if (m_attached)
            handleResult();
    }
    updateClockTimer();
    emit matchStateChanged();
    emit clocksChanged();
}

// Brings the board to the match's position, playing only the missing moves where possible instead
// of replacing the whole game. Without a match the board keeps what it shows.
void OnlineGameController::syncBoard()
{
    const OnlineMatch* m = match();
    if (!m)
        return;
    const PieceColor user = pieceColor(m->side);
    m_board->setOrientation(user);
    // An ended match leaves no side movable; a running one leaves only the user's.
    m_board->setInteractiveSides(m->result ? PieceColorSet{} : PieceColorSet{user});
    m_board->setPremoveEnabled(m_services.premoveEnabled());

    const std::vector<Move>& shown = m_board->game().moves();
    const std::vector<Move>& server = m->game.moves();
    // True when the shown moves are a prefix of the match's. The size test must come first,
    // because this form of std::equal reads as many server moves as are shown. With 12 shown and
    // 14 in the match, moves 12 and 13 (counted from 0) are played below; after a takeback to 11
    // the test fails and the game is set whole.
    const bool extends = server.size() >= shown.size()
        && std::equal(shown.begin(), shown.end(), server.begin(), sameMove);
    if (!extends) {
        m_board->setGame(m->game);
        return;
    }
    // A copy, because playing the last move can set off a premove that changes the match while the
    // loop still reads these moves.
    const Game target = m->game;
    for (std::size_t i = shown.size(); i < target.moves().size(); ++i) {
        const Move& move = target.moves()[i];
        const bool last = i + 1 == target.moves().size();
        try {
            // A waiting premove is tried only once the board has caught up with the last move.
            if (last)
                m_board->applyExternalMove(move);
            else if (m_board->position().isLegal(move))
                m_board->apply(move);
            else
                throw GameError::illegalMove(move);
        } catch (const GameError&) {
            // The match is the truth: rather than drop a move, show its game as it stands.
            m_board->setGame(m->game);
            return;
        }
        // A premove may have changed the match (and so the target) under us.
        if (match() != m || m_board->game().moves().size() > target.moves().size())
            return;
    }
}

// Runs for a result seen while attached. The board is synced first so that it shows the final move
// before the modal opens. An aborted game gets no record, modal or review, and a game already
// claimed stops at recordOnce.
void OnlineGameController::handleResult()
{
    syncBoard();
    const OnlineMatch* m = match();
    if (!m || !m->result || m->result->reason == EndReason::aborted)
        return;
    // Copied because the calls below reach the history, the sounds and QML, and the client's match
    // may not stay the same through them.
    const OnlineMatch ended = *m;
    if (!recordOnce(ended))
        return;
    const Game finished = finishedGame(ended);
    // A game the position ended has had its sound from the board's last move already.
    if (const auto feedback = m_services.feedback; feedback && !ended.game.outcome())
        feedback->handle(BoardEvent::gameOver);
    setGameOverModalShown(true);
    startReview(finished, pieceColor(ended.side));
}

// The result is read without a check, so callers must pass a match that has one. The claim comes
// before the write, which makes a repeated call for the same game return false. An empty identity
// is refused by claim and so is not recorded.
bool OnlineGameController::recordOnce(const OnlineMatch& m)
{
    if (!m_services.recorded->claim(m.identity()))
        return false;
    // One moment for the record's date and its PGN Date tag.
    const QDateTime now = QDateTime::currentDateTime();
    m_services.history->record(SavedGame::make(finishedGame(m), m.whiteName, m.blackName, 0, 0, m.result->result,
                                               QStringLiteral("Onlayn"), now, m.side == Side::white));
    return true;
}

// Does nothing for a game without moves or when no review source was given, so runReview can rely
// on the source being set.
void OnlineGameController::startReview(const Game& game, PieceColor userColor)
{
    if (game.moves().empty() || !m_services.reviews)
        return;
    // Raises the generation first, so an earlier review still under way cannot overwrite this
    // one's counts.
    cancelReview();
    m_isReviewing = true;
    emit reviewChanged();
    runReview(game, userColor, m_reviewGeneration);
}

// The game is taken by value because the coroutine goes on after startReview has returned, when a
// reference could dangle.
QCoro::Task<> OnlineGameController::runReview(Game game, PieceColor userColor, quint64 generation)
{
    QPointer self(this);
    GameReviewSource& reviews = *m_services.reviews;
    const std::optional<GameReview> review = co_await reviews.review(std::move(game), quickReviewDepth);
    // The self test must come first, since the controller may have died during the wait and
    // m_reviewGeneration is its member. A review begun at generation 1 and cancelled to 2 finds 1
    // != 2 here and leaves the state alone.
    if (!self || generation != m_reviewGeneration)
        co_return;
    // Classes without a move of the user's get no key. A review that gave no answer leaves the map
    // empty but still ends the reviewing state.
    QVariantMap counts;
    if (review)
        for (MoveClassification c : allMoveClassifications)
            if (const int n = review->count(c, userColor); n > 0)
                counts.insert(qstr(toString(c)), n);
    m_reviewCounts = counts;
    m_isReviewing = false;
    emit reviewChanged();
}

// Does not stop the computation; it only makes runReview discard the answer when it comes.
void OnlineGameController::cancelReview()
{
    ++m_reviewGeneration;
}

// The timer only signals that the clocks should be read again; the time itself is computed in
// secondsOf. A timer already active is not restarted, so frequent match changes do not keep
// putting off the next tick.
void OnlineGameController::updateClockTimer()
{
    const OnlineMatch* m = match();
    const bool running = m && !m->result && m->clocks.running.has_value();
    if (running && !m_clockTimer->isActive())
        m_clockTimer->start(clockTick);
    else if (!running && m_clockTimer->isActive())
        m_clockTimer->stop();
}

// --- state ---

bool OnlineGameController::hasMatch() const
{
    return match() != nullptr;
}

int OnlineGameController::userColor() const
{
    const OnlineMatch* m = match();
    return m ? colorValue(m->side) : -1;
}

QString OnlineGameController::whiteName() const
{
    const OnlineMatch* m = match();
    return m ? m->whiteName : QString();
}

QString OnlineGameController::blackName() const
{
    const OnlineMatch* m = match();
    return m ? m->blackName : QString();
}

QString OnlineGameController::opponentName() const
{
    const OnlineMatch* m = match();
    return m ? m->opponentName() : QString();
}

bool OnlineGameController::isMyTurn() const
{
    const OnlineMatch* m = match();
    return m && m->isMyTurn();
}

bool OnlineGameController::hasResult() const
{
    const OnlineMatch* m = match();
    return m && m->result;
}

int OnlineGameController::outcome() const
{
    const OnlineMatch* m = match();
    return int(m ? outcomeForUser(*m) : SavedGame::Outcome::unknown);
}

QString OnlineGameController::resultText() const
{
    const OnlineMatch* m = match();
    // The qualified name is needed because the member of the same name hides the free function.
    return m ? tolvera::resultText(*m) : QString();
}

bool OnlineGameController::canOpenReview() const
{
    const OnlineMatch* m = match();
    return m && m->result && m->result->reason != EndReason::aborted && !m->game.moves().empty();
}

bool OnlineGameController::canRequestTakeback() const
{
    const OnlineMatch* m = match();
    return m && m->canRequestTakeback();
}

QString OnlineGameController::takebackTitle() const
{
    const OnlineMatch* m = match();
    return m && m->hasOwnTakebackRequest() ? qtr("Kutilmoqda…") : qtr("Qaytarish");
}

QString OnlineGameController::firstMoveHint() const
{
    const OnlineMatch* m = match();
    // By the side to move, not by the turn: an end before any move takes the turn from both.
    return m && m->sideToMove() == m->side ? qtr("Birinçi yuriş sizdan") : qtr("Raqib birinçi yuradi");
}

// The opponent's standing offer does not block this; only the user's own does.
bool OnlineGameController::canOfferDraw() const
{
    const OnlineMatch* m = match();
    return m && !m->result && m->drawOfferedBy != m->side;
}

bool OnlineGameController::canResign() const
{
    const OnlineMatch* m = match();
    return m && !m->result;
}

bool OnlineGameController::showOpponentDisconnected() const
{
    const OnlineMatch* m = match();
    return m && !m->result && !m->opponentConnected;
}

bool OnlineGameController::showReconnecting() const
{
    const OnlineMatch* m = match();
    return m && !m->result && !m_services.client->isConnected();
}

bool OnlineGameController::showDrawOffer() const
{
    const OnlineMatch* m = match();
    return m && m->hasOpponentDrawOffer();
}

bool OnlineGameController::showOwnDrawOffer() const
{
    const OnlineMatch* m = match();
    return m && m->hasOwnDrawOffer();
}

bool OnlineGameController::showDrawDeclined() const
{
    const OnlineMatch* m = match();
    return m && !m->result && m->drawDeclined;
}

QVariantMap OnlineGameController::modalLeague() const
{
    const OnlineMatch* m = match();
    const auto& league = m_services.client->lastLeagueResult();
    // The client keeps only its last league result, which may belong to another game, so the ids
    // must agree.
    if (!m || !league || league->gameID != m->id)
        return {};
    return {{QStringLiteral("counted"), league->counted},
            {QStringLiteral("promoted"), league->promoted},
            {QStringLiteral("skipped"), league->skip.has_value()},
            {QStringLiteral("tier"), int(league->league.tier)},
            {QStringLiteral("progress"), league->league.progress()}};
}

bool OnlineGameController::showTakebackRequest() const
{
    const OnlineMatch* m = match();
    return m && m->hasOpponentTakebackRequest();
}

QString OnlineGameController::takebackRequestTitle() const
{
    return qtr("{0} yurishni qaytarmoqchi", opponentName());
}

bool OnlineGameController::showTakebackRefused() const
{
    const OnlineMatch* m = match();
    return m && m->takebackRefused;
}

// Returns the first incoming request that matches the opponent. The display name, compared without
// regard to case, is used only when the opponent has no user name or an empty one.
std::optional<FriendInfo> OnlineGameController::opponentFriendRequestInfo() const
{
    const OnlineMatch* m = match();
    if (!m)
        return std::nullopt;
    const std::optional<QString>& username = m->opponentUsername();
    for (const FriendInfo& request : m_services.client->friends().incoming) {
        // A display name is anyone's to choose: with a user name, only the user name identifies.
        if (username && !username->isEmpty()) {
            if (Usernames::canonical(request.username) == Usernames::canonical(*username))
                return request;
        } else if (QString::localeAwareCompare(request.displayName.toCaseFolded(),
                                               m->opponentName().toCaseFolded()) == 0) {
            return request;
        }
    }
    return std::nullopt;
}

QVariantMap OnlineGameController::opponentFriendRequest() const
{
    const auto request = opponentFriendRequestInfo();
    if (!request)
        return {};
    return {{QStringLiteral("displayName"), request->displayName},
            {QStringLiteral("username"), request->username},
            {QStringLiteral("text"), qtr("{0} do'stlik taklifini yubordi", request->displayName)}};
}

// Computed for the moment of the call: 61500 ms left gives 61.5. Without a match it is 0.
double OnlineGameController::secondsOf(Side side) const
{
    const OnlineMatch* m = match();
    return m ? double(m->remainingMs(side, m_services.clock->now())) / 1000.0 : 0.0;
}

QString OnlineGameController::whiteClockText() const
{
    return GameClock::format(whiteSeconds());
}

QString OnlineGameController::blackClockText() const
{
    return GameClock::format(blackSeconds());
}

// A result overrides clocks.running, so an ended game reports -1 even if a running side is still
// set.
int OnlineGameController::runningClock() const
{
    const OnlineMatch* m = match();
    return m && !m->result && m->clocks.running ? colorValue(*m->clocks.running) : -1;
}

bool OnlineGameController::showVersus() const
{
    const OnlineMatch* m = match();
    return m_showVersus && m && m->game.moves().empty() && !m->result;
}

void OnlineGameController::setConfirmLeave(bool shown)
{
    if (m_confirmLeave == shown)
        return;
    m_confirmLeave = shown;
    emit confirmLeaveChanged();
}

void OnlineGameController::setConfirmResign(bool shown)
{
    if (m_confirmResign == shown)
        return;
    m_confirmResign = shown;
    emit confirmResignChanged();
}

QString OnlineGameController::timeLabel() const
{
    const OnlineMatch* m = match();
    // Base time in minutes: 600000 ms shows as 10.
    return m ? qtr("{0} daq", QString::number(m->time.baseMs / 60000)) : QString();
}

QString OnlineGameController::ratingLabel() const
{
    const OnlineMatch* m = match();
    return m ? qtr("{0} reytingi", categoryTitle(m->category())) : QString();
}

// Prefers the rating after this game's change and falls back to the user's rating held in the
// match. An unrated game, or one with neither, gives an invalid QVariant, which QML sees as
// undefined.
QVariant OnlineGameController::modalRating() const
{
    const OnlineMatch* m = match();
    if (!m || !m->isRated)
        return {};
    if (m->ratingChange)
        return QVariant::fromValue(m->ratingChange->rating.rating);
    if (const auto& own = m->rating(m->side))
        return QVariant::fromValue(own->rating);
    return {};
}

// Zero also stands for no rating change known yet.
qint64 OnlineGameController::modalRatingDelta() const
{
    const OnlineMatch* m = match();
    return m && m->ratingChange ? m->ratingChange->delta : 0;
}

// --- actions ---

void OnlineGameController::requestLeave()
{
    if (hasResult()) {
        exit();
        return;
    }
    setConfirmLeave(true);
}

// The resignation goes to the client before the match is left, while there is still a match to
// resign. The exit does not wait for a result.
void OnlineGameController::leaveAndResign()
{
    setConfirmLeave(false);
    m_services.client->resign();
    // Without a connection the resignation waits for the next one; the player leaves now.
    if (!m_services.client->isConnected())
        m_services.client->leaveMatch();
    emit exitRequested();
}

// Unlike leaveAndResign this stays on the screen; the result comes back through onMatchChanged.
void OnlineGameController::resign()
{
    setConfirmResign(false);
    m_services.client->resign();
}

void OnlineGameController::requestTakeback()
{
    m_services.client->requestTakeback();
}

void OnlineGameController::offerDraw()
{
    m_services.client->offerDraw();
}

void OnlineGameController::respondToDraw(bool accept)
{
    m_services.client->respondToDraw(accept);
}

// The check lets takebackAlertHidden call this after a button has answered: with no request
// standing, nothing is sent.
void OnlineGameController::respondToTakeback(bool accept)
{
    if (showTakebackRequest())
        m_services.client->respondToTakeback(accept);
}

void OnlineGameController::takebackAlertHidden()
{
    // A request answered by a button, or ended with the game, is not answered again.
    respondToTakeback(false);
}

void OnlineGameController::takebackRefusedHidden()
{
    m_services.client->clearTakebackRefused();
}

void OnlineGameController::flipBoard()
{
    m_board->flip(true);
}

// Looks the request up again at the click, so one that has gone from the list meanwhile is not
// answered.
void OnlineGameController::acceptOpponentFriendRequest()
{
    if (const auto request = opponentFriendRequestInfo())
        m_services.client->respondToFriendRequest(request->username, true);
}

void OnlineGameController::versusDone()
{
    if (!m_showVersus)
        return;
    m_showVersus = false;
    emit showVersusChanged();
}

void OnlineGameController::setGameOverModalShown(bool shown)
{
    if (m_showGameOverModal == shown)
        return;
    m_showGameOverModal = shown;
    emit showGameOverModalChanged();
}

ReviewRequest OnlineGameController::reviewRequestFor(const OnlineMatch& m)
{
    return ReviewRequest::make(finishedGame(m), PlayerSummary(m.whiteName, 0, {}, std::nullopt, m.whiteAvatar),
                               PlayerSummary(m.blackName, 0, {}, std::nullopt, m.blackAvatar), pieceColor(m.side),
                               ReviewRequest::Origin::played, qtr("Onlayn · {0}", m.time.label()));
}

// The request must be built and emitted before closeMatch, because m points into the match being
// closed.
void OnlineGameController::openReview()
{
    const OnlineMatch* m = match();
    if (!m || !m->result)
        return;
    emit reviewRequested(reviewRequestFor(*m));
    m_services.client->closeMatch();
}

// The review is cancelled first so that its answer cannot change the state after the match is
// closed.
void OnlineGameController::exit()
{
    cancelReview();
    m_services.client->closeMatch();
    emit exitRequested();
}

} // namespace tolvera

#include "moc_online_game_controller.cpp"
