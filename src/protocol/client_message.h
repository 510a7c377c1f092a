/*
 * Models each outgoing frame as a small struct and wraps exactly one of them in ClientMessage. A
 * caller fills a case, which converts into the message; as<Case>() gives typed access to it again.
 * The static wireName and wireFields() of a case describe it to the codec that client_message.cpp
 * sets up, so the structs hold no encoding logic. Adding a case takes both the struct and an entry
 * in the Value variant. Answers to earlier events refer back by a game ID, code, username or
 * analysis ID, since the message itself has no common correlation field.
 */
#pragma once

#include "protocol/account_info.h"
#include "protocol/friend_info.h"
#include "protocol/game_snapshot.h"
#include "protocol/wire_fields.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>
#include <tuple>
#include <variant>

namespace tolvera {

// Everything the client sends to the game server, one case per frame.
struct ClientMessage
{
    // First in the variant, and so also what a default-constructed ClientMessage holds, with an
    // empty name and no token.
    struct Hello
    {
        static constexpr std::string_view wireName = "hello";
        QString name;
        // An absent token and an empty one are different states; leave it unset when there is
        // none.
        std::optional<QString> token;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("name", &Hello::name),
                              wireField("token", &Hello::token)};
        }
    };
    struct FindMatch
    {
        static constexpr std::string_view wireName = "findMatch";
        // Starts as 0 ms base and 0 ms increment, so fill it in, for instance with
        // TimeSetting::fromMinutes(3, 2) for 180000 and 2000.
        TimeSetting time;
        static constexpr auto wireFields() { return std::tuple{wireField("time", &FindMatch::time)}; }
    };
    // Adds no fields to WireNoValues; the wire name is the whole content. Nothing in it tells
    // which search is meant.
    struct CancelSearch : WireNoValues
    {
        static constexpr std::string_view wireName = "cancelSearch";
    };
    struct CreateInvite
    {
        static constexpr std::string_view wireName = "createInvite";
        TimeSetting time;
        // Value-initialised to the first enumerator, white. A caller that wants a random colour
        // must say so explicitly.
        ColorPreference color{};
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("time", &CreateInvite::time),
                              wireField("color", &CreateInvite::color)};
        }
    };
    // Carries no code, unlike JoinInvite and DeclineGameInvite, which name the invitation they act
    // on.
    struct CancelInvite : WireNoValues
    {
        static constexpr std::string_view wireName = "cancelInvite";
    };
    struct JoinInvite
    {
        static constexpr std::string_view wireName = "joinInvite";
        QString code;
        static constexpr auto wireFields() { return std::tuple{wireField("code", &JoinInvite::code)}; }
    };
    // Names the game with each move, so a move does not depend on some notion of a current game.
    struct Move
    {
        static constexpr std::string_view wireName = "move";
        QString gameID;
        // UCI writes a move as origin and target square, such as "e2e4", with the promotion piece
        // appended, as in "e7e8q".
        QString uci;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("gameID", &Move::gameID),
                              wireField("uci", &Move::uci)};
        }
    };
    struct Resign
    {
        static constexpr std::string_view wireName = "resign";
        QString gameID;
        static constexpr auto wireFields() { return std::tuple{wireField("gameID", &Resign::gameID)}; }
    };
    struct OfferDraw
    {
        static constexpr std::string_view wireName = "offerDraw";
        QString gameID;
        static constexpr auto wireFields() { return std::tuple{wireField("gameID", &OfferDraw::gameID)}; }
    };
    // Accepting and declining share one case, told apart by the flag.
    struct RespondDraw
    {
        static constexpr std::string_view wireName = "respondDraw";
        QString gameID;
        // Defaults to declining, so a forgotten assignment cannot agree to a draw.
        bool accept = false;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("gameID", &RespondDraw::gameID),
                              wireField("accept", &RespondDraw::accept)};
        }
    };
    // Follows the shape of the draw pair: the request names the game, and RespondTakeback adds the
    // decision.
    struct RequestTakeback
    {
        static constexpr std::string_view wireName = "requestTakeback";
        QString gameID;
        static constexpr auto wireFields() { return std::tuple{wireField("gameID", &RequestTakeback::gameID)}; }
    };
    struct RespondTakeback
    {
        static constexpr std::string_view wireName = "respondTakeback";
        QString gameID;
        // False declines the takeback, and is the default here as well.
        bool accept = false;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("gameID", &RespondTakeback::gameID),
                              wireField("accept", &RespondTakeback::accept)};
        }
    };
    struct Ping : WireNoValues
    {
        static constexpr std::string_view wireName = "ping";
    };
    // Nests one tagged choice in another: the message is the signIn case, and `auth` in turn holds
    // one of the AuthRequest cases.
    struct SignIn
    {
        static constexpr std::string_view wireName = "signIn";
        // A default-constructed value is the Apple case with an empty token, so assign the
        // intended credentials, such as AuthRequest::Guest.
        AuthRequest auth;
        QString name;
        // Separate from the tokens inside `auth`, such as Google's idToken or Resume's
        // signInToken.
        std::optional<QString> token;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("auth", &SignIn::auth),
                              wireField("name", &SignIn::name),
                              wireField("token", &SignIn::token)};
        }
    };
    struct SetCountry
    {
        static constexpr std::string_view wireName = "setCountry";
        QString code;
        static constexpr auto wireFields() { return std::tuple{wireField("code", &SetCountry::code)}; }
    };
    // Carries one already serialised text. Its inner structure is opaque at this level, and the
    // type does not check that it is valid JSON.
    struct SaveData
    {
        static constexpr std::string_view wireName = "saveData";
        QString json;
        static constexpr auto wireFields() { return std::tuple{wireField("json", &SaveData::json)}; }
    };
    struct DeleteAccount : WireNoValues
    {
        static constexpr std::string_view wireName = "deleteAccount";
    };
    // Describes a position by a FEN plus a list of moves, together with the search limit. The
    // caller chooses the id, and StopAnalysis refers to an analysis by the same kind of field.
    struct Analyze
    {
        static constexpr std::string_view wireName = "analyze";
        QString id;
        QString fen;
        // May be empty, which leaves the FEN alone to describe the position.
        QList<QString> moves;
        // Starts as a depth limit of 0 plies. Assigning EngineRequestLimit::Movetime{500} switches
        // it to a limit of 500 milliseconds.
        EngineRequestLimit limit;
        // In UCI engines MultiPV is the number of best lines to report, with 1 as the usual single
        // line. The default here is 0, so set it explicitly.
        qint64 multiPV = 0;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("id", &Analyze::id),
                              wireField("fen", &Analyze::fen),
                              wireField("moves", &Analyze::moves),
                              wireField("limit", &Analyze::limit),
                              wireField("multiPV", &Analyze::multiPV)};
        }
    };
    struct StopAnalysis
    {
        static constexpr std::string_view wireName = "stopAnalysis";
        QString id;
        static constexpr auto wireFields() { return std::tuple{wireField("id", &StopAnalysis::id)}; }
    };
    struct SetUsername
    {
        static constexpr std::string_view wireName = "setUsername";
        QString username;
        static constexpr auto wireFields() { return std::tuple{wireField("username", &SetUsername::username)}; }
    };
    // Both fields are optional, so one message can carry a name, an avatar, both or neither. An
    // empty string is still a present value and differs from leaving the field unset.
    struct UpdateProfile
    {
        static constexpr std::string_view wireName = "updateProfile";
        std::optional<QString> displayName;
        std::optional<QString> avatar;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("displayName", &UpdateProfile::displayName),
                              wireField("avatar", &UpdateProfile::avatar)};
        }
    };
    struct FriendsList : WireNoValues
    {
        static constexpr std::string_view wireName = "friendsList";
    };
    struct FindUser
    {
        static constexpr std::string_view wireName = "findUser";
        QString username;
        static constexpr auto wireFields() { return std::tuple{wireField("username", &FindUser::username)}; }
    };
    // Two ways to point at the other person: by username, or through a game, which works without
    // knowing the username. The type itself accepts neither, one or both.
    struct SendFriendRequest
    {
        static constexpr std::string_view wireName = "sendFriendRequest";
        std::optional<QString> username;
        std::optional<QString> gameID;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("username", &SendFriendRequest::username),
                              wireField("gameID", &SendFriendRequest::gameID)};
        }
    };
    // The username identifies the request being answered, as no separate request ID exists in this
    // message.
    struct RespondFriendRequest
    {
        static constexpr std::string_view wireName = "respondFriendRequest";
        QString username;
        bool accept = false;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("username", &RespondFriendRequest::username),
                              wireField("accept", &RespondFriendRequest::accept)};
        }
    };
    // Has the same single field as RemoveFriend. Only the type, and with it the wire name,
    // separates withdrawing a request from ending a friendship.
    struct CancelFriendRequest
    {
        static constexpr std::string_view wireName = "cancelFriendRequest";
        QString username;
        static constexpr auto wireFields() { return std::tuple{wireField("username", &CancelFriendRequest::username)}; }
    };
    struct RemoveFriend
    {
        static constexpr std::string_view wireName = "removeFriend";
        QString username;
        static constexpr auto wireFields() { return std::tuple{wireField("username", &RemoveFriend::username)}; }
    };
    // Combines CreateInvite's time and colour with the username of the invited friend.
    struct InviteFriend
    {
        static constexpr std::string_view wireName = "inviteFriend";
        QString username;
        TimeSetting time;
        // White unless set, as in CreateInvite.
        ColorPreference color{};
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("username", &InviteFriend::username),
                              wireField("time", &InviteFriend::time),
                              wireField("color", &InviteFriend::color)};
        }
    };
    // Refuses by the same kind of code that JoinInvite accepts with.
    struct DeclineGameInvite
    {
        static constexpr std::string_view wireName = "declineGameInvite";
        QString code;
        static constexpr auto wireFields() { return std::tuple{wireField("code", &DeclineGameInvite::code)}; }
    };
    struct FollowGame
    {
        static constexpr std::string_view wireName = "followGame";
        QString gameID;
        static constexpr auto wireFields() { return std::tuple{wireField("gameID", &FollowGame::gameID)}; }
    };
    // Identical in layout to LeagueLeaderboard, yet a distinct type: the variant and as<Case>()
    // rely on the type to tell such empty cases apart.
    struct LeagueTable : WireNoValues
    {
        static constexpr std::string_view wireName = "leagueTable";
    };
    struct LeagueLeaderboard : WireNoValues
    {
        static constexpr std::string_view wireName = "leagueLeaderboard";
    };
    struct FeedbackOpen : WireNoValues
    {
        static constexpr std::string_view wireName = "feedbackOpen";
    };
    // Holds no user ID, whereas ReplyFeedback must name whose conversation it belongs to.
    // Feedback::accepts() states the length rule for such a text, but constructing this case does
    // not apply it.
    struct SendFeedback
    {
        static constexpr std::string_view wireName = "sendFeedback";
        QString text;
        static constexpr auto wireFields() { return std::tuple{wireField("text", &SendFeedback::text)}; }
    };
    struct FeedbackInbox : WireNoValues
    {
        static constexpr std::string_view wireName = "feedbackInbox";
    };
    // Selects one conversation by user ID, the identifier that FeedbackThread also carries.
    struct FeedbackOpenThread
    {
        static constexpr std::string_view wireName = "feedbackOpenThread";
        QString userID;
        static constexpr auto wireFields() { return std::tuple{wireField("userID", &FeedbackOpenThread::userID)}; }
    };
    struct ReplyFeedback
    {
        static constexpr std::string_view wireName = "replyFeedback";
        QString userID;
        QString text;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("userID", &ReplyFeedback::userID),
                              wireField("text", &ReplyFeedback::text)};
        }
    };
    struct FeedbackTyping
    {
        static constexpr std::string_view wireName = "feedbackTyping";
        // Optional so that one case can serve both a sender who names a thread's user and one who
        // names nobody.
        std::optional<QString> userID;
        static constexpr auto wireFields() { return std::tuple{wireField("userID", &FeedbackTyping::userID)}; }
    };
    struct DeleteFeedbackThread
    {
        static constexpr std::string_view wireName = "deleteFeedbackThread";
        QString userID;
        static constexpr auto wireFields() { return std::tuple{wireField("userID", &DeleteFeedbackThread::userID)}; }
    };
    // Pairs a device token with the platform it belongs to. UnregisterPush needs just the token to
    // refer back to it.
    struct RegisterPush
    {
        static constexpr std::string_view wireName = "registerPush";
        // Value-initialised to apns; set it for the other platforms, including apnsSandbox.
        PushPlatform platform{};
        QString token;
        std::optional<QString> language;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("platform", &RegisterPush::platform),
                              wireField("token", &RegisterPush::token),
                              wireField("language", &RegisterPush::language)};
        }
    };
    struct UnregisterPush
    {
        static constexpr std::string_view wireName = "unregisterPush";
        QString token;
        static constexpr auto wireFields() { return std::tuple{wireField("token", &UnregisterPush::token)}; }
    };
    // The player can be identified through a game or by username, both optional, while the reason
    // is always present.
    struct ReportPlayer
    {
        static constexpr std::string_view wireName = "reportPlayer";
        std::optional<QString> gameID;
        std::optional<QString> username;
        // Starts as ReportReason::name, the first enumerator, so an unset reason looks like a
        // genuine report about a name.
        ReportReason reason{};
        std::optional<QString> details;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("gameID", &ReportPlayer::gameID),
                              wireField("username", &ReportPlayer::username),
                              wireField("reason", &ReportPlayer::reason),
                              wireField("details", &ReportPlayer::details)};
        }
    };
    // Accepts a game or a username as the target, whereas UnblockPlayer takes an ID. BlockedPlayer
    // has a field with that key, so entries of the blocked list can supply it.
    struct BlockPlayer
    {
        static constexpr std::string_view wireName = "blockPlayer";
        std::optional<QString> gameID;
        std::optional<QString> username;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("gameID", &BlockPlayer::gameID),
                              wireField("username", &BlockPlayer::username)};
        }
    };
    struct UnblockPlayer
    {
        static constexpr std::string_view wireName = "unblockPlayer";
        QString id;
        static constexpr auto wireFields() { return std::tuple{wireField("id", &UnblockPlayer::id)}; }
    };
    struct BlockedList : WireNoValues
    {
        static constexpr std::string_view wireName = "blockedList";
    };

    using Value = std::variant<Hello,
                               FindMatch,
                               CancelSearch,
                               CreateInvite,
                               CancelInvite,
                               JoinInvite,
                               Move,
                               Resign,
                               OfferDraw,
                               RespondDraw,
                               RequestTakeback,
                               RespondTakeback,
                               Ping,
                               SignIn,
                               SetCountry,
                               SaveData,
                               DeleteAccount,
                               Analyze,
                               StopAnalysis,
                               SetUsername,
                               UpdateProfile,
                               FriendsList,
                               FindUser,
                               SendFriendRequest,
                               RespondFriendRequest,
                               CancelFriendRequest,
                               RemoveFriend,
                               InviteFriend,
                               DeclineGameInvite,
                               FollowGame,
                               LeagueTable,
                               LeagueLeaderboard,
                               FeedbackOpen,
                               SendFeedback,
                               FeedbackInbox,
                               FeedbackOpenThread,
                               ReplyFeedback,
                               FeedbackTyping,
                               DeleteFeedbackThread,
                               RegisterPush,
                               UnregisterPush,
                               ReportPlayer,
                               BlockPlayer,
                               UnblockPlayer,
                               BlockedList>;
    static constexpr std::string_view wireTypeName = "ClientMessage";

    // Public and directly assignable. Assigning another case destroys the old one, along with the
    // target of pointers obtained from as().
    Value value;

    // Copying, moving, destroying and comparing the variant of every case is compiled once, in
    // client_message.cpp, instead of in every file that holds a message.
    ClientMessage();
    // Copies the active case with its strings and lists; Qt's implicit sharing keeps those member
    // copies cheap until one side is modified.
    ClientMessage(const ClientMessage& other);
    // Being noexcept lets containers such as std::vector move messages when they grow instead of
    // copying them.
    ClientMessage(ClientMessage&& other) noexcept;
    ClientMessage& operator=(const ClientMessage& other);
    // Must stay declared: with a user-declared destructor the compiler supplies no implicit moves,
    // and without these declarations moving a message would fall back to copying.
    ClientMessage& operator=(ClientMessage&& other) noexcept;
    ~ClientMessage();
    // Lets a case stand in for a message: `ClientMessage m = ClientMessage::Ping{};` builds the
    // Ping alternative in place. Naming the exact type rules out a conversion to some other
    // alternative. As a template it has to remain in the header.
    template <WireCaseOf<Value> Case>
    ClientMessage(Case&& c) : value(std::in_place_type<std::remove_cvref_t<Case>>, std::forward<Case>(c))
    {
    }

    // The case if it is `Case`, else null.
    template <class Case>
    [[nodiscard]] const Case* as() const
    {
        // The pointer refers into this message, so it must not outlive it or a later assignment.
        // For a message holding Ping, as<Ping>() is non-null and as<Resign>() is null; a type
        // outside the variant does not compile.
        return std::get_if<Case>(&value);
    }
};

// Out of line: inside the class the cases are not yet complete enough to default-construct.
inline ClientMessage::ClientMessage() : value(std::in_place_index<0>, Hello{})
{
}

// Compares which case is held before its fields, so two different empty cases such as Ping and
// BlockedList are unequal.
bool operator==(const ClientMessage& a, const ClientMessage& b);

} // namespace tolvera
