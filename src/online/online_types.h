#pragma once

#include "protocol/friend_info.h"
#include "protocol/game_snapshot.h"
#include "protocol/league_info.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace tolvera {

// The socket to the game server as the screens see it.
struct OnlineConnection
{
    Q_GADGET
    Q_PROPERTY(State state MEMBER state)
    Q_PROPERTY(QString failure MEMBER failure)
public:
    enum class State { disconnected, connecting, connected, failed };
    Q_ENUM(State)

    State state = State::disconnected;
    // Localised reason: why it failed, or, while connecting again, why the last attempt failed.
    QString failure;

    // Connecting again after a failure: the screens say so, with the reason.
    [[nodiscard]] bool isRetrying() const { return state == State::connecting && !failure.isEmpty(); }

    [[nodiscard]] static OnlineConnection failedWith(QString reason) { return {State::failed, std::move(reason)}; }
    friend bool operator==(const OnlineConnection&, const OnlineConnection&) = default;
};

// Matchmaking: idle, searching for an opponent, or hosting an invite code.
struct OnlineLobby
{
    Q_GADGET
    Q_PROPERTY(State state MEMBER state)
    Q_PROPERTY(QString code MEMBER code)
public:
    enum class State { idle, searching, hosting };
    Q_ENUM(State)

    State state = State::idle;
    QString code; // only when hosting

    [[nodiscard]] static OnlineLobby hosting(QString code) { return {State::hosting, std::move(code)}; }
    friend bool operator==(const OnlineLobby&, const OnlineLobby&) = default;
};

struct OnlineLeaderboard
{
    QList<LeagueEntry> top;
    QList<LeagueEntry> friends;
    std::optional<LeagueEntry> me;
    friend bool operator==(const OnlineLeaderboard&, const OnlineLeaderboard&) = default;
};

struct OnlineLeagueResult
{
    QString gameID;
    LeagueInfo league;
    bool counted = false;
    std::optional<LeagueSkip> skip;
    bool promoted = false;
    friend bool operator==(const OnlineLeagueResult&, const OnlineLeagueResult&) = default;
};

// A friend's invitation waiting for an answer; its identity is the code.
struct OnlineGameInvite
{
    QString code;
    FriendInfo from;
    TimeSetting time;
    [[nodiscard]] const QString& id() const { return code; }
    friend bool operator==(const OnlineGameInvite&, const OnlineGameInvite&) = default;
};

// The outcome of the last report or block, shown once.
struct ModerationNotice
{
    enum class Kind { blocked, failed, reported };
    Kind kind = Kind::reported;
    QString text; // the blocked name, or the localised failure
    friend bool operator==(const ModerationNotice&, const ModerationNotice&) = default;
};

struct FoundUser
{
    FriendInfo user;
    FriendRelation relation = FriendRelation::none;
    friend bool operator==(const FoundUser&, const FoundUser&) = default;
};

// Why a server-side analysis ended without its last line.
struct EngineSearchError
{
    enum class Kind { refused, connectionLost };
    Kind kind = Kind::connectionLost;
    QString reason; // localised, only when refused
    friend bool operator==(const EngineSearchError&, const EngineSearchError&) = default;
};

} // namespace tolvera
