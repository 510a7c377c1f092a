#pragma once

#include "app/league/league_page_controller.h"
#include "app/league/league_promotion_controller.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

class LeagueScreenNavigation;

struct LeaguePageControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::LeaguePageController)
    QML_NAMED_ELEMENT(LeaguePageController)
    QML_UNCREATABLE("A LeagueScreenModel builds the league page")
};

struct LeaguePromotionControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::LeaguePromotionController)
    QML_NAMED_ELEMENT(LeaguePromotionController)
    QML_UNCREATABLE("A LeaguePromotionModel builds the celebration")
};

// The league section's page over the app's online client and settings; its two ways out are signals
// the shell answers. The lists are plain maps for the delegates.
class LeagueScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tolvera::LeaguePageController* page READ page CONSTANT)
    // {tier, state ("passed", "current", "locked"), caption, tappable, connectorColoured, hasConnector}
    Q_PROPERTY(QVariantList ladder READ ladder NOTIFY leagueChanged)
    // {name, firstWord, flag, player}: the player map is what Avatar draws.
    Q_PROPERTY(QVariantList beaten READ beaten NOTIFY leagueChanged)
    Q_PROPERTY(QString beatenSubtitle READ beatenSubtitle NOTIFY leagueChanged)
    Q_PROPERTY(QVariantList rules READ rules CONSTANT)

public:
    explicit LeagueScreenModel(QObject* parent = nullptr);
    ~LeagueScreenModel() override;

    [[nodiscard]] LeaguePageController* page() const { return m_page; }
    [[nodiscard]] QVariantList ladder() const;
    [[nodiscard]] QVariantList beaten() const;
    [[nodiscard]] QString beatenSubtitle() const;
    [[nodiscard]] QVariantList rules() const;

    // {state ("signedOut", "loading", "offline", "hint", "rows"), text, rows, ownRow (or null)}.
    Q_INVOKABLE QVariantMap leaderboard(int limit) const;
    // {tier, title, level, description}.
    Q_INVOKABLE QVariantMap tierSheet(int tier) const;
    // {start, end, filled, isNext} fractions of the circle.
    Q_INVOKABLE QVariantList ringSegments(int progress, int total) const;

signals:
    void leagueChanged();
    // The ways out: the league game's search in the Play section, the welcome gate's registration.
    void onlineSearchRequested(int minutes, int increment);
    void registerRequested();

private:
    std::unique_ptr<LeagueScreenNavigation> m_navigation;
    LeaguePageController* m_page = nullptr;
};

// The promotion over the window for a promoted league value ({tier, crowns} or a LeagueInfo);
// its controller times the reveal and plays the sound.
class LeaguePromotionModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant league MEMBER m_league)
    Q_PROPERTY(QString playerName MEMBER m_playerName)
    Q_PROPERTY(tolvera::LeaguePromotionController* controller READ controller NOTIFY controllerChanged)

public:
    using QObject::QObject;

    [[nodiscard]] LeaguePromotionController* controller() const { return m_controller; }
    // Plays the reveal sound of a controller; the model's and a test's.
    static void playRevealSound(LeaguePromotionController& controller);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void controllerChanged();

private:
    QVariant m_league;
    QString m_playerName;
    LeaguePromotionController* m_controller = nullptr;
};

// A promoted league value: a LeagueInfo, or a map {tier, crowns}.
[[nodiscard]] LeagueInfo leagueFromVariant(const QVariant& value);

} // namespace tolvera
