#pragma once

#include "app/play/bot_move_source.h"
#include "app/play/coach_session.h"
#include "app/rules/game_clock.h"
#include "app/rules/game_over_summary.h"
#include "app/play/game_recorder.h"
#include "app/rules/game_review_source.h"
#include "app/play/game_setup.h"
#include "app/history/player_summary.h"
#include "app/play/position_evaluator.h"
#include "board/board_feedback.h"
#include "board/board_model.h"
#include "common/clock.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <cstdint>
#include <memory>
#include <optional>

namespace tolvera {

// What a local game uses of the long-lived objects of the app. Every pointer may be null (that
// part then does nothing: no bot replies, no coach comments, no quick review, nothing saved); each
// object outlives the controllers it is handed to.
struct LocalGameServices {
    BotMoveSource* bots = nullptr;
    PositionEvaluator* evaluator = nullptr;
    GameReviewSource* reviews = nullptr;
    GameRecorder* recorder = nullptr;
    Clock* clock = &Clock::system();
    // Move sounds; the board holds them weakly, the controller keeps them alive.
    std::shared_ptr<BoardFeedback> feedback;
};

// A finished game handed to the review screen.
struct PlayedGameReview {
    Game game;
    PlayerSummary white;
    PlayerSummary black;
    PieceColor userColor = PieceColor::white;
};

// The screen of one local game (against a bot, a coach, or two people on one board) around its
// board model: the clock, the engine replies, the live coach, the end of the game with exactly one
// saved record, the result modal's data and a quick review, take-back, resignation, draw and leaving.
// Main thread only.
//
// Colours reach QML as integers: 0 white, 1 black, -1 for none.
class LocalGameController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app shell creates the game screen's controller for its setup")

    Q_PROPERTY(tolvera::BoardModel* model READ model CONSTANT)
    Q_PROPERTY(tolvera::GameClock* clock READ clock CONSTANT)
    Q_PROPERTY(tolvera::CoachSession* coach READ coach NOTIFY coachChanged)

    // From the setup.
    Q_PROPERTY(bool hasOpponent READ hasOpponent CONSTANT)
    Q_PROPERTY(bool hasTimeControl READ hasTimeControl CONSTANT)
    Q_PROPERTY(int userColor READ userColorValue CONSTANT)
    Q_PROPERTY(bool isCoachGame READ isCoachGame CONSTANT)
    Q_PROPERTY(QString modeTitle READ modeTitle CONSTANT)
    Q_PROPERTY(QString opponentName READ opponentName CONSTANT)
    Q_PROPERTY(QString opponentTitle READ opponentTitle CONSTANT)
    Q_PROPERTY(QString opponentSubtitle READ opponentSubtitle CONSTANT)
    // 0 bullet .. 3 classical, -1 without a time control.
    Q_PROPERTY(int timeCategory READ timeCategory CONSTANT)
    // The minutes and " daq" for the result modal; empty without a time control.
    Q_PROPERTY(QString timeLabel READ timeLabel CONSTANT)
    Q_PROPERTY(QString newGameTitle READ newGameTitle CONSTANT)
    Q_PROPERTY(QString emptyMovesText READ emptyMovesText CONSTANT)

    // The game as it runs.
    Q_PROPERTY(int moveCount READ moveCount NOTIFY gameStateChanged)
    Q_PROPERTY(bool isGameOver READ isGameOver NOTIFY gameStateChanged)
    Q_PROPERTY(bool isUserTurn READ isUserTurn NOTIFY gameStateChanged)
    Q_PROPERTY(bool canAgreeDraw READ canAgreeDraw NOTIFY gameStateChanged)
    Q_PROPERTY(bool canResign READ canResign NOTIFY gameStateChanged)
    Q_PROPERTY(bool canTakeBack READ canTakeBack NOTIFY gameStateChanged)
    Q_PROPERTY(bool canRequestHint READ canRequestHint NOTIFY gameStateChanged)
    // The coach's hint arrow while the game runs; -1 without one.
    Q_PROPERTY(int hintFrom READ hintFrom NOTIFY gameStateChanged)
    Q_PROPERTY(int hintTo READ hintTo NOTIFY gameStateChanged)
    // The id of the one coach message that shows a take-back button; empty for none.
    Q_PROPERTY(QString takeBackOfferId READ takeBackOfferId NOTIFY gameStateChanged)
    // On one board, the colour at the top, whose pieces are drawn turned for the far player; else -1.
    Q_PROPERTY(int rotatedPieceColor READ rotatedPieceColor NOTIFY gameStateChanged)
    Q_PROPERTY(bool botThinking READ botThinking NOTIFY botThinkingChanged)
    Q_PROPERTY(bool botUnavailable READ botUnavailable NOTIFY botUnavailableChanged)
    Q_PROPERTY(QString botStatusText READ botStatusText NOTIFY botUnavailableChanged)

    // The end of the game.
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY gameStateChanged)
    Q_PROPERTY(QString terminationText READ terminationText NOTIFY gameStateChanged)
    Q_PROPERTY(QString outcomeSentence READ outcomeSentence NOTIFY gameStateChanged)
    // 0 win, 1 loss, 2 draw from the user's side (White's on one board); -1 while the game runs.
    Q_PROPERTY(int userOutcome READ userOutcomeValue NOTIFY gameStateChanged)
    Q_PROPERTY(bool showGameOverModal READ showGameOverModal WRITE setShowGameOverModal NOTIFY
                   showGameOverModalChanged)
    Q_PROPERTY(bool hasProcessedGameOver READ hasProcessedGameOver NOTIFY gameStateChanged)
    Q_PROPERTY(int ratingDelta READ ratingDelta CONSTANT)
    Q_PROPERTY(bool isReviewing READ isReviewing NOTIFY reviewChanged)
    // {classification name: count} of the user's moves in the quick review.
    Q_PROPERTY(QVariantMap reviewCounts READ reviewCountsValue NOTIFY reviewChanged)
    // The modal's tiles: {classification, count, isAnimated}.
    Q_PROPERTY(QVariantList statItems READ statItemsValue NOTIFY reviewChanged)

    // View state.
    Q_PROPERTY(bool confirmResign READ confirmResign WRITE setConfirmResign NOTIFY confirmResignChanged)
    Q_PROPERTY(bool confirmExit READ confirmExit WRITE setConfirmExit NOTIFY confirmExitChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(bool showVersus READ showVersus WRITE setShowVersus NOTIFY showVersusChanged)
    Q_PROPERTY(bool showsVersusOverlay READ showsVersusOverlay NOTIFY showVersusChanged)
    Q_PROPERTY(int panelTab READ panelTab WRITE setPanelTab NOTIFY panelTabChanged)
    // Move sounds, stored at once where the board sounds read them.
    Q_PROPERTY(bool soundOn READ soundOn WRITE setSoundOn NOTIFY soundOnChanged)
    Q_PROPERTY(QVariantMap versusOpponent READ versusOpponent CONSTANT)
    Q_PROPERTY(QVariantMap versusMe READ versusMe NOTIFY userSummaryChanged)

public:
    static constexpr Millis minimumThinking{150};
    static constexpr int quickReviewDepth = 8;

    // Takes the board model and the clock (built from the setup when null) as children when they
    // have no parent. The coach, in coach mode, is created at the first setUp.
    LocalGameController(GameSetup setup, BoardModel* model, LocalGameServices services, GameClock* clock = nullptr,
                        QObject* parent = nullptr);
    ~LocalGameController() override;

    [[nodiscard]] const GameSetup& setup() const { return m_setup; }
    [[nodiscard]] BoardModel* model() const { return m_model; }
    [[nodiscard]] GameClock* clock() const { return m_clock; }
    [[nodiscard]] CoachSession* coach() const { return m_coach; }
    [[nodiscard]] const std::optional<EngineOpponent>& opponent() const { return m_opponent; }

    // The app user's summary for this game's rating category ("Siz" until the shell sets it).
    void setUserSummary(const PlayerSummary& summary);
    [[nodiscard]] PlayerSummary playerSummary(PieceColor color) const;

    [[nodiscard]] bool hasOpponent() const { return m_opponent.has_value(); }
    [[nodiscard]] bool hasTimeControl() const { return m_setup.timeControl.has_value(); }
    [[nodiscard]] bool isCoachGame() const { return m_opponent && m_opponent->coach; }
    [[nodiscard]] QString modeTitle() const { return m_setup.modeTitle(); }
    [[nodiscard]] QString opponentName() const { return m_opponent ? m_opponent->name : QString(); }
    [[nodiscard]] QString opponentTitle() const { return m_opponent ? m_opponent->title : QString(); }
    [[nodiscard]] QString opponentSubtitle() const { return m_opponent ? m_opponent->subtitle : QString(); }
    [[nodiscard]] int timeCategory() const;
    [[nodiscard]] QString timeLabel() const;
    [[nodiscard]] QString newGameTitle() const;
    [[nodiscard]] QString emptyMovesText() const;

    [[nodiscard]] int moveCount() const { return int(m_model->game().moves().size()); }
    [[nodiscard]] bool isGameOver() const { return m_model->game().isOver(); }
    [[nodiscard]] bool isUserTurn() const;
    [[nodiscard]] bool canAgreeDraw() const { return !isGameOver() && moveCount() > 0; }
    [[nodiscard]] bool canResign() const { return !isGameOver() && moveCount() > 0; }
    [[nodiscard]] bool canTakeBack() const { return !isGameOver() && moveCount() > 0 && !m_botThinking; }
    [[nodiscard]] bool canRequestHint() const { return m_coach && !isGameOver() && isUserTurn(); }
    [[nodiscard]] int hintFrom() const;
    [[nodiscard]] int hintTo() const;
    [[nodiscard]] QString takeBackOfferId() const;
    [[nodiscard]] int rotatedPieceColor() const;
    [[nodiscard]] bool botThinking() const { return m_botThinking; }
    [[nodiscard]] bool botUnavailable() const { return m_botUnavailable; }
    [[nodiscard]] QString botStatusText() const;
    [[nodiscard]] int consecutiveBotFailures() const { return m_botFailures; }
    // The wait before the next request after that many failures in a row.
    [[nodiscard]] static Millis retryDelay(int failures);

    [[nodiscard]] QString resultTitle() const;
    [[nodiscard]] QString terminationText() const;
    [[nodiscard]] QString outcomeSentence() const;
    [[nodiscard]] std::optional<PlayerOutcome> userOutcome() const;
    [[nodiscard]] bool showGameOverModal() const { return m_showGameOverModal; }
    void setShowGameOverModal(bool show);
    [[nodiscard]] bool hasProcessedGameOver() const { return m_hasProcessedGameOver; }
    [[nodiscard]] int ratingDelta() const { return 0; }
    [[nodiscard]] bool isReviewing() const { return m_isReviewing; }
    [[nodiscard]] const ClassificationCounts& reviewCounts() const { return m_reviewCounts; }

    [[nodiscard]] bool confirmResign() const { return m_confirmResign; }
    void setConfirmResign(bool value);
    [[nodiscard]] bool confirmExit() const { return m_confirmExit; }
    void setConfirmExit(bool value);
    [[nodiscard]] bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool value);
    [[nodiscard]] bool showVersus() const { return m_showVersus; }
    void setShowVersus(bool value);
    [[nodiscard]] bool showsVersusOverlay() const { return m_showVersus && m_opponent && moveCount() == 0; }
    [[nodiscard]] int panelTab() const { return int(m_panelTab); }
    void setPanelTab(int tab);
    [[nodiscard]] bool soundOn() const;
    void setSoundOn(bool on);
    [[nodiscard]] QVariantMap versusOpponent() const;
    [[nodiscard]] QVariantMap versusMe() const;

    // Player bars.
    Q_INVOKABLE QVariantMap playerSummaryValue(int color) const;
    // The opponent's pieces missing from the board, as {color, kind}.
    Q_INVOKABLE QVariantList capturedPieces(int color) const;
    Q_INVOKABLE int materialAdvantage(int color) const;
    // The versus intro's board for the opponent's half, given the user's board theme.
    Q_INVOKABLE QVariant versusOpponentTheme(const QVariant& userTheme) const;
    // Whether the coach message with this id shows its take-back button.
    Q_INVOKABLE bool coachOffersTakeBack(const QString& messageId) const;

    // Life cycle: on every appearance and on leaving the window.
    Q_INVOKABLE void setUp();
    Q_INVOKABLE void tearDown();

    // Actions of the views.
    Q_INVOKABLE void takeBack();
    Q_INVOKABLE void resign();
    Q_INVOKABLE void agreeDraw();
    // The action bar's flip, shown as the board turning (the settings turn the model at once).
    Q_INVOKABLE void flipBoard();
    Q_INVOKABLE void requestExit();
    Q_INVOKABLE void leave();
    Q_INVOKABLE void requestCoachHint();
    Q_INVOKABLE void dismissGameOverModal() { setShowGameOverModal(false); }
    Q_INVOKABLE void showResultModal() { setShowGameOverModal(true); }
    Q_INVOKABLE void openReview();
    Q_INVOKABLE void rematch();

signals:
    void coachChanged();
    void gameStateChanged();
    void botThinkingChanged();
    void botUnavailableChanged();
    void showGameOverModalChanged();
    void reviewChanged();
    void confirmResignChanged();
    void confirmExitChanged();
    void showSettingsChanged();
    void showVersusChanged();
    void panelTabChanged();
    void soundOnChanged();
    void userSummaryChanged();

    // Callbacks out to the app shell.
    void exitRequested();
    void rematchRequested(const tolvera::GameSetup& setup);
    void reviewRequested(const tolvera::PlayedGameReview& review);

private:
    [[nodiscard]] int userColorValue() const;
    [[nodiscard]] int userOutcomeValue() const;
    [[nodiscard]] QVariantMap reviewCountsValue() const;
    [[nodiscard]] QVariantList statItemsValue() const;
    [[nodiscard]] PieceColor reviewColor() const;

    void handleBoardMove();
    void handleGameChanged();
    void afterMove();
    void endGame();
    void saveFinishedGame();
    void processGameOver();
    QCoro::Task<void> reviewFinishedGame(Game game, PieceColor color, std::uint64_t generation);
    void refreshCoachHint();
    void maybeTriggerEngineMove();
    QCoro::Task<void> playEngineMove(Game game);
    void botFailed();
    void setBotThinking(bool thinking);
    void setBotUnavailable(bool unavailable);
    void setReviewing(bool reviewing);

    GameSetup m_setup;
    std::optional<EngineOpponent> m_opponent;
    QPointer<BoardModel> m_model;
    QPointer<GameClock> m_clock;
    LocalGameServices m_services;
    PlayerSummary m_userSummary;
    QPointer<CoachSession> m_coach;
    QPointer<ClockTimer> m_retryTimer;

    bool m_active = false;
    // Bumped when a quick review is replaced or the screen is left, so its late answer is dropped.
    std::uint64_t m_reviewGeneration = 0;
    std::size_t m_seenPly = 0;
    bool m_botThinking = false;
    bool m_botUnavailable = false;
    int m_botFailures = 0;
    bool m_showGameOverModal = false;
    bool m_hasProcessedGameOver = false;
    bool m_isReviewing = false;
    ClassificationCounts m_reviewCounts;
    bool m_confirmResign = false;
    bool m_confirmExit = false;
    bool m_showSettings = false;
    bool m_showVersus = true;
    PanelTab m_panelTab = PanelTab::moves;
};

} // namespace tolvera

Q_DECLARE_METATYPE(tolvera::GameSetup)
Q_DECLARE_METATYPE(tolvera::PlayedGameReview)
