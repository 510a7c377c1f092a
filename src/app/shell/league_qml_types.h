#pragma once

#include "app/league/league_page_controller.h"
#include "app/league/league_promotion_controller.h"
#include "app/shell/app_shell.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

class LeagueShellNavigation;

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

// The tier look for QML: colours, names and levels by tier index (pawn 0 ... king 5).
class LeagueStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The fixed violet of lessons, the classical time category and the rook tier.
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    // The dark top of the celebration's background and the ink on the medal discs.
    Q_PROPERTY(QColor night READ night CONSTANT)
    Q_PROPERTY(QColor medalInk READ medalInk CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] QColor violet() const;
    [[nodiscard]] QColor night() const;
    [[nodiscard]] QColor medalInk() const;
    Q_INVOKABLE QColor color(int tier) const;
    Q_INVOKABLE QString title(int tier) const;
    Q_INVOKABLE QString level(int tier) const;
    // A raw tier name ("knight"); pawn for anything else.
    Q_INVOKABLE int tierOf(const QString& raw) const;
    // Gold, silver and bronze for ranks 1 to 3; transparent otherwise.
    Q_INVOKABLE QColor medalColor(int rank) const;
    Q_INVOKABLE bool hasMedal(int rank) const;
};

// The tier glyph, fitted into glyphSize and tinted; the trophy symbol when it cannot be drawn.
class LeagueGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tier READ tier WRITE setTier NOTIFY glyphChanged)
    Q_PROPERTY(double glyphSize READ glyphSize WRITE setGlyphSize NOTIFY glyphChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glyphChanged)

public:
    explicit LeagueGlyph(QQuickItem* parent = nullptr);

    [[nodiscard]] int tier() const { return m_tier; }
    void setTier(int tier);
    [[nodiscard]] double glyphSize() const { return m_glyphSize; }
    void setGlyphSize(double size);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void glyphChanged();

private:
    int m_tier = 0;
    double m_glyphSize = 12;
    QColor m_color = Qt::white;
};

// The league section's page over the app's online client and settings; its two ways out go to the
// shell. The lists are plain maps for the delegates.
class LeagueScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tolvera::AppShell* shell READ shell WRITE setShell)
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

    [[nodiscard]] AppShell* shell() const { return m_shell; }
    void setShell(AppShell* shell) { m_shell = shell; }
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

private:
    QPointer<AppShell> m_shell;
    std::unique_ptr<LeagueShellNavigation> m_navigation;
    LeaguePageController* m_page = nullptr;
};

// The promotion over the window for the shell's promoted league value ({tier, crowns} or a LeagueInfo);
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

// A league value from the shell: a LeagueInfo, or a map {tier, crowns}.
[[nodiscard]] LeagueInfo leagueFromVariant(const QVariant& value);

} // namespace tolvera
