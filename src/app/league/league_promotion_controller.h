#pragma once

#include "common/clock.h"
#include "protocol/league_info.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

class ClockTimer;

// The promotion celebration's reveal: phases 0 to 3 on the injected clock, the texts of the new tier
// and the share picture. Its timers belong to it, so nothing fires once it is gone.
class LeaguePromotionController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell creates the promotion with its league result")
    Q_PROPERTY(int phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool spin READ spin NOTIFY spinChanged)
    Q_PROPERTY(bool isCrown READ isCrown CONSTANT)
    Q_PROPERTY(int tier READ tierValue CONSTANT)
    Q_PROPERTY(int previousTier READ previousTierValue CONSTANT) // -1: none shown
    Q_PROPERTY(QString kicker READ kicker CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subline READ subline CONSTANT)
    Q_PROPERTY(QString shareTitle READ shareTitle CONSTANT)
    Q_PROPERTY(bool canShare READ canShare NOTIFY shareImageChanged)

public:
    static constexpr Millis firstStep{250};
    static constexpr Millis secondStep{320};
    static constexpr Millis thirdStep{600};

    LeaguePromotionController(LeagueInfo league, QString playerName, Clock& clock, QObject* parent = nullptr);

    [[nodiscard]] int phase() const { return m_phase; }
    [[nodiscard]] bool spin() const { return m_spin; }
    [[nodiscard]] bool isCrown() const;
    [[nodiscard]] LeagueTier tier() const { return m_league.tier; }
    // The medallion that shrinks away: none at pawn and for a crown.
    [[nodiscard]] std::optional<LeagueTier> previousTier() const;
    [[nodiscard]] QString kicker() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subline() const;
    [[nodiscard]] QString shareTitle() const;
    [[nodiscard]] bool canShare() const { return !m_shareImage.isNull(); }
    [[nodiscard]] const QImage& shareImage() const { return m_shareImage; }

    // The view came on screen: render the share picture, then play the reveal (or, with reduced
    // motion, go straight to the last phase without sound).
    Q_INVOKABLE void start(bool reduceMotion);
    // A tap anywhere: straight to the last phase.
    Q_INVOKABLE void skipToEnd();
    // "Davom etish": the owner removes the view.
    Q_INVOKABLE void close() { emit closeRequested(); }
    // Writes the share picture to a PNG file the user chose; false when it cannot be written.
    Q_INVOKABLE bool saveShareImage(const QString& path) const;
    // Sharing here: the picture goes to the chosen file and onto the clipboard.
    Q_INVOKABLE bool shareTo(const QUrl& file) const;

signals:
    void phaseChanged();
    void spinChanged();
    void shareImageChanged();
    // The new medallion springs in: play the "brilliant" sound and the haptic.
    void revealed();
    void closeRequested();

private:
    [[nodiscard]] int tierValue() const { return int(m_league.tier); }
    [[nodiscard]] int previousTierValue() const;
    void setPhase(int phase);
    void advance();

    LeagueInfo m_league;
    QString m_playerName;
    ClockTimer* m_timer = nullptr;
    int m_phase = 0;
    bool m_spin = false;
    QImage m_shareImage;
};

} // namespace tolvera
