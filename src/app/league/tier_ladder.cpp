/*
 * Builds the ladder's rows from the player's league and words their captions. tierLadder settles a
 * row's state first, because the caption, the tap and the connector's colour depend on it; caption
 * then turns to winsUntil for tiers further off. Without a league the rows stay locked and the
 * count starts from index 0 with no progress.
 */
#include "app/league/tier_ladder.h"

#include "app/rules/league_goal.h"
#include "common/language.h"
#include "protocol/wire_fields.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace tolvera {

namespace {

// "5 Mar": day of month and the abbreviated month, in the interface language and the system's time zone.
QString reachedDateText(double secondsSince1970)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000.0)).toLocalTime();
    const QLocale locale(qstr(localeIdentifier(Localizer::language())));
    return locale.toString(when.date(), QStringLiteral("d MMM"));
}

// The current and passed branches read league without a check. tierLadder sets those states only
// when a league is present, and any other caller must do the same.
QString caption(LeagueTier tier, TierLadderRow::State state, const std::optional<LeagueInfo>& league)
{
    if (state == TierLadderRow::State::current)
        return qtr("Hozir · {0} / {1}", league->progress(), opponentsPerTier);
    if (state == TierLadderRow::State::passed) {
        // A tier is passed on the day the next one is reached, so the date is looked up under the
        // next tier. If there is no such entry, the caption goes without a date.
        const auto next = nextTier(tier);
        const auto reached = next ? league->reachedAt.constFind(rawText(*next)) : league->reachedAt.cend();
        if (reached != league->reachedAt.cend())
            return qtr("O'tildi · {0}", reachedDateText(*reached));
        return qtr("O'tildi");
    }
    if (league && nextTier(league->tier) == tier)
        return qtr("Keyingi daraja");
    return qtr("{0} g'alabadan keyin", winsUntil(tier, league));
}

} // namespace

int winsUntil(LeagueTier tier, const std::optional<LeagueInfo>& league)
{
    const int current = league ? tierIndex(league->tier) : 0;
    const qint64 progress = league ? league->progress() : 0;
    // With 10 opponents per tier and 3 beaten, a tier two steps up needs 2 * 10 - 3 = 17. Tiers
    // already passed come out negative and are raised to 0.
    return int(std::max<qint64>(0, qint64(tierIndex(tier) - current) * opponentsPerTier - progress));
}

QList<TierLadderRow> tierLadder(const std::optional<LeagueInfo>& league)
{
    QList<TierLadderRow> rows;
    for (auto it = orderedLeagueTiers.rbegin(); it != orderedLeagueTiers.rend(); ++it) {
        const LeagueTier tier = *it;
        TierLadderRow row;
        row.tier = tier;
        if (league && tierIndex(tier) < tierIndex(league->tier))
            row.state = TierLadderRow::State::passed;
        else if (league && tier == league->tier)
            row.state = TierLadderRow::State::current;
        row.caption = caption(tier, row.state, league);
        row.tappable = row.state == TierLadderRow::State::locked;
        row.hasConnector = tier != LeagueTier::pawn;
        row.connectorColoured = league && row.state != TierLadderRow::State::locked;
        rows.append(row);
    }
    return rows;
}

} // namespace tolvera
