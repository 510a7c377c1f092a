#pragma once

#include "online/online_types.h"
#include "protocol/account_info.h"
#include "protocol/league_info.h"

#include <QList>
#include <QString>

#include <optional>

namespace tolvera {

enum class BoardScope { all, friends };

struct LeaderboardRowView {
    LeagueEntry entry;
    bool isMe = false;
    friend bool operator==(const LeaderboardRowView&, const LeaderboardRowView&) = default;
};

// What a leaderboard list shows for one scope and limit.
struct LeaderboardView {
    enum class State { signedOut, loading, offline, hint, rows };
    State state = State::loading;
    QString text;                    // sign-in, offline or hint text; empty with rows
    QList<LeaderboardRowView> rows;  // shown rows (with a hint: the friends scope's only entry)
    std::optional<LeaderboardRowView> ownRowBelow; // the player's own entry after an ellipsis
    friend bool operator==(const LeaderboardView&, const LeaderboardView&) = default;
};

// "7/10", or the crown count when the entry has crowns (then `crowns` is true).
[[nodiscard]] QString standingText(const LeagueEntry& entry);

// Without an account the sign-in text; with no leaderboard yet the loader, or the offline text when
// no connection is open (nothing would answer); otherwise the rows of the scope up to `limit`.
[[nodiscard]] LeaderboardView leaderboardView(const std::optional<AccountInfo>& account,
                                              const std::optional<OnlineLeaderboard>& board, bool connected,
                                              BoardScope scope, int limit);

// The preview offers the whole board when the scope's list is longer than the preview.
[[nodiscard]] bool offersFullBoard(const std::optional<OnlineLeaderboard>& board, BoardScope scope, int previewLimit);

} // namespace tolvera
