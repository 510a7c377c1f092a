#pragma once

#include "protocol/account_info.h"
#include "protocol/friend_info.h"
#include "protocol/league_info.h"
#include "protocol/rating_info.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <map>
#include <optional>

namespace tolvera {

// One identity on the server: a signed-in account, or a connection that only said hello.
struct Player
{
    QString id;
    QString displayName;
    std::optional<AuthMethod> method; // absent: hello only, no account
    QString email;                    // lower-cased, e-mail accounts only
    QByteArray passwordSalt;
    QByteArray passwordHash;          // SHA-256 of salt + password
    QString deviceID;                 // guests only
    QSet<QByteArray> signInTokenHashes;
    QByteArray connectionTokenHash;

    std::optional<QString> country;
    std::optional<CountrySource> countrySource;
    std::optional<QString> username;
    std::optional<QString> avatar;
    QMap<QString, RatingInfo> ratings;
    LeagueInfo league;
    std::optional<QString> accountData;

    QSet<QString> friends;  // player ids
    QSet<QString> incoming; // requests waiting for this player's answer
    QSet<QString> outgoing;
    QSet<QString> blocked;
    int reportsReceived = 0;

    QList<FeedbackMessage> feedback;
    qint64 unreadByUser = 0;
    qint64 unreadByAdmin = 0;
    double feedbackUpdatedAt = 0;

    [[nodiscard]] bool hasAccount() const { return method.has_value(); }
    // Guests and hello-only players do not take part in the league.
    [[nodiscard]] bool isRegistered() const { return method && *method != AuthMethod::guest; }
    [[nodiscard]] RatingInfo rating(RatingCategory category) const;
};

// Every player the server knows, in memory. Secrets are kept only as hashes.
class PlayerStore
{
public:
    Player& create(std::optional<AuthMethod> method, const QString& displayName);
    void remove(const QString& id);

    [[nodiscard]] Player* find(const QString& id);
    [[nodiscard]] const Player* find(const QString& id) const;
    [[nodiscard]] Player* findByEmail(const QString& email);
    [[nodiscard]] Player* findByDevice(const QString& deviceID);
    [[nodiscard]] Player* findByUsername(QStringView username);
    [[nodiscard]] Player* findBySignInToken(const QString& token);
    [[nodiscard]] Player* findByConnectionToken(const QString& token);
    [[nodiscard]] std::map<QString, Player>& all() { return m_players; }

    // A fresh random token; only its hash is kept on the player.
    [[nodiscard]] static QString issueSignInToken(Player& player);
    [[nodiscard]] static QString issueConnectionToken(Player& player);

    static void setPassword(Player& player, const QString& password);
    [[nodiscard]] static bool checkPassword(const Player& player, const QString& password);

private:
    std::map<QString, Player> m_players; // node-based: references stay valid while others come and go
    quint64 m_nextID = 1;
};

// Random printable text from the system generator, for tokens and codes.
[[nodiscard]] QString randomToken(int bytes);
[[nodiscard]] QString randomInviteCode();

} // namespace tolvera
