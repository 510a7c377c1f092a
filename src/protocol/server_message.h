#pragma once

#include "protocol/account_info.h"
#include "protocol/friend_info.h"
#include "protocol/game_snapshot.h"
#include "protocol/league_info.h"
#include "protocol/rating_info.h"
#include "protocol/wire_fields.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>
#include <tuple>
#include <variant>

namespace tolvera {

// Everything the game server sends to the client, one case per frame.
struct ServerMessage
{
    struct Welcome
    {
        static constexpr std::string_view wireName = "welcome";
        QString playerID;
        QString token;
        QString name;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("playerID", &Welcome::playerID),
                              wireField("token", &Welcome::token),
                              wireField("name", &Welcome::name)};
        }
    };
    struct Searching : WireNoValues
    {
        static constexpr std::string_view wireName = "searching";
    };
    struct SearchCancelled : WireNoValues
    {
        static constexpr std::string_view wireName = "searchCancelled";
    };
    struct InviteCreated
    {
        static constexpr std::string_view wireName = "inviteCreated";
        QString code;
        static constexpr auto wireFields() { return std::tuple{wireField("code", &InviteCreated::code)}; }
    };
    struct InviteCancelled : WireNoValues
    {
        static constexpr std::string_view wireName = "inviteCancelled";
    };
    struct InviteFailed
    {
        static constexpr std::string_view wireName = "inviteFailed";
        QString reason;
        static constexpr auto wireFields() { return std::tuple{wireField("reason", &InviteFailed::reason)}; }
    };
    struct GameStarted
    {
        static constexpr std::string_view wireName = "gameStarted";
        GameSnapshot snapshot;
        static constexpr auto wireFields() { return std::tuple{wireField("snapshot", &GameStarted::snapshot)}; }
    };
    struct Resync
    {
        static constexpr std::string_view wireName = "resync";
        GameSnapshot snapshot;
        static constexpr auto wireFields() { return std::tuple{wireField("snapshot", &Resync::snapshot)}; }
    };
    struct MoveMade
    {
        static constexpr std::string_view wireName = "moveMade";
        QString gameID;
        QString uci;
        QString san;
        qint64 ply = 0;
        ClockState clocks;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("gameID", &MoveMade::gameID),
                              wireField("uci", &MoveMade::uci),
                              wireField("san", &MoveMade::san),
                              wireField("ply", &MoveMade::ply),
                              wireField("clocks", &MoveMade::clocks)};
        }
    };
    struct DrawOffered
    {
        static constexpr std::string_view wireName = "drawOffered";
        QString gameID;
        static constexpr auto wireFields() { return std::tuple{wireField("gameID", &DrawOffered::gameID)}; }
    };
    struct DrawDeclined
    {
        static constexpr std::string_view wireName = "drawDeclined";
        QString gameID;
        static constexpr auto wireFields() { return std::tuple{wireField("gameID", &DrawDeclined::gameID)}; }
    };
    struct TakebackRequested
    {
        static constexpr std::string_view wireName = "takebackRequested";
        QString gameID;
        static constexpr auto wireFields() { return std::tuple{wireField("gameID", &TakebackRequested::gameID)}; }
    };
    struct TakebackDeclined
    {
        static constexpr std::string_view wireName = "takebackDeclined";
        QString gameID;
        static constexpr auto wireFields() { return std::tuple{wireField("gameID", &TakebackDeclined::gameID)}; }
    };
    struct OpponentConnection
    {
        static constexpr std::string_view wireName = "opponentConnection";
        QString gameID;
        bool connected = false;
        qint64 graceSeconds = 0;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("gameID", &OpponentConnection::gameID),
                              wireField("connected", &OpponentConnection::connected),
                              wireField("graceSeconds", &OpponentConnection::graceSeconds)};
        }
    };
    struct GameOver
    {
        static constexpr std::string_view wireName = "gameOver";
        QString gameID;
        QString result;
        EndReason reason{};
        ClockState clocks;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("gameID", &GameOver::gameID),
                              wireField("result", &GameOver::result),
                              wireField("reason", &GameOver::reason),
                              wireField("clocks", &GameOver::clocks)};
        }
    };
    struct Error
    {
        static constexpr std::string_view wireName = "error";
        QString message;
        static constexpr auto wireFields() { return std::tuple{wireField("message", &Error::message)}; }
    };
    struct Pong : WireNoValues
    {
        static constexpr std::string_view wireName = "pong";
    };
    struct SignedIn
    {
        static constexpr std::string_view wireName = "signedIn";
        AccountInfo account;
        static constexpr auto wireFields() { return std::tuple{wireField("account", &SignedIn::account)}; }
    };
    struct AuthFailed
    {
        static constexpr std::string_view wireName = "authFailed";
        QString reason;
        static constexpr auto wireFields() { return std::tuple{wireField("reason", &AuthFailed::reason)}; }
    };
    struct AccountUpdated
    {
        static constexpr std::string_view wireName = "accountUpdated";
        AccountInfo account;
        static constexpr auto wireFields() { return std::tuple{wireField("account", &AccountUpdated::account)}; }
    };
    struct AccountData
    {
        static constexpr std::string_view wireName = "accountData";
        std::optional<QString> json;
        static constexpr auto wireFields() { return std::tuple{wireField("json", &AccountData::json)}; }
    };
    struct AccountDeleted : WireNoValues
    {
        static constexpr std::string_view wireName = "accountDeleted";
    };
    struct EngineOutput
    {
        static constexpr std::string_view wireName = "engineOutput";
        QString id;
        QString line;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("id", &EngineOutput::id),
                              wireField("line", &EngineOutput::line)};
        }
    };
    struct EngineError
    {
        static constexpr std::string_view wireName = "engineError";
        QString id;
        QString reason;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("id", &EngineError::id),
                              wireField("reason", &EngineError::reason)};
        }
    };
    struct RatingChanged
    {
        static constexpr std::string_view wireName = "ratingChanged";
        QString gameID;
        RatingCategory category{};
        RatingInfo rating;
        qint64 delta = 0;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("gameID", &RatingChanged::gameID),
                              wireField("category", &RatingChanged::category),
                              wireField("rating", &RatingChanged::rating),
                              wireField("delta", &RatingChanged::delta)};
        }
    };
    struct UsernameFailed
    {
        static constexpr std::string_view wireName = "usernameFailed";
        QString reason;
        static constexpr auto wireFields() { return std::tuple{wireField("reason", &UsernameFailed::reason)}; }
    };
    struct ProfileFailed
    {
        static constexpr std::string_view wireName = "profileFailed";
        QString reason;
        static constexpr auto wireFields() { return std::tuple{wireField("reason", &ProfileFailed::reason)}; }
    };
    struct Friends
    {
        static constexpr std::string_view wireName = "friends";
        FriendsSnapshot list;
        static constexpr auto wireFields() { return std::tuple{wireField("list", &Friends::list)}; }
    };
    struct UserFound
    {
        static constexpr std::string_view wireName = "userFound";
        FriendInfo user;
        FriendRelation relation{};
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("user", &UserFound::user),
                              wireField("relation", &UserFound::relation)};
        }
    };
    struct FriendFailed
    {
        static constexpr std::string_view wireName = "friendFailed";
        QString reason;
        static constexpr auto wireFields() { return std::tuple{wireField("reason", &FriendFailed::reason)}; }
    };
    struct GameInvite
    {
        static constexpr std::string_view wireName = "gameInvite";
        QString code;
        FriendInfo from;
        TimeSetting time;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("code", &GameInvite::code),
                              wireField("from", &GameInvite::from),
                              wireField("time", &GameInvite::time)};
        }
    };
    struct GameInviteCancelled
    {
        static constexpr std::string_view wireName = "gameInviteCancelled";
        QString code;
        static constexpr auto wireFields() { return std::tuple{wireField("code", &GameInviteCancelled::code)}; }
    };
    struct GameInviteDeclined
    {
        static constexpr std::string_view wireName = "gameInviteDeclined";
        QString username;
        static constexpr auto wireFields() { return std::tuple{wireField("username", &GameInviteDeclined::username)}; }
    };
    struct LiveGame
    {
        static constexpr std::string_view wireName = "liveGame";
        std::optional<GameSnapshot> snapshot;
        static constexpr auto wireFields() { return std::tuple{wireField("snapshot", &LiveGame::snapshot)}; }
    };
    struct LeagueResult
    {
        static constexpr std::string_view wireName = "leagueResult";
        QString gameID;
        LeagueInfo league;
        bool counted = false;
        std::optional<LeagueSkip> skip;
        bool promoted = false;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("gameID", &LeagueResult::gameID),
                              wireField("league", &LeagueResult::league),
                              wireField("counted", &LeagueResult::counted),
                              wireField("skip", &LeagueResult::skip),
                              wireField("promoted", &LeagueResult::promoted)};
        }
    };
    struct LeagueTable
    {
        static constexpr std::string_view wireName = "leagueTable";
        QList<LeagueKing> kings;
        static constexpr auto wireFields() { return std::tuple{wireField("kings", &LeagueTable::kings)}; }
    };
    struct LeagueLeaderboard
    {
        static constexpr std::string_view wireName = "leagueLeaderboard";
        QList<LeagueEntry> top;
        QList<LeagueEntry> friends;
        std::optional<LeagueEntry> me;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("top", &LeagueLeaderboard::top),
                              wireField("friends", &LeagueLeaderboard::friends),
                              wireField("me", &LeagueLeaderboard::me)};
        }
    };
    struct FeedbackThread
    {
        static constexpr std::string_view wireName = "feedbackThread";
        tolvera::FeedbackThread thread;
        static constexpr auto wireFields() { return std::tuple{wireField("thread", &FeedbackThread::thread)}; }
    };
    struct FeedbackInbox
    {
        static constexpr std::string_view wireName = "feedbackInbox";
        QList<tolvera::FeedbackThread> threads;
        static constexpr auto wireFields() { return std::tuple{wireField("threads", &FeedbackInbox::threads)}; }
    };
    struct FeedbackUnread
    {
        static constexpr std::string_view wireName = "feedbackUnread";
        qint64 count = 0;
        static constexpr auto wireFields() { return std::tuple{wireField("count", &FeedbackUnread::count)}; }
    };
    struct FeedbackFailed
    {
        static constexpr std::string_view wireName = "feedbackFailed";
        QString reason;
        static constexpr auto wireFields() { return std::tuple{wireField("reason", &FeedbackFailed::reason)}; }
    };
    struct FeedbackTyping
    {
        static constexpr std::string_view wireName = "feedbackTyping";
        QString userID;
        bool fromAdmin = false;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("userID", &FeedbackTyping::userID),
                              wireField("fromAdmin", &FeedbackTyping::fromAdmin)};
        }
    };
    struct PlayerReported : WireNoValues
    {
        static constexpr std::string_view wireName = "playerReported";
    };
    struct BlockedPlayers
    {
        static constexpr std::string_view wireName = "blockedPlayers";
        QList<BlockedPlayer> players;
        static constexpr auto wireFields() { return std::tuple{wireField("players", &BlockedPlayers::players)}; }
    };
    struct ModerationFailed
    {
        static constexpr std::string_view wireName = "moderationFailed";
        QString reason;
        static constexpr auto wireFields() { return std::tuple{wireField("reason", &ModerationFailed::reason)}; }
    };

    using Value = std::variant<Welcome,
                               Searching,
                               SearchCancelled,
                               InviteCreated,
                               InviteCancelled,
                               InviteFailed,
                               GameStarted,
                               Resync,
                               MoveMade,
                               DrawOffered,
                               DrawDeclined,
                               TakebackRequested,
                               TakebackDeclined,
                               OpponentConnection,
                               GameOver,
                               Error,
                               Pong,
                               SignedIn,
                               AuthFailed,
                               AccountUpdated,
                               AccountData,
                               AccountDeleted,
                               EngineOutput,
                               EngineError,
                               RatingChanged,
                               UsernameFailed,
                               ProfileFailed,
                               Friends,
                               UserFound,
                               FriendFailed,
                               GameInvite,
                               GameInviteCancelled,
                               GameInviteDeclined,
                               LiveGame,
                               LeagueResult,
                               LeagueTable,
                               LeagueLeaderboard,
                               FeedbackThread,
                               FeedbackInbox,
                               FeedbackUnread,
                               FeedbackFailed,
                               FeedbackTyping,
                               PlayerReported,
                               BlockedPlayers,
                               ModerationFailed>;
    static constexpr std::string_view wireTypeName = "ServerMessage";

    Value value;

    // Copying, moving, destroying and comparing the variant of every case is compiled once, in
    // server_message.cpp, instead of in every file that holds a message.
    ServerMessage();
    ServerMessage(const ServerMessage& other);
    ServerMessage(ServerMessage&& other) noexcept;
    ServerMessage& operator=(const ServerMessage& other);
    ServerMessage& operator=(ServerMessage&& other) noexcept;
    ~ServerMessage();
    template <WireCaseOf<Value> Case>
    ServerMessage(Case&& c) : value(std::in_place_type<std::remove_cvref_t<Case>>, std::forward<Case>(c))
    {
    }

    // The case if it is `Case`, else null.
    template <class Case>
    [[nodiscard]] const Case* as() const
    {
        return std::get_if<Case>(&value);
    }
};

// Out of line: inside the class the cases are not yet complete enough to default-construct.
inline ServerMessage::ServerMessage() : value(std::in_place_index<0>, Welcome{})
{
}

bool operator==(const ServerMessage& a, const ServerMessage& b);

} // namespace tolvera
