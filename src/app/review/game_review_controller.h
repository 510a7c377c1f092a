#pragma once

#include "app/history/review_request.h"
#include "app/review/review_source.h"
#include "board/board_feedback.h"
#include "board/board_model.h"
#include "common/clock.h"
#include "engine/review_summary.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QPolygonF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

namespace tolvera {

// The state and rules of the game review screen for one review request: the shown move, the board,
// the review with its progress, the banner of celebrated moves, the replay of the user's mistakes and
// everything the cards show. Main thread only; answers of the review source that come after the
// screen has gone (or was re-analysed) are dropped.
class GameReviewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app shell makes the controller of its review request")

    Q_PROPERTY(int ply READ ply NOTIFY plyChanged)
    Q_PROPERTY(int moveCount READ moveCount CONSTANT)
    Q_PROPERTY(bool canStepBackward READ canStepBackward NOTIFY plyChanged)
    Q_PROPERTY(bool canStepForward READ canStepForward NOTIFY plyChanged)
    Q_PROPERTY(tolvera::BoardModel* board READ board CONSTANT)
    Q_PROPERTY(bool reviewed READ isReviewed NOTIFY reviewChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY reviewChanged)
    Q_PROPERTY(double reviewProgress READ reviewProgress NOTIFY reviewProgressChanged)
    Q_PROPERTY(QString unavailableReason READ unavailableReason NOTIFY unavailableReasonChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY reviewChanged)
    Q_PROPERTY(QString movesToReviewText READ movesToReviewText CONSTANT)
    Q_PROPERTY(int celebration READ celebration NOTIFY celebrationChanged)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY bannerVisibleChanged)
    Q_PROPERTY(bool soundOn READ soundOn WRITE setSoundOn NOTIFY soundOnChanged)

    Q_PROPERTY(QVariantMap currentMove READ currentMoveData NOTIFY shownMoveChanged)
    Q_PROPERTY(QColor moveHighlight READ moveHighlight NOTIFY shownMoveChanged)
    Q_PROPERTY(QColor moveFromHighlight READ moveFromHighlight NOTIFY shownMoveChanged)
    Q_PROPERTY(QVariantList arrows READ arrows NOTIFY shownMoveChanged)
    Q_PROPERTY(QVariantMap evalBar READ evalBar NOTIFY shownMoveChanged)

    Q_PROPERTY(int userColor READ userColorValue CONSTANT)
    Q_PROPERTY(QString whiteAccuracyText READ whiteAccuracyText NOTIFY reviewChanged)
    Q_PROPERTY(QString blackAccuracyText READ blackAccuracyText NOTIFY reviewChanged)
    Q_PROPERTY(QVariantList moveRows READ moveRows NOTIFY reviewChanged)
    Q_PROPERTY(QVariantMap statistics READ statistics NOTIFY reviewChanged)
    Q_PROPERTY(QList<qreal> graphValues READ graphValues NOTIFY reviewChanged)
    Q_PROPERTY(QVariantList graphDots READ graphDots NOTIFY reviewChanged)

    Q_PROPERTY(int retryCount READ retryCount NOTIFY reviewChanged)
    Q_PROPERTY(QString retryButtonTitle READ retryButtonTitle NOTIFY reviewChanged)
    Q_PROPERTY(PracticeStatus practiceStatus READ practiceStatus NOTIFY practiceChanged)
    Q_PROPERTY(QVariantMap practice READ practiceData NOTIFY practiceChanged)

public:
    static constexpr int reviewDepth = 13;
    static constexpr int attemptDepth = 16;
    static constexpr Millis bannerTime{1800};
    static constexpr Millis wrongPause{700};
    static constexpr double accentDelay = 0.1;

    // Where the practice stands; none: no practice runs, finished: the summary shows.
    enum class PracticeStatus { none, asking, checking, wrong, right, revealed, finished };
    Q_ENUM(PracticeStatus)

    struct RetryState {
        std::vector<int> plies;
        int index = 0;
        int found = 0;
        PracticeStatus status = PracticeStatus::asking;
        bool operator==(const RetryState&) const = default;
    };

    // Plays a sound effect after a delay in seconds.
    using PlaySound = std::function<void(SoundEffect, double delay)>;

    // Without a start ply the board shows the final position. Without a sound player the shared
    // board sounds play. The source is held weakly: without one the review fails.
    GameReviewController(ReviewRequest request, std::optional<int> startPly, ReviewSource* source, Clock& clock,
                         PlaySound playSound = {}, QObject* parent = nullptr);
    ~GameReviewController() override;

    [[nodiscard]] const ReviewRequest& request() const { return m_request; }
    [[nodiscard]] const std::optional<GameReview>& review() const { return m_review; }
    [[nodiscard]] const std::optional<RetryState>& retry() const { return m_retry; }
    [[nodiscard]] int ply() const { return m_ply; }
    [[nodiscard]] int moveCount() const { return int(m_request.game.moves().size()); }
    [[nodiscard]] bool canStepBackward() const { return m_ply >= 0; }
    [[nodiscard]] bool canStepForward() const { return m_ply < moveCount() - 1; }
    [[nodiscard]] BoardModel* board() const { return m_board; }
    [[nodiscard]] bool isReviewed() const { return m_review.has_value(); }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] double reviewProgress() const;
    [[nodiscard]] QString unavailableReason() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString movesToReviewText() const;
    [[nodiscard]] int celebration() const { return m_celebration; }
    [[nodiscard]] bool bannerVisible() const { return m_bannerVisible; }
    [[nodiscard]] bool soundOn() const;
    void setSoundOn(bool on);

    // The reviewed move at the shown ply; none at the start, before the review or past its moves.
    [[nodiscard]] const ReviewedMove* currentMove() const;
    [[nodiscard]] QVariantMap currentMoveData() const;
    // The shown move's squares tinted in its class colour: the destination stronger than the origin;
    // no tint (invalid) at the start, before the review and while practising.
    [[nodiscard]] QColor moveHighlight() const;
    [[nodiscard]] QColor moveFromHighlight() const;
    [[nodiscard]] QVariantList arrows() const;
    [[nodiscard]] std::optional<EngineScore> evalScore() const;
    [[nodiscard]] QVariantMap evalBar() const;

    // 0 White, 1 Black: the side the player rows keep at the bottom.
    [[nodiscard]] int userColorValue() const { return m_request.userColor == PieceColor::black ? 1 : 0; }
    [[nodiscard]] QString whiteAccuracyText() const { return accuracyText(PieceColor::white); }
    [[nodiscard]] QString blackAccuracyText() const { return accuracyText(PieceColor::black); }
    [[nodiscard]] QVariantList moveRows() const;
    [[nodiscard]] QVariantMap statistics() const;
    [[nodiscard]] QList<qreal> graphValues() const;
    [[nodiscard]] QVariantList graphDots() const;

    [[nodiscard]] int retryCount() const;
    [[nodiscard]] QString retryButtonTitle() const;
    [[nodiscard]] PracticeStatus practiceStatus() const;
    [[nodiscard]] QVariantMap practiceData() const;

    // A view of the screen was shown: review the game unless a review is there or under way. The
    // last view hidden: cancel the source's reviews and drop late answers, one turn of the event loop
    // later, unless a view came back meanwhile (a view rebuilt for another layout or language).
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

    // Navigation, clamped to the game; the same index does nothing.
    Q_INVOKABLE void goToPly(int target);
    Q_INVOKABLE void stepBackward() { goToPly(m_ply - 1); }
    Q_INVOKABLE void stepForward() { goToPly(m_ply + 1); }
    Q_INVOKABLE void goToStart() { goToPly(-1); }
    Q_INVOKABLE void goToEnd() { goToPly(moveCount() - 1); }
    Q_INVOKABLE void nextKeyMoment();
    Q_INVOKABLE void reanalyze();
    Q_INVOKABLE void toggleSound() { setSoundOn(!soundOn()); }
    // The compact header shows the board turning; the side column's button turns it at once.
    Q_INVOKABLE void flipBoard(bool animated = false);

    // The evaluation graph: White's area as a closed outline, and the move under a tap.
    Q_INVOKABLE QPolygonF graphArea(qreal width, qreal height) const;
    Q_INVOKABLE int graphPlyAt(qreal x, qreal width) const;
    Q_INVOKABLE void selectGraphAt(qreal x, qreal width);

    // Replay-mistakes practice.
    Q_INVOKABLE void beginPractice();
    Q_INVOKABLE void revealSolution();
    Q_INVOKABLE void nextRetry();
    Q_INVOKABLE void closeRetry();

    // A side's player row: {name, rating, flag, tint (a colour, or nothing for the accent), avatar,
    // initials}.
    Q_INVOKABLE QVariantMap player(int color) const;

    // Judges one attempt of the practice; the board's move hook starts it.
    QCoro::Task<void> checkAttempt(Move attempt);

signals:
    void plyChanged();
    void reviewChanged();
    void reviewProgressChanged();
    void unavailableReasonChanged();
    void celebrationChanged();
    void bannerVisibleChanged();
    void soundOnChanged();
    void shownMoveChanged();
    void practiceChanged();

private:
    QCoro::Task<void> runReview(bool force);
    void cancelReview();
    void announcePly();
    void plyChanged_();
    void setBannerVisible(bool visible);
    void setReview(std::optional<GameReview> review, bool failed);
    void setRetry(std::optional<RetryState> retry);
    void startRetry();
    void releaseBoard();
    void openBoardTo(PieceColor side);
    void play(SoundEffect effect, double delay = 0);
    [[nodiscard]] QString accuracyText(PieceColor side) const;
    [[nodiscard]] const ReviewedMove* practisedMove() const;

    ReviewRequest m_request;
    QPointer<ReviewSource> m_source;
    Clock& m_clock;
    PlaySound m_playSound;
    BoardModel* m_board = nullptr;
    std::optional<GameReview> m_review;
    bool m_failed = false;
    int m_ply = -1;
    int m_celebration = 0;
    bool m_bannerVisible = false;
    std::optional<RetryState> m_retry;
    // Bumped by every review started and by stop(): an answer for an older number is dropped.
    int m_reviewGeneration = 0;
    bool m_reviewing = false;
    int m_views = 0;
};

} // namespace tolvera
