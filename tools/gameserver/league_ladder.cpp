/*
 * Applies a finished game to a player's league standing and builds the sorted league tables.
 * applyLeagueGame first runs through the reasons for not counting a game and changes nothing until
 * all are passed. It then records the beaten opponent and checks for a promotion or a crown, both
 * of which empty the beaten list. The table functions only read the players, and they share
 * reachedCurrentTier to put the earlier arrival first among equals.
 */
#include "league_ladder.h"

#include <algorithm>
#include <tuple>

namespace tolvera {

namespace {

double reachedCurrentTier(const Player& player)
{
    // A tier with no recorded time gives 0.0, which sorts ahead of later times.
    return player.league.reachedAt.value(rawText(player.league.tier), 0.0);
}

} // namespace

LeagueOutcome applyLeagueGame(Player& player, const Player& opponent, bool won, qint64 plies,
                              const QString& gameID, double now, const ServerSettings& settings)
{
    // The order of these checks decides which reason is reported when several apply: a short lost
    // game is notAWin, not tooShort.
    const auto skip = [](LeagueSkip why) { return LeagueOutcome{false, why, false}; };
    LeagueInfo& league = player.league;
    if (!player.isRegistered())
        return skip(LeagueSkip::notRegistered);
    if (!opponent.isRegistered())
        return skip(LeagueSkip::opponentNotRegistered);
    if (!won)
        return skip(LeagueSkip::notAWin);
    if (plies < settings.league.minPlies)
        return skip(LeagueSkip::tooShort);
    if (!settings.league.allowsOpponent(opponent.league.tier, league.tier))
        return skip(LeagueSkip::opponentTooLow);
    if (league.hasBeaten(opponent.id))
        return skip(LeagueSkip::alreadyBeaten);

    // Has to come before progress() is read below, so that this win is part of the standing that
    // is checked.
    league.beaten.append(LeagueOpponent{opponent.id, opponent.displayName, opponent.country, opponent.avatar,
                                        gameID, now});
    LeagueOutcome outcome{true, std::nullopt, false};
    const auto next = nextTier(league.tier);
    if (next && league.progress() >= settings.league.winsPerTier) {
        league.tier = *next;
        // Emptying the list lets the same opponents count again in the new tier.
        league.beaten.clear();
        league.reachedAt.insert(rawText(*next), now);
        outcome.promoted = true;
    } else if (!next && league.progress() >= settings.winsPerCrown) {
        ++league.crowns;
        league.beaten.clear();
        outcome.promoted = true;
    }
    return outcome;
}

QList<LeagueEntry> leagueRanking(std::map<QString, Player>& players)
{
    QList<const Player*> registered;
    for (const auto& [id, player] : players) {
        if (player.isRegistered())
            registered.append(&player);
    }
    // Negated keys put high values first in an ascending sort: 2 crowns become -2 and come before
    // -1. The time is not negated, so the earlier one leads. Full ties keep the order of the map.
    std::stable_sort(registered.begin(), registered.end(), [](const Player* a, const Player* b) {
        return std::tuple(-tierIndex(a->league.tier), -a->league.crowns, -a->league.progress(),
                          reachedCurrentTier(*a))
            < std::tuple(-tierIndex(b->league.tier), -b->league.crowns, -b->league.progress(),
                         reachedCurrentTier(*b));
    });
    QList<LeagueEntry> entries;
    for (const Player* p : registered) {
        // The size is read before the row is added, so places run 1, 2, 3, and tied players still
        // get different ones.
        entries.append(LeagueEntry{entries.size() + 1, p->id, p->displayName, p->country, p->avatar,
                                   p->league.tier, p->league.progress(), p->league.crowns});
    }
    return entries;
}

QList<LeagueKing> leagueKings(std::map<QString, Player>& players)
{
    // Pointers are sorted, not the rows: GCC 12 misreads moves of optional texts as uninitialised.
    QList<const Player*> kings;
    for (const auto& [id, p] : players) {
        if (p.isRegistered() && p.league.tier == LeagueTier::king)
            kings.append(&p);
    }
    std::stable_sort(kings.begin(), kings.end(), [](const Player* a, const Player* b) {
        return std::tuple(-a->league.crowns, reachedCurrentTier(*a))
            < std::tuple(-b->league.crowns, reachedCurrentTier(*b));
    });
    QList<LeagueKing> rows;
    for (const Player* p : kings)
        rows.append(LeagueKing{p->id, p->displayName, p->country, p->avatar, p->league.crowns, reachedCurrentTier(*p)});
    return rows;
}

} // namespace tolvera
