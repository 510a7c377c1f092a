/*
 * Holds the choices made on the coach panel and turns them into a start request. Picking a tier or
 * a coach updates both m_tier and m_selected before the one shared signal, so listeners read a
 * matching pair. start() only emits the result; the receiver of startRequested has to open the
 * game.
 */
#include "app/hub/coach_panel_controller.h"

#include "common/language.h"

#include <algorithm>

namespace tolvera {

// Starts on the first coach of the list, which therefore must not be empty; the tier is taken from
// that coach.
CoachPanelController::CoachPanelController(QObject* parent)
    : QObject(parent), m_selected(CoachProfile::all().front())
{
    m_tier = m_selected.tier;
}

QVariantList CoachPanelController::coaches() const
{
    QVariantList list;
    for (const CoachProfile& coach : CoachProfile::all())
        list.append(QVariantMap{{QStringLiteral("id"), coach.id},
                                {QStringLiteral("levelName"), coach.levelName},
                                {QStringLiteral("elo"), coach.elo},
                                {QStringLiteral("tier"), int(coach.tier)},
                                {QStringLiteral("tierName"), title(coach.tier)}});
    return list;
}

QVariantList CoachPanelController::tiers() const
{
    QVariantList list;
    for (const CoachTier tier : allCoachTiers)
        list.append(QVariantMap{{QStringLiteral("tier"), int(tier)},
                                {QStringLiteral("name"), title(tier)},
                                {QStringLiteral("description"), subtitle(tier)}});
    return list;
}

void CoachPanelController::setPlayAs(int choice)
{
    choice = std::clamp(choice, 0, 2);
    if (m_playAs == choice)
        return;
    m_playAs = choice;
    emit playAsChanged();
}

QString CoachPanelController::levelsTitle() const
{
    return m_showLevels ? qtr("Darajalar ro'yxatini yopish") : qtr("Barcha darajalarni ko'rsat");
}

QString CoachPanelController::startTitle() const
{
    return qtr("O'yinni boshlash · {0}", m_selected.levelName);
}

void CoachPanelController::selectTier(int value)
{
    // Out-of-range integers from QML are pulled to the nearest tier, so 7 selects the tier at
    // index 2 and the array is not overrun.
    const CoachTier tier = allCoachTiers[std::size_t(std::clamp(value, 0, 2))];
    if (tier == m_tier && m_selected.tier == tier)
        return;
    m_tier = tier;
    // Keeps a coach picked from the level list when its own tier is chosen again, instead of
    // jumping back to the tier's default.
    if (m_selected.tier != tier)
        m_selected = CoachProfile::profileFor(tier);
    emit selectionChanged();
}

void CoachPanelController::selectCoach(const QString& id)
{
    const auto all = CoachProfile::all();
    const auto it = std::find_if(all.begin(), all.end(), [&](const CoachProfile& c) { return c.id == id; });
    // An unknown id leaves the selection as it was and sends no signal.
    if (it == all.end())
        return;
    m_selected = *it;
    m_tier = it->tier;
    emit selectionChanged();
}

void CoachPanelController::toggleLevels()
{
    m_showLevels = !m_showLevels;
    emit showLevelsChanged();
}

void CoachPanelController::start()
{
    PieceColor color = m_playAs == 2 ? PieceColor::black : PieceColor::white;
    // bounded(2) yields 0 or 1, so each colour has an even chance; the source set by setRandom()
    // must outlive this panel.
    if (m_playAs == 1)
        color = m_random->bounded(2) == 0 ? PieceColor::white : PieceColor::black;
    emit startRequested(m_selected, color);
}

} // namespace tolvera

#include "moc_coach_panel_controller.cpp"
