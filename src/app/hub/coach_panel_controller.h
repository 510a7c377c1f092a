#pragma once

#include "app/rules/coach_profile.h"
#include "core/piece.h"

#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The play hub's coach panel: a tier, a coach of the level list, the colour, and the start.
// Tiers reach QML as integers (0 casual, 1 balanced, 2 challenging); colours 0 white, 1 random, 2 black.
class CoachPanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The play hub creates its panels")

    Q_PROPERTY(int selectedTier READ selectedTier WRITE selectTier NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedTierName READ selectedTierName NOTIFY selectionChanged)
    // The id of the selected coach.
    Q_PROPERTY(QString selectedCoach READ selectedCoach NOTIFY selectionChanged)
    // {id, levelName, elo, tier, tierName} per coach, weakest first.
    Q_PROPERTY(QVariantList coaches READ coaches CONSTANT)
    // {tier, name, description} per tier.
    Q_PROPERTY(QVariantList tiers READ tiers CONSTANT)
    Q_PROPERTY(int playAs READ playAs WRITE setPlayAs NOTIFY playAsChanged)
    Q_PROPERTY(bool showLevels READ showLevels NOTIFY showLevelsChanged)
    Q_PROPERTY(QString levelsTitle READ levelsTitle NOTIFY showLevelsChanged)
    Q_PROPERTY(QString startTitle READ startTitle NOTIFY selectionChanged)

public:
    explicit CoachPanelController(QObject* parent = nullptr);

    [[nodiscard]] int selectedTier() const { return int(m_tier); }
    [[nodiscard]] QString selectedTierName() const { return title(m_tier); }
    [[nodiscard]] QString selectedCoach() const { return m_selected.id; }
    [[nodiscard]] const CoachProfile& selected() const { return m_selected; }
    [[nodiscard]] QVariantList coaches() const;
    [[nodiscard]] QVariantList tiers() const;
    [[nodiscard]] int playAs() const { return m_playAs; }
    void setPlayAs(int choice);
    [[nodiscard]] bool showLevels() const { return m_showLevels; }
    [[nodiscard]] QString levelsTitle() const;
    [[nodiscard]] QString startTitle() const;

    // A tier that already holds the selected coach keeps it; another tier selects its first coach.
    Q_INVOKABLE void selectTier(int tier);
    Q_INVOKABLE void selectCoach(const QString& id);
    Q_INVOKABLE void toggleLevels();
    // Hands the coach and the colour (random drawn anew at each press) to the play hub.
    Q_INVOKABLE void start();

    // For tests: where the random colour comes from.
    void setRandom(QRandomGenerator* random) { m_random = random; }

signals:
    void selectionChanged();
    void playAsChanged();
    void showLevelsChanged();
    void startRequested(const tolvera::CoachProfile& coach, tolvera::PieceColor color);

private:
    CoachTier m_tier = CoachTier::casual;
    CoachProfile m_selected;
    int m_playAs = 0;
    bool m_showLevels = true;
    QRandomGenerator* m_random = QRandomGenerator::system();
};

} // namespace tolvera
