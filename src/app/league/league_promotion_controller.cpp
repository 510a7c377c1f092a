/*
 * Runs the promotion screen as phases 0 to 3 on a single timer, which each step starts again with
 * the next delay. start() renders the share image first, so it can be saved or copied from any
 * phase. Reduced motion and skipping both jump to phase 3, and neither emits revealed() or begins
 * the spin.
 */
#include "app/league/league_promotion_controller.h"

#include "app/design/league_tier_style.h"
#include "app/league/promotion_share_image.h"
#include "common/language.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace tolvera {

LeaguePromotionController::LeaguePromotionController(LeagueInfo league, QString playerName, Clock& clock,
                                                     QObject* parent)
    : QObject(parent), m_league(std::move(league)), m_playerName(std::move(playerName)),
      m_timer(clock.createTimer(this))
{
    // advance() sets each following delay itself; a repeating timer would go on firing after the
    // last phase.
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &LeaguePromotionController::advance);
}

bool LeaguePromotionController::isCrown() const
{
    // A king with 0 crowns has just reached the tier, so it is shown as a normal promotion.
    return m_league.tier == LeagueTier::king && m_league.crowns >= 1;
}

std::optional<LeagueTier> LeaguePromotionController::previousTier() const
{
    // A new crown leaves the tier unchanged, and pawn has no tier below it, so the index minus 1
    // is used only where a lower tier exists.
    if (isCrown() || m_league.tier == LeagueTier::pawn)
        return std::nullopt;
    return orderedLeagueTiers[std::size_t(tierIndex(m_league.tier) - 1)];
}

int LeaguePromotionController::previousTierValue() const
{
    const auto previous = previousTier();
    // Gives QML -1 when there is no previous tier.
    return previous ? int(*previous) : -1;
}

QString LeaguePromotionController::kicker() const
{
    return isCrown() ? qtr("Yangi toj!") : qtr("Yangi daraja");
}

QString LeaguePromotionController::title() const
{
    return isCrown() ? qtr("{0} ta toj", m_league.crowns) : tierTitle(m_league.tier);
}

QString LeaguePromotionController::subline() const
{
    if (isCrown())
        return qtr("Shohlar zalida yuqoriroq ko'tarildingiz");
    if (const auto next = nextTier(m_league.tier))
        return qtr("Keyingi maqsad: {0} — yana 10 xil raqib", tierTitle(*next));
    return qtr("Eng yuqori daraja! Endi tojlar uchun o'ynang.");
}

QString LeaguePromotionController::shareTitle() const
{
    return qtr("Tolvera — {0}", tierTitle(m_league.tier));
}

void LeaguePromotionController::start(bool reduceMotion)
{
    m_shareImage = renderPromotionShareImage(m_league, m_playerName);
    emit shareImageChanged();
    if (reduceMotion) {
        setPhase(3);
        return;
    }
    m_timer->start(firstStep);
}

void LeaguePromotionController::skipToEnd()
{
    if (m_phase >= 3)
        return;
    // Stopped first, so a step already under way does not fire after the jump.
    m_timer->stop();
    setPhase(3);
}

bool LeaguePromotionController::saveShareImage(const QString& path) const
{
    // Before start() the image is null, and this returns false without touching the path.
    return !m_shareImage.isNull() && m_shareImage.save(path, "PNG");
}

bool LeaguePromotionController::shareTo(const QUrl& file) const
{
    if (m_shareImage.isNull())
        return false;
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(m_shareImage);
    // The result speaks only for the file: with a non-local URL the image may be on the clipboard
    // and this still returns false.
    return file.isLocalFile() && saveShareImage(file.toLocalFile());
}

void LeaguePromotionController::setPhase(int phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void LeaguePromotionController::advance()
{
    switch (m_phase) {
    case 0:
        setPhase(1);
        m_timer->start(secondStep);
        break;
    case 1:
        setPhase(2);
        // Phase 2 is set before this signal, so its handlers already read the new phase.
        emit revealed();
        m_spin = true;
        emit spinChanged();
        m_timer->start(thirdStep);
        break;
    default:
        // Phase 2 ends here. If a handler of revealed() skips to the end, the timer is still
        // started afterwards; its timeout then finds phase 3 and changes nothing.
        setPhase(std::max(m_phase, 3));
        break;
    }
}

} // namespace tolvera

#include "moc_league_promotion_controller.cpp"
