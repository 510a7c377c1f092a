/*
 * Holds the data behind friends, blocked players and feedback conversations. The structs are
 * passive: each pairs its members with a table of wire keys, and the snapshot and thread types
 * nest the smaller records in lists. Optionals mark details that may be missing. Feedback is the
 * exception, a holder of the message length rule that is never instantiated.
 */
#pragma once

#include "protocol/account_info.h"
#include "protocol/league_info.h"
#include "protocol/wire_fields.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>
#include <tuple>

namespace tolvera {

// How the player stands to another user.
enum class FriendRelation { none, friends, requestSent, requestReceived };

constexpr std::array<std::string_view, 4> wireNames(FriendRelation)
{
    // Same order as the enumerators, which keeps text and value at matching positions.
    return {"none", "friends", "requestSent", "requestReceived"};
}

// `name` has value 0 and is therefore what ReportPlayer's `reason{}` starts with.
enum class ReportReason { name, photo, cheating, other };

constexpr std::array<std::string_view, 4> wireNames(ReportReason)
{
    return {"name", "photo", "cheating", "other"};
}

struct FriendInfo
{
    QString username;
    QString displayName;
    // Optional text with no check of its own; CountryCodes::flag() accepts it directly and yields
    // none when it is absent or invalid.
    std::optional<QString> country;
    bool online = false;
    std::optional<QString> avatar;
    std::optional<LeagueTier> tier;

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("username", &FriendInfo::username),
                          wireField("displayName", &FriendInfo::displayName),
                          wireField("country", &FriendInfo::country), wireField("online", &FriendInfo::online),
                          wireField("avatar", &FriendInfo::avatar), wireField("tier", &FriendInfo::tier)};
    }
};

// Sorts people into three lists by relation, so the entries themselves need no relation field.
struct FriendsSnapshot
{
    QList<FriendInfo> friends;
    QList<FriendInfo> incoming; // requests waiting for the player's answer
    QList<FriendInfo> outgoing; // the player's open requests

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("friends", &FriendsSnapshot::friends),
                          wireField("incoming", &FriendsSnapshot::incoming),
                          wireField("outgoing", &FriendsSnapshot::outgoing)};
    }
};

struct BlockedPlayer
{
    // The key that UnblockPlayer also uses; the username cannot serve for this, as it may be
    // absent.
    QString id;
    QString displayName;
    std::optional<QString> username;

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("id", &BlockedPlayer::id), wireField("displayName", &BlockedPlayer::displayName),
                          wireField("username", &BlockedPlayer::username)};
    }
};

struct Feedback
{
    // Deleted because the type only groups static members.
    Feedback() = delete;
    // Characters of one feedback message, counted as the user sees them (grapheme clusters).
    static constexpr int maxLength = 2000;

    // Trimmed of white space and line breaks at both ends, the text holds 1 to maxLength
    // user-visible characters: the client and the server count alike.
    [[nodiscard]] static bool accepts(const QString& text);
};

struct FeedbackMessage
{
    QString id;
    // Gives the author's side without naming a user; the surrounding FeedbackThread identifies the
    // player.
    bool fromAdmin = false;
    QString text;
    double sentAt = 0; // seconds since 1970

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("id", &FeedbackMessage::id), wireField("fromAdmin", &FeedbackMessage::fromAdmin),
                          wireField("text", &FeedbackMessage::text), wireField("sentAt", &FeedbackMessage::sentAt)};
    }
};

// One player's whole conversation with the administrator.
struct FeedbackThread
{
    QString userID;
    QString displayName;
    std::optional<QString> username;
    // Absent when the sign-in method is not given, which differs from AuthMethod::guest.
    std::optional<AuthMethod> method;
    QList<FeedbackMessage> messages; // newest last
    // The two sides have separate counters, so one side reading its messages need not affect the
    // other's count.
    qint64 unreadByUser = 0;
    qint64 unreadByAdmin = 0;
    double updatedAt = 0;

    static constexpr auto wireFields()
    {
        using F = FeedbackThread;
        // The short alias keeps the member pointers readable; the keys are the protocol names and
        // do not depend on it.
        return std::tuple{wireField("userID", &F::userID),
                          wireField("displayName", &F::displayName),
                          wireField("username", &F::username),
                          wireField("method", &F::method),
                          wireField("messages", &F::messages),
                          wireField("unreadByUser", &F::unreadByUser),
                          wireField("unreadByAdmin", &F::unreadByAdmin),
                          wireField("updatedAt", &F::updatedAt)};
    }
};

} // namespace tolvera
