#pragma once

#include "app/history/review_request.h"
#include "app/onlinegame/recorded_matches.h"
#include "app/rules/game_review_source.h"
#include "board/board_feedback.h"
#include "board/board_model.h"
#include "common/clock.h"
#include "online/online_match.h"
#include "protocol/friend_info.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tolvera {

class GameHistory;
class OnlineClient;

// What the online game screen uses of the app's long-lived objects. The client and the history
// must be set and outlive the controller; the rest may be left empty.
struct OnlineGameServices {
    OnlineClient* client = nullptr;
    GameHistory* history = nullptr;
    GameReviewSource* reviews = nullptr;
    Clock* clock = &Clock::system();
    RecordedMatches* recorded = &RecordedMatches::shared();
    // Move sounds; the board holds them weakly, the controller keeps them alive.
    std::shared_ptr<BoardFeedback> feedback;
    // Read again at every synchronisation, so a changed setting applies at the next move.
    std::function<bool()> premoveEnabled = [] { return true; };
};

// The screen of the client's running online game. It owns no copy of the game: its board follows
// the client's match, the user's board moves go out through OnlineClient::sendMove, and every
// action is one client call. Colours reach QML as integers: 0 white, 1 black, -1 none.
class OnlineGameController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app shell creates the online game screen's controller")

    Q_PROPERTY(tolvera::BoardModel* model READ model CONSTANT)
    Q_PROPERTY(bool hasMatch READ hasMatch NOTIFY matchStateChanged)
    Q_PROPERTY(int userColor READ userColor NOTIFY matchStateChanged)
    Q_PROPERTY(QString whiteName READ whiteName NOTIFY matchStateChanged)
    Q_PROPERTY(QString blackName READ blackName NOTIFY matchStateChanged)
    Q_PROPERTY(QString opponentName READ opponentName NOTIFY matchStateChanged)
    Q_PROPERTY(bool isMyTurn READ isMyTurn NOTIFY matchStateChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY matchStateChanged)
    // 0 win, 1 loss, 2 draw, 3 unknown (also while the game runs).
    Q_PROPERTY(int outcome READ outcome NOTIFY matchStateChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY matchStateChanged)
    Q_PROPERTY(bool canOpenReview READ canOpenReview NOTIFY matchStateChanged)

    // Action bar.
    Q_PROPERTY(bool canRequestTakeback READ canRequestTakeback NOTIFY matchStateChanged)
    Q_PROPERTY(QString takebackTitle READ takebackTitle NOTIFY matchStateChanged)
    // The line shown before the first move: whether that move is the user's.
    Q_PROPERTY(QString firstMoveHint READ firstMoveHint NOTIFY matchStateChanged)
    Q_PROPERTY(bool canOfferDraw READ canOfferDraw NOTIFY matchStateChanged)
    Q_PROPERTY(bool canResign READ canResign NOTIFY matchStateChanged)

    // Banners and alerts.
    Q_PROPERTY(bool showOpponentDisconnected READ showOpponentDisconnected NOTIFY matchStateChanged)
    Q_PROPERTY(bool showReconnecting READ showReconnecting NOTIFY matchStateChanged)
    Q_PROPERTY(bool showDrawOffer READ showDrawOffer NOTIFY matchStateChanged)
    Q_PROPERTY(bool showOwnDrawOffer READ showOwnDrawOffer NOTIFY matchStateChanged)
    Q_PROPERTY(bool showDrawDeclined READ showDrawDeclined NOTIFY matchStateChanged)
    Q_PROPERTY(bool showTakebackRequest READ showTakebackRequest NOTIFY matchStateChanged)
    Q_PROPERTY(QString takebackRequestTitle READ takebackRequestTitle NOTIFY matchStateChanged)
    Q_PROPERTY(bool showTakebackRefused READ showTakebackRefused NOTIFY matchStateChanged)
    // {displayName, username, text} of the opponent's friend request, or an empty map.
    Q_PROPERTY(QVariantMap opponentFriendRequest READ opponentFriendRequest NOTIFY matchStateChanged)

    // Clock pills, refreshed every 0.1 s from the last server reading.
    Q_PROPERTY(double whiteSeconds READ whiteSeconds NOTIFY clocksChanged)
    Q_PROPERTY(double blackSeconds READ blackSeconds NOTIFY clocksChanged)
    Q_PROPERTY(QString whiteClockText READ whiteClockText NOTIFY clocksChanged)
    Q_PROPERTY(QString blackClockText READ blackClockText NOTIFY clocksChanged)
    // -1 when no clock runs.
    Q_PROPERTY(int runningClock READ runningClock NOTIFY clocksChanged)

    // Screen state.
    Q_PROPERTY(bool showVersus READ showVersus NOTIFY showVersusChanged)
    Q_PROPERTY(bool confirmLeave READ confirmLeave WRITE setConfirmLeave NOTIFY confirmLeaveChanged)
    Q_PROPERTY(bool confirmResign READ confirmResign WRITE setConfirmResign NOTIFY confirmResignChanged)
    Q_PROPERTY(bool showGameOverModal READ showGameOverModal NOTIFY showGameOverModalChanged)
    Q_PROPERTY(bool isReviewing READ isReviewing NOTIFY reviewChanged)
    // Classification name to the number of the user's moves.
    Q_PROPERTY(QVariantMap reviewCounts READ reviewCounts NOTIFY reviewChanged)

    // Result modal.
    Q_PROPERTY(QString timeLabel READ timeLabel NOTIFY matchStateChanged)
    Q_PROPERTY(QString ratingLabel READ ratingLabel NOTIFY matchStateChanged)
    // A number, or undefined when none is shown.
    Q_PROPERTY(QVariant modalRating READ modalRating NOTIFY matchStateChanged)
    Q_PROPERTY(qint64 modalRatingDelta READ modalRatingDelta NOTIFY matchStateChanged)
    Q_PROPERTY(QVariantMap modalLeague READ modalLeague NOTIFY matchStateChanged)

public:
    static constexpr Millis clockTick{100};

    OnlineGameController(OnlineGameServices services, QObject* parent = nullptr);
    ~OnlineGameController() override;

    [[nodiscard]] BoardModel* model() const { return m_board; }
    [[nodiscard]] bool hasMatch() const;
    [[nodiscard]] int userColor() const;
    [[nodiscard]] QString whiteName() const;
    [[nodiscard]] QString blackName() const;
    [[nodiscard]] QString opponentName() const;
    [[nodiscard]] bool isMyTurn() const;
    [[nodiscard]] bool hasResult() const;
    [[nodiscard]] int outcome() const;
    [[nodiscard]] QString resultText() const;
    [[nodiscard]] bool canOpenReview() const;
    [[nodiscard]] bool canRequestTakeback() const;
    [[nodiscard]] QString takebackTitle() const;
    [[nodiscard]] QString firstMoveHint() const;
    [[nodiscard]] bool canOfferDraw() const;
    [[nodiscard]] bool canResign() const;
    [[nodiscard]] bool showOpponentDisconnected() const;
    [[nodiscard]] bool showReconnecting() const;
    [[nodiscard]] bool showDrawOffer() const;
    // The player's own offer waits for an answer; the opponent declined it (until the next move).
    [[nodiscard]] bool showOwnDrawOffer() const;
    [[nodiscard]] bool showDrawDeclined() const;
    // This game's league result for the result modal: {counted, promoted, skipped, tier, progress};
    // empty when none.
    [[nodiscard]] QVariantMap modalLeague() const;
    [[nodiscard]] bool showTakebackRequest() const;
    [[nodiscard]] QString takebackRequestTitle() const;
    [[nodiscard]] bool showTakebackRefused() const;
    [[nodiscard]] std::optional<FriendInfo> opponentFriendRequestInfo() const;
    [[nodiscard]] QVariantMap opponentFriendRequest() const;
    [[nodiscard]] double whiteSeconds() const { return secondsOf(Side::white); }
    [[nodiscard]] double blackSeconds() const { return secondsOf(Side::black); }
    [[nodiscard]] QString whiteClockText() const;
    [[nodiscard]] QString blackClockText() const;
    [[nodiscard]] int runningClock() const;
    [[nodiscard]] bool showVersus() const;
    [[nodiscard]] bool confirmLeave() const { return m_confirmLeave; }
    void setConfirmLeave(bool shown);
    [[nodiscard]] bool confirmResign() const { return m_confirmResign; }
    void setConfirmResign(bool shown);
    [[nodiscard]] bool showGameOverModal() const { return m_showGameOverModal; }
    [[nodiscard]] bool isReviewing() const { return m_isReviewing; }
    [[nodiscard]] QVariantMap reviewCounts() const { return m_reviewCounts; }
    [[nodiscard]] QString timeLabel() const;
    [[nodiscard]] QString ratingLabel() const;
    [[nodiscard]] QVariant modalRating() const;
    [[nodiscard]] qint64 modalRatingDelta() const;

    // The screen came into view: feedback, move filter, first synchronisation.
    Q_INVOKABLE void attach();
    // The screen left the view: the quick review is dropped.
    Q_INVOKABLE void detach();

    Q_INVOKABLE void requestLeave();
    Q_INVOKABLE void leaveAndResign();
    Q_INVOKABLE void resign();
    Q_INVOKABLE void requestTakeback();
    Q_INVOKABLE void offerDraw();
    Q_INVOKABLE void respondToDraw(bool accept);
    Q_INVOKABLE void respondToTakeback(bool accept);
    // The takeback alert was closed without a button: declines a request that still stands.
    Q_INVOKABLE void takebackAlertHidden();
    Q_INVOKABLE void takebackRefusedHidden();
    // Shown as the board turning.
    Q_INVOKABLE void flipBoard();
    Q_INVOKABLE void acceptOpponentFriendRequest();
    Q_INVOKABLE void versusDone();
    Q_INVOKABLE void dismissGameOverModal() { setGameOverModalShown(false); }
    Q_INVOKABLE void setGameOverModalShown(bool shown);
    Q_INVOKABLE void openReview();
    Q_INVOKABLE void exit();

    // The request openReview hands over, for the given match.
    [[nodiscard]] static ReviewRequest reviewRequestFor(const OnlineMatch& match);

signals:
    void matchStateChanged();
    void clocksChanged();
    void showVersusChanged();
    void confirmLeaveChanged();
    void confirmResignChanged();
    void showGameOverModalChanged();
    void reviewChanged();
    // The host selects the Play section.
    void exitRequested();
    // The host shows the game review.
    void reviewRequested(const tolvera::ReviewRequest& request);

private:
    [[nodiscard]] const OnlineMatch* match() const;
    [[nodiscard]] double secondsOf(Side side) const;
    bool submitMove(const Move& move);
    void onMatchChanged();
    void syncBoard();
    void handleResult();
    // False when this match was recorded before.
    bool recordOnce(const OnlineMatch& match);
    void startReview(const Game& game, PieceColor userColor);
    QCoro::Task<> runReview(Game game, PieceColor userColor, quint64 generation);
    void cancelReview();
    void updateClockTimer();

    OnlineGameServices m_services;
    BoardModel* m_board;
    ClockTimer* m_clockTimer;
    bool m_attached = false;
    bool m_submitting = false;
    std::optional<OnlineMatch::Result> m_lastResult;
    std::optional<QString> m_lastGame; // OnlineMatch::identity of the match last seen
    bool m_showVersus = true;
    bool m_confirmLeave = false;
    bool m_confirmResign = false;
    bool m_showGameOverModal = false;
    bool m_isReviewing = false;
    QVariantMap m_reviewCounts;
    quint64 m_reviewGeneration = 0;
};

} // namespace tolvera
