/*
 * Turns the account, the leaderboard and the connection state into one view value, without keeping
 * any state. The checks run in a fixed order: a missing account wins over a missing board, and a
 * missing board wins over the list's contents. Only when all of these are passed are rows built,
 * with the player's own entry added below if the limit cut it off.
 */
#include "app/league/leaderboard_view.h"

#include "app/rules/league_goal.h"
#include "common/language.h"

#include <algorithm>

namespace tolvera {

QString standingText(const LeagueEntry& entry)
{
    if (entry.crowns >= 1)
        return QString::number(entry.crowns);
    return QString::number(entry.progress) + QLatin1Char('/') + QString::number(opponentsPerTier);
}

LeaderboardView leaderboardView(const std::optional<AccountInfo>& account,
                                const std::optional<OnlineLeaderboard>& board, bool connected, BoardScope scope,
                                int limit)
{
    LeaderboardView view;
    if (!account) {
        view.state = LeaderboardView::State::signedOut;
        view.text = qtr("Reyting jadvalini ko'rish uchun hisobga kiring.");
        return view;
    }
    if (!board) {
        // A request sent without a connection is lost, so the loader would spin for ever.
        view.state = connected ? LeaderboardView::State::loading : LeaderboardView::State::offline;
        if (!connected)
            view.text = qtr("Serverga ulanmagan: reyting jadvali ulangandan keyin ko'rinadi.");
        return view;
    }
    const QList<LeagueEntry>& list = scope == BoardScope::all ? board->top : board->friends;
    // A negative length would make mid() return the whole list, so the limit is raised to at least
    // 0.
    const QList<LeagueEntry> shown = list.mid(0, std::max(0, limit));
    if (shown.isEmpty() || (scope == BoardScope::friends && shown.size() == 1)) {
        view.state = LeaderboardView::State::hint;
        if (scope == BoardScope::all) {
            view.text = qtr("Hali hech kim ligada o'ynamagan. Birinchi bo'ling!");
        } else {
            view.text = qtr("Do'stlaringizni qo'shing — ular bilan kim oldinda ekanini shu yerda ko'rasiz.");
            // The friends list's only member is the player.
            if (shown.size() == 1)
                view.rows.append({shown.first(), true});
        }
        return view;
    }
    view.state = LeaderboardView::State::rows;
    bool meShown = false;
    for (const LeagueEntry& entry : shown) {
        const bool isMe = entry.userID == account->userID;
        // Tracks the board's own entry by its user ID, apart from isMe, which compares with the
        // account. With a limit of 10 and the player in 14th place it stays false, and the entry
        // goes below the rows.
        meShown = meShown || (board->me && entry.userID == board->me->userID);
        view.rows.append({entry, isMe});
    }
    if (scope == BoardScope::all && board->me && !meShown)
        view.ownRowBelow = LeaderboardRowView{*board->me, true};
    return view;
}

bool offersFullBoard(const std::optional<OnlineLeaderboard>& board, BoardScope scope, int previewLimit)
{
    if (!board)
        return false;
    // A long global list is enough in either scope: with a limit of 10, 11 top entries and 3
    // friends still give true.
    return board->top.size() > previewLimit || (scope == BoardScope::friends && board->friends.size() > previewLimit);
}

} // namespace tolvera
