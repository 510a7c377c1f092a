/*
 * Drives the review screen: one board, the ply it shows, the review and an optional practice of
 * the learner's mistakes. start runs the review through the source, setReview stores it, and the
 * getters compute the rows, graph, bar and arrows from it when read, giving empty or neutral
 * values while there is none. goToPly moves the shown ply; during practice m_retry takes over the
 * board, and closeRetry brings it back to that ply. Reviews and attempts are coroutines, so after
 * a wait they check that the object and the state they started from are still current.
 */
#include "app/review/game_review_controller.h"

#include "app/design/classification_style.h"
#include "app/review/eval_bar.h"
#include "app/review/review_rules.h"
#include "board/board_model.h"
#include "board/board_sounds.h"
#include "common/clock.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/text.h"

#include <QLocale>

#include <cmath>

namespace tolvera {

namespace {

QString classificationName(MoveClassification classification)
{
    return qstr(toString(classification));
}

QString colorName(PieceColor color)
{
    return color == PieceColor::white ? qtr("Oq") : qtr("Qora");
}

const QColor solutionGreen(0x4F, 0xAE, 0x5B);

} // namespace

GameReviewController::GameReviewController(ReviewRequest request, std::optional<int> startPly, ReviewSource* source,
                                           Clock& clock, PlaySound playSound, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_source(source), m_clock(clock),
      m_playSound(std::move(playSound))
{
    // Ply -1 is the starting position and ply 0 the position after the first move. With 40 moves
    // the range is -1 to 39, so a request for 60 opens at 39; without a request the last move is
    // shown. A game without moves leaves only -1.
    m_ply = startPly ? std::clamp(*startPly, -1, moveCount() - 1) : moveCount() - 1;
    m_board = new BoardModel(replayedGame(m_request.game, m_ply), this);
    m_board->setInteractiveSides(PieceColorSet());
    m_board->setOrientation(m_request.userColor);
    // evalBar depends on the orientation as well as on the move, so a flip has to refresh it like
    // a change of ply.
    connect(m_board, &BoardModel::orientationChanged, this, &GameReviewController::shownMoveChanged);
    if (source) {
        connect(source, &ReviewSource::reviewProgressChanged, this, &GameReviewController::reviewProgressChanged);
        connect(source, &ReviewSource::unavailableReasonChanged, this,
                &GameReviewController::unavailableReasonChanged);
    }
}

GameReviewController::~GameReviewController()
{
    // Nobody will look at a review still under way.
    if (m_reviewing && m_source)
        m_source->cancelReviews();
}

double GameReviewController::reviewProgress() const
{
    return m_source ? m_source->reviewProgress().value_or(0.0) : 0.0;
}

QString GameReviewController::unavailableReason() const
{
    return m_source ? m_source->unavailableReason().value_or(QString()) : QString();
}

QVariantMap GameReviewController::player(int color) const
{
    return (color == 1 ? m_request.black : m_request.white).toVariantMap();
}

QString GameReviewController::subtitle() const
{
    return ReviewRules::subtitle(m_request, m_review ? &*m_review : nullptr);
}

QString GameReviewController::movesToReviewText() const
{
    return qtr("{0} yurish, har biri alohida baholanadi", qint64(moveCount()));
}

bool GameReviewController::soundOn() const
{
    return Settings().boolean(BoardSounds::enabledKey, true);
}

void GameReviewController::setSoundOn(bool on)
{
    if (on == soundOn())
        return;
    Settings().setBoolean(BoardSounds::enabledKey, on);
    emit soundOnChanged();
}

// The verdict on the shown move, or null at the starting position, without a review and past its
// end. The pointer leads into m_review, so it is good only until setReview replaces it and must
// not be kept across a wait.
const ReviewedMove* GameReviewController::currentMove() const
{
    if (!m_review || m_ply < 0 || std::size_t(m_ply) >= m_review->moves.size())
        return nullptr;
    return &m_review->moves[std::size_t(m_ply)];
}

QVariantMap GameReviewController::currentMoveData() const
{
    const ReviewedMove* move = currentMove();
    if (!move)
        return {};
    QVariantList brilliance;
    if (const auto it = m_review->brilliance.find(move->ply); it != m_review->brilliance.end()) {
        for (const BrillianceLine& line : ReviewRules::brillianceLines(it->second))
            brilliance.append(QVariantMap{{"text", line.text},
                                          {"style", int(line.style)},
                                          {"color", line.color}});
    }
    return {
        {"ply", move->ply},
        {"moveText", ReviewRules::moveNumberText(*move, m_request.game.startingPosition()) + u' ' + qstr(move->san)},
        {"san", qstr(move->san)},
        {"classification", classificationName(move->classification)},
        {"title", ClassificationStyle::title(move->classification)},
        {"detail", ReviewRules::moveDetailText(*move)},
        {"score", ReviewRules::moveScoreText(*move)},
        {"bestLine", ReviewRules::showsBestLine(*move) ? qtr("Eng yaxshisi: {0}", qstr(*move->bestSAN)) : QString()},
        {"brilliance", brilliance},
        {"celebrated", ClassificationStyle::isCelebrated(move->classification)},
        {"toSquare", move->move.to.index()},
    };
}

namespace {

QColor tint(const ReviewedMove* move, bool practising, double opacity)
{
    // An invalid colour stands for no tint. During practice the board shows another position,
    // where the squares of the current move would mean nothing.
    if (!move || practising)
        return {};
    QColor color = ClassificationStyle::color(move->classification);
    color.setAlphaF(opacity);
    return color;
}

} // namespace

QColor GameReviewController::moveHighlight() const
{
    return tint(currentMove(), m_retry.has_value(), 0.44);
}

QColor GameReviewController::moveFromHighlight() const
{
    return tint(currentMove(), m_retry.has_value(), 0.28);
}

QVariantList GameReviewController::arrows() const
{
    std::optional<Move> arrow;
    QColor color = solutionGreen;
    if (m_retry) {
        // Only the revealed status gives an arrow; in the others it would show the answer. A
        // mistake without a best move gives none even then.
        const ReviewedMove* practised = practisedMove();
        if (practised && m_retry->status == PracticeStatus::revealed)
            arrow = practised->bestMove;
        color.setAlphaF(0.9);
    } else if (const ReviewedMove* move = currentMove()) {
        arrow = ReviewRules::bestMoveArrow(*move);
        color.setAlphaF(0.85);
    }
    if (!arrow)
        return {};
    return {QVariantMap{{"from", arrow->from.index()}, {"to", arrow->to.index()}, {"color", color}, {"weight", 1.0}}};
}

std::optional<EngineScore> GameReviewController::evalScore() const
{
    return ReviewRules::evalScore(m_review ? &*m_review : nullptr, m_ply);
}

QVariantMap GameReviewController::evalBar() const
{
    const auto score = evalScore();
    const PieceColor orientation = m_board->orientation();
    return {
        {"whiteShare", EvalBar::whiteShare(score)},
        {"whiteAtBottom", EvalBar::whiteAtBottom(orientation)},
        {"labelAtBottom", EvalBar::labelAtBottom(score, orientation)},
        {"labelOnLight", EvalBar::whiteLeads(score)},
        {"text", EvalBar::scoreText(score)},
        {"accessibleValue", EvalBar::accessibleValue(score)},
    };
}

QString GameReviewController::accuracyText(PieceColor side) const
{
    if (!m_review)
        return {};
    return QLocale().toString(m_review->accuracyOrFull(side), 'f', 1);
}

QVariantList GameReviewController::moveRows() const
{
    QVariantList rows;
    if (!m_review)
        return rows;
    const auto cell = [](const ReviewedMove& move) {
        return QVariantMap{{"ply", move.ply},
                           {"san", qstr(move.san)},
                           {"classification", classificationName(move.classification)}};
    };
    const auto& moves = m_review->moves;
    // Moves are paired by their place in the list: 0 and 1 make row 1, 2 and 3 make row 2. With
    // five moves, row 3 has an invalid QVariant as its second cell.
    for (std::size_t i = 0; i < moves.size(); i += 2)
        rows.append(QVariantMap{{"number", QString::number(i / 2 + 1) + u'.'},
                                {"first", cell(moves[i])},
                                {"second", i + 1 < moves.size() ? QVariant(cell(moves[i + 1])) : QVariant()}});
    return rows;
}

QVariantMap GameReviewController::statistics() const
{
    if (!m_review)
        return {};
    const auto rating = [&](PieceColor side) {
        const auto value = ReviewRules::performanceRating(m_request, *m_review, side);
        return value ? QString::number(*value) : QStringLiteral("—");
    };
    const auto phaseCell = [&](PieceColor side, GamePhase phase) {
        // A phase without an accuracy keeps both keys with empty texts, so a reader finds the same
        // shape in each cell.
        const auto accuracy = m_review->phaseAccuracy(side, phase);
        if (!accuracy)
            return QVariantMap{{"grade", QString()}, {"help", QString()}};
        return QVariantMap{{"grade", classificationName(ReviewRules::phaseGrade(*accuracy))},
                           {"help", qtr("{0}% aniqlik", qint64(std::round(*accuracy)))}};
    };
    // Indexed by the number of the phase, so the labels must stay in the order of the GamePhase
    // values.
    const QString phaseLabels[] = {qtr("Debyut"), qtr("Mittelshpil"), qtr("Endshpil")};
    QVariantList phases;
    for (const GamePhase phase : allGamePhases)
        phases.append(QVariantMap{{"label", phaseLabels[int(phase)]},
                                  {"white", phaseCell(PieceColor::white, phase)},
                                  {"black", phaseCell(PieceColor::black, phase)}});
    QVariantList counts;
    for (const MoveClassification classification : allMoveClassifications)
        counts.append(QVariantMap{{"classification", classificationName(classification)},
                                  {"title", ClassificationStyle::title(classification)},
                                  {"white", m_review->count(classification, PieceColor::white)},
                                  {"black", m_review->count(classification, PieceColor::black)}});
    return {{"whiteRating", rating(PieceColor::white)},
            {"blackRating", rating(PieceColor::black)},
            {"phases", phases},
            {"counts", counts}};
}

QList<qreal> GameReviewController::graphValues() const
{
    if (!m_review)
        return {};
    const auto values = ReviewRules::graphValues(*m_review);
    return QList<qreal>(values.begin(), values.end());
}

QVariantList GameReviewController::graphDots() const
{
    QVariantList dots;
    if (!m_review)
        return dots;
    // Indexes run one ahead of plies: the move at ply 0 gets its dot at 1, which leaves 0 for the
    // starting position.
    for (const ReviewedMove& move : m_review->moves)
        if (ReviewRules::hasGraphDot(move.classification))
            dots.append(QVariantMap{{"index", move.ply + 1},
                                    {"color", ClassificationStyle::color(move.classification)}});
    return dots;
}

QPolygonF GameReviewController::graphArea(qreal width, qreal height) const
{
    return m_review ? ReviewRules::graphArea(*m_review, width, height) : QPolygonF();
}

int GameReviewController::graphPlyAt(qreal x, qreal width) const
{
    return m_review ? ReviewRules::graphPlyAt(*m_review, x, width) : m_ply;
}

void GameReviewController::selectGraphAt(qreal x, qreal width)
{
    if (m_review)
        goToPly(graphPlyAt(x, width));
}

int GameReviewController::retryCount() const
{
    // Uses the same choice of plies as beginPractice, so the number on the button is the number of
    // mistakes practised.
    return m_review ? int(ReviewRules::retryPlies(*m_review, m_request.userColor, m_request.origin).size()) : 0;
}

QString GameReviewController::retryButtonTitle() const
{
    return qtr("Xatolarni qayta o'ynash ({0})", qint64(retryCount()));
}

// Finished is worked out, not stored: with three mistakes, index 3 lies past the end while
// m_retry->status still holds an earlier state. Test for the end through here and not through the
// field.
GameReviewController::PracticeStatus GameReviewController::practiceStatus() const
{
    if (!m_retry)
        return PracticeStatus::none;
    if (std::size_t(m_retry->index) >= m_retry->plies.size())
        return PracticeStatus::finished;
    return m_retry->status;
}

const ReviewedMove* GameReviewController::practisedMove() const
{
    if (!m_retry || !m_review || std::size_t(m_retry->index) >= m_retry->plies.size())
        return nullptr;
    const int ply = m_retry->plies[std::size_t(m_retry->index)];
    return std::size_t(ply) < m_review->moves.size() ? &m_review->moves[std::size_t(ply)] : nullptr;
}

QVariantMap GameReviewController::practiceData() const
{
    if (!m_retry)
        return {};
    const int total = int(m_retry->plies.size());
    // The end comes first, as practisedMove gives null there and the summary would be lost.
    if (practiceStatus() == PracticeStatus::finished)
        return {{"summary", qtr("{0} ta xatodan {1} tasida yaxshiroq yurishni topdingiz.", qint64(total),
                                qint64(m_retry->found))}};
    const ReviewedMove* move = practisedMove();
    if (!move)
        return {};
    QString status;
    switch (m_retry->status) {
    case PracticeStatus::asking:
        status = qtr("{0} yuradi. Shu pozitsiyada eng yaxshi yurish qaysi?", colorName(move->color));
        break;
    case PracticeStatus::checking:
        status = qtr("Tekshirilmoqda…");
        break;
    case PracticeStatus::wrong:
        status = qtr("Yaxshiroq yurish bor. Yana urinib ko'ring.");
        break;
    case PracticeStatus::right:
        status = qtr("To'g'ri! Bu yurish pozitsiyani saqlab qoladi.");
        break;
    case PracticeStatus::revealed:
        status = qtr("Eng yaxshisi: {0}", move->bestSAN ? qstr(*move->bestSAN) : QStringLiteral("—"));
        break;
    default:
        break;
    }
    const bool last = m_retry->index + 1 >= total;
    return {
        {"classification", classificationName(move->classification)},
        {"played", qtr("O'yinda: {0} {1} — {2}",
                       ReviewRules::moveNumberText(*move, m_request.game.startingPosition()), qstr(move->san),
                       ClassificationStyle::title(move->classification))},
        {"counter", QStringLiteral("%1/%2").arg(m_retry->index + 1).arg(total)},
        {"status", status},
        {"canReveal", m_retry->status != PracticeStatus::checking},
        {"nextTitle", last ? qtr("Yakunlash") : qtr("Keyingi xato")},
    };
}

void GameReviewController::start()
{
    // m_views counts the starts that no stop has answered yet. A failed review is not tried again
    // here, only through reanalyze.
    ++m_views;
    // Dropping the task does not stop the coroutine, which runs on by itself; a newer generation
    // number is what makes its result void.
    if (!m_review && !m_failed && !m_reviewing)
        auto task = runReview(false);
}

void GameReviewController::stop()
{
    if (m_views > 0)
        --m_views;
    if (m_views > 0)
        return;
    // The cancel waits for the event loop and looks at the count again: when one view closes and
    // another opens in the same turn, the count is back at 1 and the review goes on. With this as
    // the context, nothing runs after the controller is destroyed.
    QMetaObject::invokeMethod(this, [this] {
        if (m_views == 0)
            cancelReview();
    }, Qt::QueuedConnection);
}

void GameReviewController::cancelReview()
{
    // A runReview still waiting finds another number when it resumes and drops its result.
    // Clearing m_reviewing lets a later start begin anew.
    ++m_reviewGeneration;
    m_reviewing = false;
    if (m_source)
        m_source->cancelReviews();
}

QCoro::Task<void> GameReviewController::runReview(bool force)
{
    const QPointer<GameReviewController> self(this);
    const int generation = ++m_reviewGeneration;
    m_reviewing = true;
    const QPointer<ReviewSource> source = m_source;
    std::optional<GameReview> result;
    if (source) {
        try {
            result = co_await source->review(m_request.game, reviewDepth, force);
        } catch (...) {
            // A source that throws made no review.
        }
    }
    // The screen may be gone, or have asked again, while the engine worked.
    if (!self || self->m_reviewGeneration != generation)
        co_return;
    m_reviewing = false;
    // A review of another game (a wrong length) would put verdicts on the wrong moves.
    if (result && result->moves.size() != m_request.game.moves().size())
        result.reset();
    // Noted before result is moved away. A missing source, an exception, an empty answer and a
    // wrong length all count as failed here.
    const bool reviewed = result.has_value();
    setReview(std::move(result), !reviewed);
    // The shown move is sounded, now with the accent its verdict earns; the banner is left to
    // goToPly.
    if (reviewed)
        announcePly();
}

void GameReviewController::setReview(std::optional<GameReview> review, bool failed)
{
    m_review = std::move(review);
    m_failed = failed;
    // The current move's data hangs on the review too, so both signals are needed.
    emit reviewChanged();
    emit shownMoveChanged();
}

void GameReviewController::goToPly(int target)
{
    const int clamped = std::clamp(target, -1, moveCount() - 1);
    if (clamped == m_ply)
        return;
    m_ply = clamped;
    emit plyChanged();
    emit shownMoveChanged();
    // The practice owns the board meanwhile: stepping through the review must not take its position.
    if (m_retry)
        return;
    m_board->setGame(replayedGame(m_request.game, m_ply));
    // plyChanged_ captures m_celebration for its timer, so announcePly, which raises that number,
    // has to run first.
    announcePly();
    plyChanged_();
}

void GameReviewController::announcePly()
{
    // Raised on each call, also at the starting position, so that banner timers set for an earlier
    // ply find a different number.
    ++m_celebration;
    emit celebrationChanged();
    if (m_ply < 0)
        return;
    const auto index = std::size_t(m_ply);
    // positions has one entry more than moves: move i leads from positions[i] to positions[i + 1].
    const auto& positions = m_request.game.positions();
    const Move& move = m_request.game.moves()[index];
    play(soundEffectFor(boardEventForMove(move, positions[index], positions[index + 1])));
    if (const ReviewedMove* reviewed = currentMove()) {
        if (reviewed->classification == MoveClassification::brilliant)
            play(SoundEffect::brilliant, accentDelay);
        else if (reviewed->classification == MoveClassification::great)
            play(SoundEffect::great, accentDelay);
    }
}

void GameReviewController::plyChanged_()
{
    const ReviewedMove* move = currentMove();
    if (!move || !ClassificationStyle::isCelebrated(move->classification)) {
        setBannerVisible(false);
        return;
    }
    setBannerVisible(true);
    const int celebration = m_celebration;
    // A timer closes only its own banner: set at celebration 5, it finds 6 after another step and
    // leaves the newer banner its full time.
    m_clock.singleShot(bannerTime, this, [this, celebration] {
        if (m_celebration == celebration)
            setBannerVisible(false);
    });
}

void GameReviewController::setBannerVisible(bool visible)
{
    if (visible == m_bannerVisible)
        return;
    m_bannerVisible = visible;
    emit bannerVisibleChanged();
}

void GameReviewController::nextKeyMoment()
{
    if (!m_review)
        return;
    if (const auto ply = ReviewRules::nextKeyMoment(*m_review, m_ply))
        goToPly(*ply);
}

void GameReviewController::reanalyze()
{
    // The board goes back to the shown ply too: left on the practised position it would contradict it.
    closeRetry();
    // The old review goes first, so its verdicts are not shown while the new one runs. The new
    // generation also retires a review still under way.
    setReview(std::nullopt, false);
    auto task = runReview(true);
}

void GameReviewController::flipBoard(bool animated)
{
    m_board->flip(animated);
}

void GameReviewController::play(SoundEffect effect, double delay)
{
    if (m_playSound)
        m_playSound(effect, delay);
    else
        BoardFeedbackHub::sounds()->play(effect, delay);
}

void GameReviewController::setRetry(std::optional<RetryState> retry)
{
    if (retry == m_retry)
        return;
    // Compared before m_retry is replaced below. Tints and arrows depend on practice being on and
    // on the revealed solution, so in these cases the shown move is refreshed as well.
    const bool startedOrEnded = retry.has_value() != m_retry.has_value();
    m_retry = std::move(retry);
    emit practiceChanged();
    if (startedOrEnded || (m_retry && m_retry->status == PracticeStatus::revealed))
        emit shownMoveChanged();
}

void GameReviewController::beginPractice()
{
    if (!m_review)
        return;
    auto plies = ReviewRules::retryPlies(*m_review, m_request.userColor, m_request.origin);
    // Without mistakes no practice begins, as an empty list would count as finished at once.
    if (plies.empty())
        return;
    setRetry(RetryState{std::move(plies), 0, 0, PracticeStatus::asking});
    startRetry();
}

void GameReviewController::startRetry()
{
    if (!m_retry)
        return;
    // Past the last mistake the board is closed and turned back, but keeps its position until
    // closeRetry; m_retry stays so that the summary can be read.
    if (std::size_t(m_retry->index) >= m_retry->plies.size()) {
        releaseBoard();
        emit shownMoveChanged();
        return;
    }
    const int ply = m_retry->plies[std::size_t(m_retry->index)];
    // The position before the mistake: for ply 12 the game is replayed up to ply 11, and for ply 0
    // up to -1, the start.
    m_board->setGame(replayedGame(m_request.game, ply - 1));
    const PieceColor side = m_board->position().sideToMove();
    m_board->setOrientation(side);
    openBoardTo(side);
    RetryState next = *m_retry;
    next.status = PracticeStatus::asking;
    setRetry(next);
}

void GameReviewController::openBoardTo(PieceColor side)
{
    m_board->setInteractiveSides(PieceColorSet{side});
    const QPointer<GameReviewController> self(this);
    m_board->setOnMove([self](const Move& move, const std::string&) {
        if (self)
            auto task = self->checkAttempt(move);
    });
}

void GameReviewController::releaseBoard()
{
    m_board->setOnMove({});
    m_board->setInteractiveSides(PieceColorSet());
    m_board->setOrientation(m_request.userColor);
}

void GameReviewController::revealSolution()
{
    // While an attempt is being checked its own result decides, as canReveal tells the view.
    if (!m_retry || practiceStatus() == PracticeStatus::finished || m_retry->status == PracticeStatus::checking)
        return;
    m_board->setInteractiveSides(PieceColorSet());
    RetryState next = *m_retry;
    next.status = PracticeStatus::revealed;
    setRetry(next);
}

void GameReviewController::nextRetry()
{
    if (!m_retry || practiceStatus() == PracticeStatus::finished)
        return;
    RetryState next = *m_retry;
    next.index += 1;
    setRetry(next);
    startRetry();
}

void GameReviewController::closeRetry()
{
    if (!m_retry)
        return;
    releaseBoard();
    setRetry(std::nullopt);
    // goToPly may have moved m_ply during practice without touching the board, so this is where
    // the board catches up.
    m_board->setGame(replayedGame(m_request.game, m_ply));
}

QCoro::Task<void> GameReviewController::checkAttempt(Move attempt)
{
    const QPointer<GameReviewController> self(this);
    if (!m_retry || !m_review || practiceStatus() == PracticeStatus::finished)
        co_return;
    const int index = m_retry->index;
    const int ply = m_retry->plies[std::size_t(index)];
    // Copied, because m_review can be replaced during the waits below; index and ply are kept for
    // the same reason.
    const ReviewedMove move = m_review->moves[std::size_t(ply)];
    // Closes the board so that no second attempt comes in during the check.
    m_board->setInteractiveSides(PieceColorSet());
    RetryState checking = *m_retry;
    checking.status = PracticeStatus::checking;
    setRetry(checking);

    // Judged on the practised position itself, whatever the board shows by now.
    bool right = move.bestMove && *move.bestMove == attempt;
    if (!right) {
        Game copy = replayedGame(m_request.game, ply - 1);
        bool playable = true;
        try {
            copy.play(attempt);
        } catch (const GameError&) {
            playable = false;
        }
        // Checkmate needs no engine, and it is right even when the review preferred another move.
        if (playable && copy.position().isCheckmate()) {
            right = true;
        } else if (playable && m_source) {
            std::optional<PositionEvaluation> evaluation;
            // The source may throw or give nothing: then evaluation stays empty and the attempt
            // counts as wrong.
            try {
                evaluation = co_await m_source->evaluate(copy, attemptDepth);
            } catch (...) {
            }
            if (!self)
                co_return;
            if (evaluation) {
                // The score is read as the opponent's, who is to move after the attempt, so the
                // signs turn round: a negative value is good for the learner. A centipawn value of
                // -100 gives 50 + 50 * (2 / (1 + 0.692) - 1), about 59 percent; 0 gives 50 and
                // +100 about 41.
                const EngineScore& score = evaluation->best;
                double moverWin = 0;
                if (score.isMate())
                    moverWin = score.value < 0 ? 100.0 : 0.0;
                else
                    moverWin = 50.0 + 50.0 * (2.0 / (1.0 + std::exp(0.00368208 * double(score.value))) - 1.0);
                // The attempt may differ from the best move as long as it costs no more than the
                // excellent limit: with winBefore 62 and moverWin 59.1, the loss held against that
                // limit is 2.9 points.
                right = move.winBefore - moverWin <= MoveClassifier::Thresholds::standard().excellent;
            }
        }
    }
    // The result belongs only to the mistake it was asked for: closing the practice or going on to
    // the next mistake during a wait makes this false. self is tested first, as the rest reads
    // members.
    const auto stillOn = [&] {
        return self && self->m_retry && self->m_retry->index == index
            && self->m_retry->status == PracticeStatus::checking;
    };
    if (!stillOn())
        co_return;
    // The board stays closed with the right move on it until the learner goes on. found also grows
    // when earlier attempts at this mistake were wrong.
    if (right) {
        play(SoundEffect::move);
        play(SoundEffect::great, accentDelay);
        RetryState next = *m_retry;
        next.found += 1;
        next.status = PracticeStatus::right;
        setRetry(next);
        co_return;
    }
    // The wrong move stays on the board for this pause before it is taken back. The practice can
    // change meanwhile, hence the second check.
    co_await m_clock.sleep(wrongPause);
    if (!stillOn())
        co_return;
    // Back to the practised position (the attempt taken back) and open again.
    m_board->setGame(replayedGame(m_request.game, ply - 1));
    openBoardTo(m_board->position().sideToMove());
    RetryState next = *m_retry;
    // The index is unchanged, so the same mistake can be tried again, as often as the learner
    // likes.
    next.status = PracticeStatus::wrong;
    setRetry(next);
}

} // namespace tolvera

#include "moc_game_review_controller.cpp"
