#pragma once

#include "app/rules/app_section.h"
#include "app/shell/online_state.h"
#include "app/shell/shell_rules.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

class Clock;
class Settings;

// The window's navigation state and what it shows. Screens never write it: they call the actions
// below. A game is carried as its setup map {id, mode, minutes, increment, level, color}; a review as
// its ReviewRequest (held in the reviewRequest variant).
class AppShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString section READ section NOTIFY stateChanged)
    Q_PROPERTY(QVariant activeGame READ activeGame NOTIFY stateChanged)
    Q_PROPERTY(QVariant reviewRequest READ reviewRequest NOTIFY stateChanged)
    Q_PROPERTY(QString playRoute READ playRoute NOTIFY stateChanged)
    Q_PROPERTY(QVariant onlineSearchTime READ onlineSearchTime NOTIFY stateChanged)
    Q_PROPERTY(QVariant puzzleToOpen READ puzzleToOpen NOTIFY stateChanged)
    Q_PROPERTY(QString lessonToOpen READ lessonToOpen NOTIFY stateChanged)
    Q_PROPERTY(bool showsRegister READ showsRegister NOTIFY stateChanged)
    Q_PROPERTY(bool guestChosen READ guestChosen NOTIFY stateChanged)
    Q_PROPERTY(QVariant promotion READ promotion NOTIFY stateChanged)
    Q_PROPERTY(QString lastPractice READ lastPracticeRaw NOTIFY stateChanged)
    Q_PROPERTY(bool startPracticing MEMBER m_startPracticing NOTIFY stateChanged)
    Q_PROPERTY(QString analysisText MEMBER m_analysisText NOTIFY stateChanged)
    Q_PROPERTY(QString analysisError MEMBER m_analysisError NOTIFY stateChanged)
    Q_PROPERTY(OnlineState* online READ online WRITE setOnline NOTIFY onlineChanged)
    // Derived, recomputed on every read.
    Q_PROPERTY(QString mainContent READ mainContentRaw NOTIFY derivedChanged)
    Q_PROPERTY(QString gateState READ gateStateRaw NOTIFY derivedChanged)
    Q_PROPERTY(bool needsCountry READ needsCountry NOTIFY derivedChanged)
    Q_PROPERTY(bool needsUsername READ needsUsername NOTIFY derivedChanged)
    Q_PROPERTY(bool showsTabBar READ showsTabBar NOTIFY derivedChanged)
    Q_PROPERTY(QString compactTab READ compactTabRaw NOTIFY derivedChanged)
    Q_PROPERTY(QVariant pendingFriendRequest READ pendingFriendRequest NOTIFY derivedChanged)
    Q_PROPERTY(QString inviteTitle READ inviteTitle NOTIFY derivedChanged)
    Q_PROPERTY(QString inviteMessage READ inviteMessage NOTIFY derivedChanged)

public:
    static const QString guestChosenKey;
    static const QString practiceLastKey;
    static constexpr int promotionDelayMs = 1400;

    // Over the application's settings and the real clock.
    explicit AppShell(QObject* parent = nullptr);
    AppShell(std::unique_ptr<Settings> settings, Clock& clock, QObject* parent = nullptr);
    ~AppShell() override;

    [[nodiscard]] AppSection sectionValue() const { return m_section; }
    [[nodiscard]] QString section() const { return rawValue(m_section); }
    [[nodiscard]] QVariant activeGame() const { return m_activeGame; }
    [[nodiscard]] QVariant reviewRequest() const { return m_reviewRequest; }
    [[nodiscard]] QString playRoute() const { return m_playRoute; }
    [[nodiscard]] QVariant onlineSearchTime() const { return m_onlineSearchTime; }
    [[nodiscard]] QVariant puzzleToOpen() const { return m_puzzleToOpen; }
    [[nodiscard]] QString lessonToOpen() const { return m_lessonToOpen; }
    [[nodiscard]] bool showsRegister() const { return m_showsRegister; }
    [[nodiscard]] bool guestChosen() const;
    [[nodiscard]] QVariant promotion() const { return m_promotion; }
    [[nodiscard]] QString lastPracticeRaw() const;
    [[nodiscard]] OnlineState* online() const { return m_online; }
    void setOnline(OnlineState* online);

    [[nodiscard]] MainContent mainContentValue() const;
    [[nodiscard]] QString mainContentRaw() const { return rawValue(mainContentValue()); }
    [[nodiscard]] GateState gateStateValue() const;
    [[nodiscard]] QString gateStateRaw() const { return rawValue(gateStateValue()); }
    [[nodiscard]] bool needsCountry() const;
    [[nodiscard]] bool needsUsername() const;
    [[nodiscard]] bool showsTabBar() const;
    [[nodiscard]] QString compactTabRaw() const { return rawValue(compactTab(m_section)); }
    [[nodiscard]] QVariant pendingFriendRequest() const;
    [[nodiscard]] QString inviteTitle() const;
    [[nodiscard]] QString inviteMessage() const;

    // The window's layout: compact below the wide minimum.
    Q_INVOKABLE [[nodiscard]] bool isCompactWidth(double width) const { return tolvera::isCompactWidth(width); }
    // Selecting a section ends a local game or review on screen, never an online match.
    Q_INVOKABLE void select(const QString& section);
    void select(AppSection section);
    // A sidebar row: Play opens on its menu, Puzzles on the next puzzle, Learn on the lesson list.
    Q_INVOKABLE void selectRow(const QString& section);
    // A compact tab: practice opens the last practice section.
    Q_INVOKABLE void selectTab(const QString& tab);
    // Gives back what closed screens left: their JavaScript objects, the compiled types no screen
    // uses now, and the heap pages that freed.
    Q_INVOKABLE void releaseClosedScreens();

    Q_INVOKABLE void startGame(const QVariantMap& setup);
    Q_INVOKABLE void startLocalGame(int minutes, int increment);
    // A negative minutes value plays without a clock.
    Q_INVOKABLE void startBotGame(const QString& level, int color, int minutes, int increment);
    Q_INVOKABLE void exitGame();
    // A ReviewRequest, an analysis hand-off or a map {pgn, origin, caption, white, black, userColor};
    // anything that does not make a game is ignored.
    Q_INVOKABLE void openReview(const QVariant& request);
    Q_INVOKABLE void closeReview();
    Q_INVOKABLE void openPuzzle(const QVariant& puzzle);
    Q_INVOKABLE void openLesson(const QString& lessonId);
    Q_INVOKABLE void openHistory();
    Q_INVOKABLE void searchOnline(int minutes, int increment);
    Q_INVOKABLE void openFriendPlay();
    Q_INVOKABLE void clearPendingSearch();
    Q_INVOKABLE void showRegister();
    Q_INVOKABLE void closeRegister();
    Q_INVOKABLE void chooseGuest();
    // A profile menu item ("friends" ... "settings") opens its section; a page's close goes home.
    Q_INVOKABLE void openMenuPage(const QString& item);
    Q_INVOKABLE void closePage();
    Q_INVOKABLE void postponeFriendRequest();
    // A league result {league, promoted}: a promotion is celebrated 1.4 s later.
    Q_INVOKABLE void leagueResultChanged(const QVariant& result);
    Q_INVOKABLE void closePromotion();
    // A tapped notification's route: "notifications", "feedback", anything else home.
    Q_INVOKABLE void handlePushRoute(const QString& route);

signals:
    void stateChanged();
    void derivedChanged();
    void onlineChanged();
    // The row or tab of the section on screen was pressed again: its screen goes back to its start.
    void sectionReselected(const QString& section);

private:
    void changed();
    void setSection(AppSection section);

    std::unique_ptr<Settings> m_settings;
    Clock& m_clock;
    QPointer<OnlineState> m_online;
    AppSection m_section = AppSection::home;
    QVariant m_activeGame;
    QVariant m_reviewRequest;
    QString m_playRoute;
    QVariant m_onlineSearchTime;
    QVariant m_puzzleToOpen;
    QString m_lessonToOpen;
    bool m_showsRegister = false;
    QVariant m_promotion;
    QSet<QString> m_postponedRequests;
    bool m_startPracticing = false;
    QString m_analysisText;
    QString m_analysisError;
};

} // namespace tolvera
